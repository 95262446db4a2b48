#pragma once
// The parts of an engraving style that only contour paths use: bridges, short pieces of a
// contour left uncut so that a cut-out part stays attached, and how the tool enters and
// leaves a contour. A host dialog keeps one of each for its whole life, loads them from the
// style it read, runs them as often as the user asks and stores them into the style it hands
// back; a run ended by Cancel keeps the values held before it. Neither writes a file.
#include <panelkit/PanelkitApi.h>

#include <geomstore/GraveKnifeStyle.h>

#include <classlib/Dialog.h>

class PANELKIT_API CDlgBridgeSet : public CDialog {
public:
    explicit CDlgBridgeSet(CWnd* pParent = nullptr);

    // Bytes 138 to 151 of the style into the dialog, and back. Storing first makes a bridge
    // length below 0.00001 one of 0.1, in the dialog too.
    void SetBridgeStyle(tagGRAVEKNIFESTYLE& style);
    void GetBridgeStyle(tagGRAVEKNIFESTYLE& style);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    enum { BY_COUNT = 0, BY_INTERVAL = 1 };

    int m_bBridge;
    int m_nBridgeBy;
    int m_nCount;
    double m_dInterval;  // mm
    double m_dLength;    // mm
    double m_dHeight;    // mm

protected:
    afx_msg void OnCheckBridge();
    afx_msg void OnRadioBridgeBy(UINT nID);
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The check box enables every bridge control; the radio chooses the count or the interval.
    void SetWindowStatus(BOOL bAll);
};

class PANELKIT_API CDlgLeadInSet : public CDialog {
public:
    explicit CDlgLeadInSet(CWnd* pParent = nullptr);

    // Bytes 124 to 137 of the style into the dialog, and back.
    void SetLeadStyle(tagGRAVEKNIFESTYLE& style);
    void GetLeadStyle(tagGRAVEKNIFESTYLE& style);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The kinds of both groups.
    enum { LEAD_NONE = 0, LEAD_ARC = 1, LEAD_LINE = 2, LEAD_LINE_3D = 3 };

    int m_nLeadIn;
    double m_dInAngle;   // degrees
    int m_bIn3D;
    int m_nLeadOut;
    double m_dOutAngle;  // degrees
    int m_bOut3D;
    double m_dOverlap;   // mm
    int m_bCaptureCorner;
    int m_bApplyAll;

protected:
    afx_msg void OnRadioLead(UINT nID);
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // A group's angle and its 3D box only for a straight segment.
    void SetWindowStatus();
};
