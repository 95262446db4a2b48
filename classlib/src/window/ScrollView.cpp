/*
 * Scrolls a view over a document whose size is given in logical units. SetScrollSizes turns the
 * sizes into pixels, and the window's own scroll bars hold the current position, also in pixels.
 * Scroll messages, wheel turns and ScrollToPosition change that position and shift the contents,
 * while OnPrepareDC applies it as the viewport origin so that drawing code can keep using logical
 * coordinates.
 */
#include <classlib/DocView.h>

namespace {

// Device size of a logical size in the map mode (magnitudes: the y axis may point up).
CSize ToDevice(int nMapMode, SIZE size)
{
    if (nMapMode == MM_TEXT)
        return CSize(size);
    HDC screen = GetDC(nullptr);
    SetMapMode(screen, nMapMode);
    // Converting two points and subtracting cancels the DC's origin. If 100 units map to 96 pixels
    // and the y axis points up, a height of 100 comes out as -96, and abs makes it 96.
    POINT points[2] = { { 0, 0 }, { size.cx, size.cy } };
    LPtoDP(screen, points, 2);
    ReleaseDC(nullptr, screen);
    return CSize(abs(points[1].x - points[0].x), abs(points[1].y - points[0].y));
}

CPoint ToLogical(int nMapMode, POINT device)
{
    if (nMapMode == MM_TEXT)
        return CPoint(device);
    HDC screen = GetDC(nullptr);
    SetMapMode(screen, nMapMode);
    POINT points[2] = { { 0, 0 }, device };
    DPtoLP(screen, points, 2);
    ReleaseDC(nullptr, screen);
    // The sign stays here, so where the y axis points up, a view scrolled down has a negative y.
    return CPoint(points[1].x - points[0].x, points[1].y - points[0].y);
}

int ClampScroll(int value, int low, int high)
{
    // The upper bound goes first so that low wins when high is below it: a document of 200 in a
    // client of 300 makes high -100, and the result is 0.
    if (value > high)
        value = high;
    return value < low ? low : value;
}

} // namespace

const SIZE CScrollView::sizeDefault = { 0, 0 };

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CScrollView::CScrollView() : m_nMapMode(MM_TEXT) {}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = ToDevice(nMapMode, sizeTotal);
    m_pageDev = ToDevice(nMapMode, sizePage);
    m_lineDev = ToDevice(nMapMode, sizeLine);
    // A zero page becomes a tenth of the total and a zero line a tenth of that page, so the page
    // must be settled first: a total of 2000 gives 200 and 20.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd) {
        UpdateBars();
        Invalidate();
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

void CScrollView::UpdateBars()
{
    // Showing a bar narrows the client area, which may call for the other bar: settle twice.
    for (int pass = 0; pass < 2; ++pass) {
        CRect client;
        GetClientRect(&client);
        SCROLLINFO info = {};
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // A total of 1000 in a client of 300 gives nMax 999 and nPage 300, so the last position is
        // 999 - 300 + 1 = 700. When the content fits, a range and page of 0 make Windows hide the
        // bar.
        info.nMax = m_totalDev.cx > client.Width() ? m_totalDev.cx - 1 : 0;
        info.nPage = m_totalDev.cx > client.Width() ? static_cast<UINT>(client.Width()) : 0;
        info.nPos = ClampScroll(GetScrollPos(SB_HORZ), 0, m_totalDev.cx - client.Width());
        SetScrollInfo(SB_HORZ, &info, TRUE);
        info.nMax = m_totalDev.cy > client.Height() ? m_totalDev.cy - 1 : 0;
        info.nPage = m_totalDev.cy > client.Height() ? static_cast<UINT>(client.Height()) : 0;
        info.nPos = ClampScroll(GetScrollPos(SB_VERT), 0, m_totalDev.cy - client.Height());
        SetScrollInfo(SB_VERT, &info, TRUE);
    }
}

CPoint CScrollView::GetScrollPosition() const
{
    return ToLogical(m_nMapMode, CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)));
}

void CScrollView::ScrollToPosition(POINT pt)
{
    CSize device = ToDevice(m_nMapMode, CSize(pt.x, pt.y));
    CRect client;
    GetClientRect(&client);
    int x = ClampScroll(device.cx, 0, m_totalDev.cx - client.Width());
    int y = ClampScroll(device.cy, 0, m_totalDev.cy - client.Height());
    int oldX = GetScrollPos(SB_HORZ);
    int oldY = GetScrollPos(SB_VERT);
    SetScrollPos(SB_HORZ, x);
    SetScrollPos(SB_VERT, y);
    // The old position minus the new one: going down from 100 to 140 passes -40, which moves the
    // contents up.
    ScrollWindow(oldX - GetScrollPos(SB_HORZ), oldY - GetScrollPos(SB_VERT));
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    pDC->SetMapMode(m_nMapMode);
    // The origin is in device units, so the pixel position needs no conversion. Printing leaves
    // the scroll position out.
    if (!pDC->IsPrinting())
        pDC->SetViewportOrg(-GetScrollPos(SB_HORZ), -GetScrollPos(SB_VERT));
}

void CScrollView::OnSize(UINT, int, int)
{
    Default();
    UpdateBars();
}

void CScrollView::OnScroll(int nBar, UINT nSBCode)
{
    SCROLLINFO info = {};
    GetScrollInfo(nBar, &info, SIF_ALL);
    int line = nBar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
    int page = nBar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
    int pos = info.nPos;
    switch (nSBCode) {
    case SB_LINEUP:
        pos -= line;
        break;
    case SB_LINEDOWN:
        pos += line;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        // This lies past the last position, and the clamp below brings it back: from 999 to 700
        // with a page of 300.
        pos = info.nMax;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        pos = info.nTrackPos;
        break;
    default:
        return;
    }
    int limit = info.nMax - static_cast<int>(info.nPage) + 1;
    pos = ClampScroll(pos, 0, limit > 0 ? limit : 0);
    if (pos == info.nPos)
        return;
    SetScrollPos(nBar, pos);
    if (nBar == SB_HORZ)
        ScrollWindow(info.nPos - pos, 0);
    else
        ScrollWindow(0, info.nPos - pos);
}

void CScrollView::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    // A non-null pScrollBar means that a scroll bar control sent the message, not the window's own
    // bar.
    if (pScrollBar)
        CView::OnHScroll(nSBCode, 0, pScrollBar);
    else
        OnScroll(SB_HORZ, nSBCode);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar)
        CView::OnVScroll(nSBCode, 0, pScrollBar);
    else
        OnScroll(SB_VERT, nSBCode);
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // A delta of -240 gives -2 and so two SB_LINEDOWN steps; a positive delta scrolls up.
    int steps = zDelta / WHEEL_DELTA;
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
        OnScroll(SB_VERT, steps < 0 ? SB_LINEDOWN : SB_LINEUP);
    return TRUE;
}
