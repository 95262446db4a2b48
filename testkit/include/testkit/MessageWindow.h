#pragma once
// A hidden window for tests that stands in for one a program sends messages
// to: every message goes to Answer, which the test's own window overrides.
// Link the test with Classlib.
#include <classlib/Wnd.h>

#include <windows.h>

namespace testkit {

class MessageWindow {
public:
    MessageWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TestkitMessageWindow";
        RegisterClassA(&wc);
        m_hwnd = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_wnd.Attach(m_hwnd);
    }
    virtual ~MessageWindow()
    {
        // The derived window is gone already: its messages end here.
        SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, 0);
        m_wnd.Detach();
        DestroyWindow(m_hwnd);
    }
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    CWnd* Wnd() { return &m_wnd; }

protected:
    // Sets bHandled and returns the answer for a message the window takes;
    // the others get the default handling.
    virtual LRESULT Answer(UINT msg, WPARAM w, LPARAM l, bool& bHandled) = 0;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l)
    {
        auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrA(h, GWLP_USERDATA));
        bool bHandled = false;
        const LRESULT answer = self != nullptr ? self->Answer(msg, w, l, bHandled) : 0;
        return bHandled ? answer : DefWindowProcA(h, msg, w, l);
    }

    HWND m_hwnd;
    CWnd m_wnd;
};

} // namespace testkit
