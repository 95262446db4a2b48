#pragma once
// The system's text viewer as the outline check opens it on its report: found by the report's
// name in its title and closed again.
#include <windows.h>

#include <string>

namespace textviewer {

struct ViewerSearch {
    std::string name;
    HWND hFound;
};

inline BOOL CALLBACK FindViewer(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<ViewerSearch*>(lParam);
    char title[512] = {};
    GetWindowTextA(hWnd, title, sizeof title);
    if (!IsWindowVisible(hWnd) || std::string(title).find(pSearch->name) == std::string::npos)
        return TRUE;
    pSearch->hFound = hWnd;
    return FALSE;
}

// Waits for the text viewer showing the file, and closes it; false when none came.
inline bool CloseViewerOf(const std::string& name)
{
    ViewerSearch search = {name, nullptr};
    const DWORD start = GetTickCount();
    while (search.hFound == nullptr && GetTickCount() - start < 15000) {
        EnumWindows(FindViewer, reinterpret_cast<LPARAM>(&search));
        if (search.hFound == nullptr)
            Sleep(50);
    }
    if (search.hFound == nullptr)
        return false;
    DWORD nProcess = 0;
    GetWindowThreadProcessId(search.hFound, &nProcess);
    HANDLE hProcess = OpenProcess(SYNCHRONIZE, FALSE, nProcess);
    PostMessageA(search.hFound, WM_CLOSE, 0, 0);
    if (hProcess != nullptr) {
        WaitForSingleObject(hProcess, 10000);
        CloseHandle(hProcess);
    }
    return true;
}

} // namespace textviewer
