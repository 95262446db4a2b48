#pragma once
// Progress of the path operations: message 0x590 to the caller's window, sent
// only when the percent has grown since the last one sent. The answer is not
// looked at: the path operations always run to the end.
#include <classlib/Wnd.h>
#include <rastview/Dib.h>

inline void SendGraveProgress(CWnd* pWnd, int nBar, INT_PTR nDone, INT_PTR nTotal, int& nLastPercent)
{
    if (pWnd == nullptr || nTotal <= 0)
        return;
    const int nPercent = static_cast<int>(nDone * 100 / nTotal);
    if (nPercent <= nLastPercent)
        return;
    nLastPercent = nPercent;
    pWnd->SendMessage(WM_DIBPROGRESS, nBar, nPercent);
}
