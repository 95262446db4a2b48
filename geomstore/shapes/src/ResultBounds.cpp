// Bounds every exact Boolean or offset result keeps, and the guard that
// makes a result again when one is broken.
#include "RayContainment.h"

#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/ResultBounds.h>

#include <classlib/ThreadScratch.h>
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
// The even-odd areas of a result that seems out of bounds are taken with
// the curves flattened within this share of the coincidence width.
const double kExactFlatShare = 0.05;

// The line integral of y dx along the figure: summed round a ring that runs
// counter-clockwise it is minus the area enclosed.
double FigureIntegral(const tagFIGURE& fig)
{
    switch (fig.nType) {
    case FIGURE_BEZIER: {
        CDPoint ctrl[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
        return GetAreaSpline(ctrl);
    }
    case FIGURE_ELLIPSE: {
        const tagELLIPSEOF e = EllipseOf(fig);
        return GetAreaEllipseArc(e.centre, e.ra, e.rb, fig.p0, fig.p0, e.theta);
    }
    case FIGURE_ARC: {
        const tagELLIPSEOF e = EllipseOf(fig);
        return fig.nDirect ? GetAreaEllipseArc(e.centre, e.ra, e.rb, fig.p0, fig.p3, e.theta)
                           : -GetAreaEllipseArc(e.centre, e.ra, e.rb, fig.p3, fig.p0, e.theta);
    }
    default:
        return GetAreaLine(fig.p0, fig.p3);
    }
}

// No shorter than the figure: a Bezier by its control polygon.
double FigureLength(const tagFIGURE& fig)
{
    if (fig.nType == FIGURE_BEZIER)
        return (fig.p1 - fig.p0).GetLength() + (fig.p2 - fig.p1).GetLength() + (fig.p3 - fig.p2).GetLength();
    if (fig.nType == FIGURE_LINE)
        return (fig.p3 - fig.p0).GetLength();
    return GetLineLength(fig);
}

struct RingData {
    int nFirst;
    int nCount;
    double dArea;
    CDRect box;
    int nDepth;
    // Index into the meter's bands, -1 while none are made.
    int nBands;
};

// The side of a point against one ring of figures by the even-odd ray
// test: 1 inside, -1 outside, 0 on the ring, when the ray passes a node or
// when the crossings on the two sides of the point do not pair up. A figure wholly to one side of the
// point crosses the ray's line as often as its ends lie on two sides of it
// (each piece counting its lower end, not its upper), so only the figures
// that reach across the point are cut with the line.
// ids lists the figures that may reach the point's height (all when null).
int RingSide(const CDPoint& pt, const tagFIGURE* figs, const CDRect* boxes, const int* ids, int nCount)
{
    const double tol = RAY_AMBIGUOUS_TOL;
    int right = 0;
    int left = 0;
    double xs[RAY_FIGURE_CROSSINGS];
    for (int k = 0; k < nCount; ++k) {
        const int i = ids != nullptr ? ids[k] : k;
        const CDRect& box = boxes[i];
        if (pt.y < box.top - tol || pt.y > box.bottom + tol)
            continue;
        // A ray through a node, or along a level line, is not asked.
        if (std::fabs(figs[i].p0.y - pt.y) < tol || std::fabs(figs[i].p3.y - pt.y) < tol)
            return 0;
        const bool bRight = box.left > pt.x + tol;
        if (bRight || box.right < pt.x - tol) {
            if ((figs[i].p0.y > pt.y) != (figs[i].p3.y > pt.y))
                ++(bRight ? right : left);
            continue;
        }
        const int n = GetFigureRayCrossings(xs, pt.y, figs[i]);
        for (int c = 0; c < n; ++c) {
            if (std::fabs(xs[c] - pt.x) < tol)
                return 0;
            ++(xs[c] > pt.x ? right : left);
        }
    }
    if (right % 2 != left % 2)
        return 0;
    return right % 2 ? 1 : -1;
}

// Rings of more figures than this get bands across their height listing
// the figures that reach each, made when a point is first tested.
const int kBandedRing = 48;
const int kFiguresPerBand = 8;

struct RingBands {
    double dTop = 0;
    double dStep = 1;
    std::vector<int> start;
    std::vector<int> ids;

    int BandOf(double y) const
    {
        const int last = static_cast<int>(start.size()) - 2;
        return std::clamp(static_cast<int>(std::floor((y - dTop) / dStep)), 0, last);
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
    std::vector<tagFIGURE> figs;
    std::vector<CDRect> boxes;
    std::vector<RingData> rings;
    std::vector<int> order;
    // Bands of the rings, reused with their lists; the first nBands are this
    // measure's.
    std::vector<RingBands> bands;
    int nBands = 0;
    // Where the next figure of each band goes while the bands are filled.
    std::vector<int> fill;
};

class RegionMeter {
public:
    RegionMeter(const CRingArray& rings, int nFirst, double dWidth)
        : m_dWidth(dWidth), m_Figs(Tables().figs), m_Boxes(Tables().boxes), m_Rings(Tables().rings),
          m_Bands(Tables().bands), m_nBands(Tables().nBands)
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
        std::vector<int>& order = Tables().order;
        order.resize(m_Rings.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(),
                  [this](int a, int b) { return m_Rings[a].box.left < m_Rings[b].box.left; });
        for (size_t i = 0; i < order.size(); ++i) {
            for (size_t j = i + 1; j < order.size(); ++j) {
                RingData& a = m_Rings[order[i]];
                RingData& b = m_Rings[order[j]];
                if (b.box.left > a.box.right + m_dWidth)
                    break;
                if (BoxesMeet(a.box, b.box, m_dWidth))
                    Pair(a, b, bCrossings);
            }
        }
        for (const RingData& ring : m_Rings)
            m_Result.dArea += (ring.nDepth % 2 ? -1 : 1) * std::fabs(ring.dArea);
        return m_Result;
    }

private:
    static MeterTables& Tables()
    {
        VX_THREAD_SCRATCH(tables, MeterTables);
        return tables;
    }

    void AddRing(const CRingArray& rings, int r)
    {
        const int n = rings.GetRingFigureNumber(r);
        if (n == 0)
            return;
        RingData ring{static_cast<int>(m_Figs.size()), n, 0, CDRect(), 0, -1};
        for (int f = 0; f < n; ++f) {
            m_Figs.push_back(rings.GetFigure(r, f));
            tagFIGURE& fig = m_Figs.back();
            ring.dArea -= FigureIntegral(fig);
            m_Result.dLength += FigureLength(fig);
            m_Boxes.push_back(GetOutRect(fig));
            CDRect& box = m_Boxes.back();
            box.NormalizeRect();
            if (f == 0)
                ring.box = box;
            else
                ring.box |= box;
        }
        if (m_Figs[ring.nFirst].p0 != m_Figs[ring.nFirst + n - 1].p3)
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
    // distances are measured only then.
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
            if (NearRing(votes.pts[i], other))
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
            tagFIGURE fig = m_Figs[ring.nFirst + f];
            const CDPoint pt = GetMiddlePoint(fig);
            int in = -1;
            if (BoxesMeet(CDRect(pt.x, pt.y, pt.x, pt.y), other.box, m_dWidth)) {
                in = Side(pt, other);
                if (in == 0)
                    continue;
            }
            votes.pts[votes.n] = pt;
            votes.inside[votes.n++] = in > 0;
            if (bFirstDecided)
                return;
        }
    }

    int Side(const CDPoint& pt, RingData& ring)
    {
        const tagFIGURE* figs = &m_Figs[ring.nFirst];
        const CDRect* boxes = &m_Boxes[ring.nFirst];
        if (ring.nCount <= kBandedRing)
            return RingSide(pt, figs, boxes, nullptr, ring.nCount);
        const RingBands& bands = BandsOf(ring);
        const int b = bands.BandOf(pt.y);
        return RingSide(pt, figs, boxes, bands.ids.data() + bands.start[b], bands.start[b + 1] - bands.start[b]);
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
        bands.dStep = std::max((ring.box.bottom - ring.box.top) / count, 1e-9);
        bands.start.assign(count + 2, 0);
        const auto span = [&](int i, int& b0, int& b1) {
            const CDRect& box = m_Boxes[ring.nFirst + i];
            b0 = bands.BandOf(box.top - RAY_AMBIGUOUS_TOL);
            b1 = bands.BandOf(box.bottom + RAY_AMBIGUOUS_TOL);
        };
        int b0 = 0;
        int b1 = 0;
        for (int i = 0; i < ring.nCount; ++i) {
            span(i, b0, b1);
            for (int b = b0; b <= b1; ++b)
                ++bands.start[b + 1];
        }
        for (size_t b = 1; b < bands.start.size(); ++b)
            bands.start[b] += bands.start[b - 1];
        bands.ids.assign(bands.start.back(), 0);
        std::vector<int>& fill = Tables().fill;
        fill.assign(bands.start.begin(), bands.start.end() - 1);
        for (int i = 0; i < ring.nCount; ++i) {
            span(i, b0, b1);
            for (int b = b0; b <= b1; ++b)
                bands.ids[fill[b]++] = i;
        }
        return bands;
    }

    bool NearRing(CDPoint pt, const RingData& ring)
    {
        for (int i = 0; i < ring.nCount; ++i) {
            const CDRect& box = m_Boxes[ring.nFirst + i];
            if (pt.x < box.left - m_dWidth || pt.x > box.right + m_dWidth || pt.y < box.top - m_dWidth ||
                pt.y > box.bottom + m_dWidth)
                continue;
            tagFIGURE fig = m_Figs[ring.nFirst + i];
            if (GetDistToFigure(pt, fig) < m_dWidth)
                return true;
        }
        return false;
    }

    double m_dWidth;
    bool m_bThorough = false;
    std::vector<tagFIGURE>& m_Figs;
    std::vector<CDRect>& m_Boxes;
    std::vector<RingData>& m_Rings;
    std::vector<RingBands>& m_Bands;
    int& m_nBands;
    tagREGIONMEASURE m_Result;
};

const char* OperationName(int nOperation)
{
    static const char* const names[] = {"union", "intersection", "A-B", "B-A", "grow", "shrink"};
    return nOperation >= 0 && nOperation <= BOUNDS_SHRINK ? names[nOperation] : "?";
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

} // namespace

double GetEvenOddArea(const CRingArray& rings, int nFirst, double dTolerance)
{
    struct Edge {
        CDPoint lo;
        CDPoint hi;
    };
    std::vector<Edge> edges;
    std::vector<double> ys;
    CArray<CDPoint, CDPoint> pts;
    for (int r = nFirst; r < rings.GetRingNumbers(); ++r) {
        const int n = rings.GetRingFigureNumber(r);
        for (int f = 0; f < n; ++f) {
            FlattenFigure(rings.GetFigure(r, f), dTolerance, pts);
            for (INT_PTR i = 0; i + 1 < pts.GetSize(); ++i)
                if (pts[i].y != pts[i + 1].y)
                    edges.push_back(pts[i].y < pts[i + 1].y ? Edge{pts[i], pts[i + 1]} : Edge{pts[i + 1], pts[i]});
        }
        // A ring left open is closed by the line back to its start.
        if (n > 0) {
            const CDPoint a = rings.GetFigure(r, n - 1).p3;
            const CDPoint b = rings.GetFigure(r, 0).p0;
            if (a.y != b.y)
                edges.push_back(a.y < b.y ? Edge{a, b} : Edge{b, a});
        }
    }
    for (const Edge& e : edges) {
        ys.push_back(e.lo.y);
        ys.push_back(e.hi.y);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.lo.y < b.lo.y; });
    // Within a slab no edge begins or ends, so the width of the region is
    // linear in y and its value half way is the slab's mean.
    std::vector<const Edge*> active;
    std::vector<double> xs;
    size_t next = 0;
    double area = 0;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const double y0 = ys[k];
        const double y1 = ys[k + 1];
        const double ym = (y0 + y1) / 2;
        for (; next < edges.size() && edges[next].lo.y <= y0; ++next)
            active.push_back(&edges[next]);
        active.erase(std::remove_if(active.begin(), active.end(), [y0](const Edge* e) { return e->hi.y <= y0; }),
                     active.end());
        xs.clear();
        for (const Edge* e : active)
            xs.push_back(e->lo.x + (e->hi.x - e->lo.x) * (ym - e->lo.y) / (e->hi.y - e->lo.y));
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            area += (xs[i + 1] - xs[i]) * (y1 - y0);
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
    const bool bOffset = nOperation == BOUNDS_GROW || nOperation == BOUNDS_SHRINK;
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
    default:
        above = R - A;
        if (result.nRings > 0)
            box = a.nRings > 0 ? BoxExcess(result.box, a.box, dWidth) : 1.0;
        break;
    }
    double breach = std::max({0.0, below - dSlack, above - dSlack, box});
    const bool bKept = nOperation == BOUNDS_UNION || nOperation == BOUNDS_GROW;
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
    const int figures = (pA != nullptr ? pA->m_FigureArray.GetSizes() : 0) +
                        (pB != nullptr ? pB->m_FigureArray.GetSizes() : 0);
    if ((a.nCrossingPairs > 0 || b.nCrossingPairs > 0) && figures <= kExactInputFigures)
        MeasureInputsExactly();
}

void CBoundsGuard::MeasureInputsExactly()
{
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

double CBoundsGuard::Breach(const CRingArray& rings, int nFirst, char* pszFigures, int nSize) const
{
    tagREGIONMEASURE result = MeasureRegion(rings, nFirst, true, m_dWidth);
    if (m_bExact)
        result.dArea = GetEvenOddArea(rings, nFirst, m_dWidth * kExactFlatShare);
    // Rings of a set that cross each other may leave crossing rings.
    if (m_A.nCrossingPairs > 0 || m_B.nCrossingPairs > 0)
        result.nCrossingPairs = 0;
    const double slack = m_dWidth * (m_A.dLength + m_B.dLength);
    return GetBoundsBreach(m_nOperation, m_A, m_B, result, slack, m_dWidth, pszFigures, nSize);
}

int CBoundsGuard::Check(CRingArray& out, int nFirst, int nAttempts)
{
    if (g_pfnSeam != nullptr)
        g_pfnSeam(m_nOperation, out, nFirst);
    char figures[512];
    double best = Breach(out, nFirst, figures, sizeof figures);
    if (best <= 0)
        return 0;
    if (!m_bExact) {
        MeasureInputsExactly();
        best = Breach(out, nFirst, figures, sizeof figures);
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
        const double breach = Breach(candidate, 0, figures, sizeof figures);
        if (breach >= best)
            continue;
        best = breach;
        chosen = attempt;
        kept.RemoveAll();
        kept.Add(candidate);
    }
    const bool bKept = m_nOperation == BOUNDS_UNION || m_nOperation == BOUNDS_GROW;
    if (bKept && kept.GetRingNumbers() == 0) {
        Keep(kept);
        chosen = nAttempts + 1;
    }
    CRingArray head;
    CopyRings(head, out, 0, nFirst);
    out.RemoveAll();
    out.Add(head);
    out.Add(kept);
    char tail[96];
    std::snprintf(tail, sizeof tail, "; handed back attempt %d of %d, %s", chosen, nAttempts,
                  best <= 0 ? "within the bounds" : "still out of them");
    report += tail;
    ReportBoundsBreach(m_pszOperation, report.c_str());
    return chosen;
}
