#include "SnapArrangement.h"

bool CSnapArrangement::IsFilled(int face, int nSet, SNAPFILL nFill) const
{
    const int* w = Winding(face) + 2 * nSet;
    return nFill == SNAP_EVEN_ODD ? w[1] % 2 != 0 : w[0] != 0;
}

void CSnapArrangement::MarkMaterial(const bool rule[4], const SNAPFILL fill[2])
{
    Tables& t = m_T;
    t.material.resize(t.faceFirst.size());
    for (size_t f = 0; f < t.faceFirst.size(); ++f) {
        const int face = static_cast<int>(f);
        const int bits = (IsFilled(face, SNAP_SET_A, fill[0]) ? 1 : 0) | (IsFilled(face, SNAP_SET_B, fill[1]) ? 2 : 0);
        t.material[f] = rule[bits] ? 1 : 0;
    }
}

// The boundary half edge that follows h round the material on its left:
// the first, clockwise from h's twin, that has material on its left and
// none on its right. Where two parts of the material touch at a vertex,
// each keeps its own ring.
int CSnapArrangement::NextBoundary(int h) const
{
    const Tables& t = m_T;
    const int twin = h ^ 1;
    const int v = Origin(twin);
    const int first = t.start[v];
    const int count = t.start[v + 1] - first;
    int k = t.position[twin] - first;
    for (;;) {
        k = (k + count - 1) % count;
        const int g = t.outgoing[first + k];
        if (IsBoundary(g))
            return g;
    }
}

void CSnapArrangement::TraceRegion(const bool rule[4], const SNAPFILL fill[2], CSnapSink& sink)
{
    Tables& t = m_T;
    MarkMaterial(rule, fill);
    t.done.assign(t.next.size(), 0);
    t.seenAt.assign(t.vertices.size(), -1);
    for (int h : t.outgoing) {
        if (t.done[h] || !IsBoundary(h))
            continue;
        t.ring.clear();
        int g = h;
        do {
            t.done[g] = 1;
            t.ring.push_back(g);
            g = NextBoundary(g);
        } while (g != h);
        EmitLoops(sink);
    }
}

// A boundary that comes back to a vertex it passed (a hole touching its
// outline there) is cut into loops at that vertex: each loop bounds the
// material on its left as the whole did.
void CSnapArrangement::EmitLoops(CSnapSink& sink)
{
    Tables& t = m_T;
    t.queue.clear();
    for (int h : t.ring) {
        const int v = Origin(h);
        if (t.seenAt[v] >= 0) {
            const int from = t.seenAt[v];
            EmitRing(t.queue.data() + from, static_cast<int>(t.queue.size()) - from, sink);
            for (size_t k = from; k < t.queue.size(); ++k)
                t.seenAt[Origin(t.queue[k])] = -1;
            t.queue.resize(from);
        }
        t.seenAt[v] = static_cast<int>(t.queue.size());
        t.queue.push_back(h);
    }
    EmitRing(t.queue.data(), static_cast<int>(t.queue.size()), sink);
    for (int h : t.queue)
        t.seenAt[Origin(h)] = -1;
}

// Whether more of the region's boundary than one pass meets vertex v: a
// ring touching another there, or itself.
bool CSnapArrangement::IsBoundaryJunction(int v) const
{
    int sides = 0;
    for (int k = m_T.start[v]; k < m_T.start[v + 1]; ++k) {
        const int h = m_T.outgoing[k];
        sides += IsBoundary(h) || IsBoundary(h ^ 1);
    }
    return sides > 2;
}

// Whether the ring's k-th point may go, between before and after: where it
// runs straight on through a point another ring touches, the point stays,
// or the touching ring's corner would lie off every vertex of this one, and
// the rounding back from the grid could put it across the side.
bool CSnapArrangement::IsSpare(const tagSNAPPT& before, size_t k, const tagSNAPPT& after) const
{
    return CrossSign(before, m_T.points[k], after) == 0 && !IsBoundaryJunction(m_T.pointVertices[k]);
}

// The ring without the vertices where it runs straight on (where an edge
// was split) or turns straight back; where the segments carry the caller's
// numbers, every side is handed over with its own.
void CSnapArrangement::EmitRing(const int* pHalfEdges, int n, CSnapSink& sink)
{
    std::vector<tagSNAPPT>& pts = m_T.points;
    std::vector<int>& ids = m_T.pointVertices;
    pts.clear();
    ids.clear();
    if (m_bSources) {
        std::vector<tagSNAPSIDE>& sides = m_T.sides;
        sides.clear();
        for (int i = 0; i < n; ++i) {
            const int h = pHalfEdges[i];
            const Edge& e = m_T.edges[h >> 1];
            pts.push_back(m_T.vertices[Origin(h)]);
            sides.push_back((h & 1) ? tagSNAPSIDE{e.nSource, e.f1, e.f0} : tagSNAPSIDE{e.nSource, e.f0, e.f1});
        }
        if (n >= 3)
            sink.Add(pts.data(), sides.data(), n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const int v = Origin(pHalfEdges[i]);
        const tagSNAPPT& p = m_T.vertices[v];
        while (pts.size() >= 2 && IsSpare(pts[pts.size() - 2], pts.size() - 1, p)) {
            pts.pop_back();
            ids.pop_back();
        }
        if (pts.empty() || pts.back() != p) {
            pts.push_back(p);
            ids.push_back(v);
        }
    }
    size_t first = 0;
    for (bool bChanged = true; bChanged && pts.size() - first >= 3;) {
        bChanged = false;
        if (IsSpare(pts[pts.size() - 2], pts.size() - 1, pts[first])) {
            pts.pop_back();
            ids.pop_back();
            bChanged = true;
        } else if (IsSpare(pts.back(), first, pts[first + 1])) {
            ++first;
            bChanged = true;
        }
    }
    if (pts.size() - first >= 3)
        sink.Add(pts.data() + first, nullptr, static_cast<int>(pts.size() - first));
}

void CSnapArrangement::TracePieces(bool bInside, SNAPFILL nFill, CSnapSink& sink)
{
    Tables& t = m_T;
    for (int p = 0; p < m_nChains; ++p) {
        if (t.chainSet[p] != SNAP_SET_PATH)
            continue;
        const int first = t.chains[p];
        const int last = t.chains[p + 1];
        int runFrom = -1;
        for (int k = first; k + 1 < last; ++k) {
            const int e = FindEdge(t.chainVertices[k], t.chainVertices[k + 1]);
            const bool bIn =
                IsFilled(t.face[2 * e], SNAP_SET_A, nFill) || IsFilled(t.face[2 * e + 1], SNAP_SET_A, nFill);
            if (bIn == bInside) {
                if (runFrom < 0)
                    runFrom = k;
                continue;
            }
            if (runFrom >= 0)
                EmitRun(t.chainVertices.data() + runFrom, k + 1 - runFrom, sink);
            runFrom = -1;
        }
        if (runFrom >= 0)
            EmitRun(t.chainVertices.data() + runFrom, last - runFrom, sink);
    }
}

// The run without the vertices where it runs straight on; where it turns
// straight back, as a path retracing its stroke does, the turn stays.
void CSnapArrangement::EmitRun(const int* pVertices, int n, CSnapSink& sink)
{
    std::vector<tagSNAPPT>& pts = m_T.points;
    pts.clear();
    for (int i = 0; i < n; ++i) {
        const tagSNAPPT& p = m_T.vertices[pVertices[i]];
        if (pts.size() >= 2 && CrossSign(pts[pts.size() - 2], pts.back(), p) == 0 &&
            Dot(pts.back(), pts[pts.size() - 2], p) < 0)
            pts.pop_back();
        pts.push_back(p);
    }
    if (pts.size() >= 2)
        sink.Add(pts.data(), nullptr, static_cast<int>(pts.size()));
}
