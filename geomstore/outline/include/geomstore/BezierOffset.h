#pragma once
// Offsetting cubic Bezier pieces.
#include <geomstore/GeomstoreApi.h>

#include <geomath/DPoint.h>

// How far the piece may be offset in one go: the distance from its nearer end
// to the common centre of curvature of its ends, 2 |distance| when its end
// normals do not meet in one point, and a little more than that for a
// straight piece. A piece may be offset by x when this exceeds |x| + 0.00001.
GEOMSTORE_API double GetOffsetSize(CDPoint* piece, double distance);
