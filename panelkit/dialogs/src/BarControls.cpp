/*
 * Gathers small helpers for tool bars and dialogs with embedded controls. One group positions
 * controls and sizes lists by measuring their texts in the control's own font, through a
 * short-lived device context. Another finds, reads, shows or enables controls. The last reaches
 * the program's main window and its active view, and copes with there being none.
 */
#include "BarControls.h"

#include "TextGraphRes.h"

#include <classlib/DocView.h>
#include <classlib/Frame.h>
#include <classlib/WinApp.h>

#include <algorithm>

namespace barcontrols {

void PlaceInSlot(CToolBar& bar, int nIndex, CWnd& control)
{
    // A control whose window was not created is skipped and its slot left alone.
    if (!control.m_hWnd)
        return;
    CRect own;
    control.GetWindowRect(&own);
    // The slot gets its width before its rectangle is read. The width also shifts the slots behind
    // it, so controls on one bar are placed from the first slot to the last.
    bar.SetButtonInfo(nIndex, static_cast<UINT>(control.GetDlgCtrlID()), TBBS_SEPARATOR, own.Width());
    CRect slot;
    bar.GetItemRect(nIndex, &slot);
    const int nTop = slot.top + (slot.Height() - own.Height()) / 2;
    control.SetWindowPos(nullptr, slot.left, nTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    control.ShowWindow(SW_SHOW);
}

void CreateBarFont(CFont& font, int nFallbackHeight)
{
    LOGFONTA logFont = {};
    // The fallback font is made when either the setting cannot be read or the font cannot be
    // created from it.
    if (SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(logFont), &logFont, 0) &&
        font.CreateFontIndirect(&logFont))
        return;
    font.CreateFont(nFallbackHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

int EnterInBarChild(HWND hBar, const MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_RETURN)
        return 0;
    HWND hWnd = pMsg->hwnd;
    // The key may go to a window deeper down, such as the edit field inside a combo box, so the
    // loop climbs until it reaches a direct child of the bar. Outside the bar it runs out of
    // parents and ends with null.
    while (hWnd && ::GetParent(hWnd) != hBar)
        hWnd = ::GetParent(hWnd);
    return hWnd ? ::GetDlgCtrlID(hWnd) : 0;
}

int Hundredths(double dValue)
{
    // For example, 1.238 becomes 123.8, then 124.3, and is cut to 124.
    return static_cast<int>(dValue * 100 + 0.5);
}

CString FormatMillimetres(double dValue)
{
    CString text;
    text.Format(AfxLoadString(IDS_MILLIMETRES), dValue);
    return text;
}

int FindOrInsert(CComboBox& list, const CString& text, DWORD_PTR dwData)
{
    // The search covers the whole list and ignores case. An entry that is found keeps its own item
    // data, and dwData is not used.
    const int nFound = list.FindStringExact(-1, text);
    if (nFound >= 0)
        return nFound;
    const int nIndex = list.InsertString(0, text);
    list.SetItemData(nIndex, dwData);
    return nIndex;
}

namespace {

// Text measured in a window's own font.
class WindowFontDC {
public:
    // A window that answers WM_GETFONT with null uses the system font. Selecting null then fails
    // and the context keeps its default, which is that same font.
    explicit WindowFontDC(const CWnd& wnd)
        : m_hWnd(wnd.m_hWnd), m_hDC(::GetDC(m_hWnd)),
          m_hOld(::SelectObject(m_hDC, reinterpret_cast<HGDIOBJ>(wnd.SendMessage(WM_GETFONT))))
    {
    }
    ~WindowFontDC()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::ReleaseDC(m_hWnd, m_hDC);
    }
    // A copy would release the same device context a second time.
    WindowFontDC(const WindowFontDC&) = delete;
    WindowFontDC& operator=(const WindowFontDC&) = delete;

    int Widest(const CStringArray& texts) const
    {
        int nWidest = 0;
        for (int i = 0; i < texts.GetSize(); ++i) {
            SIZE extent = {};
            ::GetTextExtentPoint32A(m_hDC, texts[i], texts[i].GetLength(), &extent);
            nWidest = std::max(nWidest, static_cast<int>(extent.cx));
        }
        return nWidest;
    }
    int AverageCharWidth() const
    {
        TEXTMETRICA metrics = {};
        ::GetTextMetricsA(m_hDC, &metrics);
        return metrics.tmAveCharWidth;
    }

private:
    // The constructor uses each of these to set the next, and members are initialised in
    // declaration order, so this order must stay.
    HWND m_hWnd;
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

void ComboEntries(const CComboBox& list, CStringArray& entries)
{
    entries.SetSize(list.GetCount());
    for (int i = 0; i < entries.GetSize(); ++i)
        list.GetLBText(i, entries[i]);
}

void ListEntries(const CListBox& list, CStringArray& entries)
{
    entries.SetSize(list.GetCount());
    for (int i = 0; i < entries.GetSize(); ++i)
        list.GetText(i, entries[i]);
}

} // namespace

void FitDroppedWidth(CComboBox& list)
{
    // A list draws an entry's text a pixel in from its left edge: as much again on the right.
    const int nTextMargins = 2;
    CStringArray entries;
    ComboEntries(list, entries);
    const int nWidest = WindowFontDC(list).Widest(entries);
    // Both side edges plus a vertical scroll bar. With edges of 2 and a bar of 17 this is 21, so a
    // widest entry of 150 asks for 150 + 2 + 21 = 173.
    const int nFrame = 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL);
    CRect box;
    list.GetWindowRect(&box);
    // The platform's combo box takes a width below the one it drops with as none at all: it
    // goes back to the box's width first.
    list.SetDroppedWidth(1);
    list.SetDroppedWidth(static_cast<UINT>(std::max(box.Width(), nWidest + nTextMargins + nFrame)));
}

int BoxWidthForNames(const CComboBox& box, const CStringArray& names)
{
    CRect window;
    box.GetWindowRect(&window);
    COMBOBOXINFO info = {};
    // GetComboBoxInfo fails unless the size is filled in. In that case the present width is
    // returned.
    info.cbSize = sizeof(info);
    if (!::GetComboBoxInfo(box.m_hWnd, &info))
        return window.Width();
    // The face draws the chosen entry inside its item rectangle less a pixel all round, the text
    // a pixel further in; one pixel more keeps the last letter off the clipping edge.
    const int nTextMargins = 4;
    // What the box needs beside the face, such as its border and button. A box 120 wide with a
    // face of 97 has 23 around it, so a name of 110 needs 110 + 4 + 23 = 137.
    const int nAroundFace = window.Width() - (info.rcItem.right - info.rcItem.left);
    return std::max(window.Width(), WindowFontDC(box).Widest(names) + nTextMargins + nAroundFace);
}

void FitColumns(CListBox& list, int nMinimum)
{
    // A list draws an entry's text a pixel in from its column's left edge.
    const int nTextLeft = 1;
    CStringArray entries;
    ListEntries(list, entries);
    const WindowFontDC dc(list);
    // The average character width is the gap to the next column: a widest entry of 80 and an
    // average of 6 give 1 + 80 + 6 = 87.
    list.SetColumnWidth(std::max(nMinimum, nTextLeft + dc.Widest(entries) + dc.AverageCharWidth()));
    list.Invalidate();
}

CString ReadText(const CWnd& wnd, int nMax)
{
    CString text;
    // The count passed to GetWindowText includes the terminating zero, hence nMax + 1. An empty or
    // failed read gives an empty string.
    const int nLength = wnd.GetWindowText(text.GetBuffer(nMax), nMax + 1);
    text.ReleaseBuffer(nLength > 0 ? nLength : 0);
    return text;
}

void ShowItems(CWnd& dialog, std::initializer_list<int> ids, BOOL bShow)
{
    for (int nID : ids) {
        // Ids that have no control in this dialog are skipped, so one list can serve dialogs that
        // differ.
        if (CWnd* pItem = dialog.GetDlgItem(nID))
            pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}

void EnableItems(CWnd& dialog, std::initializer_list<int> ids, BOOL bEnable)
{
    for (int nID : ids) {
        if (CWnd* pItem = dialog.GetDlgItem(nID))
            pItem->EnableWindow(bEnable);
    }
}

LRESULT SendToMainWnd(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain || !pMain->m_hWnd)
        return 0;
    // Returns only after the handler has finished, so lParam may point to the caller's data.
    return pMain->SendMessage(message, wParam, lParam);
}

CWnd* MainFrameActiveView()
{
    CWnd* pMain = AfxGetMainWnd();
    // The type check is what makes the cast below valid; a main window that is not a frame has no
    // view to offer.
    if (!pMain || !pMain->m_hWnd || !pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return nullptr;
    CView* pView = static_cast<CFrameWnd*>(pMain)->GetActiveView();
    if (pView)
        return pView;
    if (!pMain->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        return nullptr;
    CMDIChildWnd* pChild = static_cast<CMDIFrameWnd*>(pMain)->MDIGetActive();
    // The first pane need not be a view, for instance when the child window holds a splitter,
    // which is why the result is a plain CWnd.
    return pChild ? pChild->GetDlgItem(AFX_IDW_PANE_FIRST) : nullptr;
}

} // namespace barcontrols
