/*
 * Shows a bitmap in two windows: an About box that draws it in an owner-drawn control, and a
 * splash window that closes after a set time, on Enter or on a click. Both hold the picture as a
 * global memory handle, build its palette with MakePicturePalette, draw through PaintPicture and
 * free handle and palette themselves. While the box is open, a message hook on its thread follows
 * typed letters through static members, so these serve one box at a time.
 */
#include "AboutDlg.h"

#include "Vexlor6Res.h"

#include <classlib/File.h>
#include <classlib/MessageBox.h>
#include <itempool/SettingsFile.h>
#include <rastview/DibRead.h>

#include <cstdlib>

namespace {

const char HIDDEN_SEQUENCE[] = "QWPTRMDNB";
const int SEQUENCE_FIRST_MESSAGE = 6;
const int SEQUENCE_LENGTH = 9;
const int REVISION_YEAR = 2002;
const int REVISION_MONTH = 11;
const int REVISION_DAY = 21;
const UINT SPLASH_TIMER = 1;
const int SPLASH_TICK = 10;

HDIB ReadWelcomePicture()
{
    CFile file;
    if (!file.Open(StartPicturePath("welcome.bmp"), CFile::modeRead))
        return nullptr;
    return setBMPDIBData(&file);
}

void PaintPicture(HDC hDC, const RECT& target, HDIB hPicture, CPalette* pPalette)
{
    if (hPicture == nullptr)
        return;
    LPSTR lpbi = static_cast<LPSTR>(GlobalLock(hPicture));
    RECT source = {0, 0, DIBWidth(lpbi), DIBHeight(lpbi)};
    GlobalUnlock(hPicture);
    RECT dest = target;
    PaintDIB(hDC, &dest, hPicture, &source, pPalette);
}

} // namespace

CString StartPicturePath(const char* pszName)
{
    const CString name(pszName);
    // A name with a colon or slash already says where it lies. Otherwise the settings path is cut
    // after its last backslash: C:\App\x.ini and welcome.bmp give C:\App\welcome.bmp.
    if (name.IsEmpty() || name.FindOneOf(":\\/") >= 0)
        return name;
    CString path;
    GetINIFileName(path);
    return path.Left(path.ReverseFind('\\') + 1) + name;
}

CPalette* MakePicturePalette(HDIB& hPicture)
{
    if (hPicture == nullptr)
        return nullptr;
    LPSTR lpbi = static_cast<LPSTR>(GlobalLock(hPicture));
    const bool negative = DIBWidth(lpbi) < 0 || DIBHeight(lpbi) < 0;
    GlobalUnlock(hPicture);
    if (negative) {
        // The handle comes by reference so that the caller's copy is cleared too; otherwise the
        // caller would free it a second time.
        GlobalFree(hPicture);
        hPicture = nullptr;
        AfxMessageBox(IDS_ABOUT_DIB_TOO_LARGE, MB_ICONINFORMATION);
        return nullptr;
    }
    auto* pPalette = new CPalette;
    if (!CreateDIBPalette(hPicture, pPalette)) {
        // The picture stays valid without a palette, so a null result does not mean that the
        // picture is gone.
        delete pPalette;
        return nullptr;
    }
    return pPalette;
}

HHOOK CAboutDlg::s_hHook = nullptr;
HWND CAboutDlg::s_hDialog = nullptr;
int CAboutDlg::s_nSequence = 0;

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_DRAWITEM()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CAboutDlg(IDD_ABOUTBOX, nullptr) {}

CAboutDlg::CAboutDlg(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_nNoShow(0), m_hPicture(nullptr), m_pPalette(nullptr)
{
}

CAboutDlg::~CAboutDlg()
{
    delete m_pPalette;
    if (m_hPicture != nullptr)
        GlobalFree(m_hPicture);
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_ABOUT_CONTACT, m_strContact);
    DDX_Text(pDX, IDC_ABOUT_PRODUCT, m_strProduct);
    DDX_Check(pDX, IDC_ABOUT_NOSHOW, m_nNoShow);
    DDX_Text(pDX, IDC_ABOUT_REVISION, m_strRevision);
}

BOOL CAboutDlg::OnInitDialog()
{
    CenterWindow();
    s_nSequence = 0;
    m_hPicture = ReadWelcomePicture();
    delete m_pPalette;
    m_pPalette = MakePicturePalette(m_hPicture);
    CString format;
    format.LoadString(IDS_ABOUT_REVISION);
    // Must be set before the base call at the end, which copies the members into the controls
    // through DoDataExchange.
    m_strRevision.Format(format, REVISION_YEAR, REVISION_MONTH, REVISION_DAY);
    s_hDialog = m_hWnd;
    // A hook on the program's own thread needs no module handle. FilterProc compares against
    // s_hDialog, so that is set first.
    s_hHook = SetWindowsHookExA(WH_MSGFILTER, &CAboutDlg::FilterProc, nullptr, GetCurrentThreadId());
    GetDlgItem(IDC_ABOUT_BUTTON2)->ShowWindow(SW_HIDE);
    return CDialog::OnInitDialog();
}

void CAboutDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_ABOUT_PICTURE)
        PaintPicture(lpDrawItemStruct->hDC, lpDrawItemStruct->rcItem, m_hPicture, m_pPalette);
}

void CAboutDlg::OnDestroy()
{
    CDialog::OnDestroy();
    delete m_pPalette;
    m_pPalette = nullptr;
    if (m_hPicture != nullptr)
        GlobalFree(m_hPicture);
    m_hPicture = nullptr;
    if (s_hHook != nullptr)
        UnhookWindowsHookEx(s_hHook);
    s_hHook = nullptr;
    s_hDialog = nullptr;
}

// Letters typed into the box are watched for a greeting; the hook changes nothing else.
LRESULT CALLBACK CAboutDlg::FilterProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode < 0)
        return CallNextHookEx(s_hHook, nCode, wParam, lParam);
    if (nCode != MSGF_DIALOGBOX)
        return 0;
    const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
    HWND hParent = ::GetParent(pMsg->hwnd);
    if (pMsg->message != WM_CHAR || (hParent != s_hDialog && ::GetParent(hParent) != s_hDialog))
        return 0;
    const char ch = static_cast<char>(pMsg->wParam);
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')))
        return 0;
    // s_nSequence counts the letters matched so far and so indexes the next one expected; case
    // matters, and a wrong letter starts over. Returning 1 marks the letter as handled.
    if (ch != HIDDEN_SEQUENCE[s_nSequence]) {
        s_nSequence = 0;
        return 1;
    }
    ++s_nSequence;
    if (s_nSequence == SEQUENCE_FIRST_MESSAGE) {
        AfxMessageBox(IDS_ABOUT_THANKS, MB_OK);
        // About two times in three the count starts over here; otherwise it stays at 6 and three
        // more matching letters bring it to 9, where the reset keeps the index inside the string.
        if (std::rand() % 3 != 0)
            s_nSequence = 0;
    } else if (s_nSequence == SEQUENCE_LENGTH) {
        AfxMessageBox(IDS_ABOUT_KNOW_ME, MB_OK);
        s_nSequence = 0;
    }
    return 1;
}

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd(CFile& file, int nMilliseconds)
    : m_hPicture(setBMPDIBData(&file)), m_pPalette(nullptr), m_nShowTime(nMilliseconds), m_nElapsed(0)
{
    m_pPalette = MakePicturePalette(m_hPicture);
}

CSplashWnd::~CSplashWnd()
{
    delete m_pPalette;
    if (m_hPicture != nullptr)
        GlobalFree(m_hPicture);
}

int CSplashWnd::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Focus brings Enter to OnKeyDown; capture brings clicks on this thread's other windows to
    // OnLButtonDown.
    SetFocus();
    SetCapture();
    SetTimer(SPLASH_TIMER, SPLASH_TICK);
    return 0;
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    PaintPicture(dc.m_hDC, client, m_hPicture, m_pPalette);
}

void CSplashWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != SPLASH_TIMER)
        return;
    // Time is counted in ticks, not read from a clock: 2000 ms takes 200 ticks, and late ticks
    // lengthen the show.
    m_nElapsed += SPLASH_TICK;
    if (m_nElapsed >= m_nShowTime)
        DestroyWindow();
}

void CSplashWnd::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == VK_RETURN)
        DestroyWindow();
}

void CSplashWnd::OnLButtonDown(UINT, CPoint)
{
    DestroyWindow();
}

void CSplashWnd::PostNcDestroy()
{
    KillTimer(SPLASH_TIMER);
    ReleaseCapture();
    // DestroyWindow ends up here, so the object must come from new, and no member may be touched
    // after that call.
    delete this;
}
