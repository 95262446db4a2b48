/*
 * Runs tabbed property sheets and wizards on top of the Win32 PropertySheetA call. The sheet keeps
 * plain pointers to its pages and never deletes them, so they must outlive its use of them.
 * DoModal and Create both go through BuildHeader, which has each page describe itself in
 * PreparePage; the page's window is then tied to its object at WM_INITDIALOG. From there the
 * sheet's notifications reach the page in OnNotify, which turns the answers of the virtual methods
 * into Win32 results. Several sheet methods work in two ways: without a window they change stored
 * state, with one they send PSM_ messages.
 */
#include <classlib/PropertySheet.h>
#include <classlib/WinApp.h>

#include "WindowShared.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(MAKEINTRESOURCEA(nIDTemplate), nIDCaption)
{
    m_nIDHelp = nIDTemplate;
}

CPropertyPage::CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption) : m_psp(), m_bFirstSetActive(TRUE)
{
    m_lpszTemplateName = lpszTemplateName;
    if (nIDCaption)
        AfxLoadString(nIDCaption, m_strCaption);
}

BOOL CPropertyPage::PreparePage()
{
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEA lpTemplate = AfxLoadDialogTemplate(m_lpszTemplateName, &hInst);
    if (!lpTemplate)
        return FALSE;
    // Starting from a blank structure on each call keeps flags from an earlier showing out of this
    // one.
    m_psp = PROPSHEETPAGEA();
    m_psp.dwSize = sizeof(m_psp);
    // PSP_DLGINDIRECT makes pResource a template in memory instead of a resource name. Without a
    // caption of its own the page shows the title from its template.
    m_psp.dwFlags = PSP_DLGINDIRECT | (m_strCaption.IsEmpty() ? 0 : PSP_USETITLE);
    m_psp.hInstance = hInst;
    m_psp.pResource = lpTemplate;
    m_psp.pszTitle = m_strCaption;
    m_psp.pfnDlgProc = &CPropertyPage::AfxPageDlgProc;
    // This pointer is how AfxPageDlgProc finds the object when the window appears.
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    return TRUE;
}

INT_PTR CALLBACK CPropertyPage::AfxPageDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // For a property page, lParam of WM_INITDIALOG points to a PROPSHEETPAGE, not straight to the
    // value stored in PreparePage.
    auto* psp = reinterpret_cast<PROPSHEETPAGEA*>(lParam);
    auto* pPage = reinterpret_cast<CPropertyPage*>(psp->lParam);
    // The sheet makes the page's window itself: bind it on its first own message.
    if (!pPage->m_hWnd)
        pPage->SubclassWindow(hWnd);
    return pPage->OnInitDialog();
}

CPropertySheet* CPropertyPage::GetSheet() const
{
    CWnd* pWnd = FromHandlePermanent(::GetParent(m_hWnd));
    return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CPropertySheet)) ? static_cast<CPropertySheet*>(pWnd) : nullptr;
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation comes just after WM_INITDIALOG, so only later ones copy the members to
    // the controls again. BuildHeader sets the flag anew for each showing.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // A failed transfer returns FALSE, which OnNotify reports as TRUE, and the page stays active
    // with the bad input.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    // Zero allows the move and -1 blocks it; an override can also return a page's dialog resource
    // ID to jump there. OnWizardNext follows the same rule.
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

// The sheet ends itself; a page only takes or drops its values.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL bChanged)
{
    HWND sheet = ::GetParent(m_hWnd);
    ::SendMessageA(sheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose()
{
    ::SendMessageA(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    LRESULT result;
    switch (hdr->code) {
    case PSN_SETACTIVE:
        // The methods say TRUE for "go on", while the notifications have their own codes: here 0
        // accepts and -1 refuses activation. For PSN_KILLACTIVE, PSN_QUERYCANCEL and PSN_WIZFINISH
        // a TRUE result means refuse, so those answers are inverted.
        result = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        result = OnKillActive() ? FALSE : TRUE;
        break;
    case PSN_APPLY:
        result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    case PSN_RESET:
        OnReset();
        result = 0;
        break;
    case PSN_QUERYCANCEL:
        result = OnQueryCancel() ? FALSE : TRUE;
        break;
    case PSN_WIZBACK:
        result = OnWizardBack();
        break;
    case PSN_WIZNEXT:
        result = OnWizardNext();
        break;
    case PSN_WIZFINISH:
        result = OnWizardFinish() ? FALSE : TRUE;
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // The sheet reads the answer from the page either way, depending on the message.
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
    *pResult = result;
    return TRUE;
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, OnInitDialogMsg)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_psh(), m_pParentWnd(pParentWnd), m_bModeless(FALSE)
{
    if (nIDCaption)
        AfxLoadString(nIDCaption, m_strCaption);
    m_psh.dwSize = sizeof(m_psh);
    m_psh.nStartPage = iSelectPage;
}

// The 0U picks the resource ID constructor, which loads no string for zero; a bare 0 could also
// mean a null caption pointer.
CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(0U, pParentWnd, iSelectPage)
{
    m_strCaption = pszCaption ? pszCaption : "";
}

CPropertySheet::~CPropertySheet()
{
    // Destroys the window only while its handle still maps to this object.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // Without a window, joining the list is enough, since BuildHeader makes the page's handle
    // later. An open sheet gets the page at once through PSM_ADDPAGE.
    m_pages.push_back(pPage);
    if (!m_hWnd || !pPage->PreparePage())
        return;
    HPROPSHEETPAGE handle = CreatePropertySheetPageA(&pPage->m_psp);
    if (handle)
        SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(handle));
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    RemovePage(GetPageIndex(pPage));
}

void CPropertySheet::RemovePage(int nPage)
{
    // This also absorbs the -1 that GetPageIndex returns for an unknown page.
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    // The control is told while the index still matches its own order; the erase then shifts later
    // pages down, so after removing page 1 the old page 2 becomes page 1.
    if (m_hWnd)
        SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(nPage));
    m_pages.erase(m_pages.begin() + nPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    HWND tab = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
    return static_cast<int>(::SendMessageA(tab, TCM_GETCURSEL, 0, 0));
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    if (!m_hWnd)
        return GetPage(GetActiveIndex());
    HWND page = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
    for (CPropertyPage* pPage : m_pages) {
        if (pPage->m_hWnd == page)
            return pPage;
    }
    return nullptr;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (!m_hWnd) {
        // No range check is made here because BuildHeader does it: -1 is stored as 4294967295,
        // which is not below the page count, so the sheet opens on page 0.
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(nPage)));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    int index = GetPageIndex(pPage);
    return index >= 0 && SetActivePage(index);
}

void CPropertySheet::SetTitle(LPCSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText;
    // Takes over only the PSH_PROPTITLE bit from nStyle and leaves the other header flags alone.
    m_psh.dwFlags = (m_psh.dwFlags & ~static_cast<DWORD>(PSH_PROPTITLE)) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd)
        SendMessage(PSM_SETTITLEA, nStyle, reinterpret_cast<LPARAM>(LPCSTR(m_strCaption)));
}

CWnd* CPropertySheet::GetTabControl() const
{
    return FromHandle(reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL)));
}

void CPropertySheet::SetWizardMode()
{
    // PropertySheetA reads the flag when it builds the sheet, so set it before DoModal or Create.
    m_psh.dwFlags |= PSH_WIZARD;
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    SendMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(dwFlags));
}

void CPropertySheet::SetFinishText(LPCSTR lpszText)
{
    SendMessage(PSM_SETFINISHTEXTA, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CPropertySheet::PressButton(int nButton)
{
    SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(nButton));
}

void CPropertySheet::EndDialog(int nEndID)
{
    // Going through the button lets the pages receive their usual notifications, so one can still
    // refuse to close. Any ID other than IDOK cancels.
    PressButton(nEndID == IDOK ? PSBTN_OK : PSBTN_CANCEL);
}

// On failure the handles made so far stay in the vector for the caller to destroy. Once
// PropertySheetA has taken them, they belong to the sheet.
BOOL CPropertySheet::BuildHeader(std::vector<HPROPSHEETPAGE>& handles)
{
    for (CPropertyPage* pPage : m_pages) {
        pPage->m_bFirstSetActive = TRUE;
        if (!pPage->PreparePage())
            return FALSE;
        HPROPSHEETPAGE handle = CreatePropertySheetPageA(&pPage->m_psp);
        if (!handle)
            return FALSE;
        handles.push_back(handle);
    }
    m_psh.dwSize = sizeof(m_psh);
    // The header's page field is a union, and this flag would make it be read as an array of
    // PROPSHEETPAGE instead of handles.
    m_psh.dwFlags &= ~static_cast<DWORD>(PSH_PROPSHEETPAGE);
    m_psh.pszCaption = m_strCaption;
    m_psh.nPages = static_cast<UINT>(handles.size());
    // Points into the caller's vector, which must therefore live through the PropertySheetA call.
    m_psh.phpage = handles.data();
    m_psh.hInstance = AfxGetResourceHandle();
    if (m_psh.nStartPage >= m_psh.nPages)
        m_psh.nStartPage = 0;
    return TRUE;
}

INT_PTR CPropertySheet::DoModal()
{
    std::vector<HPROPSHEETPAGE> handles;
    if (m_hWnd || !BuildHeader(handles)) {
        for (HPROPSHEETPAGE handle : handles)
            DestroyPropertySheetPage(handle);
        return -1;
    }
    m_psh.hwndParent = ModalOwnerFor(m_pParentWnd);
    m_psh.dwFlags &= ~static_cast<DWORD>(PSH_MODELESS);
    m_bModeless = FALSE;
    INT_PTR result;
    PushModalWindow(this);
    {
        // The inner scope ends the binding as soon as the call returns, before the clean-up below.
        CWndBinding binding(this);
        result = PropertySheetA(&m_psh);
    }
    PopModalWindow(this);
    // Handles left over from the finished run are dropped from the sheet and its pages; with
    // m_hWnd still set, the next DoModal would return -1.
    if (m_hWnd)
        UnsubclassWindow();
    for (CPropertyPage* pPage : m_pages) {
        if (pPage->m_hWnd)
            pPage->UnsubclassWindow();
    }
    // PropertySheetA gives a negative value on error, zero when nothing was saved and a positive
    // one otherwise, so 1 becomes IDOK, or ID_WIZFINISH in a wizard.
    if (result < 0)
        return -1;
    if (result == 0)
        return IDCANCEL;
    return IsWizard() ? ID_WIZFINISH : IDOK;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    std::vector<HPROPSHEETPAGE> handles;
    if (m_hWnd || !BuildHeader(handles)) {
        for (HPROPSHEETPAGE handle : handles)
            DestroyPropertySheetPage(handle);
        return FALSE;
    }
    m_pParentWnd = pParentWnd;
    m_psh.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    m_psh.dwFlags |= PSH_MODELESS;
    m_bModeless = TRUE;
    HWND hWnd;
    {
        CWndBinding binding(this);
        hWnd = reinterpret_cast<HWND>(PropertySheetA(&m_psh));
    }
    // Succeeds only if the new window is also the one bound to this object.
    if (!hWnd || m_hWnd != hWnd)
        return FALSE;
    // A style of -1 keeps what the control chose, as does an extended style of 0.
    if (dwStyle != static_cast<DWORD>(-1))
        ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle));
    if (dwExStyle)
        ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(dwExStyle));
    return TRUE;
}

LRESULT CPropertySheet::OnInitDialogMsg(WPARAM, LPARAM)
{
    // The control's own set-up runs first, so an OnInitDialog override finds a finished sheet. Its
    // return value is ignored in favour of the control's.
    LRESULT result = Default();
    OnInitDialog();
    return result;
}

BOOL CPropertySheet::OnInitDialog()
{
    return TRUE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // A modal sheet has its own message loop inside PropertySheetA. For a modeless one, keyboard
    // messages are offered to the sheet for keys such as Tab and Enter; TRUE means it has handled
    // the message, which must not be dispatched again.
    if (!m_bModeless || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    return static_cast<BOOL>(SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)));
}
