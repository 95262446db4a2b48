#pragma once
// The display-scale dialog of the design view: one scale, shown and read with two decimals.
#include <panelkit/PanelkitApi.h>

#include <classlib/Dialog.h>

class PANELKIT_API CDlgViewRatio : public CDialog {
public:
    explicit CDlgViewRatio(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    double m_dViewRatio;
};

// A value cut to hundredths after adding half a hundredth, as the ratio dialogs show them.
PANELKIT_API double RoundRatio(double dValue);
