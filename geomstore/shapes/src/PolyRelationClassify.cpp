// Preparing a relation run: the centred work sets, the crossing search and
// the edge table with the region codes on both sides of every edge.
#include "PolyRelationIndex.h"

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/RingNesting.h>

namespace {

const int SIDE_A = 0;
const int SIDE_B = 1;

void ZeroCounts(CDWordArray& counts, int nSize)
{
    counts.RemoveAll();
    counts.SetSize(nSize, 16);
    for (int i = 0; i < nSize; ++i)
        counts[i] = 0;
}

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
    const int bit = e.nSide == SIDE_A ? 1 : 2;
    const int other = e.nSide == SIDE_A ? 2 : 1;
    if (nInside == 0)
        return;
    e.nCode1 = nInside > 0 ? other : 0;
    e.nCode2 = e.nCode1 + bit;
    e.nUndecided = 0;
}

// The first figure decides; when its test point lies on the other set's
// boundary, the ring's other figures are asked in turn so that the ring is
// not lost from every result.
int RingInside(const CRingArray& rings, int nRing, const CRingArray& other)
{
    const int n = rings.GetRingFigureNumber(nRing);
    for (int f = 0; f < n; ++f) {
        const int answer = other.IsfigInIt(rings.GetFigure(nRing, f));
        if (answer != 0)
            return answer;
    }
    return 0;
}

// Codes of an edge lying between two neighbours of different sets that were
// both decided by their own tests: the region the neighbours share is not
// one of this edge's sides.
bool CombineCodes(const tagEDGEINFO& p, const tagEDGEINFO& q, int& c1, int& c2)
{
    if (p.nCode1 == q.nCode1) {
        c1 = p.nCode2;
        c2 = q.nCode2;
    } else if (p.nCode1 == q.nCode2) {
        c1 = p.nCode2;
        c2 = q.nCode1;
    } else if (p.nCode2 == q.nCode1) {
        c1 = p.nCode1;
        c2 = q.nCode2;
    } else if (p.nCode2 == q.nCode2) {
        c1 = p.nCode1;
        c2 = q.nCode1;
    } else {
        return false;
    }
    return c1 >= 0 && c2 >= 0;
}

CDRect RingBox(const CRingArray& rings, int nRing)
{
    CFigureArray figs;
    rings.GetNoPointRing(figs, nRing);
    return figs.GetOutRect();
}

} // namespace

CCalcPolyRelation::CCalcPolyRelation() : m_nMapped(0), m_nCloseStatus(1) {}

CCalcPolyRelation::CCalcPolyRelation(CRingArray& A, CRingArray& B) : m_nMapped(0), m_nCloseStatus(1)
{
    m_RingA.Add(A);
    m_RingB.Add(B);
}

CCalcPolyRelation::~CCalcPolyRelation() = default;

void CCalcPolyRelation::SetCloseStatus(int nStatus)
{
    m_nCloseStatus = nStatus;
}

// The work copies are moved, not the caller's sets, so the caller's
// coordinates come back bit for bit.
void CCalcPolyRelation::SetInitPolygon(CRingArray& A, CRingArray& B)
{
    m_RingA.RemoveAll();
    m_RingB.RemoveAll();
    m_MapRingA.RemoveAll();
    m_MapRingB.RemoveAll();

    CDRect box;
    box.UnionRect(A.GetOutRect(), B.GetOutRect());
    m_CenterOffset = CDPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    const CDPoint toOrigin(-m_CenterOffset.x, -m_CenterOffset.y);

    if (m_nCloseStatus == 1) {
        m_RingA.NoPointAdd(A);
        m_RingB.NoPointAdd(B);
    } else {
        m_RingA.Add(A);
        m_RingB.Add(B);
    }
    m_RingA.ChangeCor(toOrigin, 1, 1.0, 1.0);
    m_RingB.ChangeCor(toOrigin, 1, 1.0, 1.0);

    m_RingMapA.RemoveAll();
    m_RingMapA.SetSize(0, 256);
    m_RingMapB.RemoveAll();
    m_RingMapB.SetSize(0, 256);
    m_Insects.RemoveAll();
    m_Insects.SetRingNumbers(m_RingA.GetRingNumbers(), m_RingB.GetRingNumbers());

    m_EdgeInfo.RemoveAll();
    m_EdgeInfo.SetSize(0, 2048);
    m_nMapped = 0;
}

void CCalcPolyRelation::PrepareData()
{
    CalcIntersection();
    SetEdgeAttr();
}

int CCalcPolyRelation::CalcIntersection()
{
    const int nA = m_RingA.GetRingNumbers();
    const int nB = m_RingB.GetRingNumbers();
    ZeroCounts(m_InsectNumA, nA);
    ZeroCounts(m_InsectNumB, nB);

    const bool outerIsA = nA < nB;
    CRingArray& outer = outerIsA ? m_RingA : m_RingB;
    CRingArray& inner = outerIsA ? m_RingB : m_RingA;
    const int nOuter = outer.GetRingNumbers();
    const int nInner = inner.GetRingNumbers();

    CArray<CDRect, CDRect> innerBoxes;
    innerBoxes.SetSize(nInner);
    for (int r = 0; r < nInner; ++r)
        innerBoxes[r] = RingBox(inner, r);

    int total = 0;
    for (int ro = 0; ro < nOuter; ++ro) {
        const int nOuterFigs = outer.GetRingFigureNumber(ro);
        for (int fo = 0; fo < nOuterFigs; ++fo) {
            tagFIGURE outerFig = outer.GetFigure(ro, fo);
            const CDRect outerBox = GetOutRect(outerFig);
            for (int ri = 0; ri < nInner; ++ri) {
                CDRect meet;
                if (!meet.IntersectRect(outerBox, innerBoxes[ri]))
                    continue;
                const int nInnerFigs = inner.GetRingFigureNumber(ri);
                for (int fi = 0; fi < nInnerFigs; ++fi) {
                    tagFIGURE innerFig = inner.GetFigure(ri, fi);
                    if (!meet.IntersectRect(outerBox, GetOutRect(innerFig)))
                        continue;
                    const int ringA = outerIsA ? ro : ri;
                    const int ringB = outerIsA ? ri : ro;
                    tagRINGINSECT tmpl{};
                    tmpl.nRing[SIDE_A] = ringA;
                    tmpl.nRing[SIDE_B] = ringB;
                    tmpl.nFigure[SIDE_A] = outerIsA ? fo : fi;
                    tmpl.nFigure[SIDE_B] = outerIsA ? fi : fo;
                    tmpl.nFigureNum[SIDE_A] = m_RingA.GetRingFigureNumber(ringA);
                    tmpl.nFigureNum[SIDE_B] = m_RingB.GetRingFigureNumber(ringB);
                    tagFIGURE& figA = outerIsA ? outerFig : innerFig;
                    tagFIGURE& figB = outerIsA ? innerFig : outerFig;
                    const int added = m_Insects.AddInsectPoints(figA, figB, tmpl);
                    if (added <= 0)
                        continue;
                    m_RingA.SetFigure(ringA, tmpl.nFigure[SIDE_A], figA);
                    m_RingB.SetFigure(ringB, tmpl.nFigure[SIDE_B], figB);
                    m_InsectNumA[ringA] = m_InsectNumA[ringA] + added;
                    m_InsectNumB[ringB] = m_InsectNumB[ringB] + added;
                    total += added;
                }
            }
        }
    }

    if (m_nCloseStatus == 0) {
        for (int r = 0; r < nA; ++r) {
            const int n = m_RingA.GetRingFigureNumber(r);
            if (n == 0)
                continue;
            CDPoint start = m_RingA.GetFigure(r, 0).p0;
            CDPoint end = m_RingA.GetFigure(r, n - 1).p3;
            if (start != end)
                m_Insects.AddStartEndPoint(start, end, SIDE_A, r, n);
        }
    }
    return total;
}

// Appends the edges of one ring of the given side to the edge table.
static void AddRingEdges(CCalcPolyRelation& rel, int nSide, int nRing)
{
    CRingArray& own = nSide == SIDE_A ? rel.m_RingA : rel.m_RingB;
    CRingArray& other = nSide == SIDE_A ? rel.m_RingB : rel.m_RingA;
    const int otherSide = 1 - nSide;
    const int first = rel.m_Insects.GetRingIPFstIndex(nSide, nRing);

    if (first == 0) {
        tagEDGEINFO e = MakeEdge(nSide, nRing, -1, -1);
        SetOwnCodes(e, RingInside(own, nRing, other));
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
            if (nSide == SIDE_A)
                rel.m_EdgeInfo.Add(e);
        } else {
            SetOwnCodes(e, other.IsfigInIt(rel.GetNextMaxFigure(rec, nSide)));
            if (nSide == SIDE_A || e.nUndecided == 0)
                rel.m_EdgeInfo.Add(e);
        }
        c = n;
        if (c == first || c <= 0)
            return;
    }
}

// Undecided edges between two neighbours that were decided by their own
// tests, at the start crossing or else at the end crossing. Repeated while
// it changes anything; each round settles at least one edge for good.
static void ResolveFromNeighbours(CCalcPolyRelation& rel)
{
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 0; i < static_cast<int>(rel.m_EdgeInfo.GetSize()); ++i) {
            tagEDGEINFO& e = rel.m_EdgeInfo[i];
            if (e.nUndecided != 1 || e.nCode1 >= 0 || e.nStart < 0)
                continue;
            tagEDGEINFO p{};
            tagEDGEINFO q{};
            tagEDGEINFO edge = e;
            bool found = rel.GetPrevEdgeInfo(p, edge, SIDE_A) && rel.GetPrevEdgeInfo(q, edge, SIDE_B);
            if (!found)
                found = rel.GetNextEdgeInfo(p, edge, SIDE_A) && rel.GetNextEdgeInfo(q, edge, SIDE_B);
            int c1 = -1;
            int c2 = -1;
            if (!found || !CombineCodes(p, q, c1, c2))
                continue;
            rel.m_EdgeInfo[i].nCode1 = c1;
            rel.m_EdgeInfo[i].nCode2 = c2;
            changed = true;
        }
    }
}

// Gives every edge of side A in the edge's ring the codes of the given edge.
static void SpreadRingCodes(CCalcPolyRelation& rel, const tagEDGEINFO& from)
{
    for (int i = 0; i < static_cast<int>(rel.m_EdgeInfo.GetSize()); ++i) {
        tagEDGEINFO& e = rel.m_EdgeInfo[i];
        if (e.nSide != SIDE_A || e.nRing != from.nRing)
            continue;
        e.nCode1 = from.nCode1;
        e.nCode2 = from.nCode2;
    }
}

// Undecided edges still without codes walk back along their ring of A: a
// neighbour resolved from its own neighbours lends its codes; a ring made of
// undecided edges only coincides all round with a ring of B. The walk is
// bounded by the table size, so it ends even on chains that do not close.
static void ResolveAlongRing(CCalcPolyRelation& rel)
{
    const int nEdges = static_cast<int>(rel.m_EdgeInfo.GetSize());
    for (int i = 0; i < nEdges; ++i) {
        const tagEDGEINFO e = rel.m_EdgeInfo[i];
        if (e.nUndecided != 1 || e.nCode1 != -1 || e.nStart < 0)
            continue;
        tagEDGEINFO x = e;
        for (int step = 0; step <= nEdges; ++step) {
            tagEDGEINFO p = MakeEdge(-1, -1, -1, -1);
            const int decided = rel.GetPrevEdgeInfo(p, x, SIDE_A);
            if (SameEdge(p, e)) {
                rel.GetSameRingLRCode(x);
                SpreadRingCodes(rel, x);
                break;
            }
            if (decided || p.nSide != SIDE_A)
                break;
            if (p.nCode1 != -1) {
                rel.m_EdgeInfo[i].nCode1 = p.nCode1;
                rel.m_EdgeInfo[i].nCode2 = p.nCode2;
                break;
            }
            x = p;
        }
    }
}

int CCalcPolyRelation::SetEdgeAttr()
{
    const int nA = m_RingA.GetRingNumbers();
    const int nB = m_RingB.GetRingNumbers();
    m_EdgeInfo.RemoveAll();
    m_EdgeInfo.SetSize(0, 2 * m_Insects.GetSizes() + nA + nB);

    for (int r = 0; r < nA; ++r)
        AddRingEdges(*this, SIDE_A, r);
    if (m_nCloseStatus != 1)
        return 1;
    for (int r = 0; r < nB; ++r)
        AddRingEdges(*this, SIDE_B, r);

    ResolveFromNeighbours(*this);
    ResolveAlongRing(*this);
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
    const int ringA = rec.nRing[SIDE_A];
    const int ringB = rec.nRing[SIDE_B];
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
        const CDWordArray& map = *maps[e.nSide == SIDE_A ? 0 : 1];
        if (e.nRing >= 0 && e.nRing < IndexCount(map))
            e.nRing = IndexAt(map, e.nRing);
    }

    m_RingA.RemoveAll();
    m_RingA.Add(m_MapRingA);
    m_RingB.RemoveAll();
    m_RingB.Add(m_MapRingB);
}
