#pragma once
// Offsetting cubic Bezier pieces. A positive distance lies to the left of the
// direction of travel (the side of the tangent turned a quarter turn from +x
// towards +y).
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <geomath/DPoint.h>

// The exact offset point of the piece at parameter t.
GEOMSTORE_API CDPoint GetSplineOffset(CDPoint* piece, double t, double distance);
// Quick fit: a cubic over the offset chord fitted to the exact offset points,
// written to out[0..3] (input first). Returns the largest deviation from those
// points, or 0 when no fit was possible; out then holds a first guess from the
// offset ends and handles.
GEOMSTORE_API double GetBezierOffset(CDPoint* in, CDPoint* out, double distance);
// Fit with the input's end tangents kept (output first): offsets by width / 2
// when side is non-zero, by -width / 2 when it is 0. Returns 1 when the fit
// is accepted (both handle lengths positive); 0 when the offset closes on
// itself or turns over, or the handles cannot be fitted (they are then half
// the input's tangents).
GEOMSTORE_API int GetBezierOffset(CDPoint* out, CDPoint* in, double width, int side);
// How far the piece may be offset in one go: the distance from its nearer end
// to the common centre of curvature of its ends, 2 |distance| when its end
// normals do not meet in one point, and a little more than that for a
// straight piece. A piece may be offset by x when this exceeds |x| + 0.00001.
GEOMSTORE_API double GetOffsetSize(CDPoint* piece, double distance);
// Appends one ring round the piece at width / 2 on both sides with half-circle
// caps; a side whose fit fails is left out. Returns 1.
GEOMSTORE_API int GetSingleBezierOffset(CRingArray& rings, CDPoint* piece, double width);
// Replaces rings by the outline of a stroke of the given width along the
// piece: the piece is cut where it bends too tightly for one fit, each part
// gets its own round-capped outline and the outlines are united.
GEOMSTORE_API void GetBezierOffset(CRingArray& rings, CDPoint* piece, double width);
