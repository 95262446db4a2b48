#pragma once
// Appending engine output to the path lists of an engraving record.
#include <itempool/GraveRecords.h>

#include <geomstore/GraveRingArray.h>
#include <geomstore/RingNesting.h>

#include <classlib/Array.h>

#include <vector>

// The region number once for each of nPaths paths.
inline void AppendGraveRegion(CWordArray& regionNumbers, INT_PTR nPaths, int n)
{
    for (INT_PTR i = 0; i < nPaths; ++i)
        regionNumbers.Add(static_cast<WORD>(n));
}

// The 2D points at the height z, the array growing at most once.
inline void AppendGravePoints(CGravePointArray& points, const CDPointArray& flat, double z)
{
    points.SetSize(points.GetSize(), flat.GetSize() + 2);
    for (INT_PTR i = 0; i < flat.GetSize(); ++i)
        points.Add(C3DDPoint(flat[i].x, flat[i].y, z));
}

// Puts the rings into inside-out travel order, in place.
inline void SortGraveRingsInsideOut(CRingArray& rings)
{
    const int n = rings.GetRingNumbers();
    std::vector<int> parents(static_cast<size_t>(n), -1);
    CWordArray depths;
    GetPropInOut(rings, depths, parents.data());
    CRingArray sorted;
    CWordArray marks;
    SortRingIntoOut(sorted, rings, marks, 0, depths, parents.data());
    rings.RemoveAll();
    rings.Add(sorted);
}

// Runs the engine once for every region of the rings (an outer ring and its
// direct holes, given as ring indices, the outer ring first) and gives every
// path the engine adds to the path counts the region number n.
template <class ENGINE>
void RunOnGraveRegions(CRingArray& rings, CWordArray& pathCounts, CWordArray& regionNumbers, int n, ENGINE engine)
{
    CWordArray ringIndices;
    CDWordArray starts;
    const int nRegions = GetRingRegions(rings, ringIndices, starts);
    CWordArray region;
    for (int r = 0; r < nRegions; ++r) {
        GetRegionRings(region, ringIndices, starts, r);
        const INT_PTR nBefore = pathCounts.GetSize();
        engine(region);
        AppendGraveRegion(regionNumbers, pathCounts.GetSize() - nBefore, n);
    }
}
