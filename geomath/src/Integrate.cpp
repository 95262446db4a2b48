/*
 * Integrates a function over an interval by Romberg's method and supplies two square-root
 * integrands, one for ellipses and one for splines.
 */
#include <geomath/Integrate.h>

#include <geomath/GeoConst.h>

#include <cmath>

namespace {

const int kMaxRows = 10;

} // namespace

double Intergrate(double a, double b, int count, double* params, IntegrandFunc f)
{
    double h = b - a;
    double prev[kMaxRows];
    double row[kMaxRows];
    prev[0] = h * (f(a, count, params) + f(b, count, params)) / 2;
    int prevLen = 1;
    int n = 1;
    for (int rows = 1;; ++rows) {
        double s = 0.0;
        for (int i = 0; i < n; ++i)
            s += f(a + (i + 0.5) * h, count, params);
        // The old trapezoid sum is reused, so only new midpoints are evaluated. For t * t over 0
        // to 1, 0.5 becomes 0.375 and the first extrapolation gives 1/3.
        row[0] = (h * s + prev[0]) / 2;
        double factor = 1.0;
        for (int j = 1; j <= prevLen; ++j) {
            factor *= 4;
            row[j] = (factor * row[j - 1] - prev[j - 1]) / (factor - 1);
        }
        const int len = prevLen + 1;
        for (int j = 0; j < len; ++j)
            prev[j] = row[j];
        prevLen = len;
        // The row limit also keeps prev and row within bounds; reaching it returns the last
        // estimate as it stands.
        if (std::fabs(row[len - 1] - row[len - 2]) < GEO_SOLVER_EPS || rows + 1 >= kMaxRows)
            return row[len - 1];
        h /= 2;
        n *= 2;
    }
}

double EllipseArcIntegrand(double t, int, double* params)
{
    const double e = params[0];
    const double c = std::cos(t);
    // With e close to 1, rounding can push the value slightly below zero, hence fabs.
    return std::sqrt(std::fabs(1 - e * e * c * c));
}

double SplineSpeedIntegrand(double t, int, double* p)
{
    const double t2 = t * t;
    return std::sqrt(std::fabs(p[0] * t2 * t2 + p[1] * t2 * t + p[2] * t2 + p[3] * t + p[4]));
}
