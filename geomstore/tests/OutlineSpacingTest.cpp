#include <geomstore/BezierOffset.h>
#include <geomstore/OutlineSpacing.h>

#include "CurveSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace curvesamples;

namespace {


struct SplitCase {
    const char* name;
    tagFIGURE bezier;
};

const SplitCase SPLIT_CASES[] = {
    {"wave with an inflection", Bezier(CDPoint(0, 0), CDPoint(4, 8), CDPoint(8, -8), CDPoint(12, 0))},
    {"symmetric arch", Bezier(CDPoint(0, 0), CDPoint(0, 6), CDPoint(10, 6), CDPoint(10, 0))},
    {"tight loop", Bezier(CDPoint(0, 0), CDPoint(12, 8), CDPoint(-4, 8), CDPoint(8, 0))},
    {"control point on the start", Bezier(CDPoint(0, 0), CDPoint(0, 0), CDPoint(5, 9), CDPoint(9, 2))},
    {"small curl", Bezier(CDPoint(0, 0), CDPoint(0.3, 0.2), CDPoint(0.1, 0.4), CDPoint(-0.1, 0.1))},
};

std::vector<tagFIGURE> Split(const tagFIGURE& bez, double distance)
{
    CDPoint piece[4] = {bez.p0, bez.p1, bez.p2, bez.p3};
    CFigureArray out;
    out.Add(Line(CDPoint(-50, -50), CDPoint(-40, -40)));
    SplitBezierForOffset(out, piece, distance);
    std::vector<tagFIGURE> figs;
    for (int i = 1; i < out.GetSizes(); ++i)
        figs.push_back(out.GetAt(i));
    return figs;
}

// Distance from a point to the curve: the nearest of dense samples, then a
// golden-section search around it.
double DistToBezier(const CDPoint& p, const tagFIGURE& f)
{
    const int n = 400;
    int best = 0;
    for (int i = 1; i <= n; ++i) {
        if ((BezierAt(f, double(i) / n) - p).GetLength() < (BezierAt(f, double(best) / n) - p).GetLength())
            best = i;
    }
    double lo = std::max(0.0, (best - 1.0) / n), hi = std::min(1.0, (best + 1.0) / n);
    const double g = 0.6180339887498949;
    for (int k = 0; k < 80; ++k) {
        const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if ((BezierAt(f, a) - p).GetLength() < (BezierAt(f, b) - p).GetLength())
            hi = b;
        else
            lo = a;
    }
    return (BezierAt(f, (lo + hi) / 2) - p).GetLength();
}

double MaxDistToCurve(const tagFIGURE& piece, const tagFIGURE& curve)
{
    double worst = 0;
    for (int i = 0; i <= 8; ++i)
        worst = std::max(worst, DistToBezier(BezierAt(piece, i / 8.0), curve));
    return worst;
}

// The smallest radius of curvature of a piece, from its derivatives.
double MinCurvatureRadius(const tagFIGURE& f)
{
    double best = 1e300;
    for (int i = 0; i <= 400; ++i) {
        const double t = i / 400.0, s = 1 - t;
        const CDPoint d1 = (f.p1 - f.p0) * (3 * s * s) + (f.p2 - f.p1) * (6 * s * t) + (f.p3 - f.p2) * (3 * t * t);
        const CDPoint d2 = (f.p2 - f.p1 * 2 + f.p0) * (6 * s) + (f.p3 - f.p2 * 2 + f.p1) * (6 * t);
        const double cross = std::fabs(d1.x * d2.y - d1.y * d2.x);
        if (cross > 1e-12)
            best = std::min(best, std::pow(d1.x * d1.x + d1.y * d1.y, 1.5) / cross);
    }
    return best;
}

TEST(SplitBezierForOffset, PiecesJoinUpAndStayOnTheCurve)
{
    for (const SplitCase& c : SPLIT_CASES) {
        for (double distance : {-10.0, 0.0, 1.0, 6.0}) {
            SCOPED_TRACE(testing::Message() << c.name << ", distance " << distance);
            const std::vector<tagFIGURE> figs = Split(c.bezier, distance);
            ASSERT_FALSE(figs.empty());
            EXPECT_EQ(figs.front().p0.x, c.bezier.p0.x);
            EXPECT_EQ(figs.front().p0.y, c.bezier.p0.y);
            EXPECT_NEAR(figs.back().p3.x, c.bezier.p3.x, 1e-12);
            EXPECT_NEAR(figs.back().p3.y, c.bezier.p3.y, 1e-12);
            for (size_t i = 0; i < figs.size(); ++i) {
                if (i > 0) {
                    EXPECT_NEAR(figs[i].p0.x, figs[i - 1].p3.x, 1e-12);
                    EXPECT_NEAR(figs[i].p0.y, figs[i - 1].p3.y, 1e-12);
                }
                EXPECT_LT(MaxDistToCurve(figs[i], c.bezier), 1e-6) << "piece " << i;
                EXPECT_TRUE(figs[i].nType == FIGURE_BEZIER || figs[i].nType == FIGURE_LINE);
            }
        }
    }
}

// A Bezier piece that the offset keeps whole bends no tighter than the offset
// it has to take; the special points alone do not guarantee that.
TEST(SplitBezierForOffset, ADistanceHalvesPiecesThatBendTooTightly)
{
    const tagFIGURE tight = Bezier(CDPoint(0, 0), CDPoint(0, 4), CDPoint(4, 4), CDPoint(4, 0));
    const std::vector<tagFIGURE> coarse = Split(tight, -10.0);
    const std::vector<tagFIGURE> fine = Split(tight, 6.0);
    EXPECT_GT(fine.size(), coarse.size());
    for (const tagFIGURE& f : fine) {
        if (f.nType == FIGURE_BEZIER)
            EXPECT_GT(MinCurvatureRadius(f), 1.0);
    }
}

TEST(SplitBezierForOffset, StraightAndDegenerateCurves)
{
    const tagFIGURE straight = Bezier(CDPoint(0, 0), CDPoint(1, 2), CDPoint(2, 4), CDPoint(3, 6));
    std::vector<tagFIGURE> figs = Split(straight, 4.0);
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(figs[0].nType, FIGURE_LINE);
    EXPECT_EQ(figs[0].p1.x, 1.0);
    EXPECT_EQ(figs[0].p2.y, 4.0);

    const tagFIGURE dot = Bezier(CDPoint(2, 2), CDPoint(2, 2), CDPoint(2, 2), CDPoint(2, 2));
    EXPECT_TRUE(Split(dot, -10.0).empty());
    EXPECT_TRUE(Split(dot, 1.0).empty());
}

TEST(GetOffsetSize, DistanceToTheCommonCentreOfCurvature)
{
    CDPoint straight[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    EXPECT_DOUBLE_EQ(GetOffsetSize(straight, -2.5), 5.0001);

    // A quarter circle of radius 10 about the origin, end normals through the centre.
    const double k = 0.5522847498 * 10;
    CDPoint quarter[4] = {{10, 0}, {10, k}, {k, 10}, {0, 10}};
    EXPECT_NEAR(GetOffsetSize(quarter, 1.0), 10.0, 1e-9);

    // End normals of a symmetric arch are parallel: no common centre.
    CDPoint arch[4] = {{0, 0}, {0, 6}, {10, 6}, {10, 0}};
    EXPECT_DOUBLE_EQ(GetOffsetSize(arch, -1.5), 3.0);
}

} // namespace
