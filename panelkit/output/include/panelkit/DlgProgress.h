#pragma once
// The window that long operations of the main program report to: up to three bars and Cancel.
// An operation sends it WM_PROGRESS_REPORT (wParam the bar 0 to 2, lParam the percent 0 to
// 100) and stops when the answer is 0, which it is once the user has pressed Cancel. Each report
// also lets the program handle one waiting message, so that the windows stay alive.
#include <panelkit/PanelkitApi.h>

#include <classlib/Dialog.h>

#define WM_PROGRESS_REPORT (WM_USER + 400)

const int PROGRESS_BARS = 3;

class PANELKIT_API CDlgProgress : public CDialog {
public:
    // Makes the window at once, hidden and without a parent; the caller centres and shows it,
    // and destroys it when the work is done.
    explicit CDlgProgress(CWnd* pParent = nullptr);

    // Sets the cancel flag; the window stays.
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nPercent[PROGRESS_BARS];
    int m_bCancel;
    // The running time since the window was made, as the last report left it.
    int m_nMinutes;
    int m_nSeconds;

protected:
    afx_msg LRESULT OnGetProgress(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void ShowRunningTime();
    void HandleOneWaitingMessage();

    DWORD m_dwStart;
};
