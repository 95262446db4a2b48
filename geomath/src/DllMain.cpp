#include <classlib/WinApp.h>

namespace {

AFX_EXTENSION_MODULE g_module = {};

} // namespace

// Every library starts as an extension library of the class library.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    return AfxExtensionLibraryMain(g_module, hInstance, dwReason, FALSE);
}
