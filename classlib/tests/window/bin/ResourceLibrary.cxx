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
    return AfxExtensionLibraryMain(g_module, hInstance, dwReason, TRUE);
}
