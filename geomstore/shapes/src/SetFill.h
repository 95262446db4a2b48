#pragma once
// The signs of the set rule (ResultJudge.h) worked out through an index of
// the set's outline, for the judge, which locates its points through the
// same index (CRegionLocator::SignedFill).
#include "RegionLocator.h"

#include <geomstore/RingArray.h>

#include <vector>

// Where two sides meet, with the directions of the two pieces and their
// rings.
struct tagSIDEMEETING {
    CDPoint at;
    CDPoint u;
    CDPoint v;
    int nRingU;
    int nRingV;
};

// The index of a set read by the set rule is flattened this finely.
inline double SetFillFlatTol(double dWidth) { return dWidth / 2; }

// weights gets the sign of each ring the index holds (the rings of the set
// from nFirst on, as the index read them). With pMeetings, the places where
// two sides of the set cross or touch are appended to it. Returns true where
// the set's fill is sure to be its even-odd fill: a drawn set none of whose
// rings cross or share a stretch, each with a point clear of the others.
// With bTellTangled, the index tells its tangled rings (IsTangled) in the
// pass that looks for the meetings, for a caller that then asks it for counts
// by the set rule.
bool WeighSetRings(const CRegionLocator& index, const CRingArray& rings, int nFirst, double dWidth,
                  std::vector<int>& weights, std::vector<tagSIDEMEETING>* pMeetings, bool bTellTangled = false);

// The outline of the set's fill (the index, with the signs of its rings):
// every stretch of a piece between the places where other pieces meet it
// that has the fill on one side and not on the other. Pieces inside the
// fill (of letters that overlap, or a loop wrapped twice) and pieces that
// cancel (rings drawn over each other the opposite ways) are left out, and
// so is a stretch whose sides are the same at the width the set is read by:
// the side of a crack or sliver narrower than that (between the turns of a
// ring wrapped twice), which the region made simple closes.
void GetFillOutline(const CRegionLocator& fill, const int* signs, double dWidth,
                    std::vector<CRegionLocator::Piece>& out);
