#pragma once
// The page on which one document colour gets its name and its red, green and blue parts:
// three scroll bars and three edit boxes kept in step, and a preview of the colour. The owner
// presets the members, runs the page in a property sheet and packs RGB(red, green, blue)
// after OK.
#include <panelkit/PanelkitApi.h>

#include <classlib/Controls.h>
#include <classlib/PropertySheet.h>

class PANELKIT_API CDlgSlctColor : public CPropertyPage {
public:
    explicit CDlgSlctColor(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Each 0 to 255.
    UINT m_nBlue;
    UINT m_nGreen;
    // At most 16 characters.
    CString m_strName;
    UINT m_nRed;

protected:
    afx_msg void OnKillfocusEditred();
    afx_msg void OnKillfocusEditgreen();
    afx_msg void OnKillfocusEditblue();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnBttnmoreslct();
    DECLARE_MESSAGE_MAP()

    CScrollBar m_RedBar;
    CScrollBar m_GreenBar;
    CScrollBar m_BlueBar;

private:
    void TakeEditedPart(CScrollBar& bar, const UINT& nPart);
    void ShowBars();
    void RepaintPreview();
};
