// The cutter sender: a dialog program that takes the cut jobs of the main
// program and writes them to the cutter.
#include "PlotfeedDlg.h"

#include <classlib/WinApp.h>

#include <commctrl.h>

namespace {

class CPlotfeedApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        CPlotfeedDlg dlg;
        m_pMainWnd = &dlg;
        dlg.ParseJobList(GetCommandLineA());
        dlg.DoModal();
        m_pMainWnd = nullptr;
        // The dialog was the program: no message loop of its own.
        return FALSE;
    }
};

CPlotfeedApp theApp;

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
