#pragma once
// Checks of V-carve paths against the depth law: a pointed tool of half-angle A
// that cuts a region reaches depth z(p) = min(d(p) / tan A, bottom) at a point
// whose distance to the outline is d(p). d is measured here independently of
// the engine, against points sampled densely along the outline.
#include <geomstore/LinePointArray.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

#include <cmath>
#include <vector>

namespace vcarvecheck {

class OutlineSamples {
public:
    // Every ring flattened finely, its edges cut into steps of at most the spacing.
    OutlineSamples(CRingArray& rings, double spacing)
    {
        for (int r = 0; r < rings.GetRingNumbers(); ++r) {
            CFigureArray figures;
            rings.GetRing(figures, r);
            CArray<CDPoint, CDPoint> pts;
            GetLinePointArray(pts, figures, spacing * 0.05, 0);
            for (INT_PTR i = 0; i + 1 < pts.GetSize(); ++i) {
                const CDPoint a = pts[i];
                const CDPoint b = pts[i + 1];
                const int steps = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / spacing) + 1;
                for (int k = 0; k < steps; ++k)
                    m_points.push_back(a + (b - a) * (static_cast<double>(k) / steps));
            }
        }
    }

    double DistanceTo(double x, double y) const
    {
        double best = 1e300;
        for (const CDPoint& p : m_points) {
            const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
            if (d < best)
                best = d;
        }
        return std::sqrt(best);
    }

private:
    std::vector<CDPoint> m_points;
};

// The largest departure of the points from the depth law, in plan millimetres:
// |z tan A - min(d, bottom tan A)|.
inline double WorstDepthLawError(const CArray<C3DDPoint>& points, const OutlineSamples& outline, double angleDeg,
                                 double bottom, INT_PTR* pWorst = nullptr)
{
    const double k = std::tan(angleDeg * 0.0174532925);
    double worst = 0;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const C3DDPoint& p = points[i];
        double d = outline.DistanceTo(p.x, p.y);
        if (d > bottom * k)
            d = bottom * k;
        const double e = std::fabs(p.z * k - d);
        if (e > worst) {
            worst = e;
            if (pWorst)
                *pWorst = i;
        }
    }
    return worst;
}

} // namespace vcarvecheck
