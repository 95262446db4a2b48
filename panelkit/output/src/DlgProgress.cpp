/*
 * Shows a progress window for long work, with a percentage per bar, the running time and a way to
 * cancel. The work sends WM_PROGRESS_REPORT with a bar index and a percentage; the handler stores
 * the value, marks the bar for repainting, updates the time and lets one waiting message through.
 * That message may be the repaint, drawn from the stored percentages, or a click on Cancel, which
 * sets a flag. The answer to the report carries that flag back: 1 to go on, 0 to stop.
 */
#include <panelkit/DlgProgress.h>

#include "GraveOutDrawing.h"
#include "PanelkitRes.h"

#include <classlib/Gdi.h>

namespace dlgprogress {

const COLORREF BAR_COLORS[PROGRESS_BARS] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
const int SECONDS_PER_MINUTE = 60;

} // namespace dlgprogress

BEGIN_MESSAGE_MAP(CDlgProgress, CDialog)
    ON_MESSAGE(WM_PROGRESS_REPORT, OnGetProgress)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgProgress::CDlgProgress(CWnd* pParent)
    : CDialog(IDD_PROGRESS, pParent), m_nPercent(), m_bCancel(0), m_nMinutes(0), m_nSeconds(0),
      m_dwStart(GetTickCount())
{
    // The window exists as soon as the object does. The percentages are already zero by then, so a
    // bar can be painted before the first report.
    Create(IDD_PROGRESS, nullptr);
}

void CDlgProgress::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PROGRESS_MINUTES, m_nMinutes);
    DDX_Text(pDX, IDC_PROGRESS_SECONDS, m_nSeconds);
    DDV_MinMaxInt(pDX, m_nSeconds, 0, dlgprogress::SECONDS_PER_MINUTE);
}

void CDlgProgress::OnCancel()
{
    // The window stays open; the work learns of the request from the answer to a report.
    m_bCancel = 1;
}

LRESULT CDlgProgress::OnGetProgress(WPARAM wParam, LPARAM lParam)
{
    const LRESULT nAnswer = m_bCancel ? 0 : 1;
    // wParam is unsigned, so a negative index arrives as a huge number and is refused by the same
    // test.
    if (wParam >= static_cast<WPARAM>(PROGRESS_BARS) || lParam < 0 || lParam > 100)
        return nAnswer;
    m_nPercent[wParam] = static_cast<int>(lParam);
    GetDlgItem(IDC_PROGRESS_BAR0 + static_cast<int>(wParam))->Invalidate(TRUE);
    ShowRunningTime();
    HandleOneWaitingMessage();
    // The flag is read again because the message just handled may have been the click on Cancel.
    return m_bCancel ? 0 : 1;
}

void CDlgProgress::ShowRunningTime()
{
    // Unsigned subtraction stays right when the tick counter wraps past zero. 125400 ms give 125
    // s, shown as 2 and 5.
    const DWORD dwSeconds = (GetTickCount() - m_dwStart) / 1000;
    m_nMinutes = static_cast<int>(dwSeconds / dlgprogress::SECONDS_PER_MINUTE);
    m_nSeconds = static_cast<int>(dwSeconds % dlgprogress::SECONDS_PER_MINUTE);
    ::SetDlgItemInt(m_hWnd, IDC_PROGRESS_MINUTES, static_cast<UINT>(m_nMinutes), FALSE);
    ::SetDlgItemInt(m_hWnd, IDC_PROGRESS_SECONDS, static_cast<UINT>(m_nSeconds), FALSE);
}

// Takes one message that waits, never waits for one: a window not shown yet gets no paint
// message, and the work must not stop for it. A quit message goes back for the program's loop.
void CDlgProgress::HandleOneWaitingMessage()
{
    MSG msg;
    // No window filter: messages for other windows of this thread are taken too, so their handlers
    // can run inside a report.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return;
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

void CDlgProgress::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nBar = nIDCtl - IDC_PROGRESS_BAR0;
    if (nBar < 0 || nBar >= PROGRESS_BARS)
        return;
    graveoutdrawing::ItemDC dc(lpDrawItemStruct);
    const RECT& rect = lpDrawItemStruct->rcItem;
    HGDIOBJ hOldPen = dc.SelectStockObject(BLACK_PEN);
    HGDIOBJ hOldBrush = dc.SelectStockObject(WHITE_BRUSH);
    dc.Rectangle(&rect);
    // Multiplies before dividing, as 33 / 100 alone would be 0 in integers: 150 pixels at 33% give
    // 49.
    const int nWidth = (rect.right - rect.left) * m_nPercent[nBar] / 100;
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
    const RECT done = {rect.left + 1, rect.top + 1, rect.left + 1 + nWidth, rect.bottom - 1};
    dc.FillSolidRect(&done, dlgprogress::BAR_COLORS[nBar]);
    CString text;
    text.Format("%d%%", m_nPercent[nBar]);
    RECT box = rect;
    // The number is drawn last and without a background, so the bar's colour shows around it.
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
