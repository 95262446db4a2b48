#pragma once
// Independent measures of outline results: rings flattened from their own
// closed forms (lines, elliptic arcs and whole ellipses worked out from the
// record's centre, focus and ends, Beziers from the Bernstein form), signed
// and even-odd areas, and distances from points to the flattened outline.
#include <geomstore/RingArray.h>
#include <geomstore/TextOverlap.h>

#include "CurveSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace outlinegeometry {

using Poly = std::vector<CDPoint>;
using PolySet = std::vector<Poly>;

const double TWO_PI = 2 * curvesamples::PI;

struct EllipseFrame {
    CDPoint centre;
    double a;
    double b;
    double theta;

    CDPoint At(double t) const
    {
        const double u = a * std::cos(t), v = b * std::sin(t);
        return CDPoint(centre.x + u * std::cos(theta) - v * std::sin(theta),
                       centre.y + u * std::sin(theta) + v * std::cos(theta));
    }

    double AngleOf(const CDPoint& p) const
    {
        const CDPoint d = p - centre;
        const double lx = d.x * std::cos(theta) + d.y * std::sin(theta);
        const double ly = -d.x * std::sin(theta) + d.y * std::cos(theta);
        return std::atan2(ly / (b > 0 ? b : 1), lx / (a > 0 ? a : 1));
    }
};

// The ellipse through p0 with centre p1 and focus p2.
inline EllipseFrame FrameOf(const tagFIGURE& f)
{
    EllipseFrame e;
    e.centre = f.p1;
    const CDPoint axis = f.p2 - f.p1;
    const double c = axis.GetLength();
    e.theta = c > 1e-12 ? std::atan2(axis.y, axis.x) : 0.0;
    const CDPoint d = f.p0 - f.p1;
    const double x = d.x * std::cos(e.theta) + d.y * std::sin(e.theta);
    const double y = -d.x * std::sin(e.theta) + d.y * std::cos(e.theta);
    const double s = c * c + x * x + y * y;
    const double u = (s + std::sqrt(std::max(0.0, s * s - 4 * x * x * c * c))) / 2;
    e.a = std::sqrt(u);
    e.b = std::sqrt(std::max(0.0, u - c * c));
    return e;
}

// The points of one figure from its start, its end left out; n per curve.
inline void AppendFigurePoints(Poly& poly, const tagFIGURE& f, int n)
{
    if (f.nType == FIGURE_LINE) {
        poly.push_back(f.p0);
        return;
    }
    if (f.nType == FIGURE_BEZIER) {
        for (int k = 0; k < n; ++k)
            poly.push_back(curvesamples::BezierAt(f, static_cast<double>(k) / n));
        return;
    }
    const EllipseFrame e = FrameOf(f);
    const double t0 = e.AngleOf(f.p0);
    double sweep = TWO_PI;
    if (f.nType == FIGURE_ARC) {
        double t3 = e.AngleOf(f.p3);
        sweep = f.nDirect ? t3 - t0 : t0 - t3;
        while (sweep <= 0)
            sweep += TWO_PI;
        while (sweep > TWO_PI)
            sweep -= TWO_PI;
        if (!f.nDirect)
            sweep = -sweep;
    }
    for (int k = 0; k < n; ++k)
        poly.push_back(e.At(t0 + sweep * k / n));
}

inline Poly FlattenFigures(const std::vector<tagFIGURE>& figs, int n)
{
    Poly poly;
    for (const tagFIGURE& f : figs)
        AppendFigurePoints(poly, f, n);
    return poly;
}

inline std::vector<tagFIGURE> RingFigures(const CRingArray& rings, int r)
{
    std::vector<tagFIGURE> figs;
    for (int f = 0; f < rings.GetRingFigureNumber(r); ++f)
        figs.push_back(rings.GetFigure(r, f));
    return figs;
}

inline PolySet FlattenAll(const CRingArray& rings, int n = 256)
{
    PolySet out;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        out.push_back(FlattenFigures(RingFigures(rings, r), n));
    return out;
}

inline double SignedArea(const Poly& p)
{
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const CDPoint& a = p[i];
        const CDPoint& b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

inline bool InPoly(const Poly& p, const CDPoint& q)
{
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    }
    return in;
}

inline bool InSet(const PolySet& set, const CDPoint& q)
{
    bool in = false;
    for (const Poly& p : set)
        if (p.size() > 2 && InPoly(p, q))
            in = !in;
    return in;
}

// The area covered by the set under the even-odd rule, counted on a grid of
// cell centres: independent of ring order, sense and nesting.
inline double GridArea(const PolySet& set, const CDRect& box, int cells)
{
    const double dx = box.Width() / cells, dy = box.Height() / cells;
    const double x0 = std::min(box.left, box.right), y0 = std::min(box.top, box.bottom);
    int inside = 0;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            inside += InSet(set, CDPoint(x0 + (i + 0.5) * dx, y0 + (j + 0.5) * dy)) ? 1 : 0;
    return inside * dx * dy;
}

// Even-odd area of rings that do not cross one another: each ring counts
// with the sign of its nesting depth, read at a point just beside its
// longest edge.
inline double EvenOddArea(const PolySet& set)
{
    double area = 0;
    for (size_t i = 0; i < set.size(); ++i) {
        const Poly& p = set[i];
        if (p.size() < 3)
            continue;
        size_t longest = 0;
        double best = -1;
        for (size_t k = 0; k < p.size(); ++k) {
            const double len = (p[(k + 1) % p.size()] - p[k]).GetLength();
            if (len > best) {
                best = len;
                longest = k;
            }
        }
        const CDPoint a = p[longest];
        const CDPoint b = p[(longest + 1) % p.size()];
        const CDPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        int depth = 0;
        for (size_t j = 0; j < set.size(); ++j)
            if (j != i && set[j].size() > 2 && InPoly(set[j], mid))
                ++depth;
        area += (depth % 2 ? -1 : 1) * std::fabs(SignedArea(p));
    }
    return area;
}

inline double DistToRing(const CDPoint& q, const Poly& p)
{
    double best = 1e300;
    for (size_t i = 0; i < p.size(); ++i)
        best = std::min(best, curvesamples::SegmentDist(q, p[i], p[(i + 1) % p.size()]));
    return best;
}

inline double DistToSet(const CDPoint& q, const PolySet& set)
{
    double best = 1e300;
    for (const Poly& p : set)
        best = std::min(best, DistToRing(q, p));
    return best;
}

inline CDRect BoxOf(const PolySet& set)
{
    CDRect box(1e300, 1e300, -1e300, -1e300);
    for (const Poly& p : set)
        for (const CDPoint& q : p) {
            box.left = std::min(box.left, q.x);
            box.right = std::max(box.right, q.x);
            box.top = std::min(box.top, q.y);
            box.bottom = std::max(box.bottom, q.y);
        }
    return box;
}

// Distances to an outline, its edges kept in square cells so that a query
// looks only at the cells around the point.
class OutlineDistance {
public:
    OutlineDistance(const PolySet& outline, double cell) : m_cell(cell)
    {
        CDRect box = BoxOf(outline);
        m_x0 = box.left;
        m_y0 = box.top;
        m_cols = static_cast<int>((box.right - box.left) / cell) + 1;
        m_rows = static_cast<int>((box.bottom - box.top) / cell) + 1;
        m_cells.resize(static_cast<size_t>(m_cols) * m_rows);
        // A ring of two points is one segment.
        for (const Poly& ring : outline) {
            const size_t edges = ring.size() == 2 ? 1 : ring.size();
            for (size_t i = 0; i < edges; ++i) {
                const CDPoint a = ring[i], b = ring[(i + 1) % ring.size()];
                const int c0 = Col(std::min(a.x, b.x)), c1 = Col(std::max(a.x, b.x));
                const int r0 = Row(std::min(a.y, b.y)), r1 = Row(std::max(a.y, b.y));
                for (int r = r0; r <= r1; ++r)
                    for (int c = c0; c <= c1; ++c)
                        m_cells[static_cast<size_t>(r) * m_cols + c].push_back({a, b});
            }
        }
    }

    double operator()(const CDPoint& q) const
    {
        const int cq = Col(q.x), rq = Row(q.y);
        const double outside = std::max({m_x0 - q.x, q.x - (m_x0 + m_cols * m_cell), m_y0 - q.y,
                                         q.y - (m_y0 + m_rows * m_cell), 0.0});
        double best = 1e300;
        // Cells ring cells away from q's own (its nearest when q lies off
        // the grid) lie at least ring - 1 cells from q's foot on the grid,
        // and q lies at least outside from the grid.
        for (int ring = 0; ring <= std::max(m_cols, m_rows); ++ring) {
            if (std::max(outside, (ring - 1) * m_cell) > best)
                break;
            for (int r = std::max(rq - ring, 0); r <= std::min(rq + ring, m_rows - 1); ++r) {
                const bool bEdgeRow = std::abs(r - rq) == ring;
                const int step = bEdgeRow || ring == 0 ? 1 : 2 * ring;
                for (int c = cq - ring; c <= cq + ring; c += step)
                    Visit(q, r, c, best);
            }
        }
        return best;
    }

private:
    struct Edge {
        CDPoint a, b;
    };

    void Visit(const CDPoint& q, int r, int c, double& best) const
    {
        if (c < 0 || c >= m_cols)
            return;
        for (const Edge& e : m_cells[static_cast<size_t>(r) * m_cols + c])
            best = std::min(best, curvesamples::SegmentDist(q, e.a, e.b));
    }
    int Col(double x) const { return std::clamp(static_cast<int>((x - m_x0) / m_cell), 0, m_cols - 1); }
    int Row(double y) const { return std::clamp(static_cast<int>((y - m_y0) / m_cell), 0, m_rows - 1); }

    double m_cell;
    double m_x0 = 0, m_y0 = 0;
    int m_cols = 0, m_rows = 0;
    std::vector<std::vector<Edge>> m_cells;
};

inline void AddPoly(CRingArray& rings, const std::vector<CDPoint>& points)
{
    CArray<CDPoint, CDPoint> pts;
    for (const CDPoint& p : points)
        pts.Add(p);
    rings.AddPolygon(pts);
}

inline void AddBox(CRingArray& rings, double x0, double y0, double x1, double y1)
{
    AddPoly(rings, {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1)});
}

// A circle of four Bezier quarters, counter-clockwise.
inline void AddBezierCircle(CRingArray& rings, double cx, double cy, double r)
{
    const double k = 0.5522847498 * r;
    CArray<CDPoint, CDPoint> pts;
    const double q[][2] = {{r, 0},  {r, k},   {k, r},   {0, r},  {-k, r}, {-r, k}, {-r, 0},
                           {-r, -k}, {-k, -r}, {0, -r}, {k, -r}, {r, -k}, {r, 0}};
    for (const auto& v : q)
        pts.Add(CDPoint(cx + v[0], cy + v[1]));
    rings.AddBezier(pts);
}

inline void FillPath(CFigureArray& path, const std::vector<tagFIGURE>& figs)
{
    path.RemoveAll();
    for (const tagFIGURE& f : figs)
        path.Add(f);
}

inline std::vector<tagFIGURE> PolylineFigures(const std::vector<CDPoint>& pts, bool closed)
{
    std::vector<tagFIGURE> figs;
    for (size_t i = 1; i < pts.size(); ++i)
        figs.push_back(curvesamples::Line(pts[i - 1], pts[i]));
    if (closed)
        figs.push_back(curvesamples::Line(pts.back(), pts.front()));
    return figs;
}

// Reference region of a spacing: the source grown by h (points inside it or
// within h of its outline), shrunk by h (inside and at least h from it), or
// the band of both sides (within h of the outline).
struct Reference {
    enum Kind { SHRINK, GROW, BAND };
    PolySet source;
    double h;
    Kind kind;

    Reference(const PolySet& s, double dist, bool bGrow) : Reference(s, dist, bGrow ? GROW : SHRINK) {}

    Reference(const PolySet& s, double dist, Kind k)
        : Reference(s, dist, k, std::max(4 * dist, std::max(BoxOf(s).Width(), BoxOf(s).Height()) / 256))
    {
    }

    // With the outline's edges kept in cells of the given side: a side near
    // the distance looks at few edges a point.
    Reference(const PolySet& s, double dist, Kind k, double cell) : source(s), h(dist), kind(k), distance(s, cell) {}

    double Distance(const CDPoint& q) const { return distance(q); }

    // Whether the region holds a point inside or outside the source hangs on
    // its distance from the source's outline: all but inside a grow and
    // outside a shrink.
    bool HangsOnDistance(bool bInsideSource) const { return kind == BAND || (kind == GROW) != bInsideSource; }

    // Whether the reference region holds a point d from the source's outline,
    // which does or does not lie inside the source (d is read only where the
    // answer hangs on it).
    bool ContainsAt(double d, bool bInsideSource) const
    {
        if (kind == BAND)
            return d <= h;
        if (kind == GROW)
            return bInsideSource || d <= h;
        return bInsideSource && d >= h;
    }

    // Whether the reference region holds q, which does or does not lie inside the source.
    bool Contains(const CDPoint& q, bool bInsideSource) const
    {
        return ContainsAt(HangsOnDistance(bInsideSource) ? Distance(q) : 0.0, bInsideSource);
    }

    OutlineDistance distance;
};

// The x of every crossing of the set's rings with the height y, ascending:
// a point of that height lies inside (even-odd) when an odd number lie left of it.
inline std::vector<double> RowCrossings(const PolySet& set, double y)
{
    std::vector<double> xs;
    for (const Poly& p : set) {
        for (size_t i = 0, j = p.size() - 1; p.size() > 2 && i < p.size(); j = i++) {
            if ((p[i].y > y) != (p[j].y > y))
                xs.push_back((p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x);
        }
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

inline bool InsideByCrossings(const std::vector<double>& xs, double x)
{
    return (std::lower_bound(xs.begin(), xs.end(), x) - xs.begin()) % 2 == 1;
}

// Both ways: every point of the result's outline lies h from the source's
// outline, and the result covers the reference region cell by cell, on a
// grid of square cells of the given side (by default 60 cells across).
inline void ExpectSpacedBy(const CRingArray& result, const Reference& ref, double tol, double cellSide = 0)
{
    const PolySet got = FlattenAll(result, 16);
    ASSERT_FALSE(got.empty());
    double worst = 0;
    for (const Poly& p : got)
        for (size_t i = 0; i < p.size(); ++i)
            for (int k = 0; k < 2; ++k) {
                const CDPoint q = p[i] + (p[(i + 1) % p.size()] - p[i]) * (k / 2.0);
                worst = std::max(worst, std::fabs(ref.Distance(q) - ref.h));
            }
    EXPECT_LT(worst, tol);
    CDRect box = BoxOf(ref.source);
    box.InflateRect(ref.h + 1, ref.h + 1);
    const int cols = cellSide > 0 ? static_cast<int>(box.Width() / cellSide) + 1 : 60;
    const int rows = cellSide > 0 ? static_cast<int>(box.Height() / cellSide) + 1 : 60;
    const double dx = box.Width() / cols, dy = box.Height() / rows;
    int mismatch = 0;
    for (int j = 0; j < rows; ++j) {
        const double y = box.top + (j + 0.5) * dy;
        const std::vector<double> gotRow = RowCrossings(got, y);
        const std::vector<double> sourceRow = RowCrossings(ref.source, y);
        for (int i = 0; i < cols; ++i) {
            const CDPoint q(box.left + (i + 0.5) * dx, y);
            const bool want = ref.Contains(q, InsideByCrossings(sourceRow, q.x));
            if (want != InsideByCrossings(gotRow, q.x) && std::fabs(ref.Distance(q) - ref.h) > tol + dx)
                ++mismatch;
        }
    }
    EXPECT_EQ(mismatch, 0);
}

// A cell of a grid over the reference region, its column, its centre,
// whether the region and the result hold that centre and whether the
// source does, the centre's distance from the source's outline (-1 where
// the region does not hang on it) and the cell's sides.
struct tagCELL {
    int col;
    CDPoint q;
    bool bWant;
    bool bHave;
    bool bInSource;
    double d;
    double dx;
    double dy;
};

struct tagCELLGRID {
    double dx = 0;
    double dy = 0;
};

// Visits, row by row, the cells of a grid of square cells of the given side
// over the source grown by the distance and two cells; the grid's cell
// sizes are written to grid.
template <class Visit>
inline void VisitCells(const PolySet& got, const Reference& ref, double cellSide, Visit visit, tagCELLGRID& grid)
{
    CDRect box = BoxOf(ref.source);
    box.InflateRect(ref.h + 2 * cellSide, ref.h + 2 * cellSide);
    const int cols = static_cast<int>(box.Width() / cellSide) + 1;
    const int rows = static_cast<int>(box.Height() / cellSide) + 1;
    grid.dx = box.Width() / cols;
    grid.dy = box.Height() / rows;
    for (int j = 0; j < rows; ++j) {
        const double y = box.top + (j + 0.5) * grid.dy;
        const std::vector<double> gotRow = RowCrossings(got, y);
        const std::vector<double> sourceRow = RowCrossings(ref.source, y);
        for (int i = 0; i < cols; ++i) {
            const CDPoint q(box.left + (i + 0.5) * grid.dx, y);
            const bool bInSource = InsideByCrossings(sourceRow, q.x);
            const double d = ref.HangsOnDistance(bInSource) ? ref.Distance(q) : -1.0;
            visit(tagCELL{i, q, ref.ContainsAt(d, bInSource), InsideByCrossings(gotRow, q.x), bInSource, d, grid.dx,
                          grid.dy});
        }
    }
}

// The samples along each side of a cell whose share of the reference region
// is measured: an even number, so that none lies on the cell's middle lines.
const int CELL_SAMPLES = 2;

// The share of a cell that the reference region holds. Where the region's
// outline runs through the cell and the source's does not, samples over the
// cell measure it; elsewhere the centre speaks for the cell.
inline double CellCover(const Reference& ref, const tagCELL& cell)
{
    const double centre = cell.bWant ? 1.0 : 0.0;
    const double reach = 0.5 * std::hypot(cell.dx, cell.dy);
    if (cell.d < 0 || std::fabs(cell.d - ref.h) >= reach || cell.d <= reach)
        return centre;
    int held = 0;
    for (int j = 0; j < CELL_SAMPLES; ++j) {
        for (int i = 0; i < CELL_SAMPLES; ++i) {
            const CDPoint s(cell.q.x + ((i + 0.5) / CELL_SAMPLES - 0.5) * cell.dx,
                            cell.q.y + ((j + 0.5) / CELL_SAMPLES - 0.5) * cell.dy);
            held += ref.Contains(s, cell.bInSource) ? 1 : 0;
        }
    }
    return static_cast<double>(held) / (CELL_SAMPLES * CELL_SAMPLES);
}

// How a spaced result stands against its reference region: the furthest any
// point of its outline strays from the distance (curves flattened to 64
// points, every straight piece probed at its middle too), its even-odd area
// beside the region's and how much of the region's area its outline leaves
// open to the grid, and the cells of a grid that it holds and the region
// does not (extra) or the other way round (missing), counting only cells
// more than the tolerance and a cell's side off the region's outline.
struct SpacingCheck {
    double worst = 0;
    CDPoint worstAt;
    double area = 0;
    double referenceArea = 0;
    double referenceOpen = 0;
    double perimeter = 0;
    double referencePerimeter = 0;
    int extra = 0;
    int missing = 0;
    CDPoint extraAt;
    CDPoint missingAt;
};

inline SpacingCheck CheckSpacing(const CRingArray& result, const Reference& ref, double tol, double cellSide)
{
    SpacingCheck check;
    const PolySet got = FlattenAll(result, 64);
    for (const Poly& p : got) {
        for (size_t i = 0; i < p.size(); ++i) {
            const CDPoint a = p[i], b = p[(i + 1) % p.size()];
            check.perimeter += (b - a).GetLength();
            for (const CDPoint& q : {a, a + (b - a) * 0.5}) {
                const double off = std::fabs(ref.Distance(q) - ref.h);
                if (off > check.worst) {
                    check.worst = off;
                    check.worstAt = q;
                }
            }
        }
    }
    check.area = EvenOddArea(got);
    double covered = 0;
    double open = 0;
    int sideways = 0;
    int upDown = 0;
    bool bLeft = false;
    std::vector<char> above;
    tagCELLGRID grid;
    VisitCells(got, ref, cellSide, [&](const tagCELL& cell) {
        if (cell.col == 0)
            bLeft = false;
        if (above.size() <= static_cast<size_t>(cell.col))
            above.resize(cell.col + 1, 0);
        const double cover = CellCover(ref, cell);
        covered += cover;
        open += std::fabs(cover - (cell.bWant ? 1.0 : 0.0));
        sideways += cell.bWant != bLeft ? 1 : 0;
        upDown += cell.bWant != (above[cell.col] != 0) ? 1 : 0;
        above[cell.col] = cell.bWant ? 1 : 0;
        bLeft = cell.bWant;
        if (cell.bWant == cell.bHave || std::fabs(ref.Distance(cell.q) - ref.h) <= tol + cell.dx)
            return;
        if (cell.bHave) {
            ++check.extra;
            check.extraAt = cell.q;
        } else {
            ++check.missing;
            check.missingAt = cell.q;
        }
    }, grid);
    const double dx = grid.dx, dy = grid.dy;
    check.referenceArea = covered * dx * dy;
    // Where the samples of a cell and its centre disagree, the region's
    // outline leaves that much of its area open to the grid: a shrink by
    // just under half a straight stroke's width leaves a sliver far thinner
    // than a cell along the stroke's middle line, which a grid centred on
    // the stroke puts a row of centres on, and samples a quarter of a cell
    // off the centres can run along such a sliver as well.
    check.referenceOpen = open * dx * dy;
    // Counted along the cells' sides, which the region's outline crosses
    // (at most 4 / pi of its length).
    check.referencePerimeter = sideways * dy + upDown * dx;
    return check;
}

inline void PrintTo(const SpacingCheck& c, std::ostream* os)
{
    *os << "worst " << c.worst << " at (" << c.worstAt.x << ", " << c.worstAt.y << "), area " << c.area
        << " against " << c.referenceArea << " (" << c.referenceOpen << " open), " << c.extra
        << " cells extra (last at " << c.extraAt.x << ", " << c.extraAt.y << "), " << c.missing
        << " missing (last at " << c.missingAt.x << ", " << c.missingAt.y << ")";
}

// The result lies the distance from the source within the tolerance, holds
// the reference region cell by cell, and its area differs from the region's
// by no more than a band of the tolerance along both outlines.
inline void ExpectRegionWithin(const CRingArray& result, const Reference& ref, double tol, double cellSide)
{
    const SpacingCheck c = CheckSpacing(result, ref, tol, cellSide);
    EXPECT_LT(c.worst, tol) << ::testing::PrintToString(c);
    EXPECT_EQ(c.extra, 0) << ::testing::PrintToString(c);
    EXPECT_EQ(c.missing, 0) << ::testing::PrintToString(c);
    EXPECT_NEAR(c.area, c.referenceArea,
                tol * (c.perimeter + c.referencePerimeter) + c.referenceOpen + cellSide * cellSide)
        << ::testing::PrintToString(c);
}

// Within a coordinate's precision of the segment between its ends: a line,
// or a Bezier whose handles lie on that segment, as fonts write some of
// their straight sides. Such a Bezier's ends are corners of the outline as a
// line's are, and a mitred buffer of the region mitres them.
const double STRAIGHT_TOL = 1e-5;

inline bool IsStraightSide(const tagFIGURE& fig)
{
    if (fig.nType == FIGURE_LINE)
        return true;
    if (fig.nType != FIGURE_BEZIER)
        return false;
    return curvesamples::SegmentDist(fig.p1, fig.p0, fig.p3) < STRAIGHT_TOL &&
           curvesamples::SegmentDist(fig.p2, fig.p0, fig.p3) < STRAIGHT_TOL;
}

// What a mitred spacing by h may add to the round one: beyond each corner
// where two straight sides of the source meet, the quadrilateral from the
// corner through the ends of the two sides' offsets to where those offsets
// cross, on either side. A curve meets its neighbours round.
inline PolySet MitreWedges(const CRingArray& source, double h)
{
    PolySet wedges;
    for (int r = 0; r < source.GetRingNumbers(); ++r) {
        const std::vector<tagFIGURE> figs = RingFigures(source, r);
        for (size_t k = 0; k < figs.size(); ++k) {
            const tagFIGURE& in = figs[k];
            const tagFIGURE& out = figs[(k + 1) % figs.size()];
            const CDPoint u = in.p3 - in.p0;
            const CDPoint v = out.p3 - out.p0;
            const double cross = u.x * v.y - u.y * v.x;
            if (!IsStraightSide(in) || !IsStraightSide(out) || std::fabs(cross) < 1e-12 * u.GetLength() * v.GetLength())
                continue;
            for (double side : {1.0, -1.0}) {
                const CDPoint a = in.p3 + CDPoint(-u.y, u.x) * (side * h / u.GetLength());
                const CDPoint b = out.p0 + CDPoint(-v.y, v.x) * (side * h / v.GetLength());
                const CDPoint d = b - a;
                const CDPoint tip = a + u * ((d.x * v.y - d.y * v.x) / cross);
                wedges.push_back({in.p3, a, tip, b});
            }
        }
    }
    return wedges;
}

// How the outline of a mitred spacing stands between its bounds: how much
// nearer to the source than the distance it comes (the round spacing is the
// least it gives), and how much farther outside every mitre wedge (the
// mitred spacing the most), with where.
struct MitreCheck {
    double nearer = 0;
    double farther = 0;
    CDPoint nearerAt;
    CDPoint fartherAt;
};

inline bool InWedge(const PolySet& wedges, const CDPoint& q, double tol)
{
    for (const Poly& w : wedges) {
        if (InPoly(w, q) || DistToRing(q, w) <= tol)
            return true;
    }
    return false;
}

inline MitreCheck CheckMitred(const CRingArray& result, const Reference& ref, const PolySet& wedges, double tol)
{
    MitreCheck check;
    for (const Poly& p : FlattenAll(result, 64)) {
        for (const CDPoint& q : p) {
            const double off = ref.Distance(q) - ref.h;
            if (-off > check.nearer) {
                check.nearer = -off;
                check.nearerAt = q;
            }
            if (off > check.farther && off > tol && !InWedge(wedges, q, tol)) {
                check.farther = off;
                check.fartherAt = q;
            }
        }
    }
    return check;
}

inline void PrintTo(const MitreCheck& c, std::ostream* os)
{
    *os << c.nearer << " nearer at (" << c.nearerAt.x << ", " << c.nearerAt.y << "), " << c.farther
        << " farther past the mitres at (" << c.fartherAt.x << ", " << c.fartherAt.y << ")";
}

// The cells of a grid of the given side that a mitred spacing gets wrong
// more than the tolerance and a cell's side from the round spacing's
// outline: held by the round spacing and not by the result, or the other
// way round, but for the mitres a grow or a band adds to the round one and a
// shrink takes from the round shrink.
inline int CountCellsPastBounds(const CRingArray& result, const Reference& ref, const PolySet& wedges, double tol,
                                double cellSide)
{
    int wrong = 0;
    tagCELLGRID grid;
    VisitCells(FlattenAll(result, 64), ref, cellSide, [&](const tagCELL& cell) {
        if (cell.bWant == cell.bHave || std::fabs(ref.Distance(cell.q) - ref.h) <= tol + cell.dx)
            return;
        const bool bMitre = cell.bHave == (ref.kind != Reference::SHRINK);
        if (!bMitre || !InWedge(wedges, cell.q, tol + cell.dx))
            ++wrong;
    }, grid);
    return wrong;
}

// A spacing with mitred corners (corner mode 0) lies between the round
// spacing and the mitres of the source's straight corners: its outline
// comes no nearer to the source than the distance and no farther but in a
// mitre, and its region differs from the round one only by mitres.
inline void ExpectBetweenRoundAndMitre(const CRingArray& result, const Reference& ref, const PolySet& wedges,
                                       double tol, double cellSide)
{
    const MitreCheck mitred = CheckMitred(result, ref, wedges, tol);
    EXPECT_LT(mitred.nearer, tol) << ::testing::PrintToString(mitred);
    EXPECT_LT(mitred.farther, tol) << ::testing::PrintToString(mitred);
    EXPECT_EQ(CountCellsPastBounds(result, ref, wedges, tol, cellSide), 0);
}

// The figures' meaningful points, bit for bit: the ends of every figure and
// the handles of curves (a line's spare points carry nothing).
inline bool SameGeometry(const CRingArray& a, const CRingArray& b)
{
    if (a.GetRingNumbers() != b.GetRingNumbers())
        return false;
    for (int r = 0; r < a.GetRingNumbers(); ++r) {
        if (a.GetRingFigureNumber(r) != b.GetRingFigureNumber(r))
            return false;
        for (int f = 0; f < a.GetRingFigureNumber(r); ++f) {
            const tagFIGURE x = a.GetFigure(r, f);
            const tagFIGURE y = b.GetFigure(r, f);
            const bool bCurve = x.nType != FIGURE_LINE;
            if (x.nType != y.nType || !(x.p0.x == y.p0.x && x.p0.y == y.p0.y && x.p3.x == y.p3.x && x.p3.y == y.p3.y))
                return false;
            if (bCurve && !(x.p1.x == y.p1.x && x.p1.y == y.p1.y && x.p2.x == y.p2.x && x.p2.y == y.p2.y))
                return false;
        }
    }
    return true;
}

// Whether any two rings of the set cross or touch each other.
inline bool AnyRingsCross(const CRingArray& rings)
{
    CFigureArray a;
    CFigureArray b;
    for (int i = 0; i < rings.GetRingNumbers(); ++i) {
        rings.GetRing(a, i);
        for (int j = i + 1; j < rings.GetRingNumbers(); ++j) {
            rings.GetRing(b, j);
            if (IsRingCrossRing(a, b))
                return true;
        }
    }
    return false;
}

} // namespace outlinegeometry
