#pragma once
// The language settings a font choice carries, in the layout of the language
// table file's records, and the letter-form table of a joined script.
#include <itempool/ItemPoolApi.h>
#include <itempool/TextRecords.h>

#include <windows.h>

#pragma pack(push, 1)
struct tagLANGUAGEINFO {
    int nID;           // the record's own index in the language table; -1 removed
    short nLangID;     // Windows language id, 0 none
    int nCoding;       // language field A
    int nLetterForm;   // language field B
    int nCharSet;
    char szName[16];
    int nGlyphHeight;
    int nGlyphWidth;
    BYTE byUnused[8];
};

// One letter of a joined script: its byte as stored (code less 512), its byte
// in each of the four letter forms, and whether it joins the letter after it.
struct tagWEIWORDENTRY {
    BYTE byLetter;
    BYTE byForm[4];
    BYTE byReserved;
    int nNoJoin; // non-zero: does not join the letter after it
};

struct tagWEICHANGETABLE {
    tagWEIWORDENTRY Entry[96];
};
#pragma pack(pop)
static_assert(sizeof(tagLANGUAGEINFO) == 50, "tagLANGUAGEINFO is the 50-byte language record");
static_assert(sizeof(tagWEIWORDENTRY) == 10, "a letter-form entry is 10 bytes");
static_assert(sizeof(tagWEICHANGETABLE) == 960, "tagWEICHANGETABLE is 960 bytes");

// Copies the language settings of a font choice into a language record; the
// record's id and unused bytes stay as they are.
ITEMPOOL_API void SetLangInfo(tagLANGUAGEINFO& info, const FONTSTRUCT& font);
