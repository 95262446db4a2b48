/*
 * Checks the arithmetic, rotation, angle and comparison rules of CDPoint, CDVector and C3DDPoint,
 * with the weight on zero operands and on values close to a tolerance near 0.00001. Expected
 * values are worked by hand or come from the standard sine, cosine and square root. Where an
 * operand is refused, the tests pin down what comes back and that an output argument keeps its old
 * content. Exact comparisons stand where a result must be snapped or copied, near ones where
 * rounding may enter.
 */
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <geomath/Matric.h>

#include <gtest/gtest.h>

#include <cmath>

namespace dpointtest {

void ExpectPoint(const CDPoint& p, double x, double y, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

TEST(CDPoint, RecordLayoutsAreInterchangeable)
{
    CDPoint p(1.5, -2.5);
    const tagDPOINT& rec = p;
    EXPECT_EQ(rec.x, 1.5);
    EXPECT_EQ(rec.y, -2.5);
    CDSize s(p);
    EXPECT_EQ(s.cx, 1.5);
    EXPECT_EQ(CDPoint(s).y, -2.5);
    tagPOINT ip = {3, -4};
    ExpectPoint(CDPoint(ip), 3, -4);
}

TEST(CDPoint, DivisionGuardsAreOnMagnitudeAndSquaredMagnitude)
{
    // A divisor of 0.000001 makes operator/ hand back the point undivided, while operator/=
    // carries the division out: 1 / 0.000001 = 1e6. The wider 1e-6 tolerance allows for rounding
    // at that size.
    ExpectPoint(CDPoint(1, 2) / 0.000001, 1, 2);
    CDPoint inPlace(1, 2);
    inPlace /= 0.000001;
    ExpectPoint(inPlace, 1e6, 2e6, 1e-6);

    const tagDPOINT i = {0, 1};
    ExpectPoint(CDPoint(3, 4) * i, -4, 3);
    ExpectPoint(CDPoint(-4, 3) / i, 3, 4);
    CDPoint q(-4, 3);
    q /= i;
    ExpectPoint(q, 3, 4);

    // |d| = 0.0014 passes a magnitude guard but u^2 + v^2 = 2e-6 does not.
    const tagDPOINT tiny = {0.001, 0.001};
    ExpectPoint(CDPoint(3, 4) / tiny, 3, 4);
    CDPoint r(3, 4);
    r /= tiny;
    ExpectPoint(r, 3, 4);

    // General complex quotient: (1 + 2i) / (3 - i) = 0.1 + 0.7i.
    const tagDPOINT d = {3, -1};
    ExpectPoint(CDPoint(1, 2) / d, 0.1, 0.7);
}

TEST(CDPoint, RotateIsExactAtQuarterTurns)
{
    struct Case {
        double a;
        double x, y;
    } cases[] = {
        {1.5708, 0, 1},  {-1.5708, 0, -1}, {3.14159265, -1, 0}, {4.712388975, 0, -1},
        {0.000009, 1, 0}, {6.2831853, 1, 0},
    };
    for (const Case& c : cases) {
        // The comparison is exact on purpose: the cosine of 1.5708 is about -3.7e-6, so a plain
        // sine and cosine formula would miss the expected 0. Angles this close to a quarter turn
        // have to be snapped to it.
        const CDPoint r = CDPoint(1, 0).GetRotate(c.a);
        EXPECT_EQ(r.x, c.x) << c.a;
        EXPECT_EQ(r.y, c.y) << c.a;
    }
    // Outside the special list the general formula runs.
    ExpectPoint(CDPoint(1, 0).GetRotate(-3.14159265), std::cos(-3.14159265), std::sin(-3.14159265));
    ExpectPoint(CDPoint(2, 1).GetRotate(0.5), 2 * std::cos(0.5) - std::sin(0.5), 2 * std::sin(0.5) + std::cos(0.5));
}

TEST(CDPoint, AnglesAndComparisons)
{
    EXPECT_EQ(CDPoint(0, 0.000001).GetAngle(), 0.0);
    // The expected number is 6.2831853 - pi / 2, not 3 pi / 2 = 4.71238898038469. They differ by
    // 7e-9, which EXPECT_DOUBLE_EQ tells apart.
    EXPECT_DOUBLE_EQ(CDPoint(0, -1).GetAngle(), 4.712388973205104);
    const double tinyNeg = CDPoint(1, -0.000000001).GetAngle();
    EXPECT_LT(tinyNeg, 0.0);
    EXPECT_GT(tinyNeg, -0.00001);
    EXPECT_DOUBLE_EQ(CDPoint(0, -1).GetIncludeAngle(CDPoint(0, 1)), 3.1415926464102073);
    EXPECT_NEAR(CDPoint(0, 1).GetIncludeAngle(CDPoint(1, 0)), 1.5707963267948966, 1e-15);
    EXPECT_DOUBLE_EQ(CDPoint(3, 4).GetLength(), 5.0);

    const CDPoint a(0, 0), b(0.000009, 0.000009);
    EXPECT_EQ(a == b, 1);
    EXPECT_EQ(a != b, 0);
    EXPECT_EQ(a != static_cast<const tagDPOINT&>(b), 1);

    const tagDPOINT down = {1, -1}, up = {0, 1};
    EXPECT_EQ(CDPoint(1, 1).IsSameDirection(down), 1);
    EXPECT_EQ(CDPoint(1, 0).IsSameDirection(up), 0);
}

TEST(CDPoint, MatrixOfOrderTwoNeverMoves)
{
    CMatric m(2);
    m.SetData(0, 0, 2);
    m.SetData(2, 0, 100); // outside the order: ignored
    ExpectPoint(CDPoint(1, 1) * m, 2, 1);
    CDPoint p(1, 1);
    p *= GetOffsetMatric(5, -5);
    ExpectPoint(p, 6, -4);
}

TEST(CDPoint, MovesRectanglesThroughPointers)
{
    const CDRect r(0.0, 0.0, 2.0, 3.0);
    const CDRect plus = CDPoint(1, 1) + &r;
    const CDRect minus = CDPoint(1, 1) - &r;
    EXPECT_EQ(plus, CDRect(1.0, 1.0, 3.0, 4.0));
    EXPECT_EQ(minus, CDRect(-1.0, -1.0, 1.0, 2.0));
}

TEST(CDVector, AnglesAndDegenerateVectors)
{
    const CDVector up(0, 1), right(1, 0), zero;
    // The angle runs counter-clockwise from the argument to the receiver: right to up is a quarter
    // turn, up to right three quarters. GetInternalAngle reports that second turn as a negative
    // quarter, GetMinAngle as a positive one.
    EXPECT_NEAR(up.GetCounterClockWiseAngle(right), 1.5707963267948966, 1e-12);
    EXPECT_NEAR(right.GetCounterClockWiseAngle(up), 4.71238898038469, 1e-7);
    EXPECT_NEAR(up.GetInternalAngle(right), 1.5707963267948966, 1e-12);
    EXPECT_NEAR(right.GetInternalAngle(up), -1.5707963267948966, 1e-12);
    EXPECT_NEAR(right.GetMinAngle(up), 1.5707963267948966, 1e-7);
    EXPECT_EQ(CDVector(-1, 0).GetCounterClockWiseAngle(right), 3.14159265);
    EXPECT_EQ(right.GetCounterClockWiseAngle(CDVector(2, 0)), 0.0);
    EXPECT_NEAR(CDVector(1, 1).GetCosCounterClockWiseAngle(right), std::sqrt(0.5), 1e-12);

    // A zero vector gives 0.00001 in place of an angle or cosine, a value that a real pair could
    // also produce.
    EXPECT_EQ(zero.GetCounterClockWiseAngle(right), 0.00001);
    EXPECT_EQ(right.GetMinAngle(zero), 0.00001);
    EXPECT_EQ(zero.GetInternalAngle(up), 0.00001);
    EXPECT_EQ(zero.GetCosCounterClockWiseAngle(up), 0.00001);

    CDVector z;
    EXPECT_EQ(z.Normalize(), 0);
    EXPECT_EQ(z.IsNull(), 1);
    // The (7, 7) shows whether a refused call writes to its output. A successful one turns the
    // receiver a quarter counter-clockwise and keeps its length.
    CDVector out(7, 7);
    EXPECT_EQ(CDVector(0, 0.000001).GetVerticalVector(out), 0);
    EXPECT_EQ(out, CDVector(7, 7));
    EXPECT_EQ(CDVector(2, 3).GetVerticalVector(out), 1);
    EXPECT_EQ(out, CDVector(-3, 2));

    CDVector n(3, 4);
    EXPECT_EQ(n.Normalize(), 1);
    EXPECT_NEAR(n.x, 0.6, 1e-15);
    EXPECT_NEAR(n.y, 0.8, 1e-15);
}

TEST(CDVector, HalfAngleRotationAndSide)
{
    CDVector h(9, 9);
    // Both arguments are scaled to unit length before they are added, so the lengths 2 and 5 drop
    // out: (1, 0) + (0, 1) = (1, 1). The sum is not normalised.
    EXPECT_EQ(h.GetHalfAngleVector(CDVector(2, 0), CDVector(0, 5)), 1);
    EXPECT_EQ(h, CDVector(1, 1));
    EXPECT_EQ(h.GetHalfAngleVector(CDVector(), CDVector(0, 5)), 0);
    EXPECT_EQ(h, CDVector(1, 1));

    const CDVector r = CDVector(1, 0).GetRotateVector(0.3);
    EXPECT_NEAR(r.x, std::cos(0.3), 1e-15);
    EXPECT_NEAR(r.y, std::sin(0.3), 1e-15);

    long side = 0;
    // side becomes 1 for a vector to the right of the receiver and -1 for one to its left.
    EXPECT_EQ(CDVector(1, 0).GetNormalDirection(CDVector(0, -1), side), 1);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(CDVector(1, 0).GetNormalDirection(CDVector(0, 1), side), 1);
    EXPECT_EQ(side, -1);
    side = 5;
    EXPECT_EQ(CDVector().GetNormalDirection(CDVector(0, 1), side), 0);
    EXPECT_EQ(side, 5);
}

TEST(C3DDPoint, ArithmeticAndTurn)
{
    C3DDPoint p(1, 2, 2);
    EXPECT_DOUBLE_EQ(p.GetLength(), 3.0);
    EXPECT_EQ(p / 0.000001, p);
    EXPECT_EQ((p - C3DDPoint(1, 1, 1)) * 2, C3DDPoint(0, 2, 2));
    EXPECT_NE(p, C3DDPoint(1, 2, 2.00002));

    // c and s need not be normalised: (0, 3) is a quarter turn.
    const C3DDPoint t = C3DDPoint(1, 0, 7).GetRotate(0, 3);
    EXPECT_NEAR(t.x, 0, 1e-15);
    EXPECT_NEAR(t.y, 1, 1e-15);
    EXPECT_EQ(t.z, 7);
}

} // namespace dpointtest
