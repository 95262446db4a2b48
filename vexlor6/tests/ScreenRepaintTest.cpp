// What the main window shows as node editing starts and ends, after undo, after reopening a
// document and after F5: its picture against the same window painted afresh. The pictures go
// to the test output folder for a person to look at.
#include "CommandDocument.h"

#include <panelkit/KnotEditOperator.h>

#include <gtest/gtest.h>
#include <testkit/WindowPixels.h>

#include <string>

using shellhost::ShellHost;

namespace {

testkit::Pixels Shown(ShellHost& host)
{
    host.Pump();
    return testkit::WindowPixels(host.Frame().m_hWnd);
}

testkit::Pixels FreshlyPainted(ShellHost& host)
{
    host.Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return Shown(host);
}

// The window as it shows must be the window painted afresh.
void ExpectAsPaintedAfresh(ShellHost& host, const std::string& name)
{
    const testkit::Pixels shown = Shown(host);
    testkit::WritePng(shellhost::OutputFile((name + "-shown.png").c_str()), shown);
    const testkit::Pixels fresh = FreshlyPainted(host);
    testkit::WritePng(shellhost::OutputFile((name + "-fresh.png").c_str()), fresh);
    ASSERT_EQ(shown.width, fresh.width) << name;
    ASSERT_EQ(shown.height, fresh.height) << name;
    EXPECT_EQ(shown.Differences(fresh), 0) << name;
}

CRect ScreenRectOf(CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect;
}

// Two rectangles: one on the page and one that the node editor takes.
struct EditedPage {
    commanddocument::CommandDocument doc;
    int nEdited;

    EditedPage()
    {
        doc.AddRect(60, 20, 90, 40);
        nEdited = doc.AddRect(10, 10, 40, 30);
        doc.host.Select({nEdited});
        doc.host.View()->OnUpdate(nullptr, HINT_REDRAW, nullptr);
    }
    void StartNodeEditing() { doc.Run(ID_MODE_KNOTEDIT); }
    void EndNodeEditing() { doc.Run(ID_MODE_SELECT); }
};

} // namespace

TEST(NodeEditBar, StandsAsOneColumnAtTheLeftSoThePageStaysInPlace)
{
    EditedPage page;
    CControlBar* pBar = page.doc.host.Frame().GetControlBar(ID_BAR_KNOTEDIT);
    ASSERT_NE(pBar, nullptr);
    CControlBar& bar = *pBar;
    CWnd& view = *page.doc.host.View();
    page.doc.host.Pump();
    const CRect before = ScreenRectOf(view);

    page.StartNodeEditing();
    page.doc.host.Pump();
    ASSERT_TRUE(bar.IsWindowVisible());
    const CRect shown = ScreenRectOf(bar);
    const DWORD buttonSize = static_cast<DWORD>(bar.SendMessage(TB_GETBUTTONSIZE));
    EXPECT_LE(shown.Width(), LOWORD(buttonSize) + 8) << "one button wide and its borders";
    EXPECT_GT(shown.Height(), shown.Width());
    CRect client;
    page.doc.host.Frame().GetClientRect(&client);
    page.doc.host.Frame().ClientToScreen(&client);
    EXPECT_EQ(shown.left, client.left) << "docked at the left";
    const CRect during = ScreenRectOf(view);
    EXPECT_LE(std::abs(during.left - before.left), shown.Width());
    EXPECT_LE(std::abs(during.Width() - before.Width()), shown.Width());
    EXPECT_EQ(during.top, before.top) << "the rows above stay as they are";
    testkit::WritePng(shellhost::OutputFile("node-edit-bar.png"), Shown(page.doc.host));

    page.EndNodeEditing();
    page.doc.host.Pump();
    EXPECT_EQ(ScreenRectOf(view), before);
}

TEST(MainWindowPicture, NoLeftoversAfterNodeEditingUndoAndReopening)
{
    EditedPage page;
    ShellHost& host = page.doc.host;
    ExpectAsPaintedAfresh(host, "screen-start");
    page.StartNodeEditing();
    ExpectAsPaintedAfresh(host, "screen-node-editing");
    page.EndNodeEditing();
    ExpectAsPaintedAfresh(host, "screen-node-editing-ended");
    host.Frame().SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_UNDO, 1));
    ExpectAsPaintedAfresh(host, "screen-undone");

    const std::string path = shellhost::OutputFile("screen-reopened.vx6");
    ASSERT_TRUE(host.Doc()->OnSaveDocument(path.c_str()));
    host.Doc()->SetModifiedFlag(FALSE);
    host.CloseDocument();
    ASSERT_NE(host.OpenDocument(path), nullptr);
    ExpectAsPaintedAfresh(host, "screen-reopened");
}

TEST(MainWindowPicture, F5PaintsOverWhateverWasLeftOnTheWindow)
{
    EditedPage page;
    ShellHost& host = page.doc.host;
    const testkit::Pixels clean = FreshlyPainted(host);
    // White over every bar, ruler, scroll bar and the page, as a missed repaint leaves them.
    EnumChildWindows(
        host.Frame().m_hWnd,
        [](HWND hChild, LPARAM) -> BOOL {
            RECT client;
            GetClientRect(hChild, &client);
            HDC hDC = GetDC(hChild);
            FillRect(hDC, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            ReleaseDC(hChild, hDC);
            return TRUE;
        },
        0);
    ASSERT_GT(Shown(host).Differences(clean), 0);

    host.Frame().SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_REDRAWALL, 1));
    const testkit::Pixels repainted = Shown(host);
    testkit::WritePng(shellhost::OutputFile("screen-f5.png"), repainted);
    EXPECT_EQ(repainted.Differences(clean), 0);
}

// The editor holds the page's only outline: the page shows nothing but what the editor draws.
TEST(NodeEditUndo, CtrlZWhileTheEditorHoldsTheWholePageKeepsItDrawnAndUndoes)
{
    commanddocument::CommandDocument doc;
    ShellHost& host = doc.host;
    host.Select({doc.AddRect(10, 10, 40, 30)});
    const std::string before = doc.Dump();
    doc.Run(ID_MODE_KNOTEDIT);
    auto* pEditor = dynamic_cast<CKnotEditOperator*>(host.Frame().GetOperator());
    ASSERT_NE(pEditor, nullptr);
    CDRect corner(5, 5, 15, 15);
    pEditor->ResetSlctKnots(corner, 0);
    doc.Run(ID_KNOT_DELETE);
    CRingArray rings;
    pEditor->GetCurrRingArray(rings);
    ASSERT_EQ(rings.GetRingFigureNumber(0), 3);

    host.Frame().SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_UNDO, 1));
    pEditor->GetCurrRingArray(rings);
    EXPECT_EQ(rings.GetRingFigureNumber(0), 4) << "the node is back";
    ExpectAsPaintedAfresh(host, "screen-node-edit-undo");
    EXPECT_GT(testkit::ClientPixels(host.View()->m_hWnd).Count(0x000000), 100) << "the outline is drawn";
    doc.Run(ID_MODE_SELECT);
    EXPECT_EQ(doc.Dump(), before);
}

// The distorted element takes the place of the old one on the screen at once, not at the next
// idle refresh; the quadrilateral stays drawn for the next drag.
TEST(MainWindowPicture, APerspectiveDragShowsOnlyTheNewElement)
{
    EditedPage page;
    ShellHost& host = page.doc.host;
    page.doc.Run(ID_TOOL_PERSPECTIVE);
    const std::string before = page.doc.Dump();
    host.SendMouse(WM_LBUTTONDOWN, CDPoint(10, 10), MK_LBUTTON);
    host.SendMouse(WM_MOUSEMOVE, CDPoint(14, 4), MK_LBUTTON);
    host.SendMouse(WM_MOUSEMOVE, CDPoint(18, 2), MK_LBUTTON);
    host.SendMouse(WM_LBUTTONUP, CDPoint(18, 2));
    EXPECT_NE(page.doc.Dump(), before);
    ExpectAsPaintedAfresh(host, "screen-perspective");
}
