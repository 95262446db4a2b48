#pragma once
// Smooth Bezier splines through given points, and sideways offsets of them.
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>

// Interpolates points with estimated end derivatives; the two derivatives are
// added to the caller's list (in front and behind).
GEOMATH_API void GetBezierCtrlPoints(CArray<CDPoint, CDPoint>& out, CArray<CDPoint, CDPoint>& points);
// Interpolates [T0, points..., T1]: T0 and T1 are the end derivatives.
GEOMATH_API void GetControlPoint(CArray<CDPoint, CDPoint>& out, CArray<CDPoint, CDPoint>& points);
// Replaces the spline by one through its joints moved sideways by distance.
GEOMATH_API void OffsetSpline(CArray<CDPoint, CDPoint>& spline, double distance);
