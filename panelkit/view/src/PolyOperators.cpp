/*
 * Turns clicks and drags into polylines, polygons, Bezier curves, regular polygons and stars. The
 * first three collect the release points in m_Points and add the figure when EndOperator runs,
 * which the right button reaches through JumpTrack. Regular polygons and stars instead keep a
 * centre in m_StartPoint and a vertex in m_EndPoint, with an optional fixed radius and angle. The
 * moving shape is drawn with CBandPen, the settled one with COverlayPen, and the result goes to
 * AddFigure.
 */
#include <panelkit/PolyOperators.h>

#include "ToolDrawing.h"

#include <geomath/GeoConst.h>
#include <geomath/SplineFit.h>

#include <algorithm>
#include <cmath>

namespace {

const int POINT_LIST_GROWTH = 4;
// A polyline needs two points to have a segment, a closed polygon three to enclose anything.
const int POLYLINE_MIN_POINTS = 2;
const int POLYGON_MIN_POINTS = 3;
const int DEFAULT_EDGES = 4;

} // namespace

CPolylineOperator::CPolylineOperator() : CPolylineOperator(nullptr, nullptr, 0) {}

CPolylineOperator::CPolylineOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : COperator(pView, pDoc, nOperator), m_CurrPoint(0.0, 0.0)
{
    m_Points.SetSize(0, POINT_LIST_GROWTH);
}

void CPolylineOperator::SaveDownData(CDPoint point)
{
    m_CurrPoint = point;
}

void CPolylineOperator::SaveMoveData(CDPoint point)
{
    if (m_Points.GetSize() > 0)
        m_CurrPoint = point;
}

// A click on the last point adds nothing.
void CPolylineOperator::SaveUpData(CDPoint point)
{
    const INT_PTR n = m_Points.GetSize();
    // The comparison is exact, so the second click of a double click adds nothing only if the
    // pointer has not moved.
    if (n == 0 || !(m_Points[n - 1] == point))
        m_Points.Add(point);
}

// Needs at least one point, as it reads m_Points[n - 1]; DrawBand and DrawOverlay check the count
// first. With three points and both flags set it draws four lines: two between the points, one to
// m_CurrPoint and one from there to the first point.
void CPolylineOperator::DrawPoints(CDC* pDC, const CDRect& clip, int bWithCurrent, int bClosed)
{
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    const INT_PTR n = m_Points.GetSize();
    for (INT_PTR i = 1; i < n; ++i)
        pOutput->DrawLine(pDC, clip, m_Points[i - 1], m_Points[i]);
    const CDPoint last = bWithCurrent ? m_CurrPoint : m_Points[n - 1];
    if (bWithCurrent)
        pOutput->DrawLine(pDC, clip, m_Points[n - 1], m_CurrPoint);
    if (bClosed)
        pOutput->DrawLine(pDC, clip, last, m_Points[0]);
}

void CPolylineOperator::DrawBand(CDC* pDC, int nMinPoints, int bClosed)
{
    if (m_Points.GetSize() < nMinPoints)
        return;
    CBandPen pen(pDC);
    DrawPoints(pDC, GetDrawClip(pDC), 1, bClosed);
}

void CPolylineOperator::DrawOverlay(CDC* pDC, const CDRect& clip, int bClosed)
{
    if (m_Points.GetSize() < 2)
        return;
    COverlayPen pen(pDC, m_pView);
    DrawPoints(pDC, clip, 0, bClosed);
}

void CPolylineOperator::OnDraw(CDC* pDC)
{
    DrawBand(pDC, 2, 0);
}

void CPolylineOperator::OnPaint(CDC* pDC, CDRect clip)
{
    DrawOverlay(pDC, clip, 0);
}

// A single point makes no polyline: it is dropped with the list.
void CPolylineOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    if (m_Points.GetSize() >= POLYLINE_MIN_POINTS) {
        AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
            return graphs.AddPolyline(nPage, m_Points,pAttr);
        });
    }
    // Only after AddFigure, since COperator::EndOperator may call OnPaint, which still draws from
    // the list.
    m_Points.RemoveAll();
    m_bFinished = 0;
}

void CPolylineOperator::StartOperator()
{
    COperator::StartOperator();
    m_Points.RemoveAll();
}

void CPolylineOperator::JumpTrack()
{
    // EndOperator is the derived tool's own. The list is emptied again afterwards because it may
    // be left full: CArbtrPolygonOperator keeps it, and an unfinished drag returns early.
    EndOperator(1);
    m_Points.RemoveAll();
}

// The band closes back to the first point from the first point on.
void CArbtrPolygonOperator::OnDraw(CDC* pDC)
{
    DrawBand(pDC, 1, 1);
}

void CArbtrPolygonOperator::OnPaint(CDC* pDC, CDRect clip)
{
    DrawOverlay(pDC, clip, 1);
}

// The list stays for the right button or a new start to empty; fewer than three points
// enclose nothing and add nothing.
void CArbtrPolygonOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    if (m_Points.GetSize() >= POLYGON_MIN_POINTS) {
        AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
            return graphs.AddPolygon(nPage, m_Points,pAttr);
        });
    }
    // The list is still there, so clearing this keeps a second call from adding the same polygon
    // again.
    m_bFinished = 0;
}

CBezierOperator::CBezierOperator() : CBezierOperator(nullptr, nullptr, 0) {}

CBezierOperator::CBezierOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CPolylineOperator(pView, pDoc, nOperator)
{
}

// The spline fit extends the array it is given, so it gets a copy.
void CBezierOperator::DrawCurve(CDC* pDC, const CDRect& clip, int bWithCurrent)
{
    CArray<CDPoint, CDPoint> points;
    points.Copy(m_Points);
    if (bWithCurrent)
        points.Add(m_CurrPoint);
    CArray<CDPoint, CDPoint> controls;
    GetBezierCtrlPoints(controls, points);
    m_pView->GetDrawOutput()->DrawBezier(pDC, clip, controls);
}

void CBezierOperator::OnDraw(CDC* pDC)
{
    if (m_Points.GetSize() < 2)
        return;
    CBandPen pen(pDC);
    DrawCurve(pDC, GetDrawClip(pDC), 1);
}

void CBezierOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_Points.GetSize() < 2)
        return;
    COverlayPen pen(pDC, m_pView);
    DrawCurve(pDC, clip, 0);
}

// The curve of the clicked points alone, as the settled drawing shows it.
void CBezierOperator::EndOperator(int)
{
    if (!m_bFinished || m_Points.GetSize() == 0)
        return;
    CArray<CDPoint, CDPoint> points;
    // The fit works on a copy, as in DrawCurve, so that m_Points still holds the clicked points if
    // OnPaint draws during AddFigure.
    points.Copy(m_Points);
    CArray<CDPoint, CDPoint> controls;
    GetBezierCtrlPoints(controls, points);
    if (controls.GetSize() == 0)
        return;
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return graphs.AddBezier(nPage, controls,pAttr);
    });
    m_bFinished = 0;
    m_Points.RemoveAll();
}

CRegPolygonOperator::CRegPolygonOperator() : CRegPolygonOperator(nullptr, nullptr, 0) {}

CRegPolygonOperator::CRegPolygonOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CLineOperator(pView, pDoc, nOperator),
      m_nEdges(DEFAULT_EDGES),
      m_bRadiusFixed(0),
      m_dRadius(0.0),
      m_bAngleFixed(0),
      m_dStartAngle(0.0)
{
}

// No edge count outside the range makes a polygon: none divides the turn by zero, one or
// two edges enclose nothing, and billions would hang the drawing.
void CRegPolygonOperator::SetEdgeNumber(int nEdges)
{
    m_nEdges = std::max(REGPOLYGON_MIN_EDGES, std::min(nEdges, REGPOLYGON_MAX_EDGES));
}

void CRegPolygonOperator::SetRadius(double dRadius)
{
    m_bRadiusFixed = 1;
    // Zero or less becomes 1.0, so that such a radius does not put the vertex on the centre.
    m_dRadius = dRadius <= 0.0 ? 1.0 : dRadius;
}

void CRegPolygonOperator::SetStartAngle(double dDegrees)
{
    m_bAngleFixed = 1;
    m_dStartAngle = dDegrees * GEO_PI / 180;
}

// Sets m_EndPoint from the pointer under whichever of radius and angle is fixed. With the centre
// at (0, 0) and the pointer at (3, 4), d is 5: a fixed radius of 10 gives (6, 8), a fixed angle of
// 90 degrees gives (0, 5), and with neither the vertex is the pointer itself. With both fixed
// nothing is left to drag, so the centre moves instead.
void CRegPolygonOperator::PlaceVertex(CDPoint point)
{
    m_EndPoint = point;
    const CDPoint offset(point.x - m_StartPoint.x, point.y - m_StartPoint.y);
    const double d = offset.GetLength();
    const CDPoint along(std::cos(m_dStartAngle), std::sin(m_dStartAngle));
    if (m_bRadiusFixed && m_bAngleFixed) {
        // The shape follows the pointer.
        m_StartPoint = point;
        m_EndPoint = CDPoint(point.x + m_dRadius * along.x, point.y + m_dRadius * along.y);
    } else if (m_bRadiusFixed) {
        // A pointer on the centre gives no direction and would divide by zero, so the vertex goes
        // to the right of it.
        m_EndPoint = d < GEO_EPS ? CDPoint(m_StartPoint.x + m_dRadius, m_StartPoint.y)
                                 : CDPoint(m_StartPoint.x + offset.x * m_dRadius / d,
                                           m_StartPoint.y + offset.y * m_dRadius / d);
    } else if (m_bAngleFixed) {
        m_EndPoint = CDPoint(m_StartPoint.x + d * along.x, m_StartPoint.y + d * along.y);
    }
}

void CRegPolygonOperator::SaveDownData(CDPoint point)
{
    m_StartPoint = point;
    m_EndPoint = point;
}

void CRegPolygonOperator::SaveMoveData(CDPoint point)
{
    PlaceVertex(point);
}

void CRegPolygonOperator::OnDraw(CDC* pDC)
{
    CBandPen pen(pDC);
    m_pView->GetDrawOutput()->DrawRegPolygon(pDC, GetDrawClip(pDC), m_StartPoint, m_EndPoint, m_nEdges);
}

void CRegPolygonOperator::OnPaint(CDC* pDC, CDRect clip)
{
    // m_nStep is 0 again once EndOperator has added the shape, so it is not drawn a second time
    // over the new element.
    if (m_nStep == 0)
        return;
    COverlayPen pen(pDC, m_pView);
    m_pView->GetDrawOutput()->DrawRegPolygon(pDC, clip, m_StartPoint, m_EndPoint, m_nEdges);
}

void CRegPolygonOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return graphs.AddRegularPolygon(nPage, m_StartPoint, m_EndPoint, m_nEdges,pAttr);
    });
    m_bFinished = 0;
    m_EndPoint = m_StartPoint;
    m_nStep = 0;
}

void CRegPolygonOperator::StartOperator()
{
    m_nStep = 0;
}

void CRegPolygonOperator::JumpTrack() {}

CStarOperator::CStarOperator() : CStarOperator(nullptr, nullptr, 0) {}

CStarOperator::CStarOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CRegPolygonOperator(pView, pDoc, nOperator), m_bInnerFixed(0), m_dInnerRadius(0.0)
{
}

void CStarOperator::SetInnerRadius(double dRadius)
{
    m_bInnerFixed = 1;
    m_dInnerRadius = dRadius;
}

void CStarOperator::SaveDownData(CDPoint point)
{
    // The second drag only sets the inner radius, so the centre and the outer vertex must stay.
    if (m_nStep == 0)
        CRegPolygonOperator::SaveDownData(point);
}

// The outer drag shows the inner corners at half the outer radius until the inner drag.
void CStarOperator::SaveMoveData(CDPoint point)
{
    // With the outer vertex 10 from the centre the inner radius shows as 5. In the second drag it
    // is the pointer's distance from the centre, so a pointer 3 away gives 3. A radius from
    // SetInnerRadius is left alone in both.
    if (m_nStep == 0) {
        PlaceVertex(point);
        if (!m_bInnerFixed)
            m_dInnerRadius = CDPoint(m_EndPoint.x - m_StartPoint.x, m_EndPoint.y - m_StartPoint.y).GetLength() / 2;
    } else if (!m_bInnerFixed) {
        m_dInnerRadius = CDPoint(point.x - m_StartPoint.x, point.y - m_StartPoint.y).GetLength();
    }
}

void CStarOperator::OnDraw(CDC* pDC)
{
    CBandPen pen(pDC);
    m_pView->GetDrawOutput()->DrawStar(pDC, GetDrawClip(pDC), m_StartPoint, m_EndPoint, m_nEdges, m_dInnerRadius);
}

void CStarOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nStep == 0)
        return;
    COverlayPen pen(pDC, m_pView);
    m_pView->GetDrawOutput()->DrawStar(pDC, clip, m_StartPoint, m_EndPoint, m_nEdges, m_dInnerRadius);
}

void CStarOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
        return graphs.AddStar(nPage, m_StartPoint, m_EndPoint, m_nEdges,pAttr,
                                              m_dInnerRadius);
    });
    m_bFinished = 0;
    m_EndPoint = m_StartPoint;
    m_nStep = 0;
}

void CStarOperator::StartTrack()
{
    COperator::StartTrack();
    if (m_nStep >= 2)
        m_nStep = 0;
    m_bFinished = 0;
}

void CStarOperator::EndTrack()
{
    COperator::EndTrack();
    // Counts the completed drags. With a free inner radius the first release gives 1 and the star
    // waits, and the second gives 2 and adds it; with a fixed one the first release already ends
    // it. EndOperator acts only because COperator::OnLButtonUp has set m_bFinished by now.
    ++m_nStep;
    if ((m_bInnerFixed && m_nStep >= 1) || m_nStep >= 2)
        EndOperator(1);
}
