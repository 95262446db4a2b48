#include "RingRayIndex.h"

#include <geomstore/FigureMeasure.h>

namespace {

// Boxes in the index are widened by this: no figure reports a crossing of
// the ray farther from its box than the ray test's tolerances.
const double kRayIndexMargin = 1e-3;

} // namespace

CRingRayIndex::CRingRayIndex(const CRingArray& rings) : m_Rings(rings), m_Box(rings.GetOutRect())
{
    m_Grid.Build(rings, kRayIndexMargin);
}

CRingRayIndex& CRingRayIndex::Turned()
{
    if (!m_pTurned) {
        m_pTurnedRings.reset(new CRingArray);
        AddTurnedQuarter(*m_pTurnedRings, m_Rings);
        m_pTurned.reset(new CRingRayIndex(*m_pTurnedRings));
    }
    return *m_pTurned;
}

bool CRingRayIndex::IsNearRing(CDPoint pt, double tol)
{
    m_Grid.Query(CDRect(pt.x - tol, pt.y - tol, pt.x + tol, pt.y + tol), m_Row);
    for (const tagFIGUREREF& ref : m_Row) {
        tagFIGURE fig = m_Rings.GetFigure(ref.nRing, ref.nFigure);
        if (GetDistToFigure(pt, fig) < tol)
            return true;
    }
    return false;
}
