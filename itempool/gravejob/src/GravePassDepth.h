#pragma once
// How deep an engraving record cuts and by how much each pass goes down: the
// job body and the machine text files cut the same passes.
#include <itempool/GraveRecords.h>

#include <cmath>

// Unlayered records cut the whole depth at once, deeper where sharp corners
// are kept with a larger corner depth; layered ones go down by the pass
// depth, a pass of next to nothing being taken as a tenth of a millimetre.
inline void GravePassDepths(const tagGRAVEDATA* pData, double& dDepth, double& dStep)
{
    const double dMinPass = 0.1;
    dDepth = pData->dTotalDepth;
    dStep = dDepth;
    if (!pData->bLayered) {
        if (pData->Style.keepSharpCorners && pData->Style.extraValue > dDepth)
            dDepth = dStep = pData->Style.extraValue;
        return;
    }
    dStep = std::fabs(pData->dPassDepth) < 1e-5 ? dMinPass : std::fabs(pData->dPassDepth);
}
