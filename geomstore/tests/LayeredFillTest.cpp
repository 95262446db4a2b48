// Layered 3D fill lines: pieces of scan lines between 3D segments, with
// depths, joined into zigzags.
#include <geomstore/LayeredFill.h>

#include <gtest/gtest.h>

#include <cmath>

namespace layeredfilltest {

// A square region 0..10 whose left side lies at depth 1 and right side at 3.
void AddSquareSides(C3DFillArray& fill)
{
    C3DDPoint a(0, 0, 1), b(0, 10, 1), c(10, 0, 3), d(10, 10, 3);
    fill.Add3DLine(a, b);
    fill.Add3DLine(c, d);
}

TEST(LayeredFillTest, ZigzagBetweenTwoSegments)
{
    C3DFillArray fill(0, 0.5);
    fill.SetMinKnifeWidth(2);
    AddSquareSides(fill);
    C3DDPointArray out;
    CWordArray marks;
    ASSERT_EQ(1, fill.GetFillPath(out, marks));
    // Lines every 0.5 x 2 = 1 from 0 to 9, one zigzag: P, Q, then two per line.
    ASSERT_EQ(1, marks.GetSize());
    ASSERT_EQ(20, out.GetSize());
    for (INT_PTR i = 0; i < out.GetSize(); ++i) {
        EXPECT_EQ(i / 2, out[i].y);
        EXPECT_EQ(out[i].x == 0 ? 1 : 3, out[i].z);
    }
    EXPECT_EQ(10, out[1].x);
    EXPECT_EQ(10, out[2].x);
}

TEST(LayeredFillTest, StylesTurnTheScanLines)
{
    C3DFillArray fill(1, 0.5);
    fill.SetMinKnifeWidth(2);
    C3DDPoint a(0, 0, 1), b(10, 0, 1), c(0, 10, 2), d(10, 10, 2);
    fill.Add3DLine(a, b);
    fill.Add3DLine(c, d);
    C3DDPointArray out;
    CWordArray marks;
    fill.GetFillPath(out, marks);
    ASSERT_GT(out.GetSize(), 2);
    // Style 1: the pieces run along the page's y axis.
    EXPECT_NEAR(out[0].x, out[1].x, 1e-9);
    EXPECT_NEAR(10, std::fabs(out[1].y - out[0].y), 1e-9);
}

TEST(LayeredFillTest, NarrowPiecesEmptySetsAndMissingWidths)
{
    // Crossings 3 apart with a knife of width 2 are closer than twice it.
    C3DFillArray narrow(0, 0.5);
    narrow.SetMinKnifeWidth(2);
    C3DDPoint a(0, 0, 1), b(0, 10, 1), c(3, 0, 1), d(3, 10, 1);
    narrow.Add3DLine(a, b);
    narrow.Add3DLine(c, d);
    C3DDPointArray out;
    CWordArray marks;
    narrow.GetFillPath(out, marks);
    EXPECT_EQ(0, out.GetSize());
    C3DFillArray empty(0, 0.5);
    empty.SetMinKnifeWidth(1);
    EXPECT_EQ(0, empty.GetFillPath(out, marks));
    // No width given: the scan lines would never advance.
    C3DFillArray unset;
    AddSquareSides(unset);
    EXPECT_EQ(0, unset.GetFillPath(out, marks));
    EXPECT_EQ(0, marks.GetSize());
    // A copy fills alike.
    C3DFillArray original(0, 0.5);
    original.SetMinKnifeWidth(2);
    AddSquareSides(original);
    C3DFillArray copy;
    copy = original;
    C3DDPointArray a1, a2;
    CWordArray m1, m2;
    original.GetFillPath(a1, m1);
    copy.GetFillPath(a2, m2);
    EXPECT_EQ(a1.GetSize(), a2.GetSize());
}

} // namespace layeredfilltest
