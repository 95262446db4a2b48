#include "ScanSource.h"

#include "TwainAcquire.h"

#include <testkit/ArgRecorder.h>
#include <testkit/GoldenBytes.h>

namespace scansource {

namespace {

const char* const SETTINGS_KEY = "Software\\Vexlor6 Tests\\Scan Source";

// The manager of this build's bitness looks for its sources under "twain_32" or "twain_64"
// in the Windows folder, and there only for the names of the sources it knows. The test source
// takes the place of the one whose driver this prefix lacks.
std::string InstalledSourcePath()
{
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, sizeof folder);
    return std::string(folder) + "\\twain_" + std::to_string(sizeof(void*) * 8) + "\\sane.ds";
}

void WriteSettings(const std::vector<std::string>& pictures, bool bShowWindow)
{
    std::string list;
    for (const std::string& picture : pictures)
        list += (list.empty() ? "" : "|") + picture;
    HKEY hKey = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr);
    RegSetValueExA(hKey, "Pictures", 0, REG_SZ, reinterpret_cast<const BYTE*>(list.c_str()),
                   static_cast<DWORD>(list.size() + 1));
    const DWORD nShow = bShowWindow ? 1 : 0;
    RegSetValueExA(hKey, "ShowUI", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nShow), sizeof nShow);
    RegCloseKey(hKey);
}

} // namespace

TestScanner::TestScanner(const std::vector<std::string>& pictures, bool bShowWindow) : m_bInstalled(false)
{
    WriteSettings(pictures, bShowWindow);
    const std::string source = testkit::TestProgramFolder() + "\\TestScanSource.ds";
    const std::string installed = InstalledSourcePath();
    // A source the manager has loaded cannot be replaced; it is the same one.
    m_bInstalled = testkit::ReadFileBytes(source) == testkit::ReadFileBytes(installed) ||
                   CopyFileA(source.c_str(), installed.c_str(), FALSE) != FALSE;
}

TestScanner::~TestScanner()
{
    CloseTwainAll();
    RegDeleteKeyA(HKEY_CURRENT_USER, SETTINGS_KEY);
}

bool PumpUntil(shellhost::ShellHost& host, const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            continue;
        }
        if (IsTwainSourceOpen() && ProcessTwainMessage(&msg, host.Frame().m_hWnd))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

HWND FindSourceWindow()
{
    return FindWindowA("VexlorTestScanSource", "Test Scan Source");
}

} // namespace scansource
