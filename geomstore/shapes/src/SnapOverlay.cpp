#include "SnapOverlay.h"

#include "SnapArrangement.h"

#include <geomath/BezierSpline.h>
#include <geomstore/FigureMeasure.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace snapoverlay {

// The grid's step is this share of the precision, and may grow to no more
// than the largest share.
const double kStepsPerPrecision = 4096;
const double kFewestStepsPerPrecision = 16;

// One ring of an input set as flattened: points[nStart .. nEnd).
struct tagFLATRING {
    int nStart;
    int nEnd;
    int nSet;
    int nWeight;
    int nChain;
};

struct tagFLATTABLES {
    std::vector<CDPoint> points;
    std::vector<tagFLATRING> rings;
    CArray<CDPoint, CDPoint> scratch;
    CFigureArray figures;
};

// The input sets flattened, then put on a grid centred on their box.
class CFlatInput {
public:
    CFlatInput() : m_T(*m_Lease)
    {
        m_T.points.clear();
        m_T.rings.clear();
    }

    // Regions (nSet A or B) are closed by the line back to their start;
    // rings and paths are numbered in the order they come.
    void AddSet(const CRingArray& rings, int nFirst, int nSet, const int* pWeights, double dTolerance)
    {
        const int first = std::max(nFirst, 0);
        for (int r = first; r < rings.GetRingNumbers(); ++r) {
            const int start = static_cast<int>(m_T.points.size());
            const int n = rings.GetRingFigureNumber(r);
            const int base = static_cast<int>(rings.m_RingStart[r]);
            for (int f = 0; f < n; ++f)
                AddFigure(*static_cast<const tagFIGURE*>(rings.m_FigureArray.CStructCollect::GetAt(base + f)),
                          dTolerance);
            const int weight = pWeights != nullptr ? pWeights[r - first] : 1;
            m_T.rings.push_back(tagFLATRING{start, static_cast<int>(m_T.points.size()), nSet, weight, m_nChains++});
        }
    }

    // The grid for the precision; false when a point is not finite or the
    // set reaches too far for it.
    bool ChooseGrid(double dPrecision)
    {
        if (!(dPrecision > 0) || !std::isfinite(dPrecision) || !m_bFinite)
            return false;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (size_t i = 0; i < m_T.points.size(); ++i) {
            const CDPoint& p = m_T.points[i];
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
            x0 = i == 0 ? p.x : std::min(x0, p.x);
            x1 = i == 0 ? p.x : std::max(x1, p.x);
            y0 = i == 0 ? p.y : std::min(y0, p.y);
            y1 = i == 0 ? p.y : std::max(y1, p.y);
        }
        m_Centre = CDPoint((x0 + x1) / 2, (y0 + y1) / 2);
        const double reach = std::max(x1 - x0, y1 - y0) / 2;
        // Rounding to the grid may add a step to the reach.
        const double widest = static_cast<double>(SNAP_GRID_LIMIT) - 2;
        m_dStep = std::max(dPrecision / kStepsPerPrecision, reach / widest);
        return m_dStep <= dPrecision / kFewestStepsPerPrecision && std::isfinite(m_dStep);
    }

    void AddSegments(CSnapArrangement& arrangement) const
    {
        for (const tagFLATRING& ring : m_T.rings) {
            const int last = ring.nEnd - 1;
            if (last <= ring.nStart)
                continue;
            for (int i = ring.nStart; i < last; ++i)
                arrangement.AddSegment(ToGrid(m_T.points[i]), ToGrid(m_T.points[i + 1]), ring.nSet, ring.nWeight,
                                       ring.nChain);
            if (ring.nSet != SNAP_SET_PATH)
                arrangement.AddSegment(ToGrid(m_T.points[last]), ToGrid(m_T.points[ring.nStart]), ring.nSet,
                                       ring.nWeight, ring.nChain);
        }
    }

    CDPoint FromGrid(const tagSNAPPT& p) const
    {
        return CDPoint(m_Centre.x + static_cast<double>(p.x) * m_dStep,
                       m_Centre.y + static_cast<double>(p.y) * m_dStep);
    }

    CFigureArray& Figures() const { return m_T.figures; }

private:
    // Beziers are flattened through the kernel's piece form, which lists
    // the points from the end back, so that no list is made for a figure.
    void AddFigure(const tagFIGURE& fig, double dTolerance)
    {
        // The kernel flattens a curve with a point that is no number to
        // nothing, which would leave a gap unseen.
        for (const CDPoint& p : {fig.p0, fig.p1, fig.p2, fig.p3})
            m_bFinite = m_bFinite && std::isfinite(p.x) && std::isfinite(p.y);
        if (fig.nType == FIGURE_LINE) {
            m_T.points.push_back(fig.p0);
            m_T.points.push_back(fig.p3);
            return;
        }
        if (fig.nType == FIGURE_BEZIER) {
            CDPoint piece[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
            GetSplinePoint(piece, m_T.scratch, dTolerance);
            for (INT_PTR i = m_T.scratch.GetSize() - 1; i >= 0; --i)
                m_T.points.push_back(m_T.scratch[i]);
            return;
        }
        FlattenFigure(fig, dTolerance, m_T.scratch);
        for (INT_PTR i = 0; i < m_T.scratch.GetSize(); ++i)
            m_T.points.push_back(m_T.scratch[i]);
    }

    tagSNAPPT ToGrid(const CDPoint& p) const
    {
        return tagSNAPPT{std::llround((p.x - m_Centre.x) / m_dStep), std::llround((p.y - m_Centre.y) / m_dStep)};
    }

    CScratchLease<tagFLATTABLES> m_Lease;
    tagFLATTABLES& m_T;
    CDPoint m_Centre;
    double m_dStep = 1;
    int m_nChains = 0;
    bool m_bFinite = true;
};

// Appends each ring (closed back to its first point) or run handed over to
// the ring set, as lines.
class CRingOut : public CSnapSink {
public:
    CRingOut(const CFlatInput& input, bool bClosed, CRingArray& out) : m_Input(input), m_Out(out), m_bClosed(bClosed) {}

    void Add(const tagSNAPPT* pPoints, const tagSNAPSIDE*, int n) override
    {
        CFigureArray& figs = m_Input.Figures();
        figs.RemoveAll();
        const int nLines = m_bClosed ? n : n - 1;
        for (int i = 0; i < nLines; ++i)
            figs.Add(MakeLineFigure(m_Input.FromGrid(pPoints[i]), m_Input.FromGrid(pPoints[(i + 1) % n])));
        m_Out.AddNewRing(figs);
        ++m_nRings;
    }

    int Rings() const { return m_nRings; }

private:
    const CFlatInput& m_Input;
    CRingArray& m_Out;
    bool m_bClosed;
    int m_nRings = 0;
};

// Whether the set can be read: a fill known, and weights where it needs them.
bool IsReadable(const tagSNAPINPUT& set)
{
    return set.pRings != nullptr && (set.nFill == SNAP_EVEN_ODD || set.nFill == SNAP_NONZERO ||
                                     (set.nFill == SNAP_SIGNED_FILLS && set.pWeights != nullptr));
}

// Which fills of A (bit 0) and B (bit 1) the relation keeps.
bool RuleOf(int nCode, bool rule[4])
{
    for (int bits = 0; bits < 4; ++bits) {
        const bool inA = (bits & 1) != 0;
        const bool inB = (bits & 2) != 0;
        switch (nCode) {
        case 0:
            rule[bits] = inA || inB;
            break;
        case 1:
            rule[bits] = inA && !inB;
            break;
        case 2:
            rule[bits] = inB && !inA;
            break;
        case 3:
            rule[bits] = inA && inB;
            break;
        case SNAP_REGION:
            rule[bits] = inA;
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace snapoverlay

int SnapOverlay(int nCode, const tagSNAPINPUT& a, const tagSNAPINPUT* pB, double dPrecision, CRingArray& out)
{
    bool rule[4];
    if (!snapoverlay::IsReadable(a) || !snapoverlay::RuleOf(nCode, rule) ||
        (nCode != SNAP_REGION && (pB == nullptr || !snapoverlay::IsReadable(*pB))))
        return -1;
    snapoverlay::CFlatInput input;
    const double tolerance = dPrecision / 2;
    input.AddSet(*a.pRings, a.nFirst, SNAP_SET_A, a.pWeights, tolerance);
    if (nCode != SNAP_REGION)
        input.AddSet(*pB->pRings, pB->nFirst, SNAP_SET_B, pB->pWeights, tolerance);
    if (!input.ChooseGrid(dPrecision))
        return -1;
    CSnapArrangement arrangement;
    input.AddSegments(arrangement);
    const SNAPFILL fill[2] = {a.nFill, nCode != SNAP_REGION ? pB->nFill : SNAP_EVEN_ODD};
    arrangement.Build(fill);
    snapoverlay::CRingOut sink(input, true, out);
    arrangement.TraceRegion(rule, fill, sink);
    return sink.Rings();
}

int SnapClipOpen(const CRingArray& paths, int nFirst, const tagSNAPINPUT& b, bool bInside, double dPrecision,
                 CRingArray& out)
{
    if (!snapoverlay::IsReadable(b))
        return -1;
    snapoverlay::CFlatInput input;
    const double tolerance = dPrecision / 2;
    input.AddSet(*b.pRings, b.nFirst, SNAP_SET_A, b.pWeights, tolerance);
    input.AddSet(paths, nFirst, SNAP_SET_PATH, nullptr, tolerance);
    if (!input.ChooseGrid(dPrecision))
        return -1;
    CSnapArrangement arrangement;
    input.AddSegments(arrangement);
    const SNAPFILL fill[2] = {b.nFill, SNAP_EVEN_ODD};
    arrangement.Build(fill);
    snapoverlay::CRingOut sink(input, false, out);
    arrangement.TracePieces(bInside, b.nFill, sink);
    return sink.Rings();
}
