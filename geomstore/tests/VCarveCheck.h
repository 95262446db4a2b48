#pragma once
// Checks of V-carve paths against the depth law: a pointed tool of half-angle A
// that cuts a region reaches depth z(p) = min(d(p) / tan A, bottom) at a point
// whose distance to the outline is d(p). d is measured here independently of
// the engine, against the outline flattened from its own closed forms.
#include "OutlineGeometry.h"

#include <classlib/Array.h>
#include <geomath/DPoint.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vcarvecheck {

using outlinegeometry::OutlineDistance;
using outlinegeometry::PolySet;

inline double Slope(double angleDeg) { return std::tan(angleDeg * 0.0174532925); }

// The largest departure of the path points from the depth law, in plan
// millimetres: |z tan A - min(d, bottom tan A)|.
inline double WorstDepthLawError(const CArray<C3DDPoint>& points, const PolySet& outline, double angleDeg,
                                 double bottom)
{
    const double k = Slope(angleDeg);
    double worst = 0;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const C3DDPoint& p = points[i];
        const double d = std::min(outlinegeometry::DistToSet(CDPoint(p.x, p.y), outline), bottom * k);
        worst = std::max(worst, std::fabs(p.z * k - d));
    }
    return worst;
}

// Where the tool tip passes: points every spacing along the paths (given by
// their point counts), with their depths interpolated, kept in square cells.
class ToolTrack {
public:
    ToolTrack(const CArray<C3DDPoint>& points, const CWordArray& marks, double spacing, double cell) : m_cell(cell)
    {
        std::vector<C3DDPoint> track;
        INT_PTR first = 0;
        for (INT_PTR m = 0; m < marks.GetSize(); ++m) {
            for (INT_PTR i = first; i + 1 < first + marks[m]; ++i) {
                const C3DDPoint a = points[i], b = points[i + 1];
                const int steps = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / spacing) + 1;
                for (int s = 0; s < steps; ++s)
                    track.push_back(a + (b - a) * (static_cast<double>(s) / steps));
            }
            if (marks[m] > 0)
                track.push_back(points[first + marks[m] - 1]);
            first += marks[m];
        }
        m_x0 = m_y0 = 1e300;
        double x1 = -1e300, y1 = -1e300;
        for (const C3DDPoint& p : track) {
            m_x0 = std::min(m_x0, p.x);
            m_y0 = std::min(m_y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
            m_maxZ = std::max(m_maxZ, p.z);
        }
        m_cols = track.empty() ? 0 : static_cast<int>((x1 - m_x0) / cell) + 1;
        m_rows = track.empty() ? 0 : static_cast<int>((y1 - m_y0) / cell) + 1;
        m_cells.resize(static_cast<size_t>(m_cols) * m_rows);
        for (const C3DDPoint& p : track)
            m_cells[CellOf(p.x, p.y)].push_back(p);
    }

    // How deep a tool of slope k (plan mm per mm of depth) that follows the track cuts at (x, y).
    double CarvedDepth(double k, double x, double y) const
    {
        double best = -1e300;
        if (m_cells.empty())
            return best;
        const int cx = std::clamp(static_cast<int>((x - m_x0) / m_cell), 0, m_cols - 1);
        const int cy = std::clamp(static_cast<int>((y - m_y0) / m_cell), 0, m_rows - 1);
        const double outside = std::max({m_x0 - x, x - (m_x0 + m_cols * m_cell), m_y0 - y, y - (m_y0 + m_rows * m_cell),
                                         0.0});
        // A point of ring r lies at least r - 1 cells away across or along,
        // and every point at least as far as the grid is from (x, y).
        for (int ring = 0; ring <= std::max(m_cols, m_rows); ++ring) {
            if (m_maxZ - std::max(outside, (ring - 1) * m_cell) / k <= best)
                break;
            for (int r = cy - ring; r <= cy + ring; ++r) {
                for (int c = cx - ring; c <= cx + ring; ++c) {
                    if (r < 0 || c < 0 || r >= m_rows || c >= m_cols)
                        continue;
                    if (std::max(std::abs(r - cy), std::abs(c - cx)) != ring)
                        continue;
                    for (const C3DDPoint& p : m_cells[static_cast<size_t>(r) * m_cols + c])
                        best = std::max(best, p.z - std::hypot(p.x - x, p.y - y) / k);
                }
            }
        }
        return best;
    }

private:
    size_t CellOf(double x, double y) const
    {
        const int c = std::min(static_cast<int>((x - m_x0) / m_cell), m_cols - 1);
        const int r = std::min(static_cast<int>((y - m_y0) / m_cell), m_rows - 1);
        return static_cast<size_t>(r) * m_cols + c;
    }

    double m_cell;
    double m_x0 = 0, m_y0 = 0, m_maxZ = -1e300;
    int m_cols = 0, m_rows = 0;
    std::vector<std::vector<C3DDPoint>> m_cells;
};

// Calls visit with points every spacing along every move of the paths (given
// by their point counts), the tool running straight from point to point.
template <class VISIT>
void ForEachMovePoint(const CArray<C3DDPoint>& points, const CWordArray& marks, double spacing, VISIT visit)
{
    INT_PTR first = 0;
    for (INT_PTR m = 0; m < marks.GetSize(); ++m) {
        for (INT_PTR i = first; i + 1 < first + marks[m]; ++i) {
            const C3DDPoint a = points[i], b = points[i + 1];
            const int steps = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / spacing) + 1;
            for (int s = 0; s <= steps; ++s)
                visit(a + (b - a) * (static_cast<double>(s) / steps));
        }
        first += marks[m];
    }
}

// How far the tool of slope k that runs along the paths reaches past the
// outline, in plan millimetres: the largest z k - min(d, bottom k) at points
// every spacing along every move.
inline double WorstMoveOvercut(const CArray<C3DDPoint>& points, const CWordArray& marks,
                               const OutlineDistance& distance, double angleDeg, double bottom, double spacing)
{
    const double k = Slope(angleDeg);
    double worst = 0;
    ForEachMovePoint(points, marks, spacing, [&](const C3DDPoint& p) {
        worst = std::max(worst, p.z * k - std::min(distance(CDPoint(p.x, p.y)), bottom * k));
    });
    return worst;
}

// Winding numbers of points against an outline, its edges kept in horizontal
// bands: the region a face fills, where overlapping contours and a contour
// that wraps a loop twice fill it once.
class OutlineWinding {
public:
    OutlineWinding(const PolySet& outline, double band) : m_band(band)
    {
        const CDRect box = outlinegeometry::BoxOf(outline);
        m_y0 = box.top;
        m_bands.resize(static_cast<size_t>((box.bottom - box.top) / band) + 1);
        for (const outlinegeometry::Poly& ring : outline) {
            for (size_t i = 0; i < ring.size(); ++i) {
                const CDPoint a = ring[i], b = ring[(i + 1) % ring.size()];
                for (size_t r = Band(std::min(a.y, b.y)); r <= Band(std::max(a.y, b.y)); ++r)
                    m_bands[r].push_back({a, b});
            }
        }
    }

    int Winding(const CDPoint& q) const
    {
        if (q.y < m_y0 || q.y > m_y0 + m_bands.size() * m_band)
            return 0;
        int winding = 0;
        for (const Edge& e : m_bands[Band(q.y)]) {
            if ((e.a.y > q.y) != (e.b.y > q.y) && q.x < (e.b.x - e.a.x) * (q.y - e.a.y) / (e.b.y - e.a.y) + e.a.x)
                winding += e.b.y > e.a.y ? 1 : -1;
        }
        return winding;
    }
    bool operator()(const CDPoint& q) const { return Winding(q) != 0; }

private:
    struct Edge {
        CDPoint a, b;
    };
    size_t Band(double y) const
    {
        return std::min(static_cast<size_t>(std::max(y - m_y0, 0.0) / m_band), m_bands.size() - 1);
    }

    double m_band;
    double m_y0 = 0;
    std::vector<std::vector<Edge>> m_bands;
};

// Whether points lie inside an outline by the even-odd rule: where the
// winding round them is odd.
class OutlineInside {
public:
    OutlineInside(const PolySet& outline, double band) : m_winding(outline, band) {}
    bool operator()(const CDPoint& q) const { return m_winding.Winding(q) % 2 != 0; }

private:
    OutlineWinding m_winding;
};

// How deep the tool cuts where it runs outside the outline, in plan
// millimetres (z tan A), at points every spacing along every move.
inline double WorstMoveOutside(const CArray<C3DDPoint>& points, const CWordArray& marks, const OutlineInside& inside,
                               double angleDeg, double spacing)
{
    const double k = Slope(angleDeg);
    double worst = 0;
    ForEachMovePoint(points, marks, spacing, [&](const C3DDPoint& p) {
        if (p.z * k > worst && !inside(CDPoint(p.x, p.y)))
            worst = p.z * k;
    });
    return worst;
}

// The outline of the region the rings fill by their winding, as segments
// (two-point rings): the pieces of the rings between their crossings with
// the winding nil on one side and not on the other. Parts of rings inside
// another ring, or inside a loop their own ring wraps twice, bound nothing.
// The rings' sides are kept in square cells to find the crossings.
inline PolySet WindingOutline(const PolySet& rings, double cell = 0.5)
{
    struct Side {
        CDPoint a, b;
    };
    std::vector<Side> sides;
    for (const outlinegeometry::Poly& ring : rings)
        for (size_t i = 0; i < ring.size(); ++i)
            sides.push_back({ring[i], ring[(i + 1) % ring.size()]});
    const CDRect box = outlinegeometry::BoxOf(rings);
    const int cols = static_cast<int>((box.right - box.left) / cell) + 1;
    const int rows = static_cast<int>((box.bottom - box.top) / cell) + 1;
    const auto col = [&](double x) { return std::clamp(static_cast<int>((x - box.left) / cell), 0, cols - 1); };
    const auto row = [&](double y) { return std::clamp(static_cast<int>((y - box.top) / cell), 0, rows - 1); };
    std::vector<std::vector<int>> cells(static_cast<size_t>(cols) * rows);
    const auto forCells = [&](const Side& s, auto visit) {
        for (int r = row(std::min(s.a.y, s.b.y)); r <= row(std::max(s.a.y, s.b.y)); ++r)
            for (int c = col(std::min(s.a.x, s.b.x)); c <= col(std::max(s.a.x, s.b.x)); ++c)
                visit(cells[static_cast<size_t>(r) * cols + c]);
    };
    for (size_t i = 0; i < sides.size(); ++i)
        forCells(sides[i], [&](std::vector<int>& list) { list.push_back(static_cast<int>(i)); });
    const OutlineWinding winding(rings, cell);
    PolySet outline;
    std::vector<double> cuts;
    for (const Side& s : sides) {
        const CDPoint r = s.b - s.a;
        cuts.assign({0.0, 1.0});
        // Cut where another side crosses this one, where a vertex of another
        // ring lies on it, and where a side along the same line begins or ends.
        const double len2 = r.x * r.x + r.y * r.y;
        forCells(s, [&](std::vector<int>& list) {
            for (int j : list) {
                const CDPoint q = sides[j].b - sides[j].a;
                const CDPoint w = sides[j].a - s.a;
                const double den = r.x * q.y - r.y * q.x;
                if (den == 0) {
                    if (len2 > 0 && w.x * r.y - w.y * r.x == 0) {
                        cuts.push_back((w.x * r.x + w.y * r.y) / len2);
                        cuts.push_back(((w.x + q.x) * r.x + (w.y + q.y) * r.y) / len2);
                    }
                    continue;
                }
                const double t = (w.x * q.y - w.y * q.x) / den;
                const double u = (w.x * r.y - w.y * r.x) / den;
                if (t > 0 && t < 1 && u >= 0 && u <= 1)
                    cuts.push_back(t);
            }
        });
        cuts.erase(std::remove_if(cuts.begin(), cuts.end(), [](double t) { return !(t >= 0 && t <= 1); }),
                   cuts.end());
        std::sort(cuts.begin(), cuts.end());
        const double len = r.GetLength();
        if (len <= 0)
            continue;
        const CDPoint n(-r.y / len * 1e-6, r.x / len * 1e-6);
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const CDPoint mid = s.a + r * ((cuts[k] + cuts[k + 1]) / 2);
            if (cuts[k + 1] > cuts[k] && winding(mid + n) != winding(mid - n))
                outline.push_back({s.a + r * cuts[k], s.a + r * cuts[k + 1]});
        }
    }
    return outline;
}

// How far a tool that runs along the paths reaches past the region the
// rings fill by their winding, in plan millimetres, at points every spacing
// along every cutting move: the largest reach(z) - (signed distance), where
// reach(z) is how far from its axis the tool cuts z deep. Where the rings
// fill nothing, every cutting point is past it by its reach and a
// millimetre.
template <class REACH>
inline double WorstReachBeyondWinding(const CArray<C3DDPoint>& points, const CWordArray& marks, const PolySet& rings,
                                      REACH reach, double spacing)
{
    const PolySet outline = rings.empty() ? PolySet() : WindingOutline(rings);
    double worst = 0;
    if (outline.empty()) {
        ForEachMovePoint(points, marks, spacing, [&](const C3DDPoint& p) {
            if (p.z > 0)
                worst = std::max(worst, reach(p.z) + 1.0);
        });
        return worst;
    }
    const OutlineDistance distance(outline, 1.0);
    const OutlineWinding inside(rings, 0.5);
    ForEachMovePoint(points, marks, spacing, [&](const C3DDPoint& p) {
        if (p.z <= 0)
            return;
        const CDPoint q(p.x, p.y);
        const double d = distance(q);
        worst = std::max(worst, reach(p.z) - (inside(q) ? d : -d));
    });
    return worst;
}

// The same for a pointed tool of slope k: the largest z k - (signed distance).
inline double WorstMoveBeyondWinding(const CArray<C3DDPoint>& points, const CWordArray& marks,
                                     const PolySet& rings, double angleDeg, double spacing)
{
    const double k = Slope(angleDeg);
    return WorstReachBeyondWinding(points, marks, rings, [k](double z) { return z * k; }, spacing);
}

struct CarveReport {
    double maxUndercut = 0;  // deepest material left above the law's depth, mm
    double maxOvercut = 0;   // deepest cut below the law's depth (or outside the outline), mm
};

// The outline's distance and inside on a grid over its box, measured once for
// comparisons with several carvings.
class CarvingReference {
public:
    CarvingReference(const PolySet& outline, double grid)
    {
        CDRect box = outlinegeometry::BoxOf(outline);
        box.InflateRect(1.0, 1.0);
        for (double y = box.top; y <= box.bottom; y += grid) {
            for (double x = box.left; x <= box.right; x += grid) {
                const CDPoint p(x, y);
                m_samples.push_back({p, outlinegeometry::DistToSet(p, outline), outlinegeometry::InSet(outline, p)});
            }
        }
        m_grid = grid;
    }

    // Inside the outline the tool must reach the law's depth, away from the
    // flat bottom (cleared by other paths), and go no deeper; outside it must not cut.
    CarveReport Compare(const ToolTrack& track, double angleDeg, double bottom) const
    {
        const double k = Slope(angleDeg);
        CarveReport report;
        for (const Sample& s : m_samples) {
            const double carved = track.CarvedDepth(k, s.pt.x, s.pt.y);
            const double law = s.dist / k;
            if (!s.inside) {
                report.maxOvercut = std::max(report.maxOvercut, carved + law);
                continue;
            }
            report.maxOvercut = std::max(report.maxOvercut, carved - std::min(law, bottom));
            if (law < bottom - m_grid / k)
                report.maxUndercut = std::max(report.maxUndercut, law - carved);
        }
        return report;
    }

private:
    struct Sample {
        CDPoint pt;
        double dist;
        bool inside;
    };
    std::vector<Sample> m_samples;
    double m_grid = 0;
};

} // namespace vcarvecheck
