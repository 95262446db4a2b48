#pragma once
// Rings of straight lines that follow the rings of a set, for code that only
// understands polylines.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>

// Empties out and sourceRings, then flattens every ring of in within the
// tolerance (mm) into a ring of lines, each carrying in its nDirect the index
// in its ring of the figure it comes from. Only rings of more than two lines
// are added, through out's AddNewRing, and sourceRings gets the index of the
// ring each came from. A sizeShare above 0 flattens each curve within the
// smaller of the tolerance and that share of the size (the larger side of the
// box) of the smallest of it and the figures before and after it, so that a
// figure smaller than the tolerance and the curves beside it keep their
// shape: a hook at the end of a stroke still crosses the curve that leaves
// its tip.
GEOMSTORE_API void GetLineRing(CRingArray& out, CWordArray& sourceRings, CRingArray& in, double tolerance,
                               double sizeShare = 0.0);
