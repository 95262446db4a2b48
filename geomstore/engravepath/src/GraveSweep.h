#pragma once
// The active list of a scan-line sweep is kept ordered left to right as
// pieces enter it: compare(a, b) is positive when a lies right of b, and a
// piece level with a listed one goes behind it.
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
