/*
 * Declares two searches from a point pt, one for normals and one for tangents, each over a single
 * piece or over a whole spline. The types of out and of the last argument choose the overload.
 */
#pragma once
// Points of a Bezier piece or spline whose normal, or tangent, passes through a point.
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>
#include <geomath/Intersect.h>

// The foot satisfies (P(t) - pt) . P'(t) = 0, of degree 3 + 2 = 5 for a cubic, so one piece can
// give up to five points.
GEOMATH_API int GetPointofNormalSpline(CArray<CDPoint, CDPoint>& out, CDPoint pt, CDPoint* piece);
GEOMATH_API int GetPointofNormalSpline(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out, CDPoint pt, CDPoint* piece);
GEOMATH_API int GetPointofNormalSpline(CArray<CDPoint, CDPoint>& out, CDPoint pt, CArray<CDPoint, CDPoint>& spline);
GEOMATH_API int GetPointofNormalSpline(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out, CDPoint pt,
                                       CArray<CDPoint, CDPoint>& spline);
// Here the cross product of P(t) - pt and P'(t) vanishes; its fifth-degree terms cancel, which
// leaves at most four points unless it is zero throughout.
GEOMATH_API int GetPointofTangencySpline(CArray<CDPoint, CDPoint>& out, CDPoint pt, CDPoint* piece);
GEOMATH_API int GetPointofTangencySpline(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out, CDPoint pt, CDPoint* piece);
GEOMATH_API int GetPointofTangencySpline(CArray<CDPoint, CDPoint>& out, CDPoint pt, CArray<CDPoint, CDPoint>& spline);
GEOMATH_API int GetPointofTangencySpline(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out, CDPoint pt,
                                         CArray<CDPoint, CDPoint>& spline);
