/*
 * Compares the distance from a point to a figure with a brute-force distance to a dense polyline
 * laid along the same curve. A table pairs figures with their samples, a grid of probes is built
 * from the samples' box, and both distances are taken for every probe. An unhandled figure type
 * must give one fixed large value and leave the caller's nearest point as it was.
 */
#include <geomstore/FigureDistance.h>

#include "CurveSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace curvesamples;

namespace {

struct FigureCase {
    const char* name;
    tagFIGURE figure;
    std::vector<CDPoint> curve; // dense samples of the points the figure covers
};

// Probe points around and inside the figure's box.
std::vector<CDPoint> ProbesAround(const std::vector<CDPoint>& curve)
{
    double left = curve[0].x, right = curve[0].x, top = curve[0].y, bottom = curve[0].y;
    for (const CDPoint& p : curve) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<CDPoint> probes;
    // The grid reaches past the box on all sides: in x, i = -1 gives -0.63 / 4, about 16% of the
    // width before the left side, and i = 5 gives 34% beyond the right.
    for (int i = -1; i <= 5; ++i)
        for (int j = -1; j <= 5; ++j)
            probes.push_back(CDPoint(left + (right - left) * (i + 0.37) / 4, top + (bottom - top) * (j + 0.21) / 4));
    return probes;
}

} // namespace

TEST(FigureDistance, MatchesTheDenseCurve)
{
    const RefEllipse ell{CDPoint(20, -5), 10, 6, 0.5};
    const RefEllipse circle{CDPoint(-3, 4), 7, 7, 0.0};
    const tagFIGURE bez = Bezier(CDPoint(0, 0), CDPoint(30, 25), CDPoint(-10, 25), CDPoint(20, 0));
    // Sample ranges are unwrapped to follow the arc's sense: the falling arc runs from 0.3 down to
    // 2.0 - 2 PI = -4.28, the circular one from 5.5 up to 7.28.
    const FigureCase cases[] = {
        {"line", Line(CDPoint(1, 2), CDPoint(11, 7)), {CDPoint(1, 2), CDPoint(11, 7)}},
        {"ellipse", ell.Figure(FIGURE_ELLIPSE, 0, 0, 1), ell.Samples(0, 2 * PI)},
        {"arc with growing angle", ell.Figure(FIGURE_ARC, 0.3, 2.0, 1), ell.Samples(0.3, 2.0)},
        {"arc with falling angle", ell.Figure(FIGURE_ARC, 0.3, 2.0, 0), ell.Samples(0.3, 2.0 - 2 * PI)},
        {"circular arc", circle.Figure(FIGURE_ARC, 5.5, 1.0, 1), circle.Samples(5.5, 1.0 + 2 * PI)},
        {"Bezier", bez, BezierSamples(bez)},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const CDPoint& probe : ProbesAround(c.curve)) {
            CDPoint nearest;
            const double dist = GetDistPtToFigure(probe, c.figure, nearest);
            EXPECT_NEAR(DistToPolyline(probe, c.curve), dist, 1e-4) << "probe " << probe.x << ", " << probe.y;
            EXPECT_NEAR(dist, std::hypot(probe.x - nearest.x, probe.y - nearest.y), 1e-6);
            EXPECT_LT(DistToPolyline(nearest, c.curve), 1e-4) << "the nearest point lies on the figure";
        }
    }
}

TEST(FigureDistance, OtherTypesHaveNoDistance)
{
    tagFIGURE fig;
    fig.nType = 3;
    CDPoint nearest(7, 8);
    EXPECT_EQ(2147483647.0, GetDistPtToFigure(CDPoint(0, 0), fig, nearest));
    EXPECT_TRUE(nearest == CDPoint(7, 8));
}
