/*
 * Checks the polynomial root finders, the evaluators and the small linear solvers. FromRoots
 * builds coefficients from known roots, a solver gets them back, and ExpectRoots compares the two
 * lists, after Sorted where the solver's output order is not part of the check. Closed forms serve
 * up to degree 4, while degrees 5 and 6 search an interval and are judged by how steep the
 * polynomial is at each root. Several routines write into the caller's arrays, so many tests also
 * look at what is left there.
 */
#include <geomath/Solvers.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace solverstest {

// Coefficients, highest power first, of lead * prod (x - r).
std::vector<double> FromRoots(const std::vector<double>& rs, double lead = 1.0)
{
    // Each root multiplies the polynomial by (x - r) in place: {1} with root 2 becomes {1, -2},
    // and then with root 3 {1, -5, 6}.
    std::vector<double> c{lead};
    for (double r : rs) {
        c.push_back(0.0);
        // Going from the back, c[i - 1] still holds the old coefficient when it is used. A forward
        // pass would mix in updated ones.
        for (size_t i = c.size() - 1; i > 0; --i)
            c[i] -= r * c[i - 1];
    }
    return c;
}

std::vector<double> Sorted(const double* v, int n)
{
    std::vector<double> s(v, v + n);
    std::sort(s.begin(), s.end());
    return s;
}

void ExpectRoots(const std::vector<double>& got, const std::vector<double>& want, double tol)
{
    // A wrong count ends this helper before the loop can index past the shorter list. The calling
    // test itself carries on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << "root " << i;
}

// Marks result slots before a call, so that a slot the solver did not write, or should not have
// written, can be recognised.
const double kSentinel = 12345.0;

TEST(Quadratic, ClosedFormCases)
{
    // The root with +sqrt(d) comes first, divided by 2a with its sign: for -2x^2 + 8, d = 64 and 8
    // / -4 = -2 precedes 2. A double root is listed once.
    struct Case {
        double a, b, c;
        std::vector<double> roots; // in the solver's order
    } cases[] = {
        {1, -2, 1, {1}},
        // A small leading coefficient still has its far root, and the near
        // one keeps its digits.
        {0.000001, 1, -1, {0.999999000002, -1000000.999999}},
        {0.001, 1000, 1, {-0.001000000001, -999999.998999999999}},
        {1, 0, 1, {}},
        {0, 0, 5, {}},
        {1, -3, 2, {2, 1}},
        {-2, 0, 8, {-2, 2}},
    };
    for (const Case& c : cases) {
        double r[2] = {kSentinel, kSentinel};
        const int n = GetRealAnswerOfTwoTimeEquation(c.a, c.b, c.c, r);
        ASSERT_EQ(n, static_cast<int>(c.roots.size())) << c.a << " " << c.b << " " << c.c;
        // The tolerance is relative for large roots: about 1e-6 for the one near -1000001, but
        // 1e-12 for those up to 1.
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(r[i], c.roots[i], 1e-12 * std::max(1.0, std::fabs(c.roots[i])));
    }
}

TEST(Cubic, ClosedFormCasesInSolverOrder)
{
    double r[3];
    // This overload assumes a leading 1 and takes the other three coefficients. Here x^3 - 3x + 2
    // = (x + 2)(x - 1)^2, and the double root 1 is reported once.
    ASSERT_EQ(GetRealAnswerOfThreeTimeEquation(0, -3, 2, r), 2);
    EXPECT_NEAR(r[0], -2, 1e-12);
    EXPECT_NEAR(r[1], 1, 1e-12);

    ASSERT_EQ(GetRealAnswerOfThreeTimeEquation(0, -1, 0, r), 3);
    EXPECT_NEAR(r[0], 1, 1e-12);
    EXPECT_NEAR(r[1], -1, 1e-12);
    EXPECT_NEAR(r[2], 0, 1e-12);

    ASSERT_EQ(GetRealAnswerOfThreeTimeEquation(0, 1, 0, r), 1);
    EXPECT_NEAR(r[0], 0, 1e-12);

    // A negligible leading coefficient leaves the quadratic x^2 - 3x + 2.
    ASSERT_EQ(GetRealAnswerOfThreeTimeEquation(0.000001, 1, -3, 2, r), 2);
    EXPECT_NEAR(r[0], 2, 1e-12);
    EXPECT_NEAR(r[1], 1, 1e-12);

    // General form: 2 (x - 0.5)(x + 1.5)(x - 4).
    const std::vector<double> c = FromRoots({0.5, -1.5, 4}, 2);
    ASSERT_EQ(GetRealAnswerOfThreeTimeEquation(c[0], c[1], c[2], c[3], r), 3);
    ExpectRoots(Sorted(r, 3), {-1.5, 0.5, 4}, 1e-10);
}

TEST(Quartic, BiquadraticAndFerrari)
{
    double r[4];
    // With z = x^2 this is z^2 - 5z + 4. The larger z = 4 gives the pair -2, 2 first, then z = 1
    // gives -1, 1.
    ASSERT_EQ(GetRealAnswerOfFourTimeEquation(0, -5, 0, 4, r), 4);
    ExpectRoots(std::vector<double>(r, r + 4), {-2, 2, -1, 1}, 1e-12);
    EXPECT_EQ(GetRealAnswerOfFourTimeEquation(0, 0, 0, 1, r), 0);
    // Here z is 1 or 0, and z = 0 yields one root instead of a pair, hence three.
    ASSERT_EQ(GetRealAnswerOfFourTimeEquation(0, -1, 0, 0, r), 3);
    ExpectRoots(std::vector<double>(r, r + 3), {-1, 1, 0}, 1e-12);

    const std::vector<std::vector<double>> rootSets = {
        {1, 2, -3, 0.5}, {-0.25, 0.75, 3, -2.5}, {0.1, 0.2, 0.3, 5}, {-4, -1, 2, 3.5},
    };
    for (const auto& rs : rootSets) {
        const std::vector<double> c = FromRoots(rs);
        // FromRoots leaves c[0] at 1, which this solver takes for granted, so only the four lower
        // coefficients are passed.
        const int n = GetRealAnswerOfFourTimeEquation(c[1], c[2], c[3], c[4], r);
        std::vector<double> want(rs);
        std::sort(want.begin(), want.end());
        ExpectRoots(Sorted(r, n), want, 1e-7);
    }
    // Symmetric about x = 0.5: with z = x(x - 1) they reduce to quadratics in z.
    ASSERT_EQ(GetRealAnswerOfFourTimeEquation(-2, 3.5, -2.5, 0.25, r), 2);
    // The first quartic is z^2 + 2.5z + 0.25, so z = (-2.5 + sqrt(5.25)) / 2 = -0.104 and x = 0.5
    // +- sqrt(0.25 + z). The other z, -2.396, makes the square root imaginary and adds no real
    // roots.
    ExpectRoots(Sorted(r, 2), {0.5 - std::sqrt(0.5 * (std::sqrt(5.25) - 2)), 0.5 + std::sqrt(0.5 * (std::sqrt(5.25) - 2))}, 1e-7);
    // This one is z^2 + z + 0.16 with z = -0.2 or -0.8, and only -0.2 gives real x.
    ASSERT_EQ(GetRealAnswerOfFourTimeEquation(-2, 2, -1, 0.16, r), 2);
    ExpectRoots(Sorted(r, 2), {0.5 - std::sqrt(0.05), 0.5 + std::sqrt(0.05)}, 1e-7);
    // Two real roots and a complex pair: (x - 1)(x + 2)(x^2 + x + 3).
    const std::vector<double> q = {1, 2, 2, 1, -6};
    ASSERT_EQ(GetRealAnswerOfFourTimeEquation(q[1], q[2], q[3], q[4], r), 2);
    ExpectRoots(Sorted(r, 2), {-2, 1}, 1e-9);
}

TEST(DegreeFiveAndSix, RootsInIntervalAscending)
{
    double c5[6] = {1, 0, 0, 0, -1, 0};
    double r[6];
    ASSERT_EQ(GetAnswerofFiveEquation(c5, r, -2, 2), 3);
    ExpectRoots(std::vector<double>(r, r + 3), {-1, 0, 1}, 1e-7);
    // The same polynomial x^5 - x on a narrower interval: -1 and 0 lie outside and must not be
    // reported.
    ASSERT_EQ(GetAnswerofFiveEquation(c5, r, 0.5, 2), 1);
    EXPECT_NEAR(r[0], 1, 1e-7);

    std::mt19937 rng(11);
    // Roots drawn within 1.8 of zero stay clear of the ends of the search interval -2 to 2.
    std::uniform_real_distribution<double> u(-1.8, 1.8);
    for (int trial = 0; trial < 30; ++trial) {
        for (int degree : {5, 6}) {
            std::vector<double> rs(degree);
            for (double& x : rs)
                x = u(rng);
            std::sort(rs.begin(), rs.end());
            // Sets with two roots closer than 0.05 are skipped, since the slope there gets small
            // and the error bound below loses its grip. The continue skips this degree only, not
            // the whole trial.
            if (std::adjacent_find(rs.begin(), rs.end(), [](double a, double b) { return b - a < 0.05; }) !=
                rs.end())
                continue;
            const double lead = 0.5 + trial * 0.1;
            std::vector<double> c = FromRoots(rs, lead);
            const int n = degree == 5 ? GetAnswerofFiveEquation(c.data(), r, -2, 2)
                                      : GetAnswerofSixEquation(c.data(), r, -2, 2);
            ASSERT_EQ(n, degree);
            for (int i = 0; i < degree; ++i) {
                // Bisection stops at |f| < 1e-8 or at a width of 1e-8, whichever comes first.
                double slope = degree == 6 ? 1.0 : lead; // the degree-6 solver normalises first
                // The derivative at root i is the leading coefficient times the product of its
                // distances to the other roots.
                for (int j = 0; j < degree; ++j)
                    if (j != i)
                        slope *= rs[i] - rs[j];
                // A residual of 1e-8 moves a root by about 1e-8 / |slope|, doubled here for
                // margin, plus the width limit. A slope of 4 allows 1.5e-8.
                EXPECT_NEAR(r[i], rs[i], 2e-8 / std::fabs(slope) + 1e-8);
            }
        }
    }
}

TEST(DegreeFiveAndSix, DegenerateLeadingCoefficients)
{
    // Leading coefficient negligible: the quartic (x^2 - 1)(x^2 - 9) answers, roots outside the interval too.
    double c5[6] = {1e-9, 1, 0, -10, 0, 9};
    double r[6];
    const int n = GetAnswerofFiveEquation(c5, r, 0, 2);
    ExpectRoots(Sorted(r, n), {-3, -1, 1, 3}, 1e-9);

    // Degree 6 with a negligible lead solves the remaining degree-5 polynomial x^5 - x.
    double c6[7] = {1e-9, 1, 0, 0, 0, -1, 0};
    ASSERT_EQ(GetAnswerofSixEquation(c6, r, -2, 2), 3);
    ExpectRoots(std::vector<double>(r, r + 3), {-1, 0, 1}, 1e-7);

    // Normalisation happens in place.
    double c6b[7] = {2, 0, 0, 0, 0, 0, -2};
    ASSERT_EQ(GetAnswerofSixEquation(c6b, r, -2, 2), 2);
    EXPECT_EQ(c6b[0], 1.0);
    ExpectRoots(std::vector<double>(r, r + 2), {-1, 1}, 1e-7);
}

TEST(DegreeFiveAndSix, NeverWriteMoreRootsThanTheDegree)
{
    // Tiny values at every walk point: each point would count as a root.
    std::vector<double> c5 = FromRoots({-0.02, -0.01, 0, 0.01, 0.02});
    // The array is longer than either degree, so one root too many lands on a sentinel instead of
    // outside the array.
    double r[8];
    std::fill(r, r + 8, kSentinel);
    // Even at the ends of the interval the value is only about 2.9e-10, well under the 1e-8 limit.
    // The exact count is left open; only its upper bound matters.
    const int n5 = GetAnswerofFiveEquation(c5.data(), r, -0.021, 0.021);
    EXPECT_LE(n5, 5);
    EXPECT_EQ(r[5], kSentinel);

    std::vector<double> c6 = FromRoots({-0.03, -0.02, -0.01, 0.01, 0.02, 0.03});
    std::fill(r, r + 8, kSentinel);
    const int n6 = GetAnswerofSixEquation(c6.data(), r, -0.031, 0.031);
    EXPECT_LE(n6, 6);
    EXPECT_EQ(r[6], kSentinel);

    // x^5 has the critical point 0 twice; the root there is reported once.
    double c[6] = {1, 0, 0, 0, 0, 0};
    ASSERT_EQ(GetAnswerofFiveEquation(c, r, -1, 1), 1);
    EXPECT_EQ(r[0], 0.0);
}

TEST(Bisection, EndsWhereDoublesAreCoarserThanTheWidthTest)
{
    // Near 1.4e10 neighbouring doubles are 2e-6 apart, and x^2 - 2e20 is never below 1e-8 there.
    double c[6] = {0, 0, 0, 1, 0, -2e20};
    // Neither stop test can be met while the two ends are different doubles, so returning at all
    // is part of the check. The ends bracket the root, with x^2 - 2e20 negative at 1.4e10 and
    // positive at 1.5e10.
    const double root = GetAnswerbyTwoDivide(c, 5, 1.4e10, 1.5e10);
    EXPECT_NEAR(root, std::sqrt(2e20), 1e-5);

    double lin[6] = {0, 0, 0, 0, 2, -1};
    // Leading zeros are fine when bisection is called directly: the array stands for 2x - 1.
    EXPECT_NEAR(GetAnswerbyTwoDivide(lin, 5, 0, 3), 0.5, 1e-8);
}

TEST(Evaluation, ValuesAndNormalising)
{
    double c7[8] = {1, 0, 0, 0, 0, 0, 0, -1};
    EXPECT_EQ(GetSevenEquationValue(c7, 1), 0.0);
    EXPECT_EQ(GetSevenEquationValue(c7, 2), 127.0);
    double c12[13] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3};
    EXPECT_EQ(GetTwelveEquationValue(c12, 2), 4096.0 + 4 + 3);
    double c5[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(GetFiveEquationValue(c5, -1), -1 + 2 - 3 + 4 - 5 + 6);

    double small[3] = {0.000000001, 2, 4};
    // A leading coefficient this small must not be used as a divisor: 2 would become 2e9. The
    // array stays as it was.
    NormalCoefficient(small, 3);
    EXPECT_EQ(small[1], 2.0);
    double big[3] = {2, 4, 6};
    NormalCoefficient(big, 3);
    EXPECT_EQ(big[0], 1.0);
    EXPECT_EQ(big[1], 2.0);
    EXPECT_EQ(big[2], 3.0);

    // A negative argument needs its real cube root, whereas std::pow with a fractional exponent
    // gives NaN there.
    EXPECT_NEAR(pow_1_3(-27), -3, 1e-14);
    EXPECT_NEAR(pow_1_3(0.125), 0.5, 1e-15);
}

TEST(LinearSystems, SolveOrReportSingular)
{
    double a2[2][2] = {{2, 1}, {1, 3}};
    double b2[2] = {5, 10};
    // The solution replaces the right-hand side: 2x + y = 5 and x + 3y = 10 give b2 = {1, 3}.
    ASSERT_EQ(GetAnswerofTwoElements(a2, b2), 1);
    EXPECT_NEAR(b2[0], 1, 1e-14);
    EXPECT_NEAR(b2[1], 3, 1e-14);
    double s2[2][2] = {{1, 2}, {2, 4}};
    double t2[2] = {1, 1};
    EXPECT_EQ(GetAnswerofTwoElements(s2, t2), 0);
    // On a singular system the right-hand side must keep its value, so a caller can still use it
    // after a 0 result.
    EXPECT_EQ(t2[0], 1.0);

    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-3, 3);
    for (int trial = 0; trial < 20; ++trial) {
        double x[4], a3[3][3], a4[4][4], b3[3] = {}, b4[4] = {};
        for (double& v : x)
            v = u(rng);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // The extra 6 makes the diagonal large, which keeps random matrices away from
                // singular ones.
                a4[i][j] = u(rng) + (i == j ? 6 : 0);
                b4[i] += a4[i][j] * x[j];
                // The 3x3 system is the upper left block with its own right-hand side, because b4
                // also contains the fourth unknown's share.
                if (i < 3 && j < 3) {
                    a3[i][j] = a4[i][j];
                    b3[i] += a3[i][j] * x[j];
                }
            }
        ASSERT_EQ(GetAnswerofThreeElements(a3, b3), 1);
        ASSERT_EQ(GetAnswerofFourElements(a4, b4), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(b3[i], x[i], 1e-10);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(b4[i], x[i], 1e-10);
    }

    // The first column's only entry is in the last row.
    double p4[4][4] = {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {2, 0, 0, 0}};
    double q4[4] = {1, 2, 3, 4};
    // Elimination cannot start from the zero in the first row, so rows have to be exchanged. The
    // answers still come out by unknown: 2 * x0 = 4 puts 2 in front.
    ASSERT_EQ(GetAnswerofFourElements(p4, q4), 1);
    EXPECT_NEAR(q4[0], 2, 1e-14);
    EXPECT_NEAR(q4[1], 1, 1e-14);
    EXPECT_NEAR(q4[2], 2, 1e-14);
    EXPECT_NEAR(q4[3], 3, 1e-14);

    double s3[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 1, 1}};
    double t3[3] = {1, 2, 3};
    // The second equation is just twice the first, right-hand side included. Such a system has
    // endless solutions and is also reported as 0.
    EXPECT_EQ(GetAnswerofThreeElements(s3, t3), 0);
}

} // namespace solverstest
