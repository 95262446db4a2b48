// Single-line mode: the nodes of the centre line, where three edge surfaces
// meet. The face of every surface (the plan nearer to its edge than to any
// other, seen from the tool) is walked from the node at its start vertex to
// the node at its end vertex, and each node found is linked to the next.
#include <geomstore/GraveCalc3D.h>

#include "GraveProgress.h"

#include <geomath/GeoConst.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

double NodePlaneValue(const double plane[4], double x, double y, double z)
{
    return plane[0] * x + plane[1] * y + plane[2] * z + plane[3];
}

bool NodeHasSurface(const tagAXISNODE& node, int s)
{
    return node.nSurf[0] == s || node.nSurf[1] == s || node.nSurf[2] == s;
}

// out must be another array than from, since it is emptied before from is read.
void NodesWithSurface(CDWordArray& out, const CArray<tagAXISNODE>& nodes, const CDWordArray& from, int s)
{
    out.RemoveAll();
    for (INT_PTR i = 0; i < from.GetSize(); ++i) {
        if (NodeHasSurface(nodes[from[i]], s))
            out.Add(from[i]);
    }
}

// Signed plan side of p against the line through a and b, scaled to a unit normal.
double NodeLineSide(const CDPoint& a, const CDPoint& b, const C3DDPoint& p)
{
    const double len = Hypot(b.x - a.x, b.y - a.y);
    if (len < GEO_EPS)
        return 0.0;
    return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
}

// The lowest point of the boundary of a cone and another surface that are not
// ring neighbours, when it lies between p and e.
bool NodeLowestBoundaryPoint(C3DDPoint& out, const C3DSurface& a, const C3DSurface& b, double slope,
                             const C3DDPoint& p, const C3DDPoint& e)
{
    const C3DSurface& cone = a.nType == SURFACE_CONE ? a : b;
    const C3DSurface& other = a.nType == SURFACE_CONE ? b : a;
    const CDPoint axis(cone.ptCentre.x, cone.ptCentre.y);
    CDPoint farPt;
    if (other.nType == SURFACE_CONE) {
        farPt = CDPoint(other.ptCentre.x, other.ptCentre.y);
    } else {
        const double dx = other.ptTopEnd.x - other.ptTopStart.x, dy = other.ptTopEnd.y - other.ptTopStart.y;
        const double ll = dx * dx + dy * dy;
        if (ll < GEO_EPS * GEO_EPS)
            return false;
        const double t = ((axis.x - other.ptTopStart.x) * dx + (axis.y - other.ptTopStart.y) * dy) / ll;
        farPt = CDPoint(other.ptTopStart.x + t * dx, other.ptTopStart.y + t * dy);
    }
    // A clearly positive product puts p and e on the same side, so the curve between them does not
    // pass the lowest point.
    if (NodeLineSide(axis, farPt, p) * NodeLineSide(axis, farPt, e) >= GEO_EPS)
        return false;
    // At the midpoint both edges are equally near, and as near as they can be. An axis at (4, 6)
    // with its foot at (4, 0) gives half = 3 and the point (4, 3), at depth 3 when slope is 1.
    const double half = Hypot(farPt.x - axis.x, farPt.y - axis.y) / 2;
    out = C3DDPoint((axis.x + farPt.x) / 2, (axis.y + farPt.y) / 2, half / slope);
    return true;
}

} // namespace

// Clears the state of the surfaces, seeds the side nodes, then walks face after face. Following
// nNext matters: a walk that reaches the successor hands it its last node as ptSide1, which bounds
// the successor's first search. WalkSurfaceFace sets nDone even when it finds nothing, so the
// outer loop comes to an end.
void C3DGraveCalc::FindCentreNodes()
{
    const int n = static_cast<int>(m_Surfaces.GetSize());
    for (int i = 0; i < n; ++i) {
        m_Surfaces[i].nDone = 0;
        m_Surfaces[i].nSide1 = 0;
    }
    for (int i = 0; i < n; ++i)
        InitSideNode(i);
    m_Nodes.RemoveAll();
    m_Nodes.SetSize(0, 512);
    BuildGrid();
    m_SurfaceMarks.SetSize(n);
    for (int i = 0; i < n; ++i)
        m_SurfaceMarks[i] = 0;
    // FindNextNode raises the stamp before comparing, so the zero marks set above match no search.
    m_nMarkStamp = 0;
    int walked = 0;
    int lastPercent = 0;
    for (int s = GetStartSurface(); s >= 0; s = GetStartSurface()) {
        int a = s;
        do {
            m_Surfaces[a].nFirstNode = -1;
            WalkSurfaceFace(a);
            SendGraveProgress(m_pProgressWnd, 1, walked, n, lastPercent);
            ++walked;
            a = m_Surfaces[a].nNext;
        } while (a != s && a >= 0 && a < n && !m_Surfaces[a].nDone);
    }
}

// The point where s meets both its ring neighbours lies on the side shared with the predecessor.
// It bounds the first search of the walk, which may still find a nearer node. It stays unset
// unless s and its predecessor are planes.
int C3DGraveCalc::InitSideNode(int nSurface)
{
    C3DSurface& s = m_Surfaces[nSurface];
    s.nSide1 = 0;
    if (s.nType != SURFACE_PLANE || m_Surfaces[s.nPrev].nType != SURFACE_PLANE)
        return 0;
    C3DDPoint pt;
    if (!GetMeetPoint(pt, s, m_Surfaces[s.nPrev], m_Surfaces[s.nNext]))
        return 0;
    s.ptSide1 = pt;
    s.nSide1 = 1;
    return 1;
}

// The unfinished surface with the shallowest side node goes first, the lower index winning a tie.
// With no side node known it is the first unfinished one, and -1 ends the loop in FindCentreNodes.
int C3DGraveCalc::GetStartSurface()
{
    int first = -1;
    int best = -1;
    for (int i = 0; i < static_cast<int>(m_Surfaces.GetSize()); ++i) {
        const C3DSurface& s = m_Surfaces[i];
        if (s.nDone == 1)
            continue;
        if (first < 0)
            first = i;
        if (s.nSide1 && (best < 0 || s.ptSide1.z < m_Surfaces[best].ptSide1.z))
            best = i;
    }
    return best >= 0 ? best : first;
}

// p is the node just left, e is the bound going in and the new node coming out, and b is the
// surface across the boundary, which FindNextNode replaces. The walk sets out along the
// predecessor and ends when b is the successor or no node follows.
void C3DGraveCalc::WalkSurfaceFace(int a)
{
    m_CurCells.RemoveAll();
    GetSurfaceCells(m_CurCells, a);
    C3DDPoint p = m_Surfaces[a].ptTopStart;
    C3DDPoint e = m_Surfaces[a].ptSide1;
    int b = m_Surfaces[a].nPrev;
    CDWordArray nodes, withB;
    nodes.SetSize(0, 32);
    // Nodes stored by earlier walks are gathered so that a meeting already found from another face
    // can be linked instead of stored twice.
    for (INT_PTR i = 0; i < m_Nodes.GetSize(); ++i) {
        if (NodeHasSurface(m_Nodes[i], a))
            nodes.Add(static_cast<DWORD>(i));
    }
    NodesWithSurface(withB, m_Nodes, nodes, b);
    int f = FindNextNode(withB, a, b, p, e, m_Surfaces[a].nSide1);
    if (f >= 0)
        m_Surfaces[a].nFirstNode = f;
    // Every step moves to another neighbour along the face; a face never has
    // more nodes than the region has surfaces.
    for (INT_PTR steps = 0; f >= 0 && steps <= m_Surfaces.GetSize(); ++steps) {
        // Reaching the successor closes the face. The node lies on the side the two share, so it
        // becomes the successor's start-side node.
        if (b == m_Surfaces[a].nNext) {
            m_Surfaces[b].nSide1 = 1;
            m_Surfaces[b].ptSide1 = m_Nodes[f].pt;
            break;
        }
        NodesWithSurface(withB, m_Nodes, nodes, b);
        p = e;
        // Unbounded, because e still holds the node just left and cannot serve as a limit.
        const int g = FindNextNode(withB, a, b, p, e, 0);
        if (g < 0)
            break;
        // nNext runs parallel to nSurf: a node belongs to three faces and has its own follower on
        // each, so just a's slot is set.
        for (int i = 0; i < 3; ++i) {
            if (m_Nodes[f].nSurf[i] == a)
                m_Nodes[f].nNext[i] = g;
        }
        f = g;
    }
    m_Surfaces[a].nDone = 1;
}

// Finds the surface that meets a and b nearest after p along a. Grid rings are searched outwards;
// an accepted point becomes the new e and narrows the box for the rest, while surfaces meeting in
// that same point gather in ties. On success b becomes the chosen surface and the node's index is
// returned. If ties stays empty, the result is -1 and neither e nor b has changed.
int C3DGraveCalc::FindNextNode(CDWordArray& nodes, int a, int& b, C3DDPoint p, C3DDPoint& e, int bounded)
{
    const C3DSurface& sa = m_Surfaces[a];
    const double paraP = sa.GetPara(p);
    double paraE = sa.GetPara(e);
    CDWordArray ties;
    // A new stamp voids the marks of earlier searches without clearing them, and a surface listed
    // in several cells is tried once.
    ++m_nMarkStamp;
    double minZ = 0, maxZ = 0;
    CDRect box;
    if (bounded)
        box = GetSearchBox(a, b, p, e, minZ, maxZ);
    const int limit = m_nGridRows < m_nGridCols ? m_nGridRows : m_nGridCols;
    const double reach = 2 * std::tan(m_dAngle);
    CWordArray found;
    for (int d = 0; d < limit; ++d) {
        found.RemoveAll();
        GetRingCellSurfaces(found, d);
        for (INT_PTR k = 0; k < found.GetSize(); ++k) {
            const int i = found[k];
            if (m_SurfaceMarks[i] == m_nMarkStamp)
                continue;
            m_SurfaceMarks[i] = m_nMarkStamp;
            if (i == a || i == b)
                continue;
            // IsFacing is not symmetric, so both orders are asked. These sign tests come before
            // the costlier solving.
            if (!IsFacing(a, i) || !IsFacing(b, i) || !IsFacing(i, a) || !IsFacing(i, b))
                continue;
            const C3DSurface& si = m_Surfaces[i];
            if (bounded) {
                CDRect r = si.GetOutRect(minZ, maxZ);
                r.NormalizeRect();
                r.InflateRect(GEO_EPS, GEO_EPS);
                CDRect common;
                if (!common.IntersectRect(r, box))
                    continue;
            }
            C3DDPoint x;
            int index;
            if (FindNode(nodes, index, a, b, i))
                x = m_Nodes[index].pt;
            else if (!GetMeetPoint(x, sa, m_Surfaces[b], si))
                continue;
            // Without this the walk could find the node it is standing on and stay there.
            if (x == p)
                continue;
            const double para = sa.GetPara(x);
            bool accept = false;
            if (!bounded) {
                accept = para > paraP - GEO_EPS;
            } else if (std::fabs(paraP - paraE) >= GEO_EPS) {
                // With paraP = 2 and paraE = 8, a point at 5 becomes the new e; after that another
                // at 5 is a tie, one at 7 is ignored and one at 1 is skipped.
                if (!(para > paraP + GEO_EPS))
                    continue;
                if (para < paraE && std::fabs(para - paraE) >= GEO_EPS)
                    accept = true;
                else if (std::fabs(para - paraE) < GEO_EPS)
                    ties.Add(i);
            } else if (x.z <= e.z - GEO_EPS) {
                // p and e share one parameter, so the place along the edge cannot order the points
                // and the shallower one wins.
                accept = true;
            } else if (std::fabs(x.z - e.z) < GEO_EPS) {
                ties.Add(i);
            }
            if (!accept)
                continue;
            e = x;
            paraE = para;
            ties.RemoveAll();
            ties.Add(i);
            box = GetSearchBox(a, b, p, e, minZ, maxZ);
            bounded = 1;
        }
        // A surface reaches sideways by its depth times tan(m_dAngle), so two edges whose surfaces
        // meet at depth z are at most twice that apart. With 45 degrees, depth 3 and cells of 2
        // the limit is 6, and the search stops after ring 5, where 4 * 2 > 6.
        if (bounded && (d - 1) * m_dCellSize > reach * std::fmax(std::fabs(p.z), std::fabs(e.z)) + GEO_EPS)
            break;
    }
    if (ties.GetSize() == 0)
        return -1;
    const int i = ChooseNextSurface(e, a, ties);
    if (i < 0)
        return -1;
    tagAXISNODE node = {e, {a, b, i}, {-1, -1, -1}};
    // ptSide1 belongs to the side shared with the predecessor. If i follows b, that side is the
    // start of i; if i precedes b, it is the start of b.
    if (i == m_Surfaces[b].nNext) {
        m_Surfaces[i].nSide1 = 1;
        m_Surfaces[i].ptSide1 = e;
    } else if (i == m_Surfaces[b].nPrev) {
        m_Surfaces[b].nSide1 = 1;
        m_Surfaces[b].ptSide1 = e;
    }
    int index;
    // The lookup and the node use the old b, so b may change only afterwards.
    if (!FindNode(nodes, index, a, b, i))
        index = static_cast<int>(m_Nodes.Add(node));
    b = i;
    return index;
}

// Neighbours pass at once, and so do two cones. Otherwise the sign of a plane's value at its own
// bottom vertex, lifted to z = 0, marks the side it works on, and the other surface's centre or
// one of its top ends must lie there or on the plane.
int C3DGraveCalc::IsFacing(int s, int t)
{
    const C3DSurface& ss = m_Surfaces[s];
    const C3DSurface& st = m_Surfaces[t];
    if (ss.nPrev == t || ss.nNext == t)
        return 1;
    if (ss.nType == SURFACE_CONE) {
        if (st.nType == SURFACE_CONE)
            return 1;
        const double vc = NodePlaneValue(st.dPara, ss.ptCentre.x, ss.ptCentre.y, ss.ptCentre.z);
        const double vt = NodePlaneValue(st.dPara, st.ptBottomStart.x, st.ptBottomStart.y, 0.0);
        return vc * vt >= -GEO_EPS ? 1 : 0;
    }
    const double r = NodePlaneValue(ss.dPara, ss.ptBottomStart.x, ss.ptBottomStart.y, 0.0);
    if (st.nType == SURFACE_CONE)
        return NodePlaneValue(ss.dPara, st.ptCentre.x, st.ptCentre.y, st.ptCentre.z) * r >= -GEO_EPS ? 1 : 0;
    const double v1 = NodePlaneValue(ss.dPara, st.ptTopStart.x, st.ptTopStart.y, st.ptTopStart.z);
    const double v2 = NodePlaneValue(ss.dPara, st.ptTopEnd.x, st.ptTopEnd.y, st.ptTopEnd.z);
    return v1 * r >= -GEO_EPS || v2 * r >= -GEO_EPS ? 1 : 0;
}

int C3DGraveCalc::FindNode(CDWordArray& nodes, int& index, int x, int y, int z)
{
    for (INT_PTR k = 0; k < nodes.GetSize(); ++k) {
        const tagAXISNODE& node = m_Nodes[nodes[k]];
        bool all = true;
        for (int i = 0; i < 3 && all; ++i)
            all = node.nSurf[i] == x || node.nSurf[i] == y || node.nSurf[i] == z;
        if (all) {
            index = static_cast<int>(nodes[k]);
            return 1;
        }
    }
    return 0;
}

// Several surfaces pass through pt, and the one that bounds a's face beyond it is wanted. The
// successor wins, as it closes the face; otherwise a vertical section further along a compares
// depths and the shallowest is taken. -1 means that the section met none of them.
int C3DGraveCalc::ChooseNextSurface(const C3DDPoint& pt, int a, CDWordArray& ties)
{
    const C3DSurface& sa = m_Surfaces[a];
    if (ties.GetSize() == 1)
        return static_cast<int>(ties[0]);
    for (INT_PTR k = 0; k < ties.GetSize(); ++k) {
        if (static_cast<int>(ties[k]) == sa.nNext)
            return sa.nNext;
    }
    double m = sa.dLength;
    bool any = false;
    for (INT_PTR k = 0; k < ties.GetSize(); ++k) {
        int found = 0;
        const C3DDPoint q = GetNextMeetPoint(pt, a, static_cast<int>(ties[k]), found);
        if (!found)
            continue;
        const double para = sa.GetPara(q);
        if (!any || para < m)
            m = para;
        any = true;
    }
    // Halfway to the nearest following meeting, before a candidate gives way to another surface
    // there: pt at 4 and meetings at 10 and 6 give m = 6 and a probe at 5. Without a meeting, m is
    // the edge length.
    const double probe = (m + sa.GetPara(pt)) / 2;
    double section[4];
    sa.GetVerticalSurface(section, sa.GetNextPoint(sa.ptBottomStart, probe));
    int best = -1;
    double bestZ = 0;
    for (INT_PTR k = 0; k < ties.GetSize(); ++k) {
        C3DDPoint q;
        if (!GetSectionPoint(q, sa, m_Surfaces[ties[k]], section))
            continue;
        if (best < 0 || q.z < bestZ) {
            best = static_cast<int>(ties[k]);
            bestZ = q.z;
        }
    }
    return best;
}

// Tries the successor of a and both neighbours of i as the third surface and keeps the meeting
// nearest after p. The returned point has no meaning while found is 0.
C3DDPoint C3DGraveCalc::GetNextMeetPoint(const C3DDPoint& p, int a, int i, int& found)
{
    const C3DSurface& sa = m_Surfaces[a];
    const C3DSurface& si = m_Surfaces[i];
    const double paraP = sa.GetPara(p);
    const int thirds[3] = {sa.nNext, si.nNext, si.nPrev};
    C3DDPoint best;
    double bestPara = 0;
    found = 0;
    for (int t : thirds) {
        if (t == a || t == i)
            continue;
        C3DDPoint q;
        if (!GetMeetPoint(q, sa, si, m_Surfaces[t]))
            continue;
        const double para = sa.GetPara(q);
        if (para > paraP + GEO_EPS && (!found || para < bestPara)) {
            best = q;
            bestPara = para;
            found = 1;
        }
    }
    return best;
}

CDRect C3DGraveCalc::GetSearchBox(int a, int b, const C3DDPoint& p, const C3DDPoint& e, double& minZ, double& maxZ)
{
    const C3DSurface& sa = m_Surfaces[a];
    const C3DSurface& sb = m_Surfaces[b];
    C3DDPoint pts[3] = {p, e, e};
    int count = 2;
    const bool neighbours = sa.nPrev == b || sa.nNext == b;
    // A straight ridge is spanned by its ends. The curved boundary of a cone can run nearer the
    // top than both of them, so its lowest point joins the box; otherwise surfaces cutting it
    // there could be missed.
    if (!(sa.nType == SURFACE_PLANE && sb.nType == SURFACE_PLANE) && !neighbours &&
        NodeLowestBoundaryPoint(pts[2], sa, sb, std::tan(m_dAngle), p, e))
        count = 3;
    CDRect box(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
    minZ = maxZ = pts[0].z;
    for (int i = 1; i < count; ++i) {
        box.left = std::fmin(box.left, pts[i].x);
        box.right = std::fmax(box.right, pts[i].x);
        box.top = std::fmin(box.top, pts[i].y);
        box.bottom = std::fmax(box.bottom, pts[i].y);
        minZ = std::fmin(minZ, pts[i].z);
        maxZ = std::fmax(maxZ, pts[i].z);
    }
    const C3DSurface* both[2] = {&sa, &sb};
    for (const C3DSurface* s : both) {
        if (s->nType != SURFACE_CONE)
            continue;
        CDRect r = s->GetOutRect(minZ, maxZ);
        r.NormalizeRect();
        CDRect grown;
        grown.UnionRect(box, r);
        box = grown;
    }
    box.InflateRect(m_dStep, m_dStep);
    minZ -= m_dStep;
    // The margin must not lift the range above the top: 0.3 with a step of 0.5 becomes 0, not
    // -0.2.
    if (minZ < GEO_EPS)
        minZ = 0.0;
    maxZ += m_dStep;
    return box;
}
