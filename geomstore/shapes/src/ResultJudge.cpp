// The one judge of region results and of pieces of paths: the inputs' fill
// located by points through one index of each input's outline.
#include <geomstore/ResultJudge.h>

#include "RegionLocator.h"
#include "SetFill.h"

#include <geomstore/FigureSplit.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Piece = CRegionLocator::Piece;

// Near a figure smaller than this many coincidence widths, the width is this
// share of the figure's size: at a sixteenth, slivers a fiftieth of a small
// figure wide that a result lost beside it lay within the width and went
// unjudged. The figure's curves are flattened within a 512th of it.
const double kFigureShare = 1.0 / 128;
// Not below the width within which the relation tells no two sides apart,
// nor above this share of the figure: beside the smallest figures that
// width would be most of them.
const double kPointWidth = 1e-5;
const double kTinyFigureShare = 1.0 / 16;
// Outlines are flattened within this share of the width where only points
// are located against them (no crossings or shared stretches are looked
// for): a point farther than the width from the flattened outline lies on
// the same side of the outline itself.
const double kLocateFlatShare = 1.0;
// Points are judged this many (local) widths beside the sides they probe;
// a side longer than this many of those steps is probed near its ends too.
const double kBeside = 2.0;
const double kLongSide = 6.0;
// Round a meeting of two inputs' sides, points at this many local widths.
const double kMeetingRadius = 3.0;
// The height within a ring's box of the line on which a point deep inside
// it is looked for: off the middle, where symmetric outlines put their nodes.
const double kDeepLine = 0.4637;
// Of the spans inside a ring on that line, this many of the widest.
const size_t kDeepSpans = 3;
// Fewer points than this are judged as they were made: the indexes they
// read stay in the cache, and ordering them costs more than it saves.
const size_t kOrderedProbes = 512;
// A relation's sets and its result are indexed in about this many cells a
// piece: only points are located in them, and in cells as many as the
// pieces a point beside the outline still looks at few of them, where the
// tables of twice as many cost more to make and to read than the pieces
// the point is spared.
const double kRelationCellsPerPiece = 1.0;
// Pieces of paths are held to their paths' length on the side asked for
// within this many widths.
const double kClipLengthWidths = 4.0;
// Paths are measured only farther than this many local widths from the
// outline that cuts them.
const double kClipNearWidths = 2.0;
// Paths and their pieces are flattened within this share of the width: they
// are measured, not only located, and the measure of a chord's part clear of
// that outline stands off the curve's by its flattening width over the
// slant at which it leaves the outline's band.
const double kClipFlatShare = 1.0 / 64;

double Orient(const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Where the two segments meet, crossing or touching; false where they do
// not or run along one line.
bool SegmentsMeet(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, CDPoint& at)
{
    const double o1 = Orient(a, b, c);
    const double o2 = Orient(a, b, d);
    if ((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0) || (o1 == 0 && o2 == 0))
        return false;
    const double o3 = Orient(c, d, a);
    const double o4 = Orient(c, d, b);
    if ((o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0))
        return false;
    at = c + (d - c) * (o1 / (o1 - o2));
    return true;
}

// Set field by field: the box's constructor from its sides is not inline,
// and the meetings take a box for every piece of A.
CDRect SegmentBox(const CDPoint& a, const CDPoint& b)
{
    CDRect box;
    box.left = std::min(a.x, b.x);
    box.top = std::min(a.y, b.y);
    box.right = std::max(a.x, b.x);
    box.bottom = std::max(a.y, b.y);
    return box;
}

// The middle of a circular arc (p1 the centre, nDirect set where it runs
// anticlockwise) and its direction there, with no angle worked out: the
// middle lies along the sum of the spokes to the ends where the arc turns
// less than half way round, opposite it where more, and square to the
// spoke at the start where exactly half. An arc whose ends lie on one spoke
// has no length, as the kernel cuts it.
void CircleArcMiddle(const tagFIGURE& fig, CDPoint& mid, CDPoint& dir)
{
    const CDPoint& c = fig.p1;
    const CDPoint u = fig.p0 - c;
    const CDPoint v = fig.p3 - c;
    const double r = u.GetLength();
    const double turn = fig.nDirect ? 1.0 : -1.0;
    // Positive where the arc turns less than half way round.
    const double cross = (u.x * v.y - u.y * v.x) * turn;
    CDPoint spoke = u + v;
    const double sum = spoke.GetLength();
    if (cross == 0 && sum > r) {
        mid = fig.p0;
        dir = CDPoint(0, 0);
        return;
    }
    if (!(sum > r * 1e-9))
        spoke = CDPoint(-u.y * turn, u.x * turn);
    else if (cross < 0)
        spoke = spoke * -1.0;
    const double l = spoke.GetLength();
    if (!(l > 0)) {
        mid = fig.p0;
        dir = CDPoint(0, 0);
        return;
    }
    spoke = spoke * (r / l);
    mid = c + spoke;
    dir = CDPoint(-spoke.y * turn, spoke.x * turn);
}

// Narrows [lo, hi] to where f0 + t f1 lies within [low, high].
bool ClipLinear(double f0, double f1, double low, double high, double& lo, double& hi)
{
    if (f1 == 0)
        return f0 >= low && f0 <= high;
    double t0 = (low - f0) / f1;
    double t1 = (high - f0) / f1;
    if (t0 > t1)
        std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    return lo <= hi;
}

// Where a + t (b - a) lies within r of the point c: [lo, hi] widened to it.
void WidenByDisc(const CDPoint& a, const CDPoint& d, const CDPoint& c, double r, double& lo, double& hi)
{
    const CDPoint f = a - c;
    const double qa = d.x * d.x + d.y * d.y;
    const double qb = 2 * (f.x * d.x + f.y * d.y);
    const double qc = f.x * f.x + f.y * f.y - r * r;
    if (qa == 0) {
        if (qc <= 0) {
            lo = std::min(lo, 0.0);
            hi = std::max(hi, 1.0);
        }
        return;
    }
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return;
    const double root = std::sqrt(disc);
    lo = std::min(lo, (-qb - root) / (2 * qa));
    hi = std::max(hi, (-qb + root) / (2 * qa));
}

// The sine of the slant at which a + t d crosses the edge of a band round
// the segment pq: the edge there runs square to the way from the nearest
// point of pq.
double BandSine(const CDPoint& a, const CDPoint& d, double t, const CDPoint& p, const CDPoint& q)
{
    const CDPoint x = a + d * t;
    const CDPoint e = q - p;
    const double e2 = e.x * e.x + e.y * e.y;
    const double s = e2 > 0 ? std::min(1.0, std::max(0.0, ((x - p).x * e.x + (x - p).y * e.y) / e2)) : 0.0;
    const CDPoint n = x - (p + e * s);
    const double scale = n.GetLength() * d.GetLength();
    return scale > 0 ? std::fabs(n.x * d.x + n.y * d.y) / scale : 1.0;
}

// The span of t in [0, 1] where a + t (b - a) lies within r of the segment
// pq: one span, the region within r of a segment being convex.
bool NearSpan(const CDPoint& a, const CDPoint& b, const CDPoint& p, const CDPoint& q, double r,
              std::pair<double, double>& span)
{
    const CDPoint d = b - a;
    const CDPoint e = q - p;
    const double e2 = e.x * e.x + e.y * e.y;
    double lo = 1e300;
    double hi = -1e300;
    if (e2 > 0) {
        const CDPoint f = a - p;
        const double el = std::sqrt(e2);
        double slo = -1e300;
        double shi = 1e300;
        if (ClipLinear((f.x * e.x + f.y * e.y) / e2, (d.x * e.x + d.y * e.y) / e2, 0, 1, slo, shi) &&
            ClipLinear((e.x * f.y - e.y * f.x) / el, (e.x * d.y - e.y * d.x) / el, -r, r, slo, shi)) {
            lo = slo;
            hi = shi;
        }
    }
    WidenByDisc(a, d, p, r, lo, hi);
    WidenByDisc(a, d, q, r, lo, hi);
    lo = std::max(lo, 0.0);
    hi = std::min(hi, 1.0);
    if (!(lo <= hi))
        return false;
    span = std::make_pair(lo, hi);
    return true;
}

// The middle of a figure and its direction there (of no length where it has
// none): a Bezier's from its control points, an arc's from the chord over a
// thousandth of it to either side.
void FigureMiddle(const tagFIGURE& fig, CDPoint& mid, CDPoint& dir)
{
    switch (fig.nType) {
    case FIGURE_LINE:
        mid = (fig.p0 + fig.p3) * 0.5;
        dir = fig.p3 - fig.p0;
        return;
    case FIGURE_BEZIER:
        mid = (fig.p0 + fig.p1 * 3.0 + fig.p2 * 3.0 + fig.p3) * 0.125;
        dir = fig.p3 + fig.p2 - fig.p1 - fig.p0;
        return;
    case FIGURE_ARC:
        if (fig.p1 == fig.p2) {
            CircleArcMiddle(fig, mid, dir);
            return;
        }
        [[fallthrough]];
    case FIGURE_ELLIPSE: {
        tagFIGURE around = fig;
        GetPartFig(around, 0.499, 0.501);
        mid = (around.p0 + around.p3) * 0.5;
        dir = around.p3 - around.p0;
        return;
    }
    default:
        mid = fig.p0;
        dir = CDPoint(0, 0);
    }
}

} // namespace

struct CResultJudge::Impl {
    enum Mode { RELATION, REGION, CLIP };

    // One input: its index, how it is read, and each ring's size.
    struct Input {
        const CRingArray* pRings = nullptr;
        int nFirst = 0;
        CRegionLocator index;
        bool bWeighted = false;
        std::vector<int> weights;
        std::vector<double> sizes;
    };

    Mode mode = RELATION;
    Input sets[2];
    int nSets = 0;
    double width = 0;
    CDPoint offset;
    // Where sides of the inputs meet, in the sets' coordinates.
    std::vector<tagSIDEMEETING> meetings;
    // A meeting's cell of the width's grid, ordered by the cell, and in a
    // cell by the order the meetings were found in.
    struct MeetingCell {
        long long x;
        long long y;
        int nMeeting;
        bool SameCell(const MeetingCell& o) const { return x == o.x && y == o.y; }
        bool operator<(const MeetingCell& o) const
        {
            if (x != o.x)
                return x < o.x;
            return y != o.y ? y < o.y : nMeeting < o.nMeeting;
        }
    };
    std::vector<MeetingCell> cells;
    CRegionLocator result;
    std::vector<double> resultSizes;
    // Room for the work of one judgement.
    std::vector<double> xs;
    std::vector<std::pair<double, double>> spans;
    std::vector<int> stamps;
    // A span of a segment within the band round the cutting outline, with
    // the sines of the slants at which the segment enters and leaves it.
    struct ClipSpan {
        double lo;
        double hi;
        double loSine;
        double hiSine;
        bool operator<(const ClipSpan& o) const { return lo < o.lo; }
    };
    // The lengths of paths or pieces clear of the band on each side, and how
    // far their flattening may move them.
    struct ClipTally {
        double inside = 0;
        double outside = 0;
        double slackIn = 0;
        double slackOut = 0;
    };
    std::vector<ClipSpan> clipSpans;
    int stamp = 0;
    tagJUDGEMENT found;

    // A set read by the set rule is flattened as the rule's weights are
    // worked out.
    void Read(Input& in, const CRingArray& rings, int nFirst, double dWidth, CRegionLocator::OpenRings nOpen,
              bool bSetRule = false)
    {
        ReadFlat(in, rings, nFirst, bSetRule ? SetFillFlatTol(SET_FILL_WIDTH) : dWidth * kLocateFlatShare, dWidth,
                 nOpen);
    }

    void ReadFlat(Input& in, const CRingArray& rings, int nFirst, double dFlat, double dWidth,
                  CRegionLocator::OpenRings nOpen)
    {
        in.pRings = &rings;
        in.nFirst = nFirst;
        in.index.Assign(rings, nFirst, dFlat, dWidth, nOpen, CellsPerPiece());
        in.bWeighted = false;
        Sizes(in.index, in.sizes);
    }

    static void Sizes(const CRegionLocator& index, std::vector<double>& sizes)
    {
        sizes.resize(index.RingCount());
        for (int r = 0; r < index.RingCount(); ++r) {
            const CDRect& box = index.RingBox(r);
            sizes[r] = index.RingStart(r) < index.RingStart(r + 1) ? std::max(box.Width(), box.Height()) : 0.0;
        }
    }

    double CellsPerPiece() const
    {
        return mode == RELATION ? kRelationCellsPerPiece : CRegionLocator::kCellsPerPiece;
    }

    // The width of the outline near a figure of the given size.
    double LocalWidth(double size) const
    {
        const double s = std::max(size, 0.0);
        return std::min({width, s * kTinyFigureShare, std::max(s * kFigureShare, kPointWidth)});
    }

    bool Inside(int k, const CDPoint& pt) const
    {
        const Input& in = sets[k];
        return in.bWeighted ? in.index.SignedFill(pt, in.weights.data()) != 0 : in.index.IsOdd(pt);
    }

    // The second set is asked only where the first leaves the answer open:
    // the union and B - A ask it where A is out, the others where A is in.
    bool Wanted(int nCode, const CDPoint& pt) const
    {
        if (mode == REGION)
            return Inside(0, pt);
        const bool a = Inside(0, pt);
        return Combine(nCode, a, AsksSecond(nCode, a) && Inside(1, pt));
    }

    static bool AsksSecond(int nCode, bool a) { return a != (nCode == 0 || nCode == 2); }

    // The distance from the point to the inputs' outlines (twice the width
    // where none comes nearer than the width), and the width there: shrunk
    // near a small figure.
    double ClearanceAt(const CDPoint& pt, double& local) const
    {
        double nearest = 2 * width;
        local = width;
        for (int k = 0; k < nSets; ++k) {
            const std::vector<double>& sizes = sets[k].sizes;
            double smallest = width;
            const double d = sets[k].index.DistanceAndSize(pt, width, [&](int r) { return LocalWidth(sizes[r]); },
                                                           smallest);
            if (d < width)
                nearest = std::min(nearest, d);
            local = std::min(local, smallest);
        }
        return nearest;
    }

    // A point to judge (in the sets' coordinates), in the order it was
    // made, and the cell of the first set's index it lies in.
    struct Probe {
        CDPoint pt;
        int nOrder;
        int nCell;
        // Set on the first of two points made as a pair, a hair apart.
        bool bPairFirst;
    };
    std::vector<Probe> probes;
    std::vector<Probe> byCell;
    std::vector<int> cellStart;

    // The point is judged with the others once all are made. It is written
    // in place, as the locator's pieces are.
    void AddProbe(const CDPoint& pt, bool bPairFirst = false)
    {
        const int order = static_cast<int>(probes.size());
        Probe& probe = probes.emplace_back();
        probe.pt = pt;
        probe.nOrder = order;
        probe.nCell = 0;
        probe.bPairFirst = bPairFirst;
    }

    void AddPair(const CDPoint& p, const CDPoint& q)
    {
        AddProbe(p, true);
        AddProbe(q);
    }

    // Whether the code's region holds each of two points: the sets are read
    // for both at once, the second set only for the points whose answer
    // the first leaves open. A set read by the set rule is asked point by
    // point.
    void WantedTwo(int nCode, const CDPoint& p, const CDPoint& q, bool& bP, bool& bQ) const
    {
        if (sets[0].bWeighted || (mode != REGION && sets[1].bWeighted)) {
            bP = Wanted(nCode, p);
            bQ = Wanted(nCode, q);
            return;
        }
        bool aP = false;
        bool aQ = false;
        sets[0].index.AreOdd(p, q, aP, aQ);
        if (mode == REGION) {
            bP = aP;
            bQ = aQ;
            return;
        }
        const bool bAskP = AsksSecond(nCode, aP);
        const bool bAskQ = AsksSecond(nCode, aQ);
        bool inP = false;
        bool inQ = false;
        if (bAskP && bAskQ)
            sets[1].index.AreOdd(p, q, inP, inQ);
        else if (bAskP)
            inP = sets[1].index.IsOdd(p);
        else if (bAskQ)
            inQ = sets[1].index.IsOdd(q);
        bP = Combine(nCode, aP, inP);
        bQ = Combine(nCode, aQ, inQ);
    }

    static bool Combine(int nCode, bool a, bool b)
    {
        switch (nCode) {
        case 0:
            return a || b;
        case 3:
            return a && b;
        case 1:
            return a && !b;
        default:
            return !a && b;
        }
    }

    // Counts one point as the result and the code's region agree there or
    // not, unless it lies within the width of an input's outline; the wrong
    // point made first is the one told.
    void Tell(const Probe& probe, bool bAgrees, int& firstOrder)
    {
        if (bAgrees) {
            ++found.nJudged;
            return;
        }
        // Only a point that disagrees is asked how near the outlines it lies.
        double local = 0;
        if (ClearanceAt(probe.pt, local) <= local)
            return;
        ++found.nJudged;
        ++found.nWrong;
        if (probe.nOrder < firstOrder) {
            firstOrder = probe.nOrder;
            found.firstWrong = probe.pt + offset;
        }
    }

    // The points made as pairs (the two sides of a side, the two ends of a
    // way through a meeting) are judged two by two where they still follow
    // each other: they mostly share the cells of every index. A point made
    // alone is judged alone, so that it does not part the pairs after it.
    void JudgeRun(int nCode, const std::vector<Probe>& run, int& firstOrder)
    {
        size_t i = 0;
        while (i < run.size()) {
            if (!IsPair(run, i)) {
                Tell(run[i], Wanted(nCode, run[i].pt) == result.IsOdd(run[i].pt + offset), firstOrder);
                ++i;
                continue;
            }
            const Probe& p = run[i];
            const Probe& q = run[i + 1];
            i += 2;
            bool wantP = false;
            bool wantQ = false;
            WantedTwo(nCode, p.pt, q.pt, wantP, wantQ);
            bool gotP = false;
            bool gotQ = false;
            result.AreOdd(p.pt + offset, q.pt + offset, gotP, gotQ);
            Tell(p, wantP == gotP, firstOrder);
            Tell(q, wantQ == gotQ, firstOrder);
        }
    }

    static bool IsPair(const std::vector<Probe>& run, size_t i)
    {
        return run[i].bPairFirst && i + 1 < run.size() && run[i + 1].nOrder == run[i].nOrder + 1;
    }

    // The points are judged cell by cell of the first set's index, so that
    // each index is read place by place rather than all over for every
    // point: the probes of a large set come in the order of the result's
    // figures, which wander across all three indexes.
    void JudgeProbes(int nCode)
    {
        const CRegionLocator& grid = sets[0].index;
        const size_t nCells = grid.CellCount();
        int firstOrder = static_cast<int>(probes.size());
        if (nCells == 0 || probes.size() < kOrderedProbes) {
            JudgeRun(nCode, probes, firstOrder);
            return;
        }
        cellStart.assign(nCells + 1, 0);
        for (Probe& probe : probes) {
            probe.nCell = static_cast<int>(grid.CellOf(probe.pt));
            ++cellStart[probe.nCell + 1];
        }
        for (size_t c = 1; c <= nCells; ++c)
            cellStart[c] += cellStart[c - 1];
        byCell.resize(probes.size());
        for (const Probe& probe : probes)
            byCell[cellStart[probe.nCell]++] = probe;
        JudgeRun(nCode, byCell, firstOrder);
    }

    // Points on both sides of every figure of the rings from nFirst on,
    // beside its middle and, on a long line, near its ends; shift moves them
    // into the sets' coordinates. sizes holds each ring's size from nFirst.
    void ProbeSides(const CRingArray& rings, int nFirst, const std::vector<double>& sizes,
                    const CDPoint& shift)
    {
        for (int r = nFirst; r < rings.GetRingNumbers(); ++r) {
            const double step = kBeside * LocalWidth(sizes[r - nFirst]);
            const int start = static_cast<int>(rings.m_RingStart[r]);
            for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
                const tagFIGURE& fig =
                    *static_cast<const tagFIGURE*>(rings.m_FigureArray.CStructCollect::GetAt(start + f));
                CDPoint mid;
                CDPoint dir;
                FigureMiddle(fig, mid, dir);
                const double length = dir.GetLength();
                if (!(length > 0))
                    continue;
                const CDPoint normal(-dir.y * step / length, dir.x * step / length);
                ProbeBeside(mid + shift, normal);
                if (fig.nType != FIGURE_LINE || !(length > kLongSide * step))
                    continue;
                ProbeBeside(fig.p0 + dir * (step / length) + shift, normal);
                ProbeBeside(fig.p3 - dir * (step / length) + shift, normal);
            }
        }
    }

    void ProbeBeside(const CDPoint& at, const CDPoint& normal)
    {
        AddPair(at + normal, at - normal);
    }

    // Points deep inside every ring of the index: the middles of the widest
    // spans inside it along a level line across it, so that each loop of a
    // ring that crosses itself has one.
    void ProbeDeep(const CRegionLocator& index, const CDPoint& shift)
    {
        const std::vector<Piece>& pieces = index.Pieces();
        for (int r = 0; r < index.RingCount(); ++r) {
            if (index.RingStart(r) == index.RingStart(r + 1))
                continue;
            const CDRect& box = index.RingBox(r);
            const double y = box.top + (box.bottom - box.top) * kDeepLine;
            xs.clear();
            for (int i = index.RingStart(r); i < index.RingStart(r + 1); ++i) {
                const Piece& p = pieces[i];
                if ((p.a.y > y) != (p.b.y > y))
                    xs.push_back(p.a.x + (p.b.x - p.a.x) * (y - p.a.y) / (p.b.y - p.a.y));
            }
            std::sort(xs.begin(), xs.end());
            spans.clear();
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                if (xs[k + 1] > xs[k])
                    spans.push_back(std::make_pair(xs[k + 1] - xs[k], (xs[k] + xs[k + 1]) / 2));
            }
            const size_t widest = std::min(spans.size(), kDeepSpans);
            std::partial_sort(spans.begin(), spans.begin() + widest, spans.end(), std::greater<>());
            for (size_t k = 0; k < widest; ++k)
                AddProbe(CDPoint(spans[k].second, y) + shift);
        }
    }

    // In every corner between the sides that meet at every place where sides
    // of the inputs meet, along its bisector; of meetings nearer than the
    // width to each other (outlines crossing where their curves are
    // flattened, copies moved by a hair), one.
    void ProbeMeetings()
    {
        // Each meeting's cell worked out once; the meetings are taken in the
        // order of their cells.
        cells.resize(meetings.size());
        for (size_t m = 0; m < meetings.size(); ++m) {
            const CDPoint& p = meetings[m].at;
            cells[m] = MeetingCell{static_cast<long long>(std::floor(p.x / width)),
                                   static_cast<long long>(std::floor(p.y / width)), static_cast<int>(m)};
        }
        std::sort(cells.begin(), cells.end());
        for (size_t k = 0; k < cells.size(); ++k) {
            const tagSIDEMEETING& meeting = meetings[cells[k].nMeeting];
            if (k > 0 && cells[k - 1].SameCell(cells[k]))
                continue;
            const double lu = meeting.u.GetLength();
            const double lv = meeting.v.GetLength();
            if (!(lu > 0) || !(lv > 0))
                continue;
            const CDPoint u = meeting.u * (1 / lu);
            const CDPoint v = meeting.v * (1 / lv);
            const std::vector<double>& sizesV = sets[nSets - 1].sizes;
            const double local = std::min(LocalWidth(sets[0].sizes[meeting.nRingU]), LocalWidth(sizesV[meeting.nRingV]));
            const double radius = kMeetingRadius * local;
            for (const CDPoint& way : {u + v, u - v}) {
                const double l = way.GetLength();
                if (!(l > 0))
                    continue;
                const CDPoint step = way * (radius / l);
                AddPair(meeting.at + step, meeting.at - step);
            }
        }
    }

    // The places where a side of A meets a side of B.
    void FindRelationMeetings()
    {
        meetings.clear();
        const std::vector<Piece>& a = sets[0].index.Pieces();
        const std::vector<Piece>& b = sets[1].index.Pieces();
        stamps.assign(b.size(), -1);
        for (size_t i = 0; i < a.size(); ++i) {
            const Piece& p = a[i];
            sets[1].index.ForPiecesInBox(SegmentBox(p.a, p.b), [&](int j) {
                if (stamps[j] == static_cast<int>(i))
                    return;
                stamps[j] = static_cast<int>(i);
                CDPoint at;
                if (SegmentsMeet(p.a, p.b, b[j].a, b[j].b, at))
                    meetings.push_back(tagSIDEMEETING{at, p.b - p.a, b[j].b - b[j].a, p.nRing, b[j].nRing});
            });
        }
    }

    // The lengths of the segment (in the sets' coordinates) clear of the
    // region's outline, inside and outside it. What lies within a few local
    // widths of the flattened outline is left out: the outline itself, and
    // so a piece's end where it was cut, lies anywhere within the width of
    // it, and where a path crosses it at a slant the cut falls that width
    // over the slant's sine from the flattened crossing. A segment that is
    // a chord of a curve stands up to flat from it, and where it enters or
    // leaves the band at a slant its part ends flat over the slant's sine
    // from the curve's: that much is the side's slack at each such end.
    void ClearLengths(const CDPoint& a, const CDPoint& b, double flat, ClipTally& tally)
    {
        const CRegionLocator& region = sets[1].index;
        const std::vector<Piece>& pieces = region.Pieces();
        clipSpans.clear();
        ++stamp;
        CDRect box = SegmentBox(a, b);
        const double reach = kClipNearWidths * width;
        box = CDRect(box.left - reach, box.top - reach, box.right + reach, box.bottom + reach);
        region.ForPiecesInBox(box, [&](int j) {
            if (stamps[j] == stamp)
                return;
            stamps[j] = stamp;
            const double within = kClipNearWidths * LocalWidth(sets[1].sizes[pieces[j].nRing]);
            const CDPoint& p = pieces[j].a;
            const CDPoint& q = pieces[j].b;
            const CDPoint d = b - a;
            std::pair<double, double> span;
            if (NearSpan(a, b, p, q, within, span))
                clipSpans.push_back(ClipSpan{span.first, span.second, BandSine(a, d, span.first, p, q),
                                             BandSine(a, d, span.second, p, q)});
            CDPoint at;
            if (SegmentsMeet(a, b, p, q, at)) {
                const double len2 = d.x * d.x + d.y * d.y;
                const double t = len2 > 0 ? ((at - a).x * d.x + (at - a).y * d.y) / len2 : 0.0;
                clipSpans.push_back(ClipSpan{t, t, 1.0, 1.0});
            }
        });
        std::sort(clipSpans.begin(), clipSpans.end());
        const double length = (b - a).GetLength();
        double from = 0;
        double fromShift = 0;
        for (size_t k = 0; k <= clipSpans.size(); ++k) {
            const bool bBand = k < clipSpans.size() && clipSpans[k].lo < 1.0;
            const double to = bBand ? clipSpans[k].lo : 1.0;
            const double toShift = bBand ? EndShift(flat, clipSpans[k].loSine, length) : 0.0;
            if (to > from)
                AddClearPart(a, b, from, to, length, fromShift + toShift, tally);
            if (k < clipSpans.size() && clipSpans[k].hi > from) {
                from = clipSpans[k].hi;
                fromShift = from < 1.0 ? EndShift(flat, clipSpans[k].hiSine, length) : 0.0;
            }
        }
    }

    // How far a part's end may move along a segment of the given length
    // that stands up to flat from its curve and meets the band's edge at a
    // slant of the given sine: never farther than the segment is long.
    static double EndShift(double flat, double sine, double length)
    {
        if (!(flat > 0))
            return 0;
        return flat < sine * length ? flat / sine : length;
    }

    void AddClearPart(const CDPoint& a, const CDPoint& b, double from, double to, double length, double shift,
                      ClipTally& tally) const
    {
        const CRegionLocator& region = sets[1].index;
        const CDPoint mid = a + (b - a) * ((from + to) / 2);
        double local = 0;
        const double clear =
            region.DistanceAndSize(mid, width, [&](int r) { return LocalWidth(sets[1].sizes[r]); }, local);
        if (clear < width && clear <= local)
            return;
        const bool bInside = region.IsOdd(mid);
        (bInside ? tally.inside : tally.outside) += (to - from) * length;
        (bInside ? tally.slackIn : tally.slackOut) += shift;
    }

    // How far a piece of the outline stands from its figure.
    double FlatOf(const Piece& p) const { return p.nStraight ? 0.0 : width * kClipFlatShare; }
};

CResultJudge::CResultJudge() : m_pImpl(new Impl) {}

CResultJudge::~CResultJudge()
{
    delete m_pImpl;
}

void CResultJudge::SetRelation(const CRingArray& a, const CRingArray& b, double dWidth, const CDPoint& offset)
{
    Impl& j = *m_pImpl;
    j.mode = Impl::RELATION;
    j.width = dWidth;
    j.offset = offset;
    j.nSets = 2;
    j.Read(j.sets[0], a, 0, dWidth, CRegionLocator::OPEN_CLOSED);
    j.Read(j.sets[1], b, 0, dWidth, CRegionLocator::OPEN_CLOSED);
    j.FindRelationMeetings();
}

void CResultJudge::SetRegion(const CRingArray& rings, int nFirst, int nFill, double dWidth)
{
    Impl& j = *m_pImpl;
    j.mode = Impl::REGION;
    j.width = dWidth;
    j.offset = CDPoint(0, 0);
    j.nSets = 1;
    j.Read(j.sets[0], rings, nFirst, dWidth, CRegionLocator::OPEN_LEFT_OUT, nFill == JUDGE_SET_RULE);
    j.meetings.clear();
    j.sets[0].bWeighted = nFill == JUDGE_SET_RULE;
    if (j.sets[0].bWeighted)
        WeighSetRings(j.sets[0].index, rings, nFirst, SET_FILL_WIDTH, j.sets[0].weights, &j.meetings, true);
}

const std::vector<int>& CResultJudge::SetWeights() const
{
    return m_pImpl->sets[0].weights;
}

const CRegionLocator& CResultJudge::SetIndex() const
{
    return m_pImpl->sets[0].index;
}

void CResultJudge::SetClip(const CRingArray& paths, const CRingArray& b, double dWidth, const CDPoint& offset)
{
    Impl& j = *m_pImpl;
    j.mode = Impl::CLIP;
    j.width = dWidth;
    j.offset = offset;
    j.nSets = 2;
    j.ReadFlat(j.sets[0], paths, 0, dWidth * kClipFlatShare, dWidth, CRegionLocator::OPEN_PATHS);
    j.Read(j.sets[1], b, 0, dWidth, CRegionLocator::OPEN_CLOSED);
    j.meetings.clear();
}

tagJUDGEMENT CResultJudge::Judge(int nCode, const CRingArray& result, int nFirst)
{
    Impl& j = *m_pImpl;
    j.found = tagJUDGEMENT();
    j.probes.clear();
    j.result.Assign(result, nFirst, j.width * kLocateFlatShare, j.width,
                    j.mode == Impl::REGION ? CRegionLocator::OPEN_LEFT_OUT : CRegionLocator::OPEN_CLOSED,
                    j.CellsPerPiece());
    Impl::Sizes(j.result, j.resultSizes);
    const CDPoint none(0, 0);
    for (int k = 0; k < j.nSets; ++k)
        j.ProbeDeep(j.sets[k].index, none);
    const CDPoint back(-j.offset.x, -j.offset.y);
    j.ProbeSides(result, nFirst, j.resultSizes, back);
    j.ProbeDeep(j.result, back);
    j.ProbeMeetings();
    j.JudgeProbes(nCode);
    return j.found;
}

// Each piece of the paths and of the result is cut where it crosses the
// region's outline; the parts clear of it are measured on each side. The
// pieces are parts of the paths, so the result's parts on the side asked for
// are as long as the paths' (every run of a path that goes back along itself
// counted), and none lie on the other side; and every piece lies on a path.
// The two measures of the side asked for may differ by how far the chords of
// curves move the ends of their parts.
tagJUDGEMENT CResultJudge::JudgeClip(const CRingArray& pieces, int nFirst, bool bInside)
{
    Impl& j = *m_pImpl;
    j.found = tagJUDGEMENT();
    j.result.Assign(pieces, nFirst, j.width * kClipFlatShare, j.width, CRegionLocator::OPEN_PATHS);
    j.stamps.assign(j.sets[1].index.Pieces().size(), 0);
    j.stamp = 0;
    Impl::ClipTally path;
    for (const Piece& p : j.sets[0].index.Pieces())
        j.ClearLengths(p.a, p.b, j.FlatOf(p), path);
    Impl::ClipTally cut;
    double stray = 0;
    for (const Piece& p : j.result.Pieces()) {
        const CDPoint a = p.a - j.offset;
        const CDPoint b = p.b - j.offset;
        ++j.found.nJudged;
        if (!j.sets[0].index.IsWithin((a + b) * 0.5, j.width)) {
            stray += (b - a).GetLength();
            if (j.found.nWrong++ == 0)
                j.found.firstWrong = p.a;
            continue;
        }
        j.ClearLengths(a, b, j.FlatOf(p), cut);
    }
    const double wanted = bInside ? path.inside : path.outside;
    const double got = bInside ? cut.inside : cut.outside;
    const double other = bInside ? cut.outside : cut.inside;
    const double shift = bInside ? path.slackIn + cut.slackIn : path.slackOut + cut.slackOut;
    const double off = std::fabs(wanted - got) + other + stray;
    if (off <= kClipLengthWidths * j.width + shift)
        return j.found;
    j.found.dWrongLength = off;
    if (j.found.nWrong == 0 && !j.result.Pieces().empty())
        j.found.firstWrong = j.result.Pieces().front().a;
    else if (j.found.nWrong == 0 && !j.sets[0].index.Pieces().empty())
        j.found.firstWrong = j.sets[0].index.Pieces().front().a + j.offset;
    return j.found;
}

double GetJudgedBreach(const tagJUDGEMENT& judgement, double dWidth, std::string& figures)
{
    if (judgement.IsRight())
        return 0;
    char text[160];
    std::snprintf(text, sizeof text, "; %d of %d points judged on the wrong side, one at (%.6f, %.6f)",
                  judgement.nWrong, judgement.nJudged, judgement.firstWrong.x, judgement.firstWrong.y);
    figures += text;
    return judgement.nWrong * dWidth * dWidth;
}
