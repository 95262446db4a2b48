// Bounds every exact Boolean or offset result keeps, and the guard that
// makes a result again when one is broken.
#include "RayContainment.h"

#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/ResultBounds.h>

#include <classlib/ThreadScratch.h>
#include <geomath/GeoConst.h>
#include <geomath/Measure.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {
PFNBOUNDSBREACH g_pfnBreach = nullptr;
PFNRESULTSEAM g_pfnSeam = nullptr;

// Sample points of a ring tested for crossings against one whose box holds
// it, and against one whose box only meets it.
const int kCrossingSamples = 2;
const int kOverlapSamples = 1;
// Of a ring tested for nesting, the figures tried until one is decided.
const int kNestingSamples = 4;
// The sample points of each ring pair when a set is searched thoroughly for
// crossing rings.
const int kThoroughSamples = 16;
// What the side of a point is multiplied by when the ray across it told it.
const int kSideAcross = 2;
// The even-odd areas of a result that seems out of bounds are taken with
// the curves flattened within this share of the coincidence width.
const double kExactFlatShare = 0.05;

// The line integral of y dx along a Bezier, from its control points: y in
// the cubic Bernstein basis against dx/dt in the quadratic one, each pair of
// basis functions integrating to a fixed share.
double BezierIntegral(const tagFIGURE& fig)
{
    static const double kShare[4][3] = {
        {1.0 / 2, 1.0 / 5, 1.0 / 20},
        {3.0 / 10, 3.0 / 10, 3.0 / 20},
        {3.0 / 20, 3.0 / 10, 3.0 / 10},
        {1.0 / 20, 1.0 / 5, 1.0 / 2},
    };
    const double y[4] = {fig.p0.y, fig.p1.y, fig.p2.y, fig.p3.y};
    const double dx[3] = {fig.p1.x - fig.p0.x, fig.p2.x - fig.p1.x, fig.p3.x - fig.p2.x};
    double sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += y[i] * (kShare[i][0] * dx[0] + kShare[i][1] * dx[1] + kShare[i][2] * dx[2]);
    return sum;
}

// The line integral of y dx along an elliptic figure.
double ArcIntegral(const tagFIGURE& fig, const tagELLIPSEOF& e)
{
    if (fig.nType == FIGURE_ELLIPSE)
        return GetAreaEllipseArc(e.centre, e.ra, e.rb, fig.p0, fig.p0, e.theta);
    return fig.nDirect ? GetAreaEllipseArc(e.centre, e.ra, e.rb, fig.p0, fig.p3, e.theta)
                       : -GetAreaEllipseArc(e.centre, e.ra, e.rb, fig.p3, fig.p0, e.theta);
}

// A circle's arc is its radius times the angle it turns through, which the
// kernel would find by integrating as for an ellipse; equal ends are a whole
// turn, as the kernel takes them.
double ArcLength(const tagFIGURE& fig, const tagELLIPSEOF& e)
{
    if (e.ra != e.rb)
        return GetLineLength(fig);
    if (fig.nType == FIGURE_ELLIPSE)
        return 2 * GEO_PI * e.ra;
    const CDPoint u = (fig.nDirect ? fig.p0 : fig.p3) - e.centre;
    const CDPoint v = (fig.nDirect ? fig.p3 : fig.p0) - e.centre;
    double sweep = std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
    if (sweep <= 0)
        sweep += 2 * GEO_PI;
    return e.ra * sweep;
}

// The line integral of y dx along the figure: summed round a ring that runs
// counter-clockwise it is minus the area enclosed. With pLength, a length no
// shorter than the figure's: a Bezier's by its control polygon.
double FigureIntegral(const tagFIGURE& fig, double* pLength)
{
    switch (fig.nType) {
    case FIGURE_BEZIER:
        if (pLength != nullptr)
            *pLength = (fig.p1 - fig.p0).GetLength() + (fig.p2 - fig.p1).GetLength() + (fig.p3 - fig.p2).GetLength();
        return BezierIntegral(fig);
    case FIGURE_ELLIPSE:
    case FIGURE_ARC: {
        const tagELLIPSEOF e = EllipseOf(fig);
        if (pLength != nullptr)
            *pLength = ArcLength(fig, e);
        return ArcIntegral(fig, e);
    }
    default:
        if (pLength != nullptr)
            *pLength = fig.nType == FIGURE_LINE ? (fig.p3 - fig.p0).GetLength() : GetLineLength(fig);
        return GetAreaLine(fig.p0, fig.p3);
    }
}

// The figure's exact box, normalised. Most figures of an outline are lines,
// and Beziers whose control points lie in the box of their ends: their
// box is that of their ends (as the general measure finds it, which grows a
// line's flat box a little).
CDRect FigureBox(tagFIGURE& fig)
{
    CDRect box;
    box.left = std::min(fig.p0.x, fig.p3.x);
    box.right = std::max(fig.p0.x, fig.p3.x);
    box.top = std::min(fig.p0.y, fig.p3.y);
    box.bottom = std::max(fig.p0.y, fig.p3.y);
    const auto holds = [&box](const CDPoint& p) {
        return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
    };
    const bool bPlainLine =
        fig.nType == FIGURE_LINE && box.right - box.left >= GEO_EPS && box.bottom - box.top >= GEO_EPS;
    if (bPlainLine || (fig.nType == FIGURE_BEZIER && holds(fig.p1) && holds(fig.p2)))
        return box;
    box = GetOutRect(fig);
    box.NormalizeRect();
    return box;
}

struct RingData {
    int nFirst;
    int nCount;
    double dArea;
    CDRect box;
    int nDepth;
    // Index into the meter's bands, -1 while none are made.
    int nBands;
    // The rings whose boxes meet this one's.
    int nPartners;
};

// Coordinates along and across the ray of a side test: the ray runs along
// x, or, TURNED, along y, the figures turned a quarter turn as
// TurnFigureQuarter turns them (x, y to -y, x).
template <bool TURNED>
struct RayFrame {
    static double Along(const CDPoint& p) { return TURNED ? -p.y : p.x; }
    static double Across(const CDPoint& p) { return TURNED ? p.x : p.y; }
    static double AlongLow(const CDRect& box) { return TURNED ? -box.bottom : box.left; }
    static double AlongHigh(const CDRect& box) { return TURNED ? -box.top : box.right; }
    static double AcrossLow(const CDRect& box) { return TURNED ? box.left : box.top; }
    static double AcrossHigh(const CDRect& box) { return TURNED ? box.right : box.bottom; }
    static tagFIGURE Figure(const tagFIGURE& fig) { return TURNED ? TurnFigureQuarter(fig) : fig; }
};

// The side of a point against one ring of figures by the even-odd ray
// test: 1 inside, -1 outside, 0 on the ring, when the ray passes a node or
// when the crossings on the two sides of the point do not pair up. A figure wholly to one side of the
// point crosses the ray's line as often as its ends lie on two sides of it
// (each piece counting its lower end, not its upper), so only the figures
// that reach across the point are cut with the line.
// ids lists the figures that may reach the ray's line (all when null).
template <bool TURNED>
int RingSide(const CDPoint& pt, const tagFIGURE* const* figs, const CDRect* boxes, const int* ids, int nCount)
{
    using F = RayFrame<TURNED>;
    const double tol = RAY_AMBIGUOUS_TOL;
    const double x = F::Along(pt);
    const double y = F::Across(pt);
    int right = 0;
    int left = 0;
    double xs[RAY_FIGURE_CROSSINGS];
    for (int k = 0; k < nCount; ++k) {
        const int i = ids != nullptr ? ids[k] : k;
        const CDRect& box = boxes[i];
        if (y < F::AcrossLow(box) - tol || y > F::AcrossHigh(box) + tol)
            continue;
        // A ray through a node, or along a level line, is not asked.
        const tagFIGURE& fig = *figs[i];
        const double y0 = F::Across(fig.p0);
        const double y3 = F::Across(fig.p3);
        if (std::fabs(y0 - y) < tol || std::fabs(y3 - y) < tol)
            return 0;
        const bool bRight = F::AlongLow(box) > x + tol;
        if (bRight || F::AlongHigh(box) < x - tol) {
            if ((y0 > y) != (y3 > y))
                ++(bRight ? right : left);
            continue;
        }
        const int n = GetFigureRayCrossings(xs, y, F::Figure(fig));
        for (int c = 0; c < n; ++c) {
            if (std::fabs(xs[c] - x) < tol)
                return 0;
            ++(xs[c] > x ? right : left);
        }
    }
    if (right % 2 != left % 2)
        return 0;
    return right % 2 ? 1 : -1;
}

// Rings of more figures than this, and that meet so many others that points
// will be tested against them a dozen times or more, get bands across their
// height listing the figures that reach each, made when a point is first
// tested: making the bands costs about as much as a dozen tests figure by
// figure.
const int kBandedRing = 48;
const int kBandedPartners = 6;
const int kFiguresPerBand = 8;

struct RingBands {
    double dTop = 0;
    // Bands per unit of height.
    double dScale = 1;
    int nLast = 0;
    std::vector<int> start;
    std::vector<int> ids;

    int BandOf(double y) const
    {
        const double band = (y - dTop) * dScale;
        if (!(band > 0))
            return 0;
        return band < nLast ? static_cast<int>(band) : nLast;
    }
};

bool BoxWithin(const CDRect& inner, const CDRect& outer, double margin)
{
    return inner.left >= outer.left - margin && inner.right <= outer.right + margin &&
           inner.top >= outer.top - margin && inner.bottom <= outer.bottom + margin;
}

bool BoxesMeet(const CDRect& a, const CDRect& b, double margin)
{
    return a.left <= b.right + margin && b.left <= a.right + margin && a.top <= b.bottom + margin &&
           b.top <= a.bottom + margin;
}

// The meter's tables, kept by each thread from one measure to the next: a
// result's figures run to megabytes, which the heap would hand back to the
// system and fetch anew page by page on every check.
struct MeterTables {
    // The records in the ring set's own store, which stays as it is while
    // it is measured.
    std::vector<const tagFIGURE*> figs;
    std::vector<CDRect> boxes;
    std::vector<RingData> rings;
    std::vector<int> order;
    // Bands of the rings, reused with their lists; the first nBands are this
    // measure's.
    std::vector<RingBands> bands;
    int nBands = 0;
    // The first and last band of each figure while the bands are made.
    std::vector<int> spans;
};

class RegionMeter {
public:
    // A result's length is not needed: the slack is the inputs'.
    RegionMeter(const CRingArray& rings, int nFirst, double dWidth, bool bLength = true)
        : m_Tables(Tables()), m_dWidth(dWidth), m_bLength(bLength), m_Figs(m_Tables.figs), m_Boxes(m_Tables.boxes),
          m_Rings(m_Tables.rings), m_Bands(m_Tables.bands), m_nBands(m_Tables.nBands)
    {
        m_Figs.clear();
        m_Boxes.clear();
        m_Rings.clear();
        m_nBands = 0;
        size_t figures = 0;
        for (int r = nFirst; r < rings.GetRingNumbers(); ++r)
            figures += rings.GetRingFigureNumber(r);
        m_Figs.reserve(figures);
        m_Boxes.reserve(figures);
        m_Rings.reserve(rings.GetRingNumbers() - nFirst);
        for (int r = nFirst; r < rings.GetRingNumbers(); ++r)
            AddRing(rings, r);
    }

    tagREGIONMEASURE Measure(bool bCrossings, bool bThorough = false)
    {
        m_bThorough = bThorough;
        std::vector<int>& order = m_Tables.order;
        order.resize(m_Rings.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(),
                  [this](int a, int b) { return m_Rings[a].box.left < m_Rings[b].box.left; });
        ForMeetingPairs([](RingData& a, RingData& b) {
            ++a.nPartners;
            ++b.nPartners;
        });
        ForMeetingPairs([&](RingData& a, RingData& b) { Pair(a, b, bCrossings); });
        for (const RingData& ring : m_Rings)
            m_Result.dArea += (ring.nDepth % 2 ? -1 : 1) * std::fabs(ring.dArea);
        return m_Result;
    }

private:
    // The ring pairs whose boxes meet, by the order of their left sides.
    template <class VISIT>
    void ForMeetingPairs(VISIT visit)
    {
        const std::vector<int>& order = m_Tables.order;
        for (size_t i = 0; i < order.size(); ++i) {
            for (size_t j = i + 1; j < order.size(); ++j) {
                RingData& a = m_Rings[order[i]];
                RingData& b = m_Rings[order[j]];
                if (b.box.left > a.box.right + m_dWidth)
                    break;
                if (BoxesMeet(a.box, b.box, m_dWidth))
                    visit(a, b);
            }
        }
    }

    static MeterTables& Tables() { return ThreadObject<MeterTables>(); }

    void AddRing(const CRingArray& rings, int r)
    {
        const int n = rings.GetRingFigureNumber(r);
        if (n == 0)
            return;
        RingData ring{static_cast<int>(m_Figs.size()), n, 0, CDRect(), 0, -1, 0};
        const int first = static_cast<int>(rings.m_RingStart[r]);
        for (int f = 0; f < n; ++f) {
            const auto* pFig = static_cast<const tagFIGURE*>(rings.m_FigureArray.CStructCollect::GetAt(first + f));
            m_Figs.push_back(pFig);
            tagFIGURE fig = *pFig;
            double length = 0;
            ring.dArea -= FigureIntegral(fig, m_bLength ? &length : nullptr);
            m_Result.dLength += length;
            m_Boxes.push_back(FigureBox(fig));
            const CDRect& box = m_Boxes.back();
            if (f == 0)
                ring.box = box;
            else
                ring.box |= box;
        }
        if (m_Figs[ring.nFirst]->p0 != m_Figs[ring.nFirst + n - 1]->p3)
            ++m_Result.nOpenRings;
        if (m_Result.nRings == 0)
            m_Result.box = ring.box;
        else
            m_Result.box |= ring.box;
        ++m_Result.nRings;
        m_Rings.push_back(ring);
    }

    // Decided sample points of one ring against another.
    struct Votes {
        CDPoint pts[kThoroughSamples];
        bool inside[kThoroughSamples];
        // Decided by the ray across the point, its own having passed a node.
        bool across[kThoroughSamples];
        int n = 0;
        int Count(bool bInside) const { return static_cast<int>(std::count(inside, inside + n, bInside)); }
    };

    void Pair(RingData& a, RingData& b, bool bCrossings)
    {
        const bool bInA = std::fabs(b.dArea) <= std::fabs(a.dArea) && BoxWithin(b.box, a.box, m_dWidth);
        const bool bInB = !bInA && std::fabs(a.dArea) <= std::fabs(b.dArea) && BoxWithin(a.box, b.box, m_dWidth);
        const bool bNested = bInA || bInB;
        if (!bNested && !bCrossings)
            return;
        RingData& outer = bInB ? b : a;
        RingData& inner = bInB ? a : b;
        Votes votes;
        const int samples = !bCrossings ? kNestingSamples
                            : m_bThorough ? kThoroughSamples
                            : bNested     ? kCrossingSamples
                                          : kOverlapSamples;
        Sample(inner, outer, samples, !bCrossings, votes);
        if (bNested && votes.Count(true) > votes.Count(false))
            ++inner.nDepth;
        if (!bCrossings)
            return;
        if (Crosses(votes, outer, bNested)) {
            ++m_Result.nCrossingPairs;
            return;
        }
        // Rings whose boxes only overlap: neither may reach into the other.
        if (bNested)
            return;
        Votes back;
        Sample(outer, inner, m_bThorough ? kThoroughSamples : kOverlapSamples, false, back);
        if (Crosses(back, inner, false))
            ++m_Result.nCrossingPairs;
    }

    // Points on both sides of the other ring, or inside one it cannot hold,
    // cross it unless they lie within the coincidence width of it: the
    // distances are measured only then. A point whose own ray passed a node
    // of the other ring tells the depth but not a crossing: such points lie
    // where outlines of one set meet edge to edge on a common line.
    bool Crosses(Votes& votes, const RingData& other, bool bNested)
    {
        const auto crossing = [&]() {
            const int in = votes.Count(true);
            return bNested ? in > 0 && in < votes.n : in > 0;
        };
        if (!crossing())
            return false;
        int kept = 0;
        for (int i = 0; i < votes.n; ++i) {
            if (votes.across[i] || NearRing(votes.pts[i], other))
                continue;
            votes.pts[kept] = votes.pts[i];
            votes.inside[kept++] = votes.inside[i];
        }
        votes.n = kept;
        return crossing();
    }

    // The sides of the ring's figure midpoints. Points on the other ring or
    // whose ray is ambiguous take no part; points outside its box need no ray.
    void Sample(const RingData& ring, RingData& other, int nSamples, bool bFirstDecided, Votes& votes)
    {
        const int step = std::max(1, ring.nCount / nSamples);
        for (int k = 0, f = 0; k < nSamples && f < ring.nCount; ++k, f += step) {
            tagFIGURE fig = *m_Figs[ring.nFirst + f];
            const CDPoint pt = GetMiddlePoint(fig);
            int in = -1;
            if (BoxesMeet(CDRect(pt.x, pt.y, pt.x, pt.y), other.box, m_dWidth)) {
                in = Side(pt, other);
                if (in == 0)
                    continue;
            }
            votes.pts[votes.n] = pt;
            votes.across[votes.n] = in == kSideAcross || in == -kSideAcross;
            votes.inside[votes.n++] = in > 0;
            if (bFirstDecided)
                return;
        }
    }

    // The side of the point against the ring, 1 or -1, or kSideAcross times
    // that when the ray across the point decided it. A ray that passes a node
    // is not asked: outlines drawn on a grid (tables, panels) put the
    // midpoints of one ring level with the nodes of another.
    int Side(const CDPoint& pt, RingData& ring)
    {
        const tagFIGURE* const* figs = &m_Figs[ring.nFirst];
        const CDRect* boxes = &m_Boxes[ring.nFirst];
        int side = 0;
        if (ring.nCount <= kBandedRing || ring.nPartners < kBandedPartners) {
            side = RingSide<false>(pt, figs, boxes, nullptr, ring.nCount);
        } else {
            const RingBands& bands = BandsOf(ring);
            const int b = bands.BandOf(pt.y);
            side = RingSide<false>(pt, figs, boxes, bands.ids.data() + bands.start[b],
                                   bands.start[b + 1] - bands.start[b]);
        }
        return side != 0 ? side : kSideAcross * RingSide<true>(pt, figs, boxes, nullptr, ring.nCount);
    }

    // A figure is listed in every band its box, widened by the ray test's
    // tolerance, reaches.
    const RingBands& BandsOf(RingData& ring)
    {
        if (ring.nBands >= 0)
            return m_Bands[ring.nBands];
        ring.nBands = m_nBands++;
        if (ring.nBands == static_cast<int>(m_Bands.size()))
            m_Bands.emplace_back();
        RingBands& bands = m_Bands[ring.nBands];
        const int count = std::max(1, ring.nCount / kFiguresPerBand);
        bands.dTop = ring.box.top;
        bands.dScale = count / std::max(ring.box.bottom - ring.box.top, 1e-9);
        bands.nLast = count - 1;
        // Counted one place on, so that filling moves each band's start to
        // the next band's.
        bands.start.assign(count + 2, 0);
        // Each figure's first and last band, worked out once for both passes.
        std::vector<int>& spans = m_Tables.spans;
        spans.resize(2 * static_cast<size_t>(ring.nCount));
        for (int i = 0; i < ring.nCount; ++i) {
            const CDRect& box = m_Boxes[ring.nFirst + i];
            const int b0 = bands.BandOf(box.top - RAY_AMBIGUOUS_TOL);
            const int b1 = bands.BandOf(box.bottom + RAY_AMBIGUOUS_TOL);
            spans[2 * i] = b0;
            spans[2 * i + 1] = b1;
            for (int b = b0; b <= b1; ++b)
                ++bands.start[b + 2];
        }
        for (size_t b = 1; b < bands.start.size(); ++b)
            bands.start[b] += bands.start[b - 1];
        bands.ids.resize(bands.start.back());
        for (int i = 0; i < ring.nCount; ++i)
            for (int b = spans[2 * i]; b <= spans[2 * i + 1]; ++b)
                bands.ids[bands.start[b + 1]++] = i;
        return bands;
    }

    bool NearRing(CDPoint pt, const RingData& ring)
    {
        for (int i = 0; i < ring.nCount; ++i) {
            const CDRect& box = m_Boxes[ring.nFirst + i];
            if (pt.x < box.left - m_dWidth || pt.x > box.right + m_dWidth || pt.y < box.top - m_dWidth ||
                pt.y > box.bottom + m_dWidth)
                continue;
            tagFIGURE fig = *m_Figs[ring.nFirst + i];
            if (GetDistToFigure(pt, fig) < m_dWidth)
                return true;
        }
        return false;
    }

    // The thread's tables, asked for once.
    MeterTables& m_Tables;
    double m_dWidth;
    bool m_bLength;
    bool m_bThorough = false;
    std::vector<const tagFIGURE*>& m_Figs;
    std::vector<CDRect>& m_Boxes;
    std::vector<RingData>& m_Rings;
    std::vector<RingBands>& m_Bands;
    int& m_nBands;
    tagREGIONMEASURE m_Result;
};

const char* OperationName(int nOperation)
{
    static const char* const names[] = {"union", "intersection", "A-B", "B-A", "grow", "shrink", "band", "merge"};
    return nOperation >= 0 && nOperation <= BOUNDS_MERGE ? names[nOperation] : "?";
}

// How far the box sticks out of the other, beyond the width.
double BoxExcess(const CDRect& inner, const CDRect& outer, double dWidth)
{
    const double excess = std::max({outer.left - inner.left, inner.right - outer.right, outer.top - inner.top,
                                    inner.bottom - outer.bottom});
    return std::max(0.0, excess - dWidth);
}

// Rings nFirst up to nEnd (-1 the last) of in, with their attributes.
void CopyRings(CRingArray& out, const CRingArray& in, int nFirst, int nEnd = -1)
{
    CFigureArray figs;
    const int end = nEnd < 0 ? in.GetRingNumbers() : nEnd;
    for (int r = nFirst; r < end; ++r) {
        in.GetRing(figs, r);
        out.AddNewRing(figs);
        out.SetRingAttr(out.GetRingNumbers() - 1, in.GetRingAttr(r));
    }
}

// A side of a flattened ring, its ends ordered by height.
struct SlabEdge {
    CDPoint lo;
    CDPoint hi;
    double XAt(double y) const { return lo.x + (hi.x - lo.x) * (y - lo.y) / (hi.y - lo.y); }
};

// The width of the even-odd region along the line at height y.
double EvenOddWidth(const std::vector<const SlabEdge*>& active, double y, std::vector<double>& xs)
{
    xs.clear();
    for (const SlabEdge* e : active)
        xs.push_back(e->XAt(y));
    std::sort(xs.begin(), xs.end());
    double width = 0;
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
        width += xs[i + 1] - xs[i];
    return width;
}

// Where a side crosses a slab: half way up, at its bottom and at its top.
struct SlabCrossing {
    double xm;
    double x0;
    double x1;
};

// The width of the even-odd region half way up the slab, or -1 where two of
// its sides cross inside it: ordered along its middle line, their ends are
// then out of order on its top or bottom.
double MiddleWidthUncrossed(const std::vector<const SlabEdge*>& active, double y0, double y1,
                            std::vector<SlabCrossing>& at)
{
    const double ym = (y0 + y1) / 2;
    at.clear();
    for (const SlabEdge* e : active)
        at.push_back({e->XAt(ym), e->XAt(y0), e->XAt(y1)});
    std::sort(at.begin(), at.end(), [](const SlabCrossing& a, const SlabCrossing& b) { return a.xm < b.xm; });
    for (size_t i = 0; i + 1 < at.size(); ++i)
        if (at[i].x0 > at[i + 1].x0 || at[i].x1 > at[i + 1].x1)
            return -1;
    double width = 0;
    for (size_t i = 0; i + 1 < at.size(); i += 2)
        width += at[i + 1].xm - at[i].xm;
    return width;
}

// The heights inside the slab where two sides cross, with its top and
// bottom, in order: between two neighbours the width is linear in y.
void SlabCuts(const std::vector<const SlabEdge*>& active, double y0, double y1, std::vector<double>& cuts)
{
    cuts.assign(1, y0);
    for (size_t i = 0; i < active.size(); ++i) {
        for (size_t j = i + 1; j < active.size(); ++j) {
            const double d0 = active[i]->XAt(y0) - active[j]->XAt(y0);
            const double d1 = active[i]->XAt(y1) - active[j]->XAt(y1);
            if ((d0 < 0) != (d1 < 0) && d0 != 0 && d1 != 0)
                cuts.push_back(y0 + (y1 - y0) * d0 / (d0 - d1));
        }
    }
    cuts.push_back(y1);
    std::sort(cuts.begin(), cuts.end());
}

} // namespace

double GetEvenOddArea(const CRingArray& rings, int nFirst, double dTolerance)
{
    std::vector<SlabEdge> edges;
    std::vector<double> ys;
    CArray<CDPoint, CDPoint> pts;
    for (int r = nFirst; r < rings.GetRingNumbers(); ++r) {
        const int n = rings.GetRingFigureNumber(r);
        for (int f = 0; f < n; ++f) {
            FlattenFigure(rings.GetFigure(r, f), dTolerance, pts);
            for (INT_PTR i = 0; i + 1 < pts.GetSize(); ++i)
                if (pts[i].y != pts[i + 1].y)
                    edges.push_back(pts[i].y < pts[i + 1].y ? SlabEdge{pts[i], pts[i + 1]}
                                                            : SlabEdge{pts[i + 1], pts[i]});
        }
        // A ring left open is closed by the line back to its start.
        if (n > 0) {
            const CDPoint a = rings.GetFigure(r, n - 1).p3;
            const CDPoint b = rings.GetFigure(r, 0).p0;
            if (a.y != b.y)
                edges.push_back(a.y < b.y ? SlabEdge{a, b} : SlabEdge{b, a});
        }
    }
    for (const SlabEdge& e : edges) {
        ys.push_back(e.lo.y);
        ys.push_back(e.hi.y);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::sort(edges.begin(), edges.end(), [](const SlabEdge& a, const SlabEdge& b) { return a.lo.y < b.lo.y; });
    // Within a slab no side begins or ends, so the width of the region is
    // linear in y between the heights where sides cross, and its value half
    // way is the mean. Sides of rings that cross each other may cross far
    // from any vertex, in a slab as tall as the letter's straight stems.
    std::vector<const SlabEdge*> active;
    std::vector<double> xs;
    std::vector<SlabCrossing> at;
    std::vector<double> cuts;
    size_t next = 0;
    double area = 0;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const double y0 = ys[k];
        const double y1 = ys[k + 1];
        for (; next < edges.size() && edges[next].lo.y <= y0; ++next)
            active.push_back(&edges[next]);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [y0](const SlabEdge* e) { return e->hi.y <= y0; }),
                     active.end());
        const double width = MiddleWidthUncrossed(active, y0, y1, at);
        if (width >= 0) {
            area += width * (y1 - y0);
            continue;
        }
        SlabCuts(active, y0, y1, cuts);
        for (size_t c = 0; c + 1 < cuts.size(); ++c)
            area += EvenOddWidth(active, (cuts[c] + cuts[c + 1]) / 2, xs) * (cuts[c + 1] - cuts[c]);
    }
    return area;
}

tagREGIONMEASURE MeasureRegion(const CRingArray& rings, int nFirst, bool bCrossings, double dWidth)
{
    return RegionMeter(rings, nFirst, dWidth).Measure(bCrossings);
}

double GetBoundsBreach(int nOperation, const tagREGIONMEASURE& a, const tagREGIONMEASURE& b,
                       const tagREGIONMEASURE& result, double dSlack, double dWidth, char* pszFigures, int nSize)
{
    const bool bOffset = nOperation == BOUNDS_GROW || nOperation == BOUNDS_SHRINK || nOperation == BOUNDS_BAND;
    const double A = a.dArea;
    const double B = bOffset ? 0.0 : b.dArea;
    const double R = result.nRings > 0 ? result.dArea : 0.0;
    double below = 0;
    double above = 0;
    double box = 0;
    switch (nOperation) {
    case BOUNDS_UNION:
        below = std::max(A, B) - R;
        above = R - (A + B);
        break;
    case BOUNDS_INTERSECTION:
        below = -R;
        above = R - std::min(A, B);
        break;
    case BOUNDS_A_MINUS_B:
        below = A - B - R;
        above = R - A;
        break;
    case BOUNDS_B_MINUS_A:
        below = B - A - R;
        above = R - B;
        break;
    case BOUNDS_GROW:
        below = A - R;
        if (a.nRings > 0)
            box = result.nRings > 0 ? BoxExcess(a.box, result.box, dWidth) : 1.0;
        break;
    case BOUNDS_MERGE:
        below = A - R;
        above = R - B;
        break;
    case BOUNDS_BAND:
        break;
    default:
        above = R - A;
        if (result.nRings > 0)
            box = a.nRings > 0 ? BoxExcess(result.box, a.box, dWidth) : 1.0;
        break;
    }
    double breach = std::max({0.0, below - dSlack, above - dSlack, box});
    const bool bKept = nOperation == BOUNDS_UNION || nOperation == BOUNDS_GROW || nOperation == BOUNDS_MERGE;
    const double whole = std::max({std::fabs(A), std::fabs(B), std::fabs(R), dWidth});
    if (bKept && result.nRings == 0 && (a.nRings > 0 || (!bOffset && b.nRings > 0)))
        breach = std::max(breach, whole);
    if (result.nOpenRings > 0 || result.nCrossingPairs > 0)
        breach = std::max(breach, whole);
    if (pszFigures != nullptr && nSize > 0)
        std::snprintf(pszFigures, nSize,
                      "%s: |A| %.6f (%d rings, length %.3f), |B| %.6f (%d rings), result %.6f (%d rings, %d open, "
                      "%d crossing pairs), slack %.6f, box out by %.6f",
                      OperationName(nOperation), A, a.nRings, a.dLength, B, bOffset ? 0 : b.nRings, R, result.nRings,
                      result.nOpenRings, result.nCrossingPairs, dSlack, box);
    return breach;
}

PFNBOUNDSBREACH SetBoundsBreachHook(PFNBOUNDSBREACH pfn)
{
    const PFNBOUNDSBREACH old = g_pfnBreach;
    g_pfnBreach = pfn;
    return old;
}

void ReportBoundsBreach(const char* pszOperation, const char* pszFigures)
{
    if (g_pfnBreach != nullptr) {
        g_pfnBreach(pszOperation, pszFigures);
        return;
    }
    char path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA("VX_RESULT_BOUNDS_LOG", path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s: %s\n", pszOperation, pszFigures);
        std::fclose(file);
    }
}

PFNRESULTSEAM SetResultSeam(PFNRESULTSEAM pfn)
{
    const PFNRESULTSEAM old = g_pfnSeam;
    g_pfnSeam = pfn;
    return old;
}

CBoundsGuard::CBoundsGuard(const char* pszOperation, int nOperation, double dWidth)
    : m_pszOperation(pszOperation), m_nOperation(nOperation), m_dWidth(dWidth)
{
}

CBoundsGuard::~CBoundsGuard() = default;

void CBoundsGuard::SetInputs(const tagREGIONMEASURE& a, const tagREGIONMEASURE& b, const CRingArray* pA,
                             const CRingArray* pB)
{
    m_A = a;
    m_B = b;
    m_pA = pA;
    m_pB = pB;
    m_bInputs = true;
    const int figures = (pA != nullptr ? pA->m_FigureArray.GetSizes() : 0) +
                        (pB != nullptr ? pB->m_FigureArray.GetSizes() : 0);
    if (!PointsDecide() && (a.nCrossingPairs > 0 || b.nCrossingPairs > 0) && figures <= kExactInputFigures)
        MeasureInputsExactly();
}

void CBoundsGuard::MeasureInputsExactly()
{
    if (m_bExact)
        return;
    m_bExact = true;
    const double tol = m_dWidth * kExactFlatShare;
    if (m_pA != nullptr) {
        m_A.dArea = GetEvenOddArea(*m_pA, 0, tol);
        m_A.nCrossingPairs = RegionMeter(*m_pA, 0, m_dWidth).Measure(true, true).nCrossingPairs;
    }
    if (m_pB != nullptr) {
        m_B.dArea = GetEvenOddArea(*m_pB, 0, tol);
        m_B.nCrossingPairs = RegionMeter(*m_pB, 0, m_dWidth).Measure(true, true).nCrossingPairs;
    }
}

void CBoundsGuard::Keep(CRingArray&) {}

bool CBoundsGuard::MakeRobust(CRingArray&)
{
    return false;
}

bool CBoundsGuard::PointsDecide() const
{
    return false;
}

double CBoundsGuard::JudgeBreach(const CRingArray&, int, std::string&)
{
    return 0;
}

std::string CBoundsGuard::DescribeAttempt(int) const
{
    return std::string();
}

double CBoundsGuard::ExactArea(const CRingArray& rings, int nFirst) const
{
    return GetEvenOddArea(rings, nFirst, m_dWidth * kExactFlatShare);
}

void CBoundsGuard::MeasureInputs() {}

void CBoundsGuard::NeedInputs()
{
    if (!m_bInputs)
        MeasureInputs();
    m_bInputs = true;
}

// A ring whose ends differ bounds no region.
static bool HasOpenRing(const CRingArray& rings, int nFirst)
{
    for (int r = nFirst; r < rings.GetRingNumbers(); ++r) {
        const int n = rings.GetRingFigureNumber(r);
        if (n == 0)
            continue;
        const int first = static_cast<int>(rings.m_RingStart[r]);
        const auto* head = static_cast<const tagFIGURE*>(rings.m_FigureArray.CStructCollect::GetAt(first));
        const auto* tail = static_cast<const tagFIGURE*>(rings.m_FigureArray.CStructCollect::GetAt(first + n - 1));
        if (head->p0 != tail->p3)
            return true;
    }
    return false;
}

// A result whose rings cross each other is measured by its even-odd area;
// area gets the result's area where it was measured so, else -1. Where the
// points decide, a result breaks its bounds by its wrong points, and by open
// rings, which bound no region: its measures are then figures of the account
// alone, taken only for one.
double CBoundsGuard::Breach(const CRingArray& rings, int nFirst, std::string& figures, double& area)
{
    figures.clear();
    area = -1;
    std::string judged;
    if (PointsDecide()) {
        double breach = JudgeBreach(rings, nFirst, judged);
        if (HasOpenRing(rings, nFirst)) {
            NeedInputs();
            breach += std::max({std::fabs(m_A.dArea), std::fabs(m_B.dArea), m_dWidth});
        }
        if (breach > 0)
            figures = Account(RegionMeter(rings, nFirst, m_dWidth, false).Measure(true), judged);
        return breach;
    }
    NeedInputs();
    tagREGIONMEASURE result = RegionMeter(rings, nFirst, m_dWidth, false).Measure(true);
    if (m_bExact || result.nCrossingPairs > 0) {
        result.dArea = ExactArea(rings, nFirst);
        area = result.dArea;
    }
    tagREGIONMEASURE measured = result;
    measured.nCrossingPairs = 0;
    const double breach = GetBoundsBreach(m_nOperation, m_A, m_B, measured, Slack(), m_dWidth, nullptr, 0) +
                          JudgeBreach(rings, nFirst, judged);
    if (breach > 0)
        figures = Account(result, judged);
    return breach;
}

// Only a result made again is accounted for: the bounds' figures with the
// result measured, its crossing pairs, and what the judge found.
std::string CBoundsGuard::Account(const tagREGIONMEASURE& result, const std::string& judged)
{
    NeedInputs();
    tagREGIONMEASURE measured = result;
    measured.nCrossingPairs = 0;
    char text[512];
    GetBoundsBreach(m_nOperation, m_A, m_B, measured, Slack(), m_dWidth, text, sizeof text);
    std::string figures = text;
    if (result.nCrossingPairs > 0)
        figures += "; " + std::to_string(result.nCrossingPairs) + " ring pairs cross";
    return figures + judged;
}

int CBoundsGuard::Check(CRingArray& out, int nFirst, int nAttempts)
{
    if (g_pfnSeam != nullptr)
        g_pfnSeam(m_nOperation, out, nFirst, 0);
    if (!PointsDecide())
        NeedInputs();
    // The judge may measure the sets exactly part way through judging the
    // result, which the quick measure of the result has then already
    // failed: the result is judged again by its own even-odd area.
    const bool bWasExact = m_bExact || PointsDecide();
    std::string figures;
    double best = Breach(out, nFirst, figures, m_dHandedArea);
    if (best <= 0)
        return 0;
    if (!bWasExact) {
        MeasureInputsExactly();
        best = Breach(out, nFirst, figures, m_dHandedArea);
        if (best <= 0)
            return 0;
    }
    std::string report = figures;
    CRingArray kept;
    CopyRings(kept, out, nFirst);
    int chosen = 0;
    for (int attempt = 1; attempt <= nAttempts && best > 0; ++attempt) {
        CRingArray candidate;
        Make(candidate, attempt);
        if (g_pfnSeam != nullptr)
            g_pfnSeam(m_nOperation, candidate, 0, attempt);
        double area = 0;
        const double breach = Breach(candidate, 0, figures, area);
        if (breach >= best)
            continue;
        best = breach;
        m_dHandedArea = area;
        chosen = attempt;
        kept.RemoveAll();
        kept.Add(candidate);
    }
    CRingArray robust;
    if (best > 0 && MakeRobust(robust)) {
        if (g_pfnSeam != nullptr)
            g_pfnSeam(m_nOperation, robust, 0, nAttempts + 2);
        double area = 0;
        const double breach = Breach(robust, 0, figures, area);
        if (breach < best) {
            best = breach;
            m_dHandedArea = area;
            chosen = nAttempts + 2;
            kept.RemoveAll();
            kept.Add(robust);
        }
    }
    const bool bKept = m_nOperation == BOUNDS_UNION || m_nOperation == BOUNDS_GROW || m_nOperation == BOUNDS_MERGE;
    if (bKept && kept.GetRingNumbers() == 0) {
        Keep(kept);
        chosen = nAttempts + 1;
        m_dHandedArea = ExactArea(kept, 0);
    }
    CRingArray head;
    CopyRings(head, out, 0, nFirst);
    out.RemoveAll();
    out.Add(head);
    out.Add(kept);
    char tail[96];
    std::snprintf(tail, sizeof tail, "; handed back attempt %d of %d", chosen, nAttempts);
    report += tail;
    const std::string made = chosen == nAttempts + 2 ? std::string("made the robust way") : DescribeAttempt(chosen);
    if (!made.empty())
        report += " (" + made + ")";
    report += best <= 0 ? ", within the bounds" : ", still out of them";
    ReportBoundsBreach(m_pszOperation, report.c_str());
    return chosen;
}
