// The main window's tool commands: each drawing command makes its tool, and a tool drawn with
// the mouse in the design view adds its figure as one undo step.
#include "ShellHost.h"

#include <panelkit/ArcOperators.h>
#include <panelkit/CutOperators.h>
#include <panelkit/EllipseOperators.h>
#include <panelkit/LineArcOperator.h>
#include <panelkit/LineOperators.h>
#include <panelkit/ProjectiveOperator.h>
#include <panelkit/PlaceOperators.h>
#include <panelkit/PolyOperators.h>
#include <panelkit/RectOperators.h>
#include <panelkit/RulerOperator.h>
#include <panelkit/ViewMessages.h>
#include <panelkit/ZoomOperators.h>

#include <testkit/DialogDriver.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <typeinfo>

using shellhost::ShellHost;

TEST(ToolCommands, EachDrawingCommandMakesItsTool)
{
    // type_info cannot be copied, so the case holds a reference; the objects typeid refers to last
    // as long as the program.
    struct Case {
        UINT nCommand;
        const std::type_info& tool;
        bool bTemporary;
    };
    // The frame starts with circle mode 0 and arc mode 1.
    const Case cases[] = {
        {ID_TOOL_LINE, typeid(CLineOperator), false},
        {ID_TOOL_POLYLINE, typeid(CPolylineOperator), false},
        {ID_TOOL_BEZIER, typeid(CBezierOperator), false},
        {ID_TOOL_RECT, typeid(CRectOperator), false},
        {ID_TOOL_RDRECT, typeid(CRoundRectOperator), false},
        {ID_TOOL_INVRDRECT, typeid(CRoundRectOperator), false},
        {ID_TOOL_POLYGON, typeid(CArbtrPolygonOperator), false},
        {ID_TOOL_ELLIPSE, typeid(CEllipseOperator), false},
        {ID_TOOL_ARC, typeid(CArcQuickRectOperator), false},
        {ID_TOOL_SECTOR, typeid(CFanQuickRectOperator), false},
        {ID_TOOL_SEGMENT, typeid(CBowQuickRectOperator), false},
        {ID_TOOL_CONTINUOUS, typeid(CLineArcOperator), false},
        {ID_TOOL_PARTFILL, typeid(CPartFillOperator), false},
        {ID_TOOL_PERSPECTIVE, typeid(CPerspectiveOperator), false},
        {ID_TOOL_SPLITLINE, typeid(CLineCutOperator), false},
        {ID_TOOL_SPLITRECT, typeid(CRectCutOperator), false},
        {ID_TOOL_SPLITELLIPSE, typeid(CEllipseCutOperator), false},
        {ID_TOOL_RULER, typeid(CRulerOperator), false},
        {ID_TOOL_HCUTLINE, typeid(CHCutLineOperator), false},
        {ID_TOOL_VCUTLINE, typeid(CVCutLineOperator), false},
        {ID_TOOL_ORIGIN, typeid(CDefPosOperator), false},
        {ID_TOOL_ZOOMRECT, typeid(CZoomRectOperator), true},
        {ID_TOOL_ZOOMMOVE, typeid(CZoomMoveOperator), true},
    };
    // One host serves all the cases, so each command is also tried with the tool of an earlier
    // case still set.
    ShellHost host;
    for (const Case& c : cases) {
        host.Frame().SendMessage(WM_COMMAND, c.nCommand);
        // A temporary tool lies over the ordinary one: GetOperator would return the tool beneath
        // it, so GetActiveOperator is asked instead.
        COperator* pTool = c.bTemporary ? host.Frame().GetActiveOperator() : host.Frame().GetOperator();
        // This has to stop the test, since typeid on a dereferenced null pointer throws.
        ASSERT_NE(pTool, nullptr) << c.nCommand;
        // typeid gives the object's exact class, so a tool derived from the expected one fails
        // too.
        EXPECT_EQ(typeid(*pTool), c.tool) << c.nCommand;
        EXPECT_EQ(host.Frame().GetCurToolID(), c.nCommand);
        // Called after ordinary tools as well, so that no temporary tool is left lying over the
        // next case.
        host.Frame().EndTempOperator();
    }
    // The origin tool runs under the move tool's id, so that it shows that cursor.
    host.Frame().SendMessage(WM_COMMAND, ID_TOOL_ORIGIN);
    // The two ids differ on purpose: the table above expects GetCurToolID to give ID_TOOL_ORIGIN,
    // while the tool object itself reports ID_TOOL_ZOOMMOVE.
    EXPECT_EQ(host.Frame().GetOperator()->GetOperator(), static_cast<UINT>(ID_TOOL_ZOOMMOVE));
}

TEST(ToolCommands, AZoomToolRunsOverTheCurrentToolAndGivesItsIdBack)
{
    ShellHost host;
    host.Frame().SendMessage(WM_COMMAND, ID_TOOL_RECT);
    COperator* pRect = host.Frame().GetOperator();
    host.Frame().SendMessage(WM_COMMAND, ID_TOOL_ZOOMRECT);
    // Comparing the pointers shows that the rectangle tool itself stays in place under the zoom
    // tool.
    EXPECT_EQ(host.Frame().GetOperator(), pRect);
    EXPECT_EQ(host.Frame().GetCurToolID(), static_cast<UINT>(ID_TOOL_ZOOMRECT));
    host.Frame().EndTempOperator();
    EXPECT_EQ(host.Frame().GetCurToolID(), static_cast<UINT>(ID_TOOL_RECT));
}

TEST(ToolCommands, TheRectangleToolDrawnInTheViewAddsOneElementInOneUndoStep)
{
    ShellHost host;
    host.ShowAt(2, CDPoint(0.0, 0.0));
    host.Frame().SendMessage(WM_COMMAND, ID_TOOL_RECT);
    // Cleared here so that the IsModified check below can owe its result to the drawing alone.
    host.Doc()->SetModifiedFlag(FALSE);
    host.SendMouse(WM_LBUTTONDOWN, CDPoint(20, 30), MK_LBUTTON);
    host.SendMouse(WM_MOUSEMOVE, CDPoint(40, 50), MK_LBUTTON);
    host.SendMouse(WM_MOUSEMOVE, CDPoint(70, 80), MK_LBUTTON);
    // The button flag is left out because the button is already up when WM_LBUTTONUP is sent.
    host.SendMouse(WM_LBUTTONUP, CDPoint(70, 80));
    CWordArray ids;
    ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), 1);
    const CDRect rect = host.Pool().GetEleRectOut(ids[0]);
    // The rectangle runs from the press at (20, 30) to the release at (70, 80); the stop at (40,
    // 50) must leave nothing behind. The small tolerance allows for rounding on the way between
    // view and document coordinates.
    EXPECT_NEAR(rect.left, 20.0, 1e-3);
    EXPECT_NEAR(rect.top, 30.0, 1e-3);
    EXPECT_NEAR(rect.right, 70.0, 1e-3);
    EXPECT_NEAR(rect.bottom, 80.0, 1e-3);
    EXPECT_TRUE(host.Doc()->IsModified());
    // The main window with its document, for a person to look at.
    host.Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    host.Pump();
    testkit::WritePng(shellhost::OutputFile("main-window.png"), testkit::WindowPixels(host.Frame().m_hWnd));
    // A single undo has to empty the pool again, which fails if the drag had recorded its moves as
    // separate steps.
    host.Doc()->m_UndoRedo.DoUndo();
    ids.RemoveAll();
    EXPECT_EQ(host.Pool().GetAllEleID(ids, 0), 0);
}

TEST(ToolCommands, TextTypedInTextModeBecomesATextElementOneStepPerCharacter)
{
    ShellHost host;
    host.ShowAt(2, CDPoint(0.0, 0.0));
    // No mode command has been sent, so this also fixes text mode as the one a new frame starts
    // in; the typing below depends on it.
    ASSERT_EQ(host.Frame().GetEditMode(), EDITMODE_TEXT);
    // The click puts the insertion point in place before any character arrives.
    host.SendMouse(WM_LBUTTONDOWN, CDPoint(30, 60), MK_LBUTTON);
    host.SendMouse(WM_LBUTTONUP, CDPoint(30, 60));
    for (char ch : {'S', 'i', 'g', 'n'})
        host.View()->SendMessage(WM_CHAR, static_cast<WPARAM>(ch), 1);
    host.View()->SendMessage(VM_REFRESH, 0, 0);
    CWordArray ids;
    ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), 1);
    // A text id of 0 or more shows that the element is text and not some other figure.
    EXPECT_GE(host.Pool().GetRelTextID(ids[0]), 0);
    EXPECT_TRUE(host.Doc()->IsModified());
    // Four characters make four steps, and undoing the first character takes the element away with
    // it.
    for (int i = 0; i < 4; ++i)
        host.Doc()->m_UndoRedo.DoUndo();
    ids.RemoveAll();
    EXPECT_EQ(host.Pool().GetAllEleID(ids, 0), 0);
}

TEST(ToolCommands, StarAndRegularPolygonAskTheirDialogFirst)
{
    ShellHost host;
    for (UINT nCommand : {static_cast<UINT>(ID_TOOL_STAR), static_cast<UINT>(ID_TOOL_REGPOLYGON)}) {
        // The command does not return while its dialog is open, so it is sent from inside the
        // script, whose step then closes the dialog.
        testkit::RunDialogScript([&] { return static_cast<INT_PTR>(host.Frame().SendMessage(WM_COMMAND, nCommand)); },
                                 {[](HWND dialog) { testkit::ClickButton(dialog, IDCANCEL); }});
        // Cancelling must leave the frame with no tool and the tool id 0, not with a half-made
        // one.
        EXPECT_EQ(host.Frame().GetOperator(), nullptr) << nCommand;
        EXPECT_EQ(host.Frame().GetCurToolID(), 0u) << nCommand;
        testkit::RunDialogScript([&] { return static_cast<INT_PTR>(host.Frame().SendMessage(WM_COMMAND, nCommand)); },
                                 {[](HWND dialog) { testkit::ClickButton(dialog, IDOK); }});
        ASSERT_NE(host.Frame().GetOperator(), nullptr) << nCommand;
        EXPECT_EQ(typeid(*host.Frame().GetOperator()),
                  nCommand == ID_TOOL_STAR ? typeid(CStarOperator) : typeid(CRegPolygonOperator));
        EXPECT_EQ(host.Frame().GetCurToolID(), nCommand);
        // The tool is ended so that the next round starts without one; otherwise the star could
        // still be there when the polygon's cancelled dialog is checked for a null tool.
        host.Frame().EndOperator();
    }
}

namespace {

// The menu's check of a mode command as the frame updates it.
int ModeChecked(CMainFrame& frame, UINT nID)
{
    // DoUpdate sends the frame the same request a menu item makes, and the answer of its handler
    // is read back from m_nCheck, so no menu has to be opened. FALSE means a command without a
    // handler is not disabled.
    CTestCmdUI state;
    state.m_nID = nID;
    state.DoUpdate(&frame, FALSE);
    return state.m_nCheck;
}

} // namespace

TEST(ToolCommands, ModeCommandsToggleAndShowTheirChecks)
{
    struct Step {
        UINT nCommand;
        bool bSelectFirst;  // a rectangle selected before the command
        int nMode;
        // Node editing and gap cutting share EDITMODE_KNOT, so nMode alone cannot tell them apart
        // and the checked command is needed as well.
        UINT nChecked;  // the mode command checked after it; 0 none
    };
    // A mode chosen again goes back to select; node editing with nothing to edit starts an
    // empty outline, the gap-cutting editor needs an element and falls back to select.
    const Step steps[] = {
        {ID_MODE_SELECT, false, EDITMODE_SELECT, ID_MODE_SELECT},
        {ID_MODE_TEXT, false, EDITMODE_TEXT, ID_MODE_TEXT},
        {ID_MODE_TEXT, false, EDITMODE_SELECT, ID_MODE_SELECT},
        {ID_MODE_KNOTEDIT, false, EDITMODE_KNOT, ID_MODE_KNOTEDIT},
        {ID_MODE_KNOTEDIT, false, EDITMODE_KNOT, ID_MODE_KNOTEDIT},
        {ID_MODE_OPENRING, false, EDITMODE_SELECT, ID_MODE_SELECT},
        {ID_MODE_OPENRING, true, EDITMODE_KNOT, ID_MODE_OPENRING},
        {ID_MODE_SELECT, false, EDITMODE_SELECT, ID_MODE_SELECT},
    };
    // The steps share one frame and each starts in the mode the one before left, so their order
    // matters: the first ID_MODE_TEXT enters text mode and the second leaves it. The second
    // ID_MODE_KNOTEDIT, in contrast, stays in node editing.
    ShellHost host;
    CMainFrame& frame = host.Frame();
    for (const Step& s : steps) {
        // The selected rectangle gives the gap-cutting editor the element it needs; the step
        // before sends the same command without one and ends in select mode.
        if (s.bSelectFirst)
            host.Select({host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30))});
        frame.SendMessage(WM_COMMAND, s.nCommand);
        EXPECT_EQ(frame.GetEditMode(), s.nMode) << s.nCommand;
        // All four commands are asked, so a check left behind by the previous mode is caught along
        // with a missing one.
        for (UINT nMode : {ID_MODE_TEXT, ID_MODE_SELECT, ID_MODE_KNOTEDIT, ID_MODE_OPENRING})
            EXPECT_EQ(ModeChecked(frame, nMode), nMode == s.nChecked ? 1 : 0) << s.nCommand << " " << nMode;
    }
}
