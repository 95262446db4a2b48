/*
 * Builds the main window and keeps its tool bars, status bar, autosave settings and drawing tools
 * through the window's life. OnCreate shows the start face, makes the bars, the status bar, the
 * palette and the clip-art picker, and then docks the bars, each step relying on the windows made
 * before it. Later the bars are shown or hidden as a group for document windows, and preview ends
 * the running tools. The autosave settings are read in the constructor and written back in the
 * destructor.
 */
#include "MainFrame.h"
#include "TwainAcquire.h"
#include "ShellSettings.h"

#include "AboutDlg.h"
#include "ChildFrame.h"

#include "Vexlor6Res.h"

#include <classlib/File.h>
#include <classlib/MessageBox.h>
#include <classlib/WinApp.h>
#include <itempool/SettingsFile.h>
#include <panelkit/Operator.h>
#include <panelkit/ShowView.h>

#include <algorithm>
#include <cstdio>

namespace {

// Styles of the tool bars at creation: along the top (A, B) or the left (C).
const DWORD BAR_TOP = WS_CHILD | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
// For the zoom and table bars. None of the bar styles has WS_VISIBLE, so the bars stay hidden
// until ShowControlBar shows them.
const DWORD BAR_TOP_FIXED = WS_CHILD | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY;
const DWORD BAR_LEFT = WS_CHILD | CBRS_LEFT;
// Shared by the font, path edit and open ring bars. A lookup by ID cannot tell these apart, so
// address them through their members.
const UINT BAR_ID_FONT = 32780;
const UINT BAR_ID_GRAPH = 33077;
const UINT BAR_ID_ARRANGE = 33074;
const UINT BAR_ID_ENGRAVE = 33059;
const UINT BAR_ID_MODE = 32914;
const UINT BAR_ID_KNOTEDIT = 32856;
const UINT BAR_ID_ZOOM = 32816;
const UINT BAR_ID_TABLE = 32943;
const UINT BAR_ID_ALIGN = 32907;
const UINT STATUS_PANES[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR,
                             ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
// Smallest widths in pixels of panes 1 to 3; pane 0 is the message pane and is not listed.
const int PANE_WIDTHS[] = {100, 120, 180};
// A double-byte character, as wide as any the character pane shows.
const char WIDE_CHARACTER[] = "龍";
const int SPLASH_WIDTH = 400;
const int SPLASH_HEIGHT = 300;
const UINT SPLASH_ID = 222;

} // namespace

CMainFrame* GetMainFrame()
{
    // Null also when the main window is of another class; the class check is what makes the cast
    // below valid.
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr || !pMain->IsKindOf(RUNTIME_CLASS(CMainFrame)))
        return nullptr;
    return static_cast<CMainFrame*>(pMain);
}

CColumnToolBar::CColumnToolBar() : m_nColumns(2) {}

void CColumnToolBar::SetColumns(UINT nColumns)
{
    // Prevents a division by zero in the loop's remainder.
    m_nColumns = nColumns == 0 ? 1 : nColumns;
    const int nCount = GetCount();
    for (int i = 0; i < nCount; ++i) {
        UINT nStyle = GetButtonStyle(i);
        // With 3 columns the buttons at index 2, 5, 8 and so on end a row; with 1 column each
        // button does. The flag is cleared on the others, so a former column count leaves no
        // breaks behind.
        if ((i + 1) % static_cast<int>(m_nColumns) == 0)
            nStyle |= TBBS_WRAPPED;
        else
            nStyle &= ~static_cast<UINT>(TBBS_WRAPPED);
        SetButtonStyle(i, nStyle);
    }
    Invalidate();
    // The bar's size changes with its rows, so the frame has to lay out its bars again.
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
}

// Deliberately does nothing, so that docking at another edge does not run the base class's
// reaction to the new style.
void CColumnToolBar::OnBarStyleChange(DWORD, DWORD) {}

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

CMainFrame::CMainFrame()
    : m_nFullScreen(0),
      m_pPaletteDoc(nullptr),
      m_nEditMode(EDITMODE_TEXT),
      m_nCurToolID(0),
      m_nNodeEditKind(0),
      m_nCircleMode(0),
      m_nArcMode(1),
      m_nRotateStyle(1),
      m_bAutoSave(0),
      m_nAutoSaveMinutes(0),
      m_pOperator(nullptr),
      m_pTempOperator(nullptr)
{
    // Read once here and kept in members; a change made while the program runs reaches the
    // settings only through the destructor.
    m_bAutoSave = SettingValue("AUTOSAVE", "SAVESTATUS") != 0;
    m_nAutoSaveMinutes = SettingValue("AUTOSAVE", "TIMESPAN");
}

CMainFrame::~CMainFrame()
{
    // The frame owns both tools; deleting a null pointer is harmless when none is installed.
    delete m_pTempOperator;
    delete m_pOperator;
    WriteSettingValue("AUTOSAVE", "SAVESTATUS", m_bAutoSave ? 1 : 0);
    WriteSettingValue("AUTOSAVE", "TIMESPAN", m_nAutoSaveMinutes);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Replaces the style as a whole instead of adding to it. WS_MAXIMIZE opens the window
    // maximized, and FWS_ADDTOTITLE lets the framework add the document's name to the title.
    cs.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
               WS_MAXIMIZE | FWS_ADDTOTITLE;
    return CMDIFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::GetAutoSave(int& nMinutes) const
{
    nMinutes = m_nAutoSaveMinutes;
    return m_bAutoSave;
}

BOOL CMainFrame::CreateBar(CToolBar& bar, UINT nBarID, UINT nResource, UINT nCaption, DWORD dwStyle)
{
    // The buttons are loaded only into a bar that was created. Either failure returns FALSE, which
    // OnCreate checks.
    if (!bar.CreateEx(this, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nBarID) || !bar.LoadToolBar(nResource))
        return FALSE;
    CString caption;
    caption.LoadString(nCaption);
    bar.SetWindowText(caption);
    return TRUE;
}

BOOL CMainFrame::CreateStatusBar()
{
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(STATUS_PANES, sizeof(STATUS_PANES) / sizeof(STATUS_PANES[0])))
        return FALSE;
    // Panes 1 to 3 get the larger of their minimum and their widest text: for pane 1 a text of 130
    // pixels gives 130, one of 80 gives 100. The ID and style are read first only to be passed
    // back unchanged.
    for (int i = 0; i < 3; ++i) {
        UINT nID = 0, nStyle = 0;
        int cxWidth = 0;
        m_wndStatusBar.GetPaneInfo(i + 1, nID, nStyle, cxWidth);
        const int cxText = m_wndStatusBar.CalcPaneWidth(WidestPaneText(i + 1));
        m_wndStatusBar.SetPaneInfo(i + 1, nID, nStyle, std::max(PANE_WIDTHS[i], cxText));
    }
    return TRUE;
}

// A pane's text at the widest figures it shows: four digits, a sign and two
// decimals each; a sign's sizes in millimetres run to four digits too.
CString CMainFrame::WidestPaneText(int nPane)
{
    const double figure = -8888.88;
    const UINT formats[] = {IDS_STATUS_CURSOR, IDS_STATUS_SIZE, IDS_STATUS_CHARACTER};
    CString format;
    // nPane must be 1 to 3, as the array is indexed without a check.
    format.LoadString(formats[nPane - 1]);
    CString text;
    // The character pane's format takes a string after its two figures; the arguments must match
    // the format's placeholders in number and type.
    if (nPane == 3)
        text.Format(format, figure, figure, WIDE_CHARACTER);
    else
        text.Format(format, figure, figure);
    return text;
}

int CMainFrame::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // If the about dialog is due it runs modally here, so the bars are not made until it closes.
    ShowStartFace();
    if (!CreateBar(m_wndStandardBar, AFX_IDW_TOOLBAR, IDR_BAR_STANDARD, IDS_BAR_STANDARD, BAR_TOP) ||
        !CreateBar(m_wndTextAttrBar, AFX_IDW_TOOLBAR, IDR_BAR_TEXTATTR, IDS_BAR_TEXTATTR, BAR_TOP) ||
        !CreateBar(m_wndPreviewBar, AFX_IDW_TOOLBAR, IDR_BAR_PREVIEW, IDS_BAR_PREVIEW, BAR_TOP) ||
        !CreateBar(m_wndEngraveBar, BAR_ID_ENGRAVE, IDR_BAR_ENGRAVE, IDS_BAR_ENGRAVE, BAR_TOP) ||
        !CreateBar(m_wndFontBar, BAR_ID_FONT, IDR_BAR_FONT, IDS_BAR_FONT, BAR_TOP) ||
        !CreateBar(m_wndPathEditBar, BAR_ID_FONT, IDR_BAR_PATHEDIT, IDS_BAR_PATHEDIT, BAR_TOP) ||
        !CreateBar(m_wndOpenRingBar, BAR_ID_FONT, IDR_BAR_OPENRING, IDS_BAR_OPENRING, BAR_TOP) ||
        !CreateBar(m_wndGraphBar, BAR_ID_GRAPH, IDR_BAR_GRAPH, IDS_BAR_GRAPH, BAR_TOP) ||
        !CreateBar(m_wndArrangeBar, BAR_ID_ARRANGE, IDR_BAR_ARRANGE, IDS_BAR_ARRANGE, BAR_TOP) ||
        !CreateBar(m_wndModeBar, BAR_ID_MODE, IDR_BAR_MODE, IDS_BAR_MODE, BAR_TOP) ||
        !CreateBar(m_wndKnotEditBar, BAR_ID_KNOTEDIT, IDR_BAR_KNOTEDIT, IDS_BAR_KNOTEDIT, BAR_TOP) ||
        !CreateBar(m_wndZoomBar, BAR_ID_ZOOM, IDR_BAR_ZOOM, IDS_BAR_ZOOM, BAR_TOP_FIXED) ||
        !CreateBar(m_wndTableBar, BAR_ID_TABLE, IDR_BAR_TABLE, IDS_BAR_TABLE, BAR_TOP_FIXED))
        return -1;
    if (!CreateStatusBar() || !CreatePalette())
        return -1;
    if (!CreateMapLibPicker())
        return -1;
    // Failure here does not abort the window as the failures above do: a message appears and the
    // frame stays, but the docking, the palette's placing and the scanner setup below are not
    // reached.
    if (!CreateBar(m_wndAlignBar, BAR_ID_ALIGN, IDR_BAR_ALIGN, IDS_BAR_ALIGN, BAR_LEFT)) {
        AfxMessageBox(IDS_ALIGNBAR_FAILED, MB_OK);
        return 0;
    }
    m_wndFontBar.SetItemRect();
    m_wndPathEditBar.SetItemRect();
    m_wndOpenRingBar.SetItemRect();
    m_wndGraphBar.SetItemRect();
    m_wndArrangeBar.SetItemRect();
    CToolBar* bars[] = {&m_wndStandardBar, &m_wndTextAttrBar, &m_wndPreviewBar, &m_wndEngraveBar, &m_wndFontBar,
                        &m_wndPathEditBar, &m_wndOpenRingBar, &m_wndGraphBar, &m_wndArrangeBar, &m_wndModeBar,
                        &m_wndKnotEditBar, &m_wndZoomBar, &m_wndTableBar, &m_wndAlignBar};
    for (CToolBar* pBar : bars) {
        // Gives the zoom, table and align bars the dynamic sizing they were created without, and
        // the align bar its tool tips.
        pBar->SetBarStyle(pBar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        pBar->EnableDocking(CBRS_ALIGN_ANY);
    }
    EnableDocking(CBRS_ALIGN_ANY);
    CWinApp* pApp = AfxGetApp();
    // Overrides the 2 columns set in the constructor; without a stored value the bar gets a single
    // column.
    m_wndModeBar.SetColumns(pApp != nullptr ? pApp->GetProfileInt("General", "Columns", 1) : 1);
    // Needs docking enabled for the bars and for the frame, which was done just above.
    DockBars();
    PlacePalette();
    InitScanner();
    return 0;
}

void CMainFrame::DockBars()
{
    // The bars used as neighbours are shown before docking, because DockControlBarLeftOf reads
    // their window rectangles and a hidden bar is not laid out.
    ShowControlBar(&m_wndStandardBar, TRUE, FALSE);
    ShowControlBar(&m_wndTextAttrBar, TRUE, FALSE);
    ShowControlBar(&m_wndZoomBar, TRUE, FALSE);
    ShowControlBar(&m_wndPreviewBar, FALSE, FALSE);
    ShowControlBar(&m_wndKnotEditBar, FALSE, FALSE);
    ShowControlBar(&m_wndFontBar, TRUE, TRUE);
    ShowControlBar(&m_wndPathEditBar, FALSE, FALSE);
    ShowControlBar(&m_wndOpenRingBar, FALSE, FALSE);
    for (CControlBar* pBar : {static_cast<CControlBar*>(&m_wndArrangeBar), static_cast<CControlBar*>(&m_wndGraphBar),
                              static_cast<CControlBar*>(&m_wndAlignBar), static_cast<CControlBar*>(&m_wndTableBar)})
        ShowControlBar(pBar, TRUE, FALSE);
    DockControlBar(&m_wndStandardBar, AFX_IDW_DOCKBAR_TOP);
    // Depends on the standard bar being docked already; the same holds for each neighbour named in
    // the calls below.
    DockControlBarLeftOf(&m_wndTextAttrBar, &m_wndStandardBar);
    DockControlBar(&m_wndZoomBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBarLeftOf(&m_wndFontBar, &m_wndZoomBar);
    DockControlBar(&m_wndKnotEditBar, AFX_IDW_DOCKBAR_LEFT);
    DockControlBar(&m_wndModeBar, AFX_IDW_DOCKBAR_RIGHT);
    DockControlBar(&m_wndArrangeBar, AFX_IDW_DOCKBAR_BOTTOM);
    DockControlBarLeftOf(&m_wndGraphBar, &m_wndArrangeBar);
    DockControlBarLeftOf(&m_wndAlignBar, &m_wndGraphBar);
    DockControlBar(&m_wndTableBar, AFX_IDW_DOCKBAR_BOTTOM);
    // These four were visible only for the docking. They keep their places and appear there when
    // shown later.
    for (CControlBar* pBar : {static_cast<CControlBar*>(&m_wndArrangeBar), static_cast<CControlBar*>(&m_wndGraphBar),
                              static_cast<CControlBar*>(&m_wndAlignBar), static_cast<CControlBar*>(&m_wndTableBar)})
        ShowControlBar(pBar, FALSE, FALSE);
}

// Docks pBar to the right of pLeftOf, on the same edge. The bar that is on the left is the second
// argument.
void CMainFrame::DockControlBarLeftOf(CControlBar* pBar, CControlBar* pLeftOf)
{
    // Gives a neighbour that was docked a moment ago its final position; without it the rectangle
    // read below would be out of date.
    RecalcLayout(TRUE);
    CRect rect;
    pLeftOf->GetWindowRect(&rect);
    CRect own;
    pBar->GetWindowRect(&own);
    // A neighbour from 0 to 200 moves to 201 to 401, and with an own width of 150 the target
    // becomes 201 to 351. The top and bottom are the neighbour's, which puts both bars in one row.
    rect.OffsetRect(rect.Width() + 1, 0);
    rect.right = rect.left + own.Width();
    const DWORD dwStyle = pLeftOf->GetBarStyle();
    // The top edge also serves a neighbour whose style names none of the four edges.
    UINT nDock = AFX_IDW_DOCKBAR_TOP;
    if (dwStyle & CBRS_ALIGN_TOP)
        nDock = AFX_IDW_DOCKBAR_TOP;
    else if (dwStyle & CBRS_ALIGN_BOTTOM)
        nDock = AFX_IDW_DOCKBAR_BOTTOM;
    else if (dwStyle & CBRS_ALIGN_LEFT)
        nDock = AFX_IDW_DOCKBAR_LEFT;
    else if (dwStyle & CBRS_ALIGN_RIGHT)
        nDock = AFX_IDW_DOCKBAR_RIGHT;
    DockControlBar(pBar, nDock, &rect);
}

void CMainFrame::ShowStartFace()
{
    const int nDelay = SettingValue("FACE", "DELAY");
    // A value of 1 turns off both the picture and the about dialog.
    if (GetPrivateProfileIntA("FACE", "DIALOGSHOW", 0, SettingsPath()) == 1)
        return;
    char name[128] = {};
    GetPrivateProfileStringA("FACE", "NAME", "", name, sizeof(name), SettingsPath());
    // Non-zero shows the picture, zero the about dialog. If the picture cannot be opened, nothing
    // is shown and the start goes on.
    if (GetPrivateProfileIntA("FACE", "DIALOG", 0, SettingsPath()) != 0) {
        CFile file;
        if (!file.Open(StartPicturePath(name), CFile::modeRead))
            return;
        auto* pSplash = new CSplashWnd(file, nDelay);
        // Centres the window on the primary screen: at 1920 by 1080 its corner lies at 760, 390.
        const int left = GetSystemMetrics(SM_CXSCREEN) / 2 - SPLASH_WIDTH / 2;
        const int top = GetSystemMetrics(SM_CYSCREEN) / 2 - SPLASH_HEIGHT / 2;
        pSplash->CreateEx(0, AfxRegisterWndClass(0), "AAA", WS_POPUP | WS_DLGFRAME | WS_VISIBLE, left, top,
                          SPLASH_WIDTH, SPLASH_HEIGHT, m_hWnd, reinterpret_cast<HMENU>(SPLASH_ID));
        pSplash->ShowWindow(SW_SHOWNORMAL);
        return;
    }
    CAboutDlg about;
    about.m_nNoShow = 0;
    // Ticking the box stores 1, so the next start takes the picture branch above; cancelling
    // leaves the setting alone.
    if (about.DoModal() == IDOK)
        WriteSettingValue("FACE", "DIALOG", about.m_nNoShow ? 1 : 0);
}

void CMainFrame::OnDestroy()
{
    CMDIFrameWnd::OnDestroy();
    CloseTwainAll();
    for (CMenu& menu : m_Menus) {
        // Skips menus that hold no handle, so it does not matter which of them were ever loaded.
        if (menu.GetSafeHmenu() != nullptr)
            menu.DestroyMenu();
    }
}

void CMainFrame::OnSetPreviewMode(BOOL bPreview)
{
    // Taken before the base class switches the mode, so that the child told below is the one
    // active at the start.
    CMDIChildWnd* pChild = MDIGetActive();
    CMDIFrameWnd::OnSetPreviewMode(bPreview);
    // The temporary tool ends first, then the main one; neither is left running in the preview.
    EndTempOperator();
    EndOperator();
    RecalcLayout();
    if (pChild != nullptr)
        pChild->OnSetPreviewMode(bPreview);
    // Keeps the frame's own preview bar hidden both on entering and on leaving the preview.
    ShowControlBar(&m_wndPreviewBar, FALSE, FALSE);
}

void CMainFrame::ShowDocumentBars(BOOL bShow)
{
    if (bShow) {
        // Every new document window asks for them: the frame is laid out once, and only when
        // a bar was hidden.
        bool bShown = false;
        for (CControlBar* pBar : {static_cast<CControlBar*>(&m_wndStandardBar), static_cast<CControlBar*>(&m_wndModeBar),
                                  static_cast<CControlBar*>(&m_wndZoomBar), static_cast<CControlBar*>(&m_wndFontBar),
                                  static_cast<CControlBar*>(&m_wndTextAttrBar)}) {
            if (pBar->IsVisible())
                continue;
            // Shown with the delay flag, so that several bars cost a single layout, the
            // RecalcLayout after the loop.
            ShowControlBar(pBar, TRUE, TRUE);
            bShown = true;
        }
        if (bShown)
            RecalcLayout();
        return;
    }
    // The standard bar is not among these and stays visible when no document bars are wanted.
    for (CControlBar* pBar : {static_cast<CControlBar*>(&m_wndModeBar), static_cast<CControlBar*>(&m_wndZoomBar),
                              static_cast<CControlBar*>(&m_wndKnotEditBar), static_cast<CControlBar*>(&m_wndAlignBar),
                              static_cast<CControlBar*>(&m_wndTableBar), static_cast<CControlBar*>(&m_wndFontBar),
                              static_cast<CControlBar*>(&m_wndPathEditBar), static_cast<CControlBar*>(&m_wndOpenRingBar),
                              static_cast<CControlBar*>(&m_wndGraphBar), static_cast<CControlBar*>(&m_wndArrangeBar),
                              static_cast<CControlBar*>(&m_wndTextAttrBar)})
        ShowControlBar(pBar, FALSE, FALSE);
    if (m_wndPalette.m_hWnd != nullptr)
        m_wndPalette.ShowWindow(SW_HIDE);
    m_wndMapLib.ShowWindow(SW_HIDE);
    // Cleared along with the hiding, so no document stays recorded for a palette that is no longer
    // shown.
    m_pPaletteDoc = nullptr;
}

BOOL CMainFrame::OnBarToggle(UINT nID)
{
    // OnBarCheck finds the bar whose control ID equals the command's ID, so a bar's ID and its
    // menu command must stay equal.
    return OnBarCheck(nID);
}

void CMainFrame::OnUpdateBarToggle(CCmdUI* pCmdUI)
{
    OnUpdateControlBarMenu(pCmdUI);
}

// Being mapped to a handler, even an empty one, is enough for the framework to treat a command as
// handled.
void CMainFrame::OnNothing() {}
