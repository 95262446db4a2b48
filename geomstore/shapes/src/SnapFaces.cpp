#include "SnapArrangement.h"

#include <algorithm>

void CSnapArrangement::WindGraph()
{
    LinkHalfEdges();
    FindFaces();
    WindFaces();
}

// The half edges leaving each vertex, anticlockwise; the half edge after h
// round the face on h's left leaves h's end next clockwise from h's twin.
void CSnapArrangement::LinkHalfEdges()
{
    Tables& t = m_T;
    const int nVertices = static_cast<int>(t.vertices.size());
    const int nHalf = 2 * static_cast<int>(t.edges.size());
    t.start.assign(static_cast<size_t>(nVertices) + 1, 0);
    for (int h = 0; h < nHalf; ++h)
        ++t.start[Origin(h) + 1];
    for (int v = 0; v < nVertices; ++v)
        t.start[v + 1] += t.start[v];
    t.outgoing.resize(nHalf);
    t.position.assign(t.start.begin(), t.start.end() - 1);
    for (int h = 0; h < nHalf; ++h)
        t.outgoing[t.position[Origin(h)]++] = h;
    for (int v = 0; v < nVertices; ++v) {
        const tagSNAPPT o = t.vertices[v];
        const auto direction = [&](int h) {
            const tagSNAPPT& p = t.vertices[Target(h)];
            return tagSNAPPT{p.x - o.x, p.y - o.y};
        };
        std::sort(t.outgoing.begin() + t.start[v], t.outgoing.begin() + t.start[v + 1],
                  [&](int g, int h) { return AngleBefore(direction(g), direction(h)); });
    }
    t.position.resize(nHalf);
    for (int k = 0; k < nHalf; ++k)
        t.position[t.outgoing[k]] = k;
    t.next.resize(nHalf);
    for (int h = 0; h < nHalf; ++h) {
        const int twin = h ^ 1;
        const int v = Origin(twin);
        const int first = t.start[v];
        const int count = t.start[v + 1] - first;
        t.next[h] = t.outgoing[first + (t.position[twin] - first + count - 1) % count];
    }
}

void CSnapArrangement::FindFaces()
{
    Tables& t = m_T;
    const int nHalf = static_cast<int>(t.next.size());
    t.face.assign(nHalf, -1);
    t.faceFirst.clear();
    for (int h = 0; h < nHalf; ++h) {
        if (t.face[h] >= 0)
            continue;
        const int f = static_cast<int>(t.faceFirst.size());
        t.faceFirst.push_back(h);
        int g = h;
        do {
            t.face[g] = f;
            g = t.next[g];
        } while (g != h);
    }
}

int CSnapArrangement::FindRoot(int v)
{
    std::vector<int>& up = m_T.component;
    while (up[v] != v) {
        up[v] = up[up[v]];
        v = up[v];
    }
    return v;
}

// Components are wound from the one whose first vertex comes first by x:
// the face holding a component belongs to one that reaches farther left.
void CSnapArrangement::WindFaces()
{
    Tables& t = m_T;
    const int nVertices = static_cast<int>(t.vertices.size());
    t.component.resize(nVertices);
    for (int v = 0; v < nVertices; ++v)
        t.component[v] = v;
    for (const Edge& e : t.edges) {
        const int a = FindRoot(e.nFrom);
        const int b = FindRoot(e.nTo);
        if (a != b)
            t.component[std::max(a, b)] = std::min(a, b);
    }
    t.winding.assign(t.faceFirst.size() * SNAP_WINDINGS, 0);
    t.known.assign(t.faceFirst.size(), 0);
    t.boxes.clear();
    for (const Edge& e : t.edges)
        t.boxes.push_back(BoxOf(t.vertices[e.nFrom], t.vertices[e.nTo]));
    t.tree.Build(t.boxes);
    for (int v = 0; v < nVertices; ++v) {
        if (t.start[v] < t.start[v + 1] && FindRoot(v) == v)
            WindComponent(v);
    }
}

// The half edge leaving the component's first vertex v with the outer face
// on its left: every other vertex lies right of v or straight above it, and
// the outer face takes the turn from the last of v's edges anticlockwise
// round to the first.
int CSnapArrangement::OuterHalfEdge(int v) const
{
    const Tables& t = m_T;
    const tagSNAPPT o = t.vertices[v];
    int best = t.outgoing[t.start[v]];
    for (int k = t.start[v] + 1; k < t.start[v + 1]; ++k) {
        const int h = t.outgoing[k];
        if (CrossSign(o, t.vertices[Target(best)], t.vertices[Target(h)]) > 0)
            best = h;
    }
    return best;
}

// The edge met first going down from just left of vertex v, or -1: the
// edges that reach from left of v to v's x or beyond, below v, the one
// highest there; of two meeting at a vertex at v's x, the one that
// falls less steeply lies higher just left of it. No edge of another
// component passes through v.
int CSnapArrangement::LowestEdgeBelow(int v) const
{
    const Tables& t = m_T;
    const tagSNAPPT p = t.vertices[v];
    const tagSNAPBOX query = {p.x - 1, -SNAP_GRID_LIMIT - 1, p.x, p.y};
    int best = -1;
    // No edge wholly below the best one's lower end can be higher.
    SnapInt floor = query.y0;
    t.tree.Query(
        query, [&floor](const tagSNAPBOX& box) { return box.y1 >= floor; },
        [&](int k) {
            const tagSNAPPT& a = t.vertices[t.edges[k].nFrom];
            const tagSNAPPT& b = t.vertices[t.edges[k].nTo];
            if (!(a.x < p.x && p.x <= b.x) || CrossSign(a, b, p) <= 0)
                return;
            if (best < 0) {
                best = k;
                floor = std::min(a.y, b.y);
                return;
            }
            const tagSNAPPT& c = t.vertices[t.edges[best].nFrom];
            const tagSNAPPT& d = t.vertices[t.edges[best].nTo];
            // Heights at p.x as fractions over the widths, compared across.
            const SnapWide w1 = b.x - a.x;
            const SnapWide w2 = d.x - c.x;
            const SnapWide y1 = SnapWide(a.y) * w1 + SnapWide(p.x - a.x) * (b.y - a.y);
            const SnapWide y2 = SnapWide(c.y) * w2 + SnapWide(p.x - c.x) * (d.y - c.y);
            const SnapWide diff = y1 * w2 - y2 * w1;
            if (diff > 0 || (diff == 0 && SnapWide(b.y - a.y) * w2 < SnapWide(d.y - c.y) * w1)) {
                best = k;
                floor = std::min(a.y, b.y);
            }
        });
    return best;
}

// The outer face takes the winding of the face just outside the component,
// which lies above the edge below it; the rest follow across the edges.
void CSnapArrangement::WindComponent(int v)
{
    Tables& t = m_T;
    const int outer = t.face[OuterHalfEdge(v)];
    const int below = LowestEdgeBelow(v);
    int* w = &t.winding[static_cast<size_t>(outer) * SNAP_WINDINGS];
    if (below >= 0)
        std::copy(Winding(t.face[2 * below]), Winding(t.face[2 * below]) + SNAP_WINDINGS, w);
    t.known[outer] = 1;
    t.queue.clear();
    t.queue.push_back(outer);
    for (size_t q = 0; q < t.queue.size(); ++q) {
        const int f = t.queue[q];
        const int first = t.faceFirst[f];
        int h = first;
        do {
            const int across = t.face[h ^ 1];
            if (!t.known[across]) {
                const int sense = (h & 1) ? -1 : 1;
                const Edge& e = t.edges[h >> 1];
                int* to = &t.winding[static_cast<size_t>(across) * SNAP_WINDINGS];
                const int* from = Winding(f);
                for (int k = 0; k < SNAP_WINDINGS; ++k)
                    to[k] = from[k] - sense * e.delta[k];
                t.known[across] = 1;
                t.queue.push_back(across);
            }
            h = t.next[h];
        } while (h != first);
    }
}
