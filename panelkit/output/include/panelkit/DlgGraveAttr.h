#pragma once
// The all-in-one engraving attributes: the shared engraving style kept at the head of the tool
// file and its active tool, tools added, replaced and deleted in place, a main and a second
// machining mode with their steps, a main and a second tool for tool changes, and pictures of
// the tool's cross-section and of the chosen mode. OK stores the style and the active tool.
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveRecords.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

class PANELKIT_API CDlgGraveAttr : public CDialog {
public:
    explicit CDlgGraveAttr(CWnd* pParent = nullptr);

    // The tool file's style (written with defaults when there is none) and its tools, the
    // active one chosen and shown.
    void SetInitKnifeParas();
    // Labels and enables the size fields for the shape.
    void ResetKnifeTitle();
    // The shown shape and sizes as a record with id, name and colour 0.
    void GetKnifePara(tagGRAVEKNIFEPARA& tool);
    // Writes the depth, compensation, inlay, side, modes and steps into the style; the other
    // fields stay as the caller put them.
    void GetGraveStyle(tagGRAVEKNIFESTYLE& style);
    double GetMaxHeight(tagGRAVEKNIFEPARA& tool);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The mode whose step is a distance of its own rather than a repeat.
    enum { MODE_GRID = 9 };

    CComboBox m_cmbKnife;
    CComboBox m_cmbShape;
    int m_bSecondMode;
    int m_nMainMode;
    int m_nSecondMode;
    double m_dW2;
    double m_dDepth;
    double m_dAorH1;
    double m_dH2;
    double m_dStep;
    double m_dW1;
    int m_nSide;  // 0 intaglio, 1 relief
    int m_nModeChoice;  // 0 the main mode, 1 the second mode
    int m_nShape;
    int m_bChangeKnife;
    int m_nCompensate;
    int m_bInlay;
    double m_dSecondStep;
    int m_bMainKnifeSet;
    int m_bSecondKnifeSet;
    tagGRAVEKNIFEPARA m_MainKnife;
    tagGRAVEKNIFEPARA m_SecondKnife;

protected:
    afx_msg void OnRadiomainstyle();
    afx_msg void OnRadiosubstyle();
    afx_msg void OnSelchangeCmbmaingravestyle();
    afx_msg void OnSelchangeCmbsubgravestyle();
    afx_msg void OnCheckhassubstyle();
    afx_msg void OnSelchangeCmbknifestyle();
    afx_msg void OnSelchangeCmbknifetype();
    afx_msg void OnBttnknifeset();
    afx_msg void OnBttnknifedelete();
    afx_msg void OnBttnknifeadd();
    afx_msg void OnBttnsetmainknife();
    afx_msg void OnBttnsetsubknife();
    afx_msg void OnCheckchangeknife();
    afx_msg void OnBttnreshowknife();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // Takes the values; a cone's angle must lie between 0 and 90 degrees.
    BOOL ReadShownTool();
    // The rules a main mode brings for the second mode and the step fields.
    void ApplyMainMode();
    // The second modes that go with the main mode.
    void ApplySecondMode();
    // The step fields that the main mode uses, labelled for it.
    void ShowStepFields();
    // The shown tool as the main or the second tool, the depth kept within it.
    void SetToolChangeKnife(tagGRAVEKNIFEPARA& tool, int& bSet);
    BOOL PromptedTool(tagGRAVEKNIFEPARA& tool);
    void RedrawItem(int nID);
};
