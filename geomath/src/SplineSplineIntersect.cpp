#include <geomath/SplineSplineIntersect.h>

#include <classlib/ThreadScratch.h>
#include <geomath/BezierPiece.h>
#include <geomath/DRect.h>
#include <geomath/Distance.h>
#include <geomath/GeoConst.h>
#include <geomath/Solvers.h>

#include "KernelUtil.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace geokernel;

namespace {

// Tags of the thread's work lists.
struct PieceCrossings;
struct FoundCrossings;

// Pairs of sub-pieces one monotone pair may examine where the pieces may meet
// more than once, touch or cross at a shallow angle: pieces running along each
// other within the tolerance would otherwise be halved down to 0.00001 over
// their whole length. Half of it is spent depth first, the other half on the
// pairs left over then, largest first. Pairs that cross once at most, steeply,
// may examine as many again of their own.
const int kMaxSubdivisionPairs = 4096;

// The longest list SortAndAddEnds assembles: 0, ten inner values, 1.
const int kMaxIntervalEnds = 12;

// Two pieces whose tangents at a shared end differ by less than this (the sine
// of about 3 degrees) touch there.
const double kTouchAngleSine = 0.05;

// Pieces whose directions stay this far apart (as pseudo-angles, about 0.01 to
// 0.02 radians) cross once at most, and the halving finds the crossing within
// a few hundred pairs; shallower pairs may cost as much as a touch.
const double kSteepMargin = 0.01;

CDRect PointsRect(const CDPoint* p, int count)
{
    CDRect r(p[0], p[0]);
    for (int i = 1; i < count; ++i) {
        r.left = std::min(r.left, p[i].x);
        r.right = std::max(r.right, p[i].x);
        r.top = std::min(r.top, p[i].y);
        r.bottom = std::max(r.bottom, p[i].y);
    }
    return r;
}

CDRect GetSplineCtrlExtent(const CDPoint* piece)
{
    return PointsRect(piece, 4);
}

bool BoxesMeet(const CDRect& a, const CDRect& b)
{
    return b.left <= a.right && a.left <= b.right && b.top <= a.bottom && a.top <= b.bottom;
}

bool HoldsPoint(const PointArray& list, const CDPoint& pt)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i] == pt)
            return true;
    }
    return false;
}

double SegmentDist2(const CDPoint& q, const CDPoint& a, const CDPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0.0))
        return (q.x - a.x) * (q.x - a.x) + (q.y - a.y) * (q.y - a.y);
    return ChordOffset2L2(q, a, dx, dy, len2) / len2;
}

// Whether the piece may come within `reach` of p. The piece lies in the hull of
// its control points, so within w of its chord segment, w being the larger
// distance of an inner control point from that segment; the bound is taken on
// ever smaller halves, which hug the curve ever closer.
bool MayReach(const CDPoint& p, const CDPoint* piece, double reach, int depth)
{
    const double width2 = std::max(SegmentDist2(piece[1], piece[0], piece[3]), SegmentDist2(piece[2], piece[0], piece[3]));
    const double span = reach + std::sqrt(width2);
    if (SegmentDist2(p, piece[0], piece[3]) > span * span)
        return false;
    if (depth == 0)
        return true;
    CDPoint left[4], right[4];
    SplitPieceAt(piece, 0.5, left, right);
    return MayReach(p, left, reach, depth - 1) || MayReach(p, right, reach, depth - 1);
}

// The box of a piece's control points, which holds the piece.
struct ControlBox {
    double minX, maxX, minY, maxY;

    explicit ControlBox(const CDPoint* p)
        : minX(std::min(std::min(p[0].x, p[1].x), std::min(p[2].x, p[3].x))),
          maxX(std::max(std::max(p[0].x, p[1].x), std::max(p[2].x, p[3].x))),
          minY(std::min(std::min(p[0].y, p[1].y), std::min(p[2].y, p[3].y))),
          maxY(std::max(std::max(p[0].y, p[1].y), std::max(p[2].y, p[3].y)))
    {
    }
    bool Misses(const CDPoint& p, double reach) const
    {
        return p.x < minX - reach || p.x > maxX + reach || p.y < minY - reach || p.y > maxY + reach;
    }
};

// Whether pt lies within the tolerance of the piece. The nearest point is
// solved for only where the box and hull bounds leave the answer open; the
// margin covers the rounding of both.
bool NearPiece(const CDPoint& pt, CDPoint* piece, const ControlBox& box)
{
    const double reach = GEO_EPS * 1.001;
    if (box.Misses(pt, reach) || !MayReach(pt, piece, reach, 6))
        return false;
    CDPoint nearest;
    return GetDistPtToSpline(pt, piece, nearest) < GEO_EPS;
}

bool NearPiece(const CDPoint& pt, CDPoint* piece)
{
    return NearPiece(pt, piece, ControlBox(piece));
}

double Coord(const CDPoint& p, int axis)
{
    return axis == 0 ? p.x : p.y;
}

// A piece monotone in x and y, with its power form for the cutting lines.
struct MonotonePiece {
    CDPoint* p;
    CDPoint k[4];

    explicit MonotonePiece(CDPoint* piece) : p(piece) { GetSplinePara(k, piece); }

    CDPoint Point(double t) const { return ((k[0] * t + k[1]) * t + k[2]) * t + k[3]; }
    CDPoint Tangent(double t) const { return (k[0] * (3.0 * t) + k[1] * 2.0) * t + k[2]; }

    // The parameter where the coordinate reaches c, searched from `guess` by
    // Newton steps kept inside a shrinking bracket; -1 when the piece does not
    // reach c. The piece is monotone, so it reaches c once at most.
    double ParamAt(int axis, double c, double guess) const
    {
        const double fLo = Coord(p[0], axis) - c;
        const double fHi = Coord(p[3], axis) - c;
        if (fLo == 0.0)
            return 0.0;
        if (fHi == 0.0)
            return 1.0;
        if ((fLo < 0.0) == (fHi < 0.0) || std::isnan(fLo) || std::isnan(fHi))
            return -1.0;
        const double a = Coord(k[0], axis), b = Coord(k[1], axis), d = Coord(k[2], axis), e = Coord(k[3], axis) - c;
        const bool rising = fLo < 0.0;
        double lo = 0.0, hi = 1.0;
        double t = (guess > lo && guess < hi) ? guess : 0.5;
        for (int iteration = 0; iteration < 100; ++iteration) {
            const double f = ((a * t + b) * t + d) * t + e;
            if (f == 0.0)
                return t;
            if ((f < 0.0) == rising)
                lo = t;
            else
                hi = t;
            const double step = f / ((3.0 * a * t + 2.0 * b) * t + d);
            double next = t - step;
            if (!(next > lo && next < hi))
                next = (lo + hi) / 2.0;
            // Converging quadratically, a step this small leaves an error far below
            // what the halving can tell apart.
            else if (std::fabs(step) <= 1e-7)
                return next;
            if (next == lo || next == hi)
                return next;
            t = next;
        }
        return t;
    }
};

// Sub-interval of one piece still to be examined: its end points and parameters.
struct Span {
    CDPoint p0, p1;
    double t0, t1;
};

struct SpanPair {
    Span a, b;
    // Set once the pieces are known to cross once at most, and steeply (see
    // Steep); halves of a steep pair are steep.
    bool steep;
};

// Where the piece crosses the line x = c (axis 0) or y = c (axis 1), as the
// crossing on the whole piece: its start or end when these lie within the
// tolerance of the line, else the point of the parameter found. `found` is
// false when the piece does not reach the line.
struct Crossing {
    CDPoint pt;
    double t;
    bool found;
};

// An end of the piece within the tolerance of the line is the crossing only
// where the piece meets the line there: a piece that comes in along the line
// reaches it far from that end.
Crossing GetSplineCrossAtAxis(const MonotonePiece& piece, const Span& span, int axis, double c)
{
    // A rectangle edge is often the span's own end.
    const double c0 = Coord(span.p0, axis), c1 = Coord(span.p1, axis);
    if (c == c0)
        return {span.p0, span.t0, true};
    if (c == c1)
        return {span.p1, span.t1, true};
    const bool nearStart = std::fabs(Coord(piece.p[0], axis) - c) < GEO_EPS;
    const bool nearEnd = std::fabs(Coord(piece.p[3], axis) - c) < GEO_EPS;
    // The span runs across the line; along it the piece is all but straight.
    const double guess = c1 != c0 ? span.t0 + (c - c0) / (c1 - c0) * (span.t1 - span.t0) : span.t0;
    const double t = piece.ParamAt(axis, c, guess);
    if (t < 0.0) {
        if (nearStart)
            return {piece.p[0], 0.0, true};
        if (nearEnd)
            return {piece.p[3], 1.0, true};
        return {CDPoint(), 0.0, false};
    }
    CDPoint pt = piece.Point(t);
    if (axis == 0)
        pt.x = c;
    else
        pt.y = c;
    if (nearStart && pt == piece.p[0])
        return {piece.p[0], 0.0, true};
    if (nearEnd && pt == piece.p[3])
        return {piece.p[3], 1.0, true};
    return {pt, t, true};
}

// Cuts the overlap rectangle in half across its longer side and pushes the
// two halves of both pieces, the second half on top. A piece that misses a
// cutting line through rounding is cut at the rectangle's centre and at the
// middle of its span there.
void PushHalves(std::vector<SpanPair>& stack, const MonotonePiece& A, const MonotonePiece& B, const SpanPair& pair,
                const CDRect& r)
{
    const bool horizontal = r.bottom - r.top >= r.right - r.left;
    const int axis = horizontal ? 1 : 0;
    const double lines[3] = {horizontal ? r.top : r.left, horizontal ? (r.top + r.bottom) / 2.0 : (r.left + r.right) / 2.0,
                             horizontal ? r.bottom : r.right};
    const CDPoint centre((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    Span halves[2][2];
    const MonotonePiece* pieces[2] = {&A, &B};
    const Span* spans[2] = {&pair.a, &pair.b};
    for (int which = 0; which < 2; ++which) {
        const Span& span = *spans[which];
        const double fallback[3] = {span.t0, (span.t0 + span.t1) / 2.0, span.t1};
        CDPoint pts[3];
        double params[3];
        for (int k = 0; k < 3; ++k) {
            const Crossing x = GetSplineCrossAtAxis(*pieces[which], span, axis, lines[k]);
            pts[k] = x.found ? x.pt : centre;
            params[k] = x.found ? x.t : fallback[k];
        }
        halves[0][which] = {pts[0], pts[1], params[0], params[1]};
        halves[1][which] = {pts[1], pts[2], params[1], params[2]};
    }
    stack.push_back({halves[0][0], halves[0][1], pair.steep});
    stack.push_back({halves[1][0], halves[1][1], pair.steep});
}

bool IsAxisStraight(CDPoint* p)
{
    return (std::fabs(p[0].x - p[3].x) <= GEO_EPS || std::fabs(p[0].y - p[3].y) <= GEO_EPS) && SplineIsLine(p);
}

bool EndsCoincide(const CDPoint* p)
{
    return std::fabs(p[0].x - p[3].x) < GEO_EPS && std::fabs(p[0].y - p[3].y) < GEO_EPS;
}

// Solves directly when one piece is straight; appends the points on both pieces.
int AddStraightCrossings(PointArray& out, CDPoint* a, bool aStraight, CDPoint* b, bool bStraight)
{
    InterArray records;
    if (aStraight && bStraight)
        GetPointsofLineLineIntersect(records, a[0], a[3], b[0], b[3]);
    else if (aStraight)
        GetPointsofLineSplineIntersect(records, a[0], a[3], b);
    else
        GetPointsofLineSplineIntersect(records, b[0], b[3], a);
    int added = 0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        // A touching mark does not make a common point less common.
        if ((records[i].flag & 3) == 3) {
            out.Add(records[i].pt);
            ++added;
        }
    }
    return added;
}

// The direction of a vector as a pseudo-angle in [0, 4): it grows with the
// angle, a quarter turn a unit, without trigonometry.
double VectorDirection(double dx, double dy)
{
    if (dy >= 0.0)
        return dx >= 0.0 ? dy / (dx + dy) : 1.0 - dx / (dy - dx);
    return dx < 0.0 ? 2.0 - dy / (-dx - dy) : 3.0 + dx / (dx - dy);
}

// The directions of a piece's control legs as an arc [start, start + width]
// of lines (pseudo-angles modulo 2, half a turn): the tangents of the piece,
// and the chords between its points, run within it. False when the legs have
// no direction or spread over half a turn or more.
bool LegArc(const CDPoint* p, double& start, double& width)
{
    double angles[3];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const double dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
        if (dx == 0.0 && dy == 0.0)
            continue;
        angles[n++] = VectorDirection(dx, dy);
    }
    if (n == 0)
        return false;
    for (int i = 1; i < n; ++i) {
        for (int j = i; j > 0 && angles[j] < angles[j - 1]; --j)
            std::swap(angles[j], angles[j - 1]);
    }
    // The legs span the whole turn but its widest gap between neighbouring directions.
    double gap = angles[0] + 4.0 - angles[n - 1];
    start = angles[0];
    for (int i = 1; i < n; ++i) {
        if (angles[i] - angles[i - 1] > gap) {
            gap = angles[i] - angles[i - 1];
            start = angles[i];
        }
    }
    width = 4.0 - gap;
    if (!(width < 2.0))
        return false;
    if (start >= 2.0)
        start -= 2.0;
    return true;
}

// Whether the legs of g and of e run in directions at least kSteepMargin apart:
// the chord between two common points of the pieces, and a common tangent,
// would be a direction of both, so the pieces then cross once at most.
bool Steep(const CDPoint* g, const CDPoint* e)
{
    double gStart, gWidth, eStart, eWidth;
    if (!LegArc(g, gStart, gWidth) || !LegArc(e, eStart, eWidth))
        return false;
    auto ahead = [](double from, double to) { return to >= from ? to - from : to - from + 2.0; };
    return ahead(gStart, eStart) >= gWidth + kSteepMargin && ahead(eStart, gStart) >= eWidth + kSteepMargin;
}

// Whether the pieces are tangent at pt, an end of A that lies on B.
bool TangentAt(const MonotonePiece& A, double tA, const MonotonePiece& B, const CDPoint& pt)
{
    double tB = 0.0;
    if (pt == B.p[3]) {
        tB = 1.0;
    } else if (!(pt == B.p[0])) {
        const int axis = std::fabs(B.p[3].x - B.p[0].x) >= std::fabs(B.p[3].y - B.p[0].y) ? 0 : 1;
        tB = B.ParamAt(axis, Coord(pt, axis), 0.5);
        if (tB < 0.0)
            return true;
    }
    CDPoint u = A.Tangent(tA), v = B.Tangent(tB);
    const double lu = u.GetLength(), lv = v.GetLength();
    if (!(lu > 0.0 && lv > 0.0))
        return true;
    return std::fabs(Cross(u, v)) < kTouchAngleSine * lu * lv;
}

// The pair's ends that lie on the other piece are common points. They end the
// pair where the pieces touch there or the pair is steep. Where the pieces
// cross there the pair may hold more crossings, whether the ends are those of
// the whole pieces or a cutting line ran through a crossing (as it does beside
// a piece's end where the piece runs along the line), and its halves are
// examined until they are steep.
bool AddTouchingEnds(PointArray& out, const MonotonePiece& A, const MonotonePiece& B, const SpanPair& pair,
                     CDPoint* g, CDPoint* e)
{
    bool added = false;
    bool crossingEnds = true;
    auto probe = [&](CDPoint& pt, CDPoint* other, const ControlBox& box, const MonotonePiece& own,
                     const MonotonePiece& across, double t) {
        if (!NearPiece(pt, other, box))
            return;
        out.Add(pt);
        added = true;
        if (TangentAt(own, t, across, pt))
            crossingEnds = false;
    };
    const double aLo = std::min(pair.a.t0, pair.a.t1), aHi = std::max(pair.a.t0, pair.a.t1);
    const double bLo = std::min(pair.b.t0, pair.b.t1), bHi = std::max(pair.b.t0, pair.b.t1);
    const ControlBox gBox(g), eBox(e);
    probe(g[0], e, eBox, A, B, aLo);
    probe(g[3], e, eBox, A, B, aHi);
    probe(e[0], g, gBox, B, A, bLo);
    probe(e[3], g, gBox, B, A, bHi);
    return added && (!crossingEnds || pair.steep || Steep(g, e));
}

bool ExamineInFull(PointArray& out, const MonotonePiece& A, const MonotonePiece& B, const SpanPair& pair, CDPoint* g,
                   CDPoint* e)
{
    if (AddTouchingEnds(out, A, B, pair, g, e))
        return true;
    if (EndsCoincide(g) || EndsCoincide(e))
        return false;
    bool gStraight = IsAxisStraight(g);
    bool eStraight = IsAxisStraight(e);
    if (!gStraight && !eStraight)
        return false;
    return AddStraightCrossings(out, g, gStraight, e, eStraight) > 0;
}

// Larger pairs first among those left over when the budget ran out.
double PairSize(const SpanPair& pair)
{
    return std::max(std::max(std::fabs(pair.a.p1.x - pair.a.p0.x), std::fabs(pair.a.p1.y - pair.a.p0.y)),
                    std::max(std::fabs(pair.b.p1.x - pair.b.p0.x), std::fabs(pair.b.p1.y - pair.b.p0.y)));
}

bool SmallerPair(const SpanPair& x, const SpanPair& y)
{
    return PairSize(x) < PairSize(y);
}

// Work lists shared by the monotone pairs of one call.
struct SubdivisionLists {
    std::vector<SpanPair> stack;
    std::vector<SpanPair> deferred;
};

// The overlap of the boxes spanned by the two spans' end points (a monotone
// sub-piece lies in that box); false when they do not meet.
bool SpanOverlap(const SpanPair& pair, CDRect& r)
{
    r.left = std::max(std::min(pair.a.p0.x, pair.a.p1.x), std::min(pair.b.p0.x, pair.b.p1.x));
    r.right = std::min(std::max(pair.a.p0.x, pair.a.p1.x), std::max(pair.b.p0.x, pair.b.p1.x));
    r.top = std::max(std::min(pair.a.p0.y, pair.a.p1.y), std::min(pair.b.p0.y, pair.b.p1.y));
    r.bottom = std::min(std::max(pair.a.p0.y, pair.a.p1.y), std::max(pair.b.p0.y, pair.b.p1.y));
    return r.left <= r.right && r.top <= r.bottom;
}

// Examines one pair: its common ends and straight pieces (given the sub-pieces
// g and e, which only pairs spanning 0.00001 of the parameter or more are),
// then the overlap of its boxes, which is either a found point or halved into
// two new pairs.
void ExaminePair(PointArray& out, const MonotonePiece& A, const MonotonePiece& B, const SpanPair& pair, CDPoint* g,
                 CDPoint* e, std::vector<SpanPair>& stack)
{
    if (g && ExamineInFull(out, A, B, pair, g, e))
        return;
    CDRect r;
    if (!SpanOverlap(pair, r))
        return;
    if (r.right - r.left < GEO_EPS && r.bottom - r.top < GEO_EPS) {
        out.Add(CDPoint((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0));
        return;
    }
    PushHalves(stack, A, B, pair, r);
}

int GetMonotoneSplinesInterPoints(PointArray& out, CDPoint* pa, CDPoint* pb, SubdivisionLists& lists)
{
    if (pa[0] == pb[0] || NearPiece(pa[0], pb))
        out.Add(pa[0]);
    if (pb[3] == pa[0] || NearPiece(pb[3], pa))
        out.Add(pb[3]);
    if (pb[0] == pa[3] || NearPiece(pb[0], pa))
        out.Add(pb[0]);
    if (pa[3] == pb[3] || NearPiece(pa[3], pb))
        out.Add(pa[3]);
    CDRect boxA(pa[0], pa[3]);
    CDRect boxB(pb[0], pb[3]);
    CDRect common;
    bool overlap = boxB.right - GEO_EPS >= boxA.left && boxA.right - GEO_EPS >= boxB.left &&
                   boxB.bottom - GEO_EPS >= boxA.top && boxA.bottom - GEO_EPS >= boxB.top;
    if (!overlap || !common.IntersectRect(boxA, boxB))
        return 0;
    const MonotonePiece A(pa), B(pb);
    std::vector<SpanPair>& stack = lists.stack;
    std::vector<SpanPair>& deferred = lists.deferred;
    stack.clear();
    deferred.clear();
    stack.push_back({{pa[0], pa[3], 0.0, 1.0}, {pb[0], pb[3], 0.0, 1.0}, false});
    // Depth first while the budget lasts; what is left then, largest first,
    // so that a touch deep down does not starve a crossing elsewhere.
    int budget = kMaxSubdivisionPairs / 2;
    int lateBudget = kMaxSubdivisionPairs / 2;
    int steepBudget = kMaxSubdivisionPairs;
    for (;;) {
        SpanPair pair;
        bool late = false;
        if (!stack.empty()) {
            pair = stack.back();
            stack.pop_back();
        } else if (!deferred.empty() && lateBudget > 0) {
            std::pop_heap(deferred.begin(), deferred.end(), SmallerPair);
            pair = deferred.back();
            deferred.pop_back();
            --lateBudget;
            late = true;
        } else {
            break;
        }
        const bool inFull = std::fabs(pair.a.t0 - pair.a.t1) >= GEO_EPS;
        // Steepness matters only once the budget has run out.
        const bool judge = !pair.steep && (late || budget == 0);
        CDPoint g[4], e[4];
        if (inFull || judge) {
            GetSplitSpline(g, pa, pair.a.t0, pair.a.t1);
            GetSplitSpline(e, pb, pair.b.t0, pair.b.t1);
        }
        if (judge)
            pair.steep = Steep(g, e);
        if (pair.steep) {
            if (steepBudget == 0)
                continue;
            --steepBudget;
        } else if (!late) {
            if (budget == 0) {
                deferred.push_back(pair);
                std::push_heap(deferred.begin(), deferred.end(), SmallerPair);
                continue;
            }
            --budget;
        }
        ExaminePair(out, A, B, pair, inFull ? g : nullptr, inFull ? e : nullptr, stack);
    }
    return static_cast<int>(out.GetSize());
}

} // namespace

int GetSplineSpecPoint(double* out, CDPoint* piece)
{
    CDPoint k[4];
    GetSplinePara(k, piece);
    int count = 0;
    for (int axis = 0; axis < 2; ++axis) {
        double a = axis == 0 ? k[0].x : k[0].y;
        double b = axis == 0 ? k[1].x : k[1].y;
        double c = axis == 0 ? k[2].x : k[2].y;
        double found[kRootRoom];
        int n = GetRealAnswerOfTwoTimeEquation(3.0 * a, 2.0 * b, c, found);
        n = std::min(n, 2);
        if (std::fabs(6.0 * a) > GEO_EPS)
            found[n++] = -2.0 * b / (6.0 * a);
        for (int i = 0; i < n; ++i) {
            if (found[i] > GEO_EPS && found[i] < GEO_CUT_END)
                out[count++] = found[i];
        }
    }
    return count;
}

int SortAndAddEnds(double* list, int count)
{
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (list[j] < list[i])
                std::swap(list[i], list[j]);
        }
    }
    double merged[kMaxIntervalEnds];
    int n = 0;
    merged[n++] = 0.0;
    for (int i = 0; i < count && n < kMaxIntervalEnds - 1; ++i) {
        if (list[i] > merged[n - 1] + GEO_EPS && list[i] < 1.0)
            merged[n++] = list[i];
    }
    if (merged[n - 1] < 1.0)
        merged[n++] = 1.0;
    std::copy(merged, merged + n, list);
    return n;
}

namespace {

// A piece cut at the parameters listed, with each part's control box and
// whether it is straight: every part of one piece meets every part of the
// other, so each is cut and measured once.
struct PieceParts {
    CDPoint part[kMaxIntervalEnds - 1][4];
    CDRect box[kMaxIntervalEnds - 1];
    bool straight[kMaxIntervalEnds - 1];
    int count;
};

void CutIntoParts(PieceParts& parts, CDPoint* piece, const double* ends, int nEnds)
{
    parts.count = nEnds - 1;
    for (int i = 0; i < parts.count; ++i) {
        GetSplitSpline(parts.part[i], piece, ends[i], ends[i + 1]);
        parts.box[i] = GetSplineCtrlExtent(parts.part[i]);
        parts.straight[i] = SplineIsLine(parts.part[i]) != 0;
    }
}

} // namespace

int GetTwoSplinesInterPoints(PointArray& out, CDPoint* a, CDPoint* b)
{
    if (!BoxesMeet(GetSplineCtrlExtent(a), GetSplineCtrlExtent(b)))
        return 0;
    double endsA[kMaxIntervalEnds];
    double endsB[kMaxIntervalEnds];
    int na = SortAndAddEnds(endsA, GetSplineSpecPoint(endsA, a));
    int nb = SortAndAddEnds(endsB, GetSplineSpecPoint(endsB, b));
    int appended = 0;
    // A union asks this of many figure pairs: the work lists keep their room
    // from one call to the next instead of being allocated for each, read
    // through the thread's slots rather than the emulated storage's lock.
    PointArray& scratch = ThreadObject<PointArray, PieceCrossings>();
    SubdivisionLists& lists = ThreadObject<SubdivisionLists>();
    PieceParts partsA;
    PieceParts partsB;
    CutIntoParts(partsA, a, endsA, na);
    CutIntoParts(partsB, b, endsB, nb);
    for (int i = 0; i < partsA.count; ++i) {
        for (int j = 0; j < partsB.count; ++j) {
            if (!BoxesMeet(partsA.box[i], partsB.box[j]))
                continue;
            Reset(scratch, 8);
            CDPoint* subA = partsA.part[i];
            CDPoint* subB = partsB.part[j];
            const bool straightA = partsA.straight[i];
            const bool straightB = partsB.straight[j];
            if (straightA || straightB)
                AddStraightCrossings(scratch, subA, straightA, subB, straightB);
            else
                GetMonotoneSplinesInterPoints(scratch, subA, subB, lists);
            for (INT_PTR k = 0; k < scratch.GetSize(); ++k) {
                if (HoldsPoint(out, scratch[k]))
                    continue;
                out.Add(scratch[k]);
                ++appended;
            }
        }
    }
    return appended;
}

int GetPointsofSplineSplineIntersect(InterArray& out, CDPoint* q1, CDPoint* q2)
{
    CDPoint o = q1[0];
    CDPoint a[4], b[4];
    for (int i = 0; i < 4; ++i) {
        a[i] = q1[i] - o;
        b[i] = q2[i] - o;
    }
    PointArray& found = ThreadObject<PointArray, FoundCrossings>();
    Reset(found, 8);
    int m = GetTwoSplinesInterPoints(found, a, b);
    Reset(out, 9);
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
        AddRecord(out, found[i] + o, 3);
    return m;
}
