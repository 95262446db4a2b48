#pragma once
// The main program run as a process, as a user starts it: its windows waited for and found by
// what makes them those windows, closed as a user closes them, killed as a crash kills them.
// A run may be given a desktop of its own: Wine shows such a desktop as one X window that draws
// every window on it with its frame, caption and menu, as a user sees it.
#include "Vexlor6Doc.h"

#include <testkit/Installation.h>

#include <windows.h>

#include <string>
#include <vector>

namespace programrun {

// The program and its settings file in an installation.
const char* const PROGRAM_FILE = "Vexlor6.exe";
const char* const SETTINGS_FILE = "vexlor6.ini";
const DWORD START_LIMIT_MS = 20000;

// The installation the runs of this test program share where a test brings none of its own: a
// fresh copy of the build's, made on first use and removed when the test program ends. A test
// whose result depends on what an earlier run left in the installation brings its own.
const testkit::Installation& SharedInstallation();

using WindowTest = bool (*)(HWND hWnd);

// Whether the window has the visible style: IsWindowVisible answers false for the windows of
// another desktop, whose parent is not the caller's desktop window.
bool IsShown(HWND hWnd);
// The main window: it carries the instance property a second start looks for.
bool IsMainWindow(HWND hWnd);
// A visible dialog-class window.
bool IsOpenDialog(HWND hWnd);
// The dialog a start without a document asks the first document's page with.
bool IsWelcome(HWND hWnd);

// A top-level window of the process (any process for 0) on the desktop (the caller's own when null) that passes the
// test, waited for; null when none comes in time.
HWND WaitForWindow(DWORD nProcess, WindowTest accept, const char* pszDesktop = nullptr,
                   DWORD nLimitMs = START_LIMIT_MS);
// Waits until the window is gone or hidden; false when it stays.
bool WaitForWindowGone(HWND hWnd, DWORD nLimitMs = START_LIMIT_MS);

// One run of the program; it is closed at the end of the test if it still runs.
class Program {
public:
    // Starts the program of the installation with the command line's arguments, on the named
    // desktop of the size given (the caller's desktop when null), without the start face, with
    // timed backups every so many minutes (none for 0).
    Program(const testkit::Installation& installation, const std::string& arguments, const char* pszDesktop = nullptr,
            SIZE desktopSize = SIZE{1024, 768}, int nBackupMinutes = 0);
    // The same, from the shared installation.
    explicit Program(const std::string& arguments, const char* pszDesktop = nullptr, SIZE desktopSize = SIZE{1024, 768},
                     int nBackupMinutes = 0);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The main window once the program waits for input; null when it did not come.
    HWND WaitForMainWindow();
    // The exit code, or STILL_ACTIVE when it did not end in time.
    DWORD WaitForExit(DWORD nMilliseconds);
    void Close();
    // Ends the process at once, as a crash or a power cut does.
    void Kill();
    // A start without a document asks for the new document's page: its create button is
    // pressed as a user presses it.
    HWND WaitForWelcome();
    bool AcceptWelcome();
    // A window of this run that passes the test, waited for.
    HWND WaitFor(WindowTest accept, DWORD nLimitMs = START_LIMIT_MS);
    // Waits until the program has handled what was sent to it before.
    void Settle();
    DWORD ProcessId() const { return m_Process.dwProcessId; }

private:
    bool m_bStarted = false;
    PROCESS_INFORMATION m_Process = {};
    HWND m_hMain = nullptr;
    std::string m_desktop;
};

HWND MdiClient(HWND hMain);
// The design view of the active document window; null without one.
HWND ActiveView(HWND hMain);
std::vector<std::string> DocumentWindowTitles(HWND hMain);
// A click with the left button, in the window's client coordinates, as the mouse sends it.
void ClickAt(HWND hView, POINT at);
// A drag with the left button, in the window's client coordinates, as the mouse sends it.
void Drag(HWND hView, POINT from, POINT to);

// The document in the file, read as the program reads it; false when there is no such file.
bool ReadDocument(const std::string& path, CVexlor6Doc& doc);
// The rectangles of the elements of page 0 of the document in the file.
std::vector<CDRect> RectsInFile(const std::string& path);
// A document of the rectangles on the page of the size given (the settings' page for 0) in the
// file, written as the program writes it.
void WriteDocument(const std::string& path, const std::vector<CDRect>& rectangles, double dPageWidth = 0.0,
                   double dPageHeight = 0.0);
void WriteEmptyDocument(const std::string& path);

} // namespace programrun
