#pragma once
// Circles, circular arcs, ellipses and elliptic arcs as polylines whose chords stay
// within a precision of the curve. Arcs run from start to end with growing angle.
// The whole-curve and arc functions empty the list first; the piece functions append.
// Each piece appends its own start and end, so a point shared by two pieces is listed twice.
// A precision below 0.00001 is taken as 0.00001.
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>

// start and end lie in one octant of the circle.
GEOMATH_API void GetArcofLessThanOneEighth(CArray<CDPoint, CDPoint>& pts, CDPoint centre, double radius,
                                           double precision, CDPoint start, CDPoint end);
// start and end lie in one quadrant of the ellipse's own frame.
GEOMATH_API void GetEArcofLessThanOneFourth(CArray<CDPoint, CDPoint>& pts, CDPoint centre, double a, double b,
                                            double rotation, double precision, CDPoint start, CDPoint end);
GEOMATH_API void GetCirclePoints(CArray<CDPoint, CDPoint>& pts, CDPoint centre, double radius, double precision);
GEOMATH_API void GetArcPoints(CArray<CDPoint, CDPoint>& pts, CDPoint centre, double radius, CDPoint start,
                              CDPoint end, double precision);
GEOMATH_API void GetEllipsePoints(CArray<CDPoint, CDPoint>& pts, CDPoint centre, double a, double b,
                                  double rotation, double precision);
GEOMATH_API void GetEllipseArcPoints(CArray<CDPoint, CDPoint>& pts, CDPoint centre, double a, double b,
                                     double rotation, CDPoint start, CDPoint end, double precision);

// Octants 0 to 7 counter-clockwise from +x in 45-degree steps, points relative to the centre.
// Folds p into octant 0 and returns its octant.
GEOMATH_API int GetArcOrgPoint(CDPoint& p);
// The octant an arc starting at p runs through first, and one ending at p last.
GEOMATH_API int GetArcOrgStartPoint(CDPoint p, int octant);
GEOMATH_API int GetArcOrgEndPoint(CDPoint p, int octant);
// The same for quadrants 0 to 3 of an ellipse's own frame.
GEOMATH_API int GetEArcOrgStartPoint(CDPoint p, int quadrant);
GEOMATH_API int GetEArcOrgEndPoint(CDPoint p, int quadrant);
