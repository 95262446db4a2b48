#pragma once
// A window standing in for the progress dialog: it counts the progress
// messages (0x590, wParam the bar, lParam the percent) and answers 1 until a
// chosen number of them has arrived, then 0 (the user's Cancel). Link the
// test with Classlib.
#include <testkit/MessageWindow.h>

#include <vector>

namespace testkit {

class ProgressWindow : public MessageWindow {
public:
    static const UINT PROGRESS_MESSAGE = WM_USER + 400;

    // nCancelAfter: the number of messages answered 1 before the first 0; a
    // negative value never cancels.
    explicit ProgressWindow(int nCancelAfter = -1) : m_nCancelAfter(nCancelAfter) {}

    // The percents received, in order.
    const std::vector<int>& Percents() const { return m_percents; }

protected:
    LRESULT Answer(UINT msg, WPARAM, LPARAM l, bool& bHandled) override
    {
        if (msg != PROGRESS_MESSAGE)
            return 0;
        bHandled = true;
        m_percents.push_back(static_cast<int>(l));
        const int n = static_cast<int>(m_percents.size());
        return m_nCancelAfter >= 0 && n > m_nCancelAfter ? 0 : 1;
    }

private:
    int m_nCancelAfter;
    std::vector<int> m_percents;
};

} // namespace testkit
