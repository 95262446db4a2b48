/*
 * Tracks a pointer drag as a straight line, previews it and hands the result to the document. A
 * press stores the start, moves update the end under each tool's own rule, and ending the track
 * adds the figure if the operation is marked finished. The step counter is shared by these tools:
 * it is 0 while idle, and most previews draw only when it is not. The splitting tools keep their
 * own pair of points and add a cut line instead of a plain one.
 */
#include <panelkit/LineOperators.h>

#include "ToolDrawing.h"

namespace {

const COLORREF SPLIT_LINE_COLOR = RGB(255, 0, 0);

} // namespace

CLineOperator::CLineOperator() : CLineOperator(nullptr, nullptr, 0) {}

CLineOperator::CLineOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : COperator(pView, pDoc, nOperator), m_StartPoint(0.0, 0.0), m_EndPoint(0.0, 0.0)
{
}

void CLineOperator::SaveDownData(CDPoint point)
{
    m_StartPoint = point;
    m_EndPoint = point;
}

void CLineOperator::SaveUpData(CDPoint point)
{
    // The release point goes through the same key rules as the moves, so the stored line matches
    // the preview.
    SaveMoveData(point);
}

// With both keys held both rules apply and the line shrinks to its start.
void CLineOperator::SaveMoveData(CDPoint point)
{
    m_EndPoint = point;
    // From a start at (2,3) with the pointer at (10,7), Shift gives the end (10,3) and Ctrl gives
    // (2,7).
    if (m_nFlags & MK_SHIFT)
        m_EndPoint.y = m_StartPoint.y;
    if (m_nFlags & MK_CONTROL)
        m_EndPoint.x = m_StartPoint.x;
}

void CLineOperator::OnDraw(CDC* pDC)
{
    if (m_nStep == 0)
        return;
    CBandPen pen(pDC);
    m_pView->GetDrawOutput()->DrawLine(pDC, GetDrawClip(pDC), m_StartPoint, m_EndPoint);
}

void CLineOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nStep == 0)
        return;
    COverlayPen pen(pDC, m_pView);
    m_pView->GetDrawOutput()->DrawLine(pDC, clip, m_StartPoint, m_EndPoint);
}

void CLineOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    // This must come before the end point is reset, as the lambda reads the members themselves,
    // not copies.
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return graphs.AddLine(nPage, m_StartPoint, m_EndPoint,pAttr);
    });
    m_bFinished = 0;
    m_EndPoint = m_StartPoint;
    m_nStep = 0;
}

void CLineOperator::StartOperator()
{
    m_nStep = 0;
}

void CLineOperator::StartTrack()
{
    COperator::StartTrack();
    // From idle the step becomes 1, which lets OnDraw and OnPaint show the line during the drag.
    if (++m_nStep >= 2)
        m_nStep = 0;
    m_bFinished = 0;
}

void CLineOperator::EndTrack()
{
    COperator::EndTrack();
    if (++m_nStep >= 1)
        EndOperator(1);
}

CSplitLineOperator::CSplitLineOperator() : CSplitLineOperator(nullptr, nullptr, 0) {}

CSplitLineOperator::CSplitLineOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CLineOperator(pView, pDoc, nOperator), m_SplitStart(0.0, 0.0), m_SplitEnd(0.0, 0.0)
{
}

void CSplitLineOperator::SaveDownData(CDPoint point)
{
    // The inherited start and end points are left alone; drawing and adding the cut use only the
    // split pair.
    m_SplitStart = point;
    m_SplitEnd = point;
}

CDRect CSplitLineOperator::PageRect() const
{
    CDRect page;
    m_pDoc->GetPageRect(&page);
    return page;
}

void CSplitLineOperator::DrawSplitLine(CDC* pDC, const CDRect& clip, COLORREF colour)
{
    CRubberPen pen(pDC, PS_DASH, colour);
    m_pView->GetDrawOutput()->DrawLine(pDC, clip, m_SplitStart, m_SplitEnd);
}

void CSplitLineOperator::OnDraw(CDC* pDC)
{
    if (m_nStep != 0)
        DrawSplitLine(pDC, GetDrawClip(pDC), SPLIT_LINE_COLOR);
}

void CSplitLineOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nStep != 0)
        DrawSplitLine(pDC, clip, SPLIT_LINE_COLOR);
}

void CSplitLineOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return graphs.AddCutLine(nPage, m_SplitStart, m_SplitEnd,pAttr);
    });
    m_bFinished = 0;
    m_SplitEnd = m_SplitStart;
    m_nStep = 0;
}

// The pointer may lie off the page; the line still spans it.
void CHCutLineOperator::SaveMoveData(CDPoint point)
{
    // On a page from x = 0 to 210, a pointer at (50,80) gives the line (0,80)-(210,80); the x of
    // the pointer has no effect.
    const CDRect page = PageRect();
    m_SplitStart = CDPoint(page.left, point.y);
    m_SplitEnd = CDPoint(page.right, point.y);
}

void CVCutLineOperator::SaveMoveData(CDPoint point)
{
    // The same with the axes exchanged: the pointer sets x, and the page's top and bottom set the
    // ends.
    const CDRect page = PageRect();
    m_SplitStart = CDPoint(point.x, page.top);
    m_SplitEnd = CDPoint(point.x, page.bottom);
}

// Unlike the horizontal tool's, drawn whatever the stage.
void CVCutLineOperator::OnDraw(CDC* pDC)
{
    DrawSplitLine(pDC, GetDrawClip(pDC), RGB(0, 0, 0));
}

CPointPlaceOperator::CPointPlaceOperator() : CPointPlaceOperator(nullptr, nullptr, 0) {}

CPointPlaceOperator::CPointPlaceOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CLineOperator(pView, pDoc, nOperator)
{
}

void CPointPlaceOperator::SaveDownData(CDPoint point)
{
    m_EndPoint = point;
    m_StartPoint = m_EndPoint;
    m_bFirstMove = 0;
}

void CPointPlaceOperator::SaveMoveData(CDPoint point)
{
    // A repeated position collapses the line to that point. Otherwise the line covers just the
    // latest step: after a press at (0,0), moves to (5,0) and (9,0) leave start (5,0) and end
    // (9,0).
    if (point == m_EndPoint) {
        m_StartPoint = point;
        m_EndPoint = point;
        return;
    }
    m_StartPoint = m_EndPoint;
    m_EndPoint = point;
}
