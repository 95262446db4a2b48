/*
 * Draws a font sample in a small popup beside a dropped font list. SetNewFontStyle stores the face
 * and group and draws at once, and OnPaint repeats the drawing from the same stored values. The
 * combo box drives this from OnCtlColor: when its list asks for colours, the selected name goes to
 * the popup, which is then placed beside the list. Without a created popup the name only reaches
 * the main frame's message text.
 */
#include <panelkit/FontSample.h>

#include "BarControls.h"
#include "FontSampleDraw.h"

#include <classlib/Frame.h>
#include <classlib/WinApp.h>

#include <algorithm>

namespace {

const int SAMPLE_WIDTH = 160;
const int SAMPLE_HEIGHT = 40;
const COLORREF FONT_LIST_TEXT = RGB(255, 0, 0);

} // namespace

BEGIN_MESSAGE_MAP(CShowFontStyleWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CShowFontStyleWnd::CShowFontStyleWnd() : m_nGroupKind(0), m_nGroupIndex(0) {}

BOOL CShowFontStyleWnd::OwnCreate(CWnd* pOwner)
{
    LPCSTR lpszClass = AfxRegisterWndClass(CS_SAVEBITS | CS_OWNDC);
    return CreateEx(0, lpszClass, nullptr, WS_POPUP | WS_BORDER | WS_DISABLED, 0, 0, SAMPLE_WIDTH, SAMPLE_HEIGHT,
                    pOwner ? pOwner->m_hWnd : nullptr, nullptr);
}

void CShowFontStyleWnd::SetNewFontStyle(const CString& strFontName, int nGroupKind, int nGroupIndex)
{
    m_strFontName = strFontName;
    m_nGroupKind = nGroupKind;
    m_nGroupIndex = nGroupIndex;
    DrawNow();
}

// Keeps the group kind and index of the last three-argument call, so that call has to come first
// whenever the list changes group.
void CShowFontStyleWnd::SetNewFontStyle(const CString& strFontName)
{
    m_strFontName = strFontName;
    DrawNow();
}

void CShowFontStyleWnd::MoveWindow(int x, int y)
{
    // SWP_NOACTIVATE leaves the activation where it is while the list is open, and SWP_SHOWWINDOW
    // makes placing the popup also what shows it.
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CShowFontStyleWnd::ShowBesideList(const CRect& box)
{
    MoveWindow(box.right + 1, box.bottom);
}

void CShowFontStyleWnd::DrawFontSample(CDC* pDC, const CRect& rect)
{
    const fontsample::SampleLook look = {true, true};
    fontsample::DrawSample(pDC, rect, m_strFontName, m_nGroupKind, m_nGroupIndex, look);
}

void CShowFontStyleWnd::DrawNow()
{
    // Before OwnCreate the values are only stored, for a later OnPaint.
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawFontSample(&dc, client);
}

void CShowFontStyleWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawFontSample(&dc, client);
}

IMPLEMENT_DYNCREATE(CFontListCmbBox, CComboBox)

BEGIN_MESSAGE_MAP(CFontListCmbBox, CComboBox)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CFontListCmbBox::CFontListCmbBox() : m_pFontStyleWnd(nullptr) {}

CRect CFontListCmbBox::DroppedBox() const
{
    CRect box;
    GetWindowRect(&box);
    // The dropped list can be wider than its box: 112 against 180 puts the right edge at left +
    // 180.
    box.right = box.left + std::max(box.Width(), GetDroppedWidth());
    return box;
}

HBRUSH CFontListCmbBox::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = CComboBox::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetTextColor(FONT_LIST_TEXT);
    const int nSel = GetCurSel();
    if (nCtlColor != CTLCOLOR_LISTBOX || nSel < 0)
        return brush;
    CString name;
    GetLBText(nSel, name);
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        static_cast<CFrameWnd*>(pMain)->SetMessageText(name);
    if (!m_pFontStyleWnd || !m_pFontStyleWnd->m_hWnd)
        return brush;
    if (nSel != GetCount() - 1)
        m_pFontStyleWnd->SetNewFontStyle(name);
    m_pFontStyleWnd->ShowBesideList(DroppedBox());
    return brush;
}
