#include "ScanSource.h"

#include "TwainAcquire.h"

#include <testkit/ArgRecorder.h>
#include <testkit/GoldenBytes.h>

#include <cstdint>
#include <cstring>
#include <fstream>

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

template <typename T>
void Put(std::ofstream& out, const T& value)
{
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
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

void WriteBlackAndWhite(const std::string& path, int nWidth, int nHeight, int nDotsPerInch,
                        const std::function<bool(int, int)>& ink)
{
    const int nRow = ((nWidth + 31) / 32) * 4;
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = nWidth;
    header.biHeight = nHeight;
    header.biPlanes = 1;
    header.biBitCount = 1;
    header.biSizeImage = static_cast<DWORD>(nRow * nHeight);
    header.biXPelsPerMeter = nDotsPerInch * 10000 / 254;
    header.biYPelsPerMeter = header.biXPelsPerMeter;
    header.biClrUsed = 2;
    const RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header + sizeof colours;
    file.bfSize = file.bfOffBits + header.biSizeImage;
    std::ofstream out(path, std::ios::binary);
    Put(out, file);
    Put(out, header);
    Put(out, colours);
    std::vector<uint8_t> row(static_cast<size_t>(nRow));
    for (int y = nHeight - 1; y >= 0; --y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < nWidth; ++x) {
            if (!ink(x, y))
                row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.write(reinterpret_cast<const char*>(row.data()), nRow);
    }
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
