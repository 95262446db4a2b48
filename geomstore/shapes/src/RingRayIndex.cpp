#include "RingRayIndex.h"

#include "FigureDistance.h"

#include <geomstore/FigureMeasure.h>

#include <algorithm>
#include <cmath>

namespace {


// The point lies inside the triangle, or on it.
bool InTriangle(const CDPoint& p, const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    const auto cross = [](const CDPoint& o, const CDPoint& u, const CDPoint& v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    const double d1 = cross(a, b, p);
    const double d2 = cross(b, c, p);
    const double d3 = cross(c, a, p);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// True where the figure surely keeps farther than tol from the point, told
// cheaply: an ellipse by the sum of the point's distances to its foci, which
// changes by at most twice the way the point moves and is twice the major
// semi-axis on the curve; a Bezier by the hull of its control points, which
// holds it.
bool IsSurelyFar(const tagFIGURE& fig, const CDPoint& pt, double tol)
{
    if (fig.nType == FIGURE_ARC || fig.nType == FIGURE_ELLIPSE)
        return std::fabs(FocalDistanceSum(fig, pt) - FocalDistanceSum(fig, fig.p0)) > 2 * tol;
    if (fig.nType != FIGURE_BEZIER)
        return false;
    const CDPoint* q[4] = {&fig.p0, &fig.p1, &fig.p2, &fig.p3};
    for (int i = 0; i < 4; ++i)
        if (InTriangle(pt, *q[(i + 1) % 4], *q[(i + 2) % 4], *q[(i + 3) % 4]))
            return false;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (DistToSegment(pt, *q[i], *q[j]) <= tol)
                return false;
    return true;
}

} // namespace

// A line by its squared distance, which needs no root.
bool IsFigureNear(const tagFIGURE& fig, const CDPoint& pt, double tol)
{
    if (fig.nType == FIGURE_LINE) {
        const CDPoint off = OffsetFromSegment(pt, fig.p0, fig.p3);
        return off.x * off.x + off.y * off.y < tol * tol;
    }
    return !IsSurelyFar(fig, pt, tol) && GetDistToFigureExact(pt, fig) < tol;
}

void CRingRayIndex::CopyFigures(const CRingArray& rings, int nFirst)
{
    m_Figures.clear();
    m_Refs.clear();
    m_Figures.reserve(rings.m_FigureArray.GetSizes());
    m_Refs.reserve(rings.m_FigureArray.GetSizes());
    for (int r = nFirst; r < rings.GetRingNumbers(); ++r) {
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            m_Figures.push_back(rings.GetFigure(r, f));
            m_Refs.push_back(tagFIGUREREF{r, f});
        }
    }
}

void CRingRayIndex::Assign(const CRingArray& rings, int nFirst)
{
    CopyFigures(rings, nFirst);
    Build();
}

void CRingRayIndex::Assign(const CRingArray& rings, std::vector<CDRect>& boxes, CFigureGrid* pGrid)
{
    CopyFigures(rings, 0);
    m_Boxes.swap(boxes);
    Index(pGrid);
}

void CRingRayIndex::Build()
{
    const int n = static_cast<int>(m_Figures.size());
    m_Boxes.resize(n);
    for (int i = 0; i < n; ++i)
        m_Boxes[i] = GetOutRect(m_Figures[i]);
    Index(nullptr);
}

// The grid is made over the boxes as measured, before they are normalised.
void CRingRayIndex::Index(CFigureGrid* pGrid)
{
    IndexFigures();
    if (pGrid != nullptr)
        std::swap(m_Grid, *pGrid);
    else
        m_Grid.Build(m_Boxes, kGridMargin);
    for (CDRect& box : m_Boxes)
        box.NormalizeRect();
}

// The set's box is the union of its figures' boxes, as the set works it out.
void CRingRayIndex::IndexFigures()
{
    const int n = static_cast<int>(m_Figures.size());
    m_PieceStart.clear();
    m_Pieces.clear();
    m_PieceStart.reserve(n + 1);
    m_Pieces.reserve(3 * static_cast<size_t>(n));
    m_PieceStart.push_back(0);
    m_bTurned = false;
    m_Box = CDRect();
    RayBezierPiece pieces[RAY_BEZIER_PIECES];
    for (int i = 0; i < n; ++i) {
        if (i == 0)
            m_Box = m_Boxes[i];
        else
            m_Box |= m_Boxes[i];
        const tagFIGURE& fig = m_Figures[i];
        if (fig.nType == FIGURE_BEZIER) {
            CDPoint ctrl[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
            const int count = GetBezierRayPieces(pieces, ctrl);
            for (int k = 0; k < count; ++k)
                SetRayPieceOnce(pieces[k]);
            m_Pieces.insert(m_Pieces.end(), pieces, pieces + count);
        }
        m_PieceStart.push_back(static_cast<int>(m_Pieces.size()));
    }
}

// The set turned a quarter turn about the origin, as the ring set's Rotate
// turns it.
CRingRayIndex& CRingRayIndex::Turned()
{
    if (!m_pTurned)
        m_pTurned.reset(new CRingRayIndex);
    if (!m_bTurned) {
        std::vector<tagFIGURE>& turned = m_pTurned->m_Figures;
        turned.clear();
        turned.reserve(m_Figures.size());
        for (const tagFIGURE& fig : m_Figures)
            turned.push_back(TurnFigureQuarter(fig));
        m_pTurned->m_Refs.clear();
        m_pTurned->Build();
        m_bTurned = true;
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

int CRingRayIndex::FigureCrossingCount(double y, int nId)
{
    const tagFIGURE& fig = m_Figures[nId];
    if (fig.nType == FIGURE_LINE)
        return CountLineRayCrossings(y, fig.p0, fig.p3);
    if (fig.nType != FIGURE_BEZIER) {
        double xs[RAY_FIGURE_CROSSINGS];
        return GetFigureRayCrossings(xs, y, fig);
    }
    int n = 0;
    for (int i = m_PieceStart[nId]; i < m_PieceStart[nId + 1]; ++i)
        n += CountRayPieceCrossings(y, m_Pieces[i]);
    return n;
}

// A figure whose box keeps farther than tol from the point is not measured.
bool CRingRayIndex::IsNearRing(CDPoint pt, double tol)
{
    m_Grid.Query(CDRect(pt.x - tol, pt.y - tol, pt.x + tol, pt.y + tol), m_Found);
    for (int id : m_Found) {
        const CDRect& box = m_Boxes[id];
        if (pt.x < box.left - tol || pt.x > box.right + tol || pt.y < box.top - tol || pt.y > box.bottom + tol)
            continue;
        if (IsFigureNear(m_Figures[id], pt, tol))
            return true;
    }
    return false;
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
