#pragma once
// The region of weighted ring sets, each by its own fill rule, and a Boolean
// of two of them, read along rows without the code under test: the rings
// flattened by the tests' own closed forms, a ring's winding number changed
// by one at every side a row crosses. A result is held against it where its
// own winding number (which must be 1 in its region and 0 elsewhere, so that
// its outer rings run anticlockwise and its holes clockwise) differs along a
// row from the region's, and how far from the inputs' outlines that is.
#include "OutlineGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace windingrows {

using outlinegeometry::OutlineDistance;
using outlinegeometry::Poly;
using outlinegeometry::PolySet;

// Points per curve where the inputs are flattened.
const int kSamples = 256;

enum Fill { EVEN_ODD, NONZERO };

// A set read as a region: rings, one weight a ring, the fill rule.
struct WeightedSet {
    PolySet rings;
    std::vector<int> weights;
    Fill fill = EVEN_ODD;
};

// The ring's figures flattened, and the line back to its start where it
// ends elsewhere: the last figure's end is a corner of the region then.
inline Poly FlattenRing(const CRingArray& rings, int r, int n)
{
    Poly poly;
    const std::vector<tagFIGURE> figs = outlinegeometry::RingFigures(rings, r);
    for (const tagFIGURE& f : figs)
        outlinegeometry::AppendFigurePoints(poly, f, n);
    if (!figs.empty() && !(figs.back().p3.x == figs.front().p0.x && figs.back().p3.y == figs.front().p0.y))
        poly.push_back(figs.back().p3);
    return poly;
}

inline WeightedSet SetOf(const CRingArray& rings, Fill fill, const std::vector<int>& weights = {})
{
    WeightedSet set;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        set.rings.push_back(FlattenRing(rings, r, kSamples));
    set.weights = weights.empty() ? std::vector<int>(set.rings.size(), 1) : weights;
    set.fill = fill;
    return set;
}

// The relation codes: 0 union, 1 A - B, 2 B - A, 3 intersection, 4 A alone.
inline bool Keeps(int code, bool inA, bool inB)
{
    switch (code) {
    case 0:
        return inA || inB;
    case 1:
        return inA && !inB;
    case 2:
        return inB && !inA;
    case 3:
        return inA && inB;
    default:
        return inA;
    }
}

struct RowCheck {
    // Along the rows, times their spacing.
    double expectedArea = 0;
    double resultArea = 0;
    double diffArea = 0;
    // The largest distance from the inputs' outlines of the middle of a
    // stretch where the result differs, and where.
    double farthest = 0;
    CDPoint farthestAt;
};

inline void PrintTo(const RowCheck& c, std::ostream* os)
{
    *os << "expected " << c.expectedArea << ", result " << c.resultArea << ", differing " << c.diffArea << ", farthest "
        << c.farthest << " at (" << c.farthestAt.x << ", " << c.farthestAt.y << ")";
}

class RowJudge {
public:
    // b may be null for a region alone (code 4).
    RowJudge(const WeightedSet& a, const WeightedSet* b, int code, const PolySet& result) : m_nCode(code)
    {
        m_Fill[0] = a.fill;
        m_Fill[1] = b != nullptr ? b->fill : EVEN_ODD;
        AddSides(a.rings, a.weights, 0);
        if (b != nullptr)
            AddSides(b->rings, b->weights, 1);
        AddSides(result, std::vector<int>(result.size(), 1), 2);
        std::sort(m_Sides.begin(), m_Sides.end(), [](const Side& x, const Side& y) { return x.lo.y < y.lo.y; });
    }

    // Rows step apart across the box; crossings outside it count towards
    // the windings, stretches are measured inside it.
    RowCheck Check(const CDRect& box, double step, const OutlineDistance& inputOutline) const
    {
        RowCheck out;
        std::vector<const Side*> active;
        std::vector<std::pair<double, const Side*>> xs;
        size_t next = 0;
        for (double y = box.top + step / 2; y < box.bottom; y += step) {
            for (; next < m_Sides.size() && m_Sides[next].lo.y <= y; ++next)
                active.push_back(&m_Sides[next]);
            active.erase(std::remove_if(active.begin(), active.end(), [y](const Side* s) { return s->hi.y <= y; }),
                         active.end());
            xs.clear();
            for (const Side* s : active)
                xs.push_back(std::make_pair(s->XAt(y), s));
            std::sort(xs.begin(), xs.end(),
                      [](const std::pair<double, const Side*>& p, const std::pair<double, const Side*>& q) {
                          return p.first < q.first;
                      });
            int weighted[3] = {0, 0, 0};
            int count[3] = {0, 0, 0};
            for (size_t i = 0; i < xs.size(); ++i) {
                const Side& s = *xs[i].second;
                weighted[s.who] -= s.up * s.weight;
                count[s.who] -= s.up;
                if (i + 1 == xs.size())
                    break;
                const double x0 = std::max(xs[i].first, box.left);
                const double x1 = std::min(xs[i + 1].first, box.right);
                if (x1 <= x0)
                    continue;
                const bool want =
                    Keeps(m_nCode, Filled(weighted[0], count[0], m_Fill[0]), Filled(weighted[1], count[1], m_Fill[1]));
                const int have = weighted[2];
                out.expectedArea += want ? (x1 - x0) * step : 0;
                out.resultArea += have == 1 ? (x1 - x0) * step : 0;
                if (have == (want ? 1 : 0))
                    continue;
                out.diffArea += (x1 - x0) * step;
                const CDPoint mid((x0 + x1) / 2, y);
                const double d = inputOutline(mid);
                if (d > out.farthest) {
                    out.farthest = d;
                    out.farthestAt = mid;
                }
            }
        }
        return out;
    }

private:
    struct Side {
        CDPoint lo;
        CDPoint hi;
        int who;
        int up;
        int weight;
        double XAt(double y) const { return lo.x + (hi.x - lo.x) * (y - lo.y) / (hi.y - lo.y); }
    };

    static bool Filled(int weighted, int count, Fill fill) { return fill == NONZERO ? weighted != 0 : count % 2 != 0; }

    // A row crossing a side that runs up leaves the ring's left, where an
    // anticlockwise ring winds once.
    void AddSides(const PolySet& set, const std::vector<int>& weights, int who)
    {
        for (size_t r = 0; r < set.size(); ++r) {
            const Poly& p = set[r];
            for (size_t i = 0; p.size() > 1 && i < p.size(); ++i) {
                const CDPoint& a = p[i];
                const CDPoint& b = p[(i + 1) % p.size()];
                if (a.y == b.y)
                    continue;
                m_Sides.push_back(a.y < b.y ? Side{a, b, who, 1, weights[r]} : Side{b, a, who, -1, weights[r]});
            }
        }
    }

    int m_nCode;
    Fill m_Fill[2];
    std::vector<Side> m_Sides;
};

// The inputs' outlines, for the distances of the stretches found.
inline PolySet Outlines(const WeightedSet& a, const WeightedSet* b)
{
    PolySet all = a.rings;
    if (b != nullptr)
        all.insert(all.end(), b->rings.begin(), b->rings.end());
    return all;
}

} // namespace windingrows
