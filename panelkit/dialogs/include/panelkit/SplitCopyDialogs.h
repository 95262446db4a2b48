#pragma once
// The parameters of the splitting and copying commands: splitting by rays, parallel lines
// and concentric rings, the cut lines of a badge blank, copying in rows and columns and
// copying along a path. Lengths in millimetres, angles in degrees.
#include <panelkit/PanelkitApi.h>

#include <panelkit/KnifeControls.h>

#include <geomath/DRect.h>

#include <panelkit/ValueDialog.h>

#include <classlib/Dialog.h>

class PANELKIT_API CDlgSplitRay : public CValueDialog {
public:
    explicit CDlgSplitRay(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    double m_dAngle1;
    double m_dAngle2;
    double m_dStartAngle;
};

// Directions of the parallel lines.
enum {
    SPLITPAL_HORIZONTAL = 0,
    SPLITPAL_VERTICAL = 1,
    SPLITPAL_ANGLED = 2
};

class PANELKIT_API CDlgSplitPal : public CValueDialog {
public:
    explicit CDlgSplitPal(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dAngle;
    double m_dInterval1;
    double m_dInterval2;
    int m_nDirection;

protected:
    afx_msg void OnDirection(UINT nID);
    DECLARE_MESSAGE_MAP()
};

class PANELKIT_API CDlgSplitRing : public CValueDialog {
public:
    explicit CDlgSplitRing(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    double m_dInterval1;
    double m_dInterval2;
    double m_dStartRadius;
    int m_nEvenCount;
};

// The cut lines of a badge blank: a group of horizontal and a group of vertical lines, and
// the tool and depth they are cut with.
class PANELKIT_API CDlgSplitLine : public CDialog {
public:
    explicit CDlgSplitLine(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nHorzOn;
    int m_nHorzCount;
    double m_dHorzInterval1;
    int m_nHorzInterval2On;
    double m_dHorzInterval2;
    int m_nFromTop;
    int m_nToBottom;
    int m_nVertOn;
    int m_nVertCount;
    double m_dVertInterval1;
    int m_nVertInterval2On;
    double m_dVertInterval2;
    int m_nFromLeft;
    int m_nToRight;
    // The chosen tool of the engraving tool library.
    int m_nKnifeID;
    double m_dDepth;

protected:
    afx_msg void OnGroupCheck();
    afx_msg void OnSelchangeKnife();
    afx_msg void OnBttnKnifeLibrary();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CCmbKnifeSet m_KnifeCombo;

private:
    void EnableGroups();
};

class PANELKIT_API CDlgMultiCopy : public CDialog {
public:
    explicit CDlgMultiCopy(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nHorzCount;
    double m_dHorzSpace;
    int m_nVertCount;
    double m_dVertSpace;
    // Fill the area horizontally or vertically: the count follows from the sizes.
    int m_nHorzFill;
    int m_nVertFill;
    // Set by the caller.
    CDRect m_AreaRect;
    CDRect m_SlctRect;

protected:
    afx_msg void OnCheckHorzFill();
    afx_msg void OnCheckVertFill();
    afx_msg void OnKillfocusHorzSpace();
    afx_msg void OnKillfocusVertSpace();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FollowFill();
};

// Rotation modes of copying along a path.
enum {
    PASTELINE_NO_ROTATION = 0,
    PASTELINE_ROTATION = 1
};

class PANELKIT_API CDlgPastebyLine : public CValueDialog {
public:
    explicit CDlgPastebyLine(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nCount;
    int m_nRotateMode;
    int m_nAngle;
    int m_nGradual;
    float m_fRatio;
    int m_nEqualSpace;

protected:
    afx_msg void OnOption();
    DECLARE_MESSAGE_MAP()

private:
    void EnableOptions();
};
