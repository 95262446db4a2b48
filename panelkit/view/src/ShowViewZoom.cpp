/*
 * Controls what part of the page the window shows and how large, through the scale and client
 * origin held in m_DrawOutput. Commands for fitting, zooming and centring compute a new scale and
 * origin, which then pass through margin calculation, an optional history record and a scroll
 * report to the parent window. Stepping through the history applies a stored view without
 * recording it again. Scrolling takes a shorter way: it moves the origin along one axis and, for
 * small steps, shifts the existing bitmaps instead of drawing everything anew.
 */
#include <panelkit/ShowView.h>

#include <panelkit/BaseDoc.h>
#include <panelkit/DlgViewRatio.h>
#include <panelkit/ViewMessages.h>

#include "ShowViewConstants.h"

#include <cmath>

namespace {

const double SCALE_TOLERANCE = 0.00001;
const double ORIGIN_TOLERANCE = 0.00001;
const double MIN_FIT_EXTENT = 0.00001;
const int FIT_FREE_MILLIMETRES = 10;

double RoundToHundredths(double dValue)
{
    return static_cast<int>(dValue * 100 + 0.5) / 100.0;
}

} // namespace

// Returns 1 only if the scale really changed; a difference within the tolerance leaves the old
// value in place. Nothing is redrawn or recorded here.
int CShowView::SetNewScale(double dScale)
{
    if (std::fabs(dScale - m_DrawOutput.GetShowScale()) <= SCALE_TOLERANCE)
        return 0;
    m_DrawOutput.SetShowScale(dScale);
    return 1;
}

int CShowView::SetNewScaleType(int nType)
{
    if (nType == m_nScaleType)
        return 0;
    m_nScaleType = nType;
    return 1;
}

// Both coordinates must be within the tolerance for the origin to count as unchanged; a shift
// along one axis is enough to store the new one.
int CShowView::SetNewClientOrg(CDPoint& origin)
{
    const CDPoint old = m_DrawOutput.GetClientOrg();
    if (std::fabs(origin.x - old.x) < ORIGIN_TOLERANCE && std::fabs(origin.y - old.y) < ORIGIN_TOLERANCE)
        return 0;
    m_DrawOutput.SetClientOrg(origin);
    return 1;
}

// A negative origin means that blank space shows before the page, and the margin grows to match
// it, never falling below the minimum. If the minimum were 20 pixels, an origin at -35 would give
// 35, while -5 or 100 would give 20. It reads the stored origin, so it has to run after the origin
// is set.
void CShowView::ResetMargins()
{
    const CDPoint org = m_DrawOutput.GetClientOrg();
    const int h = m_DrawOutput.LPtoDP(org.x);
    const int v = m_DrawOutput.LPtoDP(org.y);
    m_nHorzMargin = h <= -showview::MIN_MARGIN_PIXELS ? -h : showview::MIN_MARGIN_PIXELS;
    m_nVertMargin = v <= -showview::MIN_MARGIN_PIXELS ? -v : showview::MIN_MARGIN_PIXELS;
}

// The scrollable extent is the page plus a margin on both sides. The margins are converted without
// the show scale, just as ResetMargins derived them from the origin; ScrollAxis relies on the same
// sum.
CDSize CShowView::GetViewSizes()
{
    const CDRect& page = GetDocument()->m_PageRect;
    return CDSize(page.Width() + m_DrawOutput.DPtoLP(2 * m_nHorzMargin),
                  page.Height() + m_DrawOutput.DPtoLP(2 * m_nVertMargin));
}

void CShowView::ReportScrollState()
{
    CDSize extent = GetViewSizes();
    CDRect area = GetClientPageRect();
    CWnd* pParent = GetParent();
    // Both pointers refer to locals, so the message must be sent, not posted, and the parent has
    // to copy what it wants to keep.
    if (pParent != nullptr)
        pParent->SendMessage(FM_SCROLLINFO, reinterpret_cast<WPARAM>(&extent), reinterpret_cast<LPARAM>(&area));
}

void CShowView::SetScrollSizesAndPos()
{
    m_ViewHistory.AddANewViewSize(m_DrawOutput.GetShowScale(), m_DrawOutput.GetClientOrg());
    ReportScrollState();
}

// The ruler's corner is the window's outer top left, not the client area's, so with a border it
// lies at negative client coordinates before it is turned into user coordinates.
void CShowView::ResetRulerBar()
{
    CRect window;
    GetWindowRect(&window);
    ScreenToClient(&window);
    CDPoint corner = m_DrawOutput.CPtoPP(CPoint(window.left, window.top));
    PPtoUP(corner);
    tagRULERINFO info = {m_DrawOutput.GetShowScale(), corner, GetDocument()->m_nAxisDirect};
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
        pParent->SendMessage(FM_RULERINFO, reinterpret_cast<WPARAM>(&info), 0);
}

// Every view change is recorded once, when the frame is told of it.
void CShowView::ApplyNewView(double dScale, CDPoint origin, int bRecord, int bRefresh)
{
    m_DrawOutput.SetShowScale(dScale);
    m_DrawOutput.SetClientOrg(origin);
    // The margins depend on the new origin and the scroll report depends on the margins, so this
    // order matters.
    ResetMargins();
    if (bRecord)
        SetScrollSizesAndPos();
    else
        ReportScrollState();
    if (bRefresh)
        OnUpdate(nullptr, HINT_REDRAW, nullptr);
}

// Fits the page by width, height or whichever is tighter, leaving 10 mm free. A client area of 220
// by 158.5 mm and a page of 210 by 297 give sx = 1.0 and sy = 0.5, so the whole page fits at 0.5.
// Returns 0 with the view and scale type untouched if no usable scale results. On 1 the view is
// set but not redrawn; the caller does that.
int CShowView::SetSplcScaleTypePara(int nType)
{
    CRect client;
    GetClientRect(&client);
    if (client.Width() < 1 || client.Height() < 1)
        return 0;
    const CDRect& page = GetDocument()->m_PageRect;
    if (page.Width() < MIN_FIT_EXTENT || page.Height() < MIN_FIT_EXTENT)
        return 0;
    const double sx = (m_DrawOutput.DPtoLP(client.Width()) - FIT_FREE_MILLIMETRES) / page.Width();
    const double sy = (m_DrawOutput.DPtoLP(client.Height()) - FIT_FREE_MILLIMETRES) / page.Height();
    double s = sy;
    if (nType == SCALE_WHOLEPAGE)
        s = sx < sy ? sx : sy;
    else if (nType == SCALE_PAGEWIDTH)
        s = sx;
    // A window narrower than the free margin would give a scale of 0 or below.
    if (!(s >= MIN_SHOW_SCALE_ZOOM))
        return 0;
    // Puts the page's centre in the middle of the window. At scale 0.5, a 210 wide page in a 220
    // mm client area starts at 105 - 110 / 0.5 = -115.
    const CDPoint origin(page.Width() / 2 - m_DrawOutput.DPtoLP(client.Width() / 2) / s,
                         page.Height() / 2 - m_DrawOutput.DPtoLP(client.Height() / 2) / s);
    m_nScaleType = nType;
    ApplyNewView(s, origin, 1, 0);
    return 1;
}

// Changes the scale while the given page point stays at the same pixel. A scale outside the limits
// is refused, not clamped, so a zoom step past the maximum does nothing.
int CShowView::ResetbyPointFix(CDPoint point, double dScale)
{
    if (dScale > MAX_SHOW_SCALE || !(dScale >= MIN_SHOW_SCALE_ZOOM))
        return 0;
    // Taken at the old scale, before the view changes. If the point x = 100 lies 50 mm into the
    // window, going from scale 1 to 2 moves the origin from 50 to 100 - 50 / 2 = 75.
    const CPoint c = m_DrawOutput.PPtoCP(point);
    const CDPoint origin(point.x - m_DrawOutput.DPtoLP(c.x) / dScale, point.y - m_DrawOutput.DPtoLP(c.y) / dScale);
    m_nScaleType = SCALE_FREE;
    ApplyNewView(dScale, origin, 1, 1);
    return 1;
}

int CShowView::ResetbyMaxRect(CDRect rect)
{
    if (rect.Width() < MIN_FIT_EXTENT || rect.Height() < MIN_FIT_EXTENT)
        return 0;
    CRect client;
    GetClientRect(&client);
    // How many times the rectangle fits into the area now visible. With 300 by 200 visible at
    // scale 1, a 100 by 100 rectangle gives 3 and 2, and the smaller keeps all of it in sight at
    // scale 2.
    const double fx = m_DrawOutput.CPtoPP(client.Width()) / rect.Width();
    const double fy = m_DrawOutput.CPtoPP(client.Height()) / rect.Height();
    const double dScale = m_DrawOutput.GetShowScale() * (fx < fy ? fx : fy);
    if (dScale > MAX_SHOW_SCALE || !(dScale >= MIN_SHOW_SCALE_ZOOM))
        return 0;
    const CDPoint origin((rect.left + rect.right) / 2 - m_DrawOutput.DPtoLP(client.Width() / 2) / dScale,
                         (rect.top + rect.bottom) / 2 - m_DrawOutput.DPtoLP(client.Height() / 2) / dScale);
    m_nScaleType = SCALE_FREE;
    ApplyNewView(dScale, origin, 1, 1);
    return 1;
}

int CShowView::ResetbyPointToCenter(CDPoint point)
{
    CRect client;
    GetClientRect(&client);
    const double s = m_DrawOutput.GetShowScale();
    const CDPoint origin(point.x - m_DrawOutput.DPtoLP(client.Width() / 2) / s,
                         point.y - m_DrawOutput.DPtoLP(client.Height() / 2) / s);
    ApplyNewView(s, origin, 1, 1);
    return 1;
}

// Centres the page at the current scale and returns whether the origin moved. The view is recorded
// and reported even when it did not, because SetFixedScale may have changed the scale alone.
// Redrawing is left to the caller.
int CShowView::ResetbyPageCenterToClientCenter()
{
    CRect client;
    GetClientRect(&client);
    const CDRect& page = GetDocument()->m_PageRect;
    const double s = m_DrawOutput.GetShowScale();
    CDPoint origin(page.Width() / 2 - m_DrawOutput.DPtoLP(client.Width() / 2) / s,
                   page.Height() / 2 - m_DrawOutput.DPtoLP(client.Height() / 2) / s);
    const int bChanged = SetNewClientOrg(origin);
    ResetMargins();
    SetScrollSizesAndPos();
    return bChanged;
}

// Moves the origin by as many pixels as the client area itself moved: if its left edge goes 20
// pixels right, the origin does too, and the page stays put on the screen. Such a shift is not
// recorded as a view of its own.
void CShowView::KeepPageOnScreen(CSize moved)
{
    if (moved.cx == 0 && moved.cy == 0)
        return;
    CDPoint origin = m_DrawOutput.GetClientOrg();
    origin.x += m_DrawOutput.CPtoPP(moved.cx);
    origin.y += m_DrawOutput.CPtoPP(moved.cy);
    ApplyNewView(m_DrawOutput.GetShowScale(), origin, 0, 1);
}

void CShowView::SetFixedScale(double dScale)
{
    // Must precede the centring, which computes the origin from the stored scale.
    m_DrawOutput.SetShowScale(dScale);
    m_nScaleType = SCALE_FREE;
    ResetbyPageCenterToClientCenter();
    OnUpdate(nullptr, HINT_REDRAW, nullptr);
}

void CShowView::OnScale50()
{
    SetFixedScale(0.5);
}

void CShowView::OnScale75()
{
    SetFixedScale(0.75);
}

void CShowView::OnScale100()
{
    SetFixedScale(1.0);
}

void CShowView::OnScale120()
{
    SetFixedScale(1.2);
}

void CShowView::OnScale150()
{
    SetFixedScale(1.5);
}

void CShowView::OnWholePage()
{
    if (SetSplcScaleTypePara(SCALE_WHOLEPAGE))
        OnUpdate(nullptr, HINT_REDRAW, nullptr);
}

void CShowView::OnPageWidth()
{
    if (SetSplcScaleTypePara(SCALE_PAGEWIDTH))
        OnUpdate(nullptr, HINT_REDRAW, nullptr);
}

void CShowView::OnPageHeight()
{
    if (SetSplcScaleTypePara(SCALE_PAGEHEIGHT))
        OnUpdate(nullptr, HINT_REDRAW, nullptr);
}

void CShowView::OnAllElements()
{
    ResetbyMaxRect(GetDocument()->GetAllOutRect(m_nCurrPage));
}

void CShowView::OnArbitraryScale()
{
    CDlgViewRatio dialog(this);
    dialog.m_dViewRatio = RoundToHundredths(m_DrawOutput.GetShowScale());
    if (dialog.DoModal() != IDOK)
        return;
    CRect client;
    GetClientRect(&client);
    // The middle of the window stays fixed. Accepting the dialog unchanged still applies the
    // rounded ratio, so 1.234 becomes 1.23.
    ResetbyPointFix(m_DrawOutput.CPtoPP(CPoint(client.Width() / 2, client.Height() / 2)), dialog.m_dViewRatio);
}

// The fallback to the centre covers a command given while the cursor is outside the client area,
// such as over a toolbar.
CDPoint CShowView::CursorOrCentrePoint()
{
    CRect client;
    GetClientRect(&client);
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (client.PtInRect(cursor))
        return m_DrawOutput.CPtoPP(cursor);
    return m_DrawOutput.CPtoPP(CPoint(client.Width() / 2, client.Height() / 2));
}

void CShowView::OnZoomInAtCursor()
{
    ResetbyPointFix(CursorOrCentrePoint(), m_DrawOutput.GetShowScale() * 2);
}

void CShowView::OnZoomOutAtCursor()
{
    ResetbyPointFix(CursorOrCentrePoint(), m_DrawOutput.GetShowScale() / 2);
}

void CShowView::StepHistory(int bBack)
{
    if (bBack ? !m_ViewHistory.CanUndo() : !m_ViewHistory.CanRedo())
        return;
    double dScale = m_DrawOutput.GetShowScale();
    CDPoint origin = m_DrawOutput.GetClientOrg();
    if (bBack)
        m_ViewHistory.DoUndo(dScale, origin);
    else
        m_ViewHistory.DoRedo(dScale, origin);
    // Not recorded, or stepping back would itself add an entry to the history.
    ApplyNewView(dScale, origin, 0, 1);
}

void CShowView::OnPreviousView()
{
    StepHistory(1);
}

void CShowView::OnNextView()
{
    StepHistory(0);
}

void CShowView::OnUpdateScaleItem(CCmdUI* pCmdUI)
{
    struct FixedScale {
        UINT nID;
        double dScale;
    };
    static const FixedScale FIXED[] = {{ID_VIEW_SCALE50, 0.5},   {ID_VIEW_SCALE75, 0.75}, {ID_VIEW_SCALE100, 1.0},
                                       {ID_VIEW_SCALE120, 1.2},  {ID_VIEW_SCALE150, 1.5}};
    int bChecked = 0;
    for (const FixedScale& item : FIXED) {
        // The scale type must be free as well, so that a page fit that happens to come out at 1.0
        // does not tick the 100 percent item too.
        if (item.nID == pCmdUI->m_nID)
            bChecked = m_nScaleType == SCALE_FREE && std::fabs(m_DrawOutput.GetShowScale() - item.dScale) < SCALE_TOLERANCE;
    }
    if (pCmdUI->m_nID == ID_VIEW_WHOLEPAGE)
        bChecked = m_nScaleType == SCALE_WHOLEPAGE;
    else if (pCmdUI->m_nID == ID_VIEW_PAGEWIDTH)
        bChecked = m_nScaleType == SCALE_PAGEWIDTH;
    else if (pCmdUI->m_nID == ID_VIEW_PAGEHEIGHT)
        bChecked = m_nScaleType == SCALE_PAGEHEIGHT;
    pCmdUI->SetCheck(bChecked);
}

void CShowView::OnUpdatePreviousView(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_ViewHistory.CanUndo());
}

void CShowView::OnUpdateNextView(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_ViewHistory.CanRedo());
}

// Turns a scroll position, wParam out of the range lParam, into an origin on one axis. For a page
// of 180 with margins worth 10 on each side, position 50 of 100 gives 200 * 50 / 100 - 10 = 90.
// The scroll is neither recorded in the history nor reported back to the parent.
int CShowView::ScrollAxis(int bHorz, WPARAM wParam, LPARAM lParam)
{
    // Without a range there is no position to work out, and the division below would fail on 0.
    if (lParam <= 0)
        return 1;
    const CDRect& page = GetDocument()->m_PageRect;
    const int nMargin = bHorz ? m_nHorzMargin : m_nVertMargin;
    const double dPage = bHorz ? page.Width() : page.Height();
    const double dNew = (dPage + m_DrawOutput.DPtoLP(2 * nMargin)) * static_cast<double>(static_cast<UINT>(wParam)) /
                            static_cast<double>(lParam) -
                        m_DrawOutput.DPtoLP(nMargin);
    CDPoint origin = m_DrawOutput.GetClientOrg();
    const double dOld = bHorz ? origin.x : origin.y;
    CRect client;
    GetClientRect(&client);
    const double dClient = m_DrawOutput.CPtoPP(bHorz ? client.Width() : client.Height());
    // After a jump of more than one window length nothing in view carries over, so shifting
    // bitmaps would gain nothing.
    if (std::fabs(dNew - dOld) > dClient) {
        (bHorz ? origin.x : origin.y) = dNew;
        m_DrawOutput.SetClientOrg(origin);
        OnUpdate(nullptr, HINT_REDRAW, nullptr);
        return 1;
    }
    // The shift is cut to whole pixels and the origin follows that shift, not dNew; otherwise
    // bitmaps and coordinates would drift apart over many small scrolls.
    const int d = m_DrawOutput.PPtoCP(dOld - dNew);
    (bHorz ? origin.x : origin.y) = dOld - m_DrawOutput.CPtoPP(d);
    m_DrawOutput.SetClientOrg(origin);
    if (!ElementClipHolds()) {
        OnUpdate(nullptr, HINT_REDRAW, nullptr);
        return 1;
    }
    const CPoint shift = bHorz ? CPoint(d, 0) : CPoint(0, d);
    MoveBitmap(m_pUnSlctBmp, shift, 0);
    MoveBitmap(m_pSlctBmp, shift, 1);
    CClientDC dc(this);
    Redraw(&dc);
    // This path does not go through OnUpdate, so the rulers are told of the new origin here.
    ResetRulerBar();
    return 1;
}

LRESULT CShowView::OnMsgHScroll(WPARAM wParam, LPARAM lParam)
{
    return ScrollAxis(1, wParam, lParam);
}

LRESULT CShowView::OnMsgVScroll(WPARAM wParam, LPARAM lParam)
{
    return ScrollAxis(0, wParam, lParam);
}
