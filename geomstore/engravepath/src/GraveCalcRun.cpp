// The V-carve engine run: the surfaces of every ring, then the ridge tracing
// surface by surface and the rings of the flat bottom.
#include <geomstore/GraveCalc3D.h>

#include "GraveProgress.h"

#include <geomath/GeoConst.h>

#include <cmath>

namespace {

bool BoxesOverlap(const CDRect& a, const CDRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsDegenerateFigure(const tagFIGURE& fig)
{
    return std::fabs(fig.p0.x - fig.p3.x) < GEO_EPS && std::fabs(fig.p0.y - fig.p3.y) < GEO_EPS;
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

} // namespace

void C3DGraveCalc::Calculate(CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts)
{
    BuildSurfaces();
    const INT_PTR n = m_Surfaces.GetSize();
    surfacePara.SetSize(surfacePara.GetSize(), n);
    surfacePts.SetSize(surfacePts.GetSize(), 10 * n);
    TraceRidges(surfacePara, surfacePts);
    BuildBottomRings();
}

void C3DGraveCalc::BuildSurfaces()
{
    for (int r = 0; r < m_Rings.GetRingNumbers(); ++r)
        AddRingSurfaces(r);
}

// Each edge surface is followed by the corner cone at its end vertex, if any;
// the ring's surfaces are linked in a cycle. Figures without length carry no
// surface.
void C3DGraveCalc::AddRingSurfaces(int nRing)
{
    CFigureArray figures;
    m_Rings.GetRing(figures, nRing);
    CFigureArray kept;
    for (int i = 0; i < figures.GetSizes(); ++i) {
        if (!IsDegenerateFigure(figures[i]))
            kept.Add(figures[i]);
    }
    const int n = kept.GetSizes();
    if (n == 0)
        return;
    const int first = static_cast<int>(m_Surfaces.GetSize());
    for (int i = 0; i < n; ++i) {
        tagFIGURE& fig = kept.ElementAt(i);
        tagFIGURE& next = kept.ElementAt((i + 1) % n);
        C3DSurface edge = MakeEdgeSurface(fig);
        C3DSurface corner;
        const int hasCorner = MakeCornerSurface(fig, next, corner);
        AppendSurface(edge, nRing);
        if (hasCorner)
            AppendSurface(corner, nRing);
    }
    const int last = static_cast<int>(m_Surfaces.GetSize()) - 1;
    m_Surfaces[first].nPrev = last;
    m_Surfaces[last].nNext = first;
}

void C3DGraveCalc::AppendSurface(C3DSurface& surface, int nRing)
{
    const int k = static_cast<int>(m_Surfaces.GetSize());
    surface.nIndex = k;
    surface.nPrev = k - 1;
    surface.nNext = k + 1;
    surface.nRing = nRing;
    m_Surfaces.Add(surface);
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
    INT_PTR pointsAtLastCount = m_Points.GetSize();
    int currentRing = 0;
    int lastPercent = 0;
    for (int l = 0; l < n; ++l) {
        const C3DSurface surface = m_Surfaces[l];
        chain.RemoveAll();
        pairs.RemoveAll();
        DropPassedPieces(active, l);
        for (int t = l + 1; t < n; ++t) {
            if (BoxesOverlap(surface.rcOut, m_Surfaces[t].rcOut))
                TraceSurfacePair(pairs, surface, m_Surfaces[t]);
        }
        const INT_PTR k = pairs.GetSize();
        CollectSurfaceInters(pairs, active, l);
        for (INT_PTR i = 0; i < k; ++i)
            active.Add(pairs[i]);
        if (surface.nRing != currentRing) {
            m_PathCounts.Add(static_cast<DWORD>(m_Points.GetSize() - pointsAtLastCount));
            pointsAtLastCount = m_Points.GetSize();
            currentRing = surface.nRing;
        }
        ChainSurfaceInters(chain, pairs, l, surface);
        BuildSurfaceResult(chain, surface, surfacePara, surfacePts);
        SendGraveProgress(m_pProgressWnd, 1, l, n, lastPercent);
    }
    m_PathCounts.Add(static_cast<DWORD>(m_Points.GetSize() - pointsAtLastCount));
}
