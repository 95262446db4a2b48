#pragma once
// Dialogs from templates found through the resource chain. A modal dialog runs its own message
// loop with its owner disabled; a modeless one lives in the program's loop.
#include <classlib/ClasslibApi.h>
#include <classlib/DataExchange.h>
#include <classlib/Wnd.h>

#include <windows.h>

class CLASSLIB_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL or what EndDialog was given; -1 when the template is missing or the
    // window could not be made.
    virtual INT_PTR DoModal();
    // Modeless: created from the template, shown only when the template says so.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd = nullptr, HINSTANCE hInst = nullptr);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    BOOL IsModal() const { return m_bModal; }

    LPCSTR m_lpszTemplateName;
    CWnd* m_pParentWnd;
    UINT m_nIDHelp;

    // Dialog procedure of every dialog: hands WM_INITDIALOG to OnInitDialog.
    static INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // The window the modal dialog disables while it runs.
    HWND PreModal();
    // Runs until EndDialog; FALSE when WM_QUIT ended it.
    BOOL RunModalLoop();
    BOOL CreateFromTemplate(LPCDLGTEMPLATEA lpTemplate, HWND hWndParent, HINSTANCE hInst);
    // Hides the closed modal dialog and hands the activation back to its owner.
    void HideAndActivateOwner(HWND hWndOwner);

    BOOL m_bModal;
    BOOL m_bEndModal;
    INT_PTR m_nModalResult;

    DECLARE_MESSAGE_MAP()
};
