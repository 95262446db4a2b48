#pragma once
// Ring sets of the boolean tests: builders, the four operations, and the
// sets as plain polygons measured without the code under test: dense
// flattening (lines, Beziers and elliptic arcs from their records), even-odd
// membership and the exact even-odd area of the polygons.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/Figure.h>
#include <geomstore/RingArray.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CurveSamples.h"

namespace polysets {

using Poly = std::vector<CDPoint>;
using PolySet = std::vector<Poly>;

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

enum Op { OP_UNION, OP_INTERSECT, OP_A_MINUS_B, OP_B_MINUS_A };

inline bool Expected(Op op, bool inA, bool inB)
{
    switch (op) {
    case OP_UNION:
        return inA || inB;
    case OP_INTERSECT:
        return inA && inB;
    case OP_A_MINUS_B:
        return inA && !inB;
    default:
        return inB && !inA;
    }
}

inline int RunOp(CRingArray& A, CRingArray& B, Op op, CRingArray& out)
{
    CCalcPolyRelation rel;
    rel.SetInitPolygon(A, B);
    rel.PrepareData();
    switch (op) {
    case OP_UNION:
        return rel.GetCombineRing(out);
    case OP_INTERSECT:
        return rel.GetIntersectRing(out);
    case OP_A_MINUS_B:
        return rel.GetDiffRingAB(out);
    default:
        return rel.GetDiffRingBA(out);
    }
}

// An arc record: centre p1, one focus p2; the sum of the distances of a point
// of the ellipse to both foci is twice the long semi-axis.
inline void AppendArc(Poly& poly, const tagFIGURE& fig, int n)
{
    const CDPoint c = fig.p1;
    const CDPoint f = fig.p2;
    const CDPoint g(2 * c.x - f.x, 2 * c.y - f.y);
    const double a = ((fig.p0 - f).GetLength() + (fig.p0 - g).GetLength()) / 2;
    const double focal = (f - c).GetLength();
    const double b = std::sqrt(std::max(0.0, a * a - focal * focal));
    const double theta = focal > 1e-12 ? std::atan2(f.y - c.y, f.x - c.x) : 0.0;
    auto angleOf = [&](const CDPoint& p) {
        const double dx = p.x - c.x, dy = p.y - c.y;
        const double u = dx * std::cos(theta) + dy * std::sin(theta);
        const double v = -dx * std::sin(theta) + dy * std::cos(theta);
        return std::atan2(v / b, u / a);
    };
    const double t0 = angleOf(fig.p0);
    double t1 = angleOf(fig.p3);
    const double turn = 2 * curvesamples::PI;
    if (fig.nDirect != 0)
        while (t1 <= t0 + 1e-12)
            t1 += turn;
    else
        while (t1 >= t0 - 1e-12)
            t1 -= turn;
    for (int k = 0; k < n; ++k) {
        const double t = t0 + (t1 - t0) * k / n;
        const double u = a * std::cos(t), v = b * std::sin(t);
        poly.push_back(CDPoint(c.x + u * std::cos(theta) - v * std::sin(theta),
                               c.y + u * std::sin(theta) + v * std::cos(theta)));
    }
}

// Each ring as a polygon: lines by their start, curves by n points each.
inline PolySet Flatten(const CRingArray& rings, int n)
{
    PolySet out;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        Poly poly;
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE fig = rings.GetFigure(r, f);
            if (fig.nType == FIGURE_BEZIER) {
                for (int k = 0; k < n; ++k)
                    poly.push_back(curvesamples::BezierAt(fig, static_cast<double>(k) / n));
            } else if (fig.nType == FIGURE_ARC) {
                AppendArc(poly, fig, n);
            } else {
                EXPECT_EQ(fig.nType, FIGURE_LINE);
                poly.push_back(fig.p0);
            }
        }
        out.push_back(poly);
    }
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
        if (!p.empty() && InPoly(p, q))
            in = !in;
    return in;
}

inline bool NearBoundary(const PolySet& set, const CDPoint& q, double tol)
{
    for (const Poly& p : set)
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if (curvesamples::SegmentDist(q, p[j], p[i]) < tol)
                return true;
    return false;
}

// The even-odd area, exact for the polygons: between two neighbouring vertex
// heights the width of the region inside changes linearly, so its value half
// way up times the height of the slab is the slab's area.
inline double EvenOddArea(const PolySet& set)
{
    struct Side {
        CDPoint lo;
        CDPoint hi;
    };
    std::vector<Side> sides;
    std::vector<double> heights;
    for (const Poly& p : set) {
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            heights.push_back(p[i].y);
            if (p[i].y == p[j].y)
                continue;
            sides.push_back(p[i].y < p[j].y ? Side{p[i], p[j]} : Side{p[j], p[i]});
        }
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) { return a.lo.y < b.lo.y; });
    double area = 0;
    std::vector<Side> active;
    std::vector<double> xs;
    size_t next = 0;
    for (size_t k = 0; k + 1 < heights.size(); ++k) {
        const double y = (heights[k] + heights[k + 1]) / 2;
        for (; next < sides.size() && sides[next].lo.y < y; ++next)
            active.push_back(sides[next]);
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Side& s) { return s.hi.y < y; }),
                     active.end());
        xs.clear();
        for (const Side& s : active)
            xs.push_back(s.lo.x + (s.hi.x - s.lo.x) * (y - s.lo.y) / (s.hi.y - s.lo.y));
        std::sort(xs.begin(), xs.end());
        double width = 0;
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            width += xs[i + 1] - xs[i];
        area += width * (heights[k + 1] - heights[k]);
    }
    return area;
}

// The even-odd area of one result, flattened with n points per curve.
inline double ResultArea(CRingArray& A, CRingArray& B, Op op, int n)
{
    CRingArray out;
    RunOp(A, B, op, out);
    return EvenOddArea(Flatten(out, n));
}

} // namespace polysets
