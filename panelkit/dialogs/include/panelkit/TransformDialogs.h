#pragma once
// The numbers of the 2D transform commands: move, mirror, rotate, resize and slant. The
// dialogs compute nothing about the drawing: they hold the values, keep related fields
// consistent and enable the fields the chosen option needs. Lengths are millimetres, angles
// degrees; "keep source" asks the caller to transform a copy.
#include <panelkit/PanelkitApi.h>

#include <panelkit/ValueDialog.h>

#include <classlib/Dialog.h>

// Move modes.
enum {
    MOVE_RELATIVE = 0,
    MOVE_ABSOLUTE = 1
};

class PANELKIT_API CDlg2DSMove : public CValueDialog {
public:
    explicit CDlg2DSMove(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dRelX;
    double m_dRelY;
    // The selection's top-left corner in user coordinates, set by the caller.
    double m_dAbsX;
    double m_dAbsY;
    int m_nMode;

protected:
    afx_msg void OnModeButton();
    DECLARE_MESSAGE_MAP()

private:
    void EnableByMode();
};

// Mirror modes.
enum {
    MIRROR_HORIZONTAL = 0,
    MIRROR_VERTICAL = 1,
    MIRROR_FIXED_ANGLE = 2,
    MIRROR_FREE = 3
};

class PANELKIT_API CDlg2DMirror : public CValueDialog {
public:
    explicit CDlg2DMirror(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nKeepSource;
    double m_dAngle;
    int m_nMode;

protected:
    afx_msg void OnModeButton();
    DECLARE_MESSAGE_MAP()
};

// Rotate modes.
enum {
    ROTATE_BY_HAND = 0,
    ROTATE_FIXED_ANGLE = 1
};

class PANELKIT_API CDlg2DRotate : public CValueDialog {
public:
    explicit CDlg2DRotate(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nKeepSource;
    double m_dAngle;
    int m_nMode;

protected:
    afx_msg void OnModeButton();
    DECLARE_MESSAGE_MAP()
};

class PANELKIT_API CDlg2DEnlarge : public CDialog {
public:
    explicit CDlg2DEnlarge(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nKeepSource;
    int m_nKeepRatio;
    double m_dHeight;
    double m_dWidth;
    double m_dHRatio;
    double m_dVRatio;
    // The selection's size, set by the caller. Along an axis where it is 0 (a straight
    // horizontal or vertical line) nothing can be resized: that ratio stays as it is.
    double m_dOldHeight;
    double m_dOldWidth;

protected:
    afx_msg void OnKillfocusWidth();
    afx_msg void OnKillfocusHeight();
    afx_msg void OnKillfocusHRatio();
    afx_msg void OnKillfocusVRatio();
    afx_msg void OnCheckKeepRatio();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FollowWidth();
    void FollowHeight();
    void FollowHRatio();
    void FollowVRatio();
};

class PANELKIT_API CDlg2DSlop : public CValueDialog {
public:
    explicit CDlg2DSlop(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nHorzOn;
    int m_nKeepSource;
    int m_nVertOn;
    double m_dHorzAngle;
    double m_dVertAngle;

protected:
    afx_msg void OnCheckHorz();
    afx_msg void OnCheckVert();
    DECLARE_MESSAGE_MAP()
};
