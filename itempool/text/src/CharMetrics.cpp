#include <itempool/FontMetricCollect.h>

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

double CFontMetricCollect::GetCWidthParas(EDITINFO* pInfo, double& dAscent, double& dDescent)
{
    const int slot = (pInfo->nWord & 0x8000) ? 0 : 2;
    const tagFontMetric& record = ElementAt(ResolveFont(pInfo, slot));
    if (std::fabs(static_cast<double>(record.nHeight)) > GEO_EPS) {
        dAscent = pInfo->dHeight * record.nAscent / record.nHeight;
        dDescent = pInfo->dHeight * record.nDescent / record.nHeight;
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
    if (std::fabs(H) > GEO_EPS) {
        dAscent = pInfo->dHeight * record.nAscent / H;
        dDescent = pInfo->dHeight * record.nDescent / H;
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

// The cell (advance by ascent plus descent, font units) slanted, scaled by
// the character's width over the unit width and its height over the cell
// height, turned about its centre, put with its top-left corner at base and
// mapped by the matrix.
CDRect CFontMetricCollect::CellBox(const tagFontMetric& record, EDITINFO* pInfo, double dAdvance, double dUnitWidth,
                                   double dRotate, CDPoint& base, CMatric* pMatrix) const
{
    const double cellHeight = record.nAscent + record.nDescent;
    CDPoint corners[4] = {CDPoint(0, 0), CDPoint(dAdvance, 0), CDPoint(dAdvance, cellHeight), CDPoint(0, cellHeight)};
    const double H = record.nHeight;
    const double sx = dUnitWidth > 0 ? pInfo->dWidth / dUnitWidth : 0.2;
    const double sy = H > 0 ? pInfo->dHeight / H : 0.2;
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

// A double-byte character's cell is as wide as its outline is scaled: the
// character width over the double-byte width, so that the box spans the
// advance the layout gives it.
CDRect CFontMetricCollect::GetChineseOutRect(EDITINFO* pInfo, unsigned int, CDPoint& base, CMatric* pMatrix)
{
    const tagFontMetric& record = ElementAt(std::max(pInfo->nFontIndex[0], 0));
    const double unit = record.nCWidth > 0 ? record.nCWidth : record.nHeight;
    return CellBox(record, pInfo, record.nCWidth, unit, pInfo->dRotate, base, pMatrix);
}

CDRect CFontMetricCollect::GetEnglishOutRect(EDITINFO* pInfo, unsigned char c, CDPoint& base, CMatric* pMatrix)
{
    const tagFontMetric& record = ElementAt(EnglishMetricFont(pInfo));
    return CellBox(record, pInfo, EnglishAdvance(record, pInfo, c), record.nHeight, pInfo->dRotate, base, pMatrix);
}
