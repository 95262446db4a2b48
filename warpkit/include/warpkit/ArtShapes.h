#pragma once
// Preset art-transform shapes: shape codes 0 to 121 move the edges of an element's
// box along lines, two-piece polylines or Bezier arches and map every point by
// interpolating between the moved edges. p1 is the depth of the bend as a fraction
// of the box, p2 the position of its break along the edge (0 to 1).
#include <warpkit/Envelope.h>
#include <warpkit/WarpkitApi.h>

// The image of (x, y) in the box (0, 0)-(w, h); an empty box leaves the point as it is.
WARPKIT_API _answer GetTransXY(double x, double y, double w, double h, int code, float p1, float p2);

WARPKIT_API _Bezier TransLine(double x1, double y1, double x2, double y2, double w, double h,
                              int code, float p1, float p2);
WARPKIT_API _Bezier TransBezier(_Bezier bezier, double w, double h, int code, float p1, float p2);
