#pragma once
// Boolean results of two sets that lie close to each other, near copies or
// rings that cross next to each other's cuts, against the regions their
// flattened outlines bound: each result's area, every point of its outline
// on an outline of the sets, and every point of the sets' outlines that
// bounds the result's region near the result's outline.
#include <geomstore/CalcPolyRelation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PolySets.h"

namespace nearcopies {

using namespace polysets;
using outlinegeometry::OutlineDistance;

// Points per curve where results are measured: the chords then miss the
// curves by far less than the distances checked.
const int kSamples = 256;

// How far a result may stray from the outlines it is made of: the
// relation's own point tolerance, and against a near copy the width of a
// node, where crossings a hair apart meet half way.
const double kDistTol = 1e-5;
const double kNodeTol = 1e-4;

// A set's outline flattened, curves by kSamples points and lines cut so
// that no chord is longer than a two-hundredth of the set's size, and the
// distance to it.
struct Outline {
    PolySet flat;
    PolySet points;
    OutlineDistance distance;

    explicit Outline(const CRingArray& set) : flat(polysets::Flatten(set, kSamples)), points(Dense(flat)),
        distance(points, CellSide(points))
    {
    }

    static PolySet Dense(const PolySet& flat)
    {
        const CDRect box = outlinegeometry::BoxOf(flat);
        const double step = std::max(box.Width(), box.Height()) / 200;
        PolySet dense;
        for (const polysets::Poly& p : flat) {
            polysets::Poly d;
            for (size_t i = 0; i < p.size(); ++i) {
                const CDPoint a = p[i], b = p[(i + 1) % p.size()];
                const int n = std::max(1, static_cast<int>(std::ceil((b - a).GetLength() / step)));
                for (int k = 0; k < n; ++k)
                    d.push_back(a + (b - a) * (static_cast<double>(k) / n));
            }
            dense.push_back(d);
        }
        return dense;
    }

    // About four cells for each point, and a few points to a cell.
    static double CellSide(const PolySet& points)
    {
        const CDRect box = outlinegeometry::BoxOf(points);
        size_t count = 1;
        for (const polysets::Poly& p : points)
            count += p.size();
        const double size = std::max(box.Width(), box.Height());
        return std::max(std::sqrt(box.Width() * box.Height() / (4.0 * count)), size / 200 + 1e-12);
    }

    bool Empty() const { return points.empty(); }
};

// The largest distance from a point of one outline to the other.
inline double FarthestFrom(const PolySet& from, const Outline& to)
{
    double worst = 0;
    for (const polysets::Poly& p : from)
        for (const CDPoint& q : p)
            worst = std::max(worst, to.Empty() ? 1e300 : to.distance(q));
    return worst;
}

// The largest distance between the two outlines, both ways.
inline double OutlineGap(const Outline& a, const Outline& b)
{
    return std::max(FarthestFrom(a.points, b), FarthestFrom(b.points, a));
}

// The four results of one relation run.
inline void RunAllOps(CRingArray& A, CRingArray& B, CRingArray (&out)[4])
{
    CCalcPolyRelation rel;
    rel.SetInitPolygon(A, B);
    rel.PrepareData();
    rel.GetCombineRing(out[OP_UNION]);
    rel.GetIntersectRing(out[OP_INTERSECT]);
    rel.GetDiffRingAB(out[OP_A_MINUS_B]);
    rel.GetDiffRingBA(out[OP_B_MINUS_A]);
}

// Whether a point of one set's outline lies on the outline of the result,
// given whether it lies inside the other set.
inline bool OnResultOutline(Op op, bool bOfA, bool bInOther)
{
    switch (op) {
    case OP_UNION:
        return !bInOther;
    case OP_INTERSECT:
        return bInOther;
    case OP_A_MINUS_B:
        return bOfA != bInOther;
    default:
        return bOfA == bInOther;
    }
}

// The points of one set's outline that bound the result's region, leaving
// out those within the tolerance of the other set's outline, where inside
// and outside are the same to the relation.
inline PolySet BoundingPoints(const Outline& own, bool bOfA, const Outline& other, Op op)
{
    PolySet wanted(1);
    for (const polysets::Poly& p : own.points)
        for (const CDPoint& q : p)
            if (other.distance(q) > kNodeTol && OnResultOutline(op, bOfA, polysets::InSet(other.flat, q)))
                wanted[0].push_back(q);
    return wanted;
}

// B is A moved by dist. Each result against the area of its region measured
// on the flattened sets, a sliver between the copies going to either side;
// every point of a result's outline lies on the outline of A or B, and
// union and intersection pass within the distance moved of every point of
// A's and B's outline that bounds their region (the differences may be
// slivers or nothing).
// stray is how far a result's outline may leave the sets' outlines where
// the crossings of near copies are joined: at the middle of their gap.
inline void ExpectNearCopyRegions(CRingArray& A, CRingArray& B, double dist, double stray = kNodeTol)
{
    const Outline a(A);
    const Outline b(B);
    CRingArray both;
    both.Add(A);
    both.Add(B);
    const Outline outlines(both);
    double perimeter = 0;
    for (const polysets::Poly& p : a.flat)
        for (size_t i = 0; i < p.size(); ++i)
            perimeter += (p[(i + 1) % p.size()] - p[i]).GetLength();
    const double areaTol = dist * perimeter + 1e-7 * polysets::EvenOddArea(a.flat);
    CRingArray out[4];
    RunAllOps(A, B, out);
    for (Op op : kAllOps) {
        SCOPED_TRACE("op " + std::to_string(op));
        const Outline result(out[op]);
        EXPECT_NEAR(polysets::EvenOddArea(result.flat), polysets::RegionArea(a.flat, b.flat, op), areaTol);
        EXPECT_LT(FarthestFrom(result.points, outlines), stray);
        if (op == OP_UNION || op == OP_INTERSECT) {
            EXPECT_LT(FarthestFrom(BoundingPoints(a, true, b, op), result), dist + kNodeTol);
            EXPECT_LT(FarthestFrom(BoundingPoints(b, false, a, op), result), dist + kNodeTol);
        }
    }
}

} // namespace nearcopies
