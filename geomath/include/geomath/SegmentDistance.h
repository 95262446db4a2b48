#pragma once
// Distance of many points to one segment, with the segment's direction taken
// once. A point whose foot lies on the segment, or within GEO_EPS past an
// end, gets its distance from the segment's line; any other the distance to
// the nearer end.
#include <geomath/DPoint.h>
#include <geomath/GeoConst.h>

#include <cmath>

class CSegmentDistance {
public:
    // The length and direction as CDPoint's GetLength and division give
    // them, worked out here: a curve's pieces are measured by the thousand.
    CSegmentDistance(const CDPoint& a, const CDPoint& b) : m_a(a)
    {
        const CDPoint d = b - a;
        m_len = std::sqrt(d.x * d.x + d.y * d.y);
        if (m_len >= GEO_EPS)
            m_dir = CDPoint(d.x / m_len, d.y / m_len);
    }

    double operator()(const CDPoint& p) const
    {
        const CDPoint w = p - m_a;
        if (m_len < GEO_EPS)
            return w.GetLength();
        const double u = m_dir.x * w.x + m_dir.y * w.y;
        const double v = m_dir.x * w.y - m_dir.y * w.x;
        if (u > -GEO_EPS && u < m_len + GEO_EPS)
            return std::fabs(v);
        if (u > m_len)
            return std::sqrt((u - m_len) * (u - m_len) + v * v);
        return std::sqrt(u * u + v * v);
    }

private:
    CDPoint m_a;
    double m_len;
    CDPoint m_dir;
};
