#pragma once
// Checks of V-carve paths against the depth law: a pointed tool of half-angle A
// that cuts a region reaches depth z(p) = min(d(p) / tan A, bottom) at a point
// whose distance to the outline is d(p). d is measured here independently of
// the engine, against the outline flattened far more finely than the engine
// flattens it.
#include <geomstore/LinePointArray.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

#include <cmath>
#include <vector>

namespace vcarvecheck {

inline double SegmentDistance(double x, double y, const CDPoint& a, const CDPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(x - a.x - t * dx, y - a.y - t * dy);
}

class OutlineDistance {
public:
    explicit OutlineDistance(CRingArray& rings)
    {
        for (int r = 0; r < rings.GetRingNumbers(); ++r) {
            CFigureArray figures;
            rings.GetRing(figures, r);
            CArray<CDPoint, CDPoint> pts;
            GetLinePointArray(pts, figures, 0.0002, 0);
            for (INT_PTR i = 0; i + 1 < pts.GetSize(); ++i)
                m_segments.push_back({pts[i], pts[i + 1]});
        }
    }

    double To(double x, double y) const
    {
        double best = 1e300;
        for (const auto& s : m_segments) {
            const double d = SegmentDistance(x, y, s.first, s.second);
            if (d < best)
                best = d;
        }
        return best;
    }

private:
    std::vector<std::pair<CDPoint, CDPoint>> m_segments;
};

// The largest departure of the path points from the depth law, in plan
// millimetres: |z tan A - min(d, bottom tan A)|.
inline double WorstDepthLawError(const CArray<C3DDPoint>& points, const OutlineDistance& outline, double angleDeg,
                                 double bottom)
{
    const double k = std::tan(angleDeg * 0.0174532925);
    double worst = 0;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const C3DDPoint& p = points[i];
        const double d = std::fmin(outline.To(p.x, p.y), bottom * k);
        worst = std::fmax(worst, std::fabs(p.z * k - d));
    }
    return worst;
}

// Points every spacing along the paths (given by their point counts), with
// their depths interpolated: where the tool tip passes.
inline std::vector<C3DDPoint> ToolTipTrack(const CArray<C3DDPoint>& points, const CWordArray& marks, double spacing)
{
    std::vector<C3DDPoint> track;
    INT_PTR first = 0;
    for (INT_PTR m = 0; m < marks.GetSize(); ++m) {
        for (INT_PTR i = first; i + 1 < first + marks[m]; ++i) {
            const C3DDPoint a = points[i], b = points[i + 1];
            const int steps = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / spacing) + 1;
            for (int s = 0; s < steps; ++s)
                track.push_back(a + (b - a) * (static_cast<double>(s) / steps));
        }
        if (marks[m] > 0)
            track.push_back(points[first + marks[m] - 1]);
        first += marks[m];
    }
    return track;
}

// How deep a tool of slope k (plan mm per mm of depth) following the track cuts at (x, y).
inline double CarvedDepth(const std::vector<C3DDPoint>& track, double k, double x, double y)
{
    double depth = -1e300;
    for (const C3DDPoint& p : track)
        depth = std::fmax(depth, p.z - std::hypot(p.x - x, p.y - y) / k);
    return depth;
}

struct tagCARVEREPORT {
    double maxUndercut = 0;  // deepest material left above the law's depth, mm
    double maxOvercut = 0;   // deepest cut below the law's depth, mm
    int samples = 0;
};

// Compares the carved depth with the law's depth on a grid over the rings'
// box, away from the flat bottom (cleared by other paths): inside the outline
// the tool must reach the law's depth and go no deeper; outside it must not cut.
inline tagCARVEREPORT CompareCarving(CRingArray& rings, const std::vector<C3DDPoint>& track, double angleDeg,
                                     double bottom, double grid)
{
    const double k = std::tan(angleDeg * 0.0174532925);
    const OutlineDistance outline(rings);
    CDRect box = rings.GetOutRect();
    box.InflateRect(1.0, 1.0);
    tagCARVEREPORT report;
    for (double y = box.top; y <= box.bottom; y += grid) {
        for (double x = box.left; x <= box.right; x += grid) {
            const double carved = CarvedDepth(track, k, x, y);
            const double d = outline.To(x, y);
            ++report.samples;
            if (!rings.IsPointInIt(CDPoint(x, y))) {
                report.maxOvercut = std::fmax(report.maxOvercut, carved + d / k);
                continue;
            }
            const double law = d / k;
            report.maxOvercut = std::fmax(report.maxOvercut, carved - std::fmin(law, bottom));
            if (law < bottom - grid / k)
                report.maxUndercut = std::fmax(report.maxUndercut, law - carved);
        }
    }
    return report;
}

} // namespace vcarvecheck
