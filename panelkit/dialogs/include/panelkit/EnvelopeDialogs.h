#pragma once
// The envelope transforms that wrap an outline onto a cylinder, a frustum, a sphere or a
// ring: each dialog shows the source outline beside a preview of the result and fills the
// transform record from its values (angles in degrees, lengths in millimetres). The caller
// fills the source rings, the values and the first preview before DoModal.
#include <panelkit/PanelkitApi.h>

#include <geomstore/FigureEnvelope.h>
#include <geomstore/RingArray.h>

#include <classlib/Dialog.h>

// Kinds of the transform record.
enum {
    ENVELOPE_CYLINDER = 0,
    ENVELOPE_FRUSTUM = 1,
    ENVELOPE_SPHERE = 2,
    ENVELOPE_RING = 3
};

// The cylinder: radius, height and angle.
class PANELKIT_API CDlgTransCyliner : public CDialog {
public:
    explicit CDlgTransCyliner(CWnd* pParent = nullptr);
    CDlgTransCyliner(UINT nIDTemplate, CWnd* pParent);

    virtual void GetDstTransComplexPara(tagTRANSCOMPLEXPARA& para);

    void DoDataExchange(CDataExchange* pDX) override;

    int m_nKeepSource;
    double m_dThird;
    double m_dSecond;
    double m_dFirst;
    CRingArray m_SrcRings;
    CRingArray m_DstRings;

protected:
    afx_msg void OnBttntest();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

    // The value of the fourth spin, in the dialogs that have one.
    double* m_pFourth;
};

// The frustum: frustum height, top height, angle and top angle.
class PANELKIT_API CDlgTransYT : public CDlgTransCyliner {
public:
    explicit CDlgTransYT(CWnd* pParent = nullptr);

    void GetDstTransComplexPara(tagTRANSCOMPLEXPARA& para) override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dFourth;
};

// The sphere: radius, latitude and longitude.
class PANELKIT_API CDlgTransBall : public CDlgTransCyliner {
public:
    explicit CDlgTransBall(CWnd* pParent = nullptr);

    void GetDstTransComplexPara(tagTRANSCOMPLEXPARA& para) override;
};

// The ring: start angle, end angle, inner radius and outer radius; counter-clockwise runs
// from the end angle to the start angle.
class PANELKIT_API CDlgTransRing : public CDlgTransCyliner {
public:
    explicit CDlgTransRing(CWnd* pParent = nullptr);

    void GetDstTransComplexPara(tagTRANSCOMPLEXPARA& para) override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dFourth;
    int m_nCounterClock;
};
