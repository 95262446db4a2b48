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

namespace {

// Distance from pt to the piece: a coarse scan, then ternary search beside the best sample.
double DistToPiece(CDPoint pt, const CDPoint* piece)
{
    const int n = 2000;
    int best = 0;
    for (int i = 1; i <= n; ++i) {
        if (Dist(pt, Bernstein(piece, double(i) / n)) < Dist(pt, Bernstein(piece, double(best) / n)))
            best = i;
    }
    double lo = std::max(0, best - 1) / double(n), hi = std::min(n, best + 1) / double(n);
    for (int k = 0; k < 100; ++k) {
        double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (Dist(pt, Bernstein(piece, m1)) < Dist(pt, Bernstein(piece, m2)))
            hi = m2;
        else
            lo = m1;
    }
    return Dist(pt, Bernstein(piece, (lo + hi) / 2));
}

bool HoldsNear(const Records& out, CDPoint want, double tol)
{
    for (INT_PTR i = 0; i < out.GetSize(); ++i) {
        if (Dist(out[i].pt, want) <= tol)
            return true;
    }
    return false;
}

} // namespace

// A crossing is found however much work a touch, a shared end or another
// crossing nearby asks for. Every point found lies within the tolerance of
// both pieces: for a shallow crossing up to 0.00001 / sin(angle) from it.
TEST(SplineSplineIntersect, CrossingsBesideATouchOrASharedEndAreKept)
{
    struct Want {
        CDPoint pt;
        double tol;
    };
    struct Case {
        const char* name;
        CDPoint a[4], b[4];
        std::vector<Want> want;
    } cases[] = {
        // A crossing at 0.034 rad, and a near touch (two crossings 0.0004 rad apart) 5.7 away.
        {"touch beside a crossing",
         {{25.993793069857023, 32.188895720480922}, {4.387530275750346, -27.289878402948897},
          {25.483932914691088, 4.8079365020245515}, {-22.488782947195862, -4.5900440756802876}},
         {{17.477827838923552, 26.911443912779497}, {25.03670181525484, 20.15795928008103},
          {10.554377304997738, -13.65206703966353}, {6.8537171654091775, -16.756890693448319}},
         {{{14.485523431872396, -1.6847069719947285}, 1e-3}, {{16.36652542005571, 3.642531847829056}, 0.15}}},
        // Monotone pieces that start together at a corner and cross again.
        {"shared start", {{0, 0}, {2, 8}, {6, 10}, {10, 10}}, {{0, 0}, {9, 1}, {9.5, 8}, {10, 14}},
         {{{0, 0}, 2e-5}, {{9.582955101071116, 9.992582138056827}, 2e-5}}},
        {"shared end", {{10, 10}, {6, 10}, {2, 8}, {0, 0}}, {{10, 14}, {9.5, 8}, {9, 1}, {0, 0}},
         {{{0, 0}, 2e-5}, {{9.582955101071116, 9.992582138056827}, 2e-5}}},
        // A 0.05 hook at a stroke's tip, and the stroke that leaves the tip
        // as a copy moved 4.2e-4 and cut in half: it crosses the hook at 30
        // degrees next to the tip, where the hook runs within 0.00001 of its
        // end's upright, and again 0.027 away.
        {"crossing beside one at a cut",
         {{3.0828457464548897, -2.9834121695923095}, {3.0511069809097577, -2.983412169592313},
          {3.0352375981371935, -2.9728274947366344}, {3.0352375981371971, -2.9516581450252843}},
         {{3.0350162499003197, -2.9520174426341903}, {3.7016515936400793, -4.0790164650453491},
          {4.3378603070841741, -5.3025775471507224}, {4.9436423902326148, -6.6227006889503137}},
         {{{3.0352442223530076, -2.9524028536086515}, 2e-5}, {{3.049829822734592, -2.977085319378545}, 2e-5}}},
    };
    for (auto& k : cases) {
        Records out;
        int n = GetPointsofSplineSplineIntersect(out, k.a, k.b);
        EXPECT_EQ(n, out.GetSize()) << k.name;
        for (const Want& w : k.want)
            EXPECT_TRUE(HoldsNear(out, w.pt, w.tol)) << k.name << ": " << w.pt.x << ", " << w.pt.y;
        for (INT_PTR i = 0; i < out.GetSize(); ++i) {
            bool wanted = false;
            for (const Want& w : k.want)
                wanted = wanted || Dist(out[i].pt, w.pt) <= w.tol;
            EXPECT_TRUE(wanted) << k.name << ": stray point " << out[i].pt.x << ", " << out[i].pt.y;
            EXPECT_LT(DistToPiece(out[i].pt, k.a), 1.5e-5) << k.name;
            EXPECT_LT(DistToPiece(out[i].pt, k.b), 1.5e-5) << k.name;
        }
    }
}

TEST(SplineSplineIntersect, SpecialParametersAndIntervals)
{
    // x = 30 t, y = 30 t (1 - t): y' vanishes at 0.5, nothing else inside.
    CDPoint arch[4] = {{0, 0}, {10, 10}, {20, 10}, {30, 0}};
    double points[12];
    ASSERT_EQ(GetSplineSpecPoint(points, arch), 1);
    EXPECT_NEAR(points[0], 0.5, 1e-12);

    CDPoint s[4] = {{0, 0}, {10, 30}, {40, -20}, {50, 10}};
    int n = GetSplineSpecPoint(points, s);
    for (int i = 0; i < n; ++i) {
        double t = points[i];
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

TEST(SplineSplineIntersect, CrossingNextToAnEndThatTheOtherPieceApproachesAlongTheLine)
{
    // b comes in along y = top and ends there; a starts 0.0635 short of b's
    // end, 1.03e-5 above b, and falls steeply: they cross 5e-6 from a's
    // start, where a cut through b's end height must not be taken for b's end.
    const double top = 37.793652246890971;
    CDPoint a[4] = {{71, top}, {73.666666666666657, 31.931217415630321}, {76.370366979476614, 24.798942041148496},
                    {79.111100938429843, 16.396826123445493}};
    for (double shift : {10.99, 11.0, 11.01}) {
        CDPoint b[4] = {{62.174593728542 + shift - 11, 37.58730449378195},
                        {65.105821316853593 + shift - 11, 37.724869662521293},
                        {68.068787670710307 + shift - 11, top},
                        {71.06349279011215 + shift - 11, top}};
        std::vector<CDPoint> want = ReferenceCrossings(a, b);
        Records out;
        ASSERT_EQ(GetPointsofSplineSplineIntersect(out, a, b), 1) << shift;
        EXPECT_LT(Dist(out[0].pt, a[0]), 2e-5) << shift;
        if (!want.empty()) {
            EXPECT_LT(Dist(out[0].pt, want[0]), 2e-5) << shift;
        }
    }
}
