// The cutter sender. Until the sender is built it shows an empty window.
#include <classlib/Frame.h>
#include <classlib/WinApp.h>

namespace {

class CPlotfeedApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        auto* window = new CFrameWnd;
        if (!window->Create(nullptr, "Plotfeed")) {
            delete window;
            return FALSE;
        }
        m_pMainWnd = window;
        window->ShowWindow(m_nCmdShow);
        window->UpdateWindow();
        return TRUE;
    }
};

CPlotfeedApp theApp;

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
