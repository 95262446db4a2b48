#include "RingRetrace.h"

#include "FigureGrid.h"

#include <classlib/ThreadScratch.h>
#include <geomstore/FigureMeasure.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Lines whose ends keep this close to each other's line run along it: the
// relation's point tolerance.
const double kAlongTol = 1e-5;
// Lines run along each other only where they keep their way to within this
// sine of the angle between them.
const double kAlongSine = 1e-7;
// Common stretches shorter than this are a touch, not a stretch.
const double kMinStretch = 2 * kAlongTol;
// Rings of up to this many figures are searched pair by pair, larger ones
// through a grid of their figures' boxes.
const int kFewFigures = 48;

using Ring = std::vector<tagFIGURE>;

// The tables of one cleaning, borrowed from the thread with the room they
// grew to.
struct RetraceTables {
    std::vector<Ring> pending;
    std::vector<int> pendingSource;
    std::vector<Ring> done;
    std::vector<int> doneSource;
    std::vector<tagFIGUREREF> refs;
    std::vector<CDRect> boxes;
    std::vector<int> nearby;
    CFigureGrid grid;
    CRingArray single;
    CFigureArray figs;
};

double Cross(const CDPoint& a, const CDPoint& b)
{
    return a.x * b.y - a.y * b.x;
}

double Dot(const CDPoint& a, const CDPoint& b)
{
    return a.x * b.x + a.y * b.y;
}

// Where line b runs back along line a: the stretch of a, as distances along
// a from its start, that b covers going the other way. False when b does not
// run back along a for a stretch.
bool FindRetrace(const tagFIGURE& a, const tagFIGURE& b, double& from, double& to)
{
    const CDPoint d = a.p3 - a.p0;
    const double len = d.GetLength();
    if (len < kMinStretch || (b.p3 - b.p0).GetLength() < kMinStretch)
        return false;
    const CDPoint u = d / len;
    const CDPoint w = (b.p3 - b.p0) / (b.p3 - b.p0).GetLength();
    // A sharp tip, however thin, turns back at an angle: only lines on one
    // line run back along each other.
    if (Dot(u, w) >= 0 || std::fabs(Cross(u, w)) > kAlongSine)
        return false;
    if (std::fabs(Cross(u, b.p0 - a.p0)) > kAlongTol || std::fabs(Cross(u, b.p3 - a.p0)) > kAlongTol)
        return false;
    const double s0 = Dot(u, b.p0 - a.p0);
    const double s3 = Dot(u, b.p3 - a.p0);
    from = std::max(0.0, std::min(s0, s3));
    to = std::min(len, std::max(s0, s3));
    if (to - from < kMinStretch)
        return false;
    return true;
}

tagFIGURE LinePart(const tagFIGURE& line, const CDPoint& from, const CDPoint& to)
{
    tagFIGURE part = line;
    part.p0 = from;
    part.p3 = to;
    return part;
}

void AppendIfLong(Ring& ring, const tagFIGURE& fig)
{
    if ((fig.p3 - fig.p0).GetLength() >= kAlongTol)
        ring.push_back(fig);
}

// A piece too short to keep leaves its neighbours a hair apart: each figure
// starts where the one before it ends.
void JoinEnds(Ring& ring)
{
    for (size_t k = 0; k < ring.size(); ++k)
        ring[(k + 1) % ring.size()].p0 = ring[k].p3;
}

// Figures i and j of the ring with the stretch of i from P to Q that j runs
// back along taken out of both: the figures after i up to j close one ring
// at Q, those after j round to i another at P.
void SplitAtRetrace(const Ring& ring, int i, int j, double from, double to, Ring& first, Ring& second)
{
    const tagFIGURE& a = ring[i];
    const tagFIGURE& b = ring[j];
    const double len = (a.p3 - a.p0).GetLength();
    const CDPoint u = (a.p3 - a.p0) / len;
    const CDPoint p = from <= kAlongTol ? a.p0 : a.p0 + u * from;
    const CDPoint q = to >= len - kAlongTol ? a.p3 : a.p0 + u * to;
    const int n = static_cast<int>(ring.size());
    first.clear();
    second.clear();
    AppendIfLong(first, LinePart(a, q, a.p3));
    for (int k = (i + 1) % n; k != j; k = (k + 1) % n)
        first.push_back(ring[k]);
    AppendIfLong(first, LinePart(b, b.p0, q));
    AppendIfLong(second, LinePart(b, p, b.p3));
    for (int k = (j + 1) % n; k != i; k = (k + 1) % n)
        second.push_back(ring[k]);
    AppendIfLong(second, LinePart(a, a.p0, p));
    JoinEnds(first);
    JoinEnds(second);
}

// The boxes meet, or come within the tolerance of each other.
bool BoxesMeet(const CDRect& a, const CDRect& b)
{
    return a.left <= b.right + kAlongTol && b.left <= a.right + kAlongTol && a.top <= b.bottom + kAlongTol &&
           b.top <= a.bottom + kAlongTol;
}

// Whether lines a and b of the ring run back along each other, b along a
// or a along b; i and j are then the line run along and the other.
bool IsRetracePair(const Ring& ring, int a, int b, int& i, int& j, double& from, double& to)
{
    if (ring[a].nType != FIGURE_LINE || ring[b].nType != FIGURE_LINE)
        return false;
    if (FindRetrace(ring[a], ring[b], from, to)) {
        i = a;
        j = b;
        return true;
    }
    if (FindRetrace(ring[b], ring[a], from, to)) {
        i = b;
        j = a;
        return true;
    }
    return false;
}

// The first pair of lines of the ring where one runs back along the other.
bool FindRetracePair(const Ring& ring, RetraceTables& t, int& i, int& j, double& from, double& to)
{
    const int n = static_cast<int>(ring.size());
    t.boxes.clear();
    for (const tagFIGURE& fig : ring) {
        CDRect box(fig.p0, fig.p3);
        box.NormalizeRect();
        t.boxes.push_back(box);
    }
    if (n <= kFewFigures) {
        for (int a = 0; a < n; ++a) {
            if (ring[a].nType != FIGURE_LINE)
                continue;
            for (int b = a + 1; b < n; ++b) {
                if (BoxesMeet(t.boxes[a], t.boxes[b]) && IsRetracePair(ring, a, b, i, j, from, to))
                    return true;
            }
        }
        return false;
    }
    t.grid.Build(t.boxes, kAlongTol);
    for (int a = 0; a < n; ++a) {
        if (ring[a].nType != FIGURE_LINE)
            continue;
        t.grid.Query(t.boxes[a], t.nearby);
        for (int b : t.nearby) {
            if (b > a && IsRetracePair(ring, a, b, i, j, from, to))
                return true;
        }
    }
    return false;
}

// Whether two lines of the ring may run the opposite ways along one line:
// told by their directions and their lines alone, in room on the stack,
// before any table is borrowed; a ring of more lines than the room holds may.
bool MayRetrace(const CRingArray& rings, int r)
{
    CDPoint dirs[kFewFigures];
    // Each line's signed distance from the origin across its direction.
    double across[kFewFigures];
    int count = 0;
    for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
        const tagFIGURE fig = rings.GetFigure(r, f);
        if (fig.nType != FIGURE_LINE)
            continue;
        const CDPoint d = fig.p3 - fig.p0;
        const double len = d.GetLength();
        if (len < kMinStretch)
            continue;
        if (count == kFewFigures)
            return true;
        const CDPoint u = d / len;
        const double off = Cross(u, fig.p0);
        for (int k = 0; k < count; ++k)
            if (Dot(u, dirs[k]) < 0 && std::fabs(Cross(u, dirs[k])) <= kAlongSine &&
                std::fabs(off + across[k]) <= 2 * kAlongTol)
                return true;
        dirs[count] = u;
        across[count++] = off;
    }
    return false;
}

} // namespace

bool HasRetracedStretches(const CRingArray& rings)
{
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        if (MayRetrace(rings, r))
            return true;
    return false;
}

int CancelRetracedStretches(CRingArray& rings, std::vector<int>* sources)
{
    if (sources != nullptr) {
        sources->resize(rings.GetRingNumbers());
        for (int r = 0; r < rings.GetRingNumbers(); ++r)
            (*sources)[r] = r;
    }
    if (!HasRetracedStretches(rings))
        return 0;
    CScratchLease<RetraceTables> lease;
    RetraceTables& t = *lease;
    bool any = false;
    t.done.resize(1);
    for (int r = 0; r < rings.GetRingNumbers() && !any; ++r) {
        if (!MayRetrace(rings, r))
            continue;
        Ring& ring = t.done[0];
        ring.clear();
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f)
            ring.push_back(rings.GetFigure(r, f));
        int i = 0;
        int j = 0;
        double from = 0;
        double to = 0;
        any = FindRetracePair(ring, t, i, j, from, to);
    }
    if (!any)
        return 0;

    t.pending.clear();
    t.pendingSource.clear();
    t.done.clear();
    t.doneSource.clear();
    for (int r = rings.GetRingNumbers() - 1; r >= 0; --r) {
        Ring ring;
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f)
            ring.push_back(rings.GetFigure(r, f));
        t.pending.push_back(std::move(ring));
        t.pendingSource.push_back(r);
    }
    int taken = 0;
    Ring first;
    Ring second;
    while (!t.pending.empty()) {
        Ring ring = std::move(t.pending.back());
        const int source = t.pendingSource.back();
        t.pending.pop_back();
        t.pendingSource.pop_back();
        int i = 0;
        int j = 0;
        double from = 0;
        double to = 0;
        if (!FindRetracePair(ring, t, i, j, from, to)) {
            t.done.push_back(std::move(ring));
            t.doneSource.push_back(source);
            continue;
        }
        ++taken;
        SplitAtRetrace(ring, i, j, from, to, first, second);
        // The ring after the stretch comes first, then the one before it.
        for (Ring* part : {&second, &first}) {
            if (part->size() < 2)
                continue;
            t.pending.push_back(*part);
            t.pendingSource.push_back(source);
        }
    }
    rings.RemoveAll();
    if (sources != nullptr)
        sources->clear();
    for (size_t k = 0; k < t.done.size(); ++k) {
        t.figs.RemoveAll();
        for (const tagFIGURE& fig : t.done[k])
            t.figs.Add(fig);
        rings.AddNewRing(t.figs);
        if (sources != nullptr)
            sources->push_back(t.doneSource[k]);
    }
    return taken;
}
