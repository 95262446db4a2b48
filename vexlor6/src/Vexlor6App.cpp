// The main program. Until the application shell is built it shows an empty main frame.
#include <classlib/Frame.h>
#include <classlib/WinApp.h>

namespace {

class CVexlor6App : public CWinApp {
public:
    BOOL InitInstance() override
    {
        auto* frame = new CMDIFrameWnd;
        if (!frame->Create(nullptr, "Vexlor6")) {
            delete frame;
            return FALSE;
        }
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        frame->UpdateWindow();
        return TRUE;
    }
};

CVexlor6App theApp;

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
