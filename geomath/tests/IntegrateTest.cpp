#include <geomath/Integrate.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// params[0] counts the calls; params[1..] are the coefficients, constant term first.
double CountingPolynomial(double t, int count, double* params)
{
    params[0] += 1;
    double v = 0.0;
    for (int i = count - 1; i >= 1; --i)
        v = v * t + params[i];
    return v;
}

// A step off the dyadic points keeps Romberg from converging.
double CountingStep(double t, int, double* params)
{
    params[0] += 1;
    return t < 1.0 / 3.0 ? 0.0 : 1.0;
}

// Composite Simpson rule with many intervals: an independent reference.
double Simpson(double (*f)(double, double), double e, double a, double b, int n)
{
    const double h = (b - a) / n;
    double s = f(a, e) + f(b, e);
    for (int i = 1; i < n; ++i)
        s += f(a + i * h, e) * (i % 2 ? 4 : 2);
    return s * h / 3;
}

double EllipseSpeed(double t, double e) { return std::sqrt(1 - e * e * std::cos(t) * std::cos(t)); }

} // namespace

TEST(Intergrate, StopsAsSoonAsTheRowAgrees)
{
    struct Case {
        double coefs[4];
        int count;
        double a, b, exact;
        int calls;
    } cases[] = {
        {{3, 2}, 3, 0, 2, 10, 3},           // 3 + 2t: one refinement
        {{0, 0, 3}, 4, -1, 2, 9, 5},        // 3t^2: exact after the first, agrees after the second
        {{1, 0, 0, 4}, 5, 0, 1, 2, 5},      // 1 + 4t^3
        {{5, 1}, 3, 1.5, 1.5, 0, 3},        // empty interval
    };
    for (const Case& c : cases) {
        double params[5] = {0, c.coefs[0], c.coefs[1], c.coefs[2], c.coefs[3]};
        EXPECT_NEAR(Intergrate(c.a, c.b, c.count, params, CountingPolynomial), c.exact, 1e-12);
        EXPECT_EQ(params[0], c.calls);
    }
}

TEST(Intergrate, GivesUpAfterNineRefinements)
{
    double params[1] = {0};
    const double value = Intergrate(0, 1, 1, params, CountingStep);
    EXPECT_EQ(params[0], 513);
    EXPECT_NEAR(value, 2.0 / 3.0, 0.01);
}

TEST(Intergrate, EllipseAndSplineIntegrands)
{
    double zero[1] = {0};
    EXPECT_DOUBLE_EQ(4 * 10 * Intergrate(0, 1.570796325, 1, zero, EllipseArcIntegrand), 4 * 10 * 1.570796325);

    for (double e : {0.3, 0.8, 0.97}) {
        double p[1] = {e};
        const double want = Simpson(EllipseSpeed, e, 0, 1.570796325, 20000);
        EXPECT_NEAR(Intergrate(0, 1.570796325, 1, p, EllipseArcIntegrand), want, 2e-7) << e;
        EXPECT_NEAR(Intergrate(0.2, 1.1, 1, p, EllipseArcIntegrand), Simpson(EllipseSpeed, e, 0.2, 1.1, 20000), 2e-7);
    }

    // (0,0) to (3,4) with evenly spaced control points: speed 5 everywhere.
    double straight[5] = {0, 0, 0, 0, 25};
    EXPECT_NEAR(Intergrate(0, 1, 5, straight, SplineSpeedIntegrand), 5, 1e-12);
    // Speed^2 = 4t^2 + 4t + 1 = (2t + 1)^2: length 2.
    double square[5] = {0, 0, 4, 4, 1};
    EXPECT_NEAR(Intergrate(0, 1, 5, square, SplineSpeedIntegrand), 2, 1e-10);
}
