#include <itempool/SortRegion.h>

#include <utility>

namespace {

double SortRegionCornerDistance(const CDRect& a, double x, double y)
{
    const double dx = a.left - x;
    const double dy = a.top - y;
    return dx * dx + dy * dy;
}

void SwapRegions(CWordArray& indices, CDRect* pRects, INT_PTR a, INT_PTR b)
{
    if (a == b)
        return;
    const WORD index = indices[a];
    indices[a] = indices[b];
    indices[b] = index;
    std::swap(pRects[a], pRects[b]);
}

// The position from nFrom on whose top-left corner lies nearest to (x, y);
// the lowest position wins a tie.
INT_PTR NearestRegion(const CDRect* pRects, INT_PTR nFrom, INT_PTR n, double x, double y)
{
    INT_PTR nBest = nFrom;
    double dBest = SortRegionCornerDistance(pRects[nFrom], x, y);
    for (INT_PTR k = nFrom + 1; k < n; ++k) {
        const double d = SortRegionCornerDistance(pRects[k], x, y);
        if (d < dBest) {
            dBest = d;
            nBest = k;
        }
    }
    return nBest;
}

// The region of C's row, among the positions after i, that lies furthest to
// the left; -1 when no region shares the row.
INT_PTR RowNeighbour(const CDRect* pRects, INT_PTR i, INT_PTR n, double& dx)
{
    const CDRect& c = pRects[i];
    const double dRowLimit = (4 * c.bottom + c.top) / 5;
    INT_PTR nBest = -1;
    for (INT_PTR k = i + 1; k < n; ++k) {
        if (pRects[k].top > dRowLimit)
            continue;
        const double d = pRects[k].left - c.left;
        if (nBest < 0 || d < dx) {
            dx = d;
            nBest = k;
        }
    }
    return nBest;
}

} // namespace

void SortRegion(CWordArray& indices, CDRect* pRects)
{
    const INT_PTR n = indices.GetSize();
    if (n == 0)
        return;
    CDRect all;
    for (INT_PTR k = 0; k < n; ++k) {
        pRects[k].NormalizeRect();
        if (k == 0)
            all = pRects[0];
        else
            all.UnionRect(all, pRects[k]);
    }
    SwapRegions(indices, pRects, 0, NearestRegion(pRects, 0, n, all.left, all.top));
    for (INT_PTR i = 0; i + 1 < n; ++i) {
        double dx = 0;
        INT_PTR nNext = RowNeighbour(pRects, i, n, dx);
        // A region of the row further left takes C's place, and the row is
        // searched again from it; the lefts fall every time, so this ends.
        while (nNext >= 0 && dx < 0) {
            SwapRegions(indices, pRects, i, nNext);
            nNext = RowNeighbour(pRects, i, n, dx);
        }
        if (nNext < 0)
            nNext = NearestRegion(pRects, i + 1, n, pRects[i].left, pRects[i].top);
        SwapRegions(indices, pRects, i + 1, nNext);
    }
    for (INT_PTR i = 0; i + 1 < n; ++i) {
        const CDRect& a = pRects[i];
        const CDRect& b = pRects[i + 1];
        if (b.left < a.left && b.top < (a.top + a.bottom) / 2)
            SwapRegions(indices, pRects, i, i + 1);
    }
}
