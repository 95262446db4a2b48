// The rings of the flat bottom, joined end to end from the loose bottom edges
// that no ridge cuts away.
#include <geomstore/GraveCalc3D.h>

#include <geomstore/FigureMeasure.h>

#include <geomath/GeoConst.h>
#include <geomath/Hypot.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Ends of one floor outline that miss each other by less than this are joined.
const double BOTTOM_CLOSE_GAP = 0.0001;

double PlanGap(const CDPoint& a, const CDPoint& b) { return Hypot(a.x - b.x, a.y - b.y); }

class CBottomChain {
public:
    CBottomChain(const CFigureArray& figures, CRingArray& rings, double bridge)
        : m_figures(figures), m_rings(rings), m_bridge(bridge), m_taken(figures.GetSizes(), false)
    {
        // An end off the page equals no point.
        for (int i = 0; i < figures.GetSizes(); ++i) {
            const tagFIGURE& fig = figures[i];
            if (std::isfinite(fig.p0.x))
                m_starts.push_back({fig.p0.x, i});
            if (std::isfinite(fig.p3.x))
                m_ends.push_back({fig.p3.x, i});
        }
        std::sort(m_starts.begin(), m_starts.end());
        std::sort(m_ends.begin(), m_ends.end());
    }

    void Run()
    {
        while (Start()) {
            bool reversed = false;
            while (m_chain.GetSizes() > 0) {
                if (Extend())
                    continue;
                if (!reversed) {
                    reversed = true;
                    ReverseFigureArray(m_chain);
                    continue;
                }
                if (!Bridge())
                    break;
            }
        }
    }

private:
    CDPoint ChainEnd() const { return m_chain[m_chain.GetSizes() - 1].p3; }

    bool Start()
    {
        m_chain.RemoveAll();
        for (int i = 0; i < m_figures.GetSizes(); ++i) {
            if (!m_taken[i]) {
                m_taken[i] = true;
                m_chain.Add(m_figures[i]);
                return true;
            }
        }
        return false;
    }

    bool Extend()
    {
        const CDPoint e = ChainEnd();
        int i = FirstFreeAt(m_starts, e, true);
        if (i >= 0) {
            Append(i, false);
            return true;
        }
        i = FirstFreeAt(m_ends, e, false);
        if (i >= 0) {
            Append(i, true);
            return true;
        }
        return false;
    }

    // The first figure by its order that is free and starts (or ends) at the
    // point, as the point type's equality takes it: looked for among the ends
    // sorted by x, within twice the tolerance of the point's x, which holds
    // every end that equality could take.
    int FirstFreeAt(const std::vector<std::pair<double, int>>& byX, const CDPoint& e, bool bStart) const
    {
        int first = -1;
        auto k = std::lower_bound(byX.begin(), byX.end(), std::make_pair(e.x - 2 * GEO_EPS, -1));
        for (; k != byX.end() && k->first <= e.x + 2 * GEO_EPS; ++k) {
            const int i = k->second;
            if (m_taken[i] || (first >= 0 && i > first))
                continue;
            const tagFIGURE& fig = m_figures[i];
            if ((bStart ? fig.p0 : fig.p3) == e)
                first = i;
        }
        return first;
    }

    // No exact continuation at either end: the chain takes up the nearest free
    // end, or closes on its own start when that is nearer, within the bridge
    // distance; a chain whose ends nearly meet is always closed. Anything
    // farther is not part of the same floor outline, and the chain is dropped.
    bool Bridge()
    {
        const CDPoint e = ChainEnd();
        const CDPoint s = m_chain[0].p0;
        int best = -1;
        bool bestReversed = false;
        double bestGap = m_bridge;
        for (int i = 0; i < m_figures.GetSizes(); ++i) {
            if (m_taken[i])
                continue;
            const double g0 = PlanGap(m_figures[i].p0, e);
            const double g3 = PlanGap(m_figures[i].p3, e);
            if (g0 <= bestGap || g3 <= bestGap) {
                best = i;
                bestReversed = g3 < g0;
                bestGap = bestReversed ? g3 : g0;
            }
        }
        const double closeGap = PlanGap(s, e);
        if (closeGap < BOTTOM_CLOSE_GAP || (closeGap <= m_bridge && (best < 0 || closeGap <= bestGap))) {
            m_chain.Add(MakeLineFigure(e, s));
            Emit(0);
            return false;
        }
        if (best < 0)
            return false;
        tagFIGURE fig = m_figures[best];
        if (bestReversed)
            ReverseFig(fig);
        m_chain.Add(MakeLineFigure(e, fig.p0));
        m_taken[best] = true;
        m_chain.Add(fig);
        CloseLoops();
        return true;
    }

    void Append(int i, bool reversed)
    {
        tagFIGURE fig = m_figures[i];
        if (reversed)
            ReverseFig(fig);
        m_taken[i] = true;
        m_chain.Add(fig);
        CloseLoops();
    }

    // A loop closed by the last figure is cut off the chain and emitted.
    void CloseLoops()
    {
        const CDPoint e = ChainEnd();
        for (int k = m_chain.GetSizes() - 1; k >= 0; --k) {
            if (m_chain[k].p0 == e) {
                Emit(k);
                return;
            }
        }
    }

    void Emit(int first)
    {
        CFigureArray loop;
        for (int i = first; i < m_chain.GetSizes(); ++i)
            loop.Add(m_chain[i]);
        if (loop.GetSizes() > 2)
            m_rings.AddNewPureRing(loop);
        CFigureArray rest;
        for (int i = 0; i < first; ++i)
            rest.Add(m_chain[i]);
        m_chain.RemoveAll();
        for (int i = 0; i < rest.GetSizes(); ++i)
            m_chain.Add(rest[i]);
    }

    const CFigureArray& m_figures;
    CRingArray& m_rings;
    double m_bridge;
    std::vector<bool> m_taken;
    // The figures' starts and ends by x, each with its figure.
    std::vector<std::pair<double, int>> m_starts;
    std::vector<std::pair<double, int>> m_ends;
    CFigureArray m_chain;
};

} // namespace

void C3DGraveCalc::BuildBottomRings()
{
    if (m_BottomFigures.GetSizes() == 0)
        return;
    CBottomChain chain(m_BottomFigures, m_BottomRings, m_dStep);
    chain.Run();
}
