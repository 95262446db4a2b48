/*
 * Drives the mirror, rotate, rotate-and-slant and perspective tools with mouse messages sent to a
 * real view window, and checks what comes out. The mirror and rotate tools leave the document
 * alone and send the view a matrix, which CMatrixView stores for the test to apply to a point. The
 * other two change the element itself, so their tests compare its outer rectangle and walk back
 * through the undo steps. Two small scene structs hold a tool together with its element or its
 * mouse actions. Page coordinates are quarter millimetres at 4 pixels a millimetre, so the points
 * given as literals fall on whole pixels.
 */
#include "ToolScene.h"

#include <panelkit/MirrorRotateOperators.h>
#include <panelkit/ProjectiveOperator.h>
#include <panelkit/Trans2DOperator.h>
#include <panelkit/ViewMessages.h>

#include <geomath/GeoConst.h>

#include <gtest/gtest.h>
#include <testkit/RecordingDC.h>

#include <cmath>

using namespace toolscene;
using viewhost::CElementView;

namespace {

// A view that keeps the matrices the tools send it and counts its refresh requests, as the
// main program's view would apply and act on them.
class CMatrixView : public CElementView {
    // The scene receives its view class as a CRuntimeClass and creates the object from it, so the
    // class needs run-time creation and a default constructor.
    DECLARE_DYNCREATE(CMatrixView)
public:
    // One entry per message in order of arrival: the copy choice from wParam, then the matrix.
    std::vector<std::pair<WPARAM, CMatric>> m_Matrices;
    int m_nRefreshes = 0;

protected:
    afx_msg LRESULT OnTransform(WPARAM wParam, LPARAM lParam)
    {
        // The message carries a pointer to the sender's matrix, so the matrix is copied while the
        // call is still running. The test reads it long after the tool has returned.
        m_Matrices.push_back({wParam, *reinterpret_cast<CMatric*>(lParam)});
        return 0;
    }
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM)
    {
        // The comparison adds 1 for wParam 2 and 0 for other values, which are answered but left
        // out of the count.
        m_nRefreshes += wParam == 2;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// The message map below names CElementView as its base, so mouse messages still reach the tools
// through the inherited handlers.
IMPLEMENT_DYNCREATE(CMatrixView, CElementView)

BEGIN_MESSAGE_MAP(CMatrixView, CElementView)
    ON_MESSAGE(VM_TRANSFORM, OnTransform)
    ON_MESSAGE(VM_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CMatrixView& MatrixView(ToolScene& scene)
{
    // An unchecked cast: the scene must have been built with RUNTIME_CLASS(CMatrixView), not with
    // the default view class.
    return *static_cast<CMatrixView*>(&scene.host.View());
}

void ExpectNear(const CDPoint& got, const CDPoint& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-6) << what;
    EXPECT_NEAR(got.y, want.y, 1e-6) << what;
}

// Compares side by side, so a failure names the side that is off. Results that went through an
// element's figures are given a wider tolerance by the callers.
void ExpectRect(const CDRect& got, const CDRect& want, double tolerance = 1e-6)
{
    EXPECT_NEAR(got.left, want.left, tolerance);
    EXPECT_NEAR(got.top, want.top, tolerance);
    EXPECT_NEAR(got.right, want.right, tolerance);
    EXPECT_NEAR(got.bottom, want.bottom, tolerance);
}

// Returns a maker and not a tool, because each case builds its tool inside its own scene. The
// arguments are captured by value and outlive this call. The cases use status 0 for a horizontal
// axis, 1 for a vertical one and 2 for a dragged one.
std::function<COperator*()> MakeMirror(int nStatus, int nCopy)
{
    return [=] {
        auto* pTool = new CMirrorOperator(nullptr, nullptr, ID_TOOL_LINE);
        CDRect outer(10, 10, 50, 40);
        pTool->SetMirrorStatus(nStatus);
        pTool->SetRectOut(outer);
        pTool->SetCopyStatus(nCopy);
        return static_cast<COperator*>(pTool);
    };
}

// The tool gets no outline to preview here, since the cases look at the matrix alone.
std::function<COperator*()> MakeRotate(int nCopy)
{
    return [=] {
        auto* pTool = new CRotateOperator(nullptr, nullptr, ID_TOOL_LINE);
        pTool->SetCopyStatus(nCopy);
        return static_cast<COperator*>(pTool);
    };
}

} // namespace

// Each drag sends one matrix with the copy choice; the document itself stays as it was.
TEST(MirrorRotateTools, EachDragSendsTheViewItsMatrix)
{
    // The point (40, 30) is enough to tell the cases apart: it is off each mirror axis, and 10 mm
    // to the right of the point where each rotation starts.
    struct Case {
        const char* name;
        std::function<COperator*()> make;
        std::vector<Step> steps;
        int nCopy;
        // Where the matrix takes the point (40, 30).
        CDPoint image;
    };
    const CDPoint p(40, 30);
    // A mirror about y = 20 takes y = 30 to 2 * 20 - 30 = 10, and one about x = 30 takes x = 40 to
    // 20. Rotations turn about the pressed point (30, 30): a drag towards +y takes the offset (10,
    // 0) to (0, 10), which gives (30, 40). With Shift the end (20, 45) counts as (20, 30), a half
    // turn; with Ctrl it counts as (30, 45), a quarter turn.
    const Case cases[] = {
        {"a horizontal axis spans the outer rectangle at the pointer's height", MakeMirror(0, 1),
         {Drag(CDPoint(20, 5), CDPoint(80, 20))}, 1, CDPoint(40, 10)},
        {"a vertical axis at the pointer's x", MakeMirror(1, 0), {Drag(CDPoint(20, 5), CDPoint(30, 80))}, 0,
         CDPoint(20, 30)},
        {"a dragged axis", MakeMirror(2, 0), {Drag(CDPoint(10, 10), CDPoint(20, 20))}, 0, CDPoint(30, 40)},
        {"a drag to the right turns by almost a full turn", MakeRotate(1), {Drag(CDPoint(30, 30), p)}, 1, p},
        {"a drag to the left by half a turn", MakeRotate(0), {Drag(CDPoint(30, 30), CDPoint(20, 30))}, 0,
         CDPoint(20, 30)},
        {"+x goes onto the dragged direction", MakeRotate(0), {Drag(CDPoint(30, 30), CDPoint(30, 45))}, 0,
         CDPoint(30, 40)},
        {"Shift keeps the drag horizontal", MakeRotate(0), {Drag(CDPoint(30, 30), CDPoint(20, 45), MK_SHIFT)}, 0,
         CDPoint(20, 30)},
        {"Ctrl keeps it vertical", MakeRotate(0), {Drag(CDPoint(30, 30), CDPoint(20, 45), MK_CONTROL)}, 0,
         CDPoint(30, 40)},
        {"a click without a drag still sends a matrix", MakeRotate(0), {Click(CDPoint(30, 30))}, 0, p},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolScene scene(RUNTIME_CLASS(CMatrixView));
        const int nID = scene.host.AddRectangle(CDPoint(10, 10), CDPoint(50, 40));
        // Taken before the tool is handed over, so that a change made at any later stage, the end
        // of the tool included, shows up in the comparison.
        const std::string before = scene.DescribeAll();
        scene.Use(c.make());
        scene.Play(c.steps);
        scene.Play({End()});

        const auto& sent = MatrixView(scene).m_Matrices;
        // An assertion and not an expectation, because the lines below read the first entry.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, static_cast<WPARAM>(c.nCopy));
        CDPoint moved = p;
        moved *= sent[0].second;
        ExpectNear(moved, c.image, c.name);
        EXPECT_EQ(scene.DescribeAll(), before);
        // Adding the rectangle through the host records no undo step, so a step found here would
        // have come from the tool.
        EXPECT_FALSE(scene.host.Doc().m_UndoRedo.CanBeUndo());
        EXPECT_GE(nID, 0);
    }
}

// The preview turns with each drag: the next drag starts from where the last one left the
// selection's box.
TEST(MirrorRotateTools, TheRotatePreviewStartsFromTheLastTurn)
{
    ToolScene scene(RUNTIME_CLASS(CMatrixView));
    auto* pTool = new CRotateOperator(nullptr, nullptr, ID_TOOL_LINE);
    // The outline to preview is a 20 x 10 box centred on (50, 35), the same point both drags start
    // from, so turning it leaves its centre in place.
    CRingArray box;
    CDRect rect(40.0, 30.0, 60.0, 40.0);
    box.Add(rect, nullptr);
    pTool->SetInitRing(box);
    scene.Use(pTool);
    const CDPoint centre(50, 35);
    // Straight towards +y is a quarter turn, after which the box should span x 45 to 55 and y 25
    // to 45.
    scene.Play({Drag(centre, CDPoint(50, 45))});

    // The second drag is sent message by message to stop it with the button down. It points along
    // +x, which adds no turn, so the preview must show the box just as the first drag left it.
    scene.host.SendMouse(WM_LBUTTONDOWN, scene.host.ClientOf(centre), MK_LBUTTON);
    scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(CDPoint(70, 35)), MK_LBUTTON);
    testkit::RecordingDC dc;
    CClientDC screen(&scene.host.View());
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 640, 480);
    // The recording context needs a bitmap to draw on. The old one is selected back before the
    // bitmap is destroyed, as GDI does not delete a bitmap that is still selected.
    const HBITMAP hOld = dc.SelectObject(&bitmap);
    pTool->OnDraw(&dc);
    dc.SelectObject(hOld);
    scene.host.SendMouse(WM_LBUTTONUP, scene.host.ClientOf(CDPoint(70, 35)), 0);

    // A quarter turn about the centre stood the 20 x 10 box upright: 10 wide, 20 high.
    const CPoint left = scene.host.ClientOf(CDPoint(45, 25));
    const CPoint right = scene.host.ClientOf(CDPoint(55, 45));
    // With nothing recorded the loops below would pass without checking a point.
    ASSERT_FALSE(dc.m_Draws.empty());
    // One pixel of slack covers rounding. A box that had not turned would reach x = 40 and 60, 20
    // pixels past the limits at 4 pixels a millimetre.
    for (const testkit::DrawCall& call : dc.m_Draws) {
        for (const POINT& p : call.points) {
            EXPECT_GE(p.x, left.x - 1);
            EXPECT_LE(p.x, right.x + 1);
            EXPECT_GE(p.y, left.y - 1);
            EXPECT_LE(p.y, right.y + 1);
        }
    }
}

namespace {

// A rectangle from (40, 30) to (60, 40) handed to the rotate and slant tool; its pivot is
// the rectangle's centre (50, 35).
struct HandleScene {
    // Declared first and built by the initializer list, because the constructor body uses its host
    // for everything else.
    ToolScene scene;
    CTrans2DOperator* pTool;
    int nID;
    // The handle size in page units, needed to work out where the handles lie outside the
    // rectangle.
    double h;

    HandleScene() : scene(RUNTIME_CLASS(CMatrixView))
    {
        nID = scene.host.AddRectangle(CDPoint(40, 30), CDPoint(60, 40));
        CDRect rect = scene.host.Pool().GetEleRectOut(nID);
        // Unlike the tools made with null pointers, this one gets its view and document at once,
        // and its element and rectangle before it is handed to the scene.
        pTool = new CTrans2DOperator(&scene.host.View(), &scene.host.Doc(), ID_TOOL_TRANSFORM);
        pTool->SetInitIDAndRect(nID, rect);
        scene.Use(pTool);
        h = scene.host.View().GetHandleSize();
    }

    // Looks the element up by the id it was created with, so it relies on the tool changing the
    // element under that id.
    CDRect Rect() { return scene.host.Pool().GetEleRectOut(nID); }
    // A drag with the moves landing on whole pixels of the end point.
    void DragTo(CDPoint from, CDPoint to) { scene.host.Drag(from, to, 0, 1); }
};

} // namespace

TEST(Trans2DOperator, CornerHandlesRotateAndMiddleHandlesSlantAboutThePivot)
{
    // The tangent at the tool's slant limit. A side 10 mm from the pivot is shifted by 10 times
    // this value at most.
    const double tan85 = std::tan(TRANS2D_MAX_SLANT_DEGREES * GEO_PI / 180);
    struct Case {
        const char* name;
        // Which handle: -1, 0 or 1 across and down the rectangle grown by a handle.
        int nAcross;
        int nDown;
        CDPoint to;
        CDRect after;
    };
    // A quarter turn takes the corner's offset (-10 - h, -5 - h) to (5 + h, -10 - h); with h =
    // 1.75 that is (6.75, -11.75), hence the target (56.75, 23.25). Dragging the right middle to
    // (60, 45) gives the offset (10, 10), slant 1: the sides at x 40 and 60 shift by -10 and +10,
    // so y 30 to 40 grows to 20 to 50. The bottom middle does the same across, 5 mm each way.
    const Case cases[] = {
        {"the top-left corner a quarter turn on", -1, -1, CDPoint(56.75, 23.25), CDRect(45, 25, 55, 45)},
        {"the right middle along the pivot's horizontal: no slant", 1, 0, CDPoint(70, 35), CDRect(40, 30, 60, 40)},
        {"the right middle seen at 45 degrees: slant 1", 1, 0, CDPoint(60, 45), CDRect(40, 20, 60, 50)},
        {"the bottom middle seen at 45 degrees", 0, 1, CDPoint(60, 45), CDRect(35, 30, 65, 40)},
        // Straight above the pivot the tangent would be some 10^8: the element would be thrown
        // to infinity in an undo step of its own.
        {"the left middle straight above the pivot: the steepest slant", -1, 0, CDPoint(50, 10),
         CDRect(40.0, 35 - 5 - 10 * tan85, 60.0, 35 + 5 + 10 * tan85)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandleScene handles;
        const double h = handles.h;
        // Handle centres lie a handle's size outside the rectangle: half its width or height plus
        // h from the pivot, and on the pivot's own line where the factor is 0.
        const CDPoint handle(50 + c.nAcross * (10 + h), 35 + c.nDown * (5 + h));
        handles.DragTo(handle, c.to);
        ExpectRect(handles.Rect(), c.after, 0.02);
        EXPECT_TRUE(handles.scene.host.Doc().IsModified());
        EXPECT_EQ(MatrixView(handles.scene).m_nRefreshes, 1);
        // The whole drag must be a single step; the rectangle was added without one.
        EXPECT_EQ(handles.scene.UndoAll(), 1);
    }
}

TEST(Trans2DOperator, ThePivotMovesAndPressesElsewhereDoNothing)
{
    HandleScene handles;
    handles.DragTo(CDPoint(50, 35), CDPoint(45, 45));
    ExpectNear(handles.pTool->GetPivot(), CDPoint(45, 45), "the pivot follows the drag");
    // A press on the middle of the rectangle picks the pivot up from where it lies.
    handles.DragTo(CDPoint(50, 35), CDPoint(50, 40));
    ExpectNear(handles.pTool->GetPivot(), CDPoint(50, 40), "picked up from the middle");
    handles.DragTo(CDPoint(100, 100), CDPoint(120, 110));
    // Zero moves makes this a press and release on the bottom-right corner handle, which picks the
    // handle but turns nothing.
    handles.scene.host.Drag(CDPoint(60 + handles.h, 40 + handles.h), CDPoint(60 + handles.h, 40 + handles.h), 0, 0);
    ExpectRect(handles.Rect(), CDRect(40, 30, 60, 40));
    EXPECT_FALSE(handles.scene.host.Doc().m_UndoRedo.CanBeUndo());
    // A press that picks nothing, or a release without a move, must not leave the mouse captured.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    handles.pTool->EndOperator(1);
    EXPECT_EQ(handles.scene.host.Pool().GetSelEleNumbers(), 1);
    // The count runs from the start of the scene, so the pivot drags, the idle presses and the end
    // of the tool together account for one request.
    EXPECT_EQ(MatrixView(handles.scene).m_nRefreshes, 1);
}

namespace {

// Splits a drag into press, move and release, so that a test can look at the corners while the
// button is still down.
struct PerspectiveScene {
    ToolScene scene;
    CPerspectiveOperator* pTool;

    PerspectiveScene()
    {
        // The tool starts without a view or document; the view binds it to itself when the first
        // mouse message arrives.
        pTool = static_cast<CPerspectiveOperator*>(
            scene.Use(new CPerspectiveOperator(nullptr, nullptr, ID_TOOL_PERSPECTIVE)));
    }

    // The page point the view reports for the pixel of a page point.
    CDPoint Pixel(CDPoint p) { return scene.host.View().GetDrawOutput()->CPtoPP(scene.host.ClientOf(p)); }
    void Press(CDPoint p) { scene.host.SendMouse(WM_LBUTTONDOWN, scene.host.ClientOf(p), MK_LBUTTON); }
    void Move(CDPoint p) { scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(p), MK_LBUTTON); }
    void Release(CDPoint p) { scene.host.SendMouse(WM_LBUTTONUP, scene.host.ClientOf(p), 0); }
};

} // namespace

TEST(PerspectiveOperator, CornersFollowTheDragWhileTheQuadrilateralStaysConvex)
{
    PerspectiveScene p;
    const int nID = p.scene.host.AddRectangle(CDPoint(20, 20), CDPoint(60, 50));
    p.scene.host.Pool().AppendNewSelEleID(nID);

    p.Press(CDPoint(20, 20));
    EXPECT_EQ(p.pTool->GetEleID(), nID);
    // The neighbours of corner 0 are (20, 50) and (60, 20), and the line between them has y = 38
    // at x = 36. The point (36, 32) lies on the outer side, so the outline stays convex. On the
    // same line y is 35 at x = 40, which is why (40, 35) is refused below as a straight corner.
    p.Move(CDPoint(36, 32));
    ExpectNear(p.pTool->GetCorners()[0], CDPoint(36, 32), "a convex move");
    p.Move(CDPoint(70, 60));
    ExpectNear(p.pTool->GetCorners()[0], CDPoint(36, 32), "across the diagonal: refused");
    p.Move(CDPoint(40, 35));
    ExpectNear(p.pTool->GetCorners()[0], CDPoint(36, 32), "in line with its neighbours: refused");
    p.Move(CDPoint(10, 15));
    ExpectNear(p.pTool->GetCorners()[0], CDPoint(10, 15), "back on the convex side it follows again");
    p.Release(CDPoint(10, 15));

    // The id is asked for again after each release, because the result may be a different element
    // from the one picked. The page must still hold just one.
    const int nFirst = p.pTool->GetEleID();
    EXPECT_EQ(p.scene.Elements(), std::vector<int>{nFirst});
    ExpectRect(p.scene.host.Pool().GetEleRectOut(nFirst), CDRect(10, 15, 60, 50), 0.01);
    EXPECT_EQ(p.scene.host.Pool().GetSelEleNumbers(), 1);
    EXPECT_EQ(p.scene.host.Pool().GetSelEleID(0), nFirst);

    // The second release maps the outline as picked, not the first result.
    p.Press(CDPoint(60, 50));
    p.Move(CDPoint(70, 55));
    p.Release(CDPoint(70, 55));
    // Both moved corners show: left and top come from the first drag, right and bottom from the
    // second.
    ExpectRect(p.scene.host.Pool().GetEleRectOut(p.pTool->GetEleID()), CDRect(10, 15, 70, 55), 0.01);
    EXPECT_EQ(p.scene.Elements().size(), 1u);

    CUndoRedo& undo = p.scene.host.Doc().m_UndoRedo;
    undo.DoUndo();
    ASSERT_EQ(p.scene.Elements().size(), 1u);
    // The element is looked up on the page again, since an undo may bring back one with another
    // id.
    ExpectRect(p.scene.host.Pool().GetEleRectOut(p.scene.Elements()[0]), CDRect(10, 15, 60, 50), 0.01);
    undo.DoUndo();
    ExpectRect(p.scene.host.Pool().GetEleRectOut(p.scene.Elements()[0]), CDRect(20, 20, 60, 50), 0.01);
    // Two releases made two steps; adding, selecting and picking the rectangle made none.
    EXPECT_FALSE(undo.CanBeUndo());
}

TEST(PerspectiveOperator, PicksTheLowerCornerOnATieAndLetsGoOnTheRightButton)
{
    PerspectiveScene p;
    const int nID = p.scene.host.AddRectangle(CDPoint(20, 20), CDPoint(23, 30));
    p.scene.host.Pool().AppendNewSelEleID(nID);
    // A press and release without a move picks the element and leaves its corners where they are.
    p.Press(CDPoint(20, 20));
    p.Release(CDPoint(20, 20));
    // Halfway between corners 1 (20, 30) and 2 (23, 30).
    p.Press(CDPoint(21.5, 30));
    p.Move(CDPoint(15, 35));
    p.Release(CDPoint(15, 35));
    // The press was 1.5 mm from either corner, and the lower index wins the tie.
    ExpectNear(p.pTool->GetCorners()[1], CDPoint(15, 35), "corner 1 moved");
    ExpectNear(p.pTool->GetCorners()[2], CDPoint(23, 30), "corner 2 stayed");

    p.scene.host.SendMouse(WM_RBUTTONDOWN, p.scene.host.ClientOf(CDPoint(0, 0)), MK_RBUTTON);
    EXPECT_EQ(p.pTool->GetEleID(), -1);
    // The page is empty here, so the press must not pick the released element up again.
    p.Press(CDPoint(100, 100));
    EXPECT_EQ(p.pTool->GetEleID(), -1);
}
