#pragma once
// The window messages by which the text set asks the view and the main window.
#include <classlib/DocView.h>
#include <classlib/WinApp.h>

#include <windows.h>

namespace textmessages {

enum : UINT {
    kRefresh = 0x416,        // to the view; wParam 2: rebuild the pictures of all elements
    kShowAttributes = 0x421, // to the main window; lParam EDITINFO*
    kFillAttributes = 0x422, // to the main window; lParam EDITINFO* to fill from the font tool bar
    kPageRect = 0x423,       // lParam CDRect* out
    kHorzCaret = 0x424,      // lParam double*: the caret's height in millimetres
    kVertCaret = 0x425,
    kCaretPoint = 0x426,     // lParam CDPoint*
    kCaretPage = 0x427,      // lParam the page
    kShowCharacter = 0x428,  // to the main window; wParam the code, lParam CDRect*
    kPageToWindow = 0x429,   // wParam RECT* out, lParam CDRect*
    kWindowToPage = 0x42A,   // wParam RECT*, lParam CDRect* out
    kInvertRegion = 0x42B,   // lParam CRgn*
    kCurrentPage = 0x42C,
    kShowClean = 0x42E,      // wParam RECT*
    kShowDirty = 0x42F,      // wParam RECT*
    kTakeMemoryDC = 0x431,   // wParam CDC** out, lParam a value out
    kGiveMemoryDC = 0x432,   // wParam CDC*, lParam that value
    kRenderer = 0x433        // lParam CDrawOutput** out
};

inline HWND ViewWindow(CView* pView)
{
    return pView != nullptr ? pView->GetSafeHwnd() : nullptr;
}

inline LRESULT ToView(CView* pView, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = ViewWindow(pView);
    return hWnd != nullptr ? ::SendMessageA(hWnd, message, wParam, lParam) : 0;
}

// The application's main window; without an application object, the view's top-level window.
inline LRESULT ToMain(CView* pView, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pMain = AfxGetMainWnd();
    HWND hWnd = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr && ViewWindow(pView) != nullptr)
        hWnd = ::GetAncestor(ViewWindow(pView), GA_ROOT);
    return hWnd != nullptr ? ::SendMessageA(hWnd, message, wParam, lParam) : 0;
}

// A keyboard or character message waits for the window.
inline bool KeyWaiting(HWND hWnd, UINT first, UINT last)
{
    MSG msg;
    return hWnd != nullptr && ::PeekMessageA(&msg, hWnd, first, last, PM_NOREMOVE) != 0;
}

} // namespace textmessages
