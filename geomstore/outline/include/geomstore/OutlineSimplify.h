#pragma once
// Cleaning of outlines before and after spacing: degenerate figures dropped,
// ellipses and arcs turned into Bezier pieces, nearly straight Beziers turned
// into lines and runs of nearly collinear lines merged.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

// Appends the simplified form of every ring of in to out, in ring order; out
// is not emptied first.
GEOMSTORE_API void GetNearQuickRingArray(CRingArray& out, CRingArray& in);
// Appends the simplified form of one path. The tolerance always comes from
// the path's size (0.01, less for paths under 1 mm wide or 1 mm high); the
// argument is kept for the callers, which pass 0.01.
GEOMSTORE_API void GetNearQuickFigArray(CFigureArray& out, CFigureArray& in, double dUnused);
