// The walk of the V-carve engine round the figures of a region's rings, joined
// where rings touch at a point.
#include "RingWalk.h"

#include <geomstore/FigureArray.h>

#include <geomath/GeoConst.h>
#include <geomath/Hypot.h>

#include <algorithm>
#include <cmath>

namespace {

const double TWO_PI = 6.283185307179586;
// Rays from a touch point nearer than this angle run along one another.
const double MIN_SECTOR = 1e-9;
// The size of a cluster of vertices that is not joined into a touch point.
const int CLUSTER_REFUSED = -1;

bool IsDegenerateFigure(const tagFIGURE& fig)
{
    return std::fabs(fig.p0.x - fig.p3.x) < GEO_EPS && std::fabs(fig.p0.y - fig.p3.y) < GEO_EPS;
}

CDPoint UnitOrSelf(const CDPoint& v)
{
    const double len = Hypot(v.x, v.y);
    return len < GEO_EPS ? v : v / len;
}

int FindRoot(std::vector<int>& parent, int v)
{
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

void Unite(std::vector<int>& parent, int a, int b)
{
    a = FindRoot(parent, a);
    b = FindRoot(parent, b);
    if (a != b)
        parent[std::max(a, b)] = std::min(a, b);
}

// The figures of all rings in one list; vertex v is the start of figure v.
struct tagFLATRINGS {
    std::vector<tagFIGURE> figures;
    std::vector<int> ringOf;
    std::vector<int> ringFirst;

    int NextOf(int v) const
    {
        const int r = ringOf[v];
        return v + 1 < ringFirst[r + 1] ? v + 1 : ringFirst[r];
    }
    int PrevOf(int v) const
    {
        const int r = ringOf[v];
        return v > ringFirst[r] ? v - 1 : ringFirst[r + 1] - 1;
    }
    bool AreNeighbours(int a, int b) const { return a == b || NextOf(a) == b || PrevOf(a) == b; }
};

void Flatten(tagFLATRINGS& flat, CRingArray& rings)
{
    CFigureArray ring;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        flat.ringFirst.push_back(static_cast<int>(flat.figures.size()));
        rings.GetRing(ring, r);
        for (int i = 0; i < ring.GetSizes(); ++i) {
            if (IsDegenerateFigure(ring[i]))
                continue;
            flat.figures.push_back(ring[i]);
            flat.ringOf.push_back(r);
        }
    }
    flat.ringFirst.push_back(static_cast<int>(flat.figures.size()));
}

// A vertex that lies on the inside of another figure's line.
struct tagEDGETOUCH {
    int nFigure;
    int nVertex;
    double t;
};

// The touch points: clusters of vertices (by their root) and the vertices
// that lie on figures of other rings.
struct tagTOUCHES {
    std::vector<int> parent;
    // By root: above 1 a touch point to join, else none.
    std::vector<int> clusterSize;
    std::vector<tagEDGETOUCH> edges;
};

// Vertices sorted by one coordinate, to find those inside a slab of it.
class CSortedVertices {
public:
    CSortedVertices(const tagFLATRINGS& flat, bool byX) : m_byX(byX)
    {
        m_order.resize(flat.figures.size());
        for (size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = static_cast<int>(i);
        m_keys.resize(flat.figures.size());
        for (size_t i = 0; i < m_keys.size(); ++i)
            m_keys[i] = Key(flat.figures[i].p0);
        std::sort(m_order.begin(), m_order.end(), [this](int a, int b) { return m_keys[a] < m_keys[b]; });
        for (size_t i = 0; i < m_order.size(); ++i)
            m_sorted.push_back(m_keys[m_order[i]]);
    }

    double Key(const CDPoint& p) const { return m_byX ? p.x : p.y; }
    size_t LowerBound(double key) const
    {
        return static_cast<size_t>(std::lower_bound(m_sorted.begin(), m_sorted.end(), key) - m_sorted.begin());
    }
    size_t Size() const { return m_order.size(); }
    double KeyAt(size_t i) const { return m_sorted[i]; }
    int VertexAt(size_t i) const { return m_order[i]; }

private:
    bool m_byX;
    std::vector<int> m_order;
    std::vector<double> m_keys;
    std::vector<double> m_sorted;
};

// Vertices nearer than the tolerance to one another, other than the two ends of one figure.
void UniteNearVertices(std::vector<int>& parent, const tagFLATRINGS& flat, const CSortedVertices& byX)
{
    for (size_t i = 0; i < byX.Size(); ++i) {
        const int a = byX.VertexAt(i);
        const CDPoint& pa = flat.figures[a].p0;
        for (size_t j = i + 1; j < byX.Size() && byX.KeyAt(j) - byX.KeyAt(i) <= RING_TOUCH_TOL; ++j) {
            const int b = byX.VertexAt(j);
            const CDPoint& pb = flat.figures[b].p0;
            if (Hypot(pa.x - pb.x, pa.y - pb.y) <= RING_TOUCH_TOL && !flat.AreNeighbours(a, b))
                Unite(parent, a, b);
        }
    }
}

// The vertices that lie on a line figure away from its ends, looked up in the
// slab of the coordinate in which the line runs least.
void FindEdgeTouches(std::vector<tagEDGETOUCH>& touches, const tagFLATRINGS& flat, const CSortedVertices& byX,
                     const CSortedVertices& byY)
{
    for (size_t e = 0; e < flat.figures.size(); ++e) {
        const tagFIGURE& fig = flat.figures[e];
        if (fig.nType != FIGURE_LINE)
            continue;
        const CDPoint a = fig.p0, d = fig.p3 - fig.p0;
        const double len2 = d.x * d.x + d.y * d.y;
        const CSortedVertices& slab = std::fabs(d.x) <= std::fabs(d.y) ? byX : byY;
        const double lo = std::min(slab.Key(fig.p0), slab.Key(fig.p3)) - RING_TOUCH_TOL;
        const double hi = std::max(slab.Key(fig.p0), slab.Key(fig.p3)) + RING_TOUCH_TOL;
        const int end = flat.NextOf(static_cast<int>(e));
        for (size_t i = slab.LowerBound(lo); i < slab.Size() && slab.KeyAt(i) <= hi; ++i) {
            const int v = slab.VertexAt(i);
            if (v == static_cast<int>(e) || v == end)
                continue;
            const CDPoint w = flat.figures[v].p0 - a;
            const double t = (w.x * d.x + w.y * d.y) / len2;
            const double len = std::sqrt(len2);
            if (t * len <= RING_TOUCH_TOL || (1 - t) * len <= RING_TOUCH_TOL)
                continue;
            if (std::fabs(w.x * d.y - w.y * d.x) / len <= RING_TOUCH_TOL)
                touches.push_back({static_cast<int>(e), v, t});
        }
    }
}

// One pass of the walk through a touch point: the figure that arrives and the one that leaves.
struct tagVISIT {
    tagFIGUREREF in;
    tagFIGUREREF out;
    double dBack;  // angle of the way back along the arriving figure
    double dOut;   // angle of the leaving figure
    int nCluster;
};

double AngleOf(const CDPoint& d) { return std::atan2(d.y, d.x); }

double Turn(double from, double to)
{
    double a = std::fmod(to - from, TWO_PI);
    return a < 0 ? a + TWO_PI : a;
}

// A ray from a touch point along one of the figures that pass it.
struct tagRAY {
    double dAngle;
    bool bOut;
    int nVisit;
};

// Orders the rays, sorted by angle from just after their widest gap, so that
// ways out and ways back alternate, the first of the given kind; rays of one
// angle are ordered as the alternation needs. The count of stretches of
// material without width, or -1 when the rays cannot alternate.
int AlternateRays(std::vector<tagRAY>& rays, bool outFirst)
{
    bool expectOut = outFirst;
    for (size_t i = 0; i < rays.size();) {
        size_t j = i + 1;
        while (j < rays.size() && rays[j].dAngle - rays[i].dAngle < MIN_SECTOR)
            ++j;
        std::stable_sort(rays.begin() + i, rays.begin() + j,
                         [expectOut](const tagRAY& a, const tagRAY& b) { return a.bOut == expectOut && b.bOut != expectOut; });
        const size_t first = std::count_if(rays.begin() + i, rays.begin() + j,
                                           [expectOut](const tagRAY& r) { return r.bOut == expectOut; });
        const size_t other = (j - i) - first;
        if (first != other && first != other + 1)
            return -1;
        // Within the group the kinds must interleave.
        std::vector<tagRAY> group(rays.begin() + i, rays.begin() + j);
        for (size_t k = 0; k < group.size(); ++k)
            rays[i + k] = group[k % 2 == 0 ? k / 2 : first + k / 2];
        expectOut = (j - i) % 2 == 0 ? expectOut : !expectOut;
        i = j;
    }
    if (expectOut != outFirst)
        return -1;
    int hairlines = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
        if (rays[i].bOut && Turn(rays[i].dAngle, rays[(i + 1) % rays.size()].dAngle) < MIN_SECTOR)
            ++hairlines;
    }
    return hairlines;
}

// Round the point, the material lies counter-clockwise from each way out to
// the next way back, the rest is the rings' own sides. Sorted by angle, ways
// out and back must alternate, or the rings overlap there; each stretch of
// material is then bounded by the figure that leaves the point at its start
// and the one that arrives at its end. Where figures run along one another,
// the reading that leaves the fewest stretches of material without width is
// taken: a slit into the material rather than a hair of it. False when the
// rays do not alternate, or when every ring keeps its own way through the point.
bool LinkRoundPoint(const std::vector<tagVISIT>& visits, tagRINGWALK& walk)
{
    std::vector<tagRAY> rays;
    for (size_t v = 0; v < visits.size(); ++v) {
        rays.push_back({visits[v].dBack, false, static_cast<int>(v)});
        rays.push_back({visits[v].dOut, true, static_cast<int>(v)});
    }
    std::sort(rays.begin(), rays.end(), [](const tagRAY& a, const tagRAY& b) { return a.dAngle < b.dAngle; });
    size_t start = 0;
    double widest = -1;
    for (size_t i = 0; i < rays.size(); ++i) {
        const size_t next = (i + 1) % rays.size();
        const double gap = Turn(rays[i].dAngle, rays[next].dAngle);
        if (gap > widest) {
            widest = gap;
            start = next;
        }
    }
    if (widest < MIN_SECTOR)
        return false;
    std::rotate(rays.begin(), rays.begin() + start, rays.end());
    for (size_t i = 1; i < rays.size(); ++i) {
        while (rays[i].dAngle < rays[i - 1].dAngle)
            rays[i].dAngle += TWO_PI;
    }
    std::vector<tagRAY> outFirst = rays;
    const int hairlinesOut = AlternateRays(outFirst, true);
    const int hairlinesBack = AlternateRays(rays, false);
    if (hairlinesOut < 0 && hairlinesBack < 0)
        return false;
    if (hairlinesBack < 0 || (hairlinesOut >= 0 && hairlinesOut < hairlinesBack))
        rays.swap(outFirst);
    bool changed = false;
    for (size_t i = 0; i < rays.size(); ++i) {
        if (!rays[i].bOut)
            continue;
        const int in = rays[(i + 1) % rays.size()].nVisit;
        const tagFIGUREREF& from = visits[in].in;
        walk.next[from.nRing][from.nFigure] = visits[rays[i].nVisit].out;
        changed = changed || in != rays[i].nVisit;
    }
    return changed;
}

// The rings rebuilt with touch points made exact: every vertex of a cluster
// moved onto the cluster's first vertex, every touched edge split there. Each
// figure's start is filed under its cluster (-1 none).
void RebuildRings(tagRINGWALK& walk, std::vector<std::vector<int>>& startCluster, const tagFLATRINGS& flat,
                  tagTOUCHES& found)
{
    std::vector<int>& parent = found.parent;
    const std::vector<int>& clusterSize = found.clusterSize;
    std::vector<tagEDGETOUCH>& touches = found.edges;
    std::sort(touches.begin(), touches.end(), [](const tagEDGETOUCH& a, const tagEDGETOUCH& b) {
        return a.nFigure != b.nFigure ? a.nFigure < b.nFigure : a.t < b.t;
    });
    auto pointOf = [&](int v) -> CDPoint {
        const int root = FindRoot(parent, v);
        return clusterSize[root] > 1 ? flat.figures[root].p0 : flat.figures[v].p0;
    };
    const int rings = static_cast<int>(flat.ringFirst.size()) - 1;
    walk.rings.assign(rings, {});
    startCluster.assign(rings, {});
    size_t k = 0;
    for (int r = 0; r < rings; ++r) {
        for (int v = flat.ringFirst[r]; v < flat.ringFirst[r + 1]; ++v) {
            tagFIGURE fig = flat.figures[v];
            fig.p0 = pointOf(v);
            const CDPoint end = pointOf(flat.NextOf(v));
            int cluster = clusterSize[FindRoot(parent, v)] > 1 ? FindRoot(parent, v) : -1;
            for (; k < touches.size() && touches[k].nFigure == v; ++k) {
                const int root = FindRoot(parent, touches[k].nVertex);
                const CDPoint at = flat.figures[root].p0;
                if (Hypot(at.x - fig.p0.x, at.y - fig.p0.y) <= RING_TOUCH_TOL ||
                    Hypot(at.x - end.x, at.y - end.y) <= RING_TOUCH_TOL)
                    continue;
                walk.rings[r].push_back(MakeLineFigure(fig.p0, at, fig.nDirect));
                startCluster[r].push_back(cluster);
                fig.p0 = at;
                cluster = root;
            }
            fig.p3 = end;
            walk.rings[r].push_back(fig);
            startCluster[r].push_back(cluster);
        }
    }
}

void DropEdgeTouchesOfRefused(tagTOUCHES& touches)
{
    std::vector<tagEDGETOUCH>& edges = touches.edges;
    edges.erase(std::remove_if(edges.begin(), edges.end(),
                               [&](const tagEDGETOUCH& t) {
                                   return touches.clusterSize[FindRoot(touches.parent, t.nVertex)] == CLUSTER_REFUSED;
                               }),
                edges.end());
}

void FindTouches(tagTOUCHES& touches, const tagFLATRINGS& flat)
{
    const int n = static_cast<int>(flat.figures.size());
    std::vector<int>& parent = touches.parent;
    parent.resize(n);
    for (int i = 0; i < n; ++i)
        parent[i] = i;
    const CSortedVertices byX(flat, true), byY(flat, false);
    UniteNearVertices(parent, flat, byX);
    FindEdgeTouches(touches.edges, flat, byX, byY);
    std::vector<int>& size = touches.clusterSize;
    size.assign(n, 0);
    for (int i = 0; i < n; ++i)
        ++size[FindRoot(parent, i)];
    // A figure shorter than the tolerance with both ends in one cluster would vanish.
    for (int i = 0; i < n; ++i) {
        if (FindRoot(parent, i) == FindRoot(parent, flat.NextOf(i)))
            size[FindRoot(parent, i)] = CLUSTER_REFUSED;
    }
    std::vector<tagEDGETOUCH>& edges = touches.edges;
    edges.erase(std::remove_if(edges.begin(), edges.end(),
                               [&](const tagEDGETOUCH& t) {
                                   const int root = FindRoot(parent, t.nVertex);
                                   return root == FindRoot(parent, t.nFigure) ||
                                          root == FindRoot(parent, flat.NextOf(t.nFigure));
                               }),
                edges.end());
    DropEdgeTouchesOfRefused(touches);
    for (const tagEDGETOUCH& t : edges) {
        const int root = FindRoot(parent, t.nVertex);
        size[root] = std::max(size[root], 2);
    }
}

// Links the walk round every touch point of the rebuilt rings; the clusters
// whose rings overlap there or run along one another are listed as refused.
void LinkTouchPoints(tagRINGWALK& walk, const std::vector<std::vector<int>>& startCluster, std::vector<int>& refused)
{
    refused.clear();
    walk.next.assign(walk.rings.size(), {});
    std::vector<std::vector<tagVISIT>> visits;
    std::vector<int> slotOf;
    for (size_t r = 0; r < walk.rings.size(); ++r) {
        const int m = static_cast<int>(walk.rings[r].size());
        for (int i = 0; i < m; ++i) {
            walk.next[r].push_back({static_cast<int>(r), (i + 1) % m});
            const int cluster = startCluster[r][i];
            if (cluster < 0)
                continue;
            if (static_cast<int>(slotOf.size()) <= cluster)
                slotOf.resize(cluster + 1, -1);
            if (slotOf[cluster] < 0) {
                slotOf[cluster] = static_cast<int>(visits.size());
                visits.emplace_back();
            }
            const int prev = (i + m - 1) % m;
            const CDPoint back = FigureTravelDirection(walk.rings[r][prev], true) * -1.0;
            const CDPoint out = FigureTravelDirection(walk.rings[r][i], false);
            visits[slotOf[cluster]].push_back(
                {{static_cast<int>(r), prev}, {static_cast<int>(r), i}, AngleOf(back), AngleOf(out), cluster});
        }
    }
    for (std::vector<tagVISIT>& point : visits) {
        if (point.size() > 1 && !LinkRoundPoint(point, walk))
            refused.push_back(point[0].nCluster);
    }
}

bool IsOwnNext(const tagRINGWALK& walk, int r, int i)
{
    const tagFIGUREREF& next = walk.next[r][i];
    return next.nRing == r && next.nFigure == (i + 1) % static_cast<int>(walk.rings[r].size());
}

// A cycle of the walk that a touch point split off and that bounds no area
// (a hair of material along which figures run out and back) is left out:
// there is nothing to carve in it, and its surfaces would lie over the rings'
// own sides. So is an outer ring that bounds no area, whose surfaces would
// claim everything beside it; a hole of no area is a slit and stays.
void DropHairlines(tagRINGWALK& walk)
{
    walk.dropped.assign(walk.rings.size(), {});
    for (size_t r = 0; r < walk.rings.size(); ++r)
        walk.dropped[r].assign(walk.rings[r].size(), 0);
    std::vector<std::vector<char>> seen = walk.dropped;
    for (size_t r = 0; r < walk.rings.size(); ++r) {
        for (size_t i = 0; i < walk.rings[r].size(); ++i) {
            if (seen[r][i])
                continue;
            double twiceArea = 0, length = 0;
            bool split = false;
            tagFIGUREREF at = {static_cast<int>(r), static_cast<int>(i)};
            while (!seen[at.nRing][at.nFigure]) {
                seen[at.nRing][at.nFigure] = 1;
                const tagFIGURE& fig = walk.rings[at.nRing][at.nFigure];
                twiceArea += fig.p0.x * fig.p3.y - fig.p3.x * fig.p0.y;
                length += Hypot(fig.p3.x - fig.p0.x, fig.p3.y - fig.p0.y);
                split = split || !IsOwnNext(walk, at.nRing, at.nFigure);
                at = walk.next[at.nRing][at.nFigure];
            }
            if ((!split && r > 0) || std::fabs(twiceArea) > RING_TOUCH_TOL * length)
                continue;
            at = {static_cast<int>(r), static_cast<int>(i)};
            while (!walk.dropped[at.nRing][at.nFigure]) {
                walk.dropped[at.nRing][at.nFigure] = 1;
                at = walk.next[at.nRing][at.nFigure];
            }
        }
    }
}

} // namespace

CDPoint FigureTravelDirection(const tagFIGURE& fig, bool atEnd)
{
    if (fig.nType != FIGURE_ARC)
        return UnitOrSelf(fig.p3 - fig.p0);
    const CDPoint r = (atEnd ? fig.p3 : fig.p0) - fig.p1;
    const CDPoint t = fig.nDirect ? CDPoint(-r.y, r.x) : CDPoint(r.y, -r.x);
    return UnitOrSelf(t);
}

void BuildRingWalk(tagRINGWALK& walk, CRingArray& rings)
{
    tagFLATRINGS flat;
    Flatten(flat, rings);
    tagTOUCHES touches;
    FindTouches(touches, flat);
    std::vector<std::vector<int>> startCluster;
    std::vector<int> refused;
    // A point where the rings overlap, or where the walk would turn onto no
    // other ring, is left as the rings give it, not even moved; each pass
    // refuses at least one point, so the passes end.
    for (;;) {
        RebuildRings(walk, startCluster, flat, touches);
        LinkTouchPoints(walk, startCluster, refused);
        if (refused.empty())
            break;
        for (int root : refused)
            touches.clusterSize[root] = CLUSTER_REFUSED;
        DropEdgeTouchesOfRefused(touches);
    }
    DropHairlines(walk);
}
