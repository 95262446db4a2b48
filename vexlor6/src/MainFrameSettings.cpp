// The main window's palette and the settings it keeps itself: which bars show, how the circle
// and arc tools take their points, and the automatic saving.
#include "MainFrame.h"

#include "DlgDrawingAids.h"
#include "DlgSettings.h"

#include "Vexlor6Res.h"

BOOL CMainFrame::CreatePalette()
{
    return m_wndPalette.Create(IDD_PALETTE, this);
}

// At the left edge of the screen, its top at half the screen's height, hidden until asked for.
void CMainFrame::PlacePalette()
{
    CRect rect;
    m_wndPalette.GetWindowRect(&rect);
    const int nTop = GetSystemMetrics(SM_CYSCREEN) / 2;
    m_wndPalette.SetWindowPos(nullptr, 0, nTop, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndPalette.ShowWindow(SW_HIDE);
}

void CMainFrame::OnPalette()
{
    if (m_wndPalette.m_hWnd == nullptr)
        return;
    m_wndPalette.ShowWindow(m_wndPalette.IsWindowVisible() ? SW_HIDE : SW_SHOWNORMAL);
}

void CMainFrame::OnUpdatePalette(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndPalette.m_hWnd != nullptr);
    pCmdUI->SetCheck(m_wndPalette.m_hWnd != nullptr && m_wndPalette.IsWindowVisible());
}

// The engraving bar is never shown from here: its check is not offered.
void CMainFrame::OnToolBarChoice()
{
    CControlBar* bars[BARCHECK_COUNT] = {&m_wndAlignBar,    &m_wndArrangeBar,  &m_wndFontBar,  &m_wndGraphBar,
                                         &m_wndEngraveBar,  &m_wndKnotEditBar, &m_wndStandardBar, &m_wndModeBar,
                                         &m_wndTableBar,    &m_wndZoomBar,     nullptr};
    CDlgToolBarSlct dialog(this);
    for (int i = 0; i < BARCHECK_COUNT; ++i) {
        const BOOL bVisible = bars[i] != nullptr ? bars[i]->m_hWnd != nullptr && bars[i]->IsWindowVisible()
                                                 : m_wndPalette.m_hWnd != nullptr && m_wndPalette.IsWindowVisible();
        dialog.m_bShow[i] = bVisible ? 1 : 0;
    }
    if (dialog.DoModal() != IDOK)
        return;
    for (int i = 0; i < BARCHECK_COUNT; ++i) {
        if (bars[i] != nullptr && bars[i]->m_hWnd != nullptr)
            ShowControlBar(bars[i], i != BARCHECK_ENGRAVE && dialog.m_bShow[i], FALSE);
    }
    if (m_wndPalette.m_hWnd != nullptr)
        m_wndPalette.ShowWindow(dialog.m_bShow[BARCHECK_PALETTE] ? SW_SHOWNORMAL : SW_HIDE);
    RecalcLayout();
}

void CMainFrame::OnCircleMode()
{
    CDlgCircleMode dialog(this);
    dialog.m_nCircleMode = m_nCircleMode;
    dialog.m_nArcMode = m_nArcMode;
    dialog.m_bNoRotate = m_nRotateStyle;
    if (dialog.DoModal() != IDOK)
        return;
    m_nCircleMode = dialog.m_nCircleMode;
    m_nArcMode = dialog.m_nArcMode;
    m_nRotateStyle = dialog.m_bNoRotate;
}

// The values reach the settings file when the main window goes.
void CMainFrame::OnAutoSave()
{
    CDlgAutoSave dialog(this);
    dialog.m_bAutoSave = m_bAutoSave;
    dialog.m_nMinutes = m_nAutoSaveMinutes;
    if (dialog.DoModal() != IDOK)
        return;
    m_bAutoSave = dialog.m_bAutoSave;
    m_nAutoSaveMinutes = dialog.m_nMinutes;
}
