/*
 * Checks the routines that turn circles, arcs and ellipses into point lists within a given
 * precision, and the octant and quadrant helpers for them. A reference curve, EllipseAt, and its
 * inverse, ParamOf, let the tests recover the parameter of a returned point and measure how far it
 * lies from the true curve. ExpectFlattened combines them to check position, direction of travel
 * and chord error along a list. Later tests move shapes far from the origin, feed in non-finite
 * and huge values, and use very flat arcs, where the allowed error has to grow with the
 * coordinates.
 */
#include <geomath/Flatten.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace flattentest {

const double kPi = 3.141592653589793;
typedef CArray<CDPoint, CDPoint> PointArray;

// Angle in [0, 2 pi) of a point seen from c, in an upright ellipse's stretched frame.
double ParamOf(const CDPoint& p, const CDPoint& c, double a, double b, double theta)
{
    const double dx = p.x - c.x, dy = p.y - c.y;
    // Turning by -theta removes the tilt, and dividing by the radii makes the ellipse a unit
    // circle, so atan2 yields the parameter EllipseAt takes, not the polar angle. With a = 6, b =
    // 2 and no tilt, the point at pi / 4 is seen at only about 18 degrees. Points on one ray from
    // the centre share a parameter.
    const double x = dx * std::cos(theta) + dy * std::sin(theta);
    const double y = -dx * std::sin(theta) + dy * std::cos(theta);
    const double t = std::atan2(y / b, x / a);
    return t < 0 ? t + 2 * kPi : t;
}

CDPoint EllipseAt(const CDPoint& c, double a, double b, double theta, double t)
{
    const double x = a * std::cos(t), y = b * std::sin(t);
    return CDPoint(c.x + x * std::cos(theta) - y * std::sin(theta), c.y + x * std::sin(theta) + y * std::cos(theta));
}

double DistToLine(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    const CDPoint d = b - a;
    const double len = d.GetLength();
    // The cross product over the length measures to the endless line through a and b. Neighbours
    // in a list can coincide, and then the distance to a avoids a division by zero.
    return len < 1e-12 ? (p - a).GetLength() : std::fabs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / len;
}

// Every point lies on the ellipse, parameters never run backwards (beyond the tolerance)
// and no stretch of the curve between two neighbours strays more than `tol` from their chord.
void ExpectFlattened(const PointArray& pts, const CDPoint& c, double a, double b, double theta, double tol)
{
    // A failed ASSERT leaves this helper but not the calling test; it keeps the reads of pts[0]
    // below within the list.
    ASSERT_GE(pts.GetSize(), 2);
    double prevT = ParamOf(pts[0], c, a, b, theta);
    double unwrapped = prevT;
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) {
        const double t = ParamOf(pts[i], c, a, b, theta);
        EXPECT_NEAR((EllipseAt(c, a, b, theta, t) - pts[i]).GetLength(), 0, 1e-9) << i;
        if (i == 0)
            continue;
        double step = t - prevT;
        // A big drop means the curve passed parameter 0: from 6.2 to 0.1 the step is -6.1 + 2 pi,
        // about 0.18. A small negative step is left as it is, so running backwards still fails the
        // check below.
        if (step < -kPi)
            step += 2 * kPi;
        EXPECT_GE(step, -1e-9) << i;
        for (int k = 1; k < 8; ++k) {
            // unwrapped sums the steps without folding them back, so the seven samples between two
            // neighbours stay on the right stretch across parameter 0.
            const CDPoint mid = EllipseAt(c, a, b, theta, unwrapped + step * k / 8);
            EXPECT_LT(DistToLine(mid, pts[i - 1], pts[i]), tol) << i;
        }
        unwrapped += step;
        prevT = t;
    }
}

TEST(FlattenCircle, WholeCircles)
{
    PointArray pts;
    GetCirclePoints(pts, CDPoint(1, 2), 10, 100);
    // A precision coarser than the radius leaves each of the 8 octants unrefined with its two
    // ends, and shared ends are stored twice, hence pts[1] equal to pts[2].
    ASSERT_EQ(pts.GetSize(), 16);
    EXPECT_EQ(pts[0], CDPoint(11, 2));
    EXPECT_EQ(pts[1], pts[2]);

    GetCirclePoints(pts, CDPoint(1, 2), 0.000001, 0.1);
    EXPECT_EQ(pts.GetSize(), 16);

    for (double precision : {0.5, 0.01, 0.0}) {
        GetCirclePoints(pts, CDPoint(1, 2), 10, precision);
        // A precision of 0 is held to an error of 0.00001; the factor 1.01 leaves room for
        // rounding.
        ExpectFlattened(pts, CDPoint(1, 2), 10, 10, 0, std::max(precision, 0.00001) * 1.01);
        EXPECT_NEAR((pts[pts.GetSize() - 1] - CDPoint(11, 2)).GetLength(), 0, 1e-6);
    }
}

TEST(FlattenCircle, ArcsChooseTheirOctants)
{
    PointArray pts;
    const CDPoint o(0, 0);
    struct Case {
        CDPoint start, end;
        int points;
    } cases[] = {
        {CDPoint(10, 0), CDPoint(0, 10), 4},     // octants 0 and 1
        {CDPoint(0, 10), CDPoint(10, 0), 12},    // octants 2 to 7
        {EllipseAt(o, 10, 10, 0, 0.2), EllipseAt(o, 10, 10, 0, 0.6), 2},
        {EllipseAt(o, 10, 10, 0, 0.6), EllipseAt(o, 10, 10, 0, 0.2), 18}, // nearly the whole circle
        {EllipseAt(o, 10, 10, 0, 1.0), EllipseAt(o, 10, 10, 0, 1.3), 2},   // in an odd octant
        {EllipseAt(o, 10, 10, 0, 1.3), EllipseAt(o, 10, 10, 0, 1.0), 18},
    };
    for (const Case& k : cases) {
        // Precision 100 prevents refinement, so the count is two points per piece. From 0.6 to 0.2
        // the curve uses the rest of octant 0, octants 1 to 7 and the start of octant 0 again: 9
        // pieces, 18 points.
        GetArcPoints(pts, o, 10, k.start, k.end, 100);
        ASSERT_EQ(pts.GetSize(), k.points) << k.start.x << "," << k.start.y;
        EXPECT_EQ(pts[0], k.start);
        EXPECT_EQ(pts[pts.GetSize() - 1], k.end);
        ExpectFlattened(pts, o, 10, 10, 0, 100);
    }
    GetArcPoints(pts, o, 10, CDPoint(10, 0), CDPoint(0, 10), 0.001);
    ExpectFlattened(pts, o, 10, 10, 0, 0.00101);

    PointArray kept;
    kept.Add(CDPoint(5, 5));
    // Ends this close count as equal, and the call returns without clearing the list or adding to
    // it.
    GetArcPoints(kept, o, 10, CDPoint(10, 0), CDPoint(10.000004, 0.000004), 0.1);
    EXPECT_EQ(kept.GetSize(), 1);
}

TEST(FlattenEllipse, WholeEllipsesAndArcs)
{
    const CDPoint c(3, -2);
    PointArray pts;
    for (double precision : {0.2, 0.001, 0.0}) {
        GetEllipsePoints(pts, c, 6, 2, 0.7, precision);
        ExpectFlattened(pts, c, 6, 2, 0.7, std::max(precision, 0.00001) * 1.05);
    }
    GetEllipsePoints(pts, c, 6, 2, 10, 0.1);
    PointArray turned;
    // A turn of 10 gives the same points as 6.2831853, so it is clamped to a full turn and not
    // reduced by 2 pi to about 3.717.
    GetEllipsePoints(turned, c, 6, 2, 6.2831853, 0.1);
    ASSERT_EQ(pts.GetSize(), turned.GetSize());
    EXPECT_EQ(pts[3], turned[3]);

    PointArray kept;
    kept.Add(CDPoint(1, 1));
    // A first radius smaller than the second is refused, and the list keeps its one point.
    GetEllipsePoints(kept, c, 2, 6, 0, 0.1);
    EXPECT_EQ(kept.GetSize(), 1);

    struct Case {
        double t1, t2;
    } arcs[] = {{0.3, 1.2}, {0.3, 4.0}, {5.0, 0.4}, {1.2, 0.3}};
    for (const Case& k : arcs) {
        // Ends off the ellipse are moved onto it along their rays.
        const CDPoint s = c + (EllipseAt(c, 6, 2, 0.7, k.t1) - c) * 1.3;
        const CDPoint e = c + (EllipseAt(c, 6, 2, 0.7, k.t2) - c) * 0.8;
        GetEllipseArcPoints(pts, c, 6, 2, 0.7, s, e, 0.01);
        ExpectFlattened(pts, c, 6, 2, 0.7, 0.0101);
        // Scaling about the centre does not change the parameter, so t1 and t2 are still the
        // expected ends although s and e lie off the curve.
        EXPECT_NEAR(ParamOf(pts[0], c, 6, 2, 0.7), k.t1, 1e-9);
        EXPECT_NEAR(ParamOf(pts[pts.GetSize() - 1], c, 6, 2, 0.7), k.t2, 1e-9);
    }
}

TEST(FlattenHelpers, OctantsAndQuadrants)
{
    CDPoint p(-3, 4);
    EXPECT_EQ(GetArcOrgPoint(p), 2);
    // The call also rewrites its argument, turning it back into octant 0: (-3, 4) less 90 degrees
    // is (4, 3). That is why the loop below works on a copy.
    EXPECT_EQ(p, CDPoint(4, 3));
    struct Case {
        CDPoint p;
        int octant;
    } octants[] = {{CDPoint(3, -3), 6}, {CDPoint(5, 1), 0}, {CDPoint(5, -1), 7}, {CDPoint(-5, 1), 3},
                   {CDPoint(-5, -1), 4}, {CDPoint(1, 5), 1}, {CDPoint(-1, -5), 5}};
    for (const Case& k : octants) {
        CDPoint q = k.p;
        EXPECT_EQ(GetArcOrgPoint(q), k.octant) << k.p.x << "," << k.p.y;
    }
    // A point on a boundary belongs to the piece that begins there when it starts an arc and to
    // the one that finishes there when it ends one: (0, 5) starts octant 2 but ends octant 1.
    // Elsewhere the helpers return their second argument, here 9. Diagonals bound octants but not
    // quadrants.
    struct Boundary {
        CDPoint p;
        int start, end, qStart, qEnd;
    } bounds[] = {
        {CDPoint(0, -5), 6, 5, 3, 2}, {CDPoint(0, 5), 2, 1, 1, 0}, {CDPoint(5, 0), 0, 7, 0, 3},
        {CDPoint(-5, 0), 4, 3, 2, 1}, {CDPoint(3, 3), 1, 0, 9, 9},  {CDPoint(-3, -3), 5, 4, 9, 9},
        {CDPoint(3, -3), 7, 6, 9, 9}, {CDPoint(-3, 3), 3, 2, 9, 9}, {CDPoint(4, 1), 9, 9, 9, 9},
    };
    for (const Boundary& k : bounds) {
        EXPECT_EQ(GetArcOrgStartPoint(k.p, 9), k.start) << k.p.x << "," << k.p.y;
        EXPECT_EQ(GetArcOrgEndPoint(k.p, 9), k.end) << k.p.x << "," << k.p.y;
        EXPECT_EQ(GetEArcOrgStartPoint(k.p, 9), k.qStart) << k.p.x << "," << k.p.y;
        EXPECT_EQ(GetEArcOrgEndPoint(k.p, 9), k.qEnd) << k.p.x << "," << k.p.y;
    }
}

namespace {

// Largest distance of a point of the list from the ellipse, measured in its own stretched frame.
double WorstOffCurve(const PointArray& pts, const CDPoint& c, double a, double b, double theta)
{
    double worst = 0;
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) {
        const double t = ParamOf(pts[i], c, a, b, theta);
        // The curve point with the same parameter need not be the nearest one, so this can
        // overstate the distance but not understate it.
        worst = std::max(worst, (EllipseAt(c, a, b, theta, t) - pts[i]).GetLength());
    }
    return worst;
}

} // namespace

// Drawings imported from other programs can lie far from the origin: the flattening
// there is the one at the origin, moved.
TEST(FlattenFarOut, SamePointsAsAtTheOrigin)
{
    struct Case {
        double a, b, theta, precision;
    } shapes[] = {{10, 10, 0, 0.01}, {10, 10, 0, 0.001}, {30, 12, 0.4, 0.001}, {6, 2, 2.0, 0.01}};
    for (const Case& k : shapes) {
        PointArray home, homeCircle;
        GetEllipsePoints(home, CDPoint(0, 0), k.a, k.b, k.theta, k.precision);
        GetCirclePoints(homeCircle, CDPoint(0, 0), k.a, k.precision);
        // More than 16 points shows that refinement took place, so the equal counts below compare
        // real subdivision.
        ASSERT_GT(home.GetSize(), 16);
        for (double offset : {1e6, 1e7, -3e8}) {
            const CDPoint c(offset, offset * 0.7);
            PointArray pts;
            GetEllipsePoints(pts, c, k.a, k.b, k.theta, k.precision);
            EXPECT_EQ(pts.GetSize(), home.GetSize()) << k.a << " " << k.b << " at " << offset;
            // Near 3e8 neighbouring doubles are about 6e-8 apart, so the 1e-9 used near the origin
            // could not hold here.
            EXPECT_LT(WorstOffCurve(pts, c, k.a, k.b, k.theta), 1e-5) << offset;
            if (k.a != k.b)
                continue;
            GetCirclePoints(pts, c, k.a, k.precision);
            EXPECT_EQ(pts.GetSize(), homeCircle.GetSize()) << "circle at " << offset;
            EXPECT_LT(WorstOffCurve(pts, c, k.a, k.a, 0), 1e-5) << offset;
        }
    }
    PointArray home, pts;
    const double t1 = 0.3, t2 = 5.0;
    GetEllipseArcPoints(home, CDPoint(0, 0), 30, 12, 0.4, EllipseAt(CDPoint(0, 0), 30, 12, 0.4, t1),
                        EllipseAt(CDPoint(0, 0), 30, 12, 0.4, t2), 0.001);
    const CDPoint c(2e7, -1e7);
    GetEllipseArcPoints(pts, c, 30, 12, 0.4, EllipseAt(c, 30, 12, 0.4, t1), EllipseAt(c, 30, 12, 0.4, t2), 0.001);
    EXPECT_EQ(pts.GetSize(), home.GetSize());
    GetArcPoints(home, CDPoint(0, 0), 10, CDPoint(10, 0), CDPoint(-6, -8), 0.001);
    GetArcPoints(pts, c, 10, c + CDPoint(10, 0), c + CDPoint(-6, -8), 0.001);
    EXPECT_EQ(pts.GetSize(), home.GetSize());
}

// Values no drawing holds end all the same: non-finite ones leave the list as it was, and
// finite ones are refined at most 16 halvings deep per octant or quadrant.
TEST(FlattenFarOut, HostileValuesEndWithinTheirBound)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 16 halvings give 65536 chords, which have one more point than that.
    const INT_PTR perPiece = 65536 + 1;
    struct Case {
        CDPoint c;
        double a, b, precision;
    } cases[] = {
        {CDPoint(1e150, 1e150), 10, 10, 0.01}, {CDPoint(0, 0), 1e150, 1e150, 0.01},
        {CDPoint(1e300, -1e300), 1e300, 1e300, 0.01}, {CDPoint(5, 5), 1e300, 1e150, 0.001},
        {CDPoint(1, 2), 10, 10, 0.0},          {CDPoint(1, 2), 10, 10, -1.0},
        {CDPoint(1, 2), 10, 10, nan},          {CDPoint(1, 2), 10, 10, 1e-300},
        {CDPoint(inf, 0), 10, 10, 0.01},       {CDPoint(0, nan), 10, 10, 0.01},
        {CDPoint(0, 0), inf, inf, 0.01},       {CDPoint(0, 0), nan, nan, 0.01},
    };
    for (const Case& k : cases) {
        // Leaving out b is enough because in these cases b is finite whenever a is. The precision
        // is left out on purpose: a NaN there must still end within the bound.
        const bool finite = std::isfinite(k.c.x) && std::isfinite(k.c.y) && std::isfinite(k.a);
        // Runs one flattening on a list holding one point and checks the outcome.
        auto check = [&](const char* what, int pieces, const std::function<void(PointArray&)>& flatten) {
            PointArray pts;
            pts.Add(CDPoint(7, 7));
            flatten(pts);
            if (finite)
                EXPECT_LE(pts.GetSize(), pieces * perPiece) << what << " " << k.c.x << " " << k.a << " " << k.precision;
            else
                EXPECT_EQ(pts.GetSize(), 1) << what << " " << k.c.x << " " << k.a;
        };
        check("circle", 8, [&](PointArray& pts) { GetCirclePoints(pts, k.c, k.a, k.precision); });
        check("ellipse", 4, [&](PointArray& pts) { GetEllipsePoints(pts, k.c, k.a, k.b, 0.3, k.precision); });
        check("arc", 8, [&](PointArray& pts) {
            // With a centre at 1e150 a radius of 10 is lost in rounding, so both ends fall on the
            // centre itself.
            GetArcPoints(pts, k.c, k.a, k.c + CDPoint(k.a, 0), k.c + CDPoint(0, -k.a), k.precision);
        });
    }
    PointArray pts;
    pts.Add(CDPoint(7, 7));
    GetEllipseArcPoints(pts, CDPoint(0, 0), 10, 5, nan, CDPoint(10, 0), CDPoint(0, 5), 0.01);
    EXPECT_EQ(pts.GetSize(), 1);
    GetEllipseArcPoints(pts, CDPoint(0, 0), 10, 5, 0, CDPoint(inf, 0), CDPoint(0, 5), 0.01);
    EXPECT_EQ(pts.GetSize(), 1);
}

// Arcs so flat that their ends lie a hair either side of an octant or quadrant boundary, as a
// G-code arc of a huge radius between two near points gives them: every point lies on the curve
// and between the ends, within the rounding of the centre's coordinates.
TEST(FlattenFarOut, FlatArcsStayBetweenTheirEnds)
{
    for (double r : {1e4, 1e6, 1e8, 1e10, 1e12}) {
        for (double turn : {0.0, kPi / 4, kPi / 2, 1.0, 3 * kPi / 4 + 1e-12}) {
            // The chord from a to b, 10 long, with the centre to its left: the short
            // counter-clockwise arc bulges to the right by the sagitta.
            const CDPoint along(std::cos(turn), std::sin(turn)), left(-along.y, along.x);
            const CDPoint a = along * -5.0, b = along * 5.0;
            // The sagitta is r - d, written as 25 / (r + d) because r * r - d * d = 25. At r =
            // 1e12 the 25 vanishes in r * r, d equals r and the plain difference would be 0
            // instead of 1.25e-11.
            const double d = std::sqrt(r * r - 25.0), sagitta = 25.0 / (r + d);
            const CDPoint c = left * d;
            // The centre's coordinates grow with r and so does their rounding: the slack is about
            // 1e-9 at r = 1e4 but 0.0036 at 1e12.
            const double slack = 1e-9 + 8 * std::numeric_limits<double>::epsilon() * (d + r);
            PointArray pts;
            GetArcPoints(pts, c, r, a, b, 0.01);
            ASSERT_GE(pts.GetSize(), 2) << r << " " << turn;
            for (INT_PTR i = 0; i < pts.GetSize(); ++i) {
                const CDPoint v = pts[i] - a;
                // t is 0 at a and 1 at b along the chord, while below is the depth on the side
                // where the arc bulges.
                const double t = (v.x * along.x + v.y * along.y) / 10.0;
                const double below = -(v.x * left.x + v.y * left.y);
                EXPECT_GE(t, -slack) << r << " " << turn << " point " << i;
                EXPECT_LE(t, 1 + slack) << r << " " << turn << " point " << i;
                EXPECT_GE(below, -slack) << r << " " << turn << " point " << i;
                EXPECT_LE(below, sagitta + slack) << r << " " << turn << " point " << i;
            }
        }
    }
    // An elliptic arc over the top of an ellipse 10^10 wide, 10 long.
    for (double a : {1e6, 1e10}) {
        // At parameter pi / 2 the curve advances by a per unit, so 5 / a to either side makes it
        // 10 long, with the quadrant boundary in its middle.
        const double b = a / 2, theta = 0.3, half = 5.0 / a;
        const CDPoint c(3, 4);
        const double slack = 1e-9 + 8 * std::numeric_limits<double>::epsilon() * a;
        PointArray pts;
        GetEllipseArcPoints(pts, c, a, b, theta, EllipseAt(c, a, b, theta, kPi / 2 - half),
                            EllipseAt(c, a, b, theta, kPi / 2 + half), 0.01);
        ASSERT_GE(pts.GetSize(), 2) << a;
        for (INT_PTR i = 0; i < pts.GetSize(); ++i) {
            const double t = ParamOf(pts[i], c, a, b, theta);
            // Dividing by b, the smaller radius, turns the slack from a length into a parameter
            // difference on the generous side.
            EXPECT_GE(t, kPi / 2 - half - slack / b) << a << " point " << i;
            EXPECT_LE(t, kPi / 2 + half + slack / b) << a << " point " << i;
            EXPECT_LT((EllipseAt(c, a, b, theta, t) - pts[i]).GetLength(), slack) << a << " point " << i;
        }
    }
}

} // namespace flattentest
