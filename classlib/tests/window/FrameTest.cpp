/*
 * Drives a small MDI program through real windows and messages and compares what the frame, bars,
 * views and documents then report. MdiProgram builds the application, one document template and a
 * CMainFrame for each test and takes the frame down again. A test usually sends ID_FILE_NEW to the
 * frame, fetches the child, view or document that this made, and acts on it. Steps that ask the
 * user are answered by a MessageBoxRecorder, which has to exist before the step runs. The counters
 * in CSheetView are static and outlive a test, so they are reset or sampled before use.
 */
#include "TestResourceIds.h"

#include <classlib/ControlBars.h>
#include <classlib/Controls.h>
#include <classlib/DocView.h>
#include <classlib/Menu.h>
#include <classlib/WinApp.h>

#include <gtest/gtest.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ResourceLibrary.h"

namespace {

const COLORREF kMarkColor = RGB(255, 0, 0);

// The whole state is one int, so a saved document is exactly four bytes long, which the save test
// relies on.
class CSheetDoc : public CDocument {
    DECLARE_DYNCREATE(CSheetDoc)
public:
    int m_nValue = 0;
    int closed = 0;

    // One function serves both directions, so the two branches must handle the same fields in the
    // same order.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_nValue;
        else
            ar >> m_nValue;
    }
    void DeleteContents() override { m_nValue = 0; }
    // The value 99 differs from the initial 0, which lets a test tell that this handler ran. The
    // view has no entry for ID_TEST_COMMAND + 10, so the command has to travel on to the document.
    void OnDocCommand() { m_nValue = 99; }

    DECLARE_MESSAGE_MAP()
};

// The template is given only runtime classes and creates the objects from them, which is why the
// document and the view need dynamic creation and a constructor without arguments.
IMPLEMENT_DYNCREATE(CSheetDoc, CDocument)
BEGIN_MESSAGE_MAP(CSheetDoc, CDocument)
    ON_COMMAND(ID_TEST_COMMAND + 10, OnDocCommand)
END_MESSAGE_MAP()

// Draws a red mark at page point (100, 50) so that scrolling can be seen in the pixels.
class CSheetView : public CScrollView {
    DECLARE_DYNCREATE(CSheetView)
public:
    // Static because the template creates the view; a test can read the counts without holding a
    // view, even after it has closed.
    static int s_draws;
    static int s_commands;

    void OnInitialUpdate() override
    {
        // The page of 2000 by 1500 is larger than the 640 by 480 frame, so it can scroll both
        // ways. In MM_TEXT one unit is one pixel.
        SetScrollSizes(MM_TEXT, CSize(2000, 1500));
        CScrollView::OnInitialUpdate();
    }
    void OnDraw(CDC* pDC) override
    {
        ++s_draws;
        // Page coordinates, with the right and bottom edges excluded: the mark covers x 100 to 109
        // and y 50 to 59.
        CRect mark(100, 50, 110, 60);
        pDC->FillSolidRect(&mark, kMarkColor);
    }
    void OnTestCommand() { ++s_commands; }

    DECLARE_MESSAGE_MAP()
};

int CSheetView::s_draws = 0;
int CSheetView::s_commands = 0;

IMPLEMENT_DYNCREATE(CSheetView, CScrollView)
BEGIN_MESSAGE_MAP(CSheetView, CScrollView)
    ON_COMMAND(ID_TEST_COMMAND, OnTestCommand)
END_MESSAGE_MAP()

const UINT ID_EMBEDDED_COMBO = 0x9201;

class CMainFrame : public CMDIFrameWnd {
public:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    CDialogBar m_wndDialogBar;
    CComboBox m_wndCombo;
    int comboChanges = 0;
    int barClicks = 0;

    void OnComboChange() { ++comboChanges; }
    void OnBarButton() { ++barClicks; }

    // Returning -1 makes the creation of the frame window fail, which MdiProgram sees as a failed
    // LoadFrame. The tool bar must come before the combo box, which needs it as parent and takes
    // its position from one of its slots.
    int OnCreate(LPCREATESTRUCTA lpCreateStruct)
    {
        if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS) ||
            !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
            return -1;
        // The order fixes the pane numbers used by the tests: 0 is the message text, 1 is CAPS and
        // 2 is NUM.
        static const UINT indicators[] = { ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM };
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 3))
            return -1;
        // The second slot becomes a separator wide enough for a combo box laid over it.
        m_wndToolBar.SetButtonInfo(1, ID_EMBEDDED_COMBO, TBBS_SEPARATOR, 120);
        // Read only after the slot has been widened; earlier the rectangle would still have the
        // old button's width.
        CRect slot;
        m_wndToolBar.GetItemRect(1, &slot);
        // For a drop-down combo box the creation height includes the opened list, so the 120
        // pixels here are room for the list and do not make the bar taller.
        slot.bottom = slot.top + 120;
        // The parent is the tool bar, so selection changes are sent to the bar first and have to
        // be passed on to the frame.
        if (!m_wndCombo.Create(WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, slot, &m_wndToolBar, ID_EMBEDDED_COMBO))
            return -1;
        // Created after the status bar; the layout test expects it to lie directly above that bar
        // and below the MDI client.
        if (!m_wndDialogBar.Create(this, IDD_BAR, WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_DIALOGBAR))
            return -1;
        // Both the bar and the frame have to permit docking before DockControlBar is called.
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndToolBar);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

// The combo box and the button are children of bars, not of the frame. Their two entries take
// effect only because the bars hand on the WM_COMMAND they receive.
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_CBN_SELCHANGE(ID_EMBEDDED_COMBO, OnComboChange)
    ON_BN_CLICKED(IDC_BAR_BUTTON, OnBarButton)
END_MESSAGE_MAP()

// The pop-up of the menu bar that holds the command (a maximised child adds its own in front).
HMENU PopupHolding(HMENU bar, UINT nID)
{
    // GetSubMenu gives null for an item that opens no pop-up, and GetMenuState gives -1 when the
    // command is not found. For an invalid menu the count is -1, so the loop does not run and the
    // result is null.
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        HMENU popup = GetSubMenu(bar, i);
        if (popup && GetMenuState(popup, nID, MF_BYCOMMAND) != static_cast<UINT>(-1))
            return popup;
    }
    return nullptr;
}

// Handles what is waiting and returns without blocking. The limit of 200 matters because a window
// that stays invalid yields WM_PAINT again and again, which would keep the loop going. A WM_QUIT
// is dropped, not acted on.
void PumpPending()
{
    MSG msg;
    for (int i = 0; i < 200 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The program, its template and main frame for one test; the frame is closed at the end and
// the quit message it leaves behind is taken off the queue.
class MdiProgram {
public:
    MdiProgram() : app("Classlib Test")
    {
        app.AddDocTemplate(new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CSheetDoc), RUNTIME_CLASS(CMDIChildWnd),
                                                 RUNTIME_CLASS(CSheetView)));
        frame = new CMainFrame;
        loaded = frame->LoadFrame(IDR_MAINFRAME);
        if (!loaded)
            return;
        // Set only once the frame has loaded. The destructor reads it again to find out whether
        // the frame still exists.
        app.m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 640, 480);
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
    }
    // A test may have closed the frame itself, in which case m_pMainWnd is null and the frame
    // pointer must not be used. The queue is emptied either way, since a leftover WM_QUIT would
    // end a message loop of the next test.
    ~MdiProgram()
    {
        if (loaded && app.m_pMainWnd)
            frame->DestroyWindow();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // Declared before app, so it is constructed first and destroyed last, and it exists while the
    // frame loads its menu, bars and strings.
    ResourceLibrary library;
    CWinApp app;
    CMainFrame* frame = nullptr;
    BOOL loaded = FALSE;
};

} // namespace

TEST(MdiFrame, OpensDrawsRoutesAndClosesADocument)
{
    MdiProgram program;
    ASSERT_TRUE(program.loaded);
    CMainFrame* frame = program.frame;
    CString title;
    frame->GetWindowText(title);
    EXPECT_STREQ(title, "Classlib Test");

    // SendMessage returns only after the command has been handled, so the new child can be asked
    // for at once.
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* view = static_cast<CSheetView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsKindOf(RUNTIME_CLASS(CSheetView)));
    CDocument* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    // The name is the template's "Sheet" with a number added. Each test has its own template, so
    // its first document gets 1.
    EXPECT_STREQ(doc->GetTitle(), "Sheet1");
    EXPECT_EQ(frame->GetActiveDocument(), doc);

    // The tool bar and status bar sit along the edges; the MDI client fills what is left.
    CRect client;
    frame->GetClientRect(&client);
    CRect bar;
    frame->m_wndToolBar.GetWindowRect(&bar);
    // GetWindowRect answers in screen coordinates. Every rectangle is converted to the frame's
    // client area so that the edges can be compared directly.
    frame->ScreenToClient(&bar);
    EXPECT_EQ(bar.top, 0);
    EXPECT_GT(bar.Height(), 0);
    CRect status;
    frame->m_wndStatusBar.GetWindowRect(&status);
    frame->ScreenToClient(&status);
    EXPECT_EQ(status.bottom, client.bottom);
    CRect mdi;
    ::GetWindowRect(frame->m_hWndMDIClient, &mdi);
    frame->ScreenToClient(&mdi);
    CRect dialogBar;
    frame->m_wndDialogBar.GetWindowRect(&dialogBar);
    frame->ScreenToClient(&dialogBar);
    // From top to bottom the order is tool bar, MDI client, dialog bar, status bar. Equal edges
    // mean there is neither a gap nor an overlap.
    EXPECT_EQ(mdi.top, bar.bottom);
    EXPECT_EQ(mdi.bottom, dialogBar.top);
    EXPECT_EQ(dialogBar.bottom, status.top);

    // Commands reach the active view first, then its document.
    CSheetView::s_commands = 0;
    frame->SendMessage(WM_COMMAND, ID_TEST_COMMAND);
    EXPECT_EQ(CSheetView::s_commands, 1);
    frame->SendMessage(WM_COMMAND, ID_TEST_COMMAND + 10);
    EXPECT_EQ(static_cast<CSheetDoc*>(doc)->m_nValue, 99);

    // Idle updates enable the tool-bar button with a handler and disable the one without.
    program.app.OnIdle(0);
    EXPECT_TRUE(frame->m_wndToolBar.SendMessage(TB_ISBUTTONENABLED, ID_TEST_COMMAND));
    EXPECT_FALSE(frame->m_wndToolBar.SendMessage(TB_ISBUTTONENABLED, ID_TEST_DISABLED));
    // Positions start at 0 and the combo box's slot at 1 counts as one of them.
    EXPECT_EQ(frame->m_wndToolBar.CommandToIndex(ID_TEST_DISABLED), 3);

    // The child's menu is on the frame; opening its pop-up asks the same handlers.
    HMENU fileMenu = PopupHolding(GetMenu(frame->m_hWnd), ID_TEST_COMMAND);
    ASSERT_NE(fileMenu, nullptr);
    // The last argument of 0 means the first position and, in its high word, that this is not the
    // window menu.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(fileMenu), 0);
    EXPECT_EQ(GetMenuState(fileMenu, ID_TEST_COMMAND, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(GetMenuState(fileMenu, ID_TEST_DISABLED, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(fileMenu, ID_FILE_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);

    frame->SetMessageText("Working");
    EXPECT_STREQ(frame->m_wndStatusBar.GetPaneText(0), "Working");

    // The scroll view moves its drawing by the scroll position.
    child->MDIMaximize();
    // Lets the messages left by maximising run, so that the view has settled before it is
    // scrolled.
    PumpPending();
    view->ScrollToPosition(CPoint(100, 50));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(100, 50));
    // The count is compared with a sample because the number of paints so far is not fixed. The
    // redraw has to paint before it returns, as the count is read immediately.
    int drawsBefore = CSheetView::s_draws;
    view->RedrawWindow();
    EXPECT_GT(CSheetView::s_draws, drawsBefore);
    {
        // This context has no scroll offset, so pixels are read in client coordinates. Scrolled by
        // (100, 50), the mark lies at (0, 0) to (9, 9): (2, 2) is inside it and (15, 15) is
        // outside. The inner block releases the context before the child is closed.
        CClientDC dc(view);
        EXPECT_EQ(::GetPixel(dc.m_hDC, 2, 2), kMarkColor);
        EXPECT_NE(::GetPixel(dc.m_hDC, 15, 15), kMarkColor);
    }

    // Closing a modified document asks; No closes it without saving.
    testkit::MessageBoxRecorder boxes(IDNO);
    doc->SetModifiedFlag();
    child->SendMessage(WM_CLOSE);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The mask leaves only the button set, so the icon and default button do not affect the
    // comparison.
    EXPECT_EQ(boxes.Boxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
}

namespace {

// What a pane shows, which for a disabled pane is nothing whatever its text.
std::string Shown(CStatusBar& bar, int nPane)
{
    // SB_GETTEXTA is given no buffer size, so a pane read here must hold fewer than 64 bytes, the
    // end mark included.
    char text[64] = {};
    bar.SendMessage(SB_GETTEXTA, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(text));
    return text;
}

} // namespace

TEST(MdiFrame, TheStatusBarReadsReadyAndNamesTheLockKeysThatAreOn)
{
    MdiProgram program;
    ASSERT_TRUE(program.loaded);
    CStatusBar& bar = program.frame->m_wndStatusBar;
    EXPECT_EQ(Shown(bar, 0), "就绪") << "before any menu has been opened";

    // Kept for the end of the test, since the key state belongs to the thread and later tests run
    // on the same one.
    BYTE before[256];
    ASSERT_TRUE(GetKeyboardState(before));
    // Both keys on is followed by both off, so the last case also shows that the panes are cleared
    // again.
    struct Case {
        bool bCaps;
        bool bNum;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        BYTE keys[256];
        std::copy(before, before + 256, keys);
        // The low bit is the toggle state, so 1 means the lock is on while the key itself is not
        // held down.
        keys[VK_CAPITAL] = c.bCaps ? 1 : 0;
        keys[VK_NUMLOCK] = c.bNum ? 1 : 0;
        SetKeyboardState(keys);
        // The panes change only in the idle update, not when the key state is set.
        program.app.OnIdle(0);
        EXPECT_EQ(Shown(bar, 1), c.bCaps ? "CAP" : "") << c.bCaps << c.bNum;
        EXPECT_EQ(Shown(bar, 2), c.bNum ? "NUM" : "") << c.bCaps << c.bNum;
    }
    // The checks in the loop do not leave the test when they fail, so this is reached after them
    // in any case.
    SetKeyboardState(before);
}

TEST(MdiFrame, BarsHoldControlsPassCommandsOnAndFloat)
{
    MdiProgram program;
    ASSERT_TRUE(program.loaded);
    CMainFrame* frame = program.frame;
    CRect slot;
    frame->m_wndToolBar.GetItemRect(1, &slot);
    EXPECT_EQ(slot.Width(), 120);
    EXPECT_EQ(frame->m_wndToolBar.GetButtonStyle(1) & TBBS_SEPARATOR, static_cast<UINT>(TBBS_SEPARATOR));

    // Notifications of controls on a bar reach the frame's map.
    frame->m_wndToolBar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_EMBEDDED_COMBO, CBN_SELCHANGE),
                                    reinterpret_cast<LPARAM>(frame->m_wndCombo.m_hWnd));
    EXPECT_EQ(frame->comboChanges, 1);
    // BM_CLICK makes the button notify its parent, the dialog bar, which passes the click on to
    // the frame.
    frame->m_wndDialogBar.GetDlgItem(IDC_BAR_BUTTON)->SendMessage(BM_CLICK);
    EXPECT_EQ(frame->barClicks, 1);

    frame->FloatControlBar(&frame->m_wndToolBar, CPoint(300, 300));
    EXPECT_TRUE(frame->m_wndToolBar.IsFloating());
    // While floating, the bar has another window as parent; after docking, the frame itself is its
    // parent again.
    EXPECT_NE(frame->m_wndToolBar.GetParent()->m_hWnd, frame->m_hWnd);
    CRect mdi;
    ::GetWindowRect(frame->m_hWndMDIClient, &mdi);
    frame->ScreenToClient(&mdi);
    // With the tool bar gone from the top edge, the MDI client moves up to 0.
    EXPECT_EQ(mdi.top, 0);
    frame->DockControlBar(&frame->m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_FALSE(frame->m_wndToolBar.IsFloating());
    EXPECT_EQ(frame->m_wndToolBar.GetParent()->m_hWnd, frame->m_hWnd);

    // The call toggles the bar with the given id and reports whether there is one. The visible
    // status bar is therefore hidden, while 0x7777 belongs to no bar and gives FALSE.
    EXPECT_TRUE(frame->OnBarCheck(AFX_IDW_STATUS_BAR));
    EXPECT_FALSE(frame->m_wndStatusBar.IsVisible());
    EXPECT_FALSE(frame->OnBarCheck(0x7777));
}

TEST(MdiFrame, CancellingTheSavePromptKeepsTheDocumentOpen)
{
    MdiProgram program;
    ASSERT_TRUE(program.loaded);
    program.frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    CMDIChildWnd* child = program.frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    CDocument* doc = program.frame->GetActiveDocument();
    doc->SetModifiedFlag();
    // IDCANCEL answers the first prompt. The document stays modified, so closing the frame later
    // asks a second time.
    testkit::MessageBoxRecorder boxes(IDCANCEL);
    child->SendMessage(WM_CLOSE);
    EXPECT_EQ(program.frame->MDIGetActive(), child);
    EXPECT_TRUE(doc->IsModified());
    // Closing the program asks again; this time the answer drops the changes.
    boxes.QueueAnswer(IDNO);
    program.frame->SendMessage(WM_CLOSE);
    // Null shows that the frame is gone, and also keeps MdiProgram from destroying it again.
    EXPECT_EQ(program.app.m_pMainWnd, nullptr);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST(Document, SavesAndReadsBackThroughSerialize)
{
    MdiProgram program;
    ASSERT_TRUE(program.loaded);
    testkit::TempFile file;
    testkit::MessageBoxRecorder boxes;
    program.frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    auto* doc = static_cast<CSheetDoc*>(program.frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // Four different bytes make the order visible in the file: the lowest byte, 04, is written
    // first.
    doc->m_nValue = 0x01020304;
    doc->SetModifiedFlag();
    ASSERT_TRUE(doc->DoSave(file.Path().c_str()));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_STREQ(doc->GetPathName(), file.Path().c_str());
    EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(file.Path()), testkit::Hex("04 03 02 01")));

    // Opening the same path again shows the open document instead of a second copy.
    EXPECT_EQ(program.app.OpenDocumentFile(file.Path().c_str()), doc);

    // A file too short for the document is refused and reported, not half read.
    testkit::WriteFileBytes(file.Path(), { 0x01, 0x02 });
    CSheetDoc other;
    // This document is a local variable, so it must not delete itself when it is closed.
    other.m_bAutoDelete = FALSE;
    // The file now holds two bytes while Serialize reads four, so loading fails and the value has
    // to be 0.
    EXPECT_FALSE(other.OnOpenDocument(file.Path().c_str()));
    EXPECT_EQ(other.m_nValue, 0);
    // The recorder has been there since before the document was created, so the one box also shows
    // that saving and reopening asked nothing.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
}

TEST(DocTemplate, DocumentStringsAndShellRegistration)
{
    MdiProgram program;
    ASSERT_TRUE(program.loaded);
    CDocTemplate* pTemplate = program.app.GetDocTemplate(0);
    struct Case {
        CDocTemplate::DocStringIndex index;
        const char* expected;
    } cases[] = {
        { CDocTemplate::windowTitle, "" },
        { CDocTemplate::docName, "Sheet" },
        { CDocTemplate::filterName, "Sheet files (*.tsheet)" },
        { CDocTemplate::filterExt, ".tsheet" },
        { CDocTemplate::regFileTypeId, "ClasslibTest.Sheet" },
        { CDocTemplate::regFileTypeName, "Classlib test sheet" },
    };
    for (const Case& c : cases) {
        CString text;
        EXPECT_TRUE(pTemplate->GetDocString(text, c.index));
        EXPECT_STREQ(text, c.expected);
    }

    program.app.RegisterShellFileTypes(TRUE);
    char value[MAX_PATH * 2] = {};
    // The size is both input and output: the call replaces it with the length it stored. It is
    // therefore set again before the second query.
    LONG size = sizeof(value);
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "ClasslibTest.Sheet\\shell\\open\\command", value, &size), ERROR_SUCCESS);
    std::string command(value);
    // The program's path and the document's are quoted, so spaces cannot split them.
    EXPECT_EQ(command.front(), '"');
    // The five characters are a space, a quote, the two of %1 and a quote.
    EXPECT_EQ(command.substr(command.size() - 5), " \"%1\"");
    size = sizeof(value);
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".tsheet", value, &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, "ClasslibTest.Sheet");
    // The registration wrote real registry keys; they are removed so that the machine is left
    // without them.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "ClasslibTest.Sheet");
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".tsheet");

    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_DOCTYPE));
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemID(2), static_cast<UINT>(ID_TEST_COMMAND));
}

TEST(Printing, PreviewWithoutAPrinterSaysSoAndLeavesTheFrameAsItWas)
{
    PRINTDLGA probe = {};
    probe.lStructSize = sizeof(probe);
    // With this flag no dialog appears; the call only reports the default printer and fails if
    // there is none. On success the two memory blocks belong to the caller, who has to free them.
    probe.Flags = PD_RETURNDEFAULT;
    if (PrintDlgA(&probe)) {
        GlobalFree(probe.hDevMode);
        GlobalFree(probe.hDevNames);
        GTEST_SKIP() << "a printer is installed";
    }
    MdiProgram program;
    ASSERT_TRUE(program.loaded);
    program.frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    testkit::MessageBoxRecorder boxes;
    program.frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "没有安装打印机。");
    // A refused preview must leave both the tool bar and the MDI client showing.
    EXPECT_TRUE(program.frame->m_wndToolBar.IsVisible());
    EXPECT_TRUE(::IsWindowVisible(program.frame->m_hWndMDIClient));
}
