#pragma once
// Results judged by the fill of their input alone, located at points: the
// inputs' rings flattened finely, each set filled by its own rule, and probe
// points on both sides of every figure of the inputs and of the result, at
// distances taken from the size of the ring the figure belongs to, so that a
// feature a ten-thousandth of a millimetre wide on a side ten metres long
// holds probes as a letter does. A probe too close to an outline for the
// flattening or the relation's point tolerance to tell its side is not
// judged, nor one inside a sliver between near copies thinner than the
// width the caller allows to go either way.
#include <geomstore/RingArray.h>

#include "OutlineGeometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace fillprobes {

using outlinegeometry::Poly;
using outlinegeometry::PolySet;

// No chord of the flattened figures strays farther than this from its
// curve, far below the distance a probe keeps from every outline.
const double kChordError = 2e-6;
const int kMaxPointsPerFigure = 4096;
// A probe nearer than this to an outline is not judged: the relation may put
// a result's outline this far off the input's, where it meets crossings.
const double kPointSkip = 3e-5;

inline int PointsFor(const tagFIGURE& f)
{
    if (f.nType == FIGURE_LINE)
        return 1;
    double bend = 0;
    if (f.nType == FIGURE_BEZIER) {
        const CDPoint d1 = f.p0 - f.p1 * 2.0 + f.p2;
        const CDPoint d2 = f.p1 - f.p2 * 2.0 + f.p3;
        bend = 6 * std::max(d1.GetLength(), d2.GetLength()) / 8;
    } else {
        const outlinegeometry::EllipseFrame e = outlinegeometry::FrameOf(f);
        // A whole turn of the larger radius bends as much as any arc of it.
        bend = std::max(e.a, e.b) * outlinegeometry::TWO_PI * outlinegeometry::TWO_PI / 8;
    }
    const int n = static_cast<int>(std::ceil(std::sqrt(bend / kChordError)));
    return std::clamp(n, 4, kMaxPointsPerFigure);
}

// One figure's points from its start, its end left out.
inline void AppendFine(Poly& poly, const tagFIGURE& f)
{
    outlinegeometry::AppendFigurePoints(poly, f, PointsFor(f));
}

inline Poly FlattenRingFine(const CRingArray& rings, int r)
{
    Poly poly;
    for (int f = 0; f < rings.GetRingFigureNumber(r); ++f)
        AppendFine(poly, rings.GetFigure(r, f));
    return poly;
}

inline PolySet FlattenFine(const CRingArray& rings)
{
    PolySet out;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        out.push_back(FlattenRingFine(rings, r));
    return out;
}

enum FillRule { EVEN_ODD, NONZERO };

// The region of one or more groups of rings: a point lies inside when it
// lies inside any group, each group by its rule. Crossings are counted along
// a row of the point's height over the sides of the band it falls in;
// distances are asked of the sides kept in square cells.
class Fill {
public:
    Fill(const std::vector<PolySet>& groups, FillRule rule) : m_Rule(rule), m_nGroups(static_cast<int>(groups.size()))
    {
        PolySet all;
        for (size_t g = 0; g < groups.size(); ++g) {
            for (const Poly& p : groups[g]) {
                all.push_back(p);
                for (size_t i = 0; p.size() > 2 && i < p.size(); ++i) {
                    const CDPoint& a = p[i];
                    const CDPoint& b = p[(i + 1) % p.size()];
                    if (a.y != b.y)
                        m_Sides.push_back(a.y < b.y ? Side{a, b, static_cast<int>(g), 1}
                                                    : Side{b, a, static_cast<int>(g), -1});
                }
            }
        }
        m_Box = outlinegeometry::BoxOf(all);
        const double size = std::max(m_Box.Width(), m_Box.Height());
        m_pDistance.reset(new outlinegeometry::OutlineDistance(all, std::max(size / 256, 1e-9)));
        m_Empty = all.empty();
        m_nBands = std::max(1, std::min(1024, static_cast<int>(std::sqrt(static_cast<double>(m_Sides.size()))) + 1));
        m_Bands.resize(m_nBands);
        for (size_t s = 0; s < m_Sides.size(); ++s) {
            const int b0 = Band(m_Sides[s].lo.y);
            const int b1 = Band(m_Sides[s].hi.y);
            for (int b = b0; b <= b1; ++b)
                m_Bands[b].push_back(static_cast<int>(s));
        }
    }

    explicit Fill(const PolySet& set, FillRule rule = EVEN_ODD) : Fill(std::vector<PolySet>{set}, rule) {}

    bool Inside(const CDPoint& q) const
    {
        if (m_Sides.empty() || q.y < m_Box.top || q.y > m_Box.bottom)
            return false;
        std::vector<int> winding(m_nGroups, 0);
        for (int s : m_Bands[Band(q.y)]) {
            const Side& side = m_Sides[s];
            if (!(side.lo.y <= q.y && q.y < side.hi.y))
                continue;
            const double x = side.lo.x + (side.hi.x - side.lo.x) * (q.y - side.lo.y) / (side.hi.y - side.lo.y);
            if (x > q.x)
                winding[side.group] += side.up;
        }
        for (int w : winding)
            if (m_Rule == EVEN_ODD ? w % 2 != 0 : w != 0)
                return true;
        return false;
    }

    double Dist(const CDPoint& q) const { return m_Empty ? 1e300 : (*m_pDistance)(q); }

private:
    struct Side {
        CDPoint lo;
        CDPoint hi;
        int group;
        int up;
    };

    int Band(double y) const
    {
        const double h = m_Box.Height();
        if (h <= 0)
            return 0;
        return std::clamp(static_cast<int>((y - m_Box.top) / h * m_nBands), 0, m_nBands - 1);
    }

    FillRule m_Rule;
    int m_nGroups;
    std::vector<Side> m_Sides;
    CDRect m_Box;
    bool m_Empty = true;
    int m_nBands = 1;
    std::vector<std::vector<int>> m_Bands;
    std::shared_ptr<outlinegeometry::OutlineDistance> m_pDistance;
};

// Points on both sides of every figure of the rings, at its middle and its
// quarters: a hair off it, and at shares of its ring's size, so that every
// region a ring bounds holds some, however small the ring.
inline void AddProbesBeside(const CRingArray& rings, std::vector<CDPoint>& probes)
{
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        CFigureArray figs;
        rings.GetRing(figs, r);
        const CDRect box = figs.GetOutRect();
        const double size = std::max(std::fabs(box.right - box.left), std::fabs(box.bottom - box.top));
        const double offsets[] = {2 * kPointSkip, 0.02 * size, 0.1 * size, 0.3 * size};
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE fig = rings.GetFigure(r, f);
            Poly pts;
            outlinegeometry::AppendFigurePoints(pts, fig, 8);
            pts.push_back(fig.p3);
            for (double share : {0.25, 0.5, 0.75}) {
                const double at = share * (pts.size() - 1);
                const size_t k = std::min(static_cast<size_t>(at), pts.size() - 2);
                const CDPoint dir = pts[k + 1] - pts[k];
                const double len = dir.GetLength();
                if (len <= 0)
                    continue;
                const CDPoint p = pts[k] + dir * (at - k);
                const CDPoint normal(-dir.y / len, dir.x / len);
                for (double d : offsets) {
                    probes.push_back(p + normal * d);
                    probes.push_back(p - normal * d);
                }
            }
        }
    }
}

// How a result stands against its input at the probes.
struct Verdict {
    int judged = 0;
    int wrong = 0;
    CDPoint firstWrong;
    bool wanted = false;
};

inline void PrintTo(const Verdict& v, std::ostream* os)
{
    *os << v.wrong << " of " << v.judged << " probes on the wrong side";
    if (v.wrong > 0)
        *os << ", one at (" << v.firstWrong.x << ", " << v.firstWrong.y << ") that should lie "
            << (v.wanted ? "inside" : "outside");
}

// The probes of a case, told whether they lie in the wanted region.
template <class WANT>
inline Verdict JudgeResult(const std::vector<const Fill*>& inputs, const std::vector<CDPoint>& inputProbes,
                           const CRingArray& result, double sliver, WANT want)
{
    const Fill got(FlattenFine(result));
    std::vector<CDPoint> probes = inputProbes;
    AddProbesBeside(result, probes);
    Verdict v;
    for (const CDPoint& q : probes) {
        if (got.Dist(q) <= kPointSkip)
            continue;
        int closeBy = 0;
        bool skip = false;
        for (const Fill* in : inputs) {
            const double d = in->Dist(q);
            skip = skip || d <= kPointSkip;
            closeBy += d < sliver ? 1 : 0;
        }
        if (skip || (sliver > 0 && closeBy >= 2))
            continue;
        ++v.judged;
        const bool w = want(q);
        if (got.Inside(q) == w)
            continue;
        if (v.wrong++ == 0) {
            v.firstWrong = q;
            v.wanted = w;
        }
    }
    return v;
}

// The largest distance from the result's outline, at the ends and the
// middle of its figures, to the inputs' outlines: a result drawn off them
// is shifted or invented.
inline double Stray(const std::vector<const Fill*>& inputs, const CRingArray& result)
{
    double worst = 0;
    for (int r = 0; r < result.GetRingNumbers(); ++r) {
        for (int f = 0; f < result.GetRingFigureNumber(r); ++f) {
            tagFIGURE fig = result.GetFigure(r, f);
            Poly pts;
            outlinegeometry::AppendFigurePoints(pts, fig, 2);
            for (const CDPoint& q : pts) {
                double best = 1e300;
                for (const Fill* in : inputs)
                    best = std::min(best, in->Dist(q));
                worst = std::max(worst, best);
            }
        }
    }
    return worst;
}

} // namespace fillprobes
