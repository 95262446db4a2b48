/*
 * Keeps a list of extension libraries that take part in resource lookup, and loads strings, dialog
 * templates, cursors, icons, menus and accelerators. A library joins when its CDynLinkLibrary is
 * constructed and leaves when that object is destroyed; a mutex guards the list. The loaders for
 * named resources ask AfxFindResourceHandle which module holds the item and then load from that
 * module, so the first module in the chain wins when several hold the same name.
 */
#include <classlib/WinApp.h>

#include <algorithm>
#include <mutex>
#include <vector>

extern HINSTANCE g_hClasslibModule;

namespace {

std::mutex g_chainLock;
std::vector<CDynLinkLibrary*> g_chain;

// The program's resource module first, then the libraries in the order they joined, then
// the class library itself.
std::vector<HINSTANCE> ChainModules()
{
    std::vector<HINSTANCE> modules;
    modules.push_back(AfxGetResourceHandle());
    {
        // The handles are copied under the lock and searched after its release, so no resource
        // lookup runs while g_chainLock is held.
        std::lock_guard<std::mutex> lock(g_chainLock);
        for (CDynLinkLibrary* library : g_chain)
            modules.push_back(library->m_hResource);
    }
    modules.push_back(g_hClasslibModule);
    return modules;
}

} // namespace

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule)
{
    if (state.bInitialized)
        return TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL)
{
    // Destroying a library locks g_chainLock again and erases from g_chain. The mutex is not
    // recursive and the erase would upset the loop, so matches are gathered first and deleted once
    // the lock is released.
    std::vector<CDynLinkLibrary*> leaving;
    {
        std::lock_guard<std::mutex> lock(g_chainLock);
        for (CDynLinkLibrary* library : g_chain) {
            if (library->m_hModule == state.hModule)
                leaving.push_back(library);
        }
    }
    // Libraries join with a CDynLinkLibrary made by new in their DllMain; it ends with them.
    for (CDynLinkLibrary* library : leaving)
        delete library;
    state.bInitialized = FALSE;
}

// The handles are copied from state, so AfxInitExtensionModule has to fill it first.
CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state) : m_hModule(state.hModule), m_hResource(state.hResource)
{
    std::lock_guard<std::mutex> lock(g_chainLock);
    g_chain.push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    std::lock_guard<std::mutex> lock(g_chainLock);
    g_chain.erase(std::remove(g_chain.begin(), g_chain.end(), this), g_chain.end());
}

BOOL AfxExtensionLibraryMain(AFX_EXTENSION_MODULE& state, HINSTANCE hInstance, DWORD dwReason, BOOL bJoinChain)
{
    if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(state);
        return TRUE;
    }
    if (dwReason != DLL_PROCESS_ATTACH)
        return TRUE;
    if (!AfxInitExtensionModule(state, hInstance))
        return FALSE;
    // The pointer is not kept here: the constructor puts it into g_chain, where
    // AfxTermExtensionModule finds it by module handle and deletes it.
    if (bJoinChain)
        new CDynLinkLibrary(state);
    return TRUE;
}

HINSTANCE AfxGetInstanceHandle()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_hInstance : GetModuleHandleA(nullptr);
}

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType)
{
    for (HINSTANCE module : ChainModules()) {
        if (module && FindResourceA(module, lpszName, lpszType))
            return module;
    }
    return nullptr;
}

HINSTANCE AfxFindStringResourceHandle(UINT nID)
{
    for (HINSTANCE module : ChainModules()) {
        LPCWSTR text = nullptr;
        // With a buffer length of 0, LoadStringW stores a pointer to the resource text and returns
        // its length. An empty or missing string gives 0, so the search goes on to the next
        // module.
        if (module && ::LoadStringW(module, nID, reinterpret_cast<LPWSTR>(&text), 0) > 0)
            return module;
    }
    return nullptr;
}

BOOL AfxLoadString(UINT nID, CString& rString)
{
    return rString.LoadString(nID);
}

CString AfxLoadString(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

LPCDLGTEMPLATEA AfxLoadDialogTemplate(LPCSTR lpszTemplateName, HINSTANCE* phInst)
{
    HINSTANCE module = AfxFindResourceHandle(lpszTemplateName, MAKEINTRESOURCEA(5));
    if (phInst)
        *phInst = module;
    if (!module)
        return nullptr;
    HRSRC resource = FindResourceA(module, lpszTemplateName, MAKEINTRESOURCEA(5));
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    // The template lies in the module's own resource data: nothing has to be freed, and it is
    // valid while the module stays loaded.
    return loaded ? static_cast<LPCDLGTEMPLATEA>(LockResource(loaded)) : nullptr;
}

HCURSOR AfxLoadCursor(LPCSTR lpszResourceName)
{
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCEA(12));
    return module ? LoadCursorA(module, lpszResourceName) : nullptr;
}

HICON AfxLoadIcon(LPCSTR lpszResourceName)
{
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCEA(14));
    return module ? LoadIconA(module, lpszResourceName) : nullptr;
}

HMENU AfxLoadMenu(LPCSTR lpszResourceName)
{
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCEA(4));
    return module ? LoadMenuA(module, lpszResourceName) : nullptr;
}

HACCEL AfxLoadAccelerators(LPCSTR lpszResourceName)
{
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCEA(9));
    return module ? LoadAcceleratorsA(module, lpszResourceName) : nullptr;
}
