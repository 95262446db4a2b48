// Classifying a relation run: the edge table with the region codes on both
// sides of every edge.
#include "PolyRelationIndex.h"
#include "RelationEdges.h"
#include "RingRayIndex.h"

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/RingNesting.h>

#include <algorithm>
#include <vector>

namespace {

// A test point this close to the other set is too close for the ray test,
// whose own tolerance is 1e-4.
const double kNearRingTol = 2e-4;
// Two pieces between the same nodes, the middle of one this close to the
// other, cover one stretch: a sliver between them is thinner than any
// drawing or machine can tell.
const double kCoincideTol = 2e-3;
// How far to either side of an edge its regions are tested first: beyond the
// ray test's own tolerance, and for a stretch covered by several pieces
// beyond all of them.
const double kSideOffset = 5e-4;
const double kStretchSideOffset = 2 * kCoincideTol;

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

// The containment indices of both work sets for one classification.
struct RelationRays {
    CRingRayIndex a;
    CRingRayIndex b;

    explicit RelationRays(CCalcPolyRelation& rel) : a(rel.m_RingA), b(rel.m_RingB) {}
    CRingRayIndex& Of(int nSide) { return nSide == RELATION_SIDE_A ? a : b; }
};

} // namespace

// Appends the edges of one ring of the given side to the edge table.
static void AddRingEdges(CCalcPolyRelation& rel, RelationRays& rays, int nSide, int nRing)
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
        return;
    }

    // Bounded by the record count: a damaged chain cannot keep the walk going.
    const int limit = rel.m_Insects.GetSizes();
    int c = first;
    for (int step = 0; step < limit; ++step) {
        tagRINGINSECT rec = rel.m_Insects.GetAt(c);
        const int n = rec.nNext[nSide];
        bool coincident = false;
        if (n == rec.nNext[otherSide]) {
            tagFIGURE mine = rel.GetNextFirstFigure(own, rec, nSide);
            tagFIGURE theirs = rel.GetNextFirstFigure(other, rec, otherSide);
            coincident = IsSameFigure(mine, theirs) != 0;
        }
        if (!coincident && n == rec.nPrev[otherSide]) {
            tagFIGURE mine = rel.GetNextFirstFigure(own, rec, nSide);
            tagFIGURE theirs = rel.GetPrevFirstFigure(other, rec, otherSide);
            coincident = IsSameFigure(mine, theirs) != 0;
        }

        tagEDGEINFO e = MakeEdge(nSide, nRing, c, n);
        if (coincident) {
            // A stretch shared by both sets is kept once, as an edge of A.
            if (nSide == RELATION_SIDE_A)
                rel.m_EdgeInfo.Add(e);
        } else {
            SetOwnCodes(e, FigureInside(otherRays, rel.GetNextMaxFigure(rec, nSide)));
            rel.m_EdgeInfo.Add(e);
        }
        c = n;
        if (c == first || c <= 0)
            return;
    }
}

// The longest figure of the edge's piece, where its sample points lie; false
// when the piece is empty.
static bool LongestPieceFigure(CCalcPolyRelation& rel, const tagEDGEINFO& e, tagFIGURE& longest, double& length)
{
    CFigureArray piece;
    AppendEdgePiece(rel, e, 1, piece);
    length = 0;
    for (int i = 0; i < piece.GetSizes(); ++i) {
        const tagFIGURE fig = piece.GetAt(i);
        const double l = GetLineLength(fig);
        if (l > length) {
            length = l;
            longest = fig;
        }
    }
    return length > 0;
}

// The region code at a point; -1 when the point lies on a ring of either set
// or the ray test cannot tell.
static int RegionCodeAt(RelationRays& rays, const CDPoint& pt)
{
    int ambiguous = 0;
    const int inA = rays.a.IsPointInIt(pt, ambiguous);
    if (inA == 0 || ambiguous)
        return -1;
    const int inB = rays.b.IsPointInIt(pt, ambiguous);
    if (inB == 0 || ambiguous)
        return -1;
    return (inA > 0 ? 1 : 0) + (inB > 0 ? 2 : 0);
}

// The codes of the regions a little to the left and to the right of the
// edge, tried at several points along it and at growing distances until
// neither point lies on a ring.
static void SetCodesBySides(CCalcPolyRelation& rel, RelationRays& rays, tagEDGEINFO& e, double firstOffset)
{
    tagFIGURE fig;
    double length = 0;
    if (!LongestPieceFigure(rel, e, fig, length))
        return;
    const double fractions[] = {0.5, 0.3, 0.7, 0.15, 0.85};
    for (double offset = firstOffset; offset <= 16 * firstOffset; offset *= 4) {
        for (double f : fractions) {
            CDPoint pt;
            CDPoint dir;
            GetFigurePoint(fig, pt, dir, length * f);
            const double len = dir.GetLength();
            if (len <= 0)
                continue;
            const CDPoint normal(-dir.y * offset / len, dir.x * offset / len);
            const int left = RegionCodeAt(rays, pt + normal);
            const int right = RegionCodeAt(rays, pt - normal);
            if (left < 0 || right < 0)
                continue;
            e.nCode1 = left;
            e.nCode2 = right;
            e.nUndecided = 1;
            return;
        }
    }
}

// True when the middle of the first edge's piece lies within the coincidence
// tolerance of the second's piece.
static bool PiecesCoincide(CCalcPolyRelation& rel, const tagEDGEINFO& e, const tagEDGEINFO& k)
{
    tagFIGURE fig;
    double length = 0;
    if (!LongestPieceFigure(rel, e, fig, length))
        return false;
    CDPoint mid;
    CDPoint dir;
    GetFigurePoint(fig, mid, dir, length / 2);
    CFigureArray piece;
    AppendEdgePiece(rel, k, 1, piece);
    for (int i = 0; i < piece.GetSizes(); ++i) {
        tagFIGURE other = piece.GetAt(i);
        if (GetDistToFigure(mid, other) < kCoincideTol)
            return true;
    }
    return false;
}

// The edges with crossings, keyed by the nodes at their two ends; edges that
// stand for no piece are left out.
struct NodePairEdge {
    int lo;
    int hi;
    int edge;
};

static std::vector<NodePairEdge> EdgesByNodePair(CCalcPolyRelation& rel)
{
    const int n = static_cast<int>(rel.m_EdgeInfo.GetSize());
    std::vector<NodePairEdge> keyed;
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
    return keyed;
}

// Of the edges between the same two nodes, an undecided one that runs along
// an earlier edge not dropped is dropped, and the earlier one is marked to be
// settled for the whole stretch.
static void DropRepeatedStretches(CCalcPolyRelation& rel, std::vector<char>& drop, std::vector<char>& settle)
{
    const std::vector<NodePairEdge> keyed = EdgesByNodePair(rel);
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
                if (drop[kept] || !PiecesCoincide(rel, rel.m_EdgeInfo[e], rel.m_EdgeInfo[kept]))
                    continue;
                drop[e] = 1;
                settle[kept] = 1;
                break;
            }
        }
        run = end;
    }
}

// Edges that the containment test could not decide lie along a ring of the
// other set, or along the other set and another ring of their own. Of the
// edges that cover one stretch only the first is kept, and it takes the
// codes that point tests find a little to either side of it: so a stretch
// bounds the regions that really meet there, also where several rings of one
// set run along it, and where such rings cancel each other both sides carry
// one code.
static void SettleUndecidedEdges(CCalcPolyRelation& rel, RelationRays& rays)
{
    const int n = static_cast<int>(rel.m_EdgeInfo.GetSize());
    std::vector<char> drop(n, 0);
    std::vector<char> settle(n, 0);
    DropRepeatedStretches(rel, drop, settle);
    CArray<tagEDGEINFO, tagEDGEINFO> kept;
    kept.SetSize(0, n > 0 ? n : 1);
    for (int i = 0; i < n; ++i) {
        if (drop[i])
            continue;
        tagEDGEINFO e = rel.m_EdgeInfo[i];
        if (e.nUndecided == 1 || settle[i])
            SetCodesBySides(rel, rays, e, settle[i] ? kStretchSideOffset : kSideOffset);
        kept.Add(e);
    }
    rel.m_EdgeInfo.RemoveAll();
    for (int i = 0; i < static_cast<int>(kept.GetSize()); ++i)
        rel.m_EdgeInfo.Add(kept[i]);
}

int CCalcPolyRelation::SetEdgeAttr()
{
    const int nA = m_RingA.GetRingNumbers();
    const int nB = m_RingB.GetRingNumbers();
    m_EdgeInfo.RemoveAll();
    m_EdgeInfo.SetSize(0, 2 * m_Insects.GetSizes() + nA + nB);
    GetCrossingNodes(m_Insects, m_CrossingNode);
    RelationRays rays(*this);

    for (int r = 0; r < nA; ++r)
        AddRingEdges(*this, rays, RELATION_SIDE_A, r);
    if (m_nCloseStatus != 1)
        return 1;
    for (int r = 0; r < nB; ++r)
        AddRingEdges(*this, rays, RELATION_SIDE_B, r);

    SettleUndecidedEdges(*this, rays);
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
