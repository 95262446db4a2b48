#pragma once
// Bookkeeping of crossing lists along multi-piece curves, and the common part
// of two pieces lying on one line or one ellipse.
#include <geomath/Intersect.h>

// Inserts rec ordered by index, then param; a param within 0.00001 of one
// already there under the same index is dropped.
GEOMATH_API void InsertSplineInterPoints(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& list, tagINTERSECTPOINT rec);
// 2 when the collinear segments a-b and c-d overlap in a stretch (its ends in out), else 0.
GEOMATH_API int IsLineCoInside(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                               CDPoint a, CDPoint b, CDPoint c, CDPoint d);
// 2 when two arcs of one ellipse overlap in a stretch (its ends appended to out), else 0.
GEOMATH_API int IsEArcCoInside(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                               CDPoint c1, double ra1, double rb1, double theta1, CDPoint s1, CDPoint e1,
                               CDPoint c2, double ra2, double rb2, double theta2, CDPoint s2, CDPoint e2);
