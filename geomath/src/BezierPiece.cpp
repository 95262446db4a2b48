#include <geomath/BezierPiece.h>

#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>

#include <cmath>
#include <utility>

void GetSplinePara(CDPoint* out, CDPoint* piece)
{
    CDPoint p0 = piece[0], p1 = piece[1], p2 = piece[2], p3 = piece[3];
    out[0] = -p0 + p1 * 3.0 - p2 * 3.0 + p3;
    out[1] = p0 * 3.0 - p1 * 6.0 + p2 * 3.0;
    out[2] = p1 * 3.0 - p0 * 3.0;
    out[3] = p0;
}

void GetSplineCtrlPoints(CDPoint* out, CDPoint* piece)
{
    CDPoint p0 = piece[0], p1 = piece[1], p2 = piece[2], p3 = piece[3];
    out[0] = p0 * 6.0 - p1 * 7.0 + p2 * 2.0;
    out[1] = p1 * 2.0 - p2;
    out[2] = p2 * 2.0 - p1;
    out[3] = p3 * 6.0 - p2 * 7.0 + p1 * 2.0;
}

CDPoint GetSplinePoint(CDPoint* q, double t)
{
    CDPoint a = -q[0] + q[1] * 3.0 - q[2] * 3.0 + q[3];
    CDPoint b = q[0] * 3.0 - q[1] * 6.0 + q[2] * 3.0;
    CDPoint c = -q[0] * 3.0 + q[2] * 3.0;
    CDPoint d = q[0] + q[1] * 4.0 + q[2];
    return (((a * t + b) * t + c) * t + d) * (1.0 / 6.0);
}

CDPoint GetSplineRate(CDPoint* q, double t)
{
    CDPoint a = -q[0] + q[1] * 3.0 - q[2] * 3.0 + q[3];
    CDPoint b = q[0] * 2.0 - q[1] * 4.0 + q[2] * 2.0;
    CDPoint c = q[2] - q[0];
    return ((a * t + b) * t + c) * 0.5;
}

namespace {

// de Casteljau at t: [P0, A, L2, S] and [S, R1, C, P3].
void SplitAt(const CDPoint* p, double t, CDPoint* first, CDPoint* second)
{
    double s = 1.0 - t;
    CDPoint a = p[0] * s + p[1] * t;
    CDPoint m = p[1] * s + p[2] * t;
    CDPoint c = p[2] * s + p[3] * t;
    CDPoint l2 = a * s + m * t;
    CDPoint r1 = m * s + c * t;
    CDPoint mid = l2 * s + r1 * t;
    CDPoint p0 = p[0], p3 = p[3];
    if (first) {
        first[0] = p0;
        first[1] = a;
        first[2] = l2;
        first[3] = mid;
    }
    if (second) {
        second[0] = mid;
        second[1] = r1;
        second[2] = c;
        second[3] = p3;
    }
}

} // namespace

void GetFirstPartSpline(CDPoint* piece, double t, CDPoint* out)
{
    SplitAt(piece, t, out, nullptr);
}

void GetSecondPartSpline(CDPoint* piece, double t, CDPoint* out)
{
    SplitAt(piece, t, nullptr, out);
}

void GetSplitSpline(CDPoint* out, CDPoint* piece, double t1, double t2)
{
    if (t1 > t2)
        std::swap(t1, t2);
    if (t1 < GEO_EPS) {
        GetFirstPartSpline(piece, t2, out);
        return;
    }
    if (std::fabs(t2 - 1.0) < GEO_EPS) {
        GetSecondPartSpline(piece, t1, out);
        return;
    }
    CDPoint rest[4];
    GetSecondPartSpline(piece, t1, rest);
    GetFirstPartSpline(rest, (t2 - t1) / (1.0 - t1), out);
}

int SplineIsLine(CDPoint* piece)
{
    double a, b, c;
    GetLineEquation(piece[0], piece[3], a, b, c);
    double n2 = a * a + b * b;
    if (n2 < GEO_EPS)
        return 1;
    double n = std::sqrt(n2);
    for (int i = 1; i <= 2; ++i) {
        if (std::fabs(a * piece[i].x + b * piece[i].y - c) / n > GEO_EPS)
            return 0;
    }
    return 1;
}
