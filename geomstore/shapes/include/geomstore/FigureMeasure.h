#pragma once
// Measures of one figure record or one figure path: ellipse parameters,
// control points, lengths, the point at a length, distances, bounding boxes
// and reversal. Arcs are handed to the kernel as (p0, p3) when nDirect is
// non-zero and as (p3, p0) when it is 0, since the kernel's arcs always run
// with growing angle.
#include <geomstore/Figure.h>
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

// The ellipse of a type 6 or 7 record: centre p1, ra along the focus p2 (the
// larger semi-axis), rb across it, theta the direction of p2 - p1 (0 when the
// focus lies on the centre).
GEOMSTORE_API void GetEllipseParas(tagFIGURE& figure, CDPoint& centre, double& ra, double& rb, double& theta);

// The ellipse parameters of a figure held read-only.
struct tagELLIPSEOF {
    CDPoint centre;
    double ra;
    double rb;
    double theta;
};

inline tagELLIPSEOF EllipseOf(const tagFIGURE& figure)
{
    tagFIGURE copy = figure;
    tagELLIPSEOF e;
    GetEllipseParas(copy, e.centre, e.ra, e.rb, e.theta);
    return e;
}
// The end of the first radius a along the angle, seen from the centre; exact
// at the quarter turns, so that an upright ellipse starts exactly on its axis.
GEOMSTORE_API CDPoint GetEllipseVertex(double a, double angle);
// out[0..3] = p0, p1, p2, p3.
GEOMSTORE_API void GetBezierParas(tagFIGURE figure, CDPoint* out);
// Appends p0, p1, p2, p3 without emptying the array.
GEOMSTORE_API void GetBezierParas(tagFIGURE figure, CArray<CDPoint, CDPoint>& out);

// The figure as page points from p0 to p3 (a line as its two ends), curves
// flattened within the tolerance. out is emptied first and stays empty for
// records of unknown type.
GEOMSTORE_API void FlattenFigure(const tagFIGURE& figure, double tolerance, CArray<CDPoint, CDPoint>& out);

// 0 for records of unknown type.
GEOMSTORE_API double GetLineLength(tagFIGURE figure);
GEOMSTORE_API double GetLineLength(CFigureArray& path);

// The point at a length from p0 and the direction of travel there (not
// normalised). A whole ellipse is walked with growing angle whatever its flag.
GEOMSTORE_API void GetFigurePoint(tagFIGURE& figure, CDPoint& point, CDPoint& direction, double length);
GEOMSTORE_API double GetDistToFigure(CDPoint& point, tagFIGURE& figure);

// Beziers by the box of their control points; every other kind exactly.
GEOMSTORE_API CDRect GetQuickOutRect(tagFIGURE& figure);
GEOMSTORE_API CDRect GetOutRect(tagFIGURE& figure);
// A Bezier whose box is flat in one direction, as fonts write some straight
// sides: the ring container, the offsets and their checks read it as the
// line between its ends.
GEOMSTORE_API bool IsAxisFlatBezier(tagFIGURE& figure);

GEOMSTORE_API void ReverseFig(tagFIGURE& figure);

// The figure moved by offset: a line's spare points stay where they are.
inline void MoveFigure(tagFIGURE& figure, const CDPoint& offset)
{
    figure.p0 = figure.p0 + offset;
    figure.p3 = figure.p3 + offset;
    if (figure.nType != FIGURE_LINE) {
        figure.p1 = figure.p1 + offset;
        figure.p2 = figure.p2 + offset;
    }
}
GEOMSTORE_API void ReverseFigureArray(CFigureArray& path);
