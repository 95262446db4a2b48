#pragma once
// Property sheets and their pages on the system's property sheet, in tabbed or wizard mode.
// Pages come from templates found through the resource chain; a page leaves only when its
// data exchange succeeds, and OK applies every page that was shown.
#include <classlib/ClasslibApi.h>
#include <classlib/Dialog.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <vector>

#define ID_APPLY_NOW 0x3021
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025

class CPropertySheet;

class CLASSLIB_API CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0);

    virtual BOOL OnSetActive();
    // FALSE keeps the page: its data exchange refused a value.
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    // 0 goes to the neighbouring page, -1 stays, another value is the template id to go to.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    // FALSE keeps the wizard open.
    virtual BOOL OnWizardFinish();
    void OnOK() override;
    void OnCancel() override;

    void SetModified(BOOL bChanged = TRUE);
    void CancelToClose();
    CPropertySheet* GetSheet() const;

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // What the sheet is given to make the page.
    PROPSHEETPAGEA m_psp;

    static INT_PTR CALLBACK AfxPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Finds the template and fills m_psp; FALSE when the template is missing.
    BOOL PreparePage();
    CString m_strCaption;
    BOOL m_bFirstSetActive;

    friend class CPropertySheet;
};

class CLASSLIB_API CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(UINT nIDCaption = 0, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    int GetPageIndex(CPropertyPage* pPage) const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCSTR lpszText, UINT nStyle = 0);
    CWnd* GetTabControl() const;

    void SetWizardMode();
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(LPCSTR lpszText);
    void PressButton(int nButton);
    void EndDialog(int nEndID);

    // IDOK, IDCANCEL, or ID_WIZFINISH in wizard mode; -1 when the sheet could not be made.
    virtual INT_PTR DoModal();
    BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    // Called once the sheet and its first page exist.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg LRESULT OnInitDialogMsg(WPARAM wParam, LPARAM lParam);

    PROPSHEETHEADERA m_psh;
    CWnd* m_pParentWnd;

protected:
    // Fills m_psh with the pages; FALSE when a page's template is missing.
    BOOL BuildHeader(std::vector<HPROPSHEETPAGE>& handles);

    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    BOOL m_bModeless;

    DECLARE_MESSAGE_MAP()
};
