#pragma once
// Corner points of turned and rounded rectangles, bounding rectangles of rectangles,
// ellipses, elliptic arcs and point lists, the points where an ellipse touches its
// bounding box, an ellipse's focus, and the quarter helpers of the elliptic-arc builder.
// A rectangle shape is two opposite corners and an angle (radians) about its centre.
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <geomath/GeomathApi.h>

// out[0..3]: the corners (left, top), (right, top), (right, bottom), (left, bottom), turned.
GEOMATH_API void GetSlantRectVertex(CDPoint* out, CDPoint p1, CDPoint p2, double angle);
// tangents[0..7] and centres[0..3] of the rounded outline; kind 0 gives inverted-round
// corners (arcs centred on the corners), any other kind rounded ones.
GEOMATH_API void GetRdRect(CDPoint* tangents, CDPoint* centres, CDPoint p1, CDPoint p2, double r, double angle,
                           int kind);
GEOMATH_API CDRect GetRectExtent(CDPoint p1, CDPoint p2, double angle);
GEOMATH_API CDRect GetEllipseExtent(CDPoint c, double a, double b, double theta);
// The arc runs from p1 to p2 with growing parameter; the last argument is not used.
GEOMATH_API CDRect GetArcExtent(CDPoint c, double a, double b, double theta, CDPoint p1, CDPoint p2, int unused);
// An empty list gives the zero rectangle.
GEOMATH_API CDRect GetPolylineExtent(CArray<CDPoint, CDPoint>& pts);
// out = [leftmost, smallest y, rightmost, largest y] points of the ellipse.
GEOMATH_API void GetEllipseBorderPoint(CDPoint* out, const CDPoint& c, double a, double b, double theta);
// A focus on the longer axis: on the side of the direction theta when a is
// the longer semi-axis, a quarter turn from it when b is; the centre for a circle.
GEOMATH_API CDPoint GetFocusPoint(CDPoint c, double a, double b, double theta);
// The quarter of p seen from the origin; p becomes (|x|, |y|).
GEOMATH_API int GetEArcOrgPoint(CDPoint& p);
// u < v in an even quarter, u >= v in an odd one.
GEOMATH_API int IsOnlyOneRegion(double u, double v, int quarter);
