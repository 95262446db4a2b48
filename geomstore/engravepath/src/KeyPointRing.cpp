// Key points of V-carving one ring of lines: the depth each figure allows,
// the run of kept figures, a key point at every corner of the run, and the
// line points between consecutive key points.
#include <geomstore/KeyGravePoint.h>

#include "GraveProgress.h"
#include "KeyPointShared.h"

#include <geomath/LineRelation.h>
#include <geomath/Hypot.h>

#include <cmath>
#include <vector>

namespace {

const double KEYRING_EPS = 0.00001;
// Half of pi less 0.00001, so a turn of exactly 90 degrees is not counted as below a right angle.
const double KEYRING_RIGHT_ANGLE = 1.570786325;

int KeyRingWrap(int i, int n) { return ((i % n) + n) % n; }

double KeyRingLength(const CDPoint& v) { return Hypot(v.x, v.y); }

double KeyRingTurn(const CDPoint& a, const CDPoint& b) { return std::fabs(a.GetIncludeAngle(b)); }

} // namespace

// Depth at which the bisectors at both ends of the figure meet, where a is the far end of the
// previous figure and b that of the next. Whenever the neighbours do not limit the figure, dmax is
// returned. A negative result has the same magnitude but marks the figure as one that may be
// skipped.
double GetCurrFigDepth(CDPoint& a, tagFIGURE& fig, CDPoint& b, double dmax)
{
    const CDPoint p0 = fig.p0, p3 = fig.p3;
    const double w = KeyRingLength(p3 - p0);
    if (w < KEYRING_EPS)
        return dmax;
    double lp_, lq, lr;
    GetLineEquation(p0, p3, lp_, lq, lr);
    const auto side = [&](const CDPoint& q) { return lp_ * q.x + lq * q.y - lr; };
    const double sA = side(a), sB = side(b);
    // Both neighbours must lie clearly on the same side of the figure; otherwise the product is
    // negative or close to 0.
    if (sA * sB < KEYRING_EPS)
        return dmax;
    const CDPoint dir = p3 - p0;
    // A point dmax to the left of the direction of travel: for direction (4, 0) and dmax 2 it is
    // p0 + (0, 2). Neighbours on the other side do not narrow the figure.
    const CDPoint inside = p0 + CDPoint(-dir.y, dir.x) * (dmax / w);
    const double sP = side(inside);
    if (sP * sA < -KEYRING_EPS || sP * sB < -KEYRING_EPS)
        return dmax;
    const double lp = KeyRingLength(a - p0);
    const double ln = KeyRingLength(b - p3);
    // A neighbour shorter than the figure does not limit it, and the length tests also keep the
    // divisions below away from 0.
    if (lp < KEYRING_EPS || w > lp || ln < KEYRING_EPS || w > ln)
        return dmax;
    // Going w along the neighbour gives two equal sides, so the middle of their ends lies on the
    // bisector. For p0 (0, 0), p3 (2, 0), a (0, 4) and b (2, 4) both middles are (1, 1), and the
    // depth is 1.
    const CDPoint m0 = (p0 + (a - p0) * (w / lp) + p3) * 0.5;
    const CDPoint m3 = (p3 + (b - p3) * (w / ln) + p0) * 0.5;
    CDPoint x;
    int flag;
    if (!keypointshared::CrossLines(x, flag, p0, m0, p3, m3))
        return dmax;
    CDPoint foot;
    const double r = GetDistPtToInfineLine(x, p0, p3, foot);
    if (r >= dmax)
        return dmax;
    const bool gentle = KeyRingTurn(dir, b - p3) < KEYRING_RIGHT_ANGLE && KeyRingTurn(p0 - a, dir) < KEYRING_RIGHT_ANGLE;
    return gentle ? -r : r;
}

// Makes a skipped figure a kept one when its magnitude is above both neighbours and neither of
// these is negative: 0.3, -0.5, 0.4 becomes 0.3, 0.5, 0.4. A change can let a neighbour qualify,
// hence the repeated passes. They end because a changed entry is positive and never changes again.
void AdjustFigDepth(double* depths, int count)
{
    for (bool changed = count > 0; changed;) {
        changed = false;
        for (int i = 0; i < count; ++i) {
            const double v = depths[i];
            const double l = depths[KeyRingWrap(i - 1, count)], r = depths[KeyRingWrap(i + 1, count)];
            if (v <= 0 && l >= 0 && r >= 0 && std::fabs(v) > l && std::fabs(v) > r) {
                depths[i] = std::fabs(v);
                changed = true;
            }
        }
    }
}

// Appends the kept figures to run and their ring indices to marks, in step with each other.
// Figures around a skipped stretch are extended to their common crossing. With depths 1, -0.2, 1,
// 1 the marks are 0, 2, 3, and figures 0 and 2 meet where their lines cross.
int GetStartCalcFigArray(CFigureArray& run, CRingArray& rings, int ring, double* depths, int n, CWordArray& marks)
{
    if (n <= 0)
        return run.GetSizes();
    int start = 0;
    if (!(depths[0] > 0)) {
        // Starting at the last kept figure lets a skipped stretch that runs over index 0 be
        // bridged in one piece.
        for (int i = n - 1; i > 0; --i) {
            if (depths[i] > 0) {
                start = i;
                break;
            }
        }
    }
    tagFIGURE cur = rings.GetFigure(ring, start);
    const int firstRun = run.GetSizes();
    const INT_PTR firstMark = marks.GetSize();
    int d = start;
    // Every step moves d forward; twice round the ring is more than any build takes.
    for (int steps = 0; steps < 2 * n; ++steps) {
        if (depths[d] > 0) {
            cur = rings.GetFigure(ring, d);
            run.Add(cur);
            marks.Add(static_cast<WORD>(d));
        } else {
            const CDPoint dir = cur.p3 - cur.p0;
            int idx = KeyRingWrap(d + 1, n);
            tagFIGURE nx = rings.GetFigure(ring, idx);
            // A skipped figure that turns more than a right angle away from the current direction
            // ends the stretch and is taken into the run despite its depth.
            while (idx != d && !(depths[idx] > 0) && KeyRingTurn(dir, nx.p3 - nx.p0) <= KEYRING_RIGHT_ANGLE) {
                idx = KeyRingWrap(idx + 1, n);
                nx = rings.GetFigure(ring, idx);
            }
            if (idx != d) {
                CDPoint x;
                int flag;
                // Parallel lines have no single crossing, so the middle of the gap joins them.
                if (!keypointshared::CrossLines(x, flag, cur.p0, cur.p3, nx.p0, nx.p3))
                    x = (cur.p3 + nx.p0) * 0.5;
                cur.p3 = x;
                nx.p0 = x;
                // Nothing is in the run yet, so the figure before the stretch has to be added
                // along with the one after it.
                if (run.GetSizes() == firstRun) {
                    run.Add(cur);
                    marks.Add(static_cast<WORD>(d));
                    run.Add(nx);
                    marks.Add(static_cast<WORD>(idx));
                } else if (idx == marks[firstMark]) {
                    run.ElementAt(firstRun).p0 = x;
                    run.ElementAt(run.GetSizes() - 1).p3 = x;
                } else {
                    // cur is a copy, so the stored figure needs the new end as well.
                    run.ElementAt(run.GetSizes() - 1).p3 = x;
                    run.Add(nx);
                    marks.Add(static_cast<WORD>(idx));
                }
                cur = nx;
                if (idx == start)
                    break;
                d = idx;
            }
        }
        d = KeyRingWrap(d + 1, n);
        if (d == start)
            break;
    }
    return run.GetSizes() - firstRun;
}

// Tells whether two key points follow each other in the same direction as their corners, judged by
// their feet on the line through the corners. Key points closer together than the sum of their
// insets are refused.
int IsKeyPointsInOrder(C3DDPoint& a, C3DDPoint& b, CDPoint ca, CDPoint cb)
{
    const CDPoint pa(a.x, a.y), pb(b.x, b.y);
    if (std::fabs(a.z + b.z) > KeyRingLength(pa - pb))
        return 0;
    CDPoint fa, fb;
    GetDistPtToInfineLine(pa, ca, cb, fa);
    GetDistPtToInfineLine(pb, ca, cb, fb);
    // The longer axis is compared, because the difference along the other may be close to 0 and
    // its sign meaningless.
    if (std::fabs(cb.y - ca.y) >= std::fabs(cb.x - ca.x))
        return (cb.y - ca.y) * (fb.y - fa.y) >= -KEYRING_EPS ? 1 : 0;
    return (cb.x - ca.x) * (fb.x - fa.x) >= -KEYRING_EPS ? 1 : 0;
}

int IsKeyLinesUncrossed(C3DDPoint& a, C3DDPoint& b, CDPoint ca, CDPoint cb)
{
    const CDPoint pa(a.x, a.y), pb(b.x, b.y);
    // Coinciding key points would meet at their common end and be taken for a crossing.
    if (KeyRingLength(pa - pb) < KEYRING_EPS)
        return 1;
    CDPoint x;
    int flag;
    // Flag 3 means the crossing lies within both corner-to-key segments, not on their extensions.
    return keypointshared::CrossLines(x, flag, ca, pa, cb, pb) && flag == 3 ? 0 : 1;
}

// Puts line points between neighbouring key points of kind 1. The size is read anew on each pass
// because the array grows. The inserted points have kind 2, so no pair that contains one is worked
// on again.
void InsertKeyLinePoints(CWnd* pWnd, CArray<tagKEYGRAVEPOINT>& keys, int first, CRingArray& rings, double dmax)
{
    CArray<C3DDPoint> list;
    for (INT_PTR i = first; i < keys.GetSize() - 1; ++i) {
        // Copies, since the insertions below move the elements of keys.
        tagKEYGRAVEPOINT a = keys[i], b = keys[i + 1];
        if (!(a.nKind == 1 && b.nKind == 1) || !IsKeyPointsInOrder(a.ptKey, b.ptKey, a.ptCorner, b.ptCorner) ||
            !IsKeyLinesUncrossed(a.ptKey, b.ptKey, a.ptCorner, b.ptCorner))
            continue;
        const int n = rings.GetRingFigureNumber(a.nRing);
        if (n == 0)
            continue;
        list.RemoveAll();
        // A record holds the figure that starts at its corner, so the figures from that of a up
        // to, but not including, that of b lie between the two.
        const int count = KeyRingWrap(b.nFigure - a.nFigure, n) == 0 ? n : KeyRingWrap(b.nFigure - a.nFigure, n);
        for (int step = 0; step < count; ++step) {
            tagFIGURE fig = rings.GetFigure(a.nRing, KeyRingWrap(a.nFigure + step, n));
            AdjustLinePoint(list, a.ptKey, b.ptKey, fig, rings, dmax);
        }
        if (pWnd)
            pWnd->SendMessage(WM_DIBPROGRESS, 2, static_cast<LPARAM>((i - first) * 100 / (keys.GetSize() - 1)));
        for (INT_PTR k = 0; k < list.GetSize(); ++k)
            keys.InsertAt(i + 1 + k, keypointshared::MakeRecord(list[k], CDPoint(0, 0), 0, 0, a.nRing, a.nFigure, 2));
    }
}

// Builds the key points of one ring in stages: depths, kept run, a key point per corner, then line
// points. It returns 0 only when the window answers a corner's progress message with 0; keys then
// still holds what was added so far. A ring of fewer than two figures adds nothing and counts as
// done.
int Get3DPoint(CWnd* pWnd, CArray<tagKEYGRAVEPOINT>& keys, CRingArray& rings, int ring, double dmax)
{
    const int n = rings.GetRingFigureNumber(ring);
    if (n < 2)
        return 1;
    // Records of earlier rings stay in front of this index and get no line points a second time.
    const int first = static_cast<int>(keys.GetSize());
    std::vector<double> depth(n);
    for (int i = 0; i < n; ++i) {
        CDPoint a = rings.GetFigure(ring, KeyRingWrap(i - 1, n)).p0;
        CDPoint b = rings.GetFigure(ring, KeyRingWrap(i + 1, n)).p3;
        tagFIGURE fig = rings.GetFigure(ring, i);
        depth[i] = GetCurrFigDepth(a, fig, b, dmax);
    }
    AdjustFigDepth(depth.data(), n);
    CFigureArray run;
    CWordArray marks;
    const int m = GetStartCalcFigArray(run, rings, ring, depth.data(), n, marks);
    if (m == 0)
        return 1;
    // Measured again on the run, where ends and neighbours differ from the ring. The sign has done
    // its work by now and is dropped.
    std::vector<double> rd(m);
    for (int k = 0; k < m; ++k) {
        CDPoint a = run[KeyRingWrap(k - 1, m)].p0;
        CDPoint b = run[KeyRingWrap(k + 1, m)].p3;
        tagFIGURE fig = run[k];
        rd[k] = std::fabs(GetCurrFigDepth(a, fig, b, dmax));
    }
    CArray<C3DDPoint> points;
    // The closing corner is built both first and last, so that consecutive key points also enclose
    // the first and the last figure. With m = 3 the corners are 2/0, 0/1, 1/2, 2/0.
    for (int step = -1; step < m; ++step) {
        const int k = step < 0 ? m - 1 : step;
        tagFIGURE a = run[k], b = run[KeyRingWrap(k + 1, m)];
        const CDPoint c = b.p0;
        const int from = marks[k], to = marks[KeyRingWrap(k + 1, m)];
        const double d = std::fmin(rd[k], rd[KeyRingWrap(k + 1, m)]);
        C3DDPoint p[3];
        const int s = GetCurrKeyPoint(p, a, b, d);
        // Neighbours in the ring differ by 1, or by n - 1 across its end, such as 5 and 0 for n =
        // 6. Other gaps mean figures were skipped.
        const int gap = std::abs(to - from);
        if ((gap == 1 || gap == n - 1) && s == 1) {
            AdjustStartPoint(p[0], c, rings, d, 0);
            keys.Add(keypointshared::MakeRecord(p[0], c, IsConnectStartPoint(p[0], a, b), 0, ring, to, 1));
        } else if (gap == 1 || gap == n - 1) {
            AdjustStartPoint(p[0], c, rings, d, 0);
            AdjustStartPoint(p[2], c, rings, d, 0);
            // The outer points are adjusted first because the middle one is worked out from them;
            // only the middle one is stored.
            p[1] = AdjustCornerMidPoint(p[1], p[0], p[2], a, b, rings);
            AdjustStartPoint(p[1], c, rings, d, 0);
            keys.Add(keypointshared::MakeRecord(p[1], c, 0, 1, ring, to, 1));
        } else {
            tagFIGURE part1, part2;
            CDPoint corner = c;
            const CDPoint real = GetRealFig(p[0], corner, from, to, part1, part2, rings, ring, n);
            AdjustStartPoint(p[0], real, rings, d, 0);
            // With an inset of 1.5 the limit is 3: skipped figures within it are handled from the
            // one key point, those reaching farther are followed figure by figure.
            if (GetMaxDiff(p[0], rings, ring, from, to) < 2 * p[0].z) {
                PointsAdjustByNormal(keys, p[0], rings, ring, real, from, to);
            } else {
                points.RemoveAll();
                PointsAdjustByTagent(points, p[0], rings, ring, from, to, depth.data(), n, dmax);
                for (INT_PTR j = 0; j < points.GetSize(); ++j) {
                    // Only the outer points get kind 1, so InsertKeyLinePoints joins them to the
                    // neighbouring corners and leaves the inner points alone.
                    const int kind = j == 0 || j == points.GetSize() - 1 ? 1 : 3;
                    keys.Add(keypointshared::MakeRecord(points[j], real, 0, 0, ring, to, kind));
                }
            }
        }
        if (step >= 0 && pWnd && pWnd->SendMessage(WM_DIBPROGRESS, 2, static_cast<LPARAM>(k * 100 / m)) == 0)
            return 0;
    }
    InsertKeyLinePoints(pWnd, keys, first, rings, dmax);
    return 1;
}
