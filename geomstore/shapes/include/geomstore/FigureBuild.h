#pragma once
// Figure paths built from shapes, the circle through three points and the
// stretching of single figures about a base point. Built elliptic arcs run
// with growing parametric angle (direction flag 1); built lines have
// p1 = p2 = (0, 0) and flag 0.
#include <geomstore/Figure.h>
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>

#include <geomath/DPoint.h>
#include <geomath/DRect.h>

class CRingArray;

// pts[0..2]. Returns 1; for collinear points 0, with the circle about the
// middle of the first two through the first.
GEOMSTORE_API int GetCircleCenterbyPassPoints(CDPoint* pts, CDPoint& centre, double& radius);
// The circular arc across the rectangle, bulging down (upper non-zero) or up.
// Returns 1 when the arc's middle lies on the arc from start to end with
// growing angle, else 0; the caller takes the arc's sense from it.
GEOMSTORE_API int GetQuickArcPara(CDRect rect, int upper, CDPoint& centre, double& radius, CDPoint& start,
                                  CDPoint& end);
// Empties out and fills it with the four sides of the slanted rectangle.
GEOMSTORE_API void GetSlantRect(CFigureArray& out, CDPoint& a, CDPoint& b, double slant);
// Appends the ellipse as four quarter arcs; nothing for ra < rb or a radius
// below 0.00001.
GEOMSTORE_API void GetEllipseFigure(CFigureArray& out, CDPoint centre, double ra, double rb, double theta);
// Appends the arc from start to end with growing angle, cut at the axis points
// it passes; returns the number of arcs appended.
GEOMSTORE_API int GetEArcFigure(CFigureArray& out, CDPoint centre, double ra, double rb, double theta,
                                CDPoint start, CDPoint end);
// Appends an ellipse or elliptic arc figure as cubic Bezier pieces from its
// start to its end in its own sense (a whole ellipse from p0 round to p0);
// returns the number of pieces.
GEOMSTORE_API int AppendEllipseAsBeziers(CFigureArray& out, tagFIGURE fig);
// Replaces the ellipse by its image under the stretch; always 1.
GEOMSTORE_API int StretchEllipse(CDPoint& centre, double& ra, double& rb, double& theta, CDPoint& base, double sx,
                                 double sy);
// The figure stretched about base by sx along x and sy along y.
GEOMSTORE_API tagFIGURE Stretch(tagFIGURE fig, CDPoint& base, double sx, double sy);
// Adds one closed ring of four lines covering the part of the rectangle on the
// smaller-x side of the line through a and b (above it, for a horizontal
// line), with a margin; always 1.
GEOMSTORE_API int GetSuitableBorder(CRingArray& out, CDRect& rect, CDPoint& a, CDPoint& b);
