// Regions made simple before tool paths are worked out on them: rings that
// cross themselves in small loops (a hook at a vertex, a bow-tie in an edge,
// a twisted corner, a loop wrapped twice) in outer rings and in counters,
// beside their simple controls, and rings that overlap or touch.
#include <geomstore/ResultBounds.h>
#include <geomstore/SimpleRegion.h>

#include "../shapes/src/SnapOverlay.h"

#include "LoopRings.h"
#include "OutlineFixtures.h"
#include "OutlineGeometry.h"
#include "VCarveCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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

// Whether the loop bounds the region. A ring counts its sign once over each
// loop it winds round: a loop standing out of an outer ring adds material,
// one standing out of a counter into the material is a hole; a loop wrapped
// twice lies in the ring's own fill either way and bounds nothing.
bool BoundsRegion(const LoopCase& c) { return c.kind != WRAPPED_TWICE; }

// The area of the region: the square's own, with a loop that bounds the
// region added to the material of an outer ring, or cut out of the
// material round a counter, where it is kept.
double ExpectedArea(const LoopCase& c, bool bKept)
{
    const double signedArea = PolyArea(SquareWithLoop(0, 0, 10, c.kind, c.area));
    const double square = c.kind == WRAPPED_TWICE ? signedArea - c.area : signedArea + c.area;
    const double loop = BoundsRegion(c) && bKept ? c.area : 0.0;
    return c.bCounter ? 400 - square - loop : square + loop;
}

// A ring of each kind, or a counter of each kind in a 20 mm square, with a
// loop from a millionth of a square millimetre to a hundredth: the region
// comes back simple and covers what the set rule fills. A loop no larger
// than the precision is left out, a larger one that bounds the region, of
// material or a hole, becomes a ring of its own; one inside the region on
// both sides goes. Without their loops, the rings come back as they were.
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

// The merge takes the rings that overlap, with what lies inside them, and
// leaves every other ring as it is: a ring pinched into a counter at a
// point away from the overlap keeps its counter. Where a letter whose
// counter touches its outline overlaps another, the merge must keep that
// counter; one that would fill it is not taken, and the rings stay as they
// were. A counter that the other letter covers in part loses that part; a
// dot laid over a counter's edge is merged with the letter that holds it.
TEST(SimpleRegion, OnlyOverlappingRingsAreMergedAndCountersStayHoles)
{
    const std::vector<CDPoint> pinched = {CDPoint(0, 0), CDPoint(5, 0),  CDPoint(3, 3),  CDPoint(5, 6), CDPoint(7, 3),
                                          CDPoint(5, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)};
    const std::vector<CDPoint> diamond = {CDPoint(5, 0), CDPoint(3, 3), CDPoint(5, 6), CDPoint(7, 3)};
    const std::vector<CDPoint> square = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)};
    const std::vector<CDPoint> box = {CDPoint(8, 8), CDPoint(14, 8), CDPoint(14, 14), CDPoint(8, 14)};
    const std::vector<CDPoint> right = {CDPoint(7, 0), CDPoint(17, 0), CDPoint(17, 10), CDPoint(7, 10)};
    struct Case {
        const char* name;
        std::vector<std::vector<CDPoint>> rings;
        // The area once merged; 0 where the merge may be refused.
        double area;
        std::vector<CDPoint> holes;
        std::vector<CDPoint> material;
    };
    const std::vector<Case> cases = {
        {"a ring pinched into a counter, away from two boxes that overlap",
         {pinched,
          {CDPoint(20, 0), CDPoint(25, 0), CDPoint(25, 5), CDPoint(20, 5)},
          {CDPoint(23, 2), CDPoint(28, 2), CDPoint(28, 7), CDPoint(23, 7)}},
         88 + 44,
         {CDPoint(5, 3)},
         {CDPoint(1, 1), CDPoint(24, 3)}},
        {"a ring pinched into a counter, overlapping a box",
         {pinched, box},
         0,
         {CDPoint(5, 3)},
         {CDPoint(1, 1), CDPoint(13, 13)}},
        {"a counter touching its outline, the letter overlapping a box",
         {square, diamond, box},
         0,
         {CDPoint(5, 3)},
         {CDPoint(1, 1), CDPoint(13, 13)}},
        {"a counter away from the letter that overlaps",
         {square, Reversed({CDPoint(2, 2), CDPoint(5, 2), CDPoint(5, 8), CDPoint(2, 8)}), right},
         200 - 30 - 18,
         {CDPoint(3, 5)},
         {CDPoint(8, 5), CDPoint(16, 5)}},
        {"a dot laid over the edge of a counter",
         {square, Reversed({CDPoint(2, 2), CDPoint(8, 2), CDPoint(8, 8), CDPoint(2, 8)}),
          {CDPoint(7, 4), CDPoint(9, 4), CDPoint(9, 6), CDPoint(7, 6)}},
         100 - 36 + 2,
         {CDPoint(5, 5)},
         {CDPoint(7.5, 5), CDPoint(8.5, 5), CDPoint(1, 1)}},
        {"a counter the other letter covers in part",
         {square, Reversed({CDPoint(6, 2), CDPoint(9, 2), CDPoint(9, 8), CDPoint(6, 8)}), right},
         200 - 30 - 6,
         {CDPoint(6.5, 5)},
         {CDPoint(8, 5), CDPoint(16, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray rings;
        for (const auto& ring : c.rings)
            AddPoly(rings, ring);
        MakeRegionSimple(rings, GRAVE_PATH_PRECISION);
        const PolySet result = outlinegeometry::FlattenAll(rings, 16);
        const bool bMerged = !AnySidesCross(result);
        EXPECT_TRUE(bMerged || c.area == 0);
        if (bMerged && c.area > 0) {
            EXPECT_NEAR(outlinegeometry::EvenOddArea(result), c.area, 1e-6);
        }
        for (const CDPoint& pt : c.holes)
            EXPECT_EQ(rings.IsPointInIt(pt), 0) << pt.x << ", " << pt.y;
        for (const CDPoint& pt : c.material)
            EXPECT_EQ(rings.IsPointInIt(pt), 1) << pt.x << ", " << pt.y;
    }
}

} // namespace simpleregiontest

namespace simpleregiontest {

// The set rule as the tests read it: each ring counts its sign wherever its
// own winding number is not nil; a point is in the region where the sum is
// not nil. The rings are flattened finely; a ring's own winding at a point
// is counted from its sides.
class SetRuleFill {
public:
    SetRuleFill(const PolySet& rings, const std::vector<int>& signs) : m_Rings(rings), m_Signs(signs) {}

    bool operator()(const CDPoint& p) const
    {
        int sum = 0;
        for (size_t r = 0; r < m_Rings.size(); ++r)
            sum += Winding(m_Rings[r], p) != 0 ? m_Signs[r] : 0;
        return sum != 0;
    }

private:
    static int Winding(const Poly& poly, const CDPoint& p)
    {
        int winding = 0;
        for (size_t i = 0, n = poly.size(); i < n; ++i) {
            const CDPoint& a = poly[i];
            const CDPoint& b = poly[(i + 1) % n];
            if ((a.y <= p.y) == (b.y <= p.y))
                continue;
            const double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            winding += b.y > a.y ? (side > 0) : -(side < 0);
        }
        return winding;
    }

    const PolySet& m_Rings;
    const std::vector<int>& m_Signs;
};

// Points on a grid over the set where the result (even-odd of its rings)
// and the set rule's fill of the input disagree, away from both outlines by
// the margin.
int WrongPoints(const PolySet& in, const std::vector<int>& signs, const PolySet& out, double margin)
{
    const SetRuleFill fill(in, signs);
    const outlinegeometry::OutlineDistance nearIn(in, 0.5);
    const outlinegeometry::OutlineDistance nearOut(out.empty() ? in : out, 0.5);
    const CDRect box = outlinegeometry::BoxOf(in);
    const double step = std::max(box.Width(), box.Height()) / 150;
    int wrong = 0;
    for (double y = box.top + step / 2; y < box.bottom; y += step) {
        for (double x = box.left + step / 2; x < box.right; x += step) {
            const CDPoint p(x, y);
            if (nearIn(p) < margin || nearOut(p) < margin)
                continue;
            wrong += fill(p) != outlinegeometry::InSet(out, p);
        }
    }
    return wrong;
}

std::vector<std::string> g_Firings;

void KeepFiring(const char* pszOperation, const char* pszFigures)
{
    g_Firings.push_back(std::string(pszOperation) + ": " + pszFigures);
}

// Each ring's net direction: the signs of a set that runs both ways.
std::vector<int> Directions(const PolySet& rings)
{
    std::vector<int> signs;
    for (const Poly& p : rings)
        signs.push_back(outlinegeometry::SignedArea(p) > 0 ? 1 : -1);
    return signs;
}

// The set rule's consequences, for the region made simple and for the
// robust overlay reading the set by signed fills: overlapping rings from
// the outline fixtures (an O and a copy moved by a stroke's part, a square
// and a copy moved by a hair, a bow tie under a bar, a Kai and a Yen glyph
// with shadows, a letter and a copy moved by a hair), a ring and a copy
// whose corners are each turned by a hair (pieces of the region's outline
// shorter than points are told apart by must still join), the engraving
// fixtures (a counter running out through its outline, two counters
// overlapping, a ring wrapped twice), squares drawn over each other both
// ways, a user's rectangle with an ellipse inside run the same way, and a
// glyph whose bar runs into another stroke's side along a curve whose
// parameter crowds to one end, a counter whose hook loops against the rest
// of it, and a drawn rectangle with a hole beside a figure eight. Each result is simple, has the area the rule
// gives and fills what the rule fills at points over the set; the region
// made simple is right the first way, with nothing for the judge to send to
// the robust remake. The signs are the rings' directions where the set runs
// both ways, else listed: rings that cross count +1, the ellipse that
// crosses nothing is a hole of the rectangle.
TEST(SimpleRegion, RegionsFollowTheSetRule)
{
    struct Case {
        const char* name;
        std::function<bool(CRingArray&)> load;
        // Empty: each ring's direction.
        std::vector<int> signs;
        // < 0: judged by points alone.
        double area;
    };
    const auto outline = [](const char* file) {
        return [file](CRingArray& rings) { return outlinefixtures::LoadRings(rings, file); };
    };
    const auto engraving = [](const char* file) {
        return [file](CRingArray& rings) { return outlinefixtures::LoadPointRings(rings, file); };
    };
    const std::vector<CDPoint> square = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)};
    const double pi = std::acos(-1.0);
    const Case cases[] = {
        {"an O and a copy moved (0.3, 0.2)", outline("simple_s_o_copy_0.3.txt"), {}, 90.88},
        {"a square and a copy moved by a hair", outline("simple_s_square_copy_1e-4.txt"), {1, 1}, 100.0},
        {"a bow tie under a bar", outline("simple_x_bowtie_over_bar.txt"), {1, 1}, 60.0},
        {"a Kai glyph and its shadow", outline("simple_g_cwkai_f3eb_14mm_shadow_0.40.txt"), {}, 41.76},
        {"a Yen glyph and its shadow moved a hair", outline("simple_g_cwyen_f4e8_34mm_shadow_1.5e-4.txt"), {}, 299.80},
        {"a letter and a copy moved by a hair", outline("merge_sungtil_d6b0_38mm_with_copy_moved_1e-4.txt"), {},
         296.20},
        {"a counter running out through its outline", engraving("counter_crossing_its_outline.txt"), {}, 368.0},
        {"two counters overlapping", engraving("two_counters_overlapping.txt"), {}, -1},
        {"a ring wrapped twice", engraving("ring_wrapped_twice.txt"), {1}, -1},
        {"squares drawn over each other opposite ways",
         [&](CRingArray& rings) {
             AddPoly(rings, square);
             AddPoly(rings, Reversed(square));
             return true;
         },
         {}, 0.0},
        {"a ring and a copy whose corners are each turned by a hair",
         [&](CRingArray& rings) {
             const double radii[] = {6.373913, 6.763151, 9.55362, 8.286627, 9.644646,
                                     7.274252, 9.284788, 9.137949, 8.523344};
             const double turns[] = {0.138, 0.924, 0.299, 0.417, 0.19, 0.244, 0.409, 0.301, 0.326};
             std::vector<CDPoint> ring;
             std::vector<CDPoint> copy;
             for (int k = 0; k < 9; ++k) {
                 const double a = 2 * pi * k / 9, b = a + turns[k] * 1e-5;
                 ring.push_back(CDPoint(15 + radii[k] * std::cos(a), 15 + radii[k] * std::sin(a)));
                 copy.push_back(CDPoint(15 + radii[k] * std::cos(b), 15 + radii[k] * std::sin(b)));
             }
             AddPoly(rings, ring);
             AddPoly(rings, copy);
             return true;
         },
         {1, 1}, -1},
        {"squares drawn over each other the same way",
         [&](CRingArray& rings) {
             AddPoly(rings, square);
             AddPoly(rings, square);
             return true;
         },
         {1, 1}, 100.0},
        {"a rectangle with an ellipse inside run the same way",
         [&](CRingArray& rings) {
             outlinegeometry::AddBox(rings, 0, 0, 20, 10);
             rings.AddEllipse(CDPoint(10, 5), 6, 3, 0);
             const std::vector<int> ways = Directions(outlinegeometry::FlattenAll(rings, 16));
             return ways[0] == ways[1];
         },
         {1, -1}, 200 - pi * 18},
        {"a glyph's bar running into a stroke", outline("simple_g_wqyzen_dbde_30mm.txt"), {}, 276.70},
        {"a counter with a hook looped the other way",
         [&](CRingArray& rings) {
             AddPoly(rings, Reversed(square));
             AddPoly(rings, {CDPoint(2, 2), CDPoint(8, 2), CDPoint(8, 8), CDPoint(4, 8), CDPoint(4, 9), CDPoint(5, 9),
                             CDPoint(5, 7.5), CDPoint(2, 7.5)});
             return true;
         },
         {}, 64.5},
        {"a drawn hole beside a figure eight",
         [&](CRingArray& rings) {
             AddPoly(rings, Reversed({CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 10), CDPoint(0, 10)}));
             AddPoly(rings, Reversed({CDPoint(7, 3), CDPoint(13, 3), CDPoint(13, 7), CDPoint(7, 7)}));
             AddPoly(rings, {CDPoint(30, 0), CDPoint(40, 10), CDPoint(40, 0), CDPoint(30, 4)});
             return true;
         },
         {1, -1, 1}, 176.0 + 40.0 * 29.0 / 28.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray input;
        ASSERT_TRUE(c.load(input));
        const PolySet flat = outlinegeometry::FlattenAll(input, 64);
        const std::vector<int> signs = c.signs.empty() ? Directions(flat) : c.signs;
        ASSERT_EQ(signs.size(), flat.size());
        for (bool bRobust : {false, true}) {
            SCOPED_TRACE(bRobust ? "the robust overlay by signed fills" : "the region made simple");
            CRingArray result;
            if (bRobust) {
                const tagSNAPINPUT set = {&input, 0, SNAP_SIGNED_FILLS, signs.data()};
                ASSERT_GE(SnapOverlay(SNAP_REGION, set, nullptr, 2e-4, result), 0);
            } else {
                result.Add(input);
                g_Firings.clear();
                const PFNBOUNDSBREACH old = SetBoundsBreachHook(&KeepFiring);
                MakeRegionSimple(result, GRAVE_PATH_PRECISION);
                SetBoundsBreachHook(old);
                EXPECT_TRUE(g_Firings.empty()) << g_Firings.front();
            }
            const PolySet made = outlinegeometry::FlattenAll(result, 64);
            EXPECT_FALSE(AnySidesCross(made));
            if (c.area >= 0) {
                EXPECT_NEAR(outlinegeometry::EvenOddArea(outlinegeometry::FlattenAll(result, 256)), c.area, 0.01);
            }
            EXPECT_EQ(WrongPoints(flat, signs, made, 0.01), 0);
        }
    }
}

} // namespace simpleregiontest
