#pragma once
// Real roots of polynomials of degree 2 to 6 and small linear systems.
// Coefficients are given highest power first. A root array needs room for as many
// roots as the degree; no solver writes more than that.
#include <geomath/GeomathApi.h>

GEOMATH_API int GetRealAnswerOfTwoTimeEquation(double a, double b, double c, double* roots);
GEOMATH_API int GetRealAnswerOfThreeTimeEquation(double a, double b, double c, double d, double* roots);
// x^3 + a x^2 + b x + c = 0.
GEOMATH_API int GetRealAnswerOfThreeTimeEquation(double a, double b, double c, double* roots);
// x^4 + a x^3 + b x^2 + c x + d = 0.
GEOMATH_API int GetRealAnswerOfFourTimeEquation(double a, double b, double c, double d, double* roots);

// Roots in [lo, hi], ascending, while the leading coefficient is not negligible.
GEOMATH_API int GetAnswerofFiveEquation(double* c, double* roots, double lo, double hi);
// Normalises c in place.
GEOMATH_API int GetAnswerofSixEquation(double* c, double* roots, double lo, double hi);
// One root of the polynomial of the given degree (5 to 12) in [lo, hi]; the caller
// ensures a sign change over the interval.
GEOMATH_API double GetAnswerbyTwoDivide(double* c, int degree, double lo, double hi);

GEOMATH_API double GetFiveEquationValue(double* c, double x);
GEOMATH_API double GetSixEquationValue(double* c, double x);
GEOMATH_API double GetSevenEquationValue(double* c, double x);
GEOMATH_API double GetEightEquationValue(double* c, double x);
GEOMATH_API double GetNineEquationValue(double* c, double x);
GEOMATH_API double GetTenEquationValue(double* c, double x);
GEOMATH_API double GetElevenEquationValue(double* c, double x);
GEOMATH_API double GetTwelveEquationValue(double* c, double x);

GEOMATH_API void NormalCoefficient(double* c, int count);
GEOMATH_API double pow_1_3(double x);

// a x = b; on success b holds x and the result is 1, a singular system gives 0.
GEOMATH_API int GetAnswerofTwoElements(double a[2][2], double* b);
GEOMATH_API int GetAnswerofThreeElements(double a[3][3], double* b);
GEOMATH_API int GetAnswerofFourElements(double a[4][4], double* b);
