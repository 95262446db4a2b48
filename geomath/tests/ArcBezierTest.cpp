#include <geomath/ArcBezier.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

const double kPi = 3.141592653589793;
typedef CArray<CDPoint, CDPoint> PointArray;

void ExpectPoint(const CDPoint& p, double x, double y, double tol)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

CDPoint EllipseAt(const CDPoint& c, double a, double b, double theta, double t)
{
    const double x = a * std::cos(t), y = b * std::sin(t);
    return CDPoint(c.x + x * std::cos(theta) - y * std::sin(theta), c.y + x * std::sin(theta) + y * std::cos(theta));
}

CDPoint Bezier(const CDPoint* q, double t)
{
    const double s = 1 - t;
    return q[0] * (s * s * s) + q[1] * (3 * s * s * t) + q[2] * (3 * s * t * t) + q[3] * (t * t * t);
}

// Distance from p to the ellipse point of the same parameter: an upper bound of its
// distance to the ellipse, close to it for points near the curve.
double OffEllipse(const CDPoint& p, const CDPoint& c, double a, double b, double theta)
{
    const double dx = p.x - c.x, dy = p.y - c.y;
    const double x = dx * std::cos(theta) + dy * std::sin(theta);
    const double y = -dx * std::sin(theta) + dy * std::cos(theta);
    return (EllipseAt(c, a, b, theta, std::atan2(a * y, b * x)) - p).GetLength();
}

// Pieces join, and every sampled point of every piece lies near the ellipse.
void ExpectOnEllipse(const PointArray& out, const CDPoint& c, double a, double b, double theta, double tol)
{
    ASSERT_EQ(out.GetSize() % 4, 0);
    for (INT_PTR k = 0; k < out.GetSize(); k += 4) {
        if (k > 0) {
            EXPECT_EQ(out[k], out[k - 1]);
        }
        const CDPoint q[4] = {out[k], out[k + 1], out[k + 2], out[k + 3]};
        for (int i = 0; i <= 64; ++i)
            EXPECT_LT(OffEllipse(Bezier(q, i / 64.0), c, a, b, theta), tol) << "piece " << k / 4;
    }
}

} // namespace

TEST(EllipseToBezier, WholeCirclesSplitByRadius)
{
    PointArray out;
    GetEllipseCtrl(out, CDPoint(0, 0), 10, 10, 0);
    ASSERT_EQ(out.GetSize(), 32);
    ExpectPoint(out[0], 10, 0, 5e-4);
    ExpectPoint(out[1], 10, 2.652, 5e-4);
    // The usual handle of an eighth circle, 4/3 tan(pi/16) r = 2.652, at both ends.
    ExpectPoint(out[2], 8.946, 5.196, 5e-4);
    ExpectPoint(out[3], 7.071, 7.071, 5e-4);
    ExpectOnEllipse(out, CDPoint(0, 0), 10, 10, 0, 2e-4);

    GetEllipseCtrl(out, CDPoint(0, 0), 0.3, 0.3, 0);
    ASSERT_EQ(out.GetSize(), 16);
    ExpectPoint(out[1], 0.3, 0.166, 5e-4);
    ExpectPoint(out[2], 0.166, 0.3, 5e-4);
    ExpectPoint(out[3], 0, 0.3, 5e-4);

    GetEllipseCtrl(out, CDPoint(0, 0), 100, 100, 0);
    EXPECT_EQ(out.GetSize(), 64);
}

TEST(EllipseToBezier, TurnedEllipsesAndArcs)
{
    const CDPoint c(2, -1);
    PointArray out;
    GetEllipseCtrl(out, c, 8, 3, 0.6);
    ExpectOnEllipse(out, c, 8, 3, 0.6, 2e-4);
    EXPECT_EQ(out[0], EllipseAt(c, 8, 3, 0.6, 0));

    // From quarter 0 into quarter 2: the rest of quarter 0, all of quarter 1, the start of quarter 2.
    const CDPoint p1 = EllipseAt(c, 8, 3, 0.6, 0.5), p2 = EllipseAt(c, 8, 3, 0.6, 3.6);
    const int n = GetEArcCtrl(out, c, 8, 3, 0.6, p1, p2);
    EXPECT_GE(n, 3);
    EXPECT_EQ(n * 4, out.GetSize());
    ExpectPoint(out[0], p1.x, p1.y, 1e-9);
    ExpectPoint(out[out.GetSize() - 1], p2.x, p2.y, 1e-9);
    ExpectOnEllipse(out, c, 8, 3, 0.6, 2e-4);

    // Start equal to end: the whole ellipse from that point round to it.
    GetEArcCtrl(out, c, 8, 3, 0.6, p1, p1);
    ExpectPoint(out[0], p1.x, p1.y, 1e-9);
    ExpectPoint(out[out.GetSize() - 1], p1.x, p1.y, 1e-9);
    ExpectOnEllipse(out, c, 8, 3, 0.6, 2e-4);
    double around = 0;
    for (INT_PTR k = 0; k < out.GetSize(); k += 4)
        around += (out[k + 3] - out[k]).GetLength();
    EXPECT_GT(around, 30);

    // An arc inside one quarter.
    EXPECT_GE(GetEArcCtrl(out, c, 8, 3, 0.6, EllipseAt(c, 8, 3, 0.6, 2.0), EllipseAt(c, 8, 3, 0.6, 2.9)), 1);
    ExpectOnEllipse(out, c, 8, 3, 0.6, 2e-4);
}

// A corner arc whose centre a damaged document moved 39 m away: an ellipse
// 78 m long and 0.6 m wide, taken nearly whole. Its pieces follow it within a
// millimetre, with no handle thrown hundreds of millimetres off the curve, in
// a few pieces rather than the depth limit's quarter of a million.
TEST(EllipseToBezier, AnArcTensOfMetresLongFollowsItInFewPieces)
{
    const CDPoint c(118.125, 39035.0);
    const double a = 38847.0, b = 311.637, theta = 1.5 * kPi;
    PointArray out;
    const auto start = std::chrono::steady_clock::now();
    const int n = GetEArcCtrl(out, c, a, b, theta, CDPoint(120.625, 189.25), CDPoint(118.125, 191.75));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    EXPECT_GT(n, 4);
    EXPECT_LT(n, 5000);
    ExpectOnEllipse(out, c, a, b, theta, 1.0);
}

TEST(EllipseToBezier, InvalidRadiiLeaveTheListAlone)
{
    PointArray out;
    out.Add(CDPoint(1, 1));
    GetEllipseCtrl(out, CDPoint(), 2, 5, 0);
    EXPECT_EQ(GetEArcCtrl(out, CDPoint(), 2, 5, 0, CDPoint(2, 0), CDPoint(0, 5)), 0);
    EXPECT_EQ(GetEArcCtrl(out, CDPoint(), 0.000001, 0.000001, 0, CDPoint(2, 0), CDPoint(0, 5)), 0);
    EXPECT_EQ(out.GetSize(), 1);
}

TEST(SingleCubic, FitAndDegenerateCases)
{
    CDPoint ctrl[4];
    const CDPoint o(0, 0);
    // A quarter circle of radius 1: handles of 0.5523 times the radius.
    EXPECT_GT(GetStandArcCtrl(ctrl, o, 1, 1, CDPoint(1, 0), CDPoint(0, 1), 0), 0);
    ExpectPoint(ctrl[1], 1, 0.5523, 1e-4);
    ExpectPoint(ctrl[2], 0.5523, 1, 1e-4);
    // Midpoint by arc length at t = 0.5.
    ExpectPoint(Bezier(ctrl, 0.5), std::sqrt(0.5), std::sqrt(0.5), 1e-9);

    // A half ellipse has parallel end tangents: handles at 0.5 of the scaled radius, error 0.
    EXPECT_EQ(GetStandArcCtrl(ctrl, o, 4, 2, CDPoint(4, 0), CDPoint(-4, 0), 0), 0.0);
    ExpectPoint(ctrl[1], 4, 1, 1e-9);
    ExpectPoint(ctrl[2], -4, 1, 1e-9);
    // A tiny quarter circle falls below the determinant threshold.
    EXPECT_EQ(GetStandArcCtrl(ctrl, o, 0.03, 0.03, CDPoint(0.03, 0), CDPoint(0, 0.03), 0), 0.0);
    ExpectPoint(ctrl[1], 0.03, 0.015, 1e-12);
    // An arc too short to measure keeps its handles on its ends.
    EXPECT_EQ(GetStandArcCtrl(ctrl, o, 5, 5, CDPoint(5, 0), CDPoint(5, 0.000001), 0), 0.0);
    EXPECT_EQ(ctrl[1], CDPoint(5, 0));
    EXPECT_EQ(ctrl[2], CDPoint(5, 0.000001));

    // The splitting appends and reports the smallest accepted error.
    PointArray out;
    out.Add(CDPoint(9, 9));
    const double smallest = GetStandArcCtrl(out, o, 10, 10, CDPoint(10, 0), CDPoint(0, 10), 0);
    EXPECT_EQ(out[0], CDPoint(9, 9));
    EXPECT_EQ(out.GetSize(), 1 + 2 * 4);
    EXPECT_GE(smallest, 0);
    EXPECT_LT(smallest, 0.0001);
}

TEST(SingleCubic, SplittingEndsForAnEndOffTheEllipse)
{
    // p1 lies 1 mm outside the circle: no piece at that end can come within the tolerance.
    PointArray out;
    GetStandArcCtrl(out, CDPoint(0, 0), 10, 10, CDPoint(11, 0), CDPoint(0, 10), 0);
    EXPECT_GT(out.GetSize(), 0);
    EXPECT_LT(out.GetSize(), 4 * 200);
}

TEST(InnerControlValues, SolveTheBernsteinSystem)
{
    double out[2];
    // The cubic with inner values 0.3 and 0.7 from 0 to 1 is 0.5 at 1/2 and 0.240625 at 1/4.
    EXPECT_EQ(GetArcCtrl(out, 0, 1, 0.5, 0.240625), 2);
    EXPECT_NEAR(out[0], 0.3, 1e-12);
    EXPECT_NEAR(out[1], 0.7, 1e-12);
    // Inner values 4 and 5 from 2 to -1.
    const double half = 0.125 * 2 + 0.375 * 4 + 0.375 * 5 + 0.125 * -1;
    const double quarter = 0.421875 * 2 + 0.421875 * 4 + 0.140625 * 5 + 0.015625 * -1;
    EXPECT_EQ(GetArcCtrl(out, 2, -1, half, quarter), 2);
    EXPECT_NEAR(out[0], 4, 1e-12);
    EXPECT_NEAR(out[1], 5, 1e-12);
}
