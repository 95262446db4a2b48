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

// The even-odd area, exact for the polygons whatever their nesting, touching
// or sense: between two neighbouring vertex heights the width of the region
// inside changes linearly, so its value half way up times the height of the
// slab is the slab's area.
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
