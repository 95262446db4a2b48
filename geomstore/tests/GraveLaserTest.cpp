// Laser orders of hatch strokes: block by block with short travel, and the
// narrow parts only.
#include <geomstore/GraveRingArray.h>

#include "GraveHatchCheck.h"
#include "GraveReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gravelasertest {

using namespace gravereference;
using namespace gravehatchcheck;

struct Output {
    CDPointArray points;
    CWordArray marks;
};

// Idle travel: from the end of each stroke to the start of the next.
double Travel(const Output& o)
{
    double sum = 0;
    INT_PTR at = 0;
    for (INT_PTR k = 0; k + 1 < o.marks.GetSize(); ++k) {
        at += o.marks[k];
        sum += (o.points[at] - o.points[at - 1]).GetLength();
    }
    return sum;
}

std::vector<Stroke> SortedStrokes(const Output& o)
{
    std::vector<Stroke> strokes = TurnedStrokes(o.points, o.marks, 0);
    std::sort(strokes.begin(), strokes.end(), [](const Stroke& a, const Stroke& b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    return strokes;
}

TEST(GraveLaserTest, BlocksFollowEachOtherByTheNearestCorner)
{
    CGraveRingArray set;
    AddRect(set, 0, 0, 4, 6);
    AddRect(set, 10, 0, 14, 7);
    Output o;
    ASSERT_EQ(1, set.GetShortPathDrawLines(nullptr, o.points, o.marks, 0, 2, 1, 2));
    ASSERT_EQ(7, o.marks.GetSize());
    // The first square: lines 0, 2, 4 alternating, ending at (4, 4).
    EXPECT_EQ(CDPoint(0, 0), o.points[0]);
    EXPECT_EQ(CDPoint(4, 0), o.points[1]);
    EXPECT_EQ(CDPoint(4, 2), o.points[2]);
    EXPECT_EQ(CDPoint(4, 4), o.points[5]);
    // The second square begins at its corner nearest (4, 4): the top left
    // one, and runs downward.
    EXPECT_EQ(CDPoint(10, 6), o.points[6]);
    EXPECT_EQ(CDPoint(14, 6), o.points[7]);
    EXPECT_EQ(CDPoint(14, 4), o.points[8]);
    EXPECT_EQ(CDPoint(10, 0), o.points[13]);
}

TEST(GraveLaserTest, SweepsCutTheSameSegmentsWithLessTravel)
{
    CRingArray letters;
    ASSERT_TRUE(AddLetter(letters, "\xB0\xA1\xB0\xA2", 15));
    for (double degrees : {0.0, 45.0}) {
        CGraveRingArray set;
        set.SetGraveAngle(degrees);
        set.Add(letters);
        Output plain, sweep;
        set.GetDrawLines(nullptr, plain.points, plain.marks, 0, 0.25, 2, 0);
        set.GetShortPathDrawLines(nullptr, sweep.points, sweep.marks, 0, 0.25, 1, 2);
        const std::vector<Stroke> a = SortedStrokes(plain);
        const std::vector<Stroke> b = SortedStrokes(sweep);
        ASSERT_EQ(a.size(), b.size()) << degrees;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].y, b[i].y, 1e-9);
            EXPECT_NEAR(a[i].x0, b[i].x0, 1e-9);
            EXPECT_NEAR(a[i].x1, b[i].x1, 1e-9);
        }
        EXPECT_LT(Travel(sweep), 0.5 * Travel(plain)) << degrees;
    }
}

TEST(GraveLaserTest, NarrowPassKeepsOnlyNarrowParts)
{
    struct Case {
        const char* name;
        std::vector<CDPoint> outline;
        int strokes;
    };
    const std::vector<Case> cases = {
        {"bar narrower than the width", {CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 20), CDPoint(0, 20)}, 20},
        {"square wider and taller", {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)}, 0},
        // A cap 6 wide but only 2 high on a stem 1 wide: 10 stem lines, 2 cap lines.
        {"low cap on a stem",
         {CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 10), CDPoint(3, 10), CDPoint(3, 12), CDPoint(-3, 12),
          CDPoint(-3, 10), CDPoint(0, 10)},
         12},
    };
    for (const Case& c : cases) {
        CGraveRingArray set;
        AddPolygon(set, c.outline);
        Output o;
        ASSERT_EQ(1, set.GetShortPathDrawLines(nullptr, o.points, o.marks, 3, 1, 1, 3)) << c.name;
        EXPECT_EQ(c.strokes, o.marks.GetSize()) << c.name;
    }
    // The height of a wide run counts from where its column began: a wide
    // base forks into two legs; the column up the base and the left leg is
    // 3 high, and the right leg's column inherits the base's start, so it is
    // left out too though it is only 1 high itself.
    CGraveRingArray fork;
    AddPolygon(fork, {CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 3.5), CDPoint(12, 3.5), CDPoint(12, 1.5),
                      CDPoint(8, 1.5), CDPoint(8, 3.5), CDPoint(0, 3.5)});
    Output o;
    fork.GetShortPathDrawLines(nullptr, o.points, o.marks, 3, 1, 1, 3);
    EXPECT_EQ(0, o.marks.GetSize());
}

TEST(GraveLaserTest, NarrowRuleAlongOneBlock)
{
    // One block: a stem 1 wide and 10 high under a cap 6 wide and 2 high.
    class CBlockSet : public CGraveRingArray {
    public:
        using CGraveRingArray::SweepLines;
    } set;
    AddPolygon(set, {CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 10), CDPoint(3, 10), CDPoint(3, 12), CDPoint(-3, 12),
                     CDPoint(-3, 10), CDPoint(0, 10)});
    CDPointArray cross;
    CDWordArray lineStarts;
    set.SweepLines(nullptr, cross, lineStarts, -1e300, 1);
    tagCONTHATCHLINE block = {};
    block.nFirst = 0;
    block.nLast = 11;
    block.nFirstLine = 0;
    block.nLastLine = 11;
    block.bExitTop = 1;
    block.bEnterLeft = 1;
    for (double W : {3.0, 1.5}) {
        Output o;
        const CDPoint end = set.GetNarrowLaserPath(o.points, o.marks, cross, lineStarts, block, W);
        EXPECT_EQ(11, end.y);
        // With W = 1.5 the cap rows are 1 apart: still lower than W.
        EXPECT_EQ(12, o.marks.GetSize()) << W;
    }
    Output low;
    set.GetNarrowLaserPath(low.points, low.marks, cross, lineStarts, block, 0.9);
    EXPECT_EQ(0, low.marks.GetSize());
}

} // namespace gravelasertest
