// Single-line mode: the linked centre-line nodes become the tool path of each
// ring (down each branch and back), the preview record of every surface, and
// the pieces of the centre line deeper than the width.
#include <geomstore/GraveCalc3D.h>

#include "GraveProgress.h"

#include <geomath/GeoConst.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

// The point of p-q at depth z.
C3DDPoint CentreAtDepth(const C3DDPoint& p, const C3DDPoint& q, double z)
{
    const double t = (z - p.z) / (q.z - p.z);
    return C3DDPoint(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, z);
}

// The section plane through m, perpendicular to the axis on which the chord b-c is longest.
void CentreSectionPlane(double plane[4], const C3DDPoint& b, const C3DDPoint& c)
{
    const C3DDPoint m = (b + c) * 0.5;
    const double dx = std::fabs(c.x - b.x), dy = std::fabs(c.y - b.y), dz = std::fabs(c.z - b.z);
    plane[0] = plane[1] = plane[2] = 0.0;
    if (dz > dx && dz > dy) {
        plane[2] = 1.0;
        plane[3] = -m.z;
    } else if (dx > dy && dx > dz) {
        plane[0] = 1.0;
        plane[3] = -m.x;
    } else {
        plane[1] = 1.0;
        plane[3] = -m.y;
    }
}

} // namespace

void C3DGraveCalc::BuildCentrePaths(CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts)
{
    const int n = static_cast<int>(m_Surfaces.GetSize());
    const int step = n / 100;
    int currentRing = 0;
    INT_PTR mark = m_Points.GetSize();
    for (int i = 0; i < n; ++i) {
        const C3DSurface surface = m_Surfaces[i];
        if (surface.nRing != currentRing) {
            m_PathCounts.Add(static_cast<DWORD>(m_Points.GetSize() - mark));
            mark = m_Points.GetSize();
            currentRing = surface.nRing;
        }
        EmitSurfaceFace(surface, surfacePara, surfacePts);
        if (step > 0 && i % step == 0 && m_pProgressWnd)
            m_pProgressWnd->SendMessage(WM_DIBPROGRESS, 2, i * 100 / n);
    }
    m_PathCounts.Add(static_cast<DWORD>(m_Points.GetSize() - mark));
}

void C3DGraveCalc::EmitSurfaceFace(const C3DSurface& surface, CArray<tagSURFACEPARA>& surfacePara,
                                   CArray<C3DDPoint>& surfacePts)
{
    if (surface.nFirstNode < 0)
        return;
    const INT_PTR first = surfacePts.GetSize();
    int node = surface.nFirstNode;
    if (IsPtOutsideToolCone(surface.ptTopStart, m_Nodes[node].pt)) {
        m_Points.Add(surface.ptTopStart);
        m_Points.Add(m_Nodes[node].pt);
    }
    if (surface.nType == SURFACE_PLANE)
        ClipCentrePiece(surface.ptTopStart, m_Nodes[node].pt, m_CornerLinks);
    surfacePts.Add(m_Nodes[node].pt);
    // Each step moves to a node appended later along the face; the walk
    // cannot be longer than the node list.
    for (INT_PTR steps = 0; steps < m_Nodes.GetSize(); ++steps) {
        const tagAXISNODE& cur = m_Nodes[node];
        int entry = -1;
        for (int k = 0; k < 3; ++k) {
            if (cur.nSurf[k] == surface.nIndex)
                entry = k;
        }
        if (entry < 0 || cur.nNext[entry] < 0)
            break;
        const int next = cur.nNext[entry];
        const INT_PTR before = m_Points.GetSize();
        const int other = AddBisectorPoints(m_Points, node, next, surface.nIndex);
        for (INT_PTR k = before; k < m_Points.GetSize(); ++k)
            surfacePts.Add(m_Points[k]);
        if (other > surface.nIndex) {
            for (INT_PTR k = before; k + 1 < m_Points.GetSize(); ++k) {
                if (m_Points[k] != m_Points[k + 1])
                    ClipCentrePiece(m_Points[k], m_Points[k + 1], m_Links);
            }
        }
        node = next;
    }
    if (IsPtOutsideToolCone(m_Nodes[node].pt, surface.ptTopEnd)) {
        m_Points.Add(m_Nodes[node].pt);
        m_Points.Add(surface.ptTopEnd);
    }
    surfacePts.Add(m_Nodes[node].pt);
    tagSURFACEPARA para = {};
    para.nType = surface.nType;
    para.ptTop1 = surface.nType == SURFACE_PLANE ? surface.ptTopStart : surface.ptCentre;
    para.ptTop2 = surface.nType == SURFACE_PLANE ? surface.ptTopEnd : surface.ptCentre;
    para.ptBottom1 = surface.ptBottomStart;
    para.ptBottom2 = surface.ptBottomEnd;
    para.nPoints = static_cast<int>(surfacePts.GetSize() - first);
    surfacePara.Add(para);
}

// Keeps in the list the part of the piece p-q that lies deeper than the
// width.
void C3DGraveCalc::ClipCentrePiece(const C3DDPoint& p, const C3DDPoint& q, CArray<tagAXISSEGMENT>& into)
{
    const double w = m_dWidth;
    tagAXISSEGMENT seg = {};
    if (p.z > w - GEO_EPS && q.z > w - GEO_EPS) {
        seg.ptStart = p;
        seg.ptEnd = q;
    } else if (p.z > w + GEO_EPS && q.z < w - GEO_EPS) {
        seg.ptStart = p;
        seg.ptEnd = CentreAtDepth(p, q, w);
    } else if (p.z < w - GEO_EPS && q.z > w + GEO_EPS) {
        seg.ptStart = CentreAtDepth(p, q, w);
        seg.ptEnd = q;
    } else {
        return;
    }
    into.Add(seg);
}

int C3DGraveCalc::AddBisectorPoints(CArray<C3DDPoint>& list, int n, int m, int s)
{
    const tagAXISNODE& a = m_Nodes[n];
    const tagAXISNODE& b = m_Nodes[m];
    int k = -1;
    for (int i = 0; i < 3; ++i) {
        const int t = a.nSurf[i];
        if (t != s && (b.nSurf[0] == t || b.nSurf[1] == t || b.nSurf[2] == t))
            k = t;
    }
    if (k < 0)
        return -1;
    if (m_Surfaces[s].nType == SURFACE_PLANE && m_Surfaces[k].nType == SURFACE_PLANE) {
        list.Add(a.pt);
        list.Add(b.pt);
        return k;
    }
    SampleBisector(list, a.pt, b.pt, s, k);
    return k;
}

// Adaptive halving: a half is refined while its section point lies off the
// chord's midpoint, in plan or in depth, or its depth span is at least the
// step. A piece straight in plan can still curve in depth (between two
// cones, say), and a chord across such a curve runs deeper than the outline
// allows; its ends may even lie at one depth on both sides of the lowest point.
void C3DGraveCalc::SampleBisector(CArray<C3DDPoint>& list, const C3DDPoint& p1, const C3DDPoint& p2, int s, int k)
{
    CArray<C3DDPoint> done;
    CArray<C3DDPoint> pending;
    done.Add(p1);
    pending.Add(p2);
    C3DDPoint b = p1;
    const C3DSurface& ss = m_Surfaces[s];
    const C3DSurface& sk = m_Surfaces[k];
    // Each refinement at least halves the chord, so a step-sized chord is
    // reached long before this many points.
    const INT_PTR maxPoints = 1 << 16;
    while (pending.GetSize() > 0) {
        const C3DDPoint c = pending[pending.GetSize() - 1];
        double section[4];
        CentreSectionPlane(section, b, c);
        const C3DDPoint m = (b + c) * 0.5;
        C3DDPoint a;
        if (GetSectionPoint(a, ss, sk, section)) {
            const double off = Hypot(a.x - m.x, a.y - m.y);
            const bool bCurved = off >= m_dStep || std::fabs(a.z - m.z) >= m_dStep || std::fabs(b.z - c.z) >= m_dStep;
            if (bCurved && done.GetSize() + pending.GetSize() < maxPoints && a != b && a != c) {
                pending.Add(a);
                continue;
            }
            done.Add(a);
        }
        done.Add(c);
        pending.RemoveAt(pending.GetSize() - 1);
        b = c;
    }
    list.Append(done);
}
