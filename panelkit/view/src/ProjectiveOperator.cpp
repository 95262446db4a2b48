#include <panelkit/ProjectiveOperator.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>
#include <panelkit/ViewMessages.h>

#include "RubberPen.h"

#include <geomath/LineRelation.h>
#include <itempool/GraphSet.h>

namespace {

const COLORREF QUADRANGLE_COLOR = RGB(0, 0, 255);
// A press within this many handle sizes of a corner drags it.
const double PICK_HANDLES = 2.0;

// 1 when the two points lie strictly on opposite sides of the line.
int OnOppositeSides(const CDPoint& p, const CDPoint& q, const CDPoint& a, const CDPoint& b)
{
    const int r1 = GetRelationOfPtLine(p, a, b);
    const int r2 = GetRelationOfPtLine(q, a, b);
    return r1 != 0 && r2 != 0 && r1 != r2;
}

} // namespace

CPerspectiveOperator::CPerspectiveOperator() : CPerspectiveOperator(nullptr, nullptr, 0) {}

CPerspectiveOperator::CPerspectiveOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : COperator(pView, pDoc, nOperator), m_nCorner(0), m_bDragging(0)
{
}

double CPerspectiveOperator::GetNearKeyPos(CDPoint point)
{
    double best = -1.0;
    for (int i = 0; i < 4; ++i) {
        const double d = CDPoint(point.x - m_Corners[i].x, point.y - m_Corners[i].y).GetLength();
        if (best < 0.0 || d < best) {
            best = d;
            m_nCorner = i;
        }
    }
    return best;
}

int CPerspectiveOperator::IsConvex() const
{
    return OnOppositeSides(m_Corners[0], m_Corners[2], m_Corners[1], m_Corners[3]) &&
           OnOppositeSides(m_Corners[1], m_Corners[3], m_Corners[0], m_Corners[2]);
}

// The first press picks a corner handle of a selected element; later presses pick the
// quadrilateral's corner nearest to them.
void CPerspectiveOperator::OnLButtonDown(CShowView* pView, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    TakeView(pView);
    const double h = m_pView->GetHandleSize();
    if (m_nNewEle >= 0) {
        m_bDragging = GetNearKeyPos(point) <= PICK_HANDLES * h;
    } else {
        CItemPool& pool = m_pDoc->m_ItemPool;
        const int nID = pool.GetNearPspcGraphRect(point, h, m_pView->GetCurrPage(), m_Corners);
        if (nID < 0)
            return;
        m_nNewEle = nID;
        GetNearKeyPos(point);
        m_Rings.RemoveAll();
        pool.GetRealPureGraphRing(m_Rings, nID);
        CClientDC dc(m_pView);
        OnDraw(&dc);
        m_bDragging = 1;
    }
    if (m_bDragging)
        m_pView->SetCapture();
}

// A move that would make the quadrilateral concave or flat leaves the corner where it was.
void CPerspectiveOperator::OnMouseMove(CShowView*, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    if (m_nNewEle < 0 || !m_bDragging)
        return;
    CClientDC dc(m_pView);
    OnDraw(&dc);
    const CDPoint old = m_Corners[m_nCorner];
    m_Corners[m_nCorner] = point;
    if (!IsConvex())
        m_Corners[m_nCorner] = old;
    OnDraw(&dc);
}

void CPerspectiveOperator::OnLButtonUp(CShowView*, UINT nFlags, CDPoint)
{
    m_nFlags = nFlags;
    if (m_nNewEle < 0 || !m_bDragging)
        return;
    ReleaseCapture();
    ReplaceElement();
    m_bFinished = 0;
    m_bDragging = 0;
}

// The picked outline mapped into the quadrilateral replaces the element in one undo step.
void CPerspectiveOperator::ReplaceElement()
{
    CRingArray mapped;
    mapped.Add(m_Rings);
    mapped.Perspective(m_Corners);
    CDRect rect = mapped.GetOutRect();

    CItemPool& pool = m_pDoc->m_ItemPool;
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    const int nPage = m_pView->GetCurrPage();
    CDPoint org = pOutput->GetClientOrg();
    m_pDoc->SetModifiedFlag(1);
    m_pDoc->m_UndoRedo.StartANewUndo(org, pOutput->GetShowScale());
    m_pDoc->m_UndoRedo.AddUndo(2, 0, m_nNewEle, nPage);
    pool.RemoveEle(m_nNewEle);
    const int nIndex = pool.GetGraphSet()->AddRingArray(nPage, mapped, rect, nullptr, 1);
    m_nNewEle = pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, nPage);
    m_pDoc->m_UndoRedo.AddUndo(1, 0, m_nNewEle, nPage);
    m_pDoc->m_UndoRedo.EndANewUndo();

    pool.ClearSelElements();
    pool.AppendNewSelEleID(m_nNewEle);
    // The view keeps the page in bitmaps: drawing over the screen alone would let the old
    // outline come back with the next paint, so the bitmaps are made again now.
    m_pView->SendMessage(VM_REFRESH, 2, 0);
}

// Lets the element go; the next press picks one anew.
int CPerspectiveOperator::OnRButtonDown(CShowView*, UINT, CDPoint)
{
    EndOperator(1);
    m_nNewEle = -1;
    m_bDragging = 0;
    return 1;
}

void CPerspectiveOperator::DrawQuadrangle(CDC* pDC, const CDRect& clip)
{
    CRubberPen pen(pDC, PS_DASH, QUADRANGLE_COLOR);
    const HGDIOBJ hOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    const double side = m_pView->GetHandleSize();
    for (int i = 0; i < 4; ++i) {
        pOutput->DrawLine(pDC, clip, m_Corners[i], m_Corners[(i + 1) % 4]);
        pOutput->DrawHandle(pDC, clip, m_Corners[i], side);
    }
    pDC->SelectObject(hOldBrush);
}

void CPerspectiveOperator::OnDraw(CDC* pDC)
{
    DrawQuadrangle(pDC, GetClientPageRect());
}

void CPerspectiveOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_nNewEle >= 0)
        DrawQuadrangle(pDC, clip);
}

void CPerspectiveOperator::EndOperator(int)
{
    if (m_pView == nullptr || m_nNewEle < 0)
        return;
    CClientDC dc(m_pView);
    OnDraw(&dc);
}
