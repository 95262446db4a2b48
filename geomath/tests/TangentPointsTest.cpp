/*
 * Checks the perpendicular-foot, tangent-point and normal-foot functions against answers worked
 * out by hand or by an independent condition. Each case passes an output point or array, then
 * tests the returned count along with the coordinates. Axis-aligned shapes have closed-form
 * answers, while turned ellipses are judged by the ellipse equation plus a gradient test or a
 * brute-force scan.
 */
#include <geomath/TangentPoints.h>

#include "CurveTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using curvetest::Dist;
using curvetest::PointNear;
using Points = CArray<CDPoint, CDPoint>;

TEST(PerpendicularFoot, ProjectsOntoTheUnboundedLine)
{
    CDPoint foot(-1, -1);
    // The projection parameter is (3 + 4) / 2 = 3.5, well past the second point, so a foot clamped
    // to the segment would fail here.
    EXPECT_EQ(GetPointofVerticalLine(foot, CDPoint(3, 4), CDPoint(0, 0), CDPoint(1, 1)), 1);
    EXPECT_TRUE(PointNear(foot, CDPoint(3.5, 3.5), 1e-12));
    EXPECT_EQ(GetPointofVerticalLine(foot, CDPoint(20, 0), CDPoint(0, 0), CDPoint(0, 1)), 1);
    EXPECT_TRUE(PointNear(foot, CDPoint(0, 0), 1e-12));
    // Two equal points give no direction to project on, hence the count of 0.
    EXPECT_EQ(GetPointofVerticalLine(foot, CDPoint(3, 4), CDPoint(1, 1), CDPoint(1, 1)), 0);
    EXPECT_TRUE(PointNear(foot, CDPoint(0, 0), 1e-12));
}

TEST(TangencyPoints, CircleFromOutsideAndInside)
{
    Points out;
    // Contact points lie at x = r² / d = 25 / 10 = 2.5, so y² = 25 - 6.25 = 18.75; either order is
    // accepted.
    EXPECT_EQ(GetPointofTangencyCircle(out, CDPoint(10, 0), CDPoint(0, 0), 5), 2);
    ASSERT_EQ(out.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(out[i].x, 2.5, 1e-9);
        EXPECT_NEAR(std::fabs(out[i].y), std::sqrt(18.75), 1e-9);
    }
    out.RemoveAll();
    // This entry shows that a call finding no tangent neither appends to the array nor clears it.
    out.Add(CDPoint(7, 7));
    EXPECT_EQ(GetPointofTangencyCircle(out, CDPoint(3, 0), CDPoint(0, 0), 5), 0);
    EXPECT_EQ(out.GetSize(), 1);
}

TEST(TangencyPoints, EllipseContactPointsSatisfyTheTangentCondition)
{
    Points out;
    EXPECT_EQ(GetPointofTangencyEllipse(out, CDPoint(10, 0), CDPoint(0, 0), 5, 3, 0), 2);
    // Here x = 25 / 10 = 2.5 and y² = 9 (1 - 0.25) = 6.75; unlike the circle case, the upper point
    // must come first.
    EXPECT_TRUE(PointNear(out[0], CDPoint(2.5, std::sqrt(6.75)), 1e-9));
    EXPECT_TRUE(PointNear(out[1], CDPoint(2.5, -std::sqrt(6.75)), 1e-9));

    CDPoint c(2, -1), p(9, 6);
    double ra = 5, rb = 2, th = 0.5;
    Points turned;
    ASSERT_EQ(GetPointofTangencyEllipse(turned, p, c, ra, rb, th), 2);
    for (int i = 0; i < 2; ++i) {
        CDPoint q = turned[i];
        EXPECT_NEAR(curvetest::EllipseResidual(q, c, ra, rb, th), 0, 1e-9);
        // The gradient of the ellipse at q is perpendicular to q - p.
        double dx = q.x - c.x, dy = q.y - c.y;
        // Turned by -th into the ellipse's own axes, where the gradient is simple; its factor 2 is
        // dropped because only a zero product matters.
        double x = dx * std::cos(th) + dy * std::sin(th), y = -dx * std::sin(th) + dy * std::cos(th);
        double gx = x / (ra * ra), gy = y / (rb * rb);
        CDPoint g(gx * std::cos(th) - gy * std::sin(th), gx * std::sin(th) + gy * std::cos(th));
        EXPECT_NEAR(g.x * (q.x - p.x) + g.y * (q.y - p.y), 0, 1e-9);
    }

    // A point inside the ellipse has no tangent through it, on the axis or off it.
    for (CDPoint inside : {CDPoint(2, 0), CDPoint(0, 0), CDPoint(1, 1)}) {
        Points none;
        EXPECT_EQ(GetPointofTangencyEllipse(none, inside, CDPoint(0, 0), 5, 3, 0), 0);
    }
}

TEST(NormalPoints, CircleAndEllipseFeet)
{
    Points out;
    EXPECT_EQ(GetPointofNormalCircle(out, CDPoint(6, 8), CDPoint(0, 0), 5), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(PointNear(out[i], CDPoint(3, 4), 1e-9) || PointNear(out[i], CDPoint(-3, -4), 1e-9));
    // (3, 4) lies on the circle itself, which counts as no normal, and the two earlier feet must
    // stay in the array.
    EXPECT_EQ(GetPointofNormalCircle(out, CDPoint(3, 4), CDPoint(0, 0), 5), 0);
    EXPECT_EQ(out.GetSize(), 2);

    Points centre;
    int n = GetPointofNormalEllipse(centre, CDPoint(0, 0), CDPoint(0, 0), 5, 3, 0);
    // At least four, so repeated feet are tolerated as long as each one is a vertex.
    ASSERT_GE(n, 4);
    for (int i = 0; i < n; ++i) {
        CDPoint v = centre[i];
        bool vertex = PointNear(v, CDPoint(5, 0), 1e-9) || PointNear(v, CDPoint(-5, 0), 1e-9) ||
                      PointNear(v, CDPoint(0, 3), 1e-9) || PointNear(v, CDPoint(0, -3), 1e-9);
        EXPECT_TRUE(vertex) << v.x << ", " << v.y;
    }

    // The nearest foot is the nearest point of the ellipse, as a dense scan finds it.
    CDPoint c(1, 2);
    double ra = 6, rb = 2.5, th = -0.3;
    for (CDPoint p : {CDPoint(9, 5), CDPoint(1.5, 2.2), CDPoint(-10, -3)}) {
        Points feet;
        ASSERT_GT(GetPointofNormalEllipse(feet, p, c, ra, rb, th), 0);
        double best = 1e300;
        for (INT_PTR i = 0; i < feet.GetSize(); ++i) {
            EXPECT_NEAR(curvetest::EllipseResidual(feet[i], c, ra, rb, th), 0, 1e-6);
            best = std::min(best, Dist(feet[i], p));
        }
        double scan = 1e300;
        // Neighbouring samples are under 0.0002 apart, and near the minimum the distance error
        // grows with the square of that gap, so it stays far below the 1e-6 tolerance.
        for (int i = 0; i < 200000; ++i)
            scan = std::min(scan, Dist(curvetest::EllipseAt(c, ra, rb, th, i * 6.283185307179586 / 200000), p));
        EXPECT_NEAR(best, scan, 1e-6);
    }
}
