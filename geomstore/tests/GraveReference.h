#pragma once
// Reference measures for the engraving path tests, worked out without the
// engraving ring set: ring sets flattened densely into polygons, the inside
// of a scan line by an even-odd clip of the line against the polygons, and
// containment of points with a tolerance at the boundary.
#include <geomstore/FigureMeasure.h>
#include <geomstore/RingArray.h>

#include "OutlineGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace gravereference {

using outlinegeometry::Poly;
using outlinegeometry::PolySet;
using Interval = std::pair<double, double>;

inline CDPoint Turn(const CDPoint& p, double a)
{
    return CDPoint(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
}

// The polygons turned so that hatch lines at angle a become horizontal.
inline PolySet TurnAll(const PolySet& polys, double a)
{
    PolySet out = polys;
    for (Poly& poly : out) {
        for (CDPoint& p : poly)
            p = Turn(p, a);
    }
    return out;
}

// The inside of the line at height y, by the even-odd rule over all polygons.
inline std::vector<Interval> ClipLine(const PolySet& polys, double y)
{
    std::vector<double> xs;
    for (const Poly& poly : polys) {
        for (size_t i = 0; i < poly.size(); ++i) {
            const CDPoint& a = poly[i];
            const CDPoint& b = poly[(i + 1) % poly.size()];
            if ((a.y <= y) == (b.y <= y))
                continue;
            xs.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
        }
    }
    std::sort(xs.begin(), xs.end());
    std::vector<Interval> out;
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
        out.push_back(Interval(xs[i], xs[i + 1]));
    return out;
}

inline double TotalLength(const std::vector<Interval>& intervals)
{
    double sum = 0;
    for (const Interval& iv : intervals)
        sum += iv.second - iv.first;
    return sum;
}

inline double DistToSegment(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    const CDPoint ab = b - a;
    const double len2 = ab.x * ab.x + ab.y * ab.y;
    double t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return (p - (a + ab * t)).GetLength();
}

inline double DistToBoundary(const PolySet& polys, const CDPoint& p)
{
    double best = 1e300;
    for (const Poly& poly : polys) {
        for (size_t i = 0; i < poly.size(); ++i)
            best = std::min(best, DistToSegment(p, poly[i], poly[(i + 1) % poly.size()]));
    }
    return best;
}

inline bool IsInsideEvenOdd(const PolySet& polys, const CDPoint& p)
{
    bool inside = false;
    for (const Poly& poly : polys) {
        for (size_t i = 0; i < poly.size(); ++i) {
            const CDPoint& a = poly[i];
            const CDPoint& b = poly[(i + 1) % poly.size()];
            if ((a.y <= p.y) != (b.y <= p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
                inside = !inside;
        }
    }
    return inside;
}

// Inside the region, or within the tolerance of its boundary.
inline bool IsInsideOrOn(const PolySet& polys, const CDPoint& p, double tolerance)
{
    return IsInsideEvenOdd(polys, p) || DistToBoundary(polys, p) <= tolerance;
}

// The largest distance outside the region of points sampled along a segment.
inline double WorstOutside(const PolySet& polys, const CDPoint& a, const CDPoint& b, int samples = 16)
{
    double worst = 0;
    for (int k = 0; k <= samples; ++k) {
        const CDPoint p = a + (b - a) * (static_cast<double>(k) / samples);
        if (!IsInsideEvenOdd(polys, p))
            worst = std::max(worst, DistToBoundary(polys, p));
    }
    return worst;
}

// Merges overlapping intervals.
inline std::vector<Interval> Union(std::vector<Interval> intervals)
{
    std::sort(intervals.begin(), intervals.end());
    std::vector<Interval> out;
    for (const Interval& iv : intervals) {
        if (!out.empty() && iv.first <= out.back().second + 1e-9)
            out.back().second = std::max(out.back().second, iv.second);
        else
            out.push_back(iv);
    }
    return out;
}

// Ring builders.
inline void AddPolygon(CRingArray& rings, const std::vector<CDPoint>& corners)
{
    CFigureArray figures;
    for (size_t i = 0; i < corners.size(); ++i)
        figures.Add(MakeLineFigure(corners[i], corners[(i + 1) % corners.size()]));
    rings.AddNewRing(figures);
}

inline void AddRect(CRingArray& rings, double x0, double y0, double x1, double y1)
{
    AddPolygon(rings, {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)});
}

// A circle of four Beziers, run the other way when bReverse is set.
inline void AddBezierCircle(CRingArray& rings, CDPoint c, double r, bool bReverse)
{
    const double k = 0.5522847498 * r;
    CFigureArray figures;
    const CDPoint pts[4] = {CDPoint(c.x + r, c.y), CDPoint(c.x, c.y + r), CDPoint(c.x - r, c.y),
                            CDPoint(c.x, c.y - r)};
    const CDPoint tan[4] = {CDPoint(0, k), CDPoint(-k, 0), CDPoint(0, -k), CDPoint(k, 0)};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        figures.Add(MakeBezierFigure(pts[i], pts[i] + tan[i], pts[j] - tan[j], pts[j]));
    }
    if (bReverse)
        ReverseFigureArray(figures);
    rings.AddNewRing(figures);
}

} // namespace gravereference
