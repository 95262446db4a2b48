#include "SnapArrangement.h"

#include <algorithm>

CSnapArrangement::CSnapArrangement() : m_T(*m_Lease)
{
    m_T.segments.clear();
    m_T.chainVertices.clear();
    m_T.chains.clear();
    m_T.chainEdges.clear();
    m_T.chainSet.clear();
    m_T.chainWeight.clear();
}

void CSnapArrangement::AddSegment(const tagSNAPPT& a, const tagSNAPPT& b, int nSet, int nWeight, int nChain,
                                  int nSource)
{
    if (a == b)
        return;
    m_T.segments.push_back(Segment{a, b, nSet, nWeight, nChain, nSource});
    m_nChains = std::max(m_nChains, nChain + 1);
    m_bSources = m_bSources || nSource >= 0;
}

void CSnapArrangement::Build(const SNAPFILL fill[2])
{
    Node(fill[0] == SNAP_SIGNED_FILLS || fill[1] == SNAP_SIGNED_FILLS, false);
    Wind(fill);
}

void CSnapArrangement::Node(bool bRings, bool bTangles)
{
    m_bChains = bRings || bTangles;
    FindHotCells();
    SnapSegments();
    if (m_bChains)
        FindSimpleChains();
    if (bTangles) {
        FindCrossingPasses();
        FindSharedEdges();
    }
}

void CSnapArrangement::SetWeight(int nChain, int nWeight)
{
    Tables& t = m_T;
    const int set = t.chainSet[nChain];
    t.chainWeight[nChain] = nWeight;
    for (int k = t.chainEdges[nChain]; k < t.chainEdges[nChain + 1]; ++k)
        t.edges[k].delta[2 * set] = t.edges[k].nSense * nWeight;
}

void CSnapArrangement::Wind(const SNAPFILL fill[2])
{
    if (m_bChains)
        ResolveOwnFills(fill);
    MergeEdges();
    WindGraph();
}

// The ends of the segments and their crossings, each once: the hot cells,
// whose centres are the arrangement's vertices; and the hot cells each
// segment meets but those of its own ends. A cell a segment meets has its
// centre in the segment's box (the ends lie on the grid): the end of
// another segment whose cell it meets is found with the crossings, among
// the segments whose boxes meet its own; the crossings' cells, by the
// segments whose boxes hold them.
void CSnapArrangement::FindHotCells()
{
    Tables& t = m_T;
    t.vertices.clear();
    t.hits.clear();
    t.crossings.clear();
    for (const Segment& s : t.segments) {
        t.vertices.push_back(s.a);
        t.vertices.push_back(s.b);
    }
    const auto boxOf = [&t](int i) {
        const tagSNAPBOX b = BoxOf(t.segments[i].a, t.segments[i].b);
        return tagCELLBOX{static_cast<double>(b.x0), static_cast<double>(b.y0), static_cast<double>(b.x1),
                          static_cast<double>(b.y1)};
    };
    const auto hit = [&t](int i, const tagSNAPPT& e) {
        const Segment& s = t.segments[i];
        if (e != s.a && e != s.b && MeetsCell(s.a, s.b, e))
            t.hits.push_back(std::make_pair(i, e));
    };
    ForMeetingBoxes(static_cast<int>(t.segments.size()), boxOf, t.cells, [&](int i, int j) {
        const Segment& s = t.segments[i];
        const Segment& o = t.segments[j];
        tagSNAPPT p;
        if (CrossingPoint(s.a, s.b, o.a, o.b, p))
            t.crossings.push_back(p);
        hit(i, o.a);
        hit(i, o.b);
        hit(j, s.a);
        hit(j, s.b);
    });
    std::sort(t.crossings.begin(), t.crossings.end());
    t.crossings.erase(std::unique(t.crossings.begin(), t.crossings.end()), t.crossings.end());
    for (const tagSNAPPT& p : t.crossings) {
        t.vertices.push_back(p);
        ForBoxesAt(boxOf, t.cells, static_cast<double>(p.x), static_cast<double>(p.y), [&](int k) { hit(k, p); });
    }
    std::sort(t.vertices.begin(), t.vertices.end());
    t.vertices.erase(std::unique(t.vertices.begin(), t.vertices.end()), t.vertices.end());
    std::sort(t.hits.begin(), t.hits.end(),
              [](const std::pair<int, tagSNAPPT>& x, const std::pair<int, tagSNAPPT>& y) { return x.first < y.first; });
}

int CSnapArrangement::VertexAt(const tagSNAPPT& p) const
{
    return static_cast<int>(std::lower_bound(m_T.vertices.begin(), m_T.vertices.end(), p) - m_T.vertices.begin());
}

// Each segment becomes the chain through the centres of the hot cells it
// meets, in their order along it, each piece an edge.
//
// A piece runs through no hot centre but its ends: a point of the piece
// from p to q is a mix of p and q, and the same mix of points of the segment
// in p's and q's cells lies on the segment and in that point's cell. So
// pieces meet only at their ends, and pieces along each other have the same
// ends.
void CSnapArrangement::SnapSegments()
{
    Tables& t = m_T;
    t.edges.clear();
    t.chainVertices.clear();
    t.chains.clear();
    t.chainEdges.clear();
    t.chainSet.assign(m_nChains, SNAP_SET_PATH);
    t.chainWeight.assign(m_nChains, 0);
    size_t hit = 0;
    for (size_t i = 0; i < t.segments.size(); ++i) {
        const Segment& s = t.segments[i];
        t.chainSet[s.nChain] = s.nSet;
        t.chainWeight[s.nChain] = s.nWeight;
        t.along.clear();
        const SnapWide length2 = Dot(s.a, s.b, s.b);
        t.along.push_back(std::make_pair(SnapWide(0), VertexAt(s.a)));
        t.along.push_back(std::make_pair(length2, VertexAt(s.b)));
        for (; hit < t.hits.size() && t.hits[hit].first == static_cast<int>(i); ++hit)
            t.along.push_back(std::make_pair(Dot(s.a, s.b, t.hits[hit].second), VertexAt(t.hits[hit].second)));
        if (t.along.size() > 2) {
            std::sort(t.along.begin(), t.along.end(),
                      [](const std::pair<SnapWide, int>& x, const std::pair<SnapWide, int>& y) {
                          return x.first < y.first || (x.first == y.first && x.second < y.second);
                      });
            t.along.erase(std::unique(t.along.begin(), t.along.end()), t.along.end());
        }
        for (size_t k = 1; k < t.along.size(); ++k)
            AddEdge(t.along[k - 1].second, t.along[k].second, s, t.along[k - 1].first, t.along[k].first, length2);
    }
    CloseChains();
}

// The shares of a segment at its pieces' ends are worked out only where the
// caller numbered the segments.
void CSnapArrangement::AddEdge(int nFrom, int nTo, const Segment& s, SnapWide atFrom, SnapWide atTo,
                               SnapWide length2)
{
    Edge e = {nFrom, nTo, {0, 0, 0, 0}, 0, s.nChain, 1, s.nSource, 0, 0};
    if (m_bSources) {
        e.f0 = std::clamp(static_cast<double>(atFrom) / static_cast<double>(length2), 0.0, 1.0);
        e.f1 = std::clamp(static_cast<double>(atTo) / static_cast<double>(length2), 0.0, 1.0);
    }
    if (nFrom > nTo) {
        std::swap(e.nFrom, e.nTo);
        std::swap(e.f0, e.f1);
        e.nSense = -1;
    }
    if (s.nSet == SNAP_SET_PATH) {
        e.bPath = 1;
    } else {
        e.delta[2 * s.nSet] = e.nSense * s.nWeight;
        e.delta[2 * s.nSet + 1] = e.nSense;
    }
    if (s.nSet == SNAP_SET_PATH || m_bChains) {
        AddChainVertex(s.nChain, nFrom);
        AddChainVertex(s.nChain, nTo);
    }
    m_T.edges.push_back(e);
}

// Chains with no segment, or not recorded, pass no vertex and own no edge.
void CSnapArrangement::AddChainVertex(int nChain, int v)
{
    Tables& t = m_T;
    while (static_cast<int>(t.chains.size()) <= nChain) {
        t.chains.push_back(static_cast<int>(t.chainVertices.size()));
        t.chainEdges.push_back(static_cast<int>(t.edges.size()));
    }
    if (static_cast<int>(t.chainVertices.size()) > t.chains[nChain] && t.chainVertices.back() == v)
        return;
    t.chainVertices.push_back(v);
}

void CSnapArrangement::CloseChains()
{
    Tables& t = m_T;
    while (static_cast<int>(t.chains.size()) <= m_nChains) {
        t.chains.push_back(static_cast<int>(t.chainVertices.size()));
        t.chainEdges.push_back(static_cast<int>(t.edges.size()));
    }
}

// Pieces along each other become one edge carrying the sum of what they
// add; an edge that adds nothing bounds nothing and goes, unless a path
// runs along it.
void CSnapArrangement::MergeEdges()
{
    std::vector<Edge>& edges = m_T.edges;
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.nFrom < b.nFrom || (a.nFrom == b.nFrom && a.nTo < b.nTo); });
    size_t n = 0;
    for (size_t i = 0; i < edges.size();) {
        Edge e = edges[i];
        size_t j = i + 1;
        for (; j < edges.size() && edges[j].nFrom == e.nFrom && edges[j].nTo == e.nTo; ++j) {
            for (int k = 0; k < SNAP_WINDINGS; ++k)
                e.delta[k] += edges[j].delta[k];
            e.bPath |= edges[j].bPath;
        }
        i = j;
        if (e.bPath || e.delta[0] || e.delta[1] || e.delta[2] || e.delta[3])
            edges[n++] = e;
    }
    edges.resize(n);
}

// Rings whose pieces lie along each other are tangled. The pieces are
// sorted by their ends in a list of their own: each ring's stay in its
// order until they are merged.
void CSnapArrangement::FindSharedEdges()
{
    Tables& t = m_T;
    const std::vector<Edge>& edges = t.edges;
    t.queue.resize(edges.size());
    for (size_t k = 0; k < edges.size(); ++k)
        t.queue[k] = static_cast<int>(k);
    const auto less = [&edges](int i, int j) {
        return edges[i].nFrom < edges[j].nFrom || (edges[i].nFrom == edges[j].nFrom && edges[i].nTo < edges[j].nTo);
    };
    std::sort(t.queue.begin(), t.queue.end(), less);
    for (size_t i = 0; i < t.queue.size();) {
        size_t j = i + 1;
        while (j < t.queue.size() && !less(t.queue[i], t.queue[j]))
            ++j;
        if (j > i + 1)
            MarkSharedEdge(t.queue.data() + i, static_cast<int>(j - i));
        i = j;
    }
}

void CSnapArrangement::MarkSharedEdge(const int* pEdges, int n)
{
    int ring = -1;
    for (int k = 0; k < n; ++k) {
        const Edge& e = m_T.edges[pEdges[k]];
        if (e.bPath || e.nChain == ring)
            continue;
        if (ring >= 0)
            m_T.tangled[ring] = m_T.tangled[e.nChain] = 1;
        ring = e.nChain;
    }
}

int CSnapArrangement::FindEdge(int u, int v) const
{
    if (u > v)
        std::swap(u, v);
    const auto it = std::lower_bound(m_T.edges.begin(), m_T.edges.end(), std::make_pair(u, v),
                                     [](const Edge& e, const std::pair<int, int>& key) {
                                         return e.nFrom < key.first || (e.nFrom == key.first && e.nTo < key.second);
                                     });
    return static_cast<int>(it - m_T.edges.begin());
}
