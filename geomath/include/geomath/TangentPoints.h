#pragma once
// Feet of perpendiculars, points of contact of tangents and feet of normals
// from a point to lines, circles and rotated ellipses.
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>

// Foot of the perpendicular from pt onto the line a-b; 0 when a equals b.
GEOMATH_API int GetPointofVerticalLine(CDPoint& out, CDPoint pt, CDPoint a, CDPoint b);
// Points of contact of the tangents from pt (none for pt on or inside).
GEOMATH_API int GetPointofTangencyCircle(CArray<CDPoint, CDPoint>& out, CDPoint pt, CDPoint c, double r);
// Appends to out, which is passed empty; returns its size.
GEOMATH_API int GetPointofTangencyEllipse(CArray<CDPoint, CDPoint>& out, CDPoint pt, CDPoint c,
                                          double ra, double rb, double theta);
// Points whose normals pass through pt (none for pt on the circle).
GEOMATH_API int GetPointofNormalCircle(CArray<CDPoint, CDPoint>& out, CDPoint pt, CDPoint c, double r);
// Appends to out, which is passed empty; returns its size.
GEOMATH_API int GetPointofNormalEllipse(CArray<CDPoint, CDPoint>& out, CDPoint pt, CDPoint c,
                                        double ra, double rb, double theta);
