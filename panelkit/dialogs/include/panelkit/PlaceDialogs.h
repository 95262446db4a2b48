#pragma once
// Placing the selected element by typed numbers, and the base line of the user coordinate
// system (its angle, axis direction and whether the axes are shown).
#include <panelkit/PanelkitApi.h>

#include <panelkit/AxisControls.h>

#include <panelkit/ValueDialog.h>

#include <classlib/Dialog.h>

// Size and top-left corner in millimetres, the corner in user coordinates.
class PANELKIT_API CDlgDefbyNumber : public CValueDialog {
public:
    explicit CDlgDefbyNumber(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    double m_dHeight;
    double m_dLeft;
    double m_dTop;
    double m_dWidth;
};

class PANELKIT_API CDlgBaseAngle : public CDialog {
public:
    explicit CDlgBaseAngle(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CUserCorTypeListBox m_AxisList;
    // Degrees, returned as typed.
    double m_dAngle;
    // The axis direction code 0 to 3.
    int m_nAxis;
    int m_nShowAxes;

protected:
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    DECLARE_MESSAGE_MAP()
};
