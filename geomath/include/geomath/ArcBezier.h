#pragma once
// Elliptic arcs and whole ellipses as cubic Bezier pieces. Lists hold four control
// points per piece, so every joint is listed twice. The arc runs from p1 to p2 with
// growing parameter; the converters need a >= b >= 0.00001.
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>

// One cubic for the arc into ctrl[0..3]; returns its error (0 for a degenerate fit).
GEOMATH_API double GetStandArcCtrl(CDPoint* ctrl, CDPoint c, double a, double b, CDPoint p1, CDPoint p2,
                                   double theta);
// Appends pieces, halving the arc until each is within 0.0001; returns the smallest error.
GEOMATH_API double GetStandArcCtrl(CArray<CDPoint, CDPoint>& out, CDPoint c, double a, double b, CDPoint p1,
                                   CDPoint p2, double theta);
// out becomes the whole ellipse, one run of pieces per quarter.
GEOMATH_API void GetEllipseCtrl(CArray<CDPoint, CDPoint>& out, CDPoint c, double a, double b, double theta);
// out becomes the arc, cut at the quarter ends; returns the number of pieces.
GEOMATH_API int GetEArcCtrl(CArray<CDPoint, CDPoint>& out, CDPoint c, double a, double b, double theta, CDPoint p1,
                            CDPoint p2);
// The two inner control values of a one-dimensional cubic from y0 to y3 that takes
// yHalf at t = 1/2 and yQuarter at t = 1/4; returns 2.
GEOMATH_API int GetArcCtrl(double* out, double y0, double y3, double yHalf, double yQuarter);
