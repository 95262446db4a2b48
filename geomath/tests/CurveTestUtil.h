/*
 * Supplies expected values and comparisons for the curve tests. The functions keep no state and
 * are inline, so several test files can include them. Piece functions read four control points;
 * PointNear builds on Dist.
 */
#pragma once
// Reference evaluations for the curve tests, written independently of the
// kernel: Bernstein form, parametric ellipses and sign-change root scans.
#include <geomath/DPoint.h>

#include <classlib/Array.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

namespace curvetest {

// At t = 0 and t = 1 three weights vanish, so the ends come out exactly. t is not clamped.
inline CDPoint Bernstein(const CDPoint* p, double t)
{
    double s = 1.0 - t;
    double b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
    return CDPoint(b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x,
                   b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y);
}

// Derivative by t, not scaled to unit length.
inline CDPoint BernsteinDerivative(const CDPoint* p, double t)
{
    double s = 1.0 - t;
    return CDPoint(3 * s * s * (p[1].x - p[0].x) + 6 * s * t * (p[2].x - p[1].x) + 3 * t * t * (p[3].x - p[2].x),
                   3 * s * s * (p[1].y - p[0].y) + 6 * s * t * (p[2].y - p[1].y) + 3 * t * t * (p[3].y - p[2].y));
}

inline CDPoint EllipseAt(CDPoint c, double a, double b, double theta, double t)
{
    // t is the parametric angle, not the direction from the centre: with a = 6, b = 3, t = 45
    // degrees points to about 26.6 degrees.
    double x = a * std::cos(t), y = b * std::sin(t);
    return CDPoint(c.x + x * std::cos(theta) - y * std::sin(theta), c.y + x * std::sin(theta) + y * std::cos(theta));
}

// x^2/a^2 + y^2/b^2 - 1 in the ellipse's own frame.
inline double EllipseResidual(CDPoint p, CDPoint c, double a, double b, double theta)
{
    double dx = p.x - c.x, dy = p.y - c.y;
    // Turning by -theta undoes the rotation in EllipseAt.
    double x = dx * std::cos(theta) + dy * std::sin(theta);
    double y = -dx * std::sin(theta) + dy * std::cos(theta);
    return x * x / (a * a) + y * y / (b * b) - 1.0;
}

inline double Dist(CDPoint a, CDPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Roots of f on [lo, hi] found by a dense sign scan and bisection.
inline std::vector<double> ScanRoots(const std::function<double(double)>& f, double lo, double hi, int steps = 20000)
{
    std::vector<double> roots;
    double prev = f(lo);
    double x0 = lo;
    for (int i = 1; i <= steps; ++i) {
        double x1 = lo + (hi - lo) * i / steps;
        double cur = f(x1);
        // A zero exactly on a sample is recorded one step later, as prev; its product with cur is
        // 0, so it is not counted twice. Roots without a sign change are missed unless a sample
        // hits them.
        if (prev == 0.0) {
            roots.push_back(x0);
        } else if (prev * cur < 0) {
            double a = x0, b = x1, fa = prev;
            for (int k = 0; k < 80; ++k) {
                double m = (a + b) / 2, fm = f(m);
                // Keeps the half in which the sign changes.
                if (fa * fm <= 0) {
                    b = m;
                } else {
                    a = m;
                    fa = fm;
                }
            }
            roots.push_back((a + b) / 2);
        }
        prev = cur;
        x0 = x1;
    }
    // The loop records only earlier samples, so a zero at hi needs this check.
    if (prev == 0.0)
        roots.push_back(hi);
    return roots;
}

inline ::testing::AssertionResult PointNear(CDPoint got, CDPoint want, double tol)
{
    // A NaN distance fails this comparison, so it reports failure.
    if (Dist(got, want) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << "), want (" << want.x << ", "
                                         << want.y << ")";
}

// Replaces the array's contents with the given points.
inline void Fill(CArray<CDPoint, CDPoint>& arr, std::initializer_list<CDPoint> pts)
{
    arr.RemoveAll();
    for (const CDPoint& p : pts)
        arr.Add(p);
}

} // namespace curvetest
