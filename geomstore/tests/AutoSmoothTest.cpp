#include <geomstore/AutoSmooth.h>

#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace autosmoothtest {

using namespace curvesamples;
using namespace outlinegeometry;

std::vector<tagFIGURE> Smooth(const std::vector<tagFIGURE>& figs, double angle, double tolerance)
{
    CFigureArray path;
    FillPath(path, figs);
    CFigureArray out;
    EXPECT_EQ(AutoSmoothFigArray(out, path, angle, tolerance), 1);
    std::vector<tagFIGURE> result;
    for (int i = 0; i < out.GetSizes(); ++i)
        result.push_back(out.GetAt(i));
    return result;
}

const std::vector<CDPoint> SQUARE = {{0, 0}, {30, 0}, {30, 30}, {0, 30}};

TEST(AutoSmoothFigArray, SquareCornersByAngle)
{
    const std::vector<tagFIGURE> kept = Smooth(PolylineFigures(SQUARE, true), 135, 1);
    EXPECT_EQ(kept.size(), 4u);

    // Legs of a third of the side, then cut to twice the tolerance as the
    // corner is deeper than that.
    const std::vector<tagFIGURE> round = Smooth(PolylineFigures(SQUARE, true), 80, 1);
    ASSERT_EQ(round.size(), 8u);
    EXPECT_TRUE(round[0].p0 == CDPoint(2, 0));
    EXPECT_TRUE(round[0].p3 == CDPoint(28, 0));
    EXPECT_EQ(round[1].nType, FIGURE_BEZIER);
    EXPECT_TRUE(round[1].p0 == CDPoint(28, 0));
    EXPECT_TRUE(round[1].p3 == CDPoint(30, 2));
    EXPECT_TRUE(round[1].p1 == CDPoint((28 + 60) / 3.0, 0));
    EXPECT_TRUE(round[7].p3 == CDPoint(2, 0));
    for (size_t i = 0; i < round.size(); ++i)
        EXPECT_TRUE(round[i].p3 == round[(i + 1) % round.size()].p0) << i;
}

TEST(AutoSmoothFigArray, WhichCornersQualify)
{
    // 175 degrees is flatter than 170: left alone.
    const double a = 5 * PI / 180;
    const std::vector<tagFIGURE> flat =
        Smooth(PolylineFigures({{0, 0}, {10, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a)}}, false), 135, 1);
    EXPECT_EQ(flat.size(), 2u);

    // An open path keeps its ends; closing it smooths the seam too.
    const std::vector<CDPoint> tri = {{0, 0}, {40, 0}, {20, 2}};
    EXPECT_EQ(Smooth(PolylineFigures(tri, false), 3, 1).size(), 2u + 1);
    EXPECT_EQ(Smooth(PolylineFigures(tri, true), 3, 1).size(), 3u + 3);

    // A zero tangent at the corner.
    const std::vector<tagFIGURE> flatEnd = Smooth(
        {Bezier(CDPoint(0, 0), CDPoint(5, 5), CDPoint(10, 0), CDPoint(10, 0)), Line(CDPoint(10, 0), CDPoint(20, 5))},
        100, 1);
    EXPECT_EQ(flatEnd.size(), 2u);

    // A corner next to an arc is left alone.
    tagFIGURE arc = RefEllipse{CDPoint(10, 10), 10, 10, 0.0}.Figure(FIGURE_ARC, -PI / 2, 0, 1);
    EXPECT_EQ(Smooth({Line(CDPoint(0, 0), CDPoint(10, 0)), arc}, 100, 1).size(), 2u);
}

// A piece shorter than 0.00001 is dropped and the gap it leaves closed at
// its middle.
TEST(AutoSmoothFigArray, TinyPiecesVanish)
{
    const std::vector<tagFIGURE> out =
        Smooth({Line(CDPoint(0, 0), CDPoint(10, 0)), Line(CDPoint(10, 0), CDPoint(10.000002, 0)),
                Line(CDPoint(10.000004, 0), CDPoint(10, 10))},
               135, 1);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].p3 == CDPoint(10.000002, 0));
    EXPECT_EQ(out[0].p3.x, out[1].p0.x);
}

} // namespace autosmoothtest
