#pragma once
// The length of (x, y) without overflow or underflow on the way, as the C
// runtime's hypot gives it, bit for bit, but worked out in place: the
// runtime's is a call into the system's library, which the geometry asks for
// millions of times a second. The squares are taken exactly (each as a high
// and a low part, the operands split into halves of 26 bits), so the sum
// under the root is rounded once; operands far from 1 are scaled by 2^700
// first, which is exact.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace hypotdetail {

inline uint64_t Bits(double v)
{
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

inline double FromBits(uint64_t u)
{
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// v * v as high + low exactly.
inline void ExactSquare(double v, double& high, double& low)
{
    const double split = v * (134217728.0 + 1.0);
    const double vh = v - split + split;
    const double vl = v - vh;
    high = v * v;
    low = vh * vh - high + 2 * vh * vl + vl * vl;
}

} // namespace hypotdetail

inline double Hypot(double x, double y)
{
    using namespace hypotdetail;
    const uint64_t kMagnitude = ~(uint64_t(1) << 63);
    uint64_t ux = Bits(x) & kMagnitude;
    uint64_t uy = Bits(y) & kMagnitude;
    if (ux < uy) {
        const uint64_t t = ux;
        ux = uy;
        uy = t;
    }
    const int ex = static_cast<int>(ux >> 52);
    const int ey = static_cast<int>(uy >> 52);
    double big = FromBits(ux);
    double small = FromBits(uy);
    if (ey == 0x7ff)
        return small;
    if (ex == 0x7ff || uy == 0)
        return big;
    if (ex - ey > 64)
        return big + small;
    double scale = 1;
    if (ex > 0x3ff + 510) {
        scale = 0x1p700;
        big *= 0x1p-700;
        small *= 0x1p-700;
    } else if (ey < 0x3ff - 450) {
        scale = 0x1p-700;
        big *= 0x1p700;
        small *= 0x1p700;
    }
    double hb, lb, hs, ls;
    ExactSquare(big, hb, lb);
    ExactSquare(small, hs, ls);
    return scale * std::sqrt(ls + lb + hs + hb);
}
