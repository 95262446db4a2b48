// V-carving with the flat bottom cleared: the clearing paths come first, at
// the depth the V-carve reached, and keep the clearing tool's half width away
// from the floor's edge, so that they never cut into the carved walls.
#include <geomstore/VCarve.h>

#include "OutlineGeometry.h"
#include "VCarveCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vcarveclearingtest {

using outlinegeometry::AddBox;

const double CLEAR_ANGLE = 30.0;
const double CLEAR_OFFSET = 1.0;
const double CLEAR_WIDTH = 0.5;

struct ClearRun {
    CArray<C3DDPoint> points;
    CWordArray marks;
    CRingArray bottom;
    CArray<tagSURFACEPARA> para;
    CArray<C3DDPoint> pts;
    double reached = 0;
    // The plain V-carve of the same region, for comparison.
    CArray<C3DDPoint> carved;
    CWordArray carvedMarks;
};

// A 30 x 16 rectangle with a 6 x 4 hole, cleared in the given style.
void RunClearing(ClearRun& run, CRingArray& rings, int style, double spacing)
{
    AddBox(rings, 0, 0, 30, 16);
    AddBox(rings, 12, 6, 18, 10);
    CWordArray region;
    region.Add(0);
    region.Add(1);
    run.reached = Get3DResult(nullptr, run.points, run.marks, rings, region, run.bottom, run.para, run.pts, CLEAR_ANGLE,
                              CLEAR_OFFSET, CLEAR_WIDTH, style, spacing, 0.0254, 0.2, 0.0, 0.1, 2.0);
    CRingArray floor;
    CArray<tagSURFACEPARA> para;
    CArray<C3DDPoint> pts;
    Get3DResult(nullptr, run.carved, run.carvedMarks, rings, region, floor, para, pts, CLEAR_ANGLE, CLEAR_OFFSET,
                CLEAR_WIDTH, 0.1);
}

INT_PTR ClearingPoints(const ClearRun& run)
{
    INT_PTR n = 0;
    for (INT_PTR m = 0; m + run.carvedMarks.GetSize() < run.marks.GetSize(); ++m)
        n += run.marks[m];
    return n;
}

// The clearing paths precede the V-carve paths, which follow unchanged; every
// clearing point lies at the depth reached, on the floor, at least the
// clearing half width inside its edge.
TEST(VCarveClearing, ContoursClearTheFloorBeforeTheCarving)
{
    CRingArray rings;
    ClearRun run;
    RunClearing(run, rings, 5, 1.0);
    EXPECT_NEAR(run.reached, CLEAR_OFFSET, 1e-9);
    ASSERT_EQ(run.bottom.GetRingNumbers(), 2);
    const INT_PTR clearing = ClearingPoints(run);
    ASSERT_GT(clearing, 0);
    ASSERT_EQ(run.points.GetSize(), clearing + run.carved.GetSize());
    for (INT_PTR i = 0; i < run.carved.GetSize(); ++i)
        ASSERT_TRUE(run.points[clearing + i] == run.carved[i]);

    const outlinegeometry::PolySet floor = outlinegeometry::FlattenAll(run.bottom, 16);
    for (INT_PTR i = 0; i < clearing; ++i) {
        const CDPoint p(run.points[i].x, run.points[i].y);
        ASSERT_NEAR(run.points[i].z, run.reached, 1e-12);
        ASSERT_TRUE(outlinegeometry::InSet(floor, p));
        ASSERT_GT(outlinegeometry::DistToSet(p, floor), CLEAR_WIDTH - 0.03);
    }
}

// A style without clearing gives the V-carve paths and the floor alone.
TEST(VCarveClearing, OtherStylesClearNothing)
{
    CRingArray rings;
    ClearRun run;
    RunClearing(run, rings, 4, 1.0);
    EXPECT_EQ(run.marks.GetSize(), run.carvedMarks.GetSize());
    EXPECT_EQ(run.points.GetSize(), run.carved.GetSize());
    EXPECT_EQ(run.bottom.GetRingNumbers(), 2);
}

// Hatching with a spacing of 0 clears with lines 0.1 apart: the level runs
// of the clearing paths lie on consecutive scan lines 0.1 apart across the
// whole floor, at the depth reached.
TEST(VCarveClearing, HatchingWithoutSpacingUsesTenthMillimetreLines)
{
    CRingArray rings;
    ClearRun run;
    RunClearing(run, rings, 0, 0.0);
    const INT_PTR clearing = ClearingPoints(run);
    ASSERT_GT(clearing, 0);
    std::vector<double> levels;
    for (INT_PTR i = 0; i + 1 < clearing; ++i) {
        const C3DDPoint& a = run.points[i];
        const C3DDPoint& b = run.points[i + 1];
        ASSERT_NEAR(a.z, run.reached, 1e-12);
        if (std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.x - b.x) > 1e-3)
            levels.push_back(a.y);
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end(), [](double a, double b) { return b - a < 1e-6; }),
                 levels.end());
    ASSERT_GT(levels.size(), 2u);
    for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_NEAR(levels[i] - levels[i - 1], 0.1, 1e-6);
    const CDRect floor = run.bottom.GetOutRect();
    EXPECT_GT(levels.back() - levels.front(), floor.Height() - 2 * CLEAR_WIDTH - 0.3);
}

} // namespace vcarveclearingtest
