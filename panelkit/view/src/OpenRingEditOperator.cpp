/*
 * Lets the user draw straight gaps across a ring outline, select, move, widen or delete them, and
 * then cut them all out in one go. The mouse and key handlers work on m_Gaps; m_RingArray stays
 * uncut until OpenRing replaces it. Drawing, hit testing and cutting take a gap's shape from
 * GetGapOutline, so what is shown is what is cut. During a drag the band lies between m_StartPoint
 * and m_CurrPoint, and equal points mean that no band is on the screen. SetInitRingArray supplies
 * the rings first, and EndOperator commits them.
 */
#include <panelkit/OpenRingEditOperator.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>
#include <panelkit/ViewMessages.h>

#include <geomath/GeoConst.h>
#include <geomstore/CalcPolyRelation.h>

#include "RubberPen.h"

namespace {

const int OPENRING_UNDO_SIZE = 32;
const COLORREF GAP_RED = RGB(255, 0, 0);
const COLORREF GAP_BLUE = RGB(0, 0, 255);

} // namespace

COpenRingEditOperator::COpenRingEditOperator() : COpenRingEditOperator(nullptr, nullptr, 0) {}

COpenRingEditOperator::COpenRingEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CBaseEditOperator(pView, pDoc, nOperator, OPENRING_UNDO_SIZE),
      m_StartPoint(0, 0),
      m_CurrPoint(0, 0),
      m_nHitGap(-1),
      m_dGapWidth(0.0)
{
    m_Gaps.SetSize(0, 32);
}

COpenRingEditOperator::~COpenRingEditOperator() = default;

void COpenRingEditOperator::SetInitRingArray(CRingArray& rings)
{
    // The rings must be in place before the first undo step is added.
    CBaseEditOperator::SetInitRingArray(rings);
    AddUndo();
}

// Appends the gap's rectangle to outline as one closed ring, with half the width on each side of
// the line from start to end. For (0, 0) to (10, 0) and width 4, twiceLength is 20, along is (2,
// 0) and n is (0, 2), so the corners are (0, 2), (10, 2), (10, -2) and (0, -2).
void COpenRingEditOperator::GetGapOutline(const tagOPENRINGGAP& gap, CRingArray& outline)
{
    const CDPoint d = gap.end - gap.start;
    const double twiceLength = 2.0 * d.GetLength();
    // A gap of almost no length has no direction to scale, so the division is left out for it.
    const CDPoint along = twiceLength < GEO_EPS ? d * gap.dWidth : d * (gap.dWidth / twiceLength);
    const CDPoint n(-along.y, along.x);
    CArray<CDPoint, CDPoint> points;
    points.Add(gap.start + n);
    points.Add(gap.end + n);
    points.Add(gap.end - n);
    points.Add(gap.start - n);
    points.Add(gap.start + n);
    outline.AddNewRing(points);
}

void COpenRingEditOperator::OnLButtonDown(CShowView*, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    if (currOperatorID == OPENRING_NONE)
        return;
    m_pView->SetCapture();
    m_bTracking = 1;
    m_StartPoint = m_CurrPoint = point;
    // -1 means that no gap was hit; in select mode OnLButtonUp then takes the drag as a selection
    // box.
    m_nHitGap = -1;
    if (currOperatorID != OPENRING_SELECT)
        return;
    for (int i = 0; i < GetGapNumber(); ++i) {
        CRingArray outline;
        GetGapOutline(m_Gaps[i], outline);
        if (outline.IsPointInIt(point)) {
            m_nHitGap = i;
            return;
        }
    }
}

void COpenRingEditOperator::OnMouseMove(CShowView*, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    if (!m_bTracking)
        return;
    CClientDC dc(m_pView);
    // Drawing the same band a second time takes it off the screen, so this must run before
    // m_CurrPoint changes.
    if (m_CurrPoint != m_StartPoint)
        OnDraw(&dc);
    m_CurrPoint = point;
    // A horizontal or vertical gap keeps one coordinate of the press: from (10, 20), a pointer at
    // (35, 28) gives (35, 20) for OPENRING_HORZ.
    if (currOperatorID == OPENRING_HORZ)
        m_CurrPoint.y = m_StartPoint.y;
    else if (currOperatorID == OPENRING_VERT)
        m_CurrPoint.x = m_StartPoint.x;
    if (m_CurrPoint != m_StartPoint)
        OnDraw(&dc);
}

// A click without a drag makes no gap: a gap of no length cuts nothing.
void COpenRingEditOperator::OnLButtonUp(CShowView*, UINT nFlags, CDPoint)
{
    m_nFlags = nFlags;
    if (!m_bTracking)
        return;
    m_bTracking = 0;
    ReleaseCapture();
    // The release point is not used: the last move already set m_CurrPoint, with the horizontal or
    // vertical lock applied.
    if (m_CurrPoint != m_StartPoint) {
        CClientDC dc(m_pView);
        OnDraw(&dc);
    }
    if (currOperatorID >= OPENRING_HORZ && currOperatorID <= OPENRING_SLANT) {
        if ((m_CurrPoint - m_StartPoint).GetLength() >= GEO_EPS) {
            tagOPENRINGGAP gap = {m_StartPoint, m_CurrPoint, m_dGapWidth, 0};
            m_Gaps.Add(gap);
        }
    } else if (currOperatorID == OPENRING_SELECT && m_nHitGap < 0) {
        const CDRect band(m_StartPoint, m_CurrPoint);
        // The box replaces the selection: a gap whose bounding rectangle does not meet it loses
        // its mark.
        for (int i = 0; i < GetGapNumber(); ++i) {
            CRingArray outline;
            GetGapOutline(m_Gaps[i], outline);
            CDRect meet;
            m_Gaps[i].bSelected = meet.IntersectRect(outline.GetOutRect(), band);
        }
    } else if (currOperatorID == OPENRING_SELECT) {
        const CDPoint d = m_CurrPoint - m_StartPoint;
        m_Gaps[m_nHitGap].start += d;
        m_Gaps[m_nHitGap].end += d;
        m_nHitGap = -1;
    }
    m_StartPoint = m_CurrPoint;
    Repaint();
}

int COpenRingEditOperator::OnRButtonDown(CShowView*, UINT, CDPoint)
{
    return 1;
}

// Repeated keys waiting in the queue are taken at once, so that the gaps are drawn once.
void COpenRingEditOperator::OnKeyDown(CShowView*, UINT nChar, UINT)
{
    if (currOperatorID != OPENRING_SELECT)
        return;
    if (nChar >= VK_LEFT && nChar <= VK_DOWN) {
        MoveSlct(nChar);
        MSG msg;
        while (PeekMessageA(&msg, m_pView->m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
            MoveSlct(static_cast<UINT>(msg.wParam));
        return;
    }
    if (nChar != VK_DELETE)
        return;
    // Backwards, because RemoveAt shifts the later gaps down by one.
    for (int i = GetGapNumber() - 1; i >= 0; --i) {
        if (m_Gaps[i].bSelected)
            m_Gaps.RemoveAt(i);
    }
    Repaint();
}

void COpenRingEditOperator::MoveSlct(UINT nChar)
{
    // One screen pixel in page units, so the step on the page gets finer as the view is enlarged.
    const double step = m_pView->GetDrawOutput()->CPtoPP(1);
    CDPoint d;
    if (nChar == VK_LEFT)
        d = CDPoint(-step, 0);
    else if (nChar == VK_UP)
        d = CDPoint(0, -step);
    else if (nChar == VK_RIGHT)
        d = CDPoint(step, 0);
    else if (nChar == VK_DOWN)
        d = CDPoint(0, step);
    CClientDC dc(m_pView);
    CInvertingRop rop(&dc);
    CSelectedPen pen(&dc, PS_SOLID, GAP_RED);
    CDRect clip = GetClientPageRect();
    auto drawSelected = [&]() {
        CRingArray outlines;
        for (int i = 0; i < GetGapNumber(); ++i) {
            if (m_Gaps[i].bSelected)
                GetGapOutline(m_Gaps[i], outlines);
        }
        m_pView->GetDrawOutput()->DrawRing(&dc, clip, outlines);
        m_pView->GetDrawOutput()->DrawOut(&dc);
    };
    // The same inverted outlines are drawn before and after the shift: first to take them off the
    // old place, then to show them at the new one.
    drawSelected();
    for (int i = 0; i < GetGapNumber(); ++i) {
        if (!m_Gaps[i].bSelected)
            continue;
        m_Gaps[i].start += d;
        m_Gaps[i].end += d;
    }
    drawSelected();
}

void COpenRingEditOperator::ResetSplitWidth(double dWidth)
{
    m_dGapWidth = dWidth;
    for (int i = 0; i < GetGapNumber(); ++i) {
        if (m_Gaps[i].bSelected)
            m_Gaps[i].dWidth = dWidth;
    }
    Repaint();
}

// A closed outline loses the union of the gaps; open paths keep their pieces outside it.
void COpenRingEditOperator::OpenRing()
{
    if (m_pView == nullptr || GetGapNumber() == 0)
        return;
    CRingArray gaps;
    GetGapOutline(m_Gaps[0], gaps);
    // The gaps are united one by one, so that overlapping ones reach the cut as one area. Each
    // round replaces gaps by its union with the next outline, using a fresh relation.
    for (int i = 1; i < GetGapNumber(); ++i) {
        CRingArray outline;
        GetGapOutline(m_Gaps[i], outline);
        CCalcPolyRelation relation;
        relation.SetInitPolygon(outline, gaps);
        relation.PrepareData();
        CRingArray united;
        relation.GetCombineRing(united);
        gaps.RemoveAll();
        gaps.Add(united);
    }
    AddUndo();
    CCalcPolyRelation relation;
    CRingArray cut;
    if (m_RingArray.IsClose()) {
        relation.SetInitPolygon(m_RingArray, gaps);
        relation.PrepareData();
        relation.GetDiffRingAB(cut);
    } else {
        relation.SetCloseStatus(0);
        relation.SetInitPolygon(m_RingArray, gaps);
        relation.PrepareData();
        relation.GetUncloseClipRing(cut, 1);
    }
    // The cut is built in its own array because relation takes m_RingArray as input; only the
    // finished result replaces it.
    m_RingArray.RemoveAll();
    m_RingArray.Add(cut);
    // The gaps are used up; a second call returns at the top until new ones are drawn.
    m_Gaps.RemoveAll();
    Repaint();
}

void COpenRingEditOperator::Repaint()
{
    CClientDC dc(m_pView);
    m_pView->Redraw(&dc);
}

void COpenRingEditOperator::DrawAllRect(CDC* pDC, CDRect& clip)
{
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    // Two passes, blue for the unselected gaps and then red for the selected, so that red lies on
    // top where gaps cross.
    for (int bSelected = 0; bSelected < 2; ++bSelected) {
        CRingArray outlines;
        for (int i = 0; i < GetGapNumber(); ++i) {
            if ((m_Gaps[i].bSelected != 0) == (bSelected != 0))
                GetGapOutline(m_Gaps[i], outlines);
        }
        CSelectedPen pen(pDC, PS_SOLID, bSelected ? GAP_RED : GAP_BLUE);
        pOutput->DrawRing(pDC, clip, outlines);
        pOutput->DrawOut(pDC);
    }
}

void COpenRingEditOperator::DrawCurrStatus(CDC* pDC, CDRect& clip)
{
    if (currOperatorID == OPENRING_NONE)
        return;
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    if (currOperatorID == OPENRING_SELECT && m_nHitGap >= 0) {
        CRingArray outline;
        GetGapOutline(m_Gaps[m_nHitGap], outline);
        const CDPoint d = m_CurrPoint - m_StartPoint;
        outline.MoveGraph(d.x, d.y, 0);
        CSelectedPen pen(pDC, PS_SOLID, m_Gaps[m_nHitGap].bSelected ? GAP_RED : GAP_BLUE);
        pOutput->DrawRing(pDC, clip, outline);
        pOutput->DrawOut(pDC);
        return;
    }
    CSelectedPen pen(pDC, PS_DASH, GAP_BLUE);
    if (currOperatorID == OPENRING_SELECT)
        pOutput->DrawRectangle(pDC, clip, CDRect(m_StartPoint, m_CurrPoint));
    else
        pOutput->DrawLine(pDC, clip, m_CurrPoint, m_StartPoint);
}

void COpenRingEditOperator::OnDraw(CDC* pDC)
{
    CDRect clip = GetClientPageRect();
    {
        // The block ends the inverting mode before DrawAllRect, so that the gaps themselves are
        // painted in the normal way.
        CInvertingRop rop(pDC);
        DrawCurrStatus(pDC, clip);
    }
    DrawAllRect(pDC, clip);
}

void COpenRingEditOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_bFinished)
        return;
    {
        CSelectedPen pen(pDC, PS_SOLID, RGB(0, 0, 0));
        m_pView->GetDrawOutput()->DrawRing(pDC, clip, m_RingArray);
        m_pView->GetDrawOutput()->DrawOut(pDC);
    }
    DrawAllRect(pDC, clip);
}

int COpenRingEditOperator::CanbeChangeView()
{
    return 0;
}

// Ending without a cut puts the outline back as it was, as a new element.
void COpenRingEditOperator::EndOperator(int)
{
    CommitRings();
}
