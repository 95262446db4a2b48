// Hatch lines of the engraving ring set, checked against the given strokes of
// simple squares and against an independent clip of flattened rings.
#include <geomstore/GraveResults.h>
#include <geomstore/GraveRingArray.h>

#include "GraveHatchCheck.h"
#include "GraveReference.h"

#include <testkit/ProgressWindow.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace gravehatchtest {

using namespace gravereference;
using namespace gravehatchcheck;

// The std::vector copy gives ExpectPoints a type that the brace-written tables can be compared
// with directly.
std::vector<CDPoint> Points(const CDPointArray& out)
{
    std::vector<CDPoint> pts;
    for (INT_PTR i = 0; i < out.GetSize(); ++i)
        pts.push_back(out[i]);
    return pts;
}

// Widens each WORD count to int, so the marks compare with plain int lists through vector
// equality, which checks the number of paths as well.
std::vector<int> Marks(const CWordArray& marks)
{
    std::vector<int> out;
    for (INT_PTR i = 0; i < marks.GetSize(); ++i)
        out.push_back(marks[i]);
    return out;
}

// The size is asserted first because the loop indexes both lists by the expected length. A failed
// assert leaves only this helper, so the calling test goes on to check its marks.
void ExpectPoints(const std::vector<CDPoint>& expected, const std::vector<CDPoint>& actual, const char* name)
{
    ASSERT_EQ(expected.size(), actual.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x, actual[i].x, 1e-9) << name << " point " << i;
        EXPECT_NEAR(expected[i].y, actual[i].y, 1e-9) << name << " point " << i;
    }
}

// Side 10 at spacing 2 gives scan lines at 0, 2, 4, 6 and 8. The top edge at 10 yields no segment,
// so every case cuts five segments. Modes 0 and 1 give each segment a path of two points; mode 1
// reverses every second one.
TEST(GraveHatchTest, SquareInEveryMode)
{
    typedef CDPoint P;
    struct Case {
        const char* name;
        int mode;
        double D;
        std::vector<CDPoint> points;
        std::vector<int> marks;
    };
    // The zigzag has 1 + 5 * 2 + 1 = 12 points. It opens at the far end of the first segment, so
    // that one is run back and forth, and it ends by running the last segment back. In the last
    // case every line is its own path with that closing run, but only the first path of the call
    // has the extra opening point, hence 4, 3, 3, 3, 3.
    const std::vector<Case> cases = {
        {"strokes",
         0,
         0,
         {P(0, 0), P(10, 0), P(0, 2), P(10, 2), P(0, 4), P(10, 4), P(0, 6), P(10, 6), P(0, 8), P(10, 8)},
         {2, 2, 2, 2, 2}},
        {"alternating",
         1,
         0,
         {P(0, 0), P(10, 0), P(10, 2), P(0, 2), P(0, 4), P(10, 4), P(10, 6), P(0, 6), P(0, 8), P(10, 8)},
         {2, 2, 2, 2, 2}},
        {"zigzag",
         2,
         2,
         {P(10, 0), P(0, 0), P(10, 0), P(10, 2), P(0, 2), P(0, 4), P(10, 4), P(10, 6), P(0, 6), P(0, 8), P(10, 8),
          P(0, 8)},
         {12}},
        {"lines too far apart to join",
         2,
         1,
         {P(10, 0), P(0, 0), P(10, 0), P(10, 0), P(0, 2), P(10, 2), P(0, 2), P(0, 4), P(10, 4), P(0, 4), P(0, 6),
          P(10, 6), P(0, 6), P(0, 8), P(10, 8), P(0, 8)},
         {4, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        CGraveRingArray set;
        AddRect(set, 0, 0, 10, 10);
        CDPointArray out;
        CWordArray marks;
        // The fourth argument limits how far apart lines may be and still be joined, and the fifth
        // is the line spacing. At spacing 2 a limit of 2 still joins, while 1 splits the zigzag at
        // each line.
        ASSERT_EQ(1, set.GetDrawLines(nullptr, out, marks, c.D, 2, 2, c.mode));
        ExpectPoints(c.points, Points(out), c.name);
        EXPECT_EQ(c.marks, Marks(marks)) << c.name;
    }
}

TEST(GraveHatchTest, ZigzagsOfSeparateShapes)
{
    // Two squares side by side: the second path begins at the bottom of the
    // right square, left end first.
    CGraveRingArray set;
    AddRect(set, 0, 0, 4, 10);
    AddRect(set, 6, 0, 10, 10);
    CDPointArray out;
    CWordArray marks;
    set.GetDrawLines(nullptr, out, marks, 2, 2, 2, 2);
    ASSERT_EQ(2, marks.GetSize());
    // Both squares have five lines. The first path counts 1 + 10 + 1 points; the second lacks the
    // opening point and counts 10 + 1, so it starts at index 12.
    EXPECT_EQ(12, marks[0]);
    EXPECT_EQ(11, marks[1]);
    EXPECT_EQ(6, out[12].x);
    EXPECT_EQ(0, out[12].y);
    EXPECT_EQ(10, out[13].x);
    // A shape lower than the spacing is crossed by one line only; each of
    // its segments is a path of its own, and a lone segment is cut too.
    CGraveRingArray feet;
    // The notch between the feet is 0.5 high and the whole shape is 1 high, so at spacing 2 only
    // the line at 0 meets it, in the segments 0 to 3 and 7 to 10. Their paths have 1 + 2 + 1 and 2
    // + 1 points.
    AddPolygon(feet, {CDPoint(0, 0), CDPoint(3, 0), CDPoint(3, 0.5), CDPoint(7, 0.5), CDPoint(7, 0),
                      CDPoint(10, 0), CDPoint(10, 1), CDPoint(0, 1)});
    CDPointArray combOut;
    CWordArray combMarks;
    feet.GetDrawLines(nullptr, combOut, combMarks, 2, 2, 2, 2);
    EXPECT_EQ((std::vector<int>{4, 3}), Marks(combMarks));
    CGraveRingArray dot;
    AddRect(dot, 0, 0, 0.5, 0.5);
    CDPointArray dotOut;
    CWordArray dotMarks;
    dot.GetDrawLines(nullptr, dotOut, dotMarks, 2, 1, 2, 2);
    EXPECT_EQ((std::vector<int>{4}), Marks(dotMarks));
}

// A square with a square hole and a round hole, and a letter of the font.
void AddHoledPlate(CRingArray& rings)
{
    // The holes are plain rings lying inside the first one without touching it or each other.
    // Pairing the crossings along a scan line is what leaves them uncut.
    AddRect(rings, 0, 0, 40, 30);
    AddRect(rings, 5, 5, 15, 12);
    AddBezierCircle(rings, CDPoint(27, 17), 6, true);
}

// All three modes must cover the same region, so one check serves them. In the turned frame it
// keeps only horizontal pieces, which drops the steps between lines, and it merges strokes per
// line, so segments run twice by a zigzag do not count double.
TEST(GraveHatchTest, StrokesMatchAnIndependentClip)
{
    struct Case {
        double degrees;
        double spacing;
    };
    const Case cases[] = {{0, 0.7}, {30, 0.5}, {90, 1.1}, {135, 0.3}, {-17.5, 0.45}};
    for (const Case& c : cases) {
        CRingArray rings;
        AddHoledPlate(rings);
        CWordArray all;
        for (int i = 0; i < rings.GetRingNumbers(); ++i)
            all.Add(static_cast<WORD>(i));
        for (int mode = 0; mode < 3; ++mode) {
            CGraveRingArray set;
            // The angle has to be set before Add, because the rings are turned as they enter the
            // set.
            set.SetGraveAngle(c.degrees);
            set.Add(rings);
            CDPointArray out;
            CWordArray marks;
            set.GetDrawLines(nullptr, out, marks, c.spacing, c.spacing, 2, mode);
            SCOPED_TRACE(testing::Message() << c.degrees << " degrees, mode " << mode);
            ExpectHatchMatchesClip(rings, c.degrees, c.spacing, out, marks);
        }
    }
}

TEST(GraveHatchTest, StrokesOfALetterMatchAnIndependentClip)
{
    CRingArray rings;
    // AddLetter fails when the font is not ready or gives no outline. Stopping here keeps that
    // apart from a hatch error.
    ASSERT_TRUE(AddLetter(rings, "\xB0\xA1", 20));
    for (double degrees : {0.0, 45.0}) {
        CGraveRingArray set;
        set.SetGraveAngle(degrees);
        set.Add(rings);
        CDPointArray out;
        CWordArray marks;
        set.GetDrawLines(nullptr, out, marks, 0, 0.2, 2, 0);
        SCOPED_TRACE(degrees);
        ExpectHatchMatchesClip(rings, degrees, 0.2, out, marks);
    }
}

TEST(GraveHatchTest, ResultFunctionsAgreeWithTheStyles)
{
    CRingArray rings;
    AddHoledPlate(rings);
    CWordArray all;
    for (int i = 0; i < rings.GetRingNumbers(); ++i)
        all.Add(static_cast<WORD>(i));
    for (int style = 0; style < 2; ++style) {
        CDPointArray a, b;
        CWordArray ma, mb;
        ASSERT_EQ(1, Get2DResult(a, ma, rings, all, 1, 1, style));
        // Style 0 stands for 0 degrees and style 1 for 90, so both functions should do the same
        // work. The points are compared without tolerance, which holds because a quarter turn
        // swaps coordinates exactly instead of going through sine and cosine.
        ASSERT_EQ(1, GetNew2DResult(b, mb, rings, all, 1, 1, style * 90.0, 0, 0));
        ASSERT_EQ(a.GetSize(), b.GetSize());
        EXPECT_EQ(Marks(ma), Marks(mb));
        for (INT_PTR i = 0; i < a.GetSize(); ++i) {
            EXPECT_EQ(a[i].x, b[i].x);
            EXPECT_EQ(a[i].y, b[i].y);
        }
    }
    // A ring named twice cancels itself: every crossing comes twice.
    CWordArray twice;
    twice.Add(0);
    twice.Add(0);
    CDPointArray out;
    CWordArray marks;
    Get2DResult(out, marks, rings, twice, 1, 1, 0);
    EXPECT_EQ(0, out.GetSize());
}

TEST(GraveHatchTest, ProgressGrowsAndACancelIsNotAnError)
{
    CRingArray letters;
    ASSERT_TRUE(AddLetter(letters, "\xB0\xA1\xB0\xA2", 20));
    // Both windows face the same expectations: return value 1, strictly rising percentages that
    // end at 100, and a full hatch. A percentage reported twice would fail as well.
    for (int cancelAfter : {-1, 0}) {
        testkit::ProgressWindow window(cancelAfter);
        CGraveRingArray set;
        set.SetGraveAngle(45);
        set.Add(letters);
        CDPointArray out;
        CWordArray marks;
        ASSERT_EQ(1, set.GetDrawLines(window.Wnd(), out, marks, 0.2, 0.2, 2, 2));
        const std::vector<int>& percents = window.Percents();
        ASSERT_GT(percents.size(), 10u);
        for (size_t i = 1; i < percents.size(); ++i)
            EXPECT_GT(percents[i], percents[i - 1]);
        EXPECT_EQ(100, percents.back());
        // The hatch runs to the end whatever the answer.
        EXPECT_GT(marks.GetSize(), 20);
    }
}

TEST(GraveHatchTest, SpacingsThatWouldNeverEndAreRefused)
{
    CRingArray rings;
    AddRect(rings, 0, 0, 10, 10);
    CWordArray all;
    all.Add(0);
    // 1e-9 is positive but would mean 1e10 lines over a height of 10. NaN needs its own entry
    // because every ordered comparison with it is false, so a check written as "spacing <= 0" lets
    // it through.
    const double bad[] = {0.0, -1.0, 1e-9, std::numeric_limits<double>::quiet_NaN()};
    for (double spacing : bad) {
        CGraveRingArray set;
        set.Add(rings);
        CDPointArray out;
        CWordArray marks;
        EXPECT_EQ(0, set.GetDrawLines(nullptr, out, marks, 1, spacing, 2, 2)) << spacing;
        EXPECT_EQ(0, set.GetContinueDrawLines(out, marks, 1, spacing, 1, 1, 5)) << spacing;
        EXPECT_EQ(0, set.GetShortPathDrawLines(nullptr, out, marks, 1, spacing, 1, 2)) << spacing;
        EXPECT_EQ(0, set.GetDrawLines(nullptr, out, 0, spacing)) << spacing;
        EXPECT_EQ(0, Get2DResult(out, marks, rings, all, 1, spacing, 0)) << spacing;
        EXPECT_EQ(0, GetNew2DResult(out, marks, rings, all, 1, spacing, 0, 1, 5)) << spacing;
        // The same two arrays pass through all the calls above, so a refused call must not leave
        // points or marks behind.
        EXPECT_EQ(0, out.GetSize());
        EXPECT_EQ(0, marks.GetSize());
    }
    // A set so tall that the sweep would run for ever at a valid spacing.
    CGraveRingArray tall;
    // 1e5 / 0.001 makes 1e8 scan lines, so the refusal must weigh height against spacing. The
    // 80000 lines of the next test are still accepted.
    AddRect(tall, 0, 0, 1, 1e5);
    CDPointArray out;
    CWordArray marks;
    EXPECT_EQ(0, tall.GetDrawLines(nullptr, out, marks, 1, 0.001, 2, 0));
}

TEST(GraveHatchTest, LongPathsAreCutIntoPiecesThatMeet)
{
    // A bar 0.5 wide and 400 long hatched across at 0.005: 80000 segments in
    // one zigzag of 160002 points, or one continuous path of about as many.
    for (int continuous = 0; continuous < 2; ++continuous) {
        // Style 1 turns the bar a quarter, so its length of 400 becomes the height that is swept
        // and each segment is only 0.5 long.
        CGraveRingArray set(1);
        AddRect(set, 0, 0, 400, 0.5);
        CDPointArray out;
        CWordArray marks;
        if (continuous)
            set.GetContinueDrawLines(out, marks, 0, 0.005, 1, 1, 1);
        else
            set.GetDrawLines(nullptr, out, marks, 0.005, 0.005, 2, 2);
        ASSERT_GT(marks.GetSize(), 4);
        INT_PTR at = 0;
        for (INT_PTR k = 0; k < marks.GetSize(); ++k) {
            // Marks are 16-bit words, and a count such as 160002 would not fit in one. That is why
            // a long path has to be split.
            ASSERT_LE(marks[k], GRAVE_MAX_PATH_POINTS);
            if (k > 0) {
                // Each piece starts by repeating the last point of the one before, exactly, so the
                // cut leaves no gap in the line.
                EXPECT_EQ(out[at - 1].x, out[at].x);
                EXPECT_EQ(out[at - 1].y, out[at].y);
            }
            at += marks[k];
        }
        EXPECT_EQ(out.GetSize(), at);
        if (!continuous) {
            // 80000 segments give 160000 points, plus the opening and the closing one: 80001 * 2.
            // Every cut adds one repeated point, hence marks - 1. Only the zigzag has a total
            // known this exactly.
            EXPECT_EQ(80001 * 2 + marks.GetSize() - 1, out.GetSize());
        }
    }
}

TEST(GraveHatchTest, NearestBoundaryBesideTheAxis)
{
    // A triangle left of the axis and a square right of it; the left
    // boundary nearest the axis is the triangle's slanted side.
    CGraveRingArray set;
    AddPolygon(set, {CDPoint(-6, 0), CDPoint(-1, 0), CDPoint(-6, 10)});
    AddRect(set, 2, 2, 5, 8);
    CDPointArray left;
    set.GetFirstLines(left, 1, 9, 0);
    ASSERT_GT(left.GetSize(), 0);
    for (INT_PTR i = 0; i < left.GetSize(); ++i)
        EXPECT_NEAR(-1 - left[i].y / 2, left[i].x, 1e-9);
    EXPECT_EQ(1, left[0].y);
    EXPECT_EQ(9, left[left.GetSize() - 1].y);
    CDPointArray right;
    set.GetFirstLines(right, 1, 9, 1);
    // The square spans only 2 to 8 of the asked range 1 to 9, so the line ends at its corners. It
    // follows x = 2, the side nearer the axis, not x = 5.
    ASSERT_EQ(2, right.GetSize());
    EXPECT_EQ(2, right[0].x);
    EXPECT_EQ(2, right[0].y);
    EXPECT_EQ(8, right[1].y);
}

} // namespace gravehatchtest
