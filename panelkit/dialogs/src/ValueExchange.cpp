#include "ValueExchange.h"

namespace valueexchange {

double RoundHundredths(double dValue)
{
    return static_cast<int>(dValue * 100 + (dValue > 0 ? 0.5 : -0.5)) / 100.0;
}

void DDX_Hundredths(CDataExchange* pDX, int nIDC, double& value)
{
    value = RoundHundredths(value);
    DDX_Text(pDX, nIDC, value);
    value = RoundHundredths(value);
}

} // namespace valueexchange
