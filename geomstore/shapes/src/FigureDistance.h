#pragma once
// Distances from points to figures at the relation's own tolerances.
#include <geomstore/FigureMeasure.h>

#include <geomath/BezierPiece.h>
#include <geomath/Hypot.h>

#include <algorithm>
#include <cmath>

// The point less the segment's point nearest to it.
inline CDPoint OffsetFromSegment(const CDPoint& pt, const CDPoint& a, const CDPoint& b)
{
    const CDPoint d = b - a;
    const double len2 = d.x * d.x + d.y * d.y;
    const double t = len2 > 0 ? ((pt.x - a.x) * d.x + (pt.y - a.y) * d.y) / len2 : 0.0;
    const double along = std::min(1.0, std::max(0.0, t));
    return CDPoint(pt.x - a.x - along * d.x, pt.y - a.y - along * d.y);
}

inline double DistToSegment(const CDPoint& pt, const CDPoint& a, const CDPoint& b)
{
    const CDPoint off = OffsetFromSegment(pt, a, b);
    return Hypot(off.x, off.y);
}

const double kFigureDistTwoPi = 2 * 3.14159265358979323846;

// The parametric angle of a point in the ellipse's own frame, in [0, 2 pi).
inline double FrameAngle(const CDPoint& local, double ra, double rb)
{
    const double t = std::atan2(local.y / rb, local.x / ra);
    return t < 0 ? t + kFigureDistTwoPi : t;
}

// The distance to an ellipse or elliptic arc, from the foot of the normal
// found by Newton steps on the parametric angle from the point's own angle.
// Good for points near the curve, which is all the tolerances ask about;
// farther points are measured by the kernel. Both answers are distances to
// points of the curve, so the nearer holds: the kernel's own feet are lost
// to its fixed tolerances on small ellipses (a circle of radius 0.1 gets
// none, and a point on it the distance to the nearer end). A point is far
// from the whole ellipse where the sum of its distances to the foci is far
// from the major axis: that sum changes by at most twice the way it moves.
// The sum of the point's distances to the foci of an elliptic figure (its
// centre p1 and a focus p2): on the curve, twice the major semi-axis; off it,
// farther from that by no more than twice the point's distance to the curve.
inline double FocalDistanceSum(const tagFIGURE& fig, const CDPoint& pt)
{
    const CDPoint otherFocus = fig.p1 * 2.0 - fig.p2;
    return (pt - fig.p2).GetLength() + (pt - otherFocus).GetLength();
}

inline double DistToEllipseFigure(CDPoint pt, tagFIGURE fig)
{
    const double kernel = GetDistToFigure(pt, fig);
    tagELLIPSEOF e;
    GetEllipseParas(fig, e.centre, e.ra, e.rb, e.theta);
    if (e.ra <= 0 || e.rb <= 0)
        return kernel;
    const double apart = std::fabs(FocalDistanceSum(fig, pt) - 2 * e.ra) / 2;
    if (kernel > 1e-2 && apart > 1e-2)
        return kernel;
    const double c = std::cos(e.theta), s = std::sin(e.theta);
    auto toFrame = [&](const CDPoint& p) {
        const CDPoint d = p - e.centre;
        return CDPoint(d.x * c + d.y * s, -d.x * s + d.y * c);
    };
    const CDPoint q = toFrame(pt);
    double t = FrameAngle(q, e.ra, e.rb);
    for (int i = 0; i < 8; ++i) {
        const double sn = std::sin(t), cs = std::cos(t);
        const double g = (e.rb * e.rb - e.ra * e.ra) * sn * cs + e.ra * q.x * sn - e.rb * q.y * cs;
        const double dg = (e.rb * e.rb - e.ra * e.ra) * (cs * cs - sn * sn) + e.ra * q.x * cs + e.rb * q.y * sn;
        if (dg == 0)
            break;
        t -= g / dg;
    }
    t = std::fmod(std::fmod(t, kFigureDistTwoPi) + kFigureDistTwoPi, kFigureDistTwoPi);
    if (fig.nType == FIGURE_ARC) {
        const double a0 = FrameAngle(toFrame(fig.p0), e.ra, e.rb);
        const double a3 = FrameAngle(toFrame(fig.p3), e.ra, e.rb);
        const double from = fig.nDirect ? a0 : a3;
        const double to = fig.nDirect ? a3 : a0;
        const double sweep = std::fmod(to - from + kFigureDistTwoPi, kFigureDistTwoPi);
        if (std::fmod(t - from + kFigureDistTwoPi, kFigureDistTwoPi) > sweep)
            return std::min(kernel, std::min((pt - fig.p0).GetLength(), (pt - fig.p3).GetLength()));
    }
    const double foot = Hypot(e.ra * std::cos(t) - q.x, e.rb * std::sin(t) - q.y);
    return std::min(kernel, foot);
}

// The distance from the point to the figure. A line, or a Bezier straight
// enough to be one, is measured as the segment it is, however short: the
// kernel's segment distance takes a segment shorter than about 0.003 for its
// start point. Near an ellipse the kernel's distance is good to a few 1e-5
// only, and is refined.
inline double GetDistToFigureExact(CDPoint pt, tagFIGURE fig)
{
    switch (fig.nType) {
    case FIGURE_LINE:
        return DistToSegment(pt, fig.p0, fig.p3);
    case FIGURE_ELLIPSE:
    case FIGURE_ARC:
        return DistToEllipseFigure(pt, fig);
    case FIGURE_BEZIER: {
        CDPoint ctrl[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
        if (SplineIsLine(ctrl))
            return DistToSegment(pt, fig.p0, fig.p3);
        return GetDistToFigure(pt, fig);
    }
    default:
        return GetDistToFigure(pt, fig);
    }
}
