/*
 * Checks the points of a cubic piece or spline where the line to a given point is perpendicular to
 * the curve, and those where it is tangent. Both conditions are written out again as functions of
 * t and scanned for sign changes, and the results are compared with those roots. The spline forms
 * add a piece index to each record.
 */
#include <geomath/SplineNormal.h>

#include "CurveTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using curvetest::Bernstein;
using curvetest::BernsteinDerivative;
using curvetest::PointNear;
using Points = CArray<CDPoint, CDPoint>;
using Records = CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>;

TEST(SplineNormals, FeetOfPerpendicularsAndTangencyPoints)
{
    CDPoint arch[4] = {{0, 0}, {0, 10}, {20, 10}, {20, 0}};
    CDPoint p(10, 20);
    Records feet;
    ASSERT_EQ(GetPointofNormalSpline(feet, p, arch), 1);
    EXPECT_NEAR(feet[0].param, 0.5, 1e-7);
    // By symmetry the foot is the top of the arch, at t = 0.5, where y = (3 * 10 + 3 * 10) / 8 =
    // 7.5.
    EXPECT_TRUE(PointNear(feet[0].pt, CDPoint(10, 7.5), 1e-6));

    // Tangency points of the symmetric arch and of a lopsided one, against a sign scan of (B - P) x B'.
    CDPoint lop[4] = {{0, 0}, {2, 12}, {20, 9}, {22, 0}};
    for (const CDPoint* piece : {static_cast<const CDPoint*>(arch), static_cast<const CDPoint*>(lop)}) {
        CDPoint ctrl[4] = {piece[0], piece[1], piece[2], piece[3]};
        auto cross = [&](double t) {
            CDPoint b = Bernstein(ctrl, t), d = BernsteinDerivative(ctrl, t);
            // Zero when the vector from p to the curve is parallel to the derivative, so the
            // tangent line passes through p.
            return (b.x - p.x) * d.y - (b.y - p.y) * d.x;
        };
        std::vector<double> want = curvetest::ScanRoots(cross, 0, 1);
        ASSERT_EQ(want.size(), 2u);
        Records tangents;
        ASSERT_EQ(GetPointofTangencySpline(tangents, p, ctrl), 2);
        for (int i = 0; i < 2; ++i) {
            double t = tangents[i].param;
            // The order of the two tangency points is not fixed, so each may match either expected
            // root.
            EXPECT_TRUE(std::fabs(t - want[0]) < 1e-7 || std::fabs(t - want[1]) < 1e-7) << t;
            EXPECT_TRUE(PointNear(tangents[i].pt, Bernstein(ctrl, t), 1e-9));
        }
    }

    // Every foot of a generic piece satisfies the foot condition, and none lies off the piece.
    CDPoint q[4] = {{0, 0}, {10, 30}, {40, -20}, {50, 10}};
    for (CDPoint from : {CDPoint(25, 5), CDPoint(-30, 0), CDPoint(45, 20)}) {
        Points pts;
        int n = GetPointofNormalSpline(pts, from, q);
        auto foot = [&](double t) {
            CDPoint b = Bernstein(q, t), d = BernsteinDerivative(q, t);
            // Half the derivative of the squared distance, so it vanishes at each foot, whether
            // nearest or farthest.
            return (b.x - from.x) * d.x + (b.y - from.y) * d.y;
        };
        // Only the number is compared: a missed foot or one outside 0 to 1 would change it.
        EXPECT_EQ(n, static_cast<int>(curvetest::ScanRoots(foot, 0, 1).size()));
    }
    Points none;
    none.Add(CDPoint(1, 1));
    // From this far to the left, the distance grows along the whole piece, so there is no foot.
    // The entry put in before must be gone: the result array is replaced, not extended.
    EXPECT_EQ(GetPointofNormalSpline(none, CDPoint(-100, 0), q), 0);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST(SplineNormals, SplineFormsNumberTheirPieces)
{
    Points spline;
    // An arch upwards and one downwards, joined at (20, 0).
    for (CDPoint v : {CDPoint(0, 0), CDPoint(0, 10), CDPoint(20, 10), CDPoint(20, 0), CDPoint(20, -10),
                      CDPoint(40, -10), CDPoint(40, 0)})
        spline.Add(v);
    Records feet;
    int n = GetPointofNormalSpline(feet, CDPoint(20, 30), spline);
    ASSERT_GE(n, 2);
    bool seen[2] = {false, false};
    for (int i = 0; i < n; ++i) {
        // These checks must end the test before feet[i].index is used to index seen, which has two
        // slots.
        ASSERT_GE(feet[i].index, 0);
        ASSERT_LE(feet[i].index, 1);
        seen[feet[i].index] = true;
    }
    // Both pieces must contribute, which a wrong offset into the control points or a constant
    // index would prevent.
    EXPECT_TRUE(seen[0] && seen[1]);
    Points pts;
    EXPECT_EQ(GetPointofNormalSpline(pts, CDPoint(20, 30), spline), n);
    Records tan;
    int m = GetPointofTangencySpline(tan, CDPoint(20, 30), spline);
    Points tanPts;
    EXPECT_EQ(GetPointofTangencySpline(tanPts, CDPoint(20, 30), spline), m);
    // Tolerance 0: the point form must return the same points as the record form, in the same
    // order.
    for (int i = 0; i < m; ++i)
        EXPECT_TRUE(PointNear(tanPts[i], tan[i].pt, 0));
}
