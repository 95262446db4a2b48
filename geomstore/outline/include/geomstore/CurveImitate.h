#pragma once
// The first tracer of two-colour pictures, step two: every point outline of
// the edge following becomes a closed chain of lines and cubic Beziers within
// a tolerance of its points, with the joins between Beziers smoothed. Units
// are those of the points, half pixels of the picture. A running count goes
// to the window as message 0x7E8.
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

class CWnd;

// Empties rings and adds one ring per outline that gives figures; outlines
// of 6 points or fewer give none. Smoothing level 0, 1, 2 or 3 snaps the
// joins of Beziers within 3, 2 or 1 times the tolerance of a straight pass,
// or leaves them (3).
GEOMSTORE_API void TraceCurveImitate(CWnd* pWnd, CRingArray& rings, CArray<CDPoint, CDPoint>& points,
                                     CDWordArray& counts, double tolerance, int level);

// Appends the closed chain of one outline.
GEOMSTORE_API void GetImitateCurve(CWnd* pWnd, CFigureArray& out, CArray<CDPoint, CDPoint>& outline,
                                   double tolerance, int level);
// Adds to the split points the indices of the outline's extreme points among
// first up to (not including) last, the last of a flat stretch winning; with
// the centre flag each moves to the middle of its flat stretch.
GEOMSTORE_API void GetTopPoint(CArray<CDPoint, CDPoint>& outline, CDWordArray& splits, int& first, int& last,
                               double unused, int bCentre);
// Fits every run between neighbouring split points (the last run wraps to
// the first) and closes the chain.
GEOMSTORE_API void Get2Curve(CWnd* pWnd, CFigureArray& out, CArray<CDPoint, CDPoint>& outline, CDWordArray& splits,
                             double tolerance);
// Fits one run, splitting it at its point farthest from the chord until each
// piece is a line or a cubic within the tolerance.
GEOMSTORE_API void Get2Curve(CWnd* pWnd, CFigureArray& out, CArray<CDPoint, CDPoint>& run, double tolerance);
// Makes sure of two split points: the first, and the point farthest from it.
GEOMSTORE_API void ResetCloseSepPoint(CArray<CDPoint, CDPoint>& outline, CDWordArray& splits);
// The largest distance of points first to last from the segment a-b, the
// first index with it (left as it was when all are 0) and the mean.
GEOMSTORE_API double GetMaxPointToLineDist(CDPoint a, CDPoint b, CArray<CDPoint, CDPoint>& points, int first,
                                           int last, int& index, double& mean);
// The same against a cubic Bezier flattened at precision 1 (index first when all are 0).
GEOMSTORE_API double GetDistPtToFig(tagFIGURE figure, CArray<CDPoint, CDPoint>& points, int first, int last,
                                    int& index, double& mean);
// Meets every end of the chain with the next start at their midpoint, the last with the first.
GEOMSTORE_API void AdjustCloseArray(CFigureArray& chain);
// Snaps the joins of Beziers onto the line through their neighbouring
// control points when they lie near it, then appends the chain to out.
GEOMSTORE_API void SmoothBezier(CFigureArray& out, CFigureArray& chain, double tolerance, int level);
