#include "RingRayIndex.h"

#include "FigureDistance.h"

#include <geomstore/FigureMeasure.h>

#include <algorithm>

namespace {

// Boxes in the index are widened by this: no figure reports a crossing of
// the ray farther from its box than the ray test's tolerances.
const double kRayIndexMargin = 1e-3;

} // namespace

CRingRayIndex::CRingRayIndex(const CRingArray& rings)
{
    m_Figures.reserve(rings.m_FigureArray.GetSizes());
    m_Refs.reserve(rings.m_FigureArray.GetSizes());
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            m_Figures.push_back(rings.GetFigure(r, f));
            m_Refs.push_back(tagFIGUREREF{r, f});
        }
    }
    Build();
}

CRingRayIndex::CRingRayIndex(std::vector<tagFIGURE>& figures)
{
    m_Figures.swap(figures);
    Build();
}

// The set's box is the union of its figures' boxes, as the set works it out.
void CRingRayIndex::Build()
{
    const int n = static_cast<int>(m_Figures.size());
    std::vector<CDRect> boxes(n);
    m_PieceStart.reserve(n + 1);
    m_Pieces.reserve(3 * static_cast<size_t>(n));
    m_PieceStart.push_back(0);
    RayBezierPiece pieces[RAY_BEZIER_PIECES];
    for (int i = 0; i < n; ++i) {
        tagFIGURE& fig = m_Figures[i];
        boxes[i] = GetOutRect(fig);
        if (i == 0)
            m_Box = boxes[i];
        else
            m_Box |= boxes[i];
        if (fig.nType == FIGURE_BEZIER) {
            CDPoint ctrl[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
            m_Pieces.insert(m_Pieces.end(), pieces, pieces + GetBezierRayPieces(pieces, ctrl));
        }
        m_PieceStart.push_back(static_cast<int>(m_Pieces.size()));
    }
    m_Grid.Build(boxes, kRayIndexMargin);
}

// The set turned a quarter turn about the origin, as the ring set's Rotate
// turns it.
CRingRayIndex& CRingRayIndex::Turned()
{
    if (!m_pTurned) {
        std::vector<tagFIGURE> turned;
        turned.reserve(m_Figures.size());
        for (const tagFIGURE& fig : m_Figures)
            turned.push_back(TurnFigureQuarter(fig));
        m_pTurned.reset(new CRingRayIndex(turned));
    }
    return *m_pTurned;
}

// A Bezier's pieces are cut once; each ray only solves for its height.
int CRingRayIndex::FigureCrossings(double* xs, double y, int nId)
{
    if (m_Figures[nId].nType != FIGURE_BEZIER)
        return GetFigureRayCrossings(xs, y, m_Figures[nId]);
    int n = 0;
    for (int i = m_PieceStart[nId]; i < m_PieceStart[nId + 1]; ++i)
        n += GetRayPieceCrossings(xs + n, y, m_Pieces[i]);
    return n;
}

double CRingRayIndex::NearestRingDist(CDPoint pt, double reach)
{
    m_Grid.Query(CDRect(pt.x - reach, pt.y - reach, pt.x + reach, pt.y + reach), m_Found);
    double nearest = reach;
    for (int id : m_Found) {
        tagFIGURE fig = m_Figures[id];
        nearest = std::min(nearest, GetDistToFigureExact(pt, fig));
    }
    return nearest;
}
