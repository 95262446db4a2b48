#pragma once
// The weights of the set rule (ResultJudge.h) worked out through an index of
// the set's outline, for the judge, which locates its points through the
// same index.
#include "RegionLocator.h"

#include <geomstore/RingArray.h>

#include <vector>

// The index of a set read by the set rule is flattened this finely.
inline double SetFillFlatTol(double dWidth) { return dWidth / 16; }

// weights gets the weight of each ring the index holds (the rings of the set
// from nFirst on, as the index read them). With pMeetings, the points where
// two sides of the set cross or touch are appended to it.
void WeighSetRings(const CRegionLocator& index, const CRingArray& rings, int nFirst, double dWidth,
                   std::vector<int>& weights, std::vector<CDPoint>* pMeetings);
