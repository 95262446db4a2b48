#pragma once
// Clipping of one outline piece to a normalised rectangle (border inside, with
// 0.00001 to spare). The curved clippers report the parts inside; their result 0
// means the whole piece lies inside (out then holds nothing new), -1 that nothing
// of it lies inside.
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <geomath/GeomathApi.h>

// Moves the ends of the segment onto the rectangle; 0 when it lies wholly outside.
GEOMATH_API int GetLineClip(CDRect rect, CDPoint& p1, CDPoint& p2);
// Two points per arc inside (from, to with growing parameter), or 0 / -1.
GEOMATH_API int GetClipEllipse(CArray<CDPoint, CDPoint>& out, CDRect& rect, CDPoint c, double a, double b,
                               double theta);
GEOMATH_API int GetClipEllipseArc(CArray<CDPoint, CDPoint>& out, CDRect& rect, CDPoint c, double a, double b,
                                  double theta, CDPoint p1, CDPoint p2);
// The number of spline parts inside, their control points in out and each point's
// part number (from 1) in marks; or 0 / -1. Empties out and marks first.
GEOMATH_API int GetClipSplineCut(CDRect& rect, CArray<CDPoint, CDPoint>& spline, CArray<CDPoint, CDPoint>& out,
                                 CWordArray& marks);
