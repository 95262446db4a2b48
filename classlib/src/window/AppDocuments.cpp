/*
 * Implements the application object's document, file-type and printer work. Opening, saving and
 * closing are passed to the registered templates in m_templates, and both the file menu and the
 * command line end up in OpenDocumentFile, which lets the templates bid for a file. The chosen
 * printer lives in m_hDevMode and m_hDevNames: GetPrinterDeviceDefaults fills and lends them, and
 * SelectPrinter replaces them. Templates must be added before a command is processed or file types
 * are registered, since those steps walk the list.
 */
#include <classlib/CommonDialogs.h>
#include <classlib/DocView.h>
#include <classlib/MessageBox.h>
#include <classlib/WinApp.h>

#include <shellapi.h>

// Order of registration matters: OnFileNew uses the first template, and OpenDocumentFile prefers
// the earlier one when two are equally confident.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    pTemplate->LoadTemplate();
    m_templates.push_back(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* openDoc = nullptr;
    for (CDocTemplate* pTemplate : m_templates) {
        CDocument* match = nullptr;
        CDocTemplate::Confidence confidence = pTemplate->MatchDocType(lpszFileName, match);
        // Strictly greater, so the first template wins a tie and one that answers noAttempt is not
        // chosen. This relies on the Confidence values rising with certainty.
        if (confidence > bestMatch) {
            bestMatch = confidence;
            best = pTemplate;
            openDoc = match;
        }
    }
    if (bestMatch == CDocTemplate::yesAlreadyOpen) {
        POSITION pos = openDoc->GetFirstViewPosition();
        if (CView* pView = openDoc->GetNextView(pos)) {
            if (CFrameWnd* pFrame = pView->GetParentFrame())
                pFrame->ActivateFrame();
        }
        return openDoc;
    }
    return best ? best->OpenDocumentFile(lpszFileName) : nullptr;
}

// Stops at the first template that returns FALSE; the templates after it are not asked.
BOOL CWinApp::SaveAllModified()
{
    for (CDocTemplate* pTemplate : m_templates) {
        if (!pTemplate->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* pTemplate : m_templates)
        pTemplate->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString filter;
    for (CDocTemplate* pTemplate : m_templates) {
        CString name;
        CString ext;
        // A template needs both strings to be listed: "Text files" with ".txt" adds "Text
        // files|*.txt|". The catch-all entry added after the loop supplies the closing double bar.
        if (pTemplate->GetDocString(name, CDocTemplate::filterName) &&
            pTemplate->GetDocString(ext, CDocTemplate::filterExt))
            filter += name + "|*" + ext + "|";
    }
    filter += "*.*|*.*||";
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter);
    if (dialog.DoModal() == IDOK)
        OpenDocumentFile(dialog.GetPathName());
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return TRUE;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        CDocument* pDoc = OpenDocumentFile(rCmdInfo.m_strFileName);
        if (!pDoc)
            return FALSE;
        POSITION pos = pDoc->GetFirstViewPosition();
        if (CView* pView = pDoc->GetNextView(pos))
            pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        // Printing returns FALSE even after the message was sent, so a caller cannot read FALSE as
        // failure alone. SendMessage waits, so the view has handled the command by now.
        return FALSE;
    }
    default:
        return TRUE;
    }
}

namespace {

// Writes the key's default value. RegCreateKeyExA also creates missing parent keys, so a nested
// path such as "shell\open\command" needs one call.
BOOL SetClassesValue(LPCSTR lpszKey, LPCSTR lpszValue)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, lpszKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return FALSE;
    // The size of a REG_SZ value counts its terminating NUL, hence the + 1.
    LONG status = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                 static_cast<DWORD>(lstrlenA(lpszValue) + 1));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

} // namespace

void CWinApp::RegisterShellFileTypes(BOOL)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(m_hInstance, path, MAX_PATH);
    // The file name is quoted so that a path with spaces reaches the program as one argument.
    CString open = CString("\"") + path + "\" \"%1\"";
    CString print = CString("\"") + path + "\" /p \"%1\"";
    for (CDocTemplate* pTemplate : m_templates) {
        CString typeId;
        CString typeName;
        CString ext;
        if (!pTemplate->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty())
            continue;
        pTemplate->GetDocString(typeName, CDocTemplate::regFileTypeName);
        SetClassesValue(typeId, typeName.IsEmpty() ? LPCSTR(typeId) : LPCSTR(typeName));
        SetClassesValue(typeId + "\\shell\\open\\command", open);
        SetClassesValue(typeId + "\\shell\\print\\command", print);
        CString icon;
        icon.Format("%s,%d", path, 1);
        SetClassesValue(typeId + "\\DefaultIcon", icon);
        if (pTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
            SetClassesValue(ext, typeId);
    }
}

// The shell starts the program with the file on its command line (see the open command that
// RegisterShellFileTypes writes), and the program hands that on to a running instance
// itself; there is no DDE conversation to set up.
void CWinApp::EnableShellOpen() {}

// Asks the system once, without showing a dialog, and keeps the handles. The caller borrows them
// and must not free them.
BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg)
{
    if (!m_hDevNames) {
        PRINTDLGA pd = {};
        pd.lStructSize = sizeof(pd);
        pd.Flags = PD_RETURNDEFAULT;
        if (!PrintDlgA(&pd))
            return FALSE;
        m_hDevMode = pd.hDevMode;
        m_hDevNames = pd.hDevNames;
    }
    pPrintDlg->hDevMode = m_hDevMode;
    pPrintDlg->hDevNames = m_hDevNames;
    return TRUE;
}

// Takes ownership of both handles. Comparing first keeps a handle that is passed back unchanged
// from being freed while still in use.
void CWinApp::SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    if (m_hDevNames && m_hDevNames != hDevNames)
        GlobalFree(m_hDevNames);
    if (m_hDevMode && m_hDevMode != hDevMode)
        GlobalFree(m_hDevMode);
    m_hDevNames = hDevNames;
    m_hDevMode = hDevMode;
}

HDC CWinApp::CreatePrinterDC()
{
    CPrintDialog dialog(FALSE);
    PRINTDLGA defaults = {};
    if (!GetPrinterDeviceDefaults(&defaults))
        return nullptr;
    dialog.m_pd.hDevMode = defaults.hDevMode;
    dialog.m_pd.hDevNames = defaults.hDevNames;
    HDC hDC = dialog.CreatePrinterDC();
    // Detaches the DC, which the dialog's destructor would otherwise delete; the caller must
    // delete it.
    dialog.m_pd.hDC = nullptr;
    return hDC;
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dialog(TRUE);
    dialog.DoModal();
}
