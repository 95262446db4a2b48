#pragma once
// Setting up a laser job: CdlgLaserEngrave for vector shapes (sweeps, contours, narrow regions,
// several passes, bridges and lead-ins) and CDlgLaserImageStyle for a picture. Each opens with
// the settings it stored last ("GrvLaser.cfg", "ImgLaser.cfg") and stores them again on OK. A
// laser has no tools to choose: the two tool records of the file are kept as they were and
// handed to the caller with the style.
#include <panelkit/BridgeLeadDialogs.h>
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveRecords.h>

#include <classlib/Dialog.h>
#include <geomath/DRect.h>

class PANELKIT_API CdlgLaserEngrave : public CDialog {
public:
    explicit CdlgLaserEngrave(CWnd* pParent = nullptr);

    // A new laser record of the dialog's values; also keeps the line spacing the sweep
    // interval and the resolution give.
    void GetGraveStyle(tagGRAVEKNIFESTYLE& style);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Set by the caller before the dialog opens: 1 when at least one element is selected.
    int m_bHasSelection;

    int m_nFemale;  // 0 intaglio, 1 relief
    int m_bAreaBorder;
    int m_nSpeed;
    int m_bCompensate;
    double m_dCompensation;  // mm
    int m_nMode;  // list position
    int m_nInterval;  // lines
    int m_nResolution;  // lines per inch
    int m_bWholePage;
    int m_nSweepOrder;  // 0 one way, 1 both ways, 2 shortest path
    int m_bKeepRegions;
    int m_bNarrow;
    double m_dNarrowWidth;  // mm
    int m_bPasses;
    int m_nPasses;
    int m_bInlay;
    CDRect m_Margins;
    double m_dSpacing;  // mm between lines
    double m_dSecondSpacing;
    tagGRAVEKNIFEPARA m_Knife1;
    tagGRAVEKNIFEPARA m_Knife2;
    CDlgLeadInSet m_LeadIn;
    CDlgBridgeSet m_Bridge;

protected:
    afx_msg void OnRadioSide(UINT nID);
    afx_msg void OnBttnMargins();
    afx_msg void OnSelchangeMode();
    afx_msg void OnCheckNarrow();
    afx_msg void OnCheckWholePage();
    afx_msg void OnCheckKeepRegions();
    afx_msg void OnCheckPasses();
    afx_msg void OnBttnLead();
    afx_msg void OnBttnBridge();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void LoadStyle(tagGRAVEKNIFESTYLE& style);
    // The relief button and the area-border box for relief only (the box also needs a selection).
    void EnableReliefControls();
    // The rules each mode brings: contours take bridges, lead-ins and narrow regions; contours
    // and outlines engrave intaglio only.
    void ApplyModeRules();
    void EnableNarrowControls();
};

class PANELKIT_API CDlgLaserImageStyle : public CDialog {
public:
    explicit CDlgLaserImageStyle(CWnd* pParent = nullptr);

    void GetGraveStyle(tagGRAVEKNIFESTYLE& style);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nConversion;  // list position
    int m_nPixelsPerInch;
    int m_nGreyLevels;  // list position: 2, 4, 9, 16, 25, 36, 49 or 64 levels
    int m_nResolution;
    int m_nMode;
    int m_nInterval;
    int m_nSweepOrder;
    int m_nFemale;
    tagGRAVEKNIFEPARA m_Knife1;
    tagGRAVEKNIFEPARA m_Knife2;

protected:
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
