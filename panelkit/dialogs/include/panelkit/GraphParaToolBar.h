#pragma once
// The tool bar that chooses the kind of shape to draw and shows and sets the line width of the
// selected shape. Choosing a kind sends its drawing tool's command to the program's main
// window; a new line width goes there as message 0x40B with the bar's record.
#include <panelkit/PanelkitApi.h>

#include <classlib/ControlBars.h>
#include <classlib/Controls.h>

#include <itempool/GraphSet.h>

// The drawing-tool command of a shape kind (the kind list's entry); 0 for a kind without one.
PANELKIT_API UINT GetGraphKindCommand(int nKind);

class PANELKIT_API CGraphParaToolBar : public CToolBar {
public:
    CGraphParaToolBar();

    // Places the lists over the slots of the bar's button resource (224).
    void SetItemRect();
    // Shows the selected shape's kind and line width.
    void SetDlgData(tagGRAPHPARA* pPara);
    // The typed line width in millimetres, kept as the record's.
    double GetCurrLineWidth();
    // Starts the drawing tool of the chosen kind again.
    void SetCurOperator();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CComboBox m_cmbGraphType;
    CComboBox m_cmbLineWidth;
    CFont m_Font;
    tagGRAPHPARA m_GraphPara;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnSelchangeCmbGraphType();
    afx_msg void OnSelchangeCmbLineWidth();
    DECLARE_MESSAGE_MAP()

private:
    void OnEnterLineWidth();
    void SendGraphPara();
};
