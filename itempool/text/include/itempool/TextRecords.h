#pragma once
// The plain records every text operation passes: the 20-byte record of the
// character store (also the form of characters in the document stream), the
// font description, the attribute and caret record, and one laid-out row.
//
// Character codes in the store: a single-byte character is its byte + 256, a
// joined-script letter its byte + 512, a GBK double-byte character lead * 256
// + trail, except that a lead from 0xDA to 0xFE followed by a trail from 0x40
// to 0x7E or 0x80 to 0x9E is kept with its top bit cleared (codes 0x5A40 to
// 0x7E9E). Text given back as bytes always has the lead's top bit set again.
#include <itempool/ItemPoolApi.h>

#include <geomath/DPoint.h>

#include <windows.h>

// Record codes below 256.
enum {
    WORD_END = 0,         // end of a chain
    WORD_HEAD = 1,        // head of a store block; value: previous block, -1 for the first
    WORD_LINK = 2,        // link to the next block; value: that block
    WORD_ALIGN = 3,       // int16 alignment flags
    WORD_COLOR = 4,       // int16 colour index
    WORD_FONT = 5,        // four int16 font indices
    WORD_WORDSPACE = 6,   // double character spacing
    WORD_ROWSPACE = 7,    // double row spacing
    WORD_SLANT = 8,       // double slant
    WORD_ROTATE = 9,      // double rotation, radians
    WORD_HEIGHT = 10,     // double character height
    WORD_WIDTH = 11,      // double character width
    WORD_VALUE12 = 12,    // double, carried only
    WORD_FRAME = 13,      // double character frame, -10000.0 none
    WORD_VALUE14 = 14,    // int16, carried only
    WORD_BASEOFFSET = 15, // double baseline offset
    WORD_VALUE16 = 16,    // double, carried only
    WORD_VALUE17 = 17,    // double, carried only
    WORD_FIRSTFORMAT = WORD_ALIGN,
    WORD_LASTFORMAT = WORD_VALUE17,
    WORD_FORMATCOUNT = 15,
    WORD_SINGLEBYTE = 256, // single-byte characters 256 to 511
    WORD_LETTER = 512,     // joined-script letters 512 to 767
    WORD_DOUBLEBYTE = 768  // double-byte characters from 768 on
};

// Single-byte control characters as the store holds them.
enum {
    WORD_TAB = WORD_SINGLEBYTE + 9,
    WORD_ROWBREAK = WORD_SINGLEBYTE + 10,
    WORD_PARAEND = WORD_SINGLEBYTE + 13,
    WORD_SPACE = WORD_SINGLEBYTE + 32
};

// Where the character record's drawing starts: the x of its left edge and the
// y of the top of its cell, written by the layout.
#pragma pack(push, 1)
struct tagWORDPOS {
    double x;
    double y;
};

struct tagWORDINFO {
    WORD nCode;
    WORD nShowCode;
    union {
        short nValue;      // int16 formats; the block number of a head or link
        short nFontID[4];  // code 5
        double dValue;     // double formats
        tagWORDPOS Pos;    // characters
        BYTE byValue[16];
    };
};

// A font choice as dialogs, tool bars and the attribute record carry it.
struct ITEMPOOL_API FONTSTRUCT {
    FONTSTRUCT();

    char szFaceName[30];
    int nFontKind;     // 0 TrueType, n own font kind n, negative none
    int nLangFlag;
    int nCharSet;
    short nLangID;     // 0 none
    int nCoding;       // language field A: 0 seven-bit, 1 eight-bit, 2 double-byte
    int nLetterForm;   // language field B: the language uses letter forms
    int nGlyphHeight;
    int nGlyphWidth;
    char szLangName[16];
};
#pragma pack(pop)
static_assert(sizeof(tagWORDINFO) == 20, "tagWORDINFO is the 20-byte record of the store and the stream");
static_assert(sizeof(FONTSTRUCT) == 76, "FONTSTRUCT is 76 bytes");

// The attribute and caret record: the formats in force at a place of the text
// and where that place is. Sizes and positions are page millimetres.
class ITEMPOOL_API EDITINFO {
public:
    // Fonts -1, every other number 0, character frame -10000.0.
    EDITINFO();

    int nFontIndex[4];
    int nWord;       // character code, 0 none
    int nShowWord;   // the code drawn for it
    int nColorIndex; // code 4
    int nAlign;      // code 3
    double dSlant;   // code 8
    double dWidth;   // code 11
    double dHeight;  // code 10
    double dRowSpace;  // code 7
    double dWordSpace; // code 6
    CDPoint CaretPos;
    double dRotate;  // code 9
    double dValue12; // code 12
    double dValue17; // code 17
    int nValue14;    // code 14
    int nPage;
    int nTextBlock;
    int nSonBlock;
    int nRow;
    int nStoreBlock;
    int nStoreIndex;
    double dBaseOffset; // code 15
    double dValue16;    // code 16
    double dFrame;      // code 13
    FONTSTRUCT FontStruct[4];
};

// One laid-out row of a horizontal text block or one column of a vertical
// one. Rows are made again by every layout and never stored.
struct tagROWINFO {
    int nID;            // index in the row collection; key of its cells in the row-bitmap cache
    double dBaseLine;   // row: page y of the baseline; column: page x of its axis
    double dLeft;
    double dTop;
    double dRight;
    double dBottom;
    double dStartIndent;
    double dEndIndent;
    double dRowSpace;   // row spacing in force at the row's end
    int nStartBlock;    // first record of the row
    int nStartIndex;
    int nEndBlock;      // last character record of the row
    int nEndIndex;
    int nCacheLeft;     // the row's picture in the row-bitmap cache, pixels
    int nCacheTop;
    int nCacheRight;
    int nCacheBottom;
    int bCached;
};

// Code of a character record, applying the lead-byte rule to a double-byte pair.
ITEMPOOL_API WORD GetDoubleByteWordCode(BYTE lead, BYTE trail);
// The GBK bytes of a double-byte code, with the lead's top bit set again.
ITEMPOOL_API BYTE GetWordLeadByte(unsigned int code);
inline BYTE GetWordTrailByte(unsigned int code) { return static_cast<BYTE>(code & 0xFF); }
// The GBK code of a double-byte code, lead byte restored.
inline unsigned int GetWordGbkCode(unsigned int code)
{
    return (static_cast<unsigned int>(GetWordLeadByte(code)) << 8) | (code & 0xFF);
}

inline bool IsCharacterCode(unsigned int code) { return code >= WORD_SINGLEBYTE; }
inline bool IsFormatCode(unsigned int code) { return code >= WORD_FIRSTFORMAT && code <= WORD_LASTFORMAT; }
inline bool IsSingleByteCode(unsigned int code) { return code >= WORD_SINGLEBYTE && code < WORD_LETTER; }
inline bool IsLetterCode(unsigned int code) { return code >= WORD_LETTER && code < WORD_DOUBLEBYTE; }
inline bool IsDoubleByteCode(unsigned int code) { return code >= WORD_DOUBLEBYTE; }
