#pragma once
// The three kinds of characters the font table outlines: double-byte
// characters, single-byte characters with joined-script letter forms, and
// glyphs chosen by shaping.
#include <itempool/FontMetricCollect.h>

#include <windows.h>

#include <string>

namespace charfamily {

enum { FAMILY_CHINESE = 0, FAMILY_ENGLISH = 1, FAMILY_ARAB = 2 };

// A TrueType font of the face the font engine makes by the name, at the
// cell height the font table measures in: normal weight, proof quality.
inline LOGFONTW EngineLogFont(const WCHAR* face, int nCharSet, BYTE clipPrecision)
{
    LOGFONTW lf = {};
    lf.lfHeight = CFontMetricCollect::FONT_CELL_HEIGHT;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = static_cast<BYTE>(nCharSet);
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = PROOF_QUALITY;
    ::lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    return lf;
}

// The name the font engine makes a record's face by; a record added whole,
// not looked up by the table, is made by its face name.
inline std::wstring EngineFaceOf(const tagFontMetric& record)
{
    if (record.szEngineFace[0])
        return record.szEngineFace;
    WCHAR face[LF_FACESIZE] = {};
    ::MultiByteToWideChar(CP_ACP, 0, record.szFaceName, -1, face, LF_FACESIZE);
    return face;
}

// The em square a double-byte character fills, in the units its glyph comes
// in, with the part above the base line. Faces read at the cell height (own
// fonts) have the grid of their characters as em.
struct tagEMBOX {
    double dWidth;
    double dHeight;
    double dAscent;
    double dDescent;
};

inline tagEMBOX EmBox(const tagFontMetric& record)
{
    if (record.nEmUnits > 0) {
        const double em = record.nEmUnits;
        return {em, em, record.dEmAscent, em - record.dEmAscent};
    }
    const double width = record.nCWidth > 0 ? record.nCWidth : record.nHeight;
    return {width, static_cast<double>(record.nHeight), static_cast<double>(record.nAscent),
            static_cast<double>(record.nDescent)};
}

// The cell a single-byte character is measured in, in the units its glyph
// comes in, with the part above the base line.
struct tagGLYPHCELL {
    double dHeight;
    double dAscent;
    double dDescent;
};

inline tagGLYPHCELL GlyphCell(const tagFontMetric& record)
{
    if (record.nEmUnits > 0) {
        const double cell = record.nCellUnits, ascent = record.nCellAscent;
        return {cell, ascent, cell - ascent};
    }
    return {static_cast<double>(record.nHeight), static_cast<double>(record.nAscent),
            static_cast<double>(record.nDescent)};
}

} // namespace charfamily
