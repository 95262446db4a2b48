#pragma once
// The parameters a drawing tool asks for before it starts: the star and the regular polygon
// (a vertex count, and radii and a start angle that are fixed only while their box is
// checked), and the choices of continuous drawing. Made anew for each command, so each opens
// with its defaults; lengths in millimetres, angles in degrees.
#include <panelkit/LineArcOperator.h>
#include <panelkit/PanelkitApi.h>

#include <panelkit/ValueDialog.h>

#include <classlib/Dialog.h>

// The vertex counts a star or a regular polygon may have.
const UINT SHAPE_COUNT_MIN = 3;
const UINT SHAPE_COUNT_MAX = 10000;

class PANELKIT_API CDlgStarpara : public CValueDialog {
public:
    explicit CDlgStarpara(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nInnerOn;
    int m_nOuterOn;
    int m_nAngleOn;
    UINT m_nCount;
    double m_dInner;
    double m_dOuter;
    double m_dAngle;

protected:
    afx_msg void OnCheckBox();
    DECLARE_MESSAGE_MAP()

private:
    void EnableFixedValues();
};

class PANELKIT_API CDlgRegPolyPara : public CValueDialog {
public:
    explicit CDlgRegPolyPara(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nRadiusOn;
    int m_nAngleOn;
    UINT m_nCount;
    double m_dRadius;
    double m_dAngle;

protected:
    afx_msg void OnCheckBox();
    DECLARE_MESSAGE_MAP()

private:
    void EnableFixedValues();
};

class PANELKIT_API CDlgDrawLineArc : public CDialog {
public:
    explicit CDlgDrawLineArc(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nClose;
    int m_nKind;
};
