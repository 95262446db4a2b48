// The main window's clip-art picker: made hidden with the frame in the lower right corner of
// the screen, shown and hidden by its command.
#include "MainFrame.h"

#include "Vexlor6Res.h"

BOOL CMainFrame::CreateMapLibPicker()
{
    if (!m_wndMapLib.Create(m_wndMapLib.m_lpszTemplateName, this))
        return FALSE;
    CRect rect;
    m_wndMapLib.GetWindowRect(&rect);
    const int nRight = GetSystemMetrics(SM_CXSCREEN) - GetSystemMetrics(SM_CXSIZE);
    const int nBottom = GetSystemMetrics(SM_CYSCREEN) - 3 * GetSystemMetrics(SM_CYSIZE);
    m_wndMapLib.SetWindowPos(nullptr, nRight - rect.Width(), nBottom - rect.Height(), 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndMapLib.ShowWindow(SW_HIDE);
    return TRUE;
}

void CMainFrame::OnMapLib()
{
    if (m_wndMapLib.m_hWnd == nullptr)
        return;
    m_wndMapLib.ShowWindow(m_wndMapLib.IsWindowVisible() ? SW_HIDE : SW_SHOWNORMAL);
}

void CMainFrame::OnUpdateMapLib(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndMapLib.m_hWnd != nullptr);
    pCmdUI->SetCheck(m_wndMapLib.m_hWnd != nullptr && m_wndMapLib.IsWindowVisible());
}
