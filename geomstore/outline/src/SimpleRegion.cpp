// Rings that cross themselves resolved into the loops that bound what they
// cover, and rings that cross each other merged.
#include <geomstore/SimpleRegion.h>

#include "LargeLoops.h"
#include "../../shapes/src/RegionLocator.h"

#include <geomstore/FigureBuild.h>
#include <geomstore/LinePointArray.h>
#include <geomstore/TextOverlap.h>

#include <classlib/ThreadScratch.h>
#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace simpleregion {

// The loops are flattened this finely to tell which side of each the winding
// covers: a crack between two loops of a brush stroke is a few thousandths
// of a millimetre wide.
const double LOOP_FLAT_TOL = 1e-4;
// How far beside a loop's side the winding is asked, and how much farther
// every other loop must keep from that point.
const double PROBE_OFFSET = 1e-6;
const double PROBE_CLEARANCE = 8 * PROBE_OFFSET;
// Rings whose sides cross overlap where each reaches farther than this into
// the other, flattened this finely.
const double OVERLAP_WIDTH = 4e-4;
const double OVERLAP_FLAT_TOL = 1e-4;
// A vertex nearer than this to another ring's side lies on it.
const double TOUCH_TOL = 1e-9;

using Polygon = std::vector<CDPoint>;

double SignedArea(const Polygon& poly)
{
    double twice = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i)
        twice += poly[i].x * poly[(i + 1) % n].y - poly[(i + 1) % n].x * poly[i].y;
    return twice / 2;
}

double Perimeter(const Polygon& poly)
{
    double length = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i)
        length += (poly[(i + 1) % n] - poly[i]).GetLength();
    return length;
}

// The closed polyline of the figures, its last point (the first again) dropped.
void Flatten(Polygon& out, CFigureArray& figures, double tolerance)
{
    CArray<CDPoint, CDPoint> points;
    GetLinePointArray(points, figures, tolerance, 0);
    out.assign(points.GetData(), points.GetData() + points.GetSize());
    while (out.size() > 1 && out.back() == out.front())
        out.pop_back();
}

bool ContainsPoint(const Polygon& poly, const CDPoint& p)
{
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const CDPoint& a = poly[i];
        const CDPoint& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

double SegmentDistance(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    const CDPoint d = b - a;
    const double len2 = d.x * d.x + d.y * d.y;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0, 1.0) : 0.0;
    return (p - (a + d * t)).GetLength();
}

double PolygonDistance(const Polygon& poly, const CDPoint& p)
{
    double nearest = 1e300;
    for (size_t i = 0, n = poly.size(); i < n; ++i)
        nearest = std::min(nearest, SegmentDistance(p, poly[i], poly[(i + 1) % n]));
    return nearest;
}

struct tagLOOP {
    Polygon poly;
    double dArea = 0;
    CDRect box;
};

// A point just outside the loop beside one of its sides, and one just
// inside, where no other loop comes near; false when every side has another
// loop beside it.
bool ProbeBeside(CDPoint& outside, CDPoint& inside, const std::vector<tagLOOP>& loops, size_t k)
{
    const Polygon& poly = loops[k].poly;
    std::vector<size_t> sides(poly.size());
    for (size_t i = 0; i < sides.size(); ++i)
        sides[i] = i;
    const auto length = [&](size_t i) { return (poly[(i + 1) % poly.size()] - poly[i]).GetLength(); };
    std::sort(sides.begin(), sides.end(), [&](size_t a, size_t b) { return length(a) > length(b); });
    for (size_t i : sides) {
        const double len = length(i);
        if (len < 4 * PROBE_CLEARANCE)
            break;
        const CDPoint a = poly[i];
        const CDPoint d = poly[(i + 1) % poly.size()] - a;
        // The loop lies left of a side of a loop that runs counter-clockwise.
        const double outward = loops[k].dArea > 0 ? -1 : 1;
        const CDPoint mid = a + d * 0.5;
        const CDPoint step = CDPoint(-d.y, d.x) * (outward * PROBE_OFFSET / len);
        bool clear = true;
        for (size_t m = 0; m < loops.size() && clear; ++m)
            clear = m == k || PolygonDistance(loops[m].poly, mid) > PROBE_CLEARANCE;
        if (clear) {
            outside = mid + step;
            inside = mid - step;
            return true;
        }
    }
    return false;
}

// What the region does beside a loop of a ring that crosses itself.
enum {
    LOOP_INSIDE_SAME = 0,    // the region lies on both sides or neither: no boundary
    LOOP_HOLDS_REGION = 1,   // the region lies inside the loop
    LOOP_HOLDS_HOLE = 2      // the region lies round the loop, not inside it
};

// A loop whose sides run along each other all the way round.
bool IsOfNoWidth(const tagLOOP& loop)
{
    return 2 * std::fabs(loop.dArea) / std::max(Perimeter(loop.poly), GEO_EPS) < GEO_EPS;
}

// The winding of the set just inside and just outside a loop: the ring's own
// (the sum of the senses of its loops round the point, turned by sense), and
// 1 where the other rings hold the point (even-odd, as rings that cross
// nothing nest: each counts the way its depth says).
struct tagLOOPSIDES {
    bool bProbed = false;
    int nIn = 0;
    int nOut = 0;
};

tagLOOPSIDES SidesOf(const std::vector<tagLOOP>& loops, size_t k, const CRingArray& others, int sense)
{
    tagLOOPSIDES sides;
    CDPoint outside, inside;
    if (!ProbeBeside(outside, inside, loops, k))
        return sides;
    int windingOut = 0;
    for (size_t m = 0; m < loops.size(); ++m) {
        if (m != k && ContainsPoint(loops[m].poly, outside))
            windingOut += loops[m].dArea > 0 ? 1 : -1;
    }
    const int windingIn = windingOut + (loops[k].dArea > 0 ? 1 : -1);
    const int held = others.GetRingNumbers() > 0 && others.IsPointInIt(inside) == 1 ? 1 : 0;
    sides.bProbed = true;
    sides.nIn = sense * windingIn + held;
    sides.nOut = sense * windingOut + held;
    return sides;
}

// The ring's sense: its largest loop bounds material where the other rings
// hold none, a hole where they hold some.
int RingSense(const std::vector<tagLOOP>& loops, const CRingArray& others)
{
    size_t largest = 0;
    for (size_t m = 1; m < loops.size(); ++m) {
        if (std::fabs(loops[m].dArea) > std::fabs(loops[largest].dArea))
            largest = m;
    }
    const tagLOOPSIDES sides = SidesOf(loops, largest, others, 1);
    if (!sides.bProbed || sides.nIn == sides.nOut)
        return 1;
    const bool bHole = sides.nOut != 0;
    return (sides.nIn > sides.nOut) != bHole ? 1 : -1;
}

// The region holds a point where the set's winding round it is not nil, as a
// face fills its glyphs and the overlap removal merges letters: a loop is a
// boundary where the winding on its two sides differs between nil and some.
int LoopBoundary(const std::vector<tagLOOP>& loops, size_t k, const CRingArray& others, int sense)
{
    const tagLOOPSIDES sides = SidesOf(loops, k, others, sense);
    if (!sides.bProbed)
        return IsOfNoWidth(loops[k]) ? LOOP_INSIDE_SAME : LOOP_HOLDS_HOLE;
    if ((sides.nIn == 0) == (sides.nOut == 0))
        return LOOP_INSIDE_SAME;
    return sides.nIn != 0 ? LOOP_HOLDS_REGION : LOOP_HOLDS_HOLE;
}

// A loop no wider and no higher than the precision is left out, whichever
// side the region lies: the region changes within the precision, and no path
// could follow the loop. One of no width is left out where it holds a part of
// the region (a hair of material bounds nothing to cut); where it holds a
// hole it is a crack, which the paths keep to.
bool IsLeftOut(const tagLOOP& loop, int nBoundary, double dPrecision)
{
    if (nBoundary == LOOP_INSIDE_SAME)
        return true;
    if (loop.box.Width() <= dPrecision && loop.box.Height() <= dPrecision)
        return true;
    return nBoundary == LOOP_HOLDS_REGION && IsOfNoWidth(loop);
}

void AddRingOf(CRingArray& out, const CRingArray& rings, int r)
{
    CFigureArray figures;
    rings.GetRing(figures, r);
    out.AddNewRing(figures);
    out.SetRingAttr(out.GetRingNumbers() - 1, rings.GetRingAttr(r));
}

// The first ring found to cross itself, whose loops were appended to out
// from nLoops on, goes after the rings before it.
void CopyRingsBefore(CRingArray& out, CRingArray& rings, int nRing, int nLoops)
{
    CRingArray loops;
    for (int r = nLoops; r < out.GetRingNumbers(); ++r)
        AddRingOf(loops, out, r);
    out.RemoveAll();
    for (int r = 0; r < nRing; ++r)
        AddRingOf(out, rings, r);
    out.Add(loops);
}

// A flat segment of a ring's outline, with its ring, the ring's attribute
// and its extent in x.
struct tagSIDE {
    CDPoint a;
    CDPoint b;
    int nRing;
    int nAttr;
    double left;
    double right;
};

// The ring with its ellipses and arcs as Bezier pieces, which the crossing
// search takes.
void CopyForCrossings(CFigureArray& out, CFigureArray& ring)
{
    out.RemoveAll();
    for (int i = 0; i < ring.GetSizes(); ++i) {
        const tagFIGURE fig = ring.GetAt(i);
        if (fig.nType == FIGURE_ELLIPSE || fig.nType == FIGURE_ARC)
            AppendEllipseAsBeziers(out, fig);
        else
            out.Add(fig);
    }
}

// Appends the loops of a ring that crosses itself that bound the region and
// are not left out; false, appending nothing, when the ring does not cross
// itself. Most rings do not: the search's lists are the thread's, kept from
// ring to ring. The flat segments the search went over are kept as the
// ring's sides.
bool ResolveRing(CRingArray& out, CFigureArray& ring, CRingArray& rings, int nRing, double dPrecision,
                 std::vector<tagSIDE>& sides)
{
    VX_THREAD_SCRATCH(normal, CFigureArray);
    VX_THREAD_SCRATCH(crossings, CRingInsectArray);
    CopyForCrossings(normal, ring);
    crossingloops::GetOwnCrossings(crossings, normal);
    for (const tagFIGURE& seg : crossingloops::GetSearchedSegments())
        sides.push_back({seg.p0, seg.p3, nRing, rings.GetRingAttr(nRing), std::min(seg.p0.x, seg.p3.x),
                         std::max(seg.p0.x, seg.p3.x)});
    if (crossings.GetSize() == 0)
        return false;
    CRingArray found;
    crossingloops::AppendEveryLoop(found, normal, crossings);
    CRingArray others;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        if (r != nRing)
            AddRingOf(others, rings, r);
    }
    std::vector<tagLOOP> loops(found.GetRingNumbers());
    CFigureArray figures;
    for (size_t k = 0; k < loops.size(); ++k) {
        found.GetRing(figures, static_cast<int>(k));
        Flatten(loops[k].poly, figures, LOOP_FLAT_TOL);
        loops[k].dArea = SignedArea(loops[k].poly);
        loops[k].box = figures.GetOutRect();
        loops[k].box.NormalizeRect();
    }
    const int sense = RingSense(loops, others);
    for (size_t k = 0; k < loops.size(); ++k) {
        if (loops[k].poly.size() < 3)
            continue;
        if (IsLeftOut(loops[k], LoopBoundary(loops, k, others, sense), dPrecision))
            continue;
        found.GetRing(figures, static_cast<int>(k));
        out.AddNewRing(figures);
        out.SetRingAttr(out.GetRingNumbers() - 1, rings.GetRingAttr(nRing));
    }
    return true;
}

double Orient(const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The side of c against the line through a and b, 0 within the touch tolerance.
int SideOf(const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    const double o = Orient(a, b, c);
    const double len = (b - a).GetLength();
    if (std::fabs(o) <= TOUCH_TOL * len)
        return 0;
    return o > 0 ? 1 : -1;
}

// Whether the sides meet: cross, or touch where an end of one lies on the
// other (outlines on a grid cross each other at vertices).
bool SidesMeet(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d)
{
    return SideOf(a, b, c) * SideOf(a, b, d) <= 0 && SideOf(c, d, a) * SideOf(c, d, b) <= 0;
}

// Whether a ring reaches into the other's inside beyond the width at some
// point (an end or the middle of a piece) and lies outside it beyond the
// width at another: rings that only touch (a counter on its outline, curves
// that come together) cross each other within the flattening where they
// meet, and nowhere else.
bool ReachesInto(const CRingArray& rings, int nRing, int nOther)
{
    CRingArray ring, other;
    AddRingOf(ring, rings, nRing);
    AddRingOf(other, rings, nOther);
    CRegionLocator into(other, 0, OVERLAP_FLAT_TOL, OVERLAP_WIDTH);
    const CRegionLocator along(ring, 0, OVERLAP_FLAT_TOL, OVERLAP_WIDTH);
    bool inside = false;
    bool outside = false;
    for (const CRegionLocator::Piece& piece : along.Pieces()) {
        for (const CDPoint& pt : {piece.a, (piece.a + piece.b) * 0.5}) {
            const int side = into.Locate(pt, OVERLAP_WIDTH);
            inside = inside || side > 0;
            outside = outside || side < 0;
        }
        if (inside && outside)
            return true;
    }
    return false;
}

// The pairs of rings (by their places in the set) that overlap, each ring
// with another of its attribute: a side of the one meets a side of the other
// (the sides swept from left to right), and one reaches into the other
// beyond the flattening.
std::vector<std::pair<int, int>> OverlappingPairs(std::vector<tagSIDE>& sides, const CRingArray& rings)
{
    std::sort(sides.begin(), sides.end(), [](const tagSIDE& s, const tagSIDE& t) { return s.left < t.left; });
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0; i < sides.size(); ++i) {
        const tagSIDE& s = sides[i];
        for (size_t j = i + 1; j < sides.size() && sides[j].left <= s.right; ++j) {
            const tagSIDE& t = sides[j];
            if (t.nRing == s.nRing || t.nAttr != s.nAttr)
                continue;
            if (std::max(s.a.y, s.b.y) < std::min(t.a.y, t.b.y) || std::max(t.a.y, t.b.y) < std::min(s.a.y, s.b.y))
                continue;
            if (SidesMeet(s.a, s.b, t.a, t.b))
                pairs.push_back({std::min(s.nRing, t.nRing), std::max(s.nRing, t.nRing)});
        }
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&](const std::pair<int, int>& pair) {
                                   return !ReachesInto(rings, pair.first, pair.second) &&
                                          !ReachesInto(rings, pair.second, pair.first);
                               }),
                pairs.end());
    return pairs;
}

struct CRingSets {
    std::vector<int> parent;
    explicit CRingSets(int n) : parent(n)
    {
        for (int i = 0; i < n; ++i)
            parent[i] = i;
    }
    int Find(int i)
    {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    }
    void Join(int a, int b) { parent[Find(a)] = Find(b); }
};

CDRect RingBox(const CRingArray& rings, int r)
{
    CFigureArray figures;
    rings.GetRing(figures, r);
    CDRect box = figures.GetOutRect();
    box.NormalizeRect();
    return box;
}

bool BoxWithin(const CDRect& inner, const CDRect& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// Whether a ring that crosses nothing lies inside the other ring (whose
// locator is given): the first of its vertices that is not on the other's
// outline tells.
bool LiesInside(const CRingArray& rings, int r, CRegionLocator& other)
{
    for (int k = 0; k < rings.GetRingFigureNumber(r); ++k) {
        const int side = other.Locate(rings.GetFigure(r, k).p0, OVERLAP_WIDTH);
        if (side != 0)
            return side > 0;
    }
    return false;
}

// Whether every ring the merge is to keep as it is lies on the outline of
// what it gave: the merge groups rings by their sense, and a counter whose
// sense a loop at its extreme turns is merged as a letter and filled.
bool KeepsRings(const CRingArray& merged, const CRingArray& part, const std::vector<char>& kept)
{
    CRegionLocator outline(merged, 0, OVERLAP_FLAT_TOL, OVERLAP_WIDTH);
    const CRegionLocator rings(part, 0, OVERLAP_FLAT_TOL, OVERLAP_WIDTH);
    for (const CRegionLocator::Piece& piece : rings.Pieces()) {
        if (kept[piece.nRing] && !outline.IsWithin(piece.a, OVERLAP_WIDTH))
            return false;
    }
    return true;
}

// Merges the rings that overlap, as overlapping letters are, with the rings
// they lie in and the rings that lie in those (counters, and what lies in
// them); every other ring is left as it is. source gives the place in the set searched of each
// ring (the loops of a ring that crossed itself share one). A merge that
// loses a ring it is to keep as it is (one that crosses no other) is not
// taken: the rings stay as they were. Returns the number of merges taken.
int MergeOverlaps(CRingArray& rings, const std::vector<int>& source, const std::vector<std::pair<int, int>>& pairs)
{
    const int n = rings.GetRingNumbers();
    int nSources = 0;
    for (int s : source)
        nSources = std::max(nSources, s + 1);
    for (const auto& pair : pairs)
        nSources = std::max(nSources, pair.second + 1);
    std::vector<int> firstOf(nSources, -1);
    std::vector<int> loops(nSources, 0);
    CRingSets sets(n);
    for (int i = 0; i < n; ++i) {
        ++loops[source[i]];
        if (firstOf[source[i]] < 0)
            firstOf[source[i]] = i;
        else
            sets.Join(i, firstOf[source[i]]);
    }
    // A ring whose loops were all left out takes no part.
    std::vector<char> paired(nSources, 0);
    for (const auto& pair : pairs) {
        if (firstOf[pair.first] < 0 || firstOf[pair.second] < 0)
            continue;
        paired[pair.first] = paired[pair.second] = 1;
        sets.Join(firstOf[pair.first], firstOf[pair.second]);
    }

    std::vector<CDRect> boxes(n);
    std::vector<char> closed(n);
    for (int i = 0; i < n; ++i) {
        boxes[i] = RingBox(rings, i);
        const int k = rings.GetRingFigureNumber(i);
        closed[i] = k > 1 && rings.GetFigure(i, 0).p0 == rings.GetFigure(i, k - 1).p3;
    }
    // The rings that lie inside a ring that is merged, and those that hold
    // one, go with it: the merge tells counters, and shapes laid over a
    // counter, by how the rings nest.
    std::vector<char> inGroup(n, 0);
    std::vector<int> queue;
    for (int i = 0; i < n; ++i) {
        if (paired[source[i]]) {
            inGroup[i] = 1;
            queue.push_back(i);
        }
    }
    auto locatorOf = [&](CRingArray& single, int r) {
        AddRingOf(single, rings, r);
        return std::make_unique<CRegionLocator>(single, 0, OVERLAP_FLAT_TOL, OVERLAP_WIDTH);
    };
    while (!queue.empty()) {
        const int g = queue.back();
        queue.pop_back();
        CRingArray single;
        std::unique_ptr<CRegionLocator> around;
        for (int r = 0; r < n; ++r) {
            if (inGroup[r] || !closed[r] || rings.GetRingAttr(r) != rings.GetRingAttr(g))
                continue;
            bool nested = false;
            if (BoxWithin(boxes[r], boxes[g])) {
                if (!around)
                    around = locatorOf(single, g);
                nested = LiesInside(rings, r, *around);
            } else if (BoxWithin(boxes[g], boxes[r])) {
                CRingArray holder;
                nested = LiesInside(rings, g, *locatorOf(holder, r));
            }
            if (nested) {
                sets.Join(r, g);
                inGroup[r] = 1;
                queue.push_back(r);
            }
        }
    }

    std::vector<std::vector<int>> groups(n);
    for (int i = 0; i < n; ++i) {
        if (inGroup[i])
            groups[sets.Find(i)].push_back(i);
    }
    std::vector<char> taken(n, 0);
    CRingArray result;
    int nMerged = 0;
    for (const std::vector<int>& group : groups) {
        if (group.empty())
            continue;
        CRingArray part, merged;
        for (int i : group)
            AddRingOf(part, rings, i);
        // A ring the merge keeps as it is crosses no other ring: one of a
        // ring that overlaps another may be a loop of it that only touches
        // the rest.
        std::vector<char> kept(group.size());
        for (size_t g = 0; g < group.size(); ++g) {
            const int i = group[g];
            bool crosses = paired[source[i]] && loops[source[i]] == 1;
            for (size_t h = 0; h < group.size() && !crosses && paired[source[i]]; ++h) {
                const CDRect& a = boxes[i];
                const CDRect& b = boxes[group[h]];
                if (h == g || a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top)
                    continue;
                crosses = ReachesInto(part, static_cast<int>(g), static_cast<int>(h)) ||
                          ReachesInto(part, static_cast<int>(h), static_cast<int>(g));
            }
            kept[g] = !crosses;
        }
        DelTextInsect(merged, part);
        if (merged.GetRingNumbers() == 0 || !KeepsRings(merged, part, kept))
            continue;
        merged.SetInitRingAttr(rings.GetRingAttr(group.front()));
        result.Add(merged);
        for (int i : group)
            taken[i] = 1;
        ++nMerged;
    }
    if (nMerged == 0)
        return 0;
    CRingArray rest;
    for (int i = 0; i < n; ++i) {
        if (!taken[i])
            AddRingOf(rest, rings, i);
    }
    rest.Add(result);
    rings.RemoveAll();
    rings.Add(rest);
    return nMerged;
}

} // namespace simpleregion

int MakeRegionSimple(CRingArray& rings, double dPrecision)
{
    using namespace simpleregion;
    // Most rings cross nothing, and are only searched.
    VX_THREAD_SCRATCH(figures, CFigureArray);
    VX_THREAD_SCRATCH(sides, std::vector<tagSIDE>);
    VX_THREAD_SCRATCH(source, std::vector<int>);
    sides.clear();
    source.clear();
    CRingArray resolved;
    int nResolved = 0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(figures, r);
        const int n = figures.GetSizes();
        const bool closed = n > 1 && figures.GetAt(0).p0 == figures.GetAt(n - 1).p3;
        const int nBefore = resolved.GetRingNumbers();
        if (closed && ResolveRing(resolved, figures, rings, r, dPrecision, sides)) {
            if (nResolved++ == 0) {
                CopyRingsBefore(resolved, rings, r, nBefore);
                for (int k = 0; k < r; ++k)
                    source.push_back(k);
            }
            source.resize(resolved.GetRingNumbers(), r);
            continue;
        }
        if (nResolved > 0) {
            AddRingOf(resolved, rings, r);
            source.push_back(r);
        }
    }
    const std::vector<std::pair<int, int>> pairs = OverlappingPairs(sides, rings);
    int nMerged = 0;
    if (!pairs.empty()) {
        if (nResolved == 0) {
            for (int r = 0; r < rings.GetRingNumbers(); ++r)
                source.push_back(r);
        }
        nMerged = MergeOverlaps(nResolved > 0 ? resolved : rings, source, pairs);
    }
    if (nResolved > 0) {
        rings.RemoveAll();
        rings.Add(resolved);
    }
    return nResolved + nMerged;
}
