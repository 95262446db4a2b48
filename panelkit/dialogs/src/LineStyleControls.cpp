/*
 * Shows line styles as drawn samples in an owner-drawn combo box. DrawItem takes the row of
 * LINESTYLE_SAMPLES for the item, scales its fractions to the item width and has DrawLineStyle lay
 * the segments from left to right, then adds a frame that marks the chosen item.
 */
#include <panelkit/LineStyleControls.h>

#include "OwnerDrawItems.h"

namespace {

struct LineStyleSample {
    int nStyle;
    // Segment lengths as fractions of the item width: numerator over denominator.
    int nDash;
    int nDashOf;
    int nDot;
    int nDotOf;
    int nGap;
    int nGapOf;
};

// Rows are looked up by item position, so their order must match the list. In each row with dots,
// one full pattern takes half the width: for dash-dot, 1/5 + 1/10 + 1/10 + 1/10 = 1/2.
const LineStyleSample LINESTYLE_SAMPLES[LINESTYLE_COUNT] = {
    {LINESTYLE_SOLID, 0, 1, 0, 1, 0, 1},
    {LINESTYLE_DASH, 2, 11, 0, 1, 1, 11},
    {LINESTYLE_DASHDOT, 1, 5, 1, 10, 1, 10},
    {LINESTYLE_DASHDOTDOT, 1, 7, 1, 14, 1, 14},
    {LINESTYLE_DASHDOTDOTDOT, 1, 9, 1, 18, 1, 18},
};

} // namespace

void DrawLineStyle(CDC* pDC, const RECT& rect, int nStyle, double dDash, double dDot, double dGap)
{
    const int y = (rect.top + rect.bottom) / 2;
    if (nStyle == LINESTYLE_SOLID) {
        pDC->MoveTo(rect.left, y);
        pDC->LineTo(rect.right, y);
        return;
    }
    int x = rect.left;
    double dLength = dDash;
    int nDots = 0;
    for (;;) {
        const int nEnd = static_cast<int>(x + dLength);
        pDC->MoveTo(x, y);
        pDC->LineTo(nEnd, y);
        const int nNext = static_cast<int>(nEnd + dGap);
        // Segments and gaps too short to advance (a narrow item) would never reach the edge.
        if (nNext > rect.right || nNext <= x)
            return;
        x = nNext;
        // The style number sets how many dots follow each dash, namely nStyle - 1. With 3, nDots
        // goes 0, 1, 2 and the pattern is dash, dot, dot, then dash again.
        if (nDots < nStyle - 1) {
            dLength = dDot;
            ++nDots;
        } else {
            dLength = dDash;
            nDots = 0;
        }
    }
}

IMPLEMENT_DYNCREATE(CCmbLineStyle, CComboBox)

CCmbLineStyle::CCmbLineStyle() = default;
CCmbLineStyle::~CCmbLineStyle() = default;

void CCmbLineStyle::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    MeasureComboItem(lpMeasureItemStruct);
}

void CCmbLineStyle::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    if (nItem < 0)
        return;
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    const RECT& item = lpDrawItemStruct->rcItem;
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    HPEN hOldPen = dc.SelectObject(&red);
    HBRUSH hOldBrush = static_cast<HBRUSH>(dc.SelectStockObject(HOLLOW_BRUSH));
    if (nItem < LINESTYLE_COUNT) {
        const LineStyleSample& s = LINESTYLE_SAMPLES[nItem];
        const int w = item.right - item.left;
        // Multiplying before the integer division keeps the fraction: a width of 110 with 2/11
        // gives a dash of 20.
        DrawLineStyle(&dc, item, s.nStyle, w * s.nDash / s.nDashOf, w * s.nDot / s.nDotOf, w * s.nGap / s.nGapOf);
    }
    CPen blue(PS_SOLID, 0, RGB(0, 0, 255));
    // The white frame paints over a blue one left from when the item was chosen, and the hollow
    // brush keeps the sample visible inside it.
    if (IsChosenItem(lpDrawItemStruct))
        dc.SelectObject(&blue);
    else
        dc.SelectStockObject(WHITE_PEN);
    dc.Rectangle(item.left, item.top, item.right, item.bottom);
    // The original objects go back before the two local pens are destroyed, since a pen must not
    // be deleted while selected.
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
    // The device context belongs to the sender of the draw request; without Detach the CDC
    // destructor would delete it.
    dc.Detach();
}
