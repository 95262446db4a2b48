#include <panelkit/ValueDialog.h>

#include <commctrl.h>

BEGIN_MESSAGE_MAP(CValueDialog, CDialog)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, 0, 0xFFFF, OnSpinDeltaPos)
END_MESSAGE_MAP()

CValueDialog::CValueDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

void CValueDialog::BindSpin(UINT nSpinID, double& value, double dStep)
{
    m_Spins.push_back({nSpinID, &value, nullptr, nullptr, dStep});
}

void CValueDialog::BindSpin(UINT nSpinID, float& value, double dStep)
{
    m_Spins.push_back({nSpinID, nullptr, &value, nullptr, dStep});
}

void CValueDialog::BindSpin(UINT nSpinID, int& value, double dStep)
{
    m_Spins.push_back({nSpinID, nullptr, nullptr, &value, dStep});
}

void CValueDialog::KeepSpinValueInRange(UINT) {}

void CValueDialog::OnSpinStepped(UINT) {}

void CValueDialog::OnSpinDeltaPos(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    for (const SpinBinding& spin : m_Spins) {
        if (spin.nSpinID != nID)
            continue;
        if (!UpdateData(TRUE))
            return;
        const double dChange = reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta * spin.dStep;
        if (spin.pDouble)
            *spin.pDouble -= dChange;
        else if (spin.pFloat)
            *spin.pFloat = static_cast<float>(*spin.pFloat - dChange);
        else
            *spin.pInt -= static_cast<int>(dChange);
        KeepSpinValueInRange(nID);
        UpdateData(FALSE);
        OnSpinStepped(nID);
        return;
    }
}
