#include <geomstore/FigureBuild.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include "FigureEllipse.h"

#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>
#include <geomath/Measure.h>
#include <geomath/ShapePoints.h>

#include <algorithm>
#include <cmath>

namespace {

CDPoint StretchPoint(const CDPoint& q, const CDPoint& base, double sx, double sy)
{
    return CDPoint(base.x + (q.x - base.x) * sx, base.y + (q.y - base.y) * sy);
}

// Whether the axes lie along x and y (theta within 1e-5 of a whole number of
// quarter turns), and whether the major one lies along x (an even number,
// negative angles included).
bool IsUpright(double theta, bool& majorAlongX)
{
    const double k = std::floor(theta / GEO_HALF_PI + 0.5);
    majorAlongX = std::fmod(std::fabs(k), 2.0) == 0.0;
    return std::fabs(theta - k * GEO_HALF_PI) <= GEO_EPS;
}

// Each semi-axis scales by the factor of its own direction.
void StretchUprightAxes(double& ra, double& rb, double& theta, bool majorAlongX, double sx, double sy)
{
    ra *= std::fabs(majorAlongX ? sx : sy);
    rb *= std::fabs(majorAlongX ? sy : sx);
    if (ra < rb) {
        std::swap(ra, rb);
        theta = theta + GEO_HALF_PI - GEO_TWO_PI;
    }
}

// A turned ellipse stretched unequally is another turned ellipse: its semi-axes
// are the singular values of diag(sx, sy) R(theta) diag(ra, rb), and its major
// axis the direction of the larger one.
void StretchTurnedAxes(double& ra, double& rb, double& theta, double sx, double sy)
{
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double ux = sx * ra * c;
    const double uy = sy * ra * s;
    const double vx = -sx * rb * s;
    const double vy = sy * rb * c;
    const double gxx = ux * ux + vx * vx;
    const double gyy = uy * uy + vy * vy;
    const double gxy = ux * uy + vx * vy;
    const double mean = (gxx + gyy) / 2.0;
    const double spread = std::sqrt((gxx - gyy) * (gxx - gyy) / 4.0 + gxy * gxy);
    ra = std::sqrt(mean + spread);
    rb = std::sqrt(std::max(0.0, mean - spread));
    theta = 0.5 * std::atan2(2.0 * gxy, gxx - gyy);
}

void StretchWhole(tagFIGURE& fig, CDPoint& base, double sx, double sy)
{
    FigEllipse e = EllipseOf(fig);
    StretchEllipse(e.c, e.ra, e.rb, e.theta, base, sx, sy);
    fig.p0 = e.c + CDPoint(e.ra, 0.0).GetRotate(e.theta);
    fig.p3 = fig.p0;
    fig.p1 = e.c;
    fig.p2 = GetFocusPoint(e.c, e.ra, e.rb, e.theta);
}

// The arc's stretched ends put onto its new ellipse.
void FinishArc(tagFIGURE& fig, const FigEllipse& e, const CDPoint& base, double sx, double sy)
{
    GetEArcRealPoint(fig.p0, e.c, e.ra, e.rb, e.theta, StretchPoint(fig.p0, base, sx, sy));
    GetEArcRealPoint(fig.p3, e.c, e.ra, e.rb, e.theta, StretchPoint(fig.p3, base, sx, sy));
    fig.p1 = e.c;
    if (sx * sy < -GEO_EPS)
        fig.nDirect = fig.nDirect ? 0 : 1;
    fig.p2 = GetFocusPoint(e.c, e.ra, e.rb, e.theta);
}

void StretchEllipticArc(tagFIGURE& fig, CDPoint& base, double sx, double sy)
{
    FigEllipse e = EllipseOf(fig);
    StretchEllipse(e.c, e.ra, e.rb, e.theta, base, sx, sy);
    FinishArc(fig, e, base, sx, sy);
}

CDPoint Swapped(const CDPoint& p)
{
    return CDPoint(p.y, p.x);
}

tagFIGURE WithAxesSwapped(tagFIGURE fig)
{
    fig.p0 = Swapped(fig.p0);
    fig.p1 = Swapped(fig.p1);
    fig.p2 = Swapped(fig.p2);
    fig.p3 = Swapped(fig.p3);
    return fig;
}

// Cuts the arc again from its circle at the stretched horizontal chord; the
// radius stays. Once the chord has passed the middle point the circle is
// mirrored through it and the arc taken the other way round.
void RecutAtHorizontalChord(tagFIGURE& fig, double r, const CDPoint& mid, const CDPoint& chordMid)
{
    CDPoint c = fig.p1;
    if (std::fabs(chordMid.y - c.y) > r) {
        c.y = 2.0 * mid.y - c.y;
        fig.p1 = c;
        fig.p2 = c;
        fig.nDirect = fig.nDirect ? 0 : 1;
    }
    const double d = c.y - chordMid.y;
    const double h = std::sqrt(std::max(0.0, r * r - d * d));
    const bool p0Left = fig.p0.x < chordMid.x;
    fig.p0 = CDPoint(p0Left ? chordMid.x - h : chordMid.x + h, chordMid.y);
    fig.p3 = CDPoint(p0Left ? chordMid.x + h : chordMid.x - h, chordMid.y);
}

void StretchCircularArc(tagFIGURE& fig, CDPoint& base, double sx, double sy)
{
    FigEllipse e = EllipseOf(fig);
    const CDPoint mid = GetMiddlePoint(fig);
    const CDPoint chordMid = StretchPoint((fig.p0 + fig.p3) / 2.0, base, sx, sy);
    if (2.0 * e.ra > (chordMid - base).GetLength() && (mid - base).GetLength() < GEO_EPS) {
        if (std::fabs(fig.p0.y - fig.p3.y) < GEO_EPS) {
            RecutAtHorizontalChord(fig, e.ra, mid, chordMid);
        } else if (std::fabs(fig.p0.x - fig.p3.x) < GEO_EPS) {
            fig = WithAxesSwapped(fig);
            RecutAtHorizontalChord(fig, e.ra, Swapped(mid), Swapped(chordMid));
            fig = WithAxesSwapped(fig);
        }
        return;
    }
    // Unequal factors turn the circle into an ellipse.
    if (std::fabs(std::fabs(sx) - std::fabs(sy)) >= GEO_EPS) {
        StretchEllipticArc(fig, base, sx, sy);
        return;
    }
    const CDPoint from = fig.nDirect ? fig.p0 : fig.p3;
    const CDPoint to = fig.nDirect ? fig.p3 : fig.p0;
    CDPoint arcMid;
    GetArcPointByDistance(arcMid, e.c, e.ra, from, to, GetLengthArc(e.c, e.ra, from, to) / 2.0);
    CDPoint pts[3] = {StretchPoint(fig.p0, base, sx, sy), StretchPoint(arcMid, base, sx, sy),
                      StretchPoint(fig.p3, base, sx, sy)};
    GetCircleCenterbyPassPoints(pts, e.c, e.ra);
    e.rb = e.ra;
    e.theta = 0.0;
    FinishArc(fig, e, base, sx, sy);
}

} // namespace

int StretchEllipse(CDPoint& centre, double& ra, double& rb, double& theta, CDPoint& base, double sx, double sy)
{
    if (std::fabs(ra - rb) < GEO_EPS)
        theta = 0.0;
    centre = StretchPoint(centre, base, sx, sy);
    bool majorAlongX = true;
    if (IsUpright(theta, majorAlongX))
        StretchUprightAxes(ra, rb, theta, majorAlongX, sx, sy);
    else
        StretchTurnedAxes(ra, rb, theta, sx, sy);
    return 1;
}

tagFIGURE Stretch(tagFIGURE fig, CDPoint& base, double sx, double sy)
{
    switch (fig.nType) {
    case FIGURE_LINE:
        fig.p0 = StretchPoint(fig.p0, base, sx, sy);
        fig.p3 = StretchPoint(fig.p3, base, sx, sy);
        break;
    case FIGURE_BEZIER:
        fig.p0 = StretchPoint(fig.p0, base, sx, sy);
        fig.p1 = StretchPoint(fig.p1, base, sx, sy);
        fig.p2 = StretchPoint(fig.p2, base, sx, sy);
        fig.p3 = StretchPoint(fig.p3, base, sx, sy);
        break;
    case FIGURE_ELLIPSE:
        StretchWhole(fig, base, sx, sy);
        break;
    case FIGURE_ARC: {
        const FigEllipse e = EllipseOf(fig);
        if (std::fabs(e.ra - e.rb) < GEO_EPS)
            StretchCircularArc(fig, base, sx, sy);
        else
            StretchEllipticArc(fig, base, sx, sy);
        break;
    }
    default:
        break;
    }
    return fig;
}
