#include "PageNavBar.h"
#include "ShellMessages.h"

#include "Vexlor6Res.h"

namespace {

// Sent by the Enter key swallowed in the page field; no window acts on it.
const UINT MSG_ENTER_SWALLOWED = WM_USER + 1;
const UINT BUTTON_IDS[4] = {IDC_PAGE_FIRST, IDC_PAGE_PREV, IDC_PAGE_NEXT, IDC_PAGE_LAST};
const UINT BITMAP_IDS[4] = {IDB_PAGE_FIRST, IDB_PAGE_PREV, IDB_PAGE_NEXT, IDB_PAGE_LAST};

} // namespace

HHOOK CPageNavBar::s_hHook = nullptr;
HWND CPageNavBar::s_hBar = nullptr;

BEGIN_MESSAGE_MAP(CPageNavBar, CDialog)
    ON_BN_CLICKED(IDC_PAGE_FIRST, OnFirst)
    ON_BN_CLICKED(IDC_PAGE_PREV, OnPrev)
    ON_BN_CLICKED(IDC_PAGE_NEXT, OnNext)
    ON_BN_CLICKED(IDC_PAGE_LAST, OnLast)
    ON_EN_CHANGE(IDC_PAGE_NUMBER, OnPageChange)
    ON_EN_SETFOCUS(IDC_PAGE_NUMBER, OnPageFocus)
    ON_EN_KILLFOCUS(IDC_PAGE_NUMBER, OnPageFocus)
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CPageNavBar::CPageNavBar(CWnd* pParent)
    : CDialog(IDD_PAGENAVBAR, pParent), m_nPage(1), m_nPageCount(1), m_nShownPage(1), m_bQuiet(false)
{
    Create(IDD_PAGENAVBAR, pParent);
}

CPageNavBar::~CPageNavBar()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

// Every document window's bar draws the same four pictures: they are loaded once and kept for
// the life of the program.
HBITMAP CPageNavBar::ButtonBitmap(int nButton)
{
    static HBITMAP s_hBitmaps[4] = {};
    if (s_hBitmaps[nButton] == nullptr)
        s_hBitmaps[nButton] = static_cast<HBITMAP>(
            LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(BITMAP_IDS[nButton]), IMAGE_BITMAP, 0, 0, 0));
    return s_hBitmaps[nButton];
}

BOOL CPageNavBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    s_hBar = m_hWnd;
    s_hHook = SetWindowsHookExA(WH_MSGFILTER, &CPageNavBar::FilterProc, nullptr, GetCurrentThreadId());
    return TRUE;
}

void CPageNavBar::OnDestroy()
{
    CDialog::OnDestroy();
    if (s_hHook != nullptr)
        UnhookWindowsHookEx(s_hHook);
    s_hHook = nullptr;
    s_hBar = nullptr;
}

int CPageNavBar::Width()
{
    CRect rect;
    GetWindowRect(&rect);
    return rect.Width();
}

void CPageNavBar::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PAGE_NUMBER, m_nPage);
    DDV_MinMaxUInt(pDX, m_nPage, 1, static_cast<UINT>(m_nPageCount < 1 ? 1 : m_nPageCount));
}

// Setting the field sends a change notice like typing does; the bar's own changes are not
// input, or each shown number would notify again and again from within itself.
void CPageNavBar::ShowNumber()
{
    const bool bWasQuiet = m_bQuiet;
    m_bQuiet = true;
    UpdateData(FALSE);
    m_bQuiet = bWasQuiet;
}

void CPageNavBar::Notify()
{
    ShowNumber();
    m_nShownPage = m_nPage;
    GetDlgItem(IDC_PAGE_FIRST)->EnableWindow(m_nPage != 1);
    GetDlgItem(IDC_PAGE_PREV)->EnableWindow(m_nPage != 1);
    GetDlgItem(IDC_PAGE_NEXT)->EnableWindow(TRUE);
    GetDlgItem(IDC_PAGE_LAST)->EnableWindow(TRUE);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(CM_PAGECHOSEN, 0, static_cast<LPARAM>(m_nPage) - 1);
}

void CPageNavBar::OnFirst()
{
    m_nPage = 1;
    Notify();
}

void CPageNavBar::OnPrev()
{
    if (m_nPage > 1)
        --m_nPage;
    Notify();
}

// ">" goes past the last page: the page it reaches counts, or the number it shows would fail
// its own range check.
void CPageNavBar::OnNext()
{
    ++m_nPage;
    if (static_cast<int>(m_nPage) > m_nPageCount)
        m_nPageCount = static_cast<int>(m_nPage);
    Notify();
}

void CPageNavBar::OnLast()
{
    m_nPage = static_cast<UINT>(m_nPageCount < 1 ? 1 : m_nPageCount);
    Notify();
}

// A refused number takes the focus back to the field and is put back in it; the changes and
// focus moves that makes are part of this check, not new input, or one wrong number would show
// the range message twice.
void CPageNavBar::OnPageChange()
{
    if (m_bQuiet || GetDlgItem(IDC_PAGE_NUMBER)->GetWindowTextLength() == 0)
        return;
    m_bQuiet = true;
    const BOOL bTaken = UpdateData(TRUE);
    if (!bTaken) {
        m_nPage = m_nShownPage;
        UpdateData(FALSE);
    }
    m_bQuiet = false;
    if (bTaken)
        Notify();
}

void CPageNavBar::OnPageFocus()
{
    if (!m_bQuiet)
        ShowNumber();
}

void CPageNavBar::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    for (int i = 0; i < 4; ++i) {
        HBITMAP hBitmap = BUTTON_IDS[i] == static_cast<UINT>(nIDCtl) ? ButtonBitmap(i) : nullptr;
        if (hBitmap == nullptr)
            continue;
        const RECT& r = lpDrawItemStruct->rcItem;
        DrawFrameControl(lpDrawItemStruct->hDC, const_cast<RECT*>(&r), DFC_BUTTON,
                         DFCS_BUTTONPUSH | ((lpDrawItemStruct->itemState & ODS_SELECTED) ? DFCS_PUSHED : 0));
        HDC hMem = CreateCompatibleDC(lpDrawItemStruct->hDC);
        HGDIOBJ hOld = SelectObject(hMem, hBitmap);
        BITMAP info = {};
        GetObjectA(hBitmap, sizeof(info), &info);
        const DWORD rop = (lpDrawItemStruct->itemState & ODS_DISABLED) ? MERGEPAINT : SRCCOPY;
        StretchBlt(lpDrawItemStruct->hDC, r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2, hMem, 0,
                   0, info.bmWidth, info.bmHeight, rop);
        SelectObject(hMem, hOld);
        DeleteDC(hMem);
    }
}

// Enter in the page field would close the bar or press a button: it is taken away.
LRESULT CALLBACK CPageNavBar::FilterProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode < 0)
        return CallNextHookEx(s_hHook, nCode, wParam, lParam);
    if (nCode != MSGF_DIALOGBOX)
        return 0;
    const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
    HWND hParent = ::GetParent(pMsg->hwnd);
    HWND hGrand = hParent != nullptr ? ::GetParent(hParent) : nullptr;
    if (hParent != s_hBar && hGrand != s_hBar)
        return 0;
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_RETURN)
        return 0;
    if (hParent != nullptr)
        ::SendMessageA(hParent, MSG_ENTER_SWALLOWED, reinterpret_cast<WPARAM>(pMsg->hwnd), 0);
    if (hGrand != nullptr)
        ::SendMessageA(hGrand, MSG_ENTER_SWALLOWED, reinterpret_cast<WPARAM>(pMsg->hwnd), 0);
    return 1;
}
