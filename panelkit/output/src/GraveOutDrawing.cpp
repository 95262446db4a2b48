/*
 * Draws the frame and toggle pictures of owner-drawn items with plain GDI calls. SelectedPen ties
 * a pen's selection to a scope, so the context has its former pen back when a drawing function
 * returns.
 */
#include "GraveOutDrawing.h"

#include "PanelkitRes.h"

namespace graveoutdrawing {

namespace {

const int TOGGLE_CELL = 16;
// The strip's cell of each toggle switched off, and on.
const int TOGGLE_CELLS[][2] = {{0, 1}, {2, 3}, {14, 15}};
const int FRAME_LIGHT_WIDTH = 3;

} // namespace

void DrawRaisedFrame(CDC& dc, const RECT& item)
{
    {
        SelectedPen light(dc, PS_SOLID, FRAME_LIGHT_WIDTH, RGB(255, 255, 255));
        dc.MoveTo(item.left, item.bottom);
        dc.LineTo(item.left, item.top);
        dc.LineTo(item.right, item.top);
    }
    // Right and bottom lie just outside a RECT, hence the minus one: an item 40 by 20 at the
    // origin gets its black lines at x 39 and y 19.
    SelectedPen dark(dc, PS_SOLID, 1, RGB(0, 0, 0));
    dc.MoveTo(item.left, item.bottom - 1);
    dc.LineTo(item.right - 1, item.bottom - 1);
    dc.LineTo(item.right - 1, item.top);
}

void DrawToggle(CDC& dc, const RECT& item, int nToggle, BOOL bOn)
{
    // nToggle indexes the table unchecked and must be one of the TOGGLE_ values. Tilt switched on
    // gives cell 15, which starts at x 240 in the strip.
    const int nCell = TOGGLE_CELLS[nToggle][bOn ? 1 : 0];
    CBitmap strip;
    CDC memory;
    if (!strip.LoadBitmap(IDB_CUT_TOGGLES) || !memory.CreateCompatibleDC(&dc))
        return;
    const HBITMAP hOld = memory.SelectObject(&strip);
    const int x = item.left + (item.right - item.left - TOGGLE_CELL) / 2;
    const int y = item.top + (item.bottom - item.top - TOGGLE_CELL) / 2;
    dc.BitBlt(x, y, TOGGLE_CELL, TOGGLE_CELL, &memory, nCell * TOGGLE_CELL, 0, SRCCOPY);
    memory.SelectObject(hOld);
}

SelectedPen::SelectedPen(CDC& dc, int nStyle, int nWidth, COLORREF colour)
    : m_dc(dc), m_pen(nStyle, nWidth, colour), m_hOld(dc.SelectObject(&m_pen))
{
}

// Runs before m_pen is destroyed, so the pen is out of the context by the time it is deleted.
SelectedPen::~SelectedPen()
{
    m_dc.SelectObject(m_hOld);
}

} // namespace graveoutdrawing
