#pragma once
// Parameters on one figure, pieces of it, its middle point, the crossings of
// two figures and the test whether two records are one piece of curve.
// The parameter runs from 0 at p0 to 1 at p3: a line by the fraction of its
// length, an ellipse by its parametric angle over 2 pi counted from the axis,
// an arc by the fraction of its sweep, a Bezier by its curve parameter.
#include <geomstore/Figure.h>
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/Intersect.h>

// Two ends closer than this make a degenerate piece.
const double MIN_PIECE_SPAN = 2e-5;

// Replaces the figure by its piece from a to b (reversed when a > b; a whole
// ellipse becomes an arc). 0 when the piece is degenerate; the record is
// overwritten either way.
GEOMSTORE_API int GetPartFig(tagFIGURE& figure, double a, double b);
GEOMSTORE_API CDPoint GetMiddlePoint(tagFIGURE& figure);
// Appends the crossings found by the kernel routine for the two kinds and
// returns their count; the earlier kind of line, ellipse, arc, Bezier is the
// kernel's first curve, so callers read only the points.
GEOMSTORE_API int GetFigureInsectPoints(tagFIGURE& first, tagFIGURE& second,
                                        CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out);
// The parameter of a point taken to lie on the figure, clamped to [0, 1].
GEOMSTORE_API double GetFigurePara(tagFIGURE& figure, CDPoint& point);
// 1 when both records are the same piece of curve. Straight Beziers become
// lines, and second may be reversed to match first.
GEOMSTORE_API int IsSameFigure(tagFIGURE& first, tagFIGURE& second);
// The parametric angle of a point relative to the ellipse, in [0, 2 pi).
GEOMSTORE_API double GetEllipsePointAngle(CDPoint point, CDPoint centre, double ra, double rb, double theta);
