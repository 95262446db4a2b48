// Corner key points of V-carving a ring of lines: the inset points at plain
// and reflex corners, the test for running out into the corner, the pulling
// back of a key point where the outline comes near, and the middle point of
// a reflex corner.
#include <geomstore/KeyGravePoint.h>

#include <geomath/GeoConst.h>

#include "OutlineGeometry.h"

#include <gtest/gtest.h>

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
