#pragma once
// The containment indices of both work sets of a relation run, made for its
// classification.
#include "PolyRelationIndex.h"
#include "RingRayIndex.h"

#include <geomstore/CalcPolyRelation.h>

struct CRelationRays {
    CRingRayIndex a;
    CRingRayIndex b;

    CRingRayIndex& Of(int nSide) { return nSide == RELATION_SIDE_A ? a : b; }
};

// The run's indices, made from its work sets as they stand: with the
// figures' boxes and grids the crossing search made, where the sets have not
// changed since.
CRelationRays& MakeRelationRays(CCalcPolyRelation& rel);
