/*
 * Runs the application object: start-up, message loop, idle work, stored settings, recent files
 * and command line parsing. AfxWinMain takes the first CWinApp constructed, fills in the start
 * arguments, and calls InitApplication, InitInstance and Run; ExitInstance ends both the normal
 * path and a failed start. Settings go to an INI file until SetRegistryKey is called and to the
 * registry afterwards, so that call belongs before the first read or write. CRecentFileList stores
 * its paths through the same profile functions.
 */
#include <classlib/DocView.h>
#include <classlib/Menu.h>
#include <classlib/WinApp.h>
#include <classlib/Wnd.h>

#include <shellapi.h>

namespace {

CWinApp* g_app = nullptr;

CString ModuleBaseName(HINSTANCE hInstance)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(hInstance, path, MAX_PATH);
    CString name(path);
    // The directory goes first, so a dot in a folder name cannot be taken for the extension:
    // C:\My.Apps\Edit.exe becomes Edit.exe, then Edit.
    int slash = name.ReverseFind('\\');
    if (slash >= 0)
        name = name.Mid(slash + 1);
    int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    return name;
}

} // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

LPCSTR AfxGetAppName()
{
    return g_app ? g_app->m_pszAppName : "";
}

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(nullptr), m_pszExeName(nullptr), m_pszRegistryKey(nullptr), m_pszProfileName(nullptr),
      m_pszHelpFilePath(nullptr), m_hInstance(GetModuleHandleA(nullptr)), m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL), m_pMainWnd(nullptr), m_pRecentFileList(nullptr), m_msgCur(),
      m_nWaitCursorCount(0), m_hcurWaitCursorRestore(nullptr), m_hDevMode(nullptr), m_hDevNames(nullptr)
{
    // The first object constructed stays the application; later ones do not replace it.
    if (!g_app)
        g_app = this;
    SetNames(lpszAppName);
}

CWinApp::~CWinApp()
{
    delete m_pRecentFileList;
    for (CDocTemplate* pTemplate : m_templates)
        delete pTemplate;
    if (m_hDevMode)
        GlobalFree(m_hDevMode);
    if (m_hDevNames)
        GlobalFree(m_hDevNames);
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetNames(LPCSTR lpszAppName)
{
    m_strExeName = ModuleBaseName(m_hInstance);
    m_strAppName = lpszAppName ? CString(lpszAppName) : m_strExeName;
    m_strProfileName = m_strExeName + ".INI";
    char path[MAX_PATH] = {};
    GetModuleFileNameA(m_hInstance, path, MAX_PATH);
    m_strHelpFilePath = path;
    int dot = m_strHelpFilePath.ReverseFind('.');
    if (dot >= 0)
        m_strHelpFilePath = m_strHelpFilePath.Left(dot);
    m_strHelpFilePath += ".HLP";
    // These point into the strings' buffers, so they are set once the strings are final and must
    // be set again whenever a string changes.
    m_pszExeName = m_strExeName;
    m_pszAppName = m_strAppName;
    m_pszProfileName = m_strProfileName;
    m_pszHelpFilePath = m_strHelpFilePath;
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    // After a normal end m_msgCur is WM_QUIT and wParam its exit code. If no message was pumped,
    // it is still zero from the constructor.
    return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    MSG peek;
    for (;;) {
        // While the queue is empty, OnIdle runs with 0, 1 and so on until it returns FALSE. The
        // base version asks for another pass after 0 and stops after 1; the loop then waits inside
        // PumpMessage.
        while (bIdle && !PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::PumpMessage()
{
    // GetMessageA returns 0 for WM_QUIT and -1 on an error; both end the loop.
    if (GetMessageA(&m_msgCur, nullptr, 0, 0) <= 0)
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    // The target window is asked first, then its parents. The walk stops at the first window
    // without WS_CHILD, because GetParent would go on from a popup to its owner.
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (!(GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg)
{
    // Windows can send mouse move messages when the pointer has not moved. Comparing with the last
    // position, kept between calls, stops those from setting off idle work.
    static POINT lastMouse = { -1, -1 };
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        bool same = pMsg->pt.x == lastMouse.x && pMsg->pt.y == lastMouse.y;
        lastMouse = pMsg->pt;
        return !same;
    }
    // WM_SYSTIMER drives the caret's blink.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    // Pass 0 refreshes command states in the main window and its descendants. Pass 1 clears the
    // temporary maps, so a pointer to a temporary wrapper must not be kept across messages.
    if (lCount <= 0) {
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible()) {
            pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
        }
    } else if (lCount == 1) {
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
    }
    return lCount < 1;
}

void CWinApp::DoWaitCursor(int nCode)
{
    // nCode is 1 to begin, -1 to end and 0 to show the wait cursor again while the count is above
    // zero. Calls nest: after 1, 1, -1 the count is 1 and the wait cursor stays; the last -1
    // restores the cursor saved at the first begin.
    m_nWaitCursorCount += nCode;
    if (m_nWaitCursorCount < 0)
        m_nWaitCursorCount = 0;
    HCURSOR wait = ::LoadCursor(nullptr, IDC_WAIT);
    if (m_nWaitCursorCount > 0) {
        HCURSOR previous = SetCursor(wait);
        if (nCode > 0 && m_nWaitCursorCount == 1)
            m_hcurWaitCursorRestore = previous;
        return;
    }
    if (nCode < 0)
        SetCursor(m_hcurWaitCursorRestore ? m_hcurWaitCursorRestore : ::LoadCursor(nullptr, IDC_ARROW));
}

// ---------------------------------------------------------------------------------------
// Profile.

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    m_strProfileName = m_strAppName;
    m_pszProfileName = m_strProfileName;
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    AfxLoadString(nIDRegistryKey, key);
    SetRegistryKey(key);
}

HKEY CWinApp::GetAppRegistryKey()
{
    CString path = CString("Software\\") + m_pszRegistryKey + "\\" + m_pszProfileName;
    HKEY key = nullptr;
    // This opens the key or creates it if absent, so even a read can leave an empty key behind.
    // The caller closes the returned handle.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

HKEY CWinApp::GetSectionKey(LPCSTR lpszSection)
{
    HKEY appKey = GetAppRegistryKey();
    if (!appKey)
        return nullptr;
    HKEY key = nullptr;
    LONG status = RegCreateKeyExA(appKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                  nullptr, &key, nullptr);
    RegCloseKey(appKey);
    return status == ERROR_SUCCESS ? key : nullptr;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    if (!m_pszRegistryKey)
        return GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return static_cast<UINT>(nDefault);
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    LONG status = RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value of another type or size counts as absent and gives the default.
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value))
        return static_cast<UINT>(nDefault);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    if (!m_pszRegistryKey) {
        CString text;
        text.Format("%d", nValue);
        return WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return FALSE;
    // The cast keeps the bits: -1 is stored as 0xFFFFFFFF and becomes -1 again when the caller
    // converts GetProfileInt's result to int.
    DWORD value = static_cast<DWORD>(nValue);
    LONG status = RegSetValueExA(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    CString fallback(lpszDefault ? lpszDefault : "");
    if (!m_pszRegistryKey) {
        CString value;
        // A length of size - 1 means the text may have been cut. A value of 300 characters gives
        // 255 in the first buffer of 256, so a try with 1024 follows. At 65536 the loop ends, and
        // a longer value is returned cut.
        for (DWORD size = 256; size <= 65536; size *= 4) {
            LPSTR buffer = value.GetBuffer(static_cast<int>(size));
            DWORD length = GetPrivateProfileStringA(lpszSection, lpszEntry, fallback, buffer, size, m_pszProfileName);
            value.ReleaseBuffer(static_cast<int>(length));
            if (length < size - 1)
                break;
        }
        return value;
    }
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    LONG status = RegQueryValueExA(key, lpszEntry, nullptr, &type, nullptr, &size);
    CString value;
    if (status == ERROR_SUCCESS && type == REG_SZ) {
        // The first query gave the size in bytes. Registry text may be stored without a
        // terminator, so one more byte is reserved and a zero is put after the data for
        // ReleaseBuffer to find the length.
        LPSTR buffer = value.GetBuffer(static_cast<int>(size) + 1);
        status = RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        buffer[status == ERROR_SUCCESS ? size : 0] = '\0';
        value.ReleaseBuffer();
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_SZ ? value : fallback;
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    if (!m_pszRegistryKey)
        return WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    // A null entry deletes the whole section. This comes before GetSectionKey, which would create
    // the section; one already absent counts as success.
    if (!lpszEntry) {
        HKEY appKey = GetAppRegistryKey();
        if (!appKey)
            return FALSE;
        LONG status = RegDeleteTreeA(appKey, lpszSection);
        RegCloseKey(appKey);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return FALSE;
    LONG status;
    if (!lpszValue) {
        status = RegDeleteValueA(key, lpszEntry);
        // WriteList deletes unused entries that may not exist, so a missing one is no failure.
        if (status == ERROR_FILE_NOT_FOUND)
            status = ERROR_SUCCESS;
    } else {
        status = RegSetValueExA(key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                static_cast<DWORD>(lstrlenA(lpszValue) + 1));
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // The old list is dropped unsaved. A count of 0 leaves the application without a list, which
    // the other methods test for, and the limit of 16 matches the command ids ID_FILE_MRU_FILE1 to
    // ID_FILE_MRU_FILE16.
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU == 0)
        return;
    if (nMaxMRU > 16)
        nMaxMRU = 16;
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(nMaxMRU));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return AfxLoadCursor(MAKEINTRESOURCEA(nIDResource));
}

HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const
{
    return AfxLoadCursor(lpszResourceName);
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const
{
    // A null module selects the system's own cursors and bypasses the resource chain.
    return ::LoadCursorA(nullptr, lpszCursorName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return AfxLoadIcon(MAKEINTRESOURCEA(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const
{
    return ::LoadIconA(nullptr, lpszIconName);
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return FALSE;
    int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetCount())
        return FALSE;
    // This is a copy of the path, so it stays intact if the list changes while the file opens. A
    // file that fails to open is taken off the list, and the command still counts as handled.
    CString path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(index);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CWinApp::OnAppExit()
{
    // Sending WM_CLOSE leaves the decision to the main window, which may refuse, instead of ending
    // the loop directly.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---------------------------------------------------------------------------------------

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow)
{
    // The application object has to exist by now, usually as a global; without one the program
    // ends with -1.
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = hInstance;
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    if (!app->InitApplication() || !app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

// ---------------------------------------------------------------------------------------

CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize)
    : m_nStart(nStart), m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat), m_nSize(nSize)
{
}

CString CRecentFileList::operator[](int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    return m_files[static_cast<size_t>(nIndex)];
}

void CRecentFileList::Add(LPCSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName)
        return;
    // A path already listed in any letter case moves to the front with its new spelling: adding b
    // to A, B gives b, A. The last path falls off when the list exceeds m_nSize.
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].CompareNoCase(lpszPathName) == 0) {
            m_files.erase(m_files.begin() + static_cast<long long>(i));
            break;
        }
    }
    m_files.insert(m_files.begin(), CString(lpszPathName));
    if (static_cast<int>(m_files.size()) > m_nSize)
        m_files.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_files.erase(m_files.begin() + nIndex);
}

void CRecentFileList::ReadList()
{
    m_files.clear();
    CWinApp* app = AfxGetApp();
    for (int i = 1; i <= m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i);
        CString path = app->GetProfileString(m_strSectionName, entry);
        // Empty slots are skipped and later paths move up: with File1 and File3 stored, the list
        // holds two.
        if (!path.IsEmpty())
            m_files.push_back(path);
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    for (int i = 1; i <= m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i);
        // Slots past the end are passed as null, which deletes them. With two paths and a size of
        // four, slots 3 and 4 are removed, so no old path returns at the next read.
        app->WriteProfileString(m_strSectionName, entry, i <= GetCount() ? LPCSTR(m_files[i - 1]) : nullptr);
    }
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    UINT first = ID_FILE_MRU_FILE1 + m_nStart;
    // The whole list is rebuilt when its first id is updated; the other ids are just enabled.
    if (!pCmdUI->m_hMenu || pCmdUI->m_nID != first) {
        pCmdUI->Enable(TRUE);
        return;
    }
    if (m_files.empty()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    HMENU menu = pCmdUI->m_hMenu;
    // Old items go by id before new ones are inserted by position, starting where the first item
    // stood. Otherwise ids would appear twice.
    for (int i = 0; i < m_nSize; ++i)
        DeleteMenu(menu, first + static_cast<UINT>(i), MF_BYCOMMAND);
    for (int i = 0; i < GetCount(); ++i) {
        CString text;
        text.Format("&%d %s", i + 1, static_cast<LPCSTR>(m_files[static_cast<size_t>(i)]));
        InsertMenuA(menu, pCmdUI->m_nIndex + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                    first + static_cast<UINT>(i), text);
    }
    pCmdUI->m_bEnableChanged = TRUE;
}

// ---------------------------------------------------------------------------------------

CCommandLineInfo::CCommandLineInfo()
    : m_nShellCommand(FileNew), m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE)
{
}

void CCommandLineInfo::ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL)
{
    if (bFlag) {
        if (lstrcmpiA(pszParam, "p") == 0)
            m_nShellCommand = FilePrint;
        else if (lstrcmpiA(pszParam, "pt") == 0)
            m_nShellCommand = FilePrintTo;
        else if (lstrcmpiA(pszParam, "dde") == 0)
            m_nShellCommand = FileDDE;
        return;
    }
    // The first plain argument is the file. It turns FileNew into FileOpen but leaves a print or
    // DDE command alone. After pt, further arguments fill printer, driver and port in that order;
    // extra ones are ignored.
    if (m_strFileName.IsEmpty()) {
        m_strFileName = pszParam;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    } else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) {
        m_strPrinterName = pszParam;
    } else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty()) {
        m_strDriverName = pszParam;
    } else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty()) {
        m_strPortName = pszParam;
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // Entry 0 is the program itself. A leading - or / marks a flag and is removed, so /pt arrives
    // as pt with bFlag set.
    for (int i = 1; i < __argc; ++i) {
        LPCSTR param = __argv[i];
        BOOL bFlag = param[0] == '-' || param[0] == '/';
        rCmdInfo.ParseParam(bFlag ? param + 1 : param, bFlag, i == __argc - 1);
    }
}
