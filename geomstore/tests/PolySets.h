#pragma once
// Ring sets of the boolean tests: the four operations, and their results
// measured without the code under test, flattened as the outline tests
// flatten them, by even-odd membership and exact even-odd area.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/RingArray.h>

#include "OutlineGeometry.h"

#include <algorithm>
#include <fstream>
#include <locale>
#include <string>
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

// One set of a ring-set file: "set A|B <rings>", then per ring
// "ring <figures>" and per figure a line of its type, p0 p1 p2 p3 as x y
// pairs and its direction flag.
inline bool ReadRingSet(std::istream& in, CRingArray& rings)
{
    std::string word;
    std::string name;
    int count = 0;
    if (!(in >> word >> name >> count) || word != "set")
        return false;
    for (int r = 0; r < count; ++r) {
        int figures = 0;
        if (!(in >> word >> figures) || word != "ring")
            return false;
        CFigureArray figs;
        for (int f = 0; f < figures; ++f) {
            tagFIGURE fig;
            if (!(in >> fig.nType >> fig.p0.x >> fig.p0.y >> fig.p1.x >> fig.p1.y >> fig.p2.x >> fig.p2.y >>
                  fig.p3.x >> fig.p3.y >> fig.nDirect))
                return false;
            figs.Add(fig);
        }
        rings.AddNewRing(figs);
    }
    return true;
}

// Both sets of a ring-set file of tests/data/booleans.
inline bool ReadRingFile(const char* name, CRingArray& A, CRingArray& B)
{
    std::ifstream in(std::string(VX_TEST_DIR) + "/tests/data/booleans/" + name);
    in.imbue(std::locale::classic());
    return in && ReadRingSet(in, A) && ReadRingSet(in, B);
}

enum Op { OP_UNION, OP_INTERSECT, OP_A_MINUS_B, OP_B_MINUS_A };

const Op kAllOps[] = {OP_UNION, OP_INTERSECT, OP_A_MINUS_B, OP_B_MINUS_A};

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

// The area of the region an operation gives on two sets, each taken by the
// even-odd rule, exact for the polygons whatever their nesting, touching,
// crossing or sense: between two neighbouring heights of vertices and
// crossings the width of the region inside changes linearly, so its value
// half way up times the height of the slab is the slab's area.
inline double RegionArea(const PolySet& a, const PolySet& b, Op op)
{
    struct Side {
        CDPoint lo;
        CDPoint hi;
        int set;
        double XAt(double y) const { return lo.x + (hi.x - lo.x) * (y - lo.y) / (hi.y - lo.y); }
    };
    std::vector<Side> sides;
    std::vector<double> heights;
    const PolySet* sets[2] = {&a, &b};
    for (int s = 0; s < 2; ++s) {
        for (const Poly& p : *sets[s]) {
            for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                heights.push_back(p[i].y);
                if (p[i].y == p[j].y)
                    continue;
                sides.push_back(p[i].y < p[j].y ? Side{p[i], p[j], s} : Side{p[j], p[i], s});
            }
        }
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::sort(sides.begin(), sides.end(), [](const Side& x, const Side& y) { return x.lo.y < y.lo.y; });
    std::vector<std::pair<double, int>> xs;
    auto widthAt = [op, &xs](const std::vector<Side>& active, double y) {
        xs.clear();
        for (const Side& s : active)
            xs.push_back(std::make_pair(s.XAt(y), s.set));
        std::sort(xs.begin(), xs.end());
        bool in[2] = {false, false};
        double width = 0;
        for (size_t i = 0; i < xs.size(); ++i) {
            if (i > 0 && Expected(op, in[0], in[1]))
                width += xs[i].first - xs[i - 1].first;
            in[xs[i].second] = !in[xs[i].second];
        }
        return width;
    };
    double area = 0;
    std::vector<Side> active;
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
        for (size_t i = 0; i < active.size(); ++i) {
            for (size_t j = i + 1; j < active.size(); ++j) {
                const double d0 = active[i].XAt(y0) - active[j].XAt(y0);
                const double d1 = active[i].XAt(y1) - active[j].XAt(y1);
                if ((d0 < 0) != (d1 < 0) && d0 != 0 && d1 != 0)
                    cuts.push_back(y0 + (y1 - y0) * d0 / (d0 - d1));
            }
        }
        cuts.push_back(y1);
        std::sort(cuts.begin(), cuts.end());
        for (size_t c = 0; c + 1 < cuts.size(); ++c)
            area += widthAt(active, (cuts[c] + cuts[c + 1]) / 2) * (cuts[c + 1] - cuts[c]);
    }
    return area;
}

inline double EvenOddArea(const PolySet& set)
{
    return RegionArea(set, PolySet(), OP_UNION);
}

// The even-odd area of one result, flattened with n points per curve.
inline double ResultArea(CRingArray& A, CRingArray& B, Op op, int n)
{
    CRingArray out;
    RunOp(A, B, op, out);
    return EvenOddArea(Flatten(out, n));
}

} // namespace polysets
