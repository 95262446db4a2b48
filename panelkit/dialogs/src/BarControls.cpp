#include "BarControls.h"

#include "TextGraphRes.h"

#include <classlib/DocView.h>
#include <classlib/Frame.h>
#include <classlib/WinApp.h>

#include <algorithm>

namespace barcontrols {

void PlaceInSlot(CToolBar& bar, int nIndex, CWnd& control, int nWidth)
{
    if (!control.m_hWnd)
        return;
    bar.SetButtonInfo(nIndex, static_cast<UINT>(control.GetDlgCtrlID()), TBBS_SEPARATOR, nWidth);
    CRect slot;
    bar.GetItemRect(nIndex, &slot);
    CRect own;
    control.GetWindowRect(&own);
    const int nTop = slot.top + (slot.Height() - own.Height()) / 2;
    control.SetWindowPos(nullptr, slot.left, nTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    control.ShowWindow(SW_SHOW);
}

void CreateBarFont(CFont& font, int nFallbackHeight)
{
    LOGFONTA logFont = {};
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
    while (hWnd && ::GetParent(hWnd) != hBar)
        hWnd = ::GetParent(hWnd);
    return hWnd ? ::GetDlgCtrlID(hWnd) : 0;
}

int Hundredths(double dValue)
{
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
    const int nFound = list.FindStringExact(-1, text);
    if (nFound >= 0)
        return nFound;
    const int nIndex = list.InsertString(0, text);
    list.SetItemData(nIndex, dwData);
    return nIndex;
}

void FitDroppedWidth(CComboBox& list)
{
    // A list draws an entry's text a pixel in from its left edge: as much again on the right.
    const int nTextMargins = 2;
    HDC hDC = ::GetDC(list.m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(list.SendMessage(WM_GETFONT)));
    int nWidest = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetLBText(i, text);
        SIZE extent = {};
        ::GetTextExtentPoint32A(hDC, text, text.GetLength(), &extent);
        nWidest = std::max(nWidest, static_cast<int>(extent.cx));
    }
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(list.m_hWnd, hDC);
    const int nFrame = 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL);
    CRect box;
    list.GetWindowRect(&box);
    // The platform's combo box takes a width below the one it drops with as none at all: it
    // goes back to the box's width first.
    list.SetDroppedWidth(1);
    list.SetDroppedWidth(static_cast<UINT>(std::max(box.Width(), nWidest + nTextMargins + nFrame)));
}

CString ReadText(const CWnd& wnd, int nMax)
{
    CString text;
    const int nLength = wnd.GetWindowText(text.GetBuffer(nMax), nMax + 1);
    text.ReleaseBuffer(nLength > 0 ? nLength : 0);
    return text;
}

void ShowItems(CWnd& dialog, std::initializer_list<int> ids, BOOL bShow)
{
    for (int nID : ids) {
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
    return pMain->SendMessage(message, wParam, lParam);
}

CWnd* MainFrameActiveView()
{
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain || !pMain->m_hWnd || !pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return nullptr;
    CView* pView = static_cast<CFrameWnd*>(pMain)->GetActiveView();
    if (pView)
        return pView;
    if (!pMain->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        return nullptr;
    CMDIChildWnd* pChild = static_cast<CMDIFrameWnd*>(pMain)->MDIGetActive();
    return pChild ? pChild->GetDlgItem(AFX_IDW_PANE_FIRST) : nullptr;
}

} // namespace barcontrols
