#pragma once
// Independent measures of outline results: rings flattened from their own
// closed forms (lines, elliptic arcs and whole ellipses worked out from the
// record's centre, focus and ends, Beziers from the Bernstein form), signed
// and even-odd areas, and distances from points to the flattened outline.
#include <geomstore/RingArray.h>

#include "CurveSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace outlinegeometry {

using Poly = std::vector<CDPoint>;
using PolySet = std::vector<Poly>;

const double TWO_PI = 2 * curvesamples::PI;

struct EllipseFrame {
    CDPoint centre;
    double a;
    double b;
    double theta;

    CDPoint At(double t) const
    {
        const double u = a * std::cos(t), v = b * std::sin(t);
        return CDPoint(centre.x + u * std::cos(theta) - v * std::sin(theta),
                       centre.y + u * std::sin(theta) + v * std::cos(theta));
    }

    double AngleOf(const CDPoint& p) const
    {
        const CDPoint d = p - centre;
        const double lx = d.x * std::cos(theta) + d.y * std::sin(theta);
        const double ly = -d.x * std::sin(theta) + d.y * std::cos(theta);
        return std::atan2(ly / (b > 0 ? b : 1), lx / (a > 0 ? a : 1));
    }
};

// The ellipse through p0 with centre p1 and focus p2.
inline EllipseFrame FrameOf(const tagFIGURE& f)
{
    EllipseFrame e;
    e.centre = f.p1;
    const CDPoint axis = f.p2 - f.p1;
    const double c = axis.GetLength();
    e.theta = c > 1e-12 ? std::atan2(axis.y, axis.x) : 0.0;
    const CDPoint d = f.p0 - f.p1;
    const double x = d.x * std::cos(e.theta) + d.y * std::sin(e.theta);
    const double y = -d.x * std::sin(e.theta) + d.y * std::cos(e.theta);
    const double s = c * c + x * x + y * y;
    const double u = (s + std::sqrt(std::max(0.0, s * s - 4 * x * x * c * c))) / 2;
    e.a = std::sqrt(u);
    e.b = std::sqrt(std::max(0.0, u - c * c));
    return e;
}

// The points of one figure from its start, its end left out; n per curve.
inline void AppendFigurePoints(Poly& poly, const tagFIGURE& f, int n)
{
    if (f.nType == FIGURE_LINE) {
        poly.push_back(f.p0);
        return;
    }
    if (f.nType == FIGURE_BEZIER) {
        for (int k = 0; k < n; ++k)
            poly.push_back(curvesamples::BezierAt(f, static_cast<double>(k) / n));
        return;
    }
    const EllipseFrame e = FrameOf(f);
    const double t0 = e.AngleOf(f.p0);
    double sweep = TWO_PI;
    if (f.nType == FIGURE_ARC) {
        double t3 = e.AngleOf(f.p3);
        sweep = f.nDirect ? t3 - t0 : t0 - t3;
        while (sweep <= 0)
            sweep += TWO_PI;
        while (sweep > TWO_PI)
            sweep -= TWO_PI;
        if (!f.nDirect)
            sweep = -sweep;
    }
    for (int k = 0; k < n; ++k)
        poly.push_back(e.At(t0 + sweep * k / n));
}

inline Poly FlattenFigures(const std::vector<tagFIGURE>& figs, int n)
{
    Poly poly;
    for (const tagFIGURE& f : figs)
        AppendFigurePoints(poly, f, n);
    return poly;
}

inline std::vector<tagFIGURE> RingFigures(const CRingArray& rings, int r)
{
    std::vector<tagFIGURE> figs;
    for (int f = 0; f < rings.GetRingFigureNumber(r); ++f)
        figs.push_back(rings.GetFigure(r, f));
    return figs;
}

inline PolySet FlattenAll(const CRingArray& rings, int n = 256)
{
    PolySet out;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        out.push_back(FlattenFigures(RingFigures(rings, r), n));
    return out;
}

inline double SignedArea(const Poly& p)
{
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const CDPoint& a = p[i];
        const CDPoint& b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

inline bool InPoly(const Poly& p, const CDPoint& q)
{
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    }
    return in;
}

inline bool InSet(const PolySet& set, const CDPoint& q)
{
    bool in = false;
    for (const Poly& p : set)
        if (p.size() > 2 && InPoly(p, q))
            in = !in;
    return in;
}

// The area covered by the set under the even-odd rule, counted on a grid of
// cell centres: independent of ring order, sense and nesting.
inline double GridArea(const PolySet& set, const CDRect& box, int cells)
{
    const double dx = box.Width() / cells, dy = box.Height() / cells;
    const double x0 = std::min(box.left, box.right), y0 = std::min(box.top, box.bottom);
    int inside = 0;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            inside += InSet(set, CDPoint(x0 + (i + 0.5) * dx, y0 + (j + 0.5) * dy)) ? 1 : 0;
    return inside * dx * dy;
}

// Even-odd area of rings that do not cross one another: each ring counts
// with the sign of its nesting depth, read at a point just beside its
// longest edge.
inline double EvenOddArea(const PolySet& set)
{
    double area = 0;
    for (size_t i = 0; i < set.size(); ++i) {
        const Poly& p = set[i];
        if (p.size() < 3)
            continue;
        size_t longest = 0;
        double best = -1;
        for (size_t k = 0; k < p.size(); ++k) {
            const double len = (p[(k + 1) % p.size()] - p[k]).GetLength();
            if (len > best) {
                best = len;
                longest = k;
            }
        }
        const CDPoint a = p[longest];
        const CDPoint b = p[(longest + 1) % p.size()];
        const CDPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        int depth = 0;
        for (size_t j = 0; j < set.size(); ++j)
            if (j != i && set[j].size() > 2 && InPoly(set[j], mid))
                ++depth;
        area += (depth % 2 ? -1 : 1) * std::fabs(SignedArea(p));
    }
    return area;
}

inline double DistToRing(const CDPoint& q, const Poly& p)
{
    double best = 1e300;
    for (size_t i = 0; i < p.size(); ++i)
        best = std::min(best, curvesamples::SegmentDist(q, p[i], p[(i + 1) % p.size()]));
    return best;
}

inline double DistToSet(const CDPoint& q, const PolySet& set)
{
    double best = 1e300;
    for (const Poly& p : set)
        best = std::min(best, DistToRing(q, p));
    return best;
}

inline CDRect BoxOf(const PolySet& set)
{
    CDRect box(1e300, 1e300, -1e300, -1e300);
    for (const Poly& p : set)
        for (const CDPoint& q : p) {
            box.left = std::min(box.left, q.x);
            box.right = std::max(box.right, q.x);
            box.top = std::min(box.top, q.y);
            box.bottom = std::max(box.bottom, q.y);
        }
    return box;
}

inline void AddPoly(CRingArray& rings, const std::vector<CDPoint>& points)
{
    CArray<CDPoint, CDPoint> pts;
    for (const CDPoint& p : points)
        pts.Add(p);
    rings.AddPolygon(pts);
}

inline void AddBox(CRingArray& rings, double x0, double y0, double x1, double y1)
{
    AddPoly(rings, {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)});
}

// A circle of four Bezier quarters, counter-clockwise.
inline void AddBezierCircle(CRingArray& rings, double cx, double cy, double r)
{
    const double k = 0.5522847498 * r;
    CArray<CDPoint, CDPoint> pts;
    const double q[][2] = {{r, 0},  {r, k},   {k, r},   {0, r},  {-k, r}, {-r, k}, {-r, 0},
                           {-r, -k}, {-k, -r}, {0, -r}, {k, -r}, {r, -k}, {r, 0}};
    for (const auto& v : q)
        pts.Add(CDPoint(cx + v[0], cy + v[1]));
    rings.AddBezier(pts);
}

inline void FillPath(CFigureArray& path, const std::vector<tagFIGURE>& figs)
{
    path.RemoveAll();
    for (const tagFIGURE& f : figs)
        path.Add(f);
}

inline std::vector<tagFIGURE> PolylineFigures(const std::vector<CDPoint>& pts, bool closed)
{
    std::vector<tagFIGURE> figs;
    for (size_t i = 1; i < pts.size(); ++i)
        figs.push_back(curvesamples::Line(pts[i - 1], pts[i]));
    if (closed)
        figs.push_back(curvesamples::Line(pts.back(), pts.front()));
    return figs;
}

// Reference region of a spacing: the source grown by h (points inside it or
// within h of its outline), or shrunk by h (inside and at least h from it).
struct Reference {
    PolySet source;
    double h;
    bool grow;
    std::vector<CDRect> boxes;

    Reference(const PolySet& s, double dist, bool bGrow) : source(s), h(dist), grow(bGrow)
    {
        for (const Poly& p : source)
            boxes.push_back(BoxOf({p}));
    }

    // The distance to the outline, rings too far by their boxes skipped.
    double Distance(const CDPoint& q) const
    {
        double best = 1e300;
        for (size_t i = 0; i < source.size(); ++i) {
            const CDRect& b = boxes[i];
            const double bx = std::max({b.left - q.x, 0.0, q.x - b.right});
            const double by = std::max({b.top - q.y, 0.0, q.y - b.bottom});
            if (std::hypot(bx, by) < best)
                best = std::min(best, DistToRing(q, source[i]));
        }
        return best;
    }

    bool Contains(const CDPoint& q) const
    {
        const bool inside = InSet(source, q);
        if (grow)
            return inside || Distance(q) <= h;
        return inside && Distance(q) >= h;
    }
};

// Both ways: every point of the result's outline lies h from the source's
// outline, and the result covers the reference region cell by cell.
inline void ExpectSpacedBy(const CRingArray& result, const Reference& ref, double tol)
{
    const PolySet got = FlattenAll(result, 16);
    ASSERT_FALSE(got.empty());
    double worst = 0;
    for (const Poly& p : got)
        for (size_t i = 0; i < p.size(); ++i)
            for (int k = 0; k < 2; ++k) {
                const CDPoint q = p[i] + (p[(i + 1) % p.size()] - p[i]) * (k / 2.0);
                worst = std::max(worst, std::fabs(ref.Distance(q) - ref.h));
            }
    EXPECT_LT(worst, tol);
    CDRect box = BoxOf(ref.source);
    box.InflateRect(ref.h + 1, ref.h + 1);
    const int cells = 60;
    const double dx = box.Width() / cells, dy = box.Height() / cells;
    int mismatch = 0;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const CDPoint q(box.left + (i + 0.5) * dx, box.top + (j + 0.5) * dy);
            const bool want = ref.Contains(q);
            if (want != InSet(got, q) && std::fabs(ref.Distance(q) - ref.h) > tol + dx)
                ++mismatch;
        }
    EXPECT_EQ(mismatch, 0);
}

} // namespace outlinegeometry
