/*
 * Places points relative to lines, segments, circles, ellipses and their arcs, and measures
 * distances to lines and segments. Nothing is stored between calls. Distances start from the
 * perpendicular foot and fall back to the nearer end, while the arc tests start from the side of
 * the chord through the arc's ends and need another rule only where the chord cannot decide. The
 * arc tests take for granted that the point already lies on the curve.
 */
#include <geomath/LineRelation.h>

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>

namespace {

bool Between(double v, double a, double b)
{
    return v >= std::min(a, b) && v <= std::max(a, b);
}

// The span test shared by the two segment distances: the foot counts when its
// coordinate on the segment's dominant axis lies between the ends.
bool FootInSpan(const CDPoint& foot, const CDPoint& a, const CDPoint& b)
{
    // On an upright segment the x values coincide, so rounding in the foot would decide a test
    // made along x.
    if (std::fabs(a.x - b.x) >= std::fabs(a.y - b.y))
        return Between(foot.x, a.x, b.x);
    return Between(foot.y, a.y, b.y);
}

// Solves for the foot on the unbounded line, so it may lie beyond either end. For p = (1, 3), a =
// (0, 0), b = (4, 0): det = -16, e1 = -4, e2 = 0, which gives the foot (1, 0) and distance 3.
double FootOnLine(const CDPoint& p, const CDPoint& a, const CDPoint& b, CDPoint& foot)
{
    double dx = a.x - b.x;
    double dy = a.y - b.y;
    double det = -(dx * dx + dy * dy);
    if (std::fabs(det) < GEO_EPS) {
        foot = a;
        return GetDistPtToPt(p, a);
    }
    double e1 = p.x * dx + p.y * dy;
    double e2 = a.y * b.x - b.y * a.x;
    // F.x dx + F.y dy = e1 and F.x dy - F.y dx = e2, by Cramer's rule.
    foot.x = (e1 * -dx - dy * e2) / det;
    foot.y = (dx * e2 - dy * e1) / det;
    return GetDistPtToPt(p, foot);
}

} // namespace

double GetDistPtToPt(CDPoint p1, CDPoint p2)
{
    double dx = p1.x - p2.x;
    double dy = p1.y - p2.y;
    return std::sqrt(dx * dx + dy * dy);
}

double GetLengthLine(CDPoint p1, CDPoint p2)
{
    return GetDistPtToPt(p1, p2);
}

double GetDistPtToInfineLine(CDPoint p, CDPoint a, CDPoint b, CDPoint& foot)
{
    return FootOnLine(p, a, b, foot);
}

// A foot within the span wins, otherwise the nearer end, with b taken on a tie. Coinciding ends
// yield a, as FootOnLine hands back a and that passes the span test.
double GetDistPtToDefineLine(CDPoint p, CDPoint a, CDPoint b, CDPoint& nearest)
{
    CDPoint foot;
    double d = GetDistPtToInfineLine(p, a, b, foot);
    if (FootInSpan(foot, a, b)) {
        nearest = foot;
        return d;
    }
    double d1 = GetDistPtToPt(p, a);
    double d2 = GetDistPtToPt(p, b);
    if (d1 >= d2) {
        nearest = b;
        return d2;
    }
    nearest = a;
    return d1;
}

double GetDistPtToLine(CDPoint p, CDPoint a, CDPoint b, CDPoint& nearest)
{
    CDPoint foot;
    double d = FootOnLine(p, a, b, foot);
    if (FootInSpan(foot, a, b)) {
        nearest = foot;
        return d;
    }
    double s1 = (p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y);
    double s2 = (p.x - b.x) * (p.x - b.x) + (p.y - b.y) * (p.y - b.y);
    if (s1 >= s2) {
        nearest = b;
        return std::sqrt(s2);
    }
    nearest = a;
    return std::sqrt(s1);
}

// Gives the line as p x + q y = r with (p, q) of unit length, so p x + q y - r is a signed
// distance. For a = (0, 2), b = (4, 2) the raw 0, -4, -8 become 0, -1, -2. Ends within GEO_EPS
// leave the raw values, which GetRelationOfPtLine checks for.
void GetLineEquation(CDPoint a, CDPoint b, double& p, double& q, double& r)
{
    p = b.y - a.y;
    q = a.x - b.x;
    // From the differences, not as a.x * b.y - b.x * a.y: for a short line far
    // from the origin those products cancel to a few significant digits, and a
    // line a ten-thousandth of a millimetre long a few metres out would be
    // placed micrometres off itself.
    r = a.x * p + a.y * q;
    double len = std::sqrt(p * p + q * q);
    if (len > GEO_EPS) {
        p /= len;
        q /= len;
        r /= len;
    }
}

// Returns 1 on the side of ref, which is a to b after a quarter turn from +x towards +y, -1 on the
// other side, and 0 within GEO_EPS of the line or when a and b coincide.
int GetRelationOfPtLine(CDPoint pt, CDPoint a, CDPoint b)
{
    CDPoint b1 = b - a;
    CDPoint p1 = pt - a;
    CDPoint ref(-b1.y, b1.x);
    double p, q, r;
    GetLineEquation(CDPoint(0.0, 0.0), b1, p, q, r);
    double len = std::sqrt(p * p + q * q);
    if (len < GEO_EPS)
        return 0;
    double d = (p * p1.x + q * p1.y - r) / len;
    double e = (p * ref.x + q * ref.y - r) / len;
    if (std::fabs(d) < GEO_EPS)
        return 0;
    return d * e > 0 ? 1 : -1;
}

// Uses the sides of GetRelationOfPtLine, but reports 0 just for a point equal to an end; a product
// of 0 elsewhere on the line gives -1. The points a and b must differ, as their distance divides.
int GetPointPosOfLine(CDPoint& pt, CDPoint& a, CDPoint& b)
{
    if (pt == a || pt == b)
        return 0;
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double m = std::sqrt(dx * dx + dy * dy);
    auto value = [&](double x, double y) { return (b.y * a.x - a.y * b.x + dx * y - dy * x) / m; };
    return value(pt.x, pt.y) * value(a.x - dy, a.y + dx) > 0 ? 1 : -1;
}

int GetRelationOfPtCircle(CDPoint pt, CDPoint c, double r)
{
    double d = GetDistPtToPt(pt, c);
    if (std::fabs(d - r) < GEO_EPS)
        return 0;
    return d <= r ? 1 : -1;
}

int GetRelationOfPtEllipse(CDPoint pt, CDPoint c, double ra, double rb, double theta)
{
    CDPoint v = (pt - c).GetRotate(-theta);
    double s = v.x * v.x / (ra * ra) + v.y * v.y / (rb * rb);
    if (std::fabs(s - 1.0) < GEO_EPS)
        return 0;
    return s < 1.0 ? 1 : -1;
}

int GetPointCirclePos(CDPoint pt, CDPoint c, double r)
{
    double dx = pt.x - c.x;
    double dy = pt.y - c.y;
    return r * r > dx * dx + dy * dy ? 1 : -1;
}

int GetPointEllipsePos(CDPoint pt, CDPoint c, double ra, double rb)
{
    double dx = pt.x - c.x;
    double dy = pt.y - c.y;
    return dx * dx / (ra * ra) + dy * dy / (rb * rb) < 1.0 ? 1 : -1;
}

// Boxes that merely touch count as meeting. A Bezier piece stays within the box of its control
// points, so 0 rules out an intersection while 1 proves none.
int GetExtendBorderRelation(CDPoint* p, CDPoint* q)
{
    auto box = [](const CDPoint* v, double* lo, double* hi) {
        lo[0] = hi[0] = v[0].x;
        lo[1] = hi[1] = v[0].y;
        for (int i = 1; i < 4; ++i) {
            lo[0] = std::min(lo[0], v[i].x);
            hi[0] = std::max(hi[0], v[i].x);
            lo[1] = std::min(lo[1], v[i].y);
            hi[1] = std::max(hi[1], v[i].y);
        }
    };
    double plo[2], phi[2], qlo[2], qhi[2];
    box(p, plo, phi);
    box(q, qlo, qhi);
    return phi[0] >= qlo[0] && plo[0] <= qhi[0] && phi[1] >= qlo[1] && plo[1] <= qhi[1] ? 1 : 0;
}

// Checks the span alone, so pt must already lie on the line: for (0, 0) to (4, 0), the point (2,
// 9) gives 1 too.
int IsPtOnLine(CDPoint pt, CDPoint a, CDPoint b)
{
    if (pt == a || pt == b)
        return 1;
    if (std::fabs(a.x - b.x) > std::fabs(a.y - b.y))
        return Between(pt.x, a.x, b.x) ? 1 : 0;
    return Between(pt.y, a.y, b.y) ? 1 : 0;
}

// The arc runs from start to end with growing angle, on the side of the chord where
// GetRelationOfPtLine gives -1. On the unit circle from (1, 0) to (0, 1), the point (0.71, 0.71)
// is such a point. Coinciding ends give 0 and so stand for the whole circle.
int IsPtOnArc(CDPoint pt, CDPoint, double, CDPoint start, CDPoint end)
{
    if (GetDistPtToPt(start, pt) < GEO_EPS || GetDistPtToPt(end, pt) < GEO_EPS)
        return 1;
    return GetRelationOfPtLine(pt, start, end) != 1 ? 1 : 0;
}

int IsPtOnEArc(CDPoint pt, CDPoint c, double ra, double, double, CDPoint start, CDPoint end)
{
    return IsPtOnArc(pt, c, ra, start, end);
}

int IsPtStartPoint(CDPoint pt, CDPoint start, CDPoint end)
{
    double ds = std::fabs(pt.x - start.x) + std::fabs(pt.y - start.y);
    double de = std::fabs(pt.x - end.x) + std::fabs(pt.y - end.y);
    return ds < de ? 1 : 0;
}

namespace {

bool IsFullArc(const CDPoint& start, const CDPoint& end)
{
    return std::fabs(start.x - end.x) + std::fabs(start.y - end.y) < GEO_EPS;
}

int BySide(int side, int dir)
{
    if (side == 1)
        return dir == 0 ? 1 : 0;
    return dir != 0 ? 1 : 0;
}

} // namespace

int IsRealInterPointOfCircleLine(CDPoint pt, CDPoint c, double, CDPoint start, CDPoint end, int dir)
{
    if (IsFullArc(start, end))
        return 1;
    int s = GetPointPosOfLine(pt, start, end);
    if (s != 0)
        return BySide(s, dir);
    // At an end the chord cannot tell the side, so the half of the circle does. Apart from the
    // topmost and lowest points, the end counts when the arc leaves it towards larger y.
    bool left = pt.x <= c.x;
    if (IsPtStartPoint(pt, start, end) == 1)
        return (dir == 0 && left) || (dir != 0 && !left) ? 1 : 0;
    return (dir == 0 && !left) || (dir != 0 && left) ? 1 : 0;
}

// Returns 0 for the left half of the ellipse and 1 for the right, split by the chord between its
// points of lowest and highest y. With ra = 5, rb = 3 and theta = 0, h is 3 and m is 0, so these
// lie 3 below and above the centre.
int GetEllipseNoremalDirection(CDPoint& pt, CDPoint& c, double ra, double rb, double theta,
                               CDPoint& start, CDPoint& end, int dir)
{
    double sn = std::sin(theta);
    double cs = std::cos(theta);
    double h = std::sqrt(ra * ra * sn * sn + rb * rb * cs * cs);
    double m = (ra * ra - rb * rb) * std::sin(2.0 * theta) / h / 2.0;
    CDPoint lo(c.x - m, c.y - h);
    CDPoint hi(c.x + m, c.y + h);
    bool nearExtreme = std::fabs(pt.y - lo.y) < GEO_EPS || std::fabs(pt.y - hi.y) < GEO_EPS ||
                       std::fabs(pt.x - lo.x) < GEO_EPS || std::fabs(pt.x - hi.x) < GEO_EPS;
    int s = GetPointPosOfLine(pt, lo, hi);
    if (!nearExtreme && s != 0)
        return s == 1 ? 0 : 1;
    // Close to an extreme the answer is the half the arc occupies beside the point: a nonzero dir
    // starting at the lowest point moves into the right half, giving 1.
    int t1 = IsPtStartPoint(pt, lo, hi);
    int t2 = IsPtStartPoint(pt, start, end);
    if (t1 == t2)
        return dir != 0 ? 1 : 0;
    return dir == 0 ? 1 : 0;
}

int IsRealInterPointOfEllipseLine(CDPoint& pt, CDPoint& c, double ra, double rb, double theta,
                                  CDPoint& start, CDPoint& end, int dir)
{
    if (IsFullArc(start, end))
        return 1;
    int s = GetPointPosOfLine(pt, start, end);
    // Only a point this close to an end is left to the normal's direction: the
    // chord through the ends tells the side of every other point. Squared, as
    // the distances are.
    const double tol = std::max(ra, rb) * 0.00002;
    const double tol2 = tol * tol;
    auto dist2 = [&](const CDPoint& q) { return (pt.x - q.x) * (pt.x - q.x) + (pt.y - q.y) * (pt.y - q.y); };
    if (dist2(start) < tol2)
        s = 0;
    if (dist2(end) >= tol2 && s != 0)
        return BySide(s, dir);
    int n = GetEllipseNoremalDirection(pt, c, ra, rb, theta, start, end, dir);
    int t = IsPtStartPoint(pt, start, end);
    if (t == (dir != 0 ? 1 : 0))
        return n != 0 ? 1 : 0;
    return n == 0 ? 1 : 0;
}

CDPoint GetCircleRate(CDPoint& pt, CDPoint& c, double)
{
    return CDPoint(pt.y - c.y, c.x - pt.x);
}

// In the ellipse's frame, (ra cos t, rb sin t) gives (ra sin t, -rb cos t), the tangent for
// falling t. Equal axes reduce it to GetCircleRate.
CDPoint GetEllipseRate(CDPoint& pt, CDPoint& c, double ra, double rb, double theta)
{
    CDPoint v = (pt - c).GetRotate(-theta);
    return CDPoint(v.y * ra / rb, -v.x * rb / ra).GetRotate(theta);
}
