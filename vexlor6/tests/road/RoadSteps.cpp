#include "RoadSteps.h"

#include "RoadAlbum.h"

#include "Vexlor6Res.h"

#include <testkit/GoldenBytes.h>
#include <testkit/WindowPixels.h>

#include <cmath>
#include <cwchar>
#include <fstream>

namespace roadsteps {

using testkit::FileExists;

namespace {

// The file name box of the system's file dialogs.
const int FILE_NAME_BOX = 1148;
const DWORD POLL_MS = 50;

POINT CentreOf(HWND hWnd)
{
    RECT rect = {};
    GetClientRect(hWnd, &rect);
    return POINT{rect.right / 2, rect.bottom / 2};
}

bool IsFileDialog(HWND hWnd)
{
    return programrun::IsOpenDialog(hWnd) && GetDlgItem(hWnd, FILE_NAME_BOX) != nullptr;
}

bool IsOpenMenu(HWND hWnd)
{
    char name[16] = {};
    GetClassNameA(hWnd, name, sizeof(name));
    return programrun::IsShown(hWnd) && std::string(name) == "#32768";
}

} // namespace

std::string FreshFile(const char* pszName)
{
    const std::string path = testkit::TestOutputPath(pszName);
    DeleteFileA(path.c_str());
    return path;
}

HWND WaitForDialog(programrun::Program& program)
{
    return program.WaitFor(programrun::IsOpenDialog);
}

bool PressAndWaitGone(HWND hDialog, int nButton)
{
    HWND hButton = GetDlgItem(hDialog, nButton);
    if (hButton == nullptr || !road::Click(hButton, CentreOf(hButton)))
        return false;
    return programrun::WaitForWindowGone(hDialog);
}

bool NewPage(programrun::Program& program, int nWidth, int nHeight)
{
    HWND hWelcome = program.WaitForWelcome();
    if (hWelcome == nullptr)
        return false;
    SetDlgItemInt(hWelcome, IDC_PAPER_WIDTH, static_cast<UINT>(nWidth), FALSE);
    SetDlgItemInt(hWelcome, IDC_PAPER_HEIGHT, static_cast<UINT>(nHeight), FALSE);
    if (!PressAndWaitGone(hWelcome, IDOK))
        return false;
    program.Settle();
    return true;
}

HWND ViewOfNewA4Page(programrun::Program& program, HWND& hMain)
{
    hMain = program.WaitForMainWindow();
    if (hMain == nullptr || !NewPage(program, 210, 297))
        return nullptr;
    return programrun::ActiveView(hMain);
}

bool ChooseFile(programrun::Program& program, HWND hMain, UINT nCommand, const std::string& path)
{
    PostMessageA(hMain, WM_COMMAND, nCommand, 0);
    HWND hDialog = program.WaitFor(IsFileDialog);
    if (hDialog == nullptr)
        return false;
    SendMessageA(GetDlgItem(hDialog, FILE_NAME_BOX), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (!PressAndWaitGone(hDialog, IDOK))
        return false;
    program.Settle();
    return true;
}

bool SaveAs(programrun::Program& program, HWND hMain, const std::string& path)
{
    if (!ChooseFile(program, hMain, ID_FILE_SAVE_AS, path))
        return false;
    const DWORD nStart = GetTickCount();
    while (!FileExists(path)) {
        if (GetTickCount() - nStart > programrun::START_LIMIT_MS)
            return false;
        Sleep(POLL_MS);
    }
    return true;
}

bool OpenMenu(programrun::Program& program, const char* pszKeys)
{
    return road::Keys(pszKeys) && program.WaitFor(IsOpenMenu) != nullptr;
}

bool CloseMenus(programrun::Program& program)
{
    HWND hMenu = program.WaitFor(IsOpenMenu, 0);
    return hMenu == nullptr || (road::Keys("Escape Escape") && programrun::WaitForWindowGone(hMenu));
}

bool InstallFile(const testkit::Installation& installation, const char* pszName, const std::string& bytes)
{
    std::ofstream file(installation.Path(pszName), std::ios::binary | std::ios::trunc);
    file << bytes;
    return file.good();
}

void Choose(HWND hList, int nEntry)
{
    SendMessageA(hList, CB_SETCURSEL, static_cast<WPARAM>(nEntry), 0);
    SendMessageA(GetParent(hList), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hList), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(hList));
}

bool WaitForText(HWND hWnd, const std::string& text)
{
    wchar_t wanted[256] = {};
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wanted, 256);
    const DWORD nStart = GetTickCount();
    for (;;) {
        wchar_t now[256] = {};
        SendMessageW(hWnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(now));
        if (std::wcscmp(wanted, now) == 0)
            return true;
        if (GetTickCount() - nStart > programrun::START_LIMIT_MS)
            return false;
        Sleep(POLL_MS);
    }
}

bool SameRect(const CDRect& a, const CDRect& b, double dTolerance)
{
    return std::fabs(a.left - b.left) <= dTolerance && std::fabs(a.top - b.top) <= dTolerance &&
           std::fabs(a.right - b.right) <= dTolerance && std::fabs(a.bottom - b.bottom) <= dTolerance;
}

} // namespace roadsteps
