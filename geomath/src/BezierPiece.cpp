/*
 * Converts a cubic Bezier piece of four control points into other forms and cuts it by parameter.
 * GetSplinePoint and GetSplineRate expect the points made by GetSplineCtrlPoints, not the Bezier
 * points themselves, while the cutting functions take Bezier points and leave the work to
 * SplitPieceAt.
 */
#include <geomath/BezierPiece.h>

#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>

#include "KernelUtil.h"

#include <cmath>
#include <utility>

void GetSplinePara(CDPoint* out, CDPoint* piece)
{
    // Working on copies lets out and piece be the same array. The result is the cubic in powers of
    // t, from the cube in out[0] down to the constant in out[3].
    CDPoint p0 = piece[0], p1 = piece[1], p2 = piece[2], p3 = piece[3];
    out[0] = -p0 + p1 * 3.0 - p2 * 3.0 + p3;
    out[1] = p0 * 3.0 - p1 * 6.0 + p2 * 3.0;
    out[2] = p1 * 3.0 - p0 * 3.0;
    out[3] = p0;
}

void GetSplineCtrlPoints(CDPoint* out, CDPoint* piece)
{
    CDPoint p0 = piece[0], p1 = piece[1], p2 = piece[2], p3 = piece[3];
    // At t = 0 GetSplinePoint forms (out[0] + 4 out[1] + out[2]) / 6, which comes back to p0.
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

void GetFirstPartSpline(CDPoint* piece, double t, CDPoint* out)
{
    geokernel::SplitPieceAt(piece, t, out, nullptr);
}

void GetSecondPartSpline(CDPoint* piece, double t, CDPoint* out)
{
    geokernel::SplitPieceAt(piece, t, nullptr, out);
}

void GetSplitSpline(CDPoint* out, CDPoint* piece, double t1, double t2)
{
    if (t1 > t2)
        std::swap(t1, t2);
    if (t1 < GEO_EPS) {
        GetFirstPartSpline(piece, t2, out);
        return;
    }
    // Returning here also keeps 1 - t1 below away from zero.
    if (std::fabs(t2 - 1.0) < GEO_EPS) {
        GetSecondPartSpline(piece, t1, out);
        return;
    }
    CDPoint rest[4];
    GetSecondPartSpline(piece, t1, rest);
    // t2 is rescaled to the remaining piece: 0.25 to 0.75 gives 0.5 / 0.75, two thirds.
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
