// What the node editor draws: the outlines, the knot marks, the control handles, the
// figures around a dragged point and the rubber band.
#include <panelkit/KnotEditOperator.h>

#include <panelkit/ShowView.h>

#include "RubberPen.h"

namespace {

// Paints the node editor's picture through the view's CDrawOutput. OnPaint gives the full picture,
// outlines first and knot marks on top, and OnDraw runs the same painting under an inverting
// raster mode. DrawRelativeFigs and DrawSlctRect open a client DC of their own for the small
// pictures around one figure and for the selection frame. The mark helpers choose no colour: they
// draw with whatever pen the caller has selected, blue for unselected knots and red for selected
// ones, so the pen must be in place before they are called.
const COLORREF KNOT_BLACK = RGB(0, 0, 0);
const COLORREF KNOT_BLUE = RGB(0, 0, 255);
const COLORREF KNOT_RED = RGB(255, 0, 0);

} // namespace

void CKnotEditOperator::DrawSelPoint(CDC* pDC, CDRect& clip, CDPoint point, double dSize)
{
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    const double h = dSize / 2.0;
    // dSize is the full side of the square, centred on the point: size 6 at (10, 10) gives corners
    // at 7 and 13 on both axes. The index (i + 1) % 4 below joins the last corner back to the
    // first.
    const CDPoint corners[4] = {CDPoint(point.x - h, point.y - h), CDPoint(point.x + h, point.y - h),
                                CDPoint(point.x + h, point.y + h), CDPoint(point.x - h, point.y + h)};
    for (int i = 0; i < 4; ++i)
        pOutput->DrawLine(pDC, clip, corners[i], corners[(i + 1) % 4]);
}

void CKnotEditOperator::DrawUnSelEnd(CDC* pDC, CDRect& clip, CDPoint point)
{
    // The square is the same as for a selected knot; only the caller's pen tells the two apart.
    DrawSelPoint(pDC, clip, point, m_pView->GetHandleSize());
}

void CKnotEditOperator::DrawFirstPartCtrlFig(CDC* pDC, CDRect& clip, tagFIGURE& figure)
{
    // The type decides, not the points: a segment turned into a line by ChangeToLine still holds
    // its old control points.
    if (figure.nType != FIGURE_BEZIER)
        return;
    // Control points get a square half the size of a knot's, so the two can be told apart.
    DrawSelPoint(pDC, clip, figure.p1, m_pView->GetHandleSize() / 2.0);
    m_pView->GetDrawOutput()->DrawLine(pDC, clip, figure.p0, figure.p1);
}

void CKnotEditOperator::DrawLastPartCtrlFig(CDC* pDC, CDRect& clip, tagFIGURE& figure)
{
    if (figure.nType != FIGURE_BEZIER)
        return;
    DrawSelPoint(pDC, clip, figure.p2, m_pView->GetHandleSize() / 2.0);
    m_pView->GetDrawOutput()->DrawLine(pDC, clip, figure.p3, figure.p2);
}

// Records whose ring or figure no longer exists get no mark.
void CKnotEditOperator::DrawKnotPoint(CDC* pDC, CDRect& clip)
{
    const double dHandle = m_pView->GetHandleSize();
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        const int n = m_RingArray.GetRingFigureNumber(r);
        // GetSelEndIndex appends to the list it is given, so each ring needs a fresh one.
        CWordArray list;
        GetSelEndIndex(r, list);
        {
            CSelectedPen pen(pDC, PS_SOLID, KNOT_BLUE);
            for (int t = 0; t < n; ++t) {
                if (!IsSelEnd(t, list))
                    DrawUnSelEnd(pDC, clip, Fig(r, t).p0);
            }
            // The loop above covers the start of each figure. An open ring has one more knot,
            // number n, at the end of its last figure: with 3 figures that is knot 3, p3 of figure
            // 2. On a closed ring this point is knot 0.
            if (n > 0 && !IsRingClosed(r) && !IsSelEnd(n, list))
                DrawUnSelEnd(pDC, clip, Fig(r, n - 1).p3);
        }
        CSelectedPen pen(pDC, PS_SOLID, KNOT_RED);
        CDWordArray records;
        GetRingRecords(r, records);
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            const tagKNOTPOINT knot = slctKnots[static_cast<int>(records[i])];
            if (!IsValidRecord(knot))
                continue;
            const tagFIGURE f = Fig(knot.ring, knot.fig);
            // Start and end marks are read from the figure as it is now, so they follow a knot
            // that has moved since it was selected. Other kinds have only the point stored in the
            // record.
            const CDPoint at = knot.kind == KNOT_START ? f.p0 : knot.kind == KNOT_END ? f.p3 : knot.pt;
            DrawSelPoint(pDC, clip, at, dHandle);
        }
    }
}

void CKnotEditOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_bFinished)
        return;
    CSelectedPen pen(pDC, PS_SOLID, KNOT_BLACK);
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    pOutput->DrawRing(pDC, clip, m_RingArray);
    pOutput->DrawOut(pDC);
    if (drawStatus == KNOTDRAW_FREEHAND) {
        // Starting at 1 pairs each point with the one before it; a stroke of one point or none
        // draws nothing.
        for (INT_PTR i = 1; i < strokePoints.GetSize(); ++i)
            pOutput->DrawLine(pDC, clip, strokePoints[i - 1], strokePoints[i]);
    }
    DrawKnotPoint(pDC, clip);
}

void CKnotEditOperator::OnDraw(CDC* pDC)
{
    // The object lives until the function returns, so it covers everything OnPaint draws.
    CInvertingRop rop(pDC);
    OnPaint(pDC, GetClientPageRect());
}

void CKnotEditOperator::DrawFig(CDC* pDC, CDRect& clip, int nRing, int nFig)
{
    // GetPrevFig and GetNextFig answer -1 where an open ring has no neighbour, and such an index
    // must not reach Fig.
    if (nFig < 0)
        return;
    tagFIGURE f = Fig(nRing, nFig);
    if (f.nType == FIGURE_LINE)
        m_pView->GetDrawOutput()->DrawLine(pDC, clip, f.p0, f.p3);
    else
        m_pView->GetDrawOutput()->DrawFigure(pDC, clip, f);
}

// Mode 0 is the hover highlight (the handles only), mode 1 the picture of a drag.
void CKnotEditOperator::DrawRelativeFigs(int nRing, int nPrev, int nFig, int nNext, int nMode)
{
    CClientDC dc(m_pView);
    CInvertingRop rop(&dc);
    CDRect clip = GetClientPageRect();
    if (nMode == 1) {
        CSelectedPen pen(&dc, PS_SOLID, KNOT_BLACK);
        DrawFig(&dc, clip, nRing, nPrev);
        DrawFig(&dc, clip, nRing, nFig);
        DrawFig(&dc, clip, nRing, nNext);
    }
    {
        CSelectedPen pen(&dc, PS_DASHDOT, KNOT_BLUE);
        // A neighbour shows only the handle at the knot it shares with nFig: the last one of the
        // previous figure and the first one of the next. The figure itself shows both.
        if (nPrev >= 0) {
            tagFIGURE f = Fig(nRing, nPrev);
            DrawLastPartCtrlFig(&dc, clip, f);
        }
        if (nFig >= 0) {
            tagFIGURE f = Fig(nRing, nFig);
            DrawFirstPartCtrlFig(&dc, clip, f);
            DrawLastPartCtrlFig(&dc, clip, f);
        }
        if (nNext >= 0) {
            tagFIGURE f = Fig(nRing, nNext);
            DrawFirstPartCtrlFig(&dc, clip, f);
        }
    }
    // The hover highlight ends here; knot marks belong to the drag picture and need a figure to
    // sit on.
    if (nMode != 1 || nFig < 0)
        return;
    const tagFIGURE f = Fig(nRing, nFig);
    CWordArray list;
    GetSelEndIndex(nRing, list);
    const int bStart = IsSelEnd(nFig, list);
    const int bEnd = IsSelEnd(nFig + 1, list);
    {
        CSelectedPen pen(&dc, PS_SOLID, KNOT_BLUE);
        if (!bStart)
            DrawUnSelEnd(&dc, clip, f.p0);
        if (!bEnd)
            DrawUnSelEnd(&dc, clip, f.p3);
    }
    CSelectedPen pen(&dc, PS_SOLID, KNOT_RED);
    if (bStart)
        DrawSelPoint(&dc, clip, f.p0, m_pView->GetHandleSize());
    if (bEnd)
        DrawSelPoint(&dc, clip, f.p3, m_pView->GetHandleSize());
}

void CKnotEditOperator::DrawSlctRect(CDPoint from, CDPoint to)
{
    if (from == to)
        return;
    CClientDC dc(m_pView);
    CRubberPen pen(&dc, PS_DASH, KNOT_BLUE);
    const CDRect clip = GetClientPageRect();
    m_pView->GetDrawOutput()->DrawRectangle(&dc, clip, CDRect(from, to));
}
