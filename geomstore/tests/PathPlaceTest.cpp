/*
 * Checks the placing of points and directions along a path by arc length. GetWordCenterPos walks a
 * path step by step with a cursor the caller keeps, while the two paste functions append a whole
 * row of positions and directions in one call, spaced evenly or by the widths of growing copies.
 * The expected values are worked out by hand on a straight path, a square and a circle, whose
 * lengths are known.
 */
#include "CurveSamples.h"

#include <geomstore/FigureBuild.h>
#include <geomstore/PathPlace.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pathplacetest {

using curvesamples::Line;

void ExpectPoint(const CDPoint& actual, const CDPoint& expected, double tol)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

// Directions are compared by their way only; their lengths are not normalised.
void ExpectDirection(const CDPoint& actual, const CDPoint& unit, double tol)
{
    const double len = std::hypot(actual.x, actual.y);
    // A zero vector has no direction: the assertion returns from this helper before the division,
    // though the calling test goes on.
    ASSERT_GT(len, 0.0);
    ExpectPoint(CDPoint(actual.x / len, actual.y / len), unit, tol);
}

// Lengths 10 and 20, total 30, so the join at x = 10 is not the middle.
void MakeStraight(CFigureArray& path)
{
    path.Add(Line(CDPoint(0, 0), CDPoint(10, 0)));
    path.Add(Line(CDPoint(10, 0), CDPoint(30, 0)));
}

// Perimeter 40, closed, running (0,0) (10,0) (10,10) (0,10).
void MakeSquare(CFigureArray& path)
{
    const CDPoint c[4] = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)};
    for (int i = 0; i < 4; ++i)
        path.Add(Line(c[i], c[(i + 1) % 4]));
}

// The state of one walk, carried from call to call. It starts with index 0, used 0 and rest equal
// to the first figure's length: 10 on the straight path, 5 * PI on a quarter arc of radius 10.
struct Cursor {
    int index;
    double used;
    double rest;
};

// Both arrays start with one entry, which every call keeps.
struct Placed {
    // Because of that first entry, copy i is found at index i + 1 in both arrays.
    CArray<CDPoint, CDPoint> positions;
    CArray<CDPoint, CDPoint> directions;
    Placed()
    {
        positions.Add(CDPoint(-99, -99));
        directions.Add(CDPoint(-99, -99));
    }
};

TEST(WalkPath, StraightPathByLength)
{
    CFigureArray path;
    MakeStraight(path);
    Cursor cur = {0, 0.0, 10.0};
    // Each advance counts from where the last step ended. Landing exactly on a join stays on the
    // figure that ends there, so 10 gives index 0. Going past the end stops at (30,0) with index
    // 2, the number of figures, and further steps stay there.
    struct Step {
        double advance;
        CDPoint point;
        int index;
    } steps[] = {
        {0.0, CDPoint(0, 0), 0},    {10.0, CDPoint(10, 0), 0}, {5.0, CDPoint(15, 0), 1},
        {14.0, CDPoint(29, 0), 1}, {100.0, CDPoint(30, 0), 2}, {1.0, CDPoint(30, 0), 2},
    };
    for (const Step& s : steps) {
        CDPoint point, direction;
        GetWordCenterPos(path, point, direction, s.advance, cur.index, cur.used, cur.rest);
        ExpectPoint(point, s.point, 1e-9);
        ExpectDirection(direction, CDPoint(1, 0), 1e-12);
        EXPECT_EQ(cur.index, s.index) << "after " << s.advance;
    }
}

// A circle of radius 10 as four quarter arcs: at arc length s the point is at
// angle s / 10 and the way of travel a quarter turn further. Arc lengths are
// integrated and a landing within 1e-5 of a figure's end counts as its end.
TEST(WalkPath, CircularPathByArcLength)
{
    CFigureArray path;
    GetEllipseFigure(path, CDPoint(0, 0), 10.0, 10.0, 0.0);
    Cursor cur = {0, 0.0, 5 * curvesamples::PI};
    double walked = 0;
    // The running sums 0, 5, 17, 37 and 52 reach all four quarters, each about 15.7 long, without
    // completing the circle's 62.8.
    for (double advance : {0.0, 5.0, 12.0, 20.0, 15.0}) {
        walked += advance;
        CDPoint point, direction;
        GetWordCenterPos(path, point, direction, advance, cur.index, cur.used, cur.rest);
        const double a = walked / 10.0;
        ExpectPoint(point, CDPoint(10 * std::cos(a), 10 * std::sin(a)), 2e-5);
        ExpectDirection(direction, CDPoint(-std::sin(a), std::cos(a)), 2e-6);
    }
}

TEST(PasteAlongPath, EvenCopiesOnOpenAndClosedPaths)
{
    CFigureArray straight, square;
    MakeStraight(straight);
    MakeSquare(square);
    Placed open;
    // An open path has a copy at both ends, so 4 copies leave 3 steps of 30 / 3 = 10. The closed
    // square below has 4 steps of 40 / 4 = 10, as its end is its start.
    GetPastebyLineParas(straight, open.positions, open.directions, 4, 0, 0);
    ASSERT_EQ(open.positions.GetSize(), 5);
    ASSERT_EQ(open.directions.GetSize(), 5);
    for (int i = 0; i < 4; ++i) {
        ExpectPoint(open.positions[i + 1], CDPoint(10.0 * i, 0), 1e-9);
        ExpectPoint(open.directions[i + 1], CDPoint(1, 0), 0.0);
    }
    Placed closed;
    GetPastebyLineParas(square, closed.positions, closed.directions, 4, 1, 90);
    ASSERT_EQ(closed.positions.GetSize(), 5);
    const CDPoint corners[4] = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)};
    // The way of travel turned by 90 degrees. A corner takes the side that ends there, so (10,0)
    // still has the first side's (1,0), turned to (0,1); the start takes the first side.
    const CDPoint turned[4] = {CDPoint(0, 1), CDPoint(0, 1), CDPoint(-1, 0), CDPoint(0, -1)};
    for (int i = 0; i < 4; ++i) {
        ExpectPoint(closed.positions[i + 1], corners[i], 1e-9);
        ExpectDirection(closed.directions[i + 1], turned[i], 1e-9);
    }
}

TEST(PasteAlongPath, EvenCopiesFollowACircle)
{
    CFigureArray circle;
    GetEllipseFigure(circle, CDPoint(0, 0), 10.0, 10.0, 0.0);
    Placed placed;
    GetPastebyLineParas(circle, placed.positions, placed.directions, 8, 1, 0);
    ASSERT_EQ(placed.positions.GetSize(), 9);
    for (int i = 0; i < 8; ++i) {
        const double a = i * curvesamples::PI / 4;
        ExpectPoint(placed.positions[i + 1], CDPoint(10 * std::cos(a), 10 * std::sin(a)), 2e-5);
        ExpectDirection(placed.directions[i + 1], CDPoint(-std::sin(a), std::cos(a)), 2e-6);
    }
}

// An object 2 wide and 6 high on the straight path of length 30 (and the
// square of perimeter 40): centres by hand from the width the copies take
// and the gaps left between them. The object's box is measured on its
// outline, whose straight sides carry a margin of 2e-5 each way.
TEST(PasteAlongPath, GrowingCopiesAreSpacedByTheirWidths)
{
    // The first centre sits on the path's start, so only half its width counts. Three copies of
    // width 2 take 1 + 2 + 2 = 5 of 30, leaving two gaps of 12.5 and centres 14.5 apart. A closed
    // path has one more gap, back to the start: four copies take 7 of 40, leaving gaps of 8.25 and
    // centres 10.25 apart.
    struct Case {
        bool closed;
        // With angle 90, follow 1 counts the height 6 as the width, so the last centre is 30 - 3 =
        // 27; follow 2 still counts 2, giving 29.
        int count, follow, angle;
        double factor;
        // Factor 2 makes the widths 2, 4 and 8, leaving 30 - 13 = 17 for gaps: 8.5 twice when
        // equal is 1, or 17/3 and 34/3, growing by the factor too, when it is 0.
        int equal;
        std::vector<CDPoint> centres;
    } cases[] = {
        {false, 3, 0, 0, 1.0, 1, {CDPoint(0, 0), CDPoint(14.5, 0), CDPoint(29, 0)}},
        {false, 3, 0, 0, 2.0, 0, {CDPoint(0, 0), CDPoint(26.0 / 3, 0), CDPoint(26, 0)}},
        {false, 3, 0, 0, 2.0, 1, {CDPoint(0, 0), CDPoint(11.5, 0), CDPoint(26, 0)}},
        {false, 2, 1, 90, 1.0, 1, {CDPoint(0, 0), CDPoint(27, 0)}},
        {false, 2, 2, 90, 1.0, 1, {CDPoint(0, 0), CDPoint(29, 0)}},
        {false, 1, 0, 0, 1.0, 1, {CDPoint(0, 0)}},
        {true, 4, 0, 0, 1.0, 1, {CDPoint(0, 0), CDPoint(10, 0.25), CDPoint(9.5, 10), CDPoint(0, 9.25)}},
    };
    for (const Case& c : cases) {
        CFigureArray path;
        if (c.closed)
            MakeSquare(path);
        else
            MakeStraight(path);
        CDRect box(0.0, 0.0, 2.0, 6.0);
        Placed placed;
        GetPastebyGLineParas(path, placed.positions, placed.directions, c.count, c.follow, c.angle, box, c.factor,
                             c.equal);
        ASSERT_EQ(placed.positions.GetSize(), c.count + 1);
        ASSERT_EQ(placed.directions.GetSize(), c.count + 1);
        for (int i = 0; i < c.count; ++i) {
            ExpectPoint(placed.positions[i + 1], c.centres[i], 2e-4);
            if (c.follow == 0)
                ExpectPoint(placed.directions[i + 1], CDPoint(1, 0), 0.0);
            else
                ExpectDirection(placed.directions[i + 1], CDPoint(0, 1), 1e-9);
        }
    }
}

// Both calls share one Placed, so a count still at 1 shows that neither appended anything.
TEST(PasteAlongPath, EmptyPathPlacesNothing)
{
    CFigureArray path;
    Placed placed;
    CDRect box(0.0, 0.0, 2.0, 6.0);
    GetPastebyLineParas(path, placed.positions, placed.directions, 3, 1, 0);
    GetPastebyGLineParas(path, placed.positions, placed.directions, 3, 1, 0, box, 1.0, 1);
    EXPECT_EQ(placed.positions.GetSize(), 1);
    EXPECT_EQ(placed.directions.GetSize(), 1);
}

} // namespace pathplacetest
