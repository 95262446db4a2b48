#include "RoadAlbum.h"

#include <testkit/WindowPixels.h>
#include <testkit/XDisplay.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

namespace road {

namespace {

const int STILL_TRIES = 10;
const DWORD STILL_PAUSE_MS = 100;

struct Picture {
    std::string file;
    std::string caption;
};

struct Workflow {
    std::string title;
    std::vector<Picture> pictures;
};

std::map<int, Workflow>& Workflows()
{
    static std::map<int, Workflow> workflows;
    return workflows;
}

void RemovePictures(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((folder + "\\*.png").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        DeleteFileA((folder + "\\" + found.cFileName).c_str());
    } while (FindNextFileA(hFind, &found));
    FindClose(hFind);
}

// The pictures' folder, emptied of an earlier run's pictures when this run first asks for it.
std::string Folder()
{
    static bool s_bEmptied = false;
    const std::string folder = testkit::TestOutputPath("road");
    CreateDirectoryA(folder.c_str(), nullptr);
    if (!s_bEmptied)
        RemovePictures(folder);
    s_bEmptied = true;
    return folder;
}

std::string DesktopWindowName()
{
    return std::string(DESKTOP) + " - Wine desktop";
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// The page is written again after every picture, so that it shows what a run got to.
void WritePage()
{
    std::ofstream page(Folder() + "\\index.html", std::ios::binary);
    page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Vexlor6 road tests</title>\n"
            "<style>body{font-family:sans-serif;max-width:1100px;margin:auto}figure{margin:1em 0}"
            "img{border:1px solid #888;max-width:100%}</style></head><body>\n"
            "<h1>Vexlor6 road tests</h1>\n<p>The program as a user meets it: each workflow driven through the "
            "program's windows, pictured at its main moments on Wine's virtual desktop.</p>\n";
    for (const auto& entry : Workflows()) {
        page << "<h2>" << entry.first << ". " << Escaped(entry.second.title) << "</h2>\n";
        for (const Picture& picture : entry.second.pictures)
            page << "<figure><img src=\"" << picture.file << "\" alt=\"" << Escaped(picture.caption)
                 << "\"><figcaption>" << Escaped(picture.caption) << "</figcaption></figure>\n";
    }
    page << "</body></html>\n";
}

// Wine closes a desktop a second after the last program on it has ended, and makes a new one for
// the next program that starts on it while the old one's window may still be going: a test that
// starts its program more than a second after the last one ended, as happens under load, would
// picture no desktop, or the one that is going. A thread of the test program sits on the desktop
// from the first album to the end of the road tests, so that they all run on the one desktop.
class DesktopSeat {
public:
    // Starts the thread and waits until it sits on the desktop; false when it could not.
    bool Take()
    {
        m_hSeated = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hLeave = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hThread = CreateThread(nullptr, 0, Sit, this, 0, nullptr);
        return m_hThread != nullptr && WaitForSingleObject(m_hSeated, programrun::START_LIMIT_MS) == WAIT_OBJECT_0 &&
               m_bSeated;
    }
    // The thread leaves the desktop and ends.
    void Leave()
    {
        if (m_hThread == nullptr)
            return;
        SetEvent(m_hLeave);
        WaitForSingleObject(m_hThread, programrun::START_LIMIT_MS);
    }

private:
    static DWORD WINAPI Sit(LPVOID pSeat)
    {
        auto* pThis = static_cast<DesktopSeat*>(pSeat);
        HDESK hDesktop = OpenDesktopA(DESKTOP, 0, FALSE, GENERIC_ALL);
        pThis->m_bSeated = hDesktop != nullptr && SetThreadDesktop(hDesktop);
        SetEvent(pThis->m_hSeated);
        if (pThis->m_bSeated)
            WaitForSingleObject(pThis->m_hLeave, INFINITE);
        return 0;
    }

    HANDLE m_hThread = nullptr;
    HANDLE m_hSeated = nullptr;
    HANDLE m_hLeave = nullptr;
    bool m_bSeated = false;
};

DesktopSeat& Seat()
{
    static DesktopSeat s_seat;
    return s_seat;
}

// Wine's explorer shows a desktop of the name and size given; the seat keeps it. False when it
// did not show or could not be kept.
bool ShowDesktop()
{
    std::string command = "explorer.exe /desktop=" + std::string(DESKTOP) + "," + std::to_string(DESKTOP_SIZE.cx) +
                          "x" + std::to_string(DESKTOP_SIZE.cy);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    bool bShown = false;
    const DWORD nStart = GetTickCount();
    while (!bShown && GetTickCount() - nStart < programrun::START_LIMIT_MS) {
        bShown = testkit::XWindowPixels(DesktopWindowName()).width == DESKTOP_SIZE.cx;
        if (!bShown)
            Sleep(STILL_PAUSE_MS);
    }
    return bShown && Seat().Take();
}

// The part of the desktop's picture that the window covers.
testkit::Pixels Cropped(const testkit::Pixels& desktop, HWND hWnd)
{
    RECT rect = {};
    GetWindowRect(hWnd, &rect);
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>(rect.right, desktop.width);
    rect.bottom = std::min<LONG>(rect.bottom, desktop.height);
    testkit::Pixels part;
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return part;
    part.width = rect.right - rect.left;
    part.height = rect.bottom - rect.top;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            part.rgb.push_back(desktop.At(x, y));
    }
    return part;
}

bool IsShellTray(HWND hWnd)
{
    char name[32] = {};
    GetClassNameA(hWnd, name, sizeof name);
    return std::string(name) == "Shell_TrayWnd";
}

// On a display shared with other programs, the desktop's X window would stay above the windows of
// the test programs that run after this one, and hide what they draw through the display: the seat
// leaves it and its explorer ends with the road tests.
class DesktopEnd : public ::testing::Environment {
public:
    void TearDown() override
    {
        Seat().Leave();
        HWND hTray = programrun::WaitForWindow(0, IsShellTray, DESKTOP, 0);
        DWORD nProcess = 0;
        if (hTray == nullptr || GetWindowThreadProcessId(hTray, &nProcess) == 0)
            return;
        HANDLE hExplorer = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, nProcess);
        if (hExplorer == nullptr)
            return;
        TerminateProcess(hExplorer, 0);
        WaitForSingleObject(hExplorer, programrun::START_LIMIT_MS);
        CloseHandle(hExplorer);
    }
};

::testing::Environment* const g_pDesktopEnd = ::testing::AddGlobalTestEnvironment(new DesktopEnd);

} // namespace

testkit::Pixels StillDesktop()
{
    const std::string window = DesktopWindowName();
    testkit::Pixels last = testkit::XWindowPixels(window);
    for (int i = 0; i < STILL_TRIES && last.width > 0; ++i) {
        Sleep(STILL_PAUSE_MS);
        testkit::Pixels now = testkit::XWindowPixels(window);
        const bool bStill = now.Differences(last) == 0;
        last = std::move(now);
        if (bStill)
            break;
    }
    return last;
}

Album::Album(int nWorkflow, const char* pszTitle) : m_nWorkflow(nWorkflow)
{
    static const bool s_bShown = ShowDesktop();
    if (!s_bShown)
        ADD_FAILURE() << "the desktop " << DesktopWindowName() << " did not show, or could not be kept";
    Workflow& workflow = Workflows()[nWorkflow];
    workflow.title = pszTitle;
    workflow.pictures.clear();
}

bool Album::Shot(const char* pszCaption, HWND hOnly)
{
    testkit::Pixels pixels = StillDesktop();
    if (hOnly != nullptr)
        pixels = Cropped(pixels, hOnly);
    if (pixels.width == 0) {
        ADD_FAILURE() << "no picture of the desktop for: " << pszCaption;
        return false;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%d-%02d.png", m_nWorkflow, ++m_nShots);
    if (!testkit::WritePng(Folder() + "\\" + name, pixels)) {
        ADD_FAILURE() << "the picture " << name << " could not be written";
        return false;
    }
    Workflows()[m_nWorkflow].pictures.push_back(Picture{name, pszCaption});
    WritePage();
    return true;
}

POINT ScreenPoint(HWND hWnd, POINT client)
{
    ClientToScreen(hWnd, &client);
    return client;
}

bool Click(HWND hWnd, POINT client)
{
    const POINT at = ScreenPoint(hWnd, client);
    return testkit::XInput("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
}

bool Keys(const std::string& keys)
{
    return testkit::XInput("key --delay 30 " + keys);
}

} // namespace road
