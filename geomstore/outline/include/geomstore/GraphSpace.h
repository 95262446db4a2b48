#pragma once
// Bold, hollow and outer outlines of whole ring sets, and the spacing of a
// set ring by ring. Distances are full widths: every outline moves by half
// the distance given.
//
// Bold kinds: 0 bold (shapes grown on every side: outer rings outwards, holes
// inwards); 1 hollow (the grown outline with the shapes shrunk, a band of the
// full distance along every outline); 2 outer outline (the grown shapes
// without their holes). Side codes and corner modes as ChangeFigSpace.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

// A distance at or above the set's larger side (kinds 0 and 2) is built in
// steps of at most that side, each growing the result of the one before. A
// set with no extent gives nothing.
GEOMSTORE_API void ChangeGraphBold(CRingArray& result, CRingArray& rings, double distance, int nKind, int nSpare,
                                   int nCornerMode);
// One bolding step; open sets get the outline on both sides.
GEOMSTORE_API void ChangeGraphBold1(CRingArray& result, CRingArray& rings, double distance, int nKind, int nSpare,
                                    int nCornerMode);
// Replaces result by the union of the spaced outlines of every ring. Sets of
// any size are worked at a size of 50 units and scaled back; the rings are
// not changed.
GEOMSTORE_API void ChangeGraphSpace(CRingArray& result, CRingArray& rings, double distance, int nSide,
                                    int nCornerMode);
// The core of ChangeGraphSpace; work is replaced by its simplified form.
GEOMSTORE_API void ChangeRingsSpace(CRingArray& result, CRingArray& work, double distance, int nSide,
                                    int nCornerMode);
// Replaces result by the union of the count sets, formed pairwise in rounds;
// the sets are overwritten on the way.
GEOMSTORE_API void GetRingArrayCombine(CRingArray& result, CRingArray* sets, int nCount);
