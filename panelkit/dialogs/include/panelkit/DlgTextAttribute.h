#pragma once
// Small dialogs with which the text commands ask for attribute values. Each is constructed with
// its parent, given the current values in its members, run modally and read back after OK.
// Doubles in edit fields are rounded to hundredths unless a class says otherwise; each spin
// steps its own value by one unit.
#include <panelkit/PanelkitApi.h>
#include <panelkit/ValueDialog.h>

// Alignment, spacings, rotation, slant and baseline together. Every choice and spin step is
// applied at once: the dialog sends it to the main window, which passes it on to the view.
class PANELKIT_API CDlgFontDtail : public CValueDialog {
public:
    explicit CDlgFontDtail(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    int m_nAlign;
    double m_dWordSpace;
    double m_dRotate; // degrees
    double m_dRowSpace;
    double m_dSlant; // degrees
    double m_dBaseOffset;

protected:
    void OnSpinStepped(UINT nSpinID) override;
    afx_msg void OnSelchangeAlign();
    DECLARE_MESSAGE_MAP()
};

class PANELKIT_API CDlgFontRotate : public CValueDialog {
public:
    explicit CDlgFontRotate(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dAngle; // degrees
};

class PANELKIT_API CDLgSetSlop : public CValueDialog {
public:
    explicit CDLgSetSlop(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dSlop; // degrees
};

class PANELKIT_API CDlgSetFontSize : public CValueDialog {
public:
    explicit CDlgSetFontSize(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dHeight;
    double m_dWidth;
    // 0 keep the shape, 1 wholly absolute, 2 absolute and even, 3 absolute across, 4 absolute down.
    int m_nSizeMode;
};

class PANELKIT_API CDlgSetBasePos : public CValueDialog {
public:
    explicit CDlgSetBasePos(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dBasePos;
};

class PANELKIT_API CDlgFontDist : public CValueDialog {
public:
    explicit CDlgFontDist(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dRowSpace;
    double m_dWordSpace;
};

// A frame around each character. The size adjustment is not rounded and must lie in -1000 to
// 1000 when the dialog takes its values.
class PANELKIT_API CDlgFontAddBorder : public CValueDialog {
public:
    explicit CDlgFontAddBorder(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    int m_nAddBorder;
    float m_fAdjust;

protected:
    void KeepSpinValueInRange(UINT nSpinID) override;
    afx_msg void OnAddBorder();
    DECLARE_MESSAGE_MAP()

private:
    void EnableAdjust();
};

// Sizes that grow from a start to an end across or down the text, in whole millimetres.
class PANELKIT_API CDlgTextGradual : public CValueDialog {
public:
    explicit CDlgTextGradual(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    int m_nVertical;
    int m_nHorizontal;
    int m_nEndHeight;
    int m_nEndWidth;
    int m_nStartHeight;
    int m_nStartWidth;

protected:
    afx_msg void OnVertical();
    afx_msg void OnHorizontal();
    DECLARE_MESSAGE_MAP()

private:
    void EnableFields();
};

// An underline: its distance below the text and its width, stepped by 0.1 millimetre, not rounded.
class PANELKIT_API CDlgTextAddBttmLine : public CValueDialog {
public:
    explicit CDlgTextAddBttmLine(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dDistance;
    double m_dWidth;
};
