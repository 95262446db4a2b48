/*
 * Checks the tool paths CGraveManager makes for drilled holes: one hole, holes along a contour,
 * holes filling rings as a matrix, and rows of two-point plunges. The calls append to three lists:
 * points in one flat run, a point count per path, and a region number per path, so a path's start
 * is the sum of the counts before it. Contour and matrix holes take numbers from a running
 * counter, while the other two calls file everything under the number given. Refused input must
 * return 0 and append no points.
 */
#include <itempool/GraveManager.h>

#include "GravePathLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace gravedrilltest {

typedef gravepathlists::PathLists Lists;

// The first point of every path: the hole's centre.
std::vector<CDPoint> Centres(const Lists& r)
{
    std::vector<CDPoint> centres;
    // Running sum of the counts: with counts 3 and 2 the centres are read at indices 0 and 3, and
    // the sum ends at 5, which must be the number of points.
    INT_PTR at = 0;
    for (INT_PTR k = 0; k < r.counts.GetSize(); ++k) {
        centres.push_back(CDPoint(r.points[at].x, r.points[at].y));
        at += r.counts[k];
    }
    EXPECT_EQ(at, r.points.GetSize());
    return centres;
}

void ExpectCentres(const std::vector<CDPoint>& got, const std::vector<CDPoint>& expected)
{
    // A fatal failure returns from this helper only, before the shorter list is indexed past its
    // end; the calling test carries on. Holes are compared by index, so their order matters too.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-6) << "hole " << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-6) << "hole " << i;
    }
}

// Joins n points with n - 1 line figures, so a run is closed only when its first point is repeated
// at the end. The i + 1 test keeps an empty list from wrapping below zero.
void Polyline(CFigureArray& run, const std::vector<CDPoint>& pts)
{
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        tagFIGURE fig{};
        fig.nType = FIGURE_LINE;
        fig.p0 = pts[i];
        fig.p3 = pts[i + 1];
        run.Add(fig);
    }
}

// What placement selects depends on the call. Along a contour 0 places by count, 1 by spacing and
// 2 on the nodes; in a matrix 0 centres the holes in each row and 1 uses a staggered grid.
tagGRAVEKNIFESTYLE DrillStyle(int placement, double spacing, int count, int endHole)
{
    tagGRAVEKNIFESTYLE style{};
    style.depth = 2.0;
    style.thirdMode = placement;
    style.secondStep = spacing;
    style.extraOption = count;
    style.inlay = endHole;
    return style;
}

long RoundedRadius(const C3DDPoint& p, const CDPoint& centre)
{
    return std::lround(std::hypot(p.x - centre.x, p.y - centre.y) * 1000);
}

} // namespace gravedrilltest

TEST(GraveDrillTest, HoleTemplateWidensByTheFlatWidth)
{
    using namespace gravedrilltest;
    CGraveManager manager;
    CDPoint centre(10, 20);

    Lists plunge;
    // The hole radius 1.5 is below the tool radius 1.6, so one plunge at the centre is the whole
    // path. The step of 0.0 is accepted here because no circle has to be stepped out to.
    ASSERT_EQ(manager.GetDrillPoint(plunge.points, plunge.counts, plunge.regions, 3, centre, 1.5, 1.6, 0.0, 2.0), 1);
    ASSERT_EQ(plunge.points.GetSize(), 1);
    EXPECT_EQ(plunge.points[0], C3DDPoint(10, 20, 2.0));
    EXPECT_EQ(plunge.counts[0], 1);
    EXPECT_EQ(plunge.regions[0], 3);

    Lists wide;
    ASSERT_EQ(manager.GetDrillPoint(wide.points, wide.counts, wide.regions, 4, centre, 5.0, 1.0, 1.5, 2.0), 1);
    ASSERT_EQ(wide.counts.GetSize(), 1);
    EXPECT_EQ(wide.counts[0], wide.points.GetSize());
    EXPECT_EQ(wide.points[0], C3DDPoint(10, 20, 2.0));
    std::set<long> radii;
    for (INT_PTR i = 1; i < wide.points.GetSize(); ++i) {
        EXPECT_EQ(wide.points[i].z, 2.0);
        radii.insert(RoundedRadius(wide.points[i], centre));
    }
    // Circles grow by the step 1.5 up to hole radius minus tool radius, 5 - 1 = 4. The third would
    // be at 4.5 and is held at 4, giving 1.5, 3 and 4.
    EXPECT_EQ(radii, (std::set<long>{1500, 3000, 4000}));

    for (double R : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Lists refused;
        EXPECT_EQ(manager.GetDrillPoint(refused.points, refused.counts, refused.regions, 1, centre, R, 1.0, 1.5, 2.0),
                  0);
        EXPECT_EQ(refused.points.GetSize(), 0);
    }
    for (double c : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        Lists refused;
        EXPECT_EQ(manager.GetDrillPoint(refused.points, refused.counts, refused.regions, 1, centre, 5.0, 1.0, c, 2.0),
                  0);
        // Sizes cannot be negative, so a zero sum proves that all three lists stayed empty.
        EXPECT_EQ(refused.points.GetSize() + refused.counts.GetSize() + refused.regions.GetSize(), 0);
    }
}

// A wide hole cut by a thin tool has more points than one path count holds:
// it is cut into pieces that meet, all in the hole's region.
TEST(GraveDrillTest, LongHolesAreCutIntoPiecesThatMeet)
{
    using namespace gravedrilltest;
    CGraveManager manager;
    CDPoint centre(0, 0);
    Lists r;
    ASSERT_EQ(manager.GetDrillPoint(r.points, r.counts, r.regions, 6, centre, 60.0, 0.05, 0.1, 1.0), 1);
    // With a single piece the joint check below would have nothing to compare.
    ASSERT_GT(r.counts.GetSize(), 1);
    ASSERT_EQ(r.regions.GetSize(), r.counts.GetSize());
    INT_PTR at = 0;
    for (INT_PTR k = 0; k < r.counts.GetSize(); ++k) {
        EXPECT_LE(r.counts[k], 32000);
        EXPECT_EQ(r.regions[k], 6);
        if (k > 0) {
            // The joint point is stored twice, as the last of one piece and the first of the next,
            // so the tool path has no gap. The first piece has no predecessor, hence the k > 0
            // guard.
            EXPECT_EQ(r.points[at], r.points[at - 1]) << "piece " << k << " starts where the last one ended";
        }
        at += r.counts[k];
    }
    EXPECT_EQ(at, r.points.GetSize());
    // The last point lies on the outermost circle: 60 - 0.05 = 59.95, or 59950 thousandths.
    EXPECT_EQ(RoundedRadius(r.points[at - 1], centre), 59950);
}

TEST(GraveDrillTest, HolesAlongContours)
{
    using namespace gravedrilltest;
    // The perimeter is 100, so four holes on the closed run lie 25 apart, on the corners. On the
    // open line of 100 the same count puts a hole at both ends and leaves three gaps of 100/3.
    const std::vector<CDPoint> square = {{0, 0}, {25, 0}, {25, 25}, {0, 25}, {0, 0}};
    const std::vector<CDPoint> line100 = {{0, 0}, {100, 0}};
    const std::vector<CDPoint> line10 = {{0, 0}, {10, 0}};
    // An exact multiple of the spacing 3: the hole at 9 appears only when the end hole is asked
    // for, and then once. On the line of 10 the hole at 9 is there either way and the end hole
    // adds one at 10.
    const std::vector<CDPoint> line9 = {{0, 0}, {9, 0}};
    // The perimeter is 12, so spacing 5 reaches (3, 2) after 5 and (0, 2) after 10. Asking for an
    // end hole adds none here, as the end of a closed run is its start.
    const std::vector<CDPoint> small = {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}};
    const std::vector<CDPoint> bent = {{0, 0}, {4, 0}, {4, 4}, {8, 4}};
    struct {
        const char* name;
        // A reference, so the vectors above must outlive the table.
        const std::vector<CDPoint>& run;
        tagGRAVEKNIFESTYLE style;
        std::vector<CDPoint> holes;
    } cases[] = {
        {"closed by count", square, DrillStyle(0, 0, 4, 1), {{0, 0}, {25, 0}, {25, 25}, {0, 25}}},
        {"open by count", line100, DrillStyle(0, 0, 4, 1), {{0, 0}, {100.0 / 3, 0}, {200.0 / 3, 0}, {100, 0}}},
        {"count below one", line100, DrillStyle(0, 0, 0, 0), {{0, 0}, {100, 0}}},
        {"spacing", line10, DrillStyle(1, 3, 0, 0), {{0, 0}, {3, 0}, {6, 0}, {9, 0}}},
        {"spacing, end hole", line10, DrillStyle(1, 3, 0, 1), {{0, 0}, {3, 0}, {6, 0}, {9, 0}, {10, 0}}},
        {"whole spacings", line9, DrillStyle(1, 3, 0, 0), {{0, 0}, {3, 0}, {6, 0}}},
        {"whole spacings, end hole", line9, DrillStyle(1, 3, 0, 1), {{0, 0}, {3, 0}, {6, 0}, {9, 0}}},
        {"closed spacing, end hole", small, DrillStyle(1, 5, 0, 1), {{0, 0}, {3, 2}, {0, 2}}},
        {"nodes of an open run", bent, DrillStyle(2, 0, 0, 0), {{0, 0}, {4, 0}, {4, 4}, {8, 4}}},
        {"nodes of a closed run", small, DrillStyle(2, 0, 0, 1), {{0, 0}, {3, 0}, {3, 3}, {0, 3}}},
    };
    CGraveManager manager;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lists r;
        // Starting at 10 shows that numbering continues from the caller's value: the first hole
        // gets 11, and the counter ends on the last number used.
        int counter = 10;
        CFigureArray run;
        Polyline(run, c.run);
        ASSERT_EQ(manager.GetDrillContour(r.points, r.counts, r.regions, counter, run, c.style, 0.5, 1.0, 0.5, 2.0),
                  1);
        ExpectCentres(Centres(r), c.holes);
        EXPECT_EQ(counter, 10 + static_cast<int>(c.holes.size()));
        for (INT_PTR k = 0; k < r.regions.GetSize(); ++k)
            EXPECT_EQ(r.regions[k], 11 + k);
    }
    Lists refused;
    int counter = 0;
    CFigureArray run;
    Polyline(run, line10);
    // A spacing of zero cannot advance along the run, so the call must refuse it and leave the
    // counter alone.
    tagGRAVEKNIFESTYLE noSpacing = DrillStyle(1, 0, 0, 0);
    EXPECT_EQ(manager.GetDrillContour(refused.points, refused.counts, refused.regions, counter, run, noSpacing, 0.5,
                                      1.0, 0.5, 2.0),
              0);
    EXPECT_EQ(refused.points.GetSize(), 0);
    EXPECT_EQ(counter, 0);
}

TEST(GraveDrillTest, MatrixOfHoles)
{
    using namespace gravedrilltest;
    CGraveManager manager;

    // Centred in each row's inside, every hole a copy of the template.
    CRingArray bar;
    bar.AddRectangle(CDPoint(0, 0), CDPoint(10, 4), 0.0);
    tagGRAVEKNIFESTYLE centred = DrillStyle(0, 1.0, 0, 0);
    centred.thirdStep = 3.0;
    centred.mainStep = 1.0;
    Lists r;
    int counter = 20;
    ASSERT_EQ(manager.GetDrillMatrix(r.points, r.counts, bar, r.regions, counter, centred, 0.4, 0.5, 0.0), 1);
    Lists one;
    CDPoint origin(0, 0);
    // The template is made at the origin, so its points serve directly as offsets from each hole's
    // centre. Its radius and depth repeat the style's mainStep 1.0 and depth 2.0.
    manager.GetDrillPoint(one.points, one.counts, one.regions, 1, origin, 1.0, 0.4, 0.5, 2.0);
    // A template of one point would make the shape comparison below trivial.
    ASSERT_GT(one.points.GetSize(), 1);
    std::map<long, std::vector<double>> rows;
    INT_PTR at = 0;
    for (INT_PTR k = 0; k < r.counts.GetSize(); ++k) {
        ASSERT_EQ(r.counts[k], one.points.GetSize());
        EXPECT_EQ(r.regions[k], 21 + k);
        const C3DDPoint c = r.points[at];
        for (INT_PTR i = 0; i < one.points.GetSize(); ++i) {
            EXPECT_NEAR(r.points[at + i].x, c.x + one.points[i].x, 1e-9);
            EXPECT_NEAR(r.points[at + i].y, c.y + one.points[i].y, 1e-9);
            EXPECT_EQ(r.points[at + i].z, 2.0);
        }
        // Keyed by y in thousandths, so rounding noise does not split a row. The x values keep the
        // order in which the holes were made, which the checks below expect to run left to right.
        rows[std::lround(c.y * 1000)].push_back(c.x);
        at += r.counts[k];
    }
    EXPECT_EQ(counter, 20 + static_cast<int>(r.counts.GetSize()));
    ASSERT_GE(rows.size(), 3u);
    for (auto& row : rows) {
        // Pitch 3 fits three gaps in the width of 10. The 1 left over is shared by both ends, so
        // the holes sit at 0.5, 3.5, 6.5 and 9.5.
        ASSERT_EQ(row.second.size(), 4u) << "row " << row.first;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(row.second[k], 0.5 + 3 * k, 1e-9);
    }

    // On a staggered grid over the whole frame, kept where they fall inside a
    // row (0.000005 beside an interval still counts).
    CRingArray pair;
    pair.AddRectangle(CDPoint(0, 0), CDPoint(3.999995, 4), 0.0);
    pair.AddRectangle(CDPoint(6, 0), CDPoint(10, 4), 0.0);
    tagGRAVEKNIFESTYLE grid = DrillStyle(1, 1.0, 1, 0);
    grid.thirdStep = 2.0;
    grid.mainStep = 0.3;
    Lists g;
    counter = 0;
    ASSERT_EQ(manager.GetDrillMatrix(g.points, g.counts, pair, g.regions, counter, grid, 0.4, 0.5, 0.0), 1);
    std::map<long, std::vector<double>> gridRows;
    for (const CDPoint& c : Centres(g))
        gridRows[std::lround(c.y)].push_back(c.x);
    ASSERT_GE(gridRows.size(), 3u);
    for (auto& row : gridRows) {
        // Odd rows are shifted by half the pitch of 2. Their hole at 5 falls in the gap between
        // the rectangles and is dropped, while the even rows' hole at 4 is kept although the first
        // rectangle ends at 3.999995.
        const std::vector<double> expected =
            row.first % 2 == 0 ? std::vector<double>{0, 2, 4, 6, 8, 10} : std::vector<double>{1, 3, 7, 9};
        ASSERT_EQ(row.second.size(), expected.size()) << "row " << row.first;
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(row.second[k], expected[k], 1e-9) << "row " << row.first;
    }

    for (double pitch : {0.0, -2.0}) {
        // Copying the accepted style leaves the pitch as the only cause for refusal.
        tagGRAVEKNIFESTYLE refused = grid;
        refused.thirdStep = pitch;
        Lists none;
        EXPECT_EQ(manager.GetDrillMatrix(none.points, none.counts, pair, none.regions, counter, refused, 0.4, 0.5, 0),
                  0);
        EXPECT_EQ(none.points.GetSize(), 0);
    }
}

TEST(GraveDrillTest, RowsOfHolesInEveryRegion)
{
    using namespace gravedrilltest;
    CGraveManager manager;
    CRingArray rings;
    rings.AddRectangle(CDPoint(0, 0), CDPoint(10, 10), 0.0);
    rings.AddRectangle(CDPoint(20, 0), CDPoint(40, 20), 0.0);
    // Lies inside the second square and so cuts a hole in it, leaving a band 5 wide.
    rings.AddRectangle(CDPoint(25, 5), CDPoint(35, 15), 0.0);
    Lists r;
    // One path from before the call, to show that results are appended behind it.
    r.regions.Add(1);
    r.counts.Add(1);
    r.points.Add(C3DDPoint(0, 0, 0));
    ASSERT_EQ(manager.GetSetHoleResult(r.points, r.counts, rings, r.regions, 7, 2.0, 2.0, 1.5, 0.0, 0), 1);
    ASSERT_EQ(r.regions.GetSize(), r.counts.GetSize());
    ASSERT_GT(r.counts.GetSize(), 20);
    bool bFirstSquare = false;
    bool bBand = false;
    for (INT_PTR k = 1; k < r.counts.GetSize(); ++k) {
        EXPECT_EQ(r.regions[k], 7);
        ASSERT_EQ(r.counts[k], 2);
        // The earlier path takes one point and each new one two, so path k owns points 2k - 1 and
        // 2k: 1 and 2 for the first new path.
        const C3DDPoint& top = r.points[2 * k - 1];
        const C3DDPoint& bottom = r.points[2 * k];
        EXPECT_EQ(top.z, 0.0);
        EXPECT_EQ(bottom.z, 1.5);
        const bool bInSquare = top.x > -1e-6 && top.x < 10 + 1e-6 && top.y > -1e-6 && top.y < 10 + 1e-6;
        // The tolerance shrinks the hole here but grows the outer squares, so a point on any
        // boundary counts as inside the region.
        const bool bInHole = top.x > 25 + 1e-6 && top.x < 35 - 1e-6 && top.y > 5 + 1e-6 && top.y < 15 - 1e-6;
        const bool bInBig = top.x > 20 - 1e-6 && top.x < 40 + 1e-6 && top.y > -1e-6 && top.y < 20 + 1e-6;
        EXPECT_TRUE(bInSquare || (bInBig && !bInHole)) << top.x << ", " << top.y;
        bFirstSquare = bFirstSquare || bInSquare;
        bBand = bBand || bInBig;
    }
    // Without this, filling only one of the two regions would still pass the checks in the loop.
    EXPECT_TRUE(bFirstSquare && bBand);

    Lists refused;
    EXPECT_EQ(manager.GetSetHoleResult(refused.points, refused.counts, rings, refused.regions, 7, 0.0, 2.0, 1.5, 0, 0),
              0);
    EXPECT_EQ(manager.GetSetHoleResult(refused.points, refused.counts, rings, refused.regions, 7, 2.0, -1, 1.5, 0, 0),
              0);
    EXPECT_EQ(refused.points.GetSize() + refused.counts.GetSize() + refused.regions.GetSize(), 0);
}
