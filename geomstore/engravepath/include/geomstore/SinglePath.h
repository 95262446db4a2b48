#pragma once
// Single-line paths: the centre lines of a shape's strokes (a letter, say),
// open paths down the middle of every stroke for engraving it with one pass
// of the tool. A point of a centre line lies as far from the outline as a
// 45-degree tool there would cut deep; only the parts farther than the width
// from the outline are kept.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

class CWnd;

// Appends the smoothed centre lines of every region of rings (an outer ring
// with the holes it holds) to out; a region that gets no line is told as
// material no path reaches (TellUnreachedPiece). Returns 0.
GEOMSTORE_API int GetSinglePath(CWnd* pProgressWnd, CRingArray& out, CRingArray& rings, double width);
// One region, its outer ring first: appends its centre lines as rings of
// lines, flattened within the tolerance. Returns 0.
GEOMSTORE_API int GetSinglePath(CWnd* pProgressWnd, CRingArray& out, CRingArray& region, double tolerance,
                                double width);
