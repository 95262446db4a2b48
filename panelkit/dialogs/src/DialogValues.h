#pragma once
// What the editing dialogs share: spin buttons that move a member and rounding for the show
// (the enabling of control groups comes from the bar controls).
#include "BarControls.h"
#include "ValueExchange.h"

#include <classlib/Wnd.h>

#include <commctrl.h>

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

// Rounds each member to hundredths (halves away from zero, so that a negative value keeps
// its size), as a dialog does before it shows them; a value typed reads back as typed.
inline void RoundForShow(std::initializer_list<double*> values)
{
    for (double* pValue : values)
        *pValue = valueexchange::RoundHundredths(*pValue);
}
