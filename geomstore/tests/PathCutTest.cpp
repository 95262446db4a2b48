/*
 * Checks the piece of a path cut out between two points that need not lie on it, and the search
 * for a path's nearest point. The cutting tests go through Cut and compare the number of figures
 * and the outer ends with hand-worked values. On the closed square the order of the two points
 * chooses the way round; on the open path it makes no difference.
 */
#include <geomstore/PathCut.h>

#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pathcuttest {

using namespace curvesamples;
using namespace outlinegeometry;

// Keeps the order of the output array, so front() holds the piece's start and back() its end.
// Callers assert the size first, as neither may be called on an empty vector.
std::vector<tagFIGURE> Cut(CFigureArray& path, CDPoint p1, CDPoint p2)
{
    CFigureArray out;
    SplitFigArray(out, path, p1, p2);
    std::vector<tagFIGURE> figs;
    for (int i = 0; i < out.GetSizes(); ++i)
        figs.push_back(out.GetAt(i));
    return figs;
}

TEST(SplitFigArray, ClosedPathsWrapRound)
{
    CFigureArray square;
    FillPath(square, PolylineFigures({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true));
    std::vector<tagFIGURE> piece = Cut(square, CDPoint(2, -1), CDPoint(7, -1));
    ASSERT_EQ(piece.size(), 1u);
    EXPECT_TRUE(piece[0].p0 == CDPoint(2, 0));
    EXPECT_TRUE(piece[0].p3 == CDPoint(7, 0));

    // Swapped, the piece runs on past the path's start: (7,0) to (10,0), three whole sides, then
    // (0,0) to (2,0).
    piece = Cut(square, CDPoint(7, -1), CDPoint(2, -1));
    ASSERT_EQ(piece.size(), 5u);
    EXPECT_TRUE(piece.front().p0 == CDPoint(7, 0));
    EXPECT_TRUE(piece.front().p3 == CDPoint(10, 0));
    EXPECT_TRUE(piece.back().p0 == CDPoint(0, 0));
    EXPECT_TRUE(piece.back().p3 == CDPoint(2, 0));

    piece = Cut(square, CDPoint(11, 5), CDPoint(-1, 5));
    ASSERT_EQ(piece.size(), 3u);
    EXPECT_TRUE(piece.front().p0 == CDPoint(10, 5));
    EXPECT_TRUE(piece.back().p3 == CDPoint(0, 5));
}

TEST(SplitFigArray, OpenPathsRunForward)
{
    CFigureArray zigzag;
    FillPath(zigzag, PolylineFigures({{0, 0}, {10, 0}, {10, 10}, {20, 10}}, false));
    // Both orders must give (5,0) to (10,0), up to (10,10) and on to (15,10).
    for (bool swapped : {false, true}) {
        const CDPoint a(5, 1), b(15, 11);
        const std::vector<tagFIGURE> piece = swapped ? Cut(zigzag, b, a) : Cut(zigzag, a, b);
        ASSERT_EQ(piece.size(), 3u);
        EXPECT_TRUE(piece.front().p0 == CDPoint(5, 0));
        EXPECT_TRUE(piece.back().p3 == CDPoint(15, 10));
    }
}

// A lone arc is taken as its whole ellipse: the piece runs from the first
// point round in the arc's sense to the second, past the arc's own ends. The
// caller's arc stays an arc.
TEST(SplitFigArray, LoneArcIsItsEllipse)
{
    const RefEllipse circle = {CDPoint(0, 0), 10, 10, 0.0};
    CFigureArray arc;
    arc.Add(circle.Figure(FIGURE_ARC, 0, PI / 2, 1));
    const double d = PI / 180;
    // Scaling about the origin, which is the centre, moves the points to radii 12 and 9 but keeps
    // their angles.
    const std::vector<tagFIGURE> piece = Cut(arc, circle.At(10 * d) * 1.2, circle.At(350 * d) * 0.9);
    ASSERT_EQ(piece.size(), 1u);
    EXPECT_EQ(piece[0].nType, FIGURE_ARC);
    EXPECT_EQ(piece[0].nDirect, 1);
    EXPECT_NEAR((piece[0].p0 - circle.At(10 * d)).GetLength(), 0, 1e-6);
    EXPECT_NEAR((piece[0].p3 - circle.At(350 * d)).GetLength(), 0, 1e-6);
    EXPECT_EQ(arc.GetAt(0).nType, FIGURE_ARC);

    CDPoint below(3, -20);
    const CDPoint nearest = GetDistPtToFigArray(arc, below);
    EXPECT_NEAR(nearest.GetLength(), 10, 1e-6);
    // On the whole circle the nearest point is about (1.5, -9.9); the quarter arc has nothing
    // below y = 0.
    EXPECT_LT(nearest.y, -9);
    EXPECT_EQ(arc.GetAt(0).nType, FIGURE_ARC);
}

TEST(GetDistPtToFigArray, NearestPointOfThePath)
{
    CFigureArray path;
    FillPath(path, {Line(CDPoint(0, 0), CDPoint(10, 0)),
                    Bezier(CDPoint(10, 0), CDPoint(15, 0), CDPoint(20, 5), CDPoint(20, 10))});
    CDPoint p(5, 3);
    EXPECT_TRUE(GetDistPtToFigArray(path, p) == CDPoint(5, 0));
    CDPoint q(25, 10);
    EXPECT_TRUE(GetDistPtToFigArray(path, q) == CDPoint(20, 10));
}

} // namespace pathcuttest
