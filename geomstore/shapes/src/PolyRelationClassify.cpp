// Classifying a relation run: the edge table with the region codes on both
// sides of every edge.
#include "FigureDistance.h"
#include "PolyRelationIndex.h"
#include "RelationEdges.h"
#include "RelationRays.h"
#include "RingRayIndex.h"

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/RingNesting.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// A test point this close to the other set is too close for the ray test,
// whose own tolerance is 1e-4.
const double kNearRingTol = 2e-4;
// Two pieces between the same nodes that keep this close to each other all
// along cover one stretch: a sliver between them is thinner than any drawing
// or machine can tell.
const double kCoincideTol = 2e-3;
// How far beyond a stretch its regions are tested: beyond the ray test's own
// tolerance, unless another ring comes closer.
const double kSideOffset = 5e-4;
// A side's test point keeps at least this far from the rings on either side
// of it: rounding in the ray test stays far below it.
const double kSideClearance = 1e-6;
// A piece no test could decide that is no longer than this stands for
// nothing: its two ends become one node, as a hairline's do, so that the
// walks go on past it and the ring is not lost for a cut corner.
const double kUndecidedPiece = 5 * kCoincideTol;
// Beside a small ring a side's test point is clear at this share of its size.
const double kClearShare = 0.02;
// Positions on a ring this close to a stretch's ends are on the stretch.
const double kSpanPosTol = 1e-5;
// Side tests at points this close to an end of their piece are asked last.
const double kNearEndReach = 2 * kSideOffset;
// The direction at a sample point is taken over this much of the parameter
// to either side.
const double kSampleStep = 1e-4;

bool SameEdge(const tagEDGEINFO& a, const tagEDGEINFO& b)
{
    return a.nSide == b.nSide && a.nRing == b.nRing && a.nStart == b.nStart && a.nEnd == b.nEnd &&
           a.nCode1 == b.nCode1 && a.nCode2 == b.nCode2 && a.nUndecided == b.nUndecided && a.nRemove == b.nRemove;
}

bool JoinsCrossings(const tagEDGEINFO& e, int a, int b)
{
    return (e.nStart == a && e.nEnd == b) || (e.nStart == b && e.nEnd == a);
}

tagEDGEINFO MakeEdge(int nSide, int nRing, int nStart, int nEnd)
{
    tagEDGEINFO e{};
    e.nSide = nSide;
    e.nRing = nRing;
    e.nStart = nStart;
    e.nEnd = nEnd;
    e.nCode1 = -1;
    e.nCode2 = -1;
    e.nUndecided = 1;
    e.nRemove = 0;
    return e;
}

// An edge of its own set: the first code lacks the set's bit, the second has it.
void SetOwnCodes(tagEDGEINFO& e, int nInside)
{
    const int bit = e.nSide == RELATION_SIDE_A ? 1 : 2;
    const int other = e.nSide == RELATION_SIDE_A ? 2 : 1;
    if (nInside == 0)
        return;
    e.nCode1 = nInside > 0 ? other : 0;
    e.nCode2 = e.nCode1 + bit;
    e.nUndecided = 0;
}

// The figure's own answer, unless its test point lies so close to the other
// set that the ray test cannot be trusted there: then 0.
int FigureInside(CRingRayIndex& other, const tagFIGURE& fig)
{
    const int answer = other.IsfigInIt(fig);
    tagFIGURE copy = fig;
    if (answer != 0 && other.IsNearRing(GetMiddlePoint(copy), kNearRingTol))
        return 0;
    return answer;
}

// The first figure decides; when its test point lies on the other set's
// boundary, or next to it, the ring's other figures are asked in turn so
// that the ring is not lost from every result.
int RingInside(const CRingArray& rings, int nRing, CRingRayIndex& other)
{
    const int n = rings.GetRingFigureNumber(nRing);
    for (int f = 0; f < n; ++f) {
        const int answer = FigureInside(other, rings.GetFigure(nRing, f));
        if (answer != 0)
            return answer;
    }
    return 0;
}

} // namespace

// The piece of the other set that an edge was found to lie along; its side
// is -1 when there is none.
static tagEDGEINFO NoTwin()
{
    tagEDGEINFO none = MakeEdge(-1, -1, -1, -1);
    return none;
}

// The pieces of B that edges of A were found to lie along, by ring and
// crossings, sorted.
using ClaimedPieces = std::vector<std::tuple<int, int, int>>;

static ClaimedPieces PiecesClaimedByA(const std::vector<tagEDGEINFO>& twins)
{
    ClaimedPieces claimed;
    for (const tagEDGEINFO& twin : twins)
        if (twin.nSide == RELATION_SIDE_B)
            claimed.emplace_back(twin.nRing, twin.nStart, twin.nEnd);
    std::sort(claimed.begin(), claimed.end());
    return claimed;
}

// Appends the edges of one ring of the given side to the edge table, and for
// each the piece of the other set it lies along. A stretch shared by both
// sets is kept once, as the edge of A that found B's piece along it: B's
// pass leaves out exactly the pieces A claimed. Asked from B's side, the
// test of the figures next to a crossing may match where A's did not (a
// figure of B that runs on past a crossing A's piece ends at, near copies
// crossing at a shallow angle along it), and B's piece would then be lost
// with no edge of A standing for it.
static void AddRingEdges(CCalcPolyRelation& rel, CRelationRays& rays, int nSide, int nRing,
                         std::vector<tagEDGEINFO>& twins, const ClaimedPieces& claimed)
{
    CRingArray& own = nSide == RELATION_SIDE_A ? rel.m_RingA : rel.m_RingB;
    CRingArray& other = nSide == RELATION_SIDE_A ? rel.m_RingB : rel.m_RingA;
    CRingRayIndex& otherRays = rays.Of(1 - nSide);
    const int otherSide = 1 - nSide;
    const int first = rel.m_Insects.GetRingIPFstIndex(nSide, nRing);

    if (first == 0) {
        tagEDGEINFO e = MakeEdge(nSide, nRing, -1, -1);
        SetOwnCodes(e, RingInside(own, nRing, otherRays));
        rel.m_EdgeInfo.Add(e);
        twins.push_back(NoTwin());
        return;
    }

    // Bounded by the record count: a damaged chain cannot keep the walk going.
    const int limit = rel.m_Insects.GetSizes();
    int c = first;
    for (int step = 0; step < limit; ++step) {
        tagRINGINSECT rec = rel.m_Insects.GetAt(c);
        const int n = rec.nNext[nSide];
        tagEDGEINFO twin = NoTwin();
        if (nSide == RELATION_SIDE_B) {
            if (std::binary_search(claimed.begin(), claimed.end(), std::make_tuple(nRing, c, n)))
                twin = MakeEdge(otherSide, rec.nRing[otherSide], c, n);
        } else if (n == rec.nNext[otherSide]) {
            tagFIGURE mine = rel.GetNextFirstFigure(own, rec, nSide);
            tagFIGURE theirs = rel.GetNextFirstFigure(other, rec, otherSide);
            if (IsSameFigure(mine, theirs))
                twin = MakeEdge(otherSide, rec.nRing[otherSide], c, n);
        }
        if (nSide == RELATION_SIDE_A && twin.nSide < 0 && n == rec.nPrev[otherSide]) {
            tagFIGURE mine = rel.GetNextFirstFigure(own, rec, nSide);
            tagFIGURE theirs = rel.GetPrevFirstFigure(other, rec, otherSide);
            if (IsSameFigure(mine, theirs))
                twin = MakeEdge(otherSide, rec.nRing[otherSide], n, c);
        }

        tagEDGEINFO e = MakeEdge(nSide, nRing, c, n);
        if (twin.nSide >= 0) {
            // A stretch shared by both sets is kept once, as an edge of A.
            if (nSide == RELATION_SIDE_A) {
                rel.m_EdgeInfo.Add(e);
                twins.push_back(twin);
            }
        } else {
            SetOwnCodes(e, FigureInside(otherRays, rel.GetNextMaxFigure(rec, nSide)));
            rel.m_EdgeInfo.Add(e);
            twins.push_back(twin);
        }
        c = n;
        if (c == first || c <= 0)
            return;
    }
}

// The region code at a point; -1 when the point lies on a ring of either set
// or the ray test cannot tell. A point closer to the rings than the ray
// test's own tolerance is tested with half its distance to them as the
// tolerance: no crossing of its ray can lie closer than that. The ray is
// cast across the stretch the point is tested beside, upright (in the
// quarter-turned sets) beside a stretch that runs more across than up: the
// ray test takes a piece that rises by less than its tolerance for a level
// one and counts no crossing with it, so a ray along a near copy of a
// nearly level side, turned or moved a hair, would miss that copy.
static int RegionCodeAt(CRelationRays& rays, const CDPoint& pt, const CDPoint& along)
{
    const double reach = 2 * RAY_AMBIGUOUS_TOL;
    const double tol = 0.5 * std::min(rays.a.NearestRingDist(pt, reach), rays.b.NearestRingDist(pt, reach));
    const bool upright = std::fabs(along.y) < std::fabs(along.x);
    const CDPoint at = upright ? CDPoint(-pt.y, pt.x) : pt;
    CRingRayIndex& a = upright ? rays.a.Turned() : rays.a;
    CRingRayIndex& b = upright ? rays.b.Turned() : rays.b;
    int ambiguous = 0;
    const int inA = a.IsPointInIt(at, ambiguous, tol);
    if (inA == 0 || ambiguous)
        return -1;
    const int inB = b.IsPointInIt(at, ambiguous, tol);
    if (inB == 0 || ambiguous)
        return -1;
    return (inA > 0 ? 1 : 0) + (inB > 0 ? 2 : 0);
}

static double DistToFigures(CDPoint pt, const CFigureArray& figs)
{
    double best = 1e300;
    for (int i = 0; i < figs.GetSizes(); ++i) {
        tagFIGURE fig = figs.GetAt(i);
        best = std::min(best, GetDistToFigureExact(pt, fig));
    }
    return best;
}

// The stretch of a ring that an edge covers, by positions on the ring.
struct RingSpan {
    int side;
    int ring;
    double from;
    double to;
    int figures;

    bool Holds(int nSide, int nRing, double pos) const
    {
        if (nSide != side || nRing != ring)
            return false;
        if (pos < from - kSpanPosTol)
            pos += figures;
        return pos <= to + kSpanPosTol;
    }
};

static RingSpan SpanOf(CCalcPolyRelation& rel, const tagEDGEINFO& e)
{
    RingSpan span{e.nSide, e.nRing, 0, 0, 0};
    GetEdgePositions(rel, e, span.from, span.to, span.figures);
    return span;
}

// Where the way from a point of a piece out along a direction meets rings:
// the distance, and whether the ring met there is one of the pieces that
// cover the stretch.
struct SideMeeting {
    double dist;
    bool stretch;
};

// The work lists of one settling run, kept from edge to edge.
struct SideScratch {
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> points;
    std::vector<SideMeeting> meetings;
};

// The pieces of a stretch are told by where they lie on their rings, not by
// distance: the piece of the other set taken as the same curve may lie up to
// the point tolerance away, closer than a ring that crosses nearby.
static void CollectSideMeetings(CRingRayIndex& rays, int nSide, const tagFIGURE& way,
                                const std::vector<RingSpan>& stretch, SideScratch& scratch)
{
    CDRect box(way.p0, way.p3);
    box.NormalizeRect();
    rays.ForEachFigureNear(box, [&](const tagFIGURE& ring, const tagFIGUREREF& ref) {
        tagFIGURE wayCopy = way;
        tagFIGURE ringCopy = ring;
        scratch.points.RemoveAll();
        GetFigureInsectPoints(wayCopy, ringCopy, scratch.points);
        for (INT_PTR i = 0; i < scratch.points.GetSize(); ++i) {
            if ((scratch.points[i].flag & 3) != 3)
                continue;
            CDPoint pt = scratch.points[i].pt;
            const double dist = (pt - way.p0).GetLength();
            const double pos = ref.nFigure + GetFigurePara(ringCopy, pt);
            const bool onStretch = std::any_of(stretch.begin(), stretch.end(), [&](const RingSpan& span) {
                return span.Holds(nSide, ref.nRing, pos);
            });
            scratch.meetings.push_back(SideMeeting{dist, onStretch});
        }
    });
}

// How far out from a point of a piece its side is tested: past the pieces
// that cover the same stretch, by the usual offset, but only half way to the
// first other ring met, so that a short piece between rings that part at a
// shallow angle is tested in the narrow region it bounds. False when that
// region is too narrow for the ray test there; clearance is how far the
// test point keeps from the rings on either side of it.
static bool SideOffsetAt(CRelationRays& rays, const std::vector<RingSpan>& stretch, const CDPoint& pt,
                         const CDPoint& unit, double size, SideScratch& scratch, double& offset, double& clearance)
{
    const double sideOffset = ScaledTol(kSideOffset, size);
    const double width = CoincideWidth(kCoincideTol, size);
    const double reach = width + 2 * sideOffset;
    const tagFIGURE way = MakeLineFigure(pt, pt + unit * reach);
    scratch.meetings.clear();
    CollectSideMeetings(rays.a, RELATION_SIDE_A, way, stretch, scratch);
    CollectSideMeetings(rays.b, RELATION_SIDE_B, way, stretch, scratch);
    std::sort(scratch.meetings.begin(), scratch.meetings.end(),
              [](const SideMeeting& x, const SideMeeting& y) { return x.dist < y.dist; });
    double past = 0;
    double other = reach;
    // A piece of the stretch met farther than the coincidence width is no
    // copy running along: the way has crossed the ring beyond a sharp tip.
    for (const SideMeeting& m : scratch.meetings) {
        if (!m.stretch || m.dist > width) {
            other = m.dist;
            break;
        }
        past = m.dist;
    }
    offset = std::min(past + sideOffset, (past + other) / 2);
    clearance = std::min(offset - past, other - offset);
    return clearance >= kSideClearance;
}

// The point at the parameter t of the figure, and the direction of travel
// there from a small piece around it: lengths along arcs are not asked, the
// kernel takes a short arc whose ends share their x for one of no length.
static void PointAtPara(const tagFIGURE& fig, double t, CDPoint& pt, CDPoint& dir)
{
    tagFIGURE around = fig;
    GetPartFig(around, std::max(0.0, t - kSampleStep), std::min(1.0, t + kSampleStep));
    dir = around.p3 - around.p0;
    pt = GetMiddlePoint(around);
}

// The piece's figures, longest first by their chords or lengths: the sample
// points are tried on them in that order.
static void FiguresByLength(const CFigureArray& piece, std::vector<std::pair<double, int>>& order)
{
    order.clear();
    for (int i = 0; i < piece.GetSizes(); ++i) {
        const tagFIGURE fig = piece.GetAt(i);
        const double size = std::max(GetLineLength(fig), (fig.p3 - fig.p0).GetLength());
        if (size > 0)
            order.push_back(std::make_pair(size, i));
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const std::pair<double, int>& x, const std::pair<double, int>& y) { return x.first > y.first; });
}

// The sets whose outline the way across a stretch crosses an odd number of
// times, and so the bits in which the codes on its two sides differ.
static int StretchParity(const std::vector<RingSpan>& stretch)
{
    int bits = 0;
    for (const RingSpan& span : stretch)
        bits ^= span.side == RELATION_SIDE_A ? 1 : 2;
    return bits;
}

// Codes of the regions on the two sides of an edge; -1 for none.
struct SideCodes {
    int left = -1;
    int right = -1;

    bool Found() const { return left >= 0 && right >= 0; }
};

// The codes of the regions to the left and to the right of the edge, tried
// at points along its piece until both sides give one; stretch holds the
// edge's own piece and the pieces that cover the same stretch, which are
// stepped over. Within the ray test's tolerance of an outline a point counts
// as on its inner side, so a point that close to the rings, near a sharp tip
// or in a sliver that thin, can take the wrong region: only points clear of
// that decide, and only with a pair of codes that the pieces crossed between
// the two points can give. Where no point is clear on both sides, as beside
// outlines that touch, a point clear on one side decides with such a pair:
// the region on that side is told rightly, and the pieces crossed fix the
// other, however thin it is. Points next to the piece's ends are asked
// only when the others tell nothing: there the other ring passes on the far
// side of the crossing, at a grazing angle within less than the way to it
// can tell, and a test point beside it lies in a region the edge does not
// bound. The first pair found otherwise is kept in guess, for an edge that
// nothing better decides.
static void SetCodesBySides(CCalcPolyRelation& rel, CRelationRays& rays, tagEDGEINFO& e,
                            const std::vector<RingSpan>& stretch, SideScratch& scratch, SideCodes& guess)
{
    const double size = EdgeSize(rel, e);
    const double nearEndReach = ScaledTol(kNearEndReach, size);
    // Test points keep clear of the rings by a smaller share of a small
    // ring: a share of its size is all the room beside it.
    const double clearTol = ScaledTol(RAY_ON_RING_TOL, size, kClearShare);
    CFigureArray piece;
    AppendEdgeCuts(rel, e, piece);
    std::vector<std::pair<double, int>> order;
    FiguresByLength(piece, order);
    const double fractions[] = {0.5, 0.3, 0.7, 0.15, 0.85, 0.05, 0.95};
    const int parity = StretchParity(stretch);
    const bool hasEnds = e.nStart > 0 && e.nEnd > 0;
    const CDPoint ends[2] = {hasEnds ? rel.m_Insects.ElementAt(e.nStart).pt : CDPoint(),
                             hasEnds ? rel.m_Insects.ElementAt(e.nEnd).pt : CDPoint()};
    const auto nearEnd = [&](const CDPoint& pt) {
        return hasEnds && std::min((pt - ends[0]).GetLength(), (pt - ends[1]).GetLength()) < nearEndReach;
    };
    SideCodes oneSided;
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::pair<double, int>& entry : order) {
            const tagFIGURE fig = piece.GetAt(entry.second);
            for (double f : fractions) {
                CDPoint pt;
                CDPoint dir;
                PointAtPara(fig, f, pt, dir);
                const double len = dir.GetLength();
                if (len <= 0 || nearEnd(pt) != (pass == 1))
                    continue;
                const CDPoint normal(-dir.y / len, dir.x / len);
                double leftOffset = 0;
                double rightOffset = 0;
                double leftClearance = 0;
                double rightClearance = 0;
                if (!SideOffsetAt(rays, stretch, pt, normal, size, scratch, leftOffset, leftClearance) ||
                    !SideOffsetAt(rays, stretch, pt, -normal, size, scratch, rightOffset, rightClearance))
                    continue;
                const int left = RegionCodeAt(rays, pt + normal * leftOffset, dir);
                const int right = RegionCodeAt(rays, pt - normal * rightOffset, dir);
                if (left < 0 || right < 0)
                    continue;
                const bool clear = std::min(leftClearance, rightClearance) >= clearTol;
                if (!clear && !oneSided.Found() && (left ^ right) == parity &&
                    std::max(leftClearance, rightClearance) >= clearTol)
                    oneSided = SideCodes{left, right};
                if (!clear || (left ^ right) != parity) {
                    if (!guess.Found())
                        guess = SideCodes{left, right};
                    continue;
                }
                e.nCode1 = left;
                e.nCode2 = right;
                e.nUndecided = 1;
                return;
            }
        }
        if (oneSided.Found())
            break;
    }
    if (oneSided.Found()) {
        e.nCode1 = oneSided.left;
        e.nCode2 = oneSided.right;
        e.nUndecided = 1;
    }
}

// True when the first edge's piece keeps within the coincidence tolerance of
// the second's all along: at the quarter points of each of its figures.
static bool PiecesCoincide(CCalcPolyRelation& rel, const tagEDGEINFO& e, const tagEDGEINFO& k)
{
    const double width = CoincideWidth(kCoincideTol, std::min(EdgeSize(rel, e), EdgeSize(rel, k)));
    CFigureArray mine;
    AppendEdgePiece(rel, e, 1, mine);
    CFigureArray theirs;
    AppendEdgePiece(rel, k, 1, theirs);
    if (mine.GetSizes() == 0 || theirs.GetSizes() == 0)
        return false;
    for (int i = 0; i < mine.GetSizes(); ++i) {
        const tagFIGURE fig = mine.GetAt(i);
        for (double f : {0.25, 0.5, 0.75}) {
            CDPoint pt;
            CDPoint dir;
            PointAtPara(fig, f, pt, dir);
            if (DistToFigures(pt, theirs) >= width)
                return false;
        }
    }
    return true;
}

// Two pieces that keep within the coincidence width of each other all along,
// both ways: near copies of one stretch. One way alone is not enough: a short
// piece that cuts across a hairpin fold of the other ring lies within the
// width of the fold's two legs without the fold running along it.
static bool PiecesRunTogether(CCalcPolyRelation& rel, const tagEDGEINFO& a, const tagEDGEINFO& b)
{
    return PiecesCoincide(rel, a, b) && PiecesCoincide(rel, b, a);
}

// The edges with crossings, keyed by the nodes at their two ends; edges that
// stand for no piece are left out.
struct NodePairEdge {
    int lo;
    int hi;
    int edge;
};

static void EdgesByNodePair(CCalcPolyRelation& rel, std::vector<NodePairEdge>& keyed)
{
    const int n = static_cast<int>(rel.m_EdgeInfo.GetSize());
    keyed.clear();
    keyed.reserve(n);
    for (int i = 0; i < n; ++i) {
        const tagEDGEINFO& e = rel.m_EdgeInfo[i];
        if (e.nStart <= 0 || e.nEnd <= 0 || GetEdgePieceKind(rel, e) == EDGE_PIECE_EMPTY)
            continue;
        const int a = CrossingNode(rel, e.nStart);
        const int b = CrossingNode(rel, e.nEnd);
        keyed.push_back(NodePairEdge{std::min(a, b), std::max(a, b), i});
    }
    std::sort(keyed.begin(), keyed.end(), [](const NodePairEdge& x, const NodePairEdge& y) {
        return x.lo != y.lo ? x.lo < y.lo : (x.hi != y.hi ? x.hi < y.hi : x.edge < y.edge);
    });
}

// The settling's tables, borrowed from the thread with the room they grew
// to in earlier runs.
struct SettleTables {
    std::vector<NodePairEdge> keyed;
    std::vector<int> keptFor;
    // Per edge its entry in spans, -1 for none; the first nSpans entries of
    // spans are this run's.
    std::vector<int> stretchOf;
    std::vector<std::vector<RingSpan>> spans;
    size_t nSpans = 0;
    CArray<tagEDGEINFO, tagEDGEINFO> kept;
    std::vector<char> covered;
    std::vector<SideCodes> guesses;
    std::vector<int> parities;
    SideScratch scratch;
    std::vector<RingSpan> stretch;
    std::vector<char> nothing;
    std::vector<int> perNode;
    std::vector<int> startingAt;
    std::vector<int> endingAt;
    std::vector<int> waiting;
    std::vector<int> open;
    std::vector<int> odd;
};

// Of the edges between the same two nodes, an undecided one that runs along
// an earlier edge not dropped is dropped: keptFor names the earlier edge,
// which stands for the whole stretch. keptFor is -1 for the edges kept.
static void DropRepeatedStretches(CCalcPolyRelation& rel, SettleTables& tables)
{
    std::vector<int>& keptFor = tables.keptFor;
    std::vector<NodePairEdge>& keyed = tables.keyed;
    EdgesByNodePair(rel, keyed);
    for (size_t run = 0; run < keyed.size();) {
        size_t end = run + 1;
        while (end < keyed.size() && keyed[end].lo == keyed[run].lo && keyed[end].hi == keyed[run].hi)
            ++end;
        for (size_t k = run + 1; k < end; ++k) {
            const int e = keyed[k].edge;
            if (rel.m_EdgeInfo[e].nUndecided != 1)
                continue;
            for (size_t j = run; j < k; ++j) {
                const int kept = keyed[j].edge;
                if (keptFor[kept] >= 0 || !PiecesRunTogether(rel, rel.m_EdgeInfo[e], rel.m_EdgeInfo[kept]))
                    continue;
                keptFor[e] = kept;
                break;
            }
        }
        run = end;
    }
}

// The pieces that cover the same stretch as an edge kept, for the few edges
// that have any: the piece of the other set it lies along, and the edges
// dropped for it with theirs.
static void AddCoveringPiece(CCalcPolyRelation& rel, SettleTables& tables, int kept, const tagEDGEINFO& edge,
                             const tagEDGEINFO& twin, bool dropped)
{
    if (tables.stretchOf[kept] < 0) {
        tables.stretchOf[kept] = static_cast<int>(tables.nSpans);
        if (tables.nSpans == tables.spans.size())
            tables.spans.emplace_back();
        tables.spans[tables.nSpans++].clear();
    }
    std::vector<RingSpan>& list = tables.spans[tables.stretchOf[kept]];
    if (dropped)
        list.push_back(SpanOf(rel, edge));
    if (twin.nSide >= 0)
        list.push_back(SpanOf(rel, twin));
}

static void FindCoveringPieces(CCalcPolyRelation& rel, SettleTables& tables, const std::vector<tagEDGEINFO>& twins)
{
    const std::vector<int>& keptFor = tables.keptFor;
    tables.stretchOf.assign(keptFor.size(), -1);
    tables.nSpans = 0;
    for (size_t i = 0; i < keptFor.size(); ++i) {
        if (keptFor[i] >= 0)
            AddCoveringPiece(rel, tables, keptFor[i], rel.m_EdgeInfo[static_cast<int>(i)], twins[i], true);
        else if (twins[i].nSide >= 0)
            AddCoveringPiece(rel, tables, static_cast<int>(i), rel.m_EdgeInfo[static_cast<int>(i)], twins[i], false);
    }
}

// Pieces along a stretch that the side tests could not decide, a short piece
// at a sharp tip above all, where the region on either side is narrower than
// the tests can tell, take the codes of the piece before or after them on
// their ring when that one lies along a stretch too and the crossing between
// them is one where nothing else meets: both outlines run on through it, so
// the same two regions lie on its two sides.
static void BorrowCodesAlongStretches(CCalcPolyRelation& rel, CArray<tagEDGEINFO, tagEDGEINFO>& edges,
                                      SettleTables& tables)
{
    const std::vector<char>& covered = tables.covered;
    const int records = rel.m_Insects.GetSizes();
    std::vector<int>& perNode = tables.perNode;
    perNode.assign(records, 0);
    for (int i = 1; i < records; ++i)
        ++perNode[CrossingNode(rel, i)];
    const int n = static_cast<int>(edges.GetSize());
    std::vector<int>& startingAt = tables.startingAt;
    std::vector<int>& endingAt = tables.endingAt;
    startingAt.assign(2 * static_cast<size_t>(records), -1);
    endingAt.assign(2 * static_cast<size_t>(records), -1);
    for (int k = 0; k < n; ++k) {
        const tagEDGEINFO& e = edges[k];
        if (e.nStart <= 0 || e.nEnd <= 0)
            continue;
        startingAt[e.nSide * records + e.nStart] = k;
        endingAt[e.nSide * records + e.nEnd] = k;
    }
    auto settled = [&](int k) { return k >= 0 && covered[k] && edges[k].nCode1 >= 0 && edges[k].nCode2 >= 0; };
    auto through = [&](int nRecord, int k) { return perNode[CrossingNode(rel, nRecord)] == 1 && settled(k); };
    for (bool changed = true; changed;) {
        changed = false;
        for (int k = 0; k < n; ++k) {
            tagEDGEINFO& e = edges[k];
            if (!covered[k] || (e.nCode1 >= 0 && e.nCode2 >= 0) || e.nStart <= 0 || e.nEnd <= 0)
                continue;
            const int before = endingAt[e.nSide * records + e.nStart];
            const int after = startingAt[e.nSide * records + e.nEnd];
            const int from = through(e.nStart, before) ? before : (through(e.nEnd, after) ? after : -1);
            if (from < 0)
                continue;
            e.nCode1 = edges[from].nCode1;
            e.nCode2 = edges[from].nCode2;
            changed = true;
        }
    }
}

static void JoinNodes(CDWordArray& nodes, DWORD a, DWORD b)
{
    const DWORD keep = std::min(a, b);
    const DWORD gone = std::max(a, b);
    for (int i = 0; i < nodes.GetSize(); ++i) {
        if (nodes[i] == gone)
            nodes[i] = keep;
    }
}

// Edges still without codes, but for those that stand for nothing, take the
// first answer their side tests gave.
static void TakeGuesses(CArray<tagEDGEINFO, tagEDGEINFO>& edges, const std::vector<SideCodes>& guesses,
                        const std::vector<char>& nothing)
{
    for (int k = 0; k < static_cast<int>(edges.GetSize()); ++k) {
        tagEDGEINFO& e = edges[k];
        if ((e.nCode1 >= 0 && e.nCode2 >= 0) || !guesses[k].Found() || nothing[k])
            continue;
        e.nCode1 = guesses[k].left;
        e.nCode2 = guesses[k].right;
    }
}

// Both ends of every short piece that stays undecided are one node. Near a
// tip a hair wide, where near copies of an outline cross each other, the
// tests find no region wide enough on either side. Marks the pieces that
// now stand for nothing.
static void JoinUndecidedShortPieces(CCalcPolyRelation& rel, const CArray<tagEDGEINFO, tagEDGEINFO>& edges,
                                     std::vector<char>& nothing)
{
    nothing.assign(edges.GetSize(), 0);
    for (int k = 0; k < static_cast<int>(edges.GetSize()); ++k) {
        const tagEDGEINFO& e = edges[k];
        if (e.nStart <= 0 || e.nEnd <= 0 || (e.nCode1 >= 0 && e.nCode2 >= 0) ||
            CrossingNode(rel, e.nStart) == CrossingNode(rel, e.nEnd) ||
            !IsPieceNoLongerThan(rel, e, kUndecidedPiece / kCoincideTol * CoincideWidth(kCoincideTol, EdgeSize(rel, e))))
            continue;
        JoinNodes(rel.m_CrossingNode, rel.m_CrossingNode[e.nStart], rel.m_CrossingNode[e.nEnd]);
        nothing[k] = 1;
    }
}

// Per node, one bit per region code: set when an odd number of the edges
// that bound that region end there, so that a walk round it cannot close.
static void OddCodesAtNodes(CCalcPolyRelation& rel, const CArray<tagEDGEINFO, tagEDGEINFO>& edges,
                            std::vector<int>& odd)
{
    odd.assign(rel.m_Insects.GetSizes(), 0);
    for (int i = 0; i < static_cast<int>(edges.GetSize()); ++i) {
        const tagEDGEINFO& e = edges[i];
        if (e.nStart <= 0 || e.nEnd <= 0 || e.nCode1 < 0 || e.nCode2 < 0)
            continue;
        const int a = CrossingNode(rel, e.nStart);
        const int b = CrossingNode(rel, e.nEnd);
        if (a == b || GetEdgePieceKind(rel, e) == EDGE_PIECE_EMPTY)
            continue;
        for (int code = 0; code < 4; ++code) {
            if (!BoundsCode(e, code))
                continue;
            odd[a] ^= 1 << code;
            odd[b] ^= 1 << code;
        }
    }
}

// An edge between two nodes that has no codes yet, and that no empty piece
// stands for.
static bool IsOpenPiece(CCalcPolyRelation& rel, const tagEDGEINFO& e)
{
    return e.nStart > 0 && e.nEnd > 0 && (e.nCode1 < 0 || e.nCode2 < 0) &&
           CrossingNode(rel, e.nStart) != CrossingNode(rel, e.nEnd) && GetEdgePieceKind(rel, e) != EDGE_PIECE_EMPTY;
}

// The region codes whose bits are set, in order; their number.
static int CodesOfBits(int nBits, int* codes)
{
    int n = 0;
    for (int code = 0; code < 4; ++code)
        if (nBits & (1 << code))
            codes[n++] = code;
    return n;
}

// The two codes a node's decided edges leave unpaired, when they are two
// that differ in just the bits the edge's own pieces change: 0 otherwise.
static int UnpairedCodes(int nOdd, int nParity)
{
    int codes[4];
    return CodesOfBits(nOdd, codes) == 2 && (codes[0] ^ codes[1]) == nParity ? nOdd : 0;
}

// Every region is bounded at a node by an even number of edges. An edge the
// side tests could not decide, beside outlines that touch or run a hair
// apart, where every region about it is thinner than a test can reach, is
// the one edge left at a node whose other edges are all decided: it bounds
// just the two regions they leave unpaired there. Where it is the last at
// both its nodes, both must say the same.
static void CompleteCodesAtNodes(CCalcPolyRelation& rel, CArray<tagEDGEINFO, tagEDGEINFO>& edges,
                                 SettleTables& tables)
{
    const std::vector<int>& parities = tables.parities;
    const int n = static_cast<int>(edges.GetSize());
    std::vector<int>& waiting = tables.waiting;
    std::vector<int>& open = tables.open;
    waiting.clear();
    open.assign(rel.m_Insects.GetSizes(), 0);
    for (int k = 0; k < n; ++k) {
        if (!IsOpenPiece(rel, edges[k]))
            continue;
        waiting.push_back(k);
        ++open[CrossingNode(rel, edges[k].nStart)];
        ++open[CrossingNode(rel, edges[k].nEnd)];
    }
    if (waiting.empty())
        return;
    std::vector<int>& odd = tables.odd;
    OddCodesAtNodes(rel, edges, odd);
    for (bool changed = true; changed;) {
        changed = false;
        for (int& k : waiting) {
            if (k < 0)
                continue;
            tagEDGEINFO& e = edges[k];
            const int a = CrossingNode(rel, e.nStart);
            const int b = CrossingNode(rel, e.nEnd);
            const int atA = open[a] == 1 ? UnpairedCodes(odd[a], parities[k]) : -1;
            const int atB = open[b] == 1 ? UnpairedCodes(odd[b], parities[k]) : -1;
            const int codes = atA < 0 ? atB : (atB < 0 || atB == atA ? atA : 0);
            if (codes <= 0)
                continue;
            int pair[4];
            CodesOfBits(codes, pair);
            e.nCode1 = pair[0];
            e.nCode2 = pair[1];
            // The edge now pairs its regions at both its nodes.
            odd[a] ^= codes;
            odd[b] ^= codes;
            --open[a];
            --open[b];
            k = -1;
            changed = true;
        }
    }
}

// Edges that the containment test could not decide lie along a ring of the
// other set, or along the other set and another ring of their own. Of the
// edges that cover one stretch only the first is kept, and it takes the
// codes that point tests find a little to either side of it, beyond the
// pieces that cover the stretch: so a stretch bounds the regions that really
// meet there, also where several rings of one set run along it, and where
// such rings cancel each other both sides carry one code. Pieces of a
// stretch the tests cannot decide take the codes of their neighbours along
// it, short pieces left undecided stand for nothing, and the others take
// the first answer the tests gave.
static void SettleUndecidedEdges(CCalcPolyRelation& rel, CRelationRays& rays, const std::vector<tagEDGEINFO>& twins)
{
    const int n = static_cast<int>(rel.m_EdgeInfo.GetSize());
    CScratchLease<SettleTables> lease;
    SettleTables& tables = *lease;
    std::vector<int>& keptFor = tables.keptFor;
    keptFor.assign(n, -1);
    DropRepeatedStretches(rel, tables);
    FindCoveringPieces(rel, tables, twins);
    CArray<tagEDGEINFO, tagEDGEINFO>& kept = tables.kept;
    kept.RemoveAll();
    kept.SetSize(0, n > 0 ? n : 1);
    std::vector<char>& covered = tables.covered;
    covered.clear();
    std::vector<SideCodes>& guesses = tables.guesses;
    guesses.clear();
    std::vector<int>& parities = tables.parities;
    parities.clear();
    std::vector<RingSpan>& stretch = tables.stretch;
    for (int i = 0; i < n; ++i) {
        if (keptFor[i] >= 0)
            continue;
        tagEDGEINFO e = rel.m_EdgeInfo[i];
        const int cover = tables.stretchOf[i];
        SideCodes guess;
        if (e.nUndecided == 1 || cover >= 0) {
            stretch.assign(1, SpanOf(rel, e));
            if (cover >= 0)
                stretch.insert(stretch.end(), tables.spans[cover].begin(), tables.spans[cover].end());
            SetCodesBySides(rel, rays, e, stretch, tables.scratch, guess);
        }
        kept.Add(e);
        covered.push_back(cover >= 0 ? 1 : 0);
        guesses.push_back(guess);
        parities.push_back(cover >= 0 ? StretchParity(stretch) : (e.nSide == RELATION_SIDE_A ? 1 : 2));
    }
    BorrowCodesAlongStretches(rel, kept, tables);
    CompleteCodesAtNodes(rel, kept, tables);
    JoinUndecidedShortPieces(rel, kept, tables.nothing);
    TakeGuesses(kept, guesses, tables.nothing);
    rel.m_EdgeInfo.RemoveAll();
    for (int i = 0; i < static_cast<int>(kept.GetSize()); ++i)
        rel.m_EdgeInfo.Add(kept[i]);
}

// A ring that crosses nothing lies wholly on one side of the other set, so
// one point of it decides: of points along it, the one farthest from the
// other set, tested with half that distance as the ray test's tolerance,
// across and then along the set. Where no point lies clear of the other
// set, or no ray can tell, the ring is a copy of a ring of the other set: the
// copy in A counts as inside B and the copy in B as outside A, so that the
// union and the intersection each keep one of the two and in the
// differences they cancel. 1 inside, -1 outside. The same holds for a piece
// of a path between two crossings.
static int PieceSide(CRelationRays& rays, int nSide, const CFigureArray& figs)
{
    CRingRayIndex& other = rays.Of(1 - nSide);
    const double reach = 2 * RAY_AMBIGUOUS_TOL;
    double best = 0;
    CDPoint at;
    for (int f = 0; f < figs.GetSizes(); ++f) {
        const tagFIGURE fig = figs.GetAt(f);
        for (int k = 1; k < 8; ++k) {
            CDPoint pt;
            CDPoint dir;
            PointAtPara(fig, k / 8.0, pt, dir);
            const double dist = other.NearestRingDist(pt, reach);
            if (dist > best) {
                best = dist;
                at = pt;
            }
        }
    }
    if (best >= kSideClearance) {
        int ambiguous = 0;
        int inside = other.IsPointInIt(at, ambiguous, best / 2);
        if (inside == 0 || ambiguous)
            inside = other.Turned().IsPointInIt(CDPoint(-at.y, at.x), ambiguous, best / 2);
        if (inside != 0 && !ambiguous)
            return inside;
    }
    return nSide == RELATION_SIDE_A ? 1 : -1;
}

static int WholeRingSide(CCalcPolyRelation& rel, CRelationRays& rays, const tagEDGEINFO& e)
{
    CFigureArray figs;
    (e.nSide == RELATION_SIDE_A ? rel.m_RingA : rel.m_RingB).GetRing(figs, e.nRing);
    return PieceSide(rays, e.nSide, figs);
}

// A path's piece that its own test could not tell, running along the rings
// of B, is decided by its point farthest from them, not left out of both
// sides of the cut.
static void DecideOpenPieces(CCalcPolyRelation& rel, CRelationRays& rays)
{
    CFigureArray figs;
    for (int i = 0; i < static_cast<int>(rel.m_EdgeInfo.GetSize()); ++i) {
        tagEDGEINFO& e = rel.m_EdgeInfo[i];
        if (e.nCode1 >= 0 && e.nCode2 >= 0)
            continue;
        figs.RemoveAll();
        AppendEdgeCuts(rel, e, figs);
        if (figs.GetSizes() > 0)
            SetOwnCodes(e, PieceSide(rays, e.nSide, figs));
    }
}

// Whole rings that no test could decide are decided by where they lie, not
// left out of every result; so are those that took codes no ring crossing
// nothing can have, the same set's region on both sides of it, as the side
// tests give a ring narrower than their offset, which they test beyond its
// far side.
static void DecideWholeRings(CCalcPolyRelation& rel, CRelationRays& rays)
{
    for (int i = 0; i < static_cast<int>(rel.m_EdgeInfo.GetSize()); ++i) {
        tagEDGEINFO& e = rel.m_EdgeInfo[i];
        const int bit = e.nSide == RELATION_SIDE_A ? 1 : 2;
        if (e.nStart != -1 || e.nEnd != -1)
            continue;
        if (e.nCode1 < 0 || e.nCode2 < 0 || (e.nCode1 ^ e.nCode2) != bit)
            SetOwnCodes(e, WholeRingSide(rel, rays, e));
    }
}

// Two crossings that follow each other on both rings with no more than a
// node's width of ring between them on either ring: a node of one ring lies
// within a hair of the other, and the kernel met the curves on both sides of
// it a little apart. The hairline between the two pieces bounds no region a
// drawing can show, and the two pieces told apart there could only be
// decided against each other, so the two crossings are one node and both
// pieces stand for nothing. Pieces that are the same curve are no hairline:
// they are one stretch, kept once and decided as such, and joining their
// ends would pull the corners beside them together (a straight side split
// into short collinear pieces would lose its pieces one by one). Nor are
// pieces that part farther than the coincidence width: short beside a long
// side, the cap a small ring's corner makes over it is a region of its own,
// and one node for its crossings would move the small ring's sides.
static bool IsHairlineBubble(CCalcPolyRelation& rel, const tagRINGINSECT& rec, int nSide, bool bAlong,
                             const tagEDGEINFO& mine, const tagEDGEINFO& theirs)
{
    if (!IsShortPiece(rel, mine) || !IsShortPiece(rel, theirs) || !PiecesRunTogether(rel, mine, theirs))
        return false;
    const int other = 1 - nSide;
    CRingArray& own = nSide == RELATION_SIDE_A ? rel.m_RingA : rel.m_RingB;
    CRingArray& others = nSide == RELATION_SIDE_A ? rel.m_RingB : rel.m_RingA;
    tagRINGINSECT at = rec;
    tagFIGURE first = rel.GetNextFirstFigure(own, at, nSide);
    tagFIGURE twin = bAlong ? rel.GetNextFirstFigure(others, at, other) : rel.GetPrevFirstFigure(others, at, other);
    return !IsSameFigure(first, twin);
}

static void JoinHairlineNodes(CCalcPolyRelation& rel)
{
    const int count = rel.m_Insects.GetSizes();
    for (int i = 1; i < count; ++i) {
        const tagRINGINSECT rec = rel.m_Insects.GetAt(i);
        for (int side = 0; side < 2; ++side) {
            const int j = rec.nNext[side];
            const int other = 1 - side;
            if (j <= 0 || j == i || CrossingNode(rel, i) == CrossingNode(rel, j))
                continue;
            const bool along = rec.nNext[other] == j;
            if (!along && rec.nPrev[other] != j)
                continue;
            const tagEDGEINFO mine = MakeEdge(side, rec.nRing[side], i, j);
            const tagEDGEINFO theirs = MakeEdge(other, rec.nRing[other], along ? i : j, along ? j : i);
            if (IsHairlineBubble(rel, rec, side, along, mine, theirs))
                JoinNodes(rel.m_CrossingNode, rel.m_CrossingNode[i], rel.m_CrossingNode[j]);
        }
    }
}

// The crossings of the same ring pair at the far ends of two pieces that run
// together from one record: near copies of a ring crossing itself cross each
// other twice round the loop, once on each pass, and the two crossings lie
// the copies' distance apart. As two nodes they leave each copy's pieces
// round the loop with no partner between the same nodes, each decided alone
// halfway to the other copy, where no test can tell; as one node the pieces
// pair up as repeated stretches and the loop's region is kept.
static bool IsNearCopyLoopPair(CCalcPolyRelation& rel, int nRecord, int nEndA, int nEndB, bool forward)
{
    if (nEndA <= 0 || nEndB <= 0 || CrossingNode(rel, nEndA) == CrossingNode(rel, nEndB))
        return false;
    const tagRINGINSECT& a = rel.m_Insects.ElementAt(nEndA);
    const tagRINGINSECT& b = rel.m_Insects.ElementAt(nEndB);
    if (a.nRing[0] != b.nRing[0] || a.nRing[1] != b.nRing[1] ||
        (a.pt - b.pt).GetLength() >= CoincideWidth(kCoincideTol, CrossingSize(rel.m_Insects, a)))
        return false;
    const tagRINGINSECT& rec = rel.m_Insects.ElementAt(nRecord);
    const tagEDGEINFO onA = forward ? MakeEdge(RELATION_SIDE_A, rec.nRing[0], nRecord, nEndA)
                                    : MakeEdge(RELATION_SIDE_A, rec.nRing[0], nEndA, nRecord);
    const tagEDGEINFO onB = forward ? MakeEdge(RELATION_SIDE_B, rec.nRing[1], nRecord, nEndB)
                                    : MakeEdge(RELATION_SIDE_B, rec.nRing[1], nEndB, nRecord);
    return PiecesRunTogether(rel, onA, onB);
}

static void JoinNearCopyLoopNodes(CCalcPolyRelation& rel)
{
    const int count = rel.m_Insects.GetSizes();
    for (int i = 1; i < count; ++i) {
        const tagRINGINSECT rec = rel.m_Insects.GetAt(i);
        if (IsNearCopyLoopPair(rel, i, rec.nNext[0], rec.nNext[1], true))
            JoinNodes(rel.m_CrossingNode, rel.m_CrossingNode[rec.nNext[0]], rel.m_CrossingNode[rec.nNext[1]]);
        if (IsNearCopyLoopPair(rel, i, rec.nPrev[0], rec.nPrev[1], false))
            JoinNodes(rel.m_CrossingNode, rel.m_CrossingNode[rec.nPrev[0]], rel.m_CrossingNode[rec.nPrev[1]]);
    }
}

// Every region a node touches is bounded there by an even number of edges,
// when each edge was told its regions rightly. Where crossings crowd within
// the coincidence width, as near copies of an outline that touches itself
// leave them, the pieces between them are too short for any side test to
// tell the regions that thin; the nodes where the edges do not pair up are
// then joined with their neighbours over such pieces, which stand for
// nothing, until they pair up again: the walks go on through the cluster
// instead of losing the outlines that meet there. A node is joined only
// with one within the coincidence width of it, so that a cluster never
// spreads along a stretch of short pieces.
static void JoinUnpairedClusters(CCalcPolyRelation& rel)
{
    const int n = static_cast<int>(rel.m_EdgeInfo.GetSize());
    CScratchLease<std::vector<int>> lease;
    std::vector<int>& odd = *lease;
    for (;;) {
        OddCodesAtNodes(rel, rel.m_EdgeInfo, odd);
        int best = -1;
        bool bestPairs = false;
        double bestLength = 0;
        for (int i = 0; i < n; ++i) {
            const tagEDGEINFO& e = rel.m_EdgeInfo[i];
            if (e.nStart <= 0 || e.nEnd <= 0 || e.nCode1 < 0 || e.nCode2 < 0)
                continue;
            const int a = CrossingNode(rel, e.nStart);
            const int b = CrossingNode(rel, e.nEnd);
            if (a == b || (odd[a] == 0 && odd[b] == 0))
                continue;
            const double width = CoincideWidth(kCoincideTol, EdgeSize(rel, e));
            if ((rel.m_Insects.ElementAt(a).pt - rel.m_Insects.ElementAt(b).pt).GetLength() > width)
                continue;
            const double length = PieceLengthUpTo(rel, e, width);
            if (length > width)
                continue;
            const bool pairs = odd[a] == odd[b];
            if (best >= 0 && ((bestPairs && !pairs) || (bestPairs == pairs && length >= bestLength)))
                continue;
            best = i;
            bestPairs = pairs;
            bestLength = length;
        }
        if (best < 0)
            return;
        tagEDGEINFO& e = rel.m_EdgeInfo[best];
        JoinNodes(rel.m_CrossingNode, rel.m_CrossingNode[e.nStart], rel.m_CrossingNode[e.nEnd]);
        e.nCode1 = -1;
        e.nCode2 = -1;
    }
}

int CCalcPolyRelation::SetEdgeAttr()
{
    const int nA = m_RingA.GetRingNumbers();
    const int nB = m_RingB.GetRingNumbers();
    m_EdgeInfo.RemoveAll();
    m_EdgeInfo.SetSize(0, 2 * m_Insects.GetSizes() + nA + nB);
    GetCrossingNodes(m_Insects, m_CrossingNode);
    if (m_nCloseStatus == 1) {
        JoinHairlineNodes(*this);
        JoinNearCopyLoopNodes(*this);
    }
    CRelationRays& rays = MakeRelationRays(*this);

    CScratchLease<std::vector<tagEDGEINFO>> twinsLease;
    std::vector<tagEDGEINFO>& twins = *twinsLease;
    twins.clear();
    twins.reserve(2 * m_Insects.GetSizes() + nA + nB);
    for (int r = 0; r < nA; ++r)
        AddRingEdges(*this, rays, RELATION_SIDE_A, r, twins, ClaimedPieces());
    if (m_nCloseStatus != 1) {
        DecideOpenPieces(*this, rays);
        return 1;
    }
    const ClaimedPieces claimed = PiecesClaimedByA(twins);
    for (int r = 0; r < nB; ++r)
        AddRingEdges(*this, rays, RELATION_SIDE_B, r, twins, claimed);

    SettleUndecidedEdges(*this, rays, twins);
    DecideWholeRings(*this, rays);
    JoinUnpairedClusters(*this);
    return 1;
}

int CCalcPolyRelation::SetRingDirection(CRingArray&)
{
    return 1;
}

// The edge of the side that meets the given edge at its start crossing: the
// one joining that crossing and its neighbour on the far side of the edge.
int CCalcPolyRelation::GetPrevEdgeInfo(tagEDGEINFO& found, tagEDGEINFO& edge, int nSide)
{
    if (edge.nStart <= 0)
        return 0;
    const tagRINGINSECT s = m_Insects.GetAt(edge.nStart);
    int target = 0;
    if (edge.nEnd == s.nPrev[nSide])
        target = s.nNext[nSide];
    else if (edge.nEnd == s.nNext[nSide])
        target = s.nPrev[nSide];
    else
        return 0;
    for (int i = 0; i < static_cast<int>(m_EdgeInfo.GetSize()); ++i) {
        const tagEDGEINFO& e = m_EdgeInfo[i];
        if (SameEdge(e, edge) || e.nSide != nSide || !JoinsCrossings(e, edge.nStart, target))
            continue;
        found = e;
        return e.nUndecided == 0 ? 1 : 0;
    }
    return 0;
}

int CCalcPolyRelation::GetNextEdgeInfo(tagEDGEINFO& found, tagEDGEINFO& edge, int nSide)
{
    if (edge.nEnd <= 0)
        return 0;
    const tagRINGINSECT s = m_Insects.GetAt(edge.nEnd);
    int target = 0;
    if (edge.nStart == s.nPrev[nSide])
        target = s.nNext[nSide];
    else if (edge.nStart == s.nNext[nSide])
        target = s.nPrev[nSide];
    else
        return 0;
    for (int i = 0; i < static_cast<int>(m_EdgeInfo.GetSize()); ++i) {
        const tagEDGEINFO& e = m_EdgeInfo[i];
        if (e.nSide != nSide || !JoinsCrossings(e, edge.nEnd, target))
            continue;
        found = e;
        return e.nUndecided == 0 ? 1 : 0;
    }
    return 0;
}

// Nesting parity decides: a ring that is an outer boundary in one set and a
// hole in the other has A alone on one side and B alone on the other.
void CCalcPolyRelation::GetSameRingLRCode(tagEDGEINFO& edge)
{
    if (m_RingA.GetRingNumbers() == 1 && m_RingB.GetRingNumbers() == 1) {
        edge.nCode1 = 3;
        edge.nCode2 = 0;
        return;
    }
    if (edge.nStart <= 0)
        return;
    const tagRINGINSECT rec = m_Insects.GetAt(edge.nStart);
    CWordArray depthA;
    CWordArray depthB;
    CArray<int, int> parentA;
    CArray<int, int> parentB;
    parentA.SetSize(m_RingA.GetRingNumbers());
    parentB.SetSize(m_RingB.GetRingNumbers());
    GetPropInOut(m_RingA, depthA, parentA.GetData());
    GetPropInOut(m_RingB, depthB, parentB.GetData());
    const int ringA = rec.nRing[RELATION_SIDE_A];
    const int ringB = rec.nRing[RELATION_SIDE_B];
    if (ringA < 0 || ringA >= depthA.GetSize() || ringB < 0 || ringB >= depthB.GetSize())
        return;
    const bool sameParity = (depthA[ringA] % 2) == (depthB[ringB] % 2);
    edge.nCode1 = sameParity ? 0 : 1;
    edge.nCode2 = sameParity ? 3 : 2;
}

// Maps the crossings and edges onto the mapped sets that the caller filled,
// each work figure's direction word holding its figure's index in the
// mapped ring. Entries that point outside the mapped sets are left as they
// are.
void CCalcPolyRelation::ResetInsectPoints()
{
    if (m_nMapped)
        return;
    m_nMapped = 1;
    CRingArray* work[2] = {&m_RingA, &m_RingB};
    CRingArray* mapped[2] = {&m_MapRingA, &m_MapRingB};
    CDWordArray* maps[2] = {&m_RingMapA, &m_RingMapB};

    for (int i = 1; i < m_Insects.GetSizes(); ++i) {
        tagRINGINSECT rec = m_Insects.GetAt(i);
        for (int side = 0; side < 2; ++side) {
            const int ring = rec.nRing[side];
            if (ring < 0 || ring >= IndexCount(*maps[side]) || ring >= work[side]->GetRingNumbers() ||
                rec.nFigure[side] < 0 || rec.nFigure[side] >= work[side]->GetRingFigureNumber(ring))
                continue;
            const int mappedRing = IndexAt(*maps[side], ring);
            const int mappedFig = work[side]->GetFigure(ring, rec.nFigure[side]).nDirect;
            if (mappedRing < 0 || mappedRing >= mapped[side]->GetRingNumbers() || mappedFig < 0 ||
                mappedFig >= mapped[side]->GetRingFigureNumber(mappedRing))
                continue;
            tagFIGURE fig = mapped[side]->GetFigure(mappedRing, mappedFig);
            rec.nRing[side] = mappedRing;
            rec.nFigure[side] = mappedFig;
            rec.dPara[side] = GetFigurePara(fig, rec.pt);
            rec.nFigureNum[side] = mapped[side]->GetRingFigureNumber(mappedRing);
        }
        m_Insects.SetAt(rec, i);
    }

    for (int i = 0; i < static_cast<int>(m_EdgeInfo.GetSize()); ++i) {
        tagEDGEINFO& e = m_EdgeInfo[i];
        const CDWordArray& map = *maps[e.nSide == RELATION_SIDE_A ? 0 : 1];
        if (e.nRing >= 0 && e.nRing < IndexCount(map))
            e.nRing = IndexAt(map, e.nRing);
    }

    m_RingA.RemoveAll();
    m_RingA.Add(m_MapRingA);
    m_RingB.RemoveAll();
    m_RingB.Add(m_MapRingB);
}
