/*
 * Offers each search over one piece of four control points or over a whole spline held as one
 * point list, with results as tagINTERSECTPOINT records or as bare points. A record carries a
 * piece index and a parameter besides the point, which is what CutSpline in BezierCut.cpp reads to
 * cut a spline there. The line searches can report hits inside and outside the segment alike,
 * whereas the circle searches report only hits on the arc and the ellipse ones only hits off it.
 */
#pragma once
// Intersections of Bezier splines with a line, a circle or circular arc, and
// an ellipse or elliptic arc. "Real" points lie on the bounded figure,
// "virtual" ones on its extension.
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>
#include <geomath/Intersect.h>

// Line through a and b. The bytes say per record whether it lies within the segment.
GEOMATH_API int GetSplineInterPoint(CDPoint* piece, int index, CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                    CByteArray& onSegment, CDPoint a, CDPoint b);
// Records meant for CutSpline have to be in order of index and, within a piece, of parameter: that
// loop passes over a record whose index lies behind the piece it has reached.
GEOMATH_API int GetSplineInterAllPoint(CArray<CDPoint, CDPoint>& spline, CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                       CByteArray& onSegment, CDPoint a, CDPoint b);
// Needs no byte list, since the result is limited to hits between a and b.
GEOMATH_API int GetSplineInterRealPoint(CArray<CDPoint, CDPoint>& spline, CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                        CDPoint a, CDPoint b);
// The counterpart of the real form: a and b only fix the line here, and hits between them are left
// out.
GEOMATH_API int GetSplineInterVirtualPoint(CArray<CDPoint, CDPoint>& spline,
                                           CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out, CDPoint a, CDPoint b);
// Chosen by the element type of out alone. The piece and parameter are not kept, so a later cut at
// such a point has to be given the piece and find the parameter again, as the CutSpline form with
// a tolerance does through GetSplinePara.
GEOMATH_API int GetSplineInterRealPoint(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& out,
                                        CDPoint a, CDPoint b);
GEOMATH_API int GetSplineInterVirtualPoint(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& out,
                                           CDPoint a, CDPoint b);
// Bytes and points are matched by position, so a caller that drops or reorders points must do the
// same to the bytes.
GEOMATH_API int GetSplineInterAllPoint(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& out,
                                       CByteArray& onSegment, CDPoint a, CDPoint b);
// Takes no index, because a bare point has no field to hold one. The four control points must lie
// in a row: for piece 2 of a spline, piece points at element 6 and the piece ends at element 9.
GEOMATH_API int GetSplineInterPoint(CDPoint* piece, CArray<CDPoint, CDPoint>& out, CByteArray& onSegment,
                                    CDPoint a, CDPoint b);
// 1 when pt, taken to lie on the line a-b, lies within the segment's range.
GEOMATH_API int ptOnLine(CDPoint pt, CDPoint a, CDPoint b);

// Circle (c, r) or its arc from s to e with the sense dir; real intersections only.
GEOMATH_API int GetSplineCircleInterPoint(CDPoint* piece, int index, CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                          CDPoint c, double r, CDPoint s, CDPoint e, int dir);
GEOMATH_API int GetSplineCircleInterPoint(CArray<CDPoint, CDPoint>& spline, CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                          CDPoint c, double r, CDPoint s, CDPoint e, int dir);
// The arc's ends are given as angles instead of points. The ends alone leave two arcs open, and
// dir settles which is meant: from 0 to a quarter turn, one sense covers that quarter and the
// other the remaining three.
GEOMATH_API int GetSplineCircleInterPoint(CArray<CDPoint, CDPoint>& spline, CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                          CDPoint c, double r, double startAngle, double endAngle, int dir);
GEOMATH_API int GetSplineCircleInterPoint(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& out,
                                          CDPoint c, double r, double startAngle, double endAngle, int dir);
GEOMATH_API int GetSplineCircleInterPoint(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& out,
                                          CDPoint c, double r, CDPoint s, CDPoint e, int dir);
GEOMATH_API int GetSplineCircleInterPoint(CDPoint* piece, CArray<CDPoint, CDPoint>& out,
                                          CDPoint c, double r, CDPoint s, CDPoint e, int dir);

// Ellipse (c, a, b, w) and its arc from s to e; only intersections off the arc.
GEOMATH_API int GetSplineEllipseVirtualInterPoint(CDPoint* piece, int index,
                                                  CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                                  CDPoint c, double a, double b, double w,
                                                  CDPoint s, CDPoint e, int dir);
// Hits on the arc from s to e are left out, the reverse of the circle functions above, so code
// that handles both curves alike must not treat the two results as the same kind of hit.
GEOMATH_API int GetSplineEllipseVirtualInterPoint(CArray<CDPoint, CDPoint>& spline,
                                                  CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                                  CDPoint c, double a, double b, double w,
                                                  CDPoint s, CDPoint e, int dir);
GEOMATH_API int GetSplineEllipseVirtualInterPoint(CArray<CDPoint, CDPoint>& spline,
                                                  CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                                  CDPoint c, double a, double b, double w,
                                                  double startAngle, double endAngle, int dir);
GEOMATH_API int GetSplineEllipseVirtualInterPoint(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& out,
                                                  CDPoint c, double a, double b, double w,
                                                  double startAngle, double endAngle, int dir);
GEOMATH_API int GetSplineEllipseVirtualInterPoint(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& out,
                                                  CDPoint c, double a, double b, double w,
                                                  CDPoint s, CDPoint e, int dir);
GEOMATH_API int GetSplineEllipseVirtualInterPoint(CDPoint* piece, CArray<CDPoint, CDPoint>& out,
                                                  CDPoint c, double a, double b, double w,
                                                  CDPoint s, CDPoint e, int dir);
