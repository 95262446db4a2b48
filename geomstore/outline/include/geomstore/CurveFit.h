#pragma once
// Fitting runs of points with lines and cubic Beziers: least-squares lines and
// cubics, two greedy fitters that take the longest piece that still fits, the
// corners of closed point paths, and the joining of fitted pieces into one
// closed path. Units are the caller's. Lines come out with p0 and p3 set,
// Beziers with all four points; the direction flag is left 0.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

class CWnd;

// Makes figure the least-squares line through the points, from the foot of
// the first point to the foot of the last; returns the largest distance of
// the points from it, nFar getting the first index at that distance. Two
// points or fewer, or points that all share the independent coordinate,
// give the chord and 0 (nFar left as it was).
GEOMSTORE_API double FitLineToPoints(tagFIGURE& figure, CArray<CDPoint, CDPoint>& points, int& nFar);

// Makes figure the least-squares cubic graph over the chord of points given
// in the chord's frame (first point at the origin, last on the x axis), as a
// Bezier with its inner control points at a third and two thirds of the
// chord. Returns the mean error; the largest and the first index with it go
// to the out-parameters. When no cubic is determined (a chord of length 0, or
// too few distinct points) the figure is the chord itself.
GEOMSTORE_API double FitCubicToPoints(tagFIGURE& figure, CArray<CDPoint, CDPoint>& points, double& maxError,
                                      int& nWorst);

// Appends lines and Beziers that cover the run of points, each piece the
// longest from its start whose mean error stays below half the tolerance;
// pieces not longer than the tolerance are left out. A tolerance that is not
// positive keeps every step between the points as a line.
GEOMSTORE_API void FitPiecesToPoints(CWnd* pUnused, CFigureArray& figures, CArray<CDPoint, CDPoint>& points,
                                     double tolerance);
// The same with lines only, each within the tolerance of its points.
GEOMSTORE_API void FitLinesToPoints(CWnd* pUnused, CFigureArray& figures, CArray<CDPoint, CDPoint>& points,
                                    double tolerance);

// Appends the indices of the corners of a closed path (its last point usually
// repeating the first), ascending and without repeats; a path without sharp
// corners gives the middles of its four extreme runs.
GEOMSTORE_API void GetPathCorners(CArray<CDPoint, CDPoint>& path, CDWordArray& corners);

// Appends the input figures (lines and Beziers) to the output joined end to
// start into one closed path: lines meeting within the gap are cut or
// extended to their crossing, other lines get a connecting line, and ends at
// a Bezier meet at their midpoint.
GEOMSTORE_API void ConnectCurve(CFigureArray& out, CFigureArray& in, double gap);
