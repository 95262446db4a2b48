#include <geomstore/TextOverlap.h>

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/CrossingLoops.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/ResultBounds.h>
#include <geomstore/ResultJudge.h>

#include <classlib/ThreadScratch.h>

#include "FigureDistance.h"
#include "RingClean.h"
#include "RingFoldLoops.h"
#include "RegionLocator.h"
#include "RingRayIndex.h"
#include "SnapOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double kSameWidth = 1e-5;
// A piece's middle this close to another ring lies on it, for any ray.
const double kOnRingDist = 1e-9;

struct RingInfo {
    CDRect box;
    // Whether the ring bounds material: it runs anticlockwise with y up, or
    // its sign by the set rule is +1 where the signs are given.
    bool bMaterial;
    int nFigures;
};

// Larger width first; widths that agree within the tolerance go by height.
bool IsLargerBox(const CDRect& a, const CDRect& b)
{
    const double wa = a.Width();
    const double wb = b.Width();
    if (std::fabs(wa - wb) > kSameWidth)
        return wa > wb;
    return a.Height() > b.Height();
}

// Stable: rings equal in both keys keep their order.
std::vector<int> SortByBox(const std::vector<RingInfo>& info)
{
    std::vector<int> sorted;
    sorted.reserve(info.size());
    for (int i = 0; i < static_cast<int>(info.size()); ++i) {
        int pos = static_cast<int>(sorted.size());
        while (pos > 0 && IsLargerBox(info[i].box, info[sorted[pos - 1]].box))
            --pos;
        sorted.insert(sorted.begin() + pos, i);
    }
    return sorted;
}

// A box's sides in order, as CDRect::NormalizeRect puts them.
void OrderSides(double& lo, double& hi)
{
    if (lo > hi)
        std::swap(lo, hi);
}

// Whether the boxes' meet, as CDRect::IntersectRect makes it (nothing where
// they are apart), equals the inner box within the library's tolerance:
// worked out here, for it is asked of every two rings of a set, and a call
// into the library for each costs more than the test.
bool IsBoxInside(const CDRect& inner, const CDRect& outer)
{
    CDRect a = inner;
    CDRect b = outer;
    OrderSides(a.left, a.right);
    OrderSides(a.top, a.bottom);
    OrderSides(b.left, b.right);
    OrderSides(b.top, b.bottom);
    CDRect meet;
    if (!(b.left > a.right || a.left > b.right || a.top > b.bottom || a.bottom < b.top)) {
        meet.left = std::max(a.left, b.left);
        meet.top = std::max(a.top, b.top);
        meet.right = std::min(a.right, b.right);
        meet.bottom = std::min(a.bottom, b.bottom);
    }
    return std::fabs(meet.left - inner.left) < GEO_EPS && std::fabs(meet.right - inner.right) < GEO_EPS &&
           std::fabs(meet.top - inner.top) < GEO_EPS && std::fabs(meet.bottom - inner.bottom) < GEO_EPS;
}

// Of a ring, the stretches between the points where it meets another ring,
// each told by the middle of one of its pieces: how many lie inside that
// ring and how many outside. Stretches along the other ring tell nothing.
struct RingSides {
    int nMeetings = 0;
    int nInside = 0;
    int nOutside = 0;
    // Pieces that lie on the other ring: where all do, the rings are one.
    int nOn = 0;
};

// The side of the point told by a ray along the x axis, or with bTurned
// along the y axis.
int SideByRay(CRingRayIndex& rays, const CDPoint& pt, bool bTurned, double tol, int& ambiguous)
{
    if (bTurned)
        return rays.Turned().IsPointInIt(CDPoint(-pt.y, pt.x), ambiguous, tol);
    return rays.IsPointInIt(pt, ambiguous, tol);
}

// The side of the other ring a piece lies on, told at its middle by a ray
// whose tolerance is half the middle's distance from that ring: where the
// ring's own test takes the piece for lying on the ring, as a near copy's
// piece a hair off it, the piece still lies on one side. The ray runs across
// a level piece: along it, the ray would pass within the ray test's level
// band of the side the piece copies and count that side's ends as crossings,
// putting a piece a hair below a level side inside the ring. 0 where it lies
// on the ring.
int SideOfNearPiece(tagFIGURE& piece, const CFigureArray& ring)
{
    const CDPoint m = GetMiddlePoint(piece);
    double dist = 1e300;
    for (int j = 0; j < ring.GetSizes(); ++j) {
        tagFIGURE fig = ring.GetAt(j);
        CDPoint at = m;
        dist = std::min(dist, GetDistToFigureExact(at, fig));
    }
    if (dist < kOnRingDist)
        return 0;
    CScratchLease<CRingRayIndex> lease;
    CRingRayIndex& rays = *lease;
    CRingArray& single = ThreadObject<CRingArray, struct NearPieceRing>();
    single.RemoveAll();
    single.AddNewRing(const_cast<CFigureArray&>(ring));
    rays.Assign(single);
    const bool bLevel = IsAlmostHorizontalFigure(piece);
    int ambiguous = 0;
    int side = SideByRay(rays, m, bLevel, dist / 2, ambiguous);
    if (side == 0 || ambiguous)
        side = SideByRay(rays, m, !bLevel, dist / 2, ambiguous);
    return ambiguous ? 0 : side;
}

void CountPiece(tagFIGURE fig, double from, double to, const CRingArray& other, const CFigureArray& ring,
                RingSides& sides)
{
    if (to - from < kSameWidth || !GetPartFig(fig, from, to))
        return;
    int side = other.IsfigInIt(fig);
    if (side == 0)
        side = SideOfNearPiece(fig, ring);
    if (side > 0)
        ++sides.nInside;
    else if (side < 0)
        ++sides.nOutside;
    else
        ++sides.nOn;
}

// The boxes of the ring's figures, in order.
void FigureBoxes(CFigureArray& ring, std::vector<CDRect>& boxes)
{
    boxes.resize(ring.GetSizes());
    for (int j = 0; j < ring.GetSizes(); ++j) {
        tagFIGURE fig = ring.GetAt(j);
        boxes[j] = GetOutRect(fig);
    }
}

// Each point where the figure meets a figure of the ring, handed to visit
// until it returns false; false when it did. boxes holds the ring's
// FigureBoxes: a ring is met by every figure of another, and its boxes,
// a Bezier's found by solving for its turning points, are worked out once.
template <class VISIT>
bool ForEachMeeting(tagFIGURE& fig, CFigureArray& ring, const std::vector<CDRect>& boxes, VISIT visit)
{
    const CDRect box = GetOutRect(fig);
    CScratchLease<CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>> lease;
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& points = *lease;
    for (int j = 0; j < ring.GetSizes(); ++j) {
        CDRect meet;
        if (!meet.IntersectRect(box, boxes[j]))
            continue;
        tagFIGURE other = ring.GetAt(j);
        points.RemoveAll();
        GetFigureInsectPoints(fig, other, points);
        for (int k = 0; k < static_cast<int>(points.GetSize()); ++k) {
            if ((points[k].flag & 3) == 3 && !visit(points[k].pt))
                return false;
        }
    }
    return true;
}

// Only the figures that meet the other ring are cut there: the stretches
// run on through the figures between, and each meeting has the pieces on
// both its sides among those told.
RingSides SidesAgainst(CFigureArray& ring, CFigureArray& other, const CRingArray& otherSet)
{
    RingSides sides;
    CScratchLease<std::vector<double>> lease;
    std::vector<double>& cuts = *lease;
    CScratchLease<std::vector<CDRect>> boxLease;
    std::vector<CDRect>& boxes = *boxLease;
    FigureBoxes(other, boxes);
    for (int i = 0; i < ring.GetSizes(); ++i) {
        tagFIGURE fig = ring.GetAt(i);
        cuts.assign(1, 0.0);
        ForEachMeeting(fig, other, boxes, [&](CDPoint& pt) {
            cuts.push_back(GetFigurePara(fig, pt));
            return true;
        });
        if (cuts.size() == 1)
            continue;
        sides.nMeetings += static_cast<int>(cuts.size()) - 1;
        cuts.push_back(1.0);
        std::sort(cuts.begin(), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); ++k)
            CountPiece(fig, cuts[k], cuts[k + 1], otherSet, other, sides);
    }
    return sides;
}

class CRingGrouper {
public:
    // With pSigns, a ring's sense is its sign by the set rule, not its
    // direction.
    explicit CRingGrouper(CRingArray& rings, const std::vector<int>* pSigns = nullptr) : m_Rings(rings)
    {
        const int n = rings.GetRingNumbers();
        m_Info.resize(n);
        CFigureArray figs;
        for (int r = 0; r < n; ++r) {
            rings.GetRing(figs, r);
            m_Info[r].box = figs.GetOutRect();
            m_Info[r].bMaterial = pSigns != nullptr ? (*pSigns)[r] > 0 : figs.GetAdvDirection() != 0;
            m_Info[r].nFigures = figs.GetSizes();
        }
    }

    // groupStarts gets the position in order where each group begins. With
    // bShapesApart a ring inside another that runs its way is no child of
    // it: it heads a group of its own, with its own counters; and a counter
    // inside no ring of the other sense joins the first group whose head it
    // overlaps (a counter run out through its outline, or laid on it), so
    // that the group's even-odd fill takes it out there and keeps its part
    // outside.
    void Group(CDWordArray& order, std::vector<int>& groupStarts, bool bShapesApart)
    {
        order.RemoveAll();
        order.SetSize(0, 8);
        const std::vector<int> sorted = SortByBox(m_Info);
        std::vector<char> placed(m_Info.size(), 0);
        std::vector<std::vector<int>> groups;
        for (size_t i = 0; i < sorted.size(); ++i) {
            const int parent = sorted[i];
            if (placed[parent])
                continue;
            const std::vector<int> children = OwnCounters(sorted, i, DirectChildren(sorted, i, placed, bShapesApart));
            groups.emplace_back(1, parent);
            placed[parent] = 1;
            AppendBySense(groups.back(), children, m_Info[parent].bMaterial, true);
            AppendBySense(groups.back(), children, m_Info[parent].bMaterial, false);
            for (int c : children)
                placed[c] = 1;
        }
        if (bShapesApart)
            JoinLoneCounters(groups);
        for (const std::vector<int>& group : groups) {
            if (group.empty())
                continue;
            groupStarts.push_back(static_cast<int>(order.GetSize()));
            for (int r : group)
                order.Add(static_cast<DWORD>(r));
        }
    }

private:
    bool SameSense(int a, int b) const { return m_Info[a].bMaterial == m_Info[b].bMaterial; }

    void JoinLoneCounters(std::vector<std::vector<int>>& groups)
    {
        for (std::vector<int>& lone : groups) {
            if (lone.empty() || m_Info[lone.front()].bMaterial)
                continue;
            for (std::vector<int>& group : groups) {
                if (group.empty() || !m_Info[group.front()].bMaterial || !Overlapping(lone.front(), group.front()))
                    continue;
                group.insert(group.end(), lone.begin(), lone.end());
                lone.clear();
                break;
            }
        }
    }

    // Inside, judged by the stretches between the points where the rings
    // meet: a counter may touch its outline at a node, at the middle of a
    // side or at a curve's extreme and still lies inside it.
    bool IsInside(int inner, int outer)
    {
        if (!IsBoxInside(m_Info[inner].box, m_Info[outer].box))
            return false;
        if (m_Info[inner].nFigures < 2)
            return false;
        const RingSides sides = SidesOf(inner, outer);
        if (sides.nMeetings == 0)
            return SideOfApart() > 0;
        return sides.nInside > 0 && sides.nOutside == 0;
    }

    // The side of m_BSet's ring that m_AFigs, which does not meet it, lies
    // on; where the set's test takes it for lying on the ring (a feature a
    // hair from a long side), by a ray as fine as a figure's distance from
    // the ring.
    int SideOfApart()
    {
        const int side = m_BSet.IsfigArrayInIt(m_AFigs);
        for (int i = 0; side == 0 && i < m_AFigs.GetSizes(); ++i) {
            tagFIGURE fig = m_AFigs.GetAt(i);
            const int apart = SideOfNearPiece(fig, m_BFigs);
            if (apart != 0)
                return apart;
        }
        return side;
    }

    // Two rings of which neither holds the other overlap where a stretch of
    // one lies inside the other; rings that only touch do not, nor do rings
    // that never meet.
    bool Overlapping(int a, int b)
    {
        CDRect meet;
        if (!meet.IntersectRect(m_Info[a].box, m_Info[b].box))
            return false;
        const RingSides sides = SidesOf(a, b);
        if (sides.nMeetings == 0 || sides.nInside > 0)
            return sides.nInside > 0;
        // Counters of a letter and of its copy laid on it cover each other.
        if (sides.nOutside == 0 && sides.nOn > 0)
            return true;
        return SidesOf(b, a).nInside > 0;
    }

    // How ring a lies against ring b; a's figures are left in m_AFigs and a
    // set of b alone in m_BSet.
    RingSides SidesOf(int a, int b)
    {
        m_Rings.GetRing(m_AFigs, a);
        m_Rings.GetRing(m_BFigs, b);
        m_BSet.RemoveAll();
        m_BSet.AddNewRing(m_BFigs);
        return SidesAgainst(m_AFigs, m_BFigs, m_BSet);
    }

    // With bCountersOnly the rings running the parent's way are passed by:
    // a counter inside a letter set over the parent, or over a copy of it,
    // is a counter of the parent as much as of that letter.
    std::vector<int> DirectChildren(const std::vector<int>& sorted, size_t at, const std::vector<char>& placed,
                                    bool bCountersOnly)
    {
        const int parent = sorted[at];
        std::vector<int> candidates;
        for (size_t j = at + 1; j < sorted.size(); ++j) {
            const int q = sorted[j];
            if (!placed[q] && !(bCountersOnly && SameSense(q, parent)) && IsInside(q, parent))
                candidates.push_back(q);
        }
        std::vector<char> dropped(candidates.size(), 0);
        for (size_t c = candidates.size(); c-- > 0;) {
            for (size_t d = c; d-- > 0;) {
                if (IsInside(candidates[c], candidates[d])) {
                    dropped[c] = 1;
                    break;
                }
            }
        }
        std::vector<int> children;
        for (size_t c = 0; c < candidates.size(); ++c) {
            if (!dropped[c])
                children.push_back(candidates[c]);
        }
        return children;
    }

    // A letter's counters do not overlap one another. Where letters overlap,
    // a counter of one may lie inside the other's outline too and overlap
    // that letter's own counter: the counters go to the letters so that no
    // letter holds two that overlap, where that can be done (OwnersOf). A
    // ring running the parent's way is a shape of its own and is kept
    // whatever it overlaps, and so are counters that overlap though no other
    // letter could hold them.
    std::vector<int> OwnCounters(const std::vector<int>& sorted, size_t at, const std::vector<int>& children)
    {
        const int parent = sorted[at];
        std::vector<int> counters;
        for (int c : children) {
            if (!SameSense(c, parent))
                counters.push_back(c);
        }
        bool any = false;
        for (size_t a = 0; a < counters.size() && !any; ++a) {
            for (size_t b = a + 1; b < counters.size() && !any; ++b)
                any = Overlapping(counters[a], counters[b]);
        }
        if (!any)
            return children;
        if (m_Owner.empty())
            MakeOwners(sorted);
        std::vector<int> own;
        for (int c : children) {
            if (SameSense(c, parent) || m_Owner[c] < 0 || m_Owner[c] == parent)
                own.push_back(c);
        }
        return own;
    }

    // Every letter a counter could belong to: the rings of the other sense
    // that hold it with no other such ring between, largest first; and the
    // pairs of counters that overlap and could belong to one letter. Each
    // counter of such a pair gets an owner, the first of its letters that
    // leaves no two overlapping counters in one letter, found by trying the
    // counters in turn and going back where none is left; where no owners
    // do that, or the search runs too long, each keeps its first letter.
    void MakeOwners(const std::vector<int>& sorted)
    {
        const int n = static_cast<int>(m_Info.size());
        m_Owner.assign(n, -1);
        std::vector<std::vector<int>> holders(n);
        std::vector<std::vector<int>> overlaps(n);
        const std::vector<char> none(n, 0);
        for (size_t i = 0; i < sorted.size(); ++i) {
            const int parent = sorted[i];
            const std::vector<int> counters = DirectChildren(sorted, i, none, true);
            for (size_t a = 0; a < counters.size(); ++a) {
                holders[counters[a]].push_back(parent);
                for (size_t b = a + 1; b < counters.size(); ++b) {
                    const int x = counters[a];
                    const int y = counters[b];
                    if (std::find(overlaps[x].begin(), overlaps[x].end(), y) == overlaps[x].end() &&
                        Overlapping(x, y)) {
                        overlaps[x].push_back(y);
                        overlaps[y].push_back(x);
                    }
                }
            }
        }
        std::vector<char> seen(n, 0);
        for (int r : sorted) {
            if (overlaps[r].empty() || seen[r])
                continue;
            // The counters that overlap one another, directly or through
            // others, in the order of the rings.
            std::vector<int> part(1, r);
            seen[r] = 1;
            for (size_t k = 0; k < part.size(); ++k) {
                for (int other : overlaps[part[k]]) {
                    if (!seen[other]) {
                        seen[other] = 1;
                        part.push_back(other);
                    }
                }
            }
            if (!FindOwners(part, holders, overlaps)) {
                for (int c : part)
                    m_Owner[c] = holders[c].front();
            }
        }
    }

    bool FindOwners(const std::vector<int>& part, const std::vector<std::vector<int>>& holders,
                    const std::vector<std::vector<int>>& overlaps)
    {
        std::vector<size_t> choice(part.size(), 0);
        size_t k = 0;
        for (int steps = 0; k < part.size() && steps < kOwnerSteps; ++steps) {
            const int c = part[k];
            m_Owner[c] = -1;
            for (; choice[k] < holders[c].size() && m_Owner[c] < 0; ++choice[k]) {
                const int holder = holders[c][choice[k]];
                bool clash = false;
                for (int other : overlaps[c])
                    clash = clash || m_Owner[other] == holder;
                if (!clash)
                    m_Owner[c] = holder;
            }
            if (m_Owner[c] >= 0) {
                ++k;
                continue;
            }
            choice[k] = 0;
            if (k == 0)
                return false;
            --k;
        }
        return k == part.size();
    }

    void AppendBySense(std::vector<int>& order, const std::vector<int>& children, bool parentSense, bool opposite)
    {
        for (int c : children) {
            const bool sameSense = m_Info[c].bMaterial == parentSense;
            if (sameSense != opposite)
                order.push_back(c);
        }
    }

    // Steps of the search for the owners of overlapping counters before it
    // gives up.
    static const int kOwnerSteps = 4096;

    CRingArray& m_Rings;
    std::vector<RingInfo> m_Info;
    // Room for two rings as SidesOf compares them, kept from one pair to the
    // next.
    CFigureArray m_AFigs;
    CFigureArray m_BFigs;
    CRingArray m_BSet;
    // Per ring, the letter it is a counter of where counters overlap; -1
    // for the others. Made when a letter's counters are first found to
    // overlap.
    std::vector<int> m_Owner;
};

} // namespace

int IsRingCrossRing(CFigureArray& a, CFigureArray& b)
{
    CScratchLease<std::vector<CDRect>> lease;
    std::vector<CDRect>& boxes = *lease;
    FigureBoxes(b, boxes);
    for (int i = 0; i < a.GetSizes(); ++i) {
        tagFIGURE fig = a.GetAt(i);
        if (!ForEachMeeting(fig, b, boxes, [](CDPoint&) { return false; }))
            return 1;
    }
    return 0;
}

void GetPropSorts(CRingArray& rings, CDWordArray& order)
{
    CRingGrouper grouper(rings);
    std::vector<int> groupStarts;
    grouper.Group(order, groupStarts, false);
}

void GetPropSorts(CRingArray& rings, CWordArray& order)
{
    CDWordArray wide;
    GetPropSorts(rings, wide);
    order.RemoveAll();
    order.SetSize(0, 8);
    for (int i = 0; i < static_cast<int>(wide.GetSize()); ++i)
        order.Add(static_cast<WORD>(wide[i]));
}

// The closed rings of one group, from the positions given in order, as one
// work set; an open ring has no inside and is left out.
static void GetClosedGroup(CRingArray& work, CRingArray& in, const std::vector<int>& rings)
{
    work.RemoveAll();
    CFigureArray figs;
    for (int r : rings) {
        const int n = in.GetRingFigureNumber(r);
        if (n > 0 && in.GetFigure(r, 0).p0 != in.GetFigure(r, n - 1).p3)
            continue;
        in.GetRing(figs, r);
        work.AddNewRing(figs);
    }
}

namespace textoverlap {

// Rings farther than this from a letter's box take no part in merging it:
// wider than any tolerance the polygon relation works with.
const double kMeetMargin = 0.1;

bool IsConicFigure(const tagFIGURE& fig)
{
    return fig.nType == FIGURE_ELLIPSE || fig.nType == FIGURE_ARC;
}

bool HasConic(const std::vector<tagFIGURE>& figs)
{
    return std::any_of(figs.begin(), figs.end(), IsConicFigure);
}

// One ring of the union built so far. Merging a letter with the whole union
// would re-work every ring at every letter; only the rings near the letter
// go through the relation, and the others get what a run on the whole union
// would do to them: their points moved to the run's centre and back, their
// cleaning repeated. A ring that came back unchanged from that, but for the
// spare points of its lines (moved to the centre and not back), comes back
// the same way from every run on the same centre; the moves of those spare
// points are then made only when the ring is next needed.
struct UnionRing {
    std::vector<tagFIGURE> figs;
    CDRect box;
    // Whether box holds the figures' box, which their lines' spare points
    // do not change.
    bool bBoxed = false;
    bool bSettled = false;
    CDPoint settledFor;
    // The first run whose move of the lines' spare points is not yet made.
    size_t nDriftFrom = 0;
};

class CUnionBuilder {
public:
    void Merge(CRingArray& work);
    void Finish(CRingArray& out);

private:
    void AddRing(CFigureArray& figs);
    void AddWorkAlone(CRingArray& work, const CDPoint& centre);
    void CatchUp(UnionRing& ring);
    bool PassRun(UnionRing& ring, const CDPoint& centre);
    bool PassRunAsSet(const UnionRing& ring, const CDPoint& centre, std::vector<tagFIGURE>& work);
    void PassUntouched(UnionRing& ring, const CDPoint& centre, std::vector<UnionRing>& next);
    CDPoint RunCentre(const CDRect& workBox) const;

    std::vector<UnionRing> m_Rings;
    std::vector<UnionRing> m_Next;
    // The centre of every relation run so far.
    std::vector<CDPoint> m_Centres;
    CCalcPolyRelation m_Relation;
    // Room for a ring as a run moves it, kept from one ring to the next.
    CFigureArray m_Figs;
    CRingArray m_Single;
    CRingArray m_Moved;
    std::vector<tagFIGURE> m_Work;
};

void ToFigureArray(const std::vector<tagFIGURE>& figs, CFigureArray& out)
{
    out.RemoveAll();
    for (const tagFIGURE& fig : figs)
        out.Add(fig);
}

void FromFigureArray(const CFigureArray& figs, std::vector<tagFIGURE>& out)
{
    out.resize(figs.GetSizes());
    for (int i = 0; i < figs.GetSizes(); ++i)
        out[i] = figs.GetAt(i);
}

CDRect FiguresBox(const std::vector<tagFIGURE>& figs)
{
    CDRect box;
    for (size_t i = 0; i < figs.size(); ++i) {
        tagFIGURE fig = figs[i];
        if (i == 0)
            box = GetOutRect(fig);
        else
            box |= GetOutRect(fig);
    }
    return box;
}

bool BoxesMeet(const CDRect& a, const CDRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Spare points moved together: each point's moves wait each for its last,
// and this many points' moves overlap.
const size_t kDriftBlock = 4;

// The point as a run on the centre moves it, as the ring set's ChangeCor
// does.
CDPoint ToCentre(const CDPoint& p, const CDPoint& centre)
{
    return CDPoint(-centre.x + p.x, -centre.y + p.y);
}

// The lines' spare points as the runs on the centres [first, end) move
// them, run after run: to each centre, not back. The points are gathered
// and moved by all the runs, each in their order, a few points at once,
// and put back: a ring that waited through many runs is gone over once.
void DriftSparePoints(std::vector<tagFIGURE>& figs, const CDPoint* first, const CDPoint* end)
{
    std::vector<CDPoint>& spare = ThreadObject<std::vector<CDPoint>, struct DriftedSparePoints>();
    spare.clear();
    for (const tagFIGURE& fig : figs) {
        if (fig.nType != FIGURE_LINE)
            continue;
        spare.push_back(fig.p1);
        spare.push_back(fig.p2);
    }
    const size_t n = spare.size();
    spare.resize((n + kDriftBlock - 1) / kDriftBlock * kDriftBlock, CDPoint(0, 0));
    for (size_t k = 0; k < n; k += kDriftBlock) {
        CDPoint a = spare[k];
        CDPoint b = spare[k + 1];
        CDPoint c = spare[k + 2];
        CDPoint d = spare[k + 3];
        for (const CDPoint* centre = first; centre != end; ++centre) {
            a = ToCentre(a, *centre);
            b = ToCentre(b, *centre);
            c = ToCentre(c, *centre);
            d = ToCentre(d, *centre);
        }
        spare[k] = a;
        spare[k + 1] = b;
        spare[k + 2] = c;
        spare[k + 3] = d;
    }
    size_t k = 0;
    for (tagFIGURE& fig : figs) {
        if (fig.nType != FIGURE_LINE)
            continue;
        fig.p1 = spare[k++];
        fig.p2 = spare[k++];
    }
}

// The run changed nothing but the lines' spare points, moved by the centre.
bool IsSettled(const std::vector<tagFIGURE>& before, const std::vector<tagFIGURE>& after, const CDPoint& centre)
{
    if (before.size() != after.size())
        return false;
    for (size_t i = 0; i < before.size(); ++i) {
        tagFIGURE moved = before[i];
        if (IsConicFigure(moved))
            return false;
        if (moved.nType == FIGURE_LINE) {
            moved.p1 = ToCentre(moved.p1, centre);
            moved.p2 = ToCentre(moved.p2, centre);
        }
        if (std::memcmp(&moved, &after[i], sizeof moved) != 0)
            return false;
    }
    return true;
}

// Every point to the run's centre, as the ring set's ChangeCor moves it.
void MoveToCentre(std::vector<tagFIGURE>& figs, const CDPoint& centre)
{
    for (tagFIGURE& fig : figs) {
        fig.p0 = ToCentre(fig.p0, centre);
        fig.p1 = ToCentre(fig.p1, centre);
        fig.p2 = ToCentre(fig.p2, centre);
        fig.p3 = ToCentre(fig.p3, centre);
    }
}

// Back from the run's centre, as the figure list's MoveGraph moves them: a
// line's spare points stay.
void MoveBackFromCentre(std::vector<tagFIGURE>& figs, const CDPoint& centre)
{
    for (tagFIGURE& fig : figs)
        MoveFigure(fig, centre);
}

void CUnionBuilder::AddRing(CFigureArray& figs)
{
    UnionRing ring;
    FromFigureArray(figs, ring.figs);
    ring.box = FiguresBox(ring.figs);
    ring.bBoxed = true;
    ring.nDriftFrom = m_Centres.size();
    m_Next.push_back(std::move(ring));
}

// A letter that no ring of the union comes near: a run on the whole union
// leaves its rings whole and puts them after the union's.
void CUnionBuilder::AddWorkAlone(CRingArray& work, const CDPoint& centre)
{
    for (int r = 0; r < work.GetRingNumbers(); ++r) {
        UnionRing ring;
        work.GetRing(m_Figs, r);
        FromFigureArray(m_Figs, ring.figs);
        if (PassRun(ring, centre))
            m_Next.push_back(std::move(ring));
    }
}

void CUnionBuilder::CatchUp(UnionRing& ring)
{
    const size_t upTo = m_Centres.size() - 1;
    if (ring.nDriftFrom >= upTo)
        return;
    DriftSparePoints(ring.figs, m_Centres.data() + ring.nDriftFrom, m_Centres.data() + upTo);
    ring.nDriftFrom = upTo;
}

// What a run on the given centre does to a ring no other ring crosses;
// false when the run drops the ring. The run's steps are taken on the ring's
// own figures: the ring is cleaned, moved to the centre, its hairline fold
// loops cut off, and moved back, as the run does to the rings it is given.
// A ring that came back settled from the last run was cleaned to itself
// then, and cleaning reads none of the points a run moves away: it cleans
// to itself again. Ellipses and arcs are moved by their true images, as
// only the ring set does it.
bool CUnionBuilder::PassRun(UnionRing& ring, const CDPoint& centre)
{
    std::vector<tagFIGURE>& work = m_Work;
    if (HasConic(ring.figs)) {
        if (!PassRunAsSet(ring, centre, work))
            return false;
    } else {
        if (ring.bSettled)
            work = ring.figs;
        else if (!GetNoPointFigures(ring.figs, work))
            return false;
        MoveToCentre(work, centre);
        TrimHairlineFoldLoops(work);
        MoveBackFromCentre(work, centre);
    }
    ring.bSettled = IsSettled(ring.figs, work, centre);
    ring.settledFor = centre;
    ring.figs.swap(work);
    // A settled ring keeps every figure but its lines' spare points, and so
    // its box.
    if (!(ring.bSettled && ring.bBoxed))
        ring.box = FiguresBox(ring.figs);
    ring.bBoxed = true;
    ring.nDriftFrom = m_Centres.size();
    return true;
}

// The run of a ring that holds ellipses or arcs, through a ring set; the
// ring's figures as they come back go to work.
bool CUnionBuilder::PassRunAsSet(const UnionRing& ring, const CDPoint& centre, std::vector<tagFIGURE>& work)
{
    ToFigureArray(ring.figs, m_Figs);
    CRingArray& single = m_Single;
    single.RemoveAll();
    single.AddNewRing(m_Figs);
    CRingArray& moved = m_Moved;
    moved.RemoveAll();
    moved.NoPointAdd(single);
    if (moved.GetRingNumbers() == 0)
        return false;
    moved.ChangeCor(CDPoint(-centre.x, -centre.y), 1, 1.0, 1.0);
    TrimHairlineFoldLoops(moved);
    moved.GetRing(m_Figs, 0);
    if (m_Figs.GetSizes() < 2)
        return false;
    m_Figs.MoveGraph(centre.x, centre.y);
    FromFigureArray(m_Figs, work);
    return true;
}

void CUnionBuilder::PassUntouched(UnionRing& ring, const CDPoint& centre, std::vector<UnionRing>& next)
{
    if (!(ring.bSettled && ring.settledFor == centre)) {
        CatchUp(ring);
        if (!PassRun(ring, centre))
            return;
    }
    next.push_back(std::move(ring));
}

// The centre of the union's and the letter's box, as a run on the whole
// union takes it.
CDPoint CUnionBuilder::RunCentre(const CDRect& workBox) const
{
    // Asked at every letter of every ring of the union: the sides kept
    // apart, where a call for each ring would cost more than the sum.
    CDRect box = m_Rings.front().box;
    for (const UnionRing& ring : m_Rings) {
        box.left = std::min(box.left, ring.box.left);
        box.top = std::min(box.top, ring.box.top);
        box.right = std::max(box.right, ring.box.right);
        box.bottom = std::max(box.bottom, ring.box.bottom);
    }
    box |= workBox;
    return CDPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

void CUnionBuilder::Merge(CRingArray& work)
{
    m_Next.clear();
    if (m_Rings.empty()) {
        for (int r = 0; r < work.GetRingNumbers(); ++r) {
            work.GetRing(m_Figs, r);
            AddRing(m_Figs);
        }
        m_Rings.swap(m_Next);
        return;
    }
    const CDRect workBox = work.GetOutRect();
    const CDPoint centre = RunCentre(workBox);
    m_Centres.push_back(centre);
    CDRect meet = workBox;
    meet.InflateRect(kMeetMargin, kMeetMargin);

    CRingArray part;
    CDWordArray keys;
    std::vector<char> touched(m_Rings.size(), 0);
    for (size_t i = 0; i < m_Rings.size(); ++i) {
        if (!BoxesMeet(m_Rings[i].box, meet))
            continue;
        touched[i] = 1;
        CatchUp(m_Rings[i]);
        ToFigureArray(m_Rings[i].figs, m_Figs);
        part.AddNewRing(m_Figs);
        keys.Add(static_cast<DWORD>(i));
    }
    CRingArray merged;
    CDWordArray passed;
    if (part.GetRingNumbers() > 0) {
        // A step of merging overlapping letters, whose sets cross themselves
        // by design: not a result that leaves the library.
        m_Relation.SetResultCheck(0);
        m_Relation.SetInitPart(part, work, centre, keys, static_cast<int>(m_Rings.size()));
        m_Relation.CalcIntersection();
        m_Relation.SetEdgeAttr();
        m_Relation.GetDelInsectRing(merged, passed);
    }
    size_t next = 0;
    auto passUpTo = [&](size_t end) {
        for (; next < end; ++next) {
            if (!touched[next])
                PassUntouched(m_Rings[next], centre, m_Next);
        }
    };
    for (int r = 0; r < merged.GetRingNumbers(); ++r) {
        passUpTo(passed[r]);
        merged.GetRing(m_Figs, r);
        AddRing(m_Figs);
    }
    passUpTo(m_Rings.size());
    if (part.GetRingNumbers() == 0)
        AddWorkAlone(work, centre);
    m_Rings.swap(m_Next);
}

void CUnionBuilder::Finish(CRingArray& out)
{
    m_Centres.push_back(CDPoint());
    for (UnionRing& ring : m_Rings) {
        CatchUp(ring);
        ToFigureArray(ring.figs, m_Figs);
        out.AddNewRing(m_Figs);
    }
}

// The closed rings of the letters, letter after letter.
class CLetterSets {
public:
    void Add(CRingArray& letter)
    {
        m_Starts.push_back(m_Rings.GetRingNumbers());
        m_Rings.Add(letter);
    }

    int Count() const { return static_cast<int>(m_Starts.size()); }
    CRingArray& Rings() { return m_Rings; }
    void GetLetter(CRingArray& letter, int g) const
    {
        letter.RemoveAll();
        const int end = g + 1 < Count() ? m_Starts[g + 1] : m_Rings.GetRingNumbers();
        CFigureArray figs;
        for (int r = m_Starts[g]; r < end; ++r) {
            m_Rings.GetRing(figs, r);
            letter.AddNewRing(figs);
        }
    }

private:
    CRingArray m_Rings;
    std::vector<int> m_Starts;
};

// The coincidence width of the check, the polygon relation's, with which the
// set's fill is read.
const double kMergeWidth = SET_FILL_WIDTH;

// The merge made again letter by letter, each letter joined to the rings of
// the union near it by the union of the polygon relation, which is judged by
// points and made again where it is broken.
void MergeStepByStep(const CLetterSets& letters, CRingArray& out)
{
    std::vector<UnionRing> rings;
    std::vector<UnionRing> next;
    CRingArray letter;
    CFigureArray figs;
    for (int g = 0; g < letters.Count(); ++g) {
        letters.GetLetter(letter, g);
        CDRect meet = letter.GetOutRect();
        meet.InflateRect(kMeetMargin, kMeetMargin);
        CRingArray nearby;
        next.clear();
        for (UnionRing& ring : rings) {
            if (BoxesMeet(ring.box, meet)) {
                ToFigureArray(ring.figs, figs);
                nearby.AddNewRing(figs);
            } else {
                next.push_back(std::move(ring));
            }
        }
        CRingArray merged;
        if (nearby.GetRingNumbers() == 0) {
            merged.Add(letter);
        } else {
            CCalcPolyRelation relation;
            relation.SetInitPolygon(nearby, letter);
            relation.PrepareData();
            relation.GetCombineRing(merged);
        }
        for (int r = 0; r < merged.GetRingNumbers(); ++r) {
            UnionRing ring;
            merged.GetRing(figs, r);
            FromFigureArray(figs, ring.figs);
            ring.box = FiguresBox(ring.figs);
            next.push_back(std::move(ring));
        }
        rings.swap(next);
    }
    for (const UnionRing& ring : rings) {
        ToFigureArray(ring.figs, figs);
        out.AddNewRing(figs);
    }
}

// Loops parted from a ring run the way of the sign they count.
const int kLoopsBySign = 2;

// The loops of a ring that crosses itself that bound its own fill, each
// simple: the loops part the plane into regions, and the ring's winding
// just outside a loop is the sum of the directions of the loops round it.
// A loop is kept where the winding is nil on one side of it and not on the
// other: with the ring's sign where the fill lies inside it, with the other
// sign where it bounds a hole of the fill. Loops inside the fill (the inner
// turn of a ring wrapped twice, a hook's loop laid over its stroke) go.
// A loop kept runs the way nWay gives: its sign, or the one way every ring
// of a drawn set runs, or as it ran where nWay is nil.
void AddOwnFillLoops(CRingArray& loops, int nSign, int nWay, CRingArray& rings, std::vector<int>& ringSigns)
{
    const int n = loops.GetRingNumbers();
    std::vector<int> turns(n);
    std::vector<CFigureArray> figures(n);
    for (int i = 0; i < n; ++i) {
        loops.GetRing(figures[i], i);
        turns[i] = figures[i].GetAdvDirection() != 0 ? 1 : -1;
    }
    CRingArray single;
    for (int i = 0; i < n; ++i) {
        int outside = 0;
        for (int j = 0; j < n; ++j) {
            if (j == i)
                continue;
            single.RemoveAll();
            single.AddNewRing(figures[j]);
            outside += single.IsfigArrayInIt(figures[i]) > 0 ? turns[j] : 0;
        }
        const int inside = outside + turns[i];
        if ((outside == 0) == (inside == 0))
            continue;
        const int sign = outside == 0 ? nSign : -nSign;
        const int way = nWay == kLoopsBySign ? sign : nWay;
        if (way != 0 && way != turns[i])
            ReverseFigureArray(figures[i]);
        rings.AddNewRing(figures[i]);
        ringSigns.push_back(sign);
    }
}

// How the loops parted from rings that cross themselves are to run, so that
// the rings handed on read alike by the set rule and by their nesting, as
// the display shows them. Where every other ring runs the way of its sign
// (an oriented set) a loop runs the way of its own: a loop of a counter
// turned against the rest of the counter, left as it ran, would read as
// material inside the letter. Where every other ring runs one way (a drawn
// set, its holes too) the loops run that way, or the rings handed on would
// run both ways and be read as an oriented set. Otherwise they run as they
// ran.
int LoopWay(CRingArray& in, const CRegionLocator& index, const std::vector<int>& signs)
{
    CScratchLease<CFigureArray> figs;
    bool bBySign = true;
    int oneWay = 0;
    bool bOneWay = true;
    for (int r = 0; r < in.GetRingNumbers(); ++r) {
        if (signs[r] == 0 || index.IsTangled(r))
            continue;
        in.GetRing(*figs, r);
        const int turn = figs->GetAdvDirection() != 0 ? 1 : -1;
        bBySign = bBySign && turn == signs[r];
        bOneWay = bOneWay && (oneWay == 0 || turn == oneWay);
        oneWay = turn;
    }
    if (bBySign)
        return kLoopsBySign;
    return bOneWay ? oneWay : 0;
}

// The closed rings of the set with their signs by the set rule, each ring
// that crosses itself parted into the loops that bound its own fill. Only
// the rings that meet themselves as the set rule flattens them (in the
// index the signs were weighed through) are looked at again: a small
// circle's arcs, searched again, can seem to cross where they join.
void ResolveOwnFills(CRingArray& in, const CRegionLocator& index, const std::vector<int>& signs, CRingArray& rings,
                     std::vector<int>& ringSigns)
{
    rings.RemoveAll();
    ringSigns.clear();
    const int way = LoopWay(in, index, signs);
    CFigureArray figs;
    CFigureArray path;
    CRingArray loops;
    for (int r = 0; r < in.GetRingNumbers(); ++r) {
        if (signs[r] == 0)
            continue;
        in.GetRing(figs, r);
        if (index.IsTangled(r)) {
            path.RemoveAll();
            for (int i = 0; i < figs.GetSizes(); ++i)
                path.Add(figs.GetAt(i));
            loops.RemoveAll();
            if (GetEveryOwnLoop(loops, path) > 0) {
                AddOwnFillLoops(loops, signs[r], way, rings, ringSigns);
                continue;
            }
        }
        rings.AddNewRing(figs);
        ringSigns.push_back(signs[r]);
    }
}

// Whether the set is read as its rings stand: every ring closed, with a
// sign, and none meeting itself, so that ResolveOwnFills would copy them all.
bool ReadsAsGiven(const CRingArray& in, const CRegionLocator& index, const std::vector<int>& signs)
{
    for (int r = 0; r < in.GetRingNumbers(); ++r) {
        if (signs[r] == 0 || index.IsTangled(r))
            return false;
    }
    return true;
}

// Whether a ring meets any ring of the set.
bool MeetsAny(CFigureArray& ring, const CRingArray& set, CFigureArray& other)
{
    for (int r = 0; r < set.GetRingNumbers(); ++r) {
        set.GetRing(other, r);
        if (IsRingCrossRing(ring, other))
            return true;
    }
    return false;
}

// The even-odd fill of the set and one more ring that meets it: what lies
// in one of the two and not in the other. The relation reads each of its
// sets as rings that do not meet one another.
void AddRingEvenOdd(CRingArray& set, CFigureArray& ring)
{
    CRingArray other;
    other.AddNewRing(ring);
    CRingArray onlySet;
    CRingArray onlyRing;
    {
        CCalcPolyRelation relation;
        relation.SetInitPolygon(set, other);
        relation.PrepareData();
        relation.GetDiffRingAB(onlySet);
        relation.GetDiffRingBA(onlyRing);
    }
    set.RemoveAll();
    if (onlySet.GetRingNumbers() == 0 || onlyRing.GetRingNumbers() == 0) {
        set.Add(onlySet);
        set.Add(onlyRing);
        return;
    }
    CCalcPolyRelation relation;
    relation.SetInitPolygon(onlySet, onlyRing);
    relation.PrepareData();
    relation.GetCombineRing(set);
}

// A letter whose rings meet (a counter run out through its outline,
// counters over each other, rings drawn over each other) is made simple by
// itself, its even-odd fill, ring by ring, before it is merged: the first
// letter and one that meets no other go to the result as they are.
void MakeLetterSimple(CRingArray& letter)
{
    const int n = letter.GetRingNumbers();
    CFigureArray ring;
    CFigureArray other;
    bool bMeet = false;
    for (int i = 0; i < n && !bMeet; ++i) {
        letter.GetRing(ring, i);
        for (int j = i + 1; j < n && !bMeet; ++j) {
            letter.GetRing(other, j);
            bMeet = IsRingCrossRing(ring, other) != 0;
        }
    }
    if (!bMeet)
        return;
    CRingArray simple;
    for (int i = 0; i < n; ++i) {
        letter.GetRing(ring, i);
        if (MeetsAny(ring, simple, other))
            AddRingEvenOdd(simple, ring);
        else
            simple.AddNewRing(ring);
    }
    letter.RemoveAll();
    letter.Add(simple);
}

// Judges the merge by points against the region of the rings it was given,
// read by the set rule; the bounds of a union of the letters are figures of
// its account.
class CMergeGuard : public CBoundsGuard {
public:
    // judge holds the rings given, read by the set rule.
    CMergeGuard(CLetterSets& letters, CRingArray& in, CResultJudge& judge)
        : CBoundsGuard("overlap removal", BOUNDS_MERGE, kMergeWidth), m_Letters(letters), m_In(in), m_Judge(judge)
    {
    }

    int Attempts() const { return 1; }

protected:
    void Make(CRingArray& candidate, int) override { MergeStepByStep(m_Letters, candidate); }

    // The letters as they are: the user's shapes rather than nothing.
    void Keep(CRingArray& candidate) override { candidate.Add(m_Letters.Rings()); }

    bool PointsDecide() const override { return true; }

    double JudgeBreach(const CRingArray& candidate, int nFirst, std::string& figures) override
    {
        return GetJudgedBreach(m_Judge.Judge(0, candidate, nFirst), kMergeWidth, figures);
    }

    // The region of the rings by the set rule, made the robust way within a
    // quarter of the width.
    bool MakeRobust(CRingArray& candidate) override
    {
        const tagSNAPINPUT region = {&m_In, 0, SNAP_SIGNED_FILLS, m_Judge.SetWeights().data()};
        return SnapOverlay(SNAP_REGION, region, nullptr, kMergeWidth / 4, candidate) >= 0;
    }

    // a: the largest letter's area and the length of all their outlines;
    // b: the sum of their areas, each by nesting.
    void MeasureInputs() override
    {
        tagREGIONMEASURE a;
        tagREGIONMEASURE b;
        CRingArray letter;
        for (int g = 0; g < m_Letters.Count(); ++g) {
            m_Letters.GetLetter(letter, g);
            const tagREGIONMEASURE m = MeasureRegion(letter, 0, false, kMergeWidth);
            if (g == 0)
                a.box = m.box;
            else
                a.box |= m.box;
            a.dArea = std::max(a.dArea, m.dArea);
            a.dLength += m.dLength;
            a.nRings += m.nRings;
            b.dArea += m.dArea;
            b.nRings += m.nRings;
        }
        SetInputs(a, b, nullptr, nullptr);
    }

private:
    CLetterSets& m_Letters;
    CRingArray& m_In;
    CResultJudge& m_Judge;
};

} // namespace textoverlap

// Each letter is merged whole, with its counters: merged ring by ring, the
// outline of a letter would be cut back before its counters come, and a
// counter that a neighbour covers in part would reopen the neighbour's area.
// The rings are read by the set rule: a ring whose sign is +1 is an outline,
// one whose sign is -1 a counter, and a ring that crosses itself is first
// parted into the loops that bound its own fill. A ring inside a letter
// that bounds material of its own is no counter but a shape of its own, a
// dot or a stroke laid over the letter, or a letter set over another, and is
// merged as a letter of its own with its own counters: taken with the
// counters, a dot over a counter's edge would leave both rings crossing, the
// region where they overlap a hole. The merge is held to the region of the
// rings given, read by the set rule, before it is handed back: the signs
// and the rings that meet themselves are taken from the judge's reading of
// them, which the merge's own would repeat.
int DelTextInsect(CRingArray& out, CRingArray& in)
{
    out.RemoveAll();
    // The thread's judge, with the room its lists grew to in earlier checks.
    CScratchLease<CResultJudge> judge;
    judge->SetRegion(in, 0, JUDGE_SET_RULE, textoverlap::kMergeWidth);
    const std::vector<int>& signs = judge->SetWeights();
    const bool bAsGiven = textoverlap::ReadsAsGiven(in, judge->SetIndex(), signs);
    CRingArray resolved;
    std::vector<int> resolvedSigns;
    if (!bAsGiven)
        textoverlap::ResolveOwnFills(in, judge->SetIndex(), signs, resolved, resolvedSigns);
    CRingArray& rings = bAsGiven ? in : resolved;
    CRingGrouper grouper(rings, bAsGiven ? &signs : &resolvedSigns);
    CDWordArray order;
    std::vector<int> groupStarts;
    grouper.Group(order, groupStarts, true);
    groupStarts.push_back(static_cast<int>(order.GetSize()));

    textoverlap::CUnionBuilder builder;
    textoverlap::CLetterSets letters;
    CRingArray work;
    std::vector<int> letter;
    for (size_t g = 0; g + 1 < groupStarts.size(); ++g) {
        letter.clear();
        for (int i = groupStarts[g]; i < groupStarts[g + 1]; ++i)
            letter.push_back(static_cast<int>(order[i]));
        GetClosedGroup(work, rings, letter);
        textoverlap::MakeLetterSimple(work);
        if (work.GetRingNumbers() == 0)
            continue;
        letters.Add(work);
        builder.Merge(work);
    }
    builder.Finish(out);
    if (letters.Count() > 0) {
        textoverlap::CMergeGuard guard(letters, in, *judge);
        guard.Check(out, 0, guard.Attempts());
    }
    return 1;
}
