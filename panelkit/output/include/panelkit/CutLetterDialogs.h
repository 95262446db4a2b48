#pragma once
// Cutting letters out of a sheet with one tool (CDlgSplitEngrave): a contour inside the
// outlines, outside them or along them as drawn, optionally as a 3D path that follows the
// corners, with layers, an inlay path, lead-ins and bridges. It opens with the settings stored
// last in "GraveSpltset.cfg" and stores them again on OK; the caller then reads the style, the
// tool, the two outline check boxes and the contour direction.
//
// The router parameters dialog (CDlgRounterPara) takes a rough and a finishing tool, start and
// engraving heights and the usual layer and inlay options; it reads and stores nothing and its
// caller uses none of its values.
#include <panelkit/BridgeLeadDialogs.h>
#include <panelkit/KnifeControls.h>
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveRecords.h>

#include <classlib/Dialog.h>

class PANELKIT_API CDlgSplitEngrave : public CDialog {
public:
    explicit CDlgSplitEngrave(CWnd* pParent = nullptr);

    // A new record of the dialog's values: main mode 4, 8 or 7, the lead-in and bridge
    // settings unless the outlines are cut as drawn.
    void GetGraveStyle(tagGRAVEKNIFESTYLE& style);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    enum { INNER = 0, OUTER = 1, AS_DRAWN = 2 };

    int m_nContour;
    double m_dDepth;
    int m_bCompensate;
    int m_b3DPath;
    double m_dCornerDistance;
    int m_nDirection;
    int m_bKeepCorners;
    int m_bLayered;
    double m_dPassDepth;
    int m_bInlay;
    double m_dInlayGap;
    int m_bCheckErrors;
    int m_bSplitCrossing;
    tagGRAVEKNIFEPARA m_Knife;
    CDlgLeadInSet m_LeadIn;
    CDlgBridgeSet m_Bridge;

protected:
    afx_msg void OnRadioContour(UINT nID);
    afx_msg void OnCheck3DPath();
    afx_msg void OnCheckLayered();
    afx_msg void OnCheckInlay();
    afx_msg void OnSelchangeKnife();
    afx_msg void OnBttnLibrary();
    afx_msg void OnBttnLead();
    afx_msg void OnBttnBridge();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void LoadStyle(tagGRAVEKNIFESTYLE& style);
    // What the contour kind and the 3D path allow; a 3D path always compensates the tool and
    // keeps no sharp corners.
    void SetWindowStatus();

    CCmbKnifeSet m_cmbKnife;
};

class PANELKIT_API CDlgRounterPara : public CDialog {
public:
    explicit CDlgRounterPara(CWnd* pParent = nullptr);

    // Enables the controls that follow the control of that id; 0 for all of them.
    void SetWindowStatus(int nID);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dStartHeight;
    double m_dHeight;
    int m_nDirection;
    int m_bRough;
    int m_bFine;
    int m_nFinishing;  // 0 contour, 1 3D contour
    double m_dCornerDistance;
    int m_bKeepCorners;
    int m_bLayered;
    double m_dPassDepth;
    int m_bInlay;
    double m_dInlayGap;
    int m_bCheckErrors;
    int m_bSplitCrossing;

protected:
    afx_msg void OnCheckBox(UINT nID);
    afx_msg void OnRadioFinishing(UINT nID);
    afx_msg void OnBttnRoughLibrary();
    afx_msg void OnBttnFineLibrary();
    afx_msg void OnBttnLead();
    afx_msg void OnBttnBridge();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CCmbKnifeSet m_cmbRoughKnife;
    CCmbKnifeSet m_cmbFineKnife;
};
