/*
 * Plays clicks and drags to the tools for polylines, polygons, curves, regular polygons and stars,
 * and compares the results with graphs built directly in a graph set. One group of helpers builds
 * the expected graphs, another makes tools with their settings already given, and ExpectGestures
 * brings both together in tables of steps and results. The last test reads the edge count from the
 * stored graph instead.
 */
#include "ToolScene.h"

#include <panelkit/PolyOperators.h>

#include <geomath/GeoConst.h>
#include <geomath/SplineFit.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <initializer_list>

using namespace toolscene;

namespace {

void Points(CArray<CDPoint, CDPoint>& points, std::initializer_list<CDPoint> list)
{
    for (const CDPoint& p : list)
        points.Add(p);
}

// The builder keeps the initializer_list and not copies of its points, which live until the end of
// the full expression that holds the braces. Call it inside the ExpectGestures call, as the tables
// below do.
GraphBuilder Polyline(std::initializer_list<CDPoint> list)
{
    return [=](CGraphSet& g, tagELEATTRIBUTE* pAttr) {
        CArray<CDPoint, CDPoint> points;
        Points(points, list);
        return g.AddPolyline(0, points, pAttr);
    };
}

GraphBuilder Polygon(std::initializer_list<CDPoint> list)
{
    return [=](CGraphSet& g, tagELEATTRIBUTE* pAttr) {
        CArray<CDPoint, CDPoint> points;
        Points(points, list);
        return g.AddPolygon(0, points, pAttr);
    };
}

GraphBuilder Bezier(std::initializer_list<CDPoint> list)
{
    return [=](CGraphSet& g, tagELEATTRIBUTE* pAttr) {
        CArray<CDPoint, CDPoint> points;
        Points(points, list);
        CArray<CDPoint, CDPoint> controls;
        // AddBezier wants control points, so the clicked points are first fitted with a curve that
        // runs through them.
        GetBezierCtrlPoints(controls, points);
        return g.AddBezier(0, controls, pAttr);
    };
}

// The vertex gives both the radius and the turn of the polygon, so a test states them as one
// point.
GraphBuilder RegPolygon(CDPoint c, CDPoint vertex, int nEdges)
{
    return [=](CGraphSet& g, tagELEATTRIBUTE* pAttr) mutable {
        return g.AddRegularPolygon(0, c, vertex, nEdges, pAttr);
    };
}

// The last argument is the inner radius as a length and not as a share of the outer one.
GraphBuilder Star(CDPoint c, CDPoint vertex, int nPoints, double dInner)
{
    return [=](CGraphSet& g, tagELEATTRIBUTE* pAttr) mutable { return g.AddStar(0, c, vertex, nPoints, pAttr, dInner); };
}

// A regular polygon tool with a fixed radius (below 0: none) and a fixed start angle in
// degrees (NAN: none).
std::function<COperator*()> MakeRegPolygon(int nEdges, double dRadius, double dDegrees)
{
    return [=] {
        auto* pTool = new CRegPolygonOperator(nullptr, nullptr, ID_TOOL_REGPOLYGON);
        pTool->SetEdgeNumber(nEdges);
        // Values of -100 and below leave the radius unset, which is why NONE is -1000. A radius of
        // 0 is still passed on, as the case for 0 or less needs.
        if (dRadius > -100)
            pTool->SetRadius(dRadius);
        // NAN is unequal even to itself, so it can only be found with isnan. An angle of 0 stays a
        // real setting.
        if (!std::isnan(dDegrees))
            pTool->SetStartAngle(dDegrees);
        return static_cast<COperator*>(pTool);
    };
}

std::function<COperator*()> MakeStar(double dInner)
{
    return [=] {
        auto* pTool = new CStarOperator(nullptr, nullptr, ID_TOOL_STAR);
        pTool->SetEdgeNumber(5);
        // A negative value leaves the inner radius unset, so the tool waits for a second gesture
        // to get it.
        if (dInner >= 0)
            pTool->SetInnerRadius(dInner);
        return static_cast<COperator*>(pTool);
    };
}

const CDPoint P1(10, 10);
const CDPoint P2(30, 15);
const CDPoint P3(20, 40);
const CDPoint CENTRE(60, 60);
const double NONE = -1000;

} // namespace

TEST(PolyTools, EachClickAddsAPointAndTheRightButtonEndsTheShape)
{
    const auto polyline = Make<CPolylineOperator>(ID_TOOL_POLYLINE);
    const auto polygon = Make<CArbtrPolygonOperator>(ID_TOOL_POLYGON);
    const auto bezier = Make<CBezierOperator>(ID_TOOL_BEZIER);
    // A point is taken at the release: the drag from P1 to P2 leaves only P2. Repeated points are
    // dropped before the count is judged, so two clicks on P1 are one point and make no curve. A
    // polyline needs two points and a polygon three.
    ExpectGestures({
        {"three clicks", polyline, 1, {Click(P1), Click(P2), Click(P3), Right()}, {Polyline({P1, P2, P3})}},
        {"a click on the last point adds none", polyline, 1, {Click(P1), Click(P2), Click(P2), Click(P3), Right()},
         {Polyline({P1, P2, P3})}},
        {"a drag adds its release point", polyline, 1, {Drag(P1, P2), Click(P3), Right()}, {Polyline({P2, P3})}},
        {"the right button with no click since adds nothing", polyline, 1, {Click(P1), Click(P2), Right(), Right()},
         {Polyline({P1, P2})}},
        {"ending the tool adds the points so far", polyline, 1, {Click(P1), Click(P2), End()}, {Polyline({P1, P2})}},
        {"one point makes no polyline", polyline, 1, {Click(P1), Right()}, {}},
        {"a closed polygon", polygon, 1, {Click(P1), Click(P2), Click(P3), Right()}, {Polygon({P1, P2, P3})}},
        {"two points enclose nothing", polygon, 1, {Click(P1), Click(P2), Right()}, {}},
        {"a curve through the clicked points", bezier, 1, {Click(P1), Click(P2), Click(P3), Right()},
         {Bezier({P1, P2, P3})}},
        {"a curve of one point adds nothing", bezier, 1, {Click(P1), Click(P1), Right()}, {}},
    });
}

TEST(PolyTools, RegularPolygonsAndStarsAreDraggedFromTheirCentre)
{
    const CDPoint east(80, 60), south(60, 80);
    const double a = 90 * GEO_PI / 180;
    // Computed with cos and sin, because cos of 90 degrees is not exactly 0 in floating point. The
    // vertex lies at about 60,70.
    const CDPoint fixedVertex(60 + 10 * std::cos(a), 60 + 10 * std::sin(a));
    // The pointer is 20 from the centre in both directions. A radius of 5 towards the south gives
    // 60,65, a radius of 0 becomes 1 and gives 61,60, and an angle of 0 at distance 20 gives
    // 80,60. For the star, the click at 60,65 is 5 from the centre and sets the inner radius to 5;
    // without it the radius is half of 20, which is 10.
    ExpectGestures({
        {"centre to vertex", MakeRegPolygon(6, NONE, NAN), 1, {Drag(CENTRE, east)}, {RegPolygon(CENTRE, east, 6)}},
        {"a fixed radius and angle place it with a click", MakeRegPolygon(4, 10, 90), 1, {Click(CENTRE)},
         {RegPolygon(CENTRE, fixedVertex, 4)}},
        {"a fixed radius keeps the pointer's direction", MakeRegPolygon(4, 5, NAN), 1, {Drag(CENTRE, south)},
         {RegPolygon(CENTRE, CDPoint(60, 65), 4)}},
        {"a radius of 0 or less is 1 mm", MakeRegPolygon(4, 0, NAN), 1, {Drag(CENTRE, east)},
         {RegPolygon(CENTRE, CDPoint(61, 60), 4)}},
        {"a fixed angle keeps the pointer's distance", MakeRegPolygon(4, NONE, 0), 1, {Drag(CENTRE, south)},
         {RegPolygon(CENTRE, east, 4)}},
        {"a star takes a drag for the inner radius", MakeStar(-1), 1, {Drag(CENTRE, east), Click(CDPoint(60, 65))},
         {Star(CENTRE, east, 5, 5)}},
        {"its inner radius is half the outer until then", MakeStar(-1), 1, {Drag(CENTRE, east), End()},
         {Star(CENTRE, east, 5, 10)}},
        {"a fixed inner radius ends it after one drag", MakeStar(7), 1, {Drag(CENTRE, east)},
         {Star(CENTRE, east, 5, 7)}},
        {"the right button does nothing", MakeStar(-1), 1, {Drag(CENTRE, east), Right(), Click(CDPoint(60, 65))},
         {Star(CENTRE, east, 5, 5)}},
    });
}

// No count divides the turn by zero, encloses nothing or hangs the drawing.
TEST(PolyTools, RegularPolygonsHaveThreeToTenThousandEdges)
{
    struct Case {
        int nAsked;
        int nMade;
    };
    // Counts below 3 become 3 and those above 10000 become 10000, while 7 passes unchanged.
    // INT_MAX would show a limit that is applied too late.
    for (const Case& c : {Case{0, 3}, Case{1, 3}, Case{2, 3}, Case{-5, 3}, Case{7, 7}, Case{20000, 10000},
                          Case{INT_MAX, 10000}}) {
        ToolScene scene;
        // Radius and angle are both fixed, so one click finishes the polygon.
        scene.Use(MakeRegPolygon(c.nAsked, 10, 0)());
        scene.Play({Click(CENTRE)});
        const std::vector<int> ids = scene.Elements();
        // Stops here if nothing was made, since the next line reads the first id.
        ASSERT_EQ(ids.size(), 1u) << c.nAsked;
        tagGRAPH& graph = scene.host.Pool().GetGraphSet()->GetGraph(scene.host.Pool().GetEleRecord(ids[0]).nIndexInSet);
        // The count is read from the ring itself, so it shows the edges really made and not the
        // number the tool was given.
        EXPECT_EQ(graph.pRings->GetRingFigureNumber(0), c.nMade) << c.nAsked;
    }
}
