#include <classlib/WinApp.h>

namespace {

AFX_EXTENSION_MODULE g_module = {};

} // namespace

// Every library starts as an extension library of the class library; this one joins the
// resource chain, which is where its messages are looked up in its own string table.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    return AfxExtensionLibraryMain(g_module, hInstance, dwReason, TRUE);
}
