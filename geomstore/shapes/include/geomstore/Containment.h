#pragma once
// Crossings of a horizontal line with cubic Bezier pieces, the ray test under
// the containment members of CRingArray.
#include <geomstore/GeomstoreApi.h>

#include <geomath/DPoint.h>

// Crossings of the line at height y with a Bezier piece monotone in y; xs
// needs room for 3 values. The control points are reversed in place when the
// piece runs downwards. A crossing at the lower end counts, one at the upper
// end does not, so a vertex on the line counts once.
GEOMSTORE_API int GetIntPointofRealLineSpline(double* xs, double y, CDPoint* ctrl);
// The same for any Bezier piece, split at its turning points first; xs needs
// room for 21 values.
GEOMSTORE_API int GetIntPointofLineSpline(double* xs, double y, CDPoint* ctrl);
