#pragma once
// The drawing aids: the background grid, the capture distance, the capture (snap) kinds with a
// preview of the snap marker, and how the circle and arc tools take their points. The caller
// fills the members (positions in user coordinates), runs the dialog and reads them after OK.
#include <classlib/Array.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <geomath/DPoint.h>
#include <panelkit/ColorControls.h>
#include <panelkit/ValueDialog.h>

// The candidate origins of the grid centre, in the order the document gives them.
enum {
    CANDIDATE_TOPLEFT = 0,
    CANDIDATE_TOPRIGHT = 2,
    CANDIDATE_CENTRE = 4,
    CANDIDATE_BOTTOMLEFT = 6,
    CANDIDATE_BOTTOMRIGHT = 8,
    CANDIDATE_COUNT = 9
};

class CDlgBackGrid : public CValueDialog {
public:
    explicit CDlgBackGrid(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    int m_bFollowZoom;
    int m_nCenterKind;
    int m_nCenterX;
    int m_nCenterY;
    int m_nHorzSpace;
    int m_nVertSpace;
    int m_nColorIndex;
    CStringArray m_ColorNames;
    CDWordArray m_Colors;
    CArray<CDPoint, CDPoint> m_Candidates;

protected:
    CColorCmbBox m_ColorList;

    void KeepSpinValueInRange(UINT nSpinID) override;
    afx_msg void OnCenterChosen();
    DECLARE_MESSAGE_MAP()
};

class CDlgCaptureDist : public CDialog {
public:
    explicit CDlgCaptureDist(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    // Millimetres.
    int m_nDistance;
};

class CDlgCapturePara : public CDialog {
public:
    explicit CDlgCapturePara(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    int m_bHintLines;
    int m_bHintCrossings;
    // Pixels.
    int m_nDistance;
    int m_bCentres;
    int m_bEndPoints;
    int m_bMidPoints;
    int m_bArcExtremes;
    int m_nColorIndex;
    CStringArray m_ColorNames;
    CDWordArray m_Colors;

protected:
    CColorCmbBox m_ColorList;

    void RepaintPreview();
    afx_msg void OnSliderReleased(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnColorChosen();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};

class CDlgCircleMode : public CDialog {
public:
    explicit CDlgCircleMode(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_bNoRotate;
    int m_nArcMode;
    int m_nCircleMode;
};
