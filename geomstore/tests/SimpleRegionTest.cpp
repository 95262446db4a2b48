// Regions made simple before tool paths are worked out on them: rings that
// cross themselves in small loops (a hook at a vertex, a bow-tie in an edge,
// a twisted corner, a loop wrapped twice) in outer rings and in counters,
// beside their simple controls, and rings that overlap or touch.
#include <geomstore/SimpleRegion.h>

#include "LoopRings.h"
#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace simpleregiontest {

using namespace looprings;
using outlinegeometry::AddPoly;
using outlinegeometry::Poly;
using outlinegeometry::PolySet;

double PolyArea(const std::vector<CDPoint>& points) { return outlinegeometry::SignedArea(Poly(points)); }

struct LoopCase {
    LoopKind kind;
    bool bCounter;
    double area;
};

// Whether the loop bounds the region: where the winding of the whole set is
// not nil on one of its sides and nil on the other. A loop that stands out
// of a counter, or one wrapped twice into an outer ring, has the winding 2
// inside and 1 round it.
bool BoundsRegion(const LoopCase& c)
{
    const bool bOut = c.kind != WRAPPED_TWICE;
    return bOut != c.bCounter;
}

// The area the set's winding covers: the square's signed area counts a loop
// that runs the other way round with the opposite sign and one wrapped twice
// twice over. A loop that bounds the region holds material; left out, its
// part goes with it.
double ExpectedArea(const LoopCase& c, bool bKept)
{
    const double signedArea = PolyArea(SquareWithLoop(0, 0, 10, c.kind, c.area));
    const double square = c.kind == WRAPPED_TWICE ? signedArea - c.area : signedArea + c.area;
    const double loop = BoundsRegion(c) && bKept ? c.area : 0.0;
    return c.bCounter ? 400 - square + loop : square + loop;
}

// A ring of each kind, or a counter of each kind in a 20 mm square, with a
// loop from a millionth of a square millimetre to a hundredth: the region
// comes back simple and covers what the set's winding covers. A loop no
// larger than the precision is left out, a larger one that bounds the region
// becomes a ring of its own; one inside the region on both sides goes.
// Without their loops, the rings come back as they were.
TEST(SimpleRegion, SelfCrossingLoopsLeaveWhatTheWindingCovers)
{
    for (int kind = HOOK_AT_VERTEX; kind <= WRAPPED_TWICE; ++kind) {
        for (bool bCounter : {false, true}) {
            for (double area : {0.0, 1e-6, 1e-4, 1e-3, 1e-2}) {
                const LoopCase c = {static_cast<LoopKind>(kind), bCounter, area};
                SCOPED_TRACE(std::string(LOOP_NAMES[kind]) + (bCounter ? " in a counter" : " in an outer ring") +
                             ", loop of " + std::to_string(area) + " mm2");
                CRingArray rings;
                if (bCounter) {
                    AddPoly(rings, {CDPoint(-5, -5), CDPoint(15, -5), CDPoint(15, 15), CDPoint(-5, 15)});
                    AddPoly(rings, Reversed(SquareWithLoop(0, 0, 10, c.kind, area)));
                } else {
                    AddPoly(rings, SquareWithLoop(0, 0, 10, c.kind, area));
                }
                CRingArray before;
                before.Add(rings);
                const int nResolved = MakeRegionSimple(rings, GRAVE_PATH_PRECISION);
                if (area == 0) {
                    EXPECT_EQ(nResolved, 0);
                    EXPECT_TRUE(outlinegeometry::SameGeometry(rings, before));
                    continue;
                }
                EXPECT_GT(nResolved, 0);
                const PolySet result = outlinegeometry::FlattenAll(rings, 16);
                EXPECT_FALSE(AnySidesCross(result));
                const double side = c.kind == BOWTIE_IN_EDGE ? std::sqrt(area) : std::sqrt(2 * area);
                const bool bKept = BoundsRegion(c) && side > GRAVE_PATH_PRECISION;
                EXPECT_EQ(rings.GetRingNumbers(), (bCounter ? 2 : 1) + (bKept ? 1 : 0));
                EXPECT_NEAR(outlinegeometry::EvenOddArea(result), ExpectedArea(c, bKept), 1e-9);
            }
        }
    }
}

// Overlapping contours are merged as letters are; rings that only touch, a
// counter on its outline at a point among them, and rings that cross
// nothing come back as they were.
TEST(SimpleRegion, OverlappingContoursAreMergedAndTouchingRingsStay)
{
    CRingArray overlapping;
    outlinegeometry::AddBox(overlapping, 0, 0, 10, 10);
    outlinegeometry::AddBox(overlapping, 5, 5, 15, 15);
    outlinegeometry::AddBox(overlapping, 30, 0, 40, 10);
    EXPECT_GT(MakeRegionSimple(overlapping, GRAVE_PATH_PRECISION), 0);
    const PolySet merged = outlinegeometry::FlattenAll(overlapping, 16);
    EXPECT_EQ(overlapping.GetRingNumbers(), 2);
    EXPECT_FALSE(AnySidesCross(merged));
    EXPECT_NEAR(outlinegeometry::EvenOddArea(merged), 100 + 100 - 25 + 100, 1e-6);

    const std::vector<std::vector<std::vector<CDPoint>>> untouched = {
        {{CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 20), CDPoint(0, 20)},
         {CDPoint(20, 10), CDPoint(12, 6), CDPoint(12, 14)}},
        {{CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 20), CDPoint(0, 20)},
         {CDPoint(4, 4), CDPoint(10, 4), CDPoint(10, 10), CDPoint(4, 10)},
         {CDPoint(10, 10), CDPoint(16, 10), CDPoint(16, 16), CDPoint(10, 16)}},
        {{CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)},
         {CDPoint(10, 10), CDPoint(20, 10), CDPoint(20, 20), CDPoint(10, 20)}},
    };
    for (const auto& shape : untouched) {
        CRingArray rings;
        for (const auto& ring : shape)
            AddPoly(rings, ring);
        CRingArray before;
        before.Add(rings);
        EXPECT_EQ(MakeRegionSimple(rings, GRAVE_PATH_PRECISION), 0);
        EXPECT_TRUE(outlinegeometry::SameGeometry(rings, before));
    }
}

} // namespace simpleregiontest
