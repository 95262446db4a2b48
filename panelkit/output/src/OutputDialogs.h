#pragma once
// What the output device dialogs share with the editing dialogs (spin steps, hundredths,
// enabling of control groups, combo entries) and among themselves.
#include "../../dialogs/src/DialogValues.h"
#include "ConfigFileAccess.h"

#include <itempool/SettingsFile.h>

#include <classlib/Array.h>
#include <classlib/Controls.h>
#include <classlib/MessageBox.h>
#include <classlib/String.h>
#include <classlib/WinApp.h>

#include <initializer_list>

namespace outputdialogs {

// Empties the dialog's combo box and fills it with the texts.
inline void FillList(CWnd& dialog, int nID, const CStringArray& texts)
{
    dialog.SendDlgItemMessage(nID, CB_RESETCONTENT);
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        dialog.SendDlgItemMessage(nID, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(texts[i])));
}

inline void FillList(CWnd& dialog, int nID, std::initializer_list<const char*> texts)
{
    dialog.SendDlgItemMessage(nID, CB_RESETCONTENT);
    for (const char* text : texts)
        dialog.SendDlgItemMessage(nID, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// The text of an entry of the dialog's combo box.
inline CString ComboEntry(const CWnd& dialog, int nID, int nIndex)
{
    CString entry;
    const LRESULT nLength = dialog.SendDlgItemMessage(nID, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex));
    if (nLength <= 0)
        return entry;
    dialog.SendDlgItemMessage(nID, CB_GETLBTEXT, static_cast<WPARAM>(nIndex),
                              reinterpret_cast<LPARAM>(entry.GetBufferSetLength(static_cast<int>(nLength))));
    entry.ReleaseBuffer(static_cast<int>(nLength));
    return entry;
}

// A list of the dialog settings file.
inline void FillListFromDialogIni(CWnd& dialog, int nID, const char* pszSection)
{
    CStringArray texts;
    GetDialogININameString(pszSection, texts);
    FillList(dialog, nID, texts);
}

// The program's wait cursor on (1) or off (-1), where there is a program object.
inline void WaitCursor(int nCode)
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(nCode);
}

// Copies a text into a field of nSize bytes from pField on, cut so that its zero fits.
inline void CopyTextField(void* pField, size_t nSize, const CString& text)
{
    char* pDest = static_cast<char*>(pField);
    const size_t nLength = static_cast<size_t>(text.GetLength()) < nSize ? text.GetLength() : nSize - 1;
    for (size_t i = 0; i < nLength; ++i)
        pDest[i] = text[static_cast<int>(i)];
    pDest[nLength] = '\0';
}

// A message of the string table that names a file.
inline void TellAboutFile(UINT nFormatID, const CString& path)
{
    CString text;
    text.Format(AfxLoadString(nFormatID), static_cast<LPCSTR>(path));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Tells the user that the file is missing or damaged, by the message of that state; FALSE,
// telling nothing, when the file is sound.
inline BOOL TellFileState(int nState, const CString& path, UINT nMissingID, UINT nDamagedID)
{
    if (nState == configfile::CONFIGFILE_SOUND)
        return FALSE;
    TellAboutFile(nState == configfile::CONFIGFILE_MISSING ? nMissingID : nDamagedID, path);
    return TRUE;
}

} // namespace outputdialogs
