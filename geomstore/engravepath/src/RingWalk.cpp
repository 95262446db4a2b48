// The walk of the V-carve engine round the figures of a region's rings, joined
// where rings touch at a point.
#include "RingWalk.h"

#include <geomstore/FigureArray.h>

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>

namespace {

const double TWO_PI = 6.283185307179586;
// Material between two rings at a touch point narrower than this angle is
// taken as none: the rings overlap along a line there, which is no touch at a point.
const double MIN_SECTOR = 1e-9;

bool IsDegenerateFigure(const tagFIGURE& fig)
{
    return std::fabs(fig.p0.x - fig.p3.x) < GEO_EPS && std::fabs(fig.p0.y - fig.p3.y) < GEO_EPS;
}

CDPoint UnitOrSelf(const CDPoint& v)
{
    const double len = std::hypot(v.x, v.y);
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
            if (std::hypot(pa.x - pb.x, pa.y - pb.y) <= RING_TOUCH_TOL && !flat.AreNeighbours(a, b))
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
            const double along = t * std::sqrt(len2);
            if (along <= RING_TOUCH_TOL || (1 - t) * std::sqrt(len2) <= RING_TOUCH_TOL)
                continue;
            if (std::fabs(w.x * d.y - w.y * d.x) / std::sqrt(len2) <= RING_TOUCH_TOL)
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
};

double AngleOf(const CDPoint& d) { return std::atan2(d.y, d.x); }

double Turn(double from, double to)
{
    double a = std::fmod(to - from, TWO_PI);
    return a < 0 ? a + TWO_PI : a;
}

// Each ring's own side of the point, counter-clockwise from the way back
// along its arriving figure to its leaving figure, holds no material. Sorted
// round the point these sides must alternate with stretches of material of
// some width and go round exactly once; each stretch is then bounded by the
// figure leaving one side and the figure arriving at the next.
bool LinkRoundPoint(std::vector<tagVISIT>& visits, tagRINGWALK& walk)
{
    std::sort(visits.begin(), visits.end(), [](const tagVISIT& a, const tagVISIT& b) { return a.dBack < b.dBack; });
    double round = 0;
    const size_t n = visits.size();
    for (size_t i = 0; i < n; ++i) {
        const double side = Turn(visits[i].dBack, visits[i].dOut);
        const double material = Turn(visits[i].dOut, visits[(i + 1) % n].dBack);
        if (side < MIN_SECTOR || side > TWO_PI - MIN_SECTOR || material < MIN_SECTOR)
            return false;
        round += side + material;
    }
    if (std::fabs(round - TWO_PI) > 1e-6)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const tagFIGUREREF& in = visits[(i + 1) % n].in;
        walk.next[in.nRing][in.nFigure] = visits[i].out;
    }
    return true;
}

// The rings rebuilt with touch points made exact: every vertex of a cluster
// moved onto the cluster's first vertex, every touched edge split there. Each
// figure's start is filed under its cluster (-1 none).
void RebuildRings(tagRINGWALK& walk, std::vector<std::vector<int>>& startCluster, const tagFLATRINGS& flat,
                  std::vector<int>& parent, std::vector<tagEDGETOUCH>& touches, const std::vector<int>& clusterSize)
{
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
                if (std::hypot(at.x - fig.p0.x, at.y - fig.p0.y) <= RING_TOUCH_TOL ||
                    std::hypot(at.x - end.x, at.y - end.y) <= RING_TOUCH_TOL)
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
    const int n = static_cast<int>(flat.figures.size());
    std::vector<int> parent(n);
    for (int i = 0; i < n; ++i)
        parent[i] = i;
    const CSortedVertices byX(flat, true), byY(flat, false);
    UniteNearVertices(parent, flat, byX);
    std::vector<tagEDGETOUCH> touches;
    FindEdgeTouches(touches, flat, byX, byY);
    std::vector<int> clusterSize(n, 0);
    for (int i = 0; i < n; ++i)
        ++clusterSize[FindRoot(parent, i)];
    // A figure shorter than the tolerance with both ends in one cluster would vanish.
    for (int i = 0; i < n; ++i) {
        if (FindRoot(parent, i) == FindRoot(parent, flat.NextOf(i)))
            clusterSize[FindRoot(parent, i)] = -n;
    }
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [&](const tagEDGETOUCH& t) {
                                     const int root = FindRoot(parent, t.nVertex);
                                     return clusterSize[root] < 0 || root == FindRoot(parent, t.nFigure) ||
                                            root == FindRoot(parent, flat.NextOf(t.nFigure));
                                 }),
                  touches.end());
    for (const tagEDGETOUCH& t : touches)
        clusterSize[FindRoot(parent, t.nVertex)] = std::max(clusterSize[FindRoot(parent, t.nVertex)], 2);
    std::vector<std::vector<int>> startCluster;
    RebuildRings(walk, startCluster, flat, parent, touches, clusterSize);

    walk.next.assign(walk.rings.size(), {});
    std::vector<std::vector<tagVISIT>> visits(n);
    for (size_t r = 0; r < walk.rings.size(); ++r) {
        const int m = static_cast<int>(walk.rings[r].size());
        for (int i = 0; i < m; ++i) {
            walk.next[r].push_back({static_cast<int>(r), (i + 1) % m});
            const int cluster = startCluster[r][i];
            if (cluster < 0)
                continue;
            const int prev = (i + m - 1) % m;
            const CDPoint back = FigureTravelDirection(walk.rings[r][prev], true) * -1.0;
            const CDPoint out = FigureTravelDirection(walk.rings[r][i], false);
            visits[cluster].push_back({{static_cast<int>(r), prev}, {static_cast<int>(r), i}, AngleOf(back),
                                       AngleOf(out)});
        }
    }
    for (std::vector<tagVISIT>& point : visits) {
        if (point.size() > 1)
            LinkRoundPoint(point, walk);
    }
}
