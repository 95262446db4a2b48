#pragma once
// Parallel outlines of single figures, of figure paths and of ring sets. A
// positive distance moves a figure to the left of its direction of travel
// (towards the tangent turned a quarter turn from +x towards +y): inwards on
// a counter-clockwise ring, outwards on a clockwise one. An elliptic arc
// whose direction flag is non-zero runs with growing angle.
#include <geomstore/Figure.h>
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <geomath/DPoint.h>

// Each returns 1, or 0 when the distance is below 0.00001 or would shrink the
// curve to nothing; a refused call leaves its outputs alone.
GEOMSTORE_API int GetCircleOffset(CDPoint centre, double& newRadius, double radius, double distance);
GEOMSTORE_API int GetArcOffset(CDPoint centre, CDPoint& newStart, CDPoint& newEnd, double& newRadius, CDPoint start,
                               CDPoint end, double radius, int nDirect, double distance);
// A positive distance always enlarges a whole ellipse.
GEOMSTORE_API int GetEllipseOffset(CDPoint centre, double& newA, double& newB, double a, double b, double distance);
// The ends keep their parametric angles.
GEOMSTORE_API int GetEllipseArcOffset(CDPoint centre, CDPoint& newStart, CDPoint& newEnd, double& newA,
                                      double& newB, CDPoint start, CDPoint end, double a, double b, double angle,
                                      int nDirect, double distance);
// A line shorter than 0.00001 leaves the outputs alone.
GEOMSTORE_API void GetLineOffset(CDPoint& newStart, CDPoint& newEnd, CDPoint& start, CDPoint& end, double distance);

// One figure: lines, ellipses, elliptic arcs and Beziers (fitted; a Bezier
// whose fit fails becomes the offset of its chord). 0 for other kinds or a
// refused offset; the result holds a copy of the figure then.
GEOMSTORE_API int GetFigOffset(tagFIGURE& result, tagFIGURE figure, double distance);
// The offsets of a path's figures, neighbours extended or trimmed to a
// common point (closed: the last joined to the first too), appended to
// result. 0 when a figure cannot be offset or a join fails.
GEOMSTORE_API int GetFigOffset(CFigureArray& result, CFigureArray& path, int bClosed, double distance);
// Joins two neighbouring offset figures at the crossing of their carriers
// nearest the corner (lines and elliptic arcs; other kinds are left with
// their gap). No extra figure is ever made: the extra arguments are kept for
// the callers. 0 when the carriers do not meet or a figure would vanish.
GEOMSTORE_API int ProcessJoinPoint(tagFIGURE& prev, tagFIGURE& next, tagFIGURE& extra, int& bExtra, CDPoint corner,
                                   double distance);
// Both sides of a path: a closed path gives the ring at +distance, then the
// ring at -distance; an open one a band with square ends. 0 for an empty path,
// one holding a Bezier, or a failed chain.
GEOMSTORE_API int GetFigArrayOffset(CRingArray& result, CFigureArray& path, double distance);
// Both sides of every ring, appended to result; when any ring fails the
// whole set is spaced at twice the distance instead, replacing result.
GEOMSTORE_API int GetRingArrayOffset(CRingArray& result, CRingArray& rings, double distance);

// 1 when the arc, run with growing angle, sets out in the line's direction.
GEOMSTORE_API int GetArcEleClcokWiseByLine(tagFIGURE arc, CDPoint lineStart, CDPoint lineEnd);
// 1 when the arc, run with growing angle, sets out in the direction the
// second arc (centre, sense) runs at the given point.
GEOMSTORE_API int GetArcEleClcokWiseByArc(tagFIGURE arc, CDPoint centre2, CDPoint unused, CDPoint pointOn2,
                                          double dUnused, int nDirect2);
