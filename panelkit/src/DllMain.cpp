#include <classlib/WinApp.h>

namespace {

AFX_EXTENSION_MODULE g_module = {};

} // namespace

HINSTANCE PanelkitModule()
{
    return g_module.hResource;
}

// Panelkit's dialog templates, strings, cursors and bitmaps join the class library's
// resource chain when it loads, so the main program finds them by id.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    return AfxExtensionLibraryMain(g_module, hInstance, dwReason, TRUE);
}
