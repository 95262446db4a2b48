/*
 * Checks how ConnectOffsetRings links nested contours into continuous closed paths when their
 * corners lie within a given reach. Each test builds boxes, joins them into a fresh array and
 * counts rings and figures. A join adds two figures, one link in and one back, so the expected
 * totals are the box edges plus two per join.
 */
#include <geomstore/OffsetContourJoin.h>

#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace offsetcontourjointest {

using namespace curvesamples;
using namespace outlinegeometry;

void ExpectContinuousAndClosed(const CRingArray& rings, int r)
{
    const std::vector<tagFIGURE> figs = RingFigures(rings, r);
    // Without this an empty ring would skip the loop and pass.
    ASSERT_FALSE(figs.empty());
    // The modulo pairs the last figure with the first, which tests closure as well as continuity.
    for (size_t i = 0; i < figs.size(); ++i)
        EXPECT_TRUE(figs[i].p3 == figs[(i + 1) % figs.size()].p0) << i;
}

TEST(ConnectOffsetRings, ConcentricSquaresWithinReachBecomeOnePath)
{
    CRingArray contours;
    AddBox(contours, 0, 0, 10, 10);
    AddBox(contours, 1, 1, 9, 9);
    CRingArray joined;
    ConnectOffsetRings(joined, contours, 2);
    ASSERT_EQ(joined.GetRingNumbers(), 1);
    const std::vector<tagFIGURE> figs = RingFigures(joined, 0);
    // 4 outer edges + link in + 4 inner edges + link back = 10.
    ASSERT_EQ(figs.size(), 10u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(figs[i].p0 == contours.GetFigure(0, i).p0) << i;
    EXPECT_TRUE(figs[4].p0 == CDPoint(0, 0));
    EXPECT_TRUE(figs[4].p3 == CDPoint(1, 1));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(figs[5 + i].p0 == contours.GetFigure(1, i).p0) << i;
    EXPECT_TRUE(figs[9].p3 == CDPoint(0, 0));
    ExpectContinuousAndClosed(joined, 0);

    CRingArray apart;
    // The nearest corners are √2, about 1.41, apart: within the reach of 2 above but beyond 0.5,
    // so both squares stay separate.
    ConnectOffsetRings(apart, contours, 0.5);
    ASSERT_EQ(apart.GetRingNumbers(), 2);
    EXPECT_EQ(apart.GetRingFigureNumber(0), 4);
    EXPECT_EQ(apart.GetRingFigureNumber(1), 4);

    CRingArray single;
    CRingArray one;
    AddBox(one, 0, 0, 5, 5);
    ConnectOffsetRings(single, one, 2);
    ASSERT_EQ(single.GetRingNumbers(), 1);
    EXPECT_EQ(single.GetRingFigureNumber(0), 4);
}

// Two islands in one contour: each child is toured where the parent's tour
// passes its vertex; a child whose nearest parent vertex is already taken
// stays a path of its own.
TEST(ConnectOffsetRings, IslandsAndTakenVertices)
{
    CRingArray contours;
    AddBox(contours, 0, 0, 30, 10);
    AddBox(contours, 1, 1, 5, 9);
    AddBox(contours, 25, 1, 29, 9);
    CRingArray joined;
    ConnectOffsetRings(joined, contours, 3);
    ASSERT_EQ(joined.GetRingNumbers(), 1);
    // Three boxes give 12 edges and two joins give 4 links; the islands are 20 apart, so with
    // reach 3 each can only join the parent.
    EXPECT_EQ(joined.GetRingFigureNumber(0), 12 + 4);
    ExpectContinuousAndClosed(joined, 0);

    CRingArray crowded;
    AddBox(crowded, 0, 0, 30, 30);
    AddBox(crowded, 1, 1, 5, 5);
    AddBox(crowded, 6, 1, 9, 5);
    CRingArray paths;
    ConnectOffsetRings(paths, crowded, 10);
    ASSERT_EQ(paths.GetRingNumbers(), 2);
    // Both children are nearest to parent corner (0, 0), at about 1.41 and 6.08, so reach 10
    // excludes neither; only one gets the vertex, hence one pair of links. The sum leaves open
    // which path comes first.
    EXPECT_EQ(paths.GetRingFigureNumber(0) + paths.GetRingFigureNumber(1), 12 + 2);
}

// Contours nested three deep join into one tour; contours stacked on one
// another's vertices, and empty ones, end the walk all the same.
TEST(ConnectOffsetRings, DeepNestingAndDegenerateContours)
{
    CRingArray nested;
    for (int k = 0; k < 4; ++k)
        AddBox(nested, k, k, 20 - k, 20 - k);
    CRingArray joined;
    ConnectOffsetRings(joined, nested, 2);
    ASSERT_EQ(joined.GetRingNumbers(), 1);
    // Four boxes give 16 edges, and three joins between neighbours give 6 links.
    EXPECT_EQ(joined.GetRingFigureNumber(0), 16 + 6);
    ExpectContinuousAndClosed(joined, 0);

    CRingArray odd;
    AddBox(odd, 0, 0, 10, 10);
    AddBox(odd, 0, 0, 10, 10);
    AddBox(odd, 5, 5, 5, 5);
    CFigureArray empty;
    odd.AddNewRing(empty);
    CRingArray out;
    // Reach 100 exceeds the box diagonal of about 14.1, so distance rules out no link here.
    ConnectOffsetRings(out, odd, 100);
    EXPECT_GE(out.GetRingNumbers(), 1);
}

} // namespace offsetcontourjointest
