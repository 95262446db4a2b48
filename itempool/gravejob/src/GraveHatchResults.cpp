// 2D hatch paths of a ring set, region by region, into an engraving record's
// path lists.
#include <itempool/GraveManager.h>

#include "GravePathAppend.h"

#include <geomstore/GraveResults.h>
#include <geomstore/GraveRingArray.h>
#include <geomstore/RingNesting.h>

#include <vector>

namespace gravehatchresults {

// Appends the hatch points of a ring set to a path list, all at one height z. Get2DResult puts the
// rings in inside-out order, turns the hatch mode into an angle and passes on to GetNew2DResult,
// which runs the hatch routine region by region. An invalid spacing ends either method with 0
// before the rings or lists are touched.
double HatchModeAngle(int nHatchMode)
{
    switch (nHatchMode) {
    case 1:
        return 90.0;
    case 2:
        return 45.0;
    case 3:
        return 135.0;
    default:
        return 0.0;
    }
}

} // namespace gravehatchresults

int CGraveManager::GetNew2DResult(CGravePointArray& points, CWordArray& pathCounts, CRingArray& rings,
                                  CWordArray& regionNumbers, int n, double dAngle, double dJoin, double dSpacing,
                                  double z, int bContinue, double E)
{
    using namespace gravehatchresults;
    if (!IsGraveStepValid(dSpacing))
        return 0;
    // The flat points of all regions gather here and get their z in one append after the last
    // region, in the order in which the path counts were filled.
    CDPointArray flat;
    RunOnGraveRegions(rings, pathCounts, regionNumbers, n, [&](CWordArray& region) {
        ::GetNew2DResult(flat, pathCounts, rings, region, dJoin, dSpacing, dAngle, bContinue, E);
    });
    AppendGravePoints(points, flat, z);
    return 1;
}

int CGraveManager::Get2DResult(CGravePointArray& points, CWordArray& pathCounts, CRingArray& rings,
                               CWordArray& regionNumbers, int n, int nHatchMode, double dJoin, double dSpacing,
                               double z, double E)
{
    using namespace gravehatchresults;
    if (!IsGraveStepValid(dSpacing))
        return 0;
    // The sort reorders the caller's own ring array, so a ring index taken before this call may
    // not fit afterwards.
    if (rings.GetRingNumbers() > 0)
        SortGraveRingsInsideOut(rings);
    return GetNew2DResult(points, pathCounts, rings, regionNumbers, n, HatchModeAngle(nHatchMode), dJoin, dSpacing,
                          z, 1, E);
}
