#pragma once
// The parameters of the three drilling commands: drilling at single points (CDlgDrillPoint),
// along the outlines of the selected shapes (CdlgDrillCounter) and a grid of holes inside them
// (CDlgDrillMatrix). Each offers one drilling tool from the tool library, a depth, layered
// drilling and the hole radius (the tool's own at the depth, or one typed); the contour and
// area dialogs add the hole layout. A dialog opens with the settings it stored last
// ("DrillPt.cfg", "DrillContour.cfg", "DrillMatrix.cfg"), stores them again on OK and hands the
// caller the style with the drilling tool as both its rough and its fine tool.
#include <panelkit/KnifeControls.h>
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveRecords.h>

#include <classlib/Dialog.h>

// What the three have alike: the tool, the depth, the layers and the hole radius.
class PANELKIT_API CDlgDrillBase : public CDialog {
public:
    CDlgDrillBase(UINT nIDTemplate, CWnd* pParent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Enables the controls that follow the control of that id; 0 for all of them.
    void SetWindowStatus(int nID);

    CCmbKnifeSet m_cmbKnife;
    int m_bKnifeRadius;  // the hole radius is the tool's at the depth
    int m_bLayered;
    double m_dDepth;
    double m_dRealRadius;
    double m_dLayerDepth;
    // The tool of the entry shown.
    int m_nKnifeID;

protected:
    afx_msg void OnSelchangeCmbknifeslct();
    afx_msg void OnBttnslctknife();
    afx_msg void OnCheckkniferadius();
    afx_msg void OnChecksplitdepth();
    afx_msg void OnKillfocusEditheight();
    afx_msg void OnDeltaposSpinheight(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpinrealradius(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpinsplitdepth(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // Reads the dialog's file; with it the depth, the layers, the tool and the radius come from
    // the stored style and the function answers TRUE.
    BOOL LoadDrillFile(int (*pathOf)(CString& path), tagGRAVEKNIFESTYLE& style);
    // Shows what was loaded, with the tool of the entry shown.
    void ShowLoaded();
    // The tool's radius at the depth, shown to hundredths when the radius follows the tool.
    void ShowKnifeRadius();
    // A new drilling record of the shared values with both tools the drilling tool.
    void FillDrillStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine, int nMode);
    // The radius the tool makes at the depth.
    double KnifeRadius();
};

class PANELKIT_API CDlgDrillPoint : public CDlgDrillBase {
public:
    explicit CDlgDrillPoint(CWnd* pParent = nullptr);

    void GetGraveStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine);
    void SetWindowStatus(int nID);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The hole position typed, in page millimetres; never stored.
    int m_bManualPos;
    double m_dPosX;
    double m_dPosY;

protected:
    afx_msg void OnCheckdefbynumber();
    afx_msg void OnDeltaposSpinxpos(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpinypos(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class PANELKIT_API CdlgDrillCounter : public CDlgDrillBase {
public:
    explicit CdlgDrillCounter(CWnd* pParent = nullptr);

    void GetGraveStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine);
    void SetWindowStatus(int nID);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    enum { BY_COUNT = 0, BY_SPACING = 1, ON_CONTROL_POINTS = 2 };

    int m_bLastPoint;
    double m_dSpacing;
    int m_nCount;
    int m_nLayout;

protected:
    afx_msg void OnRadioLayout(UINT nID);
    afx_msg void OnDeltaposSpindrillnumber(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpindrilldist(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class PANELKIT_API CDlgDrillMatrix : public CDlgDrillBase {
public:
    explicit CDlgDrillMatrix(CWnd* pParent = nullptr);

    // Distances below 0.00001 are first made 0.1, in the dialog too.
    void GetGraveStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine);
    void SetWindowStatus(int nID);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_bOffBorder;
    int m_bStaggered;
    double m_dHorzDistance;
    double m_dVertDistance;
    int m_nClip;  // 0 fill, 1 clip

protected:
    afx_msg void OnRadioClip(UINT nID);
    afx_msg void OnDeltaposSpinhorzdist(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpinvertdist(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
