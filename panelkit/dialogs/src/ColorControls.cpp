#include <panelkit/ColorControls.h>

namespace {

const int COMBO_ITEM_HEIGHT = 18;
const COLORREF SELECTED_BACK = RGB(164, 200, 240);

} // namespace

IMPLEMENT_DYNCREATE(CColorCmbBox, CComboBox)

CColorCmbBox::CColorCmbBox() = default;
CColorCmbBox::~CColorCmbBox() = default;

void DrawColorComboItem(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF colour, const CString& name)
{
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    const RECT& item = lpDrawItemStruct->rcItem;
    const int nHeight = item.bottom - item.top;
    const int nSwatchRight = 2 * nHeight;

    CBrush swatch(colour);
    HPEN hOldPen = static_cast<HPEN>(dc.SelectStockObject(NULL_PEN));
    HBRUSH hOldBrush = dc.SelectObject(&swatch);
    dc.Rectangle(item.left, item.top + 1, nSwatchRight, item.bottom - 1);

    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const COLORREF back = bSelected ? SELECTED_BACK : RGB(255, 255, 255);
    CBrush background(back);
    dc.SelectObject(&background);
    const CSize text = dc.GetTextExtent(name);
    dc.Rectangle(nSwatchRight + 4, item.top + 1, nSwatchRight + 4 + text.cx, item.bottom - 1);
    const COLORREF oldBack = dc.SetBkColor(back);
    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(nSwatchRight + 4, item.top + 1, name);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
    dc.Detach();
}

void CColorCmbBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    if (nItem < 0)
        return;
    CString name;
    GetLBText(nItem, name);
    DrawColorComboItem(lpDrawItemStruct, static_cast<COLORREF>(lpDrawItemStruct->itemData), name);
}

void CColorCmbBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = COMBO_ITEM_HEIGHT;
}
