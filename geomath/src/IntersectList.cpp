/*
 * Keeps a list of spline intersections in order and finds the stretch that two segments, or two
 * arcs of one ellipse, have in common. The overlap functions first record the ends of one piece
 * that lie on the other, then look at the other piece's ends if two weren't found. They return 2
 * for a shared stretch and 0 otherwise, though a lone common point may still be left in the list.
 */
#include <geomath/IntersectList.h>

#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>

#include "KernelUtil.h"

#include <cmath>

using namespace geokernel;

// The list must already be sorted by index and then param, since the scan stops at the first
// larger entry. Adding (1, 0.3) to (0, 0.2), (1, 0.5) puts it between them. A param within GEO_EPS
// under the same index is dropped.
void InsertSplineInterPoints(InterArray& list, tagINTERSECTPOINT rec)
{
    INT_PTR i = 0;
    for (; i < list.GetSize(); ++i) {
        const tagINTERSECTPOINT& cur = list[i];
        if (cur.index > rec.index)
            break;
        if (cur.index == rec.index) {
            if (std::fabs(cur.param - rec.param) < GEO_EPS)
                return;
            if (cur.param > rec.param)
                break;
        }
    }
    if (i == list.GetSize())
        list.Add(rec);
    else
        list.InsertAt(i, rec);
}

namespace {

// pt lies within the segment s-e when the detour through it is no longer than the segment.
bool Detour(const CDPoint& pt, const CDPoint& s, const CDPoint& e)
{
    return GetDistPtToPt(pt, s) + GetDistPtToPt(e, pt) - GetDistPtToPt(e, s) < GEO_EPS;
}

bool OnSegment(const CDPoint& pt, const CDPoint& s, const CDPoint& e)
{
    // The ends need their own tests: a point 0.8 GEO_EPS beyond an end makes a detour of 1.6
    // GEO_EPS and would fail the last one.
    return GetDistPtToPt(pt, s) < GEO_EPS || GetDistPtToPt(e, pt) < GEO_EPS || Detour(pt, s, e);
}

bool StrictlyInSegment(const CDPoint& pt, const CDPoint& s, const CDPoint& e)
{
    return GetDistPtToPt(pt, s) >= GEO_EPS && GetDistPtToPt(e, pt) >= GEO_EPS && Detour(pt, s, e);
}

int TwoOrNone(const InterArray& out)
{
    return out.GetSize() == 2 ? 2 : 0;
}

bool SameEllipse(const CDPoint& c1, double ra1, double rb1, double theta1, const CDPoint& c2, double ra2, double rb2,
                 double theta2)
{
    if (!(c1 == c2) || std::fabs(ra1 - ra2) > GEO_EPS || std::fabs(rb1 - rb2) > GEO_EPS)
        return false;
    // An ellipse turned by half a turn is itself, so angles that differ by pi match too.
    double d = theta1 - theta2;
    return std::fabs(d) < GEO_EPS || std::fabs(d - GEO_PI) < GEO_EPS || std::fabs(d + GEO_PI) < GEO_EPS;
}

} // namespace

int IsLineCoInside(InterArray& out, CDPoint a, CDPoint b, CDPoint c, CDPoint d)
{
    Reset(out, 2);
    double p1, q1, r1, p2, q2, r2;
    GetLineEquation(a, b, p1, q1, r1);
    GetLineEquation(c, d, p2, q2, r2);
    if (std::fabs(p1 * q2 - p2 * q1) >= GEO_EPS || std::fabs(p1 * r2 - p2 * r1) > GEO_EPS)
        return 0;
    for (const CDPoint* pt : {&c, &d}) {
        if (OnSegment(*pt, a, b))
            AddRecord(out, *pt, 3);
    }
    if (out.GetSize() == 2)
        return 2;
    for (const CDPoint* pt : {&a, &b}) {
        // Leaving out the ends of c-d keeps a shared end from being recorded twice.
        if (StrictlyInSegment(*pt, c, d))
            AddRecord(out, *pt, 3);
    }
    return TwoOrNone(out);
}

int IsEArcCoInside(InterArray& out, CDPoint c1, double ra1, double rb1, double theta1, CDPoint s1, CDPoint e1,
                   CDPoint c2, double ra2, double rb2, double theta2, CDPoint s2, CDPoint e2)
{
    if (!SameEllipse(c1, ra1, rb1, theta1, c2, ra2, rb2, theta2))
        return 0;
    // The list isn't emptied here, so results are counted from its size on entry.
    INT_PTR before = out.GetSize();
    for (const CDPoint* pt : {&s1, &e1}) {
        if (*pt == s2 || *pt == e2 || IsPtOnEArc(*pt, c2, ra2, rb2, theta2, s2, e2))
            AddRecord(out, *pt, 3);
    }
    if (out.GetSize() - before == 2)
        return 2;
    for (const CDPoint* pt : {&s2, &e2}) {
        if (*pt != s1 && *pt != e1 && IsPtOnEArc(*pt, c1, ra1, rb1, theta1, s1, e1))
            AddRecord(out, *pt, 3);
    }
    return out.GetSize() - before == 2 ? 2 : 0;
}
