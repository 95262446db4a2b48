#pragma once
// The regions of a ring set as the engraving preparation takes them, each as
// a list of its ring indices, the outer ring first.
#include <geomstore/RingNesting.h>

#include <classlib/Array.h>

#include <memory>
#include <vector>

namespace regionlist {

inline std::vector<std::unique_ptr<CWordArray>> RegionsOf(CRingArray& rings)
{
    CWordArray indices;
    CDWordArray starts;
    const int n = GetRingRegions(rings, indices, starts);
    std::vector<std::unique_ptr<CWordArray>> regions;
    for (int r = 0; r < n; ++r) {
        regions.emplace_back(new CWordArray);
        GetRegionRings(*regions.back(), indices, starts, r);
    }
    return regions;
}

} // namespace regionlist
