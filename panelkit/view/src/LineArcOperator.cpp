#include <panelkit/LineArcOperator.h>

#include "ToolDrawing.h"

#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomstore/FigureBuild.h>
#include <geomstore/RingArray.h>

#include <cmath>

namespace {

double Dot(const CDPoint& a, const CDPoint& b)
{
    return a.x * b.x + a.y * b.y;
}

// The direction of travel at the end of a line or an arc; (0, 0) for other figures.
CDPoint EndTangent(const tagFIGURE& figure)
{
    if (figure.nType == FIGURE_LINE)
        return figure.p3 - figure.p0;
    if (figure.nType != FIGURE_ARC)
        return CDPoint(0.0, 0.0);
    const CDPoint radial = figure.p3 - figure.p1;
    return radial.GetRotate(figure.nDirect != 0 ? GEO_HALF_PI : -GEO_HALF_PI);
}

// The arc from the figure's end to the point that leaves along the figure's tangent: its
// centre lies on the normal at the end and on the perpendicular bisector of end and point.
// A point on the tangent line gives the half circle on end and point as diameter, flag 0.
tagFIGURE TangentArc(const tagFIGURE& figure, const CDPoint& point)
{
    const CDPoint e = figure.p3;
    const CDPoint tangent = EndTangent(figure);
    const CDPoint normal = figure.nType == FIGURE_LINE ? tangent.GetRotate(-GEO_HALF_PI) : figure.p1 - e;
    const CDPoint middle = (e + point) / 2.0;
    const CDPoint across = (point - e).GetRotate(GEO_HALF_PI);
    // e + s normal = middle + t across, solved for s.
    const double det = across.x * normal.y - across.y * normal.x;
    const double lengths = normal.GetLength() * across.GetLength();
    if (lengths < GEO_EPS * GEO_EPS || std::fabs(det) < GEO_EPS * lengths)
        return MakeArcFigure(e, middle, middle, point, 0);
    const CDPoint d = middle - e;
    const double s = (across.x * d.y - across.y * d.x) / det;
    const CDPoint centre = e + normal * s;
    const int nDirect = Dot(centre - e, tangent.GetRotate(GEO_HALF_PI)) > 0.0 ? 1 : 0;
    return MakeArcFigure(e, centre, centre, point, nDirect);
}

} // namespace

CLineArcOperator::CLineArcOperator() : CLineArcOperator(nullptr, nullptr, 0)
{
    m_nDrawStyle = LINEARC_AUTO;
}

CLineArcOperator::CLineArcOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : COperator(pView, pDoc, nOperator),
      m_nDrawStyle(LINEARC_HORIZONTAL),
      m_bClose(0),
      m_MovePoint(0.0, 0.0),
      m_bNewPath(1),
      m_EndPoint(0.0, 0.0),
      m_TargetPoint(0.0, 0.0),
      m_bArcPending(0),
      m_ThroughPoint(0.0, 0.0)
{
}

// The right button belongs to the main program's own handling while this tool runs.
int CLineArcOperator::OnRButtonDown(CShowView*, UINT, CDPoint)
{
    return 0;
}

int CLineArcOperator::SetDrawStyle(int n)
{
    if (n > LINEARC_OPEN)
        return 1;
    if (n == LINEARC_CLOSE)
        m_bClose = 1;
    else if (n == LINEARC_OPEN)
        m_bClose = 0;
    if (m_Path.GetSizes() == 0)
        m_bClose = 0;
    if (n >= LINEARC_HORIZONTAL && n <= LINEARC_TANGENT)
        m_nDrawStyle = n;
    if (!m_bClose)
        return 0;
    AppendLine(m_TargetPoint, m_Path[0].p0);
    return 1;
}

void CLineArcOperator::StartOperator()
{
    COperator::StartOperator();
    m_Path.RemoveAll();
    m_bNewPath = 1;
}

// A tangent arc needs a segment before it; without one it is drawn through three points.
void CLineArcOperator::SaveDownData(CDPoint point)
{
    if (m_nDrawStyle == LINEARC_TANGENT && m_Path.GetSizes() == 0)
        m_nDrawStyle = LINEARC_THREEPOINT;
    if (m_bNewPath) {
        m_EndPoint = point;
        if (m_nDrawStyle == LINEARC_THREEPOINT)
            m_bArcPending = 1;
        return;
    }
    if (!m_bClose) {
        m_TargetPoint = point;
        if (m_nDrawStyle == LINEARC_HORIZONTAL)
            m_TargetPoint.y = m_EndPoint.y;
        else if (m_nDrawStyle == LINEARC_VERTICAL)
            m_TargetPoint.x = m_EndPoint.x;
    }
    m_ThroughPoint = point;
}

// In the automatic style the first drag follows the axis it has moved further along.
void CLineArcOperator::SaveMoveData(CDPoint point)
{
    m_MovePoint = point;
    int nStyle = m_nDrawStyle;
    if (nStyle == LINEARC_AUTO && m_bNewPath)
        nStyle = std::fabs(point.x - m_EndPoint.x) > std::fabs(point.y - m_EndPoint.y) ? LINEARC_HORIZONTAL
                                                                                         : LINEARC_VERTICAL;
    if (nStyle == LINEARC_HORIZONTAL)
        m_MovePoint.y = m_EndPoint.y;
    else if (nStyle == LINEARC_VERTICAL)
        m_MovePoint.x = m_EndPoint.x;
}

void CLineArcOperator::SaveUpData(CDPoint point)
{
    m_TargetPoint = m_bClose ? m_ThroughPoint : point;
    if (m_bNewPath) {
        if (m_nDrawStyle == LINEARC_AUTO)
            m_nDrawStyle = std::fabs(m_TargetPoint.x - m_EndPoint.x) > std::fabs(m_TargetPoint.y - m_EndPoint.y)
                               ? LINEARC_HORIZONTAL
                               : LINEARC_VERTICAL;
        m_bNewPath = 0;
    }
    if (m_nDrawStyle == LINEARC_HORIZONTAL)
        m_TargetPoint.y = m_EndPoint.y;
    else if (m_nDrawStyle == LINEARC_VERTICAL)
        m_TargetPoint.x = m_EndPoint.x;

    if (m_nDrawStyle == LINEARC_THREEPOINT) {
        if (m_bArcPending) {
            // The first press of the path only set its start.
            m_bArcPending = 0;
            return;
        }
        AppendThreePointArc();
    } else if (m_nDrawStyle == LINEARC_TANGENT) {
        AppendTangentArc();
    } else {
        AppendLine(m_EndPoint, m_TargetPoint);
    }
    m_EndPoint = m_TargetPoint;
    // Horizontal and vertical segments alternate.
    if (!m_bClose && (m_nDrawStyle == LINEARC_HORIZONTAL || m_nDrawStyle == LINEARC_VERTICAL))
        m_nDrawStyle = m_nDrawStyle == LINEARC_HORIZONTAL ? LINEARC_VERTICAL : LINEARC_HORIZONTAL;
}

// A segment of no length is left out.
void CLineArcOperator::AppendLine(const CDPoint& from, const CDPoint& to)
{
    if (!(from == to))
        m_Path.Add(MakeLineFigure(from, to));
}

// Three points in one line fix no circle: the circle the kernel falls back to would not pass
// through the target, so the segment is the straight line to it.
void CLineArcOperator::AppendThreePointArc()
{
    if (m_EndPoint == m_TargetPoint)
        return;
    CDPoint points[3] = {m_EndPoint, m_ThroughPoint, m_TargetPoint};
    CDPoint centre;
    double radius = 0.0;
    if (!GetCircleCenterbyPassPoints(points, centre, radius)) {
        AppendLine(m_EndPoint, m_TargetPoint);
        return;
    }
    const int nDirect = IsRealInterPointOfCircleLine(m_ThroughPoint, centre, radius, m_EndPoint, m_TargetPoint, 1);
    m_Path.Add(MakeArcFigure(m_EndPoint, centre, centre, m_TargetPoint, nDirect ? 1 : 0));
}

void CLineArcOperator::AppendTangentArc()
{
    const int n = m_Path.GetSizes();
    if (m_EndPoint == m_TargetPoint || n == 0)
        return;
    const tagFIGURE last = m_Path[n - 1];
    if (last.nType == FIGURE_LINE || last.nType == FIGURE_ARC)
        m_Path.Add(TangentArc(last, m_TargetPoint));
}

void CLineArcOperator::DrawPath(CDC* pDC, const CDRect& clip)
{
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    const int n = m_Path.GetSizes();
    for (int i = 0; i < n; ++i) {
        tagFIGURE& figure = m_Path[i];
        if (figure.nType == FIGURE_LINE) {
            pOutput->DrawLine(pDC, clip, figure.p0, figure.p3);
        } else {
            pOutput->DrawFigure(pDC, clip, figure);
            pOutput->DrawOut(pDC);
        }
    }
}

// The segment the release would add, ending at the pointer.
void CLineArcOperator::DrawPending(CDC* pDC, const CDRect& clip)
{
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    if (m_nDrawStyle == LINEARC_THREEPOINT && m_bArcPending) {
        const CDPoint centre = (m_EndPoint + m_MovePoint) / 2.0;
        const double radius = (m_MovePoint - m_EndPoint).GetLength() / 2;
        pOutput->DrawEllipse(pDC, clip, centre, radius, radius, 0.0);
        return;
    }
    if (m_nDrawStyle == LINEARC_THREEPOINT) {
        CDPoint points[3] = {m_EndPoint, m_ThroughPoint, m_MovePoint};
        CDPoint centre;
        double radius = 0.0;
        if (GetCircleCenterbyPassPoints(points, centre, radius)) {
            if (IsRealInterPointOfCircleLine(m_ThroughPoint, centre, radius, m_EndPoint, m_MovePoint, 1))
                pOutput->DrawEllipseArc(pDC, clip, centre, radius, radius, 0.0, m_EndPoint, m_MovePoint);
            else
                pOutput->DrawEllipseArc(pDC, clip, centre, radius, radius, 0.0, m_MovePoint, m_EndPoint);
            return;
        }
    } else if (m_nDrawStyle == LINEARC_TANGENT && m_Path.GetSizes() > 0 && !(m_EndPoint == m_MovePoint)) {
        tagFIGURE arc = TangentArc(m_Path[m_Path.GetSizes() - 1], m_MovePoint);
        pOutput->DrawFigure(pDC, clip, arc);
        pOutput->DrawOut(pDC);
        return;
    }
    pOutput->DrawLine(pDC, clip, m_EndPoint, m_MovePoint);
}

void CLineArcOperator::OnDraw(CDC* pDC)
{
    CBandPen pen(pDC);
    const CDRect clip = GetDrawClip(pDC);
    DrawPath(pDC, clip);
    DrawPending(pDC, clip);
}

void CLineArcOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_Path.GetSizes() == 0)
        return;
    COverlayPen pen(pDC, m_pView);
    DrawPath(pDC, clip);
}

// Ends the outline: its segments become one graph, and the next press starts a new one.
void CLineArcOperator::EndOperator(int)
{
    if (m_Path.GetSizes() > 0) {
        CRingArray rings;
        rings.AddNewRing(m_Path);
        CDRect rect = rings.GetOutRect();
        AddFigure([&](CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr) {
            return graphs.AddRingArray(nPage, rings, rect,pAttr, 1);
        });
    }
    m_Path.RemoveAll();
    m_bFinished = 0;
    m_bNewPath = 1;
}
