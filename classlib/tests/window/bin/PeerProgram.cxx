// A second program for the window tests: one window found by its title, answering a job
// message and WM_COPYDATA from another process. It ends itself after a while so that a
// test that forgets it cannot leave it running.
#include <classlib/WinApp.h>
#include <classlib/Wnd.h>

#include <windows.h>

namespace {

const char kPeerTitle[] = "Classlib Peer Window";
const UINT kJobMessage = WM_USER + 0x3D;
const UINT_PTR kLifetimeTimer = 1;

class CPeerWnd : public CWnd {
public:
    BOOL CreatePeer()
    {
        return CreateEx(0, nullptr, kPeerTitle, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr);
    }

    LRESULT OnJob(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam * 2 + 1); }

    BOOL OnCopyData(CWnd*, COPYDATASTRUCT* pCopyDataStruct)
    {
        const auto* bytes = static_cast<const BYTE*>(pCopyDataStruct->lpData);
        DWORD sum = 0;
        for (DWORD i = 0; i < pCopyDataStruct->cbData; ++i)
            sum += bytes[i];
        return sum == pCopyDataStruct->dwData;
    }

    int OnCreate(LPCREATESTRUCTA)
    {
        SetTimer(kLifetimeTimer, 30000);
        return 0;
    }

    void OnTimer(UINT_PTR) { DestroyWindow(); }
    void OnDestroy() { PostQuitMessage(0); }
    void PostNcDestroy() override { delete this; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPeerWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_COPYDATA()
    ON_MESSAGE(kJobMessage, OnJob)
END_MESSAGE_MAP()

class CPeerApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        auto* pWnd = new CPeerWnd;
        if (!pWnd->CreatePeer()) {
            delete pWnd;
            return FALSE;
        }
        m_pMainWnd = pWnd;
        return TRUE;
    }
};

CPeerApp g_app;

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
