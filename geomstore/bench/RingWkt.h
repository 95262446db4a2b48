#pragma once
// Ring sets written as WKT for the reference programs in
// scripts/bench-reference: flattened, each region a polygon (its outer ring,
// then its holes), "C" locale.
#include <geomstore/LineRing.h>
#include <geomstore/RingArray.h>
#include <geomstore/RingNesting.h>

#include <cstdio>
#include <string>

inline void WriteWktRing(FILE* file, CRingArray& flat, int nRing)
{
    CFigureArray ring;
    flat.GetRing(ring, nRing);
    std::fputc('(', file);
    for (int i = 0; i < ring.GetSizes(); ++i)
        std::fprintf(file, "%.6f %.6f,", ring.GetAt(i).p0.x, ring.GetAt(i).p0.y);
    std::fprintf(file, "%.6f %.6f)", ring.GetAt(0).p0.x, ring.GetAt(0).p0.y);
}

// The set flattened within the tolerance, as a MULTIPOLYGON of its regions.
inline bool WriteWkt(const std::string& path, CRingArray& rings, double tolerance)
{
    CRingArray flat;
    CWordArray sources;
    GetLineRing(flat, sources, rings, tolerance);
    CWordArray ringIndices;
    CDWordArray starts;
    const int nRegions = GetRingRegions(flat, ringIndices, starts);
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    std::fputs("MULTIPOLYGON(", file);
    CWordArray region;
    for (int r = 0; r < nRegions; ++r) {
        GetRegionRings(region, ringIndices, starts, r);
        std::fputs(r > 0 ? ",(" : "(", file);
        for (INT_PTR k = 0; k < region.GetSize(); ++k) {
            if (k > 0)
                std::fputc(',', file);
            WriteWktRing(file, flat, region[k]);
        }
        std::fputc(')', file);
    }
    std::fputs(")\n", file);
    return std::fclose(file) == 0;
}
