#pragma once
// Real roots of polynomials of degree 7 to 12, and the intersection of two cubic
// curves in power form by composing one curve's coordinate polynomial with the
// other's parameter. The curve pair is module-wide state: those functions are not
// re-entrant.
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>

// Coefficients highest power first; roots in [lo, hi], ascending; c is normalised in place.
GEOMATH_API int GetAnswerofSevenEquation(double* c, double* roots, double lo, double hi);
GEOMATH_API int GetAnswerofEightEquation(double* c, double* roots, double lo, double hi);
GEOMATH_API int GetAnswerofNineEquation(double* c, double* roots, double lo, double hi);
GEOMATH_API int GetAnswerofTenEquation(double* c, double* roots, double lo, double hi);
GEOMATH_API int GetAnswerofElevenEquation(double* c, double* roots, double lo, double hi);
GEOMATH_API int GetAnswerofTwelveEquation(double* c, double* roots, double lo, double hi);

// Sets the curve pair: P's x, P's y, Q's x, Q's y, four coefficients each, constant
// term first. The pair is zero until it is set.
GEOMATH_API void SetSplinePairCoefs(const double* coefs);

// Composition results have the constant term first.
// a xQ(t) + b yQ(t) + c.
GEOMATH_API void GetThreeOrderCoefs(double* out, double a, double b, double c);
// a xP(t) + b yP(t) + c.
GEOMATH_API void GetThreeOrderCoefsT(double* out, double a, double b, double c);
// xP(u(t)) - xQ(t) with u(t) = a xQ(t) + b yQ(t) + c: 10 coefficients.
GEOMATH_API void GetNineOrderCoefs(double* out, double a, double b, double c);
// xQ(u(t)) - xP(t) with u(t) = a xP(t) + b yP(t) + c: 10 coefficients.
GEOMATH_API void GetNineOrderCoefsT(double* out, double a, double b, double c);
// v^3 xQ - (X0 v^3 + X1 v^2 w + X2 v w^2 + X3 w^3), w = a xQ + b yQ + c, v = d xQ + e yQ + f,
// X0..X3 P's x coefficients: 13 coefficients.
GEOMATH_API void GetTwelveOrderCoefs(double* out, double a, double b, double c, double d, double e, double f);

// The parameters at which P passes through (x, y); params needs room for 3.
GEOMATH_API int InParaFirstSpline(double x, double y, double* params);
// Appends the points where P, for t in [0, 1], meets Q; returns the array's size.
GEOMATH_API int SplineLineInterPoints(CArray<CDPoint, CDPoint>& points);
// Intersections of two chains of cubic Bezier segments; empties points first.
GEOMATH_API int GetSplineSplineIntPoints(CArray<CDPoint, CDPoint>& points, CArray<CDPoint, CDPoint>& first,
                                         CArray<CDPoint, CDPoint>& second);

GEOMATH_API void inverseArray(double* src, double* dst, int count);
GEOMATH_API double MinTwo(double a, double b);
GEOMATH_API double MaxTwo(double a, double b);
