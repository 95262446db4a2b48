#include <geomstore/BezierOffset.h>

#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace bezieroffsettest {

using namespace curvesamples;
using namespace outlinegeometry;

const double K = 0.5522847498;

// The exact offset of a piece by d, densely sampled from its own derivative.
Poly ExactOffset(const CDPoint* p, double d)
{
    const tagFIGURE f = Bezier(p[0], p[1], p[2], p[3]);
    Poly pts;
    for (int i = 0; i <= 2000; ++i) {
        const double t = i / 2000.0, s = 1 - t;
        const CDPoint d1 = (p[1] - p[0]) * (3 * s * s) + (p[2] - p[1]) * (6 * s * t) + (p[3] - p[2]) * (3 * t * t);
        const CDPoint n = CDPoint(-d1.y, d1.x) / d1.GetLength();
        pts.push_back(BezierAt(f, t) + n * d);
    }
    return pts;
}

double MaxDistToPolyline(const CDPoint* q, const Poly& line)
{
    const tagFIGURE f = Bezier(q[0], q[1], q[2], q[3]);
    double worst = 0;
    for (int i = 0; i <= 200; ++i)
        worst = std::max(worst, DistToPolyline(BezierAt(f, i / 200.0), line));
    return worst;
}

TEST(GetSplineOffset, LiesOnTheLeftNormalAtTheDistance)
{
    CDPoint p[4] = {{0, 0}, {3, 8}, {9, -2}, {12, 5}};
    for (double t : {0.0, 0.2, 0.5, 0.9, 1.0}) {
        const CDPoint on = BezierAt(Bezier(p[0], p[1], p[2], p[3]), t);
        const CDPoint off = GetSplineOffset(p, t, 1.5);
        EXPECT_NEAR((off - on).GetLength(), 1.5, 1e-9) << t;
        const double s = 1 - t;
        const CDPoint d1 = (p[1] - p[0]) * (3 * s * s) + (p[2] - p[1]) * (6 * s * t) + (p[3] - p[2]) * (3 * t * t);
        const CDPoint rel = off - on;
        EXPECT_NEAR(rel.x * d1.x + rel.y * d1.y, 0.0, 1e-9) << t;
        EXPECT_GT(d1.x * rel.y - d1.y * rel.x, 0.0) << t;
    }
}

// A quarter circle of radius 10 running counter-clockwise: its left side is
// the centre, so a negative distance moves it outwards.
TEST(GetBezierOffset, QuarterCircleOutwards)
{
    CDPoint quarter[4] = {{10, 0}, {10, 10 * K}, {10 * K, 10}, {0, 10}};
    CDPoint quick[4];
    const double deviation = GetBezierOffset(quarter, quick, -1.0);
    EXPECT_GT(deviation, 0.0);
    EXPECT_LT(deviation, 0.2);
    EXPECT_TRUE(quick[0] == CDPoint(11, 0));
    EXPECT_TRUE(quick[3] == CDPoint(0, 11));

    CDPoint kept[4];
    ASSERT_EQ(GetBezierOffset(kept, quarter, 2.0, 0), 1);
    EXPECT_TRUE(kept[0] == CDPoint(11, 0));
    EXPECT_TRUE(kept[3] == CDPoint(0, 11));
    EXPECT_NEAR(kept[1].x, 11.0, 1e-12);
    EXPECT_GT(kept[1].y, 0.0);
    EXPECT_NEAR(kept[2].y, 11.0, 1e-12);
    EXPECT_GT(kept[2].x, 0.0);
    const tagFIGURE fit = Bezier(kept[0], kept[1], kept[2], kept[3]);
    for (int i = 0; i <= 100; ++i)
        EXPECT_NEAR(BezierAt(fit, i / 100.0).GetLength(), 11.0, 0.005);
}

TEST(GetBezierOffset, RefusedFits)
{
    // Beyond the centre of curvature the offset turns over.
    CDPoint quarter[4] = {{10, 0}, {10, 10 * K}, {10 * K, 10}, {0, 10}};
    CDPoint out[4];
    EXPECT_EQ(GetBezierOffset(out, quarter, 24.0, 1), 0);

    // The offset ends of a symmetric arch share their y: no sample lies
    // inside their box, and the handles are half the input's tangents.
    CDPoint arch[4] = {{0, 0}, {0, 6}, {10, 6}, {10, 0}};
    EXPECT_EQ(GetBezierOffset(out, arch, 2.0, 1), 0);
    EXPECT_TRUE(out[0] == CDPoint(-1, 0));
    EXPECT_TRUE(out[3] == CDPoint(11, 0));
    EXPECT_TRUE(out[1] == CDPoint(-1, 3));
    EXPECT_TRUE(out[2] == CDPoint(11, 3));

    // A closed loop offsets onto itself.
    CDPoint loop[4] = {{0, 0}, {10, 10}, {-10, 10}, {0, 0}};
    EXPECT_EQ(GetBezierOffset(out, loop, 2.0, 1), 0);
}

// Pieces cut at their turning points and offset by less than their size
// measure: the fit with kept tangents follows the exact offset closely.
TEST(GetBezierOffset, KeptTangentFitFollowsTheExactOffset)
{
    const std::vector<std::vector<CDPoint>> pieces = {
        {{0, 0}, {4, 0}, {8, 2}, {10, 6}},
        {{0, 0}, {2, 5}, {6, 9}, {12, 10}},
        {{5, 0}, {5, 3}, {3, 5}, {0, 5}},
        {{0, 0}, {10, 1}, {20, 4}, {30, 12}},
    };
    for (const auto& v : pieces) {
        CDPoint p[4] = {v[0], v[1], v[2], v[3]};
        for (double d : {-1.0, -0.3, 0.3, 1.0}) {
            SCOPED_TRACE(testing::Message() << v[3].x << "," << v[3].y << " at " << d);
            ASSERT_GT(GetOffsetSize(p, d), std::fabs(d));
            CDPoint q[4];
            ASSERT_EQ(GetBezierOffset(q, p, 2 * std::fabs(d), d > 0 ? 1 : 0), 1);
            EXPECT_LT(MaxDistToPolyline(q, ExactOffset(p, d)), 0.02 * std::fabs(d) + 0.002);
        }
    }
}

} // namespace bezieroffsettest
