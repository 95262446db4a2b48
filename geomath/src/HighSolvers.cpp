/*
 * Reduces the meeting of two cubic curves, P and Q, to polynomials in one parameter, and solves
 * polynomials of degree 7 to 12. SetSplinePairCoefs must load the pair into g_pair before the
 * coefficient builders, InParaFirstSpline or SplineLineInterPoints run, since they read it from
 * there; the next load replaces it. The pair and the builders' results start with the constant
 * term, while the high-degree solvers expect the highest power first, so inverseArray has to turn
 * a list round in between.
 */
#include <geomath/HighSolvers.h>

#include <geomath/GeoConst.h>
#include <geomath/Solvers.h>
#include <geomath/SplineSplineIntersect.h>

#include "PolyWalk.h"

#include <algorithm>
#include <cmath>

namespace {

// The curve pair, constant term first: P's x, P's y, Q's x, Q's y.
double g_pair[16] = {};

const double* PX() { return g_pair; }
const double* PY() { return g_pair + 4; }
const double* QX() { return g_pair + 8; }
const double* QY() { return g_pair + 12; }

// out = a * b for coefficient lists with the constant term first.
void PolyMul(const double* a, int na, const double* b, int nb, double* out)
{
    // out takes na + nb - 1 values and must not overlap a or b, since it is cleared first. For
    // example, {1, 2} times {3, 1} gives {3, 7, 2}.
    std::fill(out, out + na + nb - 1, 0.0);
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j)
            out[i + j] += a[i] * b[j];
}

// Value of a coefficient list with the constant term first.
double PolyValueLow(const double* c, int count, double t)
{
    double v = 0.0;
    for (int i = count - 1; i >= 0; --i)
        v = v * t + c[i];
    return v;
}

void LinearCombination(double* out, const double* x, const double* y, double a, double b, double c)
{
    for (int k = 0; k < 4; ++k)
        out[k] = a * x[k] + b * y[k];
    out[0] += c;
}

// out = curve(u(t)) - other(t): the cubic `curve` evaluated at the cubic u, minus the cubic `other`.
void ComposeCubic(double* out, const double* curve, const double* u, const double* other)
{
    double u2[7], u3[10];
    PolyMul(u, 4, u, 4, u2);
    PolyMul(u2, 7, u, 4, u3);
    for (int k = 0; k < 10; ++k) {
        out[k] = curve[3] * u3[k];
        if (k < 7)
            out[k] += curve[2] * u2[k];
        if (k < 4)
            out[k] += curve[1] * u[k] - other[k];
    }
    out[0] += curve[0];
}

int SolveDegree(double* c, int degree, double* roots, double lo, double hi);

// Degree n from 7 to 12: critical points from the solver of degree n - 1, then the walk.
int SolveHigh(double* c, int n, double* roots, double lo, double hi)
{
    NormalCoefficient(c, n + 1);
    // A leading coefficient this small lowers the degree by one: c + 1 skips it and leaves the n
    // coefficients of degree n - 1.
    if (!(std::fabs(c[0]) > GEO_SOLVER_EPS))
        return SolveDegree(c + 1, n - 1, roots, lo, hi);
    double derivative[12];
    for (int i = 0; i < n; ++i)
        derivative[i] = (n - i) * c[i];
    double critical[12];
    // The two functions call each other one degree lower at a time until degree 6 ends the chain.
    // Between neighbouring critical points the polynomial is monotone, so it has at most one root
    // there.
    const int k = SolveDegree(derivative, n - 1, critical, lo, hi);
    return WalkForRoots(c, n, critical, k, roots, lo, hi);
}

int SolveDegree(double* c, int degree, double* roots, double lo, double hi)
{
    if (degree <= 6)
        return GetAnswerofSixEquation(c, roots, lo, hi);
    return SolveHigh(c, degree, roots, lo, hi);
}

bool IsZero(double v) { return std::fabs(v) < GEO_SOLVER_EPS; }

CDPoint PointOfP(double t)
{
    return CDPoint(PolyValueLow(PX(), 4, t), PolyValueLow(PY(), 4, t));
}

// Q traces a straight line through its constant term with the direction dir:
// P meets it where P's offset across the line is 0.
void MeetStraightQ(CArray<CDPoint, CDPoint>& points, CDPoint dir)
{
    // k becomes n times the offset P(t) - Q(0). With dir = (1, 0), n is (0, 1) and k holds P's y
    // minus Q's y.
    const CDPoint n(-dir.y, dir.x);
    double k[4];
    for (int i = 0; i < 4; ++i)
        k[i] = n.x * PX()[i] + n.y * PY()[i];
    k[0] -= n.x * QX()[0] + n.y * QY()[0];
    double roots[3];
    const int count = GetRealAnswerOfThreeTimeEquation(k[3], k[2], k[1], k[0], roots);
    CDPoint q0(PolyValueLow(QX(), 4, 0), PolyValueLow(QY(), 4, 0));
    CDPoint q1(PolyValueLow(QX(), 4, 1), PolyValueLow(QY(), 4, 1));
    // The roots belong to the endless line, so P's point must also fall in the box around Q(0) and
    // Q(1). The margin matters for a level or upright Q, whose box has no height or width.
    const double left = std::min(q0.x, q1.x) - GEO_SOLVER_EPS, right = std::max(q0.x, q1.x) + GEO_SOLVER_EPS;
    const double top = std::min(q0.y, q1.y) - GEO_SOLVER_EPS, bottom = std::max(q0.y, q1.y) + GEO_SOLVER_EPS;
    for (int i = 0; i < count; ++i) {
        if (roots[i] < 0 || roots[i] > 1)
            continue;
        const CDPoint p = PointOfP(roots[i]);
        if (p.x >= left && p.x <= right && p.y >= top && p.y <= bottom)
            points.Add(p);
    }
}

// Q's parameter is s = a x + b y + c. Where P(t) lies on Q, Q(s(P(t))) = P(t); the
// coordinate checked is the one the linear form does not already fix.
void MeetInvertibleQ(CArray<CDPoint, CDPoint>& points, double a, double b, double c)
{
    double u[4], coefs[10], high[10];
    GetThreeOrderCoefsT(u, a, b, c);
    if (std::fabs(b) >= std::fabs(a))
        ComposeCubic(coefs, QX(), u, PX());
    else
        ComposeCubic(coefs, QY(), u, PY());
    inverseArray(coefs, high, 10);
    double roots[9];
    const int count = GetAnswerofNineEquation(high, roots, 0, 1);
    for (int i = 0; i < count; ++i) {
        const double t = roots[i];
        if (t < -GEO_SOLVER_EPS || t > 1 + GEO_SOLVER_EPS)
            continue;
        // u gives s as a polynomial in t, so its value here is Q's parameter, which must lie in 0
        // to 1 as well.
        const double s = PolyValueLow(u, 4, t);
        if (s >= -GEO_SOLVER_EPS && s <= 1 + GEO_SOLVER_EPS)
            points.Add(PointOfP(t));
    }
}

} // namespace

// These solvers take degree + 1 coefficients, highest power first, and roots should have room for
// as many values as the degree.
int GetAnswerofSevenEquation(double* c, double* roots, double lo, double hi) { return SolveHigh(c, 7, roots, lo, hi); }
int GetAnswerofEightEquation(double* c, double* roots, double lo, double hi) { return SolveHigh(c, 8, roots, lo, hi); }
int GetAnswerofNineEquation(double* c, double* roots, double lo, double hi) { return SolveHigh(c, 9, roots, lo, hi); }
int GetAnswerofTenEquation(double* c, double* roots, double lo, double hi) { return SolveHigh(c, 10, roots, lo, hi); }

int GetAnswerofElevenEquation(double* c, double* roots, double lo, double hi)
{
    return SolveHigh(c, 11, roots, lo, hi);
}

int GetAnswerofTwelveEquation(double* c, double* roots, double lo, double hi)
{
    return SolveHigh(c, 12, roots, lo, hi);
}

void SetSplinePairCoefs(const double* coefs) { std::copy(coefs, coefs + 16, g_pair); }

void GetThreeOrderCoefs(double* out, double a, double b, double c) { LinearCombination(out, QX(), QY(), a, b, c); }
void GetThreeOrderCoefsT(double* out, double a, double b, double c) { LinearCombination(out, PX(), PY(), a, b, c); }

// Puts Q(t) into a x + b y + c to get P's parameter, then forms P's x there minus Q's x; out takes
// 10 values. The T form swaps the two curves.
void GetNineOrderCoefs(double* out, double a, double b, double c)
{
    double u[4];
    GetThreeOrderCoefs(u, a, b, c);
    ComposeCubic(out, PX(), u, QX());
}

void GetNineOrderCoefsT(double* out, double a, double b, double c)
{
    double u[4];
    GetThreeOrderCoefsT(u, a, b, c);
    ComposeCubic(out, QX(), u, PX());
}

// Here P's parameter is the quotient w / v. Multiplying Q's x minus P's x by v cubed removes the
// division, which gives degree 12 and 13 values in out.
void GetTwelveOrderCoefs(double* out, double a, double b, double c, double d, double e, double f)
{
    double w[4], v[4];
    LinearCombination(w, QX(), QY(), a, b, c);
    LinearCombination(v, QX(), QY(), d, e, f);
    double v2[7], v3[10], w2[7], w3[10], v2w[10], vw2[10];
    PolyMul(v, 4, v, 4, v2);
    PolyMul(v2, 7, v, 4, v3);
    PolyMul(w, 4, w, 4, w2);
    PolyMul(w2, 7, w, 4, w3);
    PolyMul(v2, 7, w, 4, v2w);
    PolyMul(v, 4, w2, 7, vw2);
    PolyMul(v3, 10, QX(), 4, out);
    const double* X = PX();
    for (int k = 0; k < 10; ++k)
        out[k] -= X[0] * v3[k] + X[1] * v2w[k] + X[2] * vw2[k] + X[3] * w3[k];
}

// Finds the parameters at which P passes through (x, y) by solving each coordinate on its own and
// keeping the x roots that a y root matches. params needs room for 3 values, which are not limited
// to 0 to 1 here.
int InParaFirstSpline(double x, double y, double* params)
{
    double tx[3], ty[3];
    const int nx = GetRealAnswerOfThreeTimeEquation(PX()[3], PX()[2], PX()[1], PX()[0] - x, tx);
    const int ny = GetRealAnswerOfThreeTimeEquation(PY()[3], PY()[2], PY()[1], PY()[0] - y, ty);
    int count = 0;
    for (int i = 0; i < nx; ++i) {
        // One entry per parameter, even where the y cubic repeats a root.
        for (int j = 0; j < ny; ++j) {
            if (std::fabs(tx[i] - ty[j]) < 0.0001) {
                params[count++] = tx[i];
                break;
            }
        }
    }
    return count;
}

int SplineLineInterPoints(CArray<CDPoint, CDPoint>& points)
{
    const double* x = QX();
    const double* y = QY();
    // Q is handled only if its square and cube coefficients are parallel; otherwise nothing is
    // added. The result is the size of points, including whatever it held on entry.
    if (!IsZero(x[2] * y[3] - x[3] * y[2]))
        return static_cast<int>(points.GetSize());
    // The direction of Q's bent part; Q can be inverted along the normal to it.
    CDPoint dir(x[3], y[3]);
    if (IsZero(dir.x) && IsZero(dir.y))
        dir = CDPoint(x[2], y[2]);
    if (IsZero(dir.x) && IsZero(dir.y)) {
        dir = CDPoint(x[1], y[1]);
        if (!(IsZero(dir.x) && IsZero(dir.y)))
            MeetStraightQ(points, dir);
        return static_cast<int>(points.GetSize());
    }
    const double cross = dir.x * y[1] - dir.y * x[1];
    if (IsZero(cross)) {
        MeetStraightQ(points, dir);
        return static_cast<int>(points.GetSize());
    }
    // Across dir the square and cube terms vanish, which leaves s linear in x and y. For Q = (s, s
    // * s), dir is (0, 1), cross is -1, a = 1 and b = 0, so s = x.
    const double a = -dir.y / cross;
    const double b = dir.x / cross;
    MeetInvertibleQ(points, a, b, -(a * x[0] + b * y[0]));
    return static_cast<int>(points.GetSize());
}

int GetSplineSplineIntPoints(CArray<CDPoint, CDPoint>& points, CArray<CDPoint, CDPoint>& first,
                             CArray<CDPoint, CDPoint>& second)
{
    points.RemoveAll();
    points.SetSize(0, 32);
    // A trailing partial segment (fewer than four points) is not read.
    for (INT_PTR i = 0; i + 3 < first.GetSize(); i += 3) {
        // Neighbouring segments share a point, hence the step of 3: 7 points make 2 segments.
        CDPoint a[4] = {first[i], first[i + 1], first[i + 2], first[i + 3]};
        for (INT_PTR j = 0; j + 3 < second.GetSize(); j += 3) {
            CDPoint b[4] = {second[j], second[j + 1], second[j + 2], second[j + 3]};
            GetTwoSplinesInterPoints(points, a, b);
        }
    }
    return static_cast<int>(points.GetSize());
}

// src and dst must not overlap, or values would be overwritten before they are read.
void inverseArray(double* src, double* dst, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = src[count - 1 - i];
}

double MinTwo(double a, double b) { return a > b ? b : a; }
double MaxTwo(double a, double b) { return a >= b ? a : b; }
