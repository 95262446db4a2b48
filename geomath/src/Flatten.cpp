#include <geomath/Flatten.h>

#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>

#include "EllipseQuarter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

typedef CArray<CDPoint, CDPoint> PointArray;

// The unit vector halfway in angle between two unit vectors less than half a turn apart. The
// half-angle formulas lose 1 + cos to rounding where the two are nearly alike, as on an arc of a
// huge radius between near points, and put the middle off the arc between them.
CDPoint Bisector(const CDPoint& u, const CDPoint& v)
{
    const CDPoint w = u + v;
    const double length = w.GetLength();
    return CDPoint(w.x / length, w.y / length);
}

// Deepest halving of one octant or quadrant: at most 65,536 chords. Far finer
// than any precision asks at page sizes; a precision below the rounding of the
// coordinates, or radii beyond the reach of doubles, would otherwise be halved
// without end.
const int kMaxRefineDepth = 16;

// A precision of 0 or less (or not a number) would split chords forever; the
// equality tolerance is the finest one that still ends.
double UsablePrecision(double precision) { return precision >= GEO_EPS ? precision : GEO_EPS; }

// Distance of m from the line through p1 and p2. It is taken relative to p1:
// the line's constant term in page coordinates carries a rounding error that
// far from the origin exceeds any precision.
double Sagitta(const CDPoint& p1, const CDPoint& p2, const CDPoint& m, double precision)
{
    const double len = std::sqrt((p1.x - p2.x) * (p1.x - p2.x) + (p2.y - p1.y) * (p2.y - p1.y));
    if (len <= GEO_EPS)
        return precision / 2;
    return std::fabs((p2.y - p1.y) * (m.x - p1.x) + (p1.x - p2.x) * (m.y - p1.y)) / len;
}

bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

// Appends start and end and inserts curve midpoints, depth-first from the start,
// until every chord's sagitta is below the precision. mid(p1, p2) is the curve
// point halfway (in angle) between two curve points of the piece.
template <class MidPoint>
void RefinePiece(PointArray& pts, const CDPoint& start, const CDPoint& end, double precision, MidPoint mid)
{
    precision = UsablePrecision(precision);
    pts.Add(start);
    // Right ends of the chords still to examine, the next one on top, with their depths.
    CDPoint pending[kMaxRefineDepth + 1];
    int depths[kMaxRefineDepth + 1];
    int top = 0;
    pending[0] = end;
    depths[0] = 0;
    CDPoint p1 = start;
    while (top >= 0) {
        const CDPoint p2 = pending[top];
        if (depths[top] < kMaxRefineDepth) {
            const CDPoint m = mid(p1, p2);
            if (Sagitta(p1, p2, m, precision) >= precision) {
                const int depth = ++depths[top];
                ++top;
                pending[top] = m;
                depths[top] = depth;
                continue;
            }
        }
        pts.Add(p2);
        p1 = p2;
        --top;
    }
}

// Maps points between the page and an ellipse's own frame.
struct EllipseFrame {
    CDPoint c;
    double a, b, cs, sn;

    EllipseFrame(const CDPoint& centre, double ra, double rb, double rotation)
        : c(centre), a(ra), b(rb), cs(std::cos(rotation)), sn(std::sin(rotation))
    {
    }
    CDPoint ToFrame(const CDPoint& q) const
    {
        return CDPoint((q.x - c.x) * cs + (q.y - c.y) * sn, -(q.x - c.x) * sn + (q.y - c.y) * cs);
    }
    CDPoint ToPage(const CDPoint& v) const { return CDPoint(v.x * cs - v.y * sn + c.x, v.x * sn + v.y * cs + c.y); }
};

// The cosines of the octant boundaries, exact to the last bit: at k times the kernel's 8-digit
// pi / 4 a boundary lies 1.8e-9 k radians early, which on a radius of 10^10 puts it 18 units
// outside an arc whose ends lie either side of it.
const double kHalfRoot = 0.70710678118654752440;
const double kOctantCosines[8] = {1.0, kHalfRoot, 0.0, -kHalfRoot, -1.0, -kHalfRoot, 0.0, kHalfRoot};

CDPoint OctantBoundary(const CDPoint& c, double r, int k)
{
    return CDPoint(c.x + r * kOctantCosines[k % 8], c.y + r * kOctantCosines[(k + 6) % 8]);
}

// The quadrant boundaries of an ellipse in its own frame, exact for the same reason.
CDPoint QuadrantBoundary(const EllipseFrame& frame, int k)
{
    return frame.ToPage(CDPoint(frame.a * kOctantCosines[(2 * k) % 8], frame.b * kOctantCosines[(2 * k + 6) % 8]));
}

// Pieces of an arc over `count` sectors: from start to the end of its sector, whole
// sectors (numbers wrapping) up to the end's sector, then to end.
template <class Boundary, class Refine>
void WalkSectors(int count, int first, int last, const CDPoint& start, const CDPoint& end, Boundary boundary,
                 Refine refine)
{
    int k = (first + 1) % count;
    refine(start, boundary(k));
    while (k != last) {
        const int next = (k + 1) % count;
        refine(boundary(k), boundary(next));
        k = next;
    }
    refine(boundary(last), end);
}

} // namespace

void GetArcofLessThanOneEighth(PointArray& pts, CDPoint centre, double radius, double precision, CDPoint start,
                               CDPoint end)
{
    auto mid = [&](const CDPoint& p1, const CDPoint& p2) {
        const CDPoint u(p1.x - centre.x, p1.y - centre.y), v(p2.x - centre.x, p2.y - centre.y);
        return centre + Bisector(CDPoint(u.x / radius, u.y / radius), CDPoint(v.x / radius, v.y / radius)) * radius;
    };
    RefinePiece(pts, start, end, precision, mid);
}

void GetEArcofLessThanOneFourth(PointArray& pts, CDPoint centre, double a, double b, double rotation,
                                double precision, CDPoint start, CDPoint end)
{
    const EllipseFrame frame(centre, a, b, rotation);
    auto mid = [&](const CDPoint& p1, const CDPoint& p2) {
        const CDPoint u = frame.ToFrame(p1);
        const CDPoint v = frame.ToFrame(p2);
        const CDPoint w = Bisector(CDPoint(u.x / a, u.y / b), CDPoint(v.x / a, v.y / b));
        return frame.ToPage(CDPoint(w.x * a, w.y * b));
    };
    RefinePiece(pts, start, end, precision, mid);
}

void GetCirclePoints(PointArray& pts, CDPoint centre, double radius, double precision)
{
    if (radius < GEO_EPS || !AllFinite({centre.x, centre.y, radius}))
        return;
    pts.RemoveAll();
    pts.SetSize(0, 15);
    CDPoint from(centre.x + radius, centre.y);
    for (int k = 1; k <= 8; ++k) {
        const CDPoint to = OctantBoundary(centre, radius, k);
        GetArcofLessThanOneEighth(pts, centre, radius, precision, from, to);
        from = to;
    }
}

void GetArcPoints(PointArray& pts, CDPoint centre, double radius, CDPoint start, CDPoint end, double precision)
{
    if (radius < GEO_EPS || std::fabs(start.y - end.y) + std::fabs(start.x - end.x) < GEO_EPS)
        return;
    if (!AllFinite({centre.x, centre.y, radius, start.x, start.y, end.x, end.y}))
        return;
    CDPoint fs = start - centre;
    CDPoint fe = end - centre;
    const int os = GetArcOrgStartPoint(start - centre, GetArcOrgPoint(fs));
    const int oe = GetArcOrgEndPoint(end - centre, GetArcOrgPoint(fe));
    pts.RemoveAll();
    pts.SetSize(0, 15);
    auto refine = [&](const CDPoint& p, const CDPoint& q) {
        GetArcofLessThanOneEighth(pts, centre, radius, precision, p, q);
    };
    const bool follows = (os % 2 == 0) ? fe.x < fs.x : !(fe.x < fs.x);
    if (os == oe && follows) {
        refine(start, end);
        return;
    }
    WalkSectors(8, os, oe, start, end, [&](int k) { return OctantBoundary(centre, radius, k); }, refine);
}

void GetEllipsePoints(PointArray& pts, CDPoint centre, double a, double b, double rotation, double precision)
{
    if (!ValidEllipse(a, b) || !AllFinite({centre.x, centre.y, a, b, rotation}))
        return;
    rotation = ClampRotation(rotation);
    const EllipseFrame frame(centre, a, b, rotation);
    pts.RemoveAll();
    pts.SetSize(0, 15);
    CDPoint from = QuadrantBoundary(frame, 0);
    for (int k = 1; k <= 4; ++k) {
        const CDPoint to = QuadrantBoundary(frame, k);
        GetEArcofLessThanOneFourth(pts, centre, a, b, rotation, precision, from, to);
        from = to;
    }
}

void GetEllipseArcPoints(PointArray& pts, CDPoint centre, double a, double b, double rotation, CDPoint start,
                         CDPoint end, double precision)
{
    if (!ValidEllipse(a, b) || !AllFinite({centre.x, centre.y, a, b, rotation, start.x, start.y, end.x, end.y}))
        return;
    rotation = ClampRotation(rotation);
    const EllipseFrame frame(centre, a, b, rotation);
    CDPoint ps, pe;
    GetEArcRealPoint(ps, centre, a, b, rotation, start);
    GetEArcRealPoint(pe, centre, a, b, rotation, end);
    const CDPoint fs = (ps - centre).GetRotate(-rotation);
    const CDPoint fe = (pe - centre).GetRotate(-rotation);
    const int qs = GetEArcOrgStartPoint(fs, FrameQuadrant(fs));
    const int qe = GetEArcOrgEndPoint(fe, FrameQuadrant(fe));
    pts.RemoveAll();
    pts.SetSize(0, 32);
    auto refine = [&](const CDPoint& p, const CDPoint& q) {
        GetEArcofLessThanOneFourth(pts, centre, a, b, rotation, precision, p, q);
    };
    const bool follows =
        (qs % 2 == 0) ? std::fabs(fe.x) < std::fabs(fs.x) : std::fabs(fe.x) >= std::fabs(fs.x);
    if (qs == qe && follows) {
        refine(ps, pe);
        return;
    }
    WalkSectors(4, qs, qe, ps, pe, [&](int k) { return QuadrantBoundary(frame, k); }, refine);
}

int GetArcOrgPoint(CDPoint& p)
{
    const double x = p.x;
    const double y = p.y;
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    p = CDPoint(std::max(ax, ay), std::min(ax, ay));
    if (ax > ay) {
        if (x >= 0)
            return y >= 0 ? 0 : 7;
        return y >= 0 ? 3 : 4;
    }
    if (x >= 0)
        return y >= 0 ? 1 : 6;
    return y >= 0 ? 2 : 5;
}

int GetArcOrgStartPoint(CDPoint p, int octant)
{
    if (std::fabs(p.x) < GEO_EPS)
        return p.y > 0 ? 2 : 6;
    if (std::fabs(p.y) < GEO_EPS)
        return p.x > 0 ? 0 : 4;
    if (std::fabs(std::fabs(p.x) - std::fabs(p.y)) < GEO_EPS) {
        if (p.x > 0)
            return p.y > 0 ? 1 : 7;
        return p.y > 0 ? 3 : 5;
    }
    return octant;
}

int GetArcOrgEndPoint(CDPoint p, int octant)
{
    if (std::fabs(p.x) < GEO_EPS)
        return p.y > 0 ? 1 : 5;
    if (std::fabs(p.y) < GEO_EPS)
        return p.x > 0 ? 7 : 3;
    if (std::fabs(std::fabs(p.x) - std::fabs(p.y)) < GEO_EPS) {
        if (p.x > 0)
            return p.y > 0 ? 0 : 6;
        return p.y > 0 ? 2 : 4;
    }
    return octant;
}

int GetEArcOrgStartPoint(CDPoint p, int quadrant)
{
    if (std::fabs(p.x) < GEO_EPS)
        return p.y > 0 ? 1 : 3;
    if (std::fabs(p.y) < GEO_EPS)
        return p.x > 0 ? 0 : 2;
    return quadrant;
}

int GetEArcOrgEndPoint(CDPoint p, int quadrant)
{
    if (std::fabs(p.x) < GEO_EPS)
        return p.y > 0 ? 0 : 2;
    if (std::fabs(p.y) < GEO_EPS)
        return p.x > 0 ? 3 : 1;
    return quadrant;
}
