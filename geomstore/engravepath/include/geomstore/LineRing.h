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
// ring each came from.
GEOMSTORE_API void GetLineRing(CRingArray& out, CWordArray& sourceRings, CRingArray& in, double tolerance);
