/*
 * Changes the view by mouse: to a dragged rectangle, by a factor of two at a point, or by centring
 * on a point. The Save methods record the pointer during the track, and EndTrack lets the base
 * class finish before it calls EndOperator, which changes the view. The flag m_bFinished is
 * cleared just before that change, so one track changes the view once.
 */
#include <panelkit/ZoomOperators.h>

#include <panelkit/ShowView.h>

#include "RubberPen.h"

#include <cmath>

namespace {

const double SAME_POINT = 0.00001;
const COLORREF ZOOM_BAND_COLOR = RGB(0, 255, 0);

} // namespace

CZoomRectOperator::CZoomRectOperator() : CZoomRectOperator(nullptr, nullptr, 0) {}

CZoomRectOperator::CZoomRectOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : COperator(pView, pDoc, nOperator), m_DownPoint(0.0, 0.0), m_CurrPoint(0.0, 0.0)
{
}

void CZoomRectOperator::SaveDownData(CDPoint point)
{
    m_DownPoint = point;
    m_CurrPoint = point;
}

void CZoomRectOperator::SaveMoveData(CDPoint point)
{
    m_CurrPoint = point;
}

void CZoomRectOperator::SaveUpData(CDPoint point)
{
    SaveMoveData(point);
}

void CZoomRectOperator::OnDraw(CDC* pDC)
{
    CRubberPen pen(pDC, PS_DASH, ZOOM_BAND_COLOR);
    // Corners stay in drag order here; only GetDragRect sorts them.
    const CDRect band(m_DownPoint.x, m_DownPoint.y, m_CurrPoint.x, m_CurrPoint.y);
    m_pView->GetDrawOutput()->DrawRectangle(pDC, GetDrawClip(pDC), band);
}

void CZoomRectOperator::OnPaint(CDC*, CDRect) {}
void CZoomRectOperator::StartOperator() {}
void CZoomRectOperator::JumpTrack() {}

void CZoomRectOperator::EndTrack()
{
    COperator::EndTrack();
    if (m_bFinished)
        EndOperator(1);
}

CDRect CZoomRectOperator::GetDragRect() const
{
    CDRect rect(m_DownPoint.x, m_DownPoint.y, m_CurrPoint.x, m_CurrPoint.y);
    // A drag may start at any corner: from (80, 60) to (20, 10) the result has left 20, top 10,
    // right 80 and bottom 60.
    rect.NormalizeRect();
    return rect;
}

int CZoomRectOperator::PointsCoincide() const
{
    return std::fabs(m_DownPoint.x - m_CurrPoint.x) < SAME_POINT && std::fabs(m_DownPoint.y - m_CurrPoint.y) < SAME_POINT;
}

void CZoomRectOperator::EndOperator(int)
{
    // A click without a drag spans no area that the view could be fitted to.
    if (PointsCoincide() || !m_bFinished)
        return;
    m_bFinished = 0;
    m_pView->ResetbyMaxRect(GetDragRect());
}

CZoomIn2Operator::CZoomIn2Operator() : CZoomIn2Operator(nullptr, nullptr, 0) {}

CZoomIn2Operator::CZoomIn2Operator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : COperator(pView, pDoc, nOperator), m_Point(0.0, 0.0)
{
}

void CZoomIn2Operator::SaveDownData(CDPoint point)
{
    m_Point = point;
}

void CZoomIn2Operator::SaveMoveData(CDPoint point)
{
    m_Point = point;
}

void CZoomIn2Operator::SaveUpData(CDPoint point)
{
    m_Point = point;
}

void CZoomIn2Operator::EndTrack()
{
    COperator::EndTrack();
    EndOperator(1);
}

// Reads and clears the flag in one step, so a second EndOperator without a new finished track does
// nothing.
int CZoomIn2Operator::TakeFinished()
{
    if (!m_bFinished)
        return 0;
    m_bFinished = 0;
    return 1;
}

void CZoomIn2Operator::EndOperator(int)
{
    if (TakeFinished())
        m_pView->ResetbyPointFix(m_Point, m_pView->GetScale() / 2);
}

void CZoomOut2Operator::EndOperator(int)
{
    if (TakeFinished())
        m_pView->ResetbyPointFix(m_Point, m_pView->GetScale() * 2);
}

// Shares the point and TakeFinished with the two zooms above but passes no scale.
void CZoomMoveOperator::EndOperator(int)
{
    if (TakeFinished())
        m_pView->ResetbyPointToCenter(m_Point);
}
