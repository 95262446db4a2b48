#pragma once
// Stretches where a ring runs back along itself.
#include <geomstore/RingArray.h>

#include <vector>

// Takes out of every ring each stretch where two of its lines run along
// each other the opposite ways, within the point tolerance, and joins what
// is left into rings: a letter whose contour goes up a stroke's side and
// back along the edge it came from, as a stroke laid over another often is
// drawn, or a spike out and back. Both stretches bound the same places, so
// the region a ring set bounds by the even-odd rule, and by the nonzero
// rule, stays as it was; but no piece of a ring then runs on from bounding
// a region into running along the other pass, which the relation could not
// give one pair of codes. sources, when given, gets for each ring of the
// result the index of the ring it came from. Returns the number of
// stretches taken out.
int CancelRetracedStretches(CRingArray& rings, std::vector<int>* sources = nullptr);

// Whether a ring of the set may run back along itself, told cheaply: false
// means CancelRetracedStretches has nothing to take out.
bool HasRetracedStretches(const CRingArray& rings);
