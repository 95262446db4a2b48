#pragma once
// The messages the tracers send while they work: progress (0x590, a bar and
// a percent) and the first tracer's running count (0x7E8). Without a window
// the work goes on silently.
#include <geomstore/EdgeTrace.h>

#include <classlib/Wnd.h>
#include <rastview/Dib.h>

namespace tracemessages {

inline void SendTraceProgress(CWnd* pWnd, int bar, int percent)
{
    if (pWnd && pWnd->m_hWnd)
        ::SendMessageA(pWnd->m_hWnd, WM_DIBPROGRESS, static_cast<WPARAM>(bar), static_cast<LPARAM>(percent));
}

inline void SendTraceCount(CWnd* pWnd, long long count)
{
    if (pWnd && pWnd->m_hWnd)
        ::SendMessageA(pWnd->m_hWnd, WM_TRACECOUNT, static_cast<WPARAM>(count), 0);
}

// Sends a pass's percent only when it has moved on: a row of a page is a
// small part of a percent, and each message is a synchronous trip through
// the window system.
class CProgressPacer {
public:
    CProgressPacer(CWnd* pWnd, int bar) : m_pWnd(pWnd), m_bar(bar) {}

    void Offer(int percent)
    {
        if (percent == m_last)
            return;
        m_last = percent;
        SendTraceProgress(m_pWnd, m_bar, percent);
    }

private:
    CWnd* m_pWnd;
    int m_bar;
    int m_last = -1;
};

// Sends running counts at most about once per hundredth of the work. The
// tracing wizard shows every count it gets, and each is a synchronous trip
// through the window system: a page's tens of thousands of counts took
// seconds, far longer than the tracing itself.
class CCountPacer {
public:
    // total: the work ahead, in the units Offer's done is given in.
    CCountPacer(CWnd* pWnd, long long total)
        : m_pWnd(pWnd && pWnd->m_hWnd ? pWnd : nullptr), m_step(total / STEPS > 0 ? total / STEPS : 1)
    {
    }

    // done: the work done so far, never falling; count: what the message carries.
    void Offer(long long done, long long count)
    {
        if (!m_pWnd || done < m_next)
            return;
        m_next = done + m_step;
        SendTraceCount(m_pWnd, count);
    }

private:
    static const long long STEPS = 100;

    CWnd* m_pWnd;
    long long m_step;
    long long m_next = 0;
};

// Percent of done out of total, without overflow for large pictures.
inline int Percent(long long done, long long total)
{
    return total > 0 ? static_cast<int>(100 * done / total) : 100;
}

} // namespace tracemessages
