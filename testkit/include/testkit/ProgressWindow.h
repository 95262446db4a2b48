#pragma once
// A window standing in for the progress dialog: it counts the progress
// messages (0x590, wParam the bar, lParam the percent) and answers 1 until a
// chosen number of them has arrived, then 0 (the user's Cancel). Link the
// test with Classlib.
#include <classlib/Wnd.h>

#include <windows.h>

#include <vector>

namespace testkit {

class ProgressWindow {
public:
    static const UINT PROGRESS_MESSAGE = WM_USER + 400;

    // nCancelAfter: the number of messages answered 1 before the first 0; a
    // negative value never cancels.
    explicit ProgressWindow(int nCancelAfter = -1) : m_nCancelAfter(nCancelAfter)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TestkitProgressWindow";
        RegisterClassA(&wc);
        m_hwnd = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_wnd.Attach(m_hwnd);
    }
    ~ProgressWindow()
    {
        m_wnd.Detach();
        DestroyWindow(m_hwnd);
    }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    CWnd* Wnd() { return &m_wnd; }
    // The percents received, in order.
    const std::vector<int>& Percents() const { return m_percents; }

private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l)
    {
        auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrA(h, GWLP_USERDATA));
        if (msg != PROGRESS_MESSAGE || self == nullptr)
            return DefWindowProcA(h, msg, w, l);
        self->m_percents.push_back(static_cast<int>(l));
        const int n = static_cast<int>(self->m_percents.size());
        return self->m_nCancelAfter >= 0 && n > self->m_nCancelAfter ? 0 : 1;
    }

    HWND m_hwnd;
    CWnd m_wnd;
    int m_nCancelAfter;
    std::vector<int> m_percents;
};

} // namespace testkit
