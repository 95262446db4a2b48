/*
 * Builds turned rectangles, plain or with worked corners, from a chain of drags. m_nStep counts
 * the finished stages and decides whether a point sets the corners, the radius or the angle.
 * StartTrack, EndTrack and JumpTrack keep this count, and when it reaches LastStage, EndOperator
 * adds the figure through AddFigure and starts again at 0. The rounded tool shares the corner and
 * angle helpers but puts the radius at stage 1 and so the turn at stage 2.
 */
#include <panelkit/RectOperators.h>

#include "ToolDrawing.h"

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>

namespace {

// Corners, then the turn.
const int RECT_STAGES = 2;
// Corners, corner radius, then the turn.
const int RDRECT_STAGES = 3;

} // namespace

CRectOperator::CRectOperator() : CRectOperator(nullptr, nullptr, 0) {}

CRectOperator::CRectOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : COperator(pView, pDoc, nOperator), m_FirstCorner(0.0, 0.0), m_SecondCorner(0.0, 0.0), m_dAngle(0.0)
{
}

void CRectOperator::SetSecondCorner(CDPoint point)
{
    m_SecondCorner = point;
    if (!(m_nFlags & MK_SHIFT))
        return;
    // Shift makes a square from the width: first corner (10, 10) and pointer (40, 25) give a side
    // of 30 and the second corner (40, 40).
    const double side = std::fabs(m_SecondCorner.x - m_FirstCorner.x);
    m_SecondCorner.y = m_SecondCorner.y > m_FirstCorner.y ? m_FirstCorner.y + side : m_FirstCorner.y - side;
}

// The angle is in radians about the middle of the box, 0 when the pointer is level with it on the
// side of growing x.
void CRectOperator::SetAngleTowards(CDPoint point)
{
    const double cx = (m_FirstCorner.x + m_SecondCorner.x) / 2;
    const double cy = (m_FirstCorner.y + m_SecondCorner.y) / 2;
    m_dAngle = std::atan2(point.y - cy, point.x - cx);
}

int CRectOperator::CornersCoincide() const
{
    return m_FirstCorner == m_SecondCorner;
}

// The corners stay in the order they were dragged, so left may exceed right; DrawRounded
// normalizes its copy.
CDRect CRectOperator::DraggedBox() const
{
    return CDRect(m_FirstCorner.x, m_FirstCorner.y, m_SecondCorner.x, m_SecondCorner.y);
}

// A nonzero m_nRotateStyle drops the turn, which is the last stage: 2 becomes 1 for the plain
// rectangle and 3 becomes 2 for the rounded one.
int CRectOperator::LastStage(int nStages) const
{
    return m_nRotateStyle != 0 ? nStages - 1 : nStages;
}

void CRectOperator::SaveDownData(CDPoint point)
{
    // Both corners start at the press, so a press without a drag leaves them equal and EndOperator
    // adds nothing.
    if (m_nStep == 0) {
        m_FirstCorner = point;
        m_SecondCorner = point;
    } else if (m_nStep == 1) {
        SetAngleTowards(point);
    }
}

void CRectOperator::SaveUpData(CDPoint point)
{
    SaveMoveData(point);
}

void CRectOperator::SaveMoveData(CDPoint point)
{
    if (m_nStep == 0)
        SetSecondCorner(point);
    else if (m_nStep == 1)
        SetAngleTowards(point);
}

void CRectOperator::OnDraw(CDC* pDC)
{
    CBandPen pen(pDC);
    m_pView->GetDrawOutput()->DrawSlantRectangle(pDC, GetDrawClip(pDC), DraggedBox(), m_dAngle);
}

void CRectOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nStep == 0)
        return;
    COverlayPen pen(pDC, m_pView);
    // While the turn is still running the overlay shows the box unturned, and the band drawn by
    // OnDraw carries the changing angle.
    m_pView->GetDrawOutput()->DrawSlantRectangle(pDC, clip, DraggedBox(), m_nStep == 1 ? 0.0 : m_dAngle);
}

void CRectOperator::EndOperator(int)
{
    if (CornersCoincide() || !m_bFinished)
        return;
    // The count is below 2 here when the figure ends without a turn stage, straight after the
    // corners.
    if (m_nStep < 2)
        m_bEraseOnEnd = 1;
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return graphs.AddRectangle(nPage, m_FirstCorner, m_SecondCorner, m_dAngle,pAttr);
    });
    // Cleared only after the figure is added, because the lambda reads the members by reference.
    m_dAngle = 0.0;
    m_nStep = 0;
    m_bEraseOnEnd = 0;
}

void CRectOperator::StartOperator()
{
    m_dAngle = 0.0;
    m_nStep = 0;
}

// A count past the last stage is left by a degenerate shape that was not added.
void CRectOperator::StartTrack()
{
    COperator::StartTrack();
    if (m_nStep >= LastStage(RECT_STAGES))
        m_nStep = 0;
}

void CRectOperator::EndTrack()
{
    COperator::EndTrack();
    // With a turn, the first release makes the count 1 and waits, and the second makes it 2 and
    // ends the figure. Without one, the first release ends it.
    if (++m_nStep >= LastStage(RECT_STAGES))
        EndOperator(1);
}

void CRectOperator::JumpTrack()
{
    // Only the turn can be skipped: at stage 0 there is no finished box yet.
    if (m_nStep != 1)
        return;
    m_dAngle = 0.0;
    m_bEraseOnEnd = 1;
    m_nStep = 2;
    EndOperator(1);
}

CRoundRectOperator::CRoundRectOperator() : CRoundRectOperator(nullptr, nullptr, 0, 1) {}

CRoundRectOperator::CRoundRectOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator, int nKind)
    : CRectOperator(pView, pDoc, nOperator), m_nKind(nKind), m_dRadius(0.0)
{
}

// From the pointer's x alone: its distance to the nearer vertical side, none outside the box,
// and never more than half the box's width or height.
void CRoundRectOperator::SetRadiusFrom(CDPoint point)
{
    const double left = std::min(m_FirstCorner.x, m_SecondCorner.x);
    const double right = std::max(m_FirstCorner.x, m_SecondCorner.x);
    if (point.x < left || point.x > right) {
        m_dRadius = 0.0;
        return;
    }
    // In a box 100 wide and 30 high, a pointer 20 from the left side gives 20, which half the
    // height then cuts to 15.
    m_dRadius = std::min(std::fabs(point.x - m_FirstCorner.x), std::fabs(point.x - m_SecondCorner.x));
    m_dRadius = std::min(m_dRadius, (right - left) / 2);
    m_dRadius = std::min(m_dRadius, std::fabs(m_SecondCorner.y - m_FirstCorner.y) / 2);
}

// Stage 0 is left to the callers, which set the corners themselves; past stage 2 a point changes
// nothing.
void CRoundRectOperator::TakePoint(CDPoint point)
{
    if (m_nStep == 1)
        SetRadiusFrom(point);
    else if (m_nStep == 2)
        SetAngleTowards(point);
}

void CRoundRectOperator::SaveDownData(CDPoint point)
{
    if (m_nStep == 0) {
        m_FirstCorner = point;
        m_SecondCorner = point;
        return;
    }
    TakePoint(point);
}

void CRoundRectOperator::SaveMoveData(CDPoint point)
{
    if (m_nStep == 0)
        SetSecondCorner(point);
    else
        TakePoint(point);
}

void CRoundRectOperator::DrawRounded(CDC* pDC, const CDRect& clip, double dAngle)
{
    CDRect box = DraggedBox();
    box.NormalizeRect();
    m_pView->GetDrawOutput()->DrawRoundRectangle(pDC, clip, box, dAngle, m_dRadius, m_nKind);
}

void CRoundRectOperator::OnDraw(CDC* pDC)
{
    if (CornersCoincide())
        return;
    CBandPen pen(pDC);
    DrawRounded(pDC, GetDrawClip(pDC), m_dAngle);
}

void CRoundRectOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nStep == 0 || CornersCoincide())
        return;
    COverlayPen pen(pDC, m_pView);
    // The angle counts only from stage 3 on, when the turn is finished; during the radius and turn
    // stages the overlay stays straight.
    DrawRounded(pDC, clip, m_nStep == 3 ? m_dAngle : 0.0);
}

void CRoundRectOperator::EndOperator(int)
{
    // A box that is flat along either axis is refused, while CRectOperator refuses only equal
    // corners. The count then stays where it is until StartTrack resets it.
    if (!m_bFinished || std::fabs(m_FirstCorner.x - m_SecondCorner.x) < GEO_EPS ||
        std::fabs(m_FirstCorner.y - m_SecondCorner.y) < GEO_EPS)
        return;
    if (m_nStep < 2)
        m_bEraseOnEnd = 1;
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return graphs.AddRdRect(nPage, m_FirstCorner, m_SecondCorner, m_dRadius, m_dAngle,pAttr, m_nKind);
    });
    m_dAngle = 0.0;
    m_nStep = 0;
    m_bEraseOnEnd = 0;
}

void CRoundRectOperator::StartTrack()
{
    COperator::StartTrack();
    if (m_nStep >= LastStage(RDRECT_STAGES))
        m_nStep = 0;
}

// EndTrack and JumpTrack both raise the count first and then come here, so a skipped stage and a
// dragged one end the figure alike.
void CRoundRectOperator::EndIfComplete()
{
    if (m_nStep >= LastStage(RDRECT_STAGES))
        EndOperator(1);
}

void CRoundRectOperator::EndTrack()
{
    COperator::EndTrack();
    ++m_nStep;
    EndIfComplete();
}

// Skips the running stage: no corner radius, or no turn.
void CRoundRectOperator::JumpTrack()
{
    if (m_nStep == 0)
        return;
    // Skipping the radius still leaves the turn to come, unless m_nRotateStyle drops it; then the
    // count of 2 already completes the figure.
    if (m_nStep == 1)
        m_dRadius = 0.0;
    else if (m_nStep == 2)
        m_dAngle = 0.0;
    m_bEraseOnEnd = 1;
    ++m_nStep;
    EndIfComplete();
}
