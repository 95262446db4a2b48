/*
 * Pins down point, line, circle and ellipse relations with worked cases, and checks segment
 * distances against dense sampling. Sides and memberships come back as small integers, and several
 * cases sit 0.000001 to 0.000005 off a boundary to fix the tolerance. Coefficients, nearest points
 * and feet are written into variables that later calls reuse, so each group of checks must stay
 * directly after the call that fills them. Points on turned ellipses come from the shared
 * EllipseAt helper, which takes a parameter rather than a polar angle.
 */
#include <geomath/LineRelation.h>

#include "CurveTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using curvetest::Dist;
using curvetest::PointNear;

TEST(LineEquation, NormalisesLongChordsOnly)
{
    double p, q, r;
    // The chord has dx = 3, dy = 4 and length 5, so p = dy / 5 = 0.8 and q = -dx / 5 = -0.6.
    GetLineEquation(CDPoint(0, 0), CDPoint(3, 4), p, q, r);
    EXPECT_NEAR(p, 0.8, 1e-12);
    EXPECT_NEAR(q, -0.6, 1e-12);
    EXPECT_NEAR(r, 0.0, 1e-12);
    // Every point of a normalised line satisfies p x + q y = r, with |r| its distance from the origin.
    GetLineEquation(CDPoint(1, 5), CDPoint(4, 1), p, q, r);
    // (2.5, 3) is the midpoint of the chord, so it must satisfy the equation although it was not
    // an input.
    EXPECT_NEAR(p * 2.5 + q * 3 - r, 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(r), 19.0 / 5.0, 1e-12);
    // A chord of 0.000001 is not divided by its length: p and q stay the raw dy = 0 and -dx =
    // -0.000001. Callers cannot count on unit coefficients for such short chords.
    GetLineEquation(CDPoint(0, 0), CDPoint(0.000001, 0), p, q, r);
    EXPECT_DOUBLE_EQ(p, 0.0);
    EXPECT_DOUBLE_EQ(q, -0.000001);
}

TEST(PointSides, TableOfLineCircleAndEllipseRelations)
{
    const CDPoint o(0, 0), ex(1, 0);
    EXPECT_EQ(GetRelationOfPtLine(CDPoint(0, 1), o, ex), 1);
    EXPECT_EQ(GetRelationOfPtLine(CDPoint(0, -1), o, ex), -1);
    // An offset of 0.000005 from the line still counts as on it.
    EXPECT_EQ(GetRelationOfPtLine(CDPoint(0.5, 0.000005), o, ex), 0);
    // With line points only 0.000001 apart there is no usable direction, so the answer is 0 even
    // for a point a whole unit away.
    EXPECT_EQ(GetRelationOfPtLine(CDPoint(0, 1), o, CDPoint(0.000001, 0)), 0);

    // This function has no separate value for a point on the line: (7, 0) gives -1, just like a
    // point below. Here 0 means something else, that the point practically coincides with a.
    CDPoint pt(0, 1), a(0, 0), b(1, 0), onLine(7, 0), same(0.000001, 0), below(3, -2);
    EXPECT_EQ(GetPointPosOfLine(pt, a, b), 1);
    EXPECT_EQ(GetPointPosOfLine(onLine, a, b), -1);
    EXPECT_EQ(GetPointPosOfLine(same, a, b), 0);
    EXPECT_EQ(GetPointPosOfLine(below, a, b), -1);

    // Inside is 1, outside is -1, and 0.000005 beyond the radius still reads as 0, on the circle.
    EXPECT_EQ(GetRelationOfPtCircle(CDPoint(5.000005, 0), o, 5), 0);
    EXPECT_EQ(GetRelationOfPtCircle(CDPoint(4, 0), o, 5), 1);
    EXPECT_EQ(GetRelationOfPtCircle(CDPoint(6, 0), o, 5), -1);
    // The two-way form counts the rim as outside: (3, 4) is exactly 5 from the centre and gives
    // -1.
    EXPECT_EQ(GetPointCirclePos(CDPoint(3, 4), o, 5), -1);
    EXPECT_EQ(GetPointCirclePos(CDPoint(3, 3.99), o, 5), 1);

    // Ellipse 5 x 3 turned a quarter turn: its long axis is vertical.
    EXPECT_EQ(GetRelationOfPtEllipse(CDPoint(0, 5), o, 5, 3, 1.570796325), 0);
    // The angle decides both of these cases. Unturned, (0, 4.9) would lie outside the half axis of
    // 3 and (3.1, 0) inside the half axis of 5.
    EXPECT_EQ(GetRelationOfPtEllipse(CDPoint(0, 4.9), o, 5, 3, 1.570796325), 1);
    EXPECT_EQ(GetRelationOfPtEllipse(CDPoint(3.1, 0), o, 5, 3, 1.570796325), -1);
    // No angle is passed here, so the long axis lies along x. As with the circle, the rim point
    // (5, 0) gives -1.
    EXPECT_EQ(GetPointEllipsePos(CDPoint(4.9, 0), o, 5, 3), 1);
    EXPECT_EQ(GetPointEllipsePos(CDPoint(5, 0), o, 5, 3), -1);
}

TEST(PointSides, BoundingBoxesMeetWhenTheyTouch)
{
    // The box of p spans x 0 to 3 and y 0 to 2. The box of touching starts at (3, 2), so the two
    // share just that corner, while apart leaves a gap of 0.01 in x although the y ranges overlap.
    CDPoint p[4] = {{0, 0}, {1, 2}, {2, 1}, {3, 0}};
    CDPoint touching[4] = {{3, 2}, {4, 2}, {5, 3}, {4, 4}};
    CDPoint apart[4] = {{3.01, 0}, {4, 2}, {5, 3}, {4, 4}};
    EXPECT_EQ(GetExtendBorderRelation(p, touching), 1);
    EXPECT_EQ(GetExtendBorderRelation(p, apart), 0);
}

TEST(Distances, SegmentDistanceMatchesDenseSampling)
{
    // The fixed seed gives the same generator sequence on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-10, 10);
    for (int k = 0; k < 200; ++k) {
        CDPoint p(u(rng), u(rng)), a(u(rng), u(rng)), b(u(rng), u(rng));
        double best = 1e300;
        for (int i = 0; i <= 20000; ++i) {
            double t = i / 20000.0;
            best = std::min(best, Dist(p, CDPoint(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)));
        }
        CDPoint n1, n2;
        double d1 = GetDistPtToDefineLine(p, a, b, n1);
        double d2 = GetDistPtToLine(p, a, b, n2);
        // A segment here is at most 20 * sqrt(2), about 28.3, long, so samples are at most 0.00142
        // apart. The best sample overshoots the true distance by no more than half of that, about
        // 0.0007, which is why the tolerance is 1e-3 and not tighter.
        EXPECT_NEAR(d1, best, 1e-3);
        EXPECT_NEAR(d2, d1, 1e-12);
        EXPECT_TRUE(PointNear(n2, n1, 1e-12));
        // Ties the returned point to the returned distance; agreement between the two functions
        // alone would not show that n1 is the right point.
        EXPECT_NEAR(Dist(p, n1), d1, 1e-9);
    }
}

TEST(Distances, EndsAndDegenerateLines)
{
    CDPoint nearest;
    // The perpendicular from (5, 1) meets the line at x = 5, past the end at 4, so the end point
    // is nearest and the distance is sqrt(1 + 1).
    EXPECT_NEAR(GetDistPtToDefineLine(CDPoint(5, 1), CDPoint(0, 0), CDPoint(4, 0), nearest), std::sqrt(2.0), 1e-12);
    EXPECT_TRUE(PointNear(nearest, CDPoint(4, 0), 0));

    CDPoint foot;
    // The points are 0.001 apart, which is treated as a single point: the result is the distance 5
    // to the first one, not the 4 to the x axis, and the foot is that first point.
    EXPECT_NEAR(GetDistPtToInfineLine(CDPoint(3, 4), CDPoint(0, 0), CDPoint(0.001, 0), foot), 5.0, 1e-12);
    EXPECT_TRUE(PointNear(foot, CDPoint(0, 0), 0));
    EXPECT_NEAR(GetDistPtToInfineLine(CDPoint(3, 4), CDPoint(-10, -10), CDPoint(10, 10), foot), std::sqrt(0.5), 1e-12);
    EXPECT_TRUE(PointNear(foot, CDPoint(3.5, 3.5), 1e-12));
    EXPECT_DOUBLE_EQ(GetLengthLine(CDPoint(1, 1), CDPoint(4, 5)), 5.0);
}

TEST(OnPieceTests, LineAndArcMembership)
{
    // Only the coordinate with the larger extent is compared. (5, 7) is far off the line, yet x =
    // 5 lies within 0 to 10, so the answer is 1. The result is meaningful only for points already
    // known to lie on the infinite line.
    EXPECT_EQ(IsPtOnLine(CDPoint(5, 7), CDPoint(0, 0), CDPoint(10, 1)), 1);
    EXPECT_EQ(IsPtOnLine(CDPoint(10.000005, 1), CDPoint(0, 0), CDPoint(10, 1)), 1);
    EXPECT_EQ(IsPtOnLine(CDPoint(10.1, 1), CDPoint(0, 0), CDPoint(10, 1)), 0);
    // This line is steeper than it is wide, so y decides: 0.5 is within 0 to 10 and x = 3 is
    // ignored.
    EXPECT_EQ(IsPtOnLine(CDPoint(3, 0.5), CDPoint(0, 0), CDPoint(1, 10)), 1);
    EXPECT_EQ(IsPtOnLine(CDPoint(0.5, 10.5), CDPoint(0, 0), CDPoint(1, 10)), 0);

    const CDPoint c(0, 0), s(1, 0), e(0, 1);
    EXPECT_EQ(IsPtOnArc(CDPoint(0.7071, 0.7071), c, 1, s, e), 1);
    EXPECT_EQ(IsPtOnArc(CDPoint(-0.7071, -0.7071), c, 1, s, e), 0);
    EXPECT_EQ(IsPtOnArc(CDPoint(1, 0.000001), c, 1, s, e), 1);
    // Equal start and end mean the whole circle, not an empty arc.
    EXPECT_EQ(IsPtOnArc(CDPoint(-0.7071, -0.7071), c, 1, s, s), 1);
    EXPECT_EQ(IsPtOnEArc(CDPoint(3.5355, 2.1213), c, 5, 3, 0, CDPoint(5, 0), CDPoint(0, 3)), 1);
    // The answer is 1 when the point is nearer to the start than to the end. The exact midpoint in
    // the next check gives 0.
    EXPECT_EQ(IsPtStartPoint(CDPoint(1, 1), CDPoint(0, 0), CDPoint(3, 3)), 1);
    EXPECT_EQ(IsPtStartPoint(CDPoint(1.5, 1.5), CDPoint(0, 0), CDPoint(3, 3)), 0);
}

TEST(OnPieceTests, RealPointsFollowTheArcSense)
{
    const CDPoint c(0, 0), s(1, 0), e(0, 1);
    // Steps of 10 from 5 keep the samples 5 degrees away from the arc ends at 0 and 90, so
    // rounding cannot decide a case.
    for (int deg = 5; deg < 360; deg += 10) {
        double a = deg * 3.14159265358979 / 180;
        CDPoint pt(std::cos(a), std::sin(a));
        int onArc = deg < 90 ? 1 : 0;
        // The last argument is the sense: 1 runs counterclockwise from s to e, 0 clockwise. Away
        // from the ends the two arcs are complements, hence 1 - onArc in the next check.
        EXPECT_EQ(IsRealInterPointOfCircleLine(pt, c, 1, s, e, 1), onArc) << deg;
        EXPECT_EQ(IsRealInterPointOfCircleLine(pt, c, 1, s, e, 0), 1 - onArc) << deg;
        EXPECT_EQ(IsPtOnArc(pt, c, 1, s, e), onArc) << deg;
    }
    // Clockwise from (1, 0) to a point 0.000001 above it covers practically the whole circle, so
    // the opposite point is on the arc.
    EXPECT_EQ(IsRealInterPointOfCircleLine(CDPoint(-1, 0), c, 1, s, CDPoint(1, 0.000001), 0), 1);

    // Elliptic arc of a turned ellipse from parameter 0.2 to 2.0.
    CDPoint ec(3, -1);
    double ra = 5, rb = 3, th = 0.4;
    CDPoint es = curvetest::EllipseAt(ec, ra, rb, th, 0.2), ee = curvetest::EllipseAt(ec, ra, rb, th, 2.0);
    for (double t = 0.05; t < 6.28; t += 0.1) {
        if (std::fabs(t - 0.2) < 0.02 || std::fabs(t - 2.0) < 0.02)
            continue;
        CDPoint pt = curvetest::EllipseAt(ec, ra, rb, th, t);
        int onArc = t > 0.2 && t < 2.0 ? 1 : 0;
        EXPECT_EQ(IsRealInterPointOfEllipseLine(pt, ec, ra, rb, th, es, ee, 1), onArc) << t;
        EXPECT_EQ(IsRealInterPointOfEllipseLine(pt, ec, ra, rb, th, es, ee, 0), 1 - onArc) << t;
    }
    // The ends belong to the arc.
    EXPECT_EQ(IsRealInterPointOfEllipseLine(es, ec, ra, rb, th, es, ee, 1), 1);
    CDPoint any = curvetest::EllipseAt(ec, ra, rb, th, 4.0);
    EXPECT_EQ(IsRealInterPointOfEllipseLine(any, ec, ra, rb, th, es, es, 0), 1);

    // Points of a large ellipse less than 0.01 beyond either end of an arc lie
    // off it, and as far inside on it.
    CDPoint lc(0, 0);
    double la = 19, lb = 13, lth = 1.48;
    CDPoint ls = curvetest::EllipseAt(lc, la, lb, lth, 1.0), le = curvetest::EllipseAt(lc, la, lb, lth, 3.0);
    // A parameter step of 0.0005 moves the point by at most 19 * 0.0005 = 0.0095, so a coarse
    // distance tolerance at the ends would give wrong answers here.
    for (double t : {1.0 - 0.0005, 1.0 + 0.0005, 3.0 - 0.0005, 3.0 + 0.0005}) {
        CDPoint pt = curvetest::EllipseAt(lc, la, lb, lth, t);
        int onArc = t > 1.0 && t < 3.0 ? 1 : 0;
        EXPECT_EQ(IsRealInterPointOfEllipseLine(pt, lc, la, lb, lth, ls, le, 1), onArc) << t;
        EXPECT_EQ(IsRealInterPointOfEllipseLine(pt, lc, la, lb, lth, ls, le, 0), 1 - onArc) << t;
    }
}

TEST(TangentDirections, PointAgainstTravelWithGrowingAngle)
{
    CDPoint o(0, 0), p(5, 0);
    // Counterclockwise travel at (5, 0) heads along +y, and the result is its opposite. The vector
    // is not normalised: its length is the radius here and the half axis 3 in the ellipse case.
    EXPECT_TRUE(PointNear(GetCircleRate(p, o, 5), CDPoint(0, -5), 0));
    EXPECT_TRUE(PointNear(GetEllipseRate(p, o, 5, 3, 0), CDPoint(0, -3), 1e-12));
    // For a turned ellipse the direction is minus the derivative of the parametric form.
    CDPoint c(2, 1);
    double ra = 6, rb = 2, th = 0.7;
    for (double t : {0.3, 1.9, 4.0}) {
        CDPoint pt = curvetest::EllipseAt(c, ra, rb, th, t);
        CDPoint d(-ra * std::sin(t) * std::cos(th) - rb * std::cos(t) * std::sin(th),
                  -ra * std::sin(t) * std::sin(th) + rb * std::cos(t) * std::cos(th));
        EXPECT_TRUE(PointNear(GetEllipseRate(pt, c, ra, rb, th), CDPoint(-d.x, -d.y), 1e-9));
    }
}
