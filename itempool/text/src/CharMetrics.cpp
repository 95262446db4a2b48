#include <itempool/FontMetricCollect.h>

#include "CharFamily.h"

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace charmetrics {

// The bounding rectangle of a cell's four corners.
CDRect BoundsOf(const CDPoint (&corners)[4])
{
    CDRect box(corners[0], corners[1]);
    box |= CDRect(corners[2], corners[3]);
    return box;
}

} // namespace charmetrics

// A negative index whose font description names a font kind is looked up
// (and added) from the description.
int CFontMetricCollect::ResolveFont(EDITINFO* pInfo, int nSlot)
{
    int& index = pInfo->nFontIndex[nSlot];
    const FONTSTRUCT& font = pInfo->FontStruct[nSlot];
    if (index >= 0 || font.nFontKind < 0)
        return index;
    char face[sizeof(font.szFaceName) + 1] = {};
    std::memcpy(face, font.szFaceName, sizeof(font.szFaceName));
    CString name(face);
    tagLANGUAGEINFO lang = {};
    SetLangInfo(lang, font);
    index = GetFontIndex(name, font.nFontKind, lang);
    return index;
}

// Font 1, or font 2 for a joined-script letter when it names a font. Without
// a font 1 (a double-byte face chosen for the whole text) the letters are
// drawn in font 0, so they are measured in it too: the table's first font
// would set them with another face's advances, overlapping or spread apart.
int CFontMetricCollect::EnglishMetricFont(EDITINFO* pInfo)
{
    if ((static_cast<unsigned int>(pInfo->nWord) >> 8) == 2) {
        const int letterFont = ResolveFont(pInfo, 2);
        if (letterFont >= 0)
            return letterFont;
    }
    return pInfo->nFontIndex[1] >= 0 ? pInfo->nFontIndex[1] : std::max(pInfo->nFontIndex[0], 0);
}

// A double-byte character's em square is as tall as the character: its ascent
// and descent are the em's parts above and below the base line, in the face
// that draws it.
double CFontMetricCollect::GetCWidthParas(EDITINFO* pInfo, double& dAscent, double& dDescent)
{
    int font = ResolveFont(pInfo, 0);
    if (ThirdFontStandsIn(std::max(font, 0), static_cast<unsigned int>(pInfo->nWord)))
        font = ResolveFont(pInfo, 2);
    const charfamily::tagEMBOX em = charfamily::EmBox(ElementAt(font));
    if (std::fabs(em.dHeight) > GEO_EPS) {
        dAscent = pInfo->dHeight * em.dAscent / em.dHeight;
        dDescent = pInfo->dHeight * em.dDescent / em.dHeight;
    } else {
        dAscent = pInfo->dHeight;
        dDescent = 0.0;
    }
    return pInfo->dWidth;
}

double CFontMetricCollect::GetEWidthParas(unsigned char c, EDITINFO* pInfo, double& dAscent, double& dDescent)
{
    const tagFontMetric& record = ElementAt(EnglishMetricFont(pInfo));
    const double H = record.nHeight;
    const charfamily::tagGLYPHCELL cell = charfamily::GlyphCell(record);
    if (std::fabs(H) > GEO_EPS && std::fabs(cell.dHeight) > GEO_EPS) {
        dAscent = pInfo->dHeight * cell.dAscent / cell.dHeight;
        dDescent = pInfo->dHeight * cell.dDescent / cell.dHeight;
    } else {
        dAscent = pInfo->dHeight;
        dDescent = 0.0;
    }
    const double w = pInfo->dWidth;
    if (pInfo->nShowWord != pInfo->nWord)
        return std::fabs(H) > GEO_EPS ? w * GetShapedWidth(record, static_cast<WORD>(pInfo->nShowWord)) / H : 0.0;
    if (c < 32)
        return 0.0;
    if (record.nCWidth == 0 || std::fabs(H) <= GEO_EPS)
        return w;
    return w * record.nWidth[c - 32] / H;
}

// The advance of a single-byte character's cell in font units.
int CFontMetricCollect::EnglishAdvance(const tagFontMetric& record, EDITINFO* pInfo, unsigned char c) const
{
    if (pInfo->nShowWord != pInfo->nWord)
        return GetShapedWidth(record, static_cast<WORD>(pInfo->nShowWord));
    if (c == ' ')
        return record.nCWidth / 2;
    if (c == '\t')
        return record.nCWidth * 2;
    return c > 31 ? record.nWidth[c - 32] : 0;
}

// The cell (font units) slanted, scaled by the character's width and height
// over the cell's units, turned about its centre, put with its top-left corner
// at base and mapped by the matrix.
CDRect CFontMetricCollect::CellBox(const tagCELLSHAPE& cell, EDITINFO* pInfo, double dRotate, CDPoint& base,
                                   CMatric* pMatrix) const
{
    const double advance = cell.dAdvance, height = cell.dHeight;
    CDPoint corners[4] = {CDPoint(0, 0), CDPoint(advance, 0), CDPoint(advance, height), CDPoint(0, height)};
    const double sx = cell.dUnitWidth > 0 ? pInfo->dWidth / cell.dUnitWidth : 0.2;
    const double sy = cell.dUnitHeight > 0 ? pInfo->dHeight / cell.dUnitHeight : 0.2;
    const double t = std::fabs(pInfo->dSlant) > GEO_EPS ? std::tan(pInfo->dSlant) : 0.0;
    for (CDPoint& p : corners)
        p = CDPoint((p.x + t * p.y) * sx, p.y * sy);
    if (std::fabs(dRotate) > GEO_EPS) {
        const CDRect box = charmetrics::BoundsOf(corners);
        const CDPoint centre((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        for (CDPoint& p : corners)
            p = (p - centre).GetRotate(dRotate) + centre;
    }
    if (!pMatrix && std::fabs(base.x) < GEO_EPS && std::fabs(base.y) < GEO_EPS)
        return charmetrics::BoundsOf(corners);
    const CDRect box = charmetrics::BoundsOf(corners);
    const CDPoint shift(base.x - box.left, base.y - box.top);
    for (CDPoint& p : corners) {
        p = p + shift;
        if (pMatrix)
            p = p * *pMatrix;
    }
    return charmetrics::BoundsOf(corners);
}

// A double-byte character's box is its em square, as wide and as tall as the
// character: the advance the layout gives it by the height its row takes.
CDRect CFontMetricCollect::GetChineseOutRect(EDITINFO* pInfo, unsigned int, CDPoint& base, CMatric* pMatrix)
{
    const charfamily::tagEMBOX em = charfamily::EmBox(ElementAt(std::max(pInfo->nFontIndex[0], 0)));
    const tagCELLSHAPE cell = {em.dWidth, em.dAscent + em.dDescent, em.dWidth, em.dHeight};
    return CellBox(cell, pInfo, pInfo->dRotate, base, pMatrix);
}

CDRect CFontMetricCollect::GetEnglishOutRect(EDITINFO* pInfo, unsigned char c, CDPoint& base, CMatric* pMatrix)
{
    const tagFontMetric& record = ElementAt(EnglishMetricFont(pInfo));
    const charfamily::tagGLYPHCELL glyphCell = charfamily::GlyphCell(record);
    // The advance in the record's units, the cell in the glyph's: both over their own unit.
    const double H = record.nHeight, units = glyphCell.dHeight;
    const double advance = EnglishAdvance(record, pInfo, c) * (H > 0 ? units / H : 1.0);
    const tagCELLSHAPE cell = {advance, glyphCell.dAscent + glyphCell.dDescent, units, units};
    return CellBox(cell, pInfo, pInfo->dRotate, base, pMatrix);
}
