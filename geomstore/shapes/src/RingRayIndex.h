#pragma once
// The containment tests of a ring set against many points and figures: the
// same answers as the set's own IsPointInIt and IsfigInIt, but each ray
// looks only at the figures that reach its height, and the quarter-turned
// set for nearly horizontal figures is made once.
#include "FigureGrid.h"
#include "RayContainment.h"

#include <geomstore/RingArray.h>

#include <memory>
#include <vector>

class CRingRayIndex {
public:
    // The set must not change while the index is in use.
    explicit CRingRayIndex(const CRingArray& rings);

    int IsPointInIt(const CDPoint& pt, int& ambiguous) { return RayPointInSet(*this, pt, ambiguous); }
    int IsfigInIt(const tagFIGURE& fig) { return RayFigureInSet(*this, fig); }
    // True when a figure of the set passes closer to the point than tol.
    bool IsNearRing(CDPoint pt, double tol);

    // The source of the ray test.
    CDRect Box() const { return m_Box; }
    CRingRayIndex& Turned();
    template <class VISIT>
    void ForEachCrossing(double y, VISIT visit)
    {
        m_Grid.QueryRow(y, m_Row);
        double xs[RAY_FIGURE_CROSSINGS];
        for (const tagFIGUREREF& ref : m_Row) {
            const int n = GetFigureRayCrossings(xs, y, m_Rings.GetFigure(ref.nRing, ref.nFigure));
            for (int k = 0; k < n; ++k)
                if (!visit(xs[k]))
                    return;
        }
    }

private:
    const CRingArray& m_Rings;
    CDRect m_Box;
    CFigureGrid m_Grid;
    std::vector<tagFIGUREREF> m_Row;
    std::unique_ptr<CRingArray> m_pTurnedRings;
    std::unique_ptr<CRingRayIndex> m_pTurned;
};
