#pragma once
// The parameters of node operations: aligning nodes, rounding corners, smoothing with point
// reduction and automatic smoothing. Lengths in millimetres, angles in degrees.
#include <panelkit/PanelkitApi.h>

#include <classlib/Dialog.h>

class PANELKIT_API CDlgKnotAlign : public CDialog {
public:
    explicit CDlgKnotAlign(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    // 0 horizontal, 1 vertical.
    int m_nDirection;
};

// How the corner radius is given.
enum {
    RANGLE_ABSOLUTE = 0,
    RANGLE_RELATIVE = 1,
    RANGLE_BY_ERROR = 2
};

class PANELKIT_API CDlgKnotRAngle : public CDialog {
public:
    explicit CDlgKnotRAngle(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    double m_dAbsRadius;
    double m_dMaxError;
    // Percent of the shorter adjacent side.
    double m_dRelRadius;
    int m_nMode;

protected:
    afx_msg void OnRadioAbsolute();
    afx_msg void OnRadioRelative();
    afx_msg void OnRadioError();
    DECLARE_MESSAGE_MAP()
};

class PANELKIT_API CDlgSmoothReduce : public CDialog {
public:
    explicit CDlgSmoothReduce(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    // Accepted from 0.00001 to 100.
    double m_dMaxError;
};

class PANELKIT_API CDlgAutoSmooth : public CDialog {
public:
    explicit CDlgAutoSmooth(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    double m_dError;
    // Corners whose tangents meet at more than this are smoothed.
    double m_dAngle;
};
