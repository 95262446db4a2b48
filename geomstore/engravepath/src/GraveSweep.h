#pragma once
// The active list of a scan-line sweep: the pieces the current scan line may
// cross, ordered left to right.
#include <geomath/GeoConst.h>

// Drops the pieces whose upper end lies below the scan line y (or within
// 0.00001 above it), keeping the order of the others.
template <class LIST>
void DropPassedPieces(LIST& active, double y)
{
    INT_PTR nKept = 0;
    for (INT_PTR i = 0; i < active.GetSize(); ++i) {
        if (active[i].ptHigh.y < y + GEO_EPS)
            continue;
        if (nKept != i)
            active[nKept] = active[i];
        ++nKept;
    }
    active.SetSize(nKept);
}

// Inserts the piece at its place: compare(a, b) is positive when a lies
// right of b, and a piece level with a listed one goes behind it.
template <class LIST, class ITEM, class COMPARE>
void InsertLeftToRight(LIST& active, const ITEM& item, COMPARE compare)
{
    const INT_PTR n = active.GetSize();
    if (n == 0) {
        active.Add(item);
        return;
    }
    if (compare(active[0], item) > 0) {
        active.InsertAt(0, item);
        return;
    }
    if (compare(active[n - 1], item) <= 0) {
        active.Add(item);
        return;
    }
    INT_PTR lo = 0;
    INT_PTR hi = n - 1;
    while (hi - lo > 1) {
        const INT_PTR mid = (lo + hi) / 2;
        if (compare(active[mid], item) > 0)
            hi = mid;
        else
            lo = mid;
    }
    active.InsertAt(hi, item);
}
