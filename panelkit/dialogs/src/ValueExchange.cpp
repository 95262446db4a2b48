#include "ValueExchange.h"

#include <cmath>

namespace valueexchange {

double RoundHundredths(double dValue)
{
    // Cut as a double, so that a huge typed value stays what it is instead of overflowing an
    // int; adding zero makes a negative zero a zero, which is shown without its sign.
    return std::trunc(dValue * 100 + (dValue > 0 ? 0.5 : -0.5)) / 100.0 + 0.0;
}

void DDX_Hundredths(CDataExchange* pDX, int nIDC, double& value)
{
    value = RoundHundredths(value);
    DDX_Text(pDX, nIDC, value);
    value = RoundHundredths(value);
}

} // namespace valueexchange
