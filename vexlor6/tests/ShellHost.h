#pragma once
// The main program's windows inside a test: an application object with the program's document
// template, the main frame as the program builds it, and document windows opened through the
// template, so that the design view, its frame and the relay run as they do in the program.
#include "ChildFrame.h"
#include "MainFrame.h"
#include "Vexlor6Doc.h"
#include "Vexlor6View.h"

#include "Vexlor6Res.h"

#include <classlib/WinApp.h>

#include <functional>
#include <string>

namespace shellhost {

class ShellHost {
public:
    // Writes the settings that keep the start face quiet and set the timed backups (off for
    // 0 minutes), then builds the main frame; with bDocument a new document window as well.
    explicit ShellHost(bool bDocument = true, int nBackupMinutes = 0);
    ~ShellHost();
    ShellHost(const ShellHost&) = delete;
    ShellHost& operator=(const ShellHost&) = delete;

    CMainFrame& Frame() { return *m_pFrame; }
    // The active document window's parts; null without one.
    CVexlor6View* View();
    CVexlor6Doc* Doc();
    CChildFrame* Child();
    CItemPool& Pool() { return Doc()->m_ItemPool; }

    // A new document window, its page as the welcome dialog offers it.
    CVexlor6Doc* NewDocument();
    CVexlor6Doc* OpenDocument(const std::string& path);
    // Closes the active document window as its close box does.
    void CloseDocument();
    void Pump();
    // Handles the messages that come for a while, timers included, as the program's loop does.
    void PumpFor(DWORD nMilliseconds);
    // The same until the test holds; false when it did not in time.
    bool PumpUntil(const std::function<bool()>& done, DWORD nLimitMs);
    // Whether the frame's update handler of the command leaves it enabled; a command nobody
    // updates stays enabled.
    BOOL CommandEnabled(UINT nID);

    // Shows the page at a whole number of pixels per millimetre with the page point at the
    // client area's top-left corner.
    void ShowAt(int nPixelsPerMillimetre, CDPoint origin);
    CPoint ClientOf(CDPoint page);
    void SendMouse(UINT message, CDPoint page, UINT nFlags = 0);
    // Selects nothing but the listed elements, as a click would.
    void Select(std::initializer_list<int> ids);
    int AddRectangle(CDPoint a, CDPoint b);

private:
    CWinApp m_App;
    CMultiDocTemplate* m_pTemplate;
    CMainFrame* m_pFrame;
};

// Writes a key of the settings file beside the test program.
void WriteSetting(const char* pszSection, const char* pszKey, const char* pszValue);
// A path for a test's file in the test output folder.
std::string OutputFile(const char* pszName);

} // namespace shellhost
