/*
 * Fits lines and curves to polylines and measures how far the result strays from the input, then
 * takes the crossings out of closed paths. A shared helper builds a figure array from points, runs
 * either the curve fit or the lines-only fit and hands back plain figures; the fit is also called
 * directly on a bare point array and on a ring set. Joints between figures are compared with ==,
 * while fitted shapes are held to a distance of one to four times the tolerance. The cases share
 * no state, so their order does not matter.
 */
#include <geomstore/PolylineSmooth.h>

#include "FitSamples.h"
#include "OutlineGeometry.h"
#include "TraceFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace polylinesmoothtest {

using namespace fitsamples;

const UINT PROGRESS = WM_USER + 400;

// Closing is left to PolylineFigures, so a closed shape is passed without repeating its first
// point. With no window given, the fit gets a null one.
std::vector<tagFIGURE> Smooth(const std::vector<CDPoint>& pts, bool bClosed, double tol, bool bLines = false,
                              CWnd* pWnd = nullptr)
{
    CFigureArray in;
    outlinegeometry::FillPath(in, outlinegeometry::PolylineFigures(pts, bClosed));
    CFigureArray out;
    if (bLines)
        GetSmoothLineFromLine(pWnd, out, in, bClosed, tol);
    else
        Get3DCurveFromLine(pWnd, out, in, bClosed, tol);
    return Figures(out);
}

// The points start at (50 + r, 40) and stop one step short of a full turn, so the start is not
// repeated.
std::vector<CDPoint> CirclePoints(double r, int n)
{
    std::vector<CDPoint> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back(CDPoint(50 + r * std::cos(2 * curvesamples::PI * i / n), 40 + r * std::sin(2 * curvesamples::PI * i / n)));
    return pts;
}

TEST(Get3DCurveFromLine, CollinearSegmentsBecomeOneLine)
{
    // 31 points from (1, 2) to (22, -7): the 30 pieces must come out as a single line with both
    // end points kept.
    std::vector<CDPoint> pts;
    for (int i = 0; i <= 30; ++i)
        pts.push_back(CDPoint(1 + 0.7 * i, 2 - 0.3 * i));
    for (bool bLines : {false, true}) {
        const std::vector<tagFIGURE> figs = Smooth(pts, false, 0.05, bLines);
        ASSERT_EQ(figs.size(), 1u);
        EXPECT_EQ(figs[0].nType, FIGURE_LINE);
        EXPECT_TRUE(figs[0].p0 == pts.front());
        EXPECT_TRUE(figs[0].p3 == pts.back());
    }
}

TEST(Get3DCurveFromLine, ClosedSquareMeetsAtItsStart)
{
    const double t = 0.1;
    const std::vector<CDPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<tagFIGURE> figs = Smooth(square, true, t);
    ASSERT_EQ(figs.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(figs[i].nType, FIGURE_LINE);
        // A corner may shift by less than the tolerance, but neighbours must still join; the
        // modulo checks the last side against the first one's start.
        EXPECT_LT((figs[i].p0 - square[i]).GetLength(), t) << i;
        EXPECT_TRUE(figs[i].p3 == figs[(i + 1) % 4].p0) << i;
    }
}

TEST(Get3DCurveFromLine, CirclesComeOutSmoothAndWithinTheTolerance)
{
    const std::vector<CDPoint> circle = CirclePoints(30, 360);
    // Without the repeated start the reference outline would lack its last chord, about 0.52 long,
    // which is more than the 0.15 allowed below.
    std::vector<CDPoint> closedCircle = circle;
    closedCircle.push_back(circle.front());
    const double t = 0.05;
    for (bool bLines : {false, true}) {
        const std::vector<tagFIGURE> figs = Smooth(circle, true, t, bLines);
        const std::vector<CDPoint> fitted = FigurePolyline(figs);
        // Measured both ways, since one direction alone would miss a fit that leaves out part of
        // the circle.
        EXPECT_LT(Farthest(closedCircle, fitted), 3 * t) << bLines;
        EXPECT_LT(Farthest(fitted, closedCircle), 3 * t) << bLines;
        EXPECT_TRUE(figs.front().p0 == figs.back().p3);
        int curves = 0;
        for (const tagFIGURE& f : figs)
            curves += f.nType == FIGURE_BEZIER;
        if (bLines) {
            EXPECT_EQ(curves, 0);
        } else {
            // The 360 sides must shrink to fewer than 40 figures, so a fit that merely copies the
            // polyline fails here.
            EXPECT_GT(curves, 0);
            EXPECT_LT(figs.size(), 40u);
        }
    }

    // The same from the bare points.
    CArray<CDPoint, CDPoint> points;
    ToArray(points, closedCircle);
    CFigureArray out;
    Get3DCurveFromLine(nullptr, out, points, 1, t);
    const std::vector<CDPoint> fitted = FigurePolyline(Figures(out));
    EXPECT_LT(Farthest(closedCircle, fitted), 4 * t);
    EXPECT_LT(Farthest(fitted, closedCircle), 4 * t);
}

TEST(Get3DCurveFromLine, EveryPointStaysWithinTheToleranceOfThePolyline)
{
    struct BendCase {
        const char* name;
        std::vector<CDPoint> pts;
    };
    const BendCase cases[] = {
        // A short hook at the end of a long straight run: a cubic over the
        // whole run has a small mean error but swings its end off the hook.
        {"hook at the end", {{0, 0}, {12.8, 0}, {12.95, -0.15}}},
        {"hook at the start", {{0.15, -0.15}, {0.3, 0}, {13.1, 0}}},
        {"longer hook", {{0, 0}, {10.95, 0}, {12.95, -2}}},
        {"hooks at both ends", {{-0.1, 0.12}, {0, 0}, {9, 0.2}, {9.12, 0.1}}},
    };
    const double t = 0.01;
    for (const BendCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<tagFIGURE> figs = Smooth(c.pts, false, t);
        ASSERT_FALSE(figs.empty());
        const std::vector<CDPoint> fitted = FigurePolyline(figs);
        // Sampling at a quarter of the tolerance, 0.0025, catches a curve that swings out between
        // its ends. This distance cannot show a fit that stops short, hence the two end checks
        // after it.
        EXPECT_LE(Farthest(Densify(fitted, t / 4), c.pts), t);
        EXPECT_LE((figs.front().p0 - c.pts.front()).GetLength(), t);
        EXPECT_LE((figs.back().p3 - c.pts.back()).GetLength(), t);
    }
}

// A zero or negative tolerance switches fitting off: five points give four figures with unchanged
// ends.
TEST(Get3DCurveFromLine, ToleranceNotAboveZeroKeepsThePolyline)
{
    const std::vector<CDPoint> zigzag = {{0, 0}, {3, 1}, {6, 0}, {9, 1}, {12, 0}};
    for (double t : {0.0, -0.5}) {
        const std::vector<tagFIGURE> figs = Smooth(zigzag, false, t);
        ASSERT_EQ(figs.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(figs[i].p0 == zigzag[i]) << i;
            EXPECT_TRUE(figs[i].p3 == zigzag[i + 1]) << i;
        }
    }
}

TEST(Get3DCurveFromLine, ReportsProgressOnItsBar)
{
    for (bool bLines : {false, true}) {
        tracefixtures::CMessageWindow window;
        Smooth(CirclePoints(20, 100), true, 0.1, bLines, window.Wnd());
        const auto progress = window.Of(PROGRESS);
        ASSERT_FALSE(progress.empty());
        // The first value tells the two fits apart, 2 for lines only and 1 for curves; the last
        // report must carry 100.
        EXPECT_EQ(progress.back(), std::make_pair(bLines ? 2LL : 1LL, 100LL));
    }
}

TEST(Get3DCurveFromLine, RingsSmallerThanTheToleranceAreLeftOut)
{
    CRingArray in;
    outlinegeometry::AddBox(in, 0, 0, 0.04, 0.04);
    // Thinner than the tolerance of 0.05 but 5 long, so it stays; only the box small in both
    // directions goes, which makes the 10 to 20 box ring 1.
    outlinegeometry::AddBox(in, 0, 0, 5, 0.04);
    outlinegeometry::AddBox(in, 10, 10, 20, 20);
    CRingArray out;
    Get3DCurveFromLine(nullptr, out, in, 0.05);
    ASSERT_EQ(out.GetRingNumbers(), 2);
    EXPECT_TRUE(out.GetFigure(1, 0).p0 == CDPoint(10, 10));
    const int last = out.GetRingFigureNumber(1) - 1;
    EXPECT_TRUE(out.GetFigure(1, last).p3 == out.GetFigure(1, 0).p0);
}

TEST(DeleteFigArrayIntersect, KeepsTheLargeLoopsOfAFigureEight)
{
    // A figure eight of a 10 x 10 lobe and a 2 x 2 lobe crossing at (10, 5).
    const std::vector<CDPoint> eight = {{0, 0}, {12, 6}, {12, 4}, {0, 10}};
    CFigureArray path;
    outlinegeometry::FillPath(path, outlinegeometry::PolylineFigures(eight, true));
    CRingArray out;
    // The lobes run in opposite senses and enclose areas of 50 and 2. Only the large one is kept;
    // with the small one the box would be 12 wide.
    EXPECT_GT(DeleteFigArrayIntersect(out, path), 0);
    ASSERT_EQ(out.GetRingNumbers(), 1);
    CFigureArray ring;
    out.GetRing(ring, 0);
    const CDRect box = ring.GetOutRect();
    EXPECT_NEAR(box.Width(), 10, 1e-4);
    EXPECT_NEAR(box.Height(), 10, 1e-4);

    // A path without crossings returns 0 and still comes out, as one ring with its four sides.
    CFigureArray square;
    outlinegeometry::FillPath(square, outlinegeometry::PolylineFigures({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true));
    CRingArray whole;
    EXPECT_EQ(DeleteFigArrayIntersect(whole, square), 0);
    ASSERT_EQ(whole.GetRingNumbers(), 1);
    EXPECT_EQ(whole.GetRingFigureNumber(0), 4);
}

} // namespace polylinesmoothtest
