#pragma once
// Regions combined a second, robust way, for results the usual relation
// cannot make right: every figure flattened, the points snapped to an
// integer grid, the segments noded by snap rounding (a segment that passes
// through the cell of a vertex or of a crossing is bent through that cell's
// centre, so that no two pieces cross but at shared vertices), and each face
// of the noded arrangement given its winding numbers by exact integer
// orientation tests. Nothing is decided by a tolerance: coinciding sides,
// touching rings, rings wrapped twice, bow ties and tiny features on long
// sides come out as the flattened rings give them.
//
// Precision kept: curves are flattened within dPrecision / 2 (the kernel
// flattens no finer than 1e-5), and the grid's step is dPrecision / 4096,
// made coarser only where the inputs reach farther than 2^40 steps from the
// centre of their box; every vertex of a result lies within a step of the
// flattened outlines, every side within a step of them. Where the step would
// have to pass dPrecision / 16 the call fails.
//
// Winding: the winding number of a set at a point is the sum over its rings
// of weight x the ring's own winding there (anticlockwise with y up counts
// +1). Even-odd fill reads the parity of the sum of the rings' windings
// (weights ignored), nonzero fill a sum other than 0. A ring that does not
// end where it starts is closed by the line back to its start.
//
// Results are rings of lines that cross no other ring and not themselves;
// rings may touch at a vertex. Outer rings run anticlockwise with y up
// (clockwise on the page: GetAdvDirection gives 1), as the relation's outer
// rings run, and holes the other way.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

enum SNAPFILL { SNAP_EVEN_ODD = 0, SNAP_NONZERO = 1, SNAP_SIGNED_FILLS = 2 };

// The code of the region of A alone (pB null).
const int SNAP_REGION = 4;

// A ring set read as a region: its rings from nFirst on, the fill rule, and
// one weight per ring from nFirst on (null: every ring weighs +1).
struct tagSNAPINPUT {
    const CRingArray* pRings;
    int nFirst;
    SNAPFILL nFill;
    const int* pWeights;
};

// The relation's result of A and B by nCode: 0 union, 3 intersection,
// 1 A - B, 2 B - A; or SNAP_REGION, A's region alone. Appends the result's
// rings to out and returns their number, -1 on failure (an unknown code, a
// precision that is not positive, a coordinate that is not finite, a set too
// wide for the grid); out is left as it was on failure.
GEOMSTORE_API int SnapOverlay(int nCode, const tagSNAPINPUT& a, const tagSNAPINPUT* pB, double dPrecision,
                              CRingArray& out);

// The rings of paths from nFirst on, each taken as an open path (one that
// ends where it starts is a closed path still walked from its start), cut
// to the inside of b's region (bInside) or to its outside. A stretch that
// runs along b's outline counts as inside. Every run of a path keeps its
// pieces, also where a path runs back along itself. Appends the pieces to out
// as open rings of lines, in their path's direction, and returns their
// number, -1 on failure as above.
GEOMSTORE_API int SnapClipOpen(const CRingArray& paths, int nFirst, const tagSNAPINPUT& b, bool bInside,
                               double dPrecision, CRingArray& out);
