#pragma once
// The three kinds of characters the font table outlines: double-byte
// characters, single-byte characters with joined-script letter forms, and
// glyphs chosen by shaping.
#include <itempool/FontMetricCollect.h>

#include <windows.h>

#include <cstring>

namespace charfamily {

enum { FAMILY_CHINESE = 0, FAMILY_ENGLISH = 1, FAMILY_ARAB = 2 };

// A TrueType font of the face at the cell height the font table measures
// in: normal weight, proof quality.
inline LOGFONTA CellLogFont(const char* face, int nCharSet, BYTE clipPrecision)
{
    LOGFONTA lf = {};
    lf.lfHeight = CFontMetricCollect::FONT_CELL_HEIGHT;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = static_cast<BYTE>(nCharSet);
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = PROOF_QUALITY;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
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
