// The region of a ring set as simple rings: the rings that cross or run
// along each other or themselves resolved into the loops that bound what
// the set fills, on the pieces of the input figures.
#include <geomstore/SimpleRegion.h>

#include "LargeLoops.h"
#include "../../shapes/src/BoxPairs.h"
#include "../../shapes/src/SnapArrangement.h"
#include "../../shapes/src/SnapOverlay.h"

#include <geomstore/FigureBuild.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/ResultBounds.h>
#include <geomstore/ResultJudge.h>

#include <geomath/BezierPiece.h>

#include <classlib/ThreadScratch.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace simpleregion {

// Where a side of a flattened ring comes from: figure nFigure of its ring,
// from parameter t0 at its first point to t1 at its second.
struct tagSIDETRACE {
    int nFigure;
    double t0;
    double t1;
};

// Rings whose flattened sides come nearer each other than this (the
// crossing search flattens within 0.01 mm) may cross, touch or run along
// each other, and are resolved on the grid; rings farther from every other
// cannot, whatever the flattening below does.
const double SUSPECT_GAP = 0.03;
// The figures of the rings that may cross that come near another ring or
// a figure of their own ring away from them, and every figure of a ring
// that crosses itself, are flattened this finely, so that their crossings
// and shared sides are found where the figures have them. Their other
// figures, and the rings apart from them, are flattened coarsely: nothing
// comes within the gap of them, and they only tell the winding round
// points farther from them than that.
const double FINE_FLAT_TOL = 2e-4;
const double COARSE_FLAT_TOL = 0.005;
// The grid step, at least this share of the set's extent.
const double GRID_STEP = 1e-9;
const double GRID_SHARE = 1e-13;
// A loop's vertex where two sides cross stands at their crossing where that
// lies within this many grid steps of the grid point.
const double CROSSING_STEPS = 4;
// A loop's piece of figure whose ends the grid moved farther than this from
// the figure is drawn as a line between them.
const double PIECE_DRIFT = 1e-3;
// Pieces of a Bezier are halved until their control points lie this close
// to their chord, at most this many times.
const int MAX_BEZIER_HALVINGS = 24;
const int MAX_ARC_STEPS = 100000;

double SegmentDistance(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    const CDPoint d = b - a;
    const double len2 = d.x * d.x + d.y * d.y;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0, 1.0) : 0.0;
    return (p - (a + d * t)).GetLength();
}

double Orient(const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double SidesDistance(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d)
{
    if (Orient(a, b, c) * Orient(a, b, d) < 0 && Orient(c, d, a) * Orient(c, d, b) < 0)
        return 0;
    return std::min(std::min(SegmentDistance(a, c, d), SegmentDistance(b, c, d)),
                    std::min(SegmentDistance(c, a, b), SegmentDistance(d, a, b)));
}

// Whether the sides come within the gap of each other. Most sides the
// search pairs lie wholly to one side of the other's line, farther than
// the gap: that is told first, without the distances to their ends.
bool SidesNear(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, double gap)
{
    const auto apart = [gap](const CDPoint& p, const CDPoint& q, const CDPoint& u, const CDPoint& v) {
        const double ou = Orient(p, q, u);
        const double ov = Orient(p, q, v);
        const double reach = gap * (q - p).GetLength();
        return (ou > reach && ov > reach) || (ou < -reach && ov < -reach);
    };
    if (apart(a, b, c, d) || apart(c, d, a, b))
        return false;
    return SidesDistance(a, b, c, d) <= gap;
}

// A flattened ring: its points (the first not repeated) and the trace of
// the side from each to the next.
struct tagFLATRING {
    std::vector<CDPoint> points;
    std::vector<tagSIDETRACE> traces;
};

void AddPoint(tagFLATRING& ring, const CDPoint& p, int nFigure, double t0, double t1)
{
    ring.points.push_back(p);
    ring.traces.push_back({nFigure, t0, t1});
}

void FlattenBezier(tagFLATRING& ring, const CDPoint (&c)[4], int nFigure, double t0, double t1, double tol, int depth)
{
    const double flat = std::max(SegmentDistance(c[1], c[0], c[3]), SegmentDistance(c[2], c[0], c[3]));
    if (flat <= tol || depth >= MAX_BEZIER_HALVINGS) {
        AddPoint(ring, c[0], nFigure, t0, t1);
        return;
    }
    const CDPoint m01 = (c[0] + c[1]) * 0.5, m12 = (c[1] + c[2]) * 0.5, m23 = (c[2] + c[3]) * 0.5;
    const CDPoint m012 = (m01 + m12) * 0.5, m123 = (m12 + m23) * 0.5;
    const CDPoint mid = (m012 + m123) * 0.5;
    const CDPoint left[4] = {c[0], m01, m012, mid};
    const CDPoint right[4] = {mid, m123, m23, c[3]};
    const double tm = (t0 + t1) / 2;
    FlattenBezier(ring, left, nFigure, t0, tm, tol, depth + 1);
    FlattenBezier(ring, right, nFigure, tm, t1, tol, depth + 1);
}

CDPoint PointAt(const tagFIGURE& fig, double t)
{
    tagFIGURE part = fig;
    GetPartFig(part, 0.0, t);
    return part.p3;
}

// An ellipse or arc by equal steps of its parameter, short enough for the
// chords to keep within the tolerance where it bends most.
void FlattenConic(tagFLATRING& ring, const tagFIGURE& fig, int nFigure, double tol)
{
    const tagELLIPSEOF e = EllipseOf(fig);
    const double ra = std::max(e.ra, e.rb), rb = std::min(e.ra, e.rb);
    const double bend = ra > 0 ? rb * rb / ra : 0;
    double length = 0;
    CDPoint last = fig.p0;
    const int probes = 16;
    for (int k = 1; k <= probes; ++k) {
        const CDPoint p = PointAt(fig, static_cast<double>(k) / probes);
        length += (p - last).GetLength();
        last = p;
    }
    const double chord = std::sqrt(8 * tol * std::max(bend, tol));
    const int n = std::clamp(static_cast<int>(1.5 * length / chord) + probes, probes, MAX_ARC_STEPS);
    double t = 0;
    AddPoint(ring, fig.p0, nFigure, 0.0, 1.0 / n);
    for (int k = 1; k < n; ++k) {
        t = static_cast<double>(k) / n;
        AddPoint(ring, PointAt(fig, t), nFigure, t, static_cast<double>(k + 1) / n);
    }
    ring.traces.back().t1 = 1.0;
}

// The ring flattened, each figure within tol(figure).
template <class TOL>
void FlattenRing(tagFLATRING& ring, const CRingArray& rings, int r, TOL tol)
{
    ring.points.clear();
    ring.traces.clear();
    for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
        const tagFIGURE fig = rings.GetFigure(r, f);
        if (fig.nType == FIGURE_BEZIER) {
            const CDPoint c[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
            FlattenBezier(ring, c, f, 0.0, 1.0, tol(f), 0);
        } else if (fig.nType == FIGURE_ELLIPSE || fig.nType == FIGURE_ARC) {
            FlattenConic(ring, fig, f, tol(f));
        } else {
            AddPoint(ring, fig.p0, f, 0.0, 1.0);
        }
    }
}

bool IsClosedRing(const CRingArray& rings, int r)
{
    const int n = rings.GetRingFigureNumber(r);
    return n > 1 ? rings.GetFigure(r, 0).p0 == rings.GetFigure(r, n - 1).p3
                 : n == 1 && rings.GetFigure(r, 0).nType == FIGURE_ELLIPSE;
}

CDRect Union(const CDRect& a, const CDRect& b)
{
    return CDRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
}

// A box holding the figure: its points, a curve's control points included,
// which hold the curve; an ellipse's by its centre and radii.
CDRect FigureBox(const tagFIGURE& fig)
{
    if (fig.nType == FIGURE_ELLIPSE || fig.nType == FIGURE_ARC) {
        const tagELLIPSEOF e = EllipseOf(fig);
        const double reach = std::max(e.ra, e.rb);
        return CDRect(e.centre.x - reach, e.centre.y - reach, e.centre.x + reach, e.centre.y + reach);
    }
    CDRect box(fig.p0.x, fig.p0.y, fig.p0.x, fig.p0.y);
    for (const CDPoint& p : {fig.p1, fig.p2, fig.p3})
        box = Union(box, CDRect(p.x, p.y, p.x, p.y));
    return box;
}

CDRect RingBox(const CRingArray& rings, int r)
{
    CDRect box = FigureBox(rings.GetFigure(r, 0));
    for (int f = 1; f < rings.GetRingFigureNumber(r); ++f)
        box = Union(box, FigureBox(rings.GetFigure(r, f)));
    return box;
}

bool BoxesMeet(const CDRect& a, const CDRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool BoxHolds(const CDRect& box, const CDPoint& p)
{
    return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

bool BoxHoldsBox(const CDRect& outer, const CDRect& inner)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// A flat side the crossing search went over, with its ring, the length of
// the ring before it, and whether a side it does not touch comes within the
// gap.
struct tagSIDE {
    CDPoint a;
    CDPoint b;
    double along;
    int nRing;
    bool bNear;
};

// The side's extent grown by the gap to the left and below: two sides
// within the gap of each other have such extents that meet.
tagCELLBOX GrownBox(const tagSIDE& side)
{
    return tagCELLBOX{std::min(side.a.x, side.b.x) - SUSPECT_GAP, std::min(side.a.y, side.b.y) - SUSPECT_GAP,
                      std::max(side.a.x, side.b.x), std::max(side.a.y, side.b.y)};
}

// How far apart along their ring, of the length given, two of its sides
// lie.
double ArcBetween(const tagSIDE& s, const tagSIDE& t, double ringLength)
{
    const double d = std::fabs(s.along - t.along);
    return std::min(d, ringLength - d) - std::max((s.b - s.a).GetLength(), (t.b - t.a).GetLength());
}

// What the search found: the rings of the group (places in the set) that
// may cross, touch or run along another ring or themselves, and where
// their figures come near: the boxes of runs of near sides, grown by the
// search's flattening, ring by ring.
struct tagSUSPECTS {
    std::vector<char> rings;
    std::vector<char> crossSelf;
    // The length of each ring's sides.
    std::vector<double> ringLength;
    std::vector<std::pair<int, CDRect>> nearBoxes;
    bool IsFine(int g, const tagFIGURE& fig) const
    {
        if (crossSelf[g])
            return true;
        const CDRect box = FigureBox(fig);
        auto it = std::lower_bound(nearBoxes.begin(), nearBoxes.end(), g,
                                   [](const std::pair<int, CDRect>& e, int ring) { return e.first < ring; });
        for (; it != nearBoxes.end() && it->first == g; ++it) {
            if (BoxesMeet(box, it->second))
                return true;
        }
        return false;
    }
};

// Of the rings that may cross and do not cross themselves, the sides that
// come within the gap of a side of their own ring away from them along it:
// a stroke narrower than the gap, which a coarse flattening could make
// cross itself.
void MarkNearOwnSides(std::vector<tagSIDE>& sides, const tagSUSPECTS& found)
{
    VX_THREAD_SCRATCH(own, std::vector<int>);
    VX_THREAD_SCRATCH(cells, tagBOXCELLS);
    own.clear();
    for (size_t k = 0; k < sides.size(); ++k) {
        if (found.rings[sides[k].nRing] && !found.crossSelf[sides[k].nRing])
            own.push_back(static_cast<int>(k));
    }
    const auto boxOf = [&](int i) { return GrownBox(sides[own[i]]); };
    ForMeetingBoxes(static_cast<int>(own.size()), boxOf, cells, [&](int i, int j) {
        tagSIDE& u = sides[own[i]];
        tagSIDE& v = sides[own[j]];
        if (u.nRing != v.nRing || (u.bNear && v.bNear) ||
            ArcBetween(u, v, found.ringLength[u.nRing]) <= 2 * SUSPECT_GAP)
            return;
        if (SidesNear(u.a, u.b, v.a, v.b, SUSPECT_GAP))
            u.bNear = v.bNear = true;
    });
}

// The rings the crossing search finds crossing themselves, and those with a
// side nearer than the gap to a side of another ring, with the figures
// those sides come from. Ellipses and arcs are searched as Beziers, which
// stand for the figure they come from.
void FindSuspects(const CRingArray& rings, const std::vector<int>& group, tagSUSPECTS& found)
{
    VX_THREAD_SCRATCH(normal, CFigureArray);
    VX_THREAD_SCRATCH(crossings, CRingInsectArray);
    VX_THREAD_SCRATCH(sides, std::vector<tagSIDE>);
    VX_THREAD_SCRATCH(cells, tagBOXCELLS);
    VX_THREAD_SCRATCH(ring, CFigureArray);
    sides.clear();
    found.rings.assign(group.size(), 0);
    found.crossSelf.assign(group.size(), 0);
    found.ringLength.assign(group.size(), 0);
    found.nearBoxes.clear();
    for (size_t g = 0; g < group.size(); ++g) {
        rings.GetRing(ring, group[g]);
        normal.RemoveAll();
        for (int i = 0; i < ring.GetSizes(); ++i) {
            const tagFIGURE fig = ring.GetAt(i);
            if (fig.nType == FIGURE_ELLIPSE || fig.nType == FIGURE_ARC)
                AppendEllipseAsBeziers(normal, fig);
            else
                normal.Add(fig);
        }
        crossingloops::GetOwnCrossings(crossings, normal);
        if (crossings.GetSize() > 0)
            found.rings[g] = found.crossSelf[g] = 1;
        double along = 0;
        for (const tagFIGURE& seg : crossingloops::GetSearchedSegments()) {
            sides.push_back({seg.p0, seg.p3, along, static_cast<int>(g), false});
            along += (seg.p3 - seg.p0).GetLength();
        }
        found.ringLength[g] = along;
    }
    ForMeetingBoxes(
        static_cast<int>(sides.size()), [](int i) { return GrownBox(sides[i]); }, cells, [](int i, int j) {
            tagSIDE& u = sides[i];
            tagSIDE& v = sides[j];
            if (u.nRing != v.nRing && !(u.bNear && v.bNear) && SidesNear(u.a, u.b, v.a, v.b, SUSPECT_GAP))
                u.bNear = v.bNear = true;
        });
    bool bAny = false;
    for (const tagSIDE& side : sides) {
        if (side.bNear)
            found.rings[side.nRing] = 1;
        bAny = bAny || side.bNear;
    }
    if (bAny)
        MarkNearOwnSides(sides, found);
    // Runs of near sides, each a box, in the rings' order.
    for (size_t i = 0; i < sides.size();) {
        if (!sides[i].bNear) {
            ++i;
            continue;
        }
        CDRect box(sides[i].a.x, sides[i].a.y, sides[i].a.x, sides[i].a.y);
        size_t j = i;
        for (; j < sides.size() && sides[j].bNear && sides[j].nRing == sides[i].nRing; ++j)
            box = Union(Union(box, CDRect(sides[j].a.x, sides[j].a.y, sides[j].a.x, sides[j].a.y)),
                        CDRect(sides[j].b.x, sides[j].b.y, sides[j].b.x, sides[j].b.y));
        found.nearBoxes.push_back(std::make_pair(sides[i].nRing, CDRect(box.left - SUSPECT_GAP, box.top - SUSPECT_GAP,
                                                                        box.right + SUSPECT_GAP,
                                                                        box.bottom + SUSPECT_GAP)));
        i = j;
    }
}

// Points of the set to whole grid steps about an origin, and back.
struct tagGRID {
    CDPoint origin;
    double step;
    tagSNAPPT To(const CDPoint& p) const
    {
        return {std::llround((p.x - origin.x) / step), std::llround((p.y - origin.y) / step)};
    }
    CDPoint From(const tagSNAPPT& g) const
    {
        return CDPoint(origin.x + static_cast<double>(g.x) * step, origin.y + static_cast<double>(g.y) * step);
    }
};

// A flattened side of a ring resolved on the grid: the ring (its place
// among those resolved), the trace of the figure it follows, its ends.
struct tagFLATSIDE {
    int nRing;
    tagSIDETRACE trace;
    CDPoint a;
    CDPoint b;
};

// A side of a boundary loop: where it starts, and the piece of input ring
// it lies on: ring (its place among those resolved), figure, from t0 to t1.
struct tagLOOPSIDE {
    CDPoint at;
    int nRing;
    int nFigure;
    double t0;
    double t1;
};

using tagLOOP = std::vector<tagLOOPSIDE>;

// The crossing of the lines a-b and c-d, or false where they run too
// nearly the same way for it to be told.
bool LinesCross(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, CDPoint& at)
{
    typedef long double Real;
    const Real rx = static_cast<Real>(b.x) - a.x, ry = static_cast<Real>(b.y) - a.y;
    const Real sx = static_cast<Real>(d.x) - c.x, sy = static_cast<Real>(d.y) - c.y;
    const Real den = rx * sy - ry * sx;
    if (den == 0)
        return false;
    const Real t = ((static_cast<Real>(c.x) - a.x) * sy - (static_cast<Real>(c.y) - a.y) * sx) / den;
    at = CDPoint(static_cast<double>(a.x + t * rx), static_cast<double>(a.y + t * ry));
    return true;
}

// The parameter of a Bezier between t0 and t1 whose point stands over the
// share f of the chord from a (the point at t0) to b (at t1). A Bezier's
// parameter does not run evenly along it (a stroke's side whose control
// points crowd to one end), so a share of the chord taken as the same share
// of the parameter can land far along the curve from the crossing it
// stands for; the piece of figure between such ends drifts off the loop's
// vertices and is drawn as a chord, off the curve by its sag. A flattened
// piece lies within the flattening tolerance of its chord, so the foot of
// its point runs one way along the chord as t does, and halving finds it.
double BezierParaOverChord(const tagFIGURE& fig, double t0, double t1, const CDPoint& a, const CDPoint& b, double f)
{
    const CDPoint d = b - a;
    const double len2 = d.x * d.x + d.y * d.y;
    if (len2 <= 0)
        return t0 + (t1 - t0) * f;
    CDPoint piece[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
    CDPoint spline[4];
    GetSplineCtrlPoints(spline, piece);
    const int halvings = 48;
    double lo = t0, hi = t1;
    for (int k = 0; k < halvings && lo != hi; ++k) {
        const double mid = (lo + hi) / 2;
        const CDPoint p = GetSplinePoint(spline, mid) - a;
        if ((p.x * d.x + p.y * d.y) / len2 < f)
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

// The loops the arrangement traces, each side with its piece of figure. A
// vertex stands for an end of a flattened side where a side starts or ends
// there, else for the crossing of the two sides that meet there, where
// that lies within a few grid steps of it; the grid point serves the rest.
class CLoopSink : public CSnapSink {
public:
    CLoopSink(const std::vector<tagFLATSIDE>& sides, const tagGRID& grid, const CRingArray& rings,
              const std::vector<int>& places, std::vector<tagLOOP>& loops)
        : m_Sides(sides), m_Grid(grid), m_Rings(rings), m_Places(places), m_Loops(loops)
    {
    }

    void Add(const tagSNAPPT* pPoints, const tagSNAPSIDE* pSides, int n) override
    {
        m_Loops.emplace_back();
        tagLOOP& loop = m_Loops.back();
        for (int i = 0; i < n; ++i) {
            const tagSNAPSIDE& side = pSides[i];
            const tagFLATSIDE& flat = m_Sides[side.nSource];
            loop.push_back({Vertex(pSides[(i + n - 1) % n], side, pPoints[i]), flat.nRing, flat.trace.nFigure,
                            TraceAt(flat, side.f0), TraceAt(flat, side.f1)});
        }
    }

private:
    // The figure's parameter at the share f of the flattened side. A line's
    // and a conic's parameter run evenly enough along a side's chord; a
    // Bezier's is found over the chord.
    double TraceAt(const tagFLATSIDE& flat, double f) const
    {
        const tagSIDETRACE& trace = flat.trace;
        if (f == 0 || f == 1)
            return f == 0 ? trace.t0 : trace.t1;
        const tagFIGURE fig = m_Rings.GetFigure(m_Places[flat.nRing], trace.nFigure);
        if (fig.nType != FIGURE_BEZIER)
            return trace.t0 + (trace.t1 - trace.t0) * f;
        return BezierParaOverChord(fig, trace.t0, trace.t1, flat.a, flat.b, f);
    }

    CDPoint Vertex(const tagSNAPSIDE& in, const tagSNAPSIDE& out, const tagSNAPPT& p) const
    {
        const tagFLATSIDE& a = m_Sides[in.nSource];
        const tagFLATSIDE& b = m_Sides[out.nSource];
        if (out.f0 == 0 || out.f0 == 1)
            return out.f0 == 0 ? b.a : b.b;
        if (in.f1 == 0 || in.f1 == 1)
            return in.f1 == 0 ? a.a : a.b;
        const CDPoint grid = m_Grid.From(p);
        CDPoint at;
        if (in.nSource != out.nSource && LinesCross(a.a, a.b, b.a, b.b, at) &&
            (at - grid).GetLength() <= CROSSING_STEPS * m_Grid.step)
            return at;
        return grid;
    }

    const std::vector<tagFLATSIDE>& m_Sides;
    const tagGRID& m_Grid;
    const CRingArray& m_Rings;
    const std::vector<int>& m_Places;
    std::vector<tagLOOP>& m_Loops;
};

// The loop's sides joined into figures: a run of sides on one figure,
// continuing each other, becomes that figure's piece between the run's
// ends; its ends are moved onto the loop's vertices.
class CLoopFigures {
public:
    CLoopFigures(const CRingArray& rings, const std::vector<int>& places) : m_Rings(rings), m_Places(places) {}

    void Make(CFigureArray& out, const tagLOOP& loop)
    {
        out.RemoveAll();
        const size_t n = loop.size();
        size_t start = 0;
        for (size_t i = 0; i < n; ++i) {
            if (!Continues(loop[(i + n - 1) % n], loop[i])) {
                start = i;
                break;
            }
        }
        for (size_t k = 0; k < n;) {
            const tagLOOPSIDE& first = loop[(start + k) % n];
            size_t m = k + 1;
            double t1 = first.t1;
            while (m < n && Continues(loop[(start + m - 1) % n], loop[(start + m) % n]))
                t1 = loop[(start + m++) % n].t1;
            // A piece too short to tell its ends apart is not added: the
            // next starts where the last one ended, so the ring stays joined.
            const CDPoint from = out.GetSizes() > 0 ? out.GetAt(out.GetSizes() - 1).p3 : first.at;
            AddPiece(out, first, t1, from, loop[(start + m) % n].at);
            k = m;
        }
        CloseRing(out);
    }

private:
    // Where short pieces at the end were not added, the first figure starts
    // where the last ends.
    static void CloseRing(CFigureArray& out)
    {
        const int n = out.GetSizes();
        if (n < 2)
            return;
        tagFIGURE first = out.GetAt(0);
        const CDPoint end = out.GetAt(n - 1).p3;
        if (first.p0.x == end.x && first.p0.y == end.y)
            return;
        if (first.nType == FIGURE_BEZIER)
            first.p1 = first.p1 + (end - first.p0);
        first.p0 = end;
        out.SetAt(first, 0);
    }

    static bool Continues(const tagLOOPSIDE& a, const tagLOOPSIDE& b)
    {
        return a.nRing == b.nRing && a.nFigure == b.nFigure && a.t1 == b.t0 && (a.t1 - a.t0 > 0) == (b.t1 - b.t0 > 0);
    }

    void AddPiece(CFigureArray& out, const tagLOOPSIDE& side, double t1, const CDPoint& a, const CDPoint& b)
    {
        const tagFIGURE whole = m_Rings.GetFigure(m_Places[side.nRing], side.nFigure);
        if (whole.nType == FIGURE_LINE) {
            if (a != b)
                out.Add(MakeLineFigure(a, b));
            return;
        }
        tagFIGURE piece = whole;
        if (whole.nType == FIGURE_ELLIPSE && std::fabs(t1 - side.t0) == 1.0) {
            if (side.t0 > t1)
                ReverseFig(piece);
        } else if (GetPartFig(piece, side.t0, t1) == 0) {
            if (a != b)
                out.Add(MakeLineFigure(a, b));
            return;
        }
        if ((piece.p0 - a).GetLength() > PIECE_DRIFT || (piece.p3 - b).GetLength() > PIECE_DRIFT) {
            if (a != b)
                out.Add(MakeLineFigure(a, b));
            return;
        }
        if (piece.nType == FIGURE_BEZIER) {
            piece.p1 = piece.p1 + (a - piece.p0);
            piece.p2 = piece.p2 + (b - piece.p3);
        }
        piece.p0 = a;
        piece.p3 = b;
        out.Add(piece);
    }

    const CRingArray& m_Rings;
    const std::vector<int>& m_Places;
};

// The loop's area on its vertices (positive where it runs
// counter-clockwise), and its length.
void LoopMeasures(const tagLOOP& loop, double& area, double& length)
{
    area = 0;
    length = 0;
    const CDPoint o = loop[0].at;
    for (size_t i = 0; i < loop.size(); ++i) {
        const CDPoint a = loop[i].at - o, b = loop[(i + 1) % loop.size()].at - o;
        area += a.x * b.y - b.x * a.y;
        length += (b - a).GetLength();
    }
    area /= 2;
}

// A loop no wider and no higher than the precision is left out, whichever
// side the region lies: the region changes within the precision, and no
// path could follow the loop. So is a sliver, hole or material, narrower on
// average (twice its area over its length) than the width the set is read
// by: no point of it lies far enough from the input's outline for the
// judge of region results to read its side, and sides that near are one
// stretch to the set rule (a crack between the turns of a ring wrapped
// twice, a hair where two rings cross at a glancing angle).
bool IsLeftOut(const tagLOOP& loop, double dPrecision)
{
    double area = 0, length = 0;
    LoopMeasures(loop, area, length);
    if (2 * std::fabs(area) < SET_FILL_WIDTH * length)
        return true;
    CDRect box(loop[0].at.x, loop[0].at.y, loop[0].at.x, loop[0].at.y);
    for (const tagLOOPSIDE& s : loop)
        box = CDRect(std::min(box.left, s.at.x), std::min(box.top, s.at.y), std::max(box.right, s.at.x),
                     std::max(box.bottom, s.at.y));
    return box.Width() <= dPrecision && box.Height() <= dPrecision;
}

void AddRingOf(CRingArray& out, const CRingArray& rings, int r)
{
    CFigureArray figures;
    rings.GetRing(figures, r);
    out.AddNewRing(figures);
    out.SetRingAttr(out.GetRingNumbers() - 1, rings.GetRingAttr(r));
}

// The winding number of a flattened ring round a point.
int PolygonWinding(const std::vector<CDPoint>& poly, const CDPoint& p)
{
    int winding = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        const CDPoint& a = poly[i];
        const CDPoint& b = poly[(i + 1) % n];
        if ((a.y <= p.y) == (b.y <= p.y))
            continue;
        const double side = Orient(a, b, p);
        if (b.y > a.y && side > 0)
            ++winding;
        else if (b.y <= a.y && side < 0)
            --winding;
    }
    return winding;
}

// The fill of the group's rings by their weights at points farther than
// the gap from every ring that counts there: the rings resolved on the
// grid as they were flattened for it, the others flattened when first
// asked.
class CGroupFill {
public:
    CGroupFill(const CRingArray& rings, const std::vector<int>& group, const std::vector<int>& weights)
        : m_Rings(rings), m_Group(group), m_Weights(weights), m_Boxes(group.size()), m_Flat(group.size()),
          m_bFlat(group.size(), 0)
    {
        for (size_t g = 0; g < group.size(); ++g)
            m_Boxes[g] = RingBox(rings, group[g]);
    }

    void SetFlat(size_t g, const std::vector<CDPoint>& points)
    {
        m_Flat[g] = points;
        m_bFlat[g] = 1;
    }

    const CDRect& Box(size_t g) const { return m_Boxes[g]; }

    // The sum of the weights of the rings, but nSkip and those keep(g)
    // refuses, whose own fill holds the point.
    template <class KEEP>
    int At(const CDPoint& p, size_t nSkip, KEEP keep)
    {
        int sum = 0;
        for (size_t g = 0; g < m_Group.size(); ++g) {
            if (g == nSkip || m_Weights[g] == 0 || !BoxHolds(m_Boxes[g], p) || !keep(g))
                continue;
            if (!m_bFlat[g]) {
                VX_THREAD_SCRATCH(flat, tagFLATRING);
                FlattenRing(flat, m_Rings, m_Group[g], [](int) { return COARSE_FLAT_TOL; });
                SetFlat(g, flat.points);
            }
            if (PolygonWinding(m_Flat[g], p) != 0)
                sum += m_Weights[g];
        }
        return sum;
    }

private:
    const CRingArray& m_Rings;
    const std::vector<int>& m_Group;
    const std::vector<int>& m_Weights;
    std::vector<CDRect> m_Boxes;
    std::vector<std::vector<CDPoint>> m_Flat;
    std::vector<char> m_bFlat;
};

// Whether the one judge of region results, set up with the input read by
// the set rule, finds the region made the fill of the input.
bool KeepsFill(const CRingArray& made, CResultJudge& judge)
{
    const tagJUDGEMENT j = judge.Judge(0, made, 0);
    if (j.IsRight())
        return true;
    char figures[200];
    std::snprintf(figures, sizeof figures,
                  "the region made simple disagrees with the fill at %d of %d points, one at (%.4f, %.4f)", j.nWrong,
                  j.nJudged, j.firstWrong.x, j.firstWrong.y);
    ReportBoundsBreach("region made simple", figures);
    return false;
}

// The region made the robust way, on the input flattened well within the
// width the judge reads it by; false where that fails too, or disagrees
// with the fill as well.
bool MakeRobustly(const CRingArray& input, CResultJudge& judge, CRingArray& out)
{
    const tagSNAPINPUT a = {&input, 0, SNAP_SIGNED_FILLS, judge.SetWeights().data()};
    return SnapOverlay(SNAP_REGION, a, nullptr, SET_FILL_WIDTH / 4, out) >= 0 && KeepsFill(out, judge);
}

// The rings of one attribute made simple. The rings that may cross go on
// the grid, and where any of them turns out tangled there, the group's
// region is worked out: the loops round it made of the tangled rings'
// pieces, and every ring that crosses nothing kept where it bounds the
// region and dropped where it does not. Fills keep (whether each ring of
// the group stays) and out (the new loops); returns how many rings were
// resolved or dropped, 0 when the group stays as it is.
int SimplifyGroup(const CRingArray& rings, const std::vector<int>& group, double dPrecision, std::vector<char>& keep,
                  CRingArray& out)
{
    VX_THREAD_SCRATCH(suspects, tagSUSPECTS);
    tagSUSPECTS& found = suspects;
    FindSuspects(rings, group, found);
    const std::vector<char>& suspect = found.rings;
    std::vector<int> places;
    for (size_t g = 0; g < group.size(); ++g) {
        if (suspect[g])
            places.push_back(static_cast<int>(g));
    }
    if (places.empty())
        return 0;

    VX_THREAD_SCRATCH(flat, tagFLATRING);
    VX_THREAD_SCRATCH(sides, std::vector<tagFLATSIDE>);
    VX_THREAD_SCRATCH(fine, std::vector<std::vector<CDPoint>>);
    sides.clear();
    fine.resize(places.size());
    CDRect extent(0, 0, -1, -1);
    for (size_t i = 0; i < places.size(); ++i) {
        const int g = places[i];
        const int place = group[g];
        FlattenRing(flat, rings, place, [&](int f) {
            return found.IsFine(g, rings.GetFigure(place, f)) ? FINE_FLAT_TOL : COARSE_FLAT_TOL;
        });
        fine[i] = flat.points;
        const size_t n = flat.points.size();
        for (size_t k = 0; k < n; ++k) {
            const CDPoint& p = flat.points[k];
            sides.push_back({static_cast<int>(i), flat.traces[k], p, flat.points[(k + 1) % n]});
            extent = extent.right < extent.left ? CDRect(p.x, p.y, p.x, p.y)
                                                : CDRect(std::min(extent.left, p.x), std::min(extent.top, p.y),
                                                         std::max(extent.right, p.x), std::max(extent.bottom, p.y));
        }
    }
    const double size = std::max(extent.Width(), extent.Height());
    const tagGRID grid = {CDPoint((extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2),
                          std::max(GRID_STEP, size * GRID_SHARE)};
    CSnapArrangement arrangement;
    for (size_t k = 0; k < sides.size(); ++k)
        arrangement.AddSegment(grid.To(sides[k].a), grid.To(sides[k].b), SNAP_SET_A, 1, sides[k].nRing,
                               static_cast<int>(k));
    arrangement.Node(true, true);
    int nTangled = 0;
    for (size_t i = 0; i < places.size(); ++i)
        nTangled += arrangement.IsTangled(static_cast<int>(i));
    if (nTangled == 0)
        return 0;

    // The part: the rings resolved and those that may hold them or lie in
    // them, whose boxes hold the box of one of them or lie in it; the rings
    // farther off stay as they are.
    std::vector<int> partOf;
    std::vector<CDRect> boxes(group.size());
    for (size_t g = 0; g < group.size(); ++g)
        boxes[g] = RingBox(rings, group[g]);
    for (size_t g = 0; g < group.size(); ++g) {
        bool bNear = suspect[g] != 0;
        for (size_t i = 0; i < places.size() && !bNear; ++i)
            bNear = BoxHoldsBox(boxes[g], boxes[places[i]]) || BoxHoldsBox(boxes[places[i]], boxes[g]);
        if (bNear)
            partOf.push_back(static_cast<int>(g));
    }
    CRingArray part;
    std::vector<int> partRings;
    for (int g : partOf) {
        AddRingOf(part, rings, group[g]);
        partRings.push_back(group[g]);
    }
    // The judge's reading of the part by the set rule gives the weights too.
    CScratchLease<CResultJudge> judge;
    judge->SetRegion(part, 0, JUDGE_SET_RULE, SET_FILL_WIDTH);
    const std::vector<int>& weights = judge->SetWeights();
    CGroupFill fill(rings, partRings, weights);
    std::vector<char> partSuspect(partOf.size(), 0);
    for (size_t k = 0, i = 0; k < partOf.size(); ++k) {
        if (!suspect[partOf[k]])
            continue;
        partSuspect[k] = 1;
        arrangement.SetWeight(static_cast<int>(i), weights[k]);
        fill.SetFlat(k, fine[i++]);
    }
    const SNAPFILL fills[2] = {SNAP_SIGNED_FILLS, SNAP_EVEN_ODD};
    arrangement.Wind(fills);
    const auto apart = [&partSuspect](size_t k) { return !partSuspect[k]; };
    arrangement.AddComponentWindings(SNAP_SET_A, [&](const tagSNAPPT& p) {
        return fill.At(grid.From(p), partOf.size(), apart);
    });
    const bool rule[4] = {false, true, false, true};
    std::vector<int> resolvedRings;
    for (int g : places)
        resolvedRings.push_back(group[g]);
    std::vector<tagLOOP> loops;
    CLoopSink sink(sides, grid, rings, resolvedRings, loops);
    arrangement.TraceRegion(rule, fills, sink);

    // A loop of a ring that crosses nothing is that ring, which stays as
    // it is; a ring none of whose loops bounds the region goes, and so does
    // a ring of the part apart from those resolved that bounds nothing.
    int nChanged = nTangled;
    std::vector<char> bounds(places.size(), 0);
    std::vector<char> resolved(loops.size(), 0);
    for (size_t l = 0; l < loops.size(); ++l) {
        const int ring = loops[l].front().nRing;
        bool bOwn = !arrangement.IsTangled(ring);
        for (size_t k = 1; k < loops[l].size() && bOwn; ++k)
            bOwn = loops[l][k].nRing == ring;
        if (bOwn)
            bounds[ring] = 1;
        resolved[l] = !bOwn;
    }
    for (size_t i = 0; i < places.size(); ++i) {
        keep[places[i]] = bounds[i];
        nChanged += !arrangement.IsTangled(static_cast<int>(i)) && !bounds[i];
    }
    const auto all = [](size_t) { return true; };
    for (size_t k = 0; k < partOf.size(); ++k) {
        if (partSuspect[k])
            continue;
        const int other = fill.At(rings.GetFigure(partRings[k], 0).p0, k, all);
        keep[partOf[k]] = (other == 0) != (other + weights[k] == 0);
        nChanged += !keep[partOf[k]];
    }

    // The loops are checked with the rings of the part they bound among,
    // against the part; those left out go afterwards.
    CLoopFigures figuresOf(rings, resolvedRings);
    CFigureArray figures;
    CRingArray made;
    std::vector<char> leftOut;
    for (size_t l = 0; l < loops.size(); ++l) {
        if (!resolved[l])
            continue;
        figuresOf.Make(figures, loops[l]);
        if (figures.GetSizes() == 0)
            continue;
        made.AddNewRing(figures);
        leftOut.push_back(IsLeftOut(loops[l], dPrecision));
    }
    for (int g : partOf) {
        if (keep[g])
            AddRingOf(made, rings, group[g]);
    }
    if (!KeepsFill(made, *judge)) {
        CRingArray robust;
        if (MakeRobustly(part, *judge, robust)) {
            made.RemoveAll();
            made.Add(robust);
            leftOut.assign(made.GetRingNumbers(), 0);
            for (int g : partOf)
                keep[g] = 0;
        }
    }
    const int nAttr = rings.GetRingAttr(group.front());
    for (int r = 0; r < static_cast<int>(leftOut.size()); ++r) {
        if (leftOut[r])
            continue;
        made.GetRing(figures, r);
        out.AddNewRing(figures);
        out.SetRingAttr(out.GetRingNumbers() - 1, nAttr);
    }
    return nChanged;
}

} // namespace simpleregion

int MakeRegionSimple(CRingArray& rings, double dPrecision)
{
    using namespace simpleregion;
    const int n = rings.GetRingNumbers();
    std::vector<std::vector<int>> groups;
    std::vector<int> attrs;
    for (int r = 0; r < n; ++r) {
        if (!IsClosedRing(rings, r))
            continue;
        const int attr = rings.GetRingAttr(r);
        const size_t g = std::find(attrs.begin(), attrs.end(), attr) - attrs.begin();
        if (g == attrs.size()) {
            attrs.push_back(attr);
            groups.emplace_back();
        }
        groups[g].push_back(r);
    }
    std::vector<char> keep(n, 1);
    CRingArray loops;
    int nChanged = 0;
    for (const std::vector<int>& group : groups) {
        std::vector<char> kept(group.size(), 1);
        const int changed = SimplifyGroup(rings, group, dPrecision, kept, loops);
        if (changed == 0)
            continue;
        nChanged += changed;
        for (size_t g = 0; g < group.size(); ++g)
            keep[group[g]] = kept[g];
    }
    if (nChanged == 0)
        return 0;
    CRingArray result;
    for (int r = 0; r < n; ++r) {
        if (keep[r])
            AddRingOf(result, rings, r);
    }
    result.Add(loops);
    rings.RemoveAll();
    rings.Add(result);
    return nChanged;
}
