#pragma once
// The region that removing the overlaps of letters must keep, worked out
// without the code under test: each copy of a set (a letter, its shadow, a
// letter of a string) filled by the nonzero rule, as a font fills a glyph,
// and the union of the copies; and where a result, read by the even-odd
// rule, differs from it. Both are read along rows a fine step apart on the
// outlines flattened, so that a part of either wider than a few steps shows
// as a stretch of a row where they differ.
#include <geomstore/RingArray.h>

#include "OutlineGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mergeregions {

using outlinegeometry::Poly;
using outlinegeometry::PolySet;

// Points per curve where the copies and the results are flattened: the
// chords then miss a glyph's curves by far less than the widths checked.
const int kSamples = 128;

// How a result stands against the union: about the area where they differ,
// and the widest stretch of a row where they do (away from the copies'
// outlines) with a point in its middle.
struct MergeCheck {
    double dDiffArea = 0;
    double dWidest = 0;
    CDPoint widestAt;
};

class UnionRows {
public:
    UnionRows(const std::vector<PolySet>& copies, const PolySet& result)
    {
        for (size_t c = 0; c < copies.size(); ++c)
            AddSides(copies[c], static_cast<int>(c));
        AddSides(result, -1);
        m_nRings = m_nRing;
        m_nCopies = static_cast<int>(copies.size());
        std::sort(m_Sides.begin(), m_Sides.end(), [](const Side& a, const Side& b) { return a.lo.y < b.lo.y; });
    }

    // Rows a step apart over the sets; stretches nearer than clear to the
    // copies' outlines at both ends do not count towards the widest.
    MergeCheck Check(double step, const outlinegeometry::OutlineDistance& copiesOutline, double clear) const
    {
        MergeCheck out;
        if (m_Sides.empty())
            return out;
        double top = m_Sides.front().lo.y;
        double bottom = top;
        for (const Side& s : m_Sides)
            bottom = std::max(bottom, s.hi.y);
        std::vector<const Side*> active;
        std::vector<std::pair<double, const Side*>> xs;
        std::vector<int> winding(m_nCopies);
        std::vector<int> ringWinding(m_nRings);
        size_t next = 0;
        for (double y = top + step / 2; y < bottom; y += step) {
            for (; next < m_Sides.size() && m_Sides[next].lo.y <= y; ++next)
                active.push_back(&m_Sides[next]);
            active.erase(std::remove_if(active.begin(), active.end(), [y](const Side* s) { return s->hi.y <= y; }),
                         active.end());
            xs.clear();
            for (const Side* s : active) {
                if (s->lo.y <= y && y < s->hi.y)
                    xs.push_back(std::make_pair(s->XAt(y), s));
            }
            std::sort(xs.begin(), xs.end(),
                      [](const std::pair<double, const Side*>& a, const std::pair<double, const Side*>& b) {
                          return a.first < b.first;
                      });
            std::fill(winding.begin(), winding.end(), 0);
            std::fill(ringWinding.begin(), ringWinding.end(), 0);
            int looped = 0;
            int filled = 0;
            bool inResult = false;
            double diffFrom = 0;
            bool differs = false;
            for (size_t i = 0; i < xs.size(); ++i) {
                const double x = xs[i].first;
                const bool before = (filled > 0) != inResult && looped == 0;
                const Side& s = *xs[i].second;
                if (s.copy < 0) {
                    inResult = !inResult;
                } else {
                    const int old = winding[s.copy];
                    winding[s.copy] += s.up;
                    filled += (winding[s.copy] != 0) - (old != 0);
                    int& w = ringWinding[s.ring];
                    looped -= Looped(w);
                    w += s.up;
                    looped += Looped(w);
                }
                const bool after = (filled > 0) != inResult && looped == 0;
                if (!before && after) {
                    diffFrom = x;
                    differs = true;
                } else if (before && !after && differs) {
                    out.dDiffArea += (x - diffFrom) * step;
                    Stretch(diffFrom, x, y, copiesOutline, clear, out);
                    differs = false;
                }
            }
        }
        return out;
    }

private:
    struct Side {
        CDPoint lo;
        CDPoint hi;
        int copy;
        int up;
        int ring;
        double XAt(double y) const { return lo.x + (hi.x - lo.x) * (y - lo.y) / (hi.y - lo.y); }
    };

    static int Looped(int w) { return w != 0 && w % 2 == 0 ? 1 : 0; }

    void AddSides(const PolySet& set, int copy)
    {
        for (const Poly& p : set) {
            const int ring = copy < 0 ? 0 : m_nRing++;
            for (size_t i = 0; i < p.size(); ++i) {
                const CDPoint& a = p[i];
                const CDPoint& b = p[(i + 1) % p.size()];
                if (a.y == b.y)
                    continue;
                m_Sides.push_back(a.y < b.y ? Side{a, b, copy, 1, ring} : Side{b, a, copy, -1, ring});
            }
        }
    }

    // The widest of the points along the stretch that keep clear of the
    // copies' outlines: a sliver along an outline is no lost or gained part.
    static void Stretch(double x0, double x1, double y, const outlinegeometry::OutlineDistance& copiesOutline,
                        double clear, MergeCheck& out)
    {
        const double width = x1 - x0;
        if (width <= out.dWidest)
            return;
        const int n = static_cast<int>(width / (clear / 3)) + 1;
        for (int k = 0; k <= n; ++k) {
            const CDPoint q(x0 + width * k / n, y);
            if (copiesOutline(q) > clear) {
                out.dWidest = width;
                out.widestAt = CDPoint((x0 + x1) / 2, y);
                return;
            }
        }
    }

    std::vector<Side> m_Sides;
    int m_nCopies = 0;
    int m_nRing = 0;
    int m_nRings = 0;
};

inline PolySet AllRings(const std::vector<PolySet>& copies)
{
    PolySet all;
    for (const PolySet& c : copies)
        all.insert(all.end(), c.begin(), c.end());
    return all;
}

// The result of removing the overlaps against the union of the copies, on
// rows step apart; stretches within clear of the copies' outlines all along
// are slivers of flattening and do not count as parts.
inline MergeCheck CheckAgainstUnion(const std::vector<CRingArray*>& copies, const CRingArray& result,
                                    double step = 0.002, double clear = 0.003)
{
    std::vector<PolySet> flat;
    for (const CRingArray* c : copies)
        flat.push_back(outlinegeometry::FlattenAll(*c, kSamples));
    const PolySet all = AllRings(flat);
    const outlinegeometry::OutlineDistance distance(all, std::max(10 * clear, 0.02));
    return UnionRows(flat, outlinegeometry::FlattenAll(result, kSamples)).Check(step, distance, clear);
}

inline void PrintTo(const MergeCheck& c, std::ostream* os)
{
    *os << "differing " << c.dDiffArea
        << ", widest part " << c.dWidest << " at (" << c.widestAt.x << ", " << c.widestAt.y << ")";
}

} // namespace mergeregions
