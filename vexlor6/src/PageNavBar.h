#pragma once
// The small bar of a document window that moves between the pages of a multi-page document:
// first, previous, the page number, next, last. It tells its parent the chosen page.
#include <classlib/Controls.h>
#include <classlib/Dialog.h>

class CPageNavBar : public CDialog {
public:
    explicit CPageNavBar(CWnd* pParent);
    ~CPageNavBar() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Shows the number, enables the buttons and tells the parent (0x409, lParam the page from 0).
    void Notify();
    // Shows the page number in the field (the owner's way after it sets the members).
    void ShowNumber();
    int Width();

    UINT m_nPage;
    int m_nPageCount;

protected:
    CButton m_Buttons[4];
    UINT m_nShownPage;
    bool m_bQuiet;

    afx_msg void OnFirst();
    afx_msg void OnPrev();
    afx_msg void OnNext();
    afx_msg void OnLast();
    afx_msg void OnPageChange();
    afx_msg void OnPageFocus();
    afx_msg void OnDestroy();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    DECLARE_MESSAGE_MAP()

private:
    static LRESULT CALLBACK FilterProc(int nCode, WPARAM wParam, LPARAM lParam);
    static HBITMAP ButtonBitmap(int nButton);
    static HHOOK s_hHook;
    static HWND s_hBar;
};
