/*
 * Measures how far a point lies from a figure by handing the figure, by its type, to the matching
 * geomath routine, and passes the nearest point back through the last argument. Ellipses and arcs
 * go through EllipseOf first, because the kernel wants centre, semi-axes and angle instead of the
 * record's points.
 */
#include <geomstore/FigureDistance.h>

#include <geomstore/FigureMeasure.h>

#include <geomath/Distance.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>

namespace {

double DistToArc(const CDPoint& point, const tagFIGURE& figure, CDPoint& nearest)
{
    const tagELLIPSEOF e = EllipseOf(figure);
    // The kernel takes an arc with growing angle.
    const CDPoint& start = figure.nDirect ? figure.p0 : figure.p3;
    const CDPoint& end = figure.nDirect ? figure.p3 : figure.p0;
    return GetDistPtToEllipseArc(point, e.centre, e.ra, e.rb, e.theta, start, end, nearest);
}

double DistToBezier(const CDPoint& point, const tagFIGURE& figure, CDPoint& nearest)
{
    CDPoint ctrl[4] = {figure.p0, figure.p1, figure.p2, figure.p3};
    return GetDistPtToSpline(point, ctrl, nearest);
}

} // namespace

double GetDistPtToFigure(const CDPoint& point, const tagFIGURE& figure, CDPoint& nearest)
{
    switch (figure.nType) {
    case FIGURE_LINE:
        return GetDistPtToDefineLine(point, figure.p0, figure.p3, nearest);
    case FIGURE_ELLIPSE: {
        const tagELLIPSEOF e = EllipseOf(figure);
        return GetDistPtToEllipse(point, e.centre, e.ra, e.rb, e.theta, nearest);
    }
    case FIGURE_ARC:
        return DistToArc(point, figure, nearest);
    case FIGURE_BEZIER:
        return DistToBezier(point, figure, nearest);
    default:
        // A figure of another kind gives GEO_NO_CANDIDATE and leaves nearest unwritten, so test
        // the result before using the point.
        return GEO_NO_CANDIDATE;
    }
}
