#pragma once
// Romberg integration of curve speed functions.
#include <geomath/GeomathApi.h>

// An integrand f(t, count, params); count is the number of parameters in params.
typedef double (*IntegrandFunc)(double, int, double*);

// The integral of f over [a, b]: at most 9 refinements (513 evaluations of f).
GEOMATH_API double Intergrate(double a, double b, int count, double* params, IntegrandFunc f);
// sqrt(|1 - e^2 cos^2 t|) with e = params[0], the eccentricity.
GEOMATH_API double EllipseArcIntegrand(double t, int count, double* params);
// sqrt(|p0 t^4 + p1 t^3 + p2 t^2 + p3 t + p4|): the speed of a cubic segment.
GEOMATH_API double SplineSpeedIntegrand(double t, int count, double* params);
