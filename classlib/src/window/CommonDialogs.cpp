/*
 * Wraps the system's file, colour, font and print dialogs in classes that fill the system
 * structure in the constructor, run the dialog in DoModal and read results back from the same
 * structure. Each DoModal takes its owner window from PreModal and returns IDOK or IDCANCEL, where
 * a failed system call also counts as IDCANCEL. The print dialog also shares its printer handles
 * with the program object, borrowing them before it runs and handing them back after success.
 */
#include <classlib/CommonDialogs.h>
#include <classlib/WinApp.h>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
}

// ---------------------------------------------------------------------------------------

namespace {

// The filter entry, from 1, whose pattern is the name offered; 0, the first entry, when none is.
DWORD FilterOfName(const CString& filter, LPCSTR lpszName)
{
    DWORD nEntry = 0;
    // Parts alternate between text (even) and pattern (odd). With "Text|*.txt|All|*.*||" and the
    // name "*.*", part 1 is entry 1 and does not match, part 3 is entry 2 and does, so 2 is
    // returned. The search gives up when no further bar is found.
    for (int nStart = 0, nPart = 0;; ++nPart) {
        const int nBar = filter.Find('|', nStart);
        if (nBar < 0)
            return 0;
        CString part = filter.Mid(nStart, nBar - nStart);
        nStart = nBar + 1;
        if (nPart % 2 == 0)
            continue;
        ++nEntry;
        part.TrimLeft();
        part.TrimRight();
        if (part.CompareNoCase(lpszName) == 0)
            return nEntry;
    }
}

// Once the system's dialog is laid out it is centred over its owner, as the system's own file
// dialogs stand. Where Wine puts it, on the owner's top-left corner, it hides the main window's
// menu and tool bars for as long as it is open.
UINT_PTR CALLBACK CentringHook(HWND hChild, UINT message, WPARAM, LPARAM lParam)
{
    // CDN_INITDONE arrives when the system has finished arranging the controls; centring earlier
    // would use a size that may still change.
    if (message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != CDN_INITDONE)
        return 0;
    // The hook gets a child window of an Explorer-style dialog, so the dialog to move is its
    // parent.
    if (CWnd* pDialog = CWnd::FromHandle(::GetParent(hChild)))
        pDialog->CenterWindow();
    return 0;
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_szFileName(), m_szFileTitle()
{
    if (lpszFileName)
        lstrcpynA(m_szFileName, lpszFileName, sizeof(m_szFileName));
    m_strDefExt = lpszDefExt ? lpszDefExt : "";
    // The filter arrives as "text|pattern|...||"; the system wants NUL separators.
    m_strFilter = lpszFilter ? lpszFilter : "";
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    // The system writes the chosen path and title straight into these member buffers, so they must
    // live as long as m_ofn is used. A name passed in that is too long is cut by lstrcpynA.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof(m_szFileName);
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
}

INT_PTR CFileDialog::DoModal()
{
    CString filter = m_strFilter;
    LPSTR filterBuffer = nullptr;
    if (!filter.IsEmpty()) {
        int length = filter.GetLength();
        // Two extra characters make room for the double NUL that ends the list, even when the
        // filter lacks its closing "||". The copy is changed, so m_strFilter keeps its bars for
        // FilterOfName and for another run.
        filterBuffer = filter.GetBuffer(length + 2);
        for (int i = 0; i < length; ++i) {
            if (filterBuffer[i] == '|')
                filterBuffer[i] = '\0';
        }
        filterBuffer[length] = '\0';
        filterBuffer[length + 1] = '\0';
    }
    m_ofn.lpstrFilter = filterBuffer;
    // A pattern offered as the name opens the dialog on its type, so that name and type agree.
    if (m_ofn.nFilterIndex == 0)
        m_ofn.nFilterIndex = FilterOfName(m_strFilter, m_szFileName);
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : LPCSTR(m_strDefExt);
    m_ofn.hwndOwner = PreModal();
    // A hook supplied by the caller is left in place, and then the dialog is not centred here.
    if ((m_ofn.Flags & OFN_ENABLEHOOK) == 0) {
        m_ofn.Flags |= OFN_ENABLEHOOK;
        m_ofn.lpfnHook = CentringHook;
    }
    BOOL ok = m_bOpenFileDialog ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
    // The buffer belongs to the local string and dies with this call, so the pointer must not stay
    // in m_ofn.
    m_ofn.lpstrFilter = nullptr;
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return CString(m_szFileName);
}

CString CFileDialog::GetFileName() const
{
    CString path(m_szFileName);
    int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

CString CFileDialog::GetFileExt() const
{
    // Taking the file name first keeps a dot in a folder name from being read as an extension:
    // "C:\v1.2\readme" gives an empty string.
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

// ---------------------------------------------------------------------------------------

COLORREF* PASCAL CColorDialog::GetSavedCustomColors()
{
    // One static array serves the whole process, so custom colours mixed in one dialog are offered
    // again by the next. They start out white and are not saved to disk here.
    static COLORREF custom[16] = { RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255) };
    return custom;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd), m_cc()
{
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.rgbResult = clrInit;
    // Black is the value 0 and leaves CC_RGBINIT off; the system dialog starts on black anyway
    // without that flag.
    m_cc.Flags = dwFlags | (clrInit ? CC_RGBINIT : 0);
    m_cc.lpCustColors = GetSavedCustomColors();
}

INT_PTR CColorDialog::DoModal()
{
    m_cc.hwndOwner = PreModal();
    return ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}

// ---------------------------------------------------------------------------------------

CFontDialog::CFontDialog(LPLOGFONTA lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_cf(), m_lf()
{
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    if (lplfInitial) {
        // The caller's font is copied, so the dialog's choice lands in m_lf and leaves the
        // caller's structure alone.
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (pdcPrinter) {
        m_cf.hDC = pdcPrinter->m_hDC;
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal()
{
    m_cf.hwndOwner = PreModal();
    m_cf.lpLogFont = &m_lf;
    return ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}

// ---------------------------------------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd), m_pd()
{
    m_pd.lStructSize = sizeof(m_pd);
    // A setup dialog picks a printer without making a DC; the full print dialog returns one in
    // m_pd.hDC, which this object then owns.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nFromPage = 1;
    m_pd.nToPage = 1;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog()
{
    if (m_pd.hDC)
        DeleteDC(m_pd.hDC);
    // Handles the program holds are the program's; the rest are this dialog's own.
    if (!AfxGetApp()) {
        if (m_pd.hDevMode)
            GlobalFree(m_pd.hDevMode);
        if (m_pd.hDevNames)
            GlobalFree(m_pd.hDevNames);
    }
}

void CPrintDialog::AdoptProgramPrinter()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    PRINTDLGA defaults = {};
    if (app->GetPrinterDeviceDefaults(&defaults)) {
        m_pd.hDevMode = defaults.hDevMode;
        m_pd.hDevNames = defaults.hDevNames;
    }
}

// SelectPrinter takes over the handles, so with a program object the destructor must leave them
// alone. Without one they stay with this dialog.
void CPrintDialog::HandPrinterToProgram()
{
    CWinApp* app = AfxGetApp();
    if (app)
        app->SelectPrinter(m_pd.hDevNames, m_pd.hDevMode);
}

INT_PTR CPrintDialog::DoModal()
{
    AdoptProgramPrinter();
    m_pd.hwndOwner = PreModal();
    // A DC left from an earlier run is deleted first, as PrintDlgA would overwrite the handle and
    // leak it.
    if (m_pd.hDC) {
        DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    if (!PrintDlgA(&m_pd))
        return IDCANCEL;
    HandPrinterToProgram();
    return IDOK;
}

// Fetches the default printer without showing a dialog. PrintDlgA accepts PD_RETURNDEFAULT only
// while both printer handles are null. The flags are put back afterwards so a later DoModal
// behaves as constructed.
BOOL CPrintDialog::GetDefaults()
{
    DWORD flags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    m_pd.Flags &= ~PD_RETURNDC;
    BOOL ok = PrintDlgA(&m_pd);
    m_pd.Flags = flags;
    if (ok)
        HandPrinterToProgram();
    return ok;
}

// The DC returned still belongs to this dialog and is deleted by the destructor or the next call,
// unless the caller clears m_pd.hDC.
HDC CPrintDialog::CreatePrinterDC()
{
    if (!m_pd.hDevNames)
        return nullptr;
    if (m_pd.hDC)
        DeleteDC(m_pd.hDC);
    auto* mode = m_pd.hDevMode ? static_cast<DEVMODEA*>(GlobalLock(m_pd.hDevMode)) : nullptr;
    m_pd.hDC = CreateDCA(GetDriverName(), GetDeviceName(), nullptr, mode);
    if (mode)
        GlobalUnlock(m_pd.hDevMode);
    return m_pd.hDC;
}

// Parts 0, 1 and 2 are driver, device and port; other values would read past the offsets array.
// The offsets count characters from the start of the block, which equal bytes for ANSI text. The
// string is copied before the block is unlocked.
CString CPrintDialog::DevNamesPart(int part) const
{
    if (!m_pd.hDevNames)
        return CString();
    auto* names = static_cast<DEVNAMES*>(GlobalLock(m_pd.hDevNames));
    if (!names)
        return CString();
    WORD offsets[3] = { names->wDriverOffset, names->wDeviceOffset, names->wOutputOffset };
    CString text(reinterpret_cast<LPCSTR>(names) + offsets[part]);
    GlobalUnlock(m_pd.hDevNames);
    return text;
}

CString CPrintDialog::GetDriverName() const
{
    return DevNamesPart(0);
}

CString CPrintDialog::GetDeviceName() const
{
    return DevNamesPart(1);
}

CString CPrintDialog::GetPortName() const
{
    return DevNamesPart(2);
}

// The driver's DEVMODE is preferred when there is one, and m_pd.nCopies serves when there is none.
int CPrintDialog::GetCopies() const
{
    if (m_pd.hDevMode) {
        auto* mode = static_cast<DEVMODEA*>(GlobalLock(m_pd.hDevMode));
        int copies = mode ? mode->dmCopies : 1;
        GlobalUnlock(m_pd.hDevMode);
        return copies;
    }
    return m_pd.nCopies;
}
