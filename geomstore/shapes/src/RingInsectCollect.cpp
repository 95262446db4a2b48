// Crossing records of one relation run and their per-ring chains.
#include "FigureDistance.h"
#include "RelationEdges.h"

#include <classlib/ThreadScratch.h>
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const double kCrossingParaTol = 1e-5;
// Crossings this close in both coordinates are one node of the walks: the
// kernel reports curves that touch as clusters of crossings about 1e-5 apart.
const double kNodeTol = 1e-4;
// Curves of one kind that keep this close to each other run along each
// other.
const double kRunAlongTol = 1e-5;
// Records of one crossing lie within this many node tolerances of each
// other along both rings.
const double kNearAlong = 4;

tagRINGINSECT ZeroRecord()
{
    tagRINGINSECT rec = {};
    return rec;
}

// The end of one figure and the start of the one that follows it on the ring
// are the same place.
bool IsFigureJoint(const tagRINGINSECT& atEnd, const tagRINGINSECT& atStart, int nSide)
{
    if (std::fabs(atStart.dPara[nSide]) >= kCrossingParaTol ||
        std::fabs(atEnd.dPara[nSide] - 1.0) > kCrossingParaTol)
        return false;
    if (atEnd.nFigureNum[nSide] <= 0)
        return false;
    return (atEnd.nFigure[nSide] + 1) % atEnd.nFigureNum[nSide] == atStart.nFigure[nSide];
}

bool IsSamePosition(const tagRINGINSECT& a, const tagRINGINSECT& b, int nSide)
{
    if (a.nFigure[nSide] == b.nFigure[nSide] && std::fabs(a.dPara[nSide] - b.dPara[nSide]) < kCrossingParaTol)
        return true;
    return IsFigureJoint(a, b, nSide) || IsFigureJoint(b, a, nSide);
}

// How far apart two positions lie along a ring, when they lie on the same
// figure or on two that follow each other; very far otherwise. Without the
// ring's figures at hand, a figure counts as a unit long.
double GapAlongRing(const CRingInsectCollect& insects, const tagRINGINSECT& a, const tagRINGINSECT& b, int nSide)
{
    const CRingArray* rings = insects.m_pRings[nSide];
    auto extent = [&](int nFigure) {
        const int ring = a.nRing[nSide];
        if (rings == nullptr || ring < 0 || ring >= rings->GetRingNumbers() || nFigure < 0 ||
            nFigure >= rings->GetRingFigureNumber(ring))
            return 1.0;
        return FigureExtent(rings->GetFigure(ring, nFigure));
    };
    const int fa = a.nFigure[nSide];
    const int fb = b.nFigure[nSide];
    if (fa == fb)
        return std::fabs(a.dPara[nSide] - b.dPara[nSide]) * extent(fa);
    const int n = a.nFigureNum[nSide];
    if (n > 0 && (fa + 1) % n == fb)
        return (1 - a.dPara[nSide]) * extent(fa) + b.dPara[nSide] * extent(fb);
    if (n > 0 && (fb + 1) % n == fa)
        return (1 - b.dPara[nSide]) * extent(fb) + a.dPara[nSide] * extent(fa);
    return 1e300;
}

// Two records at one point are one crossing only where they lie close
// along both rings: where a path runs back along itself, or a ring passes
// a point of the other set twice, the two passes cross the other ring at
// one point and one place of it, but far apart along their own.
bool IsNearAlongRings(const CRingInsectCollect& insects, const tagRINGINSECT& a, const tagRINGINSECT& b, double tol)
{
    return GapAlongRing(insects, a, b, 0) <= kNearAlong * tol && GapAlongRing(insects, a, b, 1) <= kNearAlong * tol;
}

bool IsNodeNear(const CDPoint& a, const CDPoint& b, double tol)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

// Crossings of small rings are one node only within a share of their size.
double NodeTolOf(const CRingInsectCollect& insects, const tagRINGINSECT& a, const tagRINGINSECT& b)
{
    return ScaledTol(kNodeTol, std::min(CrossingSize(insects, a), CrossingSize(insects, b)));
}

// The same crossing found through two figure pairs may come with points a
// little apart, and is told by its position on a ring. Along a long figure
// the parameter tolerance spans more than a node, so positions that close
// are one crossing only where the points are too. One point is not enough:
// a ring that crosses itself passes its crossing twice, and where both sets
// hold that ring, each pass of A crosses the other pass of B there, and
// every pass must be cut at it.
bool IsDuplicate(const CRingInsectCollect& insects, const tagRINGINSECT& stored, const tagRINGINSECT& rec)
{
    if (stored.nRing[0] != rec.nRing[0] || stored.nRing[1] != rec.nRing[1])
        return false;
    const double tol = NodeTolOf(insects, stored, rec);
    if (!IsNodeNear(stored.pt, rec.pt, tol) || !IsNearAlongRings(insects, stored, rec, tol))
        return false;
    return IsSamePosition(stored, rec, 0) || IsSamePosition(stored, rec, 1);
}

// True when c lies at or after rec along the ring on that side.
bool IsAtOrAfter(const tagRINGINSECT& c, const tagRINGINSECT& rec, int nSide)
{
    if (c.nFigure[nSide] != rec.nFigure[nSide])
        return c.nFigure[nSide] > rec.nFigure[nSide];
    return c.dPara[nSide] - rec.dPara[nSide] >= 0.0;
}

// Position of a crossing point on one figure, snapped to the figure's ends.
void SetPosition(tagRINGINSECT& rec, int nSide, tagFIGURE& figure)
{
    rec.nAtStart[nSide] = 0;
    rec.nAtEnd[nSide] = 0;
    if (rec.pt == figure.p0) {
        rec.dPara[nSide] = 0.0;
        rec.nAtStart[nSide] = 1;
        return;
    }
    if (rec.pt == figure.p3) {
        rec.dPara[nSide] = 1.0;
        rec.nAtEnd[nSide] = 1;
        return;
    }
    rec.dPara[nSide] = GetFigurePara(figure, rec.pt);
}

// A Bezier keeps within the larger distance of its inner control points from
// its chord: a point farther from the chord than that is not near it.
bool IsBeyondBezierBand(const CDPoint& pt, const tagFIGURE& bezier)
{
    const double band =
        std::max(DistToSegment(bezier.p1, bezier.p0, bezier.p3), DistToSegment(bezier.p2, bezier.p0, bezier.p3));
    return DistToSegment(pt, bezier.p0, bezier.p3) > band + kRunAlongTol;
}

bool IsNearFigure(CDPoint pt, tagFIGURE& figure)
{
    CDRect box = GetQuickOutRect(figure);
    box.NormalizeRect();
    if (pt.x < box.left - kRunAlongTol || pt.x > box.right + kRunAlongTol || pt.y < box.top - kRunAlongTol ||
        pt.y > box.bottom + kRunAlongTol)
        return false;
    if (figure.nType == FIGURE_BEZIER && IsBeyondBezierBand(pt, figure))
        return false;
    return GetDistToFigureExact(pt, figure) < kRunAlongTol;
}

// Curves of one kind can run along each other; lines that do are answered
// by the kernel with the ends of their common stretch. Arcs that do give the
// kernel no crossing at all; Beziers give it at least the two ends, where an
// end of one lies on the other, besides stray points between.
bool MayRunAlong(const tagFIGURE& a, const tagFIGURE& b, INT_PTR nKernelPoints)
{
    const bool arcA = a.nType == FIGURE_ARC || a.nType == FIGURE_ELLIPSE;
    const bool arcB = b.nType == FIGURE_ARC || b.nType == FIGURE_ELLIPSE;
    if (arcA && arcB)
        return true;
    return a.nType == FIGURE_BEZIER && b.nType == FIGURE_BEZIER && nKernelPoints >= 2;
}

// The part of a between two of its points keeps close to b: at its quarter
// points.
bool StretchRunsAlong(tagFIGURE a, CDPoint from, CDPoint to, tagFIGURE& b)
{
    const double ta = GetFigurePara(a, from);
    const double tb = GetFigurePara(a, to);
    for (double f : {0.25, 0.5, 0.75}) {
        tagFIGURE part = a;
        if (!GetPartFig(part, ta, ta + (tb - ta) * f))
            return false;
        if (!IsNearFigure(part.p3, b))
            return false;
    }
    return true;
}

// Where two curves run along each other the kernel finds no crossing (arcs
// of one ellipse) or stray points inside the common stretch (Beziers): the
// stretches' ends, each an end of one figure lying on the other, are what
// cuts both rings into pieces that match. Returns their number, 0 when the
// figures share no stretch.
int CommonStretchEnds(tagFIGURE& figA, tagFIGURE& figB, CDPoint* ends)
{
    const CDPoint own[4] = {figA.p0, figA.p3, figB.p0, figB.p3};
    int n = 0;
    // A common stretch has two ends: the search stops once too few points
    // are left to give them.
    for (int i = 0; i < 4 && n + (4 - i) >= 2; ++i) {
        tagFIGURE& other = i < 2 ? figB : figA;
        if (std::find(ends, ends + n, own[i]) != ends + n || !IsNearFigure(own[i], other))
            continue;
        ends[n++] = own[i];
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (StretchRunsAlong(figA, ends[i], ends[j], figB))
                return n;
    return 0;
}

// A line, or an arc of a circle: its centre is its focus.
bool IsLineOrCircle(const tagFIGURE& f)
{
    if (f.nType == FIGURE_LINE)
        return true;
    return (f.nType == FIGURE_ARC || f.nType == FIGURE_ELLIPSE) && f.p1 == f.p2;
}

// The points where a line and a circle, or two circles, cross, each
// crossing more than the node tolerance from the other: 0 where they miss
// or only touch, else 2. Worked from the distance between them rather than
// by the kernel, which takes curves within its tolerance of touching for
// touching and answers with one point: a line 5e-5 inside a circle of
// radius 20 cuts it along 0.09.
int CrossingsOfRoundCurves(const tagFIGURE& a, const tagFIGURE& b, double nodeTol, CDPoint* pts)
{
    const tagFIGURE& circle = a.nType == FIGURE_LINE ? b : a;
    const tagFIGURE& other = a.nType == FIGURE_LINE ? a : b;
    const CDPoint c = circle.p1;
    const double r = (circle.p0 - c).GetLength();
    CDPoint base;
    CDPoint across;
    double half = 0;
    if (other.nType == FIGURE_LINE) {
        const CDPoint d = other.p3 - other.p0;
        across = d / d.GetLength();
        base = other.p0 + across * ((c - other.p0).x * across.x + (c - other.p0).y * across.y);
        const double dist = (c - base).GetLength();
        if (dist >= r)
            return 0;
        half = std::sqrt((r - dist) * (r + dist));
    } else {
        const CDPoint c2 = other.p1;
        const double r2 = (other.p0 - c2).GetLength();
        const double dist = (c2 - c).GetLength();
        if (dist >= r + r2 || dist <= std::fabs(r - r2))
            return 0;
        const double along = (r * r - r2 * r2 + dist * dist) / (2 * dist);
        base = c + (c2 - c) * (along / dist);
        across = CDPoint(c.y - c2.y, c2.x - c.x) / dist;
        half = std::sqrt(std::max(0.0, (r - along) * (r + along)));
    }
    if (half < nodeTol)
        return 0;
    pts[0] = base - across * half;
    pts[1] = base + across * half;
    return 2;
}

// Two round figures that the kernel meets in one point, where it finds them
// touching: the points where they really cross, if any, take its place. A
// touch is no crossing, neither ring passing to the other side of the other
// there; filed as one, it would leave the ring pair an odd number of
// crossings, and the pieces beyond it the regions of the wrong side.
void ReplaceTouchOfRoundFigures(tagFIGURE& a, tagFIGURE& b, double nodeTol,
                                 CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& points)
{
    if (points.GetSize() != 1 || (a.nType == FIGURE_LINE && b.nType == FIGURE_LINE) || !IsLineOrCircle(a) ||
        !IsLineOrCircle(b))
        return;
    points.RemoveAll();
    CDPoint crossings[2];
    const int n = CrossingsOfRoundCurves(a, b, nodeTol, crossings);
    for (int i = 0; i < n; ++i) {
        if (GetDistToFigureExact(crossings[i], a) < kRunAlongTol && GetDistToFigureExact(crossings[i], b) < kRunAlongTol)
            points.Add(tagINTERSECTPOINT{crossings[i], 3, 0, 0.0});
    }
}

// The signed distance of p from the line through the figure's ends.
double SideOfLine(const CDPoint& p, const tagFIGURE& line)
{
    const CDPoint d = line.p3 - line.p0;
    return (d.x * (p.y - line.p0.y) - d.y * (p.x - line.p0.x)) / d.GetLength();
}

// Two lines at an angle below the kernel's tolerance are parallel to it and
// meet nowhere, however far their ends lie to either side of each other:
// near copies of a side turned a hair cross like that. Where the ends of
// each lie on either side of the other, the lines cross where the distances
// of one line's ends from the other say.
bool CrossingOfShallowLines(const tagFIGURE& a, const tagFIGURE& b, CDPoint& pt)
{
    if (a.nType != FIGURE_LINE || b.nType != FIGURE_LINE || a.p0 == a.p3 || b.p0 == b.p3)
        return false;
    const double a0 = SideOfLine(a.p0, b);
    const double a1 = SideOfLine(a.p3, b);
    const double b0 = SideOfLine(b.p0, a);
    const double b1 = SideOfLine(b.p3, a);
    if (!((a0 < 0 && a1 > 0) || (a0 > 0 && a1 < 0)) || !((b0 < 0 && b1 > 0) || (b0 > 0 && b1 < 0)))
        return false;
    pt = a.p0 + (a.p3 - a.p0) * (a0 / (a0 - a1));
    return true;
}

} // namespace

CRingInsectCollect::CRingInsectCollect()
{
    CTypedCollect<tagRINGINSECT>::Add(ZeroRecord());
}

CRingInsectCollect::CRingInsectCollect(int nBlockBytes) : CTypedCollect<tagRINGINSECT>(nBlockBytes)
{
    CTypedCollect<tagRINGINSECT>::Add(ZeroRecord());
}

CRingInsectCollect::~CRingInsectCollect() = default;

void CRingInsectCollect::SetRingNumbers(int nRingsA, int nRingsB)
{
    const int counts[2] = {nRingsA, nRingsB};
    m_RingSize[0].clear();
    m_RingSize[1].clear();
    m_pRings[0] = nullptr;
    m_pRings[1] = nullptr;
    CTypedCollect<tagRINGINSECT>::RemoveAll();
    CTypedCollect<tagRINGINSECT>::Add(ZeroRecord());
    for (int side = 0; side < 2; ++side) {
        m_FirstIndex[side].RemoveAll();
        m_FirstIndex[side].SetSize(counts[side] > 0 ? counts[side] : 0, 15);
        for (int r = 0; r < counts[side]; ++r)
            m_FirstIndex[side][r] = 0;
    }
}

int CRingInsectCollect::SetRingIPFstIndex(int nSide, int nRing, int nIndex)
{
    m_FirstIndex[nSide][nRing] = static_cast<DWORD>(nIndex);
    return nIndex;
}

int CRingInsectCollect::GetRingIPFstIndex(int nSide, int nRing)
{
    if (nRing < 0 || nRing >= m_FirstIndex[nSide].GetSize())
        return 0;
    return static_cast<int>(m_FirstIndex[nSide][nRing]);
}

int CRingInsectCollect::GetRingIPNextIndex(int nWhich, int, int nIndex)
{
    const tagRINGINSECT& rec = ElementAt(nIndex);
    if (nWhich < 2)
        return rec.nNext[nWhich];
    return rec.nPrev[nWhich - 2];
}

tagRINGINSECT CRingInsectCollect::GetAt(int nIndex) const
{
    return CTypedCollect<tagRINGINSECT>::GetAt(nIndex);
}

tagRINGINSECT CRingInsectCollect::operator[](int nIndex) const
{
    return CTypedCollect<tagRINGINSECT>::GetAt(nIndex);
}

int CRingInsectCollect::SetAt(tagRINGINSECT& rec, int nIndex)
{
    rec.nIndex = nIndex;
    return CTypedCollect<tagRINGINSECT>::SetAt(rec, nIndex);
}

// Only a record of the same ring pair can repeat rec, and every record of
// rec's ring of A lies on that ring's chain, so the chain is all there is to
// compare with.
int CRingInsectCollect::Add(tagRINGINSECT& rec)
{
    const int first = GetRingIPFstIndex(0, rec.nRing[0]);
    const int limit = GetSizes();
    for (int i = first, step = 0; i > 0 && i < limit && step < limit; ++step) {
        const tagRINGINSECT& stored = ElementAt(i);
        if (IsDuplicate(*this, stored, rec))
            return 0;
        i = stored.nNext[0];
        if (i == first)
            break;
    }
    const int newIndex = GetNewPos();
    rec.nIndex = newIndex;
    ResetNewRingPos(0, rec, newIndex);
    ResetNewRingPos(1, rec, newIndex);
    CTypedCollect<tagRINGINSECT>::Add(rec);
    return 1;
}

int CRingInsectCollect::ResetNewRingPos(int nSide, tagRINGINSECT& rec, int nNewIndex)
{
    const int ring = rec.nRing[nSide];
    const int first = GetRingIPFstIndex(nSide, ring);
    if (first == 0) {
        SetRingIPFstIndex(nSide, ring, nNewIndex);
        rec.nIndex = nNewIndex;
        rec.nNext[nSide] = nNewIndex;
        rec.nPrev[nSide] = nNewIndex;
        return 1;
    }
    // Every record is visited at most once, so a damaged chain cannot hold the walk.
    const int limit = GetSizes();
    int length = 1;
    for (int i = ElementAt(first).nNext[nSide]; i != first && length < limit; i = ElementAt(i).nNext[nSide])
        ++length;

    int c = first;
    int step = 0;
    while (step < length && !IsAtOrAfter(ElementAt(c), rec, nSide)) {
        c = ElementAt(c).nNext[nSide];
        ++step;
    }
    if (step == 0)
        SetRingIPFstIndex(nSide, ring, nNewIndex);
    if (step == length)
        c = first;

    const int p = ElementAt(c).nPrev[nSide];
    ElementAt(c).nPrev[nSide] = nNewIndex;
    ElementAt(p).nNext[nSide] = nNewIndex;
    rec.nNext[nSide] = c;
    rec.nPrev[nSide] = p;
    return 1;
}

void CRingInsectCollect::RemoveSingleIP(int nSide, int nRing, int nIndex)
{
    SetRingIPFstIndex(nSide, nRing, 0);
    const int other = 1 - nSide;
    const tagRINGINSECT rec = GetAt(nIndex);
    if (GetRingIPFstIndex(other, rec.nRing[other]) == nIndex)
        SetRingIPFstIndex(other, rec.nRing[other], rec.nNext[other]);
    ElementAt(rec.nPrev[other]).nNext[other] = rec.nNext[other];
    ElementAt(rec.nNext[other]).nPrev[other] = rec.nPrev[other];
}

void CRingInsectCollect::AddStartEndPoint(CDPoint& start, CDPoint& end, int nSide, int nRing, int nFigureCount)
{
    if (GetRingIPFstIndex(nSide, nRing) == 0)
        return;
    tagRINGINSECT head = GetAt(GetRingIPFstIndex(nSide, nRing));
    if (head.pt != start) {
        head.pt = start;
        head.nFigure[nSide] = 0;
        head.dPara[nSide] = 0.0;
        head.nAtStart[nSide] = 1;
        head.nAtEnd[nSide] = 0;
        const int newIndex = GetNewPos();
        head.nIndex = newIndex;
        ResetNewRingPos(0, head, newIndex);
        CTypedCollect<tagRINGINSECT>::Add(head);
    }
    const int first = GetRingIPFstIndex(nSide, nRing);
    tagRINGINSECT tail = GetAt(ElementAt(first).nPrev[nSide]);
    if (tail.pt == end)
        return;
    tail.pt = end;
    tail.nFigure[nSide] = nFigureCount - 1;
    tail.dPara[nSide] = 1.0;
    tail.nAtStart[nSide] = 0;
    tail.nAtEnd[nSide] = 0;
    const int newIndex = GetNewPos();
    tail.nIndex = newIndex;
    ResetNewRingPos(0, tail, newIndex);
    CTypedCollect<tagRINGINSECT>::Add(tail);
}

int CRingInsectCollect::AddInsectPoints(tagFIGURE& figA, tagFIGURE& figB, tagRINGINSECT& tmpl)
{
    struct EndPair {
        CDPoint a;
        CDPoint b;
        double ta;
        double tb;
    };
    const EndPair pairs[4] = {{figA.p0, figB.p0, 0.0, 0.0},
                              {figA.p0, figB.p3, 0.0, 1.0},
                              {figA.p3, figB.p0, 1.0, 0.0},
                              {figA.p3, figB.p3, 1.0, 1.0}};
    CDPoint found[4];
    int nFound = 0;
    int added = 0;
    for (const EndPair& pair : pairs) {
        if (pair.a != pair.b)
            continue;
        tagRINGINSECT rec = tmpl;
        rec.pt = pair.a;
        for (int side = 0; side < 2; ++side) {
            const double t = side == 0 ? pair.ta : pair.tb;
            rec.dPara[side] = t;
            rec.nAtStart[side] = t == 0.0 ? 1 : 0;
            rec.nAtEnd[side] = t == 1.0 ? 1 : 0;
        }
        found[nFound++] = rec.pt;
        added += Add(rec);
    }

    // The test may turn the figure of B round to compare it; B's ring keeps
    // its direction, so only its taking a straight Bezier as a line is kept.
    tagFIGURE sameB = figB;
    const bool same = IsSameFigure(figA, sameB) != 0;
    figB.nType = sameB.nType;
    if (same || figA.p0 == figA.p3 || figB.p0 == figB.p3)
        return added;

    // Asked for every figure pair whose boxes meet: the list keeps its room.
    struct PairPoints;
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& points =
        ThreadObject<CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>, PairPoints>();
    points.RemoveAll();
    GetFigureInsectPoints(figA, figB, points);
    CDPoint stretchEnds[4];
    const int nStretchEnds = MayRunAlong(figA, figB, points.GetSize()) ? CommonStretchEnds(figA, figB, stretchEnds) : 0;
    if (nStretchEnds > 0)
        points.RemoveAll();
    else
        ReplaceTouchOfRoundFigures(figA, figB, ScaledTol(kNodeTol, CrossingSize(*this, tmpl)), points);
    for (int i = 0; i < nStretchEnds; ++i)
        points.Add(tagINTERSECTPOINT{stretchEnds[i], 3, 0, 0.0});
    CDPoint shallow;
    if (points.GetSize() == 0 && CrossingOfShallowLines(figA, figB, shallow))
        points.Add(tagINTERSECTPOINT{shallow, 3, 0, 0.0});
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        if ((points[i].flag & 3) != 3)
            continue;
        bool known = false;
        for (int k = 0; k < nFound && !known; ++k)
            known = found[k] == points[i].pt;
        if (known)
            continue;
        tagRINGINSECT rec = tmpl;
        rec.pt = points[i].pt;
        SetPosition(rec, 0, figA);
        SetPosition(rec, 1, figB);
        added += Add(rec);
    }
    return added;
}

// Records sorted by x; points of one node lie within the node tolerance in
// x, so each record is compared with the few that follow it that closely.
void GetCrossingNodes(CRingInsectCollect& insects, CDWordArray& nodes)
{
    const int count = insects.GetSizes();
    CScratchLease<std::vector<int>> parentLease;
    CScratchLease<std::vector<int>> orderLease;
    std::vector<int>& parent = *parentLease;
    std::vector<int>& order = *orderLease;
    parent.resize(count);
    order.resize(count > 1 ? count - 1 : 0);
    for (int i = 0; i < count; ++i)
        parent[i] = i;
    for (int i = 1; i < count; ++i)
        order[i - 1] = i;
    std::sort(order.begin(), order.end(),
              [&insects](int a, int b) { return insects.ElementAt(a).pt.x < insects.ElementAt(b).pt.x; });
    auto root = [&parent](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (size_t k = 0; k < order.size(); ++k) {
        const CDPoint p = insects.ElementAt(order[k]).pt;
        for (size_t j = k + 1; j < order.size(); ++j) {
            const CDPoint q = insects.ElementAt(order[j]).pt;
            if (q.x - p.x > kNodeTol)
                break;
            const double tol = NodeTolOf(insects, insects.ElementAt(order[k]), insects.ElementAt(order[j]));
            if (q.x - p.x > tol || std::fabs(q.y - p.y) > tol)
                continue;
            const int a = root(order[k]);
            const int b = root(order[j]);
            parent[std::max(a, b)] = std::min(a, b);
        }
    }
    nodes.RemoveAll();
    nodes.SetSize(count);
    for (int i = 0; i < count; ++i)
        nodes[i] = static_cast<DWORD>(root(i));
}

namespace {

// A box that holds a ring's figures, told from their points alone: a
// Bezier's control points, an ellipse's centre with the larger of its
// points' distances and its focal distance on either side, which is more
// than its larger radius. The sizes it gives only shrink tolerances for
// small rings, and never below the ring's own size.
struct SizeBox {
    double left = 1e300;
    double right = -1e300;
    double top = 1e300;
    double bottom = -1e300;

    void AddPoint(const CDPoint& p, double r = 0)
    {
        left = std::min(left, p.x - r);
        right = std::max(right, p.x + r);
        top = std::min(top, p.y - r);
        bottom = std::max(bottom, p.y + r);
    }
    void Add(const tagFIGURE& fig)
    {
        if (fig.nType == FIGURE_ARC || fig.nType == FIGURE_ELLIPSE) {
            const double r = std::max((fig.p0 - fig.p1).GetLength(), (fig.p3 - fig.p1).GetLength()) +
                             (fig.p2 - fig.p1).GetLength();
            AddPoint(fig.p1, r);
            return;
        }
        AddPoint(fig.p0);
        AddPoint(fig.p3);
        if (fig.nType == FIGURE_BEZIER) {
            AddPoint(fig.p1);
            AddPoint(fig.p2);
        }
    }
    double Size() const { return right < left ? 0 : std::max(right - left, bottom - top); }
};

} // namespace

double RingSizeOf(const CRingInsectCollect& insects, int nSide, int nRing)
{
    const std::vector<double>& sizes = insects.m_RingSize[nSide];
    if (nRing < 0 || nRing >= static_cast<int>(sizes.size()))
        return 1e300;
    return sizes[nRing];
}

double CrossingSize(const CRingInsectCollect& insects, const tagRINGINSECT& rec)
{
    return std::min(RingSizeOf(insects, 0, rec.nRing[0]), RingSizeOf(insects, 1, rec.nRing[1]));
}

double EdgeSize(CCalcPolyRelation& rel, const tagEDGEINFO& edge)
{
    double size = RingSizeOf(rel.m_Insects, edge.nSide, edge.nRing);
    for (int rec : {edge.nStart, edge.nEnd})
        if (rec > 0)
            size = std::min(size, CrossingSize(rel.m_Insects, rel.m_Insects.ElementAt(rec)));
    return size;
}

void MeasureRelationRings(CCalcPolyRelation& rel)
{
    CRingArray* sets[2] = {&rel.m_RingA, &rel.m_RingB};
    for (int side = 0; side < 2; ++side) {
        rel.m_Insects.m_pRings[side] = sets[side];
        std::vector<double>& sizes = rel.m_Insects.m_RingSize[side];
        const CRingArray& rings = *sets[side];
        sizes.assign(rings.GetRingNumbers(), 0.0);
        for (int r = 0; r < rings.GetRingNumbers(); ++r) {
            SizeBox box;
            for (int f = 0; f < rings.GetRingFigureNumber(r); ++f)
                box.Add(rings.GetFigure(r, f));
            sizes[r] = box.Size();
        }
    }
}

int CrossingNode(const CCalcPolyRelation& rel, int nRecord)
{
    if (nRecord < 0 || nRecord >= rel.m_CrossingNode.GetSize())
        return nRecord;
    return static_cast<int>(rel.m_CrossingNode[nRecord]);
}

int AddCrossingOnRing(CRingInsectCollect& insects, tagRINGINSECT& rec, int nSide, int nRing, int nFigure,
                      int nFigureCount, tagFIGURE& figure)
{
    rec.nRing[nSide] = nRing;
    rec.nFigure[nSide] = nFigure;
    rec.nFigureNum[nSide] = nFigureCount;
    SetPosition(rec, nSide, figure);
    return insects.Add(rec);
}
