#pragma once
// The program object: a single-instance multi-document program. A second start hands its
// command line to the running one and ends; the idle time refreshes the floating bars and,
// once the user has paused, the design view.
#include <classlib/WinApp.h>

class CVexlor6App : public CWinApp {
public:
    CVexlor6App();

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    BOOL IsIdleMessage(MSG* pMsg) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The running instance's main window that carries the program's property, or null.
    static HWND FindRunningInstance(LPCSTR lpszName);
    // Hands the command line to the running instance; false when none was found.
    static BOOL HandOver(LPCSTR lpszName, LPCSTR lpszCommandLine);
    CString HandOverPath();

    // The pause, in milliseconds, that the idle threshold's passes stand for.
    DWORD IdleDelay() const;

    int m_nIdleThreshold;
    HANDLE m_hInstanceMutex;
    // When the idle phase began (tick count).
    DWORD m_dwIdleStart;

protected:
    afx_msg void OnAppAbout();
    afx_msg BOOL OnHelpFile(UINT nID);

    DECLARE_MESSAGE_MAP()
};

// The record of a hand-over between two starts of the program.
const ULONG_PTR HANDOVER_DATA_ID = 2024;

// The idle threshold counts passes of an idle loop without input. A pass stands for what one
// took here (a round trip to the wineserver, some 50 microseconds), so the shipped threshold of
// 1000 passes is a pause of 50 ms; the program waits that long instead of counting.
const DWORD IDLE_PASS_MICROSECONDS = 50;
