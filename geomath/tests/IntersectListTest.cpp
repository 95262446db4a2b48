/*
 * Checks how intersection records are kept in order and how overlapping pieces of one line or one
 * ellipse are reported. An overlap is described by its end points, and the returned number is
 * compared separately from the list because the two can differ.
 */
#include <geomath/IntersectList.h>

#include "CurveTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

using curvetest::PointNear;
using Records = CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>;

TEST(InsertSplineInterPoints, KeepsIndexThenParamOrderAndDropsDuplicates)
{
    Records list;
    struct In {
        int index;
        double param;
    } ins[] = {{1, 0.5}, {0, 0.7}, {1, 0.2}, {1, 0.500004}, {2, 0.0}, {0, 0.1}};
    // Each record's point repeats its index and param, so the checks below also show that whole
    // records move together. The fourth one, 4e-6 from {1, 0.5}, is dropped and the earlier one
    // stays.
    for (auto& r : ins) {
        tagINTERSECTPOINT rec = {CDPoint(r.index, r.param), 3, r.index, r.param};
        InsertSplineInterPoints(list, rec);
    }
    In want[] = {{0, 0.1}, {0, 0.7}, {1, 0.2}, {1, 0.5}, {2, 0.0}};
    ASSERT_EQ(list.GetSize(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list[i].index, want[i].index);
        EXPECT_DOUBLE_EQ(list[i].param, want[i].param);
        EXPECT_DOUBLE_EQ(list[i].pt.y, want[i].param);
    }
}

TEST(IsLineCoInside, OverlapsOfCollinearSegments)
{
    struct Case {
        CDPoint c, d;
        int result;
        std::vector<CDPoint> points;
    } cases[] = {
        {{5, 0}, {15, 0}, 2, {{5, 0}, {10, 0}}},
        {{2, 0}, {8, 0}, 2, {{2, 0}, {8, 0}}},
        {{-5, 0}, {15, 0}, 2, {{0, 0}, {10, 0}}},
        {{10, 0}, {20, 0}, 0, {{10, 0}}},
        {{0, 1}, {10, 1}, 0, {}},
        {{5, -5}, {5, 5}, 0, {}},
    };
    for (auto& k : cases) {
        Records out;
        // Segments that share just an end, as 0 to 10 and 10 to 20, return 0 although the shared
        // point is still put in the list.
        EXPECT_EQ(IsLineCoInside(out, CDPoint(0, 0), CDPoint(10, 0), k.c, k.d), k.result);
        ASSERT_EQ(out.GetSize(), static_cast<INT_PTR>(k.points.size()));
        for (size_t i = 0; i < k.points.size(); ++i)
            EXPECT_TRUE(PointNear(out[i].pt, k.points[i], 1e-12));
    }
}

TEST(IsEArcCoInside, OverlapOfArcsOnOneEllipse)
{
    CDPoint c(1, 1);
    // Takes the parameter before the axis angle, the reverse of EllipseAt.
    auto at = [&](double t, double th) { return curvetest::EllipseAt(c, 5, 3, th, t); };
    Records out;
    // Arc 1 from parameter 0 to 2, arc 2 from 1 to 3 on the same ellipse: the overlap runs from 1 to 2.
    EXPECT_EQ(IsEArcCoInside(out, c, 5, 3, 0.2, at(0, 0.2), at(2, 0.2), c, 5, 3, 0.2, at(1, 0.2), at(3, 0.2)), 2);
    ASSERT_EQ(out.GetSize(), 2);
    // The first arc's end comes first, then the second arc's start.
    EXPECT_TRUE(PointNear(out[0].pt, at(2, 0.2), 1e-12));
    EXPECT_TRUE(PointNear(out[1].pt, at(1, 0.2), 1e-12));

    // The same ellipse with its axis turned by pi still counts as one.
    Records flipped;
    // Half a turn maps an ellipse onto itself, so the end points can stay those of the unturned
    // angle.
    EXPECT_EQ(IsEArcCoInside(flipped, c, 5, 3, 0.2 + 3.14159265, at(0, 0.2), at(2, 0.2), c, 5, 3, 0.2, at(1, 0.2),
                             at(3, 0.2)),
              2);

    Records other;
    // A minor semi-axis of 2.9 instead of 3 makes it another ellipse, and nothing is recorded.
    EXPECT_EQ(IsEArcCoInside(other, c, 5, 3, 0.2, at(0, 0.2), at(2, 0.2), c, 5, 2.9, 0.2, at(1, 0.2), at(3, 0.2)), 0);
    EXPECT_EQ(other.GetSize(), 0);

    Records apart;
    EXPECT_EQ(IsEArcCoInside(apart, c, 5, 3, 0.2, at(0, 0.2), at(1, 0.2), c, 5, 3, 0.2, at(2, 0.2), at(3, 0.2)), 0);
}
