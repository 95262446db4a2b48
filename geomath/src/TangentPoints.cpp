/*
 * Finds where a perpendicular, tangent or normal drawn from a point meets a line, circle or
 * ellipse. Line and circle cases become intersections of simpler figures; ellipse cases move the
 * point into a frame centred on the ellipse with its axes along x and y, solve a polynomial there
 * and turn the answers back. The ellipse functions append to the list and then turn all of it, so
 * it must be empty on entry.
 */
#include <geomath/TangentPoints.h>

#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>
#include <geomath/LineRelation.h>
#include <geomath/Solvers.h>

#include "KernelUtil.h"

#include <cmath>

using namespace geokernel;

namespace {

void CopyPoints(PointArray& out, const InterArray& found)
{
    out.RemoveAll();
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
        out.Add(found[i].pt);
}

// Turns every point of out from the ellipse's frame back onto the page.
int FrameToPage(PointArray& out, const CDPoint& c, double theta)
{
    for (INT_PTR i = 0; i < out.GetSize(); ++i)
        out[i] = out[i].GetRotate(theta) + c;
    return static_cast<int>(out.GetSize());
}

} // namespace

int GetPointofVerticalLine(CDPoint& out, CDPoint pt, CDPoint a, CDPoint b)
{
    // A quarter turn of b - a gives the direction: for a (0,0), b (4,0) and pt (1,3), q is (1,-1)
    // and the foot (1,0).
    CDPoint q = pt + CDPoint(b.y - a.y, a.x - b.x);
    InterArray found;
    if (GetPointsofLineLineIntersect(found, a, b, pt, q) == 0)
        return 0;
    out = found[0].pt;
    return 1;
}

int GetPointofTangencyCircle(PointArray& out, CDPoint pt, CDPoint c, double r)
{
    if (GetRelationOfPtCircle(pt, c, r) != -1)
        return 0;
    double d = GetDistPtToPt(pt, c);
    // Tangent length by Pythagoras: d 5 and r 3 give 4, so the contact points lie 4 from pt on the
    // circle.
    double t = std::sqrt(std::fabs(d * d - r * r));
    InterArray found;
    if (GetPointsofCircleCircleIntersect(found, c, r, pt, t) == 4)
        return 0;
    CopyPoints(out, found);
    return static_cast<int>(out.GetSize());
}

int GetPointofTangencyEllipse(PointArray& out, CDPoint pt, CDPoint c, double ra, double rb, double theta)
{
    CDPoint v = (pt - c).GetRotate(-theta);
    double X = v.x;
    double Y = v.y;
    double A = ra * ra;
    double B = rb * rb;
    if (std::fabs(Y) <= GEO_EPS) {
        // On the axis a point within the ellipse has no tangent through it.
        if (X * X < A)
            return FrameToPage(out, c, theta);
        double x0 = A / X;
        double y0 = rb * std::sqrt(std::fabs(1.0 - A / (X * X)));
        out.Add(CDPoint(x0, y0));
        out.Add(CDPoint(x0, -y0));
        return FrameToPage(out, c, theta);
    }
    double roots[kRootRoom];
    // Puts the contact chord xX/A + yY/B = 1 into the ellipse equation; solving it for y divides
    // by Y, hence the separate case above.
    int n = GetRealAnswerOfTwoTimeEquation(B * X * X + A * Y * Y, -2.0 * A * B * X, A * A * (B - Y * Y), roots);
    for (int i = 0; i < n; ++i) {
        double x = roots[i];
        out.Add(CDPoint(x, (1.0 - X * x / A) * B / Y));
    }
    return FrameToPage(out, c, theta);
}

int GetPointofNormalCircle(PointArray& out, CDPoint pt, CDPoint c, double r)
{
    if (std::fabs(GetDistPtToPt(pt, c) - r) < GEO_EPS)
        return 0;
    InterArray found;
    GetPointsofLineCircleIntersect(found, pt, c, c, r);
    CopyPoints(out, found);
    return static_cast<int>(out.GetSize());
}

int GetPointofNormalEllipse(PointArray& out, CDPoint pt, CDPoint c, double ra, double rb, double theta)
{
    CDPoint v = (pt - c).GetRotate(-theta);
    double X = v.x;
    double Y = v.y;
    double A = ra * ra;
    double B = rb * rb;
    double D = A - B;
    double k4 = D * D;
    double k3 = 2.0 * D * Y * B;
    double k2 = (X * X * A + Y * Y * B - D * D) * B;
    double k1 = -2.0 * D * Y * B * B;
    double k0 = -Y * Y * B * B * B;
    double roots[kRootRoom];
    // The quartic in y comes from eliminating x; near a circle D * D is too small to divide by.
    int n = k4 <= GEO_EPS ? GetRealAnswerOfThreeTimeEquation(k3, k2, k1, k0, roots)
                          : GetRealAnswerOfFourTimeEquation(k3 / k4, k2 / k4, k1 / k4, k0 / k4, roots);
    for (int i = 0; i < n; ++i) {
        double y = roots[i];
        if (std::fabs(y) > rb)
            continue;
        double x0 = ra * std::sqrt(std::fabs(1.0 - y * y / B));
        // Squaring lost the sign of x, so both are tested against the normal's equation; when x0
        // is 0 the same point can be added twice.
        for (double x : {x0, -x0}) {
            if (std::fabs((x * (D * y + B * Y) - A * X * y) / (A * B)) < GEO_EPS)
                out.Add(CDPoint(x, y));
        }
    }
    return FrameToPage(out, c, theta);
}
