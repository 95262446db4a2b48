#include <geomstore/FigureSplit.h>

#include <geomstore/FigureMeasure.h>

#include "FigureEllipse.h"

#include <geomath/BezierPiece.h>
#include <geomath/BezierSpline.h>
#include <geomath/GeoConst.h>

#include <cmath>
#include <utility>

namespace {

// A point's offset from an ellipse's axis, as a share of its distance from
// the centre, that rounding in turning it into the ellipse's frame leaves.
const double kAxisRounding = 1e-10;

CDPoint EllipsePointAt(const FigEllipse& e, double angle)
{
    return e.c + CDPoint(e.ra * std::cos(angle), e.rb * std::sin(angle)).GetRotate(e.theta);
}

double PointAngle(const FigEllipse& e, const CDPoint& p)
{
    return GetEllipsePointAngle(p, e.c, e.ra, e.rb, e.theta);
}

int InvertedFlag(int flag)
{
    return flag != 0 ? 0 : 1;
}

// The kernel's arcs run from start to end with growing angle.
void KernelArcEnds(const tagFIGURE& arc, CDPoint& start, CDPoint& end)
{
    start = arc.nDirect != 0 ? arc.p0 : arc.p3;
    end = arc.nDirect != 0 ? arc.p3 : arc.p0;
}

double ArcPara(tagFIGURE& figure, const CDPoint& point)
{
    const FigEllipse e = EllipseOf(figure);
    const double s = PointAngle(e, figure.p0);
    const double en = PointAngle(e, figure.p3);
    const double m = PointAngle(e, point);
    const double from = figure.nDirect != 0 ? s : en;
    const double to = figure.nDirect != 0 ? en : s;
    const double sweep = to > from ? to - from : to - from + GEO_TWO_PI;
    const double offset = m >= from ? m - from : m - from + GEO_TWO_PI;
    // A point a hair outside the sweep, as a crossing next to an end can
    // fall, belongs to the nearer end: measured from the start only, one a
    // hair before it would lie at the far end.
    double ratio = offset / sweep;
    if (offset > sweep)
        ratio = offset - sweep < GEO_TWO_PI - offset ? 1.0 : 0.0;
    return figure.nDirect != 0 ? ratio : 1 - ratio;
}

double BezierPara(const tagFIGURE& figure, const CDPoint& point)
{
    CDPoint piece[4];
    GetBezierParas(figure, piece);
    for (CDPoint& p : piece)
        p = p - point;
    return GetSplinePara(piece, CDPoint(0, 0));
}

double RawPara(tagFIGURE& figure, CDPoint& point)
{
    switch (figure.nType) {
    case FIGURE_LINE:
        return (point - figure.p0).GetLength() / (figure.p3 - figure.p0).GetLength();
    case FIGURE_ELLIPSE:
        return PointAngle(EllipseOf(figure), point) * GEO_INV_TWO_PI;
    case FIGURE_ARC:
        return ArcPara(figure, point);
    case FIGURE_BEZIER:
        return BezierPara(figure, point);
    default:
        return 0.0;
    }
}

void PartOfLine(const tagFIGURE& figure, tagFIGURE& part, double a, double b)
{
    part.p0 = figure.p0 * (1 - a) + figure.p3 * a;
    part.p3 = figure.p0 * (1 - b) + figure.p3 * b;
}

void PartOfEllipse(tagFIGURE& figure, tagFIGURE& part, double a, double b)
{
    const FigEllipse e = EllipseOf(figure);
    part.nType = FIGURE_ARC;
    part.p1 = figure.p1;
    part.p2 = figure.p2;
    part.p0 = EllipsePointAt(e, GEO_TWO_PI * a);
    part.p3 = EllipsePointAt(e, GEO_TWO_PI * b);
    part.nDirect = a < b ? 1 : 0;
}

void PartOfArc(tagFIGURE& figure, tagFIGURE& part, double a, double b)
{
    const FigEllipse e = EllipseOf(figure);
    double s = PointAngle(e, figure.p0);
    double en = PointAngle(e, figure.p3);
    if (figure.nDirect != 0 && s > en)
        s -= GEO_TWO_PI;
    if (figure.nDirect == 0 && en > s)
        en -= GEO_TWO_PI;
    part.p1 = figure.p1;
    part.p2 = figure.p2;
    part.p0 = EllipsePointAt(e, s + a * (en - s));
    part.p3 = EllipsePointAt(e, s + b * (en - s));
    part.nDirect = a < b ? figure.nDirect : InvertedFlag(figure.nDirect);
}

void PartOfBezier(const tagFIGURE& figure, tagFIGURE& part, double a, double b)
{
    const double tmin = std::fmin(a, b);
    const double tmax = std::fmax(a, b);
    CDPoint piece[4];
    GetBezierParas(figure, piece);
    GetSecondPartSpline(piece, tmin, piece);
    const double rest = std::fabs(1 - tmin) <= GEO_EPS ? 1.0 : 1 - (1 - tmax) / (1 - tmin);
    GetFirstPartSpline(piece, rest, piece);
    if (a >= b) {
        std::swap(piece[0], piece[3]);
        std::swap(piece[1], piece[2]);
    }
    part.p0 = piece[0];
    part.p1 = piece[1];
    part.p2 = piece[2];
    part.p3 = piece[3];
}

// Puts an end cut at a parameter of 0 or 1 exactly onto the figure's own end.
// A whole ellipse counts its parameter from the end of its axis, which need not
// be its p0, so its ends are left where the angle put them.
void SnapEnd(const tagFIGURE& figure, CDPoint& end, double t)
{
    if (figure.nType == FIGURE_ELLIPSE)
        return;
    if (std::fabs(t) < GEO_EPS)
        end = figure.p0;
    else if (std::fabs(1 - t) < GEO_EPS)
        end = figure.p3;
}

int ArcPairIsSame(const tagFIGURE& first, const tagFIGURE& second)
{
    if (first.p1 == first.p2)
        return second.p1 == second.p2 && second.p1 == first.p1 && first.nDirect == second.nDirect ? 1 : 0;
    if (!(first.p1 == second.p1) || first.nDirect != second.nDirect)
        return 0;
    if (first.p2 == second.p2)
        return 1;
    // The two records may name the two opposite foci of one ellipse.
    return (first.p2 + second.p2) / 2.0 == first.p1 ? 1 : 0;
}

void StraightBezierToLine(tagFIGURE& figure)
{
    if (figure.nType != FIGURE_BEZIER)
        return;
    CDPoint piece[4];
    GetBezierParas(figure, piece);
    if (SplineIsLine(piece))
        figure.nType = FIGURE_LINE;
}

using IntersectArray = CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>;

// A curve as the kernel's intersection routines take it.
struct Curve {
    int type;
    CDPoint a;
    CDPoint b;
    FigEllipse e;
    CDPoint q[4];
};

Curve CurveOf(tagFIGURE& figure)
{
    Curve k;
    k.type = figure.nType;
    switch (figure.nType) {
    case FIGURE_LINE:
        k.a = figure.p0;
        k.b = figure.p3;
        break;
    case FIGURE_ELLIPSE:
    case FIGURE_ARC:
        k.e = EllipseOf(figure);
        KernelArcEnds(figure, k.a, k.b);
        break;
    case FIGURE_BEZIER:
        GetBezierParas(figure, k.q);
        break;
    default:
        break;
    }
    return k;
}

int LineWith(IntersectArray& out, Curve& l, Curve& k)
{
    switch (k.type) {
    case FIGURE_LINE:
        return GetPointsofLineLineIntersect(out, l.a, l.b, k.a, k.b);
    case FIGURE_ELLIPSE:
        return GetPointsofLineEllipseIntersect(out, l.a, l.b, k.e.c, k.e.ra, k.e.rb, k.e.theta);
    case FIGURE_ARC:
        return GetPointsofLineEArcIntersect(out, l.a, l.b, k.e.c, k.e.ra, k.e.rb, k.e.theta, k.a, k.b);
    default:
        return GetPointsofLineSplineIntersect(out, l.a, l.b, k.q);
    }
}

int EllipseWith(IntersectArray& out, Curve& m, Curve& k)
{
    switch (k.type) {
    case FIGURE_ELLIPSE:
        return GetPointsofEllipseEllipseIntersect(out, m.e.c, m.e.ra, m.e.rb, m.e.theta, k.e.c, k.e.ra, k.e.rb,
                                                  k.e.theta);
    case FIGURE_ARC:
        return GetPointsofEllipseEArcIntersect(out, m.e.c, m.e.ra, m.e.rb, m.e.theta, k.e.c, k.e.ra, k.e.rb,
                                               k.e.theta, k.a, k.b);
    default:
        return GetPointsofEllipseSplineIntersect(out, m.e.c, m.e.ra, m.e.rb, m.e.theta, k.q);
    }
}

int ArcWith(IntersectArray& out, Curve& m, Curve& k)
{
    if (k.type == FIGURE_ARC)
        return GetPointsofEArcEArcIntersect(out, m.e.c, m.e.ra, m.e.rb, m.e.theta, m.a, m.b, k.e.c, k.e.ra, k.e.rb,
                                            k.e.theta, k.a, k.b);
    return GetPointsofEArcSplineIntersect(out, m.e.c, m.e.ra, m.e.rb, m.e.theta, m.a, m.b, k.q);
}

bool IsKnownType(int type)
{
    return type == FIGURE_LINE || type == FIGURE_ELLIPSE || type == FIGURE_ARC || type == FIGURE_BEZIER;
}

} // namespace

// A point on an axis gets that axis's angle exactly, but only a point that
// lies on it up to rounding: snapped across a band of fixed width, every
// point within 1e-5 of the axis would share one angle, and a short arc about
// an ellipse's extreme would have no sweep, its middle at the far side.
double GetEllipsePointAngle(CDPoint point, CDPoint centre, double ra, double rb, double theta)
{
    const CDPoint v = (point - centre).GetRotate(-theta);
    const double onAxis = kAxisRounding * (std::fabs(v.x) + std::fabs(v.y));
    if (std::fabs(v.x) <= onAxis)
        return v.y > 0 ? GEO_HALF_PI : GEO_THREE_HALF_PI;
    if (std::fabs(v.y) <= onAxis)
        return v.x > 0 ? 0.0 : GEO_PI;
    double angle = std::fabs(ra - rb) < GEO_EPS ? std::atan2(v.y, v.x) : std::atan2(v.y * ra, v.x * rb);
    if (angle < 0)
        angle += GEO_TWO_PI;
    return angle;
}

double GetFigurePara(tagFIGURE& figure, CDPoint& point)
{
    const double t = RawPara(figure, point);
    if (!(t >= 0))
        return 0.0;
    return t > 1 ? 1.0 : t;
}

int GetPartFig(tagFIGURE& figure, double a, double b)
{
    tagFIGURE part;
    part.nType = figure.nType;
    switch (figure.nType) {
    case FIGURE_LINE:
        PartOfLine(figure, part, a, b);
        break;
    case FIGURE_ELLIPSE:
        PartOfEllipse(figure, part, a, b);
        break;
    case FIGURE_ARC:
        PartOfArc(figure, part, a, b);
        break;
    case FIGURE_BEZIER:
        PartOfBezier(figure, part, a, b);
        break;
    default:
        break;
    }
    SnapEnd(figure, part.p0, a);
    SnapEnd(figure, part.p3, b);
    figure = part;
    if (std::fabs(a - b) < GEO_EPS)
        return 0;
    return (part.p3 - part.p0).GetLength() < MIN_PIECE_SPAN ? 0 : 1;
}

CDPoint GetMiddlePoint(tagFIGURE& figure)
{
    switch (figure.nType) {
    case FIGURE_LINE:
        return (figure.p0 + figure.p3) / 2.0;
    case FIGURE_ELLIPSE:
        return EllipsePointAt(EllipseOf(figure), GEO_PI);
    case FIGURE_ARC: {
        const FigEllipse e = EllipseOf(figure);
        const double s = PointAngle(e, figure.p0);
        const double en = PointAngle(e, figure.p3);
        const bool inOrder = figure.nDirect != 0 ? s < en : en < s;
        return EllipsePointAt(e, inOrder ? (s + en) / 2 : (s + en + GEO_TWO_PI) / 2);
    }
    case FIGURE_BEZIER:
        return (figure.p0 + figure.p1 * 3.0 + figure.p2 * 3.0 + figure.p3) / 8.0;
    default:
        return CDPoint(0, 0);
    }
}

int GetFigureInsectPoints(tagFIGURE& first, tagFIGURE& second, IntersectArray& out)
{
    if (!IsKnownType(first.nType) || !IsKnownType(second.nType))
        return 0;
    // The type codes grow in the order line, ellipse, arc, Bezier, which is
    // the order the kernel names its curves in.
    const bool swapped = first.nType > second.nType;
    Curve one = CurveOf(swapped ? second : first);
    Curve two = CurveOf(swapped ? first : second);
    switch (one.type) {
    case FIGURE_LINE:
        return LineWith(out, one, two);
    case FIGURE_ELLIPSE:
        return EllipseWith(out, one, two);
    case FIGURE_ARC:
        return ArcWith(out, one, two);
    default:
        return GetPointsofSplineSplineIntersect(out, one.q, two.q);
    }
}

int IsSameFigure(tagFIGURE& first, tagFIGURE& second)
{
    StraightBezierToLine(first);
    StraightBezierToLine(second);
    if (first.nType != second.nType)
        return 0;
    if (!(first.p0 == second.p0 && first.p3 == second.p3)) {
        if (!(first.p0 == second.p3 && first.p3 == second.p0))
            return 0;
        ReverseFig(second);
    }
    switch (first.nType) {
    case FIGURE_LINE:
        return 1;
    case FIGURE_ARC:
        return ArcPairIsSame(first, second);
    case FIGURE_BEZIER:
        return first.p1 == second.p1 && first.p2 == second.p2 ? 1 : 0;
    default:
        return 0;
    }
}
