#pragma once
// The program object, its message loop with idle processing, its profile values (in the
// registry under a company key, or in a private profile file), the recent-file list, and the
// resource chain: the program's own module first, then every extension library that joined.
#include <classlib/ClasslibApi.h>
#include <classlib/CmdTarget.h>
#include <classlib/String.h>

#include <windows.h>

#include <vector>

class CWnd;
class CDocument;
class CDocTemplate;

// Command ids the framework answers.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE16 0xE11F
#define ID_APP_EXIT 0xE141
#define ID_APP_ABOUT 0xE140
#define ID_WINDOW_NEW 0xE130
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define ID_WINDOW_ARRANGE 0xE131
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define ID_SEPARATOR 0
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_DIALOGBAR 0xE805
#define AFX_IDS_IDLEMESSAGE 0xE001

// ---------------------------------------------------------------------------------------
// Resource chain.

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
};

// The whole start-up of an extension library, for its DllMain: on attach it records the
// module and, with bJoinChain, puts the library's resources into the resource chain; on
// detach it takes them out again.
CLASSLIB_API BOOL AfxExtensionLibraryMain(AFX_EXTENSION_MODULE& state, HINSTANCE hInstance, DWORD dwReason,
                                          BOOL bJoinChain);
// Records the library's module; called from its DllMain on DLL_PROCESS_ATTACH.
CLASSLIB_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Takes the library out of the resource chain; called on DLL_PROCESS_DETACH.
CLASSLIB_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// Joins a library's resources to the chain for as long as the object lives.
class CLASSLIB_API CDynLinkLibrary : public CCmdTarget {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
};

CLASSLIB_API HINSTANCE AfxGetInstanceHandle();
// A string from the first module of the chain that has it; FALSE and empty when none has.
CLASSLIB_API BOOL AfxLoadString(UINT nID, CString& rString);
// The string itself, for use in place; empty when no module of the chain has it.
CLASSLIB_API CString AfxLoadString(UINT nID);
// The template bytes of a dialog resource found through the chain, or NULL.
CLASSLIB_API LPCDLGTEMPLATEA AfxLoadDialogTemplate(LPCSTR lpszTemplateName, HINSTANCE* phInst = nullptr);
CLASSLIB_API HCURSOR AfxLoadCursor(LPCSTR lpszResourceName);
CLASSLIB_API HICON AfxLoadIcon(LPCSTR lpszResourceName);
CLASSLIB_API HMENU AfxLoadMenu(LPCSTR lpszResourceName);
CLASSLIB_API HACCEL AfxLoadAccelerators(LPCSTR lpszResourceName);

// ---------------------------------------------------------------------------------------

// The most recently used files, newest first; kept in the profile as File1, File2 ...
class CLASSLIB_API CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    CString operator[](int nIndex) const;

    // Moves the file to the front; the same path in another letter case counts as the same file.
    virtual void Add(LPCSTR lpszPathName);
    virtual void Remove(int nIndex);
    virtual void ReadList();
    virtual void WriteList();
    // Shows the files as the menu items from the update's item on (at most GetSize of them).
    virtual void UpdateMenu(CCmdUI* pCmdUI);

    UINT m_nStart;

protected:
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nSize;
    std::vector<CString> m_files;
};

class CLASSLIB_API CCommandLineInfo : public CObject {
public:
    CCommandLineInfo();

    // Each argument, its leading '/' or '-' removed when bFlag.
    virtual void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast);

    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 } m_nShellCommand;
    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
};

class CLASSLIB_API CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop: idle processing while the queue is empty, then the messages that wait.
    virtual int Run();
    // Called with 0, 1, 2 ... while the program stays idle; TRUE asks for more idle calls.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // FALSE for messages after which idle processing need not start again (mouse moves that
    // did not move, the caret's blink, paint).
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // FALSE when the queue holds WM_QUIT.
    virtual BOOL PumpMessage();
    // 1 shows the wait cursor (counted), -1 takes one away, 0 shows it again if counted.
    virtual void DoWaitCursor(int nCode);

    // Profile values: under HKEY_CURRENT_USER\Software\<key>\<profile name>\<section> once
    // SetRegistryKey was called, else in the private profile file m_pszProfileName.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();

    // Resources through the chain.
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadCursor(LPCSTR lpszResourceName) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCSTR lpszIconName) const;

    // Documents.
    void AddDocTemplate(CDocTemplate* pTemplate);
    int GetDocTemplateCount() const { return static_cast<int>(m_templates.size()); }
    CDocTemplate* GetDocTemplate(int nIndex) const { return m_templates[static_cast<size_t>(nIndex)]; }
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // Registers each template's file extension and document type under HKEY_CLASSES_ROOT so
    // that the shell opens the program with the file.
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    void EnableShellOpen();
    // The printer chosen with the print set-up dialog; FALSE when there is none.
    BOOL GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg);
    HDC CreatePrinterDC();
    // Takes over the printer a print dialog chose; the old handles are freed.
    void SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode);

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnAppExit();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    LPCSTR m_pszAppName;
    LPCSTR m_pszExeName;
    LPCSTR m_pszRegistryKey;
    LPCSTR m_pszProfileName;
    LPCSTR m_pszHelpFilePath;
    HINSTANCE m_hInstance;
    LPSTR m_lpCmdLine;
    int m_nCmdShow;
    CWnd* m_pMainWnd;
    CRecentFileList* m_pRecentFileList;
    MSG m_msgCur;
    int m_nWaitCursorCount;
    HCURSOR m_hcurWaitCursorRestore;

protected:
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);
    void SetNames(LPCSTR lpszAppName);

    std::vector<CDocTemplate*> m_templates;
    HGLOBAL m_hDevMode;
    HGLOBAL m_hDevNames;
    CString m_strAppName;
    CString m_strExeName;
    CString m_strRegistryKey;
    CString m_strProfileName;
    CString m_strHelpFilePath;

    DECLARE_MESSAGE_MAP()
};

// The program object of this process, or NULL before one is constructed.
CLASSLIB_API CWinApp* AfxGetApp();
CLASSLIB_API CWnd* AfxGetMainWnd();
CLASSLIB_API LPCSTR AfxGetAppName();
// Runs the program object: InitApplication, InitInstance, then Run (or ExitInstance).
CLASSLIB_API int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
