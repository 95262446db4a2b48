#pragma once
// Setting up a 2D engraving (sweeps, contours, ring clearing and plate engraving with an
// optional second pass) and a 3D V-carving (with an optional rough tool that clears the flat
// bottom and optional island machining) before the job preparation computes its paths.
//
// Each dialog opens with the settings it stored last ("Grave2Dset.cfg", "Grave3Dset.cfg"),
// offers its machining modes from the lists of the dialog settings file, lets the user pick
// tools from the tool library, keeps the depth within what the cutting tool reaches, and on OK
// stores its settings again. The caller then reads the style with GetGraveStyle, the two tool
// records, the two outline check boxes and the contour direction.
#include <panelkit/BridgeLeadDialogs.h>
#include <panelkit/KnifeControls.h>
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveRecords.h>

#include <classlib/Dialog.h>
#include <geomath/DRect.h>

class PANELKIT_API Cdlg2DEngrave : public CDialog {
public:
    explicit Cdlg2DEngrave(CWnd* pParent = nullptr);

    // A new record of the dialog's values: the plate modes, the second pass, and the bridge and
    // lead-in settings only when a contour pass takes them.
    void GetGraveStyle(tagGRAVEKNIFESTYLE& style);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Set by the caller before the dialog opens when the page has a page-border element: the
    // mode list then also offers the two plate modes.
    int m_bPlateMode;

    int m_nFemale;  // 0 intaglio, 1 relief
    double m_dDepth;
    int m_bCompensate;
    int m_nMainMode;  // list position
    double m_dMainOverlap;  // percent
    double m_dIdleTravel;   // mm, 0 for no lift
    int m_bSecondPass;
    int m_nSecondMode;
    double m_dSecondOverlap;
    int m_bLayered;
    double m_dPassDepth;
    int m_bInlay;
    double m_dInlayGap;
    int m_nDirection;  // 0 counter-clockwise, 1 clockwise
    int m_bKeepCorners;
    int m_bCheckErrors;
    int m_bSplitCrossing;
    CDRect m_Margins;
    tagGRAVEKNIFEPARA m_MainKnife;
    tagGRAVEKNIFEPARA m_SecondKnife;
    CDlgLeadInSet m_LeadIn;
    CDlgBridgeSet m_Bridge;

protected:
    afx_msg void OnRadioSide(UINT nID);
    afx_msg void OnBttnMargins();
    afx_msg void OnModeChange();
    afx_msg void OnCheckSecondPass();
    afx_msg void OnCheckLayered();
    afx_msg void OnCheckInlay();
    afx_msg void OnSelchangeMainKnife();
    afx_msg void OnSelchangeSecondKnife();
    afx_msg void OnBttnMainLibrary();
    afx_msg void OnBttnSecondLibrary();
    afx_msg void OnBttnLead();
    afx_msg void OnBttnBridge();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void LoadStyle(tagGRAVEKNIFESTYLE& style);
    // The enabling that follows the modes, the second pass and the check boxes.
    void SetWindowStatus();

    CCmbKnifeSet m_cmbMainKnife;
    CCmbKnifeSet m_cmbSecondKnife;
};

class PANELKIT_API CDlg3DEngrave : public CDialog {
public:
    explicit CDlg3DEngrave(CWnd* pParent = nullptr);

    // A new record of the dialog's values; the rough modes and the island modes store their
    // ring clearing as code 5.
    void GetGraveStyle(tagGRAVEKNIFESTYLE& style);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nFemale;
    double m_dDepth;
    int m_bRough;
    int m_nRoughMode;
    double m_dRoughOverlap;
    double m_dIdleTravel;
    int m_bIsland;
    int m_nIslandMode;
    double m_dIslandOverlap;
    int m_bContinuous;
    double m_dContinuousDepth;
    double m_dCornerDistance;
    int m_bLayered;
    double m_dPassDepth;
    int m_bInlay;
    double m_dInlayGap;
    int m_nDirection;
    int m_bCheckErrors;
    int m_bSplitCrossing;
    CDRect m_Margins;
    // Without rough clearing the rough tool is the finishing tool.
    tagGRAVEKNIFEPARA m_RoughKnife;
    tagGRAVEKNIFEPARA m_FineKnife;

protected:
    afx_msg void OnRadioSide(UINT nID);
    afx_msg void OnBttnMargins();
    afx_msg void OnModeChange();
    afx_msg void OnCheckBox();
    afx_msg void OnSelchangeRoughKnife();
    afx_msg void OnSelchangeFineKnife();
    afx_msg void OnBttnRoughLibrary();
    afx_msg void OnBttnFineLibrary();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void LoadStyle(tagGRAVEKNIFESTYLE& style);
    void SetWindowStatus();

    CCmbKnifeSet m_cmbRoughKnife;
    CCmbKnifeSet m_cmbFineKnife;
};
