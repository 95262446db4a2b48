// Drill rows: holes spaced along the inside of every row.
#include <geomstore/GraveResults.h>
#include <geomstore/GraveRingArray.h>

#include "GraveReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace graveholestest {

using namespace gravereference;

// A hole is two points with the same x and y, first at z = 0 and then at the depth, and has one
// mark of value 2. Hole k therefore starts at point 2 * k.
struct Holes {
    C3DDPointArray points;
    CWordArray marks;
};

// The holes' x positions per row height.
std::map<double, std::vector<double>> Rows(const Holes& h)
{
    std::map<double, std::vector<double>> rows;
    // Stepping by two takes one point per hole. Rounding the height to 1e-6 lets holes of one row
    // share a map key despite rounding noise.
    for (INT_PTR i = 0; i < h.points.GetSize(); i += 2)
        rows[std::round(h.points[i].y * 1e6) / 1e6].push_back(h.points[i].x);
    return rows;
}

TEST(GraveHolesTest, RowsOfASquare)
{
    struct Case {
        int mode;
        std::vector<double> evenRow;
        std::vector<double> oddRow;
    };
    // A row 10 long holds three whole pitches of 3, and the pitch is stretched to 10 / 3 to fill
    // it. No hole is put at the far end, x = 10. In mode 1 odd rows shift by half the asked pitch,
    // 1.5, not by half the stretched one.
    const double third = 10.0 / 3;
    const Case cases[] = {
        {0, {0, third, 2 * third}, {0, third, 2 * third}},
        {1, {0, third, 2 * third}, {1.5, 1.5 + third, 1.5 + 2 * third}},
    };
    for (const Case& c : cases) {
        CRingArray rings;
        AddRect(rings, 0, 0, 10, 10);
        CWordArray all;
        all.Add(0);
        Holes h;
        ASSERT_EQ(1, GetSetHoleResult(h.points, h.marks, rings, all, 3, 4, 2, 0, c.mode));
        // Row spacing 4 puts rows at 0, 4 and 8, with three holes in each.
        ASSERT_EQ(9, h.marks.GetSize());
        for (INT_PTR k = 0; k < h.marks.GetSize(); ++k) {
            EXPECT_EQ(2, h.marks[k]);
            EXPECT_EQ(h.points[2 * k].x, h.points[2 * k + 1].x);
            EXPECT_EQ(0, h.points[2 * k].z);
            EXPECT_EQ(2, h.points[2 * k + 1].z);
        }
        const std::map<double, std::vector<double>> rows = Rows(h);
        ASSERT_EQ(3u, rows.size());
        const std::vector<double>* expected[3] = {&c.evenRow, &c.oddRow, &c.evenRow};
        int r = 0;
        for (const auto& row : rows) {
            EXPECT_EQ(4.0 * r, row.first);
            ASSERT_EQ(expected[r]->size(), row.second.size());
            for (size_t i = 0; i < row.second.size(); ++i)
                EXPECT_NEAR((*expected[r])[i], row.second[i], 1e-9) << "mode " << c.mode << " row " << r;
            ++r;
        }
    }
}

TEST(GraveHolesTest, ShortSegmentsAndTurnedRows)
{
    // A strip 2 long: one hole in its middle; on an odd row of mode 1, none.
    CGraveRingArray strip;
    // Rows lie at 0 and 4. The width 2 is less than the pitch 3, so the hole goes to the middle, x
    // = 1. In mode 1 the row at 4 stays empty, which leaves one hole.
    AddRect(strip, 0, 0, 2, 5);
    Holes even, odd;
    strip.GetHolePoints(even.points, even.marks, 3, 4, 1, 0);
    EXPECT_EQ(2, even.marks.GetSize());
    EXPECT_EQ(1, even.points[0].x);
    strip.GetHolePoints(odd.points, odd.marks, 3, 4, 1, 1);
    EXPECT_EQ(1, odd.marks.GetSize());
    // A lone segment is drilled as well.
    CGraveRingArray dot;
    AddRect(dot, 0, 0, 1, 1);
    Holes one;
    dot.GetHolePoints(one.points, one.marks, 3, 4, 1, 0);
    EXPECT_EQ(1, one.marks.GetSize());
    // At 90 degrees the rows run along the page's y axis.
    CRingArray rings;
    AddRect(rings, 0, 0, 10, 10);
    CWordArray all;
    all.Add(0);
    Holes turned;
    GetSetHoleResult(turned.points, turned.marks, rings, all, 3, 4, 2, 90, 0);
    ASSERT_EQ(9, turned.marks.GetSize());
    std::map<double, int> columns;
    // The x values are keys without rounding here, so three columns come out only if the holes of
    // a row agree in x exactly after being turned back.
    for (INT_PTR i = 0; i < turned.points.GetSize(); i += 2)
        ++columns[turned.points[i].x];
    EXPECT_EQ(3u, columns.size());
    EXPECT_EQ(3, columns.begin()->second);
}

TEST(GraveHolesTest, HolesLieInsideAtThePitch)
{
    CRingArray rings;
    AddRect(rings, 0, 0, 40, 30);
    AddRect(rings, 5, 5, 15, 12);
    AddBezierCircle(rings, CDPoint(27, 17), 6, true);
    CWordArray all;
    for (int i = 0; i < rings.GetRingNumbers(); ++i)
        all.Add(static_cast<WORD>(i));
    const PolySet polys = outlinegeometry::FlattenAll(rings, 512);
    for (double angle : {0.0, 25.0}) {
        const double pitch = 1.7;
        const double rows = 1.3;
        Holes h;
        GetSetHoleResult(h.points, h.marks, rings, all, pitch, rows, 1.5, angle, 0);
        // The plate's area is about 1200 - 70 - 113 = 1017, and a hole takes at least 1.7 * 1.3 =
        // 2.21 of it, so some 460 holes is the upper estimate. The bound keeps the loops below
        // from passing on a nearly empty result.
        ASSERT_GT(h.marks.GetSize(), 300);
        const double a = angle * curvesamples::PI / 180;
        std::map<long, std::vector<double>> byRow;
        for (INT_PTR i = 0; i < h.points.GetSize(); i += 2) {
            const CDPoint p(h.points[i].x, h.points[i].y);
            // The first hole of a segment can lie right on the outline, as at x = 0 in the square,
            // so points on the boundary must count as inside.
            EXPECT_TRUE(IsInsideOrOn(polys, p, 1e-6)) << p.x << " " << p.y;
            const CDPoint t = Turn(p, a);
            // The key is the row height in thousandths of a row spacing. Neighbouring rows differ
            // by 1000, while rounding noise within a row disappears.
            byRow[std::lround(t.y / rows * 1000)].push_back(t.x);
        }
        // Within a row, holes of one segment are at least a pitch and less
        // than two pitches apart; a larger gap crosses a hole of the plate.
        for (auto& row : byRow) {
            std::sort(row.second.begin(), row.second.end());
            for (size_t i = 1; i < row.second.size(); ++i) {
                const double gap = row.second[i] - row.second[i - 1];
                EXPECT_GE(gap, pitch - 1e-9);
                if (gap >= 2 * pitch) {
                    const double y = row.first * rows / 1000;
                    // The middle of the gap is found in the turned frame, where rows are
                    // horizontal, and turned back by -a because polys is in page coordinates.
                    const CDPoint mid = Turn(CDPoint((row.second[i] + row.second[i - 1]) / 2, y), -a);
                    EXPECT_FALSE(IsInsideEvenOdd(polys, mid)) << "gap " << gap;
                }
            }
        }
    }
}

TEST(GraveHolesTest, PitchesThatWouldNeverEndAreRefused)
{
    CRingArray rings;
    AddRect(rings, 0, 0, 10, 10);
    CWordArray all;
    all.Add(0);
    const double bad[] = {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()};
    for (double value : bad) {
        Holes h;
        // Each bad value is tried first as the pitch along the row and then as the row spacing,
        // with the other one valid, so each has to be checked by itself.
        EXPECT_EQ(0, GetSetHoleResult(h.points, h.marks, rings, all, value, 1, 1, 0, 0));
        EXPECT_EQ(0, GetSetHoleResult(h.points, h.marks, rings, all, 1, value, 1, 0, 0));
        EXPECT_EQ(0, h.points.GetSize());
    }
}

} // namespace graveholestest
