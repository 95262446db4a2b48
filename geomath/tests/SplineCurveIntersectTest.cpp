/*
 * Checks where cubic splines meet lines, circle arcs and ellipse arcs. A crossing on the given
 * segment or arc is real, and one only on its extension is virtual; the forms under test return
 * both with a flag byte, or just one sort. Records carry the point, its parameter and a piece
 * index, while the point forms add to the array they are given. Expected circle and ellipse
 * crossings come from a separate root scan along the curve.
 */
#include <geomath/SplineCurveIntersect.h>

#include "CurveTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using curvetest::Bernstein;
using curvetest::Fill;
using curvetest::PointNear;
using Points = CArray<CDPoint, CDPoint>;
using Records = CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>;

TEST(SplineLineFamily, RealAndVirtualCrossings)
{
    CDPoint straight[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    Records out;
    CByteArray bytes;
    // The second argument is copied into the record's index. Since x = 30t on this piece, x = 15
    // gives t = 0.5.
    ASSERT_EQ(GetSplineInterPoint(straight, 4, out, bytes, CDPoint(15, -5), CDPoint(15, 5)), 1);
    EXPECT_NEAR(out[0].param, 0.5, 1e-12);
    EXPECT_EQ(out[0].index, 4);
    EXPECT_TRUE(PointNear(out[0].pt, CDPoint(15, 0), 1e-12));
    EXPECT_EQ(bytes[0], 1);
    ASSERT_EQ(GetSplineInterPoint(straight, 0, out, bytes, CDPoint(15, 10), CDPoint(15, 20)), 1);
    // The segment starts at y = 10, above the piece, so only its extension crosses. The flag
    // changing from 1 to 0 also shows that the old byte is not kept in front.
    EXPECT_EQ(bytes[0], 0);

    Points spline;
    Fill(spline, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    Records real, virt;
    EXPECT_EQ(GetSplineInterRealPoint(spline, real, CDPoint(15, 10), CDPoint(15, 20)), 0);
    EXPECT_EQ(GetSplineInterVirtualPoint(spline, virt, CDPoint(15, 10), CDPoint(15, 20)), 1);

    // Ends of the piece count, a root just before it does not.
    EXPECT_EQ(GetSplineInterPoint(straight, 0, out, bytes, CDPoint(0, -5), CDPoint(0, 5)), 1);
    EXPECT_EQ(GetSplineInterPoint(straight, 0, out, bytes, CDPoint(30, -5), CDPoint(30, 5)), 1);
    // This line meets the extended piece at t = -1e-9, which is already too far out.
    EXPECT_EQ(GetSplineInterPoint(straight, 0, out, bytes, CDPoint(-0.00000003, -5), CDPoint(-0.00000003, 5)), 0);
    // Two equal points give no line direction, so nothing is found.
    EXPECT_EQ(GetSplineInterPoint(straight, 0, out, bytes, CDPoint(3, 3), CDPoint(3, 3)), 0);

    // The point is 100 off the line and still accepted: its place along the segment counts, x = 5
    // within 0 to 10. Against the upright segment, y = 100 lies past the end at 10.
    EXPECT_EQ(ptOnLine(CDPoint(5, 100), CDPoint(0, 0), CDPoint(10, 0)), 1);
    EXPECT_EQ(ptOnLine(CDPoint(5, 100), CDPoint(0, 0), CDPoint(0, 10)), 0);
}

TEST(SplineLineFamily, WholeSplinesNumberPiecesAndPointFormsAppend)
{
    Points spline, pts;
    // Seven points make two pieces that share the fourth point, so piece k starts at entry 3k.
    Fill(spline, {{0, -5}, {5, 0}, {10, 5}, {15, 10}, {20, 5}, {25, 0}, {30, -5}});
    Records all;
    CByteArray bytes;
    // On the first piece y = -5 + 15t reaches 2 at t = 7/15, x = 7. The second piece mirrors it at
    // x = 23.
    ASSERT_EQ(GetSplineInterAllPoint(spline, all, bytes, CDPoint(-10, 2), CDPoint(40, 2)), 2);
    EXPECT_EQ(all[0].index, 0);
    EXPECT_EQ(all[1].index, 1);
    EXPECT_EQ(bytes.GetSize(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(PointNear(all[i].pt, Bernstein(&spline[3 * all[i].index], all[i].param), 1e-9));

    EXPECT_EQ(GetSplineInterRealPoint(spline, pts, CDPoint(-10, 2), CDPoint(40, 2)), 2);
    // The repeated call adds its two points behind the first two, giving four.
    EXPECT_EQ(GetSplineInterRealPoint(spline, pts, CDPoint(-10, 2), CDPoint(40, 2)), 2);
    EXPECT_EQ(pts.GetSize(), 4);
    EXPECT_EQ(GetSplineInterVirtualPoint(spline, pts, CDPoint(-10, 2), CDPoint(40, 2)), 0);
    CByteArray b2;
    // The segment now ends at x = 0, before both crossings, so both are virtual and their flags
    // add up to 0.
    EXPECT_EQ(GetSplineInterAllPoint(spline, pts, b2, CDPoint(-10, 2), CDPoint(0, 2)), 2);
    EXPECT_EQ(pts.GetSize(), 6);
    EXPECT_EQ(b2[0] + b2[1], 0);
    CDPoint first[4] = {spline[0], spline[1], spline[2], spline[3]};
    EXPECT_EQ(GetSplineInterPoint(first, pts, b2, CDPoint(-10, 2), CDPoint(40, 2)), 1);
    EXPECT_EQ(pts.GetSize(), 7);
}

TEST(SplineCircleFamily, ArcsSelectTheRealCrossings)
{
    CDPoint q[4] = {{0, 0}, {8, 12}, {22, 9}, {30, 1}};
    CDPoint c(15, 0);
    std::vector<double> want = curvetest::ScanRoots(
        [&](double t) {
            CDPoint p = Bernstein(q, t);
            return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) - 81;
        },
        0, 1);
    ASSERT_EQ(want.size(), 2u);
    Records out;
    // A full circle (equal end points) accepts both.
    ASSERT_EQ(GetSplineCircleInterPoint(q, 3, out, c, 9, CDPoint(24, 0), CDPoint(24, 0), 1), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(out[i].param, want[i], 1e-6);
        EXPECT_EQ(out[i].index, 3);
    }
    Records upper, lower;
    // Direction 1 runs from (24, 0) over the upper half to (6, 0), where both crossings lie.
    // Direction 0 takes the lower half and finds none.
    EXPECT_EQ(GetSplineCircleInterPoint(q, 0, upper, c, 9, CDPoint(24, 0), CDPoint(6, 0), 1), 2);
    EXPECT_EQ(GetSplineCircleInterPoint(q, 0, lower, c, 9, CDPoint(24, 0), CDPoint(6, 0), 0), 0);

    // Angle forms place the arc by its end angles.
    Points spline, pts;
    Fill(spline, {q[0], q[1], q[2], q[3]});
    // The split at 1.5 radians separates the right crossing from the left one, so each range gets
    // one.
    EXPECT_EQ(GetSplineCircleInterPoint(spline, pts, c, 9, 0.0, 1.5, 1), 1);
    EXPECT_EQ(GetSplineCircleInterPoint(spline, pts, c, 9, 1.5, 3.2, 1), 1);
    EXPECT_EQ(pts.GetSize(), 2);
    Records recs;
    // Swapping the end points and the direction together describes the same upper arc, so both
    // crossings return.
    EXPECT_EQ(GetSplineCircleInterPoint(spline, recs, c, 9, CDPoint(6, 0), CDPoint(24, 0), 0), 2);

    // All control points lie inside the circle, and so does the piece. Being inside is not a
    // crossing.
    CDPoint inside[4] = {{14, 1}, {15, 2}, {16, 1}, {15, 0}};
    EXPECT_EQ(GetSplineCircleInterPoint(inside, 0, out, c, 9, CDPoint(24, 0), CDPoint(24, 0), 1), 0);
}

TEST(SplineEllipseFamily, OnlyCrossingsOffTheArcAreKept)
{
    CDPoint q[4] = {{-8, -1}, {-2, 9}, {4, -7}, {9, 2}};
    CDPoint c(1, 0.5);
    double a = 6, b = 3, w = 0.35;
    std::vector<double> want = curvetest::ScanRoots(
        [&](double t) { return curvetest::EllipseResidual(Bernstein(q, t), c, a, b, w); }, 0, 1);
    ASSERT_GE(want.size(), 2u);
    Records out;
    CDPoint s = curvetest::EllipseAt(c, a, b, w, 0.0);
    // The full ellipse leaves nothing virtual.
    EXPECT_EQ(GetSplineEllipseVirtualInterPoint(q, 0, out, c, a, b, w, s, s, 1), 0);
    // Upper half in the ellipse's frame is the arc: the crossings below it are virtual.
    CDPoint e = curvetest::EllipseAt(c, a, b, w, 3.14159265);
    int n = GetSplineEllipseVirtualInterPoint(q, 2, out, c, a, b, w, s, e, 1);
    int below = 0;
    for (double t : want) {
        CDPoint p = Bernstein(q, t);
        // This is the crossing's y in the ellipse's own frame, turned back by w. The comparison
        // adds 1 for each crossing on the lower half.
        below += -(p.x - c.x) * std::sin(w) + (p.y - c.y) * std::cos(w) < 0;
    }
    EXPECT_EQ(n, below);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(out[i].index, 2);
        EXPECT_NEAR(curvetest::EllipseResidual(out[i].pt, c, a, b, w), 0, 1e-5);
    }
    Points spline, pts;
    Fill(spline, {q[0], q[1], q[2], q[3]});
    EXPECT_EQ(GetSplineEllipseVirtualInterPoint(spline, pts, c, a, b, w, 0.0, 3.14159265, 1), below);
    // Exchanged angles make the lower half the arc, so the crossings on the upper half become the
    // virtual ones.
    EXPECT_EQ(GetSplineEllipseVirtualInterPoint(spline, pts, c, a, b, w, 3.14159265, 0.0, 1),
              static_cast<int>(want.size()) - below);
}
