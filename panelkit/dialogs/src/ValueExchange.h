#pragma once
// Data exchange of doubles shown to hundredths: the value is rounded before it is shown and
// again after it is read, so that a caller's value reads back as the dialog showed it.
#include <classlib/DataExchange.h>

namespace valueexchange {

// value times 100 plus 0.5, cut toward zero, divided by 100.
void DDX_Hundredths(CDataExchange* pDX, int nIDC, double& value);
// Half a hundredth away from zero before cutting.
double RoundHalfAway(double dValue);
void DDX_HundredthsHalfAway(CDataExchange* pDX, int nIDC, double& value);

} // namespace valueexchange
