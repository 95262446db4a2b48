// The V-carve engine run: the surfaces of every ring, then the ridge tracing
// surface by surface and the rings of the flat bottom.
#include <geomstore/GraveCalc3D.h>

#include "GraveProgress.h"
#include "RingWalk.h"

#include <geomath/GeoConst.h>
#include <geomath/Hypot.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Samples per side of the grid that bounds how deep the ridges can run.
const int RIDGE_DEPTH_GRID = 48;

bool BoxesOverlap(const CDRect& a, const CDRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Drops, keeping order, the pieces whose two surfaces both come before the given one.
void DropPassedPieces(CSurfaceInterList& active, int nSurface)
{
    tagSURFACEINTER* data = active.GetData();
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < active.GetSize(); ++i) {
        if (data[i].nSurface1 < nSurface && data[i].nSurface2 < nSurface)
            continue;
        data[kept++] = data[i];
    }
    active.SetSize(kept);
}

// The plan box of the part of a surface above the given depth; ridges that
// lie wholly deeper do not matter, so pairs are only tried where these boxes meet.
CDRect BoxAboveDepth(const C3DSurface& s, double depth)
{
    return depth < s.dBottomZ ? s.GetOutRect(0.0, depth) : s.rcOut;
}

// The plan of the part of a plane surface above a depth: its top edge and
// the level line at that depth, a convex quadrilateral. Lines slanting across
// the page fill only a narrow strip of their box, so two planes whose boxes
// meet are tried only when these strips meet too.
struct tagPLANEBAND {
    CDPoint corner[4];
    bool bPlane;
};

tagPLANEBAND BandAboveDepth(const C3DSurface& s, double depth)
{
    tagPLANEBAND band = {};
    band.bPlane = s.nType == SURFACE_PLANE && s.ptTopStart != s.ptTopEnd;
    if (!band.bPlane)
        return band;
    CDPoint a, b;
    s.GetLinePara(a, b, depth < s.dBottomZ ? depth : s.dBottomZ);
    band.corner[0] = CDPoint(s.ptTopStart.x, s.ptTopStart.y);
    band.corner[1] = CDPoint(s.ptTopEnd.x, s.ptTopEnd.y);
    band.corner[2] = b;
    band.corner[3] = a;
    return band;
}

// True when some edge of p has all of q beyond it (a separating axis).
bool BandSeparatedByEdgeOf(const tagPLANEBAND& p, const tagPLANEBAND& q)
{
    for (int i = 0; i < 4; ++i) {
        const CDPoint& a = p.corner[i];
        const CDPoint& b = p.corner[(i + 1) % 4];
        const CDPoint n(b.y - a.y, a.x - b.x);
        const double len = Hypot(n.x, n.y);
        if (len < GEO_EPS)
            continue;
        double lowP = 1e300, highP = -1e300, lowQ = 1e300, highQ = -1e300;
        for (int k = 0; k < 4; ++k) {
            const double vp = (p.corner[k].x * n.x + p.corner[k].y * n.y) / len;
            const double vq = (q.corner[k].x * n.x + q.corner[k].y * n.y) / len;
            lowP = std::fmin(lowP, vp);
            highP = std::fmax(highP, vp);
            lowQ = std::fmin(lowQ, vq);
            highQ = std::fmax(highQ, vq);
        }
        if (lowQ > highP + GEO_EPS || lowP > highQ + GEO_EPS)
            return true;
    }
    return false;
}

bool BandsMeet(const tagPLANEBAND& p, const tagPLANEBAND& q)
{
    if (!p.bPlane || !q.bPlane)
        return true;
    return !BandSeparatedByEdgeOf(p, q) && !BandSeparatedByEdgeOf(q, p);
}

// For the points at the given positions along one grid line (x = along,
// y = across), the distance along the line to the nearest crossing of the
// outline's straight top edges when the point lies inside by the even-odd rule,
// else -1.
void LineInsideReach(const CArray<C3DSurface>& surfaces, bool rows, double across, const std::vector<double>& along,
                     std::vector<double>& crossings, double* reach)
{
    crossings.clear();
    for (INT_PTR i = 0; i < surfaces.GetSize(); ++i) {
        const C3DDPoint& a = surfaces[i].ptTopStart;
        const C3DDPoint& b = surfaces[i].ptTopEnd;
        const double a0 = rows ? a.y : a.x, b0 = rows ? b.y : b.x;
        const double a1 = rows ? a.x : a.y, b1 = rows ? b.x : b.y;
        if ((a0 > across) != (b0 > across))
            crossings.push_back(a1 + (across - a0) * (b1 - a1) / (b0 - a0));
    }
    std::sort(crossings.begin(), crossings.end());
    size_t k = 0;
    for (size_t i = 0; i < along.size(); ++i) {
        const double v = along[i];
        while (k < crossings.size() && crossings[k] <= v)
            ++k;
        reach[i] = k % 2 == 1 && k < crossings.size() ? std::fmin(v - crossings[k - 1], crossings[k] - v) : -1;
    }
}

} // namespace

// No point of the region lies farther from its outline than a grid point
// inside it reaches along its row or column to the outline, plus the grid's
// half diagonal (a grid point outside bounds a nearby inside point by its own
// distance to it), so no ridge runs deeper than that over the slope. Arcs in
// the outline leave the bound at the bottom depth.
double C3DGraveCalc::GetRidgeDepthBound()
{
    for (INT_PTR i = 0; i < m_Surfaces.GetSize(); ++i) {
        const C3DSurface& s = m_Surfaces[i];
        if (s.nType == SURFACE_CONE && s.ptTopStart != s.ptTopEnd)
            return m_dBottomDepth;
    }
    const CDRect box = m_Rings.GetOutRect();
    const double side = std::fmax(std::fabs(box.Width()), std::fabs(box.Height()));
    const double h = side / RIDGE_DEPTH_GRID;
    if (h < GEO_EPS)
        return m_dBottomDepth;
    const int cols = static_cast<int>(std::fabs(box.Width()) / h) + 1;
    const int rows = static_cast<int>(std::fabs(box.Height()) / h) + 1;
    std::vector<double> xs(cols), ys(rows), crossings;
    for (int c = 0; c < cols; ++c)
        xs[c] = box.left + (c + 0.5) * h;
    for (int r = 0; r < rows; ++r)
        ys[r] = box.top + (r + 0.5) * h;
    std::vector<double> alongRows(static_cast<size_t>(rows) * cols), alongCols(static_cast<size_t>(rows) * cols);
    for (int r = 0; r < rows; ++r)
        LineInsideReach(m_Surfaces, true, ys[r], xs, crossings, &alongRows[static_cast<size_t>(r) * cols]);
    for (int c = 0; c < cols; ++c)
        LineInsideReach(m_Surfaces, false, xs[c], ys, crossings, &alongCols[static_cast<size_t>(c) * rows]);
    double farthest = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double a = alongRows[static_cast<size_t>(r) * cols + c];
            const double b = alongCols[static_cast<size_t>(c) * rows + r];
            if (a >= 0 && b >= 0)
                farthest = std::fmax(farthest, std::fmin(a, b));
        }
    }
    const double depth = (farthest + h * 0.7072) / std::tan(m_dAngle) + GEO_EPS;
    return depth < m_dBottomDepth ? depth : m_dBottomDepth;
}

void C3DGraveCalc::Calculate(CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts)
{
    BuildSurfaces();
    const INT_PTR n = m_Surfaces.GetSize();
    surfacePara.SetSize(surfacePara.GetSize(), n);
    surfacePts.SetSize(surfacePts.GetSize(), 10 * n);
    if (m_bSingleLine) {
        FindCentreNodes();
        BuildCentrePaths(surfacePara, surfacePts);
        return;
    }
    TraceRidges(surfacePara, surfacePts);
    BuildBottomRings();
}

// Each edge surface is followed by the corner cone at its end vertex, if
// any, toward the figure the walk takes next; the surfaces are linked in the
// cycles of the walk, which are the rings' own unless rings touch.
void C3DGraveCalc::BuildSurfaces()
{
    tagRINGWALK walk;
    BuildRingWalk(walk, m_Rings);
    std::vector<std::vector<int>> edgeIndex(walk.rings.size());
    std::vector<std::vector<int>> lastIndex(walk.rings.size());
    for (size_t r = 0; r < walk.rings.size(); ++r) {
        std::vector<tagFIGURE>& figures = walk.rings[r];
        for (size_t i = 0; i < figures.size(); ++i) {
            edgeIndex[r].push_back(-1);
            lastIndex[r].push_back(-1);
            if (walk.dropped[r][i])
                continue;
            const tagFIGUREREF& next = walk.next[r][i];
            C3DSurface edge = MakeEdgeSurface(figures[i]);
            C3DSurface corner;
            const int hasCorner = MakeCornerSurface(figures[i], walk.rings[next.nRing][next.nFigure], corner);
            edgeIndex[r][i] = AppendSurface(edge, static_cast<int>(r));
            lastIndex[r][i] = hasCorner ? AppendSurface(corner, static_cast<int>(r)) : edgeIndex[r][i];
        }
    }
    for (size_t r = 0; r < walk.rings.size(); ++r) {
        for (size_t i = 0; i < walk.rings[r].size(); ++i) {
            if (walk.dropped[r][i])
                continue;
            const tagFIGUREREF& next = walk.next[r][i];
            const int from = lastIndex[r][i];
            const int to = edgeIndex[next.nRing][next.nFigure];
            m_Surfaces[from].nNext = to;
            m_Surfaces[to].nPrev = from;
        }
    }
}

int C3DGraveCalc::AppendSurface(C3DSurface& surface, int nRing)
{
    const int k = static_cast<int>(m_Surfaces.GetSize());
    surface.nIndex = k;
    surface.nPrev = k - 1;
    surface.nNext = k + 1;
    surface.nRing = nRing;
    m_Surfaces.Add(surface);
    return k;
}

void C3DGraveCalc::TraceRidges(CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts)
{
    const int n = static_cast<int>(m_Surfaces.GetSize());
    CSurfaceInterList active;
    CSurfaceInterList pairs;
    CSurfaceInterList chain;
    active.SetSize(0, n);
    pairs.SetSize(0, 1024);
    chain.SetSize(0, 1024);
    m_Points.SetSize(m_Points.GetSize(), 6 * static_cast<INT_PTR>(n));
    m_dRidgeDepth = GetRidgeDepthBound();
    std::vector<CDRect> boxes(n);
    std::vector<tagPLANEBAND> bands(n);
    for (int i = 0; i < n; ++i) {
        boxes[i] = BoxAboveDepth(m_Surfaces[i], m_dRidgeDepth);
        bands[i] = BandAboveDepth(m_Surfaces[i], m_dRidgeDepth);
    }
    int lastPercent = 0;
    tagRINGPATH path = {m_Points.GetSize(), 0, 0, C3DDPoint(), false};
    for (int l = 0; l < n; ++l) {
        const C3DSurface surface = m_Surfaces[l];
        chain.RemoveAll();
        pairs.RemoveAll();
        DropPassedPieces(active, l);
        for (int t = l + 1; t < n; ++t) {
            if (BoxesOverlap(boxes[l], boxes[t]) && BandsMeet(bands[l], bands[t]))
                TraceSurfacePair(pairs, surface, m_Surfaces[t]);
        }
        const INT_PTR k = pairs.GetSize();
        CollectSurfaceInters(pairs, active, l);
        for (INT_PTR i = 0; i < k; ++i)
            active.Add(pairs[i]);
        if (surface.nRing != path.nRing) {
            EndRingPath(path, l - 1);
            path = {m_Points.GetSize(), l, surface.nRing, C3DDPoint(), false};
        } else if (l > path.nFirstSurface) {
            AddWalkJunction(path, l - 1, l);
        }
        ChainSurfaceInters(chain, pairs, l, surface);
        for (INT_PTR i = 0; i < chain.GetSize(); ++i) {
            const C3DDPoint& p = chain[i].ptStart.z > chain[i].ptEnd.z ? chain[i].ptStart : chain[i].ptEnd;
            if (!path.bDeepest || p.z > path.ptDeepest.z) {
                path.ptDeepest = p;
                path.bDeepest = true;
            }
        }
        BuildSurfaceResult(chain, surface, surfacePara, surfacePts);
        SendGraveProgress(m_pProgressWnd, 1, l, n, lastPercent);
    }
    EndRingPath(path, n - 1);
}

// A ring's path runs through its surfaces in the order they are stored; where
// the walk turns at a touch point onto another ring, two surfaces stored one
// after the other are no neighbours, and their chains may stop short of the
// touch point in two different stretches of material. The path then passes
// through the touch point at the top instead of cutting across the outline,
// and along the top where a hair left out lies between the two.
void C3DGraveCalc::AddWalkJunction(const tagRINGPATH& path, int nFrom, int nTo)
{
    if (m_Surfaces[nTo].nPrev == nFrom || m_Points.GetSize() == path.nFirstPoint)
        return;
    m_Points.Add(m_Surfaces[nFrom].ptTopEnd);
    m_Points.Add(m_Surfaces[nTo].ptTopStart);
}

// Closes a ring's path. Every ridge of a ring can lie within the tool's reach
// of its corner, as around a disc whose ridges all run from the outline to
// the centre; the tool then plunges at the deepest point of the ring's chains
// instead of leaving the region uncut.
void C3DGraveCalc::EndRingPath(const tagRINGPATH& path, int nLast)
{
    if (nLast >= path.nFirstSurface)
        AddWalkJunction(path, nLast, path.nFirstSurface);
    if (m_Points.GetSize() == path.nFirstPoint && path.bDeepest)
        m_Points.Add(path.ptDeepest);
    m_PathCounts.Add(static_cast<DWORD>(m_Points.GetSize() - path.nFirstPoint));
}
