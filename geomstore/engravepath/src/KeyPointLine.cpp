// Line points of V-carving a ring of lines: between two key points the tool
// follows one figure at the largest inset that the opposite outline allows.
#include <geomstore/KeyGravePoint.h>

#include <geomstore/FigureArray.h>
#include <geomstore/GraveRingArray.h>

#include <geomath/Intersect.h>
#include <geomath/LineRelation.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

// Works in a frame where the followed figure starts at the origin and lies on the y axis, so the
// inset of a point is simply its |x|. AdjustLinePoint takes the opposite boundary there as bands,
// samples heights along each band, lets GetClearDepthPoint set x and z of the samples, then
// orders, turns back and thins the points. The overload for a single point c does the same on a
// made-up line, while the one with the vertices array samples straight out to a point and back. No
// state is kept between calls.
const double KEYLINE_EPS = 0.00001;

CDPoint KeyLinePlan(const C3DDPoint& p) { return CDPoint(p.x, p.y); }

double KeyLineLength(const CDPoint& v) { return Hypot(v.x, v.y); }

// The smallest distance from q to the segments; unlimited without any.
double KeyLineClearance(const CArray<CDPoint, CDPoint>& segments, const CDPoint& q)
{
    double clearance = 1e300;
    CDPoint nearest;
    for (INT_PTR k = 0; k + 1 < segments.GetSize(); k += 2) {
        const double d = GetDistPtToDefineLine(q, segments[k], segments[k + 1], nearest);
        if (d < clearance)
            clearance = d;
    }
    return clearance;
}

// The chord's point at height y1 + h (from the band's start) or y2 - h (from its end).
C3DDPoint KeyLineChordFromStart(const CDPoint& p1, const CDPoint& p2, double h)
{
    const double dy = p2.y - p1.y;
    // A chord without height would divide by zero, so the x of its start is taken. From (2,0) to
    // (4,10), h 5 gives x 3.
    const double x = std::fabs(dy) < KEYLINE_EPS ? p1.x : p1.x + (p2.x - p1.x) * h / dy;
    return C3DDPoint(x, p1.y + h, 0.0);
}

C3DDPoint KeyLineChordFromEnd(const CDPoint& p1, const CDPoint& p2, double h)
{
    const double dy = p2.y - p1.y;
    const double x = std::fabs(dy) < KEYLINE_EPS ? p2.x : p2.x - (p2.x - p1.x) * h / dy;
    return C3DDPoint(x, p2.y - h, 0.0);
}

// Where two bands meet: halfway in height, at the x nearer the axis.
C3DDPoint KeyLineJoint(const CDPoint& end, const CDPoint& start, bool preferEnd)
{
    const double ae = std::fabs(end.x), as = std::fabs(start.x);
    const double x = ae < as || (preferEnd && ae == as) ? end.x : start.x;
    return C3DDPoint(x, (end.y + start.y) / 2, 0.0);
}

// Heights are measured from the band's start and kept to its first half; the last entry, at dmax
// or the middle, is added for every band. With a band height of 5, zPrev 1, zMax 2 and dmax 3 the
// list gets 1, 1, 2 and 2.5, and the later sort drops the repeat.
void KeyLineAddStartPoints(CArray<C3DDPoint>& list, const CDPoint& p1, const CDPoint& p2, double zPrev, double zMax,
                           double dmax)
{
    const double lk = std::fabs(p1.y - p2.y);
    if (2 * zPrev < lk)
        list.Add(KeyLineChordFromStart(p1, p2, zPrev));
    const double limits[2] = {zMax, dmax};
    for (double limit : limits) {
        const double d = limit - zPrev;
        if (2 * d < lk && zPrev + KEYLINE_EPS < limit)
            list.Add(KeyLineChordFromStart(p1, p2, d));
    }
    list.Add(lk > 2 * dmax ? KeyLineChordFromStart(p1, p2, dmax) : KeyLineChordFromStart(p1, p2, (p2.y - p1.y) / 2));
}

void KeyLineAddEndPoints(CArray<C3DDPoint>& list, const CDPoint& p1, const CDPoint& p2, double zPrev, double zMax,
                         double dmax)
{
    const double lk = std::fabs(p1.y - p2.y);
    const double limits[2] = {zMax, dmax};
    for (double limit : limits) {
        const double d = limit - zPrev;
        if (2 * d < lk && zPrev + KEYLINE_EPS < limit)
            list.Add(KeyLineChordFromEnd(p1, p2, d));
    }
    if (2 * zPrev < lk)
        list.Add(KeyLineChordFromEnd(p1, p2, zPrev));
    list.Add(lk > 2 * dmax ? KeyLineChordFromEnd(p1, p2, dmax) : KeyLineChordFromEnd(p1, p2, (p2.y - p1.y) / 2));
}

// The points of the bands returned by the nearest-boundary query, in the
// figure's frame, each at the inset its clearance allows.
void KeyLineBandPoints(CArray<C3DDPoint>& path, const CDPointArray& pairs, CArray<CDPoint, CDPoint>& segments,
                       const C3DDPoint& a, const C3DDPoint& b, double zMax, double dmax, int side)
{
    // zPrev is the inset at the band's start: a.z for the first band, afterwards the z of the last
    // point handled in the band before. For the end points it is replaced by the inset at the
    // band's end.
    double zPrev = a.z;
    CArray<C3DDPoint> list;
    const INT_PTR bands = pairs.GetSize() / 2;
    for (INT_PTR k = 0; k < bands; ++k) {
        const CDPoint p1 = pairs[2 * k], p2 = pairs[2 * k + 1];
        list.RemoveAll();
        list.Add(k == 0 ? C3DDPoint(p1.x, p1.y, 0.0) : KeyLineJoint(pairs[2 * k - 1], p1, true));
        KeyLineAddStartPoints(list, p1, p2, zPrev, zMax, dmax);
        int ok = 0;
        C3DDPoint endPoint;
        if (k + 1 == bands) {
            zPrev = b.z;
            endPoint = list[list.GetSize() - 1];
        } else {
            endPoint = KeyLineJoint(p2, pairs[2 * k + 2], false);
            zPrev = GetClearDepthPoint(segments, endPoint, dmax, side, 0.0, ok).z;
        }
        KeyLineAddEndPoints(list, p1, p2, zPrev, zMax, dmax);
        list.Add(endPoint);
        SortPointsByY(list, 1);
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            const C3DDPoint r = GetClearDepthPoint(segments, list[i], dmax, side, 0.0, ok);
            if (ok)
                path.Add(r);
            zPrev = r.z;
        }
    }
}

} // namespace

void AdjustLinePoint(CArray<C3DDPoint>& out, C3DDPoint a, C3DDPoint b, tagFIGURE& fig, CRingArray& rings, double dmax)
{
    const double zMax = a.z > b.z ? a.z : b.z;
    if (KeyLineLength(KeyLinePlan(a) - KeyLinePlan(b)) < KEYLINE_EPS)
        return;
    const CDPoint origin = fig.p0;
    // Turns the figure's direction to 90 degrees: a figure at 30 degrees turns by 60. The span
    // from a to b is then cut to the figure, and nothing is added when no height remains.
    const double rot = 1.570796325 - (fig.p3 - fig.p0).GetAngle();
    const CDPoint ta = (KeyLinePlan(a) - origin).GetRotate(rot);
    const CDPoint tb = (KeyLinePlan(b) - origin).GetRotate(rot);
    const CDPoint te = (fig.p3 - origin).GetRotate(rot);
    double lo, hi;
    if (te.y > 0) {
        lo = ta.y > 0 ? ta.y : 0;
        hi = tb.y < te.y ? tb.y : te.y;
    } else {
        lo = tb.y > te.y ? tb.y : te.y;
        hi = ta.y < 0 ? ta.y : 0;
    }
    if (hi < lo + KEYLINE_EPS)
        return;
    CRingArray turned;
    turned.Add(rings);
    turned.MoveGraph(-origin.x, -origin.y, 0);
    turned.Rotate(rot);
    CGraveRingArray index;
    index.SetGraveStyle(0);
    index.SetMinMax(lo, hi);
    index.Add(turned);
    const CDPoint mid = ((KeyLinePlan(a) + KeyLinePlan(b)) * 0.5 - origin).GetRotate(rot);
    const int side = mid.x > 0 ? 1 : 0;
    CDPointArray pairs;
    index.GetFirstLines(pairs, lo, hi, side);
    double w = dmax;
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i)
        w = std::fmax(w, std::fabs(pairs[i].x));
    const CDRect search(side ? 0.0 : -w, lo - w, side ? w : 0.0, hi + w);
    CArray<CDPoint, CDPoint> segments;
    CFigureArray figures;
    for (int r = 0; r < turned.GetRingNumbers(); ++r) {
        turned.GetRing(figures, r);
        for (int i = 0; i < figures.GetSizes(); ++i) {
            const tagFIGURE& f = figures[i];
            // Lines on the axis itself are left out: a point at x is at least |x| from them, so
            // they can never cut its inset.
            if (std::fabs(f.p0.x) < KEYLINE_EPS && std::fabs(f.p3.x) < KEYLINE_EPS)
                continue;
            CDRect box(f.p0, f.p3);
            box.NormalizeRect();
            CDRect common;
            if (!common.IntersectRect(box, search))
                continue;
            segments.Add(f.p0);
            segments.Add(f.p3);
        }
    }
    CArray<C3DDPoint> path;
    if (pairs.GetSize() >= 2)
        KeyLineBandPoints(path, pairs, segments, a, b, zMax, dmax, side);
    const INT_PTR n = path.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        for (INT_PTR j = i + 1; j < n; ++j) {
            // Ordering by |y| runs from fig.p0 towards fig.p3 whether the figure points up or down
            // the axis.
            if (std::fabs(path[j].y) < std::fabs(path[i].y)) {
                const C3DDPoint t = path[i];
                path[i] = path[j];
                path[j] = t;
            }
        }
    }
    for (INT_PTR i = 0; i < n; ++i) {
        const CDPoint p = KeyLinePlan(path[i]).GetRotate(-rot) + origin;
        path[i] = C3DDPoint(p.x, p.y, path[i].z);
    }
    // Each point is judged between the last one kept and the next one, so prev stays when a point
    // is removed. Here a and b serve as outer neighbours but are not added to out; the overload
    // below adds them itself.
    C3DDPoint prev = a;
    for (INT_PTR i = 0; i < path.GetSize() - 1;) {
        if (IsRedundantPoint(prev, path[i + 1], path[i])) {
            path.RemoveAt(i);
            continue;
        }
        prev = path[i];
        ++i;
    }
    if (path.GetSize() > 0 && IsRedundantPoint(prev, b, path[path.GetSize() - 1]))
        path.RemoveAt(path.GetSize() - 1);
    out.Append(path);
}

void AdjustLinePoint(CArray<C3DDPoint>& out, C3DDPoint a, C3DDPoint b, CDPoint& c, CRingArray& rings, double dmax)
{
    const CDPoint d = KeyLinePlan(a) - KeyLinePlan(b);
    // Runs in the direction from a to b with c at its middle, at twice their distance. For a
    // (2,0), b (2,4) and c (0,2) it goes from (0,-2) to (0,6).
    tagFIGURE line = MakeLineFigure(c + d, c - d);
    out.Add(a);
    AdjustLinePoint(out, a, b, line, rings, dmax);
    out.Add(b);
}

void AdjustLinePoint(CArray<C3DDPoint>& out, C3DDPoint& key, CDPoint pt, CArray<CDPoint, CDPoint>& vertices, int count,
                     double* mismatch, double tol)
{
    const CDPoint k = KeyLinePlan(key);
    // A point within a twentieth of the key point gets one sample, at itself.
    int n = static_cast<int>(20 * KeyLineLength(pt - k));
    if (n < 1)
        n = 1;
    CArray<C3DDPoint> samples;
    CDPoint nearest;
    // The last sample lies on the polyline at pt and always ends the run, so
    // one doubling is as far as the sampling goes.
    for (int round = 0; round < 2; ++round, n *= 2) {
        samples.RemoveAll();
        bool ended = false;
        for (int i = 1; i <= n && !ended; ++i) {
            const CDPoint s = k + (pt - k) * (static_cast<double>(i) / n);
            double z = key.z;
            for (int v = 1; v < count; ++v)
                z = std::fmin(z, GetDistPtToDefineLine(s, vertices[v - 1], vertices[v], nearest));
            samples.Add(C3DDPoint(s.x, s.y, z));
            // The run ends where the circle of radius z around the sample first reaches pt, within
            // tol.
            ended = std::fabs(KeyLineLength(pt - s) - z) < tol;
        }
        if (ended)
            break;
    }
    // Entries of mismatch are only ever lowered, each to the best fit of a sample's circle to that
    // vertex, so the caller must fill them beforehand.
    for (int v = 0; v < count; ++v) {
        for (INT_PTR i = 0; i < samples.GetSize(); ++i) {
            const double m = std::fabs(KeyLineLength(vertices[v] - KeyLinePlan(samples[i])) - samples[i].z);
            if (m < mismatch[v])
                mismatch[v] = m;
        }
    }
    // Out and back over the same points: three samples give s1, s2, s3, s2, s1, key. The outermost
    // sample comes once, and key is not added in front.
    out.Append(samples);
    for (INT_PTR i = samples.GetSize() - 2; i >= 0; --i)
        out.Add(samples[i]);
    out.Add(key);
}

C3DDPoint GetClearDepthPoint(CArray<CDPoint, CDPoint>& segments, C3DDPoint p, double dmax, int side, double, int& ok)
{
    // Half of x lies midway between the axis and the boundary, equally far from both, and is the
    // first try. With side 0 and dmax 5, p.x -6 gives x -3 and z 3, while p.x -12 is capped to x
    // -5 and z 5.
    double e = p.x / 2;
    if (std::fabs(e) > dmax)
        e = dmax;
    e = side ? std::fabs(e) : -std::fabs(e);
    ok = 1;
    if (std::fabs(e) - KEYLINE_EPS < KeyLineClearance(segments, CDPoint(e, p.y)))
        return C3DDPoint(e, p.y, std::fabs(e));
    // Goes down in fiftieths of e and takes the first inset that clears, which is the largest of
    // them. The point moves towards the axis along with its inset.
    for (int k = 50; k >= 1; --k) {
        const double x = k * e * 0.02;
        if (std::fabs(x) - KEYLINE_EPS < KeyLineClearance(segments, CDPoint(x, p.y)))
            return C3DDPoint(x, p.y, std::fabs(x));
    }
    // An ok of 0 marks a height at which no step clears; KeyLineBandPoints adds no path point for
    // it.
    ok = 0;
    return C3DDPoint(e, p.y, std::fabs(e));
}

void SortPointsByY(CArray<C3DDPoint>& list, int ascending)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        for (INT_PTR j = i + 1; j < list.GetSize();) {
            if (std::fabs(list[i].y - list[j].y) < KEYLINE_EPS) {
                // One point is kept per height, so a removal leaves j in place for the point that
                // moves up.
                list.RemoveAt(j);
                continue;
            }
            if (ascending ? list[i].y > list[j].y : list[i].y < list[j].y) {
                const C3DDPoint t = list[i];
                list[i] = list[j];
                list[j] = t;
            }
            ++j;
        }
    }
}

int IsRedundantPoint(C3DDPoint prev, C3DDPoint next, C3DDPoint cur)
{
    CDPoint nearest;
    const CDPoint pp = KeyLinePlan(prev), pn = KeyLinePlan(next), pc = KeyLinePlan(cur);
    if (GetDistPtToDefineLine(pc, pp, pn, nearest) > KEYLINE_EPS)
        return 0;
    const double span = KeyLineLength(pn - pp);
    if (span < KEYLINE_EPS)
        return 1;
    // Lying on the line in plan is not enough, z must follow the slope too: midway between z 1 and
    // z 3, cur is redundant only at z 2.
    const double onSlope = prev.z + KeyLineLength(pc - pp) * (next.z - prev.z) / span;
    return std::fabs(onSlope - cur.z) < KEYLINE_EPS ? 1 : 0;
}

int IsThereLineBetween(CRingArray& rings, CDPoint& p, CDPoint& q)
{
    CDRect span(p, q);
    span.NormalizeRect();
    CFigureArray figures;
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> crossings;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(figures, r);
        for (int i = 0; i < figures.GetSizes(); ++i) {
            CDPoint p0 = figures[i].p0, p3 = figures[i].p3;
            // A line that starts or ends at p touches p itself and does not count as lying
            // between; a crossing at q is passed over below for the same reason.
            if (p0 == p || p3 == p)
                continue;
            CDRect box(p3, p0);
            box.NormalizeRect();
            box.InflateRect(0.01, 0.01);
            CDRect common;
            if (!common.IntersectRect(box, span))
                continue;
            crossings.RemoveAll();
            if (GetPointsofLineLineIntersect(crossings, p, q, p0, p3) > 0 && crossings.GetSize() > 0 &&
                crossings[0].pt != q && crossings[0].flag == 3)
                return 1;
        }
    }
    return 0;
}

// Keys stay ascending, with points in step. A key already present adds no entry: its point is
// replaced if the new one has the smaller z. Both arrays need room for one entry more than count.
void Insert3DPoint(C3DDPoint* points, double* keys, C3DDPoint& p, double key, int& count)
{
    const auto keep = [&](int i) {
        if (p.z < points[i].z)
            points[i] = p;
    };
    const auto insertAt = [&](int d) {
        for (int i = count; i > d; --i) {
            points[i] = points[i - 1];
            keys[i] = keys[i - 1];
        }
        points[d] = p;
        keys[d] = key;
        ++count;
    };
    if (count == 0) {
        insertAt(0);
        return;
    }
    if (std::fabs(key - keys[0]) < KEYLINE_EPS) {
        keep(0);
        return;
    }
    if (key < keys[0]) {
        insertAt(0);
        return;
    }
    if (std::fabs(key - keys[count - 1]) < KEYLINE_EPS) {
        keep(count - 1);
        return;
    }
    if (key > keys[count - 1]) {
        insertAt(count);
        return;
    }
    // The key now lies strictly between the first and the last, so count is at least 2. The search
    // finds the first key not below it: 2.5 among 1, 2, 3 gives index 2.
    int lo = 1, hi = count - 1;
    while (lo < hi) {
        const int m = (lo + hi) / 2;
        if (keys[m] < key)
            lo = m + 1;
        else
            hi = m;
    }
    // An equal key may sit just below the place found: 2.000004 among 1, 2, 3 gives index 2 but
    // matches entry 1.
    for (int i = lo - 1; i <= lo + 1 && i < count; ++i) {
        if (std::fabs(key - keys[i]) < KEYLINE_EPS) {
            keep(i);
            return;
        }
    }
    insertAt(lo);
}
