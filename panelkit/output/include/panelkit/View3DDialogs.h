#pragma once
// The two dialogs that steer the 3D preview while they are open: one turns the scene about its
// axes, one sets the perspective's view angle. Every change goes to the preview window at once
// by a message; closing keeps what was last sent.
#include <panelkit/PanelkitApi.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <geomath/DPoint.h>

// Messages of the 3D preview window.
enum : UINT {
    V3M_RECENTRE = 0xBD0,   // the centre follows the engraving results of the first page
    V3M_ROTATE = 0xBD1,     // wParam C3DDPoint* of the angles about x, y and z in degrees
    V3M_VIEWANGLE = 0xBD2   // wParam float* of the vertical view angle in degrees
};

class PANELKIT_API CDlgRotateAxis : public CDialog {
public:
    explicit CDlgRotateAxis(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    C3DDPoint m_ptRotate;
    CWnd* m_pView;
    CScrollBar m_barZ;
    CScrollBar m_barY;
    CScrollBar m_barX;
    float m_fX;
    float m_fY;
    float m_fZ;

protected:
    afx_msg void OnApply();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    void SetBarsToAngles();
    void SendAngles();
};

class PANELKIT_API CDlgViewAngle : public CDialog {
public:
    explicit CDlgViewAngle(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    CWnd* m_pView;
    float m_fViewAngle;

protected:
    afx_msg void OnApply();
    afx_msg void OnDeltaPosSpin(NMHDR* pNMHDR, LRESULT* pResult);
    // Enter applies the typed angle and leaves the dialog open.
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    void SendAngle();
};
