/*
 * Checks CRect, CPoint and CSize arithmetic; several steps work on the rectangle left by the step
 * before.
 */
#include <classlib/Types.h>

#include <gtest/gtest.h>

TEST(RectArithmetic, NormalizeIntersectUnion)
{
    CRect r(10, 20, 0, 5);
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(0, 5, 10, 20));
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 15);
    // (5 + 20) / 2 is 12.5, cut to 12.
    EXPECT_EQ(r.CenterPoint(), CPoint(5, 12));
    EXPECT_EQ(r.TopLeft(), CPoint(0, 5));
    // BottomRight gives a reference, so assigning to it changes the rectangle.
    r.BottomRight() = CPoint(4, 9);
    EXPECT_EQ(r, CRect(0, 5, 4, 9));

    CRect both;
    EXPECT_TRUE(both.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(both, CRect(5, 5, 10, 10));
    EXPECT_FALSE(both.IntersectRect(CRect(0, 0, 1, 1), CRect(2, 2, 3, 3)));
    EXPECT_TRUE(both.IsRectEmpty());
    // The gap between the two squares is covered too.
    both.UnionRect(CRect(0, 0, 1, 1), CRect(2, 2, 3, 3));
    EXPECT_EQ(both, CRect(0, 0, 3, 3));

    both.InflateRect(1, 2);
    EXPECT_EQ(both, CRect(-1, -2, 4, 5));
    both.OffsetRect(CPoint(1, 2));
    EXPECT_EQ(both, CRect(0, 0, 5, 7));
    EXPECT_TRUE(both.PtInRect(CPoint(0, 0)));
    // The right edge, x = 5, lies outside.
    EXPECT_FALSE(both.PtInRect(CPoint(5, 3)));
    EXPECT_EQ(CPoint(7, 9) - CPoint(2, 4), CSize(5, 5));
    EXPECT_EQ(CPoint(1, 1) + CSize(2, 3), CPoint(3, 4));
}
