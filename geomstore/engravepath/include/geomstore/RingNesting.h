#pragma once
// How the rings of a set nest, and the order in which a tool visits them.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>

// parents gets, per ring, the smallest ring containing it (-1 for none) and
// needs room for one int per ring; depths is emptied and gets per ring the
// nesting depth (0 outside every ring; odd depths are holes).
GEOMSTORE_API void GetPropInOut(CRingArray& rings, CWordArray& depths, int* parents);
// Appends the first depths.GetSize() rings of source to result, every ring
// after the rings nested in it and each nesting level in travel order; marks
// gets the mark value once per ring and depths is rewritten in the new order.
// parents keeps the old indices.
GEOMSTORE_API void SortRingIntoOut(CRingArray& result, CRingArray& source, CWordArray& marks, int mark,
                                   CWordArray& depths, int* parents);
// Reorders the set in place so that each ring starts nearest to where the
// previous one ended; the rings lose their attributes.
GEOMSTORE_API void SortbyNearDist(CRingArray& rings);
// The regions of the set: every ring of even nesting depth (an outer
// boundary), in ring order, followed by the rings it directly contains (its
// holes). Appends the rings of each region to ringIndices and the place of
// each region's first ring to starts, with a closing entry after the last
// region; returns the number of regions.
GEOMSTORE_API int GetRingRegions(CRingArray& rings, CWordArray& ringIndices, CDWordArray& starts);
// Empties out and copies into it the ring indices of region r of those
// GetRingRegions listed.
GEOMSTORE_API void GetRegionRings(CWordArray& out, CWordArray& ringIndices, CDWordArray& starts, int nRegion);
