#pragma once
// What the editing dialogs share: spin buttons that move a member, rounding for the show,
// enabling groups of controls.
#include <classlib/Wnd.h>

#include <commctrl.h>

#include <cmath>

#include <initializer_list>

// The spin's change of position; a step of the up arrow of a spin with the default range is -1.
inline int SpinDelta(const NMHDR* pNMHDR)
{
    return reinterpret_cast<const NMUPDOWN*>(pNMHDR)->iDelta;
}

// Reads the dialog, then moves the value by minus the spin's change times the step and keeps
// it by the limit. FALSE, with nothing changed, when the dialog holds a value it refuses.
template <class T, class Limit>
BOOL StepSpinValue(CWnd& dialog, const NMHDR* pNMHDR, T& value, double dStep, Limit limit)
{
    if (!dialog.UpdateData(TRUE))
        return FALSE;
    value = static_cast<T>(limit(static_cast<double>(value) - SpinDelta(pNMHDR) * dStep));
    return TRUE;
}

inline double NoLimit(double dValue)
{
    return dValue;
}

// A value below the bound becomes the replacement.
struct BelowBecomes {
    double dBound;
    double dReplacement;
    double operator()(double dValue) const { return dValue < dBound ? dReplacement : dValue; }
};

// A value outside the range becomes the nearest end.
struct WithinRange {
    double dLow;
    double dHigh;
    double operator()(double dValue) const { return dValue < dLow ? dLow : (dValue > dHigh ? dHigh : dValue); }
};

inline void EnableDlgItems(CWnd& dialog, std::initializer_list<int> ids, BOOL bEnable)
{
    for (int nID : ids) {
        if (CWnd* pItem = dialog.GetDlgItem(nID))
            pItem->EnableWindow(bEnable);
    }
}

// Hundredths, halves away from zero: a negative value keeps its size on every exchange
// instead of creeping towards zero by a hundredth each time it is shown, and a huge one
// stays what it is.
inline double RoundHundredths(double dValue)
{
    const double dCut = std::trunc(std::fabs(dValue) * 100 + 0.5) / 100;
    return dValue < 0 ? -dCut : dCut;
}

// Rounds each member to hundredths, as a dialog does before it shows them.
inline void RoundForShow(std::initializer_list<double*> values)
{
    for (double* pValue : values)
        *pValue = RoundHundredths(*pValue);
}
