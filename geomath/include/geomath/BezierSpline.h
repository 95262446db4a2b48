#pragma once
// Flattening, parameters, lengths, splitting and cutting of Bezier pieces
// and splines.
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>
#include <geomath/Intersect.h>

// Flattens one piece into out, from its end back to its start. The four
// points are used as working storage and are left changed.
GEOMATH_API int GetSplinePoint(CDPoint* piece, CArray<CDPoint, CDPoint>& out, double tolerance);
// Flattens a spline from start to end; 0 (out untouched) for fewer than 4 points.
GEOMATH_API int GetSplinePoint(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& out, double tolerance);
// Distance from pt to the flattened spline; pt becomes the nearest point found
// and piece the number of the piece it lies on.
GEOMATH_API double GetNearDistPtSpline(CArray<CDPoint, CDPoint>& spline, int& piece, CDPoint& pt, double tolerance);
// Parameter of the point of the piece nearest to pt.
GEOMATH_API double GetSplinePara(CDPoint* piece, CDPoint pt);
// Parameter of a point on the piece, found by bisection within tolerance.
GEOMATH_API double GetSplinePara(CDPoint* piece, CDPoint pt, double tolerance);
GEOMATH_API double GetSplineLength(CDPoint* piece);
GEOMATH_API double GetSplineLength(CArray<CDPoint, CDPoint>& spline);
// Parameter where the part from the start has the given length; out[0..6]
// receives the two halves (out[0..3] only, and 1 returned, when the piece is shorter).
GEOMATH_API double SplitByLength(CDPoint* out, CDPoint* piece, double length);
// The spline divided into parts of equal length; marks number the parts.
GEOMATH_API int EquationSplitSpline(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& out,
                                    CWordArray& marks, int parts);
// Cuts at a point of piece k: the part before is appended to first, second is
// filled with the part after.
GEOMATH_API void CutSpline(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& first,
                           CArray<CDPoint, CDPoint>& second, int piece, CDPoint pt, double tolerance);
// Cuts at every record (sorted by index, then param) into marked parts.
GEOMATH_API void CutSpline(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& out,
                           CWordArray& marks, CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& cuts);
// One step of the cutting by records: moves points from the front of rest to out up to the cut.
GEOMATH_API void CutSpline(CArray<CDPoint, CDPoint>& rest, int& piece, tagINTERSECTPOINT cut,
                           CArray<CDPoint, CDPoint>& out, CWordArray& marks);
// As the cutting by records; a closed spline whose start is no cut gets its
// first part joined behind the last.
GEOMATH_API void CutClosedSpline(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& out,
                                 CWordArray& marks, CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& cuts);
// Cuts at two points into the parts a, b and c (b is appended to).
GEOMATH_API void Cut3Spline(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& a,
                            CArray<CDPoint, CDPoint>& b, CArray<CDPoint, CDPoint>& c,
                            int piece1, CDPoint pt1, int piece2, CDPoint pt2, double tolerance);
// Cuts out the stretch between two points, keeping what lies before (a) and after (b).
GEOMATH_API void Cut3Spline(CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& a,
                            CArray<CDPoint, CDPoint>& b,
                            int piece1, CDPoint pt1, int piece2, CDPoint pt2, double tolerance);
