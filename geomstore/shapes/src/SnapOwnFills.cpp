// The rings of the arrangement as their own: which pass a vertex twice,
// the fill each winds round by itself, and which cross others.
#include "SnapArrangement.h"

#include <algorithm>

namespace {

// The vertices a closed chain passes, without its end (its start again).
int OpenCount(const int* pVertices, int n) { return n >= 2 && pVertices[n - 1] == pVertices[0] ? n - 1 : n; }

} // namespace

template <class VISIT>
void CSnapArrangement::ForRings(VISIT visit) const
{
    const Tables& t = m_T;
    for (int c = 0; c < m_nChains; ++c) {
        if (t.chainSet[c] == SNAP_SET_PATH)
            continue;
        const int* v = t.chainVertices.data() + t.chains[c];
        visit(c, v, OpenCount(v, t.chains[c + 1] - t.chains[c]));
    }
}

// A ring is simple where it passes no vertex twice; one that does is
// tangled with itself.
void CSnapArrangement::FindSimpleChains()
{
    Tables& t = m_T;
    t.simple.assign(m_nChains, 1);
    t.tangled.assign(m_nChains, 0);
    t.mark.assign(t.vertices.size(), -1);
    ForRings([&t](int c, const int* v, int n) {
        for (int i = 0; i < n; ++i) {
            if (t.mark[v[i]] == c)
                t.simple[c] = 0;
            t.mark[v[i]] = c;
        }
        t.tangled[c] = !t.simple[c];
    });
}

// Twice the area the ring bounds, positive where it runs anticlockwise.
SnapWide CSnapArrangement::ChainArea(int nChain) const
{
    const Tables& t = m_T;
    const int* v = t.chainVertices.data() + t.chains[nChain];
    const int n = OpenCount(v, t.chains[nChain + 1] - t.chains[nChain]);
    SnapWide area = 0;
    for (int i = 1; i + 1 < n; ++i)
        area += Cross(t.vertices[v[0]], t.vertices[v[i]], t.vertices[v[i + 1]]);
    return area;
}

// The rings of sets read by signed fills: a simple ring winds one way
// round its inside and counts its weight there when its pieces add the
// weight times its direction; a ring that passes a vertex twice has its own
// faces wound, and each of its pieces adds the weight where its own fill
// begins on its left, less it where its own fill begins on its right.
void CSnapArrangement::ResolveOwnFills(const SNAPFILL fill[2])
{
    Tables& t = m_T;
    bool bTangled = false;
    for (int c = 0; c < m_nChains; ++c) {
        const int set = t.chainSet[c];
        if (set == SNAP_SET_PATH || fill[set] != SNAP_SIGNED_FILLS)
            continue;
        if (!t.simple[c]) {
            bTangled = true;
            continue;
        }
        const int sense = SignOf(ChainArea(c));
        for (int k = t.chainEdges[c]; k < t.chainEdges[c + 1]; ++k)
            t.edges[k].delta[2 * set] *= sense;
    }
    if (!bTangled)
        return;
    CSnapArrangement own;
    t.local.assign(t.vertices.size(), -1);
    for (int c = 0; c < m_nChains; ++c) {
        const int set = t.chainSet[c];
        if (set != SNAP_SET_PATH && fill[set] == SNAP_SIGNED_FILLS && !t.simple[c])
            ResolveOwnFill(c, own);
    }
}

// The ring's pieces are noded already: its own graph takes them as they
// are, its vertices numbered in the arrangement's order.
void CSnapArrangement::ResolveOwnFill(int nChain, CSnapArrangement& own)
{
    Tables& t = m_T;
    Tables& o = own.m_T;
    const int set = t.chainSet[nChain];
    const int weight = t.chainWeight[nChain];
    o.ring.assign(t.chainVertices.begin() + t.chains[nChain], t.chainVertices.begin() + t.chains[nChain + 1]);
    std::sort(o.ring.begin(), o.ring.end());
    o.ring.erase(std::unique(o.ring.begin(), o.ring.end()), o.ring.end());
    o.vertices.clear();
    for (size_t i = 0; i < o.ring.size(); ++i) {
        t.local[o.ring[i]] = static_cast<int>(i);
        o.vertices.push_back(t.vertices[o.ring[i]]);
    }
    const int first = t.chainEdges[nChain];
    const int end = t.chainEdges[nChain + 1];
    o.edges.clear();
    for (int k = first; k < end; ++k) {
        const Edge& e = t.edges[k];
        o.edges.push_back(Edge{t.local[e.nFrom], t.local[e.nTo], {e.nSense, 0, 0, 0}, 0, 0, e.nSense, -1, 0, 0});
    }
    own.MergeEdges();
    own.WindGraph();
    o.done.assign(o.edges.size(), 0);
    for (int k = first; k < end; ++k) {
        Edge& e = t.edges[k];
        const int u = t.local[e.nFrom];
        const int v = t.local[e.nTo];
        const int i = own.FindEdge(u, v);
        e.delta[2 * set] = 0;
        if (i >= static_cast<int>(o.edges.size()) || o.edges[i].nFrom != u || o.edges[i].nTo != v || o.done[i])
            continue;
        o.done[i] = 1;
        const bool left = own.Winding(o.face[2 * i])[0] != 0;
        const bool right = own.Winding(o.face[2 * i + 1])[0] != 0;
        e.delta[2 * set] = weight * ((left ? 1 : 0) - (right ? 1 : 0));
    }
    for (int v : o.ring)
        t.local[v] = -1;
}

// Rings that pass one vertex cross there where one leaves it on each side
// of the other's corner. Pieces that leave it the same way lie along each
// other, and are told apart as they are merged.
void CSnapArrangement::FindCrossingPasses()
{
    Tables& t = m_T;
    t.mark.assign(t.vertices.size(), -1);
    t.local.assign(t.vertices.size(), -1);
    ForRings([&t](int c, const int* v, int n) {
        for (int i = 0; i < n; ++i) {
            if (t.mark[v[i]] >= 0 && t.mark[v[i]] != c)
                t.local[v[i]] = 1;
            t.mark[v[i]] = c;
        }
    });
    // Each pass: its vertex, where it comes from, where it goes, its ring.
    t.passes.clear();
    ForRings([&t](int c, const int* v, int n) {
        for (int i = 0; i < n && n >= 2; ++i) {
            if (t.local[v[i]] < 0)
                continue;
            const int pass[4] = {v[i], v[(i + n - 1) % n], v[(i + 1) % n], c};
            t.passes.insert(t.passes.end(), pass, pass + 4);
        }
    });
    const int nPasses = static_cast<int>(t.passes.size()) / 4;
    t.queue.resize(nPasses);
    for (int i = 0; i < nPasses; ++i)
        t.queue[i] = i;
    std::sort(t.queue.begin(), t.queue.end(), [&t](int i, int j) { return t.passes[4 * i] < t.passes[4 * j]; });
    for (int k = 0; k < nPasses;) {
        int m = k;
        while (m < nPasses && t.passes[4 * t.queue[m]] == t.passes[4 * t.queue[k]])
            ++m;
        for (int i = k; i < m; ++i) {
            for (int j = i + 1; j < m; ++j) {
                const int a = t.passes[4 * t.queue[i] + 3];
                const int b = t.passes[4 * t.queue[j] + 3];
                if (a != b && !(t.tangled[a] && t.tangled[b]) && PassesCross(t.queue[i], t.queue[j]))
                    t.tangled[a] = t.tangled[b] = 1;
            }
        }
        k = m;
    }
    for (int i = 0; i < nPasses; ++i)
        t.local[t.passes[4 * i]] = -1;
}

bool CSnapArrangement::PassesCross(int i, int j) const
{
    const Tables& t = m_T;
    const int* a = &t.passes[4 * i];
    const int* b = &t.passes[4 * j];
    const tagSNAPPT at = t.vertices[a[0]];
    const auto way = [&](int v) { return tagSNAPPT{t.vertices[v].x - at.x, t.vertices[v].y - at.y}; };
    const tagSNAPPT aIn = way(a[1]);
    const tagSNAPPT aOut = way(a[2]);
    const tagSNAPPT bIn = way(b[1]);
    const tagSNAPPT bOut = way(b[2]);
    if (SameWay(bIn, aIn) || SameWay(bIn, aOut) || SameWay(bOut, aIn) || SameWay(bOut, aOut))
        return false;
    return TurnsLess(aOut, bIn, aIn) != TurnsLess(aOut, bOut, aIn);
}
