#include <geomath/ArcBezier.h>

#include <geomath/BezierPiece.h>
#include <geomath/Flatten.h>
#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>
#include <geomath/Measure.h>
#include <geomath/ShapePoints.h>

#include "EllipseQuarter.h"
#include "KernelUtil.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace geokernel;

namespace {

typedef CArray<CDPoint, CDPoint> PointArray;

const double kArcTolerance = 0.0001;
// Halvings of one arc at most. An end point off the ellipse keeps the error of the
// pieces at that end from ever falling below the tolerance; the depth bounds that.
const int kMaxDepth = 16;
// Lengths along the arc, by which a fit is judged, are integrals exact only to
// a part of the major radius: a fit is judged no finer than a millionth of
// it. Up to a radius of 100 mm the tolerance stays as it is; a figure tens of
// metres long (the page allows 100 m) would otherwise be halved to the depth
// limit everywhere and take seconds for an outline no output can tell apart.
const double kLengthPrecision = 1e-6;

CDPoint ArcEllipsePoint(const CDPoint& c, double a, double b, double theta, double phi)
{
    return c + CDPoint(a * std::cos(phi), b * std::sin(phi)).GetRotate(theta);
}


// Distance between the cubic at t = 0.25 and the arc point at the same length.
double FitError(CDPoint* ctrl, const CDPoint& c, double a, double b, const CDPoint& p1, const CDPoint& p2,
                double theta)
{
    CDPoint q[4];
    GetSplineCtrlPoints(q, ctrl);
    const CDPoint onCubic = GetSplinePoint(q, 0.25);
    CDPoint part[4];
    GetFirstPartSpline(ctrl, 0.25, part);
    CDPoint onArc;
    GetEArcPointByDistance(onArc, c, a, b, p1, p2, theta, GetLengthSpline(part));
    return (onCubic - onArc).GetLength();
}

void AppendPiece(PointArray& out, const CDPoint* ctrl)
{
    for (int i = 0; i < 4; ++i)
        out.Add(ctrl[i]);
}

} // namespace

double GetStandArcCtrl(CDPoint* ctrl, CDPoint c, double a, double b, CDPoint p1, CDPoint p2, double theta)
{
    // Stretched across by a / b the ellipse is the circle of radius a about the origin.
    CDPoint d1 = (p1 - c).GetRotate(-theta);
    CDPoint d2 = (p2 - c).GetRotate(-theta);
    d1.y *= a / b;
    d2.y *= a / b;
    const CDPoint t1(-d1.y, d1.x);
    const CDPoint t2(d2.y, -d2.x);
    const CDPoint origin;
    const double len = GetLengthEllipseArc(origin, a, a, d1, d2, 0.0);
    if (len < GEO_EPS) {
        ctrl[0] = p1;
        ctrl[1] = p1;
        ctrl[2] = p2;
        ctrl[3] = p2;
        return 0.0;
    }
    double aa = 0, ab = 0, ar = 0, bb = 0, br = 0;
    for (double s = 0; s < 1.00001; s += 0.5) {
        CDPoint q;
        GetEArcPointByDistance(q, origin, a, a, d1, d2, 0.0, s * len);
        const double h0 = (1 - s) * (1 - s) * (1 + 2 * s);
        const double h1 = (3 - 2 * s) * s * s;
        const CDPoint A = t1 * (3 * (1 - s) * (1 - s) * s);
        const CDPoint B = t2 * (3 * (1 - s) * s * s);
        const CDPoint r = d1 * h0 + d2 * h1 - q;
        aa += Dot(A, A);
        ab += Dot(A, B);
        ar += Dot(A, r);
        bb += Dot(B, B);
        br += Dot(B, r);
    }
    aa /= len;
    ab /= len;
    ar /= len;
    bb /= len;
    br /= len;
    const double det = bb * aa - ab * ab;
    const bool degenerate = std::fabs(det) < GEO_EPS;
    double alpha = degenerate ? 0.5 : -(bb * ar - br * ab) / det;
    double beta = degenerate ? 0.5 : (ab * ar - br * aa) / det;
    // On an arc short beside its radius the fit loses its footing in rounding
    // and may turn a handle away from the arc; the circle's own handles,
    // 4/3 tan of a quarter of the angle, hold there.
    if (!degenerate && (alpha <= 0 || beta <= 0))
        alpha = beta = 4.0 / 3.0 * std::tan(len / a / 4);
    CDPoint h1 = d1 + t1 * alpha;
    CDPoint h2 = d2 + t2 * beta;
    h1.y *= b / a;
    h2.y *= b / a;
    ctrl[0] = p1;
    ctrl[1] = h1.GetRotate(theta) + c;
    ctrl[2] = h2.GetRotate(theta) + c;
    ctrl[3] = p2;
    if (degenerate)
        return 0.0;
    return FitError(ctrl, c, a, b, p1, p2, theta);
}

double GetStandArcCtrl(PointArray& out, CDPoint c, double a, double b, CDPoint p1, CDPoint p2, double theta)
{
    struct Pending {
        CDPoint start, end;
        int depth;
    };
    std::vector<Pending> stack;
    Pending cur = {p1, p2, 0};
    const double tolerance = std::max(kArcTolerance, kLengthPrecision * std::max(a, b));
    double smallest = -1.0;
    for (;;) {
        CDPoint ctrl[4];
        const double err = GetStandArcCtrl(ctrl, c, a, b, cur.start, cur.end, theta);
        if (err >= tolerance && cur.depth < kMaxDepth) {
            const double len = GetLengthEllipseArc(c, a, b, cur.start, cur.end, theta);
            CDPoint mid;
            GetEArcPointByDistance(mid, c, a, b, cur.start, cur.end, theta, len / 2);
            stack.push_back({mid, cur.end, cur.depth + 1});
            cur.end = mid;
            ++cur.depth;
            continue;
        }
        AppendPiece(out, ctrl);
        if (smallest < 0 || err < smallest)
            smallest = err;
        if (stack.empty())
            return smallest;
        cur = stack.back();
        stack.pop_back();
    }
}

void GetEllipseCtrl(PointArray& out, CDPoint c, double a, double b, double theta)
{
    if (!ValidEllipse(a, b))
        return;
    theta = ClampRotation(theta);
    out.RemoveAll();
    out.SetSize(0, 15);
    PointArray work;
    CDPoint start = ArcEllipsePoint(c, a, b, theta, 0.0);
    for (int i = 1; i <= 4; ++i) {
        const CDPoint end = ArcEllipsePoint(c, a, b, theta, i * GEO_PI / 2);
        work.RemoveAll();
        GetStandArcCtrl(work, c, a, b, start, end, theta);
        out.Append(work);
        start = end;
    }
}

int GetEArcCtrl(PointArray& out, CDPoint c, double a, double b, double theta, CDPoint p1, CDPoint p2)
{
    if (!ValidEllipse(a, b))
        return 0;
    theta = ClampRotation(theta);
    CDPoint P1, P2;
    GetEArcRealPoint(P1, c, a, b, theta, p1);
    GetEArcRealPoint(P2, c, a, b, theta, p2);
    const CDPoint u1 = (P1 - c).GetRotate(-theta);
    const CDPoint u2 = (P2 - c).GetRotate(-theta);
    const int q1 = GetEArcOrgStartPoint(u1, FrameQuadrant(u1));
    const int q2 = GetEArcOrgEndPoint(u2, FrameQuadrant(u2));
    out.RemoveAll();
    out.SetSize(0, 32);
    if (q1 == q2 && IsOnlyOneRegion(std::fabs(u2.x), std::fabs(u1.x), q1)) {
        GetStandArcCtrl(out, c, a, b, P1, P2, theta);
        return static_cast<int>(out.GetSize() / 4);
    }
    PointArray work;
    auto addArc = [&](const CDPoint& from, const CDPoint& to) {
        work.RemoveAll();
        GetStandArcCtrl(work, c, a, b, from, to, theta);
        out.Append(work);
    };
    auto quarterEnd = [&](int k) { return ArcEllipsePoint(c, a, b, theta, (k + 1) * GEO_PI / 2); };
    addArc(P1, quarterEnd(q1));
    for (int k = (q1 + 1) % 4; k != q2; k = (k + 1) % 4)
        addArc(quarterEnd((k + 3) % 4), quarterEnd(k));
    addArc(quarterEnd((q2 + 3) % 4), P2);
    return static_cast<int>(out.GetSize() / 4);
}

int GetArcCtrl(double* out, double y0, double y3, double yHalf, double yQuarter)
{
    const double e = 0.375 * (0.421875 * y0 + 0.015625 * y3 - yQuarter);
    const double f = 0.125 * (y0 + y3) - yHalf;
    out[0] = (e - 0.140625 * f) / -0.10546875;
    out[1] = (0.421875 * f - e) / -0.10546875;
    return 2;
}
