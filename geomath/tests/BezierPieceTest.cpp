/*
 * Checks conversions, splits and the straightness test of one cubic piece against direct Bernstein
 * evaluation. Four control points go through a function, and its result is sampled and compared
 * with the same curve point computed from the original points. Random pieces use fixed seeds, so
 * the inputs repeat from run to run.
 */
#include <geomath/BezierPiece.h>

#include "CurveTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using curvetest::Bernstein;
using curvetest::PointNear;

namespace {

void RandomPiece(std::mt19937& rng, CDPoint* p)
{
    std::uniform_real_distribution<double> u(-50, 50);
    for (int i = 0; i < 4; ++i)
        p[i] = CDPoint(u(rng), u(rng));
}

} // namespace

TEST(BezierForms, PowerAndBSplineFormsTraceTheBernsteinCurve)
{
    std::mt19937 rng(3);
    for (int k = 0; k < 50; ++k) {
        CDPoint p[4], power[4], q[4];
        RandomPiece(rng, p);
        GetSplinePara(power, p);
        GetSplineCtrlPoints(q, p);
        for (double t : {0.0, 0.1, 0.37, 0.5, 0.83, 1.0}) {
            CDPoint want = Bernstein(p, t);
            // Horner's scheme: power[0] belongs to t cubed and power[3] is the constant, so t = 0
            // yields power[3].
            CDPoint viaPower = ((power[0] * t + power[1]) * t + power[2]) * t + power[3];
            EXPECT_TRUE(PointNear(viaPower, want, 1e-9));
            EXPECT_TRUE(PointNear(GetSplinePoint(q, t), want, 1e-9));
            EXPECT_TRUE(PointNear(GetSplineRate(q, t), curvetest::BernsteinDerivative(p, t), 1e-9));
        }
    }
}

TEST(BezierForms, HalvesAndPartsLieOnThePiece)
{
    CDPoint arch[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    CDPoint first[4], second[4];
    GetFirstPartSpline(arch, 0.5, first);
    GetSecondPartSpline(arch, 0.5, second);
    // At 0.5 the weights are 1/8, 3/8, 3/8, 1/8: x = (30 + 10) / 8 = 5 and y = (30 + 30) / 8 =
    // 7.5.
    EXPECT_TRUE(PointNear(first[3], CDPoint(5, 7.5), 1e-12));
    EXPECT_TRUE(PointNear(second[0], CDPoint(5, 7.5), 1e-12));

    std::mt19937 rng(5);
    for (int k = 0; k < 30; ++k) {
        CDPoint p[4];
        RandomPiece(rng, p);
        // From k = 24 on t1 exceeds t2 (0.68 against 0.66), so the expected range needs min and
        // max.
        double t1 = 0.2 + 0.02 * k, t2 = 0.9 - 0.01 * k;
        CDPoint part[4], swapped[4];
        GetSplitSpline(part, p, t1, t2);
        GetSplitSpline(swapped, p, t2, t1);
        for (double s : {0.0, 0.3, 1.0}) {
            double lo = std::min(t1, t2), hi = std::max(t1, t2);
            CDPoint want = Bernstein(p, lo + (hi - lo) * s);
            EXPECT_TRUE(PointNear(Bernstein(part, s), want, 1e-9));
            EXPECT_TRUE(PointNear(Bernstein(swapped, s), want, 1e-9));
        }
        CDPoint whole[4];
        GetSplitSpline(whole, p, 0, 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(PointNear(whole[i], p[i], 1e-12));
        // The output may be the piece itself.
        CDPoint inPlace[4] = {p[0], p[1], p[2], p[3]};
        GetFirstPartSpline(inPlace, 0.3, inPlace);
        EXPECT_TRUE(PointNear(inPlace[3], Bernstein(p, 0.3), 1e-9));
    }
}

TEST(BezierForms, StraightnessWithinTheTolerance)
{
    // Being 0.000005 off the chord passes, 0.0001 does not. Coinciding ends count as straight
    // wherever the inner points lie, and so do collinear points beyond an end.
    struct Case {
        CDPoint p[4];
        int straight;
    } cases[] = {
        {{{0, 0}, {3, 0.000005}, {7, -0.000005}, {10, 0}}, 1},
        {{{0, 0}, {3, 0.0001}, {7, 0}, {10, 0}}, 0},
        {{{0, 0}, {5, 5}, {-5, 5}, {0, 0}}, 1},
        {{{0, 0}, {2, 2}, {20, 20}, {10, 10}}, 1},
        {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 0},
    };
    for (auto& k : cases)
        EXPECT_EQ(SplineIsLine(k.p), k.straight);
}
