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

} // namespace charfamily
