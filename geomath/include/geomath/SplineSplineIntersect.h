#pragma once
// Intersections of two Bezier pieces by cutting them into pieces monotone in
// x and y and halving the overlap of their boxes; and the turning and
// inflection parameters of a piece.
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>
#include <geomath/Intersect.h>

// Appends the intersection points of a and b that out does not already hold
// (within 0.00001 a coordinate); returns how many were appended.
GEOMATH_API int GetTwoSplinesInterPoints(CArray<CDPoint, CDPoint>& out, CDPoint* a, CDPoint* b);
// Parameters strictly between 0.00001 and 0.99999 where x', x'', y' or y''
// vanish; at most 6 are written.
GEOMATH_API int GetSplineSpecPoint(double* out, CDPoint* piece);
// Sorts the values and rewrites the list as [0, distinct values, 1]; the list
// needs room for the count plus 2, and at most 12 values are kept.
GEOMATH_API int SortAndAddEnds(double* list, int count);
