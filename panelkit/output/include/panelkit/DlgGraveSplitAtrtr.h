#pragma once
// The attributes of split engraving: one tool of the library with the picture of its outline,
// the engraving depth (never deeper than the tool cuts) and the compensation switch. OK
// stores the style as the tool file's current style and the tool as its active tool; the
// tool buttons change the library at once.
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveRecords.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

class PANELKIT_API CDlgGraveSplitAtrtr : public CDialog {
public:
    explicit CDlgGraveSplitAtrtr(CWnd* pParent = nullptr);

    // The depth and compensation of the current style (stored with defaults when there is
    // none), the tool list and the active tool's values.
    void SetInitKnifeParas();
    // Labels and enables the size fields for the shape.
    void ResetKnifeTitle();
    // The shown tool with id, name and colour 0.
    void GetKnifePara(tagGRAVEKNIFEPARA& tool);
    // Writes the depth, the compensation and the fixed split-engraving mode into the style;
    // the other fields stay as the caller put them.
    void GetGraveStyle(tagGRAVEKNIFESTYLE& style);
    double GetMaxHeight(tagGRAVEKNIFEPARA& tool);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CComboBox m_cmbKnife;
    CComboBox m_cmbShape;
    double m_dW2;
    double m_dDepth;
    double m_dAorH1;
    double m_dH2;
    double m_dW1;
    int m_nShape;
    int m_nCompensate;
    tagGRAVEKNIFEPARA m_Knife1;
    tagGRAVEKNIFEPARA m_Knife2;

protected:
    afx_msg void OnSelchangeShape();
    afx_msg void OnSelchangeKnife();
    afx_msg void OnBttnModify();
    afx_msg void OnBttnAdd();
    afx_msg void OnBttnDelete();
    afx_msg void OnBttnRedraw();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // Takes the values; a cone's angle must lie between 0 and 90 degrees.
    BOOL ReadShownTool();
    // Asks for a name and makes the shown tool a record under it with id -1; FALSE after Cancel.
    BOOL PromptedTool(tagGRAVEKNIFEPARA& tool);
    void RedrawPicture();
};
