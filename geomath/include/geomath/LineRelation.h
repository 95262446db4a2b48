#pragma once
// Line equations, the side of a line or curve a point lies on, on-arc tests,
// tangent directions and the elementary point-to-line distances.
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>

// The line through a and b as p x + q y = r; (p, q) is the unit normal to the
// right of a->b unless a and b are closer than 0.00001.
GEOMATH_API void GetLineEquation(CDPoint a, CDPoint b, double& p, double& q, double& r);

// 1 left of a->b, -1 right, 0 on the line (0.00001) or for a degenerate line.
GEOMATH_API int GetRelationOfPtLine(CDPoint pt, CDPoint a, CDPoint b);
// 1 left, -1 right or exactly on the line, 0 when pt equals a or b.
GEOMATH_API int GetPointPosOfLine(CDPoint& pt, CDPoint& a, CDPoint& b);

// 1 inside, 0 on (0.00001), -1 outside.
GEOMATH_API int GetRelationOfPtCircle(CDPoint pt, CDPoint c, double r);
GEOMATH_API int GetRelationOfPtEllipse(CDPoint pt, CDPoint c, double ra, double rb, double theta);
// 1 strictly inside, -1 otherwise; the ellipse is axis-parallel.
GEOMATH_API int GetPointCirclePos(CDPoint pt, CDPoint c, double r);
GEOMATH_API int GetPointEllipsePos(CDPoint pt, CDPoint c, double ra, double rb);

// 1 when the bounding boxes of p[0..3] and q[0..3] meet (touching counts).
GEOMATH_API int GetExtendBorderRelation(CDPoint* p, CDPoint* q);

GEOMATH_API double GetDistPtToPt(CDPoint p1, CDPoint p2);
GEOMATH_API double GetLengthLine(CDPoint p1, CDPoint p2);
// Distance to the unbounded line a-b, with the foot of the perpendicular.
GEOMATH_API double GetDistPtToInfineLine(CDPoint p, CDPoint a, CDPoint b, CDPoint& foot);
// Distance to the segment a-b, with its nearest point.
GEOMATH_API double GetDistPtToDefineLine(CDPoint p, CDPoint a, CDPoint b, CDPoint& nearest);
GEOMATH_API double GetDistPtToLine(CDPoint p, CDPoint a, CDPoint b, CDPoint& nearest);

// Membership tests for a point already known to lie on the line or curve.
GEOMATH_API int IsPtOnLine(CDPoint pt, CDPoint a, CDPoint b);
GEOMATH_API int IsPtOnArc(CDPoint pt, CDPoint c, double r, CDPoint start, CDPoint end);
GEOMATH_API int IsPtOnEArc(CDPoint pt, CDPoint c, double ra, double rb, double theta, CDPoint start, CDPoint end);
GEOMATH_API int IsPtStartPoint(CDPoint pt, CDPoint start, CDPoint end);

// Whether a point of the curve lies on the arc start->end with the sense dir
// (non-zero: growing angle; 0: falling angle).
GEOMATH_API int IsRealInterPointOfCircleLine(CDPoint pt, CDPoint c, double r, CDPoint start, CDPoint end, int dir);
GEOMATH_API int IsRealInterPointOfEllipseLine(CDPoint& pt, CDPoint& c, double ra, double rb, double theta,
                                              CDPoint& start, CDPoint& end, int dir);
GEOMATH_API int GetEllipseNoremalDirection(CDPoint& pt, CDPoint& c, double ra, double rb, double theta,
                                           CDPoint& start, CDPoint& end, int dir);

// Tangent directions of travel with falling angle, not normalised.
GEOMATH_API CDPoint GetCircleRate(CDPoint& pt, CDPoint& c, double r);
GEOMATH_API CDPoint GetEllipseRate(CDPoint& pt, CDPoint& c, double ra, double rb, double theta);
