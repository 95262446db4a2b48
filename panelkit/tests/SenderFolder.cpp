/*
 * Keeps a copy of Plotfeed.exe in a folder for as long as a SenderFolder lives, and finds, ends
 * and waits for the running sender. The sender is known by its window title alone, so the process
 * to end is reached through that window.
 */
#include "SenderFolder.h"

#include <testkit/GoldenBytes.h>


namespace panelkittest {

namespace {

// The sender as the build installs it.
void CopySender(const std::string& folder)
{
    CopyFileA((std::string(VX_INSTALLATION_DIR) + "/Plotfeed.exe").c_str(), (folder + "\\Plotfeed.exe").c_str(), FALSE);
}

} // namespace

SenderFolder::SenderFolder() : m_bOwnFolder(true)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps test programs running at the same time in separate folders.
    m_path = std::string(temp) + "vx-sender-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(m_path.c_str(), nullptr);
    CopySender(m_path);
}

SenderFolder::SenderFolder(const std::string& folder) : m_path(folder), m_bOwnFolder(false)
{
    CopySender(m_path);
}

SenderFolder::~SenderFolder()
{
    // The sender has to end first: Windows does not delete the file of a running program, and a
    // folder can be removed only when empty.
    if (HWND hSender = FindCutterSender())
        EndSender(hSender);
    DeleteFileA((m_path + "\\Plotfeed.exe").c_str());
    DeleteFileA((m_path + "\\CutterJob.txt").c_str());
    if (m_bOwnFolder)
        RemoveDirectoryA(m_path.c_str());
}

std::string SenderFolder::JobList() const
{
    const testkit::Bytes bytes = testkit::ReadFileBytes(m_path + "\\CutterJob.txt");
    return std::string(bytes.begin(), bytes.end());
}

HWND FindCutterSender()
{
    return FindWindowA(nullptr, "输出到刻字机");
}

void EndSender(HWND hSender)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hSender, &pid);
    HANDLE hProcess = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!hProcess)
        return;
    TerminateProcess(hProcess, 1);
    WaitForSingleObject(hProcess, 5000);
    CloseHandle(hProcess);
    WaitUntilSenderGone(5000);
}

bool WaitUntilSenderGone(DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (FindCutterSender()) {
        // Unsigned subtraction stays right when the tick count wraps: start 0xFFFFFFF0 and now
        // 0x10 give 32.
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(20);
    }
    return true;
}

std::string ItemText(HWND hDialog, int nID)
{
    char text[256] = {};
    SendMessageA(GetDlgItem(hDialog, nID), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

} // namespace panelkittest
