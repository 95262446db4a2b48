/*
 * Compares screenshots of the view to check that what the drawing tools paint during a drag can be
 * taken off by painting it a second time. A table of tools is run through one shared drag, each
 * tool in a scene of its own, with pictures taken before the press, during the drag and after the
 * second drawing. The view is then put back as the tool left it, so that the release can finish
 * normally and its effect on the selected elements can be checked. A second test does the same for
 * handles that are painted without a drag.
 */
#include "ToolScene.h"

#include <panelkit/ArcOperators.h>
#include <panelkit/CutOperators.h>
#include <panelkit/EllipseOperators.h>
#include <panelkit/LineArcOperator.h>
#include <panelkit/LineOperators.h>
#include <panelkit/MirrorRotateOperators.h>
#include <panelkit/ProjectiveOperator.h>
#include <panelkit/PlaceOperators.h>
#include <panelkit/PolyOperators.h>
#include <panelkit/RectOperators.h>
#include <panelkit/RulerOperator.h>
#include <panelkit/Trans2DOperator.h>

#include <gtest/gtest.h>
#include <testkit/WindowPixels.h>

#include <algorithm>
#include <string>

using namespace toolscene;

namespace {

// The factories below run once per scene, so no tool or state passes from one scene to another.
// The view and document are null because the table is built before there is a scene. This tool is
// given an outline to turn, so that the drag has something to show.
std::function<COperator*()> MakeRotateWithPreview()
{
    return [] {
        auto* pTool = new CRotateOperator(nullptr, nullptr, ID_TOOL_LINE);
        CRingArray rings;
        CDRect box(40.0, 30.0, 60.0, 40.0);
        rings.Add(box, nullptr);
        pTool->SetInitRing(rings);
        return static_cast<COperator*>(pTool);
    };
}

std::function<COperator*()> MakeImagePlacer()
{
    return [] {
        auto* pTool = new CImageDefPosOperator(nullptr, nullptr, ID_TOOL_RECT);
        pTool->m_ImageRect = CDRect(0.0, 0.0, 20.0, 10.0);
        return static_cast<COperator*>(pTool);
    };
}

std::function<COperator*()> MakeTableSized()
{
    return [] {
        auto* pTool = new CTableDefSizeOperator(nullptr, nullptr, ID_TOOL_RECT);
        pTool->m_nRows = 2;
        pTool->m_nCols = 2;
        return static_cast<COperator*>(pTool);
    };
}

std::function<COperator*()> MakeMirror()
{
    return [] {
        auto* pTool = new CMirrorOperator(nullptr, nullptr, ID_TOOL_LINE);
        pTool->SetMirrorStatus(MIRROR_DRAGGED_AXIS);
        return static_cast<COperator*>(pTool);
    };
}

std::function<COperator*()> MakeStar()
{
    return [] {
        auto* pTool = new CStarOperator(nullptr, nullptr, ID_TOOL_STAR);
        // The inner radius is set here because the shared drag gives the tool only a press and a
        // pointer position.
        pTool->SetInnerRadius(5);
        return static_cast<COperator*>(pTool);
    };
}

// One tool and what to expect of it. The name labels failures and, for tools that add an element,
// also becomes part of a picture's file name. The steps in before are played ahead of the first
// screenshot, so what they paint belongs to the state that has to come back.
struct Band {
    const char* name;
    std::function<COperator*()> make;
    std::vector<Step> before;
    // 1 when the release adds a selected element.
    int bAdds;
    // 1 when the steps before leave the points collected so far painted, which the first move
    // of the drag takes off.
    int bOverlay;
};

} // namespace

// Mid-drag the rubber band shows; drawing it once more leaves the view as it was before the
// press. The figure added at the release is drawn into the view's bitmap of selected elements.
TEST(ToolPixels, TheRubberBandDrawnTwiceLeavesTheViewAsItWas)
{
    const CDPoint press(30, 30), pointer(60, 55);
    const Band bands[] = {
        {"line", Make<CLineOperator>(ID_TOOL_LINE), {}, 1, 0},
        {"horizontal split line", Make<CHCutLineOperator>(ID_TOOL_SLANTCROSS1), {}, 1, 0},
        {"vertical split line", Make<CVCutLineOperator>(ID_TOOL_SLANTCROSS2), {}, 1, 0},
        {"rectangle", Make<CRectOperator>(ID_TOOL_RECT), {}, 1, 0},
        {"ellipse in a frame", Make<CEllipseOperator>(ID_TOOL_ELLIPSE), {}, 1, 0},
        {"arc in a frame", Make<CArcOperator>(ID_TOOL_ARC), {}, 0, 0},
        {"ellipse about a centre", Make<CEllpCenterOperator>(ID_TOOL_ELLIPSE), {}, 0, 0},
        {"circle through three points", Make<CEllp3PtOperator>(ID_TOOL_ELLIPSE), {}, 0, 0},
        {"quick sector", Make<CFanQuickRectOperator>(ID_TOOL_SECTOR), {}, 1, 0},
        {"polyline", Make<CPolylineOperator>(ID_TOOL_POLYLINE), {Click(CDPoint(10, 10)), Click(CDPoint(20, 10))}, 0, 1},
        {"polygon", Make<CArbtrPolygonOperator>(ID_TOOL_POLYGON), {Click(CDPoint(10, 10))}, 0, 0},
        {"Bezier curve", Make<CBezierOperator>(ID_TOOL_BEZIER), {Click(CDPoint(10, 10)), Click(CDPoint(20, 15))}, 0, 1},
        {"regular polygon", Make<CRegPolygonOperator>(ID_TOOL_REGPOLYGON), {}, 1, 0},
        {"star", MakeStar(), {}, 1, 0},
        {"line cut", Make<CLineCutOperator>(ID_TOOL_SPLITLINE), {}, 0, 0},
        {"mirror", MakeMirror(), {}, 0, 0},
        {"rotate", MakeRotateWithPreview(), {}, 0, 0},
        {"picture", MakeImagePlacer(), {}, 0, 0},
        {"table of a dragged size", MakeTableSized(), {}, 0, 0},
        {"drill point", Make<CDefDrillPointOperator>(ID_TOOL_ZOOMMOVE), {}, 1, 0},
        {"continuous drawing", Make<CLineArcOperator>(ID_TOOL_CONTINUOUS), {}, 0, 0},
        {"ruler", Make<CRulerOperator>(ID_TOOL_RULER), {}, 0, 0},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.name);
        ToolScene scene;
        COperator* pTool = scene.Use(band.make());
        scene.Play(band.before);
        // Taken after the preparing clicks and before the press, since points already collected
        // are part of the view to be restored.
        const testkit::Pixels before = testkit::ClientPixels(scene.host.ViewWnd());
        scene.host.SendMouse(WM_LBUTTONDOWN, scene.host.ClientOf(press), MK_LBUTTON);
        // Two moves are sent, so the second has to take off the band drawn for (45, 40) before it
        // draws its own. Anything left of the first would show up in the last comparison.
        scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(CDPoint(45, 40)), MK_LBUTTON);
        scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(pointer), MK_LBUTTON);
        const testkit::Pixels during = testkit::ClientPixels(scene.host.ViewWnd());
        {
            // The inner block releases the device context before the view's pixels are read.
            CClientDC dc(&scene.host.View());
            pTool->OnDraw(&dc);
            if (band.bOverlay)
                pTool->OnPaint(&dc, scene.host.View().GetClientPageRect());
        }
        const testkit::Pixels after = testkit::ClientPixels(scene.host.ViewWnd());
        // Without this a tool that draws nothing at all would pass the next check.
        EXPECT_GT(during.Differences(before), 0);
        EXPECT_EQ(after.Differences(before), 0);
        {
            // Reverses the block above in the opposite order, points first and band last, so the
            // release finds the view as the last move left it and the tool can take off its own
            // band.
            CClientDC dc(&scene.host.View());
            if (band.bOverlay)
                pTool->OnPaint(&dc, scene.host.View().GetClientPageRect());
            pTool->OnDraw(&dc);
        }
        scene.host.SendMouse(WM_LBUTTONUP, scene.host.ClientOf(pointer), 0);
        EXPECT_EQ(scene.SelectedPixels() > 0, band.bAdds != 0);
        if (band.bAdds) {
            // The picture is only written out for a person to look at; no check reads it. Spaces
            // in the name become underscores, as in tool_regular_polygon.png.
            std::string file = std::string("tool_") + band.name + ".png";
            std::replace(file.begin(), file.end(), ' ', '_');
            testkit::WritePng(testkit::TestOutputPath(file.c_str()), testkit::ClientPixels(scene.host.ViewWnd()));
        }
    }
}

// The handles of the rotate and slant tool and the quadrilateral of the perspective tool are
// inverted onto the view: painting them twice leaves it as it was.
TEST(ToolPixels, HandlesPaintedTwiceLeaveTheViewAsItWas)
{
    ToolScene scene;
    const int nID = scene.host.AddRectangle(CDPoint(40, 30), CDPoint(60, 40));
    scene.host.ShowAt(4, CDPoint(-10, -10));
    CDRect rect = scene.host.Pool().GetEleRectOut(nID);
    auto* pHandles = new CTrans2DOperator(&scene.host.View(), &scene.host.Doc(), ID_TOOL_TRANSFORM);
    pHandles->SetInitIDAndRect(nID, rect);
    scene.Use(pHandles);
    scene.host.Pool().AppendNewSelEleID(nID);
    auto* pPerspective = new CPerspectiveOperator(&scene.host.View(), &scene.host.Doc(), ID_TOOL_PERSPECTIVE);
    // This tool is not set in the view, so its handlers are called directly. The press and release
    // are on a corner of the rectangle.
    pPerspective->OnLButtonDown(&scene.host.View(), MK_LBUTTON, CDPoint(40, 30));
    pPerspective->OnLButtonUp(&scene.host.View(), 0, CDPoint(40, 30));
    scene.host.ShowAt(4, CDPoint(-10, -10));

    for (COperator* pTool : {static_cast<COperator*>(pHandles), static_cast<COperator*>(pPerspective)}) {
        // Taken afresh for each tool, so the second one is measured against the view as the first
        // left it.
        const testkit::Pixels before = testkit::ClientPixels(scene.host.ViewWnd());
        CClientDC dc(&scene.host.View());
        pTool->OnDraw(&dc);
        const testkit::Pixels once = testkit::ClientPixels(scene.host.ViewWnd());
        pTool->OnDraw(&dc);
        const testkit::Pixels twice = testkit::ClientPixels(scene.host.ViewWnd());
        EXPECT_GT(once.Differences(before), 0);
        EXPECT_EQ(twice.Differences(before), 0);
    }
    // This tool was never handed to the scene, so the test has to delete it itself.
    delete pPerspective;
}
