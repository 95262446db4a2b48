#include <itempool/GraveManager.h>

#include <geomstore/GraveResults.h>

#include "GravePathLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace gravehatchresulttest {

using gravepathlists::AddSquare;

// A square letter O, 20 mm wide with a 10 mm hole, and an island in the hole.
void LetterOWithIsland(CRingArray& rings)
{
    AddSquare(rings, 0, 0, 20);
    AddSquare(rings, 5, 5, 10);
    AddSquare(rings, 8, 8, 4);
}

// The record's lists holding one path from before the call.
struct RecordLists : gravepathlists::PathLists {
    RecordLists()
    {
        points.Add(C3DDPoint(-1, -1, 7));
        counts.Add(1);
        regions.Add(9);
    }
};

// Within the square grown by the margin on every side.
bool IsInSquare(double x, double y, double left, double top, double size, double margin)
{
    return x > left - margin && x < left + size + margin && y > top - margin && y < top + size + margin;
}

// In the O's band or on the island, boundaries included.
bool IsInLetterO(double x, double y)
{
    const double e = 1e-6;
    return (IsInSquare(x, y, 0, 0, 20, e) && !IsInSquare(x, y, 5, 5, 10, -e)) || IsInSquare(x, y, 8, 8, 4, e);
}

// Every appended path carries the region number, every point the height, the
// counts add up to the points and every point lies in the letter; so does
// every segment of paths that follow the boundary between lines (zigzag joins
// may cut a corner).
void ExpectPathsInLetterO(const RecordLists& r, int n, double z, bool bAlongBoundary)
{
    ASSERT_EQ(r.regions.GetSize(), r.counts.GetSize());
    ASSERT_GT(r.counts.GetSize(), 1);
    EXPECT_EQ(r.points[0].z, 7.0);
    EXPECT_EQ(r.regions[0], 9);
    INT_PTR at = 1;
    for (INT_PTR k = 1; k < r.counts.GetSize(); ++k) {
        EXPECT_EQ(r.regions[k], n);
        for (INT_PTR i = at; i < at + r.counts[k]; ++i) {
            const C3DDPoint& p = r.points[i];
            EXPECT_EQ(p.z, z);
            EXPECT_TRUE(IsInLetterO(p.x, p.y)) << p.x << ", " << p.y;
            if (bAlongBoundary && i + 1 < at + r.counts[k]) {
                const C3DDPoint& q = r.points[i + 1];
                EXPECT_TRUE(IsInLetterO((p.x + q.x) / 2, (p.y + q.y) / 2));
            }
        }
        at += r.counts[k];
    }
    EXPECT_EQ(at, r.points.GetSize());
}

} // namespace gravehatchresulttest

// One engine run per region: the O with its hole, then the island on its own.
TEST(GraveHatchResultTest, EachRegionIsHatchedOnItsOwn)
{
    using namespace gravehatchresulttest;
    for (int bContinue : {0, 1}) {
        SCOPED_TRACE(bContinue ? "continuous" : "zigzag");
        CGraveManager manager;
        CRingArray rings;
        LetterOWithIsland(rings);
        RecordLists r;
        ASSERT_EQ(manager.GetNew2DResult(r.points, r.counts, rings, r.regions, 4, 30.0, 0.6, 0.5, 1.25, bContinue,
                                         3.0),
                  1);
        ExpectPathsInLetterO(r, 4, 1.25, bContinue != 0);

        CDPointArray expected;
        CWordArray expectedCounts;
        CWordArray letterO;
        letterO.Add(0);
        letterO.Add(1);
        CWordArray island;
        island.Add(2);
        GetNew2DResult(expected, expectedCounts, rings, letterO, 0.6, 0.5, 30.0, bContinue, 3.0);
        GetNew2DResult(expected, expectedCounts, rings, island, 0.6, 0.5, 30.0, bContinue, 3.0);
        ASSERT_EQ(r.points.GetSize(), expected.GetSize() + 1);
        ASSERT_EQ(r.counts.GetSize(), expectedCounts.GetSize() + 1);
        for (INT_PTR i = 0; i < expected.GetSize(); ++i) {
            EXPECT_EQ(r.points[i + 1].x, expected[i].x);
            EXPECT_EQ(r.points[i + 1].y, expected[i].y);
        }
    }
}

TEST(GraveHatchResultTest, HatchModeSetsTheAngleAndRingsEndInsideOut)
{
    using namespace gravehatchresulttest;
    CGraveManager manager;
    CRingArray rings;
    LetterOWithIsland(rings);
    RecordLists r;
    ASSERT_EQ(manager.Get2DResult(r.points, r.counts, rings, r.regions, 2, 3, 0.6, 0.5, -0.75, 3.0), 1);
    ExpectPathsInLetterO(r, 2, -0.75, true);

    ASSERT_EQ(rings.GetRingNumbers(), 3);
    EXPECT_NEAR(rings.GetOutRect().Width(), 20.0, 1e-3);
    const double firstWidths[] = {4.0, 10.0, 20.0};
    for (int i = 0; i < 3; ++i) {
        CRingArray one;
        CFigureArray figures;
        rings.GetRing(figures, i);
        one.AddNewRing(figures);
        EXPECT_NEAR(one.GetOutRect().Width(), firstWidths[i], 1e-3) << "ring " << i;
    }

    // Turned by 135 degrees, the hatch lines lie level; nothing does turned by 45.
    const double a135 = 135 * 0.0174532925;
    const double a45 = 45 * 0.0174532925;
    int nLevel135 = 0;
    int nLevel45 = 0;
    for (INT_PTR i = 1; i + 1 < r.points.GetSize(); ++i) {
        const CDPoint d(r.points[i + 1].x - r.points[i].x, r.points[i + 1].y - r.points[i].y);
        if (d.GetLength() < 1.0)
            continue;
        nLevel135 += std::fabs(d.GetRotate(a135).y) < 1e-6 ? 1 : 0;
        nLevel45 += std::fabs(d.GetRotate(a45).y) < 1e-6 ? 1 : 0;
    }
    EXPECT_GT(nLevel135, 20);
    EXPECT_EQ(nLevel45, 0);
}

TEST(GraveHatchResultTest, RefusedSpacingsAndEmptySetsAppendNothing)
{
    using namespace gravehatchresulttest;
    CGraveManager manager;
    CRingArray rings;
    LetterOWithIsland(rings);
    for (double spacing : {0.0, -0.5, 0.0005, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(spacing);
        RecordLists r;
        EXPECT_EQ(manager.GetNew2DResult(r.points, r.counts, rings, r.regions, 1, 0.0, 0.6, spacing, 0, 1, 3), 0);
        EXPECT_EQ(manager.Get2DResult(r.points, r.counts, rings, r.regions, 1, 1, 0.6, spacing, 0, 3), 0);
        EXPECT_EQ(r.points.GetSize(), 1);
        EXPECT_EQ(r.counts.GetSize(), 1);
        EXPECT_EQ(r.regions.GetSize(), 1);
    }
    CRingArray empty;
    RecordLists r;
    EXPECT_EQ(manager.Get2DResult(r.points, r.counts, empty, r.regions, 1, 1, 0.6, 0.5, 0, 3), 1);
    EXPECT_EQ(r.points.GetSize(), 1);
    EXPECT_EQ(r.regions.GetSize(), 1);
}
