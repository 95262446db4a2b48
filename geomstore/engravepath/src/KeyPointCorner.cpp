// Corner key points of V-carving a ring of lines.
#include <geomstore/KeyGravePoint.h>

#include "KeyPointShared.h"

#include <geomstore/FigureArray.h>
#include <geomstore/FigureOffset.h>

#include <geomath/LineRelation.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

// Computes the points at which the tool turns from one line of a ring to the next, each with its
// inset in z. The two lines are offset by the inset and the offsets crossed, which gives one
// point, or three when the crossing lies outside the corner. The adjusting functions then move
// such a point where other outlines come too near, and fit its z to the room left. Distances are
// taken in plan, and no state is kept between calls.
const double KEYCORNER_EPS = 0.00001;

// Zero on the line through a and b, with opposite signs on its two sides. Results for the same a
// and b can be compared by size to see which point lies farther out.
double KeyCornerSide(const CDPoint& a, const CDPoint& b, const CDPoint& pt)
{
    double p, q, r;
    GetLineEquation(a, b, p, q, r);
    return p * pt.x + q * pt.y - r;
}

double KeyCornerLength(const CDPoint& v) { return Hypot(v.x, v.y); }

C3DDPoint KeyCornerAt(const CDPoint& p, double z) { return C3DDPoint(p.x, p.y, z); }

CDPoint KeyCornerPlan(const C3DDPoint& p) { return CDPoint(p.x, p.y); }

} // namespace

// The offset ends go into a1, b1, a2 and b2, so f1 and f2 still hold the original lines for the
// side tests. Returns the number of points written; out needs room for three.
int GetCurrKeyPoint(C3DDPoint* out, tagFIGURE& f1, tagFIGURE& f2, double d)
{
    CDPoint a1 = f1.p0, b1 = f1.p3, a2 = f2.p0, b2 = f2.p3;
    GetLineOffset(a1, b1, f1.p0, f1.p3, d);
    GetLineOffset(a2, b2, f2.p0, f2.p3, d);
    CDPoint x;
    int flag;
    if (!keypointshared::CrossLines(x, flag, a1, b1, a2, b2)) {
        out[0] = KeyCornerAt((b1 + a2) * 0.5, d);
        return 1;
    }
    const double sX = KeyCornerSide(f1.p0, f2.p3, x);
    const double sC = KeyCornerSide(f1.p0, f2.p3, f2.p0);
    // One point is enough unless the crossing lies beyond the corner, seen from the chord f1.p0 to
    // f2.p3. For (0,0), (10,0), (10,10) and an offset of 1 to the outside, the corner is 7.07 from
    // the chord and the crossing (11,-1) is 8.49, so three points follow.
    if (sX * sC < KEYCORNER_EPS || std::fabs(sC) > std::fabs(sX)) {
        out[0] = KeyCornerAt(x, d);
        return 1;
    }
    const CDPoint e = x - f1.p3;
    const double le = KeyCornerLength(e);
    out[0] = KeyCornerAt(b1, d);
    // For a turn of t the offsets cross d / cos(t / 2) from the corner, which grows without limit
    // towards 180 degrees. Past 120 degrees that exceeds 2 d, and the middle point is put d from
    // the corner instead.
    out[1] = KeyCornerAt(le > 2 * d ? f1.p3 + e * (d / le) : x, d);
    out[2] = KeyCornerAt(a2, d);
    return 3;
}

C3DDPoint GetCurrKeyPoint(tagFIGURE& f1, tagFIGURE& f2, double d)
{
    CDPoint a1 = f1.p0, b1 = f1.p3, a2 = f2.p0, b2 = f2.p3;
    GetLineOffset(a1, b1, f1.p0, f1.p3, d);
    GetLineOffset(a2, b2, f2.p0, f2.p3, d);
    CDPoint x;
    int flag;
    if (!keypointshared::CrossLines(x, flag, a1, b1, a2, b2))
        x = (b1 + a2) * 0.5;
    return KeyCornerAt(x, d);
}

int AdjustStartPoint(C3DDPoint& key, CDPoint corner, CRingArray& rings, double dmax, int)
{
    const CDPoint c = corner;
    CDPoint p = KeyCornerPlan(key);
    const bool alongX = std::fabs(p.x - c.x) > std::fabs(p.y - c.y);
    double reach = KeyCornerLength(p - c);
    if (reach < dmax)
        reach = dmax;
    const CDRect search(p.x - reach, p.y - reach, p.x + reach, p.y + reach);
    CArray<CDPoint, CDPoint> segments;
    bool haveNearest = false;
    CDPoint nearest;
    CFigureArray figures;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(figures, r);
        for (int i = 0; i < figures.GetSizes(); ++i) {
            CDPoint p0 = figures[i].p0, p3 = figures[i].p3;
            CDRect box(p0, p3);
            box.NormalizeRect();
            box.InflateRect(0.01, 0.01);
            CDRect common;
            if (!common.IntersectRect(box, search))
                continue;
            // The corner's own lines are listed too, as they bound the clearance in the walk
            // below; they are skipped only in the search for a crossing.
            segments.Add(p0);
            segments.Add(p3);
            if (p0 == c || p3 == c)
                continue;
            CDPoint x;
            int flag;
            if (!keypointshared::CrossLines(x, flag, c, p, p0, p3) || !(flag & 2) || x == c)
                continue;
            const double along = alongX ? x.x - c.x : x.y - c.y;
            if (along * (alongX ? p.x - c.x : p.y - c.y) < 0)
                continue;
            if (!haveNearest || std::fabs(along) < std::fabs(alongX ? nearest.x - c.x : nearest.y - c.y)) {
                nearest = x;
                haveNearest = true;
            }
        }
    }
    if (haveNearest) {
        const double h = KeyCornerLength(nearest - c) / 2;
        // Halfway to the outline is equally far from it and from the corner. With the corner at
        // (0,0), the key at (6,0) with z 3, dmax 5 and a crossing at (4,0), h is 2 and the key
        // moves to (2,0) with z 2.
        if (h < key.z + KEYCORNER_EPS || 2 * h < KeyCornerLength(p - c) + KEYCORNER_EPS) {
            if (h < dmax)
                key.z = h;
            p = (c + nearest) * 0.5;
            key.x = p.x;
            key.y = p.y;
        }
    }
    if (segments.GetSize() == 0)
        return 1;
    // Walks out from the corner in 40 steps while the clearance keeps growing
    // or stays above the inset the step would get.
    double prev = 0;
    int best = 0;
    CDPoint foot;
    for (int s = 1; s <= 40; ++s) {
        const CDPoint q = c + (p - c) * (s * 0.025);
        double clearance = 1e300;
        for (INT_PTR k = 0; k + 1 < segments.GetSize(); k += 2) {
            const double dist = GetDistPtToDefineLine(q, segments[k], segments[k + 1], foot);
            if (dist < clearance)
                clearance = dist;
            if (s < 40 && clearance < prev - KEYCORNER_EPS)
                break;
        }
        if (!(clearance > prev - KEYCORNER_EPS || clearance > s * key.z * 0.025 - KEYCORNER_EPS))
            break;
        prev = clearance;
        best = s;
    }
    p = c + (p - c) * (best * 0.025);
    key.x = p.x;
    key.y = p.y;
    if (prev < key.z)
        key.z = prev;
    return 1;
}

int IsConnectStartPoint(C3DDPoint& key, tagFIGURE& f1, tagFIGURE& f2)
{
    const CDPoint d1 = f1.p3 - f1.p0, d2 = f2.p3 - f2.p0;
    if (std::fabs(d1.GetIncludeAngle(d2)) < 1.04719755)
        return 0;
    // At a turn of 60 degrees the offsets by z cross z / cos(30), or 2 z / sqrt(3), from the
    // corner. The key must lie beyond that: with z 3, beyond 3.46.
    return KeyCornerLength(KeyCornerPlan(key) - f1.p3) > 2 * key.z / std::sqrt(3.0) ? 1 : 0;
}

C3DDPoint AdjustCornerMidPoint(C3DDPoint mid, C3DDPoint first, C3DDPoint last, tagFIGURE& f1, tagFIGURE& f2,
                               CRingArray& rings)
{
    const CDPoint c = f1.p3;
    const CDPoint pf = KeyCornerPlan(first), pl = KeyCornerPlan(last);
    CDPoint w;
    int flag;
    if (keypointshared::CrossLines(w, flag, pf, pf + (f1.p3 - f1.p0), pl, pl + (f2.p0 - f2.p3))) {
        const double sC = KeyCornerSide(f1.p0, f2.p3, c);
        const double sW = KeyCornerSide(pf, pl, w);
        if (sW * sC > KEYCORNER_EPS) {
            mid.x = w.x;
            mid.y = w.y;
            mid.z = first.z < last.z ? first.z : last.z;
        }
    }
    const CDPoint pm = KeyCornerPlan(mid);
    CArray<CDPoint, CDPoint> quad;
    // First, corner, last and mid, stretched about the corner. A vertex found in the direction of
    // mid is at most 1.9 times as far out, so halfway to it is nearer than mid.
    quad.Add(c + (pf - c) * 1.9);
    quad.Add(c);
    quad.Add(c + (pl - c) * 1.9);
    quad.Add(c + (pm - c) * 1.9);
    quad.Add(c + (pf - c) * 1.9);
    CRingArray area;
    area.AddNewRing(quad);
    double bestDist = KeyCornerLength(pm - c);
    bool found = false;
    CDPoint best;
    CFigureArray figures;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(figures, r);
        for (int i = 0; i < figures.GetSizes(); ++i) {
            const CDPoint p0 = figures[i].p0;
            if (p0 == c || !area.IsPointInIt(p0))
                continue;
            // Being equally far from corner and vertex, this point can take that distance as its z
            // at most: a vertex 4 away gives 2.
            const CDPoint half = (c + p0) * 0.5;
            const double dist = KeyCornerLength(half - c);
            if (dist < bestDist) {
                bestDist = dist;
                best = half;
                found = true;
            }
        }
    }
    if (found) {
        mid.x = best.x;
        mid.y = best.y;
        if (bestDist < mid.z)
            mid.z = bestDist;
    }
    return mid;
}
