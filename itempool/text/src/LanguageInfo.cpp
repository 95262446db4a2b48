/*
 * Copies the language fields of a font record; szLangName must span at least sizeof(info.szName)
 * bytes, as the copy ignores terminators.
 */
#include <itempool/LanguageInfo.h>

#include <cstring>

void SetLangInfo(tagLANGUAGEINFO& info, const FONTSTRUCT& font)
{
    info.nLangID = font.nLangID;
    info.nCoding = font.nCoding;
    info.nLetterForm = font.nLetterForm;
    info.nCharSet = font.nCharSet;
    std::memcpy(info.szName, font.szLangName, sizeof(info.szName));
    info.nGlyphHeight = font.nGlyphHeight;
    info.nGlyphWidth = font.nGlyphWidth;
}
