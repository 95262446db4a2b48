#pragma once
// Outlines of strokes: the rings enclosing a shape's line of the given width,
// half the width on each side of the path, meant for even-odd filling (the
// band between the rings is the stroke). Closed shapes give the inner ring,
// then the outer one; open shapes one ring round them. Also the builders of
// shape figures that the outlines use.
#include <geomstore/ElementRecords.h>
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

// Round ends of half the width.
GEOMSTORE_API void GetBoundaryLine(CRingArray& rings, CDPoint start, CDPoint end, tagELEATTRIBUTE* pAttr);
GEOMSTORE_API void GetBoundaryRectangle(CRingArray& rings, CDPoint& a, CDPoint& b, double dSlant,
                                        tagELEATTRIBUTE* pAttr);
// Nothing when half the width exceeds a radius.
GEOMSTORE_API void GetBoundaryEllipse(CRingArray& rings, CDPoint& centre, double a, double b, double dAngle,
                                      tagELEATTRIBUTE* pAttr);
// nForm non-zero: rounded corners, 0: inverted-round corners. Nothing when
// half the width exceeds half the smaller side.
GEOMSTORE_API void GetBoundaryRdRect(CRingArray& rings, CDPoint& a, CDPoint& b, double dRadius, double dSlant,
                                     tagELEATTRIBUTE* pAttr, int nForm);
// Square ends; corners meet at the crossing of their sides.
GEOMSTORE_API void GetBoundaryPolyline(CRingArray& rings, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr);
// Square ends; the arc kind is not used.
GEOMSTORE_API void GetBoundaryArc(CRingArray& rings, CDPoint& centre, double a, double b, double dAngle,
                                  CDPoint& start, CDPoint& end, int nUnusedKind, int nDirect, tagELEATTRIBUTE* pAttr);
GEOMSTORE_API void GetBoundaryPolygon(CRingArray& rings, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr);
GEOMSTORE_API void GetBoundaryStar(CRingArray& rings, CDPoint& centre, CDPoint& firstOuter, int nPoints,
                                   tagELEATTRIBUTE* pAttr, double dInnerRadius);
GEOMSTORE_API void GetBoundaryRegularPolygon(CRingArray& rings, CDPoint& centre, CDPoint& firstVertex, int nSides,
                                             tagELEATTRIBUTE* pAttr);
// A chain of Beziers (start point, then three points a piece), flattened and
// outlined segment by segment; rings is replaced.
GEOMSTORE_API void GetBoundaryBezier(CRingArray& rings, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr);
// One Bezier, flattened and outlined segment by segment; rings is replaced.
GEOMSTORE_API void GetBoundaryBezier(CRingArray& rings, CDPoint* piece, tagELEATTRIBUTE* pAttr);
GEOMSTORE_API void GetBoundaryQuickBezier(CRingArray& rings, CDPoint* piece, tagELEATTRIBUTE* pAttr);
// One Bezier as one ring: the fitted offsets on both sides and end caps.
GEOMSTORE_API void GetSingleBoundaryBezier(CRingArray& rings, CDPoint* piece, tagELEATTRIBUTE* pAttr);

// Shape figures. GetEllipse empties figures first; the others append.
GEOMSTORE_API void GetEllipse(CFigureArray& figures, CDPoint& centre, double a, double b, double dAngle);
GEOMSTORE_API void GetSlantRdRect(CFigureArray& figures, CDPoint& a, CDPoint& b, double dRadius, double dSlant,
                                  int nForm);
GEOMSTORE_API void GetRegularPolygon(CFigureArray& figures, CDPoint& centre, CDPoint& firstVertex, int nSides);
GEOMSTORE_API void GetRegularStar(CFigureArray& figures, CDPoint& centre, CDPoint& firstOuter, int nPoints,
                                  double dInnerRadius);
