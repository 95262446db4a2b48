/*
 * Draws the items of a list box in which each item is a small picture of a coordinate system. The
 * item's position in the list chooses which end of each axis carries the arrow and the label.
 * Selected items are drawn in red, the others in blue.
 */
#include <panelkit/AxisControls.h>

#include "OwnerDrawItems.h"

namespace {

const int AXIS_ARROW_LENGTH = 12;
const int AXIS_ARROW_HALF_WIDTH = 4;
const int AXIS_LABEL_SPACE = 4;
const int AXIS_LABEL_FROM_END = 12;
const int AXIS_LABEL_FROM_BOTTOM = 8;

// Two strokes back from the tip along the axis, to either side.
void DrawAxisArrow(CDC& dc, CPoint tip, int dx, int dy)
{
    const CPoint back(tip.x + dx * AXIS_ARROW_LENGTH, tip.y + dy * AXIS_ARROW_LENGTH);
    // Swapping dx and dy turns the axis direction into one across it, since one of the two is 0. A
    // tip at (50, 20) with dx -1 has its back point at (38, 20) and strokes ending at (38, 16) and
    // (38, 24).
    const CPoint side(dy * AXIS_ARROW_HALF_WIDTH, dx * AXIS_ARROW_HALF_WIDTH);
    dc.MoveTo(tip.x, tip.y);
    dc.LineTo(back.x + side.x, back.y + side.y);
    dc.MoveTo(tip.x, tip.y);
    dc.LineTo(back.x - side.x, back.y - side.y);
}

} // namespace

void MeasurePictureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemWidth = PICTURE_ITEM_SIZE;
    lpMeasureItemStruct->itemHeight = PICTURE_ITEM_SIZE;
}

IMPLEMENT_DYNCREATE(CUserCorTypeListBox, CListBox)

CUserCorTypeListBox::CUserCorTypeListBox() = default;
CUserCorTypeListBox::~CUserCorTypeListBox() = default;

void CUserCorTypeListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    MeasurePictureItem(lpMeasureItemStruct);
}

void CUserCorTypeListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Windows passes an item number of -1 when the list is empty and only the focus is to be
    // shown.
    const int nCode = static_cast<int>(lpDrawItemStruct->itemID);
    if (nCode < 0)
        return;
    CDC dc;
    // The device context belongs to the list box. It is detached at the end so that the CDC
    // destructor does not delete it.
    dc.Attach(lpDrawItemStruct->hDC);
    const COLORREF colour = (lpDrawItemStruct->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255);
    CPen pen(PS_SOLID, 1, colour);
    HPEN hOldPen = dc.SelectObject(&pen);
    HBRUSH hOldBrush = static_cast<HBRUSH>(dc.SelectStockObject(HOLLOW_BRUSH));
    const COLORREF oldText = dc.SetTextColor(colour);

    CRect r(lpDrawItemStruct->rcItem);
    // A cell from 0 to 40 gets a frame from 2 to 38 and, after the second step, axes from 4 to 36.
    r.DeflateRect(2, 2);
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
    r.DeflateRect(2, 2);
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    dc.MoveTo(r.left, cy);
    dc.LineTo(r.right, cy);
    dc.MoveTo(cx, r.top);
    dc.LineTo(cx, r.bottom);

    // Item 0 has X to the right and Y up, 1 right and down, 2 left and up, 3 left and down.
    const bool bXLeft = nCode == 2 || nCode == 3;
    const bool bYDown = nCode == 1 || nCode == 3;
    // The direction passed runs from the tip back along the axis, so it is -1 for an arrow at the
    // right end.
    DrawAxisArrow(dc, CPoint(bXLeft ? r.left : r.right, cy), bXLeft ? 1 : -1, 0);
    DrawAxisArrow(dc, CPoint(cx, bYDown ? r.bottom : r.top), 0, bYDown ? -1 : 1);
    dc.TextOut(bXLeft ? r.left + AXIS_LABEL_SPACE : r.right - AXIS_LABEL_FROM_END, cy + AXIS_LABEL_SPACE, "X");
    dc.TextOut(cx + AXIS_LABEL_SPACE, bYDown ? r.bottom - AXIS_LABEL_FROM_BOTTOM : r.top + AXIS_LABEL_SPACE, "Y");

    dc.SetTextColor(oldText);
    // The pen must be out of the device context before its destructor deletes it on return.
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
    dc.Detach();
}
