#include <windows.h>

// The class library's own module: its resources (tracker cursors) close the resource chain.
HINSTANCE g_hClasslibModule = nullptr;

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
        g_hClasslibModule = hInstance;
    return TRUE;
}
