#pragma once
// Polylines turned into smooth paths of lines and cubic Beziers within a
// tolerance (or into fewer lines), and self-crossing paths split into their
// large loops. Input figures count as straight segments from p0 to p3. None
// of these empties its output; the joining of neighbouring figures works on
// the whole output. Progress goes to the window as message 0x590 (bar 1, bar
// 2 for the line form); the answers are not read.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

class CWnd;

// One smoothed ring per input ring, leaving out rings smaller than the
// tolerance both ways; a ring that ends where it starts is smoothed closed.
GEOMSTORE_API void Get3DCurveFromLine(CWnd* pWnd, CRingArray& out, CRingArray& in, double tolerance);
// The polyline sampled every two tolerances along its long segments, cut
// into pieces running to the sample farthest from each piece's start, each
// piece fitted, neighbouring figures joined (closed: the last to the first),
// and curves that are nearly straight made lines. A tolerance that is not
// positive keeps the polyline as it is.
GEOMSTORE_API void Get3DCurveFromLine(CWnd* pWnd, CFigureArray& out, CFigureArray& in, int bClosed,
                                      double tolerance);
// The same from the points themselves, without sampling.
GEOMSTORE_API void Get3DCurveFromLine(CWnd* pWnd, CFigureArray& out, CArray<CDPoint, CDPoint>& points, int bClosed,
                                      double tolerance);
// The same with lines only: a simpler polyline within the tolerance.
GEOMSTORE_API void GetSmoothLineFromLine(CWnd* pWnd, CFigureArray& out, CFigureArray& in, int bClosed,
                                         double tolerance);
// Splits a self-crossing path at its crossings and appends the loops whose
// box is at least a fifth of the largest one's; a path without crossings is
// appended whole. Returns the number of crossings. The path is rewritten into
// its normalised form (see GetFigIntersectRingArray).
GEOMSTORE_API int DeleteFigArrayIntersect(CRingArray& out, CFigureArray& path);
