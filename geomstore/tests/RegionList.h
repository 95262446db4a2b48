#pragma once
// The regions of a ring set as the engraving preparation takes them: each ring
// of even nesting depth followed by its direct holes, as a list of ring indices.
#include <geomstore/RingNesting.h>

#include <classlib/Array.h>

#include <memory>
#include <vector>

namespace regionlist {

inline std::vector<std::unique_ptr<CWordArray>> RegionsOf(CRingArray& rings)
{
    const int n = rings.GetRingNumbers();
    std::vector<std::unique_ptr<CWordArray>> regions;
    CWordArray depths;
    std::vector<int> parents(n + 1, -1);
    GetPropInOut(rings, depths, parents.data());
    for (int i = 0; i < n; ++i) {
        if (depths[i] % 2)
            continue;
        regions.emplace_back(new CWordArray);
        regions.back()->Add(static_cast<WORD>(i));
        for (int j = 0; j < n; ++j) {
            if (parents[j] == i)
                regions.back()->Add(static_cast<WORD>(j));
        }
    }
    return regions;
}

} // namespace regionlist
