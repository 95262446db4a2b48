// Corner key points of V-carving a ring of lines: the inset points at plain
// and reflex corners, the test for running out into the corner, the pulling
// back of a key point where the outline comes near, and the middle point of
// a reflex corner.
#include <geomstore/KeyGravePoint.h>

#include <testkit/ProgressWindow.h>

#include <geomath/GeoConst.h>

#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace keypointtest {

tagFIGURE Line(double x0, double y0, double x1, double y1)
{
    return MakeLineFigure(CDPoint(x0, y0), CDPoint(x1, y1));
}

void ExpectPoint(const C3DDPoint& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-8);
    EXPECT_NEAR(p.y, y, 1e-8);
    EXPECT_NEAR(p.z, z, 1e-6);
}

} // namespace keypointtest

using namespace keypointtest;

TEST(KeyPoint, CornerKeyPointsOfPolygons)
{
    struct CornerCase {
        const char* name;
        tagFIGURE f1, f2;
        double d;
        std::vector<C3DDPoint> points;
    };
    const double s = 1 / std::sqrt(2.0);
    const CornerCase cases[] = {
        {"inside corner of a square", Line(0, 0, 10, 0), Line(10, 0, 10, 10), 1, {C3DDPoint(9, 1, 1)}},
        {"inside corner, 60 degrees", Line(0, 0, 10, 0), Line(10, 0, 5, 5 * std::sqrt(3.0)), 1,
         {C3DDPoint(10 - std::sqrt(3.0), 1, 1)}},
        {"reflex right angle", Line(0, 0, 10, 0), Line(10, 0, 10, -10), 1,
         {C3DDPoint(10, 1, 1), C3DDPoint(11, 1, 1), C3DDPoint(11, 0, 1)}},
        // The moved lines cross far beyond the corner: the middle point
        // stays one inset from the corner on the way to the crossing.
        {"sharp reflex", Line(0, 0, 10, 0), Line(10, 0, 0, -1), 1,
         {C3DDPoint(10, 1, 1), C3DDPoint(10.9987585269, 0.0498137019, 1), C3DDPoint(10.0995037190, -0.9950371902, 1)}},
        {"straight continuation", Line(0, 0, 5, 0), Line(5, 0, 10, 0), 1, {C3DDPoint(5, 1, 1)}},
        {"reflex 135 degrees", Line(0, 0, 10, 0), Line(10, 0, 20, -10), 1,
         {C3DDPoint(10, 1, 1), C3DDPoint(10 + std::tan(GEO_PI / 8), 1, 1), C3DDPoint(10 + s, s, 1)}},
    };
    for (CornerCase c : cases) {
        SCOPED_TRACE(c.name);
        C3DDPoint out[3];
        const int n = GetCurrKeyPoint(out, c.f1, c.f2, c.d);
        ASSERT_EQ(n, static_cast<int>(c.points.size()));
        for (int i = 0; i < n; ++i)
            ExpectPoint(out[i], c.points[i].x, c.points[i].y, c.points[i].z);
        if (n == 1)
            ExpectPoint(GetCurrKeyPoint(c.f1, c.f2, c.d), c.points[0].x, c.points[0].y, c.d);
    }
}

TEST(KeyPoint, ConnectsOnlyAtSharpCornersBeyondTheToolsReach)
{
    tagFIGURE f1 = Line(0, 0, 10, 0), f2 = Line(10, 0, 10, 10), gentle = Line(10, 0, 20, 5);
    const double reach = 2 / std::sqrt(3.0);
    struct ConnectCase {
        C3DDPoint key;
        tagFIGURE* second;
        int connect;
    } cases[] = {
        {C3DDPoint(9, 1, 1), &f2, 1},
        {C3DDPoint(10 - reach * 0.999999, 0, 1), &f2, 0},
        {C3DDPoint(5, 5, 1), &gentle, 0},
    };
    for (ConnectCase& c : cases)
        EXPECT_EQ(IsConnectStartPoint(c.key, f1, *c.second), c.connect) << c.key.x;
}

TEST(KeyPoint, StartPointIsPulledBackWhereTheOutlineComesNear)
{
    CRingArray rings;
    outlinegeometry::AddBox(rings, 0, 0, 10, 10);
    C3DDPoint key(5, 5, 5);
    EXPECT_EQ(AdjustStartPoint(key, CDPoint(0, 0), rings, 5, 0), 1);
    ExpectPoint(key, 5, 5, 5);

    // An island on the way from the corner halves the distance to it.
    outlinegeometry::AddBox(rings, 2.9, 2.9, 3.1, 3.1);
    AdjustStartPoint(key, CDPoint(0, 0), rings, 5, 0);
    ExpectPoint(key, 1.45, 1.45, 1.45);
}

TEST(KeyPoint, ReflexMiddlePointKeepsClearOfNearVertices)
{
    tagFIGURE f1 = Line(0, 0, 10, 0), f2 = Line(10, 0, 10, -10);
    CRingArray rings;
    outlinegeometry::AddPoly(rings, {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, -10), CDPoint(30, -10),
                                     CDPoint(30, 30), CDPoint(0, 30)});
    const C3DDPoint first(10, 1, 1), last(11, 0, 1);
    ExpectPoint(AdjustCornerMidPoint(C3DDPoint(10.5, 0.5, 1), first, last, f1, f2, rings), 11, 1, 1);

    outlinegeometry::AddPoly(rings, {CDPoint(11, 1.2), CDPoint(20, 1.2), CDPoint(20, 5)});
    const C3DDPoint mid = AdjustCornerMidPoint(C3DDPoint(10.5, 0.5, 1), first, last, f1, f2, rings);
    ExpectPoint(mid, 10.5, 0.6, std::hypot(0.5, 0.6));
}

TEST(KeyPoint, LinePointsFollowTheFigureAtTheInsetTheOutlineAllows)
{
    tagFIGURE bottom = Line(0, 0, 10, 0);
    CArray<C3DDPoint> out;
    {
        CRingArray channel;
        outlinegeometry::AddBox(channel, 0, 0, 10, 2);
        // Key points on the centre line of a channel of width 2: every line
        // point lies on their line and slope, so none is kept.
        AdjustLinePoint(out, C3DDPoint(1, 1, 1), C3DDPoint(9, 1, 1), bottom, channel, 5);
        EXPECT_EQ(out.GetSize(), 0);
        AdjustLinePoint(out, C3DDPoint(1, 1, 1), C3DDPoint(1.000001, 1, 1), bottom, channel, 5);
        EXPECT_EQ(out.GetSize(), 0);
        // Both key points beyond the figure's end: no band left.
        AdjustLinePoint(out, C3DDPoint(11, 1, 1), C3DDPoint(12, 1, 1), bottom, channel, 5);
        EXPECT_EQ(out.GetSize(), 0);
    }
    CRingArray wide;
    outlinegeometry::AddBox(wide, 0, 0, 10, 6);
    AdjustLinePoint(out, C3DDPoint(0.5, 0.5, 0.5), C3DDPoint(9.5, 0.5, 0.5), bottom, wide, 2);
    ASSERT_GT(out.GetSize(), 0);
    double deepest = 0;
    for (INT_PTR i = 0; i < out.GetSize(); ++i) {
        const C3DDPoint& p = out[i];
        EXPECT_NEAR(p.z, p.y, 1e-6) << i;
        EXPECT_LE(p.z, 2 + 1e-6);
        EXPECT_GE(p.x, 0.5 - 1e-9);
        EXPECT_LE(p.x, 9.5 + 1e-9);
        if (i > 0) {
            EXPECT_GE(p.x, out[i - 1].x);
        }
        deepest = std::fmax(deepest, p.z);
    }
    // Wider than twice the limit, the channel is cut at the limit.
    EXPECT_NEAR(deepest, 2, 1e-6);
}

TEST(KeyPoint, ClearDepthPointStepsTowardsTheFigure)
{
    CArray<CDPoint, CDPoint> segments;
    int ok = 0;
    ExpectPoint(GetClearDepthPoint(segments, C3DDPoint(3, 1, 0), 5, 1, 0, ok), 1.5, 1, 1.5);
    EXPECT_EQ(ok, 1);
    // A boundary vertex 1 from the axis: the point comes in to where its
    // clearance reaches its inset.
    segments.Add(CDPoint(1, 1));
    segments.Add(CDPoint(3, 5));
    const C3DDPoint p = GetClearDepthPoint(segments, C3DDPoint(3, 1, 0), 5, 1, 0, ok);
    EXPECT_EQ(ok, 1);
    EXPECT_LE(p.z, 0.5 + 1e-5);
    EXPECT_NEAR(p.z, p.x, 1e-12);
    // A boundary running through the point's row: even the smallest step is too close.
    segments.Add(CDPoint(-5, 1));
    segments.Add(CDPoint(-0.001, 1));
    GetClearDepthPoint(segments, C3DDPoint(3, 1, 0), 5, 0, 0, ok);
    EXPECT_EQ(ok, 0);
}

TEST(KeyPoint, SpikeRunsTowardsAVertexAndBack)
{
    CArray<CDPoint, CDPoint> vertices;
    vertices.Add(CDPoint(1, 0));
    vertices.Add(CDPoint(1, -5));
    double mismatch[2] = {1, 1};
    CArray<C3DDPoint> out;
    C3DDPoint key(0, 0, 0.3);
    AdjustLinePoint(out, key, CDPoint(1, 0), vertices, 2, mismatch, 0.04);
    // Samples every 1/20 until the distance to the vertex equals the inset
    // (at 0.7), back again, then the key point.
    ASSERT_EQ(out.GetSize(), 14 + 13 + 1);
    ExpectPoint(out[13], 0.7, 0, 0.3);
    ExpectPoint(out[26], 0.05, 0, 0.3);
    ExpectPoint(out[27], 0, 0, 0.3);
    EXPECT_NEAR(mismatch[0], 0, 1e-9);
    EXPECT_EQ(mismatch[1], 1);
}

TEST(KeyPoint, PointListHelpers)
{
    CArray<C3DDPoint> list;
    for (double y : {3.0, 1.0, 3.000001, 2.0})
        list.Add(C3DDPoint(0, y, 0));
    SortPointsByY(list, 1);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list[0].y, 1);
    EXPECT_EQ(list[1].y, 2);
    EXPECT_EQ(list[2].y, 3);

    C3DDPoint points[4];
    double keys[4];
    int count = 0;
    C3DDPoint p1(0, 0, 5), p3(0, 0, 5), p2(0, 0, 5), lower(1, 1, 1), higher(2, 2, 9);
    Insert3DPoint(points, keys, p1, 1, count);
    Insert3DPoint(points, keys, p3, 3, count);
    Insert3DPoint(points, keys, p2, 2, count);
    Insert3DPoint(points, keys, lower, 3, count);
    Insert3DPoint(points, keys, higher, 3, count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(keys[1], 2);
    EXPECT_EQ(points[2].x, 1);

    struct RedundantCase {
        C3DDPoint prev, next, cur;
        int redundant;
    } cases[] = {
        {C3DDPoint(0, 0, 0), C3DDPoint(4, 0, 4), C3DDPoint(1, 0, 1), 1},
        {C3DDPoint(0, 0, 0), C3DDPoint(4, 0, 4), C3DDPoint(1, 0, 2), 0},
        {C3DDPoint(0, 0, 0), C3DDPoint(4, 0, 4), C3DDPoint(1, 0.1, 1), 0},
        {C3DDPoint(0, 0, 0), C3DDPoint(0, 0, 4), C3DDPoint(0, 0, 3), 1},
    };
    for (const RedundantCase& c : cases)
        EXPECT_EQ(IsRedundantPoint(c.prev, c.next, c.cur), c.redundant);

    CRingArray rings;
    outlinegeometry::AddBox(rings, 2, -1, 3, 1);
    CDPoint p(0, 0), across(5, 0), before(1, 0);
    EXPECT_EQ(IsThereLineBetween(rings, p, across), 1);
    EXPECT_EQ(IsThereLineBetween(rings, p, before), 0);
}

TEST(KeyPoint, RingKeyPointsOfASquare)
{
    CRingArray rings;
    outlinegeometry::AddBox(rings, 0, 0, 10, 10);
    struct SquareCase {
        double dmax;
        std::vector<CDPoint> keys;
        double z;
    } cases[] = {
        {2, {CDPoint(2, 2), CDPoint(8, 2), CDPoint(8, 8), CDPoint(2, 8)}, 2},
        {6, {CDPoint(5, 5)}, 5},
    };
    for (const SquareCase& c : cases) {
        SCOPED_TRACE(c.dmax);
        CArray<tagKEYGRAVEPOINT> keys;
        ASSERT_EQ(Get3DPoint(nullptr, keys, rings, 0, c.dmax), 1);
        // One record per corner, the first corner repeated at the end; the
        // line points all lie on the straight slope between them.
        ASSERT_EQ(keys.GetSize(), 5);
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            EXPECT_EQ(keys[i].nKind, 1);
            EXPECT_NEAR(keys[i].ptKey.z, c.z, 1e-6);
            bool listed = false;
            for (const CDPoint& k : c.keys)
                listed = listed || (std::fabs(k.x - keys[i].ptKey.x) < 1e-6 && std::fabs(k.y - keys[i].ptKey.y) < 1e-6);
            EXPECT_TRUE(listed) << keys[i].ptKey.x << "," << keys[i].ptKey.y;
        }
        EXPECT_EQ(keys[0].ptKey, keys[4].ptKey);
        if (c.dmax == 2) {
            EXPECT_EQ(keys[1].nConnect, 1);
        }
    }
}

TEST(KeyPoint, RingKeyPointsStayInsideAndWithinTheLimit)
{
    struct RingCase {
        const char* name;
        std::vector<CDPoint> points;
    };
    std::vector<CDPoint> circle;
    for (int i = 0; i < 72; ++i)
        circle.push_back(CDPoint(10 * std::cos(i * GEO_PI / 36), 10 * std::sin(i * GEO_PI / 36)));
    const RingCase cases[] = {
        {"circle of short lines", circle},
        {"L", {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 3), CDPoint(3, 3), CDPoint(3, 12), CDPoint(0, 12)}},
        {"arrow", {CDPoint(0, 0), CDPoint(12, 0), CDPoint(12, -3), CDPoint(18, 2), CDPoint(12, 7), CDPoint(12, 4),
                   CDPoint(0, 4)}},
        {"two points", {CDPoint(0, 0), CDPoint(5, 0)}},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray rings;
        outlinegeometry::AddPoly(rings, c.points);
        const outlinegeometry::PolySet outline = outlinegeometry::FlattenAll(rings, 4);
        CArray<tagKEYGRAVEPOINT> keys;
        ASSERT_EQ(Get3DPoint(nullptr, keys, rings, 0, 3), 1);
        if (c.points.size() > 2) {
            EXPECT_GT(keys.GetSize(), 2);
        }
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            const C3DDPoint& p = keys[i].ptKey;
            EXPECT_LE(p.z, 3 + 1e-6);
            EXPECT_GE(p.z, -1e-9);
            if (p.z > 1e-6) {
                EXPECT_TRUE(outlinegeometry::InSet(outline, CDPoint(p.x, p.y))) << i;
                EXPECT_GE(outlinegeometry::DistToSet(CDPoint(p.x, p.y), outline), p.z - 0.05) << i;
            }
        }
    }
}

TEST(KeyPoint, CornerRunPointsKeepClearOfTheWholeOutline)
{
    // A square whose corner at (10, 10) is rounded by ten short lines of
    // radius 1: the run merges them, and the merged corner's key point sends
    // spikes out towards the rounding. Measured against the rounding alone
    // the spikes would cut up to 0.49 past the two straight sides, which
    // come nearer to them than the rounding does.
    std::vector<CDPoint> points = {CDPoint(0, 0), CDPoint(10, 0)};
    for (int i = 0; i <= 10; ++i)
        points.push_back(CDPoint(9 + std::cos(GEO_PI / 20 * i), 9 + std::sin(GEO_PI / 20 * i)));
    points.push_back(CDPoint(0, 10));
    CRingArray rings;
    outlinegeometry::AddPoly(rings, points);
    const outlinegeometry::PolySet outline = outlinegeometry::FlattenAll(rings, 1);
    CArray<tagKEYGRAVEPOINT> keys;
    ASSERT_EQ(Get3DPoint(nullptr, keys, rings, 0, 3), 1);
    int spikes = 0;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        const C3DDPoint& p = keys[i].ptKey;
        EXPECT_LE(p.z, outlinegeometry::DistToSet(CDPoint(p.x, p.y), outline) + 1e-9) << i;
        if (keys[i].nKind != 3)
            continue;
        ++spikes;
        EXPECT_NEAR(p.z, 10 - std::max(p.x, p.y), 1e-9) << i;
    }
    EXPECT_GT(spikes, 20);
}

TEST(KeyPoint, CancelledRingKeepsItsRecordsSoFar)
{
    CRingArray rings;
    outlinegeometry::AddBox(rings, 0, 0, 10, 10);
    testkit::ProgressWindow cancel(0);
    CArray<tagKEYGRAVEPOINT> keys;
    EXPECT_EQ(Get3DPoint(cancel.Wnd(), keys, rings, 0, 2), 0);
    // The closing corner handled first, then the loop's first corner.
    EXPECT_EQ(keys.GetSize(), 2);
    EXPECT_EQ(cancel.Percents().size(), 1u);
}
