/*
 * Finds real roots of polynomials and solves small linear systems. Coefficient arrays run from the
 * highest power down to the constant, and a root finder fills the caller's array and returns the
 * count. Degrees two to four have closed forms; the quintic and sextic use the roots of their
 * derivative to cut the range into monotone stretches, then bisect where the sign changes. The
 * cubic serves the quartic as its resolvent and the quartic serves the quintic for turning points,
 * so a changed tolerance or root order low down reaches the higher degrees.
 */
#include <geomath/Solvers.h>

#include <geomath/GeoConst.h>

#include "PolyWalk.h"

#include <algorithm>
#include <cmath>

namespace {

const double kTwoThirdsPi = 2.0943951023933334;
const double kFourThirdsPi = 4.188790204786667;

// Roots (lead + sqrt(disc)) / 2 and (lead - sqrt(disc)) / 2 of one quadratic factor of Ferrari's split.
int AddFactorRoots(double disc, double lead, double* roots)
{
    if (disc < 0.0)
        return 0;
    const double r = std::sqrt(disc);
    roots[0] = (r + lead) / 2;
    roots[1] = (lead - r) / 2;
    return 2;
}

// Solves x^4 + b x^2 + d = 0 as a quadratic in z = x^2. With b = -5 and d = 4, s is 9, z is 4 and
// 1, and the roots come out as -2, 2, -1, 1, so they are not in ascending order.
int SolveBiquadratic(double b, double d, double* roots)
{
    const double s = b * b - 4 * d;
    if (s < -GEO_EPS)
        return 0;
    const double h = std::sqrt(std::fabs(s));
    const double z[2] = {(h - b) / 2, (-b - h) / 2};
    int n = 0;
    for (double zi : z) {
        if (std::fabs(2 * zi) < GEO_EPS) {
            roots[n++] = 0.0;
        } else if (zi > 0) {
            roots[n++] = -std::sqrt(zi);
            roots[n++] = std::sqrt(zi);
        }
    }
    return n;
}

// Solves a x = b by Gauss-Jordan with a pivot search per column; columns are
// eliminated in the given order.
int SolveLinear(double* a, double* b, int n, const int* columns)
{
    // used and x hold four entries, so n can't exceed 4. Rows are not swapped; used marks those
    // that have served as pivot. a is overwritten, and after a return of 0 both a and b may be
    // partly reduced.
    bool used[4] = {false, false, false, false};
    for (int step = 0; step < n; ++step) {
        const int col = columns[step];
        int pivotRow = -1;
        double best = -1.0;
        for (int r = 0; r < n; ++r) {
            if (!used[r] && std::fabs(a[r * n + col]) > best) {
                best = std::fabs(a[r * n + col]);
                pivotRow = r;
            }
        }
        if (best < GEO_EPS)
            return 0;
        used[pivotRow] = true;
        const double pivot = a[pivotRow * n + col];
        for (int r = 0; r < n; ++r) {
            if (r == pivotRow)
                continue;
            const double f = -(a[r * n + col] / pivot);
            for (int k = 0; k < n; ++k)
                a[r * n + k] += a[pivotRow * n + k] * f;
            b[r] += b[pivotRow] * f;
        }
    }
    double x[4] = {0, 0, 0, 0};
    // Each row now holds one unknown, but rows kept their places, so the largest entry left in a
    // row tells which unknown it gives.
    for (int r = 0; r < n; ++r) {
        int col = 0;
        for (int k = 1; k < n; ++k)
            if (std::fabs(a[r * n + k]) > std::fabs(a[r * n + col]))
                col = k;
        if (std::fabs(a[r * n + col]) < GEO_EPS)
            return 0;
        x[col] = b[r] / a[r * n + col];
    }
    std::copy(x, x + n, b);
    return 1;
}

} // namespace

static void SortAscending(double* v, int n)
{
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && v[j] < v[j - 1]; --j)
            std::swap(v[j], v[j - 1]);
}

double PolyValue(const double* c, int degree, double x)
{
    double sum = c[degree];
    double power = 1.0;
    for (int i = degree - 1; i >= 0; --i) {
        power *= x;
        sum += c[i] * power;
    }
    return sum;
}

// critical has to hold the turning points between lo and hi, in any order. Between neighbours the
// curve is then monotone and crosses zero at most once, so the signs at the ends are enough. With
// a turning point absent, two roots in one stretch would show equal signs and both be lost.
int WalkForRoots(double* c, int degree, const double* critical, int count, double* roots, double lo, double hi)
{
    double points[16];
    int m = 0;
    points[m++] = lo;
    for (int i = 0; i < count && m < 15; ++i)
        if (critical[i] > lo && critical[i] < hi)
            points[m++] = critical[i];
    SortAscending(points + 1, m - 1);
    points[m++] = hi;

    int found = 0;
    // A double root shows up at two equal points; it is kept once, and never more
    // roots than the degree, which is all the room a caller gives.
    auto record = [&](double r) {
        if (found == degree)
            return;
        if (found > 0 && std::fabs(roots[found - 1] - r) < GEO_SOLVER_EPS)
            return;
        roots[found++] = r;
    };
    int i = 0;
    while (i < m) {
        const double fp = PolyValue(c, degree, points[i]);
        if (std::fabs(fp) < GEO_SOLVER_EPS) {
            record(points[i]);
            ++i;
            continue;
        }
        if (i == m - 1)
            break;
        const double fn = PolyValue(c, degree, points[i + 1]);
        // Catches a curve that touches zero at a turning point without changing sign. The step of
        // 2 keeps the next pass from testing that point again.
        if (std::fabs(fn) < GEO_SOLVER_EPS) {
            record(points[i + 1]);
            i += 2;
            continue;
        }
        if (fp * fn < 0)
            record(GetAnswerbyTwoDivide(c, degree, points[i], points[i + 1]));
        ++i;
    }
    return found;
}

int GetRealAnswerOfTwoTimeEquation(double a, double b, double c, double* roots)
{
    if (std::fabs(a) < GEO_EPS && std::fabs(b) < GEO_EPS)
        return 0;
    const double m = std::max(std::fabs(a), std::max(std::fabs(b), std::fabs(c)));
    if (m > GEO_EPS) {
        a /= m;
        b /= m;
        c /= m;
    }
    // A leading coefficient far below the others still gives a second, far
    // root; only one lost in rounding makes the equation linear.
    if (std::fabs(a) < GEO_QUAD_LINEAR_SHARE) {
        roots[0] = -c / b;
        return 1;
    }
    const double s = b * b - 4 * a * c;
    if (s < GEO_QUAD_DISC_MIN)
        return 0;
    const double r = std::sqrt(std::fabs(s));
    if (r <= GEO_EPS) {
        roots[0] = -b / (2 * a);
        return 1;
    }
    // The root whose terms add up is taken as it is; the other follows from
    // the product of the roots, c / a, rather than from a difference that
    // cancels. They come in the order (r - b) / 2a, (-b - r) / 2a.
    const double q = -0.5 * (b + (b < 0 ? -r : r));
    // For x^2 - 3x + 2 the negative b gives q / a = 2 and then c / q = 1. q can't be 0 here,
    // because r is above GEO_EPS.
    roots[0] = b < 0 ? q / a : c / q;
    roots[1] = b < 0 ? c / q : q / a;
    return 2;
}

int GetRealAnswerOfThreeTimeEquation(double a, double b, double c, double d, double* roots)
{
    if (std::fabs(a) > GEO_EPS)
        return GetRealAnswerOfThreeTimeEquation(b / a, c / a, d / a, roots);
    return GetRealAnswerOfTwoTimeEquation(b, c, d, roots);
}

// Solves x^3 + a x^2 + b x + c = 0 through y = x + a / 3, which removes the square term and leaves
// y^3 + p y + q = 0. roots needs room for three.
int GetRealAnswerOfThreeTimeEquation(double a, double b, double c, double* roots)
{
    const double p = (3 * b - a * a) / 3;
    const double q = (2 * a * a * a - 9 * a * b + 27 * c) / 27;
    const double d = p * p * p / 27 + q * q / 4;
    const double shift = a / 3;
    if (d >= 0) {
        const double h = std::sqrt(d);
        const double u = pow_1_3(h - q / 2);
        const double v = pow_1_3(-q / 2 - h);
        const double y = u + v;
        roots[0] = y - shift;
        // u equals v when h vanishes. For x^3 - 3x + 2, p = -3 and q = 2 give d = 0 and u = v =
        // -1, so the roots are -2 and the double root 1, reported once.
        if (u != v)
            return 1;
        roots[1] = -y / 2 - shift;
        return 2;
    }
    // d < 0 implies p < 0, so both square roots are real. phi lies between 0 and pi / 3, which
    // puts the largest root first, the smallest second and the middle one last: x^3 - x gives 1,
    // -1 and about 0.
    const double t = std::sqrt(-d);
    const double rho = std::sqrt(-p / 3);
    const double phi = std::atan2(t, -q / 2) / 3;
    roots[0] = 2 * rho * std::cos(phi) - shift;
    roots[1] = 2 * rho * std::cos(phi + kTwoThirdsPi) - shift;
    roots[2] = 2 * rho * std::cos(phi + kFourThirdsPi) - shift;
    return 3;
}

// Splits x^4 + a x^3 + b x^2 + c x + d into two quadratics by a root y of the resolvent. For the
// roots 1 to 4 the input is -10, 35, -50, 24; y = 14 gives R = 2, S = 20, w = 1, and the factors
// yield 4, 3 and then 2, 1.
int GetRealAnswerOfFourTimeEquation(double a, double b, double c, double d, double* roots)
{
    if (std::fabs(a) < GEO_EPS && std::fabs(c) < GEO_EPS)
        return SolveBiquadratic(b, d, roots);

    double resolvent[3];
    const int nr = GetRealAnswerOfThreeTimeEquation(-b, a * c - 4 * d, 4 * b * d - a * a * d - c * c, resolvent);
    // A quartic symmetric about a point has R squared exactly 0, which rounding
    // makes slightly negative; the quadratic solver's tolerance keeps its roots.
    int pick = -1;
    for (int i = 0; i < nr && pick < 0; ++i) {
        const double y = resolvent[i];
        if (a * a / 4 - b + y >= GEO_QUAD_DISC_MIN && y * y - 4 * d >= GEO_QUAD_DISC_MIN)
            pick = i;
    }
    if (pick < 0)
        return 0;
    const double y = resolvent[pick];
    const double R = std::sqrt(std::max(0.0, a * a / 4 - b + y));
    const double S = 2 * std::sqrt(std::max(0.0, y * y - 4 * d));
    const double w = a * a / 2 - b - y;
    int n = 0;
    // The factors have the constant terms y / 2 + S / 4 and y / 2 - S / 4. This test pairs them
    // with the linear terms so that the product gets c, and not another value, as its x
    // coefficient.
    if (a * y > 2 * c) {
        n += AddFactorRoots(w + a * R - S, -(a / 2 + R), roots + n);
        n += AddFactorRoots(w - a * R + S, R - a / 2, roots + n);
    } else {
        n += AddFactorRoots(w - a * R - S, R - a / 2, roots + n);
        n += AddFactorRoots(w + a * R + S, -(a / 2 + R), roots + n);
    }
    return n;
}

// Recurses down to degree 1, each level handing its roots up as turning points. Leading zeros need
// no trimming: {0, 1, -1} at degree 2 on [0, 2] gets no turning point from {0, 1}, and the walk
// still finds 1 between the values -1 and 1.
int BoundedRoots(const double* c, int degree, double lo, double hi, double* roots)
{
    double scaled[kBoundedRootsRoom];
    double largest = 0;
    for (int i = 0; i <= degree; ++i)
        largest = std::max(largest, std::fabs(c[i]));
    if (degree <= 0 || degree >= kBoundedRootsRoom || largest == 0)
        return 0;
    for (int i = 0; i <= degree; ++i)
        scaled[i] = c[i] / largest;
    if (degree == 1) {
        if (scaled[0] == 0)
            return 0;
        const double r = -scaled[1] / scaled[0];
        if (!(r >= lo && r <= hi))
            return 0;
        roots[0] = r;
        return 1;
    }
    double derivative[kBoundedRootsRoom];
    for (int i = 0; i < degree; ++i)
        derivative[i] = (degree - i) * scaled[i];
    double critical[kBoundedRootsRoom];
    const int n = BoundedRoots(derivative, degree - 1, lo, hi, critical);
    return WalkForRoots(scaled, degree, critical, n, roots, lo, hi);
}

// lo and hi bound the walk of a true quintic only. When c[0] is negligible a closed form answers,
// with roots from the whole real line.
int GetAnswerofFiveEquation(double* c, double* roots, double lo, double hi)
{
    if (std::fabs(c[0]) > GEO_SOLVER_EPS) {
        double critical[4];
        const int n = GetRealAnswerOfFourTimeEquation(4 * c[1] / (5 * c[0]), 3 * c[2] / (5 * c[0]),
                                                      2 * c[3] / (5 * c[0]), c[4] / (5 * c[0]), critical);
        return WalkForRoots(c, 5, critical, n, roots, lo, hi);
    }
    if (std::fabs(c[1]) > GEO_SOLVER_EPS)
        return GetRealAnswerOfFourTimeEquation(c[2] / c[1], c[3] / c[1], c[4] / c[1], c[5] / c[1], roots);
    if (std::fabs(c[2]) > GEO_EPS)
        return GetRealAnswerOfThreeTimeEquation(c[3] / c[2], c[4] / c[2], c[5] / c[2], roots);
    return GetRealAnswerOfTwoTimeEquation(c[3], c[4], c[5], roots);
}

// Scales the caller's array in place. Unless c[0] was negligible it becomes 1, the derivative
// leads with 6, and the quintic call takes its walk branch, which returns at most the five values
// critical can hold.
int GetAnswerofSixEquation(double* c, double* roots, double lo, double hi)
{
    NormalCoefficient(c, 7);
    if (!(std::fabs(c[0]) > GEO_SOLVER_EPS))
        return GetAnswerofFiveEquation(c + 1, roots, lo, hi);
    double derivative[6];
    for (int i = 0; i < 6; ++i)
        derivative[i] = (6 - i) * c[i];
    double critical[5];
    const int n = GetAnswerofFiveEquation(derivative, critical, lo, hi);
    return WalkForRoots(c, 6, critical, n, roots, lo, hi);
}

// The values at lo and hi must have opposite signs. When the width test ends the loop, mid is the
// bound that was moved last.
double GetAnswerbyTwoDivide(double* c, int degree, double lo, double hi)
{
    double mid = (lo + hi) / 2;
    double flo = PolyValue(c, degree, lo);
    double fmid = PolyValue(c, degree, mid);
    while (std::fabs(fmid) >= GEO_SOLVER_EPS) {
        if (fmid * flo > 0)
            lo = mid;
        else
            hi = mid;
        if (std::fabs(lo - hi) < GEO_SOLVER_EPS)
            break;
        const double next = (lo + hi) / 2;
        // Far from 0 the doubles are coarser than the width test; stop once halving no longer moves.
        if (next == lo || next == hi)
            break;
        mid = next;
        flo = PolyValue(c, degree, lo);
        fmid = PolyValue(c, degree, mid);
    }
    return mid;
}

double GetFiveEquationValue(double* c, double x) { return PolyValue(c, 5, x); }
double GetSixEquationValue(double* c, double x) { return PolyValue(c, 6, x); }
double GetSevenEquationValue(double* c, double x) { return PolyValue(c, 7, x); }
double GetEightEquationValue(double* c, double x) { return PolyValue(c, 8, x); }
double GetNineEquationValue(double* c, double x) { return PolyValue(c, 9, x); }
double GetTenEquationValue(double* c, double x) { return PolyValue(c, 10, x); }
double GetElevenEquationValue(double* c, double x) { return PolyValue(c, 11, x); }
double GetTwelveEquationValue(double* c, double x) { return PolyValue(c, 12, x); }

void NormalCoefficient(double* c, int count)
{
    if (!(std::fabs(c[0]) > GEO_SOLVER_EPS))
        return;
    const double lead = c[0];
    for (int i = 0; i < count; ++i)
        c[i] /= lead;
}

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is put back
// afterwards: -8 gives about -2.
double pow_1_3(double x)
{
    const double r = std::pow(std::fabs(x), 0.3333333333333333);
    return x < 0 ? -r : r;
}

// Cramer's rule. {{2, 1}, {1, 3}} with b = {5, 10} has det 5 and turns b into {1, 3}; on a return
// of 0, b is unchanged.
int GetAnswerofTwoElements(double a[2][2], double* b)
{
    const double det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    if (std::fabs(det) < GEO_EPS)
        return 0;
    const double x0 = (b[0] * a[1][1] - a[0][1] * b[1]) / det;
    const double x1 = (a[0][0] * b[1] - a[1][0] * b[0]) / det;
    b[0] = x0;
    b[1] = x1;
    return 1;
}

int GetAnswerofThreeElements(double a[3][3], double* b)
{
    const int columns[3] = {2, 1, 0};
    return SolveLinear(&a[0][0], b, 3, columns);
}

int GetAnswerofFourElements(double a[4][4], double* b)
{
    const int columns[4] = {0, 1, 2, 3};
    return SolveLinear(&a[0][0], b, 4, columns);
}
