/*
 * Turns paths of lines, ellipses, arcs and Beziers into point lists with GetLinePointArray and
 * checks the points. Flatten builds the path and runs the call on an empty list. Straight paths
 * have known answers and are compared point by point. Curves are measured instead against a
 * densely sampled reference polyline, with separate checks of end points and repeats. With
 * thinning on, the points that were dropped are measured against the chords that replace them.
 */
#include <geomstore/LinePointArray.h>

#include "CurveSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

typedef CArray<CDPoint, CDPoint> CPointList;
using namespace curvesamples;

std::vector<CDPoint> ToVector(const CPointList& pts)
{
    std::vector<CDPoint> v;
    for (INT_PTR i = 0; i < pts.GetSize(); ++i)
        v.push_back(pts[i]);
    return v;
}

std::vector<CDPoint> Flatten(const std::vector<tagFIGURE>& figures, double precision, int thin)
{
    CFigureArray path;
    for (const tagFIGURE& f : figures)
        path.Add(f);
    CPointList out;
    GetLinePointArray(out, path, precision, thin);
    return ToVector(out);
}

// Every point and every chord of the polyline stays within the tolerance of the curve.
::testing::AssertionResult FollowsCurve(const std::vector<CDPoint>& pts, const std::vector<CDPoint>& curve,
                                        double tolerance)
{
    for (size_t i = 0; i < pts.size(); ++i) {
        for (int k = 0; k < 8; ++k) {
            // The first point has no chord before it, so it is measured alone: a is that point and
            // s is 0.
            if (i == 0 && k > 0)
                break;
            const CDPoint& a = i == 0 ? pts[0] : pts[i - 1];
            const double s = k / 8.0;
            const CDPoint p(a.x + (pts[i].x - a.x) * s, a.y + (pts[i].y - a.y) * s);
            const double d = DistToPolyline(p, curve);
            if (d > tolerance)
                return ::testing::AssertionFailure() << "chord ending at point " << i << " is " << d << " off";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult NoRepeats(const std::vector<CDPoint>& pts)
{
    // Only neighbours are compared, so a closed path may end on its starting point. Both
    // coordinates must agree within 0.00001 for two points to count as equal.
    for (size_t i = 1; i < pts.size(); ++i) {
        if (std::fabs(pts[i].x - pts[i - 1].x) <= 0.00001 && std::fabs(pts[i].y - pts[i - 1].y) <= 0.00001)
            return ::testing::AssertionFailure() << "points " << i - 1 << " and " << i << " are equal";
    }
    return ::testing::AssertionSuccess();
}

void ExpectPoints(const std::vector<CDPoint>& expected, const std::vector<CDPoint>& actual)
{
    // A different count ends this helper here, before the loop could index past the shorter list;
    // the calling test goes on.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x, actual[i].x, 1e-9) << "point " << i;
        EXPECT_NEAR(expected[i].y, actual[i].y, 1e-9) << "point " << i;
    }
}

} // namespace

TEST(LinePointArray, LinePathsAndThinning)
{
    // The points o, e, ne and n are the corners of a square of side 10, and mid lies halfway along
    // its side o-e.
    const CDPoint o(0, 0), e(10, 0), ne(10, 10), n(0, 10), mid(5, 0);
    // The point (5, -0.9) is 0.9 from the chord (0, 0)-(10, 0), so a precision of 1.0 lets it be
    // dropped there.
    const CDPoint below(5, -0.9), beyond(20, 1.5);
    const struct {
        const char* name;
        std::vector<tagFIGURE> figures;
        int thin;
        double precision;
        std::vector<CDPoint> expected;
    } cases[] = {
        {"shared end point once", {Line(o, e), Line(e, ne)}, 0, 0.01, {o, e, ne}},
        {"collinear middle thinned", {Line(o, mid), Line(mid, e)}, 1, 0.01, {o, e}},
        {"collinear middle kept unthinned", {Line(o, mid), Line(mid, e)}, 0, 0.01, {o, mid, e}},
        {"square keeps its corners", {Line(o, e), Line(e, ne), Line(ne, n), Line(n, o)}, 1, 0.01, {o, e, ne, n, o}},
        // A closed path starting on an edge moves its start to the next corner.
        {"closed start on an edge",
         {Line(mid, e), Line(e, ne), Line(ne, n), Line(n, o), Line(o, mid)},
         1,
         0.01,
         {e, ne, n, o, e}},
        // (10, 0) lies within 1 of the chord to (20, 1.5), but the point dropped
        // before it, (5, -0.9), would be 1.27 from that chord: (10, 0) stays.
        {"dropped points hold the chord", {Line(o, below), Line(below, e), Line(e, beyond)}, 1, 1.0, {o, e, beyond}},
        {"zero-length line gives one point", {Line(e, e)}, 0, 0.01, {e}},
        {"unknown type gives nothing",
         {[] {
             // A figure of this type must add nothing, not even its start (1, 1), so the expected
             // list is empty.
             tagFIGURE f;
             f.nType = 3;
             f.p0 = CDPoint(1, 1);
             return f;
         }()},
         0,
         0.01,
         {}},
    };
    for (const auto& c : cases) {
        // The name is printed with a failure, since all cases fail at the same lines of
        // ExpectPoints.
        SCOPED_TRACE(c.name);
        ExpectPoints(c.expected, Flatten(c.figures, c.precision, c.thin));
    }
}

TEST(LinePointArray, AppendsBehindTheCallersPoints)
{
    CFigureArray path;
    path.Add(Line(CDPoint(1, 2), CDPoint(3, 4)));
    CPointList out;
    // This is also the start of the line in the path, so a check for repeats that looked at the
    // caller's points would leave out one of the two.
    out.Add(CDPoint(1, 2));
    GetLinePointArray(out, path, 0.01, 0);
    // The call's first point is appended even though it repeats the last point already there.
    ExpectPoints({CDPoint(1, 2), CDPoint(1, 2), CDPoint(3, 4)}, ToVector(out));
}

TEST(LinePointArray, CurvesStayWithinThePrecision)
{
    const double precision = 0.05;
    const double slack = 1e-4; // error of the dense reference polyline
    const RefEllipse ell{CDPoint(20, -5), 10, 6, 0.5};
    const RefEllipse circle{CDPoint(-3, 4), 7, 7, 0.0};

    {
        SCOPED_TRACE("whole ellipse");
        std::vector<CDPoint> pts = Flatten({ell.Figure(FIGURE_ELLIPSE, 0, 0, 1)}, precision, 0);
        // FollowsCurve asks only that the polyline is near the curve, not that it covers it; an
        // empty list or a few points bunched together would pass. The count rules that out.
        ASSERT_GT(pts.size(), 8u);
        EXPECT_TRUE(FollowsCurve(pts, ell.Samples(0, 2 * PI), precision + slack));
        EXPECT_TRUE(NoRepeats(pts));
    }
    {
        // Growing angle from 0.3 to 2.0: the short way round.
        SCOPED_TRACE("arc with growing angle");
        std::vector<CDPoint> pts = Flatten({ell.Figure(FIGURE_ARC, 0.3, 2.0, 1)}, precision, 0);
        // The ends are checked apart because a polyline that stopped short of 2.0 would still lie
        // near the curve.
        EXPECT_TRUE(ell.At(0.3) == pts.front());
        EXPECT_TRUE(ell.At(2.0) == pts.back());
        EXPECT_TRUE(FollowsCurve(pts, ell.Samples(0.3, 2.0), precision + slack));
        EXPECT_TRUE(NoRepeats(pts));
    }
    {
        // Direction 0 runs from p0 to p3 with falling angle: the long way round,
        // still starting at p0.
        SCOPED_TRACE("arc with falling angle");
        std::vector<CDPoint> pts = Flatten({ell.Figure(FIGURE_ARC, 0.3, 2.0, 0)}, precision, 0);
        EXPECT_TRUE(ell.At(0.3) == pts.front());
        EXPECT_TRUE(ell.At(2.0) == pts.back());
        // The end angle 2.0 is taken a full turn lower, to about -4.28, so the samples fall
        // through about 4.58 radians instead of rising through 1.7.
        EXPECT_TRUE(FollowsCurve(pts, ell.Samples(0.3, 2.0 - 2 * PI), precision + slack));
        EXPECT_TRUE(NoRepeats(pts));
    }
    {
        SCOPED_TRACE("circular arc");
        std::vector<CDPoint> pts = Flatten({circle.Figure(FIGURE_ARC, 5.5, 1.0, 1)}, precision, 0);
        // Growing from 5.5 to 1.0 passes the full turn, so the end is sampled as 1.0 + 2 * PI,
        // about 7.28, a sweep of about 1.78.
        EXPECT_TRUE(FollowsCurve(pts, circle.Samples(5.5, 1.0 + 2 * PI), precision + slack));
        EXPECT_TRUE(NoRepeats(pts));
    }
    {
        SCOPED_TRACE("S-shaped Bezier");
        // The inner control points lie crosswise, x 30 before x -10, so the curve runs forward,
        // back and forward again in x.
        const tagFIGURE bez = Bezier(CDPoint(0, 0), CDPoint(30, 25), CDPoint(-10, 25), CDPoint(20, 0));
        std::vector<CDPoint> pts = Flatten({bez}, precision, 0);
        EXPECT_TRUE(bez.p0 == pts.front());
        EXPECT_TRUE(bez.p3 == pts.back());
        EXPECT_TRUE(FollowsCurve(pts, BezierSamples(bez), precision + slack));
        EXPECT_TRUE(NoRepeats(pts));
    }
}

TEST(LinePointArray, ThinningKeepsThePrecision)
{
    const double precision = 0.05;
    const RefEllipse ell{CDPoint(0, 0), 30, 5, 0.2};
    const tagFIGURE bez = Bezier(CDPoint(30, 0), CDPoint(60, 40), CDPoint(0, 40), CDPoint(40, 2));
    // Each figure starts where the one before it ends. The last ends at (40, 2), away from the
    // start of the arc, so the path is open and has no seam to move.
    std::vector<tagFIGURE> path = {ell.Figure(FIGURE_ARC, 0.0, PI, 1), Line(ell.At(PI), CDPoint(-30, -20)),
                                   Line(CDPoint(-30, -20), CDPoint(30, 0)), bez};
    const std::vector<CDPoint> dense = Flatten(path, precision, 0);
    const std::vector<CDPoint> thinned = Flatten(path, precision, 1);
    // Without a point dropped, the distances below would all be zero and prove nothing.
    ASSERT_LT(thinned.size(), dense.size());
    EXPECT_TRUE(NoRepeats(thinned));
    // This measures the flattened points against the thinned polyline, the other way round from
    // FollowsCurve, so a bend cut off by a long chord shows up. The precision here is counted from
    // the flattened points, not from the curve.
    for (size_t i = 0; i < dense.size(); ++i)
        EXPECT_LE(DistToPolyline(dense[i], thinned), precision + 1e-9) << "flattened point " << i;
}

TEST(LinePointArray, ClosedSeamKeepsPointsDroppedBesideTheStart)
{
    // The point (-5, 1.4) is dropped near the end, within 1 of the chord
    // (-10, 0)-(0, 0.95). The start lies within 1 of the chord (-10, 0)-(10, 0),
    // but moving the seam onto that chord would leave (-5, 1.4) 1.4 away, so
    // the start stays.
    const std::vector<CDPoint> ring = {CDPoint(0, 0.95), CDPoint(10, 0),  CDPoint(10, -20), CDPoint(-10, -20),
                                       CDPoint(-10, 0),  CDPoint(-5, 1.4), CDPoint(0, 0.95)};
    // The first point is repeated at the end of ring, so its seven points give six lines and a
    // closed path.
    std::vector<tagFIGURE> figures;
    for (size_t i = 1; i < ring.size(); ++i)
        figures.push_back(Line(ring[i - 1], ring[i]));
    const std::vector<CDPoint> thinned = Flatten(figures, 1.0, 1);
    ExpectPoints({CDPoint(0, 0.95), CDPoint(10, 0), CDPoint(10, -20), CDPoint(-10, -20), CDPoint(-10, 0),
                  CDPoint(0, 0.95)},
                 thinned);
    // The chord (-10, 0)-(0, 0.95) passes x = -5 at height 0.475, which leaves the dropped (-5,
    // 1.4) about 0.92 away.
    for (const CDPoint& p : ring)
        EXPECT_LE(DistToPolyline(p, thinned), 1.0);
}
