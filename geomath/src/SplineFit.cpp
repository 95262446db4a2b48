/*
 * Fits a smooth cubic spline through points and delivers it as Bezier control points. The core
 * expects the points framed by the derivatives at both ends, solves for a B-spline polygon and
 * converts that piece by piece. The other entries build this framed input, either from plain
 * points or from an existing spline whose joints are moved sideways.
 */
#include <geomath/SplineFit.h>

#include <geomath/GeoConst.h>

#include "KernelUtil.h"

#include <cmath>
#include <vector>

using namespace geokernel;

namespace {

// Solves the tridiagonal system of the interpolation for one coordinate by
// forward elimination and back substitution.
std::vector<double> SolveCoordinate(const std::vector<double>& rhs)
{
    int h = static_cast<int>(rhs.size());
    std::vector<double> sub(h, 1.0), sup(h, 1.0), m(h + 1), e(h + 1), y(h + 1), d(h);
    sub[h - 1] = 2.0;
    sup[0] = 2.0;
    m[0] = 4.0;
    e[0] = -sup[0] / m[0];
    y[0] = rhs[0] / m[0];
    for (int i = 1; i < h; ++i) {
        // e[i - 1] is at least -0.5, so m stays between 3 and 4 and no pivoting is needed.
        m[i] = 4.0 + sub[i] * e[i - 1];
        e[i] = -sup[i] / m[i];
        y[i] = (rhs[i] - sub[i] * y[i - 1]) / m[i];
    }
    d[h - 1] = y[h - 1];
    for (int i = h - 2; i >= 0; --i)
        d[i] = e[i] * d[i + 1] + y[i];
    return d;
}

} // namespace

void GetControlPoint(PointArray& out, PointArray& points)
{
    INT_PTR count = points.GetSize();
    if (count <= 3)
        return;
    int h = static_cast<int>(count - 2);
    const CDPoint t0 = points[0];
    const CDPoint t1 = points[count - 1];
    std::vector<double> rx(h), ry(h);
    for (int i = 0; i < h; ++i) {
        CDPoint r = points[1 + i] * 6.0;
        // The outer polygon point is d[1] - 2 t0. Putting it into the first row moves 2 t0 to the
        // right side and doubles the neighbour's factor, which is the 2.0 in sup[0]; the last row
        // mirrors this.
        if (i == 0)
            r = r + t0 * 2.0;
        if (i == h - 1)
            r = r - t1 * 2.0;
        rx[i] = r.x;
        ry[i] = r.y;
    }
    std::vector<double> dx = SolveCoordinate(rx);
    std::vector<double> dy = SolveCoordinate(ry);
    // The B-spline polygon with its two outer points from the end derivatives.
    std::vector<CDPoint> v;
    v.reserve(h + 2);
    v.push_back(CDPoint(dx[1], dy[1]) - t0 * 2.0);
    for (int i = 0; i < h; ++i)
        v.push_back(CDPoint(dx[i], dy[i]));
    v.push_back(CDPoint(dx[h - 2], dy[h - 2]) + t1 * 2.0);
    Reset(out, 16);
    for (int i = 0; i <= h - 2; ++i) {
        out.Add((v[i] + v[i + 1] * 4.0 + v[i + 2]) / 6.0);
        out.Add((v[i + 1] * 2.0 + v[i + 2]) / 3.0);
        out.Add((v[i + 1] + v[i + 2] * 2.0) / 3.0);
    }
    out.Add((v[h - 1] + v[h] * 4.0 + v[h + 1]) / 6.0);
}

void GetBezierCtrlPoints(PointArray& out, PointArray& points)
{
    Reset(out, 4);
    INT_PTR h = points.GetSize();
    if (h < 2)
        return;
    CDPoint t0 = (points[1] - points[0]) / 2.0;
    CDPoint t1 = (points[h - 1] - points[h - 2]) / 2.0;
    // Changes the caller's array, which grows by two entries. For x values 0 and 6 both
    // derivatives are 3, and the control points become 0, 1, 5, 6.
    points.InsertAt(0, t0);
    points.Add(t1);
    GetControlPoint(out, points);
}

void OffsetSpline(PointArray& spline, double distance)
{
    INT_PTR size = spline.GetSize();
    if (size <= 3)
        return;
    INT_PTR pieces = (size - 1) / 3;
    PointArray moved;
    moved.Add(CDPoint(spline[1] - spline[0]) * 3.0);
    for (INT_PTR k = 0; k <= pieces; ++k) {
        CDPoint joint = spline[3 * k];
        // A joint takes its direction from the handle that leaves it; the last has none and uses
        // the one that arrives.
        CDPoint dir = k < pieces ? spline[3 * k + 1] - joint : joint - spline[3 * k - 1];
        CDPoint n(-dir.y, dir.x);
        double len = std::sqrt(n.x * n.x + n.y * n.y);
        if (len > GEO_EPS)
            moved.Add(joint + n * (distance / len));
        else
            moved.Add(joint + CDPoint(0.707 * distance + n.x, 0.707 * distance + n.y));
    }
    moved.Add(CDPoint(spline[3 * pieces] - spline[3 * pieces - 1]) * 3.0);
    GetControlPoint(spline, moved);
}
