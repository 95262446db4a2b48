#pragma once
// The containment tests of a ring set against many points and figures: the
// same answers as the set's own IsPointInIt and IsfigInIt, but each ray
// looks only at the figures that reach its height, Beziers are cut into
// their pieces once, and the quarter-turned set for nearly horizontal
// figures is made once.
#include "FigureGrid.h"
#include "RayContainment.h"

#include <geomstore/RingArray.h>

#include <memory>
#include <vector>

// True when the figure passes closer to the point than tol.
bool IsFigureNear(const tagFIGURE& fig, const CDPoint& pt, double tol);

class CRingRayIndex {
public:
    CRingRayIndex() = default;
    // The rings from nFirst on; the set must not change while the index is
    // in use.
    explicit CRingRayIndex(const CRingArray& rings, int nFirst = 0) { Assign(rings, nFirst); }
    // Indexes another set, keeping the room the last one needed.
    void Assign(const CRingArray& rings, int nFirst = 0);
    // Indexes the whole set with its figures' boxes (GetOutRect of each, in
    // the order of the rings and figures) already measured, and with a grid
    // over them widened by kGridMargin when pGrid is given. The lists are
    // taken over: the caller gets back the room of the index's last ones.
    void Assign(const CRingArray& rings, std::vector<CDRect>& boxes, CFigureGrid* pGrid);

    int IsPointInIt(const CDPoint& pt, int& ambiguous, double tol = RAY_AMBIGUOUS_TOL)
    {
        return RayPointInSet(*this, pt, ambiguous, tol);
    }
    int IsfigInIt(const tagFIGURE& fig) { return RayFigureInSet(*this, fig); }
    // True when a figure of the set passes closer to the point than tol.
    bool IsNearRing(CDPoint pt, double tol);
    // The distance from the point to the nearest figure of the set, or reach
    // when none comes closer.
    double NearestRingDist(CDPoint pt, double reach);
    // Hands visit every figure whose box meets the box, each once, with its
    // ring and index.
    template <class VISIT>
    void ForEachFigureNear(const CDRect& box, VISIT visit)
    {
        m_Grid.Query(box, m_Found);
        for (int id : m_Found)
            visit(m_Figures[id], m_Refs[id]);
    }

    // How far the grid widens each figure's box: no figure reports a
    // crossing of the ray farther from its box than this, the ray test's
    // tolerances and rounding.
    static constexpr double kGridMargin = 1e-3;

    // The source of the ray test.
    CDRect Box() const { return m_Box; }
    CRingRayIndex& Turned();
    template <class VISIT>
    void ForEachCrossing(double y, VISIT visit)
    {
        m_Grid.QueryRow(y, m_Found);
        double xs[RAY_FIGURE_CROSSINGS];
        for (int id : m_Found) {
            const int n = FigureCrossings(xs, y, id);
            for (int k = 0; k < n; ++k)
                if (!visit(xs[k]))
                    return;
        }
    }
    // A figure whose box keeps clear of the point along the line only counts
    // its crossings: most of a row's figures lie far from the point, and a
    // Bezier piece crossed once needs no root found.
    template <class VISIT, class COUNT>
    void ForEachCrossingNear(const CDPoint& pt, double reach, VISIT visit, COUNT count)
    {
        m_Grid.QueryRow(pt.y, m_Found);
        double xs[RAY_FIGURE_CROSSINGS];
        const double clear = reach + kGridMargin;
        for (int id : m_Found) {
            const CDRect& box = m_Boxes[id];
            const bool bRight = box.left > pt.x + clear;
            if (bRight || box.right < pt.x - clear) {
                count(bRight, FigureCrossingCount(pt.y, id));
                continue;
            }
            const int n = FigureCrossings(xs, pt.y, id);
            for (int k = 0; k < n; ++k)
                if (!visit(xs[k]))
                    return;
        }
    }

private:
    void CopyFigures(const CRingArray& rings, int nFirst);
    // Measures the figures' boxes and indexes them.
    void Build();
    // Indexes the figures with their boxes measured, taking over the grid
    // when one is given.
    void Index(CFigureGrid* pGrid);
    // The set's box and the Beziers' pieces, from the figures and their boxes.
    void IndexFigures();
    int FigureCrossings(double* xs, double y, int nId);
    int FigureCrossingCount(double y, int nId);

    // Every figure of the set, ring by ring, and the pieces of the Beziers
    // among them: figure i's pieces are m_Pieces[m_PieceStart[i] .. m_PieceStart[i + 1]).
    std::vector<tagFIGURE> m_Figures;
    // Where each figure stands in the set; empty for the turned set.
    std::vector<tagFIGUREREF> m_Refs;
    // Each figure's box, normalised.
    std::vector<CDRect> m_Boxes;
    std::vector<int> m_PieceStart;
    std::vector<RayBezierPiece> m_Pieces;
    CDRect m_Box;
    CFigureGrid m_Grid;
    std::vector<int> m_Found;
    // Made when first asked for after the set was indexed, in room kept.
    std::unique_ptr<CRingRayIndex> m_pTurned;
    bool m_bTurned = false;
};
