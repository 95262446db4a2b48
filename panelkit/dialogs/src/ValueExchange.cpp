#include "ValueExchange.h"

#include <panelkit/DlgViewRatio.h>

namespace valueexchange {

void DDX_Hundredths(CDataExchange* pDX, int nIDC, double& value)
{
    value = RoundRatio(value);
    DDX_Text(pDX, nIDC, value);
    value = RoundRatio(value);
}

double RoundHalfAway(double dValue)
{
    return static_cast<int>(dValue * 100 + (dValue > 0 ? 0.5 : -0.5)) / 100.0;
}

void DDX_HundredthsHalfAway(CDataExchange* pDX, int nIDC, double& value)
{
    value = RoundHalfAway(value);
    DDX_Text(pDX, nIDC, value);
    value = RoundHalfAway(value);
}

} // namespace valueexchange
