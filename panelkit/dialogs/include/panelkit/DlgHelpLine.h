#pragma once
// The guide lines of a document as editable positions: one list for the horizontal lines and
// one for the vertical lines, in user units. The owner fills both arrays before DoModal and
// reads them after OK.
#include <panelkit/PanelkitApi.h>

#include <classlib/Array.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>

class PANELKIT_API CDlgHelpLine : public CDialog {
public:
    explicit CDlgHelpLine(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Empties the list and shows one item per position of the kind (0 horizontal, 1 vertical).
    void ResetListValue(int nKind);

    CArray<double, double> m_HorzPos;
    CArray<double, double> m_VertPos;
    // The kind of lines shown: 0 horizontal, 1 vertical.
    int m_nKind;

protected:
    afx_msg void OnRadiohorz();
    afx_msg void OnRadiovert();
    afx_msg void OnBttnadd();
    afx_msg void OnBttnchange();
    afx_msg void OnBttndelete();
    afx_msg void OnBttnsort();
    afx_msg void OnBeginlabeleditListvalue(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndlabeleditListvalue(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnKeydownListvalue(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClickListvalue(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CListCtrl m_List;

private:
    CArray<double, double>& ShownPositions();
    int FirstSelected() const;
    void EditLabelOf(int nItem);
    BOOL IsFocusInList() const;
};
