// A library that joins the class library's resource chain when it is loaded, as the
// dialogs library of the system does, so that its templates, strings and cursors are found
// by the program that loads it.
#include <classlib/WinApp.h>

#include <windows.h>

namespace {

AFX_EXTENSION_MODULE g_module = { FALSE, nullptr, nullptr };

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_module, hInstance))
            return FALSE;
        new CDynLinkLibrary(g_module);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_module);
    }
    return TRUE;
}
