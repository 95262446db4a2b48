// Self-crossings of closed paths and their loops.
#include <geomstore/CrossingLoops.h>

#include "LargeLoops.h"
#include "../../engravepath/src/LineSegments.h"
#include "../../shapes/src/FigureTurn.h"

#include <classlib/ThreadScratch.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/SplineSplineIntersect.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace crossingloops {

const double CROSSING_FLAT_TOL = 0.01;
// A path's crossings (those of every offset chain among them) are searched
// finer: where the offset of a stroke's edge runs into the round cap of its
// tip, or the two sides of a turned-over stretch meet, the pieces cross at
// an angle of a few degrees a hundredth of a millimetre or less from a
// joint, and a flattening within the tolerance above passes that crossing
// by or puts it on the wrong piece; the loops then lose the ring or keep a
// lobe that crosses itself.
const double CHAIN_CROSSING_FLAT_TOL = 0.002;
// The search for a chain whose loops came out folded, which has missed a
// crossing the coarser flattening passed by.
const double FINE_CHAIN_CROSSING_FLAT_TOL = 0.0001;
// A path's own crossings are searched with its curves flattened within this
// share of their size and their neighbours' at most: a hook a few hundredths
// of a millimetre long at a stroke's end crosses the curve that leaves its
// tip within its own size, and only a flattening that keeps the shapes of
// both sees that crossing.
const double CROSSING_FLAT_SHARE = 0.02;
// How near a crossing of two figures may come to their joint and still be
// one.
const double TURN_BACK_JOINT_TOL = 1e-4;
const double LARGE_LOOP_SHARE = 0.01;
// Room for the turning parameters, the two ends and SortAndAddEnds' cap.
const int TURN_PARAM_ROOM = 16;

// One side of a crossing seen from the path.
struct tagCHAINEVENT {
    int nCrossing;
    int nFigure;
    double dPara;
    int nUsed;
};

void AppendSplitFigure(CFigureArray& out, const tagFIGURE& fig, int nSource)
{
    tagFIGURE copy = fig;
    copy.nDirect = nSource;
    out.Add(copy);
}

void AppendBezierAtTurns(CFigureArray& out, const tagFIGURE& fig, int nSource)
{
    CDPoint piece[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
    double params[TURN_PARAM_ROOM] = {};
    const int nCount = SortAndAddEnds(params, GetSplineSpecPoint(params, piece));
    for (int k = 1; k < nCount; ++k) {
        CDPoint part[4];
        GetSplitSpline(part, piece, params[k - 1], params[k]);
        AppendSplitFigure(out, MakeBezierFigure(part[0], part[1], part[2], part[3]), nSource);
    }
}

// Lines are copied and Beziers cut at their turning points; every copy
// carries the number of the figure it comes from. Other kinds are left out.
void SplitPathAtSpecialPoints(CFigureArray& split, const CFigureArray& path)
{
    split.RemoveAll();
    for (int j = 0; j < path.GetSizes(); ++j) {
        const tagFIGURE fig = path.GetAt(j);
        if (fig.nType == FIGURE_LINE)
            AppendSplitFigure(split, fig, j);
        else if (fig.nType == FIGURE_BEZIER)
            AppendBezierAtTurns(split, fig, j);
    }
}

// The flat segments of one path figure, which follow each other, and the
// box round them all.
struct tagSEGMENTRUN {
    int nFirst;
    int nEnd;
    CDRect box;
};

// Two flat segments of the path that run along each other, and the ends of
// the stretch they share.
struct tagOVERLAP {
    int i;
    int j;
    CDPoint a;
    CDPoint b;
};

// The lists a crossing search works in, kept from one path to the next so
// that the offset of a page does not allocate them afresh for every ring.
struct tagCROSSINGSCRATCH {
    CRingArray work;
    CFigureArray split;
    std::vector<tagFIGURE> segs;
    std::vector<CDRect> boxes;
    std::vector<int> order;
    std::vector<tagSEGMENTRUN> runs;
    std::vector<int> nearA;
    std::vector<int> nearB;
    std::vector<std::pair<int, int>> pairs;
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> points;
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> jointPoints;
    std::vector<CDPoint> removed;
    std::vector<tagOVERLAP> overlaps;
    CFigureArray loop;
};

tagCROSSINGSCRATCH& GetCrossingScratch()
{
    VX_THREAD_SCRATCH(scratch, tagCROSSINGSCRATCH);
    return scratch;
}

void CleanPath(CFigureArray& path, CRingArray& work)
{
    for (int pass = 0; pass < 2; ++pass) {
        work.RemoveAll();
        work.AddNewPureRing(path);
        work.GetNoPointRing(path, 0);
    }
}

// Whether two normalized boxes meet, touching included, as IntersectRect
// takes them.
bool BoxesMeet(const CDRect& a, const CDRect& b)
{
    return !(b.left > a.right || a.left > b.right || a.top > b.bottom || a.bottom < b.top);
}

void GetSegmentRuns(tagCROSSINGSCRATCH& scratch)
{
    const std::vector<tagFIGURE>& segs = scratch.segs;
    const std::vector<CDRect>& boxes = scratch.boxes;
    std::vector<tagSEGMENTRUN>& runs = scratch.runs;
    runs.clear();
    const int n = static_cast<int>(segs.size());
    for (int i = 0; i < n; ++i) {
        if (runs.empty() || segs[i].nDirect != segs[runs.back().nFirst].nDirect) {
            const tagSEGMENTRUN run = {i, i + 1, boxes[i]};
            runs.push_back(run);
            continue;
        }
        runs.back().nEnd = i + 1;
        runs.back().box |= boxes[i];
    }
}

// The segments of the run whose boxes meet the other box.
void GetSegmentsMeeting(std::vector<int>& out, const tagSEGMENTRUN& run, const CDRect& other,
                        const std::vector<CDRect>& boxes)
{
    out.clear();
    for (int i = run.nFirst; i < run.nEnd; ++i) {
        if (BoxesMeet(boxes[i], other))
            out.push_back(i);
    }
}

// The pairs of segments of two path figures whose boxes meet.
void AddRunPairs(tagCROSSINGSCRATCH& scratch, const tagSEGMENTRUN& a, const tagSEGMENTRUN& b)
{
    const std::vector<CDRect>& boxes = scratch.boxes;
    const int n = static_cast<int>(scratch.segs.size());
    GetSegmentsMeeting(scratch.nearA, a, b.box, boxes);
    if (scratch.nearA.empty())
        return;
    GetSegmentsMeeting(scratch.nearB, b, a.box, boxes);
    for (int i : scratch.nearA) {
        for (int j : scratch.nearB) {
            const int lo = std::min(i, j);
            const int hi = std::max(i, j);
            if ((lo == 0 && hi == n - 1) || !BoxesMeet(boxes[lo], boxes[hi]))
                continue;
            scratch.pairs.push_back(std::make_pair(lo, hi));
        }
    }
}

// The pairs of flat segments whose boxes meet, in the order of a plain double
// loop over i < j; the pair across the closing point and pairs from one path
// figure are left out. Segments are paired only within pairs of figures
// whose boxes meet: a curve flattened finely gives many segments, and most
// figures of a path meet only their neighbours.
void GetCandidatePairs(tagCROSSINGSCRATCH& scratch)
{
    GetSegmentRuns(scratch);
    const std::vector<tagSEGMENTRUN>& runs = scratch.runs;
    std::vector<int>& order = scratch.order;
    const int m = static_cast<int>(runs.size());
    order.resize(m);
    for (int r = 0; r < m; ++r)
        order[r] = r;
    std::sort(order.begin(), order.end(), [&runs](int a, int b) { return runs[a].box.left < runs[b].box.left; });
    scratch.pairs.clear();
    for (int a = 0; a < m; ++a) {
        const tagSEGMENTRUN& first = runs[order[a]];
        for (int b = a + 1; b < m && runs[order[b]].box.left <= first.box.right; ++b) {
            const tagSEGMENTRUN& second = runs[order[b]];
            if (BoxesMeet(first.box, second.box))
                AddRunPairs(scratch, first, second);
        }
    }
    std::sort(scratch.pairs.begin(), scratch.pairs.end());
}

// Whether the path runs from flat segment s on to segment t through
// vertices that all lie at pt.
bool RunsOnAt(const std::vector<tagFIGURE>& segs, int s, int t, const CDPoint& pt)
{
    const int n = static_cast<int>(segs.size());
    int k = s;
    while (k != t && segs[k].p3 == pt)
        k = (k + 1) % n;
    return k == t;
}

// Whether flat segments s and t are one stretch of the path at pt: the same
// segment, or segments joined only by vertices that lie at pt.
bool IsOneStretchAt(const std::vector<tagFIGURE>& segs, int s, int t, const CDPoint& pt)
{
    return RunsOnAt(segs, s, t, pt) || RunsOnAt(segs, t, s, pt);
}

// Whether the crossing of flat segments i and j at pt was found already: at
// a vertex, from the segment on its other side, whether of one figure or
// across the joint of two. Distinct crossings a hair apart are kept: where
// the path turns back and runs beside itself, a third stretch crosses both
// sides of that narrow wedge within the point tolerance, and dropped as one,
// the crossings lie in an order no closed path has and the loop walk loses
// the outline. Three branches crossing at one point cross pairwise three
// times, and each of those crossings is kept, or the loop walk loses a
// branch.
bool HoldsCrossing(const CRingInsectArray& crossings, const std::vector<tagFIGURE>& segs, const CDPoint& pt, int i,
                   int j)
{
    for (INT_PTR k = 0; k < crossings.GetSize(); ++k) {
        if (!(crossings[k].pt == pt))
            continue;
        const int c = crossings[k].nFigure[0];
        const int d = crossings[k].nFigure[1];
        if ((IsOneStretchAt(segs, i, c, pt) && IsOneStretchAt(segs, j, d, pt)) ||
            (IsOneStretchAt(segs, i, d, pt) && IsOneStretchAt(segs, j, c, pt)))
            return true;
    }
    return false;
}

tagRINGINSECT MakeCrossing(const CDPoint& pt, int i, int j, int n, int nIndex)
{
    tagRINGINSECT rec = {};
    rec.nIndex = nIndex;
    rec.pt = pt;
    rec.nFigure[0] = i;
    rec.nFigure[1] = j;
    rec.nFigureNum[0] = n;
    rec.nFigureNum[1] = n;
    return rec;
}

// Where along the flat segment the point lies: 0 at its start, 1 at its end.
double SegmentPara(const tagFIGURE& seg, const CDPoint& pt)
{
    const CDPoint d = seg.p3 - seg.p0;
    const double len2 = d.x * d.x + d.y * d.y;
    return len2 > 0 ? ((pt.x - seg.p0.x) * d.x + (pt.y - seg.p0.y) * d.y) / len2 : 0.5;
}

// Whether segment a crosses segment b at a point that lies within a.
bool CrossesWithin(tagFIGURE a, tagFIGURE b, CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& points)
{
    points.RemoveAll();
    if (GetFigureInsectPoints(a, b, points) >= 2)
        return false;
    for (INT_PTR k = 0; k < points.GetSize(); ++k) {
        const double t = SegmentPara(a, points[k].pt);
        if ((points[k].flag & 3) == 3 && t >= 0 && t <= 1)
            return true;
    }
    return false;
}

// Where the path passes segment o at a joint of two of its flat segments
// that lies on o but for rounding, and one of the two meets o at a shallow
// angle, the crossing of segment i's line with o's may fall a hair outside
// i, within the crossing tolerance, while the segment across the joint
// crosses o within itself some way off. The path passes o there once:
// counted twice, the crossings lie in an order that no closed path has, and
// the loop walk loses the outline of the whole path.
bool EchoesCrossingAcrossJoint(tagCROSSINGSCRATCH& scratch, int i, int o, const CDPoint& pt)
{
    const std::vector<tagFIGURE>& segs = scratch.segs;
    const int n = static_cast<int>(segs.size());
    const double t = SegmentPara(segs[i], pt);
    if (t >= 0 && t <= 1)
        return false;
    const int k = t < 0 ? (i + n - 1) % n : (i + 1) % n;
    const bool bJoint = t < 0 ? segs[k].p3 == segs[i].p0 : segs[k].p0 == segs[i].p3;
    if (!bJoint || k == o || segs[k].nDirect == segs[o].nDirect)
        return false;
    return CrossesWithin(segs[k], segs[o], scratch.jointPoints);
}

CDPoint UnitVector(const CDPoint& v)
{
    const double len = v.GetLength();
    return len > 0.0 ? CDPoint(v.x / len, v.y / len) : CDPoint(0, 0);
}

// The ends of the stretch that segment s shares with another, first and
// last in s's direction, and the directions in which the path along s
// leaves the stretch there, backwards and forwards: along s itself where
// the stretch ends inside s, along the segment beyond s's end where it ends
// there.
struct tagSTRETCHENDS {
    CDPoint first;
    CDPoint last;
    CDPoint back;
    CDPoint ahead;
};

tagSTRETCHENDS GetStretchEnds(const std::vector<tagFIGURE>& segs, int s, const tagOVERLAP& o)
{
    const int n = static_cast<int>(segs.size());
    const tagFIGURE& seg = segs[s];
    const bool bForward = SegmentPara(seg, o.a) <= SegmentPara(seg, o.b);
    tagSTRETCHENDS ends;
    ends.first = bForward ? o.a : o.b;
    ends.last = bForward ? o.b : o.a;
    const CDPoint along = UnitVector(seg.p3 - seg.p0);
    const tagFIGURE& before = segs[(s + n - 1) % n];
    const tagFIGURE& after = segs[(s + 1) % n];
    ends.back = ends.first == seg.p0 ? UnitVector(before.p0 - before.p3) : along * -1.0;
    ends.ahead = ends.last == seg.p3 ? UnitVector(after.p3 - after.p0) : along;
    return ends;
}

// The angle from one unit direction to another, counter-clockwise, in
// [0, 2 pi).
double TurnBetween(const CDPoint& from, const CDPoint& to)
{
    const double a = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
    return a < 0 ? a + 2 * GEO_PI : a;
}

// Whether the ray `other` from an end of a shared stretch lies on the right
// of a pass that comes in there by `wayIn` and goes out by `wayOut` (rays
// pointing away from that end): in the sector turning clockwise from the
// way out to the way in. -1 where it runs along either, undecided.
int LiesRightOf(const CDPoint& wayOut, const CDPoint& wayIn, const CDPoint& other)
{
    const double parallel = 1e-9;
    const double left = TurnBetween(wayOut, wayIn);
    const double turn = TurnBetween(wayOut, other);
    if (turn < parallel || turn > 2 * GEO_PI - parallel || std::fabs(turn - left) < parallel)
        return -1;
    return turn > left ? 1 : 0;
}

bool IsBesideSegment(int k, int s, int n)
{
    return k == s || k == (s + 1) % n || k == (s + n - 1) % n;
}

// Leaves one crossing of the two passes of the shared stretch at its end
// pt where they cross there, and none where they do not.
void SettleStretchEnd(CRingInsectArray& crossings, const tagOVERLAP& o, const CDPoint& pt, bool bCrosses, int n)
{
    bool bHeld = false;
    for (INT_PTR k = crossings.GetSize(); k-- > 0;) {
        const tagRINGINSECT& rec = crossings[k];
        const int c = rec.nFigure[0];
        const int d = rec.nFigure[1];
        const bool bPasses = (IsBesideSegment(c, o.i, n) && IsBesideSegment(d, o.j, n)) ||
                             (IsBesideSegment(c, o.j, n) && IsBesideSegment(d, o.i, n));
        if (!(rec.pt == pt) || !bPasses)
            continue;
        if (bCrosses && !bHeld)
            bHeld = true;
        else
            crossings.RemoveAt(k);
    }
    if (bCrosses && !bHeld)
        crossings.Add(MakeCrossing(pt, o.i, o.j, n, static_cast<int>(crossings.GetSize())));
}

// Whether the crossing is one of segment s with segment c.
bool IsCrossingOf(const tagRINGINSECT& rec, int s, int c)
{
    return (rec.nFigure[0] == s && rec.nFigure[1] == c) || (rec.nFigure[0] == c && rec.nFigure[1] == s);
}

// The segment that the crossing has besides segment s, or -1.
int OtherSegment(const tagRINGINSECT& rec, int s)
{
    if (rec.nFigure[0] == s)
        return rec.nFigure[1];
    return rec.nFigure[1] == s ? rec.nFigure[0] : -1;
}

// A third stretch of the path that crosses a shared stretch crosses both
// passes at one point, and its two crossings, made one point to the last
// bit, tie along it; the walk takes tied crossings in the order they were
// found. Taken a hair apart as below, the third meets the second pass first
// where it comes from the first's left: that crossing goes first.
void OrderCrossingsAcross(CRingInsectArray& crossings, const std::vector<tagFIGURE>& segs, const tagOVERLAP& o)
{
    const CDPoint u = segs[o.i].p3 - segs[o.i].p0;
    for (INT_PTR p = 0; p < crossings.GetSize(); ++p) {
        const int c = OtherSegment(crossings[p], o.i);
        if (c < 0 || c == o.j)
            continue;
        for (INT_PTR q = 0; q < crossings.GetSize(); ++q) {
            if (!IsCrossingOf(crossings[q], o.j, c) || !(crossings[q].pt == crossings[p].pt))
                continue;
            crossings[q].pt = crossings[p].pt;
            const CDPoint d = segs[c].p3 - segs[c].p0;
            const bool bSecondFirst = u.x * d.y - u.y * d.x < 0;
            if (bSecondFirst != (q < p)) {
                const tagRINGINSECT held = crossings[p];
                crossings[p] = crossings[q];
                crossings[q] = held;
            }
            break;
        }
    }
}

// Where two passes of the path share a stretch, the crossing search met
// each pass's joint at either end of it with the other pass, as crossings
// or not as it happened. Taken a hair apart, the second to the left of the
// first all along the stretch, the passes cross at an end where the second
// comes in or leaves on the first's right, and only there: each end keeps
// one crossing where they cross and none where they touch. Walked through
// both ends as crossings, a loop went on along the pass it came in by, and
// a grown outline whose mitred corners run along one another was lost.
// Where the two run together beyond an end (the stretch goes on past these
// segments) it is left as found.
void ResolveSharedStretches(CRingInsectArray& crossings, tagCROSSINGSCRATCH& scratch)
{
    const std::vector<tagFIGURE>& segs = scratch.segs;
    const int n = static_cast<int>(segs.size());
    for (const tagOVERLAP& o : scratch.overlaps) {
        const tagSTRETCHENDS a = GetStretchEnds(segs, o.i, o);
        const tagSTRETCHENDS b = GetStretchEnds(segs, o.j, o);
        const CDPoint along = UnitVector(a.last - a.first);
        const bool bSameWay = b.first == a.first;
        const int atFirst = LiesRightOf(along, a.back, bSameWay ? b.back : b.ahead);
        const int atLast = LiesRightOf(a.ahead, along * -1.0, bSameWay ? b.ahead : b.back);
        if (atFirst < 0 || atLast < 0)
            continue;
        SettleStretchEnd(crossings, o, a.first, atFirst == 1, n);
        SettleStretchEnd(crossings, o, a.last, atLast == 1, n);
        OrderCrossingsAcross(crossings, segs, o);
    }
    for (INT_PTR k = 0; k < crossings.GetSize(); ++k)
        crossings[k].nIndex = static_cast<int>(k);
}

void CollectSegmentCrossings(CRingInsectArray& crossings, tagCROSSINGSCRATCH& scratch)
{
    std::vector<tagFIGURE>& segs = scratch.segs;
    const int n = static_cast<int>(segs.size());
    scratch.boxes.resize(n);
    for (int i = 0; i < n; ++i)
        scratch.boxes[i] = GetOutRect(segs[i]);
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& points = scratch.points;
    GetCandidatePairs(scratch);
    scratch.overlaps.clear();
    for (const std::pair<int, int>& pr : scratch.pairs) {
        const int i = pr.first;
        const int j = pr.second;
        points.RemoveAll();
        if (GetFigureInsectPoints(segs[i], segs[j], points) >= 2) {
            if (j != i + 1)
                scratch.overlaps.push_back({i, j, points[0].pt, points[1].pt});
            continue;
        }
        for (INT_PTR k = 0; k < points.GetSize(); ++k) {
            const tagINTERSECTPOINT& ip = points[k];
            if ((ip.flag & 3) != 3)
                continue;
            if (j == i + 1 && ip.pt == segs[i].p3)
                continue;
            if (HoldsCrossing(crossings, segs, ip.pt, i, j))
                continue;
            if (EchoesCrossingAcrossJoint(scratch, i, j, ip.pt) || EchoesCrossingAcrossJoint(scratch, j, i, ip.pt))
                continue;
            crossings.Add(MakeCrossing(ip.pt, i, j, n, static_cast<int>(crossings.GetSize())));
        }
    }
    ResolveSharedStretches(crossings, scratch);
}

void MapCrossingToChain(tagRINGINSECT& rec, const std::vector<tagFIGURE>& segs, CFigureArray& path)
{
    for (int side = 0; side < 2; ++side) {
        const int nFigure = segs[rec.nFigure[side]].nDirect;
        tagFIGURE& fig = path.ElementAt(nFigure);
        rec.nFigure[side] = nFigure;
        rec.dPara[side] = GetFigurePara(fig, rec.pt);
        rec.nFigureNum[side] = path.GetSizes();
    }
}

// Whether the point lies at a joint of figure in and the figure after it:
// at in's end, and at its start too when the path has only the two.
bool IsAtJoint(const CDPoint& pt, const tagFIGURE& in, int n)
{
    return (pt - in.p3).GetLength() < TURN_BACK_JOINT_TOL ||
           (n == 2 && (pt - in.p0).GetLength() < TURN_BACK_JOINT_TOL);
}

bool IsCrossingOfPair(const tagRINGINSECT& rec, int a, int b)
{
    const int f0 = rec.nFigure[0];
    const int f1 = rec.nFigure[1];
    return (f0 == a && f1 == b) || (f0 == b && f1 == a);
}

// Removes the crossings of figures k and next, noting where they lay.
void RemoveCrossingsOfPair(CRingInsectArray& crossings, int k, int next, std::vector<CDPoint>& removed)
{
    for (INT_PTR c = crossings.GetSize(); c-- > 0;) {
        if (!IsCrossingOfPair(crossings[c], k, next))
            continue;
        removed.push_back(crossings[c].pt);
        crossings.RemoveAt(c);
    }
}

// Whether path figures a and b are one figure or meet end to end (the path
// closes, so the last meets the first).
bool AreSameOrNeighbours(int a, int b, int n)
{
    const int d = a > b ? a - b : b - a;
    return d <= 1 || d == n - 1;
}

bool HoldsCrossingOfPairNear(const CRingInsectArray& crossings, int a, int b, const CDPoint& pt, double dist)
{
    for (INT_PTR c = 0; c < crossings.GetSize(); ++c) {
        if (IsCrossingOfPair(crossings[c], a, b) && (crossings[c].pt - pt).GetLength() < dist)
            return true;
    }
    return false;
}

// Adds the crossings of path figures a and b that lie within the flattening
// tolerance of pt and are not held yet.
void AddCrossingsOfPairNear(CRingInsectArray& crossings, CFigureArray& path, int a, int b, const CDPoint& pt)
{
    if (AreSameOrNeighbours(a, b, path.GetSizes()))
        return;
    tagFIGURE first = path.GetAt(a);
    tagFIGURE second = path.GetAt(b);
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& points = GetCrossingScratch().jointPoints;
    points.RemoveAll();
    GetFigureInsectPoints(first, second, points);
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        CDPoint at = points[i].pt;
        if ((points[i].flag & 3) != 3 || (at - pt).GetLength() > CROSSING_FLAT_TOL ||
            HoldsCrossingOfPairNear(crossings, a, b, at, CROSSING_FLAT_TOL))
            continue;
        tagRINGINSECT rec = MakeCrossing(at, a, b, path.GetSizes(), static_cast<int>(crossings.GetSize()));
        rec.dPara[0] = GetFigurePara(first, at);
        rec.dPara[1] = GetFigurePara(second, at);
        crossings.Add(rec);
    }
}

bool HasCrossingNear(const CRingInsectArray& crossings, const CDPoint& pt)
{
    for (INT_PTR c = 0; c < crossings.GetSize(); ++c) {
        if ((crossings[c].pt - pt).GetLength() < TURN_BACK_JOINT_TOL)
            return true;
    }
    return false;
}

// Where the path turns back on itself at the joint of figures k and k + 1,
// they may cross a hair from the joint, closer than any flattening of them
// shows: segments that meet at the joint cross nowhere else. Their
// crossings are then asked of the figures themselves, leaving out the joint
// and what lies within the crossing tolerance of it, and replace those the
// flattening found.
void AddTurnBackCrossings(CRingInsectArray& crossings, CFigureArray& path)
{
    const int n = path.GetSizes();
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& points = GetCrossingScratch().points;
    std::vector<CDPoint>& removed = GetCrossingScratch().removed;
    for (int k = 0; k < n && n > 1; ++k) {
        const int next = (k + 1) % n;
        tagFIGURE in = path.GetAt(k);
        tagFIGURE out = path.GetAt(next);
        if (!FiguresTurnBack(in, out))
            continue;
        removed.clear();
        RemoveCrossingsOfPair(crossings, k, next, removed);
        // A figure beside the joint that crosses the other a hair from the
        // joint, closer than the flattening follows it, has that crossing
        // put on the figure across the joint; the two turning figures
        // themselves do not cross there.
        for (const CDPoint& pt : removed) {
            AddCrossingsOfPairNear(crossings, path, (k + n - 1) % n, next, pt);
            AddCrossingsOfPairNear(crossings, path, k, (next + 1) % n, pt);
        }
        points.RemoveAll();
        GetFigureInsectPoints(in, out, points);
        for (INT_PTR i = 0; i < points.GetSize(); ++i) {
            CDPoint pt = points[i].pt;
            if ((points[i].flag & 3) != 3 || IsAtJoint(pt, in, n) || HasCrossingNear(crossings, pt))
                continue;
            tagRINGINSECT rec = MakeCrossing(pt, k, next, n, static_cast<int>(crossings.GetSize()));
            rec.dPara[0] = GetFigurePara(in, pt);
            rec.dPara[1] = GetFigurePara(out, pt);
            crossings.Add(rec);
        }
    }
    for (INT_PTR c = 0; c < crossings.GetSize(); ++c)
        crossings[c].nIndex = static_cast<int>(c);
}

// Chain order: figure number, then parameter; only equal parameters tie,
// as the sides of crossings found at one point do, which keep the order of
// their crossings. Two crossings a hair apart on one figure, as a hook at a
// stroke's end gives, lie in the order their parameters say, however close:
// tied, they were taken in the order they were found, and a walk that ran
// back from the later to the earlier lost the loop of the whole path.
int CompareChainPosition(const tagCHAINEVENT& a, const tagCHAINEVENT& b)
{
    if (a.nFigure != b.nFigure)
        return a.nFigure < b.nFigure ? -1 : 1;
    if (a.dPara == b.dPara)
        return 0;
    return a.dPara < b.dPara ? -1 : 1;
}

std::vector<tagCHAINEVENT> GetSortedEvents(const CRingInsectArray& crossings)
{
    std::vector<tagCHAINEVENT> events;
    events.reserve(2 * crossings.GetSize());
    for (INT_PTR k = 0; k < crossings.GetSize(); ++k) {
        for (int side = 0; side < 2; ++side) {
            const tagCHAINEVENT ev = {static_cast<int>(k), crossings[k].nFigure[side], crossings[k].dPara[side], 0};
            events.push_back(ev);
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const tagCHAINEVENT& a, const tagCHAINEVENT& b) {
        return CompareChainPosition(a, b) < 0;
    });
    return events;
}

// The loop walk over the sorted events: each event starts one stretch of the
// path, from its crossing forward to the next event's crossing.
class CLoopWalker {
public:
    // Loops not wider and higher than the least side are left out.
    CLoopWalker(CRingArray& out, CFigureArray& path, CRingInsectArray& crossings, double minSide)
        : m_out(out), m_path(path), m_crossings(crossings), m_events(GetSortedEvents(crossings)),
          m_partner(m_events.size(), -1), m_startPos(crossings.GetSize(), -1), m_loop(GetCrossingScratch().loop),
          m_minSide(minSide), m_nNextUnused(0)
    {
        std::vector<int> first(crossings.GetSize(), -1);
        for (size_t i = 0; i < m_events.size(); ++i) {
            const int c = m_events[i].nCrossing;
            if (first[c] < 0) {
                first[c] = static_cast<int>(i);
                continue;
            }
            m_partner[i] = first[c];
            m_partner[first[c]] = static_cast<int>(i);
        }
        m_walk.reserve(m_events.size() + 2);
    }

    // Every walk uses up at least one event, so the extraction ends after at
    // most one walk per event.
    void ExtractAll()
    {
        for (int d = FindFirstUnused(); d >= 0; d = FindFirstUnused())
            Walk(d);
    }

private:
    int FindFirstUnused()
    {
        while (m_nNextUnused < static_cast<int>(m_events.size()) && m_events[m_nNextUnused].nUsed)
            ++m_nNextUnused;
        return m_nNextUnused < static_cast<int>(m_events.size()) ? m_nNextUnused : -1;
    }

    void PushStart(int e)
    {
        m_startPos[m_events[e].nCrossing] = static_cast<int>(m_walk.size());
        m_walk.push_back(e);
    }

    // Follows the path from event d, switching branch at every crossing,
    // until it comes back to a crossing it started a stretch at. A walk that
    // finds no branch left gives up its stretches without a loop.
    void Walk(int d)
    {
        const int m = static_cast<int>(m_events.size());
        m_walk.clear();
        PushStart(d);
        bool bClosed = false;
        for (int step = 0; step < m && !bClosed; ++step) {
            const int h = (m_walk.back() + 1) % m;
            m_walk.push_back(h);
            const int nFrom = m_startPos[m_events[h].nCrossing];
            if (nFrom >= 0) {
                AddLoop(nFrom);
                MarkStartsUsed(nFrom);
                bClosed = true;
                continue;
            }
            const int next = NextStretch(h);
            if (next < 0)
                break;
            PushStart(next);
        }
        if (!bClosed)
            MarkStartsUsed(0);
        for (size_t pos = 0; pos < m_walk.size(); pos += 2)
            m_startPos[m_events[m_walk[pos]].nCrossing] = -1;
    }

    // The stretch that goes on from event h: the other branch of its
    // crossing; or, where a loop closed earlier went straight through the
    // crossing along that branch, h's own branch, straight through as well.
    // -1 when neither is left.
    int NextStretch(int h) const
    {
        const int other = m_partner[h];
        if (other >= 0 && !m_events[other].nUsed)
            return other;
        return other >= 0 && !m_events[h].nUsed ? h : -1;
    }

    void AddLoop(int nFrom)
    {
        CFigureArray& loop = m_loop;
        loop.RemoveAll();
        for (size_t pos = nFrom; pos + 1 < m_walk.size(); pos += 2) {
            const tagCHAINEVENT& a = m_events[m_walk[pos]];
            const tagCHAINEVENT& b = m_events[m_walk[pos + 1]];
            CDPoint pa = m_crossings[a.nCrossing].pt;
            CDPoint pb = m_crossings[b.nCrossing].pt;
            m_path.CopyPosPartTo(loop, pa, a.nFigure, a.dPara, pb, b.nFigure, b.dPara);
        }
        const int nLast = loop.GetSizes() - 1;
        if (nLast < 1)
            return;
        const CDRect box = loop.GetOutRect();
        if (IsNarrowerThan(box, m_minSide))
            return;
        loop.ElementAt(0).p0 = loop.GetAt(nLast).p3;
        m_out.AddNewRing(loop);
    }

    void MarkStartsUsed(int nFrom)
    {
        for (size_t pos = nFrom; pos < m_walk.size(); pos += 2)
            m_events[m_walk[pos]].nUsed = 1;
    }

    CRingArray& m_out;
    CFigureArray& m_path;
    CRingInsectArray& m_crossings;
    std::vector<tagCHAINEVENT> m_events;
    std::vector<int> m_partner;
    std::vector<int> m_startPos;
    std::vector<int> m_walk;
    // Each loop is gathered here before it is added.
    CFigureArray& m_loop;
    double m_minSide;
    int m_nNextUnused;
};

} // namespace crossingloops

void crossingloops::AppendLargeLoops(CRingArray& out, CFigureArray& path, CRingInsectArray& crossings, double share)
{
    CRingArray loops;
    GetCloseRing(loops, path, crossings);
    std::vector<double> products(static_cast<size_t>(loops.GetRingNumbers()));
    double largest = 0.0;
    CFigureArray ring;
    for (int r = 0; r < loops.GetRingNumbers(); ++r) {
        loops.GetRing(ring, r);
        const CDRect box = ring.GetOutRect();
        products[static_cast<size_t>(r)] = std::fabs(box.Width() * box.Height());
        largest = std::max(largest, products[static_cast<size_t>(r)]);
    }
    for (int r = 0; r < loops.GetRingNumbers(); ++r) {
        if (products[static_cast<size_t>(r)] < share * largest || loops.GetRingFigureNumber(r) == 0)
            continue;
        loops.GetRing(ring, r);
        out.AddNewRing(ring);
    }
}

void crossingloops::AppendEveryLoop(CRingArray& out, CFigureArray& path, CRingInsectArray& crossings)
{
    CLoopWalker walker(out, path, crossings, GEO_EPS);
    walker.ExtractAll();
}

// sizeShare 0 flattens every curve within the tolerance alone.
static void FindPathCrossings(CRingInsectArray& crossings, CFigureArray& path, double tolerance, double sizeShare)
{
    using namespace crossingloops;
    crossings.RemoveAll();
    tagCROSSINGSCRATCH& scratch = GetCrossingScratch();
    CleanPath(path, scratch.work);
    SplitPathAtSpecialPoints(scratch.split, path);
    path.RemoveAll();
    for (int j = 0; j < scratch.split.GetSizes(); ++j)
        path.Add(scratch.split.GetAt(j));
    GetLineSegments(scratch.segs, path, tolerance, sizeShare);
    if (scratch.segs.empty())
        return;
    CollectSegmentCrossings(crossings, scratch);
    for (INT_PTR k = 0; k < crossings.GetSize(); ++k)
        MapCrossingToChain(crossings[k], scratch.segs, path);
    if (sizeShare > 0)
        AddTurnBackCrossings(crossings, path);
}

void GetFigIntersectRingArray(CRingInsectArray& crossings, CFigureArray& path)
{
    FindPathCrossings(crossings, path, crossingloops::CHAIN_CROSSING_FLAT_TOL, 0.0);
}

void crossingloops::GetFineChainCrossings(CRingInsectArray& crossings, CFigureArray& path)
{
    FindPathCrossings(crossings, path, FINE_CHAIN_CROSSING_FLAT_TOL, 0.0);
}

void crossingloops::GetOwnCrossings(CRingInsectArray& crossings, CFigureArray& path)
{
    FindPathCrossings(crossings, path, CROSSING_FLAT_TOL, CROSSING_FLAT_SHARE);
}

const std::vector<tagFIGURE>& crossingloops::GetSearchedSegments()
{
    return GetCrossingScratch().segs;
}

static void AppendLoopsNotNarrower(CRingArray& out, CFigureArray& path, CRingInsectArray& crossings, double minSide)
{
    if (crossings.GetSize() == 0) {
        if (path.GetSizes() > 1)
            out.AddNewRing(path);
        return;
    }
    crossingloops::CLoopWalker walker(out, path, crossings, minSide);
    walker.ExtractAll();
}

void GetCloseRing(CRingArray& out, CFigureArray& path, CRingInsectArray& crossings)
{
    AppendLoopsNotNarrower(out, path, crossings, crossingloops::MIN_LOOP_SIDE);
}

void crossingloops::AppendOffsetLoops(CRingArray& out, CFigureArray& path, CRingInsectArray& crossings)
{
    AppendLoopsNotNarrower(out, path, crossings, OFFSET_LOOP_MIN_SIDE);
}

int GetEveryOwnLoop(CRingArray& out, CFigureArray& path)
{
    CRingInsectArray crossings;
    crossingloops::GetOwnCrossings(crossings, path);
    if (crossings.GetSize() > 0)
        crossingloops::AppendEveryLoop(out, path, crossings);
    return static_cast<int>(crossings.GetSize());
}

int CheckFigArrayIntersect(CRingArray& out, CFigureArray& path, CFile& report, CString& lineFormat,
                           int bKeepLargeOnly)
{
    using namespace crossingloops;
    CRingInsectArray crossings;
    GetFigIntersectRingArray(crossings, path);
    const int nCrossings = static_cast<int>(crossings.GetSize());
    if (nCrossings == 0) {
        out.AddNewRing(path);
        return 0;
    }
    for (int k = 0; k < nCrossings; ++k) {
        CString line;
        line.Format(lineFormat, crossings[k].pt.x, crossings[k].pt.y);
        report.Write(static_cast<LPCSTR>(line), line.GetLength());
    }
    AppendLargeLoops(out, path, crossings, bKeepLargeOnly ? LARGE_LOOP_SHARE : 0.0);
    return nCrossings;
}
