#pragma once
// Distances from a point to curve pieces, with the nearest point of the piece.
// A distance of 2147483647.0 means no candidate point was found.
// Point-to-line, point-to-segment and point-to-point distances are in LineRelation.h.
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>

// dist[i] = distance of pts[i] to the segment a-b; dist needs room for every point.
GEOMATH_API void GetDistMultiPtToDefineLine(double* dist, CArray<CDPoint, CDPoint>& pts, CDPoint a, CDPoint b);
// Index of the point of pts[first .. last - 1] farthest from the segment a-b (the first
// of equal maxima), its distance in maxDist; -1 with maxDist untouched for an empty range.
GEOMATH_API int GetMaxDistMultiPtToDefineLine(double& maxDist, CArray<CDPoint, CDPoint>& pts, CDPoint a, CDPoint b,
                                              int first, int last);
GEOMATH_API double GetDistPtToCircle(CDPoint p, CDPoint c, double r);
GEOMATH_API double GetDistPtToArc(CDPoint p, CDPoint c, double r, CDPoint p1, CDPoint p2, CDPoint& nearest);
GEOMATH_API double GetDistPtToEllipse(CDPoint p, CDPoint c, double a, double b, double theta, CDPoint& nearest);
GEOMATH_API double GetDistPtToEllipseArc(CDPoint p, CDPoint c, double a, double b, double theta, CDPoint p1,
                                         CDPoint p2, CDPoint& nearest);
GEOMATH_API double GetDistPtToSpline(CDPoint p, CDPoint* ctrl, CDPoint& nearest);
