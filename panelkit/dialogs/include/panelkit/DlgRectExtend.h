#pragma once
// Four margins in millimetres by which a rectangle grows outwards, with a choice that keeps
// some of them equal. Callers set the margins before DoModal and read them after OK.
#include <panelkit/PanelkitApi.h>

#include <panelkit/ValueDialog.h>

#include <classlib/Dialog.h>

// Which margins follow the left (or top) one.
enum {
    EXTEND_ALL_EQUAL = 0,
    EXTEND_LEFT_RIGHT_EQUAL = 1,
    EXTEND_TOP_BOTTOM_EQUAL = 2,
    EXTEND_FREE = 3
};

class PANELKIT_API CDlgRectExtend : public CValueDialog {
public:
    explicit CDlgRectExtend(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dBottom;
    double m_dLeft;
    double m_dRight;
    double m_dTop;
    int m_nMode;

protected:
    afx_msg void OnModeButton(UINT nID);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    // The copies and the enabling of a mode.
    void ApplyMode(int nMode);
    void CopyEqualMargins(int nMode);
};
