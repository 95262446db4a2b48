/*
 * Computes areas and lengths of lines, circles, ellipses, arcs and Bezier pieces, and finds the
 * point at a given distance along a line or arc. Areas of open pieces are signed integrals of y
 * dx, so those of a closed outline can be summed; full circles and ellipses give plain positive
 * areas. Arcs run from the first point to the second with growing angle or parameter. Elliptic
 * arcs are moved into the ellipse's own frame and cut at its axes before their lengths are
 * integrated.
 */
#include <geomath/Measure.h>

#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/Integrate.h>

#include "KernelUtil.h"

#include <cmath>

using namespace geokernel;

namespace {

// Bisection steps of the point search on an elliptic arc; each step halves the
// parameter range, so this is far more than convergence ever needs. It bounds the
// search when an end point lies off the ellipse and the range can no longer shrink.
const int kMaxBisection = 200;

double Direction(const CDPoint& p, const CDPoint& c) { return (p - c).GetAngle(); }

// The point relative to the centre in the ellipse's own frame.
CDPoint ToFrame(const CDPoint& p, const CDPoint& c, double theta) { return (p - c).GetRotate(-theta); }

// Parameter of a point given in the ellipse's own frame.
double FrameParam(const CDPoint& v, double a, double b) { return CDPoint(b * v.x, a * v.y).GetAngle(); }

// Integral of the ellipse speed over parameters u to w, per unit of a.
double EllipseIntegral(double a, double b, double u, double w)
{
    double e = std::sqrt(std::fabs(a * a - b * b)) / a;
    return Intergrate(u, w, 1, &e, EllipseArcIntegrand);
}

} // namespace

// The signed trapezoid between the segment and the x axis, negative when it runs towards smaller x
// above the axis.
double GetAreaLine(CDPoint p1, CDPoint p2) { return (p1.y + p2.y) * (p2.x - p1.x) / 2; }
double GetAreaCircle(CDPoint, double r) { return GEO_PI * r * r; }
double GetAreaEllipse(CDPoint, double a, double b) { return GEO_PI * a * b; }

// Integrates y dx along the arc, in which c.x cancels. For r = 2 about the origin, from angle 0 to
// pi, only the last term remains and gives -2 pi.
double GetAreaArc(CDPoint c, double r, CDPoint p1, CDPoint p2)
{
    const double a1 = Direction(p1, c);
    double a2 = Direction(p2, c);
    // The arc runs with growing angle, also across angle 0; equal directions are no arc.
    if (a2 < a1 && a1 - a2 >= GEO_EPS)
        a2 += GEO_TWO_PI;
    return (std::cos(a2) - std::cos(a1)) * c.y * r + (std::sin(2 * a2) - std::sin(2 * a1)) * r * r / 4 -
           (a2 - a1) * r * r / 2;
}

double GetAreaEllipseArc(CDPoint c, double a, double b, CDPoint p1, CDPoint p2, double theta)
{
    const double t1 = FrameParam(ToFrame(p1, c, theta), a, b);
    double t2 = FrameParam(ToFrame(p2, c, theta), a, b);
    // Growing parameter, across parameter 0 too; equal parameters are the whole ellipse.
    if (t2 <= t1)
        t2 += GEO_TWO_PI;
    const double s = std::sin(theta);
    const double k = std::cos(theta);
    const double dsin2 = (std::sin(2 * t2) - std::sin(2 * t1)) / 4;
    const double dt = (t2 - t1) / 2;
    // The integral of y dx with x and y written out in the parameter and theta. Over a whole turn
    // the sine and cosine differences vanish and -pi a b remains.
    return c.y * (a * k * (std::cos(t2) - std::cos(t1)) - b * s * (std::sin(t2) - std::sin(t1))) +
           (a * a + b * b) * s * k * (std::cos(2 * t2) - std::cos(2 * t1)) / 4 + a * b * k * k * (dsin2 - dt) -
           a * b * s * s * (dsin2 + dt);
}

double GetAreaSpline(CDPoint* ctrl)
{
    CDPoint pw[4];
    GetSplinePara(pw, ctrl);
    double area = 0.0;
    // Coefficients run from the cubic term down, so term i of y times term j of x' has power 5 - i
    // - j, and its integral over 0 to 1 divides by 6 - i - j.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            area += (3 - j) * pw[i].y * pw[j].x / (6 - i - j);
    return area;
}

double GetLengthCircle(CDPoint, double r) { return GEO_TWO_PI * r; }

double GetLengthEllipse(const CDPoint&, double a, double b) { return 4 * a * EllipseIntegral(a, b, 0, GEO_HALF_PI); }

double GetLengthArc(const CDPoint& c, double r, const CDPoint& p1, const CDPoint& p2)
{
    const double a1 = Direction(p1, c);
    const double a2 = Direction(p2, c);
    if (std::fabs(a1 - a2) < GEO_EPS)
        return 0.0;
    return a2 > a1 ? r * (a2 - a1) : r * (a2 + GEO_TWO_PI - a1);
}

double GetLengthEllipseArc(double a, double b, const CDPoint& p1, const CDPoint& p2)
{
    // Within one quarter equal x means the same point. The points are given in the ellipse's
    // frame.
    if (std::fabs(p1.x - p2.x) < GEO_EPS)
        return 0.0;
    const double u = std::atan2(a * p1.y, b * p1.x);
    const double w = std::atan2(a * p2.y, b * p2.x);
    return a * EllipseIntegral(a, b, u, w);
}

// Brings an arc lying in one quarter into the first. A mirror reverses the direction, so the ends
// are swapped: parameters 100 to 150 degrees fold to 80 and 30 and are measured from 30 to 80. The
// half turn of quarter 2 keeps the order.
double GetLengthEllipseArc(double a, double b, const CDPoint& p1, const CDPoint& p2, int quarter)
{
    switch (quarter) {
    case 1:
        return GetLengthEllipseArc(a, b, CDPoint(-p2.x, p2.y), CDPoint(-p1.x, p1.y));
    case 2:
        return GetLengthEllipseArc(a, b, -p1, -p2);
    case 3:
        return GetLengthEllipseArc(a, b, CDPoint(p2.x, -p2.y), CDPoint(p1.x, -p1.y));
    default:
        return GetLengthEllipseArc(a, b, p1, p2);
    }
}

double GetLengthEllipseArc(const CDPoint& c, double a, double b, const CDPoint& p1, const CDPoint& p2, double theta)
{
    const CDPoint v1 = ToFrame(p1, c, theta);
    const CDPoint v2 = ToFrame(p2, c, theta);
    const double t1 = FrameParam(v1, a, b);
    const double t2 = FrameParam(v2, a, b);
    const int q1 = static_cast<int>(2 * t1 / GEO_PI);
    const int q2 = static_cast<int>(2 * t2 / GEO_PI);
    // The perimeter is an integral of its own: an arc within one quarter,
    // the most asked, does without it.
    if (q1 == q2 && t1 < t2)
        return GetLengthEllipseArc(a, b, v1, v2, q1);
    const double perimeter = GetLengthEllipse(c, a, b);
    // The arc goes round past its own quarter, so the gap from p2 to p1 is taken off. Coinciding
    // points have no gap and give the whole perimeter, whereas GetLengthArc gives 0.
    if (q1 == q2)
        return perimeter - GetLengthEllipseArc(a, b, v2, v1, q1);
    const double f1 = q1 * GEO_PI / 2 + GEO_HALF_PI;
    const double f2 = q2 * GEO_PI / 2;
    const CDPoint m1(a * std::cos(f1), b * std::sin(f1));
    const CDPoint m2(a * std::cos(f2), b * std::sin(f2));
    // Whole quarters between the two end quarters: from 0 to 3 there are 2, from 3 across
    // parameter 0 to 1 there is 1.
    const int between = q1 < q2 ? q2 - q1 - 1 : q2 - q1 + 3;
    return GetLengthEllipseArc(a, b, v1, m1, q1) + between * perimeter / 4 + GetLengthEllipseArc(a, b, m2, v2, q2);
}

double GetLengthSpline(CDPoint* ctrl)
{
    CDPoint pw[4];
    GetSplinePara(pw, ctrl);
    const CDPoint& A = pw[0];
    const CDPoint& B = pw[1];
    const CDPoint& C = pw[2];
    // The squared speed of 3A t^2 + 2B t + C, expanded from the t^4 coefficient down to the
    // constant.
    double params[5] = {9 * Dot(A, A), 12 * Dot(A, B), 4 * Dot(B, B) + 6 * Dot(A, C), 4 * Dot(B, C), Dot(C, C)};
    return Intergrate(0, 1, 5, params, SplineSpeedIntegrand);
}

// Returns the length left after d. The point is not held to the segment: from (0, 0) to (10, 0), d
// = 4 gives (4, 0) and 6, while d = 12 gives (12, 0) and -2.
double GetLinePointByDistance(CDPoint& out, const CDPoint& p1, const CDPoint& p2, double d)
{
    const double len = GetDistPtToPt(p1, p2);
    if (len < GEO_EPS) {
        out = p1;
        return 0.0;
    }
    const double f = d / len;
    out = p1 * (1 - f) + p2 * f;
    return len - d;
}

// The point is held to the arc's ends, but the returned remainder is not: it is negative for d
// past the end.
double GetArcPointByDistance(CDPoint& out, const CDPoint& c, double r, const CDPoint& p1, const CDPoint& p2, double d)
{
    const double len = GetLengthArc(c, r, p1, p2);
    if (d <= GEO_EPS) {
        out = p1;
    } else if (d >= len) {
        out = p2;
    } else {
        const double a1 = Direction(p1, c);
        const double a2 = Direction(p2, c);
        const double f = d / len;
        const double phi = a1 < a2 ? (1 - f) * a1 + f * a2 : (1 - f) * a1 + f * (a2 + GEO_TWO_PI);
        out = CDPoint(c.x + r * std::cos(phi), c.y + r * std::sin(phi));
    }
    return len - d;
}

double GetEArcPointByDistance(CDPoint& out, const CDPoint& c, double a, double b, const CDPoint& p1,
                              const CDPoint& p2, double theta, double d)
{
    double len = GetLengthEllipseArc(c, a, b, p1, p2, theta);
    double dist = d;
    CDPoint first = p1;
    CDPoint last = p2;
    // A negative d walks back from p1, over the complementary arc that runs from p2 to p1. Its
    // point lies d + len from p2, and the returned remainder is then -d.
    if (d < 0) {
        len = GetLengthEllipseArc(c, a, b, p2, p1, theta);
        dist = d + len;
        first = p2;
        last = p1;
    }
    // Must be settled before the search, which measures from the first end: an arc from a point to
    // itself would come back as the whole perimeter.
    if (std::fabs(dist) < GEO_EPS) {
        out = first;
        return len - dist;
    }
    if (dist >= len) {
        out = last;
        return len - dist;
    }
    CDPoint B = ToFrame(first, c, theta);
    CDPoint E = ToFrame(last, c, theta);
    const CDPoint S = B;
    const CDPoint origin;
    CDPoint M;
    // The parameter of the end that stays is kept from the step before.
    double u = std::atan2(a * B.y, b * B.x);
    double w = std::atan2(a * E.y, b * E.x);
    for (int step = 0; step < kMaxBisection; ++step) {
        // The parameters from atan2 lie within -pi to pi, so u >= w means the range crosses that
        // seam. From 135 to -135 degrees the mean is 0, and adding pi gives the true middle, 180.
        const double phi = (u + w) / 2 + (u >= w ? GEO_PI : 0.0);
        M = CDPoint(a * std::cos(phi), b * std::sin(phi));
        const double l = GetLengthEllipseArc(origin, a, b, S, M, 0.0);
        if (std::fabs(l - dist) < GEO_EPS)
            break;
        if (l >= dist) {
            E = M;
            w = std::atan2(a * E.y, b * E.x);
        } else {
            B = M;
            u = std::atan2(a * B.y, b * B.x);
        }
        if ((B - E).GetLength() < GEO_EPS)
            break;
    }
    out = M.GetRotate(theta) + c;
    return len - dist;
}
