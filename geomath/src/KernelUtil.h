#pragma once
// Small helpers shared by the intersection and spline code of the kernel.
#include <geomath/BezierPiece.h>
#include <geomath/DPoint.h>
#include <geomath/Intersect.h>
#include <geomath/LineRelation.h>
#include <geomath/Solvers.h>

#include <cmath>

namespace geokernel {

using InterArray = CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>;
using PointArray = CArray<CDPoint, CDPoint>;

// Room for the roots of any solver call: more than any degree asks for, so a
// solver reporting a repeated root never writes past the buffer.
const int kRootRoom = 16;

// de Casteljau at t: [P0, A, L2, S] and [S, R1, C, P3]. All values are formed
// before any is written, so either half may be the piece itself. Inline, as the
// flattening and the subdivisions halve pieces in their inner loops.
inline void SplitPieceAt(const CDPoint* p, double t, CDPoint* first, CDPoint* second)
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

// Squared distance of p from the chord from a to a + (dx, dy), times the chord's
// squared length L2: the part across the chord's line, plus the part along it
// beyond an end. A control point on the line but beyond an end pulls the curve out of the
// chord. Taken relative to a, so that rounding stays at the scale of the piece.
inline double ChordOffset2L2(const CDPoint& p, const CDPoint& a, double dx, double dy, double L2)
{
    const double rx = p.x - a.x;
    const double ry = p.y - a.y;
    const double across = (-dx) * ry + dy * rx;
    const double along = rx * dx + ry * dy;
    const double beyond = along < 0.0 ? along : (along > L2 ? along - L2 : 0.0);
    return across * across + beyond * beyond;
}

// Turned about the origin with cos and sin, without the exact quarter turns.
inline CDPoint TurnCS(const CDPoint& p, double a)
{
    double c = std::cos(a);
    double s = std::sin(a);
    return CDPoint(p.x * c - p.y * s, p.x * s + p.y * c);
}

inline double Dot(const CDPoint& u, const CDPoint& v)
{
    return u.x * v.x + u.y * v.y;
}

// Manhattan distance: the cheap closeness test of the flattening and cutting code.
inline double SumAbs(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

inline double Cross(const CDPoint& u, const CDPoint& v)
{
    return u.x * v.y - u.y * v.x;
}

inline void AddRecord(InterArray& out, const CDPoint& pt, int flag, int index = 0, double param = 0.0)
{
    tagINTERSECTPOINT rec;
    rec.pt = pt;
    rec.flag = flag;
    rec.index = index;
    rec.param = param;
    out.Add(rec);
}

// Replaces the on-piece bits of a flag and keeps the touching mark.
inline void SetPieceBits(tagINTERSECTPOINT& rec, int bits)
{
    rec.flag = (rec.flag & ~15) | bits;
}

// Parameters in [0, 1] where w(B(t), B(t)) = k, for the power form p of a
// piece and the weighted product w(u, v) = wx u.x v.x + wy u.y v.y. A solver
// falling back to a lower degree may report roots beyond the piece; those are
// not on it and are dropped.
inline int WeightedSquareRoots(const CDPoint* p, double wx, double wy, double k, double* roots)
{
    auto w = [&](const CDPoint& u, const CDPoint& v) { return wx * u.x * v.x + wy * u.y * v.y; };
    const CDPoint &a = p[0], &b = p[1], &c = p[2], &d = p[3];
    double coef[7] = {w(a, a),           2.0 * w(a, b), 2.0 * w(a, c) + w(b, b), 2.0 * (w(b, c) + w(a, d)),
                      2.0 * w(b, d) + w(c, c), 2.0 * w(c, d), w(d, d) - k};
    int n = GetAnswerofSixEquation(coef, roots, 0.0, 1.0);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (roots[i] >= 0.0 && roots[i] <= 1.0)
            roots[kept++] = roots[i];
    }
    return kept;
}

// Where a Bezier piece meets an axis-aligned ellipse (or circle) about the origin, with
// semi-axes hx and hy and the equation wx x^2 + wy y^2 = k; the piece is given relative to
// the centre and its control form goes to Q. No roots when all four control points lie
// inside, or when none does and the piece's box misses the curve's box.
inline int CenteredSplineRoots(CDPoint* piece, int inside, double hx, double hy, double wx, double wy, double k,
                               CDPoint* Q, double* roots)
{
    if (inside == 4)
        return 0;
    CDPoint corners[4] = {CDPoint(-hx, -hy), CDPoint(hx, -hy), CDPoint(hx, hy), CDPoint(-hx, hy)};
    if (inside == 0 && GetExtendBorderRelation(piece, corners) == 0)
        return 0;
    GetSplineCtrlPoints(Q, piece);
    CDPoint power[4];
    GetSplinePara(power, piece);
    return WeightedSquareRoots(power, wx, wy, k, roots);
}

// Empties an array and sets its growth step.
template <class T, class A>
void Reset(CArray<T, A>& arr, int growBy)
{
    arr.SetSize(0, growBy);
}

} // namespace geokernel
