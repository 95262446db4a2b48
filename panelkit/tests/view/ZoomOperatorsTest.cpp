/*
 * Drives the zoom and view-moving tools through real mouse messages in a hosted window and checks
 * the scale, the origin and the pixels that result. A case builds its own ZoomScene, hands a newly
 * made tool to the view, sends a press and a release, and then asks the view where known page
 * points now lie. Expected scales are factors of the scale the scene stored at its start, so the
 * cases stay independent of one another. The last test compares window pictures instead, to show
 * that a rubber band removes itself.
 */
#include "ViewHost.h"

#include <panelkit/ZoomOperators.h>

#include <gtest/gtest.h>
#include <testkit/WindowPixels.h>

#include <cstdlib>

using viewhost::ViewHost;

namespace {

// A page at 4 pixels a millimetre in a 640 by 480 client area: 160 by 120 millimetres shown
// from (-10, -10).
struct ZoomScene {
    ViewHost host;
    double dScale;

    ZoomScene()
    {
        // Height comes first, so the page is 400 wide and 300 high.
        host.Doc().ChangePageSize(300.0, 400.0);
        host.ShowAt(4, CDPoint(-10, -10));
        // Read only after ShowAt, since the factors in the tables are relative to the scale set
        // there.
        dScale = host.View().GetScale();
    }
};

// Client points are whole pixels, so rounding may shift either axis by one.
void ExpectSamePixel(CPoint expected, CPoint actual)
{
    EXPECT_LE(std::abs(expected.x - actual.x), 1) << expected.x << " " << actual.x;
    EXPECT_LE(std::abs(expected.y - actual.y), 1) << expected.y << " " << actual.y;
}

COperator* ZoomRect()
{
    return new CZoomRectOperator(nullptr, nullptr, ID_TOOL_ZOOMRECT);
}

// The class name runs opposite to the effect: CZoomOut2Operator is expected to double the scale,
// and CZoomIn2Operator below to halve it.
COperator* Magnify()
{
    return new CZoomOut2Operator(nullptr, nullptr, ID_TOOL_ZOOMIN2);
}

COperator* Reduce()
{
    return new CZoomIn2Operator(nullptr, nullptr, ID_TOOL_ZOOMOUT2);
}

COperator* Centre()
{
    return new CZoomMoveOperator(nullptr, nullptr, ID_TOOL_ZOOMMOVE);
}

struct PointZoom {
    const char* name;
    // A maker rather than a finished tool, because the view takes ownership in SetTool and a
    // scene's tool goes with it.
    COperator* (*make)();
    CDPoint press;
    CDPoint release;
    double dFactor;
    // The release point goes to the middle of the window instead of staying where it is.
    bool bCentred;
};

const PointZoom POINT_ZOOMS[] = {
    {"zoom in twice magnifies about the point", Magnify, {50, 40}, {50, 40}, 2.0, false},
    {"zoom out twice reduces about the point", Reduce, {50, 40}, {50, 40}, 0.5, false},
    {"a drag zooms about the release point", Magnify, {20, 20}, {60, 50}, 2.0, false},
    {"moving the view centres the point", Centre, {100, 80}, {100, 80}, 1.0, true},
    {"a drag centres the release point", Centre, {20, 20}, {100, 80}, 1.0, true},
};

} // namespace

TEST(ZoomOperators, PointToolsActOnTheReleasePoint)
{
    for (const PointZoom& c : POINT_ZOOMS) {
        SCOPED_TRACE(c.name);
        ZoomScene scene;
        scene.host.ElementView().SetTool(c.make());
        // Must be taken before the drag, as ClientOf uses the present scale. At 4 pixels a
        // millimetre from (-10, -10), page point (50, 40) lies at (240, 200) and has to be there
        // again after zooming.
        const CPoint before = scene.host.ClientOf(c.release);
        scene.host.Drag(c.press, c.release);

        EXPECT_NEAR(scene.host.View().GetScale(), scene.dScale * c.dFactor, 1e-9);
        ExpectSamePixel(c.bCentred ? CPoint(320, 240) : before, scene.host.ClientOf(c.release));
    }
}

TEST(ZoomOperators, ThePointToolsStayForTheNextClickAndTheViewBoundsThem)
{
    ZoomScene scene;
    const CPoint at = scene.host.ClientOf(CDPoint(50, 40));
    scene.host.ElementView().SetTool(Reduce());
    // The tool is set once and clicked three times; halving each time gives 1/8.
    for (int i = 0; i < 3; ++i) {
        scene.host.SendMouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
        scene.host.SendMouse(WM_LBUTTONUP, at, 0);
    }
    EXPECT_NEAR(scene.host.View().GetScale(), scene.dScale / 8, 1e-9);

    // Magnifying from above half the largest scale is refused and changes nothing.
    scene.host.View().SetNewScale(300.0);
    // Read after SetNewScale, so that only the refused click can make a difference. From here on
    // the point is just a place in the window, no longer page point (50, 40).
    const CDPoint origin = scene.host.View().GetClientOrg();
    scene.host.ElementView().SetTool(Magnify());
    scene.host.SendMouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    scene.host.SendMouse(WM_LBUTTONUP, at, 0);
    EXPECT_EQ(scene.host.View().GetScale(), 300.0);
    EXPECT_EQ(scene.host.View().GetClientOrg().x, origin.x);
    EXPECT_EQ(scene.host.View().GetClientOrg().y, origin.y);
}

namespace {

struct RectZoom {
    const char* name;
    CDPoint press;
    CDPoint release;
    double dFactor;
};

// The factor is the smaller of the two fits over the present 4 pixels a millimetre. For 40 by 30
// millimetres both 640/40 and 480/30 give 16, hence 4; for 80 by 10 the width gives 8 and the
// height 48, hence 2.
const RectZoom RECT_ZOOMS[] = {
    {"a click changes nothing", {20, 20}, {20, 20}, 1.0},
    {"a drag shows the rectangle", {20, 20}, {60, 50}, 4.0},
    {"a drag up and left as well", {60, 50}, {20, 20}, 4.0},
    {"the tighter side decides", {20, 20}, {100, 30}, 2.0},
};

} // namespace

TEST(ZoomOperators, TheRectangleToolFitsTheDraggedRectangle)
{
    for (const RectZoom& c : RECT_ZOOMS) {
        SCOPED_TRACE(c.name);
        ZoomScene scene;
        const CDPoint origin = scene.host.View().GetClientOrg();
        scene.host.ElementView().SetTool(ZoomRect());
        scene.host.Drag(c.press, c.release);

        EXPECT_NEAR(scene.host.View().GetScale(), scene.dScale * c.dFactor, 1e-9);
        // A factor of 1 marks the plain click, which must leave the origin exactly alone;
        // otherwise the rectangle's middle must land in the middle of the window.
        if (c.dFactor == 1.0) {
            EXPECT_EQ(scene.host.View().GetClientOrg().x, origin.x);
            EXPECT_EQ(scene.host.View().GetClientOrg().y, origin.y);
        } else {
            const CDPoint middle((c.press.x + c.release.x) / 2, (c.press.y + c.release.y) / 2);
            ExpectSamePixel(CPoint(320, 240), scene.host.ClientOf(middle));
        }
    }
}

namespace {

struct BandTool {
    const char* name;
    // Null: selection mode, where the view runs the rubber-band selection tool.
    COperator* (*make)();
    DWORD colour;
};

const BandTool BAND_TOOLS[] = {
    {"zoom rectangle", ZoomRect, viewhost::PIXEL_GREEN},
    {"selection rectangle", nullptr, viewhost::PIXEL_BLUE},
};

} // namespace

// A band pulled out and brought back to its press point ends as a click on empty paper,
// which changes nothing: only the inverting pen has been at the screen.
TEST(ZoomOperators, RubberBandsDrawnTwiceLeaveTheScreenAsItWas)
{
    for (const BandTool& c : BAND_TOOLS) {
        SCOPED_TRACE(c.name);
        ZoomScene scene;
        scene.host.AddRectangle(CDPoint(100, 80), CDPoint(120, 90));
        // Brings the added rectangle into the picture before the first snapshot; it lies outside
        // the band, which reaches only to (70, 60).
        scene.host.View().OnUpdate(nullptr, HINT_REDRAW, nullptr);
        if (c.make != nullptr)
            scene.host.ElementView().SetTool(c.make());
        const testkit::Pixels before = testkit::ClientPixels(scene.host.ViewWnd());
        const CPoint press = scene.host.ClientOf(CDPoint(20, 20));
        scene.host.SendMouse(WM_LBUTTONDOWN, press, MK_LBUTTON);
        scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(CDPoint(60, 50)), MK_LBUTTON);
        // A second move makes the tool take away the band of the first, and the release takes away
        // this one; a remnant of either would show in the last snapshot.
        scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(CDPoint(70, 60)), MK_LBUTTON);
        const testkit::Pixels during = testkit::ClientPixels(scene.host.ViewWnd());
        scene.host.SendMouse(WM_LBUTTONUP, press, 0);
        const testkit::Pixels after = testkit::ClientPixels(scene.host.ViewWnd());
        testkit::WritePng(testkit::TestOutputPath(c.make != nullptr ? "zoom_band.png" : "select_band.png"), during);

        // Counted against the earlier picture, which may already hold the colour. The band is 200
        // by 160 pixels here, an outline of about 720, so 50 is a low bar.
        EXPECT_GT(during.Count(c.colour), before.Count(c.colour) + 50);
        EXPECT_EQ(after.Differences(before), 0);
        EXPECT_EQ(scene.host.View().GetScale(), scene.dScale);
    }
}
