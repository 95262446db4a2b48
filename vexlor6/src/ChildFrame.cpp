/*
 * Frames one document window: rulers along the top and left, scroll bars along the right and
 * bottom, a page bar on demand, and one of three views in the middle. The frame finds the shown
 * view by its control id and talks to it by messages; scroll, ruler, cursor and page reports come
 * back as messages and are turned into bar and ruler settings. Layout places the bands and then
 * calls RecalcLayout, which fits the view between them. Code that shows or hides a band must call
 * Layout afterwards, since the sizes follow from what is visible.
 */
#include "ChildFrame.h"
#include "ShellMessages.h"

#include "MainFrame.h"
#include "PageNavBar.h"
#include "Vexlor6Doc.h"
#include "Vexlor6View.h"

#include "Vexlor6Res.h"

#include <classlib/DocView.h>
#include <itempool/ItemPool.h>
#include <geomstore/DrawOutput.h>
#include <panelkit/OutputShowView.h>
#include <panelkit/Show3DView.h>
#include <panelkit/ViewMessages.h>

#include <algorithm>

namespace {

const UINT CORNER_ID = 100;
const UINT RULER_ID = 200;
const UINT VSCROLL_ID = 400;
const UINT HSCROLL_ID = 500;
const double BAND_MILLIMETRES = 4.0;
const int SCROLL_COLUMNS = 30;
const int SCROLL_ROWS = 20;
const int SCROLL_LIMIT = 20000;
const int SCROLL_PAGE = 10;

// The design view, the realistic view and the simulated output, in their pane slots.
const UINT PANE_COMMANDS[3] = {ID_VIEW_DESIGN, ID_VIEW_REALISTIC, ID_VIEW_SIMULATE};
// These ids hold only at creation. The shown pane carries AFX_IDW_PANE_FIRST, and OnSwitchPane
// swaps ids: going from design to realistic gives the realistic view the first id and the design
// view AFX_IDW_PANE_FIRST + 2. So an id does not tell which kind of view a pane is; PaneSlotOf
// does.
const UINT PANE_IDS[3] = {AFX_IDW_PANE_FIRST, AFX_IDW_PANE_FIRST + 2, AFX_IDW_PANE_FIRST + 1};

// The window's own visible bit: the band is laid out while the frame itself is still hidden
// (at creation and while the screen mode changes), when every child counts as invisible.
bool ChildFrameShown(const CWnd& wnd)
{
    return wnd.m_hWnd != nullptr && (wnd.GetStyle() & WS_VISIBLE) != 0;
}

CRuntimeClass* PaneClass(int nSlot)
{
    switch (nSlot) {
    case 0:
        return RUNTIME_CLASS(CVexlor6View);
    case 1:
        return RUNTIME_CLASS(CRealShowView);
    case 2:
        return RUNTIME_CLASS(COutputShowView);
    default:
        return nullptr;
    }
}

} // namespace

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MDIACTIVATE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_VIEW_RULERS, OnViewRulers)
    ON_UPDATE_COMMAND_UI(ID_VIEW_RULERS, OnUpdateViewRulers)
    ON_COMMAND(ID_VIEW_MULTIPAGE, OnMultiPage)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MULTIPAGE, OnUpdateMultiPage)
    ON_COMMAND_EX(ID_VIEW_DESIGN, OnSwitchPane)
    ON_COMMAND_EX(ID_VIEW_REALISTIC, OnSwitchPane)
    ON_COMMAND_EX(ID_VIEW_SIMULATE, OnSwitchPane)
    ON_UPDATE_COMMAND_UI(ID_VIEW_DESIGN, OnUpdateSwitchPane)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REALISTIC, OnUpdateSwitchPane)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SIMULATE, OnUpdateSwitchPane)
    ON_MESSAGE(CM_PANESHOWN, OnMsgToPane)
    ON_MESSAGE(VM_HIDECARET, OnMsgToPane)
    ON_MESSAGE(CM_PAGECHOSEN, OnMsgPageChosen)
    ON_MESSAGE(FM_SCROLLINFO, OnMsgScrollInfo)
    ON_MESSAGE(FM_RULERINFO, OnMsgRulerInfo)
    ON_MESSAGE(FM_CURSORPOS, OnMsgCursorPos)
    ON_MESSAGE(FM_PAGESHOWN, OnMsgPageShown)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() : m_pPageNavBar(nullptr), m_bRulersShown(1), m_pPanes{nullptr, nullptr, nullptr}, m_nPanes(3)
{
    m_wndHorzRuler.SetStyle(RULER_HORZ);
    m_wndVertRuler.SetStyle(RULER_VERT);
}

CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    // WS_CLIPCHILDREN keeps the frame's own painting off the bands and the pane; FWS_ADDTOTITLE
    // puts the document's title into the caption.
    cs.style |= WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | FWS_ADDTOTITLE | WS_CLIPCHILDREN;
    return CMDIChildWnd::PreCreateWindow(cs);
}

int CChildFrame::BandWidth() const
{
    return LPtoDP(BAND_MILLIMETRES);
}

int CChildFrame::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    const int d = BandWidth();
    const int W = client.Width();
    const int H = client.Height();
    m_wndCorner.Create("", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, CRect(0, 0, d, d), this, CORNER_ID);
    LPCSTR rulerClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorA(nullptr, IDC_ARROW));
    m_wndHorzRuler.Create(rulerClass, "", WS_CHILD | WS_VISIBLE, CRect(d, 0, W, d), this, RULER_ID);
    m_wndVertRuler.Create(rulerClass, "", WS_CHILD | WS_VISIBLE, CRect(0, d, d, H), this, RULER_ID);
    m_wndVertBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(W - d, d, W, H - d), this, VSCROLL_ID);
    // Created last of the bands, so Layout and RecalcLayout test this bar's handle to learn
    // whether all of them exist; sizing messages can arrive earlier.
    m_wndHorzBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(d, H - d, W, H), this, HSCROLL_ID);
    if (CMainFrame* pMain = GetMainFrame())
        pMain->SendMessage(MM_SHOWDOCBARS);
    return 0;
}

void CChildFrame::OnDestroy()
{
    CMDIChildWnd::OnDestroy();
    delete m_pPageNavBar;
    m_pPageNavBar = nullptr;
}

CWnd* CChildFrame::Pane()
{
    // Null until a view exists, so callers have to test the result. The base class's layout looks
    // for the main pane under the same id.
    return GetDlgItem(AFX_IDW_PANE_FIRST);
}

int CChildFrame::PaneMultiPage()
{
    CWnd* pPane = Pane();
    // Sends 0 where just the state is wanted; OnMultiPage sends 1 to change it. Without a pane the
    // answer is single page.
    return pPane != nullptr ? static_cast<int>(pPane->SendMessage(VM_MULTIPAGE, 0)) : 0;
}

void CChildFrame::RecalcLayout(BOOL bNotify)
{
    // The base class first gives the pane the whole free client area; the pane is then drawn in to
    // leave room for the bands.
    CMDIChildWnd::RecalcLayout(bNotify);
    CWnd* pPane = Pane();
    if (pPane == nullptr || m_wndHorzBar.m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int d = BandWidth();
    const int nEdge = ChildFrameShown(m_wndHorzRuler) ? d : 0;
    // With an 800 by 600 client and a band of 15, the pane lies at 15,15 and measures 770 by 570;
    // with the rulers hidden it lies at 0,0 and measures 785 by 585.
    pPane->MoveWindow(nEdge, nEdge, client.Width() - nEdge - d, client.Height() - nEdge - d);
}

void CChildFrame::Layout()
{
    if (m_wndHorzBar.m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int d = BandWidth();
    const int W = client.Width();
    const int H = client.Height();
    const int r = ChildFrameShown(m_wndHorzRuler) ? 1 : 0;
    const int m = PaneMultiPage();
    if (r) {
        m_wndHorzRuler.MoveWindow(d, 0, W - d, d);
        m_wndVertRuler.MoveWindow(0, d, d, H - d);
    }
    m_wndVertBar.MoveWindow(W - d, r ? d : 0, d, H - d - (r ? d : 0));
    // ShownPageNavBar creates the bar, so it is called only in multi-page mode; otherwise an
    // existing bar is merely hidden.
    CPageNavBar* pNav = m ? ShownPageNavBar() : m_pPageNavBar;
    const int nNav = pNav != nullptr ? pNav->Width() : 0;
    if (pNav != nullptr) {
        pNav->MoveWindow(W - nNav, H - d, nNav, d);
        pNav->ShowWindow(m ? SW_SHOW : SW_HIDE);
    }
    const int left = r ? d : 0;
    // The page bar takes its width from the right end of this scroll bar: with a client 800 wide,
    // a band of 15, rulers shown and a page bar of 200, the scroll bar is 585 wide, and 785
    // without the page bar.
    m_wndHorzBar.MoveWindow(left, H - d, (m ? W - nNav : W) - left, d);
    RecalcLayout();
}

// Most documents never show the bar, and creating a dialog is a good part of a new window's
// time: it is made when the multi-page view first needs it, showing the page the view shows.
// A new dialog takes the keyboard focus; it goes back to where the user had it.
CPageNavBar* CChildFrame::ShownPageNavBar()
{
    if (m_pPageNavBar != nullptr)
        return m_pPageNavBar;
    HWND hFocus = ::GetFocus();
    m_pPageNavBar = new CPageNavBar(this);
    if (hFocus != nullptr && ::IsWindow(hFocus))
        ::SetFocus(hFocus);
    CWnd* pPane = Pane();
    const LRESULT nPage = pPane != nullptr ? pPane->SendMessage(VM_GETCURRPAGE) : 0;
    // ShowNavPage does nothing while m_pPageNavBar is null, so the member has to be set before
    // this call.
    ShowNavPage(static_cast<int>(nPage));
    return m_pPageNavBar;
}

void CChildFrame::OnSize(UINT nType, int cx, int cy)
{
    CMDIChildWnd::OnSize(nType, cx, cy);
    Layout();
}

void CChildFrame::ShowRulers(BOOL bShow)
{
    // The corner and both rulers change together, which is why other methods may test any one of
    // them for the state of all three. The caller lays the window out again.
    const int nShow = bShow ? SW_SHOW : SW_HIDE;
    m_wndCorner.ShowWindow(nShow);
    m_wndHorzRuler.ShowWindow(nShow);
    m_wndVertRuler.ShowWindow(nShow);
}

void CChildFrame::OnViewRulers()
{
    ShowRulers(!ChildFrameShown(m_wndCorner));
    m_bRulersShown = ChildFrameShown(m_wndHorzRuler);
    Layout();
}

void CChildFrame::OnUpdateViewRulers(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ChildFrameShown(m_wndCorner));
}

void CChildFrame::OnMultiPage()
{
    if (CWnd* pPane = Pane())
        pPane->SendMessage(VM_MULTIPAGE, 1);
    Layout();
}

void CChildFrame::OnUpdateMultiPage(CCmdUI* pCmdUI)
{
    const int m = PaneMultiPage();
    const bool bNavShown = m_pPageNavBar != nullptr && ChildFrameShown(*m_pPageNavBar);
    // The pane can change its mode without passing through OnMultiPage, for instance when another
    // view takes its place. The mismatch with the page bar is noticed here and laid out once;
    // after that the two agree.
    if (bNavShown != (m != 0))
        Layout();
    pCmdUI->SetCheck(m != 0);
}

void CChildFrame::OnFileClose() {}

void CChildFrame::Scroll(CScrollBar* pBar, UINT nSBCode, UINT nPos, UINT nMessage)
{
    int nMin = 0, nMax = 0;
    pBar->GetScrollRange(&nMin, &nMax);
    int p = pBar->GetScrollPos();
    switch (nSBCode) {
    case SB_LINEUP:
        --p;
        break;
    case SB_LINEDOWN:
        ++p;
        break;
    case SB_PAGEUP:
        p -= SCROLL_PAGE;
        break;
    case SB_PAGEDOWN:
        p += SCROLL_PAGE;
        break;
    case SB_TOP:
        p = nMin;
        break;
    case SB_BOTTOM:
        p = nMax;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb position arrives in 16 bits; SCROLL_LIMIT keeps the range of 20000 well within
        // that.
        p = static_cast<int>(nPos);
        break;
    case SB_ENDSCROLL:
        // The pane is told only here, when the scroll action ends; the other codes just move the
        // thumb. It gets the maximum along with the position, so the position can be read as a
        // fraction of the range.
        if (CWnd* pPane = Pane())
            pPane->SendMessage(nMessage, static_cast<WPARAM>(p), nMax);
        break;
    default:
        break;
    }
    // Steps may overshoot: with a range of 0 to 90, a page down from 85 gives 95 and is held at
    // 90.
    p = p < nMin ? nMin : (p > nMax ? nMax : p);
    pBar->SetScrollPos(p, TRUE);
}

void CChildFrame::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    Scroll(pScrollBar != nullptr ? pScrollBar : &m_wndHorzBar, nSBCode, nPos, VM_HSCROLL);
}

void CChildFrame::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    Scroll(pScrollBar != nullptr ? pScrollBar : &m_wndVertBar, nSBCode, nPos, VM_VSCROLL);
}

LRESULT CChildFrame::OnMsgScrollInfo(WPARAM wParam, LPARAM lParam)
{
    const CDSize& extent = *reinterpret_cast<const CDSize*>(wParam);
    const CDRect& visible = *reinterpret_cast<const CDRect*>(lParam);
    // One scroll unit is a thirtieth of the visible width or a twentieth of the visible height. An
    // extent 900 wide with 300 visible gives a unit of 10 and a maximum of 90; a left edge at 300
    // puts the thumb at 30, one screen along.
    const double ux = visible.Width() / SCROLL_COLUMNS;
    const double uy = visible.Height() / SCROLL_ROWS;
    // The negated comparisons turn away NaN as well as zero and negative sizes; the bars then keep
    // their state, and no division by zero follows.
    if (!(ux > 0) || !(uy > 0) || !(extent.cx > 0) || !(extent.cy > 0))
        return 1;
    // Capped while still a double, before the cast, as a deep zoom could give a value beyond int.
    // Positions are scaled by the capped maximum, so the thumb keeps its proportion.
    const double hmax = extent.cx / ux > SCROLL_LIMIT ? SCROLL_LIMIT : extent.cx / ux;
    const double vmax = extent.cy / uy > SCROLL_LIMIT ? SCROLL_LIMIT : extent.cy / uy;
    const int nHorzMax = static_cast<int>(hmax);
    const int nVertMax = static_cast<int>(vmax);
    SetBarState(m_wndHorzBar, nHorzMax, static_cast<int>(nHorzMax * visible.left / extent.cx));
    SetBarState(m_wndVertBar, nVertMax, static_cast<int>(nVertMax * visible.top / extent.cy));
    return 1;
}

// Range and position in one call, as each repaint of the bar is slow; a bar that waits to be
// painted anyway (a new window's) is painted whole then, not now as well.
void CChildFrame::SetBarState(CScrollBar& bar, int nMax, int nPos)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    // The minimum stays 0 from the cleared structure. No page size is given, so the thumb can
    // reach nMax itself.
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMax = nMax;
    info.nPos = nPos;
    const BOOL bPending = ::GetUpdateRect(bar.m_hWnd, nullptr, FALSE);
    bar.SetScrollInfo(&info, !bPending);
    if (bPending)
        bar.Invalidate(FALSE);
}

LRESULT CChildFrame::OnMsgRulerInfo(WPARAM wParam, LPARAM)
{
    const tagRULERINFO& info = *reinterpret_cast<const tagRULERINFO*>(wParam);
    // A scale near zero, or a negative one, is replaced by 1.
    const double dScale = info.dScale < 1e-5 ? 1.0 : info.dScale;
    const int nAxis = info.nAxisDirect;
    // The last argument is an axis flag for each ruler. Directions 0, 1, 2 and 3 give 1, 1, 0, 0
    // to the horizontal ruler and 0, 1, 0, 1 to the vertical one.
    m_wndHorzRuler.SetOrgInfo(dScale, info.origin.x, nAxis == 0 || nAxis == 1 ? 1 : 0);
    m_wndVertRuler.SetOrgInfo(dScale, info.origin.y, nAxis == 1 || nAxis == 3 ? 1 : 0);
    return 1;
}

void CChildFrame::SetRulerPos(CDPoint userPoint)
{
    if (m_wndHorzRuler.m_hWnd != nullptr)
        m_wndHorzRuler.SetCurPos(userPoint.x);
    if (m_wndVertRuler.m_hWnd != nullptr)
        m_wndVertRuler.SetCurPos(userPoint.y);
}

LRESULT CChildFrame::OnMsgCursorPos(WPARAM wParam, LPARAM)
{
    SetRulerPos(*reinterpret_cast<const CDPoint*>(wParam));
    return 1;
}

// The bar's pages run to the last one holding an element, or to the page shown when that is
// later (">" may go on to empty pages).
void CChildFrame::ShowNavPage(int nPage)
{
    if (m_pPageNavBar == nullptr)
        return;
    int nCount = nPage + 1;
    // Pages count from 0 in the messages and from 1 in the bar. With page 4 shown and 2 as the
    // highest used key, the bar gets number 5 of 5; with 7 as the highest key, 5 of 8.
    if (CVexlor6Doc* pDoc = dynamic_cast<CVexlor6Doc*>(GetActiveDocument()))
        nCount = std::max(nCount, pDoc->m_ItemPool.m_PageRelation.GetMaxKeyID() + 1);
    m_pPageNavBar->m_nPageCount = nCount;
    m_pPageNavBar->m_nPage = static_cast<UINT>(nPage) + 1;
    m_pPageNavBar->ShowNumber();
}

LRESULT CChildFrame::OnMsgPageShown(WPARAM wParam, LPARAM)
{
    ShowNavPage(static_cast<int>(wParam));
    return 1;
}

LRESULT CChildFrame::OnMsgToPane(WPARAM wParam, LPARAM lParam)
{
    // One handler serves several messages: the number is taken from the message being dispatched,
    // so this must not be called directly.
    if (CWnd* pPane = Pane())
        pPane->SendMessage(static_cast<UINT>(GetCurrentMessage()->message), wParam, lParam);
    return 1;
}

LRESULT CChildFrame::OnMsgPageChosen(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* pPane = Pane())
        pPane->SendMessage(VM_SHOWPAGE, wParam, lParam);
    return 1;
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    CWnd* pPane = Pane();
    if (!bActivate) {
        if (pPane != nullptr)
            pPane->SendMessage(VM_HIDECARET);
        return;
    }
    CView* pView = GetActiveView();
    const int nSlot = PaneSlotOf(pView);
    // An active view of none of the three classes gives slot -1, which must not index the table;
    // the main frame is then told the design view.
    if (CMainFrame* pMain = GetMainFrame())
        pMain->SendMessage(MM_PANECHANGED, nSlot >= 0 ? PANE_COMMANDS[nSlot] : ID_VIEW_DESIGN);
    if (pPane != nullptr)
        pPane->SendMessage(CM_PANESHOWN);
}

int CChildFrame::PaneSlotOf(CView* pView) const
{
    for (int i = 0; i < 3; ++i) {
        CRuntimeClass* pClass = PaneClass(i);
        // The class must match exactly; a view of a derived class belongs to no slot.
        if (pView != nullptr && pClass != nullptr && pView->GetRuntimeClass() == pClass)
            return i;
    }
    return -1;
}

BOOL CChildFrame::OnSwitchPane(UINT nID)
{
    int nSlot = 0;
    while (nSlot < 3 && PANE_COMMANDS[nSlot] != nID)
        ++nSlot;
    CRuntimeClass* pClass = nSlot < 3 ? PaneClass(nSlot) : nullptr;
    if (pClass == nullptr)
        return TRUE;
    CView* pOld = GetActiveView();
    const int nOldSlot = PaneSlotOf(pOld);
    // The first view was not created by this method, so it is recorded here when it is left;
    // coming back then reuses it.
    if (nOldSlot >= 0)
        m_pPanes[nOldSlot] = pOld;
    if (nOldSlot == nSlot || pOld == nullptr)
        return TRUE;
    CDocument* pDoc = pOld->GetDocument();
    CView* pNew = m_pPanes[nSlot];
    if (pNew == nullptr) {
        pNew = static_cast<CView*>(pClass->CreateObject());
        CCreateContext context;
        // Without a document in the context, creation does not attach the view. AddView below does
        // so for new and reused views alike, and thus once.
        context.m_pCurrentDoc = nullptr;
        pNew->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CFrameWnd::rectDefault, this, PANE_IDS[nSlot],
                     &context);
        m_pPanes[nSlot] = pNew;
    }
    ShowRulers(nSlot == 0);
    // Both ids are read before either is written. After the swap Pane() finds the new view, which
    // the layout and message calls below rely on.
    const int nOldID = pOld->GetDlgCtrlID();
    const int nNewID = pNew->GetDlgCtrlID();
    ::SetWindowLongPtrA(pNew->m_hWnd, GWLP_ID, nOldID);
    ::SetWindowLongPtrA(pOld->m_hWnd, GWLP_ID, nNewID);
    pNew->ShowWindow(SW_SHOW);
    pOld->ShowWindow(SW_HIDE);
    // The new view is attached before the old one is removed, because a document that loses its
    // last view closes itself. It is also made active first, so that the frame never points at a
    // detached view.
    pDoc->AddView(pNew);
    SetActiveView(pNew);
    pDoc->RemoveView(pOld);
    // Runs at each switch, for reused views too, and needs the document that AddView has just set.
    pNew->OnInitialUpdate();
    RecalcLayout();
    Layout();
    if (CMainFrame* pMain = GetMainFrame())
        pMain->SendMessage(MM_PANECHANGED, nID);
    return TRUE;
}

void CChildFrame::OnUpdateSwitchPane(CCmdUI* pCmdUI)
{
    int nSlot = 0;
    while (nSlot < 3 && PANE_COMMANDS[nSlot] != pCmdUI->m_nID)
        ++nSlot;
    pCmdUI->Enable(nSlot < 3 && PaneClass(nSlot) != nullptr);
    pCmdUI->SetCheck(nSlot < 3 && PaneSlotOf(GetActiveView()) == nSlot);
}

void CChildFrame::OnSetPreviewMode(BOOL bPreview)
{
    if (bPreview) {
        // Read before the rulers are hidden, so that leaving the preview brings back the state the
        // user had.
        m_bRulersShown = ChildFrameShown(m_wndHorzRuler);
        ShowRulers(FALSE);
        m_wndHorzBar.ShowWindow(SW_HIDE);
        m_wndVertBar.ShowWindow(SW_HIDE);
        if (m_pPageNavBar != nullptr)
            m_pPageNavBar->ShowWindow(SW_HIDE);
    } else {
        ShowRulers(m_bRulersShown);
        m_wndHorzBar.ShowWindow(SW_SHOW);
        m_wndVertBar.ShowWindow(SW_SHOW);
    }
    RecalcLayout();
    Layout();
}
