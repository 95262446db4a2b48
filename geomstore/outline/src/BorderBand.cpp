// Border bands of the regions of a ring set.
#include <geomstore/BorderRing.h>

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/GraphSpace.h>
#include <geomstore/OutlineSpacing.h>
#include <geomstore/RingNesting.h>

#include <classlib/Wnd.h>
#include <rastview/Dib.h>

#include <vector>

namespace borderband {

const WPARAM REGION_BAR = 1;
const double HOLE_FRAME_MARGIN = 2.0;

enum {
    SIDE_INNER = 1,
    SIDE_OUTER = 2
};

// False when the window's reply asks to stop; no window means go on.
bool ReportProgress(CWnd* pProgress, long done, long total)
{
    if (pProgress == nullptr || total <= 0)
        return true;
    return pProgress->SendMessage(WM_DIBPROGRESS, REGION_BAR, done * 100 / total) != 0;
}

bool BoxesMeet(const CRingArray& a, const CRingArray& b)
{
    CDRect common;
    return common.IntersectRect(a.GetOutRect(), b.GetOutRect()) != 0;
}

// The spaced hole joins the union of the holes spaced before it; a hole that
// cannot touch that union is only added to it.
void AddToHoleUnion(CCalcPolyRelation& relation, CRingArray& holes, CRingArray& spaced)
{
    if (holes.GetRingNumbers() == 0 || !BoxesMeet(spaced, holes)) {
        holes.Add(spaced);
        return;
    }
    relation.SetInitPolygon(spaced, holes);
    relation.PrepareData();
    CRingArray united;
    relation.GetCombineRing(united);
    holes.RemoveAll();
    holes.Add(united);
}

// The band: the shrunk outer ring less the grown holes, formed as the
// intersection with a frame that holds the holes as holes.
void AddBand(CCalcPolyRelation& relation, CRingArray& result, CRingArray& outer, CRingArray& holes)
{
    if (holes.GetRingNumbers() == 0) {
        result.Add(outer);
        return;
    }
    CDRect frame = outer.GetOutRect();
    frame.NormalizeRect();
    CDRect holeBox = holes.GetOutRect();
    holeBox.NormalizeRect();
    frame |= holeBox;
    frame.InflateRect(HOLE_FRAME_MARGIN, HOLE_FRAME_MARGIN);
    holes.Add(frame, nullptr);
    relation.SetInitPolygon(holes, outer);
    relation.PrepareData();
    relation.GetIntersectRing(result);
}

} // namespace borderband

int GetOuterBorder(CWnd* pProgress, CRingArray& result, CRingArray& source, CWordArray& indices, double distance,
                   int nCornerMode)
{
    using namespace borderband;
    const int n = static_cast<int>(indices.GetSize());
    if (n == 0)
        return 0;
    CCalcPolyRelation relation;
    CRingArray outer;
    CRingArray holes;
    CFigureArray ring;
    int nResult = 1;
    for (int i = 0; i < n; ++i) {
        source.GetRing(ring, indices[i]);
        if (i == 0) {
            ChangeFigSpace(outer, ring, distance, SIDE_INNER, nCornerMode);
        } else {
            CRingArray spaced;
            ChangeFigSpace(spaced, ring, distance, SIDE_OUTER, nCornerMode);
            AddToHoleUnion(relation, holes, spaced);
        }
        if (!ReportProgress(pProgress, i, n)) {
            nResult = 0;
            break;
        }
    }
    if (outer.GetRingNumbers() > 0)
        AddBand(relation, result, outer, holes);
    return nResult;
}

int GetInnerBorder(CWnd* pProgress, CRingArray& result, CRingArray& source, CWordArray& indices, double distance,
                   int nCornerMode)
{
    using namespace borderband;
    const int n = static_cast<int>(indices.GetSize());
    CFigureArray ring;
    CFigureArray spacedRing;
    for (int i = 0; i < n; ++i) {
        source.GetRing(ring, indices[i]);
        CRingArray single;
        single.AddNewRing(ring);
        CRingArray spaced;
        ChangeGraphSpace(spaced, single, distance, SIDE_OUTER, nCornerMode);
        for (int r = 0; r < spaced.GetRingNumbers(); ++r) {
            spaced.GetRing(spacedRing, r);
            if (spacedRing.GetSizes() == 0)
                continue;
            const bool bInside = single.IsfigArrayInIt(spacedRing) == 1;
            if (i == 0 ? !bInside : bInside)
                result.AddNewPureRing(spacedRing);
        }
        if (!ReportProgress(pProgress, i, n))
            return 0;
    }
    return 1;
}

void GetBorderData(CWnd* pProgress, CRingArray& result, CRingArray& source, double distance, int bNestedOnly,
                   int nCornerMode)
{
    using namespace borderband;
    const int n = source.GetRingNumbers();
    std::vector<int> parents(n > 0 ? n : 1, -1);
    CWordArray depths;
    GetPropInOut(source, depths, parents.data());
    result.RemoveAll();
    CRingArray apart;
    CRingArray& target = bNestedOnly ? apart : result;
    int nHandled = 0;
    for (int i = 0; i < n; ++i) {
        if (depths[i] % 2)
            continue;
        CWordArray region;
        region.Add(static_cast<WORD>(i));
        for (int j = 0; j < n; ++j) {
            if (parents[j] == i)
                region.Add(static_cast<WORD>(j));
        }
        nHandled += static_cast<int>(region.GetSize());
        if (!GetOuterBorder(pProgress, target, source, region, distance, nCornerMode) ||
            !ReportProgress(pProgress, nHandled, n))
            break;
    }
    if (!bNestedOnly)
        return;
    const int m = apart.GetRingNumbers();
    std::vector<int> apartParents(m > 0 ? m : 1, -1);
    CWordArray apartDepths;
    GetPropInOut(apart, apartDepths, apartParents.data());
    CFigureArray ring;
    for (int i = 0; i < m; ++i) {
        if (apartParents[i] < 0)
            continue;
        apart.GetRing(ring, i);
        result.AddNewPureRing(ring);
    }
}
