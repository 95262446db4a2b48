#pragma once
// The containment indices of both work sets of a relation run, made for its
// classification and kept for the judging of its results.
#include "PolyRelationIndex.h"
#include "RingRayIndex.h"

#include <geomstore/CalcPolyRelation.h>

struct CRelationRays {
    CRingRayIndex a;
    CRingRayIndex b;

    explicit CRelationRays(CCalcPolyRelation& rel) : a(rel.m_RingA), b(rel.m_RingB) {}
    CRingRayIndex& Of(int nSide) { return nSide == RELATION_SIDE_A ? a : b; }
};
