/*
 * Runs laser hatching over a small set of shapes and checks the resulting point lists, from the
 * bare line generator up to the records filed in the manager. A result is three lists that belong
 * together: all points end to end, the number of points in each path, and one region number per
 * path, so a reader steps through the points by the counts. Strokes and Directions reduce these
 * lists to sets that ignore cutting order, which lets different path kinds be compared. The later
 * tests cover fills made from a hatch style and page sweeps for raised and sunken elements.
 */
#include <itempool/GraveManager.h>

#include <testkit/ProgressWindow.h>

#include "GravePathLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

namespace gravelaserresulttest {

using gravepathlists::AddSquare;
typedef gravepathlists::PathLists Lists;

// Three squares side by side, a square O and a thin bar.
void Shapes(CRingArray& rings)
{
    AddSquare(rings, 0, 0, 6);
    AddSquare(rings, 10, 2, 6);
    AddSquare(rings, 20, 0, 6);
    AddSquare(rings, 0, 10, 12);
    AddSquare(rings, 3, 13, 6);
    rings.AddRectangle(CDPoint(16, 10), CDPoint(17.5, 22), 0.0);
}

long Rounded(double v)
{
    // Whole ten-thousandths can be compared exactly as set keys, where raw doubles from different
    // path kinds could differ in the last bits.
    return std::lround(v * 1e4);
}

// The level strokes of every path (height, left and right end, rounded), and
// the idle travel between paths.
std::set<std::tuple<long, long, long>> Strokes(const Lists& r, INT_PTR from, double& travel)
{
    std::set<std::tuple<long, long, long>> strokes;
    travel = 0;
    INT_PTR at = from;
    for (INT_PTR k = 0; k < r.counts.GetSize(); ++k) {
        // Idle travel is the straight jump from the last point of one path, at - 1, to the first
        // point of the next, so the first path adds none.
        if (k > 0)
            travel += std::hypot(r.points[at].x - r.points[at - 1].x, r.points[at].y - r.points[at - 1].y);
        // The bound keeps both ends inside path k; without it the jump to the next path could be
        // taken for a stroke.
        for (INT_PTR i = at; i + 1 < at + r.counts[k]; ++i) {
            const C3DDPoint& p = r.points[i];
            const C3DDPoint& q = r.points[i + 1];
            // Only level segments with some length count. Sorting the two ends by x makes a stroke
            // cut right to left equal to the same one cut left to right.
            if (std::fabs(p.y - q.y) < 1e-9 && std::fabs(p.x - q.x) > 1e-9)
                strokes.insert({Rounded(p.y), Rounded(std::min(p.x, q.x)), Rounded(std::max(p.x, q.x))});
        }
        at += r.counts[k];
    }
    // Every point must belong to a path: the counts have to lead exactly to the end of the list.
    EXPECT_EQ(at, r.points.GetSize());
    return strokes;
}

void ExpectLaserLists(const Lists& r)
{
    ASSERT_EQ(r.regions.GetSize(), r.counts.GetSize());
    for (INT_PTR k = 0; k < r.regions.GetSize(); ++k)
        EXPECT_EQ(r.regions[k], 1);
    for (INT_PTR i = 0; i < r.points.GetSize(); ++i)
        EXPECT_EQ(r.points[i].z, 0.0);
}

// The direction of every segment of the points from..to, in degrees from 0 to 180.
std::set<long> Directions(const CGravePointArray& points, INT_PTR from, INT_PTR to)
{
    std::set<long> directions;
    // Steps by two because it expects paths of two points each, which leaves out the jump between
    // one stroke and the next.
    for (INT_PTR i = from; i + 1 < to; i += 2) {
        double a = std::atan2(points[i + 1].y - points[i].y, points[i + 1].x - points[i].x) * 180 / std::acos(-1.0);
        // atan2 gives -180 to 180, but which way a stroke runs does not matter here: -60 becomes
        // 120, and a leftward 180 folds to 0.
        if (a < -1e-6)
            a += 180;
        directions.insert(std::lround(a >= 180 - 1e-6 ? a - 180 : a));
    }
    return directions;
}

tagGRAVEKNIFESTYLE LaserStyle(int female, int compensation, double spacing, double width)
{
    tagGRAVEKNIFESTYLE style{};
    const int power = 77;
    // The bytes of an int occupy the start of the double depth, so the field must not be read as a
    // number; the page sweep test copies the int back out of dTotalDepth the same way.
    memcpy(&style.depth, &power, sizeof(power));
    style.kind = 2;
    style.female = female;
    style.toolCompensation = compensation;
    style.mainMode = 0;
    style.mainStep = spacing;
    style.extraValue = width;
    style.thirdMode = 0;
    return style;
}

tagCHATCHSTYLE Hatch(int kind, double spacing, double angle, double offset)
{
    tagCHATCHSTYLE hatch{};
    hatch.bEnabled = 1;
    hatch.nFillKind = kind;
    hatch.dSpacing = spacing;
    hatch.dAngle = angle;
    hatch.dCompensation = offset;
    return hatch;
}

} // namespace gravelaserresulttest

TEST(GraveLaserResultTest, PathKindsCoverTheSameStrokes)
{
    using namespace gravelaserresulttest;
    CGraveManager manager;
    CRingArray rings;
    Shapes(rings);
    Lists plain;
    ASSERT_EQ(manager.GetLaser2DResult(nullptr, plain.points, plain.counts, rings, plain.regions, 0, 0, 2.0, 0.5), 1);
    ExpectLaserLists(plain);
    double plainTravel = 0;
    const auto strokes = Strokes(plain, 0, plainTravel);
    // Keeps the comparisons below from passing on empty or nearly empty sets.
    ASSERT_GT(strokes.size(), 50u);
    for (INT_PTR k = 0; k < plain.counts.GetSize(); ++k) {
        ASSERT_EQ(plain.counts[k], 2);
        EXPECT_LT(plain.points[2 * k].x, plain.points[2 * k + 1].x) << "kind 0 cuts left to right";
    }

    Lists alternating;
    manager.GetLaser2DResult(nullptr, alternating.points, alternating.counts, rings, alternating.regions, 0, 1, 2.0,
                             0.5);
    double alternatingTravel = 0;
    EXPECT_EQ(Strokes(alternating, 0, alternatingTravel), strokes);
    EXPECT_LT(alternatingTravel, plainTravel);

    Lists blocks;
    manager.GetLaser2DResult(nullptr, blocks.points, blocks.counts, rings, blocks.regions, 25, 2, 2.0, 0.5);
    ExpectLaserLists(blocks);
    double blockTravel = 0;
    EXPECT_EQ(Strokes(blocks, 0, blockTravel), strokes) << "mode 25 hatches at 0 degrees";
    EXPECT_LT(blockTravel, alternatingTravel);

    Lists narrow;
    manager.GetLaser2DResult(nullptr, narrow.points, narrow.counts, rings, narrow.regions, 0, 3, 2.0, 0.5);
    ExpectLaserLists(narrow);
    double narrowTravel = 0;
    const auto narrowStrokes = Strokes(narrow, 0, narrowTravel);
    EXPECT_GT(narrowStrokes.size(), 0u);
    EXPECT_LT(narrowStrokes.size(), strokes.size());
    // Kind 3 may leave strokes out but not add or shorten one. std::includes needs both ranges
    // sorted, which a std::set provides.
    EXPECT_TRUE(std::includes(strokes.begin(), strokes.end(), narrowStrokes.begin(), narrowStrokes.end()));

    Lists upright;
    manager.GetLaser2DResult(nullptr, upright.points, upright.counts, rings, upright.regions, 1, 0, 2.0, 0.5);
    EXPECT_EQ(Directions(upright.points, 0, upright.points.GetSize()), std::set<long>{90});

    Lists none;
    // A point already in the list shows that kind 4 reports success yet neither adds nor clears
    // anything.
    none.points.Add(C3DDPoint(1, 2, 3));
    EXPECT_EQ(manager.GetLaser2DResult(nullptr, none.points, none.counts, rings, none.regions, 0, 4, 2.0, 0.5), 1);
    EXPECT_EQ(none.points.GetSize(), 1);
    EXPECT_EQ(none.counts.GetSize(), 0);
}

TEST(GraveLaserResultTest, ProgressOfAddingAndRefusedSpacings)
{
    using namespace gravelaserresulttest;
    CGraveManager manager;
    CRingArray rings;
    for (int i = 0; i < 4; ++i)
        AddSquare(rings, 10.0 * i, 0, 5);
    testkit::ProgressWindow window(0);
    Lists r;
    manager.GetLaser2DResult(window.Wnd(), r.points, r.counts, rings, r.regions, 0, 0, 1.0, 0.5);
    ASSERT_GE(window.Percents().size(), 4u);
    EXPECT_EQ(std::vector<int>(window.Percents().begin(), window.Percents().begin() + 4),
              (std::vector<int>{25, 50, 75, 0}));
    EXPECT_GT(r.counts.GetSize(), 0) << "a cancel answer does not stop the laser lines";

    // NaN is tried besides zero and a negative value because every ordered comparison with it is
    // false, so a plain test for spacing <= 0 would let it through.
    for (double spacing : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        testkit::ProgressWindow quiet;
        Lists refused;
        EXPECT_EQ(manager.GetLaser2DResult(quiet.Wnd(), refused.points, refused.counts, rings, refused.regions, 0, 0,
                                           1.0, spacing),
                  0);
        EXPECT_EQ(refused.points.GetSize() + refused.counts.GetSize() + refused.regions.GetSize(), 0);
        EXPECT_TRUE(quiet.Percents().empty());
    }
}

TEST(GraveLaserResultTest, PartFillFollowsTheColoursHatchStyle)
{
    using namespace gravelaserresulttest;
    CGraveManager manager;
    tagGRAVEKNIFESTYLE style = LaserStyle(1, 0, 0.5, 0.2);
    CRingArray square;
    AddSquare(square, 0, 0, 10);

    tagGRAVEDATA cross;
    cross.nMode = 7;
    tagCHATCHSTYLE crossHatch = Hatch(3, 0.5, 30.0, 0.0);
    const int nPaths = manager.PrepareLaserPartFill(nullptr, &cross, square, style, crossHatch);
    EXPECT_EQ(cross.nMode, 0);
    ASSERT_EQ(nPaths, cross.PathCounts.GetSize());
    INT_PTR nFirst = 0;
    // Walks over the leading strokes at 30 degrees; the rest must then all lie at 120, so the two
    // directions of a cross hatch are not mixed. The bound is tested first, as Directions reads
    // the pair at nFirst.
    while (nFirst < cross.PathPoints.GetSize() && Directions(cross.PathPoints, nFirst, nFirst + 2) == std::set<long>{30})
        nFirst += 2;
    ASSERT_GT(nFirst, 20);
    EXPECT_EQ(Directions(cross.PathPoints, nFirst, cross.PathPoints.GetSize()), std::set<long>{120});
    EXPECT_GT(cross.PathPoints.GetSize() - nFirst, 20);

    // A quarter turn back is exact: every end lies on the spacing grid.
    tagGRAVEDATA upright;
    // The cosine of a right angle comes out near 6e-17 in doubles, not 0, so ends turned back
    // through it could miss the grid and fail the exact checks below.
    tagCHATCHSTYLE quarter = Hatch(2, 0.5, 90.0, 0.0);
    manager.PrepareLaserPartFill(nullptr, &upright, square, style, quarter);
    ASSERT_GT(upright.PathPoints.GetSize(), 0);
    for (INT_PTR i = 0; i < upright.PathPoints.GetSize(); ++i) {
        EXPECT_EQ(std::fmod(upright.PathPoints[i].x, 0.5), 0.0) << upright.PathPoints[i].x;
        EXPECT_EQ(std::fmod(upright.PathPoints[i].y, 0.5), 0.0) << upright.PathPoints[i].y;
    }
    EXPECT_EQ(Directions(upright.PathPoints, 0, upright.PathPoints.GetSize()), std::set<long>{90});

    // An offset hatches the rings shrunk by half of it on every side.
    for (double offset : {0.00001, 2.0}) {
        tagGRAVEDATA inset;
        tagCHATCHSTYLE lines = Hatch(2, 0.5, 0.0, offset);
        manager.PrepareLaserPartFill(nullptr, &inset, square, style, lines);
        ASSERT_GT(inset.PathPoints.GetSize(), 0);
        const CDRect extent = GetOutRect(&inset);
        // An offset of 0.00001 counts as none: half of it, 5e-6, would already break the 1e-6
        // tolerance. With 2.0 the lines must span 1 to 9.
        const double margin = offset > 0.00001 ? offset / 2 : 0.0;
        EXPECT_NEAR(extent.left, margin, 1e-6) << offset;
        EXPECT_NEAR(extent.right, 10 - margin, 1e-6) << offset;
    }

    tagGRAVEDATA contour;
    contour.RegionNumbers.Add(5);
    tagCHATCHSTYLE contourFill = Hatch(1, 1.0, 0.0, 0.0);
    // A contour fill yields rings instead of paths, so it returns 0 and sets mode 5, whereas a
    // refused spacing returns -1.
    EXPECT_EQ(manager.PrepareLaserPartFill(nullptr, &contour, square, style, contourFill), 0);
    EXPECT_EQ(contour.nMode, 5);
    EXPECT_EQ(contour.PathPoints.GetSize(), 0);
    ASSERT_GT(contour.Rings.GetRingNumbers(), 0);
    // The 5 put in beforehand stays in front: region numbers are appended, one for each new ring.
    ASSERT_EQ(contour.RegionNumbers.GetSize(), contour.Rings.GetRingNumbers() + 1);
    EXPECT_EQ(contour.RegionNumbers[0], 5);
    EXPECT_EQ(contour.RegionNumbers[1], 1);

    tagGRAVEDATA refused;
    tagCHATCHSTYLE noSpacing = Hatch(2, 0.0, 0.0, 0.0);
    EXPECT_EQ(manager.PrepareLaserPartFill(nullptr, &refused, square, style, noSpacing), -1);
    EXPECT_EQ(refused.PathPoints.GetSize() + refused.PathCounts.GetSize(), 0);
}

TEST(GraveLaserResultTest, PageSweepFilesOneRecordOnTheSharedLaserTool)
{
    using namespace gravelaserresulttest;
    CGraveManager manager;
    CDRect page(-5, -5, 35, 30);

    CRingArray raisedRings;
    Shapes(raisedRings);
    tagGRAVEKNIFESTYLE raised = LaserStyle(0, 0, 0.5, 0.2);
    EXPECT_EQ(manager.PrepareLaserSwapData(nullptr, raisedRings, 3, raised, page), 1);
    ASSERT_EQ(raisedRings.GetRingNumbers(), 7) << "the sweep rectangle stays with the caller's rings";
    CFigureArray last;
    raisedRings.GetRing(last, 6);
    EXPECT_EQ(last.GetAt(0).p0, CDPoint(-5, -5));

    CRingArray sunkenRings;
    Shapes(sunkenRings);
    tagGRAVEKNIFESTYLE sunken = LaserStyle(1, 1, 0.5, 0.2);
    EXPECT_EQ(manager.PrepareLaserSwapData(nullptr, sunkenRings, 4, sunken, page), 1);
    EXPECT_EQ(sunkenRings.GetRingNumbers(), 6);

    ASSERT_EQ(manager.GetKnifeCount(), 1);
    tagGRAVEKNIFEPARA tool;
    manager.GetKnifePara(tool, 0);
    // Both sweeps use one tool of width 0, so the second raises its use count instead of adding a
    // knife.
    EXPECT_EQ(tool.nUseCount, 2);
    EXPECT_EQ(tool.nType, 0);
    EXPECT_EQ(tool.dW1, 0.0);

    for (int element : {3, 4}) {
        CObArray records;
        ASSERT_EQ(manager.GetGraveData(element, records), 1);
        ASSERT_EQ(records.GetSize(), 1);
        tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[0]);
        EXPECT_EQ(pData->nKind, 2);
        EXPECT_EQ(pData->nKnife, 0);
        int power = 0;
        memcpy(&power, &pData->dTotalDepth, sizeof(power));
        EXPECT_EQ(power, 77);
        Lists r;
        r.points.Copy(pData->PathPoints);
        r.counts.Copy(pData->PathCounts);
        r.regions.Copy(pData->RegionNumbers);
        ExpectLaserLists(r);
        ASSERT_GT(r.points.GetSize(), 100);
        // Raised: the material around the shapes goes, reaching the page's
        // edge; sunken with compensation: the shapes, kept off their outlines.
        const CDRect extent = GetOutRect(pData);
        if (element == 3) {
            EXPECT_NEAR(extent.left, -5, 1e-6);
            EXPECT_NEAR(extent.right, 35, 1e-6);
        } else {
            // Half the spacing plus the style's width, halved again: (0.25 + 0.2) / 2 = 0.225. The
            // lines must therefore run from 0.225 to 25.775 across shapes that end at 26.
            const double margin = (0.5 / 2 + 0.2) / 2;
            EXPECT_NEAR(extent.left, margin, 1e-6);
            EXPECT_NEAR(extent.right, 26 - margin, 1e-6);
        }
    }

    CRingArray refusedRings;
    Shapes(refusedRings);
    tagGRAVEKNIFESTYLE noSpacing = LaserStyle(0, 0, 0.0, 0.2);
    // The raised sweep above gained the page rectangle as a seventh ring; with a spacing of 0 the
    // rings stay at six and no record is filed.
    EXPECT_EQ(manager.PrepareLaserSwapData(nullptr, refusedRings, 5, noSpacing, page), 0);
    EXPECT_EQ(refusedRings.GetRingNumbers(), 6);
    EXPECT_EQ(manager.IsGraveHasData(5), 0);
}
