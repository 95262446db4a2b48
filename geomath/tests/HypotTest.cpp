#include <geomath/Hypot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

uint64_t BitsOf(double v)
{
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// The geometry's lengths must not move by a bit from the runtime's: every
// decision taken on them was searched with the runtime's values.
void ExpectSameBits(double x, double y, int& nDiffer)
{
    const double ours = Hypot(x, y);
    const double theirs = ::hypot(x, y);
    if (std::isnan(theirs) ? std::isnan(ours) : BitsOf(ours) == BitsOf(theirs))
        return;
    if (++nDiffer <= 5)
        ADD_FAILURE() << std::hexfloat << "hypot(" << x << ", " << y << "): " << ours << " against " << theirs;
}

} // namespace

TEST(Hypot, AgreesWithTheRuntimeBitForBit)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double huge = std::numeric_limits<double>::max();
    const double special[] = {0.0, -0.0, 1.0, -3.0, 4.0, tiny, -tiny, 1e-310, huge, -huge, 1e300, 1e-300, inf, -inf, nan};
    int nDiffer = 0;
    for (double x : special)
        for (double y : special)
            ExpectSameBits(x, y, nDiffer);
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-1074, 1023);
    std::uniform_int_distribution<int> alike(-40, 40);
    for (int i = 0; i < 2000000; ++i) {
        // Lengths as geometry has them (both parts of one size) and parts of any sizes.
        const int e = i % 2 == 0 ? alike(random) : exponent(random);
        const int f = i % 2 == 0 ? e + alike(random) / 8 : exponent(random);
        ExpectSameBits(std::ldexp(mantissa(random), e), std::ldexp(mantissa(random), f), nDiffer);
    }
    EXPECT_EQ(nDiffer, 0);
}
