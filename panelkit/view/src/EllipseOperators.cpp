/*
 * Builds ellipses, arcs, sectors and segments from mouse drags, in one family from the corners of
 * a frame and in the other from a centre and two radii. m_nStep ties the methods together: the
 * Save methods store a point according to it, the EndTrack methods raise it after a drag, and
 * passing the last stage calls EndOperator, which adds the figure and sets the step back to 0.
 * OnDraw shows the stage being dragged and OnPaint the stages already finished, so the two read
 * the same step differently. Both families put the larger radius first.
 */
#include <panelkit/EllipseOperators.h>

#include "ToolDrawing.h"

#include <geomath/GeoConst.h>

#include <cmath>

namespace {

// Frame, turn, then the arc's ends.
const int FRAME_ARC_LAST_STAGE = 2;
// Radius, second radius, turn, then the arc's ends.
const int CENTER_ARC_LAST_STAGE = 3;
// Last step at which the centre ellipse is still being drawn: 0 is the first radius, 1 the second
// and 2 the turn, so 3 means done.
const int CENTER_LAST_STAGE = 2;

double DistanceBetween(const CDPoint& a, const CDPoint& b)
{
    return CDPoint(b.x - a.x, b.y - a.y).GetLength();
}

} // namespace

CEllipseOperator::CEllipseOperator() : CEllipseOperator(nullptr, nullptr, 0) {}

CEllipseOperator::CEllipseOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CRectOperator(pView, pDoc, nOperator)
{
}

// Turns the frame into half axes with a never below b. Corners (0, 0) and (4, 10) give w 4 and h
// 10, so the centre is (2, 5), a is 5, b is 2 and the extra angle is a quarter turn that stands
// the long axis upright. The corners may come in either order, and a square takes the first
// branch, quarter turn included.
void CEllipseOperator::GetEllipseParas(CDPoint& centre, double& a, double& b, double& dExtraAngle) const
{
    const double w = std::fabs(m_SecondCorner.x - m_FirstCorner.x);
    const double h = std::fabs(m_SecondCorner.y - m_FirstCorner.y);
    centre = CDPoint((m_FirstCorner.x + m_SecondCorner.x) / 2, (m_FirstCorner.y + m_SecondCorner.y) / 2);
    if (h >= w) {
        a = h / 2;
        b = w / 2;
        dExtraAngle = GEO_HALF_PI;
    } else {
        a = w / 2;
        b = h / 2;
        dExtraAngle = 0.0;
    }
}

void CEllipseOperator::GetFrameEllipse(tagTOOLELLIPSE& ellipse, int bTurned) const
{
    GetEllipseParas(ellipse.centre, ellipse.a, ellipse.b, ellipse.angle);
    // Added to the extra angle already stored, so an upright frame keeps its quarter turn under
    // the user's own.
    if (bTurned)
        ellipse.angle += m_dAngle;
}

void CEllipseOperator::DrawEllipse(CDC* pDC, const CDRect& clip, int bTurned)
{
    tagTOOLELLIPSE ellipse;
    GetFrameEllipse(ellipse, bTurned);
    DrawToolEllipse(m_pView->GetDrawOutput(), pDC, clip, ellipse);
}

void CEllipseOperator::OnDraw(CDC* pDC)
{
    if (CornersCoincide())
        return;
    CBandPen pen(pDC);
    DrawEllipse(pDC, GetDrawClip(pDC), 1);
}

void CEllipseOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nStep == 0 || CornersCoincide())
        return;
    COverlayPen pen(pDC, m_pView);
    // At step 1 only the frame is fixed, so the ellipse is painted unturned; from step 2 the turn
    // counts.
    DrawEllipse(pDC, clip, m_nStep >= 2);
}

void CEllipseOperator::AddEllipse()
{
    tagTOOLELLIPSE ellipse;
    GetFrameEllipse(ellipse, 1);
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return AddToolEllipse(graphs, nPage, ellipse, pAttr);
    });
}

void CEllipseOperator::EndOperator(int)
{
    if (!m_bFinished || CornersCoincide())
        return;
    // Set before AddEllipse and cleared after it, so the flag holds for this one figure.
    if (m_nStep < 2)
        m_bEraseOnEnd = 1;
    AddEllipse();
    m_dAngle = 0.0;
    m_nStep = 0;
    m_bEraseOnEnd = 0;
}

CArcOperator::CArcOperator() : CArcOperator(nullptr, nullptr, 0) {}

CArcOperator::CArcOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CEllipseOperator(pView, pDoc, nOperator), m_ArcStart(0.0, 0.0), m_ArcEnd(0.0, 0.0)
{
}

void CArcOperator::SaveDownData(CDPoint point)
{
    // Below step 2 a press is handled as for a rectangle. From step 2 it starts the arc, with both
    // ends on the pressed point until the mouse moves.
    if (m_nStep < 2) {
        CRectOperator::SaveDownData(point);
        return;
    }
    m_ArcStart = point;
    m_ArcEnd = point;
}

void CArcOperator::SaveUpData(CDPoint point)
{
    SaveMoveData(point);
}

// The frame of an arc is never squared.
void CArcOperator::SaveMoveData(CDPoint point)
{
    if (m_nStep == 0)
        m_SecondCorner = point;
    else if (m_nStep == 1)
        SetAngleTowards(point);
    else
        m_ArcEnd = point;
}

// The ends handed back come from GetToolArcEnds for the turned ellipse, not straight from the
// dragged points. EndArc stores what this returns.
int CArcOperator::GetArc(tagTOOLELLIPSE& ellipse, CDPoint& start, CDPoint& end)
{
    GetFrameEllipse(ellipse, 1);
    GetToolArcEnds(ellipse, m_ArcStart, m_ArcEnd, start, end);
    return 1;
}

// Empty because a plain arc has no straight sides; the sector and segment classes define their
// own.
void CArcOperator::DrawLine(CDC*, CDRect) {}

void CArcOperator::OnDraw(CDC* pDC)
{
    if (CornersCoincide())
        return;
    CBandPen pen(pDC);
    if (m_nStep <= 1)
        DrawEllipse(pDC, GetDrawClip(pDC), 1);
    else
        DrawArcPreview(*this, m_pView->GetDrawOutput(), pDC, GetDrawClip(pDC));
}

void CArcOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nStep == 0 || CornersCoincide())
        return;
    COverlayPen pen(pDC, m_pView);
    // Step 1 paints the frame's ellipse unturned and step 2 turned; the arc's ends are known only
    // at step 3.
    if (m_nStep <= 2)
        DrawEllipse(pDC, clip, m_nStep == 2);
    else
        DrawArcPreview(*this, m_pView->GetDrawOutput(), pDC, clip);
}

void CArcOperator::EndArc(int nKind)
{
    if (!m_bFinished || CornersCoincide())
        return;
    // At step 2 or below the drag of the arc's ends has not been completed, so the whole ellipse
    // is added instead.
    if (m_nStep <= FRAME_ARC_LAST_STAGE)
        m_bEraseOnEnd = 1;
    tagTOOLELLIPSE ellipse;
    CDPoint start;
    CDPoint end;
    GetArc(ellipse, start, end);
    // Copied before AddFigure runs, so the choice between ellipse and arc rests on the state at
    // this point.
    const int bWhole = m_bEraseOnEnd;
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return bWhole ? AddToolEllipse(graphs, nPage, ellipse, pAttr)
                      : AddToolArc(graphs, nPage, ellipse, start, end, nKind, 1, pAttr);
    });
    m_dAngle = 0.0;
    m_nStep = 0;
    m_bEraseOnEnd = 0;
}

void CArcOperator::EndOperator(int)
{
    EndArc(GRAPH_ARC);
}

// A step beyond the last stage belongs to a finished figure, so the next drag begins again with a
// frame.
void CArcOperator::StartTrack()
{
    COperator::StartTrack();
    if (m_nStep > FRAME_ARC_LAST_STAGE)
        m_nStep = 0;
}

// The step goes to 1 after the frame, 2 after the turn and 3 after the arc's ends, where the
// figure is added. With m_nRotateStyle set, JumpTrack runs right after the frame and moves the
// step from 1 to 2, so the next drag already sets the arc's ends.
void CArcOperator::EndTrack()
{
    const int nBefore = m_nStep;
    COperator::EndTrack();
    ++m_nStep;
    if (m_nRotateStyle != 0 && nBefore == 0)
        JumpTrack();
    if (m_nStep > FRAME_ARC_LAST_STAGE)
        EndOperator(1);
}

// After the frame: skips the turn. After the turn: ends with the whole ellipse, taking the
// ellipse painted now off the screen.
void CArcOperator::JumpTrack()
{
    if (m_nStep == 1) {
        m_dAngle = 0.0;
        m_bEraseOnEnd = 0;
        m_nStep = 2;
    } else if (m_nStep == 2) {
        m_bEraseOnEnd = 1;
        EndOperator(1);
    }
}

void CFanShapeOperator::EndOperator(int)
{
    EndArc(GRAPH_SECTOR);
}

void CFanShapeOperator::DrawLine(CDC* pDC, CDRect clip)
{
    DrawArcToolSides(*this, m_pView->GetDrawOutput(), pDC, clip, GRAPH_SECTOR);
}

void CBowShapeOperator::EndOperator(int)
{
    EndArc(GRAPH_SEGMENT);
}

void CBowShapeOperator::DrawLine(CDC* pDC, CDRect clip)
{
    DrawArcToolSides(*this, m_pView->GetDrawOutput(), pDC, clip, GRAPH_SEGMENT);
}

CEllpCenterOperator::CEllpCenterOperator() : CEllpCenterOperator(nullptr, nullptr, 0) {}

CEllpCenterOperator::CEllpCenterOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : COperator(pView, pDoc, nOperator), m_Center(0.0, 0.0), m_dRadius1(0.0), m_dRadius2(0.0), m_dAngle(0.0)
{
}

// Orders the radii so that a is the larger. Radii 3 and 5 give a 5, b 3 and a quarter turn, which
// keeps the long axis where it was dragged; equal radii get no turn.
void CEllpCenterOperator::GetEllipseParas(double& a, double& b, double& dExtraAngle) const
{
    if (m_dRadius1 >= m_dRadius2) {
        a = m_dRadius1;
        b = m_dRadius2;
        dExtraAngle = 0.0;
    } else {
        a = m_dRadius2;
        b = m_dRadius1;
        dExtraAngle = GEO_HALF_PI;
    }
}

// A circle uses the first radius alone and ignores the second and the turn. SHAPE_TURNED adds
// m_dAngle, and another value gives the ellipse without it.
void CEllpCenterOperator::GetShape(tagTOOLELLIPSE& ellipse, int nShape) const
{
    ellipse.centre = m_Center;
    if (nShape == SHAPE_CIRCLE) {
        ellipse.a = ellipse.b = m_dRadius1;
        ellipse.angle = 0.0;
        return;
    }
    GetEllipseParas(ellipse.a, ellipse.b, ellipse.angle);
    if (nShape == SHAPE_TURNED)
        ellipse.angle += m_dAngle;
}

void CEllpCenterOperator::DrawShape(CDC* pDC, const CDRect& clip, int nShape)
{
    tagTOOLELLIPSE ellipse;
    GetShape(ellipse, nShape);
    DrawToolEllipse(m_pView->GetDrawOutput(), pDC, clip, ellipse);
}

// The press at step 0 clears the radii and turn of the previous figure. At step 2 a press changes
// nothing, as the turn is set by moving or releasing.
void CEllpCenterOperator::SaveDownData(CDPoint point)
{
    if (m_nStep == 0) {
        m_Center = point;
        m_dRadius1 = m_dRadius2 = m_dAngle = 0.0;
    } else if (m_nStep == 1) {
        m_dRadius2 = DistanceBetween(m_Center, point);
    }
}

void CEllpCenterOperator::SaveMoveData(CDPoint point)
{
    SaveUpData(point);
}

void CEllpCenterOperator::SaveUpData(CDPoint point)
{
    if (m_nStep == 0) {
        // Both radii are set together, so the figure is a circle until the second is dragged.
        // Centre (1, 1) and point (4, 5) give 5 for both.
        m_dRadius1 = m_dRadius2 = DistanceBetween(m_Center, point);
        m_dAngle = 0.0;
    } else if (m_nStep == 1) {
        m_dRadius2 = DistanceBetween(m_Center, point);
    } else if (m_nStep == 2) {
        m_dAngle = std::atan2(point.y - m_Center.y, point.x - m_Center.x);
    }
}

void CEllpCenterOperator::OnDraw(CDC* pDC)
{
    CBandPen pen(pDC);
    // The step doubles as the shape number, capped at SHAPE_TURNED, so the shape constants have to
    // keep the order of the stages.
    DrawShape(pDC, GetDrawClip(pDC), m_nStep >= SHAPE_TURNED ? SHAPE_TURNED : m_nStep);
}

void CEllpCenterOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nStep == 0)
        return;
    COverlayPen pen(pDC, m_pView);
    // EndTrack has already raised the step past the finished stage, hence one less: after the
    // first radius the step is 1 and shape 0 is painted.
    DrawShape(pDC, clip, m_nStep - 1 >= SHAPE_TURNED ? SHAPE_TURNED : m_nStep - 1);
}

void CEllpCenterOperator::AddEllipse()
{
    tagTOOLELLIPSE ellipse;
    GetShape(ellipse, SHAPE_TURNED);
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return AddToolEllipse(graphs, nPage, ellipse, pAttr);
    });
}

// The centre family takes whatever radii were dragged, 0 included.
void CEllpCenterOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    if (m_nStep < 3)
        m_bEraseOnEnd = 1;
    AddEllipse();
    m_dAngle = 0.0;
    m_nStep = 0;
    m_bEraseOnEnd = 0;
}

void CEllpCenterOperator::StartOperator()
{
    m_dRadius1 = m_dRadius2 = m_dAngle = 0.0;
    m_nStep = 0;
}

void CEllpCenterOperator::StartTrack()
{
    COperator::StartTrack();
    if (m_nStep > CENTER_LAST_STAGE)
        m_nStep = 0;
}

// Without a rotate style the third drag brings the step to 3 and ends the figure. With one, the
// second drag ends it at step 2, with no turn.
void CEllpCenterOperator::EndTrack()
{
    const int nBefore = m_nStep;
    COperator::EndTrack();
    ++m_nStep;
    if ((m_nRotateStyle != 0 && nBefore == 1) || m_nStep > CENTER_LAST_STAGE)
        EndOperator(1);
}

// During the second radius: a circle of the first. During the turn: no turn.
void CEllpCenterOperator::JumpTrack()
{
    if (m_nStep == 1) {
        m_dRadius2 = m_dRadius1;
        m_dAngle = 0.0;
        // Set by hand, because EndOperator sets the flag itself only below step 3 and the step is
        // moved to 3 here.
        m_bEraseOnEnd = 1;
        m_nStep = 3;
        EndOperator(1);
    } else if (m_nStep == 2) {
        m_dAngle = 0.0;
        m_bEraseOnEnd = 1;
        m_nStep = 4;
        EndOperator(1);
    }
}

CArcCenterOperator::CArcCenterOperator() : CArcCenterOperator(nullptr, nullptr, 0) {}

CArcCenterOperator::CArcCenterOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CEllpCenterOperator(pView, pDoc, nOperator), m_ArcStart(0.0, 0.0), m_ArcEnd(0.0, 0.0)
{
}

// Steps 0 to 2 build the ellipse in the base class; step 3 is the drag of the arc's ends.
void CArcCenterOperator::SaveDownData(CDPoint point)
{
    if (m_nStep < CENTER_ARC_LAST_STAGE) {
        CEllpCenterOperator::SaveDownData(point);
        return;
    }
    m_ArcStart = point;
    m_ArcEnd = point;
}

void CArcCenterOperator::SaveUpData(CDPoint point)
{
    if (m_nStep < CENTER_ARC_LAST_STAGE)
        CEllpCenterOperator::SaveUpData(point);
    else
        m_ArcEnd = point;
}

int CArcCenterOperator::GetArc(tagTOOLELLIPSE& ellipse, CDPoint& start, CDPoint& end)
{
    GetShape(ellipse, SHAPE_TURNED);
    GetToolArcEnds(ellipse, m_ArcStart, m_ArcEnd, start, end);
    return 1;
}

void CArcCenterOperator::DrawLine(CDC*, CDRect) {}

void CArcCenterOperator::OnDraw(CDC* pDC)
{
    // With either radius near 0 there is no ellipse to show yet, nor one on which to place an arc.
    if (std::fabs(m_dRadius1) < GEO_EPS || std::fabs(m_dRadius2) < GEO_EPS)
        return;
    CBandPen pen(pDC);
    if (m_nStep < CENTER_ARC_LAST_STAGE)
        DrawShape(pDC, GetDrawClip(pDC), m_nStep);
    else
        DrawArcPreview(*this, m_pView->GetDrawOutput(), pDC, GetDrawClip(pDC));
}

void CArcCenterOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nStep == 0)
        return;
    COverlayPen pen(pDC, m_pView);
    // Steps 1 and 2 share this branch. After the first radius both radii are equal, so the ellipse
    // painted at step 1 is a circle.
    if (m_nStep < CENTER_ARC_LAST_STAGE)
        DrawShape(pDC, clip, SHAPE_ELLIPSE);
    else if (m_nStep == CENTER_ARC_LAST_STAGE)
        DrawShape(pDC, clip, SHAPE_TURNED);
    else
        DrawArcPreview(*this, m_pView->GetDrawOutput(), pDC, clip);
}

// Ended before the arc's ends were dragged, the figure is the whole ellipse, larger radius
// first for every kind: the ellipse as shown, never one whose first radius is the smaller.
void CArcCenterOperator::EndArc(int nKind)
{
    if (!m_bFinished)
        return;
    // Step 3 still counts as whole, since the step becomes 4 only when the drag of the arc's ends
    // is over.
    const int bWhole = m_nStep <= CENTER_ARC_LAST_STAGE;
    if (bWhole)
        m_bEraseOnEnd = 1;
    tagTOOLELLIPSE ellipse;
    CDPoint start;
    CDPoint end;
    GetArc(ellipse, start, end);
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return bWhole ? AddToolEllipse(graphs, nPage, ellipse, pAttr)
                      : AddToolArc(graphs, nPage, ellipse, start, end, nKind, 1, pAttr);
    });
    m_dAngle = 0.0;
    m_nStep = 0;
    m_bEraseOnEnd = 0;
}

void CArcCenterOperator::EndOperator(int)
{
    EndArc(GRAPH_ARC);
}

void CArcCenterOperator::StartTrack()
{
    COperator::StartTrack();
    if (m_nStep > CENTER_ARC_LAST_STAGE)
        m_nStep = 0;
}

// The step goes from 1 to 4 over the four drags. With a rotate style, JumpTrack moves it from 2 to
// 3 after the second radius, so the turn is left out and the third drag sets the arc's ends.
void CArcCenterOperator::EndTrack()
{
    COperator::EndTrack();
    ++m_nStep;
    if (m_nRotateStyle != 0 && m_nStep == 2)
        JumpTrack();
    if (m_nStep > CENTER_ARC_LAST_STAGE)
        EndOperator(1);
}

// Skips a stage but never ends the figure: the arc's ends are always dragged.
void CArcCenterOperator::JumpTrack()
{
    if (m_nStep == 1) {
        // Repeating the first radius makes the figure a circle. The step only moves to 2, so the
        // turn can still be dragged or skipped by a second call.
        m_dRadius2 = m_dRadius1;
        m_dAngle = 0.0;
        m_bEraseOnEnd = 1;
        m_nStep = 2;
    } else if (m_nStep == 2) {
        m_dAngle = 0.0;
        m_bEraseOnEnd = 1;
        m_nStep = 3;
    }
}

void CFanCenterOperator::EndOperator(int)
{
    EndArc(GRAPH_SECTOR);
}

void CFanCenterOperator::DrawLine(CDC* pDC, CDRect clip)
{
    DrawArcToolSides(*this, m_pView->GetDrawOutput(), pDC, clip, GRAPH_SECTOR);
}

void CBowCenterOperator::EndOperator(int)
{
    EndArc(GRAPH_SEGMENT);
}

void CBowCenterOperator::DrawLine(CDC* pDC, CDRect clip)
{
    DrawArcToolSides(*this, m_pView->GetDrawOutput(), pDC, clip, GRAPH_SEGMENT);
}
