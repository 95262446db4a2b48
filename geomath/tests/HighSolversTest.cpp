/*
 * Checks the polynomial solvers of degree 7 to 12 on polynomials with known roots, and the curve
 * functions on pairs of cubics whose meeting points can be worked out by hand. The solvers take
 * coefficients with the highest power first, while the curve pair and the composed polynomials
 * store the constant term first, so FromRoots feeds the former and ValueLow evaluates the latter.
 * The pair is state held by the geometry module: a test sets it through the fixture before calling
 * a function that reads it, and TearDown zeroes it for the next test.
 */
#include <geomath/HighSolvers.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Coefficients, highest power first, of prod (x - r).
std::vector<double> FromRoots(const std::vector<double>& rs)
{
    std::vector<double> c{1.0};
    for (double r : rs) {
        c.push_back(0.0);
        // Runs downwards so that c[i - 1] is still the old coefficient. Roots 1 and 2 give {1},
        // then {1, -1}, then {1, -3, 2}.
        for (size_t i = c.size() - 1; i > 0; --i)
            c[i] -= r * c[i - 1];
    }
    return c;
}

typedef int (*Solver)(double*, double*, double, double);

// Horner's scheme from the last coefficient down, constant term first: {1, 2, 3} at t = 2 goes 3,
// 8, 17.
double ValueLow(const double* c, int count, double t)
{
    double v = 0.0;
    for (int i = count - 1; i >= 0; --i)
        v = v * t + c[i];
    return v;
}

// Fixture: sets the module's curve pair and clears it again afterwards.
class SplinePair : public ::testing::Test {
protected:
    // Joins the curves into the one array the module takes, p in slots 0 to 7 and q in 8 to 15.
    // Each curve holds four x coefficients, then four y coefficients.
    void Set(const double (&p)[8], const double (&q)[8])
    {
        double all[16];
        for (int i = 0; i < 8; ++i) {
            all[i] = p[i];
            all[8 + i] = q[i];
        }
        SetSplinePairCoefs(all);
    }
    void TearDown() override
    {
        const double zero[16] = {};
        SetSplinePairCoefs(zero);
    }
};

} // namespace

TEST(HighDegree, KnownRootsOfEachDegree)
{
    const Solver solvers[] = {GetAnswerofSevenEquation, GetAnswerofEightEquation, GetAnswerofNineEquation,
                              GetAnswerofTenEquation,   GetAnswerofElevenEquation, GetAnswerofTwelveEquation};
    for (int degree = 7; degree <= 12; ++degree) {
        std::vector<double> rs;
        for (int i = 0; i < degree; ++i)
            rs.push_back(-1.5 + 3.0 * i / (degree - 1));
        std::vector<double> c = FromRoots(rs);
        double roots[12];
        const int n = solvers[degree - 7](c.data(), roots, -2, 2);
        ASSERT_EQ(n, degree) << degree;
        for (int i = 0; i < degree; ++i) {
            // Slope of the monic polynomial at this root. An error in the polynomial's value
            // shifts the root by that error over the slope, so flat roots get a wider tolerance:
            // for degree 7 the root 0 has slope -0.5625 and is allowed about 4.6e-8.
            double slope = 1.0;
            for (int j = 0; j < degree; ++j)
                if (j != i)
                    slope *= rs[i] - rs[j];
            EXPECT_NEAR(roots[i], rs[i], 2e-8 / std::fabs(slope) + 1e-8) << degree << " root " << i;
        }
    }
}

TEST(HighDegree, SevenAndDegenerateLead)
{
    // x^7 - x = x (x^6 - 1) has the real roots -1, 0 and 1, expected in ascending order.
    double c[8] = {1, 0, 0, 0, 0, 0, -1, 0};
    double r[8];
    ASSERT_EQ(GetAnswerofSevenEquation(c, r, -2, 2), 3);
    EXPECT_NEAR(r[0], -1, 1e-7);
    EXPECT_NEAR(r[1], 0, 1e-7);
    EXPECT_NEAR(r[2], 1, 1e-7);

    // The remaining degree-6 polynomial x^6 - 1 answers.
    double d[8] = {1e-9, 1, 0, 0, 0, 0, 0, -1};
    ASSERT_EQ(GetAnswerofSevenEquation(d, r, -2, 2), 2);
    EXPECT_NEAR(r[0], -1, 1e-7);
    EXPECT_NEAR(r[1], 1, 1e-7);

    // Tiny values at every walk point never yield more roots than the degree.
    std::vector<double> tiny = FromRoots({-0.004, -0.003, -0.002, -0.001, 0.001, 0.002, 0.003, 0.004, 0});
    double roots[12];
    for (double& x : roots)
        x = 777;
    EXPECT_LE(GetAnswerofNineEquation(tiny.data(), roots, -0.0041, 0.0041), 9);
    // Nine roots fill slots 0 to 8 at most, so slot 9 must still hold the filler.
    EXPECT_EQ(roots[9], 777);
}

TEST(HighDegree, SmallHelpers)
{
    double src[3] = {1, 2, 3}, dst[3];
    inverseArray(src, dst, 3);
    EXPECT_EQ(dst[0], 3);
    EXPECT_EQ(dst[2], 1);
    // Equal values: the first argument comes back.
    EXPECT_FALSE(std::signbit(MinTwo(0.0, -0.0)));
    // The two zeros compare equal, so the sign bit is what tells which argument was returned.
    EXPECT_TRUE(std::signbit(MaxTwo(-0.0, 0.0)));
    EXPECT_EQ(MinTwo(3, 2), 2);
    EXPECT_EQ(MaxTwo(3, 2), 3);
}

TEST_F(SplinePair, ZeroStateFindsNothing)
{
    double params[3];
    EXPECT_EQ(InParaFirstSpline(1, 2, params), 0);
    CArray<CDPoint, CDPoint> pts;
    pts.Add(CDPoint(9, 9));
    // The one point counted is the one put in beforehand.
    EXPECT_EQ(SplineLineInterPoints(pts), 1);
}

TEST_F(SplinePair, CompositionsMatchDirectEvaluation)
{
    const double p[8] = {1, 2, -1, 0.5, 0, 1, 3, -2};
    const double q[8] = {-1, 0.5, 2, 1, 2, -3, 0.5, 1};
    Set(p, q);
    const double a = 0.3, b = -0.7, c = 0.2, d = 1.1, e = 0.4, f = -0.6;
    // A cubic put into a cubic has degree 9, hence ten coefficients. The form with a quotient is
    // multiplied by the cube of its cubic denominator, which gives 9 + 3 = 12 and thirteen
    // coefficients.
    double nine[10], nineT[10], twelve[13];
    GetNineOrderCoefs(nine, a, b, c);
    GetNineOrderCoefsT(nineT, a, b, c);
    GetTwelveOrderCoefs(twelve, a, b, c, d, e, f);
    for (double t : {-1.0, -0.3, 0.4, 1.7}) {
        const double xq = ValueLow(q, 4, t), yq = ValueLow(q + 4, 4, t);
        const double xp = ValueLow(p, 4, t), yp = ValueLow(p + 4, 4, t);
        const double u = a * xq + b * yq + c;
        EXPECT_NEAR(ValueLow(nine, 10, t), ValueLow(p, 4, u) - xq, 1e-9);
        // The T form swaps the roles: p supplies the inner cubic and q the outer one.
        const double uT = a * xp + b * yp + c;
        EXPECT_NEAR(ValueLow(nineT, 10, t), ValueLow(q, 4, uT) - xp, 1e-9);
        const double w = a * xq + b * yq + c, v = d * xq + e * yq + f;
        EXPECT_NEAR(ValueLow(twelve, 13, t), v * v * v * (xq - ValueLow(p, 4, w / v)), 1e-8 * (1 + std::fabs(v * v * v)));
    }
}

TEST_F(SplinePair, ParametersAndMeetingPoints)
{
    // P(t) = (t, t^2); Q(s) = (s, s^3).
    const double p[8] = {0, 1, 0, 0, 0, 0, 1, 0};
    const double q[8] = {0, 1, 0, 0, 0, 0, 0, 1};
    Set(p, q);
    double params[3];
    ASSERT_EQ(InParaFirstSpline(0.5, 0.25, params), 1);
    EXPECT_NEAR(params[0], 0.5, 1e-9);

    // t^3 = t^2 on [0, 1]: the curves meet at t = 0 and t = 1.
    CArray<CDPoint, CDPoint> pts;
    ASSERT_EQ(SplineLineInterPoints(pts), 2);
    EXPECT_NEAR(std::min(pts[0].x, pts[1].x), 0, 1e-6);
    EXPECT_NEAR(std::max(pts[0].x, pts[1].x), 1, 1e-6);

    // P the horizontal segment y = 0.5 from x = 0 to 1 meets Q where s^3 = 0.5.
    const double flat[8] = {0, 1, 0, 0, 0.5, 0, 0, 0};
    Set(flat, q);
    // The count includes points already in the array, so it is emptied before the next pair.
    pts.RemoveAll();
    ASSERT_EQ(SplineLineInterPoints(pts), 1);
    EXPECT_NEAR(pts[0].x, std::cbrt(0.5), 1e-7);
    EXPECT_NEAR(pts[0].y, 0.5, 1e-12);

    // Q straight from (0, 1) to (1, 0): P(t) = (t, t^2) meets it at t^2 + t - 1 = 0.
    const double line[8] = {0, 1, 0, 0, 1, -1, 0, 0};
    Set(p, line);
    pts.RemoveAll();
    // Of the roots 0.618 and -1.618 only the first lies on the curve's range 0 to 1.
    ASSERT_EQ(SplineLineInterPoints(pts), 1);
    EXPECT_NEAR(pts[0].x, (std::sqrt(5.0) - 1) / 2, 1e-9);

    // A Q whose bent part cannot be inverted along one direction is left alone.
    const double bent[8] = {0, 1, 1, 0, 0, 0, 0, 1};
    Set(p, bent);
    pts.RemoveAll();
    // The curves do share (0, 0), so the zero means the pair was passed over, not that it has no
    // common point.
    EXPECT_EQ(SplineLineInterPoints(pts), 0);
}

TEST(SplineChains, EverySegmentPairIsTried)
{
    CArray<CDPoint, CDPoint> first, second, points;
    for (int i = 0; i <= 3; ++i)
        first.Add(CDPoint(i, i));
    // Two segments: (0, 3) straight down to (3, 0), then on to (3, -3); a fifth point is no segment.
    for (int i = 0; i <= 3; ++i)
        second.Add(CDPoint(i, 3 - i));
    for (int i = 1; i <= 3; ++i)
        second.Add(CDPoint(3, -i));
    points.Add(CDPoint(100, 100));
    // Unlike SplineLineInterPoints, this call drops what the array held: slot 0 is now the
    // crossing of y = x with y = 3 - x.
    ASSERT_EQ(GetSplineSplineIntPoints(points, first, second), 1);
    EXPECT_NEAR(points[0].x, 1.5, 1e-4);
    EXPECT_NEAR(points[0].y, 1.5, 1e-4);

    first.Add(CDPoint(9, 9));
    EXPECT_EQ(GetSplineSplineIntPoints(points, first, second), 1);
}
