#pragma once
// One cubic Bezier piece: four points P0..P3, parameter t from 0 to 1.
// A spline is a point array of 3n + 1 points; piece k is points 3k to 3k + 3.
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>

// out = the power form [a, b, c, d] of the piece: B(t) = a t^3 + b t^2 + c t + d.
GEOMATH_API void GetSplinePara(CDPoint* out, CDPoint* piece);
// out = the uniform B-spline control points tracing the same curve.
GEOMATH_API void GetSplineCtrlPoints(CDPoint* out, CDPoint* piece);
// Point and tangent at t of a piece in B-spline form.
GEOMATH_API CDPoint GetSplinePoint(CDPoint* q, double t);
GEOMATH_API CDPoint GetSplineRate(CDPoint* q, double t);
// The piece from 0 to t and from t to 1; out may be the piece itself.
GEOMATH_API void GetFirstPartSpline(CDPoint* piece, double t, CDPoint* out);
GEOMATH_API void GetSecondPartSpline(CDPoint* piece, double t, CDPoint* out);
// The part between two parameters, taken in increasing order.
GEOMATH_API void GetSplitSpline(CDPoint* out, CDPoint* piece, double t1, double t2);
// 1 when the inner points lie within 0.00001 of the chord, or the chord is that short.
GEOMATH_API int SplineIsLine(CDPoint* piece);
