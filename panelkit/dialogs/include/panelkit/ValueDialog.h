#pragma once
// Dialogs whose spin buttons step the values of their fields. Each spin is bound to one member
// and a step: a press takes the dialog's values, subtracts the notification's position change
// times the step from the member (so the upper arrow raises it), keeps it by the spin's limit
// when it has one, lets the dialog keep the value in range and shows the values again.
#include <panelkit/PanelkitApi.h>

#include <classlib/Dialog.h>

#include <functional>
#include <vector>

class PANELKIT_API CValueDialog : public CDialog {
public:
    CValueDialog(UINT nIDTemplate, CWnd* pParent);

protected:
    // What a stepped value becomes.
    using SpinLimit = std::function<double(double)>;

    void BindSpin(UINT nSpinID, double& value, double dStep = 1.0, SpinLimit limit = {});
    void BindSpin(UINT nSpinID, float& value, double dStep = 1.0, SpinLimit limit = {});
    void BindSpin(UINT nSpinID, int& value, double dStep = 1.0, SpinLimit limit = {});
    // Without a limit, a count never steps below 0.
    void BindSpin(UINT nSpinID, UINT& value, double dStep = 1.0, SpinLimit limit = {});
    // Called after the member changed, before the values are shown.
    virtual void KeepSpinValueInRange(UINT nSpinID);
    // Called after the values are shown again.
    virtual void OnSpinStepped(UINT nSpinID);

    afx_msg void OnSpinDeltaPos(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    struct SpinBinding {
        UINT nSpinID;
        double* pDouble;
        float* pFloat;
        int* pInt;
        UINT* pUInt;
        double dStep;
        SpinLimit limit;
    };
    std::vector<SpinBinding> m_Spins;
};
