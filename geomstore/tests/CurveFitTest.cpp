/*
 * Checks the fitting of lines and cubic Beziers to point lists, the search for corners in a path,
 * and the joining of figures into a closed outline. Small helpers copy vectors into the library's
 * arrays and results back, so the tests can state points as literals. Expected values are either
 * worked out by hand or taken from a separate least-squares solution, then compared within a
 * tolerance. The piecewise tests run the mixed fit and the lines-only fit through the same checks.
 */
#include <geomstore/CurveFit.h>

#include "FitSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace curvefittest {

using namespace fitsamples;

// The tolerance holds for each coordinate by itself, so a point may lie up to about 1.41 times tol
// away and still pass.
void ExpectPoint(const CDPoint& want, const CDPoint& got, double tol = 1e-9)
{
    EXPECT_NEAR(want.x, got.x, tol);
    EXPECT_NEAR(want.y, got.y, tol);
}

// A fixed scatter in [-1, 1].
double Noise(int i)
{
    // Depends on i alone, so every run sees the same points. Callers shift i, by 100 or 7, to get
    // a different scatter for another coordinate.
    return std::sin(i * 12.9898 + 4.1414) * 0.5 + std::sin(i * 78.233) * 0.5;
}

// Returns the largest distance of a point from the fitted line; nFar receives that point's index.
double FitLine(const std::vector<CDPoint>& pts, tagFIGURE& fig, int& nFar)
{
    CArray<CDPoint, CDPoint> arr;
    ToArray(arr, pts);
    return FitLineToPoints(fig, arr, nFar);
}

TEST(FitLineToPoints, FitsTheIndependentCoordinateOfTheChord)
{
    tagFIGURE fig;
    int nFar = -1;
    // The mean of y is 0.1 / 3 = 1/30 and the slope is 0 by symmetry, so the line is y = 1/30. The
    // middle point is farthest, at 0.1 - 1/30 = 1/15. The figure's ends are the feet of the first
    // and last points on that line.
    EXPECT_NEAR(FitLine({{0, 0}, {1, 0.1}, {2, 0}}, fig, nFar), 1.0 / 15, 1e-12);
    EXPECT_EQ(fig.nType, FIGURE_LINE);
    EXPECT_EQ(nFar, 1);
    ExpectPoint(CDPoint(0, 1.0 / 30), fig.p0);
    ExpectPoint(CDPoint(2, 1.0 / 30), fig.p3);

    // The same points with x and y swapped: the chord is now steeper than it is wide, so x is
    // fitted as a function of y. Fitting y over x would not give this upright line.
    EXPECT_NEAR(FitLine({{0, 0}, {0.1, 1}, {0, 2}}, fig, nFar), 1.0 / 15, 1e-12);
    ExpectPoint(CDPoint(1.0 / 30, 0), fig.p0);
    ExpectPoint(CDPoint(1.0 / 30, 2), fig.p3);

    // Two points, and points that all share their independent coordinate,
    // give the chord and 0 with the far index untouched.
    nFar = 7;
    EXPECT_EQ(FitLine({{3, 4}, {5, 9}}, fig, nFar), 0.0);
    ExpectPoint(CDPoint(3, 4), fig.p0);
    ExpectPoint(CDPoint(5, 9), fig.p3);
    EXPECT_EQ(FitLine({{1, 0}, {1, 0}, {1, 0}, {1, 0}}, fig, nFar), 0.0);
    EXPECT_EQ(nFar, 7);
}

TEST(FitLineToPoints, AgreesWithAnIndependentLeastSquaresFit)
{
    struct Case {
        double x0, y0, dx, dy;
    };
    // One mostly horizontal run, one mostly vertical, and one going backwards with nearly equal
    // steps.
    const Case cases[] = {{1000, -200, 1.0, 0.3}, {5, 5, -0.2, 1.0}, {-40, 70, -1.0, -0.9}};
    for (const Case& c : cases) {
        std::vector<CDPoint> pts;
        for (int i = 0; i < 40; ++i)
            pts.push_back(CDPoint(c.x0 + c.dx * i + 0.3 * Noise(i), c.y0 + c.dy * i + 0.3 * Noise(i + 100)));
        // The steps decide the axis as the chord would. In the closest case the chord spans about
        // 39 by 35.1, and the scatter moves each span by at most 0.6, so the larger one stays
        // larger.
        const bool bByY = std::fabs(c.dy) > std::fabs(c.dx);
        std::vector<long double> one, u, v;
        for (const CDPoint& p : pts) {
            one.push_back(1.0L);
            u.push_back(bByY ? p.y : p.x);
            v.push_back(bByY ? p.x : p.y);
        }
        // ab[0] is the slope and ab[1] the intercept, following the order of the columns passed
        // in.
        const std::vector<long double> ab = LeastSquares({u, one}, v);
        auto foot = [&](const CDPoint& p) {
            // Foot of p on v = a u + b, in the (u, v) frame.
            const double a = static_cast<double>(ab[0]), b = static_cast<double>(ab[1]);
            const double pu = bByY ? p.y : p.x, pv = bByY ? p.x : p.y;
            // Projects onto the direction (1, a) from the point (0, b). With a = 1 and b = 0, the
            // point (2, 0) gives fu = 2 / 2 = 1 and the foot (1, 1).
            const double fu = (pu + a * (pv - b)) / (1 + a * a);
            const double fv = a * fu + b;
            // Undoes the swap, so that callers get x and y whichever axis was independent.
            return bByY ? CDPoint(fv, fu) : CDPoint(fu, fv);
        };
        const CDPoint f0 = foot(pts.front());
        const CDPoint f1 = foot(pts.back());
        double worst = 0;
        int nWorst = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            // Measured to the stretch between the two feet, not to the endless line. A point whose
            // own foot falls outside that stretch is measured to the nearer end.
            const double d = curvesamples::SegmentDist(pts[i], f0, f1);
            if (d > worst) {
                worst = d;
                nWorst = static_cast<int>(i);
            }
        }
        tagFIGURE fig;
        int nFar = -1;
        EXPECT_NEAR(FitLine(pts, fig, nFar), worst, 1e-9);
        EXPECT_EQ(nFar, nWorst);
        ExpectPoint(f0, fig.p0, 1e-9);
        ExpectPoint(f1, fig.p3, 1e-9);
    }
}

// Returns the mean error over the points, while maxError and nWorst receive the largest error and
// the index of its point.
double FitCubic(const std::vector<CDPoint>& pts, tagFIGURE& fig, double& maxError, int& nWorst)
{
    CArray<CDPoint, CDPoint> arr;
    ToArray(arr, pts);
    return FitCubicToPoints(fig, arr, maxError, nWorst);
}

TEST(FitCubicToPoints, ReproducesACubicGraphOverTheChord)
{
    const double X = 12.0;
    // f is 0.5 at both u = 0 and u = 1, so the chord is level and the points are an exact cubic
    // over it. The fit then has to leave no error.
    auto f = [](double u) { return 9 * u * u * u - 14 * u * u + 5 * u + 0.5; };
    std::vector<CDPoint> pts;
    for (int i = 0; i <= 30; ++i)
        pts.push_back(CDPoint(X * i / 30, f(i / 30.0)));
    tagFIGURE fig;
    double maxError = -1;
    int nWorst = -1;
    EXPECT_NEAR(FitCubic(pts, fig, maxError, nWorst), 0.0, 1e-9);
    EXPECT_NEAR(maxError, 0.0, 1e-9);
    EXPECT_EQ(fig.nType, FIGURE_BEZIER);
    // Control points at a third and two thirds of the chord make x run evenly with t. That is why
    // the curve at t can be compared with f(t) directly below.
    EXPECT_NEAR(fig.p1.x, X / 3, 1e-12);
    EXPECT_NEAR(fig.p2.x, 2 * X / 3, 1e-12);
    for (int k = 0; k <= 10; ++k) {
        const double t = k / 10.0;
        ExpectPoint(CDPoint(X * t, f(t)), curvesamples::BezierAt(fig, t), 1e-9);
    }
}

TEST(FitCubicToPoints, AgreesWithAnIndependentLeastSquaresFit)
{
    const double X = 40.0;
    std::vector<CDPoint> pts;
    std::vector<long double> u3, u2, u1, u0, y;
    for (int i = 0; i <= 50; ++i) {
        // Only the inner points are shifted, so the chord still spans 0 to X. Points are 0.8 apart
        // and move by at most 0.2, which keeps them in order.
        const double x = X * i / 50 + (i > 0 && i < 50 ? 0.2 * Noise(i) : 0.0);
        const double u = x / X;
        const double yy = 6 * std::sin(3 * u) + 0.4 * Noise(i + 7);
        pts.push_back(CDPoint(x, yy));
        u3.push_back(u * u * u);
        u2.push_back(u * u);
        u1.push_back(u);
        u0.push_back(1.0L);
        y.push_back(yy);
    }
    const std::vector<long double> c = LeastSquares({u3, u2, u1, u0}, y);
    double mean = 0, worst = 0;
    int nWorstWant = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const long double uu = pts[i].x / X;
        // The error is the difference in y at the same x, not the distance to the curve. The
        // strict comparison below keeps the first index on a tie.
        const double e = static_cast<double>(std::fabs(((c[0] * uu + c[1]) * uu + c[2]) * uu + c[3] - y[i]));
        mean += e / pts.size();
        if (e > worst) {
            worst = e;
            nWorstWant = static_cast<int>(i);
        }
    }
    tagFIGURE fig;
    double maxError = -1;
    int nWorst = -1;
    EXPECT_NEAR(FitCubic(pts, fig, maxError, nWorst), mean, 1e-9);
    EXPECT_NEAR(maxError, worst, 1e-9);
    EXPECT_EQ(nWorst, nWorstWant);
    // Bernstein ordinates of the power form.
    const double d = static_cast<double>(c[3]), cc = static_cast<double>(c[2]);
    const double b = static_cast<double>(c[1]), a = static_cast<double>(c[0]);
    // For the cubic of the test above, with a = 9, b = -14, cc = 5 and d = 0.5, these formulas
    // give the ordinates 0.5, 2.167, -0.833 and 0.5.
    ExpectPoint(CDPoint(0, d), fig.p0, 1e-8);
    ExpectPoint(CDPoint(X / 3, d + cc / 3), fig.p1, 1e-8);
    ExpectPoint(CDPoint(2 * X / 3, d + 2 * cc / 3 + b / 3), fig.p2, 1e-8);
    ExpectPoint(CDPoint(X, a + b + cc + d), fig.p3, 1e-8);
}

// bLinesOnly selects the function under test; everything else is the same for both.
std::vector<tagFIGURE> FitPieces(const std::vector<CDPoint>& pts, double tol, bool bLinesOnly)
{
    CArray<CDPoint, CDPoint> arr;
    ToArray(arr, pts);
    CFigureArray figs;
    if (bLinesOnly)
        FitLinesToPoints(nullptr, figs, arr, tol);
    else
        FitPiecesToPoints(nullptr, figs, arr, tol);
    return Figures(figs);
}

TEST(FitPiecesToPoints, CollinearPointsGiveOneLineAndShortPiecesAreLeftOut)
{
    for (bool bLinesOnly : {false, true}) {
        std::vector<CDPoint> pts;
        for (int i = 0; i <= 20; ++i)
            pts.push_back(CDPoint(3 + 2.0 * i, 1 - 1.5 * i));
        const std::vector<tagFIGURE> figs = FitPieces(pts, 0.5, bLinesOnly);
        ASSERT_EQ(figs.size(), 1u);
        EXPECT_EQ(figs[0].nType, FIGURE_LINE);
        ExpectPoint(pts.front(), figs[0].p0, 1e-9);
        ExpectPoint(pts.back(), figs[0].p3, 1e-9);

        // All three points lie within 0.1 of each other, well under the tolerance of 0.5. The
        // result is then empty, so a caller cannot count on getting at least one figure.
        EXPECT_TRUE(FitPieces({{0, 0}, {0.05, 0.01}, {0.1, 0}}, 0.5, bLinesOnly).empty());
    }
}

TEST(FitPiecesToPoints, FollowsACurveWithinTheTolerance)
{
    // Three quarters of a circle of radius 60 sampled every unit of length.
    std::vector<CDPoint> pts;
    // An angle of i / 60 on radius 60 moves one unit of arc per step, and 283 / 60 = 4.717 is just
    // over three quarters of a turn.
    for (int i = 0; i <= 283; ++i) {
        const double a = i / 60.0;
        pts.push_back(CDPoint(100 + 60 * std::cos(a), 50 + 60 * std::sin(a)));
    }
    const double tol = 0.4;
    for (bool bLinesOnly : {false, true}) {
        const std::vector<tagFIGURE> figs = FitPieces(pts, tol, bLinesOnly);
        ASSERT_FALSE(figs.empty());
        // Neighbouring pieces need not share an end exactly; each coordinate may differ by up to
        // twice the tolerance.
        for (size_t i = 1; i < figs.size(); ++i)
            ExpectPoint(figs[i - 1].p3, figs[i].p0, 2 * tol);
        for (const tagFIGURE& f : figs)
            EXPECT_TRUE(f.nType == FIGURE_LINE || (!bLinesOnly && f.nType == FIGURE_BEZIER));
        const std::vector<CDPoint> fitted = FigurePolyline(figs);
        // Checked both ways: the first shows that no sample is left without a fitted piece near
        // it, the second that no piece strays from the samples.
        EXPECT_LT(Farthest(pts, fitted), 2 * tol) << bLinesOnly;
        EXPECT_LT(Farthest(fitted, pts), 2 * tol) << bLinesOnly;
        if (!bLinesOnly) {
            // Keeps the mixed fit from meeting the tolerance merely by using many short lines.
            EXPECT_LE(figs.size(), 6u);
        }
    }
}

TEST(FitPiecesToPoints, ToleranceNotAboveZeroKeepsEveryStep)
{
    const std::vector<CDPoint> pts = {{0, 0}, {1, 0}, {1, 0}, {2, 1}, {2, 3}};
    // NaN compares false with everything, so a guard written as tol <= 0 would let it through to
    // the normal fit.
    for (double tol : {0.0, -1.0, std::nan("")}) {
        for (bool bLinesOnly : {false, true}) {
            const std::vector<tagFIGURE> figs = FitPieces(pts, tol, bLinesOnly);
            // Five points make four steps, but the one from (1, 0) to itself yields no figure,
            // which leaves three.
            ASSERT_EQ(figs.size(), 3u);
            ExpectPoint(CDPoint(1, 0), figs[1].p0);
            ExpectPoint(CDPoint(2, 3), figs[2].p3);
        }
    }
}

std::vector<DWORD> Corners(const std::vector<CDPoint>& pts)
{
    CArray<CDPoint, CDPoint> arr;
    ToArray(arr, pts);
    CDWordArray corners;
    GetPathCorners(arr, corners);
    return std::vector<DWORD>(corners.GetData(), corners.GetData() + corners.GetSize());
}

TEST(GetPathCorners, FindsSharpCornersOrElseTheExtremes)
{
    // The first and the last index are both reported as corners, here 0 and 12.
    EXPECT_EQ(Corners(BlockPath(3, 3)), (std::vector<DWORD>{0, 3, 6, 9, 12}));
    EXPECT_EQ(Corners(BlockPath(10, 10)), (std::vector<DWORD>{0, 10, 20, 30, 40}));
    EXPECT_EQ(Corners(BlockPath(60, 40)), (std::vector<DWORD>{0, 60, 100, 160, 200}));

    // A circle has no sharp corner: the points of least x, least y, largest
    // x and largest y stand in.
    std::vector<CDPoint> circle;
    for (int i = 0; i < 200; ++i)
        circle.push_back(CDPoint(std::cos(i * 3.14159265358979 / 100), std::sin(i * 3.14159265358979 / 100)));
    // Here the result is in index order: largest x at 0, largest y at 50, least x at 100 and least
    // y at 150.
    EXPECT_EQ(Corners(circle), (std::vector<DWORD>{0, 50, 100, 150}));

    // A flat extreme run gives its middle, also across the path's end: a
    // stadium whose path starts inside its top side.
    std::vector<CDPoint> stadium;
    // Steps one unit at a time from one x to the other, both ends included, in either direction.
    auto side = [&](int from, int to, double y) {
        for (int x = from; from < to ? x <= to : x >= to; x += from < to ? 1 : -1)
            stadium.push_back(CDPoint(x, y));
    };
    auto arc = [&](double cx, double a0) {
        // Leaves out both ends of the half circle because the sides already supply them. A half
        // circle of radius 30 is about 94.2 long, so steps stay near one unit, and as 94 is even,
        // k = 47 lands exactly on the extreme x.
        for (int k = 1; k < 94; ++k) {
            const double a = a0 + k * 3.14159265358979 / 94;
            stadium.push_back(CDPoint(cx + 30 * std::cos(a), 30 * std::sin(a)));
        }
    };
    side(5, 20, -30);
    arc(20, -3.14159265358979 / 2);
    side(20, -20, 30);
    arc(-20, 3.14159265358979 / 2);
    // Completes the run at y -30, which began at x 5 with index 0. Its middle, x 0, therefore lies
    // near the end of the list.
    side(-20, 4, -30);
    auto indexOf = [&](double x, double y) {
        for (size_t i = 0; i < stadium.size(); ++i)
            if (std::fabs(stadium[i].x - x) < 1e-9 && std::fabs(stadium[i].y - y) < 1e-9)
                return static_cast<DWORD>(i);
        // No point has this index, so a failed lookup makes the comparison fail.
        return static_cast<DWORD>(-1);
    };
    // These are the indices 196, 263, 62 and 129, sorted below because the corners come back in
    // rising order.
    std::vector<DWORD> want = {indexOf(-50, 0), indexOf(0, -30), indexOf(50, 0), indexOf(0, 30)};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Corners(stadium), want);
}

// Copies the figures in, joins them with the given gap and copies the result out.
std::vector<tagFIGURE> Connect(const std::vector<tagFIGURE>& in, double gap)
{
    CFigureArray a;
    for (const tagFIGURE& f : in)
        a.Add(f);
    CFigureArray out;
    ConnectCurve(out, a, gap);
    return Figures(out);
}

TEST(ConnectCurve, JoinsEveryEndToTheNextStartAndCloses)
{
    using curvesamples::Line;
    // Lines stopping short of their crossing meet there; a crossing too far
    // away gets a connecting line.
    std::vector<tagFIGURE> out = Connect({Line({0, 0}, {9.9, 0}), Line({10, 0.1}, {10, 10})}, 0.5);
    // Both ends lie 0.1 from the crossing at (10, 0), within the gap of 0.5, so they move there.
    // The closing pair would cross at that same point, 10 away from each end, so a third figure
    // links (10, 10) to (0, 0).
    ASSERT_EQ(out.size(), 3u);
    ExpectPoint(CDPoint(10, 0), out[0].p3);
    ExpectPoint(CDPoint(10, 0), out[1].p0);
    ExpectPoint(CDPoint(10, 10), out[2].p0);
    ExpectPoint(CDPoint(0, 0), out[2].p3);
    ExpectPoint(CDPoint(0, 0), out[0].p0);

    // Parallel lines are connected.
    out = Connect({Line({0, 0}, {10, 0}), Line({10, 1}, {0, 1})}, 5);
    // The ends are only 1 apart with a gap of 5, yet with no crossing to move to, a line is added
    // at each side: two lines become four figures.
    ASSERT_EQ(out.size(), 4u);
    ExpectPoint(CDPoint(10, 0), out[1].p0);
    ExpectPoint(CDPoint(10, 1), out[1].p3);

    // Ends at a Bezier meet at their midpoint.
    out = Connect({curvesamples::Bezier({0, 0}, {3, 4}, {7, 4}, {10, 0}), Line({10, 0.4}, {0, 0.2})}, 0.1);
    // The ends are 0.4 apart, more than the gap of 0.1, and are still drawn together at (10, 0.2)
    // with no figure added. The closing pair likewise meets at (0, 0.1).
    ASSERT_EQ(out.size(), 2u);
    ExpectPoint(CDPoint(10, 0.2), out[0].p3);
    ExpectPoint(CDPoint(10, 0.2), out[1].p0);
    ExpectPoint(CDPoint(0, 0.1), out[1].p3);
    ExpectPoint(CDPoint(0, 0.1), out[0].p0);

    // With no figures there is nothing to close, so the output stays empty.
    CFigureArray empty;
    CFigureArray none;
    ConnectCurve(none, empty, 1);
    EXPECT_EQ(none.GetSizes(), 0);
}

} // namespace curvefittest
