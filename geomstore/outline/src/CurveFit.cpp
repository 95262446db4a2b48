// Least-squares line and cubic fits of point runs.
#include <geomstore/CurveFit.h>

#include <geomath/Distance.h>
#include <geomath/Solvers.h>
#include <geomath/TangentPoints.h>

#include <cmath>

namespace curvefit {

// Compared with n times suu, not suu alone: three points 0.001 apart in u give 3 * 2e-6 = 6e-6,
// which counts as no spread.
const double DET_MIN = 1e-5;

// A point of the fitting frame (u independent, v dependent) in the caller's frame.
CDPoint FromFrame(double u, double v, bool bExchanged)
{
    return bExchanged ? CDPoint(v, u) : CDPoint(u, v);
}

// Sets the two ends only; the type and inner control points stay as the caller left them.
void MakeChord(tagFIGURE& fig, const CDPoint& a, const CDPoint& b)
{
    fig.p0 = a;
    fig.p3 = b;
}

// The cubic graph over the chord with all four values 0.
double FitChord(tagFIGURE& fig, CArray<CDPoint, CDPoint>& pts, double x, double& maxError, int& nWorst)
{
    fig = MakeBezierFigure(CDPoint(0.0, 0.0), CDPoint(x / 3, 0.0), CDPoint(2 * x / 3, 0.0), CDPoint(x, 0.0));
    const int n = static_cast<int>(pts.GetSize());
    double sum = 0.0;
    maxError = 0.0;
    nWorst = 0;
    for (int i = 0; i < n; ++i) {
        // The chord lies on the x axis here, so a point's error is just its height.
        const double e = std::fabs(pts[i].y);
        sum += e;
        if (e > maxError) {
            maxError = e;
            nWorst = i;
        }
    }
    return n > 0 ? sum / n : 0.0;
}

} // namespace curvefit

// Returns the largest distance from the fitted line. nFar is written only after a full fit, so
// callers must preset it for runs that are empty, short or without spread.
double FitLineToPoints(tagFIGURE& figure, CArray<CDPoint, CDPoint>& points, int& nFar)
{
    using namespace curvefit;
    figure.nType = FIGURE_LINE;
    const int n = static_cast<int>(points.GetSize());
    if (n == 0)
        return 0.0;
    const CDPoint first = points[0];
    const CDPoint last = points[n - 1];
    if (n <= 2) {
        MakeChord(figure, first, last);
        return 0.0;
    }
    // Taking the axis with the longer end-to-end span as u keeps the slope finite: a run from
    // (0,0) to (0,10) is fitted as x over y with slope 0.
    const bool bExchanged = std::fabs(last.y - first.y) > std::fabs(last.x - first.x);
    // Sums about the means: the same slope and determinant as the plain sums,
    // without their cancellation far from the origin.
    double meanU = 0.0;
    double meanV = 0.0;
    for (int i = 0; i < n; ++i) {
        meanU += bExchanged ? points[i].y : points[i].x;
        meanV += bExchanged ? points[i].x : points[i].y;
    }
    meanU /= n;
    meanV /= n;
    double suu = 0.0;
    double suv = 0.0;
    for (int i = 0; i < n; ++i) {
        const double u = (bExchanged ? points[i].y : points[i].x) - meanU;
        const double v = (bExchanged ? points[i].x : points[i].y) - meanV;
        suu += u * u;
        suv += u * v;
    }
    if (std::fabs(n * suu) < DET_MIN) {
        MakeChord(figure, first, last);
        return 0.0;
    }
    const double slope = suv / suu;
    // The least-squares line passes through the means, so a second point one unit along u fixes
    // it.
    const CDPoint a = FromFrame(meanU, meanV, bExchanged);
    const CDPoint b = FromFrame(meanU + 1.0, meanV + slope, bExchanged);
    GetPointofVerticalLine(figure.p0, first, a, b);
    GetPointofVerticalLine(figure.p3, last, a, b);
    double maxDist = 0.0;
    nFar = GetMaxDistMultiPtToDefineLine(maxDist, points, figure.p0, figure.p3, 0, n);
    return maxDist;
}

// Expects the run in a frame where it starts near x = 0 and its chord follows the x axis. Returns
// the mean vertical error; the largest goes to maxError.
double FitCubicToPoints(tagFIGURE& figure, CArray<CDPoint, CDPoint>& points, double& maxError, int& nWorst)
{
    using namespace curvefit;
    const int n = static_cast<int>(points.GetSize());
    const double x = n > 0 ? points[n - 1].x : 0.0;
    // An empty run also ends here, so the divisions by x and n below never meet zero.
    if (std::fabs(x) < 1e-5)
        return FitChord(figure, points, x, maxError, nWorst);
    // Normal equations of y = a u^3 + b u^2 + c u + d, u = x / X.
    double powers[7] = {};
    double rhs[4] = {};
    for (int i = 0; i < n; ++i) {
        // Scaling keeps the sixth powers near 1; at x = 100 they would reach 1e12.
        const double u = points[i].x / x;
        double up = 1.0;
        for (int k = 0; k < 7; ++k) {
            powers[k] += up;
            if (k < 4)
                rhs[3 - k] += points[i].y * up;
            up *= u;
        }
    }
    double normal[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            normal[r][c] = powers[6 - r - c];
    // On success rhs holds a, b, c, d in that order.
    if (!GetAnswerofFourElements(normal, rhs))
        return FitChord(figure, points, x, maxError, nWorst);
    double sum = 0.0;
    maxError = 0.0;
    nWorst = 0;
    for (int i = 0; i < n; ++i) {
        const double u = points[i].x / x;
        const double e = std::fabs(((rhs[0] * u + rhs[1]) * u + rhs[2]) * u + rhs[3] - points[i].y);
        sum += e;
        if (e > maxError) {
            maxError = e;
            nWorst = i;
        }
    }
    // Power coefficients to Bezier ordinates.
    double basis[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
    // For y = u, rhs goes from {0, 0, 1, 0} to {0, 1/3, 2/3, 1}.
    GetAnswerofFourElements(basis, rhs);
    // Abscissas at thirds make x linear in the curve parameter, so the parameter equals u. The end
    // heights are fitted too and may miss the run's end points.
    figure = MakeBezierFigure(CDPoint(0.0, rhs[0]), CDPoint(x / 3, rhs[1]), CDPoint(2 * x / 3, rhs[2]),
                              CDPoint(x, rhs[3]));
    return sum / n;
}
