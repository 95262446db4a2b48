#pragma once
// What the output and tool dialogs draw alike: the raised frame of their owner-drawn items,
// the pictures of the mirror, rotate and tilt toggles, and a device context over an item.
#include <classlib/Gdi.h>

#include <windows.h>

namespace graveoutdrawing {

// The toggles of the output dialogs.
enum { TOGGLE_MIRROR, TOGGLE_ROTATE, TOGGLE_TILT };

// A white line 3 pixels wide along the top and left edges, a black one inside the bottom and
// right edges.
void DrawRaisedFrame(CDC& dc, const RECT& item);
// The toggle's picture for its state (for the rotate toggle: turned) centred in the item.
void DrawToggle(CDC& dc, const RECT& item, int nToggle, BOOL bOn);

// The item's device context as a CDC for the time of one drawing.
class ItemDC : public CDC {
public:
    explicit ItemDC(const DRAWITEMSTRUCT* pItem) { Attach(pItem->hDC); }
    ~ItemDC() override { Detach(); }
    ItemDC(const ItemDC&) = delete;
    ItemDC& operator=(const ItemDC&) = delete;
};

// A pen selected for the lifetime of the object.
class SelectedPen {
public:
    SelectedPen(CDC& dc, int nStyle, int nWidth, COLORREF colour);
    ~SelectedPen();
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    CDC& m_dc;
    CPen m_pen;
    HPEN m_hOld;
};

} // namespace graveoutdrawing
