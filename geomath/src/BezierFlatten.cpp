#include <geomath/BezierSpline.h>

#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomath/Measure.h>
#include <geomath/SplineNormal.h>
#include <geomath/Solvers.h>

#include "KernelUtil.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace geokernel;

namespace {

// Below this squared tolerance the subdivision would never find a piece flat.
const double kMinTolerance2 = 1e-10;

// Deepest halving of a piece: at most 65,536 chords. Every piece of a page is
// flat long before; coordinates beyond the reach of doubles, or a tolerance
// below their rounding, would otherwise be halved without end.
const int kMaxFlattenDepth = 16;

// The convex hull of the control points holds the curve, so a piece whose
// inner control points both lie within the tolerance of the chord segment
// stays within the tolerance of that segment.
bool NeedsSplit(const CDPoint* w, double tol2)
{
    const double dx = w[3].x - w[0].x;
    const double dy = w[3].y - w[0].y;
    const double L2 = dx * dx + dy * dy;
    if (!(L2 > 0.0)) {
        auto off2 = [&](const CDPoint& p) { return (p.x - w[0].x) * (p.x - w[0].x) + (p.y - w[0].y) * (p.y - w[0].y); };
        return off2(w[1]) >= tol2 || off2(w[2]) >= tol2;
    }
    const double limit = tol2 * L2;
    return ChordOffset2L2(w[1], w[0], dx, dy, L2) >= limit || ChordOffset2L2(w[2], w[0], dx, dy, L2) >= limit;
}

double FlattenTolerance2(double tolerance)
{
    const double tol2 = tolerance * tolerance;
    return tol2 >= kMinTolerance2 ? tol2 : kMinTolerance2;
}

// Appends the flattened piece from its end back to its start: adaptive midpoint
// subdivision on fixed stacks, the left halves waiting while the right one is
// examined. The piece ends holding the last sub-piece examined.
void AppendFlatBackwards(CDPoint* piece, PointArray& out, double tol2)
{
    CDPoint w[4] = {piece[0], piece[1], piece[2], piece[3]};
    // Plain storage: the stacks are written before they are read.
    tagDPOINT ends[kMaxFlattenDepth + 1];
    tagDPOINT inner[2 * kMaxFlattenDepth];
    int depths[kMaxFlattenDepth + 1];
    int top = 0;
    ends[0] = w[0];
    int depth = 0;
    for (;;) {
        if (depth < kMaxFlattenDepth && NeedsSplit(w, tol2)) {
            CDPoint left[4];
            SplitPieceAt(w, 0.5, left, w);
            ++depth;
            ends[++top] = left[3];
            inner[2 * top - 2] = left[1];
            inner[2 * top - 1] = left[2];
            depths[top] = depth;
            continue;
        }
        out.Add(w[3]);
        if (top == 0)
            break;
        w[3] = w[0];
        w[0] = ends[top - 1];
        w[1] = inner[2 * top - 2];
        w[2] = inner[2 * top - 1];
        depth = depths[top];
        --top;
    }
    out.Add(ends[0]);
    std::copy(w, w + 4, piece);
}

// Flattens a copy of the piece starting at point `first` of the spline and
// appends it from start to end; returns the number of points appended.
INT_PTR AppendFlatPiece(PointArray& out, PointArray& spline, INT_PTR first, double tol2)
{
    CDPoint piece[4] = {spline[first], spline[first + 1], spline[first + 2], spline[first + 3]};
    const INT_PTR from = out.GetSize();
    AppendFlatBackwards(piece, out, tol2);
    std::reverse(out.GetData() + from, out.GetData() + out.GetSize());
    return out.GetSize() - from;
}

} // namespace

int GetSplinePoint(CDPoint* piece, PointArray& out, double tolerance)
{
    Reset(out, 64);
    AppendFlatBackwards(piece, out, FlattenTolerance2(tolerance));
    return 1;
}

int GetSplinePoint(PointArray& spline, PointArray& out, double tolerance)
{
    if (spline.GetSize() < 4)
        return 0;
    const double tol2 = FlattenTolerance2(tolerance);
    Reset(out, 32);
    out.Add(spline[0]);
    for (INT_PTR i = 0; i + 3 < spline.GetSize(); i += 3)
        AppendFlatPiece(out, spline, i, tol2);
    return 1;
}

double GetNearDistPtSpline(PointArray& spline, int& piece, CDPoint& pt, double tolerance)
{
    if (spline.GetSize() < 4)
        return 0.0;
    PointArray flat;
    Reset(flat, 15);
    std::vector<INT_PTR> counts;
    const double tol2 = FlattenTolerance2(tolerance);
    for (INT_PTR i = 0; i + 3 < spline.GetSize(); i += 3)
        counts.push_back(AppendFlatPiece(flat, spline, i, tol2));
    double best = GetDistPtToPt(pt, flat[0]);
    CDPoint nearest = flat[0];
    INT_PTR segment = 0;
    for (INT_PTR i = 1; i < flat.GetSize(); ++i) {
        CDPoint cand;
        double d = GetDistPtToLine(pt, flat[i - 1], flat[i], cand);
        if (d < best) {
            best = d;
            nearest = cand;
            segment = i;
        }
    }
    INT_PTR sum = 0;
    piece = static_cast<int>(counts.size()) - 1;
    for (size_t k = 0; k < counts.size(); ++k) {
        sum += counts[k];
        if (segment < sum) {
            piece = static_cast<int>(k);
            break;
        }
    }
    pt = nearest;
    return best;
}

double GetSplinePara(CDPoint* piece, CDPoint pt)
{
    CDPoint k[4];
    GetSplinePara(k, piece);
    bool kept = false;
    double best = 0.0;
    double result = 0.0;
    // Roots of one coordinate's cubic, judged by the residual of the other coordinate.
    for (int axis = 0; axis < 2; ++axis) {
        auto along = [axis](const CDPoint& p) { return axis == 0 ? p.x : p.y; };
        auto across = [axis](const CDPoint& p) { return axis == 0 ? p.y : p.x; };
        double roots[kRootRoom];
        int n = GetRealAnswerOfThreeTimeEquation(along(k[0]), along(k[1]), along(k[2]), along(k[3]) - along(pt), roots);
        for (int i = 0; i < n; ++i) {
            double t = roots[i];
            if (t < GEO_BEZ_PARAM_MIN || t > GEO_BEZ_PARAM_MAX)
                continue;
            double value = ((across(k[0]) * t + across(k[1])) * t + across(k[2])) * t + across(k[3]);
            double r = std::fabs(value - across(pt));
            if (r < GEO_EPS)
                return t;
            if (!kept || r < best) {
                kept = true;
                best = r;
                result = t;
            }
        }
    }
    double d0 = GetDistPtToPt(pt, piece[0]);
    if (!kept || d0 < best) {
        result = 0.0;
        best = d0;
    }
    double d3 = GetDistPtToPt(pt, piece[3]);
    if (d3 < best) {
        result = 1.0;
        best = d3;
    }
    InterArray feet;
    GetPointofNormalSpline(feet, pt, piece);
    for (INT_PTR i = 0; i < feet.GetSize(); ++i) {
        double d = GetDistPtToPt(feet[i].pt, pt);
        if (d < best) {
            best = d;
            result = feet[i].param;
        }
    }
    return result;
}

double GetSplinePara(CDPoint* piece, CDPoint pt, double tolerance)
{
    if (SumAbs(pt, piece[0]) < GEO_EPS)
        return 0.0;
    if (SumAbs(pt, piece[3]) < GEO_EPS)
        return 1.0;
    // Without a positive tolerance no sub-piece would ever count as short, and
    // a piece with coordinates that are not numbers never gets shorter.
    if (!(tolerance > 0.0))
        tolerance = GEO_EPS;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(piece[i].x) || !std::isfinite(piece[i].y))
            return 1.0;
    }
    struct Sub {
        CDPoint p[4];
        double t0, t1;
    };
    // Depth first from the start of the piece, left halves before right ones,
    // so the matching midpoint with the smallest parameter wins.
    std::vector<Sub> stack;
    Sub whole = {{piece[0], piece[1], piece[2], piece[3]}, 0.0, 1.0};
    stack.push_back(whole);
    while (!stack.empty()) {
        Sub cur = stack.back();
        stack.pop_back();
        if (SumAbs(cur.p[0], cur.p[3]) < tolerance)
            continue;
        Sub left, right;
        SplitPieceAt(cur.p, 0.5, left.p, right.p);
        double t = (cur.t0 + cur.t1) / 2.0;
        if (SumAbs(left.p[3], pt) < tolerance)
            return t;
        left.t0 = cur.t0;
        left.t1 = t;
        right.t0 = t;
        right.t1 = cur.t1;
        stack.push_back(right);
        stack.push_back(left);
    }
    return 1.0;
}

double GetSplineLength(CDPoint* piece)
{
    return GetLengthSpline(piece);
}

double GetSplineLength(PointArray& spline)
{
    double sum = 0.0;
    for (INT_PTR i = 0; i + 3 < spline.GetSize(); i += 3) {
        CDPoint piece[4] = {spline[i], spline[i + 1], spline[i + 2], spline[i + 3]};
        sum += GetLengthSpline(piece);
    }
    return sum;
}

double SplitByLength(CDPoint* out, CDPoint* piece, double length)
{
    double total = GetLengthSpline(piece);
    if (length + GEO_EPS > total) {
        for (int i = 0; i < 4; ++i)
            out[i] = piece[i];
        return 1.0;
    }
    double lo = 0.0;
    double hi = 1.0;
    double t = 0.5;
    for (;;) {
        t = (lo + hi) / 2.0;
        CDPoint part[4];
        GetFirstPartSpline(piece, t, part);
        double L = GetLengthSpline(part);
        if (std::fabs(L - length) < GEO_EPS)
            break;
        if (L > length)
            hi = t;
        else
            lo = t;
        // Stop once the interval no longer shrinks.
        double next = (lo + hi) / 2.0;
        if (next == lo || next == hi)
            break;
    }
    CDPoint first[4], second[4];
    GetFirstPartSpline(piece, t, first);
    GetSecondPartSpline(piece, t, second);
    for (int i = 0; i < 4; ++i)
        out[i] = first[i];
    for (int i = 1; i < 4; ++i)
        out[3 + i] = second[i];
    return t;
}

namespace {

void AppendMarked(PointArray& out, CWordArray& marks, const CDPoint* pts, int count, int mark)
{
    for (int i = 0; i < count; ++i) {
        out.Add(pts[i]);
        marks.Add(static_cast<WORD>(mark));
    }
}

// Cuts a piece longer than the wanted length into parts of the step length;
// returns what the next part still wants after the piece.
double CutIntoParts(PointArray& out, CWordArray& marks, const CDPoint* piece, double len, double wanted, double step,
                    int& part)
{
    CDPoint w[4] = {piece[0], piece[1], piece[2], piece[3]};
    double remaining = len;
    // Parts shorter than the tolerance are cut off one by one as well, so the
    // loop ends however small a part is.
    for (;;) {
        CDPoint halves[7];
        bool whole = wanted + GEO_EPS > GetLengthSpline(w);
        SplitByLength(halves, w, wanted);
        AppendMarked(out, marks, halves + 1, 3, part);
        ++part;
        double rest = remaining - wanted;
        if (whole)
            return step - rest;
        if (rest <= step) {
            AppendMarked(out, marks, halves + 4, 3, part);
            return step - rest;
        }
        for (int i = 0; i < 4; ++i)
            w[i] = halves[3 + i];
        remaining = rest;
        wanted = step;
    }
}

} // namespace

int EquationSplitSpline(PointArray& spline, PointArray& out, CWordArray& marks, int parts)
{
    if (parts < 1)
        parts = 1;
    std::vector<double> lengths;
    double sum = 0.0;
    for (INT_PTR i = 0; i + 3 < spline.GetSize(); i += 3) {
        CDPoint piece[4] = {spline[i], spline[i + 1], spline[i + 2], spline[i + 3]};
        lengths.push_back(GetLengthSpline(piece));
        sum += lengths.back();
    }
    double step = sum / parts;
    Reset(out, 16);
    Reset(marks, 16);
    if (spline.GetSize() == 0)
        return 1;
    AppendMarked(out, marks, &spline[0], 1, 0);
    int d = 0;
    double f = step;
    for (size_t k = 0; k < lengths.size(); ++k) {
        CDPoint* piece = &spline[static_cast<INT_PTR>(3 * k)];
        double len = lengths[k];
        // A spline without a measurable length (zero, or not a number) stays one part.
        if (!(sum > 0.0)) {
            AppendMarked(out, marks, piece + 1, 3, 0);
            continue;
        }
        if (len > f && f <= GEO_EPS) {
            ++d;
            f = step;
        }
        if (len <= f) {
            AppendMarked(out, marks, piece + 1, 3, d);
            f -= len;
            continue;
        }
        f = CutIntoParts(out, marks, piece, len, f, step, d);
    }
    return 1;
}
