/*
 * Turns mouse presses, moves and releases over the active table into ruling drags and cell
 * selection. A press stores the hit code and segment, which steer the later moves and the release.
 * For a ruling, GetMovePara sets mode and bounds, DrawMoveLine shows a dashed line that a second
 * identical draw erases, and MoveLine applies the clamped position. For cells, the range lives in
 * the table and InvertSelection flips its pixels. Points arrive with the table origin included,
 * while hit tests and bounds are relative to it.
 */
#include <itempool/TableSet.h>

#include <geomstore/DrawOutput.h>

#include <classlib/DocView.h>
#include <classlib/Gdi.h>
#include <classlib/Wnd.h>

namespace tablemouse {

// Keeps a dragged ruling this far from the rulings around it.
const double MIN_GAP = 2.0;
// The view redraws everything.
const UINT WM_REDRAW_ALL = 0x430;

RECT ToRect(const CRect& r)
{
    RECT rect = {r.left, r.top, r.right, r.bottom};
    return rect;
}

} // namespace tablemouse

void CTableSet::OnLButtonDown(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int)
{
    CTable* pTable = ActiveTable();
    if (pTable == nullptr)
        return;
    const CDPoint origin = m_TableCollect[m_nActiveIndex].origin;
    CRect range;
    m_nHitCode = pTable->GetPointPosition(point - origin, range, pOutput->GetHandleSize());
    m_Segment = tablemouse::ToRect(range);
    if (m_nHitCode == TABLEHIT_HORZ || m_nHitCode == TABLEHIT_VERT) {
        // m_nHitCode and m_Segment must be set before this call, as they choose the ruling and its
        // bounds.
        GetMovePara(nFlags);
        DrawMoveLine(pView, pOutput, point, origin, pTable);
        m_LastPoint = point;
        return;
    }
    if (m_nHitCode != TABLEHIT_CELL)
        return;
    const CDRect region = pTable->GetGridSize(m_Segment);
    // A press in the left third of the cell selects it at once: for a cell from 30 to 60 that is
    // up to 40. Elsewhere the selection is cleared, and OnMouseMove starts a new one when the
    // cursor reaches another cell.
    if (point.x - origin.x <= region.left + region.Width() / 3) {
        DrawNewSlctRgn(range, pView, pOutput, pTable, origin);
        return;
    }
    SetSlctRgnNull(pView, pOutput, pTable, origin);
    m_nHitCode = TABLEHIT_NONE;
}

void CTableSet::OnMouseMove(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int)
{
    CTable* pTable = ActiveTable();
    if (pTable == nullptr)
        return;
    const CDPoint origin = m_TableCollect[m_nActiveIndex].origin;
    if (m_nHitCode == TABLEHIT_HORZ || m_nHitCode == TABLEHIT_VERT) {
        const CDPoint clamped = CheckMovePosition(point, origin);
        // Drawing at the old point first erases the line there, so m_LastPoint must be exactly the
        // point drawn last.
        DrawMoveLine(pView, pOutput, m_LastPoint, origin, pTable);
        DrawMoveLine(pView, pOutput, clamped, origin, pTable);
        m_LastPoint = clamped;
        return;
    }
    CRect cursor;
    if (pTable->GetPointPosition(point - origin, cursor, pOutput->GetHandleSize()) != TABLEHIT_CELL)
        return;
    if (m_nHitCode == TABLEHIT_CELL) {
        AddNewSlctRgn(cursor, pView, pOutput, pTable, origin);
        return;
    }
    if (m_nHitCode != TABLEHIT_NONE || (nFlags & MK_LBUTTON) == 0)
        return;
    if (cursor.left == m_Segment.left && cursor.top == m_Segment.top)
        return;
    m_nHitCode = TABLEHIT_CELL;
    m_Segment = pTable->CombineGrid(tablemouse::ToRect(cursor), m_Segment);
    DrawNewSlctRgn(CRect(m_Segment), pView, pOutput, pTable, origin);
}

void CTableSet::OnLButtonUp(CView* pView, CDrawOutput* pOutput, UINT, CDPoint& point, int)
{
    CTable* pTable = ActiveTable();
    if (pTable == nullptr)
        return;
    if (m_nHitCode != TABLEHIT_HORZ && m_nHitCode != TABLEHIT_VERT) {
        m_nHitCode = TABLEHIT_NONE;
        return;
    }
    const CDPoint origin = m_TableCollect[m_nActiveIndex].origin;
    const CDPoint clamped = CheckMovePosition(point, origin);
    DrawMoveLine(pView, pOutput, m_LastPoint, origin, pTable);
    MoveLine(pView, clamped);
}

// Picks the drag mode from the keys held, then the limits for ruling k relative to the table
// origin. An outer ruling has cells on one side only, so it falls back to TABLEMOVE_LINE.
void CTableSet::GetMovePara(UINT nFlags)
{
    CTable* pTable = ActiveTable();
    if (pTable == nullptr)
        return;
    if (nFlags & MK_SHIFT)
        m_nMoveMode = TABLEMOVE_BETWEEN;
    else if (nFlags & MK_CONTROL)
        m_nMoveMode = TABLEMOVE_REGIONS;
    else if (GetKeyState(VK_F2) < 0)
        m_nMoveMode = TABLEMOVE_VISIBLE_RUN;
    else
        m_nMoveMode = TABLEMOVE_LINE;
    const bool horizontal = m_nHitCode == TABLEHIT_HORZ;
    const int k = horizontal ? m_Segment.top : m_Segment.left;
    const int count = horizontal ? pTable->GetTableRows() : pTable->GetTableCols();
    const int across = horizontal ? pTable->GetTableCols() : pTable->GetTableRows();
    if (k == 0 || k == count)
        m_nMoveMode = TABLEMOVE_LINE;
    if (m_nMoveMode == TABLEMOVE_REGIONS || m_nMoveMode == TABLEMOVE_VISIBLE_RUN) {
        m_bLowerOn = m_bUpperOn = 1;
        if (horizontal)
            pTable->GetRowPartMoveBound(m_Segment, m_dLowerBound, m_dUpperBound, m_nMoveMode);
        else
            pTable->GetColPartMoveBound(m_Segment, m_dLowerBound, m_dUpperBound, m_nMoveMode);
        const int first = horizontal ? m_Segment.left : m_Segment.top;
        const int last = horizontal ? m_Segment.right : m_Segment.bottom;
        // A segment across the whole table equals moving the full ruling between its neighbours,
        // which MoveLine does by changing two sizes.
        if (first == 0 && last == across - 1)
            m_nMoveMode = TABLEMOVE_BETWEEN;
        return;
    }
    if (horizontal) {
        m_Segment.left = 0;
        m_Segment.right = across - 1;
    } else {
        m_Segment.top = 0;
        m_Segment.bottom = across - 1;
    }
    // Ruling positions are sums of sizes: with rows 10, 20, 30 and k 2, before is 10 and after is
    // 60, giving bounds 12 and 58. The upper one counts only for TABLEMOVE_BETWEEN; with
    // TABLEMOVE_LINE the following rows shift along and need no limit.
    const double before = horizontal ? pTable->GetHeightBetween(0, k - 2) : pTable->GetWidthBetween(0, k - 2);
    const double after = horizontal ? pTable->GetHeightBetween(0, k) : pTable->GetWidthBetween(0, k);
    m_bLowerOn = k > 0;
    m_dLowerBound = before + tablemouse::MIN_GAP;
    m_bUpperOn = m_nMoveMode == TABLEMOVE_BETWEEN;
    m_dUpperBound = after - tablemouse::MIN_GAP;
}

CDPoint CTableSet::CheckMovePosition(CDPoint point, CDPoint origin)
{
    CDPoint p = point - origin;
    double& moved = m_nHitCode == TABLEHIT_HORZ ? p.y : p.x;
    if (m_bLowerOn && moved < m_dLowerBound)
        moved = m_dLowerBound;
    if (m_bUpperOn && moved > m_dUpperBound)
        moved = m_dUpperBound;
    return origin + p;
}

// Uses R2_NOTXORPEN, so the same call made twice restores the screen; m_Segment and m_nHitCode
// must not change in between.
void CTableSet::DrawMoveLine(CView* pView, CDrawOutput* pOutput, CDPoint point, CDPoint origin, CTable* pTable)
{
    CClientDC dc(pView);
    CRect client;
    pView->GetClientRect(&client);
    const CDRect clip = pOutput->CPtoPP(client);
    CPen pen(PS_DASH, 1, RGB(0, 0, 0));
    const HPEN hOldPen = dc.SelectObject(&pen);
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    CDPoint from, to;
    if (m_nHitCode == TABLEHIT_HORZ) {
        from = CDPoint(origin.x + pTable->GetWidthBetween(0, m_Segment.left - 1), point.y);
        to = CDPoint(origin.x + pTable->GetWidthBetween(0, m_Segment.right), point.y);
    } else {
        from = CDPoint(point.x, origin.y + pTable->GetHeightBetween(0, m_Segment.top - 1));
        to = CDPoint(point.x, origin.y + pTable->GetHeightBetween(0, m_Segment.bottom));
    }
    pOutput->DrawLine(&dc, clip, from, to);
    dc.SetROP2(oldRop);
    dc.SelectObject(hOldPen);
}

// Ruling 0 moves the table origin. With rows 10, 20, 30, k 2 and pos 25, the row before becomes 25
// - 10 = 15; TABLEMOVE_BETWEEN also sets the next to 60 - 25 = 35 and so keeps the total. The
// other modes hand a partial ruling to the table.
void CTableSet::MoveLine(CView* pView, CDPoint point)
{
    tagTableEle& record = m_TableCollect.ElementAt(m_nActiveIndex);
    CTable* pTable = record.pTable;
    const CDPoint p = point - record.origin;
    const bool horizontal = m_nHitCode == TABLEHIT_HORZ;
    const int k = horizontal ? m_Segment.top : m_Segment.left;
    CArray<double, double>& sizes = horizontal ? pTable->m_RowHeights : pTable->m_ColWidths;
    const double pos = horizontal ? p.y : p.x;
    auto sumTo = [&](int last) { return horizontal ? pTable->GetHeightBetween(0, last) : pTable->GetWidthBetween(0, last); };
    if (m_nMoveMode == TABLEMOVE_LINE || m_nMoveMode == TABLEMOVE_BETWEEN) {
        if (k == 0) {
            (horizontal ? record.origin.y : record.origin.x) = horizontal ? point.y : point.x;
        } else {
            // Read before sizes[k - 1] changes, because the sum includes it.
            const double through = sumTo(k);
            sizes[k - 1] = pos - sumTo(k - 2);
            if (m_nMoveMode == TABLEMOVE_BETWEEN && k < sizes.GetSize())
                sizes[k] = through - pos;
        }
    } else if (horizontal) {
        pTable->MoveHZLineNewPos(k, pos, m_Segment.left, m_Segment.right, 1);
    } else {
        pTable->MoveVTLineNewPos(k, pos, m_Segment.top, m_Segment.bottom, 1);
    }
    pTable->ResetAllGrid(record.origin);
    record.size = pTable->GetTableAllSize();
    if (pView != nullptr)
        pView->SendMessage(tablemouse::WM_REDRAW_ALL);
}

// Expects m_SelectRect to hold the new range already. The XOR of old and new region flips just the
// pixels that differ, so the overlap stays inverted. Without pOld the whole range flips, which
// shows or hides it.
void CTableSet::InvertSelection(CView* pView, CDrawOutput* pOutput, CTable* pTable, CDPoint origin, const RECT* pOld)
{
    CClientDC dc(pView);
    CDRect now = pTable->GetGridSize(pTable->m_SelectRect);
    now.OffsetRect(origin);
    CRgn region;
    const CRect pixels = pOutput->PPtoCP(now);
    region.CreateRectRgnIndirect(&pixels);
    if (pOld != nullptr) {
        CDRect before = pTable->GetGridSize(*pOld);
        before.OffsetRect(origin);
        const CRect oldPixels = pOutput->PPtoCP(before);
        CRgn old;
        old.CreateRectRgnIndirect(&oldPixels);
        region.CombineRgn(&region, &old, RGN_XOR);
    }
    dc.InvertRgn(&region);
}

void CTableSet::DrawNewSlctRgn(CRect range, CView* pView, CDrawOutput* pOutput, CTable* pTable, CDPoint origin)
{
    const RECT old = pTable->m_SelectRect;
    const int wasShown = pTable->m_bSelect;
    pTable->m_SelectRect = tablemouse::ToRect(range);
    pTable->m_bSelect = 1;
    // A selection that was not shown has no inverted pixels to undo, so its range is not passed
    // on.
    InvertSelection(pView, pOutput, pTable, origin, wasShown ? &old : nullptr);
}

void CTableSet::AddNewSlctRgn(CRect range, CView* pView, CDrawOutput* pOutput, CTable* pTable, CDPoint origin)
{
    const RECT old = pTable->m_SelectRect;
    // Each move rebuilds the range from the anchor cell, so the selection can shrink as well as
    // grow.
    const RECT anchor = pTable->GetMinGrid(m_Segment.left, m_Segment.top);
    pTable->m_SelectRect = pTable->CombineGrid(tablemouse::ToRect(range), anchor);
    InvertSelection(pView, pOutput, pTable, origin, &old);
}

// m_SelectRect is left as it is, since inverting the same range again is what removes it.
void CTableSet::SetSlctRgnNull(CView* pView, CDrawOutput* pOutput, CTable* pTable, CDPoint origin)
{
    if (!pTable->m_bSelect)
        return;
    pTable->m_bSelect = 0;
    InvertSelection(pView, pOutput, pTable, origin, nullptr);
}
