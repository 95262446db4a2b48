// Preparing a cut job: each element's rings, clipped to the cut region,
// mirrored and scaled by the job and filled by its colour's hatch style,
// become one graph of the cut set.
#include <itempool/CutGraphSet.h>

#include <itempool/ItemPool.h>

#include <geomstore/ContourFill.h>
#include <geomstore/DrawOutput.h>

#include <classlib/Wnd.h>
#include <rastview/Dib.h>

namespace cutgraphset {

// Hatch spacings and contour distances below this are taken as it: a
// document may hold 0 or less, which would never end.
const double SMALLEST_SPACING = 0.1;
const int FILL_CONTOURS = 1;

// The contour fill moves an outline by half the distance it is given; a
// hatch style's spacing is the distance between neighbouring contours.
double ContourDistance(double d)
{
    return 2 * (d < SMALLEST_SPACING || !(d == d) ? SMALLEST_SPACING : d);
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
        if (style.bEnabled && style.nFillKind == cutgraphset::FILL_CONTOURS) {
            CRingArray contours;
            GetSeparateContours(pProgress, contours, rings, cutgraphset::ContourDistance(0),
                                cutgraphset::ContourDistance(style.dSpacing), 0);
            if (contours.GetRingNumbers() > 0) {
                CDRect rect = contours.GetOutRect();
                CGraphSet::AddRingArray(nPage, contours, rect, nullptr, nFlags);
            }
        }
    }
    if (rings.GetRingNumbers() == 0)
        return -1;
    CDRect rect = rings.GetOutRect();
    return CGraphSet::AddRingArray(nPage, rings, rect, nullptr, nFlags);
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
