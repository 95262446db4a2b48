/*
 * Checks the removal of redundant corners from paths and from sets of rings: collinear runs of
 * lines become one line, straight Beziers become lines, and real bends survive. The path tests
 * build figures, pass them through Simplify, which runs GetNearQuickFigArray with a nominal
 * tolerance of 0.01, and inspect the count, types and end points that come back. The last test
 * calls GetNearQuickRingArray directly on a mixed set of rings.
 */
#include <geomstore/OutlineSimplify.h>

#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace outlinesimplifytest {

using namespace curvesamples;
using namespace outlinegeometry;

std::vector<tagFIGURE> Simplify(const std::vector<tagFIGURE>& figs)
{
    CFigureArray in;
    FillPath(in, figs);
    CFigureArray out;
    GetNearQuickFigArray(out, in, 0.01);
    std::vector<tagFIGURE> result;
    for (int i = 0; i < out.GetSizes(); ++i)
        result.push_back(out.GetAt(i));
    return result;
}

std::vector<CDPoint> Corners(const std::vector<tagFIGURE>& figs)
{
    std::vector<CDPoint> pts;
    for (const tagFIGURE& f : figs)
        pts.push_back(f.p0);
    return pts;
}

TEST(GetNearQuickFigArray, MergesCollinearRunsAndStraightBeziers)
{
    const std::vector<CDPoint> eight = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}};
    // The ring starts on a corner, so no collinear run spans the seam and the 8 sides pair up into
    // 4.
    const std::vector<tagFIGURE> square = Simplify(PolylineFigures(eight, true));
    ASSERT_EQ(square.size(), 4u);
    const std::vector<CDPoint> want = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(square[i].nType, FIGURE_LINE);
        EXPECT_TRUE(square[i].p0 == want[i]) << i;
        EXPECT_TRUE(square[i].p3 == want[(i + 1) % 4]) << i;
    }

    // The first curve has both handles on its chord y = x. The handles of the second lie 3 above
    // its chord, so it has to stay a curve.
    const std::vector<tagFIGURE> bez = Simplify({Bezier(CDPoint(0, 0), CDPoint(3, 3), CDPoint(6, 6), CDPoint(9, 9)),
                                                 Bezier(CDPoint(9, 9), CDPoint(9, 12), CDPoint(3, 12), CDPoint(0, 9))});
    ASSERT_EQ(bez.size(), 2u);
    EXPECT_EQ(bez[0].nType, FIGURE_LINE);
    EXPECT_EQ(bez[1].nType, FIGURE_BEZIER);
}

// A run is not merged across the closing point of a ring.
TEST(GetNearQuickFigArray, KeepsTheSeam)
{
    // The path starts in the middle of the bottom side: (0, 0)-(5, 0) and (5, 0)-(10, 0) are
    // collinear, but they are the last and the first figure.
    const std::vector<CDPoint> pts = {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const std::vector<tagFIGURE> out = Simplify(PolylineFigures(pts, true));
    EXPECT_EQ(out.size(), 5u);
}

// The tolerance follows the path's size: 0.01, a thousandth of the width
// when it is under 1, a thousandth of the height when that is under 100 times
// the tolerance. A kink on the bottom side is merged just under it and kept
// just over it.
TEST(GetNearQuickFigArray, ToleranceFollowsTheSize)
{
    struct Case {
        double width, height, tol;
    };
    // For 20 x 0.5 the width leaves 0.01, and 0.5 is under 100 * 0.01 = 1, so the height gives
    // 0.0005. For 0.5 x 10 the width gives 0.0005, and the height is far above 100 * 0.0005 =
    // 0.05.
    const Case cases[] = {{10, 10, 0.01}, {20, 0.5, 0.0005}, {0.5, 10, 0.0005}, {0.5, 0.5, 0.0005}};
    for (const Case& c : cases) {
        for (double k : {0.8, 1.2}) {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", kink " << k);
            // The dip is the middle point's distance from the bottom side. It also adds to the
            // height, but 0.5006 / 1000 is still under a dip of 0.0006.
            const double dip = -k * c.tol;
            const std::vector<CDPoint> pts = {{0, 0}, {c.width / 2, dip}, {c.width, 0}, {c.width, c.height},
                                              {0, c.height}};
            const size_t want = k < 1 ? 4u : 5u;
            EXPECT_EQ(Simplify(PolylineFigures(pts, true)).size(), want);
        }
    }
}

// A gently bending run is cut where an absorbed corner strays from the chord,
// so every dropped corner stays within the tolerance of the line kept.
TEST(GetNearQuickFigArray, BendingRunStaysWithinTolerance)
{
    std::vector<CDPoint> arc;
    for (int i = 0; i <= 60; ++i) {
        const double t = i * 0.01;
        arc.push_back(CDPoint(100 * std::sin(t), 100 * (1 - std::cos(t))));
    }
    const std::vector<tagFIGURE> figs = PolylineFigures(arc, false);
    const std::vector<tagFIGURE> out = Simplify(figs);
    // One dropped corner strays 100 * (1 - cos 0.01) = 0.005 from its chord, while a chord over
    // four steps strays 0.02, so the 60 lines shrink, but not to a handful.
    EXPECT_GT(out.size(), 3u);
    EXPECT_LT(out.size(), 40u);
    EXPECT_TRUE(out.front().p0 == arc.front());
    EXPECT_TRUE(out.back().p3 == arc.back());
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_TRUE(out[i].p0 == out[i - 1].p3);
    for (const CDPoint& p : arc) {
        double best = 1e300;
        for (const tagFIGURE& f : out)
            best = std::min(best, SegmentDist(p, f.p0, f.p3));
        EXPECT_LT(best, 0.02);
    }
}

TEST(GetNearQuickRingArray, RingsComeOutCleanedInOrder)
{
    CRingArray in;
    AddBox(in, 0, 0, 10, 10);
    in.AddEllipse(CDPoint(30, 0), 5, 3, 0.0);
    CFigureArray empty;
    in.AddNewRing(empty);
    CFigureArray dotted;
    // The zero-length line in the middle must not break the run from (0, 0) to (8, 0).
    FillPath(dotted, {Line(CDPoint(0, 0), CDPoint(4, 0)), Line(CDPoint(4, 0), CDPoint(4, 0)),
                      Line(CDPoint(4, 0), CDPoint(8, 0)), Line(CDPoint(8, 0), CDPoint(0, 3))});
    in.AddNewRing(dotted);

    CRingArray out;
    // The box already in the output must stay as ring 0: results are appended, and the empty input
    // ring leaves no ring, which makes 1 + 3 = 4.
    AddBox(out, -5, -5, -1, -1);
    GetNearQuickRingArray(out, in);
    ASSERT_EQ(out.GetRingNumbers(), 4);
    EXPECT_EQ(out.GetRingFigureNumber(1), 4);
    for (int f = 0; f < out.GetRingFigureNumber(2); ++f)
        EXPECT_EQ(out.GetFigure(2, f).nType, FIGURE_BEZIER);
    EXPECT_NEAR(std::fabs(SignedArea(FlattenAll(out)[2])), PI * 15, 0.01);
    EXPECT_EQ(out.GetRingFigureNumber(3), 2);
}

} // namespace outlinesimplifytest
