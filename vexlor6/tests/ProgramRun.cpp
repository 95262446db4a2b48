/*
 * Starts the main program as a separate process for the tests and drives it from outside through
 * window messages, then reads and writes its documents in the test's own process. A Program
 * prepares the settings, starts the process, and finds windows by polling a desktop with a
 * WindowTest until one passes or time runs out. WaitForMainWindow must succeed before Close or
 * Settle, which address the window it remembers. Its handle also feeds ActiveView, whose view
 * takes the mouse helpers' messages. ReadDocument and WriteDocument bypass the process and go
 * through CVexlor6Doc's own Serialize.
 */
#include "ProgramRun.h"

#include <classlib/Archive.h>
#include <classlib/File.h>
#include <classlib/WinApp.h>
#include <itempool/GraphSet.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace programrun {

namespace {

const char* const INSTANCE_PROPERTY = "Vexlor6";
const char* const WELCOME_CAPTION = "欢迎使用朗岱刻绘";
const DWORD POLL_MS = 50;

// A window of a process that a test waits for, by what makes it that window.
struct FindRequest {
    DWORD nProcess;
    WindowTest accept;
    HWND hFound;
};

// Returning FALSE stops the enumeration at the first match. The enumerating call then returns
// FALSE too, so success is read from hFound and not from that result.
BOOL CALLBACK FindWindowOfProcess(HWND hWnd, LPARAM lParam)
{
    auto* pRequest = reinterpret_cast<FindRequest*>(lParam);
    DWORD nProcess = 0;
    GetWindowThreadProcessId(hWnd, &nProcess);
    if ((pRequest->nProcess != 0 && nProcess != pRequest->nProcess) || !pRequest->accept(hWnd))
        return TRUE;
    pRequest->hFound = hWnd;
    return FALSE;
}

void FindOnce(FindRequest& request, const char* pszDesktop)
{
    if (pszDesktop == nullptr) {
        EnumWindows(FindWindowOfProcess, reinterpret_cast<LPARAM>(&request));
        return;
    }
    // The desktop is opened anew for each look. While it cannot be opened, the request stays
    // unfilled and the caller's next poll tries again.
    HDESK hDesktop = OpenDesktopA(pszDesktop, 0, FALSE, DESKTOP_ENUMERATE | DESKTOP_READOBJECTS);
    if (hDesktop == nullptr)
        return;
    EnumDesktopWindows(hDesktop, FindWindowOfProcess, reinterpret_cast<LPARAM>(&request));
    CloseDesktop(hDesktop);
}

// Wine makes a desktop of this name a virtual desktop of the size its registry entry gives.
void SetDesktopSize(const std::string& desktop, SIZE size)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ldx%ld", static_cast<long>(size.cx), static_cast<long>(size.cy));
    // The size of a REG_SZ value counts the terminating zero: 1024 by 768 gives "1024x768", stored
    // as 9 bytes.
    RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Wine\\Explorer\\Desktops", desktop.c_str(), REG_SZ, text,
                    static_cast<DWORD>(strlen(text) + 1));
}

} // namespace

bool IsShown(HWND hWnd)
{
    return (GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool IsMainWindow(HWND hWnd)
{
    return GetPropA(hWnd, INSTANCE_PROPERTY) != nullptr;
}

bool IsOpenDialog(HWND hWnd)
{
    char name[16] = {};
    GetClassNameA(hWnd, name, sizeof(name));
    return IsShown(hWnd) && std::string(name) == "#32770";
}

bool IsWelcome(HWND hWnd)
{
    // The title comes back in the ANSI code page and is compared byte for byte, so the caption
    // literal must be in that same encoding.
    char title[64] = {};
    GetWindowTextA(hWnd, title, sizeof(title));
    return IsShown(hWnd) && std::string(title) == WELCOME_CAPTION;
}

HWND WaitForWindow(DWORD nProcess, WindowTest accept, const char* pszDesktop, DWORD nLimitMs)
{
    FindRequest request = {nProcess, accept, nullptr};
    const DWORD nStart = GetTickCount();
    for (;;) {
        FindOnce(request, pszDesktop);
        // The look comes before the time check, so a limit of 0 still searches once. The unsigned
        // difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        if (request.hFound != nullptr || GetTickCount() - nStart >= nLimitMs)
            return request.hFound;
        Sleep(POLL_MS);
    }
}

bool WaitForWindowGone(HWND hWnd, DWORD nLimitMs)
{
    const DWORD nStart = GetTickCount();
    while (IsWindow(hWnd) && IsShown(hWnd)) {
        if (GetTickCount() - nStart >= nLimitMs)
            return false;
        Sleep(POLL_MS);
    }
    return true;
}

const testkit::Installation& SharedInstallation()
{
    static const testkit::Installation s_installation;
    return s_installation;
}

Program::Program(const testkit::Installation& installation, const std::string& arguments, const char* pszDesktop,
                 SIZE desktopSize, int nBackupMinutes)
    : m_desktop(pszDesktop != nullptr ? pszDesktop : "")
{
    // A constructor cannot use the ASSERT macros, so the failure is recorded and m_bStarted stays
    // false. WaitFor then returns null at once and the destructor does nothing.
    if (!installation.Ready()) {
        ADD_FAILURE() << "no fresh installation to run in " << installation.Folder();
        return;
    }
    const std::string settings = installation.Path(SETTINGS_FILE);
    const std::string program = installation.Path(PROGRAM_FILE);
    // No start face: the splash file named does not exist.
    WritePrivateProfileStringA("FACE", "DIALOG", "1", settings.c_str());
    WritePrivateProfileStringA("FACE", "NAME", "", settings.c_str());
    // Both backup keys are written on every start, also for 0, because runs can share an
    // installation and would otherwise inherit the interval of an earlier one.
    WritePrivateProfileStringA("AUTOSAVE", "SAVESTATUS", nBackupMinutes > 0 ? "1" : "0", settings.c_str());
    WritePrivateProfileStringA("AUTOSAVE", "TIMESPAN", std::to_string(nBackupMinutes).c_str(), settings.c_str());
    // The program's name fills the first place of the command line, where a process expects it.
    // Paths with spaces must already be quoted in the arguments.
    std::string commandLine = std::string("Vexlor6.exe ") + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!m_desktop.empty()) {
        // The size has to be in the registry before the process starts, since the desktop may be
        // created by that start.
        SetDesktopSize(m_desktop, desktopSize);
        startup.lpDesktop = &m_desktop[0];
    }
    m_bStarted = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &startup, &m_Process) != FALSE;
}

Program::Program(const std::string& arguments, const char* pszDesktop, SIZE desktopSize, int nBackupMinutes)
    : Program(SharedInstallation(), arguments, pszDesktop, desktopSize, nBackupMinutes)
{
}

Program::~Program()
{
    if (!m_bStarted)
        return;
    if (WaitForSingleObject(m_Process.hProcess, 0) == WAIT_TIMEOUT) {
        // Posted, not sent, so a program that hangs cannot block the test: it gets ten seconds to
        // end before it is terminated.
        PostMessageA(m_hMain, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(m_Process.hProcess, 10000) == WAIT_TIMEOUT)
            TerminateProcess(m_Process.hProcess, 1);
    }
    CloseHandle(m_Process.hThread);
    CloseHandle(m_Process.hProcess);
}

HWND Program::WaitFor(WindowTest accept, DWORD nLimitMs)
{
    if (!m_bStarted)
        return nullptr;
    // The constructor stores a null desktop as an empty string; here it becomes null again,
    // meaning the caller's desktop.
    return WaitForWindow(m_Process.dwProcessId, accept, m_desktop.empty() ? nullptr : m_desktop.c_str(), nLimitMs);
}

HWND Program::WaitForMainWindow()
{
    // Only a window that was found is remembered; after a timeout the next call searches again.
    if (m_hMain == nullptr)
        m_hMain = WaitFor(IsMainWindow);
    // The window can exist before the program reaches its message loop, so its first idle moment
    // is awaited as well.
    if (m_bStarted)
        WaitForInputIdle(m_Process.hProcess, START_LIMIT_MS);
    return m_hMain;
}

DWORD Program::WaitForExit(DWORD nMilliseconds)
{
    // A timeout is no failure here: it falls through, and GetExitCodeProcess reports STILL_ACTIVE
    // for a process still running.
    if (WaitForSingleObject(m_Process.hProcess, nMilliseconds) == WAIT_FAILED) {
        // The error is fetched first, because building the failure message may change it.
        const DWORD nError = GetLastError();
        ADD_FAILURE() << "the program's process cannot be waited on: error " << nError;
        return STILL_ACTIVE;
    }
    DWORD nCode = STILL_ACTIVE;
    if (!GetExitCodeProcess(m_Process.hProcess, &nCode)) {
        const DWORD nError = GetLastError();
        ADD_FAILURE() << "the program's exit code cannot be read: error " << nError;
    }
    return nCode;
}

void Program::Close()
{
    PostMessageA(m_hMain, WM_CLOSE, 0, 0);
}

void Program::Kill()
{
    TerminateProcess(m_Process.hProcess, 9);
    // TerminateProcess only starts the ending, so the wait keeps the caller from going on while
    // the process still exists.
    WaitForSingleObject(m_Process.hProcess, START_LIMIT_MS);
}

HWND Program::WaitForWelcome()
{
    return WaitFor(IsWelcome);
}

bool Program::AcceptWelcome()
{
    HWND hWelcome = WaitForWelcome();
    if (hWelcome == nullptr)
        return false;
    SendMessageA(GetDlgItem(hWelcome, IDOK), BM_CLICK, 0, 0);
    return WaitForWindowGone(hWelcome);
}

void Program::Settle()
{
    DWORD_PTR nResult = 0;
    // WM_NULL does nothing, but its answer comes only when the window's thread takes it. Messages
    // that were posted may still be queued afterwards.
    SendMessageTimeoutA(m_hMain, WM_NULL, 0, 0, SMTO_NORMAL, START_LIMIT_MS, &nResult);
}

HWND MdiClient(HWND hMain)
{
    return FindWindowExA(hMain, nullptr, "MDIClient", nullptr);
}

HWND ActiveView(HWND hMain)
{
    HWND hChild = reinterpret_cast<HWND>(SendMessageA(MdiClient(hMain), WM_MDIGETACTIVE, 0, 0));
    return hChild != nullptr ? GetDlgItem(hChild, AFX_IDW_PANE_FIRST) : nullptr;
}

std::vector<std::string> DocumentWindowTitles(HWND hMain)
{
    std::vector<std::string> titles;
    HWND hClient = MdiClient(hMain);
    // The children come in Z order, topmost first, not in the order they were opened.
    for (HWND hChild = GetWindow(hClient, GW_CHILD); hChild != nullptr; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        char title[256] = {};
        GetWindowTextA(hChild, title, sizeof(title));
        titles.push_back(title);
    }
    return titles;
}

void ClickAt(HWND hView, POINT at)
{
    SendMessageA(hView, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    SendMessageA(hView, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(hView, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void Drag(HWND hView, POINT from, POINT to)
{
    SendMessageA(hView, WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
    SendMessageA(hView, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    // A halfway move makes the drag arrive in two steps with the button held: from (150,120) to
    // (320,260) it passes (235,190).
    SendMessageA(hView, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    SendMessageA(hView, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    SendMessageA(hView, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

bool ReadDocument(const std::string& path, CVexlor6Doc& doc)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return false;
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
    ar.Close();
    return true;
}

std::vector<CDRect> RectsInFile(const std::string& path)
{
    CVexlor6Doc doc;
    std::vector<CDRect> rects;
    // An unreadable file gives the same empty list as an empty document; callers that must tell
    // them apart check for the file first.
    if (!ReadDocument(path, doc))
        return rects;
    CWordArray ids;
    doc.m_ItemPool.GetAllEleID(ids, 0);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        rects.push_back(doc.m_ItemPool.GetEleRectOut(ids[i]));
    return rects;
}

void WriteDocument(const std::string& path, const std::vector<CDRect>& rectangles, double dPageWidth,
                   double dPageHeight)
{
    CVexlor6Doc doc;
    doc.SetInitMaybeCenter();
    if (dPageWidth > 0.0)
        doc.ChangePageSize(dPageHeight, dPageWidth);
    tagELEATTRIBUTE attribute = {};
    for (const CDRect& rect : rectangles) {
        CDPoint a(rect.left, rect.top), b(rect.right, rect.bottom);
        const int nIndex = doc.m_ItemPool.GetGraphSet()->AddRectangle(0, a, b, 0.0, &attribute);
        // The graph set returns the new shape's index, and the pool makes the element from that
        // index together with the set's own.
        doc.m_ItemPool.AddAnEle(doc.m_ItemPool.GetGraphSetIndex(), nIndex, 0);
    }
    CFile file;
    // On failure this leaves only WriteDocument; the calling test runs on.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    // Closing the archive writes out what it still buffers, so it must come before the file
    // closes.
    ar.Close();
}

void WriteEmptyDocument(const std::string& path)
{
    WriteDocument(path, {});
}

} // namespace programrun
