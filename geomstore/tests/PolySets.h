#pragma once
// Ring sets of the boolean tests: the four operations, and their results
// measured without the code under test, flattened as the outline tests
// flatten them, by even-odd membership and exact even-odd area.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/RingArray.h>

#include "OutlineGeometry.h"

#include <algorithm>
#include <vector>

namespace polysets {

using outlinegeometry::AddBox;
using outlinegeometry::AddPoly;
using outlinegeometry::InPoly;
using outlinegeometry::InSet;
using outlinegeometry::Poly;
using outlinegeometry::PolySet;
using outlinegeometry::SignedArea;

// Each ring as a polygon: lines by their start, curves by n points each.
inline PolySet Flatten(const CRingArray& rings, int n)
{
    return outlinegeometry::FlattenAll(rings, n);
}

inline bool NearBoundary(const PolySet& set, const CDPoint& q, double tol)
{
    return outlinegeometry::DistToSet(q, set) < tol;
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

// The even-odd area, exact for the polygons whatever their nesting, touching,
// crossing or sense: between two neighbouring heights of vertices and
// crossings the width of the region inside changes linearly, so its value
// half way up times the height of the slab is the slab's area.
inline double EvenOddArea(const PolySet& set)
{
    struct Side {
        CDPoint lo;
        CDPoint hi;
        double XAt(double y) const { return lo.x + (hi.x - lo.x) * (y - lo.y) / (hi.y - lo.y); }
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
    auto widthAt = [](const std::vector<Side>& active, double y, std::vector<double>& xs) {
        xs.clear();
        for (const Side& s : active)
            xs.push_back(s.XAt(y));
        std::sort(xs.begin(), xs.end());
        double width = 0;
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            width += xs[i + 1] - xs[i];
        return width;
    };
    double area = 0;
    std::vector<Side> active;
    std::vector<double> xs;
    std::vector<double> cuts;
    size_t next = 0;
    for (size_t k = 0; k + 1 < heights.size(); ++k) {
        const double y0 = heights[k], y1 = heights[k + 1];
        const double y = (y0 + y1) / 2;
        for (; next < sides.size() && sides[next].lo.y < y; ++next)
            active.push_back(sides[next]);
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Side& s) { return s.hi.y < y; }),
                     active.end());
        // Sides that cross inside the slab cut it at the height they cross.
        cuts.assign(1, y0);
        for (size_t a = 0; a < active.size(); ++a) {
            for (size_t b = a + 1; b < active.size(); ++b) {
                const double d0 = active[a].XAt(y0) - active[b].XAt(y0);
                const double d1 = active[a].XAt(y1) - active[b].XAt(y1);
                if ((d0 < 0) != (d1 < 0) && d0 != 0 && d1 != 0)
                    cuts.push_back(y0 + (y1 - y0) * d0 / (d0 - d1));
            }
        }
        cuts.push_back(y1);
        std::sort(cuts.begin(), cuts.end());
        for (size_t c = 0; c + 1 < cuts.size(); ++c)
            area += widthAt(active, (cuts[c] + cuts[c + 1]) / 2, xs) * (cuts[c + 1] - cuts[c]);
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
