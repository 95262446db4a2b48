#pragma once
// Message boxes. Every message box of the system goes through AfxShowMessageBox, so that one
// hook can answer them (tests record and answer them instead of blocking on a window).
#include <classlib/ClasslibApi.h>
#include <classlib/String.h>

#include <windows.h>

// Answers a message box in place of the real one: returns what MessageBox would (IDOK, IDYES ...).
typedef int (*AFX_MESSAGEBOX_HOOK)(HWND hOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType);

// Installs hook (NULL restores the real message box) and returns the hook it replaces.
CLASSLIB_API AFX_MESSAGEBOX_HOOK AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK hook);

// The hook when one is installed, else the real MessageBoxA.
CLASSLIB_API int AfxShowMessageBox(HWND hOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType);

// The program's name as its string table gives it (AFX_IDS_APP_TITLE), else its file name.
CLASSLIB_API CString AfxGetMessageBoxCaption();

// Owned by the thread's active window, captioned with the program's name. There is no help
// system, so the help ids are accepted and not used.
CLASSLIB_API int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text is string nIDPrompt of the resource module.
CLASSLIB_API int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
