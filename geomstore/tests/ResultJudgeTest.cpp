// The fill of a ring set by the set rule, and the judge of region results:
// the weights worked out from the rings alone, told by a winding count of
// the tests' own at points whose side a person sees.
#include <geomstore/ResultJudge.h>

#include "LoopRings.h"
#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using outlinegeometry::AddBezierCircle;
using outlinegeometry::AddPoly;
using outlinegeometry::Poly;
using outlinegeometry::PolySet;

// The winding number of the polygon round the point, counter-clockwise
// (y up) positive.
int WindingOf(const Poly& p, const CDPoint& q)
{
    int w = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const CDPoint& a = p[i];
        const CDPoint& b = p[(i + 1) % p.size()];
        const double side = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
        if (a.y <= q.y && b.y > q.y && side > 0)
            ++w;
        else if (a.y > q.y && b.y <= q.y && side < 0)
            --w;
    }
    return w;
}

// Whether the point lies in the fill the weights give the rings.
bool InWeightedFill(const CRingArray& rings, const std::vector<int>& weights, const CDPoint& q)
{
    const PolySet polys = outlinegeometry::FlattenAll(rings, 512);
    int sum = 0;
    for (size_t r = 0; r < polys.size(); ++r)
        sum += weights[r] * WindingOf(polys[r], q);
    return sum != 0;
}

std::vector<CDPoint> Square(double x0, double y0, double x1, double y1, bool bClockwise)
{
    std::vector<CDPoint> pts = {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)};
    return bClockwise ? looprings::Reversed(pts) : pts;
}

struct FillPoint {
    CDPoint at;
    bool bIn;
};

struct WeightCase {
    const char* name;
    void (*build)(CRingArray&);
    std::vector<FillPoint> points;
};

} // namespace

// Glyphs, users' shapes and the sets overlap removal and engraving meet,
// each with points whose side is plain to see.
TEST(SetFillWeights, EachSetFillsWhereItsRingsMeanIt)
{
    const WeightCase cases[] = {
        {"glyph with a counter",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(3, 3, 7, 7, true));
         },
         {{{1, 1}, true}, {{5, 5}, false}, {{11, 5}, false}}},
        {"user's shape whose hole runs its way",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(3, 3, 7, 7, false));
         },
         {{{1, 1}, true}, {{5, 5}, false}}},
        {"island in a hole, all one way",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, true));
             AddPoly(r, Square(2, 2, 8, 8, true));
             AddPoly(r, Square(4, 4, 6, 6, true));
         },
         {{{1, 1}, true}, {{3, 3}, false}, {{5, 5}, true}}},
        {"hole touching its outline at a vertex, run its way",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, {CDPoint(5, 0), CDPoint(7, 3), CDPoint(3, 3)});
         },
         {{{5, 2}, false}, {{1, 5}, true}}},
        {"round hole touching its round outline inside, run its way",
         [](CRingArray& r) {
             AddBezierCircle(r, 0, 0, 10);
             AddBezierCircle(r, 7, 0, 3);
         },
         {{{7, 0}, false}, {{-5, 0}, true}}},
        {"two letters O overlapping, their counters in part",
         [](CRingArray& r) {
             for (const CDPoint& d : {CDPoint(0, 0), CDPoint(0.3, 0.2)}) {
                 AddPoly(r, Square(d.x, d.y, d.x + 10, d.y + 10, false));
                 AddPoly(r, Square(d.x + 3, d.y + 3, d.x + 7, d.y + 7, true));
             }
         },
         {{{5, 5}, false}, {{3.1, 5}, true}, {{7.2, 5}, true}, {{0.1, 5}, true}}},
        {"strokes run clockwise crossing, with a counter run their way",
         [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 4, true));
             AddPoly(r, Square(6, -6, 10, 10, true));
             AddPoly(r, Square(1, 1, 3, 3, true));
         },
         {{{2, 2}, false}, {{8, 2}, true}, {{8, 8}, true}, {{4, 2}, true}}},
        {"two squares drawn over each other the opposite ways", [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(0, 0, 10, 10, true));
         },
         {{{5, 5}, false}}},
        {"two squares drawn over each other the same way", [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(0, 0, 10, 10, false));
         },
         {{{5, 5}, true}}},
        {"a square and a copy moved by a hair", [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             AddPoly(r, Square(1e-4, 5e-5, 10 + 1e-4, 10 + 5e-5, false));
         },
         {{{5, 5}, true}}},
        {"a ring wrapped twice", [](CRingArray& r) { AddPoly(r, looprings::SquareWithLoop(0, 0, 10, looprings::WRAPPED_TWICE, 4)); },
         {{{5.5, 0.5}, true}, {{5, 5}, true}, {{12, 5}, false}}},
        {"a bow tie", [](CRingArray& r) { AddPoly(r, {CDPoint(0, 0), CDPoint(10, 10), CDPoint(10, 0), CDPoint(0, 10)}); },
         {{{2, 5}, true}, {{8, 5}, true}, {{5, 2}, false}}},
        {"a counter crossing its outline", [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 20, 20, false));
             AddPoly(r, {CDPoint(8, 8), CDPoint(8, 12), CDPoint(24, 12), CDPoint(24, 8)});
         },
         {{{10, 10}, false}, {{22, 10}, true}, {{5, 5}, true}}},
        {"two counters overlapping", [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 20, 20, false));
             AddPoly(r, Square(3, 3, 12, 12, true));
             AddPoly(r, Square(8, 8, 17, 17, true));
         },
         {{{10, 10}, true}, {{5, 5}, false}, {{15, 15}, false}, {{1, 1}, true}}},
        {"an open ring bounds nothing", [](CRingArray& r) {
             AddPoly(r, Square(0, 0, 10, 10, false));
             CArray<CDPoint, CDPoint> path;
             for (const CDPoint& p : {CDPoint(2, 2), CDPoint(8, 2), CDPoint(8, 8)})
                 path.Add(p);
             r.AddPolyline(path);
         },
         {{{7, 3}, true}, {{3, 7}, true}}},
    };
    for (const WeightCase& c : cases) {
        CRingArray rings;
        c.build(rings);
        std::vector<int> weights;
        GetSetFillWeights(rings, 0, SET_FILL_WIDTH, weights);
        ASSERT_EQ(static_cast<int>(weights.size()), rings.GetRingNumbers()) << c.name;
        for (const FillPoint& p : c.points)
            EXPECT_EQ(InWeightedFill(rings, weights, p.at), p.bIn) << c.name << " at (" << p.at.x << ", " << p.at.y << ")";
    }
}
