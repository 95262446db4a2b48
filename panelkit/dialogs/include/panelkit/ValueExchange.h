#pragma once
// Data exchange of doubles shown to hundredths: the value is rounded before it is shown and
// again after it is read, so that a caller's value reads back as the dialog showed it.
#include <panelkit/PanelkitApi.h>

#include <classlib/DataExchange.h>

namespace valueexchange {

// Half a hundredth away from zero, then cut to hundredths. Negative values round as positive
// ones do, so that a value shown and read back again stays what it was.
PANELKIT_API double RoundHundredths(double dValue);
PANELKIT_API void DDX_Hundredths(CDataExchange* pDX, int nIDC, double& value);

} // namespace valueexchange
