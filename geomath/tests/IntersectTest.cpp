/*
 * Checks the pairwise intersection functions for lines, circles, ellipses, cubic Bezier pieces and
 * their arcs. Simple cases are compared with points worked out by hand; for the others a root scan
 * along one curve gives the reference, or the points are put back into the curve equations. In a
 * record's flag, bit 1 says that the point lies on the first piece, bit 2 that it lies on the
 * second, and 16 marks a touch, so 3 is a plain crossing and 19 a touch on both. Functions differ
 * in whether they empty the list or append to it, which a marker record put in beforehand brings
 * out.
 */
#include <geomath/Intersect.h>

#include "CurveTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using curvetest::Dist;
using curvetest::PointNear;
using Records = CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>;

namespace {

// A record that none of the tests expects as a result. If it is still in slot 0 after a call, the
// function appends; if it is gone, the function empties the list first.
tagINTERSECTPOINT Marker()
{
    tagINTERSECTPOINT rec = {CDPoint(99, 99), 7, 0, 0.0};
    return rec;
}

struct Expected {
    CDPoint pt;
    int flag;
};

// Compares in order, so it suits only cases where the order of the records is part of what is
// expected. The failed size check returns from this helper alone, which keeps the loop within the
// list while the calling test goes on.
void ExpectRecords(const Records& got, std::vector<Expected> want, double tol = 1e-9)
{
    ASSERT_EQ(got.GetSize(), static_cast<INT_PTR>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(PointNear(got[i].pt, want[i].pt, tol)) << "record " << i;
        EXPECT_EQ(got[i].flag, want[i].flag) << "record " << i;
    }
}

} // namespace

TEST(LineLineIntersect, CrossingsOverlapsAndDegenerateSegments)
{
    // The first three rows cross at (5, 0) on the endless lines: it is recorded even when the
    // segments do not reach it, and only the flag drops from 3 to 2 to 0. Collinear segments give
    // the ends of their overlap, or one point if they merely share an end. A segment 5e-6 long
    // counts as a point and gives nothing, while one 4.5e-5 long must still work.
    struct Case {
        CDPoint a0, a1, b0, b1;
        int result;
        std::vector<Expected> records;
    } cases[] = {
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, 1, {{{5, 0}, 3}}},
        {{0, 0}, {1, 0}, {5, -5}, {5, 5}, 1, {{{5, 0}, 2}}},
        {{0, 0}, {1, 0}, {5, 1}, {5, 5}, 1, {{{5, 0}, 0}}},
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, 2, {{{5, 0}, 3}, {{10, 0}, 3}}},
        {{0, 0}, {10, 0}, {10, 0}, {20, 0}, 1, {{{10, 0}, 3}}},
        {{0, 0}, {10, 0}, {-5, 0}, {20, 0}, 2, {{{0, 0}, 3}, {{10, 0}, 3}}},
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, 0, {}},
        {{0, 0}, {0.000005, 0}, {5, -5}, {5, 5}, 0, {}},
        // A line 4.5e-5 long some 2.5 m from the origin, as a feature's side
        // on a panel's, crossed at its middle.
        {{2014.26756, 1509.45028}, {2014.26754, 1509.45032}, {3360, 1509.4503}, {-3360, 1509.4503}, 1,
         {{{2014.26755, 1509.4503}, 3}}},
    };
    for (auto& c : cases) {
        Records out;
        out.Add(Marker());
        EXPECT_EQ(GetPointsofLineLineIntersect(out, c.a0, c.a1, c.b0, c.b1), c.result);
        // The marker is not among the expected records, so the call has to empty the list first.
        ExpectRecords(out, c.records);
    }
}

TEST(LineCircleIntersect, SecantsTangentsAndAppending)
{
    CDPoint c(0, 0);
    Records out;
    out.Add(Marker());
    CDPoint a0(-10, -9), a1(0, 1);
    // y = x + 1 meets x^2 + y^2 = 25 at (3, 4) and (-4, -3); the segment reaches only the second.
    EXPECT_EQ(GetPointsofLineCircleIntersect(out, a0, a1, c, 5), 2);
    // The circle function appends: the marker stays in slot 0, and the return value counts just
    // the two new points.
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_EQ(out[0].flag, 7);
    for (int i = 1; i < 3; ++i) {
        // The order of the two points is left open, so each one is recognised by its position. (3,
        // 4) lies past the segment's end (0, 1) and has only the circle's bit.
        bool first = Dist(out[i].pt, CDPoint(3, 4)) < 1e-9;
        EXPECT_TRUE(first || PointNear(out[i].pt, CDPoint(-4, -3), 1e-9));
        EXPECT_EQ(out[i].flag, first ? 2 : 3);
    }

    // A tangent line gives one record with the plain flag 3, without the 16 that touching circles
    // carry. In the fourth row x = 3 meets the circle at y = -4 and y = 4, but the segment stops
    // at y = 0, so the second point gets flag 2. The last segment is 5e-6 long and is treated as
    // having no direction.
    struct Case {
        CDPoint a0, a1;
        std::vector<Expected> records;
    } cases[] = {
        {{-10, 5}, {10, 5}, {{{0, 5}, 3}}},
        {{2, 5}, {10, 5}, {{{0, 5}, 2}}},
        {{-10, 3}, {10, 3}, {{{-4, 3}, 3}, {{4, 3}, 3}}},
        {{3, -10}, {3, 0}, {{{3, -4}, 3}, {{3, 4}, 2}}},
        {{-10, 6}, {10, 6}, {}},
        {{1, 1}, {1.000005, 1}, {}},
    };
    for (auto& k : cases) {
        Records res;
        EXPECT_EQ(GetPointsofLineCircleIntersect(res, k.a0, k.a1, c, 5), static_cast<int>(k.records.size()));
        ExpectRecords(res, k.records);
    }
}

TEST(LineCircleIntersect, ArcKeepsOnlyTheSecondBitOfPointsOnTheArc)
{
    Records out;
    EXPECT_EQ(GetPointsofLineArcIntersect(out, CDPoint(-10, -9), CDPoint(10, 11), CDPoint(0, 0), 5, CDPoint(5, 0),
                                          CDPoint(0, 5)),
              2);
    ASSERT_EQ(out.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        // The arc runs counterclockwise from (5, 0) to (0, 5), the first quadrant. (-4, -3) is on
        // the full circle but off the arc, so it stays in the list and loses bit 2.
        bool onArc = Dist(out[i].pt, CDPoint(3, 4)) < 1e-9;
        EXPECT_EQ(out[i].flag, onArc ? 3 : 1);
    }
}

TEST(CircleCircleIntersect, TouchingCrossingAndCoincident)
{
    // Touches from outside (3 + 2 = 5) and from inside (5 - 2 = 3) both give one record with flag
    // 19, whichever circle comes first. Circles 6 apart with radius 5 cross at half the distance,
    // 3, and sqrt(25 - 9) = 4 to either side.
    struct Case {
        CDPoint c1;
        double r1;
        CDPoint c2;
        double r2;
        // Not always a count: 4 with an empty list stands for two coincident circles. Callers have
        // to tell that answer from a number of points.
        int result;
        std::vector<Expected> records;
    } cases[] = {
        {{0, 0}, 3, {5, 0}, 2, 1, {{{3, 0}, 19}}},
        {{0, 0}, 5, {3, 0}, 2, 1, {{{5, 0}, 19}}},
        {{3, 0}, 2, {0, 0}, 5, 1, {{{5, 0}, 19}}},
        {{0, 0}, 5, {6, 0}, 5, 2, {{{3, 4}, 3}, {{3, -4}, 3}}},
        {{0, 0}, 5, {0, 6}, 5, 2, {{{4, 3}, 3}, {{-4, 3}, 3}}},
        {{0, 0}, 5, {20, 0}, 5, 0, {}},
        {{0, 0}, 5, {1, 0}, 1, 0, {}},
        {{1, 1}, 5, {1, 1}, 5, 4, {}},
    };
    for (auto& k : cases) {
        Records out;
        EXPECT_EQ(GetPointsofCircleCircleIntersect(out, k.c1, k.r1, k.c2, k.r2), k.result);
        ExpectRecords(out, k.records);
        for (INT_PTR i = 0; i < out.GetSize(); ++i)
            EXPECT_EQ(out[i].index, 0);
    }
    // An oblique pair: both points lie on both circles.
    Records out;
    CDPoint c1(1, 2), c2(4, 6);
    // The centres are 5 apart and 4^2 + 3^2 = 5^2, so the radii meet at a right angle and the
    // circles clearly cross.
    ASSERT_EQ(GetPointsofCircleCircleIntersect(out, c1, 4, c2, 3), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(Dist(out[i].pt, c1), 4, 1e-9);
        EXPECT_NEAR(Dist(out[i].pt, c2), 3, 1e-9);
    }
}

TEST(CircleCircleIntersect, InnerTouchOfNearlyEqualCirclesStaysOnBoth)
{
    Records out;
    CDPoint c1(0, 0), c2(0.000015, 0);
    // The centres are 1.5e-5 apart and the radii differ by 2e-5, so strictly the smaller circle
    // lies inside with a gap of 5e-6. That gap still counts as a touch, and the one point reported
    // has to be close to both circles.
    ASSERT_EQ(GetPointsofCircleCircleIntersect(out, c1, 5, c2, 4.99998), 1);
    EXPECT_EQ(out[0].flag, 19);
    EXPECT_LT(std::fabs(Dist(out[0].pt, c1) - 5), 1e-4);
    EXPECT_LT(std::fabs(Dist(out[0].pt, c2) - 4.99998), 1e-4);
}

// A circle and a copy moved a hair, as a shape and a nudged copy of it: they
// cross in two points square to the move, however small it is, also when
// the move is square to an axis or leans a few degrees off one.
TEST(CircleCircleIntersect, CirclesAHairApartCrossSquareToTheMove)
{
    // Equal radii always cross in two points when the centres differ by less than a diameter. The
    // shortest move here is 2e-5, so nearly equal numbers are subtracted and a careless formula
    // would lose the digits that the 1e-9 limits ask for.
    for (double r : {1.29, 25.0}) {
        for (const CDPoint& move : {CDPoint(2.6e-5, -4.9e-5), CDPoint(1.2e-3, 8e-4), CDPoint(0, 3e-5),
                                    CDPoint(2e-5, 0), CDPoint(-9.8e-6, 1.02e-4), CDPoint(3e-4, 7e-6)}) {
            Records out;
            const CDPoint c1(0.4, -0.3);
            const CDPoint c2 = c1 + move;
            // Two is also what tells these pairs from coincident circles, which would return 4.
            ASSERT_EQ(GetPointsofCircleCircleIntersect(out, c1, r, c2, r), 2) << r << " " << move.x << "," << move.y;
            for (int i = 0; i < 2; ++i) {
                EXPECT_NEAR(Dist(out[i].pt, c1), r, 1e-9);
                EXPECT_NEAR(Dist(out[i].pt, c2), r, 1e-9);
            }
        }
    }
}

TEST(CircleCircleIntersect, ArcMembersTurnCoincidenceIntoEndPoints)
{
    CDPoint c(0, 0), s(5, 0), e(0, 5);
    Records out;
    // The full circle covers the arc, so the overlap is the arc itself and its two ends lie on
    // both pieces.
    EXPECT_EQ(GetPointsofCircleArcIntersect(out, c, 5, c, 5, s, e), 2);
    ExpectRecords(out, {{s, 3}, {e, 3}});

    Records both;
    CDPoint s2(-5, 0), e2(0, -5);
    // The arcs cover opposite quadrants of the same circle and do not overlap. All four ends are
    // still reported, each with the bit of its own arc only.
    EXPECT_EQ(GetPointsofArcArcIntersect(both, c, 5, s, e, c, 5, s2, e2), 4);
    ExpectRecords(both, {{s, 1}, {e, 1}, {s2, 2}, {e2, 2}});

    // Circles of radius 5 about (0, 0) and (6, 0) cross at (3, +-4); only (3, 4) is on the upper-right arc.
    Records arc;
    EXPECT_EQ(GetPointsofCircleArcIntersect(arc, CDPoint(6, 0), 5, c, 5, s, e), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(arc[i].flag, arc[i].pt.y > 0 ? 3 : 1);
}

namespace {

// y runs linearly from y0 at t = 0 to y0 + 1 at t = 1 while x = 30 t.
void LinearPiece(double y0, CDPoint* q)
{
    // Evenly spaced control points make a cubic Bezier linear in its parameter, so t can be read
    // straight off a point.
    for (int i = 0; i < 4; ++i)
        q[i] = CDPoint(10.0 * i, y0 + i / 3.0);
}

} // namespace

TEST(LineSplineIntersect, RootsParametersAndTheBezierParameterRange)
{
    // x = 30 t, y = 30 t (1 - t)(1 - 2 t): the x axis is crossed at t = 0, 0.5 and 1.
    CDPoint q[4] = {{0, 0}, {10, 10}, {20, -10}, {30, 0}};
    CDPoint a0(-5, 0), a1(35, 0);
    Records out;
    EXPECT_EQ(GetPointsofLineSplineIntersect(out, a0, a1, q), 3);
    std::vector<double> params;
    for (INT_PTR i = 0; i < out.GetSize(); ++i) {
        EXPECT_TRUE(PointNear(out[i].pt, CDPoint(30 * out[i].param, 0), 1e-9));
        // Only the two position bits are looked at; a touching mark would not fail the test.
        EXPECT_EQ(out[i].flag & 3, 3);
        params.push_back(out[i].param);
    }
    // The order of the roots is not part of what is checked, hence the sort.
    std::sort(params.begin(), params.end());
    EXPECT_NEAR(params[0], 0, 1e-9);
    EXPECT_NEAR(params[1], 0.5, 1e-9);
    EXPECT_NEAR(params[2], 1, 1e-9);
    // The caller's line and control points must come back unchanged, to the last digit.
    EXPECT_TRUE(PointNear(a0, CDPoint(-5, 0), 0));
    EXPECT_TRUE(PointNear(q[1], CDPoint(10, 10), 0));

    // The piece crosses y = 0 at t = -y0. Parameters 1.000005 and -0.000005 are still accepted,
    // while 1.00002 and -0.00002 are refused, so the range 0 to 1 has a small slack at both ends.
    struct Case {
        double y0;
        int count;
    } cases[] = {{-1.000005, 1}, {-1.00002, 0}, {0.000005, 1}, {0.00002, 0}};
    for (auto& k : cases) {
        CDPoint piece[4];
        LinearPiece(k.y0, piece);
        Records res;
        CDPoint l0(-10, 0), l1(40, 0);
        EXPECT_EQ(GetPointsofLineSplineIntersect(res, l0, l1, piece), k.count) << k.y0;
        if (k.count == 1) {
            // The parameter is handed on as found and not clamped: y0 = -1.000005 gives 1.000005.
            // Code that uses it has to bear values slightly outside 0 to 1.
            EXPECT_NEAR(res[0].param, -k.y0, 1e-9);
        }
    }
}

TEST(LineSplineIntersect, TouchingLineCarriesTheMark)
{
    // The arch x = 30 t, y = 30 t (1 - t) peaks at (15, 7.5).
    CDPoint q[4] = {{0, 0}, {10, 10}, {20, 10}, {30, 0}};
    CDPoint a0(0, 7.5), a1(30, 7.5);
    Records out;
    // At the peak the equation has a double root, which may be reported more than once. Every
    // record must then be at the peak and carry the mark.
    ASSERT_GE(GetPointsofLineSplineIntersect(out, a0, a1, q), 1);
    for (INT_PTR i = 0; i < out.GetSize(); ++i) {
        EXPECT_TRUE(PointNear(out[i].pt, CDPoint(15, 7.5), 1e-6));
        EXPECT_EQ(out[i].flag, 19);
    }
}

namespace {

// Reference for the circle tests: the parameters at which the squared distance from the centre,
// less r squared, changes between negative inside the circle and positive outside.
std::vector<double> CircleCrossings(const CDPoint* q, CDPoint c, double r)
{
    return curvetest::ScanRoots(
        [&](double t) {
            CDPoint p = curvetest::Bernstein(q, t);
            return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) - r * r;
        },
        0, 1);
}

} // namespace

TEST(CircleSplineIntersect, AgreesWithASignScanOfTheDistance)
{
    CDPoint q[4] = {{0, 0}, {8, 12}, {22, 9}, {30, 1}};
    struct Case {
        CDPoint c;
        double r;
    } cases[] = {{{15, 0}, 5}, {{15, 0}, 9}, {{0, 0}, 12}, {{25, 3}, 2}, {{15, 14}, 8}};
    for (auto& k : cases) {
        Records out;
        int n = GetPointsofCircleSplineIntersect(out, k.c, k.r, q);
        std::vector<double> want = CircleCrossings(q, k.c, k.r);
        ASSERT_EQ(n, static_cast<int>(want.size())) << k.c.x << " " << k.r;
        // Records and reference are compared index by index, so the function has to return the
        // crossings by growing parameter.
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(out[i].param, want[i], 1e-6);
            EXPECT_TRUE(PointNear(out[i].pt, curvetest::Bernstein(q, want[i]), 1e-5));
            EXPECT_EQ(out[i].flag, 3);
        }
    }
    // A straight piece makes the polynomial quadratic; its root beyond the piece's end is not a crossing.
    CDPoint straight[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    Records line;
    // The piece is x = 30 t, and the circle cuts the axis at 25 and 45. The second would need t =
    // 1.5 and is left out.
    ASSERT_EQ(GetPointsofCircleSplineIntersect(line, CDPoint(35, 0), 10, straight), 1);
    EXPECT_TRUE(PointNear(line[0].pt, CDPoint(25, 0), 1e-9));
    EXPECT_NEAR(line[0].param, 25.0 / 30.0, 1e-9);

    Records none;
    // The circle of radius 100 encloses the whole piece, and the next one is far away from it;
    // neither outline is met.
    EXPECT_EQ(GetPointsofCircleSplineIntersect(none, CDPoint(15, 5), 100, q), 0);
    EXPECT_EQ(GetPointsofCircleSplineIntersect(none, CDPoint(100, 100), 5, q), 0);

    Records arc;
    // Both crossings with the circle about (15, 0) lie on its upper half, from (24, 0) to (6, 0).
    ASSERT_EQ(GetPointsofArcSplineIntersect(arc, CDPoint(15, 0), 9, CDPoint(24, 0), CDPoint(6, 0), q), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(arc[i].flag, 3);
    Records lower;
    // Swapping the ends selects the lower half, as arcs run counterclockwise. The same two points
    // are returned, now with the spline's bit alone.
    ASSERT_EQ(GetPointsofArcSplineIntersect(lower, CDPoint(15, 0), 9, CDPoint(6, 0), CDPoint(24, 0), q), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(lower[i].flag, 2);
}

TEST(LineEllipseIntersect, AxisParallelObliqueAndTouchingLines)
{
    CDPoint c(0, 0);
    Records out;
    out.Add(Marker());
    CDPoint a0(-10, 3), a1(10, 3);
    // The line touches the unturned ellipse at its top, and here the touch comes as two equal
    // records with flag 3. The marker is gone, so this function empties the list, unlike the one
    // for circles.
    EXPECT_EQ(GetPointsofLineEllipseIntersect(out, a0, a1, c, 5, 3, 0), 2);
    ExpectRecords(out, {{{0, 3}, 3}, {{0, 3}, 3}});

    // Turned ellipse, oblique secant: both points on the ellipse and on the line.
    CDPoint ec(2, -1);
    double ra = 6, rb = 2.5, th = 0.6;
    CDPoint s0(-8, -4), s1(3, 2);
    Records sec;
    ASSERT_EQ(GetPointsofLineEllipseIntersect(sec, s0, s1, ec, ra, rb, th), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(curvetest::EllipseResidual(sec[i].pt, ec, ra, rb, th), 0, 1e-9);
        CDPoint v = sec[i].pt - s0, d = s1 - s0;
        // A zero cross product puts the point on the endless line. It may lie beyond the segment,
        // which is why only the ellipse's bit is checked after it.
        EXPECT_NEAR(v.x * d.y - v.y * d.x, 0, 1e-8);
        EXPECT_EQ(sec[i].flag & 2, 2);
    }

    // A tangent at parameter 1.1 gives one touching record.
    CDPoint touch = curvetest::EllipseAt(ec, ra, rb, th, 1.1);
    // Derivative of the ellipse point by its parameter, taken at 1.1, which is the tangent's
    // direction. The segment reaches equally far to both sides, so the touch is at its middle and
    // well within its ends.
    CDPoint dir(-ra * std::sin(1.1) * std::cos(th) - rb * std::cos(1.1) * std::sin(th),
                -ra * std::sin(1.1) * std::sin(th) + rb * std::cos(1.1) * std::cos(th));
    CDPoint t0 = touch - dir, t1 = touch + dir;
    Records tan;
    ASSERT_EQ(GetPointsofLineEllipseIntersect(tan, t0, t1, ec, ra, rb, th), 1);
    EXPECT_EQ(tan[0].flag, 19);
    EXPECT_TRUE(PointNear(tan[0].pt, touch, 1e-5));

    // A line the ellipse's frame turns nearly onto its minor axis direction
    // meets it twice, far enough apart to tell from a touch.
    Records steep;
    CDPoint u0(0, 14.92896), u1(15, 14.92896);
    // The half chord is about 5.12 * sqrt(1 - (14.92896 / 15.07)^2) = 0.70, which gives the
    // distance of 1.4 checked below. One touching record here would mean that the tolerance for a
    // touch is too wide.
    ASSERT_EQ(GetPointsofLineEllipseIntersect(steep, u0, u1, c, 15.07, 5.12, 1.570958855861), 2);
    EXPECT_NEAR(std::fabs(steep[0].pt.x - steep[1].pt.x), 1.4, 0.02);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(curvetest::EllipseResidual(steep[i].pt, c, 15.07, 5.12, 1.570958855861), 0, 1e-9);

    // A circle handed over as an ellipse goes to the circle member, which appends.
    Records circ;
    circ.Add(Marker());
    EXPECT_EQ(GetPointsofLineEllipseIntersect(circ, a0, a1, c, 5, 5, 0), 2);
    // One marker and two new points. Equal semi-axes therefore change how the list is treated, and
    // a caller that reuses a list has to empty it itself.
    EXPECT_EQ(circ.GetSize(), 3);

    CDPoint d0(1, 1), d1(1.000005, 1);
    // A line too short to have a direction returns 0, and the two records from the first call are
    // removed as well.
    EXPECT_EQ(GetPointsofLineEllipseIntersect(out, d0, d1, c, 5, 3, 0), 0);
    EXPECT_EQ(out.GetSize(), 0);

    Records arc;
    CDPoint es(5, 0), ee(0, 3);
    // The touch at (0, 3) is the end of the arc from (5, 0) to (0, 3), and an end counts as lying
    // on the arc.
    EXPECT_EQ(GetPointsofLineEArcIntersect(arc, a0, a1, c, 5, 3, 0, es, ee), 2);
    EXPECT_EQ(arc[0].flag, 3);
    CDPoint h0(-10, -1.5), h1(10, -1.5);
    // At y = -1.5 both points are on the lower half of the ellipse, outside the arc, so they keep
    // only the line's bit.
    EXPECT_EQ(GetPointsofLineEArcIntersect(arc, h0, h1, c, 5, 3, 0, es, ee), 2);
    EXPECT_EQ(arc[0].flag, 1);
    EXPECT_EQ(arc[1].flag, 1);
}

namespace {

// Goes once round the first ellipse and looks for zeros of the second one's equation. The results
// are parameters on the first ellipse, and a caller has to turn them into points with that
// ellipse's data.
std::vector<double> EllipseEllipseCrossings(CDPoint c1, double a1, double b1, double th1, CDPoint c2, double a2,
                                            double b2, double th2)
{
    return curvetest::ScanRoots(
        [&](double t) {
            return curvetest::EllipseResidual(curvetest::EllipseAt(c1, a1, b1, th1, t), c2, a2, b2, th2);
        },
        0, 2 * 3.14159265358979323846, 100000);
}

} // namespace

TEST(EllipseEllipseIntersect, FindsEveryCrossingOfAScan)
{
    struct Case {
        CDPoint c1;
        double a1, b1, th1;
        CDPoint c2;
        double a2, b2, th2;
    } cases[] = {
        {{0, 0}, 5, 3, 0, {0, 0}, 3, 5, 0},
        {{0, 0}, 5, 3, 0.3, {2, 1}, 4, 2, 1.1},
        {{1, 1}, 6, 2, -0.4, {3, 0}, 5, 1, 0.9},
        {{0, 0}, 4, 4, 0, {3, 1}, 5, 2, 0.2},
        {{0, 0}, 5, 3, 0, {20, 0}, 4, 2, 0.5},
    };
    for (auto& k : cases) {
        Records out;
        out.Add(Marker());
        int n = GetPointsofEllipseEllipseIntersect(out, k.c1, k.a1, k.b1, k.th1, k.c2, k.a2, k.b2, k.th2);
        // Equal only if the marker was removed, so the list is emptied before the points go in.
        EXPECT_EQ(out.GetSize(), n);
        std::vector<double> want = EllipseEllipseCrossings(k.c1, k.a1, k.b1, k.th1, k.c2, k.a2, k.b2, k.th2);
        // The number of records is not compared with the scan because a crossing can be reported
        // twice. Instead each scanned crossing has to be among the records, and after that each
        // record has to lie on both ellipses.
        for (double t : want) {
            CDPoint p = curvetest::EllipseAt(k.c1, k.a1, k.b1, k.th1, t);
            bool found = false;
            for (INT_PTR i = 0; i < out.GetSize(); ++i)
                found = found || Dist(out[i].pt, p) < 1e-5;
            EXPECT_TRUE(found) << "crossing at parameter " << t;
        }
        for (INT_PTR i = 0; i < out.GetSize(); ++i) {
            EXPECT_NEAR(curvetest::EllipseResidual(out[i].pt, k.c1, k.a1, k.b1, k.th1), 0, 1e-6);
            EXPECT_NEAR(curvetest::EllipseResidual(out[i].pt, k.c2, k.a2, k.b2, k.th2), 0, 1e-5);
            EXPECT_EQ(out[i].flag, 3);
        }
    }
}

// Near copies of one ellipse, moved, turned or scaled by a hair: the copies
// cross at grazing angles, at the points where their outlines swap sides,
// or not at all where one lies inside the other.
TEST(EllipseEllipseIntersect, NearCopiesCrossWhereTheySwapSides)
{
    struct Case {
        const char* name;
        CDPoint c2;
        double a2, b2, th2;
        // Crossings expected, and two of their points where known.
        int count;
        // An x of 0 stands for no known point and ends the loop that reads this array, so a
        // crossing with x = 0 cannot be listed here.
        CDPoint at[2];
    } cases[] = {
        {"moved 1e-4 along the major axis", {1e-4, 0}, 1.11, 0.55, 0.0, 2, {{5e-5, 0.55}, {5e-5, -0.55}}},
        {"moved 3e-6 at 37 degrees", {3e-6 * 0.7986, 3e-6 * 0.6018}, 1.11, 0.55, 0.0, 2, {}},
        {"turned by 2e-5 about the centre", {0, 0}, 1.11, 0.55, 2e-5, 4, {}},
        {"scaled by 1 + 1e-5 about the centre", {0, 0}, 1.11 * (1 + 1e-5), 0.55 * (1 + 1e-5), 0.0, 0, {}},
        {"scaled by 1 - 2e-4 about a point outside", {2.0 * 2e-4, 0}, 1.11 * (1 - 2e-4), 0.55 * (1 - 2e-4), 0.0, 2,
         {}},
    };
    const CDPoint c1(0, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Records out;
        const int n = GetPointsofEllipseEllipseIntersect(out, c1, 1.11, 0.55, 0.0, k.c2, k.a2, k.b2, k.th2);
        EXPECT_EQ(n, k.count);
        const std::vector<double> want = EllipseEllipseCrossings(c1, 1.11, 0.55, 0.0, k.c2, k.a2, k.b2, k.th2);
        // Checks the reference itself: the scan has to see the same number of crossings as the
        // table states.
        EXPECT_EQ(static_cast<int>(want.size()), k.count);
        for (INT_PTR i = 0; i < out.GetSize(); ++i) {
            EXPECT_NEAR(curvetest::EllipseResidual(out[i].pt, c1, 1.11, 0.55, 0.0), 0, 1e-12);
            EXPECT_NEAR(curvetest::EllipseResidual(out[i].pt, k.c2, k.a2, k.b2, k.th2), 0, 1e-12);
        }
        for (int j = 0; j < 2 && k.at[j].x != 0; ++j) {
            bool found = false;
            for (INT_PTR i = 0; i < out.GetSize(); ++i)
                found = found || Dist(out[i].pt, k.at[j]) < 1e-9;
            EXPECT_TRUE(found) << "crossing at " << k.at[j].x << ", " << k.at[j].y;
        }
    }
}

TEST(EllipseEllipseIntersect, CirclesCoincidenceAndArcs)
{
    CDPoint c(0, 0);
    Records out;
    // The angle 0.3 has no effect on a circle, so these are coincident and return 4 without any
    // record.
    EXPECT_EQ(GetPointsofEllipseEllipseIntersect(out, c, 5, 5, 0, c, 5, 5, 0.3), 4);
    EXPECT_EQ(out.GetSize(), 0);
    CDPoint s(5, 0), e(0, 5);
    // With an arc as the second piece the coincidence is turned into the arc's ends, both of them
    // on the full circle as well.
    EXPECT_EQ(GetPointsofEllipseArcIntersect(out, c, 5, 5, 0, c, 5, s, e), 2);
    ExpectRecords(out, {{s, 3}, {e, 3}});

    // Circle 3 about (0, 0) against ellipse 5 x 2: x^2 = 25 (9 - 4) / 21.
    double x = std::sqrt(125.0 / 21.0), y = std::sqrt(9.0 - 125.0 / 21.0);
    // The symmetric quartic reports its roots twice, so every point comes twice.
    Records ce;
    EXPECT_EQ(GetPointsofCircleEllipseIntersect(ce, c, 3, c, 5, 2, 0), 8);
    int quadrants[4] = {0, 0, 0, 0};
    for (INT_PTR i = 0; i < ce.GetSize(); ++i) {
        EXPECT_NEAR(std::fabs(ce[i].pt.x), x, 1e-7);
        EXPECT_NEAR(std::fabs(ce[i].pt.y), y, 1e-7);
        // Slot number is 1 for negative x plus 2 for negative y, so each quadrant has its own
        // counter. Four points reported twice must leave 2 in each, which plain totals would not
        // show.
        ++quadrants[(ce[i].pt.x < 0) + 2 * (ce[i].pt.y < 0)];
    }
    for (int k : quadrants)
        EXPECT_EQ(k, 2);
    // Elliptic arc over the first quadrant keeps only (x, y) on both.
    Records arcs;
    CDPoint es(5, 0), ee(0, 2);
    // Points outside the arc are kept with flag 1, so the return value is still 8 and only the
    // flags tell which ones lie on the arc.
    EXPECT_EQ(GetPointsofCircleEArcIntersect(arcs, c, 3, c, 5, 2, 0, es, ee), 8);
    int onArc = 0;
    for (INT_PTR i = 0; i < arcs.GetSize(); ++i) {
        bool first = arcs[i].pt.x > 0 && arcs[i].pt.y > 0;
        EXPECT_EQ(arcs[i].flag, first ? 3 : 1);
        onArc += first;
    }
    EXPECT_EQ(onArc, 2);
    Records ee2;
    // The first arc covers the second quadrant and the other one the first quadrant. No point can
    // be on both, and those with negative y are on neither and have flag 0.
    EXPECT_EQ(GetPointsofEArcEArcIntersect(ee2, c, 3, 2.9999999, 0, CDPoint(0, 3), CDPoint(-3, 0), c, 5, 2, 0, es, ee),
              8);
    for (INT_PTR i = 0; i < ee2.GetSize(); ++i) {
        int want = (ee2[i].pt.x < 0 && ee2[i].pt.y > 0 ? 1 : 0) + (ee2[i].pt.x > 0 && ee2[i].pt.y > 0 ? 2 : 0);
        EXPECT_EQ(ee2[i].flag, want);
    }
}

// A circle of radius 4 about the origin and the ellipse 5 x 3 turned by 0.3
// about (0.5, 0.7) meet in four true points; that count is not the answer of
// two coincident circles, so the arc members add no end points and test every
// point against their arcs. The arcs are the upper halves of both curves.
TEST(EllipseEllipseIntersect, FourTrueCrossingsOfArcs)
{
    const CDPoint c1(0, 0), c2(0.5, 0.7);
    const double r = 4, ra = 5, rb = 3, th = 0.3;
    const CDPoint s1(4, 0), e1(-4, 0);
    const CDPoint s2 = curvetest::EllipseAt(c2, ra, rb, th, 0);
    const CDPoint e2 = curvetest::EllipseAt(c2, ra, rb, th, 3.14159265);
    auto onCircleArc = [&](CDPoint p) { return p.y > c1.y; };
    // Turns the offset from the centre back by th and takes the y in the ellipse's own frame. It
    // is positive for parameters between 0 and pi, which is the arc from s2 to e2.
    auto onEllipseArc = [&](CDPoint p) {
        const CDPoint d = p - c2;
        return -d.x * std::sin(th) + d.y * std::cos(th) > 0;
    };
    struct Member {
        const char* name;
        std::function<int(Records&)> call;
        // Tells which predicate belongs to the first argument, since bits 1 and 2 follow the order
        // of the arguments and not the kind of curve.
        bool circleFirst;
        // Which pieces are arcs: 1 the first, 2 the second.
        int arcs;
    };
    // A circle passed as an ellipse stays one when its semi-axes differ by 1e-3.
    const double rr = r + 1e-3;
    const Member members[] = {
        {"circle, elliptic arc",
         [&](Records& o) { return GetPointsofCircleEArcIntersect(o, c1, r, c2, ra, rb, th, s2, e2); }, true, 2},
        {"arc, elliptic arc",
         [&](Records& o) { return GetPointsofArcEArcIntersect(o, c1, r, s1, e1, c2, ra, rb, th, s2, e2); }, true, 3},
        {"ellipse, arc",
         [&](Records& o) { return GetPointsofEllipseArcIntersect(o, c2, ra, rb, th, c1, r, s1, e1); }, false, 2},
        {"ellipse, elliptic arc",
         [&](Records& o) { return GetPointsofEllipseEArcIntersect(o, c1, r, rr, 0, c2, ra, rb, th, s2, e2); }, true,
         2},
        {"two elliptic arcs",
         [&](Records& o) { return GetPointsofEArcEArcIntersect(o, c1, r, rr, 0, s1, e1, c2, ra, rb, th, s2, e2); },
         true, 3},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        Records out;
        // Four is also the answer for coincident circles. The size check after it makes sure that
        // these are four real records, without arc ends added to them.
        ASSERT_EQ(m.call(out), 4);
        ASSERT_EQ(out.GetSize(), 4);
        for (INT_PTR i = 0; i < out.GetSize(); ++i) {
            const CDPoint p = out[i].pt;
            EXPECT_NEAR(curvetest::EllipseResidual(p, c2, ra, rb, th), 0, 1e-5);
            const bool onFirst = m.circleFirst ? onCircleArc(p) : onEllipseArc(p);
            const bool onSecond = m.circleFirst ? onEllipseArc(p) : onCircleArc(p);
            // A full curve always has its bit; an arc has it only if the point passes the
            // predicate. With arcs = 2, a point off the second piece gives 1 and a point on it
            // gives 3.
            const int want = ((m.arcs & 1) == 0 || onFirst ? 1 : 0) + ((m.arcs & 2) == 0 || onSecond ? 2 : 0);
            // The mask drops the touching mark, which is not what this test is about.
            EXPECT_EQ(out[i].flag & 15, want) << p.x << ", " << p.y;
        }
    }
}

TEST(EllipseSplineIntersect, AgreesWithASignScanOfTheImplicitForm)
{
    CDPoint q[4] = {{-8, -1}, {-2, 9}, {4, -7}, {9, 2}};
    CDPoint c(1, 0.5);
    double ra = 6, rb = 3, th = 0.35;
    Records out;
    int n = GetPointsofEllipseSplineIntersect(out, c, ra, rb, th, q);
    std::vector<double> want = curvetest::ScanRoots(
        [&](double t) { return curvetest::EllipseResidual(curvetest::Bernstein(q, t), c, ra, rb, th); }, 0, 1);
    ASSERT_EQ(n, static_cast<int>(want.size()));
    // Guards against a vacuous test: the piece has to cross the ellipse more than once.
    ASSERT_GT(n, 1);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(out[i].param, want[i], 1e-6);
        EXPECT_TRUE(PointNear(out[i].pt, curvetest::Bernstein(q, want[i]), 1e-5));
        EXPECT_EQ(out[i].index, 0);
    }
    // The control points belong to the caller and must not be moved into the ellipse's frame for
    // good.
    EXPECT_TRUE(PointNear(q[0], CDPoint(-8, -1), 0));

    Records arc;
    CDPoint s = curvetest::EllipseAt(c, ra, rb, th, 0), e = curvetest::EllipseAt(c, ra, rb, th, 3.14159265);
    // Restricting the ellipse to an arc leaves the number of records unchanged and only clears
    // bits.
    ASSERT_EQ(GetPointsofEArcSplineIntersect(arc, c, ra, rb, th, s, e, q), n);
    for (int i = 0; i < n; ++i) {
        // The point's y in the ellipse's own frame; positive means the half from parameter 0 to
        // pi, which is the arc.
        double local = -(arc[i].pt.x - c.x) * std::sin(th) + (arc[i].pt.y - c.y) * std::cos(th);
        EXPECT_EQ(arc[i].flag & 15, local > 0 ? 3 : 2);
    }
}

TEST(EllipseHelpers, AnglesMiddlePointsSortingAndProjection)
{
    CDPoint c(0, 0);
    // Angles below the major axis come back negative, here -pi/2 and not 3 pi/2.
    EXPECT_NEAR(GetEllPointAngle(CDPoint(0, -3), c, 5, 3, 0), -1.5707963267948966, 1e-12);
    // The last argument picks the way round: 1 goes from (5, 0) with growing angle, 0 goes the
    // other way. The middle is taken in the ellipse's parameter, here pi/4 or its opposite point,
    // and not by arc length.
    EXPECT_TRUE(PointNear(GetHalfPointOfEllipse(c, 5, 3, 0, CDPoint(5, 0), CDPoint(0, 3), 1),
                          CDPoint(5 * std::sqrt(0.5), 3 * std::sqrt(0.5)), 1e-7));
    EXPECT_TRUE(PointNear(GetHalfPointOfEllipse(c, 5, 3, 0, CDPoint(5, 0), CDPoint(0, 3), 0),
                          CDPoint(-5 * std::sqrt(0.5), -3 * std::sqrt(0.5)), 1e-7));

    Records list;
    for (double t : {2.0, -0.5, 3.0, -2.5, 0.7}) {
        tagINTERSECTPOINT rec = {curvetest::EllipseAt(CDPoint(1, 2), 5, 3, 0.4, t), 3, 0, 0.0};
        list.Add(rec);
    }
    // Sorting also fills in param: the records go in with 0.0 and come out with their parameter on
    // the ellipse, ascending from negative to positive values.
    SortEllIntersect(list, CDPoint(1, 2), 5, 3, 0.4);
    double want[] = {-2.5, -0.5, 0.7, 2.0, 3.0};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(list[i].param, want[i], 1e-9);

    CDPoint out;
    GetEArcRealPoint(out, CDPoint(1, 2), 5, 3, 0.4, CDPoint(11, 12));
    EXPECT_NEAR(curvetest::EllipseResidual(out, CDPoint(1, 2), 5, 3, 0.4), 0, 1e-12);
    // The point given is (10, 10) away from the centre. A zero cross product means that the result
    // lies on the line through the centre and that point, so it is not the nearest point of the
    // ellipse.
    EXPECT_NEAR((out.x - 1) * 10 - (out.y - 2) * 10, 0, 1e-9);
}

TEST(EllipseHelpers, StatusAndRealPointsOfTwoArcs)
{
    CDPoint c(0, 0);
    CDPoint all[8];
    ASSERT_GE(AllInterEllipse(all, c, 5, 3, 0, c, 3, 5, 0), 4);
    // Arc 1: upper half of the first ellipse; arc 2: right half of the second, both with growing angle.
    CDPoint out[8];
    // Here 2 stands for the first arc and 1 for the second, the reverse of the record flags. The
    // arrays have room for 8 entries, as four crossings may each come twice.
    unsigned char status[8];
    int n = StatusInterEllipse(out, status, c, 5, 3, 0, CDPoint(5, 0), CDPoint(-5, 0), 1, c, 3, 5, 0, CDPoint(0, -5),
                               CDPoint(0, 5), 1);
    ASSERT_GE(n, 4);
    int both = 0;
    for (int i = 0; i < n; ++i) {
        int want = (out[i].y > 0 ? 2 : 0) + (out[i].x > 0 ? 1 : 0);
        EXPECT_EQ(status[i], want);
        both += want == 3;
    }
    CDPoint real[8];
    int r = RealInterEllipse(real, c, 5, 3, 0, CDPoint(5, 0), CDPoint(-5, 0), 1, c, 3, 5, 0, CDPoint(0, -5),
                             CDPoint(0, 5), 1);
    // Keeps just the points with status 3. By symmetry that is x = y = 15 / sqrt(34) = 2.5725,
    // possibly more than once.
    EXPECT_EQ(r, both);
    for (int i = 0; i < r; ++i)
        EXPECT_TRUE(PointNear(real[i], CDPoint(2.5724787771376323, 2.5724787771376323), 1e-6));
}

TEST(LineSplineIntersect, ShortLineCrossingANearlyStraightPieceAtAShallowAngle)
{
    // A hundredth long and within 3e-5 of each other all along (a grown
    // outline's piece and a grown circle's side): every term of the
    // equation is below the solver's tolerances until it is scaled.
    struct Case {
        CDPoint a0, a1;
        CDPoint q[4];
        double t;
    } cases[] = {
        {{10.242561832137598, 2.8661641246941403},
         {10.266282032170722, 2.8659996932698233},
         {{10.249251430253647, 2.8660904826262925},
          {10.253718098389399, 2.8660512732215704},
          {10.258180677879079, 2.8660317073915724},
          {10.262639082509827, 2.8660317073915724}},
         0.92337109},
        {{11.75066516344992, 9.3497648249925369},
         {11.751143465490623, 9.3901848864568489},
         {{11.750881594438381, 9.3612827841135324},
          {11.750995338496564, 9.3688912672347744},
          {11.75105201928144, 9.3764881799478772},
          {11.75105201928144, 9.3840730952502742}},
         0.92547907},
    };
    for (auto& k : cases) {
        Records out;
        GetPointsofLineSplineIntersect(out, k.a0, k.a1, k.q);
        int inside = 0;
        for (INT_PTR i = 0; i < out.GetSize(); ++i) {
            // Parameters slightly outside the piece can be returned, so they are skipped; exactly
            // one crossing has to remain inside.
            if (out[i].param < 0 || out[i].param > 1)
                continue;
            ++inside;
            EXPECT_NEAR(out[i].param, k.t, 1e-6);
            EXPECT_EQ(out[i].flag & 3, 3);
            // Compares the point with the piece at the record's own parameter, so the two must
            // agree far more closely than the parameter agrees with the table.
            EXPECT_TRUE(PointNear(out[i].pt, curvetest::Bernstein(k.q, out[i].param), 1e-9));
        }
        EXPECT_EQ(inside, 1) << k.t;
    }
}
