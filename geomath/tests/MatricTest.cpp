/*
 * Checks the matrix class first (storage, arithmetic, inversion, the identity test) and then the
 * factory functions that build transforms. Points are row vectors multiplied from the left, so in
 * a product of matrices the left factor acts first. The expected arrays are listed row by row, and
 * the two Expect helpers compare within a tolerance.
 */
#include <geomath/Matric.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace matrictest {

void ExpectPoint(const CDPoint& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

// Taking the array by reference to exactly nine doubles lets the compiler reject a list of another
// size. Element (i, j) is want[i * 3 + j], and a failure prints the pair.
void ExpectMatrix(const CMatric& m, const double (&want)[9], double tol = 1e-12)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.GetData(i, j), want[i * 3 + j], tol) << i << "," << j;
}

TEST(CMatric, StoreAndBoundedAccess)
{
    CMatric m;
    EXPECT_EQ(m.GetDimision(), 3);
    EXPECT_EQ(m.IsNormal(), 1);
    // Index 3 is out of range for order 3: reading gives 0 and writing does nothing. The identity
    // check afterwards also shows that (0, 3) did not spill into (1, 0), the next element in row
    // order.
    EXPECT_EQ(m.GetData(3, 0), 0.0);
    m.SetData(0, 3, 7);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ExpectMatrix(m, identity);

    const double v[4] = {1, 2, 3, 4};
    CMatric two(v, 2);
    EXPECT_EQ(two.GetData(1, 0), 3.0);
    EXPECT_EQ(two.GetData(2, 2), 0.0);
    // A new order reads the same doubles with the new row length.
    two.SetDimision(3);
    // With rows of three, (1, 0) is the fourth double, 4; with rows of two it was the third, 3.
    EXPECT_EQ(two.GetData(1, 0), 4.0);
}

TEST(CMatric, ArithmeticFollowsTheArgumentsOrder)
{
    const double a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    const double b[9] = {2, 0, 1, 1, 3, 0, 0, 1, 1};
    const CMatric A(a, 3), B(b, 3);
    const double product[9] = {4, 9, 4, 13, 21, 10, 22, 34, 17};
    ExpectMatrix(A * B, product);
    CMatric C(A);
    // The in-place form must yield A * B, not B * A: the top left element is 1*2 + 2*1 + 3*0 = 4,
    // while the other order gives 9.
    C *= B;
    ExpectMatrix(C, product);

    const double diff[9] = {-1, 2, 2, 3, 2, 6, 7, 7, 9};
    ExpectMatrix(A - B, diff);
    C = A;
    C -= B;
    ExpectMatrix(C, diff);
    const double twice[9] = {2, 4, 6, 8, 10, 12, 14, 16, 20};
    ExpectMatrix(A * 2.0, twice);

    // A sum with a matrix of order 2 has order 2.
    const CMatric S = A + CMatric(2);
    EXPECT_EQ(S.GetDimision(), 2);
    // Elements are matched by row and column, not by storage position: A's 5 at (1, 1) plus 1 from
    // the order 2 identity.
    EXPECT_EQ(S.GetData(1, 1), 6.0);
    EXPECT_EQ(S.GetData(2, 2), 0.0);
}

TEST(CMatric, ReverseInvertsOrRefuses)
{
    const double diag[9] = {2, 0, 0, 0, 4, 0, 0, 0, 1};
    CMatric d(diag, 3);
    EXPECT_EQ(d.Reverse(), 1);
    const double inv[9] = {0.5, 0, 0, 0, 0.25, 0, 0, 0, 1};
    ExpectMatrix(d, inv);

    // The first column is all zero, so no inverse exists. Reverse returns 0 and must leave the
    // matrix as it was.
    const double singular[9] = {0, 1, 2, 0, 3, 4, 0, 5, 6};
    CMatric s(singular, 3);
    EXPECT_EQ(s.Reverse(), 0);
    ExpectMatrix(s, singular);

    // This matrix has a zero in the first diagonal place yet is its own inverse, so elimination
    // without exchanging rows would fail on it.
    const double swap[9] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
    CMatric w(swap, 3);
    EXPECT_EQ(w.Reverse(), 1);
    ExpectMatrix(w, swap);

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int n = 0; n < 50; ++n) {
        double v[9];
        for (double& x : v)
            x = u(rng);
        const CMatric m(v, 3);
        CMatric r(m);
        if (!r.Reverse())
            continue;
        // Reverse overwrites its object, so the untouched m is needed for the product.
        const CMatric id = m * r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(id.GetData(i, j), i == j ? 1.0 : 0.0, 1e-9);
    }
}

TEST(CMatric, IsNormalBoundary)
{
    CMatric m;
    // The tolerance includes its limit: 0.00001 off the identity still passes, 0.000011 does not.
    m.SetData(0, 1, 0.00001);
    EXPECT_EQ(m.IsNormal(), 1);
    m.SetData(0, 1, 0.000011);
    EXPECT_EQ(m.IsNormal(), 0);
}

TEST(MatricFactories, MapPointsAsRowVectors)
{
    // The matrix with a positive angle turns clockwise, taking (1, 0) to (0, -1), while GetRotate
    // with the same angle turns counterclockwise. The angle is cut off about 3e-8 short of a
    // quarter turn, hence the tolerance of 1e-7.
    ExpectPoint(CDPoint(1, 0) * GetBaseRotateMatric(1.5707963), 0, -1, 1e-7);
    ExpectPoint(CDPoint(1, 0).GetRotate(1.5707963), 0, 1, 1e-7);

    for (double a : {0.3, 1.0, 2.5, -4.0}) {
        const CDPoint p = CDPoint(3, 4) * GetRotateMatric(1, 1, a);
        EXPECT_NEAR((p - CDPoint(1, 1)).GetLength(), std::sqrt(13.0), 1e-12);
        ExpectPoint(CDPoint(1, 1) * GetRotateMatric(CDPoint(1, 1), a), 1, 1, 1e-12);
    }

    ExpectPoint(CDPoint(2, 0) * GetMirrorMatric(CDPoint(0, 0), CDPoint(1, 1)), 0, 2);
    // Two equal points give no mirror direction; the result is a flip about the horizontal through
    // them, 2*3 - 5 = 1.
    ExpectPoint(CDPoint(2, 5) * GetMirrorMatric(CDPoint(1, 3), CDPoint(1, 3)), 2, 1);
    ExpectPoint(CDPoint(2, 5) * GetMirrorXAxleMatric(), 2, -5);
    ExpectPoint(CDPoint(2, 5) * GetMirrorYAxleMatric(), -2, 5);

    // Offset first gives (1 + 5) * 2 = 12; stretch first, in the next check, gives 1 * 2 + 5 = 7.
    ExpectPoint(CDPoint(1, 0) * (GetOffsetMatric(5, 0) * GetBaseStretchMatric(2, 2)), 12, 0);
    ExpectPoint(CDPoint(1, 0) * (GetBaseStretchMatric(2, 2) * GetOffsetMatric(CDPoint(5, 0))), 7, 0);
    ExpectPoint(CDPoint(3, 3) * GetStretchMatric(CDPoint(1, 1), 2, 3), 5, 7);

    // x gains 0.5 * y and y gains 0.25 * x, both from the old values: 2 + 1.5 and 3 + 0.5.
    ExpectPoint(CDPoint(2, 3) * GetBaseKrewMatric(0.5, 0.25), 3.5, 3.5);
    ExpectPoint(CDPoint(1, 1) * GetKrewmatric(CDPoint(1, 1), 0.5, 0.25), 1, 1);
    // About (1, 1) the offsets (2, 4) become (4, 4.5), and adding the centre back gives (5, 5.5).
    ExpectPoint(CDPoint(3, 5) * GetKrewmatric(CDPoint(1, 1), 0.5, 0.25), 5, 5.5);
}

} // namespace matrictest
