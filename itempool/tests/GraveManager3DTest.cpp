// V-carve results of a ring set in the engraving manager: region numbers,
// the outer ring left out of a frame, layers down to a target depth, and
// tools that cannot V-carve.
#include <itempool/GraveManager.h>

#include "GravePathLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace gravemanager3dtest {

const int REGION_NUMBER = 7;

tagGRAVEKNIFEPARA VCarveKnife(int type, double a)
{
    tagGRAVEKNIFEPARA knife;
    memset(&knife, 0, sizeof(knife));
    knife.nType = type;
    knife.dA = a;
    knife.dW1 = 6.0;
    knife.dW2 = 0.2;
    return knife;
}

void AddBox(CRingArray& rings, double x0, double y0, double x1, double y1)
{
    rings.AddRectangle(CDPoint(x0, y0), CDPoint(x1, y1), 0.0);
}

// A frame around two O-shaped letters: the frame with the letters as its
// holes is one top-level region, each letter's hole a region of its own.
void AddFramedLetters(CRingArray& rings)
{
    AddBox(rings, 0, 0, 60, 30);
    AddBox(rings, 5, 5, 25, 25);
    AddBox(rings, 10, 10, 20, 20);
    AddBox(rings, 35, 5, 55, 25);
    AddBox(rings, 40, 10, 50, 20);
}

struct Record3D : gravepathlists::PathLists {
    CArray<tagSURFACEPARA> surfaces;
    CArray<C3DDPoint> second;
    CRingArray bottom;
};

bool HasPointAt(const CArray<C3DDPoint>& points, double x, double y)
{
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        if (std::hypot(points[i].x - x, points[i].y - y) < 1e-6)
            return true;
    }
    return false;
}

double DeepestZ(const CArray<C3DDPoint>& points)
{
    double z = -1e300;
    for (INT_PTR i = 0; i < points.GetSize(); ++i)
        z = std::max(z, points[i].z);
    return z;
}

// Every path carries the region number; with the outer skip the frame's path
// (the only one through the frame's corners) is left out and nothing else.
TEST(GraveManager3D, EdgeResultSkipsTheFrameOfATopLevelRegion)
{
    CGraveManager manager;
    tagGRAVEKNIFEPARA knife = VCarveKnife(0, 30);
    Record3D all, skipped;
    CRingArray rings;
    AddFramedLetters(rings);
    manager.Get3DEdgeResult(nullptr, all.points, all.counts, rings, all.regions, REGION_NUMBER, all.surfaces,
                            all.second, knife, 1.0, 0.1, 0);
    EXPECT_EQ(rings.GetRingNumbers(), 5);
    CRingArray again;
    AddFramedLetters(again);
    manager.Get3DEdgeResult(nullptr, skipped.points, skipped.counts, again, skipped.regions, REGION_NUMBER,
                            skipped.surfaces, skipped.second, knife, 1.0, 0.1, 1);

    ASSERT_EQ(all.counts.GetSize(), 5);
    ASSERT_EQ(skipped.counts.GetSize(), 4);
    for (const Record3D* r : {&all, &skipped}) {
        ASSERT_EQ(r->regions.GetSize(), r->counts.GetSize());
        for (INT_PTR i = 0; i < r->regions.GetSize(); ++i)
            EXPECT_EQ(r->regions[i], REGION_NUMBER);
    }
    EXPECT_TRUE(HasPointAt(all.points, 0, 0));
    EXPECT_FALSE(HasPointAt(skipped.points, 0, 0));
    EXPECT_FALSE(HasPointAt(skipped.points, 60, 30));
    EXPECT_TRUE(HasPointAt(skipped.points, 10, 10));
    EXPECT_TRUE(HasPointAt(skipped.points, 40, 10));
}

// With a pass depth of 2 and a target of 5 the floor is carved again twice,
// 2 and then 1 deeper; without layers, with a target not below the pass
// depth, or with a pass depth of 0 (which would never get deeper), the paths
// stop at the pass depth. The floor rings are the first pass's.
TEST(GraveManager3D, LayersCarveTheFloorDownToTheTarget)
{
    struct LayerCase {
        int bLayers;
        double d;
        double T;
        double deepest;
        INT_PTR paths;
    };
    const LayerCase cases[] = {{1, 2.0, 5.0, 5.0, 3}, {0, 2.0, 5.0, 2.0, 1}, {1, 2.0, 2.0, 2.0, 1},
                               {1, 0.0, 5.0, 0.0, 1}};
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " T " << c.T << " layers " << c.bLayers);
        CGraveManager manager;
        tagGRAVEKNIFEPARA knife = VCarveKnife(0, 30);
        Record3D r;
        CRingArray rings;
        AddBox(rings, 0, 0, 40, 40);
        const double reached =
            manager.Get3DResult(nullptr, r.points, r.counts, rings, r.bottom, r.regions, REGION_NUMBER, r.surfaces,
                                r.second, 4, 0.5, knife, c.d, 1.0, 0.0, 0.1, c.bLayers, c.T, 2.0);
        EXPECT_NEAR(reached, c.d, 1e-9);
        EXPECT_NEAR(DeepestZ(r.points), c.deepest, 1e-9);
        EXPECT_EQ(r.bottom.GetRingNumbers(), 1);
        ASSERT_EQ(r.regions.GetSize(), r.counts.GetSize());
        EXPECT_EQ(r.counts.GetSize(), c.paths);
    }
}

// Only pointed tools with an angle strictly between 0 and 90 degrees carve:
// for the others the tool field is no angle, and nothing is appended.
TEST(GraveManager3D, ToolsThatCannotVCarveAppendNothing)
{
    const tagGRAVEKNIFEPARA knives[] = {VCarveKnife(0, 30),  VCarveKnife(1, 20), VCarveKnife(2, 0),
                                        VCarveKnife(3, 1.0), VCarveKnife(0, 0),  VCarveKnife(0, 90)};
    const bool carves[] = {true, true, false, false, false, false};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        tagGRAVEKNIFEPARA knife = knives[k];
        EXPECT_EQ(CGraveManager::IsVCarveKnife(knife), carves[k] ? 1 : 0);
        CGraveManager manager;
        Record3D r;
        CRingArray rings;
        AddBox(rings, 0, 0, 10, 10);
        manager.Get3DResult(nullptr, r.points, r.counts, rings, r.bottom, r.regions, REGION_NUMBER, r.surfaces,
                            r.second, 4, 0.5, knife, 1.0, 1.0, 0.0, 0.1, 0, 0.0, 2.0);
        EXPECT_EQ(r.counts.GetSize() > 0, carves[k]);
        EXPECT_EQ(r.surfaces.GetSize() > 0, carves[k]);
    }
}

} // namespace gravemanager3dtest
