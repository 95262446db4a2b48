// Preparing a cut job: each element's rings, clipped to the cut region,
// mirrored and scaled by the job and filled by its colour's hatch style,
// become one graph of the cut set.
#include <itempool/CutGraphSet.h>

#include <itempool/ItemPool.h>

#include <geomstore/ContourFill.h>
#include <geomstore/DrawOutput.h>
#include <geomstore/GraveRingArray.h>

#include <classlib/Wnd.h>
#include <rastview/Dib.h>

#include <cmath>

namespace cutgraphset {

// Hatch spacings and contour distances below this are taken as it: a
// document may hold 0 or less, which would never end.
const double SMALLEST_SPACING = 0.1;
const int FILL_CONTOURS = 1;
const int FILL_CROSS_LINES = 3;
const WPARAM HATCH_BAR = 2;
const double DEGREES_TO_RADIANS = 3.14159265 / 180;
// Angles this close to a quarter turn are turned exactly.
const double QUARTER_TOLERANCE = 0.00001;

double AtLeastSmallestSpacing(double d)
{
    return d < SMALLEST_SPACING || !(d == d) ? SMALLEST_SPACING : d;
}

// The contour fill moves an outline by half the distance it is given; a
// hatch style's spacing is the distance between neighbouring contours.
double ContourDistance(double d)
{
    return 2 * AtLeastSmallestSpacing(d);
}

bool NearAngle(double a, double dDegrees)
{
    return std::fabs(a - dDegrees * DEGREES_TO_RADIANS) < QUARTER_TOLERANCE;
}

// The point turned by a (radians) about the origin; quarter turns without
// rounding.
CDPoint TurnBack(const CDPoint& p, double a)
{
    if (NearAngle(a, 90))
        return CDPoint(-p.y, p.x);
    if (NearAngle(a, 180))
        return CDPoint(-p.x, -p.y);
    if (NearAngle(a, 270) || NearAngle(a, -90))
        return CDPoint(p.y, -p.x);
    if (NearAngle(a, 0) || NearAngle(a, 360))
        return p;
    return CDPoint(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
}

// Appends the hatch lines of the (already turned) rings in the engraving
// style's direction, turned back by a, each line an open ring of out.
void AddHatchLines(CWnd* pProgress, CRingArray& out, CRingArray& turned, int nStyle, double dSpacing, double a)
{
    CGraveRingArray grave(nStyle);
    const int n = turned.GetRingNumbers();
    CFigureArray figures;
    int nLastPercent = -1;
    for (int i = 0; i < n; ++i) {
        turned.GetRing(figures, i);
        grave.AddNewRing(figures);
        const int nPercent = i * 100 / n;
        if (pProgress && nPercent != nLastPercent)
            pProgress->SendMessage(WM_DIBPROGRESS, HATCH_BAR, nPercent);
        nLastPercent = nPercent;
    }
    if (pProgress)
        pProgress->SendMessage(WM_DIBPROGRESS, HATCH_BAR, 0);
    CDPointArray points;
    CWordArray runs;
    grave.GetDrawLines(pProgress, points, runs, 0, dSpacing, 1, 1);
    CArray<CDPoint, CDPoint> run;
    int nFirst = 0;
    for (INT_PTR r = 0; r < runs.GetSize(); ++r) {
        run.RemoveAll();
        for (int k = nFirst; k < nFirst + runs[r] && k < points.GetSize(); ++k)
            run.Add(TurnBack(points[k], a));
        nFirst += runs[r];
        out.AddNewRing(run);
    }
}

} // namespace cutgraphset

CCutGraphSet::CCutGraphSet(CItemPool* pOwner) : CGraphSet(pOwner), m_nRegionFlag(0) {}

CCutGraphSet::~CCutGraphSet() = default;

void CCutGraphSet::PrepareCutData(CWnd* pProgress, tagCUTOUTPARA& para)
{
    m_pItemPool->PrepareCutData(pProgress, this, para);
}

void CCutGraphSet::TransformByJob(CRingArray& rings, const tagCUTOUTPARA& para) const
{
    const CDRect& region = m_CutRect;
    CMatric matrix;
    if (para.nMirror) {
        const double centre = (region.left + region.right) / 2;
        matrix = GetMirrorMatric(CDPoint(centre, region.top), CDPoint(centre, region.bottom));
    }
    matrix *= GetStretchMatric(CDPoint(region.left, region.top), para.dScale, para.dScale);
    rings.Change2Dimision(&matrix);
}

int CCutGraphSet::AddRingArray(CWnd* pProgress, int nPage, CRingArray& rings, tagCUTOUTPARA para, int nFlags)
{
    TransformByJob(rings, para);
    if (para.nHatchFill == 1) {
        const tagCHATCHSTYLE style = m_pItemPool->GetHatchStyle(para.nColor < 0 ? 0 : para.nColor);
        if (style.bEnabled && style.nFillKind == cutgraphset::FILL_CONTOURS)
            AddContourGraph(pProgress, nPage, rings, style, nFlags);
        else if (style.bEnabled)
            AddHatchRings(pProgress, rings, style);
    }
    if (rings.GetRingNumbers() == 0)
        return -1;
    CDRect rect = rings.GetOutRect();
    return CGraphSet::AddRingArray(nPage, rings, rect, nullptr, nFlags);
}

void CCutGraphSet::AddContourGraph(CWnd* pProgress, int nPage, CRingArray& rings, const tagCHATCHSTYLE& style,
                                   int nFlags)
{
    CRingArray contours;
    GetSeparateContours(pProgress, contours, rings, cutgraphset::ContourDistance(0),
                        cutgraphset::ContourDistance(style.dSpacing), 0);
    if (contours.GetRingNumbers() == 0)
        return;
    CDRect rect = contours.GetOutRect();
    CGraphSet::AddRingArray(nPage, contours, rect, nullptr, nFlags);
}

void CCutGraphSet::AddHatchRings(CWnd* pProgress, CRingArray& rings, const tagCHATCHSTYLE& style)
{
    using namespace cutgraphset;
    const double a = style.dAngle * DEGREES_TO_RADIANS;
    const double dSpacing = AtLeastSmallestSpacing(style.dSpacing);
    CRingArray turned;
    turned.Add(rings);
    CMatric turn = GetBaseRotateMatric(a);
    turned.Change2Dimision(&turn);
    CRingArray lines;
    AddHatchLines(pProgress, lines, turned, 0, dSpacing, a);
    if (style.nFillKind == FILL_CROSS_LINES)
        AddHatchLines(pProgress, lines, turned, 1, dSpacing, a);
    rings.Add(lines);
}

void CCutGraphSet::GetOneRegionRingResult(CWnd* pProgress, CRingArray& out, CRingArray& region, double firstDistance,
                                          double stepDistance, int nCornerMode)
{
    GetSeparateRegionContours(pProgress, out, region, cutgraphset::ContourDistance(firstDistance),
                              cutgraphset::ContourDistance(stepDistance), nCornerMode);
}

CDRect CCutGraphSet::GetAllEleRect(int nPage)
{
    CDWordArray indexes;
    m_PageRelation.GetRelativeKeys(nPage, indexes);
    CDRect all;
    BOOL bAny = FALSE;
    for (INT_PTR i = 0; i < indexes.GetSize(); ++i) {
        const CDRect rect = GetEleRectOut(static_cast<int>(indexes[i]));
        if (bAny)
            all.UnionRect(all, rect);
        else
            all = rect;
        bAny = TRUE;
    }
    if (m_nRegionFlag == 1) {
        if (bAny)
            all.UnionRect(all, m_CutRect);
        else
            all = m_CutRect;
    }
    return all;
}
