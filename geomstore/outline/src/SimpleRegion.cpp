// The region of a ring set as simple rings: the rings that cross or run
// along each other or themselves resolved into the loops that bound what
// the set fills, on the pieces of the input figures.
#include <geomstore/SimpleRegion.h>

#include "LargeLoops.h"
#include "RegionOverlay.h"
#include "../../shapes/src/SnapOverlay.h"

#include <geomstore/FigureBuild.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/ResultBounds.h>
#include <geomstore/ResultJudge.h>

#include <classlib/ThreadScratch.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace simpleregion {

using regionoverlay::tagGRIDPOINT;
using regionoverlay::tagLOOPSIDE;
using regionoverlay::tagSIDETRACE;

// Rings whose flattened sides come nearer each other than this (the
// crossing search flattens within 0.01 mm) may cross, touch or run along
// each other, and are resolved on the grid; rings farther from every other
// cannot, whatever the flattening below does.
const double SUSPECT_GAP = 0.05;
// The rings that may cross are flattened this finely, so that their
// crossings and shared sides are found where the figures have them; the
// rings about them only to tell the winding round them.
const double FINE_FLAT_TOL = 2e-4;
const double COARSE_FLAT_TOL = 0.005;
// The grid step, at least this share of the set's extent.
const double GRID_STEP = 1e-9;
const double GRID_SHARE = 1e-13;
// A loop's piece of figure whose ends the grid moved farther than this from
// the figure is drawn as a line between them.
const double PIECE_DRIFT = 1e-3;
// A loop of material narrower than this on average bounds nothing to cut.
const double HAIR_WIDTH = 1e-5;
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

void FlattenRing(tagFLATRING& ring, const CRingArray& rings, int r, double tol)
{
    ring.points.clear();
    ring.traces.clear();
    for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
        const tagFIGURE fig = rings.GetFigure(r, f);
        if (fig.nType == FIGURE_BEZIER) {
            const CDPoint c[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
            FlattenBezier(ring, c, f, 0.0, 1.0, tol, 0);
        } else if (fig.nType == FIGURE_ELLIPSE || fig.nType == FIGURE_ARC) {
            FlattenConic(ring, fig, f, tol);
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

CDRect RingBox(const CRingArray& rings, int r)
{
    CFigureArray figures;
    rings.GetRing(figures, r);
    CDRect box = figures.GetOutRect();
    box.NormalizeRect();
    return box;
}

bool BoxesMeet(const CDRect& a, const CDRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// A flat side the crossing search went over, with its ring.
struct tagSIDE {
    CDPoint a;
    CDPoint b;
    int nRing;
    double left;
    double right;
};

// The rings of the group (places in the set) that may cross, touch or run
// along another ring or themselves: those the crossing search finds
// crossing themselves, and those with a side nearer than the gap to a side
// of another ring.
std::vector<char> FindSuspects(const CRingArray& rings, const std::vector<int>& group)
{
    VX_THREAD_SCRATCH(normal, CFigureArray);
    VX_THREAD_SCRATCH(crossings, CRingInsectArray);
    VX_THREAD_SCRATCH(sides, std::vector<tagSIDE>);
    sides.clear();
    std::vector<char> suspect(group.size(), 0);
    CFigureArray ring;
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
            suspect[g] = 1;
        for (const tagFIGURE& seg : crossingloops::GetSearchedSegments())
            sides.push_back({seg.p0, seg.p3, static_cast<int>(g), std::min(seg.p0.x, seg.p3.x) - SUSPECT_GAP,
                             std::max(seg.p0.x, seg.p3.x)});
    }
    std::sort(sides.begin(), sides.end(), [](const tagSIDE& s, const tagSIDE& t) { return s.left < t.left; });
    for (size_t i = 0; i < sides.size(); ++i) {
        const tagSIDE& s = sides[i];
        const double bottom = std::min(s.a.y, s.b.y) - SUSPECT_GAP, top = std::max(s.a.y, s.b.y) + SUSPECT_GAP;
        for (size_t j = i + 1; j < sides.size() && sides[j].left <= s.right; ++j) {
            const tagSIDE& t = sides[j];
            if (t.nRing == s.nRing || (suspect[s.nRing] && suspect[t.nRing]))
                continue;
            if (std::max(t.a.y, t.b.y) < bottom || std::min(t.a.y, t.b.y) > top)
                continue;
            if (SidesDistance(s.a, s.b, t.a, t.b) <= SUSPECT_GAP)
                suspect[s.nRing] = suspect[t.nRing] = 1;
        }
    }
    return suspect;
}

// Points of the set to whole grid steps about an origin, and back.
struct tagGRID {
    CDPoint origin;
    double step;
    tagGRIDPOINT To(const CDPoint& p) const
    {
        return {std::llround((p.x - origin.x) / step), std::llround((p.y - origin.y) / step)};
    }
    CDPoint From(const tagGRIDPOINT& g) const
    {
        return CDPoint(origin.x + static_cast<double>(g.x) * step, origin.y + static_cast<double>(g.y) * step);
    }
};

// The loop's sides joined into figures: a run of sides on one figure,
// continuing each other, becomes that figure's piece between the run's
// ends; its ends are moved onto the loop's vertices.
class CLoopFigures {
public:
    CLoopFigures(const CRingArray& rings, const std::vector<int>& places, const tagGRID& grid)
        : m_Rings(rings), m_Places(places), m_Grid(grid)
    {
    }

    void Make(CFigureArray& out, const std::vector<tagLOOPSIDE>& loop)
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
            AddPiece(out, first, t1, first.at, loop[(start + m) % n].at);
            k = m;
        }
    }

private:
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
    const tagGRID& m_Grid;
};

// The loop's area on its vertices (positive where it runs
// counter-clockwise), and its length.
void LoopMeasures(const std::vector<tagLOOPSIDE>& loop, double& area, double& length)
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

// A loop of material no wider and no higher than the precision is left
// out: the region changes within the precision, and no path could follow
// it; so is a hair of material (no wider on average, twice its area over
// its length, than the grid can tell), which bounds nothing to cut. A hole,
// however small or narrow, stays: the paths keep to it.
bool IsLeftOut(const std::vector<tagLOOPSIDE>& loop, double dPrecision)
{
    double area = 0, length = 0;
    LoopMeasures(loop, area, length);
    if (area <= 0)
        return false;
    if (2 * area < HAIR_WIDTH * length)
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

// Whether the one judge of region results finds the region made the fill
// of the input, its rings weighed by the set rule.
bool KeepsFill(const CRingArray& made, const CRingArray& input)
{
    CScratchLease<CResultJudge> judge;
    judge->SetRegion(input, 0, JUDGE_SET_RULE, SET_FILL_WIDTH);
    const tagJUDGEMENT j = judge->Judge(0, made, 0);
    if (j.IsRight())
        return true;
    char figures[200];
    std::snprintf(figures, sizeof figures,
                  "the region made simple disagrees with the fill at %d of %d points, one at (%.4f, %.4f)", j.nWrong,
                  j.nJudged, j.firstWrong.x, j.firstWrong.y);
    ReportBoundsBreach("region made simple", figures);
    return false;
}

// The region made the robust way, on the input flattened; false where that
// fails too, or disagrees with the fill as well.
bool MakeRobustly(const CRingArray& input, const std::vector<int>& weights, double dPrecision, CRingArray& out)
{
    const tagSNAPINPUT a = {&input, 0, SNAP_NONZERO, weights.data()};
    return SnapOverlay(SNAP_REGION, a, nullptr, dPrecision, out) >= 0 && KeepsFill(out, input);
}

// The rings of one attribute made simple. The rings that may cross, with
// the rings whose boxes meet theirs (which may hold them or lie in them),
// go on the grid; every other ring lies apart from them and stays. Fills
// keep (the places of the rings that stay) and out (the new loops);
// returns how many rings were resolved or dropped, 0 when the group stays
// as it is.
int SimplifyGroup(const CRingArray& rings, const std::vector<int>& group, double dPrecision, std::vector<char>& keep,
                  CRingArray& out)
{
    const std::vector<char> suspect = FindSuspects(rings, group);
    std::vector<CDRect> boxes(group.size());
    std::vector<CDRect> suspectBoxes;
    for (size_t g = 0; g < group.size(); ++g) {
        boxes[g] = RingBox(rings, group[g]);
        if (suspect[g])
            suspectBoxes.push_back(boxes[g]);
    }
    if (suspectBoxes.empty())
        return 0;
    std::vector<int> places;
    std::vector<int> groupIndex;
    CDRect extent;
    for (size_t g = 0; g < group.size(); ++g) {
        bool bNear = suspect[g] != 0;
        for (size_t s = 0; s < suspectBoxes.size() && !bNear; ++s)
            bNear = BoxesMeet(boxes[g], suspectBoxes[s]);
        if (!bNear)
            continue;
        extent = places.empty() ? boxes[g] : CDRect(std::min(extent.left, boxes[g].left),
                                                    std::min(extent.top, boxes[g].top),
                                                    std::max(extent.right, boxes[g].right),
                                                    std::max(extent.bottom, boxes[g].bottom));
        places.push_back(group[g]);
        groupIndex.push_back(static_cast<int>(g));
    }
    const double size = std::max(extent.Width(), extent.Height());
    const tagGRID grid = {CDPoint((extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2),
                          std::max(GRID_STEP, size * GRID_SHARE)};

    VX_THREAD_SCRATCH(overlay, regionoverlay::CRegionOverlay);
    VX_THREAD_SCRATCH(flat, tagFLATRING);
    VX_THREAD_SCRATCH(gridPoints, std::vector<tagGRIDPOINT>);
    overlay.Clear();
    for (size_t i = 0; i < places.size(); ++i) {
        FlattenRing(flat, rings, places[i], suspect[groupIndex[i]] ? FINE_FLAT_TOL : COARSE_FLAT_TOL);
        gridPoints.clear();
        for (const CDPoint& p : flat.points)
            gridPoints.push_back(grid.To(p));
        overlay.AddRing(gridPoints, flat.points, flat.traces);
    }
    overlay.Node();
    const int n = overlay.GetRingCount();
    int nTangled = 0;
    for (int r = 0; r < n; ++r)
        nTangled += overlay.IsTangled(r);
    if (nTangled == 0)
        return 0;
    CRingArray part;
    for (int place : places)
        AddRingOf(part, rings, place);
    std::vector<int> weights;
    GetSetFillWeights(part, 0, SET_FILL_WIDTH, weights);
    overlay.Classify(weights);
    std::vector<std::vector<tagLOOPSIDE>> loops;
    const bool bClosed = overlay.TraceLoops(loops);

    int nChanged = nTangled;
    for (int r = 0; r < n; ++r) {
        const bool bStays = !overlay.IsTangled(r) && overlay.IsBoundaryRing(r);
        keep[groupIndex[r]] = bStays;
        nChanged += !bStays && !overlay.IsTangled(r);
    }
    // The loops are checked as made; those left out go afterwards.
    CLoopFigures maker(rings, places, grid);
    CFigureArray figures;
    CRingArray made;
    std::vector<char> leftOut;
    for (const std::vector<tagLOOPSIDE>& loop : loops) {
        if (loop.size() < 2)
            continue;
        maker.Make(figures, loop);
        if (figures.GetSizes() == 0)
            continue;
        made.AddNewRing(figures);
        leftOut.push_back(IsLeftOut(loop, dPrecision));
    }
    for (int r = 0; r < n; ++r) {
        if (keep[groupIndex[r]])
            AddRingOf(made, rings, places[r]);
    }
    if (!bClosed || !KeepsFill(made, part)) {
        CRingArray robust;
        if (MakeRobustly(part, weights, dPrecision, robust)) {
            made.RemoveAll();
            made.Add(robust);
            leftOut.assign(made.GetRingNumbers(), 0);
            for (int r = 0; r < n; ++r)
                keep[groupIndex[r]] = 0;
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
