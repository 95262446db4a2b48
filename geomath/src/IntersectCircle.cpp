#include <geomath/Intersect.h>

#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomath/Solvers.h>

#include "KernelUtil.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace geokernel;

int GetPointsofLineLineIntersect(InterArray& out, CDPoint& a0, CDPoint& a1, CDPoint& b0, CDPoint& b1)
{
    Reset(out, 2);
    if (a0 == a1 || b0 == b1)
        return 0;
    double p1, q1, r1, p2, q2, r2;
    GetLineEquation(a0, a1, p1, q1, r1);
    GetLineEquation(b0, b1, p2, q2, r2);
    double det = p1 * q2 - p2 * q1;
    if (std::fabs(det) >= GEO_EPS) {
        CDPoint pt((r1 * q2 - r2 * q1) / det, (p1 * r2 - p2 * r1) / det);
        int flag = (IsPtOnLine(pt, a0, a1) ? 1 : 0) + (IsPtOnLine(pt, b0, b1) ? 2 : 0);
        AddRecord(out, pt, flag);
        return 1;
    }
    if (std::fabs(p1 * r2 - p2 * r1) >= GEO_EPS || std::fabs(q1 * r2 - q2 * r1) >= GEO_EPS)
        return 0;
    auto onSegment = [](const CDPoint& pt, const CDPoint& s0, const CDPoint& s1) {
        CDPoint foot;
        return IsPtOnLine(pt, s0, s1) && GetDistPtToDefineLine(pt, s0, s1, foot) < GEO_EPS;
    };
    int added = 0;
    for (const CDPoint* cand : {&b0, &b1}) {
        if (onSegment(*cand, a0, a1)) {
            AddRecord(out, *cand, 3);
            ++added;
        }
    }
    for (const CDPoint* cand : {&a0, &a1}) {
        if (*cand != b0 && *cand != b1 && onSegment(*cand, b0, b1)) {
            AddRecord(out, *cand, 3);
            ++added;
        }
    }
    return added;
}

namespace {

int CircleFlag(const CDPoint& pt, const CDPoint& a0, const CDPoint& a1)
{
    return IsPtOnLine(pt, a0, a1) ? 3 : 2;
}

// An axis-parallel line at distance d from the centre; 'along' gives the point
// of the line at offset h from the centre's projection.
template <class MakePoint>
int AxisLineCircle(InterArray& out, double d, double radius, const CDPoint& a0, const CDPoint& a1, MakePoint along)
{
    if (d < radius - GEO_EPS) {
        double h = std::sqrt(std::fabs(radius * radius - d * d));
        CDPoint first = along(-h);
        CDPoint second = along(h);
        AddRecord(out, first, CircleFlag(first, a0, a1));
        AddRecord(out, second, CircleFlag(second, a0, a1));
        return 2;
    }
    if (std::fabs(d - radius) < GEO_EPS) {
        CDPoint touch = along(0.0);
        AddRecord(out, touch, CircleFlag(touch, a0, a1) + 16);
        return 1;
    }
    return 0;
}

} // namespace

int GetPointsofLineCircleIntersect(InterArray& out, CDPoint& a0, CDPoint& a1, CDPoint& c, double r)
{
    if (a0 == a1)
        return 0;
    double p, q, k;
    GetLineEquation(a0 - c, a1 - c, p, q, k);
    double len = std::sqrt(p * p + q * q);
    p /= len;
    q /= len;
    k /= len;
    if (std::fabs(std::fabs(k) - r) < GEO_EPS) {
        CDPoint pt(c.x + p * k, c.y + q * k);
        AddRecord(out, pt, CircleFlag(pt, a0, a1));
        return 1;
    }
    if (std::fabs(p) < GEO_EPS)
        return AxisLineCircle(out, std::fabs(a0.y - c.y), r, a0, a1,
                              [&](double h) { return CDPoint(c.x + h, a0.y); });
    if (std::fabs(q) < GEO_EPS)
        return AxisLineCircle(out, std::fabs(a0.x - c.x), r, a0, a1,
                              [&](double h) { return CDPoint(a0.x, c.y + h); });
    if (std::fabs(p) + std::fabs(q) <= GEO_EPS)
        return 0;
    double roots[kRootRoom];
    int n = GetRealAnswerOfTwoTimeEquation(p * p + q * q, -2.0 * p * k, k * k - q * q * r * r, roots);
    if (n <= 0)
        return n;
    for (int i = 0; i < n; ++i) {
        double x = roots[i];
        CDPoint pt(c.x + x, c.y + (k - p * x) / q);
        int flag = 2;
        if (n == 1) {
            double s = std::sqrt(std::fabs(r * r - x * x));
            pt.y = pt.y - c.y < 0 ? c.y - s : c.y + s;
            flag += 16;
        }
        if (IsPtOnLine(pt, a0, a1))
            flag += 1;
        AddRecord(out, pt, flag);
    }
    return n;
}

int GetPointsofLineArcIntersect(InterArray& out, CDPoint a0, CDPoint a1, CDPoint c, double r, CDPoint start,
                                CDPoint end)
{
    int n = GetPointsofLineCircleIntersect(out, a0, a1, c, r);
    for (int i = 0; i < n; ++i) {
        tagINTERSECTPOINT& rec = out[i];
        if (IsPtOnArc(rec.pt, c, r, start, end))
            rec.flag |= 2;
        else
            rec.flag &= ~2;
    }
    return n;
}

int GetPointsofLineSplineIntersect(InterArray& out, CDPoint& a0, CDPoint& a1, CDPoint* q)
{
    // Worked in coordinates with the line's first point at the origin.
    CDPoint o = a0;
    CDPoint s0(0.0, 0.0);
    CDPoint s1 = a1 - o;
    CDPoint piece[4];
    for (int i = 0; i < 4; ++i)
        piece[i] = q[i] - o;
    CDPoint Q[4];
    GetSplineCtrlPoints(Q, piece);
    CDPoint k3 = (-Q[0] + Q[1] * 3.0 - Q[2] * 3.0 + Q[3]) / 6.0;
    CDPoint k2 = (Q[0] * 3.0 - Q[1] * 6.0 + Q[2] * 3.0) / 6.0;
    CDPoint k1 = (-Q[0] * 3.0 + Q[2] * 3.0) / 6.0;
    CDPoint k0 = (Q[0] + Q[1] * 4.0 + Q[2]) / 6.0;
    double dx = s1.x - s0.x;
    double dy = s1.y - s0.y;
    double terms[4] = {dy * k3.x - dx * k3.y, dy * k2.x - dx * k2.y, dy * k1.x - dx * k1.y,
                       s0.y * s1.x - s0.x * s1.y + dy * k0.x - dx * k0.y};
    // Tiny terms are brought up to the size of the largest, by a power of two
    // so that nothing is rounded: for a short line and a short, nearly
    // straight piece running along it every term is tiny, and the solver,
    // whose tolerances are absolute, would drop the powers that carry the
    // crossing. Terms of ordinary size are solved as they stand.
    const double largest =
        std::max(std::max(std::fabs(terms[0]), std::fabs(terms[1])), std::max(std::fabs(terms[2]), std::fabs(terms[3])));
    if (largest > 0.0 && largest < 1.0) {
        int exponent = 0;
        std::frexp(largest, &exponent);
        for (double& term : terms)
            term = std::ldexp(term, -exponent);
    }
    double roots[kRootRoom];
    int n = GetRealAnswerOfThreeTimeEquation(terms[0], terms[1], terms[2], terms[3], roots);
    CDPoint back = s0 - s1;
    for (int i = 0; i < n; ++i) {
        double t = roots[i];
        if (t < GEO_BEZ_PARAM_MIN || t > GEO_BEZ_PARAM_MAX)
            continue;
        CDPoint pt = GetSplinePoint(Q, t);
        int flag = 2 + (IsPtOnLine(pt, s0, s1) ? 1 : 0);
        if (GetSplineRate(Q, t).IsSameDirection(back))
            flag += 16;
        AddRecord(out, pt + o, flag, 0, t);
    }
    return static_cast<int>(out.GetSize());
}

int GetPointsofCircleCircleIntersect(InterArray& out, CDPoint c1, double r1, CDPoint c2, double r2)
{
    double D = GetDistPtToPt(c1, c2);
    if (r1 + r2 + GEO_EPS < D)
        return 0;
    if (std::fabs(r1 - r2) - GEO_EPS > D)
        return 0;
    if (D < GEO_EPS)
        return 4;
    if (std::fabs(D - r1 - r2) < GEO_EPS) {
        double l = r1 / (r1 + r2);
        AddRecord(out, c1 * (1.0 - l) + c2 * l, 19);
        return 1;
    }
    if (std::fabs(D - std::fabs(r1 - r2)) < GEO_EPS) {
        // Inner touch: the point lies r1 from c1 on the line of centres, away
        // from c2 when the first circle is the smaller one.
        double side = r1 >= r2 ? 1.0 : -1.0;
        AddRecord(out, c1 + (c2 - c1) * (side * r1 / D), 19);
        return 1;
    }
    double dx = c2.x - c1.x;
    double dy = c2.y - c1.y;
    double D2 = dx * dx + dy * dy;
    if (std::fabs(dx) < GEO_EPS || std::fabs(dy) < GEO_EPS) {
        // Centres within a hair of one level or one upright: the crossings lie on
        // the chord square to the line of centres, taken in that line's own frame.
        // The line may lean a few degrees off the axis when the centres lie a hair
        // apart, and the chord with it.
        double along = (r1 * r1 - r2 * r2 + D2) / (2.0 * D);
        double h = std::sqrt(std::fabs(r1 * r1 - along * along));
        CDPoint base = c1 + (c2 - c1) * (along / D);
        // Square to the line of centres, pointing up (level centres) or right
        // (upright centres): the first crossing is the upper or the right one.
        CDPoint across(-dy / D, dx / D);
        if (std::fabs(dx) >= GEO_EPS ? across.y < 0 : across.x < 0)
            across = across * -1.0;
        AddRecord(out, base + across * h, 3);
        AddRecord(out, base - across * h, 3);
        return 2;
    }
    double Y = r1 * r1 + D2 - r2 * r2;
    double roots[kRootRoom];
    // Divided by 4 D²: for circles whose centres lie a hair apart all three
    // terms are tiny, and the solver, whose tolerances are absolute, would
    // find no root where the circles plainly cross.
    int n = GetRealAnswerOfTwoTimeEquation(1.0, -dy * Y / D2, (Y * Y - 4.0 * r1 * r1 * dx * dx) / (4.0 * D2), roots);
    if (n <= 0)
        return n;
    for (int i = 0; i < n; ++i)
        AddRecord(out, CDPoint(c1.x + (Y - 2.0 * dy * roots[i]) / (2.0 * dx), c1.y + roots[i]), 3);
    return n;
}

int GetPointsofCircleArcIntersect(InterArray& out, CDPoint c1, double r1, CDPoint c2, double r2, CDPoint start,
                                  CDPoint end)
{
    int n = GetPointsofCircleCircleIntersect(out, c1, r1, c2, r2);
    if (n == 4) {
        AddRecord(out, start, 3);
        AddRecord(out, end, 3);
        n = 2;
    }
    for (int i = 0; i < n; ++i)
        SetPieceBits(out[i], IsPtOnArc(out[i].pt, c2, r2, start, end) ? 3 : 1);
    return n;
}

int GetPointsofArcArcIntersect(InterArray& out, CDPoint c1, double r1, CDPoint s1, CDPoint e1, CDPoint c2, double r2,
                               CDPoint s2, CDPoint e2)
{
    int n = GetPointsofCircleCircleIntersect(out, c1, r1, c2, r2);
    if (n == 4) {
        for (const CDPoint* p : {&s1, &e1, &s2, &e2})
            AddRecord(out, *p, 3);
    }
    for (int i = 0; i < n; ++i) {
        CDPoint pt = out[i].pt;
        SetPieceBits(out[i], (IsPtOnArc(pt, c1, r1, s1, e1) ? 1 : 0) + (IsPtOnArc(pt, c2, r2, s2, e2) ? 2 : 0));
    }
    return n;
}

int GetPointsofCircleSplineIntersect(InterArray& out, CDPoint c, double r, CDPoint* q)
{
    int inside = 0;
    CDPoint piece[4];
    for (int i = 0; i < 4; ++i) {
        inside += GetRelationOfPtCircle(q[i], c, r) == 1 ? 1 : 0;
        piece[i] = q[i] - c;
    }
    CDPoint Q[4];
    double roots[kRootRoom];
    int n = CenteredSplineRoots(piece, inside, r, r, 1.0, 1.0, r * r, Q, roots);
    for (int i = 0; i < n; ++i) {
        double t = roots[i];
        CDPoint pt = GetSplinePoint(Q, t) + c;
        int flag = 3;
        if (GetSplineRate(Q, t).IsSameDirection(GetCircleRate(pt, c, r)))
            flag += 16;
        AddRecord(out, pt, flag, 0, t);
    }
    return n;
}

int GetPointsofArcSplineIntersect(InterArray& out, CDPoint c, double r, CDPoint start, CDPoint end, CDPoint* q)
{
    int n = GetPointsofCircleSplineIntersect(out, c, r, q);
    for (int i = 0; i < n; ++i)
        SetPieceBits(out[i], IsPtOnArc(out[i].pt, c, r, start, end) ? 3 : 2);
    return n;
}
