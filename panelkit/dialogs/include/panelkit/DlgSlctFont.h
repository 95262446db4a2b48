#pragma once
// The dialog that picks any font of a font group, the own fonts that the font bar does not
// offer included, with a sample of the highlighted font.
#include <panelkit/PanelkitApi.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

#include <itempool/TextRecords.h>

class PANELKIT_API CDlgSlctFont : public CDialog {
public:
    explicit CDlgSlctFont(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Refills the font list for a group entry, its columns as wide as its widest name, and
    // selects its first font.
    void ResetListBox(int nGroup);
    void DrawFontSample(CDC* pDC, const CRect& rect);
    // Set the selected font aside (1) or offer it in the font bar (2), in the settings file too.
    void OnBttnnouse();
    void OnBttnsetuse();

    // In: the group entry to select; out: the entry chosen.
    int m_nGroupIndex;
    // In: the last name chosen; out: the font list entry chosen last.
    CString m_strFontName;
    // Out: the item data of the chosen group entry (0 when none is selected).
    int m_nGroupKind;
    FONTSTRUCT m_FontStruct[4];

    CComboBox m_cmbGroup;
    CListBox m_lstFonts;

protected:
    afx_msg void OnSelchangeCmbfonttye();
    afx_msg void OnSelchangeListfontname();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void SetUseFlag(int nUse);
};
