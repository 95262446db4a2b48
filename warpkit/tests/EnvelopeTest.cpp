/*
 * Checks the maps that bend a flat w by h box onto a ball, a cylinder, a ring, a frustum and a
 * quadrilateral. The point maps are compared with images worked out by hand. The line and curve
 * maps are then compared with the point maps, so an error common to both shows only in the
 * hand-worked cases. PointOn evaluates the returned cubics and Near compares with a tolerance. The
 * tests share no changing state, so their order does not matter.
 */
#include <warpkit/Envelope.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

// The third value is 1 for each corner used here, so a quadrilateral is given by its plane
// coordinates alone.
_dian Corner(double x, double y)
{
    return {x, y, 1};
}

_answer PointOn(const _Bezier& b, double t)
{
    // The four weights sum to 1. At t = 0.5 they are 1/8, 3/8, 3/8, 1/8; at t = 0 and t = 1 a
    // single weight is 1 and the rest are 0, so the curve's ends come back without rounding.
    const double s = 1.0 - t;
    const double c[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
    _answer p{0.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        p.x += c[i] * b.x[i];
        p.y += c[i] * b.y[i];
    }
    return p;
}

::testing::AssertionResult Near(_answer p, double x, double y, double tol)
{
    // Both comparisons are false for NaN, so a point that is not a number fails here instead of
    // slipping through.
    if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") is not within " << tol << " of ("
                                         << x << ", " << y << ")";
}

} // namespace

// The expected values follow x = r + r sin(phi) sin(theta) and y = r + r cos(theta), which puts
// the ball's centre at (r, r). Theta has to run downwards from 150 to 30 degrees: cos(150) is
// negative, which gives the top edge the smaller y.
TEST(EnvelopePointMaps, BallAtCentreAndCorner)
{
    // phi from -30 to +30 degrees, theta from 90 + 60 down to 90 - 60 degrees, radius 10.
    const double phi0 = -kPi / 6, phi1 = kPi / 6, theta0 = kPi / 2 + kPi / 3, theta1 = kPi / 2 - kPi / 3;
    EXPECT_TRUE(Near(FindBallXY(50, 20, 100, 40, 10, phi0, phi1, theta0, theta1), 10.0, 10.0, 1e-12));
    // Top-left corner: sin(-30) * sin(150) = -1/4, cos(150) = -sqrt(3)/2.
    EXPECT_TRUE(Near(FindBallXY(0, 0, 100, 40, 10, phi0, phi1, theta0, theta1), 7.5, 10.0 - 5.0 * std::sqrt(3.0),
                      1e-12));
    // Bottom-right corner: sin(30) * sin(30) = 1/4, cos(30) = sqrt(3)/2.
    EXPECT_TRUE(Near(FindBallXY(100, 40, 100, 40, 10, phi0, phi1, theta0, theta1), 12.5,
                      10.0 + 5.0 * std::sqrt(3.0), 1e-12));
}

TEST(EnvelopePointMaps, CylinderAcrossItsSpan)
{
    // Quarter-turn span: the left edge at 135 degrees, the middle at 90, the right edge at 45.
    const double span = kPi / 2, r = 20, H = 60;
    // The expected point is x = r + r cos(angle), y = yBox * H / h + r sin(angle). At the middle
    // the angle is 90 degrees, so x = 20 and y = 45 + 20 = 65.
    EXPECT_TRUE(Near(FindCylXY(50, 30, 100, 40, r, H, span), r, 30 * H / 40 + r, 1e-5));
    // At 135 degrees the cosine is negative, which puts the left edge at x = 5.86. The top edge is
    // not at y = 0 but sags to 14.14, because the arc's height r sin(angle) is added.
    EXPECT_TRUE(Near(FindCylXY(0, 0, 100, 40, r, H, span), r * (1 - std::sqrt(0.5)), r * std::sqrt(0.5), 1e-5));
    EXPECT_TRUE(Near(FindCylXY(100, 40, 100, 40, r, H, span), r * (1 + std::sqrt(0.5)), H + r * std::sqrt(0.5),
                      1e-5));
}

// The ring's centre is expected at (R, R), whichever radius is larger. The radius runs linearly
// from R at y = 0 to r at y = h, and the angle starts at a0 at x = 0. Only the direction of
// turning depends on which radius is larger.
TEST(EnvelopePointMaps, RingRadiusByHeightAndAngleBySignOfRadii)
{
    const double a0 = 0.3, a1 = 1.1, w = 80, h = 20;
    struct Case {
        double R, r, x, y, angle, radius;
    } cases[] = {
        {50, 30, 0, 0, a0, 50},                          // top edge at the outer radius
        {50, 30, 80, 20, a1, 30},                        // bottom edge at the inner one
        {50, 30, 40, 10, (a0 + a1) / 2, 40},
        {30, 50, 80, 0, a0 - (a1 - a0), 30},            // R < r turns the other way
        {30, 50, 0, 20, a0, 50},
        {40, 40, 80, 10, a1, 40},                        // equal radii: a plain arc
    };
    // In the third case the angle is 0.7 and the radius 40, so the image is (50 + 40 cos 0.7, 50 +
    // 40 sin 0.7), about (80.59, 75.77). In the fourth the angle is 0.3 - 0.8 = -0.5.
    for (const Case& c : cases) {
        const _answer p = FindRingXY(c.x, c.y, w, h, a0, a1, c.R, c.r);
        EXPECT_NEAR(p.x, c.R + c.radius * std::cos(c.angle), 1e-9) << c.R << ' ' << c.r << ' ' << c.x;
        EXPECT_NEAR(p.y, c.R + c.radius * std::sin(c.angle), 1e-9) << c.R << ' ' << c.r << ' ' << c.x;
    }
}

TEST(EnvelopePointMaps, FrustumOnItsSide)
{
    // Half angle 45 degrees: tan = 1. Side length 30, top edge 10 from the apex.
    const double alpha = kPi / 4, L = 30, d0 = 10, w = 60, h = 15;
    // Right edge (angle 0): X = radius + 40, Y = v.
    EXPECT_TRUE(Near(FindYTXY(60, 0, alpha, L, d0, w, h, kPi), 50, 0, 1e-9));
    // At the bottom v = 30, so the radius is (10 + 30) * tan(45) = 40 and X = 40 + 40 = 80. The
    // constant 40 is the radius of the bottom edge, which keeps the widest part from crossing X =
    // 0.
    EXPECT_TRUE(Near(FindYTXY(60, 15, alpha, L, d0, w, h, kPi), 80, 30, 1e-9));
    // Middle of the half turn (angle ~90 degrees): X = 40, Y = radius + v.
    EXPECT_TRUE(Near(FindYTXY(30, 7.5, alpha, L, d0, w, h, kPi), 40, 25 + 15, 1e-5));
    // This variant takes no angle. On the middle line it must give the same image as the half turn
    // above.
    EXPECT_TRUE(Near(FindYTXY2(30, 7.5, alpha, L, d0, w, h), 40, 40, 1e-5));
}

// The corners go top-left, bottom-left, bottom-right, top-right, as the four checks in the loop
// show. Passing them in another order would twist or mirror the image.
TEST(EnvelopePointMaps, PerspectiveHitsTheCornersOfAnyQuadrilateral)
{
    const double w = 120, h = 80;
    const std::vector<std::vector<_dian>> quads = {
        {Corner(0, 0), Corner(0, 80), Corner(120, 80), Corner(120, 0)},       // the box itself
        {Corner(10, 5), Corner(-4, 90), Corner(150, 70), Corner(110, 20)},    // two vanishing points
        {Corner(20, 0), Corner(0, 50), Corner(100, 50), Corner(80, 0)},       // top and bottom parallel
        {Corner(0, 0), Corner(30, 60), Corner(130, 60), Corner(100, 0)},      // a slanted parallelogram
    };
    // The cases differ in which opposite sides are parallel: both pairs, neither, or only top and
    // bottom. The corners must be met in each of them, and q in the message tells which shape
    // failed.
    for (size_t q = 0; q < quads.size(); ++q) {
        const _dian A = quads[q][0], B = quads[q][1], C = quads[q][2], D = quads[q][3];
        EXPECT_TRUE(Near(FindTSXY(0, 0, w, h, A, B, C, D), A.x, A.y, 1e-9)) << q;
        EXPECT_TRUE(Near(FindTSXY(0, h, w, h, A, B, C, D), B.x, B.y, 1e-9)) << q;
        EXPECT_TRUE(Near(FindTSXY(w, h, w, h, A, B, C, D), C.x, C.y, 1e-9)) << q;
        EXPECT_TRUE(Near(FindTSXY(w, 0, w, h, A, B, C, D), D.x, D.y, 1e-9)) << q;
    }
}

TEST(EnvelopePointMaps, PerspectiveInsideTheBox)
{
    const double w = 10, h = 10;
    // The box's own corners give the identity.
    for (double x : {0.0, 2.5, 7.0, 10.0})
        for (double y : {0.0, 4.0, 10.0})
            EXPECT_TRUE(Near(FindTSXY(x, y, w, h, Corner(0, 0), Corner(0, 10), Corner(10, 10), Corner(10, 0)), x, y,
                              1e-12));

    // A trapezoid whose sides meet at (5, -15): verticals run towards that point.
    const _dian A = Corner(2, 0), B = Corner(0, 10), C = Corner(10, 10), D = Corner(8, 0);
    // The rows keep their proportion: half the box height lands at y = 5, half the trapezoid
    // height. A full projective map would send the centre to y = 3.75, where the diagonals cross,
    // so replacing this map with one would break the test.
    EXPECT_TRUE(Near(FindTSXY(5, 5, w, h, A, B, C, D), 5, 5, 1e-9));
    // Halfway down the left side from (2, 0) to (0, 10) is (1, 5). The right side gives (9, 5) in
    // the same way.
    EXPECT_TRUE(Near(FindTSXY(0, 5, w, h, A, B, C, D), 1, 5, 1e-9));
    EXPECT_TRUE(Near(FindTSXY(10, 5, w, h, A, B, C, D), 9, 5, 1e-9));

    // A parallelogram is an affine image of the box.
    const _dian P = Corner(0, 0), Q = Corner(30, 60), R = Corner(130, 60), S = Corner(100, 0);
    // Ten box units across become the vector (100, 0) and ten down become (30, 60). Box point (3,
    // 5) therefore lands at (30 + 15, 30) = (45, 30).
    for (double x : {0.0, 3.0, 10.0})
        for (double y : {0.0, 5.0, 10.0})
            EXPECT_TRUE(Near(FindTSXY(x, y, w, h, P, Q, R, S), 10 * x + 3 * y, 6 * y, 1e-9));
}

TEST(EnvelopePointMaps, EmptyBoxStaysFinite)
{
    // The maps are wrapped so that only the point and the box size vary; the shape's own
    // parameters stay fixed between the two calls compared below.
    const std::vector<std::function<_answer(double, double, double, double)>> maps = {
        [](double x, double y, double w, double h) { return FindBallXY(x, y, w, h, 10, -0.5, 0.5, 2.0, 1.1); },
        [](double x, double y, double w, double h) { return FindCylXY(x, y, w, h, 10, 30, 2.0); },
        [](double x, double y, double w, double h) { return FindRingXY(x, y, w, h, 0.2, 1.4, 50, 30); },
        [](double x, double y, double w, double h) { return FindYTXY(x, y, 0.4, 30, 10, w, h, 2.5); },
        [](double x, double y, double w, double h) {
            return FindTSXY(x, y, w, h, Corner(10, 5), Corner(-4, 90), Corner(150, 70), Corner(110, 20));
        },
    };
    // A box without width or height has only its top-left edges.
    for (size_t i = 0; i < maps.size(); ++i) {
        // With w = h = 0 a plain x / w would be 0 / 0, which is NaN. The origin must instead act
        // as the top-left corner, whose image does not depend on the box size.
        const _answer flat = maps[i](0, 0, 0, 0);
        const _answer corner = maps[i](0, 0, 40, 20);
        // EXPECT_NEAR also fails when either value is NaN, so these checks cover finiteness as
        // well as position.
        EXPECT_NEAR(flat.x, corner.x, 1e-9) << i;
        EXPECT_NEAR(flat.y, corner.y, 1e-9) << i;
    }
}

TEST(EnvelopeSegmentMaps, PassThroughTheImagesAtTheThirds)
{
    const double w = 100, h = 50;
    // One family holds the point, line and curve versions of a map. The three must be given the
    // same shape parameters, or the comparison below means nothing.
    struct Family {
        std::string name;
        std::function<_answer(double, double)> point;
        std::function<_Bezier(double, double, double, double)> line;
        std::function<_Bezier(const _Bezier&)> bezier;
    };
    // The perspective lambdas capture these corners by reference, as they do w and h, so they must
    // outlive the table.
    const _dian A = Corner(10, 5), B = Corner(-4, 60), C = Corner(120, 45), D = Corner(95, 12);
    const std::vector<Family> families = {
        {"ball", [&](double x, double y) { return FindBallXY(x, y, w, h, 30, -0.7, 0.7, 2.3, 0.8); },
         [&](double a, double b, double c, double d) { return GetBallLine(a, b, c, d, w, h, 30, -0.7, 0.7, 2.3, 0.8); },
         [&](const _Bezier& s) { return GetBallBezier(s, w, h, 30, -0.7, 0.7, 2.3, 0.8); }},
        {"cylinder", [&](double x, double y) { return FindCylXY(x, y, w, h, 30, 70, 2.4); },
         [&](double a, double b, double c, double d) { return GetCylLine(a, b, c, d, w, h, 30, 70, 2.4); },
         [&](const _Bezier& s) { return GetCylBezier(s, w, h, 30, 70, 2.4); }},
        {"ring", [&](double x, double y) { return FindRingXY(x, y, w, h, 0.4, 2.2, 80, 35); },
         [&](double a, double b, double c, double d) { return GetRingLine(a, b, c, d, w, h, 0.4, 2.2, 80, 35); },
         [&](const _Bezier& s) { return GetRingBezier(s, w, h, 0.4, 2.2, 80, 35); }},
        {"frustum", [&](double x, double y) { return FindYTXY(x, y, 0.5, 40, 15, w, h, 2.0); },
         [&](double a, double b, double c, double d) { return GetYTLine(a, b, c, d, 0.5, 40, 15, w, h, 2.0); },
         [&](const _Bezier& s) { return GetYTBezier(s, 0.5, 40, 15, w, h, 2.0); }},
        {"perspective", [&](double x, double y) { return FindTSXY(x, y, w, h, A, B, C, D); },
         [&](double a, double b, double c, double d) { return GetTSLine(a, b, c, d, w, h, A, B, C, D); },
         [&](const _Bezier& s) { return GetTSBezier(s, w, h, A, B, C, D); }},
    };
    const _Bezier source = {{5, 40, 70, 95}, {45, 2, 48, 10}};
    for (const Family& f : families) {
        const _Bezier line = f.line(10, 40, 85, 5);
        for (int k = 0; k <= 3; ++k) {
            // The segment runs from (10, 40) to (85, 5), so its thirds are (35, 28.33) and (60,
            // 16.67). The image is a cubic that meets the true image at t = 0, 1/3, 2/3 and 1;
            // between those it is only an approximation, which is why no other t is tested.
            const _answer image = f.point(10 + 75 * k / 3.0, 40 - 35 * k / 3.0);
            EXPECT_TRUE(Near(PointOn(line, k / 3.0), image.x, image.y, 1e-9)) << f.name << " line " << k;
        }
        // The source curve is sampled at the single-precision thirds, so the match is close, not exact.
        const _Bezier curve = f.bezier(source);
        for (int k = 0; k <= 3; ++k) {
            const _answer at = PointOn(source, k / 3.0);
            const _answer image = f.point(at.x, at.y);
            EXPECT_TRUE(Near(PointOn(curve, k / 3.0), image.x, image.y, 1e-5)) << f.name << " curve " << k;
        }
        // The ends can be compared exactly, because the source curve at t = 0 and t = 1 is its own
        // end point, (5, 45) and (95, 10), with no rounded third involved.
        EXPECT_EQ(curve.x[0], f.point(5, 45).x) << f.name;
        EXPECT_EQ(curve.y[3], f.point(95, 10).y) << f.name;
    }
}

// A cubic is fixed by its values at four parameters, so matching the source at the ends and the
// thirds must also restore its control points. Two of them lie outside the box, at y = -10 and y =
// 80.
TEST(EnvelopeSegmentMaps, IdentityPerspectiveKeepsACurve)
{
    const _Bezier source = {{0, 30, 60, 100}, {50, -10, 80, 20}};
    const _Bezier mapped = GetTSBezier(source, 100, 50, Corner(0, 0), Corner(0, 50), Corner(100, 50), Corner(100, 0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(mapped.x[i], source.x[i], 1e-5) << i;
        EXPECT_NEAR(mapped.y[i], source.y[i], 1e-5) << i;
    }
}
