/*
 * Checks signed areas, curve lengths and points at a given distance along a curve, mostly against
 * references summed from many short chords. TiltedEllipse turns parameters into points, sums
 * reference lengths and areas, and turns result points back into parameters. Arcs run with growing
 * parameter, so where an end parameter is not above the start the tests add full turns before
 * asking for a reference. The same ellipse, kTilted, serves the area, length and distance tests.
 */
#include <geomath/Measure.h>

#include <gtest/gtest.h>

#include <cmath>

namespace measuretest {

const double kPi = 3.141592653589793;

// Reference ellipse with half axes a and b, turned by theta about c. At and ParamOf are inverse to
// each other up to full turns, and Length and Area build on At alone, so they do not depend on the
// functions under test.
struct TiltedEllipse {
    CDPoint c;
    double a, b, theta;

    CDPoint At(double t) const
    {
        const double x = a * std::cos(t), y = b * std::sin(t);
        return CDPoint(c.x + x * std::cos(theta) - y * std::sin(theta), c.y + x * std::sin(theta) + y * std::cos(theta));
    }
    double ParamOf(const CDPoint& p) const
    {
        const double dx = p.x - c.x, dy = p.y - c.y;
        const double x = dx * std::cos(theta) + dy * std::sin(theta);
        const double y = -dx * std::sin(theta) + dy * std::cos(theta);
        // In the ellipse's own frame x = a cos t and y = b sin t, so a*y and b*x are both a*b
        // times the sine and cosine of t. The result lies within -pi to pi, so callers shift it by
        // full turns before comparing.
        return std::atan2(a * y, b * x);
    }
    // Polyline length over parameters t1 to t2 (t2 > t1), dense enough to serve as reference.
    double Length(double t1, double t2) const
    {
        const int n = 200000;
        double sum = 0;
        CDPoint prev = At(t1);
        for (int i = 1; i <= n; ++i) {
            const CDPoint p = At(t1 + (t2 - t1) * i / n);
            sum += (p - prev).GetLength();
            prev = p;
        }
        return sum;
    }
    // Trapezoid sum of y dx over parameters t1 to t2.
    double Area(double t1, double t2) const
    {
        const int n = 200000;
        double sum = 0;
        CDPoint prev = At(t1);
        for (int i = 1; i <= n; ++i) {
            const CDPoint p = At(t1 + (t2 - t1) * i / n);
            // The sign follows the direction of travel in x: moving left above the x axis counts
            // negative.
            sum += (p.y + prev.y) * (p.x - prev.x) / 2;
            prev = p;
        }
        return sum;
    }
};

// Cubic Bezier point in Bernstein form; q must hold four control points, and t = 0 and t = 1 give
// q[0] and q[3].
CDPoint Bezier(const CDPoint* q, double t)
{
    const double s = 1 - t;
    return q[0] * (s * s * s) + q[1] * (3 * s * s * t) + q[2] * (3 * s * t * t) + q[3] * (t * t * t);
}

// The tests pass 5, 3 and 0.4 again as literals, so a change here must be made there as well.
const TiltedEllipse kTilted = {CDPoint(2, -1), 5, 3, 0.4};

TEST(Areas, SignedIntegralsOfYdx)
{
    const CDPoint sq[5] = {CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 1), CDPoint(0, 1), CDPoint(0, 0)};
    double ring = 0;
    for (int i = 0; i < 4; ++i)
        ring += GetAreaLine(sq[i], sq[i + 1]);
    // Only the top edge, from (1, 1) to (0, 1), contributes, with 1 * -1. A counterclockwise ring
    // is therefore negative. The fifth point repeats the first to close the ring.
    EXPECT_DOUBLE_EQ(ring, -1.0);

    EXPECT_NEAR(GetAreaArc(CDPoint(0, 0), 1, CDPoint(1, 0), CDPoint(-1, 0)), -kPi / 2, 1e-8);
    // Off-centre arc against dense sampling: from 30 to 200 degrees about (3, 2), radius 2.
    const TiltedEllipse circle = {CDPoint(3, 2), 2, 2, 0};
    const double t1 = 30 * kPi / 180, t2 = 200 * kPi / 180;
    EXPECT_NEAR(GetAreaArc(circle.c, 2, circle.At(t1), circle.At(t2)), circle.Area(t1, t2), 1e-6);
    // Swapping the ends selects the rest of the circle, so the reference runs from 200 degrees on
    // to 30 + 360.
    EXPECT_NEAR(GetAreaArc(circle.c, 2, circle.At(t2), circle.At(t1)), circle.Area(t2, t1 + 2 * kPi), 1e-6);
    // A closed ring of an arc across angle 0 and its chord encloses the circular segment.
    const double s1 = -0.6, s2 = 0.6;
    // Segment area r*r * (angle - sin(angle)) / 2 with r = 2 and angle 0.6 + 0.6 = 1.2.
    const double segment = 4 * (1.2 - std::sin(1.2)) / 2;
    EXPECT_NEAR(GetAreaArc(circle.c, 2, circle.At(s1), circle.At(s2)) + GetAreaLine(circle.At(s2), circle.At(s1)),
                -segment, 1e-7);

    // Arcs run with growing parameter, also across parameter 0.
    for (auto ts : {std::make_pair(0.3, 1.4), std::make_pair(-2.5, 2.0), std::make_pair(1.0, 3.0),
                    std::make_pair(5.5, 0.5)}) {
        // The pair 5.5 to 0.5 becomes 5.5 to 0.5 + 2 pi, about 6.78, which crosses parameter 0.
        const double want = kTilted.Area(ts.first, ts.second > ts.first ? ts.second : ts.second + 2 * kPi);
        EXPECT_NEAR(GetAreaEllipseArc(kTilted.c, 5, 3, kTilted.At(ts.first), kTilted.At(ts.second), 0.4), want, 1e-6);
    }
    // The expected value uses pi cut to 3.14159265 on purpose: with kPi it would differ by about
    // 5e-8, far more than the tolerance of 1e-12.
    EXPECT_NEAR(GetAreaEllipse(CDPoint(), 5, 3), 15 * 3.14159265, 1e-12);
    EXPECT_NEAR(GetAreaCircle(CDPoint(), 2), 4 * 3.14159265, 1e-12);

    const CDPoint q[4] = {CDPoint(0, 0), CDPoint(1, 3), CDPoint(4, -2), CDPoint(5, 1)};
    double want = 0;
    CDPoint prev = q[0];
    for (int i = 1; i <= 100000; ++i) {
        const CDPoint p = Bezier(q, i / 100000.0);
        want += (p.y + prev.y) * (p.x - prev.x) / 2;
        prev = p;
    }
    CDPoint ctrl[4] = {q[0], q[1], q[2], q[3]};
    EXPECT_NEAR(GetAreaSpline(ctrl), want, 1e-6);
}

TEST(Lengths, CircularArcsAndBezier)
{
    const CDPoint o(1, 1);
    struct Case {
        CDPoint p1, p2;
        double want;
    } cases[] = {
        {CDPoint(3, 1), CDPoint(1, 3), kPi},            // quarter, radius 2
        {CDPoint(1, 3), CDPoint(3, 1), 3 * kPi},        // three quarters
        {CDPoint(3, 1), CDPoint(5, 1), 0},              // same direction: 0, not the circle
        {CDPoint(1, -1), CDPoint(3, 1), kPi},           // across the +x axis
    };
    // Only the directions from o count, not the distances: (5, 1) is 4 away from the centre but
    // has the same angle as (3, 1). The second case runs from 90 to 360 degrees, 1.5 pi times
    // radius 2.
    for (const Case& c : cases)
        EXPECT_NEAR(GetLengthArc(o, 2, c.p1, c.p2), c.want, 1e-7);
    EXPECT_NEAR(GetLengthCircle(o, 2), 4 * 3.14159265, 1e-12);

    CDPoint q[4] = {CDPoint(0, 0), CDPoint(1, 3), CDPoint(4, -2), CDPoint(5, 1)};
    double want = 0;
    CDPoint prev = q[0];
    for (int i = 1; i <= 200000; ++i) {
        const CDPoint p = Bezier(q, i / 200000.0);
        want += (p - prev).GetLength();
        prev = p;
    }
    EXPECT_NEAR(GetLengthSpline(q), want, 1e-6);
}

TEST(Lengths, EllipticArcsOverQuarters)
{
    const double perimeter = kTilted.Length(0, 2 * kPi);
    CDPoint c = kTilted.c;
    // No angle is passed, since turning an ellipse does not change its perimeter.
    EXPECT_NEAR(GetLengthEllipse(c, 5, 3), perimeter, 1e-6);
    struct Case {
        double t1, t2;
    } cases[] = {
        {0.2, 1.0},  {1.0, 0.2},  {0.3, 2.0}, {0.5, 4.0}, {5.0, 0.4},
        {4.0, 0.5},  {kPi / 2 + 0.1, kPi / 2 - 0.1}, {1.2, 1.2}, {-0.5, 0.5},
    };
    for (const Case& k : cases) {
        double t2 = k.t2;
        // Equal parameters are also lifted, so 1.2 to 1.2 expects the full perimeter. This differs
        // from GetLengthArc, where equal directions give 0.
        while (t2 <= k.t1)
            t2 += 2 * kPi;
        const double want = kTilted.Length(k.t1, t2);
        const CDPoint p1 = kTilted.At(k.t1), p2 = kTilted.At(k.t2);
        EXPECT_NEAR(GetLengthEllipseArc(c, 5, 3, p1, p2, 0.4), want, 2e-6) << k.t1 << " -> " << k.t2;
    }
    // A circle agrees with the circular arc length.
    const CDPoint o(0, 0);
    EXPECT_NEAR(GetLengthEllipseArc(o, 2, 2, CDPoint(2, 0), CDPoint(0, 2), 0), GetLengthArc(o, 2, CDPoint(2, 0), CDPoint(0, 2)), 1e-6);
    // The quarter form mirrors into quarter 0: quarter 2 from (-5, 0) to (0, -3) of an upright ellipse.
    const TiltedEllipse upright = {CDPoint(), 5, 3, 0};
    EXPECT_NEAR(GetLengthEllipseArc(5, 3, CDPoint(-5, 0), CDPoint(0, -3), 2), upright.Length(kPi, 1.5 * kPi), 2e-6);
    // Ends whose x differ by just 0.000001 give 0, although their y values are 4 apart.
    EXPECT_EQ(GetLengthEllipseArc(5, 3, CDPoint(1, 2), CDPoint(1.000001, -2)), 0.0);
}

TEST(PointsAtDistance, LinesAndCircularArcs)
{
    CDPoint out;
    // The result is the length left over, 5 - 10 = -5. The point is not held at the end but runs
    // on past it: (1, 1) + 10 * (0.6, 0.8) = (7, 9).
    EXPECT_DOUBLE_EQ(GetLinePointByDistance(out, CDPoint(1, 1), CDPoint(4, 5), 10), -5);
    EXPECT_NEAR(out.x, 7, 1e-12);
    EXPECT_NEAR(out.y, 9, 1e-12);
    // Without a usable direction the function returns 0 and puts out at the first point.
    EXPECT_EQ(GetLinePointByDistance(out, CDPoint(1, 1), CDPoint(1, 1.000001), 3), 0.0);
    EXPECT_EQ(out, CDPoint(1, 1));

    const CDPoint o(1, 1);
    // The quarter arc of radius 2 is pi long, so half of it leads to 45 degrees and leaves pi / 2.
    EXPECT_NEAR(GetArcPointByDistance(out, o, 2, CDPoint(3, 1), CDPoint(1, 3), kPi / 2), kPi / 2, 1e-7);
    EXPECT_NEAR(out.x, 1 + std::sqrt(2.0), 1e-7);
    EXPECT_NEAR(out.y, 1 + std::sqrt(2.0), 1e-7);
    // Across the +x axis: from -90 to +90 degrees.
    GetArcPointByDistance(out, o, 2, CDPoint(1, -1), CDPoint(1, 3), kPi);
    EXPECT_NEAR(out.x, 3, 1e-7);
    EXPECT_NEAR(out.y, 1, 1e-7);
    // A negative distance stops at p1 here, while the elliptic version walks backwards.
    GetArcPointByDistance(out, o, 2, CDPoint(3, 1), CDPoint(1, 3), -1);
    EXPECT_EQ(out, CDPoint(3, 1));
    // Equal directions: length 0, so any real distance lands on p2.
    GetArcPointByDistance(out, o, 2, CDPoint(3, 1), CDPoint(5, 1), 0.5);
    EXPECT_EQ(out, CDPoint(5, 1));
}

TEST(PointsAtDistance, EllipticArcsForwardAndBack)
{
    CDPoint c = kTilted.c;
    const double t1 = 0.3, t2 = 4.0;
    const CDPoint p1 = kTilted.At(t1), p2 = kTilted.At(t2);
    const double len = kTilted.Length(t1, t2);
    for (double d : {0.5, 3.0, 9.0, len - 0.2}) {
        CDPoint out;
        EXPECT_NEAR(GetEArcPointByDistance(out, c, 5, 3, p1, p2, 0.4, d), len - d, 1e-5);
        double t = kTilted.ParamOf(out);
        // ParamOf reports a point at 4.0 as about -2.28; adding a turn puts it after t1, as Length
        // requires.
        if (t < t1)
            t += 2 * kPi;
        EXPECT_NEAR((kTilted.At(t) - out).GetLength(), 0, 1e-6);
        // Measures the arc up to the found point independently, so a wrong point cannot hide
        // behind a right return value.
        EXPECT_NEAR(kTilted.Length(t1, t), d, 1e-4) << d;
    }
    // Backwards from p1 over the opposite arc.
    CDPoint back;
    // Going backwards, the return value is the distance walked, 2.0, not the length left to p2.
    EXPECT_NEAR(GetEArcPointByDistance(back, c, 5, 3, p1, p2, 0.4, -2.0), 2.0, 1e-5);
    double tb = kTilted.ParamOf(back);
    // Moves the parameter to before t1, so that Length runs forward from the found point to p1.
    while (tb > t1)
        tb -= 2 * kPi;
    EXPECT_NEAR(kTilted.Length(tb, t1), 2.0, 1e-4);

    CDPoint end;
    // Beyond the arc length the point is held at p2, unlike on a straight line.
    GetEArcPointByDistance(end, c, 5, 3, p1, p2, 0.4, len + 1);
    EXPECT_EQ(end, p2);
    // Far below minus the opposite arc the search closes on p2.
    GetEArcPointByDistance(end, c, 5, 3, p1, p2, 0.4, -1000);
    EXPECT_NEAR((end - p2).GetLength(), 0, 1e-4);
}

TEST(PointsAtDistance, EllipticSearchEndsForEndsOffTheEllipse)
{
    // p2 lies well outside the ellipse; searching far backwards closes on its ray.
    CDPoint out;
    const CDPoint c(0, 0);
    const double rest = GetEArcPointByDistance(out, c, 5, 3, CDPoint(5, 0), CDPoint(0, 6), 0, -1000);
    EXPECT_LT(rest, 1001);
    // The ray from the centre through (0, 6) meets the ellipse at (0, 3), its short half axis, and
    // that is where the search ends rather than at p2 itself.
    EXPECT_NEAR(out.x, 0, 1e-3);
    EXPECT_NEAR(out.y, 3, 1e-3);
}

} // namespace measuretest
