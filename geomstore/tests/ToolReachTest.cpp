// The check that holds engraving paths to their tool's reach: paths on the
// depth law keep it, damaged ones (a move pushed out of the region, a depth
// doubled, a straight tool run too near the outline) break it where they
// were damaged; and V-carving whose paths are damaged is made again, or left
// out and told when every attempt is damaged.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/SimpleRegion.h>
#include <geomstore/ToolReach.h>
#include <geomstore/VCarve.h>

#include "OutlineFixtures.h"
#include "OutlineGeometry.h"
#include "RegionList.h"
#include "ToolPathDamage.h"
#include "VCarveCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace toolreachtest {

const double HALF_ANGLE = 30.0;

double Slope() { return std::tan(HALF_ANGLE * 0.0174532925); }

void AddPath(CArray<C3DDPoint>& points, CWordArray& marks, const std::vector<C3DDPoint>& path)
{
    for (const C3DDPoint& p : path)
        points.Add(p);
    marks.Add(static_cast<WORD>(path.size()));
}

struct ReachCase {
    const char* name;
    tagTOOLREACH reach;
    std::vector<C3DDPoint> path;
    bool bKeeps;
    CDPoint breakAt;
};

// A 20 mm square: the V tool runs down a diagonal to the middle, as deep as
// the law lets it, then along the middle line; a straight tool of radius 1
// runs 2 mm and 0.5 mm inside an edge.
std::vector<ReachCase> ReachCases()
{
    const double k = Slope();
    const tagTOOLREACH vTool = {0.0, k};
    const tagTOOLREACH straight = {1.0, 0.0};
    const C3DDPoint corner(0, 0, 0), middle(10, 10, 10 / k), edgeMiddle(10, 0, 0);
    return {
        {"on the law", vTool, {corner, middle, edgeMiddle}, true, CDPoint()},
        {"above the surface outside", vTool, {C3DDPoint(-5, -5, -1), C3DDPoint(-5, 25, -1)}, true, CDPoint()},
        {"a move pushed out", vTool, {corner, middle, C3DDPoint(10, -3, 0.5 / k), edgeMiddle}, false,
         CDPoint(10, -3)},
        {"a depth doubled", vTool, {corner, C3DDPoint(10, 10, 20 / k), edgeMiddle}, false, CDPoint(10, 10)},
        {"a straight tool 2 mm in", straight, {C3DDPoint(2, 2, 1), C3DDPoint(18, 2, 1)}, true, CDPoint()},
        {"a straight tool 0.5 mm in", straight, {C3DDPoint(2, 2, 1), C3DDPoint(10, 0.5, 1), C3DDPoint(18, 2, 1)},
         false, CDPoint(10, 0.5)},
    };
}

// The square drawn twice, the copy moved by a hair (no point of either
// ring keeps clear of the other), fills the square as well: it is no
// sliver between the two.
TEST(ToolReach, PathsKeepTheReachUnlessDamaged)
{
    CRingArray square;
    outlinegeometry::AddBox(square, 0, 0, 20, 20);
    CRingArray nudged;
    outlinegeometry::AddBox(nudged, 0, 0, 20, 20);
    outlinegeometry::AddBox(nudged, 1e-4, 0.6e-4, 20 + 1e-4, 20 + 0.6e-4);
    for (const CRingArray* region : {&square, &nudged}) {
        SCOPED_TRACE(region == &square ? "the square" : "the square and a copy moved by a hair");
        for (const ReachCase& c : ReachCases()) {
            SCOPED_TRACE(c.name);
            CArray<C3DDPoint> points;
            CWordArray marks;
            AddPath(points, marks, c.path);
            CToolReachCheck check(*region, 0, 0.001, 1.0, GRAVE_PATH_PRECISION);
            tagREACHBREACH breach;
            EXPECT_EQ(check.Keeps(0, points, marks, 0, 0, c.reach, breach), c.bKeeps);
            if (!c.bKeeps) {
                EXPECT_NEAR(breach.at.x, c.breakAt.x, 0.05);
                EXPECT_NEAR(breach.at.y, c.breakAt.y, 0.05);
                EXPECT_GT(breach.dExcess, 0.1);
            }
        }
    }
}

// A square with a smaller one inside, read by the set rule: in an oriented
// set (a square running the other way stands beside them) the inner one
// running the same way is material and bounds nothing, running the other way
// it is a hole; in a drawn set it is a hole either way. A straight tool runs
// along the inner square's lower side, well inside the outer one.
TEST(ToolReach, InnerRingsBoundByTheSetRule)
{
    const struct {
        const char* name;
        bool bInnerSameWay;
        bool bOriented;
        bool bKeeps;
    } cases[] = {
        {"oriented, inner the same way", true, true, true},
        {"oriented, inner the other way", false, true, false},
        {"drawn, inner the same way", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray rings;
        outlinegeometry::AddBox(rings, 0, 0, 20, 20);
        if (c.bInnerSameWay)
            outlinegeometry::AddBox(rings, 8, 8, 12, 12);
        else
            outlinegeometry::AddPoly(rings, {CDPoint(8, 8), CDPoint(8, 12), CDPoint(12, 12), CDPoint(12, 8)});
        if (c.bOriented)
            outlinegeometry::AddPoly(rings, {CDPoint(40, 0), CDPoint(40, 10), CDPoint(50, 10), CDPoint(50, 0)});
        CArray<C3DDPoint> points;
        CWordArray marks;
        AddPath(points, marks, {C3DDPoint(3, 8, 1), C3DDPoint(17, 8, 1)});
        CToolReachCheck check(rings, 0, 0.001, 1.0, GRAVE_PATH_PRECISION);
        tagREACHBREACH breach;
        EXPECT_EQ(check.Keeps(0, points, marks, 0, 0, {1.0, 0.0}, breach), c.bKeeps);
        if (!c.bKeeps) {
            EXPECT_NEAR(breach.at.y, 8, 1e-6);
        }
    }
}

// A square V-carved with paths damaged in one of two ways: damaged in the
// first attempt only, the paths are made again and keep the depth law; damaged
// in every attempt, the square is left out, nothing of it cut, and the
// collector told where. Each tells the hook once.
// What a V-carving of one region hands back, made with the shipped V tool
// to full width.
struct CarvedRegion {
    CArray<C3DDPoint> points;
    CWordArray marks;
    CRingArray floor;
    CArray<tagSURFACEPARA> para;
    CArray<C3DDPoint> pts;

    void Carve(CRingArray& rings, CWordArray& region)
    {
        Get3DResult(nullptr, points, marks, rings, region, floor, para, pts, HALF_ANGLE, 100.0, 0.05, 0.1);
    }
};

TEST(ToolReach, DamagedVCarveIsMadeAgainOrLeftOut)
{
    const std::vector<std::pair<const char*, toolpathdamage::Damage>> damages = {
        {"a point pushed out", [](CArray<C3DDPoint>& p, INT_PTR first) { p[(first + p.GetSize()) / 2].x = -2; }},
        {"depths doubled",
         [](CArray<C3DDPoint>& p, INT_PTR first) {
             for (INT_PTR i = first; i < p.GetSize(); ++i)
                 p[i].z *= 2;
         }},
    };
    CRingArray square;
    outlinegeometry::AddBox(square, 0, 0, 20, 20);
    const outlinegeometry::PolySet outline = outlinegeometry::FlattenAll(square, 16);
    CWordArray region;
    region.Add(0);
    for (const auto& damage : damages) {
        for (int nUpTo : {0, 1, toolpathdamage::EVERY_ATTEMPT}) {
            SCOPED_TRACE(std::string(damage.first) + ", attempts up to " + std::to_string(nUpTo) + " damaged");
            const bool bMadeAgain = nUpTo != toolpathdamage::EVERY_ATTEMPT;
            CarvedRegion carved;
            CLeftOutPieces leftOut;
            {
                const toolpathdamage::DamagedPaths damaged(damage.second, nUpTo);
                carved.Carve(square, region);
                ASSERT_EQ(damaged.Firings().size(), 1u);
                EXPECT_NE(damaged.Firings()[0].find(bMadeAgain ? "made again" : "left out"), std::string::npos)
                    << damaged.Firings()[0];
            }
            if (bMadeAgain) {
                EXPECT_GT(carved.points.GetSize(), 0);
                EXPECT_EQ(leftOut.GetCount(), 0);
                const vcarvecheck::OutlineDistance distance(outline, 1.0);
                EXPECT_LT(vcarvecheck::WorstMoveOvercut(carved.points, carved.marks, distance, HALF_ANGLE, 100, 0.01),
                          0.0354);
                continue;
            }
            EXPECT_EQ(carved.points.GetSize(), 0);
            EXPECT_EQ(carved.marks.GetSize(), 0);
            EXPECT_EQ(carved.floor.GetRingNumbers(), 0);
            ASSERT_EQ(leftOut.GetCount(), 1);
            EXPECT_NEAR(leftOut.Get(0).box.left, 0, 1e-4);
            EXPECT_NEAR(leftOut.Get(0).box.right, 20, 1e-4);
        }
    }
}

namespace {

using outlinefixtures::LoadPointRings;

struct DrawnCase {
    const char* file;
    // The region the paths are made from: as it was made simple before
    // that was mended, or (null) as it is made simple now.
    void (*made)(CRingArray&);
    const char* firing;
};

} // namespace

// Rings that cross each other, V-carved from a region made wrong (as the
// region made simple was before it was mended) and from the region made
// right, while the element names its rings as drawn: the paths of a filled
// counter break the reach against the drawn rings and are left out, those
// that never enter the overlap of two counters leave its material uncut and
// are told, and those of the right regions keep quiet. A slit where the
// ring runs in and back out along itself, turning at one corner, has
// material on both sides: paths across it keep the reach.
TEST(ToolReach, PathsAreHeldToTheRingsAsDrawn)
{
    const DrawnCase cases[] = {
        {"counter_crossing_its_outline.txt",
         [](CRingArray& r) {
             outlinegeometry::AddPoly(r, {CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 8), CDPoint(24, 8), CDPoint(24, 12),
                                          CDPoint(20, 12), CDPoint(20, 20), CDPoint(0, 20)});
         },
         "beyond the tool's reach"},
        {"two_counters_overlapping.txt",
         [](CRingArray& r) {
             // The outline and the union of the counters as one hole.
             CRingArray drawn;
             LoadPointRings(drawn, "two_counters_overlapping.txt");
             CFigureArray outer;
             drawn.GetRing(outer, 0);
             r.AddNewRing(outer);
             CRingArray counters;
             for (int k = 1; k < 3; ++k) {
                 CFigureArray figs;
                 drawn.GetRing(figs, k);
                 counters.AddNewRing(figs);
             }
             CCalcPolyRelation union_;
             CRingArray one;
             CRingArray other;
             CFigureArray figs;
             counters.GetRing(figs, 0);
             one.AddNewRing(figs);
             counters.GetRing(figs, 1);
             other.AddNewRing(figs);
             union_.SetInitPolygon(one, other);
             union_.PrepareData();
             CRingArray hole;
             union_.GetCombineRing(hole);
             r.Add(hole);
         },
         "no cutting move reaches"},
        {"counter_crossing_its_outline.txt", nullptr, nullptr},
        {"two_counters_overlapping.txt", nullptr, nullptr},
        {"ring_wrapped_twice.txt", nullptr, nullptr},
        {"slit_into_a_square.txt", nullptr, nullptr},
    };
    for (const DrawnCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.made != nullptr ? ", made wrong" : ", made right"));
        CRingArray drawn;
        ASSERT_TRUE(LoadPointRings(drawn, c.file));
        CRingArray made;
        if (c.made != nullptr) {
            c.made(made);
        } else {
            made.Add(drawn);
            MakeRegionSimple(made, GRAVE_PATH_PRECISION);
        }
        CArray<C3DDPoint> points;
        CWordArray marks;
        CLeftOutPieces leftOut;
        const toolpathdamage::KeptFirings firings;
        {
            CToolPathInput input(drawn);
            regionlist::CarveRegions(points, marks, made, HALF_ANGLE, 100.0, 0.05);
            CDPoint uncut;
            input.TellUncut("V-carve", uncut);
        }
        if (c.firing == nullptr) {
            EXPECT_TRUE(firings.Firings().empty()) << firings.Firings().front();
            continue;
        }
        ASSERT_FALSE(firings.Firings().empty());
        EXPECT_NE(firings.Firings()[0].find(c.firing), std::string::npos) << firings.Firings()[0];
    }
}

// A square with a square hole, V-carved region by region as a caller groups
// its rings, with no element named: the paths are held to the fill of the
// rings the caller hands in as well as to the region it grouped, so a
// grouping that leaves the hole out of its outer ring (as one did for a hole
// touching its outer ring at a point) gets its paths left out and told, not
// cut across the hole, and the hole carved as an island is left out too.
TEST(ToolReach, PathsAreHeldToEveryRingHandedInWhereNoElementIsNamed)
{
    const std::vector<std::pair<const char*, std::vector<WORD>>> groupings = {
        {"outer ring with its hole", {0, 1}},
        {"outer ring without its hole", {0}},
        {"hole as an island", {1}},
    };
    CRingArray rings;
    outlinegeometry::AddBox(rings, 0, 0, 20, 20);
    outlinegeometry::AddBox(rings, 3, 8, 7, 12);
    for (const auto& grouping : groupings) {
        SCOPED_TRACE(grouping.first);
        const bool bRight = grouping.second.size() == 2;
        CWordArray region;
        for (WORD r : grouping.second)
            region.Add(r);
        CarvedRegion carved;
        CLeftOutPieces leftOut;
        const toolpathdamage::KeptFirings firings;
        carved.Carve(rings, region);
        EXPECT_EQ(leftOut.GetCount(), bRight ? 0 : 1);
        EXPECT_EQ(carved.points.GetSize() > 0, bRight);
        EXPECT_EQ(firings.Firings().empty(), bRight);
    }
}

} // namespace toolreachtest
