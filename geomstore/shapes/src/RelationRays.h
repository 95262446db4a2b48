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

// The run's indices, made from its work sets as they stand.
inline CRelationRays& MakeRelationRays(CCalcPolyRelation& rel)
{
    rel.m_pRays.reset(CScratchPool<CRelationRays>::Take());
    rel.m_pRays->a.Assign(rel.m_RingA);
    rel.m_pRays->b.Assign(rel.m_RingB);
    return *rel.m_pRays;
}
