// The region of flattened rings by a weighted winding, on a grid.
#include "RegionOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace regionoverlay {

namespace {

typedef __int128 Wide;

Wide Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by)
{
    return static_cast<Wide>(ax) * by - static_cast<Wide>(ay) * bx;
}

Wide Dot(int64_t ax, int64_t ay, int64_t bx, int64_t by)
{
    return static_cast<Wide>(ax) * bx + static_cast<Wide>(ay) * by;
}

int Sign(Wide v) { return (v > 0) - (v < 0); }

// The side of c against the line from a to b: 1 left, -1 right, 0 on it.
int Orient(const tagGRIDPOINT& a, const tagGRIDPOINT& b, const tagGRIDPOINT& c)
{
    return Sign(Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y));
}

// Whether the sides a-b and c-d cross at a point inside both.
bool CrossProperly(const tagGRIDPOINT& a, const tagGRIDPOINT& b, const tagGRIDPOINT& c, const tagGRIDPOINT& d)
{
    return Orient(a, b, c) * Orient(a, b, d) < 0 && Orient(c, d, a) * Orient(c, d, b) < 0;
}

// The crossing of the lines a-b and c-d off the grid.
CDPoint RealCrossing(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d)
{
    typedef long double Real;
    const Real rx = static_cast<Real>(b.x) - a.x, ry = static_cast<Real>(b.y) - a.y;
    const Real sx = static_cast<Real>(d.x) - c.x, sy = static_cast<Real>(d.y) - c.y;
    const Real den = rx * sy - ry * sx;
    if (den == 0)
        return a;
    const Real t = ((static_cast<Real>(c.x) - a.x) * sy - (static_cast<Real>(c.y) - a.y) * sx) / den;
    return CDPoint(static_cast<double>(a.x + t * rx), static_cast<double>(a.y + t * ry));
}

// The grid point nearest the crossing of the lines a-b and c-d.
tagGRIDPOINT CrossingPoint(const tagGRIDPOINT& a, const tagGRIDPOINT& b, const tagGRIDPOINT& c, const tagGRIDPOINT& d)
{
    const Wide den = Cross(b.x - a.x, b.y - a.y, d.x - c.x, d.y - c.y);
    const Wide num = Cross(c.x - a.x, c.y - a.y, d.x - c.x, d.y - c.y);
    const long double t = static_cast<long double>(num) / static_cast<long double>(den);
    return {a.x + static_cast<int64_t>(std::llround(t * static_cast<long double>(b.x - a.x))),
            a.y + static_cast<int64_t>(std::llround(t * static_cast<long double>(b.y - a.y)))};
}

// Whether the side a-b passes through the grid cell of h (the square half
// a step round it, its edges included). The cell meets the side's box where
// h lies in it, as both are whole steps; the line through the side must
// then not leave all four corners on one side.
bool PassesThrough(const tagGRIDPOINT& a, const tagGRIDPOINT& b, const tagGRIDPOINT& h)
{
    const int64_t dx = 2 * (b.x - a.x);
    const int64_t dy = 2 * (b.y - a.y);
    int pos = 0, neg = 0;
    for (int cx = -1; cx <= 1; cx += 2) {
        for (int cy = -1; cy <= 1; cy += 2) {
            const int s = Sign(Cross(dx, dy, 2 * (h.x - a.x) + cx, 2 * (h.y - a.y) + cy));
            pos += s > 0;
            neg += s < 0;
        }
    }
    return pos < 4 && neg < 4;
}

// Whether d turns less far counter-clockwise from base than e (angles in
// [0, 2 pi), base itself at 0).
bool TurnsLess(const tagGRIDPOINT& base, const tagGRIDPOINT& d, const tagGRIDPOINT& e)
{
    const auto half = [&](const tagGRIDPOINT& v) {
        const Wide c = Cross(base.x, base.y, v.x, v.y);
        return c < 0 || (c == 0 && Dot(base.x, base.y, v.x, v.y) < 0) ? 1 : 0;
    };
    const int hd = half(d), he = half(e);
    if (hd != he)
        return hd < he;
    return Cross(d.x, d.y, e.x, e.y) > 0;
}

bool SameWay(const tagGRIDPOINT& d, const tagGRIDPOINT& e)
{
    return Cross(d.x, d.y, e.x, e.y) == 0 && Dot(d.x, d.y, e.x, e.y) > 0;
}

tagGRIDPOINT Minus(const tagGRIDPOINT& a, const tagGRIDPOINT& b) { return {a.x - b.x, a.y - b.y}; }

struct Segment {
    tagGRIDPOINT a;
    tagGRIDPOINT b;
    int nRing;
    int nTrace;
    int nB;
};

// A point the sides are bent through, with where it lies off the grid and
// whether it is an input point (which goes before a crossing rounded to it).
struct HotPoint {
    tagGRIDPOINT g;
    CDPoint at;
    int bCrossing;
    bool operator<(const HotPoint& o) const { return g != o.g ? g < o.g : bCrossing < o.bCrossing; }
};

// A piece of a side between two grid points it passes through.
struct Fragment {
    int u;
    int v;
    int nRing;
    int nFigure;
    double tu;
    double tv;
    int nEdge;
};

// The pieces that lie on one another: from vertex lo to vertex hi (lo
// before hi by x, then y), its fragments first to last in byRing.
struct Edge {
    int lo;
    int hi;
    int first;
    int last;
    int jump;
};

// A ring's passage through a vertex: where it came from and where it goes.
struct Pass {
    int v;
    int from;
    int to;
    int nRing;
    bool operator<(const Pass& o) const { return v < o.v; }
};

} // namespace

struct CRegionOverlay::Impl {
    // Input.
    std::vector<tagGRIDPOINT> points;
    std::vector<CDPoint> real;
    std::vector<tagSIDETRACE> traces;
    std::vector<int> ringStart;

    // Noding.
    std::vector<Segment> segments;
    std::vector<int> byLeft;
    std::vector<HotPoint> hot;
    std::vector<std::pair<Wide, tagGRIDPOINT>> hits;
    std::vector<tagGRIDPOINT> verts;
    std::vector<CDPoint> vertsAt;
    std::vector<Fragment> frags;
    std::vector<int> ringFrags;
    std::vector<int> byEdge;
    std::vector<Edge> edges;
    std::vector<int> degree;

    // Relations.
    std::vector<char> tangled;
    std::vector<Pass> passes;

    // Ray index over the edges: rows of y (or, swapped, of x).
    struct Rows {
        bool bSwapped = false;
        bool bBuilt = false;
        int64_t lo = 0;
        int64_t height = 1;
        int nRows = 0;
        std::vector<int> start;
        std::vector<int> items;
        std::vector<int> fill;
    };
    Rows rows;
    Rows columns;

    // Classification and tracing.
    std::vector<int> weights;
    std::vector<int> leftW;
    std::vector<int> rightW;
    std::vector<char> known;
    std::vector<char> boundaryRing;
    std::vector<int> outStart;
    std::vector<int> outEdges;
    std::vector<char> used;
    std::vector<int> stackAt;

    tagGRIDPOINT P(int v) const { return verts[v]; }
    int VertexOf(const tagGRIDPOINT& p) const
    {
        return static_cast<int>(std::lower_bound(verts.begin(), verts.end(), p) - verts.begin());
    }

    void MakeSegments();
    void FindHotPoints();
    void CutSegments();
    void MakeEdges();
    void FindTangles();

    static tagGRIDPOINT Coords(const Rows& index, const tagGRIDPOINT& p)
    {
        return index.bSwapped ? tagGRIDPOINT{p.y, p.x} : p;
    }
    void BuildRows(Rows& index);
    template <class VISIT>
    void ForCrossings(Rows& index, int nEdge, VISIT visit);
    int RayWinding(Rows& index, int nEdge);
    void EdgeSides(int nEdge);
    void SideWindings(int nRing);
};

void CRegionOverlay::Impl::MakeSegments()
{
    segments.clear();
    const int nRings = static_cast<int>(ringStart.size()) - 1;
    for (int r = 0; r < nRings; ++r) {
        const int first = ringStart[r], end = ringStart[r + 1];
        for (int k = first; k < end; ++k) {
            const tagGRIDPOINT& a = points[k];
            const tagGRIDPOINT& b = points[k + 1 < end ? k + 1 : first];
            if (a != b)
                segments.push_back({a, b, r, k, k + 1 < end ? k + 1 : first});
        }
    }
}

// Every end of a side, and the grid point of every crossing of two sides,
// found by sweeping the sides from left to right.
void CRegionOverlay::Impl::FindHotPoints()
{
    hot.clear();
    byLeft.resize(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        byLeft[i] = static_cast<int>(i);
        hot.push_back({segments[i].a, real[segments[i].nTrace], 0});
    }
    const auto left = [&](int i) { return std::min(segments[i].a.x, segments[i].b.x); };
    std::sort(byLeft.begin(), byLeft.end(), [&](int i, int j) { return left(i) < left(j); });
    for (size_t i = 0; i < byLeft.size(); ++i) {
        const Segment& s = segments[byLeft[i]];
        const int64_t right = std::max(s.a.x, s.b.x);
        const int64_t bottom = std::min(s.a.y, s.b.y), top = std::max(s.a.y, s.b.y);
        for (size_t j = i + 1; j < byLeft.size() && left(byLeft[j]) <= right; ++j) {
            const Segment& t = segments[byLeft[j]];
            if (std::max(t.a.y, t.b.y) < bottom || std::min(t.a.y, t.b.y) > top)
                continue;
            if (CrossProperly(s.a, s.b, t.a, t.b))
                hot.push_back({CrossingPoint(s.a, s.b, t.a, t.b),
                               RealCrossing(real[s.nTrace], real[s.nB], real[t.nTrace], real[t.nB]), 1});
        }
    }
    std::sort(hot.begin(), hot.end());
    hot.erase(std::unique(hot.begin(), hot.end(), [](const HotPoint& p, const HotPoint& q) { return p.g == q.g; }),
              hot.end());
}

// Each side bent through the hot points whose cells it passes, in order
// along it; the pieces keep the parameters of their ends on the figure.
void CRegionOverlay::Impl::CutSegments()
{
    std::vector<std::pair<tagGRIDPOINT, double>> cuts;
    struct RawFragment {
        tagGRIDPOINT u, v;
        int nRing, nFigure;
        double tu, tv;
    };
    std::vector<RawFragment> raw;
    raw.reserve(segments.size() * 2);
    for (const Segment& s : segments) {
        hits.clear();
        const int64_t x0 = std::min(s.a.x, s.b.x), x1 = std::max(s.a.x, s.b.x);
        const int64_t y0 = std::min(s.a.y, s.b.y), y1 = std::max(s.a.y, s.b.y);
        const tagGRIDPOINT d = Minus(s.b, s.a);
        for (auto it = std::lower_bound(hot.begin(), hot.end(), HotPoint{{x0, INT64_MIN}, CDPoint(), 0});
             it != hot.end() && it->g.x <= x1; ++it) {
            if (it->g.y < y0 || it->g.y > y1 || !PassesThrough(s.a, s.b, it->g))
                continue;
            const tagGRIDPOINT e = Minus(it->g, s.a);
            hits.push_back({Dot(e.x, e.y, d.x, d.y), it->g});
        }
        std::sort(hits.begin(), hits.end(),
                  [](const std::pair<Wide, tagGRIDPOINT>& p, const std::pair<Wide, tagGRIDPOINT>& q) {
                      return p.first < q.first;
                  });
        const tagSIDETRACE& trace = traces[s.nTrace];
        const long double len2 = static_cast<long double>(Dot(d.x, d.y, d.x, d.y));
        const auto para = [&](Wide along) {
            const long double f = std::clamp(static_cast<long double>(along) / len2, 0.0L, 1.0L);
            if (f == 0)
                return trace.t0;
            if (f == 1)
                return trace.t1;
            return static_cast<double>(trace.t0 + (trace.t1 - trace.t0) * f);
        };
        for (size_t k = 0; k + 1 < hits.size(); ++k) {
            if (hits[k].second == hits[k + 1].second)
                continue;
            raw.push_back({hits[k].second, hits[k + 1].second, s.nRing, trace.nFigure, para(hits[k].first),
                           para(hits[k + 1].first)});
        }
    }
    verts.clear();
    for (const RawFragment& f : raw)
        verts.push_back(f.u);
    std::sort(verts.begin(), verts.end());
    verts.erase(std::unique(verts.begin(), verts.end()), verts.end());
    vertsAt.resize(verts.size());
    for (size_t v = 0; v < verts.size(); ++v)
        vertsAt[v] = std::lower_bound(hot.begin(), hot.end(), HotPoint{verts[v], CDPoint(), 0})->at;
    frags.clear();
    frags.reserve(raw.size());
    const int nRings = static_cast<int>(ringStart.size()) - 1;
    ringFrags.assign(nRings + 1, 0);
    for (const RawFragment& f : raw) {
        frags.push_back({VertexOf(f.u), VertexOf(f.v), f.nRing, f.nFigure, f.tu, f.tv, -1});
        ++ringFrags[f.nRing + 1];
    }
    for (int r = 0; r < nRings; ++r)
        ringFrags[r + 1] += ringFrags[r];
}

// The fragments that lie on one another make one edge.
void CRegionOverlay::Impl::MakeEdges()
{
    byEdge.resize(frags.size());
    for (size_t i = 0; i < frags.size(); ++i)
        byEdge[i] = static_cast<int>(i);
    const auto key = [&](int i) {
        const Fragment& f = frags[i];
        return std::make_pair(std::min(f.u, f.v), std::max(f.u, f.v));
    };
    std::sort(byEdge.begin(), byEdge.end(), [&](int i, int j) {
        const auto ki = key(i), kj = key(j);
        return ki != kj ? ki < kj : frags[i].nRing < frags[j].nRing;
    });
    edges.clear();
    degree.assign(verts.size(), 0);
    for (size_t k = 0; k < byEdge.size();) {
        const auto kk = key(byEdge[k]);
        size_t m = k;
        while (m < byEdge.size() && key(byEdge[m]) == kk)
            frags[byEdge[m++]].nEdge = static_cast<int>(edges.size());
        edges.push_back({kk.first, kk.second, static_cast<int>(k), static_cast<int>(m), 0});
        ++degree[kk.first];
        ++degree[kk.second];
        k = m;
    }
}

// Rings that share an edge are tangled, and so are rings whose passages
// through a vertex interleave (they cross there).
void CRegionOverlay::Impl::FindTangles()
{
    const int nRings = static_cast<int>(ringStart.size()) - 1;
    tangled.assign(nRings, 0);
    for (const Edge& e : edges) {
        if (e.last - e.first < 2)
            continue;
        for (int k = e.first; k < e.last; ++k)
            tangled[frags[byEdge[k]].nRing] = 1;
    }
    passes.clear();
    for (int r = 0; r < nRings; ++r) {
        const int first = ringFrags[r], end = ringFrags[r + 1];
        for (int k = first; k < end; ++k) {
            const Fragment& f = frags[k];
            const int from = frags[k > first ? k - 1 : end - 1].u;
            if (degree[f.u] > 2 && from != f.v)
                passes.push_back({f.u, from, f.v, r});
        }
    }
    std::sort(passes.begin(), passes.end());
    for (size_t k = 0; k < passes.size();) {
        size_t m = k;
        while (m < passes.size() && passes[m].v == passes[k].v)
            ++m;
        for (size_t i = k; i < m; ++i) {
            const Pass& a = passes[i];
            const tagGRIDPOINT at = P(a.v);
            const tagGRIDPOINT aIn = Minus(P(a.from), at), aOut = Minus(P(a.to), at);
            for (size_t j = i + 1; j < m; ++j) {
                const Pass& b = passes[j];
                if (tangled[a.nRing] && tangled[b.nRing])
                    continue;
                const tagGRIDPOINT bIn = Minus(P(b.from), at), bOut = Minus(P(b.to), at);
                if (SameWay(bIn, aIn) || SameWay(bIn, aOut) || SameWay(bOut, aIn) || SameWay(bOut, aOut))
                    continue;
                const bool inIn = TurnsLess(aOut, bIn, aIn);
                const bool outIn = TurnsLess(aOut, bOut, aIn);
                if (inIn != outIn)
                    tangled[a.nRing] = tangled[b.nRing] = 1;
            }
        }
        k = m;
    }
}

void CRegionOverlay::Impl::BuildRows(Rows& index)
{
    index.bBuilt = true;
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (const tagGRIDPOINT& v : verts) {
        const tagGRIDPOINT c = Coords(index, v);
        lo = std::min(lo, c.y);
        hi = std::max(hi, c.y);
    }
    const size_t nEdges = edges.size();
    index.nRows = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(nEdges)) * 2));
    index.lo = lo;
    index.height = std::max<int64_t>(1, (hi - lo) / index.nRows + 1);
    index.start.assign(index.nRows + 1, 0);
    const auto span = [&](const Edge& e, int& r0, int& r1) {
        const int64_t y0 = Coords(index, P(e.lo)).y, y1 = Coords(index, P(e.hi)).y;
        if (y0 == y1)
            return false;
        r0 = static_cast<int>((std::min(y0, y1) - lo) / index.height);
        r1 = static_cast<int>((std::max(y0, y1) - lo) / index.height);
        return true;
    };
    int r0 = 0, r1 = 0;
    for (const Edge& e : edges) {
        if (span(e, r0, r1)) {
            for (int r = r0; r <= r1; ++r)
                ++index.start[r + 1];
        }
    }
    for (int r = 0; r < index.nRows; ++r)
        index.start[r + 1] += index.start[r];
    index.items.resize(index.start[index.nRows]);
    index.fill.assign(index.start.begin(), index.start.end() - 1);
    for (size_t i = 0; i < nEdges; ++i) {
        if (span(edges[i], r0, r1)) {
            for (int r = r0; r <= r1; ++r)
                index.items[index.fill[r]++] = static_cast<int>(i);
        }
    }
}

// Calls visit(edge, up) for every edge but nEdge that a ray from the middle
// of nEdge along +x (of the index's coordinates) crosses, up telling whether
// the edge runs from lo to hi towards +y there. The middle of an edge lies
// on no other edge, so every crossing is strict; the ray's own row counts an
// edge whose lower end lies on it and not one whose upper end does.
template <class VISIT>
void CRegionOverlay::Impl::ForCrossings(Rows& index, int nEdge, VISIT visit)
{
    if (!index.bBuilt)
        BuildRows(index);
    const Edge& e = edges[nEdge];
    const tagGRIDPOINT a = Coords(index, P(e.lo)), b = Coords(index, P(e.hi));
    const tagGRIDPOINT m2 = {a.x + b.x, a.y + b.y};
    const int row = static_cast<int>((m2.y - 2 * index.lo) / (2 * index.height));
    for (int k = index.start[row]; k < index.start[row + 1]; ++k) {
        const int i = index.items[k];
        if (i == nEdge)
            continue;
        const tagGRIDPOINT p = Coords(index, P(edges[i].lo)), q = Coords(index, P(edges[i].hi));
        const tagGRIDPOINT p2 = {2 * p.x, 2 * p.y}, q2 = {2 * q.x, 2 * q.y};
        if ((p2.y > m2.y) == (q2.y > m2.y))
            continue;
        const bool up = q2.y > p2.y;
        const int side = up ? Orient(p2, q2, m2) : Orient(q2, p2, m2);
        if (side > 0)
            visit(i, up);
    }
}

// The weighted winding just beside the middle of the edge, on the side the
// ray leaves from: its +x side, or for a level edge its +y side (there the
// rows are of x, which mirrors the plane and turns the winding's sign).
int CRegionOverlay::Impl::RayWinding(Rows& index, int nEdge)
{
    int w = 0;
    ForCrossings(index, nEdge, [&](int i, bool up) { w += up ? edges[i].jump : -edges[i].jump; });
    return index.bSwapped ? -w : w;
}

void CRegionOverlay::Impl::EdgeSides(int nEdge)
{
    const Edge& e = edges[nEdge];
    const tagGRIDPOINT a = P(e.lo), b = P(e.hi);
    if (a.y == b.y) {
        // The edge runs along +x: its left is +y.
        leftW[nEdge] = RayWinding(columns, nEdge);
        rightW[nEdge] = leftW[nEdge] - e.jump;
    } else if (b.y > a.y) {
        rightW[nEdge] = RayWinding(rows, nEdge);
        leftW[nEdge] = rightW[nEdge] + e.jump;
    } else {
        leftW[nEdge] = RayWinding(rows, nEdge);
        rightW[nEdge] = leftW[nEdge] - e.jump;
    }
    known[nEdge] = 1;
}

// The windings beside every edge of the ring: asked of a ray where another
// edge meets the ring, carried over from the edge before at a vertex that
// only the ring passes.
void CRegionOverlay::Impl::SideWindings(int nRing)
{
    const int first = ringFrags[nRing], end = ringFrags[nRing + 1];
    bool bCarry = false;
    int left = 0, right = 0;
    for (int k = first; k < end; ++k) {
        const Fragment& f = frags[k];
        const Edge& e = edges[f.nEdge];
        const bool forward = f.u == e.lo;
        if (!known[f.nEdge]) {
            if (bCarry && degree[f.u] == 2) {
                leftW[f.nEdge] = forward ? left : right;
                rightW[f.nEdge] = forward ? right : left;
                known[f.nEdge] = 1;
            } else {
                EdgeSides(f.nEdge);
            }
        }
        left = forward ? leftW[f.nEdge] : rightW[f.nEdge];
        right = forward ? rightW[f.nEdge] : leftW[f.nEdge];
        bCarry = true;
    }
}

CRegionOverlay::CRegionOverlay() : m_pImpl(new Impl) { Clear(); }

CRegionOverlay::~CRegionOverlay() { delete m_pImpl; }

void CRegionOverlay::Clear()
{
    Impl& d = *m_pImpl;
    d.points.clear();
    d.real.clear();
    d.traces.clear();
    d.ringStart.assign(1, 0);
    d.rows.bBuilt = false;
    d.columns.bBuilt = false;
    d.columns.bSwapped = true;
}

void CRegionOverlay::AddRing(const std::vector<tagGRIDPOINT>& points, const std::vector<CDPoint>& real,
                             const std::vector<tagSIDETRACE>& traces)
{
    Impl& d = *m_pImpl;
    d.points.insert(d.points.end(), points.begin(), points.end());
    d.real.insert(d.real.end(), real.begin(), real.end());
    d.traces.insert(d.traces.end(), traces.begin(), traces.end());
    d.ringStart.push_back(static_cast<int>(d.points.size()));
}

void CRegionOverlay::Node()
{
    Impl& d = *m_pImpl;
    d.MakeSegments();
    d.FindHotPoints();
    d.CutSegments();
    d.MakeEdges();
    d.FindTangles();
    d.rows.bBuilt = false;
    d.columns.bBuilt = false;
}

int CRegionOverlay::GetRingCount() const { return static_cast<int>(m_pImpl->ringStart.size()) - 1; }

bool CRegionOverlay::IsTangled(int nRing) const { return m_pImpl->tangled[nRing] != 0; }

void CRegionOverlay::Classify(const std::vector<int>& weights)
{
    Impl& d = *m_pImpl;
    d.weights = weights;
    for (Edge& e : d.edges) {
        e.jump = 0;
        for (int k = e.first; k < e.last; ++k) {
            const Fragment& f = d.frags[d.byEdge[k]];
            e.jump += f.u == e.lo ? weights[f.nRing] : -weights[f.nRing];
        }
    }
    d.leftW.assign(d.edges.size(), 0);
    d.rightW.assign(d.edges.size(), 0);
    d.known.assign(d.edges.size(), 0);
    const int nRings = GetRingCount();
    d.boundaryRing.assign(nRings, 0);
    for (int r = 0; r < nRings; ++r) {
        if (d.ringFrags[r] == d.ringFrags[r + 1])
            continue;
        if (d.tangled[r]) {
            d.SideWindings(r);
            continue;
        }
        const int nEdge = d.frags[d.ringFrags[r]].nEdge;
        d.EdgeSides(nEdge);
        d.boundaryRing[r] = (d.leftW[nEdge] != 0) != (d.rightW[nEdge] != 0);
    }
}

bool CRegionOverlay::IsBoundaryRing(int nRing) const { return m_pImpl->boundaryRing[nRing] != 0; }

bool CRegionOverlay::TraceLoops(std::vector<std::vector<tagLOOPSIDE>>& loops)
{
    Impl& d = *m_pImpl;
    loops.clear();
    // The boundary edges of tangled rings, each run with the region on its
    // left: from lo to hi (a positive number) or back (negative), one based.
    std::vector<int> bound;
    for (size_t i = 0; i < d.edges.size(); ++i) {
        const Edge& e = d.edges[i];
        if (!d.known[i] || e.jump == 0 || !d.tangled[d.frags[d.byEdge[e.first]].nRing])
            continue;
        const bool inLeft = d.leftW[i] != 0, inRight = d.rightW[i] != 0;
        if (inLeft != inRight)
            bound.push_back(inLeft ? static_cast<int>(i) + 1 : -static_cast<int>(i) - 1);
    }
    const auto from = [&](int b) { return b > 0 ? d.edges[b - 1].lo : d.edges[-b - 1].hi; };
    const auto to = [&](int b) { return b > 0 ? d.edges[b - 1].hi : d.edges[-b - 1].lo; };
    d.outStart.assign(d.verts.size() + 1, 0);
    for (int b : bound)
        ++d.outStart[from(b) + 1];
    for (size_t v = 0; v < d.verts.size(); ++v)
        d.outStart[v + 1] += d.outStart[v];
    d.outEdges.resize(bound.size());
    std::vector<int> fill(d.outStart.begin(), d.outStart.end() - 1);
    for (size_t k = 0; k < bound.size(); ++k)
        d.outEdges[fill[from(bound[k])]++] = static_cast<int>(k);
    d.used.assign(bound.size(), 0);

    // From an edge into a vertex, the next edge out is the first one
    // clockwise from the way back: the two bound one wedge of the region.
    const auto next = [&](int k) {
        const int v = to(bound[k]);
        const tagGRIDPOINT at = d.P(v);
        const tagGRIDPOINT back = Minus(d.P(from(bound[k])), at);
        int best = -1;
        tagGRIDPOINT bestWay = {0, 0};
        for (int o = d.outStart[v]; o < d.outStart[v + 1]; ++o) {
            const int c = d.outEdges[o];
            const tagGRIDPOINT way = Minus(d.P(to(bound[c])), at);
            if (best < 0 || TurnsLess(back, bestWay, way)) {
                best = c;
                bestWay = way;
            }
        }
        return best;
    };
    const auto side = [&](int b) {
        const Edge& e = d.edges[b > 0 ? b - 1 : -b - 1];
        const Fragment& f = d.frags[d.byEdge[e.first]];
        const bool along = (f.u == from(b));
        return tagLOOPSIDE{d.P(from(b)), d.vertsAt[from(b)], f.nRing, f.nFigure, along ? f.tu : f.tv,
                           along ? f.tv : f.tu};
    };

    d.stackAt.assign(d.verts.size(), -1);
    bool bClosed = true;
    std::vector<int> chain;
    std::vector<int> stack;
    for (size_t s = 0; s < bound.size(); ++s) {
        if (d.used[s])
            continue;
        chain.clear();
        int k = static_cast<int>(s);
        for (; k >= 0 && !d.used[k]; k = next(k)) {
            d.used[k] = 1;
            chain.push_back(k);
        }
        bClosed = bClosed && k == static_cast<int>(s);
        // Where the chain passes a vertex twice, the stretch between is a
        // loop of its own: the two touch there.
        stack.clear();
        for (int k : chain) {
            const int v = from(bound[k]);
            if (d.stackAt[v] >= 0) {
                const int at = d.stackAt[v];
                loops.emplace_back();
                for (size_t i = at; i < stack.size(); ++i) {
                    loops.back().push_back(side(bound[stack[i]]));
                    d.stackAt[from(bound[stack[i]])] = -1;
                }
                stack.resize(at);
            }
            d.stackAt[v] = static_cast<int>(stack.size());
            stack.push_back(k);
        }
        if (!stack.empty()) {
            loops.emplace_back();
            for (int k : stack) {
                loops.back().push_back(side(bound[k]));
                d.stackAt[from(bound[k])] = -1;
            }
        }
    }
    return bClosed;
}

} // namespace regionoverlay
