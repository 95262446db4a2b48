#pragma once
// Helpers of the fitting and tracing tests: point arrays, figure arrays as
// polylines, distances between a fitted path and the points it stands for,
// and an independent least-squares solver.
#include <geomstore/FigureArray.h>
#include <geomstore/RingArray.h>

#include "CurveSamples.h"

#include <classlib/Array.h>

#include <cmath>
#include <vector>

namespace fitsamples {

inline void ToArray(CArray<CDPoint, CDPoint>& out, const std::vector<CDPoint>& pts)
{
    out.RemoveAll();
    for (const CDPoint& p : pts)
        out.Add(p);
}

inline std::vector<tagFIGURE> Figures(const CFigureArray& figs)
{
    std::vector<tagFIGURE> out;
    for (int i = 0; i < figs.GetSizes(); ++i)
        out.push_back(figs.GetAt(i));
    return out;
}

// The figures as one polyline: lines by their ends, Beziers by n steps.
inline std::vector<CDPoint> FigurePolyline(const std::vector<tagFIGURE>& figs, int n = 64)
{
    std::vector<CDPoint> out;
    for (const tagFIGURE& f : figs) {
        if (f.nType == FIGURE_BEZIER) {
            for (int k = 0; k < n; ++k)
                out.push_back(curvesamples::BezierAt(f, static_cast<double>(k) / n));
        } else {
            out.push_back(f.p0);
        }
        out.push_back(f.p3);
    }
    return out;
}

// The largest distance of any point of a from the polyline b.
inline double Farthest(const std::vector<CDPoint>& a, const std::vector<CDPoint>& b)
{
    double worst = 0.0;
    for (const CDPoint& p : a)
        worst = std::max(worst, curvesamples::DistToPolyline(p, b));
    return worst;
}

// Points every step along the polyline, its corners included.
inline std::vector<CDPoint> Densify(const std::vector<CDPoint>& line, double step)
{
    std::vector<CDPoint> out;
    for (size_t i = 1; i < line.size(); ++i) {
        const CDPoint a = line[i - 1];
        const CDPoint d = line[i] - a;
        const int n = std::max(1, static_cast<int>(std::ceil(d.GetLength() / step)));
        for (int k = 0; k < n; ++k)
            out.push_back(CDPoint(a.x + d.x * k / n, a.y + d.y * k / n));
    }
    if (!line.empty())
        out.push_back(line.back());
    return out;
}

// The corner path of a w x h block of pixels from its top-left corner
// clockwise (y down), repeating the start at the end.
inline std::vector<CDPoint> BlockPath(int w, int h)
{
    std::vector<CDPoint> pts;
    for (int x = 0; x < w; ++x)
        pts.push_back(CDPoint(x, 0));
    for (int y = 0; y < h; ++y)
        pts.push_back(CDPoint(w, y));
    for (int x = w; x > 0; --x)
        pts.push_back(CDPoint(x, h));
    for (int y = h; y > 0; --y)
        pts.push_back(CDPoint(0, y));
    pts.push_back(CDPoint(0, 0));
    return pts;
}

// Least squares of an over-determined system by modified Gram-Schmidt in
// long double: columns[j][i] is the coefficient of unknown j in equation i.
inline std::vector<long double> LeastSquares(std::vector<std::vector<long double>> columns,
                                             std::vector<long double> rhs)
{
    const size_t m = columns.size();
    std::vector<std::vector<long double>> r(m, std::vector<long double>(m, 0.0L));
    for (size_t j = 0; j < m; ++j) {
        for (size_t k = 0; k < j; ++k) {
            long double dot = 0.0L;
            for (size_t i = 0; i < rhs.size(); ++i)
                dot += columns[k][i] * columns[j][i];
            r[k][j] = dot;
            for (size_t i = 0; i < rhs.size(); ++i)
                columns[j][i] -= dot * columns[k][i];
        }
        long double norm = 0.0L;
        for (long double v : columns[j])
            norm += v * v;
        norm = std::sqrt(norm);
        r[j][j] = norm;
        for (long double& v : columns[j])
            v /= norm;
    }
    std::vector<long double> qty(m, 0.0L);
    for (size_t j = 0; j < m; ++j)
        for (size_t i = 0; i < rhs.size(); ++i)
            qty[j] += columns[j][i] * rhs[i];
    std::vector<long double> x(m, 0.0L);
    for (size_t j = m; j-- > 0;) {
        long double s = qty[j];
        for (size_t k = j + 1; k < m; ++k)
            s -= r[j][k] * x[k];
        x[j] = s / r[j][j];
    }
    return x;
}

} // namespace fitsamples
