// V-carving of regions whose rings cross themselves in small loops: the
// counter of a brush-style glyph, squares with loops of every kind and size
// in their outer rings and counters, and random regions given such loops.
// Each region is made simple first, as the engraving preparation makes it;
// every move keeps the depth law against the outline the rings' winding
// bounds, measured here.
#include <geomstore/ResultBounds.h>
#include <geomstore/SimpleRegion.h>
#include <geomstore/VCarve.h>

#include "LoopRings.h"
#include "OutlineFixtures.h"
#include "OutlineGeometry.h"
#include "RegionList.h"
#include "VCarveCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace vcarvelooptest {

using namespace looprings;
using outlinegeometry::AddPoly;

const double HALF_ANGLE = 30.0;
// The engraving preparation gives a pointed tool's smallest width, 0.1 mm,
// as the allowance of its tip.
const double TIP_WIDTH = 0.05;
// The driver flattens curves within 0.01 mm; ridges are traced within the
// path precision.
const double MOVE_TOLERANCE = GRAVE_PATH_PRECISION + 0.01;

struct Carving {
    CArray<C3DDPoint> points;
    CWordArray marks;
};

void CarveRegions(Carving& out, CRingArray& rings, double bottom)
{
    regionlist::CarveRegions(out.points, out.marks, rings, HALF_ANGLE, bottom, TIP_WIDTH);
}

// How far the carving of the rings, made simple first, reaches past the law
// of the outline the judged rings' winding bounds (the rings themselves
// where none are given), to the full width of the strokes and with a flat
// bottom at 1 mm.
double WorstCarvingOf(const CRingArray& rings, const CRingArray* pJudged = nullptr)
{
    CRingArray simple;
    simple.Add(const_cast<CRingArray&>(rings));
    MakeRegionSimple(simple, GRAVE_PATH_PRECISION);
    const outlinegeometry::PolySet outline = outlinegeometry::FlattenAll(pJudged != nullptr ? *pJudged : rings, 64);
    double worst = 0;
    for (double bottom : {100.0, 1.0}) {
        Carving run;
        CarveRegions(run, simple, bottom);
        EXPECT_GT(run.points.GetSize(), 0);
        worst = std::max(worst, vcarvecheck::WorstMoveBeyondWinding(run.points, run.marks, outline, HALF_ANGLE, 0.01));
    }
    return worst;
}

std::vector<std::string> g_Firings;

void CountFiring(const char* pszOperation, const char* pszFigures)
{
    g_Firings.push_back(std::string(pszOperation) + ": " + pszFigures);
}

// The counter of 备 in AR PL UKai CN crosses itself in a loop of 0.0001 mm²
// (tests/data/outline/README.md), drawn in a square run the same way. By
// the set rule a ring that crosses itself in a set run one way is
// material over each of its loops, the loop standing out of it too: made
// simple, the region is the square, carved by its law. Carved as it is,
// the V-carve's check finds the paths that ran 3.7 mm past the outline and
// makes them again from the rings made simple.
TEST(VCarveLoops, TheKaiCounterLoopIsCarvedByTheLaw)
{
    CRingArray rings;
    ASSERT_TRUE(outlinefixtures::LoadRings(rings, "square_with_self_crossing_counter.txt"));
    CRingArray square;
    CFigureArray figures;
    rings.GetRing(figures, 0);
    square.AddNewRing(figures);
    EXPECT_LT(WorstCarvingOf(rings, &square), MOVE_TOLERANCE);

    g_Firings.clear();
    const PFNBOUNDSBREACH old = SetBoundsBreachHook(&CountFiring);
    Carving raw;
    CarveRegions(raw, rings, 100.0);
    SetBoundsBreachHook(old);
    ASSERT_EQ(g_Firings.size(), 1u);
    EXPECT_NE(g_Firings[0].find("made again"), std::string::npos) << g_Firings[0];
    const outlinegeometry::PolySet outline = outlinegeometry::FlattenAll(rings, 64);
    EXPECT_LT(vcarvecheck::WorstMoveBeyondWinding(raw.points, raw.marks, outline, HALF_ANGLE, 0.01), MOVE_TOLERANCE);
}

// Squares and counters with a loop of every kind, of a millionth to a
// hundredth of a square millimetre, beside the same without a loop.
TEST(VCarveLoops, SquaresWithLoopsAreCarvedByTheLaw)
{
    for (int kind = HOOK_AT_VERTEX; kind <= WRAPPED_TWICE; ++kind) {
        for (bool bCounter : {false, true}) {
            for (double area : {0.0, 1e-6, 1e-4, 1e-3, 1e-2}) {
                SCOPED_TRACE(std::string(LOOP_NAMES[kind]) + (bCounter ? " in a counter" : " in an outer ring") +
                             ", loop of " + std::to_string(area) + " mm2");
                CRingArray rings;
                if (bCounter) {
                    AddPoly(rings, {CDPoint(-5, -5), CDPoint(15, -5), CDPoint(15, 15), CDPoint(-5, 15)});
                    AddPoly(rings, Reversed(SquareWithLoop(0, 0, 10, static_cast<LoopKind>(kind), area)));
                } else {
                    AddPoly(rings, SquareWithLoop(0, 0, 10, static_cast<LoopKind>(kind), area));
                }
                EXPECT_LT(WorstCarvingOf(rings), MOVE_TOLERANCE);
            }
        }
    }
}

CDPoint Dir(double a) { return CDPoint(std::cos(a), std::sin(a)); }

// A star-shaped ring round the centre, counter-clockwise, its radii between
// the two given.
std::vector<CDPoint> StarRing(std::mt19937& rng, const CDPoint& centre, double rMin, double rMax, int n)
{
    std::uniform_real_distribution<double> radius(rMin, rMax);
    std::vector<CDPoint> ring;
    for (int k = 0; k < n; ++k)
        ring.push_back(centre + Dir(6.2831853 * k / n) * radius(rng));
    return ring;
}

// A loop of the area put into the ring, which keeps its material on its
// left: a bow-tie standing out of the material or wrapped twice into it in
// the middle of a side, or a hook at a corner that turns left.
void AddLoop(std::vector<CDPoint>& ring, std::mt19937& rng, double area)
{
    const size_t n = ring.size();
    const size_t i = rng() % n;
    const CDPoint a = ring[i], b = ring[(i + 1) % n], c = ring[(i + 2) % n];
    const CDPoint u = (b - a) * (1 / (b - a).GetLength());
    const CDPoint left(-u.y, u.x);
    const double turn = u.x * (c.y - b.y) - u.y * (c.x - b.x);
    const int kind = static_cast<int>(rng() % 3);
    std::vector<CDPoint> loop;
    if (kind == 0 && turn > 0) {
        const double t = std::sqrt(2 * area);
        loop = {b + u * t, b - left * t};
        ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(i) + 1, loop.begin(), loop.end());
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>((i + 3) % (n + 2)));
        return;
    }
    const double s = std::sqrt(area);
    const double side = kind == 2 ? 1.0 : -1.0;
    const CDPoint m = (a + b) * 0.5;
    loop = {m + u * s, m + u * s + left * (s * side), m + left * (s * side), m - left * (s * side)};
    ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(i) + 1, loop.begin(), loop.end());
}

// Random star-shaped regions with up to two holes, one ring given a loop of
// a millionth to a hundredth of a square millimetre: made simple, no two
// sides cross, and the carving keeps the law.
TEST(VCarveLoops, RandomRegionsWithLoopsAreCarvedByTheLaw)
{
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::vector<std::vector<CDPoint>> rings = {StarRing(rng, CDPoint(20, 15), 9, 14, 12)};
        const int holes = static_cast<int>(rng() % 3);
        for (int h = 0; h < holes; ++h) {
            const CDPoint at = CDPoint(20, 15) + Dir(3.14159265 * h + 0.5) * 4.5;
            rings.push_back(Reversed(StarRing(rng, at, 1.5, 3, 8)));
        }
        std::uniform_real_distribution<double> exponent(-6, -2);
        AddLoop(rings[rng() % rings.size()], rng, std::pow(10.0, exponent(rng)));
        CRingArray region;
        for (const auto& ring : rings)
            AddPoly(region, ring);
        CRingArray simple;
        simple.Add(region);
        MakeRegionSimple(simple, GRAVE_PATH_PRECISION);
        EXPECT_FALSE(AnySidesCross(outlinegeometry::FlattenAll(simple, 16)));
        EXPECT_LT(WorstCarvingOf(region), MOVE_TOLERANCE);
    }
}

} // namespace vcarvelooptest
