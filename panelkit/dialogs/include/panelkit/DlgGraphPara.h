#pragma once
// Dialogs of a shape's defining values: the detail dialog that adds, changes or deletes a
// primitive shape from typed values; a panel version of the graph tool bar; and the frame size
// adjustment of a frame added to a shape.
#include <panelkit/PanelkitApi.h>
#include <panelkit/ValueDialog.h>

#include <classlib/Controls.h>

#include <itempool/GraphSet.h>

class PANELKIT_API CDlgGraphDtail : public CValueDialog {
public:
    explicit CDlgGraphDtail(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // The values of the kind's fields in order (tagGRAPHPARA's eight values), in millimetres.
    double m_dValue[8];
    int m_nCounterClockwise;
    // Written by the button that closes the dialog: GRAPHACTION_ADD, _CHANGE or _DELETE.
    int m_nAction;
    // tagGRAPHPARA's kind; a negative kind shows no values.
    int m_nKind;

protected:
    afx_msg void OnButtonadd();
    afx_msg void OnBttnchange();
    afx_msg void OnBttndel();
    DECLARE_MESSAGE_MAP()
};

// Runs the detail dialog on a shape's record as the graph command does: on OK the values and
// the direction go back into the record, which goes to the main window as message 0x40B with
// the chosen action. Returns the action, 0 when cancelled.
PANELKIT_API int RunGraphDetail(tagGRAPHPARA& para, CWnd* pParent);

class PANELKIT_API CDlgGraphPara : public CValueDialog {
public:
    explicit CDlgGraphPara(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter: applies the field that holds the focus and moves on; the dialog stays open.
    void OnOK() override;

    void SetDlgData(tagGRAPHPARA* pPara);
    double GetCurrLineWidth();

    CComboBox m_cmbLineWidth;
    CComboBox m_cmbGraphType;
    tagGRAPHPARA m_GraphPara;
    double m_dHeight;
    double m_dWidth;

protected:
    afx_msg void OnSelchangeGraphType();
    afx_msg void OnSelchangeLineWidth();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnBttnchangepara();
    DECLARE_MESSAGE_MAP()

private:
    void ShowLineWidth();
    void SendGraphPara(int nAction);
    void Resize(bool bWidth);
};

class PANELKIT_API CDlgGraphAddBorder : public CValueDialog {
public:
    explicit CDlgGraphAddBorder(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dAdjust;
};
