// One continuous path round every outline of a page.
#include <geomstore/ContourFill.h>

#include <geomstore/LineRing.h>

#include <cmath>
#include <vector>

namespace linesplitpath {

enum {
    WINDING_CLOCKWISE = 0,
    WINDING_COUNTER_CLOCKWISE = 1
};

// Per flat ring: its start vertex (the first figure start with the smallest
// y) and its far vertex (the first with the largest y).
struct tagLINESPLITRINGS {
    std::vector<CDPoint> starts;
    std::vector<CDPoint> fars;
    std::vector<char> done;
};

int LowestStart(const CFigureArray& ring)
{
    int best = 0;
    for (int f = 1; f < ring.GetSizes(); ++f) {
        if (ring.GetAt(f).p0.y < ring.GetAt(best).p0.y)
            best = f;
    }
    return best;
}

int HighestStart(const CFigureArray& ring)
{
    int best = 0;
    for (int f = 1; f < ring.GetSizes(); ++f) {
        if (ring.GetAt(f).p0.y > ring.GetAt(best).p0.y)
            best = f;
    }
    return best;
}

// Each flat ring turned to begin at its start vertex.
void PrepareLineSplitRings(CRingArray& turned, tagLINESPLITRINGS& info, CRingArray& flat)
{
    CFigureArray ring;
    CFigureArray rotated;
    for (int i = 0; i < flat.GetRingNumbers(); ++i) {
        flat.GetRing(ring, i);
        const int n = ring.GetSizes();
        const int first = LowestStart(ring);
        rotated.RemoveAll();
        for (int k = 0; k < n; ++k)
            rotated.Add(ring.GetAt((first + k) % n));
        turned.AddNewRing(rotated);
        info.starts.push_back(ring.GetAt(first).p0);
        info.fars.push_back(ring.GetAt(HighestStart(ring)).p0);
        info.done.push_back(0);
    }
}

int FirstLowestUndone(const tagLINESPLITRINGS& info)
{
    int best = -1;
    for (size_t i = 0; i < info.starts.size(); ++i) {
        if (!info.done[i] && (best < 0 || info.starts[i].y < info.starts[best].y))
            best = static_cast<int>(i);
    }
    return best;
}

// The next ring to go round: one not yet done that starts above the far end
// of the reference ring on the side the pass runs to; nearest across when
// going on from a ring, farthest across after a restart. When none is found
// twice, the reference ring itself is taken. Every call marks one ring done.
int GetNextLineSplitRing(tagLINESPLITRINGS& info, int cur, int& nPass)
{
    for (int tries = 0;; ++tries) {
        bool bRestarted = false;
        if (cur < 0) {
            cur = FirstLowestUndone(info);
            bRestarted = true;
        }
        const int ref = cur;
        const bool bLeftward = (nPass & 2) != 0;
        const bool bWantLeft = bRestarted ? !bLeftward : bLeftward;
        int found = -1;
        for (size_t i = 0; i < info.starts.size(); ++i) {
            const int k = static_cast<int>(i);
            if (info.done[i] || k == ref || info.starts[i].y > info.fars[ref].y)
                continue;
            const double dx = info.starts[i].x - info.starts[ref].x;
            if (bWantLeft ? dx > 0 : dx < 0)
                continue;
            const double across = std::fabs(dx);
            const double bestAcross = found < 0 ? 0.0 : std::fabs(info.starts[found].x - info.starts[ref].x);
            if (found < 0 || (bRestarted ? across > bestAcross : across < bestAcross))
                found = k;
        }
        if (found >= 0) {
            info.done[found] = 1;
            return found;
        }
        ++nPass;
        if (tries + 1 >= 2) {
            info.done[ref] = 1;
            return ref;
        }
        cur = -1;
    }
}

void AddRingToLinePath(CArray<CDPoint, CDPoint>& path, CRingArray& turned, const CDPoint& start, int k, int nWinding)
{
    if (path.GetSize() > 0) {
        const CDPoint last = path[path.GetSize() - 1];
        path.Add(last.y >= start.y ? CDPoint(last.x, start.y) : CDPoint(start.x, last.y));
    }
    path.Add(start);
    CFigureArray ring;
    turned.GetRing(ring, k);
    if (ring.GetAdvDirection() != nWinding) {
        for (int f = ring.GetSizes() - 1; f >= 0; --f)
            path.Add(ring.GetAt(f).p0);
        return;
    }
    for (int f = 0; f < ring.GetSizes(); ++f)
        path.Add(ring.GetAt(f).p3);
}

} // namespace linesplitpath

void GetLineSplitRingArray(CWnd*, CArray<CDPoint, CDPoint>& path, CRingArray& rings, CDPoint, double tolerance)
{
    using namespace linesplitpath;
    CRingArray flat;
    CWordArray sources;
    GetLineRing(flat, sources, rings, tolerance);
    const int n = flat.GetRingNumbers();
    if (n == 0)
        return;
    const CDRect box = flat.GetOutRect();
    CRingArray turned;
    tagLINESPLITRINGS info;
    PrepareLineSplitRings(turned, info, flat);
    path.Add(CDPoint(0, 0));
    int cur = -1;
    int nPass = 0;
    for (int k = 0; k < n; ++k) {
        cur = GetNextLineSplitRing(info, cur, nPass);
        const int nWinding = nPass % 2 == 0 ? WINDING_COUNTER_CLOCKWISE : WINDING_CLOCKWISE;
        AddRingToLinePath(path, turned, info.starts[cur], cur, nWinding);
    }
    const CDPoint last = path[path.GetSize() - 1];
    path.Add(CDPoint(last.x > box.right - last.x ? box.right : 0.0, last.y));
}
