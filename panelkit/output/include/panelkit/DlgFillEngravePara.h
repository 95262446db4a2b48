#pragma once
// Bottom milling: clearing the area inside the selected outlines down to an engraving height,
// by parallel passes at an angle or by rings, with a rough tool that clears and a finishing tool
// that mills the bottom and traces the outlines in 2D or 3D. The dialog opens with the settings
// stored last in "rounter.cfg" and on OK stores them there again, which is also how the milling
// command receives them.
//
// A tool not ticked for use is stored with a negative id, which the job preparation skips; the
// first tool of the library, whose id is 0, is stored then as KNIFE_ZERO_UNUSED, so that it
// cannot pass for a tool in use. A finishing outline cleared to neither choice is stored as no
// finishing pass (-1).
#include <panelkit/KnifeControls.h>
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveRecords.h>

#include <classlib/Dialog.h>

class PANELKIT_API CDlgFillEngravePara : public CDialog {
public:
    explicit CDlgFillEngravePara(CWnd* pParent = nullptr);

    // A new record of the dialog's values with the tools the two lists show.
    void GetGraveStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine);
    // Enables the controls that follow the control of that id; 0 for all of them.
    void SetWindowStatus(int nID);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The stored id of tool 0 when it is not used: negative, and 0 in its low 16 bits like the
    // slot numbers the tool lists keep.
    enum { KNIFE_ZERO_UNUSED = -0x10000 };
    enum { CONTOUR_NONE = -1, CONTOUR_2D = 0, CONTOUR_3D = 1 };

    CCmbKnifeSet m_cmbRoughKnife;
    CCmbKnifeSet m_cmbFineKnife;
    int m_bSplitCrossing;
    int m_bCheckErrors;
    int m_bInlay;
    int m_bMillBottom;
    int m_bFine;
    int m_bRough;
    int m_bLayered;
    double m_dCornerDistance;
    double m_dHeight;
    double m_dAngle;
    double m_dInlayGap;
    double m_dLayerDepth;
    int m_nOverlap;  // percent
    double m_dStartHeight;
    int m_nDirection;
    int m_nFinishing;  // CONTOUR_NONE, CONTOUR_2D or CONTOUR_3D
    int m_nClearing;  // 0 parallel, 1 rings
    int m_bOptimise;

protected:
    afx_msg void OnCheckenchase();
    afx_msg void OnCheckfinaltool();
    afx_msg void OnCheckroughtool();
    afx_msg void OnChecksplitdepth();
    afx_msg void OnRadiofinalrouter();
    afx_msg void OnRadio3dfinalrouter();
    afx_msg void OnRadiopalengrave();
    afx_msg void OnRadioringengrave();
    afx_msg void OnBttnslctroughtool();
    afx_msg void OnBttnslctfinetool();
    afx_msg void OnBttnentryexitset();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void LoadStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine);
    // A second click on the chosen outline clears the choice.
    void ChooseFinishing(int nFinishing);
    // The check box's state into its member.
    void ReadCheck(int nID, int& bValue);
};
