// Bounds every exact Boolean or offset result keeps, and the guard that
// makes a result again when one is broken.
#include "RayContainment.h"

#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/ResultBounds.h>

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

// Sample points of a ring tested against another for crossings.
const int kCrossingSamples = 3;
// Of a ring tested for nesting, the figures tried until one is decided.
const int kNestingSamples = 4;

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
};

// The ray test's source over one ring of the figures.
struct OneRingRays {
    const tagFIGURE* figs;
    int nCount;
    CDRect box;

    CDRect Box() const { return box; }
    template <class VISIT>
    void ForEachCrossing(double y, VISIT visit)
    {
        double xs[RAY_FIGURE_CROSSINGS];
        for (int i = 0; i < nCount; ++i) {
            const int n = GetFigureRayCrossings(xs, y, figs[i]);
            for (int k = 0; k < n; ++k)
                if (!visit(xs[k]))
                    return;
        }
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

class RegionMeter {
public:
    RegionMeter(const CRingArray& rings, int nFirst, double dWidth) : m_dWidth(dWidth)
    {
        for (int r = nFirst; r < rings.GetRingNumbers(); ++r)
            AddRing(rings, r);
    }

    tagREGIONMEASURE Measure(bool bCrossings)
    {
        std::vector<int> order(m_Rings.size());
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
    void AddRing(const CRingArray& rings, int r)
    {
        const int n = rings.GetRingFigureNumber(r);
        if (n == 0)
            return;
        RingData ring{static_cast<int>(m_Figs.size()), n, 0, CDRect(), 0};
        for (int f = 0; f < n; ++f) {
            tagFIGURE fig = rings.GetFigure(r, f);
            m_Figs.push_back(fig);
            ring.dArea -= FigureIntegral(fig);
            m_Result.dLength += FigureLength(fig);
            const CDRect box = GetOutRect(fig);
            ring.box = f == 0 ? box : UnionOf(ring.box, box);
        }
        ring.box.NormalizeRect();
        if (m_Figs[ring.nFirst].p0 != m_Figs[ring.nFirst + n - 1].p3)
            ++m_Result.nOpenRings;
        m_Result.box = m_Result.nRings == 0 ? ring.box : UnionOf(m_Result.box, ring.box);
        ++m_Result.nRings;
        m_Rings.push_back(ring);
    }

    static CDRect UnionOf(const CDRect& a, const CDRect& b)
    {
        CDRect box(a);
        box.NormalizeRect();
        CDRect other(b);
        other.NormalizeRect();
        box.left = std::min(box.left, other.left);
        box.top = std::min(box.top, other.top);
        box.right = std::max(box.right, other.right);
        box.bottom = std::max(box.bottom, other.bottom);
        return box;
    }

    void Pair(RingData& a, RingData& b, bool bCrossings)
    {
        const bool bInA = std::fabs(b.dArea) <= std::fabs(a.dArea) && BoxWithin(b.box, a.box, m_dWidth);
        const bool bInB = !bInA && std::fabs(a.dArea) <= std::fabs(b.dArea) && BoxWithin(a.box, b.box, m_dWidth);
        if (!bInA && !bInB && !bCrossings)
            return;
        int votes[2] = {0, 0};
        RingData& outer = bInB ? b : a;
        RingData& inner = bInB ? a : b;
        Sample(inner, outer, bCrossings ? kCrossingSamples : kNestingSamples, !bCrossings, votes);
        if ((bInA || bInB) && votes[0] > votes[1])
            ++inner.nDepth;
        if (!bCrossings)
            return;
        if (votes[0] > 0 && votes[1] > 0) {
            ++m_Result.nCrossingPairs;
            return;
        }
        // Rings whose boxes only overlap: neither may reach into the other.
        if (!bInA && !bInB && votes[0] == 0) {
            int back[2] = {0, 0};
            Sample(outer, inner, kCrossingSamples, false, back);
            if (back[0] > 0)
                ++m_Result.nCrossingPairs;
        }
    }

    // Votes of the ring's figure midpoints: [0] inside the other ring and
    // farther from it than the coincidence width, [1] outside. Points on the
    // ring or whose ray is ambiguous take no part.
    void Sample(const RingData& ring, const RingData& other, int nSamples, bool bFirstDecided, int* votes)
    {
        OneRingRays rays{&m_Figs[other.nFirst], other.nCount, other.box};
        const int step = std::max(1, ring.nCount / nSamples);
        for (int k = 0, f = 0; k < nSamples && f < ring.nCount; ++k, f += step) {
            tagFIGURE fig = m_Figs[ring.nFirst + f];
            const CDPoint pt = GetMiddlePoint(fig);
            int ambiguous = 0;
            const int in = RayPointInSet(rays, pt, ambiguous);
            if (in == 0 || ambiguous || NearRing(pt, other))
                continue;
            ++votes[in > 0 ? 0 : 1];
            if (bFirstDecided)
                return;
        }
    }

    bool NearRing(CDPoint pt, const RingData& ring)
    {
        for (int i = 0; i < ring.nCount; ++i) {
            tagFIGURE fig = m_Figs[ring.nFirst + i];
            CDRect box = GetQuickOutRect(fig);
            box.NormalizeRect();
            if (pt.x < box.left - m_dWidth || pt.x > box.right + m_dWidth || pt.y < box.top - m_dWidth ||
                pt.y > box.bottom + m_dWidth)
                continue;
            if (GetDistToFigure(pt, fig) < m_dWidth)
                return true;
        }
        return false;
    }

    double m_dWidth;
    std::vector<tagFIGURE> m_Figs;
    std::vector<RingData> m_Rings;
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

void CBoundsGuard::SetInputs(const tagREGIONMEASURE& a, const tagREGIONMEASURE& b)
{
    m_A = a;
    m_B = b;
}

void CBoundsGuard::Keep(CRingArray&) {}

double CBoundsGuard::Breach(const CRingArray& rings, int nFirst, char* pszFigures, int nSize) const
{
    const tagREGIONMEASURE result = MeasureRegion(rings, nFirst, true, m_dWidth);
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
