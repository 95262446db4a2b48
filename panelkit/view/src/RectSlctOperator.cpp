/*
 * Lets one mouse drag either move a guide line or select elements with a rectangle. The press
 * chooses: SaveDownData looks for a guide line at the point and leaves the answer in m_bHoldHint
 * and m_bHorzHint, which OnDraw and EndOperator then follow. The drawing inverts the screen, so a
 * second OnDraw with the same points wipes out the first. EndOperator acts only when m_bFinished
 * is set, and hands over to DropGuideLine or SelectByDrag.
 */
#include <panelkit/RectSlctOperator.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>

#include "RubberPen.h"

namespace {

const COLORREF SELECT_BAND_COLOR = RGB(0, 0, 255);
// Guide-line directions of the guide-line set.
const int HINT_HORZ = 1;
const int HINT_VERT = 0;

} // namespace

CRectSlctOperator::CRectSlctOperator() : CRectSlctOperator(nullptr, nullptr, 0) {}

CRectSlctOperator::CRectSlctOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CZoomRectOperator(pView, pDoc, nOperator), m_bHoldHint(0), m_bHorzHint(0), m_nHintIndex(-1)
{
}

void CRectSlctOperator::SaveDownData(CDPoint point)
{
    CHintLineSet& lines = m_pDoc->m_HintLineSet;
    int nDirection = HINT_VERT;
    m_bHoldHint = 0;
    // While the guide lines are locked the lookup is skipped, so a press on one starts an ordinary
    // selection.
    if (!lines.GetLockStatus())
        m_bHoldHint = lines.GetHintLinePos(point, nDirection, m_nHintIndex, m_pView->GetHandleSize());
    m_bHorzHint = m_bHoldHint && nDirection == HINT_HORZ;
    if (!m_bHoldHint)
        CZoomRectOperator::SaveDownData(point);
}

void CRectSlctOperator::OnDraw(CDC* pDC)
{
    CRubberPen pen(pDC, PS_DOT, SELECT_BAND_COLOR);
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    const CDRect clip = GetDrawClip(pDC);
    if (!m_bHoldHint) {
        const CDRect band(m_DownPoint.x, m_DownPoint.y, m_CurrPoint.x, m_CurrPoint.y);
        pOutput->DrawRectangle(pDC, clip, band);
    } else if (m_bHorzHint) {
        pOutput->DrawLine(pDC, clip, CDPoint(clip.left, m_CurrPoint.y), CDPoint(clip.right, m_CurrPoint.y));
    } else {
        pOutput->DrawLine(pDC, clip, CDPoint(m_CurrPoint.x, clip.top), CDPoint(m_CurrPoint.x, clip.bottom));
    }
}

void CRectSlctOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    m_bFinished = 0;
    const CDRect client = GetClientPageRect();
    CClientDC dc(m_pView);
    if (m_bHoldHint)
        DropGuideLine(&dc, client);
    else
        SelectByDrag(&dc);
}

// A line let go outside the window is gone. Guide lines are saved with the document, so a line
// moved or deleted is a change to it.
void CRectSlctOperator::DropGuideLine(CDC* pDC, const CDRect& client)
{
    CHintLineSet& lines = m_pDoc->m_HintLineSet;
    const int nDirection = m_bHorzHint ? HINT_HORZ : HINT_VERT;
    // The old position is read before the removal, while m_nHintIndex still stands for this line.
    const double dWas = lines.GetHintLinePos(m_nHintIndex, nDirection);
    const double dNow = m_bHorzHint ? m_CurrPoint.y : m_CurrPoint.x;
    const int bKept = client.PtInRect(m_CurrPoint);
    lines.RemoveHintLine(m_nHintIndex, nDirection);
    if (bKept)
        lines.AddNewHintLine(dNow, nDirection);
    if (!bKept || dNow != dWas)
        m_pDoc->SetModifiedFlag(TRUE);
    m_pView->Redraw(pDC);
}

void CRectSlctOperator::SelectByDrag(CDC* pDC)
{
    CItemPool& pool = m_pDoc->m_ItemPool;
    const int nPage = m_pView->GetCurrPage();
    const int nBefore = pool.GetSelEleNumbers();
    // Taken before the status changes; afterwards the place of elements that lost their selection
    // could not be had from the pool.
    CDRect area = pool.GetAllSlctRectOut();
    const int bAdd = (m_nFlags & MK_SHIFT) != 0;
    const int bWhole = (m_nFlags & MK_CONTROL) != 0;
    if (PointsCoincide())
        pool.ChangeSlctStatus(m_DownPoint, nPage, m_pView->GetHandleSize(), bAdd);
    else
        pool.ChangeSlctStatus(GetDragRect(), nPage, bAdd, bWhole);

    // Only what the selection covered before and covers now needs repainting.
    const int nAfter = pool.GetSelEleNumbers();
    if (nBefore == 0 && nAfter == 0)
        return;
    // With nothing selected before, the area is the new selection alone; with nothing selected
    // after, it stays the old one; otherwise it is the union of both.
    if (nBefore == 0)
        area = pool.GetAllSlctRectOut();
    else if (nAfter > 0)
        area |= pool.GetAllSlctRectOut();
    m_pView->PrepareUnSlctBmp(&area);
    m_pView->PrepareSlctBmp();
    m_pView->ResetParas(m_pDoc);
    m_pView->Redraw(pDC);
}
