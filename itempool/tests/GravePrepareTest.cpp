/*
 * Runs CGraveManager::PrepareGraveData on small known shapes and checks the records it files for
 * an element: their number and order, regions, ring nesting, leads, depths and the distance kept
 * from the walls. A test builds its tools and style with the helpers, fills a ring array, prepares
 * one element number and reads the result back through Records. The points of a record's paths lie
 * end to end in PathPoints, with the length of each path in PathCounts, so walking them takes a
 * running offset.
 */
#include <itempool/GraveManager.h>

#include "../../geomstore/tests/GlyphText.h"
#include "../../geomstore/tests/VCarveCheck.h"
#include "GravePathLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace graveprepartest {

// dA is measured from the axis to the edge, so 30 gives a 60-degree bit that cuts 2 d tan 30 wide
// at depth d, or 1.1547 mm at depth 1. Fields not set here stay 0. Tests that need a straight
// cutter start from this tool and change nType to 2 and dW1 to 1 mm.
tagGRAVEKNIFEPARA PointedTool()
{
    tagGRAVEKNIFEPARA knife;
    memset(&knife, 0, sizeof(knife));
    knife.nID = 1;
    knife.dA = 30.0;
    knife.dW1 = 6.0;
    return knife;
}

// Leads and tool compensation stay zero until a test sets them. With nSecond at -1 the tests
// expect one record, with 0 or more a further one for the second tool.
tagGRAVEKNIFESTYLE Style(int nMain, int nSecond)
{
    tagGRAVEKNIFESTYLE style{};
    style.depth = 1.0;
    style.female = 1;
    style.mainMode = nMain;
    style.secondMode = nSecond;
    style.mainStep = 0.4;
    style.kind = 1;
    return style;
}

// A 20 mm square with a 10 mm square hole at its middle.
void SquareWithHole(CRingArray& rings, double left)
{
    // With left = 40 the square spans x 40 to 60 and the hole 45 to 55, which leaves a 5 mm wall
    // all round.
    gravepathlists::AddSquare(rings, left, 0, 20);
    gravepathlists::AddSquare(rings, left + 5, 5, 10);
}

// The pointers are borrowed from the manager and no caller deletes them. Fetch the list again
// after another PrepareGraveData call for the same element, since that call can replace its
// records.
std::vector<tagGRAVEDATA*> Records(CGraveManager& manager, int nEle)
{
    CObArray records;
    manager.GetGraveData(nEle, records);
    std::vector<tagGRAVEDATA*> out;
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        out.push_back(static_cast<tagGRAVEDATA*>(records[i]));
    return out;
}

} // namespace graveprepartest

TEST(GravePrepare, UnclosedRingsAreRefusedAndOldRecordsStay)
{
    CGraveManager manager;
    tagGRAVEKNIFEPARA tool = graveprepartest::PointedTool();
    tagGRAVEKNIFESTYLE style = graveprepartest::Style(4, -1);
    CRingArray square;
    graveprepartest::SquareWithHole(square, 0);
    ASSERT_EQ(manager.PrepareGraveData(nullptr, square, 3, style, tool, tool, 0, 0.0, 1), 1);
    CRingArray open;
    open.AddLine(CDPoint(0, 0), CDPoint(5, 5));
    // The refusal has to come before element 3 loses its stored record, or the count below would
    // be 0.
    EXPECT_EQ(manager.PrepareGraveData(nullptr, open, 3, style, tool, tool, 0, 0.0, 1), 0);
    EXPECT_EQ(graveprepartest::Records(manager, 3).size(), 1u);
    // Plain outlines take open rings, in one record of region 1.
    style.mainMode = 7;
    open.AddLine(CDPoint(9, 9), CDPoint(6, 6));
    EXPECT_EQ(manager.PrepareGraveData(nullptr, open, 3, style, tool, tool, 0, 0.0, 1), 1);
    const auto records = graveprepartest::Records(manager, 3);
    // Two calls for element 3 have succeeded by now, yet one record is there: a successful call
    // replaces the element's records and does not append.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->Rings.GetRingNumbers(), 2);
    EXPECT_EQ(records[0]->RegionNumbers.GetSize(), 2);
    EXPECT_EQ(records[0]->RegionNumbers[1], 1);
}

TEST(GravePrepare, OutlineOfTwoLettersIsTwoRegionsLeftFirst)
{
    CGraveManager manager;
    tagGRAVEKNIFEPARA tool = graveprepartest::PointedTool();
    tagGRAVEKNIFESTYLE style = graveprepartest::Style(4, -1);
    style.leadInKind = 2;
    style.leadOverlap = 1.0f;
    CRingArray rings;
    // The right-hand letter goes in first, so numbering regions in the order of input would fail
    // the checks below.
    graveprepartest::SquareWithHole(rings, 40);
    graveprepartest::SquareWithHole(rings, 0);
    ASSERT_EQ(manager.PrepareGraveData(nullptr, rings, 1, style, tool, tool, 0, 0.0, 1), 1);
    const auto records = graveprepartest::Records(manager, 1);
    ASSERT_EQ(records.size(), 1u);
    tagGRAVEDATA* pData = records[0];
    ASSERT_EQ(pData->Rings.GetRingNumbers(), 4);
    ASSERT_EQ(pData->RingDepths.GetSize(), 4);
    EXPECT_EQ(pData->LeadIn.GetSizes(), 4);
    EXPECT_EQ(pData->LeadOut.GetSizes(), 0);
    // The left letter is region 1, its hole first (inside out).
    EXPECT_EQ(pData->RegionNumbers[0], 1);
    EXPECT_EQ(pData->RingDepths[0], 1);
    EXPECT_LT(pData->Rings.GetOutRect().left, 1e-6);
    CFigureArray first;
    pData->Rings.GetRing(first, 0);
    // The left letter's hole ends at x = 15 and its outer square at 20, while the other letter
    // starts at 40, so a right edge below 20 picks out the hole.
    EXPECT_LT(first.GetOutRect().right, 20.0);
    EXPECT_EQ(pData->RegionNumbers[3], 2);
}

TEST(GravePrepare, HatchStaysInsideTheCompensatedOutline)
{
    CGraveManager manager;
    tagGRAVEKNIFEPARA tool = graveprepartest::PointedTool();
    tagGRAVEKNIFESTYLE style = graveprepartest::Style(0, 4);
    style.toolCompensation = 1;
    CRingArray rings;
    graveprepartest::SquareWithHole(rings, 0);
    ASSERT_EQ(manager.PrepareGraveData(nullptr, rings, 2, style, tool, tool, 0, 0.5, 1), 1);
    const auto records = graveprepartest::Records(manager, 2);
    ASSERT_EQ(records.size(), 2u);
    tagGRAVEDATA* pHatch = records[0];
    ASSERT_GT(pHatch->PathCounts.GetSize(), 0);
    EXPECT_EQ(pHatch->RegionNumbers.GetSize(), pHatch->PathCounts.GetSize());
    // The style's depth of 1.0 plus the 0.5 passed to PrepareGraveData.
    EXPECT_DOUBLE_EQ(pHatch->dTotalDepth, 1.5);
    // A band of s/2 + a = 0.34641 + 1.1547 (the tool's full width) keeps its
    // centre half of that from every edge of the square and the hole.
    const double inset = (0.34641 + 1.1547) / 2 - 1e-3;
    // The width 1.1547 belongs to the style's depth of 1.0, not to the total of 1.5. The inset is
    // 0.7506 less a tolerance of 0.001, so x and y must lie between about 0.7496 and 19.2504.
    for (INT_PTR i = 0; i < pHatch->PathPoints.GetSize(); ++i) {
        const C3DDPoint& p = pHatch->PathPoints[i];
        EXPECT_TRUE(p.x >= inset && p.x <= 20 - inset && p.y >= inset && p.y <= 20 - inset) << p.x << " " << p.y;
        // Distance to the hole, which spans 5 to 15 both ways; dx is 0 while x is within that
        // span. A point at (4, 4) gives dx = dy = 1 and a distance of 1.414, and a point in the
        // hole gives 0 and fails.
        const double dx = std::max(std::max(5 - p.x, p.x - 15), 0.0);
        const double dy = std::max(std::max(5 - p.y, p.y - 15), 0.0);
        EXPECT_GE(std::sqrt(dx * dx + dy * dy), inset) << p.x << " " << p.y;
    }
    // The second tool follows both outlines once.
    EXPECT_EQ(records[1]->Rings.GetRingNumbers(), 2);
    // The main tool's record stands first here and the second tool's after it; V-carving with a
    // clearing turns this order round.
    EXPECT_EQ(records[1]->nMode, 4);
}

// Two equal letters V-carved with a flat-bottom clearing: the clearing record
// is filed first, and both letters get the extra depth once.
TEST(GravePrepare, VCarveClearsTheBottomFirstAndDeepensEveryLetterAlike)
{
    CGraveManager manager;
    tagGRAVEKNIFEPARA vbit = graveprepartest::PointedTool();
    tagGRAVEKNIFEPARA flat = graveprepartest::PointedTool();
    flat.nType = 2;
    flat.dW1 = 1.0;
    tagGRAVEKNIFESTYLE style = graveprepartest::Style(6, 0);
    style.secondStep = 0.2;
    CRingArray rings;
    // The walls reach 1.5 tan 30 = 0.866 mm in from each side, far less than half of 20 mm, so
    // both squares are carved down to a flat floor.
    gravepathlists::AddSquare(rings, 0, 0, 20);
    gravepathlists::AddSquare(rings, 30, 0, 20);
    ASSERT_EQ(manager.PrepareGraveData(nullptr, rings, 4, style, vbit, flat, 0, 0.5, 1), 1);
    const auto records = graveprepartest::Records(manager, 4);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->nMode, 0);
    EXPECT_EQ(records[1]->nMode, 6);
    ASSERT_GT(records[0]->PathCounts.GetSize(), 0);
    tagGRAVEDATA* pCarve = records[1];
    double deepest[2] = {0, 0};
    INT_PTR at = 0;
    // The offset must grow by the count of path k before k moves on; swapped, it would advance by
    // the count of the wrong path.
    for (INT_PTR k = 0; k < pCarve->PathCounts.GetSize(); at += pCarve->PathCounts[k], ++k) {
        const int r = pCarve->RegionNumbers[k] - 1;
        ASSERT_TRUE(r == 0 || r == 1);
        for (INT_PTR i = 0; i < pCarve->PathCounts[k]; ++i)
            deepest[r] = std::max(deepest[r], pCarve->PathPoints[at + i].z);
    }
    // 1.0 from the style plus 0.5 extra; adding the extra twice to one letter would give 2.0.
    EXPECT_NEAR(deepest[0], 1.5, 1e-6);
    EXPECT_NEAR(deepest[1], 1.5, 1e-6);
}

// The floor of a V-carved line of text cleared with a 1 mm straight tool, by
// hatching and by contours: at every point of every clearing move the tool's
// edge stays on the floor, the depth's reach of the V-bit (d tan A) inside
// the outline, within the flattening of the offsets.
TEST(GravePrepare, VCarveFloorClearingKeepsOutOfTheWalls)
{
    tagGRAVEKNIFEPARA vbit = graveprepartest::PointedTool();
    tagGRAVEKNIFEPARA flat = graveprepartest::PointedTool();
    flat.nType = 2;
    flat.dW1 = 1.0;
    glyphtext::ZenHeiDC font;
    ASSERT_TRUE(font.IsOpen());
    CRingArray text;
    // 阿埃
    ASSERT_TRUE(font.AddText(text, "\xB0\xA2\xB0\xA3", 0, 0, 50));
    const vcarvecheck::OutlineDistance distance(outlinegeometry::FlattenAll(text, 64), 1.0);
    // The tool's centre must stay tan 30 + 0.5 = 1.077 mm from the outline; less 0.02 for the
    // flattening, the limit is 1.057.
    const double floorEdge = 1.0 * vcarvecheck::Slope(30.0) + flat.dW1 / 2 - 0.02;
    for (int nSecond : {0, 5}) {
        SCOPED_TRACE(nSecond);
        CGraveManager manager;
        tagGRAVEKNIFESTYLE style = graveprepartest::Style(6, nSecond);
        style.secondStep = 0.2;
        CRingArray rings;
        rings.Add(text);
        ASSERT_EQ(manager.PrepareGraveData(nullptr, rings, 1, style, vbit, flat, 0, 0.0, 1), 1);
        const auto records = graveprepartest::Records(manager, 1);
        ASSERT_EQ(records.size(), 2u);
        tagGRAVEDATA* pClear = records[0];
        CArray<C3DDPoint> points;
        CWordArray counts;
        // Contours (5) come back as rings and hatching (0) as paths. The rings are flattened into
        // the same layout of points and counts, so that one loop measures both.
        if (nSecond == 5) {
            for (const outlinegeometry::Poly& ring : outlinegeometry::FlattenAll(pClear->Rings, 8)) {
                for (const CDPoint& p : ring)
                    points.Add(C3DDPoint(p.x, p.y, 0));
                counts.Add(static_cast<WORD>(ring.size()));
            }
        } else {
            points.Append(pClear->PathPoints);
            counts.Append(pClear->PathCounts);
        }
        // Without points, nearest would keep its starting value of 1e300 and the final check would
        // pass.
        ASSERT_GT(points.GetSize(), 100);
        double nearest = 1e300;
        INT_PTR first = 0;
        for (INT_PTR k = 0; k < counts.GetSize(); first += counts[k], ++k) {
            // Stopping one point short of the path's end leaves out the jump to the next path,
            // which is not a clearing move.
            for (INT_PTR i = first; i + 1 < first + counts[k]; ++i) {
                const CDPoint a(points[i].x, points[i].y), b(points[i + 1].x, points[i + 1].y);
                // Samples lie no more than 0.02 mm apart: a move of 0.05 mm gives 2 + 1 = 3 steps.
                // The added 1 also prevents a division by zero on a move of no length.
                const int steps = static_cast<int>((b - a).GetLength() / 0.02) + 1;
                for (int s = 0; s <= steps; ++s)
                    nearest = std::min(nearest, distance(a + (b - a) * (static_cast<double>(s) / steps)));
            }
        }
        EXPECT_GT(nearest, floorEdge);
    }
}

// Contour clearing of the floors of several letters: every letter's floor is
// cleared, and its rings carry the letter's region, as the V-carve paths do.
// Bars of 10 x 40 mm side by side, V-carved 1.5 mm deep with the
// 60-degree bit, the floor cleared with a 1 mm straight tool at 0.3 overlap.
TEST(GravePrepare, VCarveContourClearingClearsTheFloorOfEveryRegion)
{
    struct Case {
        const char* what;
        std::vector<CDRect> bars;  // left to right, one region each
    } cases[] = {
        {"two bars", {CDRect(0, 0, 10, 40), CDRect(20, 0, 30, 40)}},
        {"three bars", {CDRect(0, 0, 10, 40), CDRect(20, 0, 30, 40), CDRect(40, 0, 50, 40)}},
    };
    tagGRAVEKNIFEPARA vbit = graveprepartest::PointedTool();
    tagGRAVEKNIFEPARA flat = graveprepartest::PointedTool();
    flat.nType = 2;
    flat.dW1 = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGraveManager manager;
        tagGRAVEKNIFESTYLE style = graveprepartest::Style(6, 5);
        // The walls take 0.866 mm from each side at this depth, so a 10 mm bar keeps a floor about
        // 8.27 mm wide, with room for the 1 mm tool.
        style.depth = 1.5;
        style.secondStep = 0.3;
        CRingArray rings;
        for (const CDRect& bar : c.bars)
            rings.AddRectangle(CDPoint(bar.left, bar.top), CDPoint(bar.right, bar.bottom), 0.0);
        ASSERT_EQ(manager.PrepareGraveData(nullptr, rings, 1, style, vbit, flat, 0, 0.0, 1), 1);
        const auto records = graveprepartest::Records(manager, 1);
        ASSERT_EQ(records.size(), 2u);
        tagGRAVEDATA* pClear = records[0];
        // Region numbers go with the rings in a contour record, but with the paths in a hatch
        // record.
        ASSERT_EQ(pClear->RegionNumbers.GetSize(), pClear->Rings.GetRingNumbers());
        std::vector<int> ringsOfRegion(c.bars.size(), 0);
        for (int r = 0; r < pClear->Rings.GetRingNumbers(); ++r) {
            const int nRegion = pClear->RegionNumbers[r];
            // This has to stop the test on failure, because the number less 1 indexes both vectors
            // below.
            ASSERT_TRUE(nRegion >= 1 && nRegion <= static_cast<int>(c.bars.size())) << nRegion;
            CFigureArray ring;
            pClear->Rings.GetRing(ring, r);
            const CDRect box = ring.GetOutRect();
            const CDRect& bar = c.bars[static_cast<size_t>(nRegion - 1)];
            // Region n is the n-th bar from the left. A ring of the bar at 20 to 30 filed under
            // region 1 would have its right edge beyond 10 and fail.
            EXPECT_TRUE(box.left > bar.left && box.right < bar.right) << "ring " << r << " of region " << nRegion;
            ++ringsOfRegion[static_cast<size_t>(nRegion - 1)];
        }
        // The loop over the rings cannot notice a region that has none, so the counts are checked
        // separately.
        for (size_t i = 0; i < c.bars.size(); ++i)
            EXPECT_GT(ringsOfRegion[i], 0) << "the floor of bar " << i + 1 << " is not cleared";
    }
}
