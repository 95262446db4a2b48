/*
 * Lets the user draw circles, arcs, sectors and segments with the mouse and adds the finished
 * figure to the graph set. The three-point tools collect their points over two drags, counted in
 * m_nStep: the first drag sets two points, the second the third. The quick-rectangle tools take
 * the arc from the rectangle between m_StartPoint and m_EndPoint instead. Sector and segment tools
 * inherit the arc geometry and change only the graph kind given to EndArc and the sides drawn by
 * DrawLine. Preview and stored figure come from the same calculation, so a change there affects
 * both.
 */
#include <panelkit/ArcOperators.h>

#include "ToolDrawing.h"

#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomstore/FigureBuild.h>

#include <cmath>
#include <utility>

namespace {

// 1 when the point lies on the circle's arc from start to end with growing angle.
int ArcSenseThrough(CDPoint point, CDPoint centre, double radius, CDPoint start, CDPoint end)
{
    return IsRealInterPointOfCircleLine(point, centre, radius, start, end, 1) ? 1 : 0;
}

// Equal half axes and no turn let the ellipse drawing serve for circles.
tagTOOLELLIPSE Circle(CDPoint centre, double radius)
{
    return tagTOOLELLIPSE{centre, radius, radius, 0.0};
}

} // namespace

CEllp3PtOperator::CEllp3PtOperator() : CEllp3PtOperator(nullptr, nullptr, 0) {}

CEllp3PtOperator::CEllp3PtOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : COperator(pView, pDoc, nOperator)
{
}

// Until the third point is placed it equals the second, which gives the circle on the first
// two as diameter.
void CEllp3PtOperator::SaveDownData(CDPoint point)
{
    // A press at step 2 stores nothing, so StartTrack must have taken the count back to 0 before
    // the press point is saved.
    if (m_nStep == 0)
        m_Points[0] = m_Points[1] = m_Points[2] = point;
    else if (m_nStep == 1)
        m_Points[2] = point;
}

void CEllp3PtOperator::SaveUpData(CDPoint point)
{
    SaveMoveData(point);
}

// In the first drag the third point travels with the second; in the second drag the first two stay
// fixed.
void CEllp3PtOperator::SaveMoveData(CDPoint point)
{
    if (m_nStep == 0)
        m_Points[1] = m_Points[2] = point;
    else if (m_nStep == 1)
        m_Points[2] = point;
}

void CEllp3PtOperator::GetEllipseParas(CDPoint* pPoints, CDPoint& centre, double& radius)
{
    radius = 0.0;
    GetCircleCenterbyPassPoints(pPoints, centre, radius);
}

int CEllp3PtOperator::GetDirection(CDPoint centre, double radius)
{
    if (m_nStep <= 1)
        return 1;
    return ArcSenseThrough(m_Points[1], centre, radius, m_Points[0], m_Points[2]);
}

// The result and the radius answer different questions. Points in one line give 0 but can still
// leave the radius of the circle on the first two points, so the circle tool tests the radius and
// only the arc tools look at the result.
int CEllp3PtOperator::GetCircle(CDPoint& centre, double& radius)
{
    radius = 0.0;
    return GetCircleCenterbyPassPoints(m_Points, centre, radius);
}

void CEllp3PtOperator::OnDraw(CDC* pDC)
{
    CDPoint centre;
    double radius = 0.0;
    GetCircle(centre, radius);
    if (radius < GEO_EPS)
        return;
    CBandPen pen(pDC);
    DrawToolEllipse(m_pView->GetDrawOutput(), pDC, GetDrawClip(pDC), Circle(centre, radius));
}

void CEllp3PtOperator::OnPaint(CDC* pDC, CDRect clip)
{
    CDPoint centre;
    double radius = 0.0;
    GetCircle(centre, radius);
    // The first drag is shown by OnDraw alone; the overlay starts once one drag is finished.
    if (m_nStep == 0 || radius < GEO_EPS)
        return;
    COverlayPen pen(pDC, m_pView);
    DrawToolEllipse(m_pView->GetDrawOutput(), pDC, clip, Circle(centre, radius));
}

// Three coinciding points give no circle and leave the count for the next press to reset.
void CEllp3PtOperator::EndOperator(int)
{
    if (!m_bFinished || m_nStep == 0)
        return;
    CDPoint centre;
    double radius = 0.0;
    GetCircle(centre, radius);
    if (radius < GEO_EPS)
        return;
    // Fewer than two drags means the tool was ended from outside. With the points (0,0) and (6,8),
    // the third still equal to the second, the figure is the circle about (3,4) with radius 5.
    if (m_nStep < 2)
        m_bEraseOnEnd = 1;
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return graphs.AddEllipse(nPage, centre, radius, radius, 0.0,pAttr);
    });
    // Step 0 also makes a repeated call return at the first test, so the figure is not added
    // twice.
    m_nStep = 0;
    m_bEraseOnEnd = 0;
}

void CEllp3PtOperator::StartOperator()
{
    m_nStep = 0;
}

void CEllp3PtOperator::StartTrack()
{
    COperator::StartTrack();
    if (m_nStep >= 2)
        m_nStep = 0;
}

void CEllp3PtOperator::EndTrack()
{
    COperator::EndTrack();
    // The first release only raises the count to 1 and leaves the circle open; the second raises
    // it to 2 and ends it. The call is virtual, so the arc, sector and segment tools end through
    // their own EndArc.
    if (++m_nStep >= 2)
        EndOperator(1);
}

// After the first drag: ends on the circle that has the first two points as its diameter.
void CEllp3PtOperator::JumpTrack()
{
    if (m_nStep != 1)
        return;
    // Set here because the step becomes 2 below, and EndOperator sets the flag itself only for a
    // smaller step.
    m_bEraseOnEnd = 1;
    // The middle lies in line with both points, so the arc tools take their half-circle case.
    m_Points[2] = (m_Points[0] + m_Points[1]) / 2.0;
    m_nStep = 2;
    EndOperator(1);
}

void CArc3PtOperator::GetStartEndPoint(CDPoint& start, CDPoint& end, int)
{
    start = m_Points[0];
    end = m_nStep >= 1 ? m_Points[2] : m_Points[1];
}

// Points in one line fix no circle: an arc to the third point would end off the circle the
// first two give, so the arc is the half circle from the first point to the second.
int CArc3PtOperator::GetThreePointArc(CDPoint& centre, double& radius, CDPoint& end, int& nDirection)
{
    CDPoint start;
    // For example (0,0), (4,0) and (10,0): the first two give the circle about (2,0) with radius
    // 2, and (10,0) is not on it, so the arc ends at (4,0).
    if (!GetCircle(centre, radius)) {
        end = m_Points[1];
        nDirection = 1;
    } else {
        GetStartEndPoint(start, end, 1);
        nDirection = ArcSenseThrough(m_Points[1], centre, radius, m_Points[0], end);
    }
    // A radius near zero means the points coincide; callers must then not use the other values.
    return radius >= GEO_EPS;
}

// Through the second point, also while the third is dragged.
int CArc3PtOperator::GetArc(tagTOOLELLIPSE& ellipse, CDPoint& start, CDPoint& end)
{
    int nDirection = 1;
    const int bArc = GetThreePointArc(ellipse.centre, ellipse.a, end, nDirection);
    ellipse.b = ellipse.a;
    ellipse.angle = 0.0;
    start = m_Points[0];
    // The preview takes no direction and runs with growing angle, so an arc of the other sense is
    // described by exchanging its ends.
    if (nDirection == 0)
        std::swap(start, end);
    return bArc;
}

void CArc3PtOperator::OnDraw(CDC* pDC)
{
    CBandPen pen(pDC);
    DrawArcPreview(*this, m_pView->GetDrawOutput(), pDC, GetDrawClip(pDC));
}

void CArc3PtOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nStep == 0)
        return;
    COverlayPen pen(pDC, m_pView);
    DrawArcPreview(*this, m_pView->GetDrawOutput(), pDC, clip);
}

void CArc3PtOperator::DrawLine(CDC*, CDRect) {}

void CArc3PtOperator::EndArc(int nKind)
{
    if (!m_bFinished || m_nStep == 0)
        return;
    tagTOOLELLIPSE circle = {};
    CDPoint end;
    int nDirection = 1;
    // The ends stay unexchanged here, unlike in GetArc: the first point remains the start and
    // nDirection carries the sense to AddToolArc.
    if (!GetThreePointArc(circle.centre, circle.a, end, nDirection))
        return;
    circle.b = circle.a;
    if (m_nStep < 2)
        m_bEraseOnEnd = 1;
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return AddToolArc(graphs, nPage, circle, m_Points[0], end, nKind, nDirection, pAttr);
    });
    m_nStep = 0;
    m_bEraseOnEnd = 0;
}

void CArc3PtOperator::EndOperator(int)
{
    EndArc(GRAPH_ARC);
}

void CFan3PtOperator::EndOperator(int)
{
    EndArc(GRAPH_SECTOR);
}

void CFan3PtOperator::DrawLine(CDC* pDC, CDRect clip)
{
    DrawArcToolSides(*this, m_pView->GetDrawOutput(), pDC, clip, GRAPH_SECTOR);
}

void CBow3PtOperator::EndOperator(int)
{
    EndArc(GRAPH_SEGMENT);
}

void CBow3PtOperator::DrawLine(CDC* pDC, CDRect clip)
{
    DrawArcToolSides(*this, m_pView->GetDrawOutput(), pDC, clip, GRAPH_SEGMENT);
}

// Through both ends of the rectangle's edge at the press point's height and the middle of
// the opposite edge.
int CArcQuickRectOperator::GetArcParas(CDPoint& centre, double& radius)
{
    // A press at (0,0) and a release at (4,2) give (0,0), (2,2) and (4,0): centre (2,0), radius 2,
    // a half circle. With a release at (4,1) the arc is flatter: centre (2,-1.5), radius 2.5.
    CDPoint points[3] = {m_StartPoint, CDPoint((m_StartPoint.x + m_EndPoint.x) / 2, m_EndPoint.y),
                         CDPoint(m_EndPoint.x, m_StartPoint.y)};
    radius = 0.0;
    GetCircleCenterbyPassPoints(points, centre, radius);
    return ArcSenseThrough(points[1], centre, radius, points[0], points[2]);
}

void CArcQuickRectOperator::GetRealStartEndPoint(CDPoint& start, CDPoint& end, int nDirection)
{
    start = m_StartPoint;
    end = CDPoint(m_EndPoint.x, m_StartPoint.y);
    if (nDirection == 0)
        std::swap(start, end);
}

// Without width the two ends coincide, and without height the three points lie in one line;
// neither fixes an arc.
int CArcQuickRectOperator::IsFlat() const
{
    return std::fabs(m_EndPoint.x - m_StartPoint.x) < GEO_EPS || std::fabs(m_EndPoint.y - m_StartPoint.y) < GEO_EPS;
}

int CArcQuickRectOperator::GetArc(tagTOOLELLIPSE& ellipse, CDPoint& start, CDPoint& end)
{
    ellipse.angle = 0.0;
    // The circle is worked out even for a flat rectangle, so callers must check the result before
    // relying on it.
    GetRealStartEndPoint(start, end, GetArcParas(ellipse.centre, ellipse.a));
    ellipse.b = ellipse.a;
    return !IsFlat();
}

void CArcQuickRectOperator::OnDraw(CDC* pDC)
{
    if (m_nStep > 1)
        return;
    CBandPen pen(pDC);
    DrawArcPreview(*this, m_pView->GetDrawOutput(), pDC, GetDrawClip(pDC));
}

void CArcQuickRectOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_StartPoint == m_EndPoint)
        return;
    COverlayPen pen(pDC, m_pView);
    DrawArcPreview(*this, m_pView->GetDrawOutput(), pDC, clip);
}

// A plain arc has no closing sides; the sector and segment tools override this to draw theirs.
void CArcQuickRectOperator::DrawLine(CDC*, CDRect) {}

// Shift or Ctrl flatten the rectangle, which then adds nothing.
void CArcQuickRectOperator::EndArc(int nKind)
{
    tagTOOLELLIPSE circle;
    CDPoint start;
    CDPoint end;
    if (!m_bFinished || !GetArc(circle, start, end))
        return;
    if (m_nStep < 2)
        m_bEraseOnEnd = 1;
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        // GetArc has already put the ends in order of growing angle, so the direction is fixed at
        // 1.
        return AddToolArc(graphs, nPage, circle, start, end, nKind, 1, pAttr);
    });
    m_nStep = 0;
    m_bEraseOnEnd = 0;
    // Equal points make OnPaint return early, so the finished arc is not painted again as an
    // overlay.
    m_StartPoint = m_EndPoint;
}

void CArcQuickRectOperator::EndOperator(int)
{
    EndArc(GRAPH_ARC);
}

void CFanQuickRectOperator::EndOperator(int)
{
    EndArc(GRAPH_SECTOR);
}

void CFanQuickRectOperator::DrawLine(CDC* pDC, CDRect clip)
{
    DrawArcToolSides(*this, m_pView->GetDrawOutput(), pDC, clip, GRAPH_SECTOR);
}

void CBowQuickRectOperator::EndOperator(int)
{
    EndArc(GRAPH_SEGMENT);
}

void CBowQuickRectOperator::DrawLine(CDC* pDC, CDRect clip)
{
    DrawArcToolSides(*this, m_pView->GetDrawOutput(), pDC, clip, GRAPH_SEGMENT);
}
