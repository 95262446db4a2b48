/*
 * Checks splines laid through given points and splines moved sideways. Control points come back as
 * one chain with a joint at every third entry, so n points give 3(n - 1) + 1 entries. Joints are
 * checked for position and for equal first and second derivatives on both sides.
 * GetBezierCtrlPoints also changes its input list, adding an estimated derivative at each end.
 */
#include <geomath/SplineFit.h>

#include "CurveTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using curvetest::PointNear;
using Points = CArray<CDPoint, CDPoint>;

namespace {

// The second derivative of a cubic runs linearly between the second differences of its control
// points, each times 6.
CDPoint SecondDerivative(const CDPoint* p, double t)
{
    double s = 1 - t;
    return CDPoint(6 * s * (p[2].x - 2 * p[1].x + p[0].x) + 6 * t * (p[3].x - 2 * p[2].x + p[1].x),
                   6 * s * (p[2].y - 2 * p[1].y + p[0].y) + 6 * t * (p[3].y - 2 * p[2].y + p[1].y));
}

} // namespace

TEST(InterpolatingSpline, PassesThroughThePointsWithSmoothJoints)
{
    Points pts, out;
    CDPoint given[] = {{0, 0}, {10, 10}, {20, 0}, {35, 5}, {40, 30}};
    for (const CDPoint& p : given)
        pts.Add(p);
    GetBezierCtrlPoints(out, pts);
    // The list grows from five to seven entries. Each added derivative is half the nearest step:
    // (10, 10) / 2 at the start and (5, 25) / 2 at the end.
    EXPECT_EQ(pts.GetSize(), 7);
    EXPECT_TRUE(PointNear(pts[0], CDPoint(5, 5), 1e-12));
    EXPECT_TRUE(PointNear(pts[6], CDPoint(2.5, 12.5), 1e-12));
    ASSERT_EQ(out.GetSize(), 13);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(PointNear(out[3 * i], given[i], 1e-9)) << i;
    // Only inner joints have a piece on both sides. The left one is taken at t = 1, the right one
    // at t = 0.
    for (int k = 1; k < 4; ++k) {
        const CDPoint* left = &out[3 * (k - 1)];
        const CDPoint* right = &out[3 * k];
        EXPECT_TRUE(PointNear(curvetest::BernsteinDerivative(left, 1), curvetest::BernsteinDerivative(right, 0), 1e-9));
        EXPECT_TRUE(PointNear(SecondDerivative(left, 1), SecondDerivative(right, 0), 1e-9));
    }
    // The end derivatives are the ones estimated from the points.
    EXPECT_TRUE(PointNear(curvetest::BernsteinDerivative(&out[0], 0), CDPoint(5, 5), 1e-9));
    EXPECT_TRUE(PointNear(curvetest::BernsteinDerivative(&out[9], 1), CDPoint(2.5, 12.5), 1e-9));
}

TEST(InterpolatingSpline, TwoPointsAndTooFewEntries)
{
    Points pts, out;
    pts.Add(CDPoint(0, 0));
    pts.Add(CDPoint(6, 12));
    GetBezierCtrlPoints(out, pts);
    ASSERT_EQ(out.GetSize(), 4);
    EXPECT_TRUE(PointNear(out[0], CDPoint(0, 0), 1e-12));
    // The derivative is (6, 12) / 2 = (3, 6), and the inner control point lies a third of it from
    // the end: (1, 2).
    EXPECT_TRUE(PointNear(out[1], CDPoint(1, 2), 1e-12));
    EXPECT_TRUE(PointNear(out[2], CDPoint(5, 10), 1e-12));
    EXPECT_TRUE(PointNear(out[3], CDPoint(6, 12), 1e-12));

    Points three, kept;
    three.Add(CDPoint(1, 0));
    three.Add(CDPoint(5, 5));
    three.Add(CDPoint(1, 0));
    kept.Add(CDPoint(9, 9));
    GetControlPoint(kept, three);
    // Three entries are too few, so the output must stay untouched, including what it held before
    // the call.
    EXPECT_EQ(kept.GetSize(), 1);
}

TEST(OffsetSpline, MovesTheJointsSideways)
{
    Points line;
    for (CDPoint p : {CDPoint(0, 0), CDPoint(10, 0), CDPoint(20, 0), CDPoint(30, 0)})
        line.Add(p);
    OffsetSpline(line, 5);
    ASSERT_EQ(line.GetSize(), 4);
    // A positive distance moves towards the direction turned from +x to +y: a line along +x goes
    // up in y.
    EXPECT_TRUE(PointNear(line[0], CDPoint(0, 5), 1e-9));
    EXPECT_TRUE(PointNear(line[3], CDPoint(30, 5), 1e-9));
    EXPECT_TRUE(PointNear(line[1], CDPoint(10, 5), 1e-9));

    // Two pieces: each joint moves by the distance across its direction; the end derivatives stay.
    Points bend;
    for (CDPoint p : {CDPoint(0, 0), CDPoint(10, 0), CDPoint(20, 10), CDPoint(20, 20), CDPoint(20, 30), CDPoint(10, 40),
                      CDPoint(0, 40)})
        bend.Add(p);
    OffsetSpline(bend, -2);
    ASSERT_EQ(bend.GetSize(), 7);
    EXPECT_TRUE(PointNear(bend[0], CDPoint(0, -2), 1e-9));
    // The joint runs along +y, whose side direction is (-1, 0). Times -2 this adds 2 to x.
    EXPECT_TRUE(PointNear(bend[3], CDPoint(22, 20), 1e-9));
    EXPECT_TRUE(PointNear(bend[6], CDPoint(0, 42), 1e-9));
    EXPECT_TRUE(PointNear(curvetest::BernsteinDerivative(&bend[0], 0), CDPoint(30, 0), 1e-9));

    // A start whose first control point coincides with it moves diagonally.
    Points cusp;
    for (CDPoint p : {CDPoint(0, 0), CDPoint(0, 0), CDPoint(20, 0), CDPoint(30, 0)})
        cusp.Add(p);
    OffsetSpline(cusp, 2);
    // With no direction at the start, each coordinate moves by 2 * 0.707 = 1.414. The exact square
    // root would give 1.41421 and fail this tolerance.
    EXPECT_TRUE(PointNear(cusp[0], CDPoint(1.414, 1.414), 1e-9));

    Points small;
    small.Add(CDPoint(1, 1));
    OffsetSpline(small, 3);
    // A single point forms no piece and must be left where it is.
    EXPECT_TRUE(PointNear(small[0], CDPoint(1, 1), 0));
}
