// The colour reductions report to a window of the class library.
#include <rastview/DibColor.h>

#include <classlib/Wnd.h>

#include "DibInternal.h"

using namespace rastview;

namespace {

HWND ProgressWindow(CWnd* pWnd)
{
    return pWnd ? pWnd->m_hWnd : nullptr;
}

} // namespace

HDIB ChangeRGBtoDel256(CWnd* pWnd, HDIB hDIB, int nWidth, int nHeight)
{
    return ReduceTrueColour(ProgressWindow(pWnd), hDIB, nWidth, nHeight);
}

int CongressIndexDIB(CWnd* pWnd, HDIB hDIB, int nTarget)
{
    return MergeIndexColours(ProgressWindow(pWnd), hDIB, nTarget);
}
