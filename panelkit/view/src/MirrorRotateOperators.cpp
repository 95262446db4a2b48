#include <panelkit/MirrorRotateOperators.h>

#include "ToolDrawing.h"

#include <panelkit/ViewMessages.h>

#include <geomath/GeoConst.h>
#include <geomath/Matric.h>

namespace {

void SendTransform(CShowView* pView, int nCopyStatus, CMatric& matrix)
{
    pView->SendMessage(VM_TRANSFORM, static_cast<WPARAM>(nCopyStatus), reinterpret_cast<LPARAM>(&matrix));
}

} // namespace

CMirrorOperator::CMirrorOperator() : CMirrorOperator(nullptr, nullptr, 0) {}

CMirrorOperator::CMirrorOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CLineOperator(pView, pDoc, nOperator), m_nMirrorStatus(0), m_nCopyStatus(0)
{
}

// A horizontal or vertical axis spans the outer rectangle wherever the pointer is.
void CMirrorOperator::SaveMoveData(CDPoint point)
{
    if (m_nMirrorStatus == MIRROR_HORIZONTAL_AXIS) {
        m_StartPoint = CDPoint(m_RectOut.left, point.y);
        m_EndPoint = CDPoint(m_RectOut.right, point.y);
    } else if (m_nMirrorStatus == MIRROR_VERTICAL_AXIS) {
        m_StartPoint = CDPoint(point.x, m_RectOut.top);
        m_EndPoint = CDPoint(point.x, m_RectOut.bottom);
    } else {
        m_EndPoint = point;
    }
}

void CMirrorOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    m_bFinished = 0;
    m_nStep = 0;
    CMatric matrix = GetMirrorMatric(m_StartPoint, m_EndPoint);
    SendTransform(m_pView, m_nCopyStatus, matrix);
}

CRotateOperator::CRotateOperator() : CRotateOperator(nullptr, nullptr, 0) {}

CRotateOperator::CRotateOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CLineOperator(pView, pDoc, nOperator), m_nCopyStatus(0)
{
}

void CRotateOperator::SetInitRing(CRingArray& rings)
{
    m_Rings.RemoveAll();
    m_Rings.Add(rings);
}

// Shift keeps the drag horizontal; otherwise Ctrl keeps it vertical.
void CRotateOperator::SaveMoveData(CDPoint point)
{
    m_EndPoint = point;
    if (m_nFlags & MK_SHIFT)
        m_EndPoint.y = m_StartPoint.y;
    else if (m_nFlags & MK_CONTROL)
        m_EndPoint.x = m_StartPoint.x;
}

// The kernel's matrix turns by minus its angle, so a drag's direction a turns by 2 pi - a,
// taking the direction along +x onto the dragged one.
double CRotateOperator::GetRotateAngle() const
{
    return GEO_TWO_PI - CDPoint(m_EndPoint.x - m_StartPoint.x, m_EndPoint.y - m_StartPoint.y).GetAngle();
}

void CRotateOperator::OnDraw(CDC* pDC)
{
    if (m_nStep == 0 || m_EndPoint == m_StartPoint)
        return;
    CDRect box = m_Rings.GetOutRect();
    CRingArray frame;
    frame.Add(box, nullptr);
    CMatric matrix = GetRotateMatric(m_StartPoint, GetRotateAngle());
    frame.Change2Dimision(&matrix);
    CBandPen pen(pDC);
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    pOutput->DrawRing(pDC, GetDrawClip(pDC), frame);
    pOutput->DrawOut(pDC);
}

// The preview turns with the selection, so the next drag starts from where this one ended.
void CRotateOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    m_bFinished = 0;
    m_nStep = 0;
    CMatric matrix = GetRotateMatric(m_StartPoint, GetRotateAngle());
    SendTransform(m_pView, m_nCopyStatus, matrix);
    m_Rings.Change2Dimision(&matrix);
}
