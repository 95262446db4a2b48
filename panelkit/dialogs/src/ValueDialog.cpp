/*
 * Ties spin buttons to a dialog's variables so that a click steps the value and shows it. BindSpin
 * records a control's id with a pointer to its variable, a step and an optional limit;
 * OnSpinDeltaPos later finds the binding by id and does the work. The pointers are kept in
 * m_Spins, so a bound variable must live as long as the dialog can receive clicks.
 */
#include <panelkit/ValueDialog.h>

#include "DialogValues.h"

#include <utility>

BEGIN_MESSAGE_MAP(CValueDialog, CDialog)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, 0, 0xFFFF, OnSpinDeltaPos)
END_MESSAGE_MAP()

CValueDialog::CValueDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

void CValueDialog::BindSpin(UINT nSpinID, double& value, double dStep, SpinLimit limit)
{
    m_Spins.push_back({nSpinID, &value, nullptr, nullptr, nullptr, dStep, std::move(limit)});
}

void CValueDialog::BindSpin(UINT nSpinID, float& value, double dStep, SpinLimit limit)
{
    m_Spins.push_back({nSpinID, nullptr, &value, nullptr, nullptr, dStep, std::move(limit)});
}

void CValueDialog::BindSpin(UINT nSpinID, int& value, double dStep, SpinLimit limit)
{
    m_Spins.push_back({nSpinID, nullptr, nullptr, &value, nullptr, dStep, std::move(limit)});
}

void CValueDialog::BindSpin(UINT nSpinID, UINT& value, double dStep, SpinLimit limit)
{
    // An unsigned value cannot hold the -1 that a step down from 0 would give, so a binding
    // without a limit gets one at zero. A limit passed by the caller has to see to this itself.
    if (!limit)
        limit = BelowBecomes{0.0, 0.0};
    m_Spins.push_back({nSpinID, nullptr, nullptr, nullptr, &value, dStep, std::move(limit)});
}

void CValueDialog::KeepSpinValueInRange(UINT) {}

void CValueDialog::OnSpinStepped(UINT) {}

void CValueDialog::OnSpinDeltaPos(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The first binding with this id is used; a second one for the same control would have no
    // effect.
    for (const SpinBinding& spin : m_Spins) {
        if (spin.nSpinID != nID)
            continue;
        const auto limit = [&spin](double dValue) { return spin.limit ? spin.limit(dValue) : dValue; };
        BOOL bRead = FALSE;
        // Each BindSpin sets exactly one of the four pointers, so the last branch can use pUInt
        // untested.
        if (spin.pDouble)
            bRead = StepSpinValue(*this, pNMHDR, *spin.pDouble, spin.dStep, limit);
        else if (spin.pFloat)
            bRead = StepSpinValue(*this, pNMHDR, *spin.pFloat, spin.dStep, limit);
        else if (spin.pInt)
            bRead = StepSpinValue(*this, pNMHDR, *spin.pInt, spin.dStep, limit);
        else
            bRead = StepSpinValue(*this, pNMHDR, *spin.pUInt, spin.dStep, limit);
        // Without a stepped value the display stays as it is and neither hook is called.
        if (!bRead)
            return;
        // Before UpdateData, so that a value corrected here is the one shown; OnSpinStepped
        // follows when variable and display agree.
        KeepSpinValueInRange(nID);
        UpdateData(FALSE);
        OnSpinStepped(nID);
        return;
    }
}
