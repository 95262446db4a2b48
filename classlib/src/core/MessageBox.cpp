/*
 * Shows message boxes captioned with the title resource or, when that is empty, the program's file
 * name, and sends each one through a replaceable hook.
 */
#include <classlib/ClasslibRes.h>
#include <classlib/MessageBox.h>
#include <classlib/String.h>
#include <classlib/WinApp.h>

namespace {

AFX_MESSAGEBOX_HOOK g_hook = nullptr;

CString ProgramName()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    // A length equal to the buffer size means a truncated path, which yields an empty name.
    CString name(path, static_cast<int>(length < sizeof(path) ? length : 0));
    int slash = name.ReverseFind('\\');
    // Without a backslash, -1 + 1 = 0 keeps everything.
    name = name.Mid(slash + 1);
    int dot = name.ReverseFind('.');
    // A dot at position 0 starts the name, not an extension.
    return dot > 0 ? name.Left(dot) : name;
}

} // namespace

CString AfxGetMessageBoxCaption()
{
    const CString title = AfxLoadString(AFX_IDS_APP_TITLE);
    return title.IsEmpty() ? ProgramName() : title;
}

// Returns the previous hook so the caller can restore it.
AFX_MESSAGEBOX_HOOK AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK hook)
{
    AFX_MESSAGEBOX_HOOK old = g_hook;
    g_hook = hook;
    return old;
}

int AfxShowMessageBox(HWND hOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    if (g_hook)
        return g_hook(hOwner, lpszText, lpszCaption, nType);
    return MessageBoxA(hOwner, lpszText, lpszCaption, nType);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT)
{
    CString caption = AfxGetMessageBoxCaption();
    return AfxShowMessageBox(GetActiveWindow(), lpszText ? lpszText : "", caption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}
