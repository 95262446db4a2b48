#pragma once
// The regions of a ring set as the engraving preparation takes them, each as
// a list of its ring indices, the outer ring first; and V-carved one by one.
#include <geomstore/RingNesting.h>
#include <geomstore/VCarve.h>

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

// Every region through the V-carve driver, its paths appended, and the points
// of its preview where asked; width is half the tool's tip.
inline void CarveRegions(CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& rings, double angle,
                         double bottom, double width, CArray<C3DDPoint>* preview = nullptr)
{
    for (const auto& region : RegionsOf(rings)) {
        CRingArray floor;
        CArray<tagSURFACEPARA> para;
        CArray<C3DDPoint> pts;
        Get3DResult(nullptr, points, marks, rings, *region, floor, para, pts, angle, bottom, width, 0.1);
        if (preview)
            preview->Append(pts);
    }
}

} // namespace regionlist
