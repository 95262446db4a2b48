/*
 * Checks CDRect as a plain holder of four doubles whose sides may be stored in reverse order until
 * something normalises them. The tests cover construction, containment, intersection and union,
 * moving, rotation, comparison and conversion to integers. ExpectRect compares field by field, so
 * a result with swapped or collapsed sides is seen as it is.
 */
#include <geomath/DRect.h>
#include <geomath/Matric.h>

#include <gtest/gtest.h>

#include <cstddef>

namespace {

void ExpectRect(const CDRect& r, double l, double t, double rt, double b, double tol = 1e-12)
{
    EXPECT_NEAR(r.left, l, tol);
    EXPECT_NEAR(r.top, t, tol);
    EXPECT_NEAR(r.right, rt, tol);
    EXPECT_NEAR(r.bottom, b, tol);
}

} // namespace

TEST(CDRect, MemoryOrderIsLeftRightTopBottom)
{
    // Brace initialisation of a tagDRECT follows this order, whereas the four-number constructor
    // of CDRect takes left, top, right, bottom.
    EXPECT_EQ(offsetof(tagDRECT, left), 0u);
    EXPECT_EQ(offsetof(tagDRECT, right), 8u);
    EXPECT_EQ(offsetof(tagDRECT, top), 16u);
    EXPECT_EQ(offsetof(tagDRECT, bottom), 24u);
}

TEST(CDRect, ConstructionNormalisesOnlyFromPoints)
{
    ExpectRect(CDRect(CDPoint(5, 1), CDPoint(2, 4)), 2, 1, 5, 4);
    const CDRect raw(5.0, 1.0, 2.0, 4.0);
    ExpectRect(raw, 5, 1, 2, 4);
    // The sides stay reversed, yet Width gives the distance between them: |2 - 5| = 3.
    EXPECT_EQ(raw.Width(), 3.0);
    tagSIZE s = {3, -2};
    ExpectRect(CDRect(CDPoint(1, 1), s), 1, 1, 4, -1);

    CDRect e(1.0, 2.0, 5.0, 7.0);
    e.SetRectEmpty();
    // The rectangle collapses onto its own left top corner instead of the origin, which is why it
    // is empty but not null.
    ExpectRect(e, 1, 2, 1, 2);
    EXPECT_EQ(e.IsRectEmpty(), 1);
    EXPECT_EQ(e.IsRectNull(), 0);

    ExpectRect(CDRect().GetBoundaryRect(CDPoint(3, 0), CDPoint(1, 2)), 0, -1, 4, 3);
}

TEST(CDRect, ContainmentTestsAllowTheTolerance)
{
    const CDRect r(0.0, 0.0, 10.0, 5.0);
    struct Case {
        double x, y;
        int in;
    } cases[] = {
        {10.000009, 3, 1}, {10.00002, 3, 0}, {-0.000009, 0, 1}, {5, -0.00002, 0}, {5, 5.000009, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.PtInRect(c.x, c.y), c.in) << c.x << "," << c.y;
    tagPOINT ip = {10, 5};
    EXPECT_EQ(r.PtInRect(ip), 1);

    const CDRect inner(0.000005, 1.0, 10.000005, 4.0);
    EXPECT_EQ(inner.IsInside(&r), 1);
    EXPECT_EQ(CDRect(0.0, 0.0, 10.0001, 1.0).IsInside(&r), 0);
    EXPECT_EQ(r.IsIntersect(CDRect(10.000005, 0.0, 20.0, 5.0)), 1);
    EXPECT_EQ(r.IsIntersect(CDRect(10.0001, 0.0, 20.0, 5.0)), 0);
}

TEST(CDRect, IntersectCountsTouchingAndKeepsReceiverOnFailure)
{
    CDRect r;
    EXPECT_EQ(r.IntersectRect(CDRect(0, 0, 10, 10), CDRect(10, 0, 20, 10)), 1);
    // Touching edges count as an intersection, here one of zero width at x = 10.
    ExpectRect(r, 10, 0, 10, 10);

    CDRect keep(1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(keep.IntersectRect(CDRect(0, 0, 10, 10), CDRect(10.001, 0.0, 20.0, 10.0)), 0);
    ExpectRect(keep, 1, 2, 3, 4);

    // Arguments are normalised before the test.
    EXPECT_EQ(r.IntersectRect(CDRect(10, 10, 0, 0), CDRect(5, 5, 20, 20)), 1);
    ExpectRect(r, 5, 5, 10, 10);

    CDRect a(0, 0, 10, 10);
    a &= CDRect(2, 3, 20, 4);
    ExpectRect(a, 2, 3, 10, 4);
    CDRect b(0.0, 1.0, 10.0, 5.0);
    b &= CDRect(20, 20, 30, 30);
    // Unlike a failed IntersectRect, &= with a disjoint rectangle changes the receiver: it shrinks
    // to zero size at its right edge and top.
    ExpectRect(b, 10, 1, 10, 1);
}

TEST(CDRect, UnionTakesZeroRectanglesAsReal)
{
    CDRect r(7, 7, 8, 8);
    EXPECT_EQ(r.UnionRect(CDRect(), CDRect()), 0);
    EXPECT_EQ(r.UnionRect(CDRect(1, 1, 2, 2), CDRect(-3, 0, 0, 5)), 1);
    ExpectRect(r, -3, 0, 2, 5);

    CDRect z;
    z |= CDRect(5, 5, 6, 6);
    // The default rectangle takes part as a point at the origin, so the union reaches back to (0,
    // 0).
    ExpectRect(z, 0, 0, 6, 6);

    CDRect s(1, 2, 3, 4);
    EXPECT_EQ(s.SubtractRect(CDRect(0, 0, 10, 10), CDRect(1, 1, 2, 2)), 1);
    ExpectRect(s, 1, 2, 3, 4);
}

TEST(CDRect, MovesGrowsAndNormalises)
{
    CDRect r(1, 2, 3, 4);
    r.InflateRect(1.0, -0.5);
    ExpectRect(r, 0, 2.5, 4, 3.5);
    r.OffsetRect(CDSize(1.0, 1.0));
    r += CDPoint(1, 0);
    r -= CDPoint(0, 2);
    ExpectRect(r, 2, 1.5, 6, 2.5);
    ExpectRect(r + CDPoint(1, 1), 3, 2.5, 7, 3.5);
    ExpectRect(r - CDPoint(1, 1), 1, 0.5, 5, 1.5);

    CDRect n(5.0, 4.0, 1.0, 2.0);
    n.NormalizeRect();
    ExpectRect(n, 1, 2, 5, 4);
    EXPECT_EQ(n.Size(), CDSize(4.0, 2.0));
}

TEST(CDRect, RotationAndMatrixGiveBoundingBoxes)
{
    CDRect r(0, 0, 4, 2);
    // Angles are in tenths of a degree, so 900 is a quarter turn.
    r.RotateRect(900, CDPoint(2, 1));
    EXPECT_NEAR(r.Width(), 2, 1e-7);
    EXPECT_NEAR(r.Height(), 4, 1e-7);
    ExpectRect(r, 1, -1, 3, 3, 1e-7);

    // 45 degrees there and back grows a unit square to a 2 x 2 box.
    CDRect sq(-0.5, -0.5, 0.5, 0.5);
    // Each turn boxes the corners of the previous box, so the side goes from 1 to sqrt(2) to 2 and
    // the opposite turn does not undo the first.
    sq.RotateRect(450, CDPoint(0, 0));
    sq.RotateRect(-450, CDPoint(0, 0));
    EXPECT_NEAR(sq.Width(), 2, 1e-7);

    CDRect m(0, 0, 2, 1);
    // The left factor acts first: mirroring takes x from 0..2 to -2..0, then the offset gives
    // 8..10. The other order would end at -12..-10.
    m *= GetMirrorYAxleMatric() * GetOffsetMatric(10, 0);
    ExpectRect(m, 8, 0, 10, 1);
}

TEST(CDRect, EqualityUsesTolerancePerField)
{
    const CDRect a(1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(a == CDRect(1.000009, 2.0, 3.0, 3.999991), 1);
    EXPECT_EQ(a != CDRect(1.0, 2.0, 3.00002, 4.0), 1);
    EXPECT_EQ(a.EqualRect(CDRect(1.0, 2.0, 3.00002, 4.0)), 0);
}

TEST(CDRect, ToIntegerRectTruncatesTowardZero)
{
    const CRect r = CDRect(-0.7, -2.9, 2.9, 3.1).DRToIR();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, -2);
    EXPECT_EQ(r.right, 2);
    EXPECT_EQ(r.bottom, 3);
}
