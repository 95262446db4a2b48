#include <geomstore/FigureOffset.h>

#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace figureoffsettest {

using namespace curvesamples;
using namespace outlinegeometry;

TEST(FigureOffset, CirclesArcsAndEllipses)
{
    double r = -1;
    EXPECT_EQ(GetCircleOffset(CDPoint(), r, 5, -5), 0);
    EXPECT_EQ(GetCircleOffset(CDPoint(), r, 5, 0.000005), 0);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(GetCircleOffset(CDPoint(), r, 5, -4.99), 1);
    EXPECT_NEAR(r, 0.01, 1e-12);

    CDPoint s, e;
    ASSERT_EQ(GetArcOffset(CDPoint(1, 1), s, e, r, CDPoint(6, 1), CDPoint(1, 6), 5, 1, 2), 1);
    EXPECT_NEAR(r, 3, 1e-12);
    EXPECT_TRUE(s == CDPoint(4, 1));
    EXPECT_TRUE(e == CDPoint(1, 4));
    ASSERT_EQ(GetArcOffset(CDPoint(1, 1), s, e, r, CDPoint(6, 1), CDPoint(1, 6), 5, 0, 2), 1);
    EXPECT_NEAR(r, 7, 1e-12);
    EXPECT_EQ(GetArcOffset(CDPoint(1, 1), s, e, r, CDPoint(6, 1), CDPoint(1, 6), 5, 1, 5), 0);

    double a = 0, b = 0;
    EXPECT_EQ(GetEllipseOffset(CDPoint(), a, b, 5, 3, -3), 0);
    ASSERT_EQ(GetEllipseOffset(CDPoint(), a, b, 5, 3, 1), 1);
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 4);

    // An arc with growing angle shrinks with a positive distance; ends keep
    // their parametric angle.
    const RefEllipse ell = {CDPoint(2, 3), 5, 3, 0.4};
    for (int dir : {1, 0}) {
        tagFIGURE arc = ell.Figure(FIGURE_ARC, 0.3, 1.9, dir);
        tagFIGURE out;
        ASSERT_EQ(GetFigOffset(out, arc, 1.0), 1);
        const double g = dir ? -1.0 : 1.0;
        const RefEllipse want = {ell.centre, 5 + g, 3 + g, 0.4};
        EXPECT_NEAR((out.p0 - want.At(0.3)).GetLength(), 0.0, 1e-9) << dir;
        EXPECT_NEAR((out.p3 - want.At(1.9)).GetLength(), 0.0, 1e-9) << dir;
        EXPECT_EQ(out.nDirect, dir);
    }
}

TEST(FigureOffset, SingleFigures)
{
    tagFIGURE out;
    ASSERT_EQ(GetFigOffset(out, Line(CDPoint(0, 0), CDPoint(10, 0)), 2), 1);
    EXPECT_TRUE(out.p0 == CDPoint(0, 2));
    EXPECT_TRUE(out.p3 == CDPoint(10, 2));
    ASSERT_EQ(GetFigOffset(out, Line(CDPoint(3, 3), CDPoint(3, 3.000001)), 2), 1);
    EXPECT_TRUE(out.p0 == CDPoint(3, 3));

    const RefEllipse upright = {CDPoint(1, 2), 5, 3, 1.5707963};
    ASSERT_EQ(GetFigOffset(out, upright.Figure(FIGURE_ELLIPSE, 0.7, 0.7, 1), 1.0), 1);
    EXPECT_EQ(out.p0.x, 1.0);
    EXPECT_EQ(out.p0.y, 8.0);
    EXPECT_EQ(GetFigOffset(out, upright.Figure(FIGURE_ELLIPSE, 0.7, 0.7, 1), -3.5), 0);

    // A Bezier whose fit fails becomes the offset of its chord.
    ASSERT_EQ(GetFigOffset(out, Bezier(CDPoint(0, 0), CDPoint(0, 6), CDPoint(10, 6), CDPoint(10, 0)), 1.0), 1);
    EXPECT_EQ(out.nType, FIGURE_LINE);
    EXPECT_TRUE(out.p0 == CDPoint(0, 1));
    EXPECT_TRUE(out.p3 == CDPoint(10, 1));

    tagFIGURE unknown;
    unknown.nType = 3;
    EXPECT_EQ(GetFigOffset(out, unknown, 1.0), 0);
}

double RingArea(const CRingArray& rings, int r)
{
    return std::fabs(SignedArea(FlattenAll(rings, 2048)[r]));
}

TEST(FigureOffset, PathsJoinAtTheirCrossings)
{
    // An L: the outer corner extended to the crossing, the inner trimmed,
    // square ends: the band is two rectangles overlapping in a 2 x 2 square.
    CFigureArray ell;
    FillPath(ell, PolylineFigures({{0, 0}, {10, 0}, {10, 10}}, false));
    CRingArray band;
    ASSERT_EQ(GetFigArrayOffset(band, ell, 1.0), 1);
    ASSERT_EQ(band.GetRingNumbers(), 1);
    EXPECT_NEAR(RingArea(band, 0), 22 + 22 - 4, 1e-9);

    // Straight back on itself: the two offsets meet at the turning point.
    CFigureArray back;
    FillPath(back, PolylineFigures({{0, 0}, {10, 0}, {0, 0}}, false));
    CFigureArray chain;
    ASSERT_EQ(GetFigOffset(chain, back, 0, 1.0), 1);
    ASSERT_EQ(chain.GetSizes(), 2);
    EXPECT_TRUE(chain.GetAt(0).p3 == CDPoint(10, 0));
    EXPECT_TRUE(chain.GetAt(1).p0 == CDPoint(10, 0));

    // A square gives the ring on its left (inside, as it runs counter-
    // clockwise) first, then the one outside.
    CFigureArray square;
    FillPath(square, PolylineFigures({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true));
    CRingArray rings;
    ASSERT_EQ(GetFigArrayOffset(rings, square, 1.0), 1);
    ASSERT_EQ(rings.GetRingNumbers(), 2);
    EXPECT_NEAR(RingArea(rings, 0), 64, 1e-9);
    EXPECT_NEAR(RingArea(rings, 1), 144, 1e-9);

    // A join whose crossing lies on the previous piece's start fails the
    // whole path.
    CFigureArray vanishing;
    FillPath(vanishing, PolylineFigures({{0, 0}, {1, 0}, {1, 10}, {0, 10}}, true));
    CRingArray none;
    EXPECT_EQ(GetFigArrayOffset(none, vanishing, 1.0), 0);

    CFigureArray empty;
    EXPECT_EQ(GetFigArrayOffset(none, empty, 1.0), 0);
}

TEST(FigureOffset, ArcsJoinWithLines)
{
    // A half disc: the chord and a half circle, both sides.
    CFigureArray half;
    half.Add(Line(CDPoint(-5, 0), CDPoint(5, 0)));
    half.Add(MakeArcFigure(CDPoint(5, 0), CDPoint(0, 0), CDPoint(0, 0), CDPoint(-5, 0), 1));
    CRingArray rings;
    ASSERT_EQ(GetFigArrayOffset(rings, half, 1.0), 1);
    ASSERT_EQ(rings.GetRingNumbers(), 2);
    // Inside: the half disc of radius 4 above y = 1, cut by the chord.
    const double inner = 16 * std::acos(1.0 / 4) - std::sqrt(15.0);
    EXPECT_NEAR(RingArea(rings, 0), inner, 1e-3);
    // Outside: the half disc of radius 6 below y = -1 extended to the
    // chord's offset, the corners where the line meets the bigger circle.
    const double outer = 36 * (PI - std::acos(1.0 / 6)) + std::sqrt(35.0);
    EXPECT_NEAR(RingArea(rings, 1), outer, 1e-3);

    // A single ellipse gives both offsets.
    CFigureArray ellipse;
    const RefEllipse e = {CDPoint(0, 0), 5, 3, 0.0};
    ellipse.Add(e.Figure(FIGURE_ELLIPSE, 0, 0, 1));
    CRingArray two;
    ASSERT_EQ(GetFigArrayOffset(two, ellipse, 1.0), 1);
    ASSERT_EQ(two.GetRingNumbers(), 2);
    EXPECT_NEAR(RingArea(two, 0), PI * 6 * 4, 1e-3);
    EXPECT_NEAR(RingArea(two, 1), PI * 4 * 2, 1e-3);
}

// A ring set holding Beziers cannot be offset figure by figure: the whole
// set is spaced at twice the distance, giving a band on both sides.
TEST(FigureOffset, RingSetsFallBackOnSpacing)
{
    CRingArray circle;
    AddBezierCircle(circle, 0, 0, 10);
    CRingArray band;
    AddBox(band, 50, 50, 60, 60);
    ASSERT_EQ(GetRingArrayOffset(band, circle, 1.0), 1);
    ASSERT_EQ(band.GetRingNumbers(), 2);
    EXPECT_NEAR(EvenOddArea(FlattenAll(band)), PI * (121 - 81), 0.2);

    CRingArray squares;
    AddBox(squares, 0, 0, 10, 10);
    AddBox(squares, 20, 0, 30, 10);
    CRingArray four;
    GetRingArrayOffset(four, squares, 1.0);
    EXPECT_EQ(four.GetRingNumbers(), 4);
}

TEST(FigureOffset, ArcSenseTests)
{
    const tagFIGURE arc = MakeArcFigure(CDPoint(5, 0), CDPoint(0, 0), CDPoint(0, 0), CDPoint(0, 5), 0);
    EXPECT_EQ(GetArcEleClcokWiseByLine(arc, CDPoint(0, 0), CDPoint(0.2, 1)), 1);
    EXPECT_EQ(GetArcEleClcokWiseByLine(arc, CDPoint(0, 0), CDPoint(0, -1)), 0);
    EXPECT_EQ(GetArcEleClcokWiseByArc(arc, CDPoint(10, 0), CDPoint(), CDPoint(5, 0), 0, 0), 1);
    EXPECT_EQ(GetArcEleClcokWiseByArc(arc, CDPoint(10, 0), CDPoint(), CDPoint(5, 0), 0, 1), 0);
}

} // namespace figureoffsettest
