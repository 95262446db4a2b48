/*
 * Serves requests that reach the view as window messages: page and coordinate queries, page
 * switches, copying the prepared bitmaps to the screen, and placing hint lines. Many handlers
 * write their answers through raw pointers in wParam or lParam, so those pointers must stay valid
 * until the handler returns. The picture is backed by two bitmaps, one for unselected and one for
 * selected elements, and a page switch rebuilds both before redrawing. A device context borrowed
 * for the selected bitmap has to come back through the release handler.
 */
#include <panelkit/ShowView.h>

#include "PanelkitRes.h"

#include <panelkit/BaseDoc.h>
#include <panelkit/ViewMessages.h>

#include <classlib/MessageBox.h>

namespace {

const COLORREF HINT_PREVIEW_COLOR = RGB(0, 0, 255);

// Both halves are read as signed, because a captured mouse can be left of or above the client
// area: 0xFFFB becomes -5, not 65531.
CPoint UnpackClientPoint(LPARAM lParam)
{
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

} // namespace

LRESULT CShowView::OnMsgGetPageRect(WPARAM, LPARAM lParam)
{
    *reinterpret_cast<CDRect*>(lParam) = GetDocument()->m_PageRect;
    return 1;
}

LRESULT CShowView::OnMsgShowPage(WPARAM, LPARAM lParam)
{
    const int nPage = static_cast<int>(lParam);
    // Asking for the page already shown neither redraws nor sends FM_PAGESHOWN.
    if (nPage == m_nCurrPage)
        return 1;
    // Stored before the bitmaps are rebuilt, since neither call below is told which page to draw.
    m_nCurrPage = nPage;
    PrepareUnSlctBmp(nullptr);
    PrepareSlctBmp();
    CClientDC dc(this);
    Redraw(&dc);
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
        pParent->SendMessage(FM_PAGESHOWN, static_cast<WPARAM>(nPage), 0);
    return 1;
}

LRESULT CShowView::OnMsgPageToClient(WPARAM wParam, LPARAM lParam)
{
    *reinterpret_cast<RECT*>(wParam) = m_DrawOutput.PPtoCP(*reinterpret_cast<CDRect*>(lParam));
    return 1;
}

LRESULT CShowView::OnMsgClientToPage(WPARAM wParam, LPARAM lParam)
{
    *reinterpret_cast<CDRect*>(lParam) = m_DrawOutput.CPtoPP(CRect(*reinterpret_cast<RECT*>(wParam)));
    return 1;
}

LRESULT CShowView::OnMsgInvertRgn(WPARAM, LPARAM lParam)
{
    CRgn* pRegion = reinterpret_cast<CRgn*>(lParam);
    if (pRegion == nullptr)
        return 1;
    CClientDC dc(this);
    dc.InvertRgn(pRegion);
    return 1;
}

LRESULT CShowView::OnMsgGetCurrPage(WPARAM, LPARAM)
{
    return m_nCurrPage;
}

LRESULT CShowView::OnMsgNoErase(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CShowView::CopyToScreen(WPARAM wParam, int nState)
{
    if (m_pUnSlctBmp == nullptr || m_pSlctBmp == nullptr)
        return 0;
    CClientDC dc(this);
    // Made only to learn whether a memory device context can be had; without one, nothing is
    // copied and m_nRedrawState keeps its value.
    CDC probe;
    if (!probe.CreateCompatibleDC(&dc))
        return 0;
    CopyBitmapsTo(&dc, *reinterpret_cast<RECT*>(wParam));
    m_nRedrawState = nState;
    return 1;
}

LRESULT CShowView::OnMsgCopyClean(WPARAM wParam, LPARAM)
{
    return CopyToScreen(wParam, 0);
}

LRESULT CShowView::OnMsgCopyDirty(WPARAM wParam, LPARAM)
{
    return CopyToScreen(wParam, 1);
}

LRESULT CShowView::OnMsgRedrawAll(WPARAM, LPARAM)
{
    OnUpdate(nullptr, HINT_CLIENTRECT, nullptr);
    return 0;
}

// The caller draws the text it edits straight into the selected-elements bitmap.
LRESULT CShowView::OnMsgGetSlctDC(WPARAM wParam, LPARAM lParam)
{
    // Both out pointers are written only on success while the result is 1 either way, so the
    // caller has to preset them to null.
    if (m_pSlctBmp == nullptr)
        return 1;
    CDC* pMemDC = new CDC;
    if (!pMemDC->CreateCompatibleDC(nullptr)) {
        delete pMemDC;
        AfxMessageBox(IDS_MEMDC_FAILS, MB_OK);
        return 1;
    }
    CGdiObject* pOld = new CGdiObject;
    pOld->m_hObject = pMemDC->SelectObject(m_pSlctBmp);
    *reinterpret_cast<CDC**>(wParam) = pMemDC;
    *reinterpret_cast<CGdiObject**>(lParam) = pOld;
    return 1;
}

LRESULT CShowView::OnMsgReleaseSlctDC(WPARAM wParam, LPARAM lParam)
{
    CDC* pMemDC = reinterpret_cast<CDC*>(wParam);
    CGdiObject* pOld = reinterpret_cast<CGdiObject*>(lParam);
    if (pMemDC == nullptr)
        return 1;
    if (pOld != nullptr) {
        // A bitmap can be selected into just one memory device context at a time; putting the old
        // one back frees m_pSlctBmp for other drawing.
        pMemDC->SelectObject(pOld->m_hObject);
        // Cleared so that deleting the wrapper does not delete the GDI object it merely carried.
        pOld->m_hObject = nullptr;
        delete pOld;
    }
    delete pMemDC;
    return 1;
}

LRESULT CShowView::OnMsgGetDrawOutput(WPARAM, LPARAM lParam)
{
    *reinterpret_cast<CDrawOutput**>(lParam) = &m_DrawOutput;
    return 1;
}

LRESULT CShowView::OnMsgHintPreview(WPARAM wParam, LPARAM lParam)
{
    const CPoint point = UnpackClientPoint(lParam);
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    CPen dotted(PS_DOT, 1, HINT_PREVIEW_COLOR);
    HPEN hOldPen = dc.SelectObject(&dotted);
    // Drawing the same line twice in this mode restores the pixels, so repeating the message with
    // the same point erases the preview. On white the line shows in the pen's own blue.
    const int nOldRop = dc.SetROP2(R2_NOTXORPEN);
    if (wParam == 2) {
        dc.MoveTo(point.x, client.top);
        dc.LineTo(point.x, client.bottom);
    } else {
        dc.MoveTo(client.left, point.y);
        dc.LineTo(client.right, point.y);
    }
    dc.SetROP2(nOldRop);
    dc.SelectObject(hOldPen);

    CDPoint user = m_DrawOutput.CPtoPP(point);
    PPtoUP(user);
    SendToMainWindow(FM_CURSORPOS, reinterpret_cast<WPARAM>(&user), 0);
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
        pParent->SendMessage(FM_CURSORPOS, reinterpret_cast<WPARAM>(&user), 0);
    return 1;
}

LRESULT CShowView::OnMsgHintAdd(WPARAM wParam, LPARAM lParam)
{
    const CDPoint page = m_DrawOutput.CPtoPP(UnpackClientPoint(lParam));
    // As in the preview, 2 means a vertical line, kept by its x with direction 0; other values
    // give a horizontal one, kept by its y with direction 1.
    if (wParam == 2)
        GetDocument()->m_HintLineSet.AddNewHintLine(page.x, 0);
    else
        GetDocument()->m_HintLineSet.AddNewHintLine(page.y, 1);
    GetDocument()->SetModifiedFlag(TRUE);
    OnUpdate(nullptr, HINT_PAGERECT, nullptr);
    return 1;
}
