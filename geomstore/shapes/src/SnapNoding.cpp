#include "SnapArrangement.h"

#include <algorithm>

CSnapArrangement::CSnapArrangement() : m_T(*m_Lease)
{
    m_T.segments.clear();
    m_T.pathVertices.clear();
    m_T.paths.clear();
}

void CSnapArrangement::AddSegment(const tagSNAPPT& a, const tagSNAPPT& b, int nSet, int nWeight, int nPath)
{
    if (a == b)
        return;
    m_T.segments.push_back(Segment{a, b, nSet, nWeight, nPath});
    if (nSet == SNAP_SET_PATH)
        m_nPaths = std::max(m_nPaths, nPath + 1);
}

void CSnapArrangement::Build()
{
    FindHotCells();
    SnapSegments();
    MergeEdges();
    LinkHalfEdges();
    FindFaces();
    WindFaces();
}

// The ends of the segments and their crossings, each once: the hot cells,
// whose centres are the arrangement's vertices. A pair is looked at from its
// first segment, and a node of the tree whose box lies off the segment's
// line holds nothing that crosses it.
void CSnapArrangement::FindHotCells()
{
    Tables& t = m_T;
    t.vertices.clear();
    t.boxes.clear();
    for (const Segment& s : t.segments) {
        t.vertices.push_back(s.a);
        t.vertices.push_back(s.b);
        t.boxes.push_back(BoxOf(s.a, s.b));
    }
    t.tree.Build(t.boxes);
    for (size_t i = 0; i < t.segments.size(); ++i) {
        const Segment& s = t.segments[i];
        t.tree.Query(
            t.boxes[i], [&s](const tagSNAPBOX& box) { return !BoxOffLine(s.a, s.b, box, 0); },
            [&](int j) {
                tagSNAPPT p;
                if (static_cast<size_t>(j) > i && CrossingPoint(s.a, s.b, t.segments[j].a, t.segments[j].b, p))
                    t.vertices.push_back(p);
            });
    }
    std::sort(t.vertices.begin(), t.vertices.end());
    t.vertices.erase(std::unique(t.vertices.begin(), t.vertices.end()), t.vertices.end());
}

// Each segment becomes the chain through the centres of the hot cells it
// meets, in their order along it, each piece an edge. A cell the segment
// meets has its centre in the segment's box (the ends lie on the grid), and
// centres met later lie farther along it.
//
// A piece runs through no hot centre but its ends: a point of the piece
// from p to q is a mix of p and q, and the same mix of points of the segment
// in p's and q's cells lies on the segment and in that point's cell. So
// pieces meet only at their ends, and pieces along each other have the same
// ends.
void CSnapArrangement::SnapSegments()
{
    Tables& t = m_T;
    t.boxes.clear();
    for (const tagSNAPPT& c : t.vertices)
        t.boxes.push_back(tagSNAPBOX{c.x, c.y, c.x, c.y});
    t.tree.Build(t.boxes);
    t.edges.clear();
    for (const Segment& s : t.segments) {
        t.along.clear();
        t.tree.Query(
            BoxOf(s.a, s.b), [&s](const tagSNAPBOX& box) { return !BoxOffLine(s.a, s.b, box, 1); },
            [&](int c) {
                if (MeetsCell(s.a, s.b, t.vertices[c]))
                    t.along.push_back(std::make_pair(Dot(s.a, s.b, t.vertices[c]), c));
            });
        std::sort(
            t.along.begin(), t.along.end(),
            [](const std::pair<SnapWide, int>& x, const std::pair<SnapWide, int>& y) { return x.first < y.first; });
        for (size_t k = 1; k < t.along.size(); ++k)
            AddEdge(t.along[k - 1].second, t.along[k].second, s);
    }
    while (static_cast<int>(t.paths.size()) <= m_nPaths)
        t.paths.push_back(static_cast<int>(t.pathVertices.size()));
}

void CSnapArrangement::AddEdge(int nFrom, int nTo, const Segment& s)
{
    Edge e = {nFrom, nTo, {0, 0, 0, 0}, 0};
    int sense = 1;
    if (nFrom > nTo) {
        std::swap(e.nFrom, e.nTo);
        sense = -1;
    }
    if (s.nSet == SNAP_SET_PATH) {
        e.bPath = 1;
        AddPathVertex(s.nPath, nFrom);
        AddPathVertex(s.nPath, nTo);
    } else {
        e.delta[2 * s.nSet] = sense * s.nWeight;
        e.delta[2 * s.nSet + 1] = sense;
    }
    m_T.edges.push_back(e);
}

void CSnapArrangement::AddPathVertex(int nPath, int v)
{
    Tables& t = m_T;
    while (static_cast<int>(t.paths.size()) <= nPath)
        t.paths.push_back(static_cast<int>(t.pathVertices.size()));
    if (static_cast<int>(t.pathVertices.size()) > t.paths[nPath] && t.pathVertices.back() == v)
        return;
    t.pathVertices.push_back(v);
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
