#pragma once
// How a text block runs: forward or reverse, across or down, on an arc or along a line, and how
// it is aligned; and the dialog of the arc's parameters. Every change goes to the program's
// main window as message 0x436, which passes it on to the active design view.
#include <panelkit/PanelkitApi.h>
#include <panelkit/ValueDialog.h>

#include <classlib/ControlBars.h>
#include <classlib/Controls.h>

#include <itempool/TextBlock.h>

class PANELKIT_API CDlgArcLayoutPara : public CValueDialog {
public:
    explicit CDlgArcLayoutPara(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // With the focus on a button: takes the values and ends the dialog; with the focus in a
    // field (Enter): takes the values and moves on to the next control.
    void OnOK() override;

    int m_nLeftToRight;
    int m_nUpward;
    double m_dHeight;
    double m_dWidth;
    // 0 centred on the arc, 1 aligned to its inner side.
    int m_nAlign;
    // 0 no rotation, 1 at the angle to the normal, 2 at the angle to the radius.
    int m_nRotateMode;
    // 0 each Latin letter spaced evenly, 1 whole words.
    int m_nSpaceMode;
    double m_dAngle;
    // Nonzero: "应用" lays the text on the arc (action 2); 0: it sends action 7.
    int m_nApplyMode;
    tagSTRINGINPUT m_StringInput;

protected:
    void KeepSpinValueInRange(UINT nSpinID) override;
    void OnSpinStepped(UINT nSpinID) override;
    afx_msg void OnNoRotate();
    afx_msg void OnToNormal();
    afx_msg void OnToRadius();
    afx_msg void OnDropNormalAngle();
    afx_msg void OnDropRadiusAngle();
    afx_msg void OnValueChanged();
    afx_msg void OnApply();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    double ReadAngle(int nMode);
    void DrawPreview(CDC& dc, const CRect& rect);
    void RedrawPreview();
};

// The arc layout dialog on a text record: shown from the record (its preview too) and, after OK,
// written back into it as a layout along a graph; 1 after OK. nApplyMode is the dialog's.
PANELKIT_API int AskArcLayout(CWnd* pParent, tagSTRINGINPUT& input, int nApplyMode);

class PANELKIT_API CArrangeToolBar : public CToolBar {
public:
    CArrangeToolBar();

    // Places the lists over the slots of the bar's button resource (222).
    void SetItemRect();
    // Refills the alignment list for the arrangement entry.
    void ResetAlignStyle();
    // Shows the arrangement of the selected text.
    void SetFontArrangePara(tagSTRINGINPUT* pInput);
    // The arc layout dialog for "弧型排列", the text-along-a-curve command for "沿线排版".
    void OnBttncurvepara();

    CComboBox m_cmbArrange;
    CComboBox m_cmbAlign;
    CFont m_Font;
    int m_nEvenSpace;
    tagSTRINGINPUT m_StringInput;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnSelchangeCmbArrange();
    afx_msg void OnSelchangeCmbalign();
    DECLARE_MESSAGE_MAP()

private:
    void RunArcLayout();
};
