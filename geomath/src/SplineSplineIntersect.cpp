#include <geomath/SplineSplineIntersect.h>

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

// Pairs of sub-pieces one monotone pair may examine. Transversal crossings
// need a few hundred; pieces running along each other within the tolerance
// would otherwise be halved down to 0.00001 over their whole length.
const int kMaxSubdivisionPairs = 4096;

// The longest list SortAndAddEnds assembles: 0, ten inner values, 1.
const int kMaxIntervalEnds = 12;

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

bool NearPiece(CDPoint pt, CDPoint* piece)
{
    CDPoint nearest;
    return GetDistPtToSpline(pt, piece, nearest) < GEO_EPS;
}

// The crossings of the piece with the line x = c (axis 0) or y = c (axis 1).
void GetSplineCrossAtAxis(InterArray& out, int axis, double c, CDPoint* piece)
{
    out.RemoveAll();
    auto coord = [axis](const CDPoint& p) { return axis == 0 ? p.x : p.y; };
    if (std::fabs(coord(piece[0]) - c) < GEO_EPS) {
        AddRecord(out, piece[0], 3, 0, 0.0);
        return;
    }
    if (std::fabs(coord(piece[3]) - c) < GEO_EPS) {
        AddRecord(out, piece[3], 3, 0, 1.0);
        return;
    }
    CDPoint k[4];
    GetSplinePara(k, piece);
    double roots[kRootRoom];
    int n = GetRealAnswerOfThreeTimeEquation(coord(k[0]), coord(k[1]), coord(k[2]), coord(k[3]) - c, roots);
    for (int i = 0; i < n; ++i) {
        double t = roots[i];
        if (t < 0.0 || t > 1.0)
            continue;
        CDPoint pt = ((k[0] * t + k[1]) * t + k[2]) * t + k[3];
        if (axis == 0)
            pt.x = c;
        else
            pt.y = c;
        AddRecord(out, pt, 3, 0, t);
    }
}

void GetSplineCrossAtX(InterArray& out, CDPoint line, CDPoint* piece)
{
    GetSplineCrossAtAxis(out, 0, line.x, piece);
}

void GetSplineCrossAtY(InterArray& out, CDPoint line, CDPoint* piece)
{
    GetSplineCrossAtAxis(out, 1, line.y, piece);
}

CDPoint GetCrossPointInRect(const InterArray& crossings, const CDRect& r)
{
    if (crossings.GetSize() == 1)
        return crossings[0].pt;
    for (INT_PTR i = 0; i < crossings.GetSize(); ++i) {
        if (r.PtInRect(crossings[i].pt))
            return crossings[i].pt;
    }
    return CDPoint((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
}

// Sub-interval of one piece still to be examined: its end points and parameters.
struct Span {
    CDPoint p0, p1;
    double t0, t1;
};

struct SpanPair {
    Span a, b;
};

// Where the piece crosses the three cutting lines across the overlap rectangle.
void CutSpan(CDPoint* piece, const Span& span, bool horizontal, const double* lines, const CDRect& r, CDPoint* pts,
             double* params)
{
    InterArray crossings;
    double fallback[3] = {span.t0, (span.t0 + span.t1) / 2.0, span.t1};
    for (int k = 0; k < 3; ++k) {
        CDPoint line(lines[k], lines[k]);
        if (horizontal)
            GetSplineCrossAtY(crossings, line, piece);
        else
            GetSplineCrossAtX(crossings, line, piece);
        pts[k] = GetCrossPointInRect(crossings, r);
        params[k] = crossings.IsEmpty() ? fallback[k] : crossings[0].param;
    }
}

// Cuts the overlap rectangle in half across its longer side and pushes the
// two halves of both pieces, the second half on top.
void PushHalves(std::vector<SpanPair>& stack, CDPoint* A, CDPoint* B, const SpanPair& pair, const CDRect& r)
{
    bool horizontal = r.bottom - r.top >= r.right - r.left;
    double lines[3];
    if (horizontal) {
        lines[0] = r.top;
        lines[1] = (r.top + r.bottom) / 2.0;
        lines[2] = r.bottom;
    } else {
        lines[0] = r.left;
        lines[1] = (r.left + r.right) / 2.0;
        lines[2] = r.right;
    }
    CDPoint pa[3], pb[3];
    double ta[3], tb[3];
    CutSpan(A, pair.a, horizontal, lines, r, pa, ta);
    CutSpan(B, pair.b, horizontal, lines, r, pb, tb);
    stack.push_back({{pa[0], pa[1], ta[0], ta[1]}, {pb[0], pb[1], tb[0], tb[1]}});
    stack.push_back({{pa[1], pa[2], ta[1], ta[2]}, {pb[1], pb[2], tb[1], tb[2]}});
}

bool AddTouchingEnds(PointArray& out, CDPoint* g, CDPoint* e)
{
    bool added = false;
    for (CDPoint* probe : {&g[0], &g[3]}) {
        if (NearPiece(*probe, e)) {
            out.Add(*probe);
            added = true;
        }
    }
    for (CDPoint* probe : {&e[0], &e[3]}) {
        if (NearPiece(*probe, g)) {
            out.Add(*probe);
            added = true;
        }
    }
    return added;
}

bool IsAxisStraight(CDPoint* p)
{
    return SplineIsLine(p) && (std::fabs(p[0].x - p[3].x) <= GEO_EPS || std::fabs(p[0].y - p[3].y) <= GEO_EPS);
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

bool ExamineInFull(PointArray& out, CDPoint* g, CDPoint* e)
{
    if (AddTouchingEnds(out, g, e))
        return true;
    if (EndsCoincide(g) || EndsCoincide(e))
        return false;
    bool gStraight = IsAxisStraight(g);
    bool eStraight = IsAxisStraight(e);
    if (!gStraight && !eStraight)
        return false;
    return AddStraightCrossings(out, g, gStraight, e, eStraight) > 0;
}

int GetMonotoneSplinesInterPoints(PointArray& out, CDPoint* A, CDPoint* B)
{
    if (A[0] == B[0] || NearPiece(A[0], B))
        out.Add(A[0]);
    if (B[3] == A[0] || NearPiece(B[3], A))
        out.Add(B[3]);
    if (B[0] == A[3] || NearPiece(B[0], A))
        out.Add(B[0]);
    if (A[3] == B[3] || NearPiece(A[3], B))
        out.Add(A[3]);
    CDRect boxA(A[0], A[3]);
    CDRect boxB(B[0], B[3]);
    CDRect common;
    bool overlap = boxB.right - GEO_EPS >= boxA.left && boxA.right - GEO_EPS >= boxB.left &&
                   boxB.bottom - GEO_EPS >= boxA.top && boxA.bottom - GEO_EPS >= boxB.top;
    if (!overlap || !common.IntersectRect(boxA, boxB))
        return 0;
    std::vector<SpanPair> stack;
    stack.reserve(8);
    stack.push_back({{A[0], A[3], 0.0, 1.0}, {B[0], B[3], 0.0, 1.0}});
    for (int budget = kMaxSubdivisionPairs; !stack.empty() && budget > 0; --budget) {
        SpanPair pair = stack.back();
        stack.pop_back();
        CDPoint g[4], e[4];
        GetSplitSpline(g, A, pair.a.t0, pair.a.t1);
        GetSplitSpline(e, B, pair.b.t0, pair.b.t1);
        if (std::fabs(pair.a.t0 - pair.a.t1) >= GEO_EPS && ExamineInFull(out, g, e))
            continue;
        CDRect r;
        if (!r.IntersectRect(CDRect(pair.a.p0, pair.a.p1), CDRect(pair.b.p0, pair.b.p1)))
            continue;
        double width = r.right - r.left;
        double height = r.bottom - r.top;
        if (width < GEO_EPS && height < GEO_EPS) {
            out.Add(CDPoint((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0));
            continue;
        }
        PushHalves(stack, A, B, pair, r);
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

int GetTwoSplinesInterPoints(PointArray& out, CDPoint* a, CDPoint* b)
{
    if (!BoxesMeet(GetSplineCtrlExtent(a), GetSplineCtrlExtent(b)))
        return 0;
    double endsA[kMaxIntervalEnds];
    double endsB[kMaxIntervalEnds];
    int na = SortAndAddEnds(endsA, GetSplineSpecPoint(endsA, a));
    int nb = SortAndAddEnds(endsB, GetSplineSpecPoint(endsB, b));
    int appended = 0;
    PointArray scratch;
    for (int i = 0; i + 1 < na; ++i) {
        CDPoint subA[4];
        GetSplitSpline(subA, a, endsA[i], endsA[i + 1]);
        for (int j = 0; j + 1 < nb; ++j) {
            CDPoint subB[4];
            GetSplitSpline(subB, b, endsB[j], endsB[j + 1]);
            if (!BoxesMeet(GetSplineCtrlExtent(subA), GetSplineCtrlExtent(subB)))
                continue;
            Reset(scratch, 8);
            bool straightA = SplineIsLine(subA) != 0;
            bool straightB = SplineIsLine(subB) != 0;
            if (straightA || straightB)
                AddStraightCrossings(scratch, subA, straightA, subB, straightB);
            else
                GetMonotoneSplinesInterPoints(scratch, subA, subB);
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
    PointArray found;
    int m = GetTwoSplinesInterPoints(found, a, b);
    Reset(out, 9);
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
        AddRecord(out, found[i] + o, 3);
    return m;
}
