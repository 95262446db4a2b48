/*
 * Plays mouse gestures on the arc and circle tools and checks the elements they leave against ones
 * built directly through CGraphSet, so that an expected result is a builder function and not a
 * stored description. The gesture tables share one circle, centre (30, 20) and radius 10, and
 * differ in which points are pressed, dragged and clicked. The last test stops halfway through a
 * gesture instead and looks at the points the tool draws before the mouse button comes up.
 */
#include "ToolScene.h"

#include <panelkit/ArcOperators.h>

#include <gtest/gtest.h>
#include <testkit/RecordingDC.h>

#include <cstdlib>

using namespace toolscene;

namespace {

// The captures are copies because the builder runs after this call has returned; mutable lets the
// captured point be passed on as a non-const object.
GraphBuilder Circle(CDPoint c, double r)
{
    return [=](CGraphSet& g, tagELEATTRIBUTE* pAttr) mutable { return g.AddEllipse(0, c, r, r, 0.0, pAttr); };
}

// Start, end and nDirect together pick one half of the circle. From W to E, 1 runs over N and 0
// runs through S; from E to W, 1 runs through S. So W, E, 0 and E, W, 1 trace the same curve in
// opposite directions.
GraphBuilder CircleArc(CDPoint c, double r, CDPoint start, CDPoint end, int nKind, int nDirect)
{
    return [=](CGraphSet& g, tagELEATTRIBUTE* pAttr) mutable {
        return g.AddArc(0, c, r, r, 0.0, start, end, nKind, nDirect, pAttr);
    };
}

// On the circle about (30, 20) of radius 10: its left and right ends, its lowest and highest
// points on the page, and a point beyond the right end on the line through both ends.
const CDPoint C(30, 20);
const CDPoint W(20, 20);
const CDPoint E(40, 20);
const CDPoint S(30, 30);
const CDPoint N(30, 10);
const CDPoint BEYOND(50, 20);

} // namespace

// The drag gives the first two points and the next click the third. No circle passes through three
// separate points in one line, so the first two then serve as a diameter: W to E is 20 long, which
// gives centre (30, 20) and radius 10.
TEST(ThreePointTools, CirclesAndArcsPassThroughTheirThreePoints)
{
    const auto circle = Make<CEllp3PtOperator>(ID_TOOL_ELLIPSE);
    const auto arc = Make<CArc3PtOperator>(ID_TOOL_ARC);
    ExpectGestures({
        {"a circle through three points", circle, 1, {Drag(W, S), Click(E)}, {Circle(C, 10)}},
        {"points in one line give the circle on the first two", circle, 1, {Drag(W, E), Click(BEYOND)},
         {Circle(C, 10)}},
        {"so does the right button after the first drag", circle, 1, {Drag(W, E), Right()}, {Circle(C, 10)}},
        {"and ending the tool", circle, 1, {Drag(W, E), End()}, {Circle(C, 10)}},
        {"the right button before any drag adds nothing", circle, 1, {Right()}, {}},
        {"coinciding points add nothing and the next press starts anew", circle, 1,
         {Click(W), Click(W), Drag(W, E), Click(S)}, {Circle(C, 10)}},
        {"an arc bulging down is built from its end", arc, 1, {Drag(W, S), Click(E)},
         {CircleArc(C, 10, W, E, GRAPH_ARC, 0)}},
        {"bulging up from its start", arc, 1, {Drag(W, N), Click(E)}, {CircleArc(C, 10, W, E, GRAPH_ARC, 1)}},
        {"a sector", Make<CFan3PtOperator>(ID_TOOL_SECTOR), 1, {Drag(W, N), Click(E)},
         {CircleArc(C, 10, W, E, GRAPH_SECTOR, 1)}},
        {"a segment", Make<CBow3PtOperator>(ID_TOOL_SEGMENT), 1, {Drag(W, S), Click(E)},
         {CircleArc(C, 10, W, E, GRAPH_SEGMENT, 0)}},
        {"points in one line give the half circle to the second, not an end off the circle", arc, 1,
         {Drag(W, E), Click(BEYOND)}, {CircleArc(C, 10, W, E, GRAPH_ARC, 1)}},
        {"so does the right button after the first drag", arc, 1, {Drag(W, E), Right()},
         {CircleArc(C, 10, W, E, GRAPH_ARC, 1)}},
    });
}

// The drag from (20, 20) to (40, 30) has half width 10 and height 10, which makes a half circle of
// radius 10 about (30, 20).
TEST(QuickArcTools, TheArcRunsAcrossTheDraggedRectangle)
{
    const auto arc = Make<CArcQuickRectOperator>(ID_TOOL_ARC);
    ExpectGestures({
        {"dragged down it bulges down and is built from its far end", arc, 1, {Drag(W, CDPoint(40, 30))},
         {CircleArc(C, 10, E, W, GRAPH_ARC, 1)}},
        {"dragged up it bulges up", arc, 1, {Drag(W, CDPoint(40, 10))}, {CircleArc(C, 10, W, E, GRAPH_ARC, 1)}},
        {"a sector", Make<CFanQuickRectOperator>(ID_TOOL_SECTOR), 1, {Drag(W, CDPoint(40, 10))},
         {CircleArc(C, 10, W, E, GRAPH_SECTOR, 1)}},
        {"a segment", Make<CBowQuickRectOperator>(ID_TOOL_SEGMENT), 1, {Drag(W, CDPoint(40, 10))},
         {CircleArc(C, 10, W, E, GRAPH_SEGMENT, 1)}},
        {"Shift flattens the rectangle: nothing", arc, 1, {Drag(W, CDPoint(40, 10), MK_SHIFT)}, {}},
        {"so does Ctrl", arc, 1, {Drag(W, CDPoint(40, 10), MK_CONTROL)}, {}},
    });
}

// While the third point is dragged, the rubber band is the arc that will be made: through the
// second point, on whichever side of the chord it lies.
TEST(ThreePointTools, TheRubberBandOfAnArcPassesThroughItsSecondPoint)
{
    for (const CDPoint& second : {S, N}) {
        ToolScene scene;
        COperator* pTool = scene.Use(new CArc3PtOperator(nullptr, nullptr, ID_TOOL_ARC));
        scene.Play({Drag(W, second)});
        // The press is sent on its own, as a release would finish the arc; with the button held at
        // E the third point is still open when OnDraw runs.
        scene.host.SendMouse(WM_LBUTTONDOWN, scene.host.ClientOf(E), MK_LBUTTON);

        testkit::RecordingDC dc;
        CClientDC screen(&scene.host.View());
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 640, 480);
        const HBITMAP hOld = dc.SelectObject(&bitmap);
        pTool->OnDraw(&dc);
        // GDI cannot delete a bitmap that is selected into a device context, so the old one goes
        // back before the loop body ends.
        dc.SelectObject(hOld);
        scene.host.SendMouse(WM_LBUTTONUP, scene.host.ClientOf(E), 0);

        const CPoint through = scene.host.ClientOf(second);
        // Mirrors the second point in the chord's line y = 20: S at (30, 30) gives (30, 10), and N
        // gives (30, 30).
        const CPoint other = scene.host.ClientOf(CDPoint(second.x, 40 - second.y));
        int nNearThrough = 0;
        int nNearOther = 0;
        for (const testkit::DrawCall& call : dc.m_Draws) {
            for (const POINT& p : call.points) {
                nNearThrough += std::abs(p.x - through.x) <= 2 && std::abs(p.y - through.y) <= 2;
                nNearOther += std::abs(p.x - other.x) <= 2 && std::abs(p.y - other.y) <= 2;
            }
        }
        EXPECT_GT(nNearThrough, 0);
        // Zero here also rules out a band drawn as the full circle, which would satisfy the check
        // above.
        EXPECT_EQ(nNearOther, 0);
    }
}
