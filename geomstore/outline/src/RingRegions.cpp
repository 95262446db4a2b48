// Regions of a ring set by nesting.
#include "RingRegions.h"

#include <geomstore/RingNesting.h>

// Two passes over the rings' nesting depths and parents, linked by a map from ring to region
// index, build the lists.
std::vector<std::vector<int>> GetRingRegions(CRingArray& rings)
{
    const int n = rings.GetRingNumbers();
    std::vector<std::vector<int>> regions;
    if (n == 0)
        return regions;
    std::vector<int> parents(n, -1);
    CWordArray depths;
    GetPropInOut(rings, depths, parents.data());
    std::vector<int> slot(n, -1);
    for (int i = 0; i < n; ++i) {
        if (depths[i] % 2)
            continue;
        slot[i] = static_cast<int>(regions.size());
        regions.push_back(std::vector<int>(1, i));
    }
    // Needs every slot set first, since a hole may come before its outer ring.
    for (int j = 0; j < n; ++j) {
        // Depths 0, 1, 2 with parents -1, 0, 1 give {0, 1} and {2}: ring 1 has no slot.
        if (parents[j] >= 0 && slot[parents[j]] >= 0)
            regions[slot[parents[j]]].push_back(j);
    }
    return regions;
}
