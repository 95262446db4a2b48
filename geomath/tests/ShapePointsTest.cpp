/*
 * Checks the helpers for rectangles, ellipses, arcs, polylines and foci against points worked out
 * by hand or boxes measured on sampled curves. EllipseAt defines the curve, SampledBox walks it to
 * get a reference box, and ExpectBox and ExpectPoint compare coordinates within a tolerance. In
 * the boxes top is the smaller y and bottom the larger one.
 */
#include <geomath/ShapePoints.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace shapepointstest {

const double kPi = 3.141592653589793;

void ExpectPoint(const CDPoint& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

// The parameter t belongs to the ellipse's own frame, before the turn by theta and the shift to c,
// so in general it is not the direction angle seen from the centre.
CDPoint EllipseAt(const CDPoint& c, double a, double b, double theta, double t)
{
    const double x = a * std::cos(t), y = b * std::sin(t);
    return CDPoint(c.x + x * std::cos(theta) - y * std::sin(theta), c.y + x * std::sin(theta) + y * std::cos(theta));
}

// Box of many curve points between two parameters.
CDRect SampledBox(const CDPoint& c, double a, double b, double theta, double t1, double t2)
{
    // Seeding with a curve point instead of zeros keeps the origin out of boxes that do not
    // contain it.
    CDRect box(EllipseAt(c, a, b, theta, t1), EllipseAt(c, a, b, theta, t1));
    for (int i = 0; i <= 100000; ++i) {
        const CDPoint p = EllipseAt(c, a, b, theta, t1 + (t2 - t1) * i / 100000);
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

void ExpectBox(const CDRect& got, const CDRect& want, double tol)
{
    EXPECT_NEAR(got.left, want.left, tol);
    EXPECT_NEAR(got.right, want.right, tol);
    EXPECT_NEAR(got.top, want.top, tol);
    EXPECT_NEAR(got.bottom, want.bottom, tol);
}

TEST(SlantRect, CornersAndExtent)
{
    CDPoint v[4];
    GetSlantRectVertex(v, CDPoint(10, 0), CDPoint(0, 5), 0);
    ExpectPoint(v[0], 0, 0);
    ExpectPoint(v[1], 10, 0);
    ExpectPoint(v[2], 10, 5);
    ExpectPoint(v[3], 0, 5);

    // The angle is 2.7e-8 short of a quarter turn. A plain rotation of the corner (0, 0) about (2,
    // 1) would give x = 2.99999995, so the exact 3.0 below needs the angle to be taken as a true
    // quarter turn.
    GetSlantRectVertex(v, CDPoint(0, 0), CDPoint(4, 2), 1.5707963);
    EXPECT_EQ(v[0], CDPoint(3, -1));
    EXPECT_EQ(v[0].x, 3.0);

    // Turned by 30 degrees about its centre (2, 1): the box of the turned corners.
    const double a = kPi / 6;
    const CDRect box = GetRectExtent(CDPoint(0, 0), CDPoint(4, 2), a);
    // Half extents of the turned box: with half sides 2 and 1 at 30 degrees, hw = 1.732 + 0.5 =
    // 2.232 and hh = 1 + 0.866 = 1.866.
    const double hw = 2 * std::cos(a) + 1 * std::sin(a), hh = 2 * std::sin(a) + 1 * std::cos(a);
    ExpectBox(box, CDRect(2 - hw, 1 - hh, 2 + hw, 1 + hh), 1e-12);
}

TEST(SlantRect, RoundedOutline)
{
    CDPoint t[8], c[4];
    GetRdRect(t, c, CDPoint(0, 0), CDPoint(10, 6), 1, 0, 1);
    // Local frame centred at (5, 3): tangents run round from the top side's right end.
    const double want[8][2] = {{9, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}, {9, 0}, {10, 1}, {10, 5}};
    for (int i = 0; i < 8; ++i)
        ExpectPoint(t[i], want[i][0], want[i][1]);
    ExpectPoint(c[0], 1, 5);
    ExpectPoint(c[1], 1, 1);
    ExpectPoint(c[2], 9, 1);
    ExpectPoint(c[3], 9, 5);
    // Every tangent point lies r from its corner arc's centre.
    for (int i = 0; i < 4; ++i) {
        // Arc i joins t[2i + 1] to t[2i + 2]. The last arc wraps round, from t[7] to t[0], hence
        // the modulo.
        EXPECT_NEAR((t[2 * i + 1] - c[i]).GetLength(), 1, 1e-12);
        EXPECT_NEAR((t[(2 * i + 2) % 8] - c[i]).GetLength(), 1, 1e-12);
    }

    // With a last argument of 0, c receives the sharp corners instead of the arc centres.
    GetRdRect(t, c, CDPoint(0, 0), CDPoint(10, 6), 1, 0, 0);
    ExpectPoint(c[0], 0, 6);
    ExpectPoint(c[2], 10, 0);

    for (int kind : {0, 1}) {
        // With radius 0 both tangent points of a corner fall on the corner itself, so the two
        // kinds must agree.
        GetRdRect(t, c, CDPoint(0, 0), CDPoint(10, 6), 0, 0.3, kind);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(t[2 * i + 1], t[(2 * i + 2) % 8]);
            EXPECT_EQ(c[i], t[2 * i + 1]);
        }
    }
}

TEST(EllipseBounds, BorderPointsAndExtents)
{
    CDPoint b[4];
    GetEllipseBorderPoint(b, CDPoint(0, 0), 2, 1, 0);
    // The border points come in the order smallest x, smallest y, largest x, largest y.
    ExpectPoint(b[0], -2, 0);
    ExpectPoint(b[1], 0, -1);
    ExpectPoint(b[2], 2, 0);
    ExpectPoint(b[3], 0, 1);

    const CDPoint c(1, -2);
    for (double theta : {0.3, 1.2, 2.5, -0.8}) {
        const CDRect want = SampledBox(c, 5, 2, theta, 0, 2 * kPi);
        ExpectBox(GetEllipseExtent(c, 5, 2, theta), want, 1e-6);
        GetEllipseBorderPoint(b, c, 5, 2, theta);
        EXPECT_NEAR(b[0].x, want.left, 1e-6);
        EXPECT_NEAR(b[1].y, want.top, 1e-6);
        EXPECT_NEAR(b[2].x, want.right, 1e-6);
        EXPECT_NEAR(b[3].y, want.bottom, 1e-6);
    }
}

TEST(EllipseBounds, ArcExtents)
{
    ExpectBox(GetArcExtent(CDPoint(0, 0), 2, 1, 0, CDPoint(2, 0), CDPoint(-2, 0), 0), CDRect(-2.0, 0.0, 2.0, 1.0),
              1e-9);
    const CDPoint c(1, -2);
    struct Case {
        double t1, t2;
    } cases[] = {{0.2, 1.3}, {0.5, 4.0}, {5.5, 0.7}, {2.0, 1.0}};
    for (const Case& k : cases) {
        // The arc runs towards growing t, so an end below the start lies one turn on: 5.5 to 0.7
        // is sampled as 5.5 to 6.98.
        const double t2 = k.t2 > k.t1 ? k.t2 : k.t2 + 2 * kPi;
        const CDRect want = SampledBox(c, 5, 2, 0.6, k.t1, t2);
        ExpectBox(GetArcExtent(c, 5, 2, 0.6, EllipseAt(c, 5, 2, 0.6, k.t1), EllipseAt(c, 5, 2, 0.6, k.t2), 0), want,
                  1e-6);
    }
}

TEST(SmallShapeHelpers, PolylineFocusAndQuarters)
{
    CArray<CDPoint, CDPoint> pts;
    EXPECT_EQ(GetPolylineExtent(pts), CDRect());
    pts.Add(CDPoint(3, -1));
    pts.Add(CDPoint(-2, 4));
    pts.Add(CDPoint(1, 7));
    ExpectBox(GetPolylineExtent(pts), CDRect(-2.0, -1.0, 3.0, 7.0), 0);

    // Nearly equal semi-axes count as a circle: the formula would put the focus 0.00245 away, but
    // the centre itself is expected.
    EXPECT_EQ(GetFocusPoint(CDPoint(1, 1), 3, 3.000001, 0.5), CDPoint(1, 1));
    ExpectPoint(GetFocusPoint(CDPoint(0, 0), 5, 3, 0), 4, 0);
    ExpectPoint(GetFocusPoint(CDPoint(1, 1), 5, 3, kPi / 2), 1, 5);
    // The longer axis holds the focus whatever order the semi-axes come in.
    ExpectPoint(GetFocusPoint(CDPoint(0, 0), 3, 5, 0), 0, 4);
    ExpectPoint(GetFocusPoint(CDPoint(1, 1), 3, 5, kPi / 2), -3, 1);

    struct Case {
        CDPoint p;
        int quarter;
    } quarters[] = {{CDPoint(-0.0, 1), 0}, {CDPoint(-1, 0), 1}, {CDPoint(-1, -2), 2}, {CDPoint(1, -2), 3}};
    for (const Case& k : quarters) {
        // The call replaces p by its absolute values, so it works on a copy and the signs in k.p
        // stay available for the comparison.
        CDPoint p = k.p;
        EXPECT_EQ(GetEArcOrgPoint(p), k.quarter);
        EXPECT_EQ(p, CDPoint(std::fabs(k.p.x), std::fabs(k.p.y)));
    }
    EXPECT_EQ(IsOnlyOneRegion(1, 1, 0), 0);
    EXPECT_EQ(IsOnlyOneRegion(1, 1, 1), 1);
    EXPECT_EQ(IsOnlyOneRegion(1, 1, -1), 1);
    EXPECT_EQ(IsOnlyOneRegion(0.5, 1, 2), 1);
}

} // namespace shapepointstest
