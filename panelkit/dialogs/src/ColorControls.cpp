/*
 * Draws colour items for a combo box and a list box, taking the colour from the item data and the
 * name from the item text. The list box has two forms: without a tip control it writes the name
 * beside the swatch, and after CreateTopTipCtrl the swatch fills the item and the name appears as
 * a tip. For the tips, mouse moves go through TrackTool, which registers the nearest item as the
 * only tool, and ProcessToolTips supplies the name when the control asks for it.
 */
#include <panelkit/ColorControls.h>

#include "OwnerDrawItems.h"

#include <climits>
#include <cstdlib>

namespace {

const int COMBO_ITEM_HEIGHT = 18;
const COLORREF SELECTED_BACK = RGB(164, 200, 240);

} // namespace

IMPLEMENT_DYNCREATE(CColorCmbBox, CComboBox)

CColorCmbBox::CColorCmbBox() = default;
CColorCmbBox::~CColorCmbBox() = default;

// Stands outside the unnamed namespace and takes colour and name as arguments, so it does not
// depend on CColorCmbBox. With an item 18 high the swatch ends at x 36 and the name starts at 40.
void DrawColorComboItem(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF colour, const CString& name)
{
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    const RECT& item = lpDrawItemStruct->rcItem;
    const int nHeight = item.bottom - item.top;
    const int nSwatchRight = 2 * nHeight;

    CBrush swatch(colour);
    // Without a pen the rectangles are pure filling and get no outline.
    HPEN hOldPen = static_cast<HPEN>(dc.SelectStockObject(NULL_PEN));
    HBRUSH hOldBrush = dc.SelectObject(&swatch);
    dc.Rectangle(item.left, item.top + 1, nSwatchRight, item.bottom - 1);

    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const COLORREF back = bSelected ? SELECTED_BACK : RGB(255, 255, 255);
    CBrush background(back);
    dc.SelectObject(&background);
    const CSize text = dc.GetTextExtent(name);
    // Only the area behind the name shows the selection; the swatch keeps its true colour.
    dc.Rectangle(nSwatchRight + 4, item.top + 1, nSwatchRight + 4 + text.cx, item.bottom - 1);
    // TextOut fills behind the letters with the background colour, which must therefore match the
    // rectangle just drawn.
    const COLORREF oldBack = dc.SetBkColor(back);
    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(nSwatchRight + 4, item.top + 1, name);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
    // Both local brushes must be out of the device context before they are destroyed.
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
    dc.Detach();
}

void CColorCmbBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    // An empty box is reported as item -1 and has no text to fetch.
    if (nItem < 0)
        return;
    CString name;
    GetLBText(nItem, name);
    DrawColorComboItem(lpDrawItemStruct, static_cast<COLORREF>(lpDrawItemStruct->itemData), name);
}

void MeasureComboItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = COMBO_ITEM_HEIGHT;
}

void CColorCmbBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    MeasureComboItem(lpMeasureItemStruct);
}

namespace {

const int COLORLIST_ITEM_HEIGHT = 18;
const int COLORLIST_ITEM_WIDTH = 48;
// Without a tip the name takes the last 20 pixels of the item and the swatch stops short of it.
const int COLORLIST_NAME_WIDTH = 20;
const int COLORLIST_NAME_SPACE = 24;
const int COLORLIST_SWATCH_MARGIN = 2;
const int COLORLIST_TIP_REACH = 8;
// The class library's own mark of a tool that is no button, kept out of the tip control.
const UINT COLORLIST_NOT_A_BUTTON = 0x80000000;

} // namespace

IMPLEMENT_DYNCREATE(CColorListBox, CListBox)

BEGIN_MESSAGE_MAP(CColorListBox, CListBox)
    ON_WM_MOUSEMOVE()
    ON_NOTIFY_RANGE(TTN_NEEDTEXTA, 0, 0xFFFFFFFF, ProcessToolTips)
END_MESSAGE_MAP()

CColorListBox::CColorListBox() : m_nTipItem(-1) {}
CColorListBox::~CColorListBox() = default;

// Switches the list to its tip form. The list's window must exist, since it becomes the tip's
// parent; a second call does nothing.
void CColorListBox::CreateTopTipCtrl()
{
    if (m_ToolTip.m_hWnd != nullptr || !m_ToolTip.Create(this, TTS_ALWAYSTIP))
        return;
    m_ToolTip.Activate(TRUE);
    m_ToolTip.SetDelayTime(1);
}

void CColorListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = COLORLIST_ITEM_HEIGHT;
    lpMeasureItemStruct->itemWidth = COLORLIST_ITEM_WIDTH;
}

void CColorListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    if (nItem < 0)
        return;
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    const RECT& item = lpDrawItemStruct->rcItem;
    const BOOL bTip = m_ToolTip.m_hWnd != nullptr;
    // In an item 48 wide the swatch ends at 46 with tips, and at 22 without them, where the name
    // begins at 28.
    const int nSwatchRight = item.right - COLORLIST_SWATCH_MARGIN - (bTip ? 0 : COLORLIST_NAME_SPACE);

    CBrush swatch(static_cast<COLORREF>(lpDrawItemStruct->itemData));
    HPEN hOldPen = static_cast<HPEN>(dc.SelectStockObject(NULL_PEN));
    HBRUSH hOldBrush = dc.SelectObject(&swatch);
    dc.Rectangle(item.left + COLORLIST_SWATCH_MARGIN, item.top + COLORLIST_SWATCH_MARGIN, nSwatchRight,
                 item.bottom - COLORLIST_SWATCH_MARGIN);

    const bool bChosen = IsChosenItem(lpDrawItemStruct);
    dc.SelectStockObject(bChosen ? BLACK_PEN : WHITE_PEN);
    dc.SelectStockObject(HOLLOW_BRUSH);
    dc.Rectangle(item.left, item.top, item.right, item.bottom);
    const COLORREF oldText = dc.SetTextColor(bChosen ? RGB(255, 0, 0) : RGB(0, 0, 255));
    if (!bTip) {
        CString name;
        GetText(nItem, name);
        dc.TextOut(item.right - COLORLIST_NAME_WIDTH, item.top, name);
    }
    dc.SetTextColor(oldText);
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
    dc.Detach();
}

// Picks the item whose middle is nearest to the point in height; x plays no part, so a list with
// items always gives a hit. The item number goes into uId, not into the return value.
INT_PTR CColorListBox::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    const int nCount = GetCount();
    if (nCount <= 0)
        return -1;
    int nBest = 0;
    int nBestDistance = INT_MAX;
    CRect best;
    for (int i = 0; i < nCount; ++i) {
        CRect rect;
        GetItemRect(i, &rect);
        const int nDistance = std::abs((rect.top + rect.bottom) / 2 - point.y);
        // On a tie the earlier item wins: with rows 18 high, y 18 is 9 away from the middles at 9
        // and 27, and item 0 is kept.
        if (nDistance < nBestDistance) {
            nBest = i;
            nBestDistance = nDistance;
            best = rect;
        }
    }
    pTI->hwnd = m_hWnd;
    pTI->uFlags = TTF_CENTERTIP | COLORLIST_NOT_A_BUTTON;
    // The text is left to a callback, so the control asks for it through ProcessToolTips.
    pTI->lpszText = LPSTR_TEXTCALLBACKA;
    pTI->uId = static_cast<UINT_PTR>(nBest);
    best.InflateRect(COLORLIST_TIP_REACH, COLORLIST_TIP_REACH);
    pTI->rect = best;
    return 1;
}

// Keeps at most one tool registered, the one numbered m_nTipItem (-1 for none). The old tool is
// removed before the new one is added, and nothing is sent while the pointer stays with the same
// item.
void CColorListBox::TrackTool(CPoint point)
{
    TOOLINFOA info = {};
    info.cbSize = sizeof(info);
    const INT_PTR nHit = OnToolHitTest(point, &info) < 0 ? -1 : static_cast<INT_PTR>(info.uId);
    if (nHit == m_nTipItem)
        return;
    if (m_nTipItem >= 0)
        m_ToolTip.DelTool(this, static_cast<UINT_PTR>(m_nTipItem));
    m_nTipItem = nHit;
    if (nHit < 0)
        return;
    // The mark has meaning only for the class library, so it is removed before the structure goes
    // to the control.
    info.uFlags &= ~COLORLIST_NOT_A_BUTTON;
    m_ToolTip.SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CColorListBox::OnMouseMove(UINT nFlags, CPoint point)
{
    // No tips while the left button is held. The tool is brought up to date before the message is
    // relayed, so that the control finds the right one under the pointer.
    if (m_ToolTip.m_hWnd != nullptr && !(nFlags & MK_LBUTTON)) {
        m_ToolTip.Activate(TRUE);
        TrackTool(point);
        MSG msg = {m_hWnd, WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y), 0, {point.x, point.y}};
        m_ToolTip.RelayEvent(&msg);
    }
    CListBox::OnMouseMove(nFlags, point);
}

void CColorListBox::ProcessToolTips(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    *pResult = 0;
    if (info->uFlags & TTF_IDISHWND)
        return;
    const INT_PTR nItem = static_cast<INT_PTR>(pNMHDR->idFrom);
    // The number comes from the registered tool, and the list may have become shorter since then.
    if (nItem < 0 || nItem >= GetCount())
        return;
    CString name;
    GetText(static_cast<int>(nItem), name);
    // The copy stops at the size of szText, ending zero included, so a long name is cut.
    lstrcpynA(info->szText, name, sizeof(info->szText));
    info->hinst = nullptr;
    *pResult = 1;
}
