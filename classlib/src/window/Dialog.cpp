#include <classlib/Dialog.h>
#include <classlib/ThreadScratch.h>
#include <classlib/WinApp.h>

#include "WindowShared.h"

#include <algorithm>
#include <vector>

namespace {

VX_THREAD_SCRATCH(t_modalWindows, std::vector<CWnd*>);

HWND TopLevelOf(HWND hWnd)
{
    while (hWnd && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

// The innermost modal window that has a window yet (one being made has none until its
// creation hands it over).
HWND InnermostModalWindow()
{
    for (auto it = t_modalWindows.rbegin(); it != t_modalWindows.rend(); ++it) {
        if ((*it)->m_hWnd && ::IsWindow((*it)->m_hWnd))
            return (*it)->m_hWnd;
    }
    return nullptr;
}

// A modal dialog (owned by a window it disables, or unowned) that did not place itself while it
// initialised comes up centred on its owner, or on the work area, rather than at its template's
// corner of the screen. Modeless tool windows keep where their templates put them.
void CenterUnplacedDialog(CWnd* pWnd, const RECT& before)
{
    HWND hWnd = pWnd->m_hWnd;
    if (::IsWindowVisible(hWnd) || (pWnd->GetStyle() & WS_CHILD))
        return;
    HWND hWndOwner = ::GetWindow(hWnd, GW_OWNER);
    if (hWndOwner && ::IsWindowEnabled(hWndOwner))
        return;
    RECT after;
    ::GetWindowRect(hWnd, &after);
    if (after.left != before.left || after.top != before.top)
        return;
    pWnd->CenterWindow();
}

} // namespace

void PushModalWindow(CWnd* pWnd)
{
    t_modalWindows.push_back(pWnd);
}

void PopModalWindow(CWnd* pWnd)
{
    auto it = std::find(t_modalWindows.rbegin(), t_modalWindows.rend(), pWnd);
    if (it != t_modalWindows.rend())
        t_modalWindows.erase(std::next(it).base());
}

// A dialog opened from another one without naming it, or naming a window that dialog already
// disables, would be owned by a disabled window: it could fall behind the main window with
// nothing left to click. Such a dialog belongs to the innermost modal window instead.
HWND ModalOwnerFor(CWnd* pParentWnd)
{
    HWND hWnd = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    if (!hWnd && AfxGetMainWnd())
        hWnd = AfxGetMainWnd()->m_hWnd;
    if (!hWnd)
        hWnd = ::GetActiveWindow();
    hWnd = TopLevelOf(hWnd);
    HWND hWndModal = InnermostModalWindow();
    if (!hWndModal)
        return hWnd;
    if (!pParentWnd || !hWnd || !::IsWindowEnabled(hWnd))
        return hWndModal;
    return hWnd;
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(nullptr), m_pParentWnd(nullptr), m_nIDHelp(0), m_bModal(FALSE), m_bEndModal(FALSE),
      m_nModalResult(-1)
{
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = MAKEINTRESOURCEA(nIDTemplate);
    m_pParentWnd = pParentWnd;
    m_nIDHelp = nIDTemplate;
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
}

CDialog::~CDialog()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

INT_PTR CALLBACK CDialog::AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return TRUE;
    RECT before;
    ::GetWindowRect(hWnd, &before);
    BOOL result = static_cast<CDialog*>(pWnd)->OnInitDialog();
    CenterUnplacedDialog(pWnd, before);
    return result;
}

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATEA lpTemplate, HWND hWndParent, HINSTANCE hInst)
{
    if (!lpTemplate || m_hWnd)
        return FALSE;
    m_bEndModal = FALSE;
    HWND hWnd;
    {
        CWndBinding binding(this);
        hWnd = CreateDialogIndirectParamA(hInst, lpTemplate, hWndParent, &CDialog::AfxDlgProc, 0);
    }
    return hWnd && m_hWnd == hWnd;
}

HWND CDialog::PreModal()
{
    return ModalOwnerFor(m_pParentWnd);
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEA lpTemplate = AfxLoadDialogTemplate(m_lpszTemplateName, &hInst);
    if (!lpTemplate)
        return -1;
    HWND hWndParent = PreModal();
    BOOL bEnableParent = hWndParent && ::IsWindowEnabled(hWndParent);
    if (bEnableParent)
        ::EnableWindow(hWndParent, FALSE);
    m_bModal = TRUE;
    m_nModalResult = -1;
    PushModalWindow(this);
    if (CreateFromTemplate(lpTemplate, hWndParent, hInst) && !m_bEndModal) {
        ShowWindow(SW_SHOWNORMAL);
        RunModalLoop();
    }
    PopModalWindow(this);
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    // The owner is enabled again before this dialog hides, so that the owner, not whatever
    // window lies below, becomes the active window.
    if (m_hWnd)
        HideAndActivateOwner(hWndParent);
    if (m_hWnd)
        DestroyWindow();
    m_bModal = FALSE;
    return m_nModalResult;
}

void CDialog::HideAndActivateOwner(HWND hWndOwner)
{
    HWND hWndActive = ::GetActiveWindow();
    const BOOL bWasActive = hWndActive == m_hWnd || hWndActive == nullptr;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (hWndOwner && bWasActive && ::IsWindowVisible(hWndOwner))
        ::SetActiveWindow(hWndOwner);
}

BOOL CDialog::RunModalLoop()
{
    while (!m_bEndModal && m_hWnd) {
        MSG msg;
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            // Leave WM_QUIT for the program's own loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        CWinApp* app = AfxGetApp();
        BOOL handled = app ? app->PreTranslateMessage(&msg) : PreTranslateMessage(&msg);
        if (!handled) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEA lpTemplate = AfxLoadDialogTemplate(lpszTemplateName, &hInst);
    return CreateIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    m_pParentWnd = pParentWnd;
    m_bModal = FALSE;
    HWND hWndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    if (!hWndParent && AfxGetMainWnd())
        hWndParent = AfxGetMainWnd()->m_hWnd;
    return CreateFromTemplate(lpDialogTemplate, hWndParent, hInst ? hInst : AfxGetResourceHandle());
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    if (m_bModal) {
        m_bEndModal = TRUE;
        // Wakes the modal loop if it waits in GetMessage.
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
        return;
    }
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}
