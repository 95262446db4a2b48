#pragma once
// A digest of a ring set for the benchmarks: equal digests, equal rings.
#include <geomstore/RingArray.h>

#include <cstddef>

// FNV-1a over each ring's figure count and every figure's type and points.
inline unsigned long long RingDigest(const CRingArray& rings)
{
    unsigned long long h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const unsigned char* b = static_cast<const unsigned char*>(data);
        for (size_t k = 0; k < size; ++k)
            h = (h ^ b[k]) * 1099511628211ull;
    };
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        const int count = rings.GetRingFigureNumber(r);
        mix(&count, sizeof count);
        for (int i = 0; i < count; ++i) {
            const tagFIGURE f = rings.GetFigure(r, i);
            const double v[8] = {f.p0.x, f.p0.y, f.p1.x, f.p1.y, f.p2.x, f.p2.y, f.p3.x, f.p3.y};
            mix(&f.nType, sizeof f.nType);
            mix(v, sizeof v);
        }
    }
    return h;
}
