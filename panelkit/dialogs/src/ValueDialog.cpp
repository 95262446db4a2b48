#include <panelkit/ValueDialog.h>

#include "DialogValues.h"

BEGIN_MESSAGE_MAP(CValueDialog, CDialog)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, 0, 0xFFFF, OnSpinDeltaPos)
END_MESSAGE_MAP()

CValueDialog::CValueDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

void CValueDialog::BindSpin(UINT nSpinID, double& value, double dStep)
{
    m_Spins.push_back({nSpinID, &value, nullptr, nullptr, nullptr, dStep});
}

void CValueDialog::BindSpin(UINT nSpinID, float& value, double dStep)
{
    m_Spins.push_back({nSpinID, nullptr, &value, nullptr, nullptr, dStep});
}

void CValueDialog::BindSpin(UINT nSpinID, int& value, double dStep)
{
    m_Spins.push_back({nSpinID, nullptr, nullptr, &value, nullptr, dStep});
}

void CValueDialog::BindSpin(UINT nSpinID, UINT& value, double dStep)
{
    m_Spins.push_back({nSpinID, nullptr, nullptr, nullptr, &value, dStep});
}

void CValueDialog::KeepSpinValueInRange(UINT) {}

void CValueDialog::OnSpinStepped(UINT) {}

void CValueDialog::OnSpinDeltaPos(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    for (const SpinBinding& spin : m_Spins) {
        if (spin.nSpinID != nID)
            continue;
        BOOL bRead = FALSE;
        if (spin.pDouble)
            bRead = StepSpinValue(*this, pNMHDR, *spin.pDouble, spin.dStep, NoLimit);
        else if (spin.pFloat)
            bRead = StepSpinValue(*this, pNMHDR, *spin.pFloat, spin.dStep, NoLimit);
        else if (spin.pInt)
            bRead = StepSpinValue(*this, pNMHDR, *spin.pInt, spin.dStep, NoLimit);
        else
            bRead = StepSpinValue(*this, pNMHDR, *spin.pUInt, spin.dStep, BelowBecomes{0.0, 0.0});
        if (!bRead)
            return;
        KeepSpinValueInRange(nID);
        UpdateData(FALSE);
        OnSpinStepped(nID);
        return;
    }
}
