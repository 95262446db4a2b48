/*
 * Runs the frame windows around the views: a plain frame, or an MDI main frame with child frames
 * inside its client window. RecalcLayout gives the edges of the client area to the visible docked
 * bars and the rest to the layout client, and changes to the bars lead back to it. Commands go
 * from the active view to its frame and then to the application; an MDI frame asks its active
 * child first. m_pViewActive names the view that gets focus and commands, and has to be cleared
 * before that view dies. Frames delete themselves once their window is gone, so they must be
 * created with new.
 */
#include <classlib/ControlBars.h>
#include <classlib/DocView.h>
#include <classlib/Frame.h>
#include <classlib/WinApp.h>

#include <shellapi.h>

#include <algorithm>

namespace {

// The MDI client numbers its children from here and uses the same IDs for their entries in the
// window menu. They lie above the 0xF000 limit in UpdateMenuPopup, so those entries are not
// disabled for want of a handler.
const UINT kFirstMdiChildId = 0xFF00;

// The part of a template string before the first '\n'.
CString FirstPart(const CString& text)
{
    int newline = text.Find('\n');
    return newline >= 0 ? text.Left(newline) : text;
}

LPCSTR FrameClass(HICON hIcon, int background)
{
    // A window class takes a system colour as its index plus one in place of a brush, so that
    // index 0 is not mistaken for no brush.
    return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                               reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1)), hIcon);
}

} // namespace

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_DROPFILES()
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMsg)
    ON_MESSAGE(WM_MENUSELECT, OnMenuSelectMsg)
    ON_NOTIFY_RANGE(TTN_NEEDTEXTA, 0, 0xFFFFFFFF, OnToolTipTextRange)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
    : m_hAccelTable(nullptr), m_hMenuDefault(nullptr), m_bAutoMenuEnable(TRUE), m_nIDHelp(0),
      m_pViewActive(nullptr), m_dwDockStyle(0), m_bInRecalcLayout(FALSE)
{
}

CFrameWnd::~CFrameWnd()
{
    // Bars still listed here outlive the frame, so their pointer to it is cut. A bar destroyed
    // earlier must have left through RemoveControlBar, or this loop would write to freed memory.
    for (CControlBar* pBar : m_listControlBars)
        pBar->m_pDockSite = nullptr;
}

// The object ends with its window. Code that destroys a frame must not use its members afterwards.
void CFrameWnd::PostNcDestroy()
{
    delete this;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    HMENU hMenu = nullptr;
    // A child window has no menu bar; Windows reads the menu argument as a control ID there, so no
    // menu is loaded for it.
    if (lpszMenuName && !(dwStyle & WS_CHILD)) {
        hMenu = AfxLoadMenu(lpszMenuName);
        if (!hMenu)
            return FALSE;
    }
    m_hMenuDefault = hMenu;
    CRect area(rect);
    // rectDefault holds CW_USEDEFAULT only in left and top. Its width would come out as 0 minus
    // CW_USEDEFAULT, which is no usable size, so all four values are replaced together.
    bool byDefault = EqualRect(&rect, &rectDefault);
    int x = byDefault ? CW_USEDEFAULT : area.left;
    int y = byDefault ? CW_USEDEFAULT : area.top;
    int cx = byDefault ? CW_USEDEFAULT : area.Width();
    int cy = byDefault ? CW_USEDEFAULT : area.Height();
    // The two FWS bits are this library's own flags and mean something else to Windows, so they
    // are taken out before the window is created.
    DWORD windowStyle = dwStyle & ~static_cast<DWORD>(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    if (!CreateEx(dwExStyle, lpszClassName, m_strTitle, windowStyle, x, y, cx, cy,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr, hMenu, pContext)) {
        if (hMenu)
            DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString strings;
    AfxLoadString(nIDResource, strings);
    HICON hIcon = AfxLoadIcon(MAKEINTRESOURCEA(nIDResource));
    LPCSTR className = FrameClass(hIcon, COLOR_WINDOW);
    if (!Create(className, FirstPart(strings), dwDefaultStyle, rectDefault, pParentWnd,
                MAKEINTRESOURCEA(nIDResource), 0, pContext))
        return FALSE;
    // Loaded last, as the table is of use only to a frame that exists. With no table the handle
    // stays null and PreTranslateMessage leaves the keys alone.
    m_hAccelTable = AfxLoadAccelerators(MAKEINTRESOURCEA(nIDResource));
    return TRUE;
}

// Finds the creation context that CreateEx or CMDIChildWnd::Create passed along, so that
// OnCreateClient works alike for both kinds of frame.
CCreateContext* CFrameWnd::ContextOf(LPCREATESTRUCTA lpcs) const
{
    // An MDI child gets its creation parameters wrapped in the MDI request.
    if (IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) && lpcs->lpCreateParams) {
        auto* mcs = static_cast<MDICREATESTRUCTA*>(lpcs->lpCreateParams);
        return reinterpret_cast<CCreateContext*>(mcs->lParam);
    }
    return static_cast<CCreateContext*>(lpcs->lpCreateParams);
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (Default() == -1)
        return -1;
    // Returning -1 makes Windows destroy the half-made window, so a frame whose view could not be
    // created does not come up at all.
    return OnCreateClient(lpCreateStruct, ContextOf(lpCreateStruct)) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

// Makes the view from its runtime class and returns null on any failure. The new window has no
// size yet; RecalcLayout finds it by nID, which must be AFX_IDW_PANE_FIRST for the main view.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    if (!pObject)
        return nullptr;
    if (!pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete pObject;
        return nullptr;
    }
    auto* pView = static_cast<CWnd*>(pObject);
    if (!pView->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID,
                         pContext)) {
        // A view whose window never existed was not deleted by its own PostNcDestroy.
        if (!pView->m_hWnd)
            delete pView;
        return nullptr;
    }
    return pView;
}

HWND CFrameWnd::GetLayoutClient() const
{
    return ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
}

namespace {

// A bar docked at the top or bottom, or not docked at an edge, lies as a row.
BOOL IsRowAlign(DWORD align)
{
    return align == 0 || (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
}

} // namespace

// The rows along the top and bottom span the whole width; the bars at the sides stand between
// them, so that showing or hiding a side bar moves nothing but the client beside it.
void CFrameWnd::RecalcLayout(BOOL)
{
    // Moving a bar can send messages that ask for the layout again; the flag turns such nested
    // calls into nothing.
    if (m_bInRecalcLayout || !m_hWnd)
        return;
    m_bInRecalcLayout = TRUE;
    CRect area;
    GetClientRect(&area);
    // The first pass places the rows and the second the side bars. In an area of 800 by 600, a
    // toolbar 28 high and a status bar 20 high leave 28 to 580; a left bar 100 wide then gets that
    // height, and the client starts at x 100.
    for (BOOL bSides : {FALSE, TRUE}) {
        for (CControlBar* pBar : m_listControlBars) {
            // Floating and hidden bars take no space, so the client grows into the room they
            // leave.
            if (!pBar->m_hWnd || pBar->IsFloating() || !pBar->IsWindowVisible())
                continue;
            const DWORD align = pBar->m_dwStyle & CBRS_ALIGN_ANY;
            // IsRowAlign gives TRUE for a row, so with bSides FALSE the side bars are skipped, and
            // with bSides TRUE the rows are.
            if (IsRowAlign(align) == bSides)
                continue;
            PlaceBar(pBar, align, area);
        }
    }
    if (HWND client = GetLayoutClient())
        MoveLayoutClient(client, area);
    m_bInRecalcLayout = FALSE;
}

// A client that moves is painted anew with all its windows: what the screen held where it
// moves to belonged to the bars, and copying its old picture along would keep stale strips.
void CFrameWnd::MoveLayoutClient(HWND hClient, const CRect& area)
{
    RECT old;
    ::GetWindowRect(hClient, &old);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&old), 2);
    // The window's place is first turned from screen into frame coordinates, as area is. A client
    // that stays put is not repainted.
    if (::EqualRect(&old, &area))
        return;
    ::SetWindowPos(hClient, nullptr, area.left, area.top, area.Width(), area.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    ::RedrawWindow(hClient, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Cuts the bar's strip off one edge of area and moves the bar there. area is changed for the
// caller, so bars placed earlier lie further out, in the order of m_listControlBars.
void CFrameWnd::PlaceBar(CControlBar* pBar, DWORD align, CRect& area)
{
    CSize size = pBar->CalcFixedLayout(TRUE, IsRowAlign(align));
    CRect place = area;
    if (align & CBRS_ALIGN_BOTTOM) {
        place.top = area.bottom - size.cy;
        area.bottom = place.top;
    } else if (align & CBRS_ALIGN_LEFT) {
        place.right = area.left + size.cx;
        area.left = place.right;
    } else if (align & CBRS_ALIGN_RIGHT) {
        place.left = area.right - size.cx;
        area.right = place.left;
    } else {
        place.bottom = area.top + size.cy;
        area.top = place.bottom;
    }
    pBar->MoveWindow(&place);
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    // A minimised frame has no useful client area; laying out for it would squeeze the bars and
    // the client to nothing.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

CView* CFrameWnd::GetActiveView() const
{
    return m_pViewActive;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // Stored before the calls below. The new view may take the focus in OnActivateView, and its
    // OnSetFocus then finds itself already active and does not start over.
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    // The old view is told before the new one, and both calls carry the same pair of views.
    if (pViewOld)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // The views are gathered first because OnInitialUpdate may create, move or destroy child
    // windows, which would upset the walk along the siblings. Only direct children of the frame
    // are looked at.
    std::vector<CView*> views;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        CWnd* pWnd = FromHandlePermanent(child);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CView)))
            views.push_back(static_cast<CView*>(pWnd));
    }
    if (!GetActiveView() && !views.empty())
        SetActiveView(views.front(), FALSE);
    for (CView* pView : views)
        pView->OnInitialUpdate();
    if (pDoc)
        OnUpdateFrameTitle(TRUE);
    if (bMakeVisible) {
        ActivateFrame();
        // The notification left out above follows here, when the frame is on the screen and the
        // view can take the focus.
        if (CView* pView = GetActiveView())
            pView->OnActivateView(TRUE, pView, pView);
    }
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // By default an iconic frame is restored, a visible one keeps its size and state, and a hidden
    // one is shown at normal size.
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : (IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL);
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

// A plain frame puts the document first, as in "Report - Editor". Without a document, or with
// bAddToTitle FALSE, only the frame's own title remains.
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* pDoc = GetActiveDocument();
    if (!bAddToTitle || !pDoc) {
        SetWindowText(m_strTitle);
        return;
    }
    SetWindowText(pDoc->GetTitle() + " - " + m_strTitle);
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Closing the main window ends the application, so the question covers all documents. A
        // refusal comes before anything is closed and leaves everything open.
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        if (!m_hWnd)
            return;
        DestroyWindow();
        return;
    }
    CDocument* pDoc = GetActiveDocument();
    if (pDoc && !pDoc->CanCloseFrame(this))
        return;
    if (pDoc && pDoc->GetViewCount() > 0 && pDoc->m_bAutoDelete) {
        // Closing the only frame of a document closes the document, which destroys the frame.
        bool onlyFrame = true;
        // One view in another frame is enough to keep the document; then only this window is
        // destroyed below.
        POSITION pos = pDoc->GetFirstViewPosition();
        while (CView* pView = pDoc->GetNextView(pos)) {
            if (pView->GetParentFrame() != this)
                onlyFrame = false;
        }
        if (onlyFrame) {
            // The document destroys this frame, and PostNcDestroy deletes the object, so nothing
            // may touch its members after this call.
            pDoc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    for (CControlBar* pBar : m_listControlBars) {
        if (pBar->m_pFloatFrame && pBar->m_pFloatFrame->m_hWnd)
            pBar->m_pFloatFrame->DestroyWindow();
    }
    // The menu on the window is destroyed with it: only the frame's own menu may be.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault && !(GetStyle() & WS_CHILD))
        ::SetMenu(m_hWnd, m_hMenuDefault);
    CWinApp* app = AfxGetApp();
    // Losing the main window ends the message loop. The pointer is cleared first so that the
    // application does not keep a frame about to be deleted.
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    Default();
}

void CFrameWnd::OnSetFocus(CWnd*)
{
    // The frame itself has nothing to type into, so it hands the keyboard on to the active view.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        Default();
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    SetActiveWindow();
    // With this index DragQueryFileA returns the number of dropped files instead of a name.
    UINT count = DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    CWinApp* app = AfxGetApp();
    for (UINT i = 0; i < count && app; ++i) {
        char path[MAX_PATH] = {};
        if (DragQueryFileA(hDropInfo, i, path, MAX_PATH))
            app->OpenDocumentFile(path);
    }
    // Frees the memory Windows set aside for the drop, so hDropInfo is invalid from here on.
    DragFinish(hDropInfo);
}

void CFrameWnd::UpdateMenuPopup(HMENU hMenu)
{
    // The item count is read in every round because an update handler may insert or delete items
    // in the menu being walked.
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        UINT nID = ::GetMenuItemID(hMenu, i);
        // A separator has the ID 0 and an item that opens a submenu gives -1; neither is a command
        // to be updated.
        if (nID == 0 || nID == static_cast<UINT>(-1))
            continue;
        CCmdUI state;
        state.m_nID = nID;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_hMenu = hMenu;
        // With the second argument TRUE, an item that nothing handles is greyed. IDs from 0xF000
        // up are left out of that, whatever m_bAutoMenuEnable says.
        state.DoUpdate(this, m_bAutoMenuEnable && nID < 0xF000);
    }
}

LRESULT CFrameWnd::OnInitMenuPopupMsg(WPARAM wParam, LPARAM lParam)
{
    // The high word is set for the window's system menu, whose items Windows looks after itself.
    if (!HIWORD(lParam))
        UpdateMenuPopup(reinterpret_cast<HMENU>(wParam));
    return Default();
}

LRESULT CFrameWnd::OnMenuSelectMsg(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    UINT flags = HIWORD(wParam);
    // Windows sends these two values when the menu closes, which is the time to bring back the
    // idle text.
    if (flags == 0xFFFF && lParam == 0) {
        ShowIdleMessage();
    } else if (!(flags & (MF_POPUP | MF_SEPARATOR)) && nID != 0) {
        CString prompt;
        AfxLoadString(nID, prompt);
        // A command's string has the status bar text before the newline and the tip after it;
        // OnToolTipTextRange takes the other half.
        SetMessageText(FirstPart(prompt));
    }
    return Default();
}

void CFrameWnd::ShowIdleMessage()
{
    CString idle;
    AfxLoadString(AFX_IDS_IDLEMESSAGE, idle);
    SetMessageText(idle);
}

// A lock key's pane shows its name while the key is on and nothing while it is off, from the key
// state the thread's keyboard input has left.
void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int vk = VK_SCROLL;
    if (pCmdUI->m_nID == ID_INDICATOR_CAPS)
        vk = VK_CAPITAL;
    else if (pCmdUI->m_nID == ID_INDICATOR_NUM)
        vk = VK_NUMLOCK;
    // The low bit of GetKeyState is the toggle, which stays on after the key is released; the high
    // bit would only tell whether it is held down.
    pCmdUI->Enable((::GetKeyState(vk) & 1) != 0);
}

void CFrameWnd::OnToolTipTextRange(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    UINT nID = static_cast<UINT>(pNMHDR->idFrom);
    // A tip attached to a window gives that window's handle in idFrom instead of an ID, so the
    // control's ID is looked up from it.
    if (info->uFlags & TTF_IDISHWND)
        nID = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(pNMHDR->idFrom)));
    CString text;
    if (nID && AfxLoadString(nID, text)) {
        int newline = text.Find('\n');
        // "Opens a file\nOpen" gives "Open"; a string without a newline is shown whole.
        text = newline >= 0 ? text.Mid(newline + 1) : text;
    }
    // szText is a fixed array. lstrcpynA cuts a longer text to fit and still ends it with a null;
    // with no string found the tip stays empty.
    lstrcpynA(info->szText, text, sizeof(info->szText));
    *pResult = 0;
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    CWnd* pBar = GetMessageBar();
    // Pane 0 takes the message. Without a status bar the text is dropped quietly, so callers need
    // not check for one.
    if (pBar && pBar->IsKindOf(RUNTIME_CLASS(CStatusBar)))
        static_cast<CStatusBar*>(pBar)->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString text;
    AfxLoadString(nID, text);
    SetMessageText(FirstPart(text));
}

CWnd* CFrameWnd::GetMessageBar()
{
    return FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR));
}

// The active view comes first and brings in its document and the document's template; then come
// the frame itself and the application. The first one to handle the command ends the search, so a
// view can override a frame's command.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CView* pView = GetActiveView();
    if (pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Only key messages can match an accelerator, so all others pass on without a table lookup.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST || !m_hAccelTable)
        return FALSE;
    return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
}

// ---------------------------------------------------------------------------------------
// Control bars.

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // Docking and floating both come through here, so a bar that is already listed must not be
    // added again, or the layout would reserve its strip twice.
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) == m_listControlBars.end())
        m_listControlBars.push_back(pBar);
    pBar->m_pDockSite = this;
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), pBar),
                            m_listControlBars.end());
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    for (CControlBar* pBar : m_listControlBars) {
        if (pBar->m_hWnd && static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    }
    return nullptr;
}

// Docks the bar at the named edge. With 0 it keeps the edge in its style if that is allowed, and
// otherwise takes the first allowed one. The rectangle is ignored, so bars at the same edge follow
// the order of the list.
void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    DWORD align = pBar->m_dwStyle & CBRS_ALIGN_ANY;
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP:
        align = CBRS_ALIGN_TOP;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        align = CBRS_ALIGN_BOTTOM;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        align = CBRS_ALIGN_LEFT;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        align = CBRS_ALIGN_RIGHT;
        break;
    default:
        break;
    }
    // Of the edges the bar allows, the first the frame allows too.
    DWORD allowed = pBar->m_dwDockStyle & m_dwDockStyle & CBRS_ALIGN_ANY;
    if (nDockBarID == 0 && allowed && !(align & allowed)) {
        // A bar styled for the left whose common edges are top and bottom goes to the top. If
        // nothing is allowed in common, the style's edge stays.
        const DWORD order[] = { CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT };
        for (DWORD edge : order) {
            if (allowed & edge) {
                align = edge;
                break;
            }
        }
    }
    const DWORD dwOldStyle = pBar->m_dwStyle;
    pBar->m_dwStyle = (pBar->m_dwStyle & ~static_cast<DWORD>(CBRS_ALIGN_ANY | CBRS_FLOATING)) | align;
    pBar->OnBarStyleChange(dwOldStyle, pBar->m_dwStyle);
    if (pBar->m_pFloatFrame) {
        CWnd* pFloat = pBar->m_pFloatFrame;
        pBar->m_pFloatFrame = nullptr;
        // The bar moves back to the frame before the floating window is destroyed, because
        // destroying a window destroys its children too.
        pBar->SetParent(this);
        pFloat->DestroyWindow();
        // The floating window is a plain CWnd and not a frame, so it does not delete itself.
        delete pFloat;
    }
    AddControlBar(pBar);
    RecalcLayout();
}

// Puts the bar in a small caption window owned by the frame, with point as that window's top left
// corner on the screen. A bar already afloat keeps its window and is only resized and moved.
void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    if (!pBar->m_pFloatFrame) {
        auto* pFloat = new CWnd;
        LPCSTR className = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW),
                                               reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        if (!pFloat->CreateEx(WS_EX_TOOLWINDOW, className, nullptr, WS_POPUP | WS_CAPTION, 0, 0, 0, 0, m_hWnd,
                              nullptr)) {
            delete pFloat;
            // Nothing has been changed yet, so the bar stays docked as it was.
            return;
        }
        pBar->m_pFloatFrame = pFloat;
        pBar->SetParent(pFloat);
    }
    const DWORD dwOldStyle = pBar->m_dwStyle;
    pBar->m_dwStyle = (pBar->m_dwStyle & ~static_cast<DWORD>(CBRS_ALIGN_ANY)) | (dwStyle & CBRS_ALIGN_ANY) |
                      CBRS_FLOATING;
    pBar->OnBarStyleChange(dwOldStyle, pBar->m_dwStyle);
    BOOL bHorz = (dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
    CSize size = pBar->CalcFixedLayout(FALSE, bHorz);
    RECT frame = { 0, 0, size.cx, size.cy };
    ::AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION, FALSE, WS_EX_TOOLWINDOW);
    pBar->MoveWindow(0, 0, size.cx, size.cy);
    pBar->m_pFloatFrame->SetWindowPos(nullptr, point.x, point.y, frame.right - frame.left, frame.bottom - frame.top,
                                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    AddControlBar(pBar);
    // The bar no longer counts as docked, so the others close up the gap it left.
    RecalcLayout();
}

// With bDelay the caller lays the frame out once after a run of changes.
void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    CWnd* pWnd = pBar->m_pFloatFrame ? pBar->m_pFloatFrame : pBar;
    // A floating bar is shown or hidden together with its window; otherwise an empty caption
    // window would remain, or a visible bar inside a hidden one.
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (pWnd != pBar)
        pWnd->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (!bDelay)
        RecalcLayout();
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    if (!pBar)
        return FALSE;
    ShowControlBar(pBar, !pBar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    pCmdUI->Enable(pBar != nullptr);
    pCmdUI->SetCheck(pBar && pBar->IsVisible());
}

// Entering preview hides the visible bars and remembers them; leaving brings back just those, so a
// bar the user had switched off stays off. The calls have to alternate, since entering starts the
// list afresh.
void CFrameWnd::OnSetPreviewMode(BOOL bPreview)
{
    if (bPreview) {
        m_previewHidden.clear();
        for (CControlBar* pBar : m_listControlBars) {
            if (pBar->IsVisible()) {
                m_previewHidden.push_back(pBar);
                ShowControlBar(pBar, FALSE, FALSE);
            }
        }
        return;
    }
    for (CControlBar* pBar : m_previewHidden)
        ShowControlBar(pBar, TRUE, FALSE);
    m_previewHidden.clear();
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTileHorz)
    ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTileVert)
    ON_COMMAND(ID_WINDOW_ARRANGE, OnWindowArrange)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(nullptr) {}

// Finds the popup holding the window commands by looking for an ID between ID_WINDOW_NEW and
// ID_WINDOW_TILE_VERT. The search runs from the right, where that menu usually stands, and gives
// null if no popup has one.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (!hMenuBar)
        return nullptr;
    for (int i = ::GetMenuItemCount(hMenuBar) - 1; i >= 0; --i) {
        HMENU popup = ::GetSubMenu(hMenuBar, i);
        if (!popup)
            continue;
        for (int j = 0; j < ::GetMenuItemCount(popup); ++j) {
            UINT nID = ::GetMenuItemID(popup, j);
            if (nID >= ID_WINDOW_NEW && nID <= ID_WINDOW_TILE_VERT)
                return popup;
        }
    }
    return nullptr;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext*)
{
    CLIENTCREATESTRUCT ccs = {};
    // The MDI client adds the list of open children to the end of this popup; with null there is
    // no list.
    ccs.hWindowMenu = GetWindowMenuPopup(lpcs->hMenu);
    ccs.idFirstChild = kFirstMdiChildId;
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
                                        m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                        lpcs->hInstance, &ccs);
    // The client has the ID of the first pane but is no CView, so CreateView is not used and the
    // context passed in plays no part.
    return m_hWndMDIClient != nullptr;
}

HWND CMDIFrameWnd::GetLayoutClient() const
{
    return m_hWndMDIClient;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // DefFrameProcA needs the client handle to pass on menu choices for the child windows and to
    // keep focus and size in step with it.
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// Returns the active child, or null if there is no client window, no child, or the active window
// is not a CMDIChildWnd. pbMaximized may be null and otherwise always gets a value.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    BOOL maximized = FALSE;
    HWND active = m_hWndMDIClient ? reinterpret_cast<HWND>(::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                                          reinterpret_cast<LPARAM>(&maximized)))
                                  : nullptr;
    if (pbMaximized)
        *pbMaximized = maximized;
    CWnd* pWnd = FromHandlePermanent(active);
    return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(pWnd) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->m_hWnd), 0);
}

void CMDIFrameWnd::MDICascade()
{
    ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}

void CMDIFrameWnd::MDITile(int nType)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDIIconArrange()
{
    ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

void CMDIFrameWnd::MDINext()
{
    ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

void CMDIFrameWnd::OnWindowCascade()
{
    MDICascade();
}

void CMDIFrameWnd::OnWindowTileHorz()
{
    MDITile(MDITILE_HORIZONTAL);
}

void CMDIFrameWnd::OnWindowTileVert()
{
    MDITile(MDITILE_VERTICAL);
}

void CMDIFrameWnd::OnWindowArrange()
{
    MDIIconArrange();
}

CView* CMDIFrameWnd::GetActiveView() const
{
    CMDIChildWnd* pChild = MDIGetActive();
    // With a child open its view counts; the frame's own m_pViewActive is used only when there is
    // none.
    return pChild ? pChild->GetActiveView() : m_pViewActive;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pChild = MDIGetActive();
    return pChild ? static_cast<CFrameWnd*>(pChild) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CMDIChildWnd* pChild = MDIGetActive();
    if (pChild && pChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Calls CWnd and not CFrameWnd: CFrameWnd would ask GetActiveView first, and that view has
    // already been offered the command through its child frame.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // The MDI system keys such as Ctrl+F4 and Ctrl+F6 come before the frame's own table.
    if (m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CMDIChildWnd* pChild = MDIGetActive();
    CDocument* pDoc = pChild ? pChild->GetActiveDocument() : nullptr;
    // The main frame names itself first, as in "Editor - Report", the other way round from a plain
    // frame.
    if (bAddToTitle && pDoc)
        SetWindowText(m_strTitle + " - " + pDoc->GetTitle());
    else
        SetWindowText(m_strTitle);
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() : m_hMenuShared(nullptr) {}

// The MDI client creates the window on request, so this does not go through CreateEx. A null
// parent means the application's main window, which must then be an MDI frame.
BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (!pParentWnd)
        pParentWnd = static_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!pParentWnd || !pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) || m_hWnd)
        return FALSE;
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    CREATESTRUCTA cs = {};
    cs.lpszClass = lpszClassName;
    cs.style = static_cast<LONG>(dwStyle & ~static_cast<DWORD>(FWS_ADDTOTITLE | FWS_PREFIXTITLE));
    // PreCreateWindow may supply the class and change the style. Only these two are carried over
    // into the MDI request; position and size come from rect.
    if (!PreCreateWindow(cs))
        return FALSE;
    bool byDefault = EqualRect(&rect, &rectDefault);
    MDICREATESTRUCTA mcs = {};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = m_strTitle;
    mcs.hOwner = GetModuleHandleA(nullptr);
    mcs.x = byDefault ? CW_USEDEFAULT : rect.left;
    mcs.y = byDefault ? CW_USEDEFAULT : rect.top;
    mcs.cx = byDefault ? CW_USEDEFAULT : rect.right - rect.left;
    mcs.cy = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    // The child is created hidden and not maximised, and shown below once it is complete, so its
    // creation is not seen in steps.
    mcs.style = static_cast<DWORD>(cs.style) & ~static_cast<DWORD>(WS_MAXIMIZE | WS_VISIBLE);
    // The context travels in lParam, where ContextOf picks it up again during WM_CREATE.
    mcs.lParam = reinterpret_cast<LPARAM>(pContext);
    HWND hWnd;
    {
        // The window sends its first messages while the send is still running, so this object has
        // to be bound beforehand. The scope ends the binding as soon as the send returns.
        CWndBinding binding(this);
        hWnd = reinterpret_cast<HWND>(
            ::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    }
    if (!hWnd)
        return FALSE;
    if (dwStyle & WS_VISIBLE) {
        ::ShowWindow(hWnd, (dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        pParentWnd->MDIActivate(this);
    }
    // The handle is compared so that success also means the new window really ended up attached to
    // this object.
    return m_hWnd == hWnd;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString strings;
    AfxLoadString(nIDResource, strings);
    if (pContext && pContext->m_pNewDocTemplate) {
        // The menu and the accelerators come from the template and are shared by its children. The
        // child loads no menu, as an MDI child cannot have a menu bar of its own; ShowSharedMenu
        // puts it on the main frame.
        m_hMenuShared = pContext->m_pNewDocTemplate->m_hMenuShared;
        m_hAccelTable = pContext->m_pNewDocTemplate->m_hAccelTable;
    }
    HICON hIcon = AfxLoadIcon(MAKEINTRESOURCEA(nIDResource));
    LPCSTR className = FrameClass(hIcon, COLOR_WINDOW);
    CMDIFrameWnd* pFrame = pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))
                               ? static_cast<CMDIFrameWnd*>(pParentWnd)
                               : nullptr;
    return Create(className, FirstPart(strings), dwDefaultStyle, rectDefault, pFrame, pContext);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // A child's parent is the MDI client window, and only the client's parent is the main frame.
    HWND client = ::GetParent(m_hWnd);
    CWnd* pWnd = FromHandlePermanent(client ? ::GetParent(client) : nullptr);
    return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(pWnd) : nullptr;
}

void CMDIChildWnd::MDIDestroy()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// An MDI child must be destroyed by its client, which also picks the next active child and updates
// the window list. The object may be deleted when MDIDestroy returns, so only a constant is
// returned afterwards.
BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    MDIDestroy();
    return TRUE;
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

CFrameWnd* CMDIChildWnd::GetActiveFrame()
{
    return this;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CFrameWnd::ActivateFrame(nCmdShow);
    // Raising the window is not enough for a child: the client has to make it the active one,
    // which also brings in its menu and the new title.
    MDIActivate();
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Maximising, focus changes and the system menu of an MDI child work only if unhandled
    // messages end up here and not in the general default procedure.
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST || !m_hAccelTable)
        return FALSE;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // The command goes to the main frame, which routes it back through this child.
    return pFrame && ::TranslateAcceleratorA(pFrame->m_hWnd, m_hAccelTable, pMsg);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* pDoc = GetActiveDocument();
    if (bAddToTitle && pDoc)
        SetWindowText(pDoc->GetTitle());
    // The main frame is refreshed in every case, because its title names the document of the
    // active child.
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(TRUE);
}

// Decides which menu the main frame shows. An activated child brings its shared menu, and the last
// child to go, with no successor, brings back the frame's own. A child without a shared menu
// leaves the present one in place.
void CMDIChildWnd::ShowSharedMenu(BOOL bActivate, CWnd* pActivateWnd)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame || !pFrame->m_hWndMDIClient)
        return;
    HMENU hMenu = nullptr;
    if (bActivate && m_hMenuShared)
        hMenu = m_hMenuShared;
    else if (!bActivate && !pActivateWnd)
        hMenu = pFrame->m_hMenuDefault;
    // Moving between documents keeps the shared menu: setting it again would lay out and
    // repaint the whole frame for nothing.
    if (!hMenu || ::GetMenu(pFrame->m_hWnd) == hMenu)
        return;
    ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenu),
                   reinterpret_cast<LPARAM>(pFrame->GetWindowMenuPopup(hMenu)));
    ::DrawMenuBar(pFrame->m_hWnd);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    // Comes first so that the client's own handling of the change is done before the menu and the
    // title are set.
    Default();
    ShowSharedMenu(bActivate, pActivateWnd);
    // Coming back to a child does not change its active view, so SetActiveView would do nothing;
    // the view is told directly and can take the focus again.
    if (bActivate && m_pViewActive)
        m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
    // The last child going away is still the active one while it is deactivated: the title
    // must not name its document any longer.
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(bActivate || pActivateWnd != nullptr);
}
