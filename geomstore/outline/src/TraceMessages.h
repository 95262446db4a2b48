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

// Percent of done out of total, without overflow for large pictures.
inline int Percent(long long done, long long total)
{
    return total > 0 ? static_cast<int>(100 * done / total) : 100;
}

} // namespace tracemessages
