// Key points of merged corners: a corner of the run of kept figures whose two
// figures were not neighbours in the ring, the ring figures between them
// skipped.
#include <geomstore/KeyGravePoint.h>

#include "KeyPointShared.h"

#include <geomath/Intersect.h>
#include <geomath/Hypot.h>

#include <cmath>

namespace {

// Brings any index, negative ones too, into 0 to n - 1: for i = -1 and n = 5 the steps give -1, 4,
// 4. n is a divisor, so it must not be 0.
int KeyMergedWrap(int i, int n) { return ((i % n) + n) % n; }

double KeyMergedDistance(const CDPoint& a, const CDPoint& b) { return Hypot(a.x - b.x, a.y - b.y); }

} // namespace

// Walks the ring from the figure after from towards to and looks for the skipped figure that the
// line through corner and key crosses. That figure is split at the crossing into part1 and part2.
// If none is crossed before the target is reached, the middle of the target figure is returned and
// both parts stay as the caller passed them.
CDPoint GetRealFig(C3DDPoint& key, CDPoint& corner, int from, int to, tagFIGURE& part1, tagFIGURE& part2,
                   CRingArray& rings, int ring, int n)
{
    CDPoint k(key.x, key.y);
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> crossings;
    const int target = KeyMergedWrap(to, n);
    for (int step = 1; step <= n; ++step) {
        const int idx = KeyMergedWrap(from + step, n);
        tagFIGURE fig = rings.GetFigure(ring, idx);
        // Tested before the crossing, so the target figure itself is never split.
        if (idx == target)
            return (fig.p0 + fig.p3) * 0.5;
        crossings.RemoveAll();
        // Bit 2 of the flag puts the crossing on the figure itself; a hit on its extension beyond
        // p0 or p3 does not count.
        if (GetPointsofLineLineIntersect(crossings, corner, k, fig.p0, fig.p3) == 1 && crossings.GetSize() == 1 &&
            (crossings[0].flag & 2)) {
            const CDPoint x = crossings[0].pt;
            part1 = MakeLineFigure(fig.p0, x);
            part2 = MakeLineFigure(x, fig.p3);
            return x;
        }
    }
    return corner;
}

// The largest distance from the key point to an end of the figures after from, up to and including
// to. Ends are enough for straight figures, as no inner point of a segment is farther away than
// both ends. Get3DPoint compares the result with twice the inset to choose how the corner is
// built.
double GetMaxDiff(C3DDPoint& key, CRingArray& rings, int ring, int from, int to)
{
    const int n = rings.GetRingFigureNumber(ring);
    if (n == 0)
        return 0;
    const CDPoint k(key.x, key.y);
    double most = 0;
    // Equal indices mean one full round, not zero figures. With n = 10, from = 8 and to = 1 the
    // count is 3: figures 9, 0 and 1.
    const int count = KeyMergedWrap(to - from, n) == 0 ? n : KeyMergedWrap(to - from, n);
    for (int step = 1; step <= count; ++step) {
        const tagFIGURE fig = rings.GetFigure(ring, KeyMergedWrap(from + step, n));
        most = std::fmax(most, std::fmax(KeyMergedDistance(k, fig.p0), KeyMergedDistance(k, fig.p3)));
    }
    return most;
}

// Treats key.z as a radius about the key point and measures how far each skipped vertex is off
// that circle. The worst vertices get spikes, which are stored between two records of the key
// point.
C3DDPoint PointsAdjustByNormal(CArray<tagKEYGRAVEPOINT>& keys, C3DDPoint& key, CRingArray& rings, int ring,
                               CDPoint real, int from, int to)
{
    const int n = rings.GetRingFigureNumber(ring);
    CArray<CDPoint, CDPoint> vertices;
    const int count = n == 0 ? 0 : (KeyMergedWrap(to - from, n) == 0 ? n : KeyMergedWrap(to - from, n));
    for (int step = 0; step < count; ++step)
        vertices.Add(rings.GetFigure(ring, KeyMergedWrap(from + step, n)).p0);
    const CDPoint k(key.x, key.y);
    CArray<double, double> mismatch;
    for (INT_PTR v = 0; v < vertices.GetSize(); ++v)
        mismatch.Add(std::fabs(KeyMergedDistance(vertices[v], k) - key.z));
    CArray<C3DDPoint> spikes;
    // Each spike ends where its vertex's mismatch falls below the tolerance,
    // so there are at most as many rounds as vertices.
    for (INT_PTR round = 0; vertices.GetSize() > 1 && round < vertices.GetSize(); ++round) {
        INT_PTR worst = -1;
        double largest = 0;
        // Starts at 1, so the start of figure from is never chosen.
        for (INT_PTR v = 1; v < vertices.GetSize(); ++v) {
            if (mismatch[v] > largest) {
                largest = mismatch[v];
                worst = v;
            }
        }
        // worst stays -1 when no mismatch is above 0, and must not be used as an index then.
        if (worst < 0 || largest < 0.04)
            break;
        AdjustLinePoint(spikes, key, vertices[worst], vertices, static_cast<int>(vertices.GetSize()),
                        mismatch.GetData(), 0.04);
    }
    // Has to come before the records are made, because MakeRecord copies each point and a later
    // change of its inset would not reach keys.
    keypointshared::LimitToOutline(spikes, 0, rings);
    keys.Add(keypointshared::MakeRecord(key, real, 0, 0, ring, to, 1));
    for (INT_PTR i = 0; i < spikes.GetSize(); ++i)
        keys.Add(keypointshared::MakeRecord(spikes[i], real, 0, 0, ring, to, 3));
    keys.Add(keypointshared::MakeRecord(key, real, 0, 0, ring, to, 1));
    return key;
}

// Follows the skipped figures one by one with a window of three, a, b and c, and builds a key
// point at each corner between them. The first corner is handled ahead of the loop: for from = 2
// and to = 5 that is 2/3, and the loop adds 3/4 and 4/5.
C3DDPoint PointsAdjustByTagent(CArray<C3DDPoint>& out, C3DDPoint&, CRingArray& rings, int ring, int from, int to,
                               double* depths, int n, double dmax)
{
    int i0 = KeyMergedWrap(from, n), i1 = KeyMergedWrap(from + 1, n), i2 = KeyMergedWrap(from + 2, n);
    tagFIGURE a = rings.GetFigure(ring, i0), b = rings.GetFigure(ring, i1), c = rings.GetFigure(ring, i2);
    const INT_PTR first = out.GetSize();
    C3DDPoint p[3];
    // Depths carry a sign that only marks figures to skip, so magnitudes are compared: -0.8 and
    // 0.5 give 0.5.
    double d = std::fmin(std::fabs(depths[i0]), std::fabs(depths[i1]));
    int s = GetCurrKeyPoint(p, a, b, d);
    for (int j = 0; j < s; ++j) {
        AdjustStartPoint(p[j], b.p0, rings, d, 0);
        if (j == 0 && IsConnectStartPoint(p[j], a, b))
            out.Add(C3DDPoint(b.p0.x, b.p0.y, 0));
        out.Add(p[j]);
    }
    // The last point of a corner is where the line to the next corner starts; this needs s to be
    // at least 1.
    C3DDPoint o = p[s - 1];
    const int target = KeyMergedWrap(to, n);
    for (int steps = 0; i1 != target && steps < n; ++steps) {
        d = std::fmin(std::fabs(depths[i1]), std::fabs(depths[i2]));
        s = GetCurrKeyPoint(p, b, c, d);
        AdjustStartPoint(p[0], b.p3, rings, d, 0);
        const int connect = IsConnectStartPoint(p[0], b, c);
        out.Add(o);
        AdjustLinePoint(out, o, p[0], b, rings, dmax);
        // Written before and after the corner point, so a connected path runs out to the corner at
        // depth 0 and comes back to the key point.
        out.Add(p[0]);
        if (connect)
            out.Add(C3DDPoint(b.p3.x, b.p3.y, 0));
        out.Add(p[0]);
        for (int j = 1; j < s; ++j) {
            AdjustStartPoint(p[j], b.p3, rings, d, 0);
            out.Add(p[j]);
        }
        o = p[s - 1];
        i0 = i1;
        i1 = i2;
        i2 = KeyMergedWrap(i2 + 1, n);
        a = b;
        b = c;
        c = rings.GetFigure(ring, i2);
    }
    return out.GetSize() > first ? out[first] : C3DDPoint();
}
