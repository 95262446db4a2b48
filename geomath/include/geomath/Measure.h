#pragma once
// Areas, lengths and points at a distance along segments, circles, circular arcs,
// rotated ellipses, elliptic arcs and cubic Bezier pieces.
// Arcs run from p1 to p2 with growing angle (growing parameter for elliptic arcs);
// an ellipse has radius a along the direction theta and b across it, a >= b.
// The area of a piece is the line integral of y dx along it: over a closed ring
// that runs counter-clockwise with y up it sums to minus the enclosed area.
// The length of a segment is GetLengthLine (LineRelation.h).
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>
#include <geomath/LineRelation.h>

GEOMATH_API double GetAreaLine(CDPoint p1, CDPoint p2);
GEOMATH_API double GetAreaCircle(CDPoint c, double r);
GEOMATH_API double GetAreaEllipse(CDPoint c, double a, double b);
GEOMATH_API double GetAreaArc(CDPoint c, double r, CDPoint p1, CDPoint p2);
GEOMATH_API double GetAreaEllipseArc(CDPoint c, double a, double b, CDPoint p1, CDPoint p2, double theta);
GEOMATH_API double GetAreaSpline(CDPoint* ctrl);

GEOMATH_API double GetLengthCircle(CDPoint c, double r);
GEOMATH_API double GetLengthEllipse(const CDPoint& c, double a, double b);
// 0 when both ends lie in the same direction from c.
GEOMATH_API double GetLengthArc(const CDPoint& c, double r, const CDPoint& p1, const CDPoint& p2);
// Two ends with the same parameter give the whole perimeter.
GEOMATH_API double GetLengthEllipseArc(const CDPoint& c, double a, double b, const CDPoint& p1, const CDPoint& p2,
                                       double theta);
// An arc inside one quarter; the points are relative to the centre in the ellipse's own frame.
GEOMATH_API double GetLengthEllipseArc(double a, double b, const CDPoint& p1, const CDPoint& p2, int quarter);
GEOMATH_API double GetLengthEllipseArc(double a, double b, const CDPoint& p1, const CDPoint& p2);
GEOMATH_API double GetLengthSpline(CDPoint* ctrl);

// Each writes the point at distance d along the piece from p1 and returns the piece's
// length minus d: a negative value tells how far the wanted point lies beyond the end.
GEOMATH_API double GetLinePointByDistance(CDPoint& out, const CDPoint& p1, const CDPoint& p2, double d);
GEOMATH_API double GetArcPointByDistance(CDPoint& out, const CDPoint& c, double r, const CDPoint& p1,
                                         const CDPoint& p2, double d);
// A negative d walks back from p1 over the opposite arc.
GEOMATH_API double GetEArcPointByDistance(CDPoint& out, const CDPoint& c, double a, double b, const CDPoint& p1,
                                          const CDPoint& p2, double theta, double d);
