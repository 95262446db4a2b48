#pragma once
// Reference curves for the outline tests: figures built from closed forms and
// dense samples of them, measured without the code under test.
#include <geomstore/Figure.h>
#include <geomstore/RingArray.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace curvesamples {

const double PI = 3.14159265358979323846;
const int SAMPLES = 40000;

inline tagFIGURE Line(CDPoint a, CDPoint b)
{
    tagFIGURE fig;
    fig.nType = FIGURE_LINE;
    fig.p0 = a;
    fig.p3 = b;
    return fig;
}

inline tagFIGURE Bezier(CDPoint a, CDPoint b, CDPoint c, CDPoint d)
{
    tagFIGURE fig;
    fig.nType = FIGURE_BEZIER;
    fig.p0 = a;
    fig.p1 = b;
    fig.p2 = c;
    fig.p3 = d;
    return fig;
}

// The Bezier record's point at t, from the Bernstein form.
inline CDPoint BezierAt(const tagFIGURE& f, double t)
{
    const double s = 1 - t;
    const double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
    return CDPoint(w0 * f.p0.x + w1 * f.p1.x + w2 * f.p2.x + w3 * f.p3.x,
                   w0 * f.p0.y + w1 * f.p1.y + w2 * f.p2.y + w3 * f.p3.y);
}

inline std::vector<CDPoint> BezierSamples(const tagFIGURE& f)
{
    std::vector<CDPoint> pts;
    for (int i = 0; i <= SAMPLES; ++i)
        pts.push_back(BezierAt(f, static_cast<double>(i) / SAMPLES));
    return pts;
}

// Each ring as a polygon: lines by their start, Beziers by n points; rings of
// other figure kinds are not expected here.
inline std::vector<std::vector<CDPoint>> FlattenRings(const CRingArray& rings, int n)
{
    std::vector<std::vector<CDPoint>> out;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        std::vector<CDPoint> poly;
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE fig = rings.GetFigure(r, f);
            EXPECT_TRUE(fig.nType == FIGURE_LINE || fig.nType == FIGURE_BEZIER);
            if (fig.nType != FIGURE_BEZIER) {
                poly.push_back(fig.p0);
                continue;
            }
            for (int k = 0; k < n; ++k)
                poly.push_back(BezierAt(fig, static_cast<double>(k) / n));
        }
        out.push_back(poly);
    }
    return out;
}

// An ellipse with semi-axes a >= b whose a-axis is turned by theta.
struct RefEllipse {
    CDPoint centre;
    double a;
    double b;
    double theta;

    CDPoint At(double t) const
    {
        const double u = a * std::cos(t);
        const double v = b * std::sin(t);
        return CDPoint(centre.x + u * std::cos(theta) - v * std::sin(theta),
                       centre.y + u * std::sin(theta) + v * std::cos(theta));
    }

    // The record form: centre, one focus, and the points at eccentric angles t0 and t1.
    tagFIGURE Figure(short type, double t0, double t1, int direct) const
    {
        const double focal = std::sqrt(a * a - b * b);
        tagFIGURE fig;
        fig.nType = type;
        fig.p0 = At(t0);
        fig.p1 = centre;
        fig.p2 = CDPoint(centre.x + focal * std::cos(theta), centre.y + focal * std::sin(theta));
        fig.p3 = At(t1);
        fig.nDirect = direct;
        return fig;
    }

    // Dense samples of the stretch of eccentric angle from t0 to t1.
    std::vector<CDPoint> Samples(double t0, double t1) const
    {
        std::vector<CDPoint> pts;
        for (int i = 0; i <= SAMPLES; ++i)
            pts.push_back(At(t0 + (t1 - t0) * i / SAMPLES));
        return pts;
    }
};

inline double SegmentDist(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

inline double DistToPolyline(const CDPoint& p, const std::vector<CDPoint>& line)
{
    double best = std::hypot(p.x - line[0].x, p.y - line[0].y);
    for (size_t i = 1; i < line.size(); ++i)
        best = std::min(best, SegmentDist(p, line[i - 1], line[i]));
    return best;
}

} // namespace curvesamples
