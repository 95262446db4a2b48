// The 3D V-carve entry points: one region of an outline into V-carve paths.
#include <geomstore/VCarve.h>

#include "VCarveRun.h"
#include "../../shapes/src/RegionLocator.h"

#include <geomstore/BorderRing.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/GraphSpace.h>
#include <geomstore/GraveCalc3D.h>
#include <geomstore/LinePointArray.h>
#include <geomstore/RingNesting.h>
#include <geomstore/SimpleRegion.h>

#include <geomath/GeoConst.h>

#include <classlib/ThreadScratch.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Flattening tolerance of a ring: 0.01 mm, finer for rings narrower than 1 mm
// or lower than a hundredth of it, never below the kernel's resolution.
double VCarveFlatTolerance(const CDRect& box)
{
    double t = 0.01;
    const double w = std::fabs(box.Width());
    const double h = std::fabs(box.Height());
    if (w < 1.0)
        t = w * 0.001;
    if (100 * t > h)
        t = h * 0.001;
    return t < GEO_EPS ? GEO_EPS : t;
}

double SignedArea(const CArray<CDPoint, CDPoint>& points)
{
    double twice = 0;
    for (INT_PTR i = 0; i + 1 < points.GetSize(); ++i)
        twice += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
    return twice / 2;
}

// The ring as a polygon, flattened within its tolerance, running the way it
// was drawn.
void FlattenSetRing(CArray<CDPoint, CDPoint>& points, CFigureArray& figures, CRingArray& rings, int r)
{
    rings.GetRing(figures, r);
    points.RemoveAll();
    points.SetSize(0, 1024);
    GetLinePointArray(points, figures, VCarveFlatTolerance(figures.GetOutRect()), 1);
}

// Which way a flattened ring is added: as drawn, or with the material on its
// left, counter-clockwise (y up) for an outer ring and clockwise for a hole.
enum RINGSENSE { SENSE_AS_DRAWN, SENSE_OUTER, SENSE_HOLE };

// Adds the flattened ring, turned where its sense asks: the turned copy is
// made in turned, so that the flattening stays as drawn for its next use.
void AddFlatRing(CRingArray& out, CArray<CDPoint, CDPoint>& flat, RINGSENSE sense, CArray<CDPoint, CDPoint>& turned)
{
    const double area = SignedArea(flat);
    if (!((sense == SENSE_OUTER && area < 0) || (sense == SENSE_HOLE && area > 0))) {
        out.AddNewRing(flat);
        return;
    }
    turned.SetSize(flat.GetSize());
    for (INT_PTR i = 0, n = flat.GetSize(); i < n; ++i)
        turned[i] = flat[n - 1 - i];
    out.AddNewRing(turned);
}

// The set's rings flattened as drawn, each once: the region's rings are
// asked as the region and again among the rings near it, and the rings near
// it first alone, then among them. The thread's, kept from region to region
// with the room its lists grew to.
class CFlatPolygons {
public:
    void Reset(CRingArray& rings)
    {
        m_pRings = &rings;
        m_Indices.clear();
    }

    CArray<CDPoint, CDPoint>& Of(int r)
    {
        for (size_t i = 0; i < m_Indices.size(); ++i) {
            if (m_Indices[i] == r)
                return *m_Flat[i];
        }
        if (m_Flat.size() == m_Indices.size())
            m_Flat.emplace_back(new CArray<CDPoint, CDPoint>);
        CArray<CDPoint, CDPoint>& points = *m_Flat[m_Indices.size()];
        m_Indices.push_back(r);
        FlattenSetRing(points, m_Figures, *m_pRings, r);
        return points;
    }

    // The region as polygons, the outer ring first and counter-clockwise,
    // then the holes clockwise, so that the material lies left of every
    // ring. The sense is read from the polygon itself: a whole ellipse is
    // flattened the same way round whatever its record says.
    void AddRegion(CRingArray& out, const CWordArray& region)
    {
        for (INT_PTR i = 0; i < region.GetSize(); ++i)
            AddFlatRing(out, Of(region[i]), i == 0 ? SENSE_OUTER : SENSE_HOLE, m_Turned);
    }

    // The rings as polygons, each running the way it was drawn.
    void AddAsDrawn(CRingArray& out, const CWordArray& indices)
    {
        for (INT_PTR i = 0; i < indices.GetSize(); ++i)
            AddFlatRing(out, Of(indices[i]), SENSE_AS_DRAWN, m_Turned);
    }

private:
    CRingArray* m_pRings = nullptr;
    CFigureArray m_Figures;
    CArray<CDPoint, CDPoint> m_Turned;
    std::vector<int> m_Indices;
    std::vector<std::unique_ptr<CArray<CDPoint, CDPoint>>> m_Flat;
};

// Each ring turned by its nesting: rings of even depth bound material, those
// of odd depth are holes.
void OrientByNesting(CRingArray& polygons)
{
    CWordArray depths;
    std::vector<int> parents(polygons.GetRingNumbers() + 1, -1);
    GetPropInOut(polygons, depths, parents.data());
    CRingArray oriented;
    CFigureArray figures;
    for (int r = 0; r < polygons.GetRingNumbers(); ++r) {
        polygons.GetRing(figures, r);
        if (figures.GetAdvDirection() != (depths[r] % 2 == 0 ? 1 : 0))
            ReverseFigureArray(figures);
        oriented.AddNewRing(figures);
    }
    polygons.RemoveAll();
    polygons.Add(oriented);
}

void SimplifyPolygons(CRingArray& polygons)
{
    if (MakeRegionSimple(polygons, GRAVE_PATH_PRECISION) != 0)
        OrientByNesting(polygons);
}

// The region less every part of it narrower than the path precision: shrunk
// and grown again by half the precision. Where two rings merged, a corner of
// one may stand a hair past the other's side, and the engine's surfaces
// around such a sliver can run the tool far past the law; the opened region
// lies within the region, so its paths keep the region's law too.
void OpenPolygons(CRingArray& opened, CRingArray& polygons)
{
    CRingArray shrunk;
    GetBorderData(nullptr, shrunk, polygons, GRAVE_PATH_PRECISION / 2, 0, 1);
    ChangeGraphBold(opened, shrunk, GRAVE_PATH_PRECISION / 2, 0, 0, 1);
    FlattenRingSet(opened, VCarveFlatTolerance(opened.GetOutRect()), 1);
    OrientByNesting(opened);
}

bool HoldsRing(const CWordArray& region, int r)
{
    for (INT_PTR i = 0; i < region.GetSize(); ++i) {
        if (region[i] == r)
            return true;
    }
    return false;
}

struct tagPOLYSIDE {
    CDPoint a;
    CDPoint b;
};

void GrowTo(CDRect& box, const CDPoint& p)
{
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
}

// Grows the box to hold what holds the figure: a line's ends, a Bezier's
// control points, another figure's exact box.
void GrowToFigure(CDRect& box, const tagFIGURE& fig)
{
    if (fig.nType == FIGURE_LINE || fig.nType == FIGURE_BEZIER) {
        GrowTo(box, fig.p0);
        GrowTo(box, fig.p3);
    }
    if (fig.nType == FIGURE_BEZIER) {
        GrowTo(box, fig.p1);
        GrowTo(box, fig.p2);
    }
    if (fig.nType != FIGURE_LINE && fig.nType != FIGURE_BEZIER) {
        tagFIGURE other = fig;
        const CDRect exact = GetOutRect(other);
        GrowTo(box, CDPoint(exact.left, exact.top));
        GrowTo(box, CDPoint(exact.right, exact.bottom));
    }
}

// A box holding the ring's exact box, read quickly from the store in place:
// a line's ends and a Bezier's control points hold the figure, and the exact
// box stands past them only by the width a flat line's box is given and the
// rounding of a Bezier's turning points, which the slack covers.
CDRect LooseRingBox(const CRingArray& rings, int r)
{
    const double slack = 1e-3;
    const CStructCollect& store = rings.m_FigureArray;
    const int first = static_cast<int>(rings.m_RingStart[r]);
    const int count = rings.GetRingFigureNumber(r);
    // Every set asks this of all its rings once for each of its regions:
    // the points are read into plain bounds, curves' other points only
    // where the figure has them.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    const auto grow = [&](const CDPoint& p) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    };
    for (int f = 0; f < count;) {
        const tagFIGURE* pFig = static_cast<const tagFIGURE*>(store.GetAt(first + f));
        const int run = std::min(count - f, store.GetContiguous(first + f));
        for (const tagFIGURE* pEnd = pFig + run; pFig != pEnd; ++pFig) {
            const short type = pFig->nType;
            if (type != FIGURE_LINE && type != FIGURE_BEZIER) {
                CDRect box(x0, y0, x1, y1);
                GrowToFigure(box, *pFig);
                x0 = box.left;
                y0 = box.top;
                x1 = box.right;
                y1 = box.bottom;
                continue;
            }
            grow(pFig->p0);
            grow(pFig->p3);
            if (type == FIGURE_BEZIER) {
                grow(pFig->p1);
                grow(pFig->p2);
            }
        }
        f += run;
    }
    return CDRect(x0 - slack, y0 - slack, x1 + slack, y1 + slack);
}

// The ring's box as its figures give it (CFigureArray::GetOutRect), read
// from the store in place.
CDRect ExactRingBox(const CRingArray& rings, int r)
{
    const CStructCollect& store = rings.m_FigureArray;
    const int first = static_cast<int>(rings.m_RingStart[r]);
    tagFIGURE fig = *static_cast<const tagFIGURE*>(store.GetAt(first));
    CDRect box = GetOutRect(fig);
    for (int f = 1; f < rings.GetRingFigureNumber(r); ++f) {
        fig = *static_cast<const tagFIGURE*>(store.GetAt(first + f));
        box.UnionRect(CDRect(box), GetOutRect(fig));
    }
    box.NormalizeRect();
    return box;
}

bool BoxesMiss(const CDRect& a, const CDRect& b)
{
    return b.left > a.right || a.left > b.right || a.top > b.bottom || a.bottom < b.top;
}

// Whether the segments come within dGap of each other.
bool SegmentsNear(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, double dGap)
{
    const auto cross = [](const CDPoint& o, const CDPoint& p, const CDPoint& q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    const double c1 = cross(a, b, c);
    const double c2 = cross(a, b, d);
    const double c3 = cross(c, d, a);
    const double c4 = cross(c, d, b);
    if (((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0)) && ((c3 > 0 && c4 < 0) || (c3 < 0 && c4 > 0)))
        return true;
    const double gap2 = dGap * dGap;
    return CRegionLocator::SquaredDistance(c, a, b) < gap2 || CRegionLocator::SquaredDistance(d, a, b) < gap2 ||
           CRegionLocator::SquaredDistance(a, c, d) < gap2 || CRegionLocator::SquaredDistance(b, c, d) < gap2;
}

// The winding number of the sides, one closed ring, round the point.
int SidesWinding(const tagPOLYSIDE* first, const tagPOLYSIDE* last, const CDPoint& p)
{
    int winding = 0;
    for (const tagPOLYSIDE* s = first; s != last; ++s) {
        if ((s->a.y <= p.y) == (s->b.y <= p.y))
            continue;
        const double cross = (s->b.x - s->a.x) * (p.y - s->a.y) - (s->b.y - s->a.y) * (p.x - s->a.x);
        winding += s->b.y > s->a.y ? (cross > 0) : -(cross < 0);
    }
    return winding;
}

// Appends the sides of a ring of lines, closed: where a line was left out
// for its shortness, the gap it leaves is a side too.
void AddRingSides(std::vector<tagPOLYSIDE>& sides, CRingArray& polygons, int r)
{
    const int count = polygons.GetRingFigureNumber(r);
    if (count == 0)
        return;
    const CDPoint start = polygons.GetFigure(r, 0).p0;
    CDPoint at = start;
    for (int f = 0; f < count; ++f) {
        const tagFIGURE fig = polygons.GetFigure(r, f);
        if (fig.p0.x != at.x || fig.p0.y != at.y)
            sides.push_back({at, fig.p0});
        sides.push_back({fig.p0, fig.p3});
        at = fig.p3;
    }
    if (at.x != start.x || at.y != start.y)
        sides.push_back({at, start});
}

// The region's polygons, their sides listed by the cells of a grid over
// their box that each comes near, asked whether another polygon keeps clear
// of them. The thread's, kept from region to region with the room its lists
// grew to.
class CRegionSides {
public:
    void Assign(CRingArray& polygons)
    {
        m_Box = polygons.GetOutRect();
        m_Box.NormalizeRect();
        m_Box.InflateRect(CLEAR_GAP, CLEAR_GAP);
        m_Sides.clear();
        m_RingStarts.assign(1, 0);
        for (int r = 0; r < polygons.GetRingNumbers(); ++r) {
            AddRingSides(m_Sides, polygons, r);
            m_RingStarts.push_back(m_Sides.size());
        }
        const int side = static_cast<int>(std::sqrt(static_cast<double>(m_Sides.size())));
        m_nCells = std::max(1, std::min(CELLS_MAX, side));
        m_CellStarts.assign(static_cast<size_t>(m_nCells) * m_nCells + 1, 0);
        for (const tagPOLYSIDE& s : m_Sides)
            ForCells(s, [&](size_t cell) { ++m_CellStarts[cell + 1]; });
        for (size_t c = 1; c < m_CellStarts.size(); ++c)
            m_CellStarts[c] += m_CellStarts[c - 1];
        m_CellSides.resize(m_CellStarts.back());
        m_Filled.assign(m_CellStarts.begin(), m_CellStarts.end() - 1);
        for (size_t i = 0; i < m_Sides.size(); ++i)
            ForCells(m_Sides[i], [&](size_t cell) { m_CellSides[m_Filled[cell]++] = i; });
    }

    // Whether the polygon (its sides) comes within the gap of no side of
    // the region, winds round none of the region's rings, and none of them
    // winds round it. Its own fill then holds no point of what any ring of
    // the region winds round, and its sides lie outside all of that.
    bool KeepsClear(const std::vector<tagPOLYSIDE>& sides) const
    {
        if (sides.empty())
            return true;
        for (const tagPOLYSIDE& s : sides) {
            bool bNear = false;
            ForCells(s, [&](size_t cell) {
                for (size_t k = m_CellStarts[cell]; k < m_CellStarts[cell + 1] && !bNear; ++k) {
                    const tagPOLYSIDE& t = m_Sides[m_CellSides[k]];
                    bNear = SegmentsNear(s.a, s.b, t.a, t.b, CLEAR_GAP);
                }
            });
            if (bNear)
                return false;
        }
        for (size_t r = 0; r + 1 < m_RingStarts.size(); ++r) {
            const size_t first = m_RingStarts[r];
            const size_t last = m_RingStarts[r + 1];
            if (first == last)
                continue;
            if (SidesWinding(&m_Sides[first], &m_Sides[0] + last, sides.front().a) != 0 ||
                SidesWinding(&sides[0], &sides[0] + sides.size(), m_Sides[first].a) != 0)
                return false;
        }
        return true;
    }

private:
    // What the region's rings stand clear of by: far more than the rounding
    // of the windings and distances asked.
    static constexpr double CLEAR_GAP = 1e-4;
    static constexpr int CELLS_MAX = 32;

    template <class F>
    void ForCells(const tagPOLYSIDE& s, F f) const
    {
        const double left = std::min(s.a.x, s.b.x) - CLEAR_GAP;
        const double right = std::max(s.a.x, s.b.x) + CLEAR_GAP;
        const double top = std::min(s.a.y, s.b.y) - CLEAR_GAP;
        const double bottom = std::max(s.a.y, s.b.y) + CLEAR_GAP;
        if (right < m_Box.left || left > m_Box.right || bottom < m_Box.top || top > m_Box.bottom)
            return;
        const int x0 = Cell(left, m_Box.left, m_Box.Width());
        const int x1 = Cell(right, m_Box.left, m_Box.Width());
        const int y0 = Cell(top, m_Box.top, m_Box.Height());
        const int y1 = Cell(bottom, m_Box.top, m_Box.Height());
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                f(static_cast<size_t>(y) * m_nCells + x);
        }
    }

    int Cell(double v, double from, double extent) const
    {
        const int c = extent > 0 ? static_cast<int>((v - from) / extent * m_nCells) : 0;
        return std::max(0, std::min(m_nCells - 1, c));
    }

    CDRect m_Box;
    std::vector<tagPOLYSIDE> m_Sides;
    std::vector<size_t> m_RingStarts;
    int m_nCells = 1;
    std::vector<size_t> m_CellStarts;
    std::vector<size_t> m_CellSides;
    std::vector<size_t> m_Filled;
};

// The rings whose boxes meet the region's, grown by a margin: a ring winds
// round no point outside its box, so these decide the fill over the region's
// box, and no side of another ring is nearer a point of the region than its
// own outline. A ring whose loose box misses the grown box is passed over
// without its exact box. Fills others with those not of the region whose
// boxes meet the region's own box.
void NearRings(CWordArray& nearby, CWordArray& others, CRingArray& rings, const CWordArray& region, CDRect box)
{
    const double margin = 1.0;
    box.NormalizeRect();
    CDRect grown = box;
    grown.InflateRect(margin, margin);
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        if (rings.GetRingFigureNumber(r) == 0 || BoxesMiss(LooseRingBox(rings, r), grown))
            continue;
        const CDRect ringBox = ExactRingBox(rings, r);
        CDRect common;
        if (!common.IntersectRect(ringBox, grown))
            continue;
        nearby.Add(static_cast<WORD>(r));
        if (common.IntersectRect(ringBox, box) && !HoldsRing(region, r))
            others.Add(static_cast<WORD>(r));
    }
}

// Whether a polygon of the others reaches into the region: comes near the
// region's or winds round a ring of it, or lies in what one winds round.
bool OtherReaches(CRingArray& others, CRingArray& polygons, CRegionSides& region, std::vector<tagPOLYSIDE>& sides)
{
    if (others.GetRingNumbers() == 0)
        return false;
    region.Assign(polygons);
    for (int r = 0; r < others.GetRingNumbers(); ++r) {
        sides.clear();
        AddRingSides(sides, others, r);
        if (!region.KeepsClear(sides))
            return true;
    }
    return false;
}

// What setting up a region works in: the thread's, lent for the set-up.
struct tagREGIONSETUP {
    CFlatPolygons flat;
    CWordArray nearby;
    CWordArray others;
    CRingArray otherPolygons;
    CRegionSides region;
    std::vector<tagPOLYSIDE> sides;
};

template <class ARRAY>
void TruncateTo(ARRAY& array, INT_PTR n)
{
    if (array.GetSize() > n)
        array.SetSize(n);
}

} // namespace

CVCarveGuard::CVCarveGuard(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& floor,
                           CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts,
                           const tagVCARVETOOL& tool)
    : CToolPathGuard("V-carve"), m_pProgressWnd(pProgressWnd), m_Points(points), m_Marks(marks), m_Floor(floor),
      m_SurfacePara(surfacePara), m_SurfacePts(surfacePts), m_Tool(tool), m_nPoints(points.GetSize()),
      m_nMarks(marks.GetSize()), m_nSurfaces(surfacePara.GetSize()), m_nSurfacePts(surfacePts.GetSize())
{
}

void CVCarveGuard::SetRegion(CRingArray& rings, CWordArray& region)
{
    CScratchLease<tagREGIONSETUP> setup;
    CFlatPolygons& flat = setup->flat;
    flat.Reset(rings);
    m_Polygons.RemoveAll();
    flat.AddRegion(m_Polygons, region);
    m_Judged.RemoveAll();
    // An element's input gives both readings its own fill: a second would
    // only repeat the first.
    if (CToolPathInput::IsActive())
        return;
    CWordArray& nearby = setup->nearby;
    CWordArray& others = setup->others;
    nearby.RemoveAll();
    others.RemoveAll();
    NearRings(nearby, others, rings, region, m_Polygons.GetOutRect());
    // Where no other ring reaches into the region, the set's fill over the
    // region is that of the region's own rings, which the set rule reads as
    // much material as their nesting does or more, and no side of another
    // ring lies in it; elsewhere other rings only add material. A path the
    // region keeps the set keeps too.
    CRingArray& otherPolygons = setup->otherPolygons;
    otherPolygons.RemoveAll();
    flat.AddAsDrawn(otherPolygons, others);
    if (OtherReaches(otherPolygons, m_Polygons, setup->region, setup->sides))
        flat.AddAsDrawn(m_Judged, nearby);
}

double CVCarveGuard::CarveVCarve(CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& polygons,
                                 CRingArray& floor)
{
    C3DGraveCalc engine;
    engine.SetCalcPara(m_pProgressWnd, m_Tool.dAngle, m_Tool.dOffset, m_Tool.dWidth, m_Tool.dFourth);
    engine.AddRings(polygons);
    engine.Calculate(m_SurfacePara, m_SurfacePts);
    const INT_PTR first = points.GetSize();
    engine.GetResultPoints(points, marks);
    const double shift = m_Tool.dWidth / std::tan(m_Tool.dAngle * 0.0174532925);
    for (INT_PTR i = first; i < points.GetSize(); ++i)
        points[i].z -= shift;
    floor.RemoveAll();
    floor.Add(engine.m_BottomRings);
    return engine.GetMaxZ() - shift;
}

void CVCarveGuard::Carve(CRingArray& polygons)
{
    m_dResult = CarveVCarve(m_Points, m_Marks, polygons, m_Floor);
}

void CVCarveGuard::Make(int nAttempt)
{
    if (nAttempt == 1)
        SimplifyPolygons(m_Polygons);
    if (nAttempt < 2) {
        Carve(m_Polygons);
        return;
    }
    CRingArray opened;
    OpenPolygons(opened, m_Polygons);
    Carve(opened);
}

void CVCarveGuard::Unmake()
{
    TruncateTo(m_Points, m_nPoints);
    TruncateTo(m_Marks, m_nMarks);
    TruncateTo(m_SurfacePara, m_nSurfaces);
    TruncateTo(m_SurfacePts, m_nSurfacePts);
    m_Floor.RemoveAll();
    m_dResult = -m_Tool.dWidth / std::tan(m_Tool.dAngle * 0.0174532925);
}

// The depth law: a pointed tool whose tip is z deep cuts z tan(angle) from
// its axis. The width the engine keeps its paths in by is the allowance of
// the tool's tip, which is not held against them: it takes up the steps in
// which the engine traces ridges whose depth curves.
bool CVCarveGuard::Keeps(int nAttempt, tagREACHBREACH& breach)
{
    const double slope = std::tan(m_Tool.dAngle * 0.0174532925);
    const tagTOOLREACH reach = {0.0, slope};
    const double deepest = std::max(m_Tool.dOffset, 0.0) * slope;
    CToolReachCheck region(m_Polygons, 0, GEO_EPS, std::min(deepest, 1.0), GRAVE_PATH_PRECISION);
    if (!region.Keeps(nAttempt, m_Points, m_Marks, m_nPoints, m_nMarks, reach, breach))
        return false;
    if (m_Judged.GetRingNumbers() == 0)
        return true;
    CToolReachCheck drawn(m_Judged, 0, GEO_EPS, std::min(deepest, 1.0), GRAVE_PATH_PRECISION);
    return drawn.Keeps(nAttempt, m_Points, m_Marks, m_nPoints, m_nMarks, reach, breach);
}

CDRect CVCarveGuard::PieceBox()
{
    CDRect box = m_Polygons.GetOutRect();
    box.NormalizeRect();
    return box;
}

double Get3DResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& rings,
                   CWordArray& region, CRingArray& bottomRings, CArray<tagSURFACEPARA>& surfacePara,
                   CArray<C3DDPoint>& surfacePts, double dAngle, double dOffset, double dWidth, double dFourth)
{
    const tagVCARVETOOL tool = {dAngle, dOffset, dWidth, dFourth};
    const INT_PTR nFirstPoint = points.GetSize();
    const INT_PTR nFirstMark = marks.GetSize();
    CVCarveGuard guard(pProgressWnd, points, marks, bottomRings, surfacePara, surfacePts, tool);
    guard.SetRegion(rings, region);
    guard.Run(VCARVE_ATTEMPTS);
    // The tool as it cuts, its tip's allowance too, clears the element's
    // region up to where it reaches at its deepest.
    const double slope = std::tan(dAngle * 0.0174532925);
    const tagTOOLREACH cut = {dWidth, slope};
    CToolPathInput::NoteCuts(points, marks, nFirstPoint, nFirstMark, cut, std::max(dOffset, 0.0) * slope + dWidth);
    return guard.Result();
}

double Get3DEdgeResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& rings,
                       CWordArray& region, CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts,
                       double dAngle, double dOffset, double dWidth, double dFourth, int skipFirst)
{
    CArray<C3DDPoint> localPoints;
    CWordArray localMarks;
    CRingArray localBottom;
    localPoints.SetSize(0, 1024);
    localMarks.SetSize(0, 32);
    const double result = Get3DResult(pProgressWnd, localPoints, localMarks, rings, region, localBottom, surfacePara,
                                      surfacePts, dAngle, dOffset, dWidth, dFourth);
    if (skipFirst && localMarks.GetSize() == 0)
        return result;
    const INT_PTR firstPoint = skipFirst ? localMarks[0] : 0;
    for (INT_PTR i = firstPoint; i < localPoints.GetSize(); ++i)
        points.Add(localPoints[i]);
    for (INT_PTR i = skipFirst ? 1 : 0; i < localMarks.GetSize(); ++i)
        marks.Add(localMarks[i]);
    return result;
}
