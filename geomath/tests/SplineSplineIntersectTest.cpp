#include <geomath/SplineSplineIntersect.h>

#include "CurveTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using curvetest::Bernstein;
using curvetest::Dist;
using curvetest::PointNear;
using Points = CArray<CDPoint, CDPoint>;
using Records = CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>;

namespace {

// Crossings of two pieces found by flattening both finely and intersecting the segments.
std::vector<CDPoint> ReferenceCrossings(const CDPoint* a, const CDPoint* b)
{
    const int n = 1500;
    std::vector<CDPoint> pa(n + 1), pb(n + 1), found;
    for (int i = 0; i <= n; ++i) {
        pa[i] = Bernstein(a, double(i) / n);
        pb[i] = Bernstein(b, double(i) / n);
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            CDPoint r(pa[i + 1].x - pa[i].x, pa[i + 1].y - pa[i].y), s(pb[j + 1].x - pb[j].x, pb[j + 1].y - pb[j].y);
            double den = r.x * s.y - r.y * s.x;
            if (den == 0)
                continue;
            double qx = pb[j].x - pa[i].x, qy = pb[j].y - pa[i].y;
            double t = (qx * s.y - qy * s.x) / den, u = (qx * r.y - qy * r.x) / den;
            if (t >= 0 && t < 1 && u >= 0 && u < 1)
                found.push_back(CDPoint(pa[i].x + t * r.x, pa[i].y + t * r.y));
        }
    }
    return found;
}

} // namespace

TEST(SplineSplineIntersect, CurvedPiecesMatchAFineFlattening)
{
    struct Case {
        CDPoint a[4], b[4];
    } cases[] = {
        {{{0, 0}, {10, 30}, {40, -20}, {50, 10}}, {{0, 10}, {20, -10}, {30, 30}, {50, 0}}},
        {{{0, 0}, {0, 10}, {20, 10}, {20, 0}}, {{0, 8}, {7, 0}, {13, 0}, {20, 8}}},
        {{{-3, 2}, {15, 25}, {25, -15}, {43, 8}}, {{5, -10}, {8, 30}, {30, 30}, {35, -9}}},
    };
    for (auto& k : cases) {
        std::vector<CDPoint> want = ReferenceCrossings(k.a, k.b);
        ASSERT_FALSE(want.empty());
        Records out;
        int n = GetPointsofSplineSplineIntersect(out, k.a, k.b);
        EXPECT_EQ(n, static_cast<int>(want.size()));
        ASSERT_EQ(out.GetSize(), n);
        for (const CDPoint& w : want) {
            bool found = false;
            for (INT_PTR i = 0; i < out.GetSize(); ++i)
                found = found || Dist(out[i].pt, w) < 1e-4;
            EXPECT_TRUE(found) << w.x << ", " << w.y;
        }
        for (INT_PTR i = 0; i < out.GetSize(); ++i)
            EXPECT_EQ(out[i].flag, 3);
    }
}

TEST(SplineSplineIntersect, StraightSharedEndsDisjointAndRepeatedCalls)
{
    CDPoint h[4] = {{0, 5}, {3, 5}, {7, 5}, {10, 5}};
    CDPoint v[4] = {{4, 0}, {4, 3}, {4, 7}, {4, 10}};
    Records out;
    out.Add(tagINTERSECTPOINT{CDPoint(9, 9), 1, 0, 0});
    ASSERT_EQ(GetPointsofSplineSplineIntersect(out, h, v), 1);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_TRUE(PointNear(out[0].pt, CDPoint(4, 5), 1e-9));

    CDPoint apart[4] = {{20, 0}, {21, 3}, {22, 1}, {23, 2}};
    EXPECT_EQ(GetPointsofSplineSplineIntersect(out, h, apart), 0);

    CDPoint arch1[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    CDPoint arch2[4] = {{10, 0}, {10, -10}, {20, -10}, {20, 0}};
    Points pts;
    EXPECT_EQ(GetTwoSplinesInterPoints(pts, arch1, arch2), 1);
    EXPECT_TRUE(PointNear(pts[0], CDPoint(10, 0), 1e-5));
    EXPECT_EQ(GetTwoSplinesInterPoints(pts, arch1, arch2), 0);
    EXPECT_EQ(pts.GetSize(), 1);
}

TEST(SplineSplineIntersect, MirroredCrossingOfAStraightPieceIsKept)
{
    // A straight piece at +45 degrees through the apex region of a curve whose
    // tangent there runs at -45 degrees: the crossing must not be lost.
    CDPoint line[4] = {{0, 0}, {10, 10}, {20, 20}, {30, 30}};
    CDPoint curve[4] = {{0, 30}, {10, 20}, {20, 10}, {30, 0}};
    curve[1] = CDPoint(10, 21);
    curve[2] = CDPoint(21, 10);
    std::vector<CDPoint> want = ReferenceCrossings(line, curve);
    ASSERT_EQ(want.size(), 1u);
    Records out;
    ASSERT_EQ(GetPointsofSplineSplineIntersect(out, line, curve), 1);
    EXPECT_TRUE(PointNear(out[0].pt, want[0], 1e-4));
}

TEST(SplineSplineIntersect, PiecesRunningAlongEachOtherEnd)
{
    CDPoint a[4] = {{0, 0}, {10, 30}, {40, -20}, {50, 10}};
    for (double offset : {0.0, 0.000004, 0.000012, 0.00003}) {
        CDPoint b[4];
        for (int i = 0; i < 4; ++i)
            b[i] = CDPoint(a[i].x + offset, a[i].y - offset);
        Records out;
        int n = GetPointsofSplineSplineIntersect(out, a, b);
        EXPECT_EQ(out.GetSize(), n);
        for (INT_PTR i = 0; i < out.GetSize(); ++i) {
            double best = 1e300;
            for (int k = 0; k <= 20000; ++k)
                best = std::min(best, Dist(out[i].pt, Bernstein(a, k / 20000.0)));
            EXPECT_LT(best, 0.001);
        }
    }
}

TEST(SplineSplineIntersect, SpecialParametersAndIntervals)
{
    // x = 30 t, y = 30 t (1 - t): y' vanishes at 0.5, nothing else inside.
    CDPoint arch[4] = {{0, 0}, {10, 10}, {20, 10}, {30, 0}};
    double spec[12];
    ASSERT_EQ(GetSplineSpecPoint(spec, arch), 1);
    EXPECT_NEAR(spec[0], 0.5, 1e-12);

    CDPoint s[4] = {{0, 0}, {10, 30}, {40, -20}, {50, 10}};
    int n = GetSplineSpecPoint(spec, s);
    for (int i = 0; i < n; ++i) {
        double t = spec[i];
        EXPECT_GT(t, 0.00001);
        EXPECT_LT(t, 0.99999);
        double ax = -s[0].x + 3 * s[1].x - 3 * s[2].x + s[3].x, bx = 3 * s[0].x - 6 * s[1].x + 3 * s[2].x;
        double ay = -s[0].y + 3 * s[1].y - 3 * s[2].y + s[3].y, by = 3 * s[0].y - 6 * s[1].y + 3 * s[2].y;
        double cx = 3 * (s[1].x - s[0].x), cy = 3 * (s[1].y - s[0].y);
        double vals[] = {3 * ax * t * t + 2 * bx * t + cx, 6 * ax * t + 2 * bx, 3 * ay * t * t + 2 * by * t + cy,
                         6 * ay * t + 2 * by};
        double smallest = 1e300;
        for (double v : vals)
            smallest = std::min(smallest, std::fabs(v));
        EXPECT_LT(smallest, 1e-8);
    }

    double list[12] = {0.5, 0.2, 0.200001, 1.2};
    ASSERT_EQ(SortAndAddEnds(list, 4), 4);
    double want[] = {0, 0.2, 0.5, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(list[i], want[i]);
    double many[14];
    for (int i = 0; i < 12; ++i)
        many[i] = 0.05 + 0.07 * i;
    EXPECT_LE(SortAndAddEnds(many, 12), 12);
}
