// Border bands of the regions of a ring set.
#include <geomstore/BorderRing.h>

#include "NearUnion.h"
#include "OffsetBounds.h"

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/GraphSpace.h>
#include <geomstore/OutlineSpacing.h>
#include <geomstore/RingNesting.h>

#include <classlib/Wnd.h>
#include <rastview/Dib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace borderband {

// Builds the bands along the borders of a ring set, region by region. Within a region the first
// ring is spaced to one side and the remaining rings, its holes, to the other; the spaced holes
// are united and cut out of the spaced first ring. A whole inward result is then handed to a guard
// that can have the bands computed again. A separate routine spaces single rings and picks the
// resulting rings by whether they lie inside the ring they came from. Work stops early when the
// progress window replies with zero.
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
    // Multiplied before dividing, as whole numbers would otherwise give 0 until the end: 3 of 8
    // gives 37.
    return pProgress->SendMessage(WM_DIBPROGRESS, REGION_BAR, done * 100 / total) != 0;
}

// The spaced holes and their union. Holes whose boxes meet, directly or
// through others, form a group; each group is united in pairwise rounds of
// neighbours, and groups that cannot touch are only put together.
class CHoleUnion {
public:
    // An empty set for the next hole to be spaced into; Keep takes it over
    // without copying it.
    CRingArray& Next()
    {
        // A set that Keep took over has left this pointer null; one that Keep turned down is still
        // here and is emptied for reuse.
        if (!m_next)
            m_next.reset(new CRingArray);
        m_next->RemoveAll();
        return *m_next;
    }

    // Needs a call of Next before it, since the pointer is null after a set has been kept. An
    // empty set is not recorded, which keeps m_boxes and m_holes matched index by index.
    void Keep()
    {
        if (m_next->GetRingNumbers() == 0)
            return;
        // The box has to be read before the set is moved away.
        m_boxes.push_back(m_next->GetQuickOutRect());
        m_holes.push_back(std::move(m_next));
    }

    bool IsEmpty() const { return m_holes.empty(); }

    // Adds to out and uses up the holes: merged sets are released on the way, so this can run just
    // once for an object.
    void Unite(CCalcPolyRelation& relation, CRingArray& out)
    {
        for (const std::vector<int>& group : GetGroups())
            UniteGroup(relation, out, group);
    }

private:
    int Root(std::vector<int>& parent, int k) const
    {
        while (parent[k] != k) {
            // Links each entry passed to its grandparent, which shortens later walks: in the chain
            // 3, 2, 1, 0 a walk from 3 links 3 to 1 and then ends at 0.
            parent[k] = parent[parent[k]];
            k = parent[k];
        }
        return k;
    }

    // Groups of holes whose boxes meet, each in the order the holes came.
    std::vector<std::vector<int>> GetGroups() const
    {
        const int n = static_cast<int>(m_boxes.size());
        std::vector<int> order(n);
        std::vector<int> parent(n);
        for (int i = 0; i < n; ++i)
            order[i] = parent[i] = i;
        std::sort(order.begin(), order.end(), [this](int a, int b) { return m_boxes[a].left < m_boxes[b].left; });
        for (int a = 0; a < n; ++a) {
            const CDRect& box = m_boxes[order[a]];
            // The order by left edge lets the scan stop at the first box that starts beyond this
            // one's right edge, as later ones start no earlier. Spans 0 to 4, 3 to 6 and 5 to 8
            // that also meet in height form one group, though the first and the last do not meet.
            for (int b = a + 1; b < n && m_boxes[order[b]].left <= box.right; ++b) {
                CDRect common;
                if (common.IntersectRect(box, m_boxes[order[b]]))
                    parent[Root(parent, order[b])] = Root(parent, order[a]);
            }
        }
        std::vector<std::vector<int>> groups;
        std::vector<int> slot(n, -1);
        for (int i = 0; i < n; ++i) {
            const int root = Root(parent, i);
            // The first hole seen of each root opens its group, so the order of the groups follows
            // the holes and not the sort above.
            if (slot[root] < 0) {
                slot[root] = static_cast<int>(groups.size());
                groups.emplace_back();
            }
            groups[slot[root]].push_back(i);
        }
        return groups;
    }

    // Each round halves the list, and an odd last entry passes on unchanged: 0 1 2 3 4 becomes 0 2
    // 4, then 0 4, then 0. The union is built in a set of its own because both operands must last
    // until it is done; it then takes the first one's place.
    void UniteGroup(CCalcPolyRelation& relation, CRingArray& out, std::vector<int> group)
    {
        while (group.size() > 1) {
            std::vector<int> next;
            for (size_t i = 0; i + 1 < group.size(); i += 2) {
                std::unique_ptr<CRingArray> united(new CRingArray);
                nearunion::UniteNearRings(relation, *united, *m_holes[group[i]], *m_holes[group[i + 1]]);
                m_holes[group[i]] = std::move(united);
                m_holes[group[i + 1]].reset();
                next.push_back(group[i]);
            }
            if (group.size() % 2)
                next.push_back(group.back());
            group.swap(next);
        }
        out.Add(*m_holes[group[0]]);
    }

    std::vector<std::unique_ptr<CRingArray>> m_holes;
    std::vector<CDRect> m_boxes;
    std::unique_ptr<CRingArray> m_next;
};

void AddBand(CCalcPolyRelation& relation, CRingArray& result, CRingArray& outer, CHoleUnion& holeUnion)
{
    if (holeUnion.IsEmpty()) {
        result.Add(outer);
        return;
    }
    CRingArray holes;
    holeUnion.Unite(relation, holes);
    CDRect frame = outer.GetOutRect();
    frame.NormalizeRect();
    CDRect holeBox = holes.GetOutRect();
    holeBox.NormalizeRect();
    // The outer ring without the holes is found as an intersection: a frame around everything
    // turns the holes into gaps in a plate, and the outer ring is intersected with that plate.
    // Spaced holes may reach past the outer ring, so both boxes count: 0 to 100 and 90 to 105 give
    // a frame from -2 to 107, whose edge stays clear of every border.
    frame |= holeBox;
    frame.InflateRect(HOLE_FRAME_MARGIN, HOLE_FRAME_MARGIN);
    holes.Add(frame, nullptr);
    relation.SetResultCheck(0);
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
    // An empty list returns 0, which BorderBands takes as a request to stop.
    if (n == 0)
        return 0;
    CCalcPolyRelation relation;
    CRingArray outer;
    CHoleUnion holes;
    CFigureArray ring;
    int nResult = 1;
    for (int i = 0; i < n; ++i) {
        source.GetRing(ring, indices[i]);
        if (i == 0) {
            ChangeFigSpace(outer, ring, distance, SIDE_INNER, nCornerMode);
        } else {
            ChangeFigSpace(holes.Next(), ring, distance, SIDE_OUTER, nCornerMode);
            holes.Keep();
        }
        if (!ReportProgress(pProgress, i, n)) {
            nResult = 0;
            break;
        }
    }
    // Reached after a stop too; the band is then cut by just the holes spaced so far. When nothing
    // is left of the first ring, the region adds no band, whatever its holes gave.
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
        // The ring on its own is both what gets spaced and what the spaced rings are tested
        // against.
        CRingArray single;
        single.AddNewRing(ring);
        CRingArray spaced;
        ChangeGraphSpace(spaced, single, distance, SIDE_OUTER, nCornerMode);
        for (int r = 0; r < spaced.GetRingNumbers(); ++r) {
            spaced.GetRing(spacedRing, r);
            if (spacedRing.GetSizes() == 0)
                continue;
            const bool bInside = single.IsfigArrayInIt(spacedRing) == 1;
            // Spacing may give several rings. For the first ring those not inside it are kept, for
            // the other rings those inside.
            if (i == 0 ? !bInside : bInside)
                result.AddNewPureRing(spacedRing);
        }
        if (!ReportProgress(pProgress, i, n))
            return 0;
    }
    return 1;
}

namespace borderband {

// False when the progress window asked to stop: the bands of the regions
// handled so far are kept.
bool BorderBands(CWnd* pProgress, CRingArray& result, CRingArray& source, double distance, int bNestedOnly,
                 int nCornerMode)
{
    const int n = source.GetRingNumbers();
    CWordArray ringIndices;
    CDWordArray starts;
    const int nRegions = GetRingRegions(source, ringIndices, starts);
    result.RemoveAll();
    CRingArray apart;
    // Result is cleared once, before the loop, and each region adds its band to the target. With
    // bNestedOnly the bands gather in a set apart, so a stop leaves result empty.
    CRingArray& target = bNestedOnly ? apart : result;
    int nHandled = 0;
    CWordArray region;
    for (int r = 0; r < nRegions; ++r) {
        GetRegionRings(region, ringIndices, starts, r);
        nHandled += static_cast<int>(region.GetSize());
        if (!GetOuterBorder(pProgress, target, source, region, distance, nCornerMode) ||
            !ReportProgress(pProgress, nHandled, n))
            return false;
    }
    if (!bNestedOnly)
        return true;
    const int m = apart.GetRingNumbers();
    // At least one element, so that the pointer handed over is valid even for no rings.
    std::vector<int> apartParents(m > 0 ? m : 1, -1);
    CWordArray apartDepths;
    GetPropInOut(apart, apartDepths, apartParents.data());
    CFigureArray ring;
    for (int i = 0; i < m; ++i) {
        // A ring without a parent is an outermost one and is dropped; just the rings nested in
        // another are passed on.
        if (apartParents[i] < 0)
            continue;
        apart.GetRing(ring, i);
        result.AddNewPureRing(ring);
    }
    return true;
}

} // namespace borderband

// A band spaced inwards is a shrink of the regions and is held against its
// bounds and checked point by point, unless the user stopped it part way;
// the nested-only and outward forms are steps of other operations.
void GetBorderData(CWnd* pProgress, CRingArray& result, CRingArray& source, double distance, int bNestedOnly,
                   int nCornerMode)
{
    const offsetbounds::COffsetRun run;
    const bool bWhole = borderband::BorderBands(pProgress, result, source, distance, bNestedOnly, nCornerMode);
    if (!bWhole || bNestedOnly || distance <= 0)
        return;
    offsetcheck::tagOFFSETSPEC spec;
    spec.nKind = offsetcheck::CHECK_SHRINK;
    // The spec carries half the distance, while the rerun below is given the whole of it.
    spec.dDistance = distance * 0.5;
    spec.nCornerMode = nCornerMode;
    offsetbounds::GuardOffset("shrink", BOUNDS_SHRINK, result, 0, source, spec,
                              [&](CRingArray& out, CRingArray& region) {
                                  // Calls BorderBands and not this function, so a rerun does not
                                  // start the guard again. Without a window it sends no progress
                                  // and the user cannot stop it part way.
                                  borderband::BorderBands(nullptr, out, region, distance, 0, nCornerMode);
                              });
}
