#include <geomath/Distance.h>
#include <geomath/LineRelation.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace distancetest {

const double kPi = 3.141592653589793;

// Brute force: the nearest of many points of a parametrised curve piece.
template <class Curve>
double Sampled(const CDPoint& p, Curve curve, double t0, double t1, CDPoint& nearest)
{
    const int n = 200000;
    double best = 1e300;
    for (int i = 0; i <= n; ++i) {
        const CDPoint q = curve(t0 + (t1 - t0) * i / n);
        const double d = (q - p).GetLength();
        if (d < best) {
            best = d;
            nearest = q;
        }
    }
    return best;
}

CDPoint EllipseAt(double t)
{
    // Centre (1, 2), radii 4 and 2, turned by 0.5.
    const double x = 4 * std::cos(t), y = 2 * std::sin(t);
    return CDPoint(1 + x * std::cos(0.5) - y * std::sin(0.5), 2 + x * std::sin(0.5) + y * std::cos(0.5));
}

TEST(PointListToSegment, MeasureAndFarthest)
{
    CArray<CDPoint, CDPoint> pts;
    const CDPoint a(0, 0), b(10, 0);
    pts.Add(CDPoint(5, 1));
    pts.Add(CDPoint(3, -3));
    pts.Add(CDPoint(7, 3));
    pts.Add(CDPoint(-4, 3));   // before a: 5 from a
    pts.Add(CDPoint(13, -4));  // beyond b: 5 from b
    pts.Add(CDPoint(-0.000005, 2)); // projection just before a still counts as on the segment
    double dist[6];
    GetDistMultiPtToDefineLine(dist, pts, a, b);
    const double want[6] = {1, 3, 3, 5, 5, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(dist[i], want[i], 1e-12) << i;
    CDPoint foot;
    EXPECT_GT(GetDistPtToDefineLine(pts[5], a, b, foot), 2.0);

    double maxDist = -1;
    EXPECT_EQ(GetMaxDistMultiPtToDefineLine(maxDist, pts, a, b, 0, 3), 1);
    EXPECT_EQ(maxDist, 3);
    EXPECT_EQ(GetMaxDistMultiPtToDefineLine(maxDist, pts, a, b, 0, 6), 3);
    maxDist = -1;
    EXPECT_EQ(GetMaxDistMultiPtToDefineLine(maxDist, pts, a, b, 4, 4), -1);
    EXPECT_EQ(maxDist, -1);
    // A range past the end of the list stops at the end.
    EXPECT_EQ(GetMaxDistMultiPtToDefineLine(maxDist, pts, a, b, 5, 99), 5);

    // A segment shorter than the tolerance measures to a.
    GetDistMultiPtToDefineLine(dist, pts, a, CDPoint(0.000001, 0));
    EXPECT_NEAR(dist[0], std::sqrt(26.0), 1e-12);
}

TEST(PointToCircle, CircleAndArc)
{
    const CDPoint c(1, 1);
    EXPECT_DOUBLE_EQ(GetDistPtToCircle(c, c, 2), 2);
    EXPECT_DOUBLE_EQ(GetDistPtToCircle(CDPoint(1, 6), c, 2), 3);

    // The quarter arc from angle 0 to 90 degrees, radius 2.
    const CDPoint p1(3, 1), p2(1, 3);
    CDPoint nearest;
    struct Case {
        CDPoint p;
        double dist;
        CDPoint nearest;
    } cases[] = {
        {CDPoint(4, 4), std::sqrt(18.0) - 2, CDPoint(1 + std::sqrt(2.0), 1 + std::sqrt(2.0))},
        {CDPoint(1.5, 1.5), 2 - std::sqrt(0.5), CDPoint(1 + std::sqrt(2.0), 1 + std::sqrt(2.0))},
        {CDPoint(-3, 1.5), std::sqrt(16 + 2.25), p2},
        {CDPoint(4, -3), std::sqrt(1 + 16.0), p1},
        {c, 2, p1},
    };
    for (const Case& k : cases) {
        EXPECT_NEAR(GetDistPtToArc(k.p, c, 2, p1, p2, nearest), k.dist, 1e-9) << k.p.x << "," << k.p.y;
        EXPECT_NEAR((nearest - k.nearest).GetLength(), 0, 1e-9);
    }
}

TEST(PointToEllipse, AgainstDenseSampling)
{
    const CDPoint c(1, 2);
    for (const CDPoint& p : {CDPoint(7, 5), CDPoint(1.5, 2.2), CDPoint(-6, -1), CDPoint(1, 9)}) {
        CDPoint nearest, want;
        const double d = GetDistPtToEllipse(p, c, 4, 2, 0.5, nearest);
        EXPECT_NEAR(d, Sampled(p, EllipseAt, 0, 2 * kPi, want), 1e-6);
        EXPECT_NEAR((nearest - want).GetLength(), 0, 1e-3);
    }
}

TEST(PointToEllipse, ArcFallsBackToTheNearerEnd)
{
    const CDPoint c(1, 2);
    const CDPoint p1 = EllipseAt(0.2), p2 = EllipseAt(1.8);
    CDPoint nearest, want;
    // Nearest to the arc itself.
    const CDPoint inside = EllipseAt(1.0) + (EllipseAt(1.0) - c) * 0.3;
    EXPECT_NEAR(GetDistPtToEllipseArc(inside, c, 4, 2, 0.5, p1, p2, nearest), Sampled(inside, EllipseAt, 0.2, 1.8, want), 1e-6);
    // Nearest to the rest of the ellipse: the arc's ends decide, the first one on a tie.
    const CDPoint beyond = EllipseAt(3.5) * 1.5 - c * 0.5;
    EXPECT_NEAR(GetDistPtToEllipseArc(beyond, c, 4, 2, 0.5, p1, p2, nearest), Sampled(beyond, EllipseAt, 0.2, 1.8, want), 1e-6);
    EXPECT_TRUE(nearest == p1 || nearest == p2);

    // Upper arc of an upright ellipse, symmetric about the y axis: a point straight below ties.
    const CDPoint o(0, 0);
    const CDPoint q1(4 * std::cos(0.5), 2 * std::sin(0.5));
    const CDPoint q2(-q1.x, q1.y);
    EXPECT_NEAR(GetDistPtToEllipseArc(CDPoint(0, -5), o, 4, 2, 0, q1, q2, nearest), (CDPoint(0, -5) - q1).GetLength(), 1e-12);
    EXPECT_EQ(nearest, q1);
}

TEST(PointToSpline, CurvedAndStraightPieces)
{
    CDPoint q[4] = {CDPoint(0, 0), CDPoint(1, 3), CDPoint(4, -2), CDPoint(5, 1)};
    auto curve = [&](double t) {
        const double s = 1 - t;
        return q[0] * (s * s * s) + q[1] * (3 * s * s * t) + q[2] * (3 * s * t * t) + q[3] * (t * t * t);
    };
    for (const CDPoint& p : {CDPoint(2, 2), CDPoint(3, -1), CDPoint(-2, -1), CDPoint(7, 3)}) {
        CDPoint nearest, want;
        EXPECT_NEAR(GetDistPtToSpline(p, q, nearest), Sampled(p, curve, 0, 1, want), 1e-6);
        EXPECT_NEAR((nearest - want).GetLength(), 0, 1e-3);
    }
    CDPoint line[4] = {CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 2), CDPoint(3, 3)};
    CDPoint nearest;
    EXPECT_NEAR(GetDistPtToSpline(CDPoint(0, 2), line, nearest), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(nearest.x, 1, 1e-12);
}

// Every curve of a TrueType outline is a parabola written as a cubic, its
// cubic term zero but for rounding, or for a turn or a cut that left a
// trace of one: points on it and a hair off it are measured to it. The
// last piece is half of a glyph's curve turned by 5e-6, whose cubic term of
// 5.5e-7 once gave 0.007 for a point on it.
TEST(PointToSpline, PiecesThatAreAllButParabolas)
{
    std::vector<std::array<CDPoint, 4>> pieces;
    for (double cubic : {0.0, 1e-12, 1e-9, 5e-7, 1e-5, 1e-3}) {
        const CDPoint a(0, 0), b(4, 6), c(10, 1);
        // The inner points moved so that the cubic term is the given one.
        const CDPoint shift = CDPoint(cubic, -cubic) / 6;
        pieces.push_back({a, a + (b - a) * (2.0 / 3) + shift, c + (b - c) * (2.0 / 3) - shift, c});
    }
    pieces.push_back({CDPoint(14.186494025335858, 17.416661448800895), CDPoint(12.908717829071911, 17.519833160871563),
                      CDPoint(11.17459910490145, 17.571419292863624), CDPoint(8.9841378528244746, 17.571419292863624)});
    for (std::array<CDPoint, 4>& ctrl : pieces) {
        auto curve = [&](double t) {
            const double s = 1 - t;
            return ctrl[0] * (s * s * s) + ctrl[1] * (3 * s * s * t) + ctrl[2] * (3 * s * t * t) + ctrl[3] * (t * t * t);
        };
        for (double t : {0.1, 0.25, 0.5, 0.75, 0.9}) {
            for (double off : {0.0, 1e-5, -3e-4}) {
                const CDPoint along = curve(t + 1e-6) - curve(t - 1e-6);
                const CDPoint p = curve(t) + CDPoint(-along.y, along.x) * (off / along.GetLength());
                CDPoint nearest;
                EXPECT_NEAR(GetDistPtToSpline(p, ctrl.data(), nearest), std::fabs(off), 1e-7)
                    << "piece from " << ctrl[0].x << ", " << ctrl[1].x << " at " << t << " off by " << off;
            }
        }
    }
}

} // namespace distancetest
