#include "Vexlor6App.h"
#include "ShellSettings.h"
#include "TwainAcquire.h"

#include "AboutDlg.h"
#include "ChildFrame.h"
#include "MainFrame.h"
#include "Vexlor6Doc.h"
#include "Vexlor6View.h"

#include "Vexlor6Res.h"

#include <classlib/DocView.h>
#include <itempool/SettingsFile.h>
#include <panelkit/ViewMessages.h>

#include <htmlhelp.h>

#include <cstdio>

namespace {

// The help viewer is found when help is first asked for: a machine without it still runs.
typedef HWND(WINAPI* HtmlHelpProc)(HWND, LPCSTR, UINT, DWORD_PTR);

HWND ShowHelpFile(LPCSTR lpszPath)
{
    static HtmlHelpProc s_pHtmlHelp = nullptr;
    if (s_pHtmlHelp == nullptr) {
        HMODULE hModule = LoadLibraryA("hhctrl.ocx");
        if (hModule != nullptr)
            s_pHtmlHelp = reinterpret_cast<HtmlHelpProc>(reinterpret_cast<void*>(GetProcAddress(hModule, "HtmlHelpA")));
    }
    return s_pHtmlHelp != nullptr ? s_pHtmlHelp(nullptr, lpszPath, HH_DISPLAY_TOPIC, 0) : nullptr;
}

void WriteDialogShow(int bCommandLine)
{
    WriteSettingText("FACE", "DIALOGSHOW", bCommandLine ? "1\r\n" : "0\r\n");
}

// Floating tool bars, the palette and modeless dialogs update their buttons' states.
void UpdateOwnedWindows(CWnd* pMainWnd)
{
    HWND hMain = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
    if (hMain == nullptr)
        return;
    for (HWND hWnd = GetWindow(hMain, GW_HWNDFIRST); hWnd != nullptr; hWnd = GetWindow(hWnd, GW_HWNDNEXT)) {
        if (GetParent(hWnd) == hMain || GetWindow(hWnd, GW_OWNER) == hMain)
            SendMessageA(hWnd, WM_IDLEUPDATECMDUI, 1, 0);
    }
}

// Sleeps until a message comes or the time is up, whichever is first: one wait, where counting
// idle passes would ask the queue (under Wine, the wineserver) over and over.
void WaitForMessage(DWORD dwMilliseconds)
{
    MsgWaitForMultipleObjectsEx(0, nullptr, dwMilliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

} // namespace

BEGIN_MESSAGE_MAP(CVexlor6App, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND_EX(ID_HELP_CONTENTS, OnHelpFile)
    ON_COMMAND_EX(ID_HELP_ENGRAVE, OnHelpFile)
END_MESSAGE_MAP()

CVexlor6App::CVexlor6App() : m_nIdleThreshold(0), m_hInstanceMutex(nullptr), m_dwIdleStart(0)
{
    CString section("OPTION");
    CString key("IDLETIME");
    m_nIdleThreshold = GetINIValue(section, key);
}

HWND CVexlor6App::FindRunningInstance(LPCSTR lpszName)
{
    for (HWND hWnd = GetWindow(GetDesktopWindow(), GW_CHILD); hWnd != nullptr; hWnd = GetWindow(hWnd, GW_HWNDNEXT)) {
        if (GetPropA(hWnd, lpszName) != nullptr)
            return hWnd;
    }
    return nullptr;
}

BOOL CVexlor6App::HandOver(LPCSTR lpszName, LPCSTR lpszCommandLine)
{
    HWND hRunning = FindRunningInstance(lpszName);
    if (hRunning == nullptr)
        return FALSE;
    if (IsIconic(hRunning))
        ShowWindow(hRunning, SW_RESTORE);
    SetForegroundWindow(hRunning);
    COPYDATASTRUCT data = {};
    data.dwData = HANDOVER_DATA_ID;
    data.cbData = static_cast<DWORD>(lstrlenA(lpszCommandLine));
    data.lpData = const_cast<LPSTR>(lpszCommandLine);
    // The receiver takes a hand-over only from a window of its own user: this start lends it
    // one for the call.
    HWND hSender = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SendMessageA(hRunning, WM_COPYDATA, reinterpret_cast<WPARAM>(hSender), reinterpret_cast<LPARAM>(&data));
    if (hSender != nullptr)
        DestroyWindow(hSender);
    return TRUE;
}

// The running instance may have another current folder and takes no flags: it is given the
// full path of the document named on this command line, or nothing.
CString CVexlor6App::HandOverPath()
{
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (info.m_strFileName.IsEmpty())
        return CString();
    char full[MAX_PATH * 4] = {};
    const DWORD nLength = GetFullPathNameA(info.m_strFileName, sizeof(full), full, nullptr);
    return nLength > 0 && nLength < sizeof(full) ? CString(full) : info.m_strFileName;
}

BOOL CVexlor6App::InitInstance()
{
    const char* pszCommandLine = m_lpCmdLine != nullptr ? m_lpCmdLine : "";
    WriteDialogShow(*pszCommandLine != '\0');

    m_hInstanceMutex = CreateMutexA(nullptr, TRUE, m_pszExeName);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        HandOver(m_pszExeName, HandOverPath());
        return FALSE;
    }

    SetRegistryKey("DORVAN SOFTWARE");
    LoadStdProfileSettings(4);

    AddDocTemplate(new CMultiDocTemplate(IDR_VEXLORTYPE, RUNTIME_CLASS(CVexlor6Doc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CVexlor6View)));
    RegisterShellFileTypes(TRUE);

    auto* pMainFrame = new CMainFrame;
    // A frame whose window was made deletes itself when the window goes, also when its
    // creation failed half-way.
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME))
        return FALSE;
    m_pMainWnd = pMainFrame;
    pMainFrame->SetProp(m_pszExeName, reinterpret_cast<HANDLE>(1));
    pMainFrame->DragAcceptFiles(TRUE);

    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!ProcessShellCommand(info))
        return FALSE;
    pMainFrame->ShowWindow(SW_SHOWMAXIMIZED);
    pMainFrame->UpdateWindow();
    return TRUE;
}

int CVexlor6App::ExitInstance()
{
    if (m_hInstanceMutex != nullptr) {
        ReleaseMutex(m_hInstanceMutex);
        CloseHandle(m_hInstanceMutex);
        m_hInstanceMutex = nullptr;
    }
    return CWinApp::ExitInstance();
}

DWORD CVexlor6App::IdleDelay() const
{
    if (m_nIdleThreshold <= 0)
        return 0;
    return static_cast<DWORD>((static_cast<ULONGLONG>(m_nIdleThreshold) * IDLE_PASS_MICROSECONDS + 999) / 1000);
}

BOOL CVexlor6App::OnIdle(LONG lCount)
{
    const BOOL bMore = CWinApp::OnIdle(lCount);
    if (lCount == 0) {
        m_dwIdleStart = GetTickCount();
        UpdateOwnedWindows(m_pMainWnd);
        return bMore;
    }
    const DWORD dwIdle = GetTickCount() - m_dwIdleStart;
    if (dwIdle < IdleDelay()) {
        WaitForMessage(IdleDelay() - dwIdle);
        return TRUE;
    }
    if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr)
        return CWinApp::OnIdle(lCount);
    m_pMainWnd->SendMessage(VM_REFRESH, 0, 0);
    return bMore;
}

// The program's own timers (the backup minute, scrolling during a drag, the 3D view's turn) are
// not the user's doing: the bars' update and the deferred refresh follow the user's input only,
// so an idle program stays asleep between its timers.
BOOL CVexlor6App::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_TIMER)
        return FALSE;
    return CWinApp::IsIdleMessage(pMsg);
}

// An open scanner source sees every message first: its own window's and the source manager's.
BOOL CVexlor6App::PreTranslateMessage(MSG* pMsg)
{
    if (IsTwainSourceOpen() && m_pMainWnd != nullptr && ProcessTwainMessage(pMsg, m_pMainWnd->m_hWnd))
        return TRUE;
    return CWinApp::PreTranslateMessage(pMsg);
}

void CVexlor6App::OnAppAbout()
{
    CAboutDlg about;
    if (about.DoModal() != IDOK)
        return;
    WriteSettingValue("FACE", "DIALOG", about.m_nNoShow ? 1 : 0);
}

BOOL CVexlor6App::OnHelpFile(UINT nID)
{
    CString path;
    GetHelpFileName(path, nID == ID_HELP_ENGRAVE ? 3 : 1);
    ShowHelpFile(path);
    return TRUE;
}
