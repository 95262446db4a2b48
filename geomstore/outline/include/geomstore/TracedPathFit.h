#pragma once
// Fitting of closed traced paths of pixel corners: straight lines between the
// path's corners first, then the lines that fit badly replaced by curves, all
// joined into one closed run of lines and cubic Beziers. Units are the path's.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

class CWnd;

// Empties lines and fills it with one line per run between neighbouring
// corners (the run from corner a takes the points a, a + 1, ... up to the next
// corner, wrapping past the path's end). A run that strays from its line by
// the tolerance or more is split at its point farthest from both ends, which
// becomes a corner. Afterwards corners holds the start of every line and the
// first corner repeated at the end.
GEOMSTORE_API void GetImitateLineFigArray(CFigureArray& lines, CArray<CDPoint, CDPoint>& path,
                                          CDWordArray& corners, double tolerance);

// Appends the closed fitted path: lines that fit their runs well are kept,
// neighbouring badly fitting ones are replaced by curves through their points,
// and everything is joined end to start. Strictness 0, 1 or 2 (strong, normal,
// low line detection) sets how well a line must fit to be kept.
GEOMSTORE_API void SmoothFigArray(CWnd* pUnused, CFigureArray& out, CFigureArray& lines,
                                  CArray<CDPoint, CDPoint>& path, CDWordArray& corners, double tolerance,
                                  int strictness);

// Appends figures that cover an open run of points: the run is cut where its
// direction bends sharply and each part is fitted by GetRealCurve.
GEOMSTORE_API void GetCurve(CWnd* pUnused, CFigureArray& out, CArray<CDPoint, CDPoint>& points, double tolerance);
// Appends figures that cover a run of points: one line for points on their
// chord, else pieces between corners (a closed run) or between the points
// that bulge farthest from their chords (an open one), each fitted by lines
// and Beziers within the tolerance.
GEOMSTORE_API void GetRealCurve(CWnd* pUnused, CFigureArray& out, CArray<CDPoint, CDPoint>& points,
                                double tolerance);
