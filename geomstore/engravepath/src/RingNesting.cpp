#include <geomstore/RingNesting.h>
#include <geomstore/SimpleRegion.h>

#include <classlib/ThreadScratch.h>

#include <geomath/DRect.h>
#include <geomath/Hypot.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const double kSizeEps = 1e-5;

struct RingEnds {
    std::vector<CDRect> boxes;
    std::vector<CDPoint> starts;
    std::vector<CDPoint> ends;
};

RingEnds GetRingEnds(const CRingArray& rings, int n)
{
    RingEnds ends;
    ends.boxes.resize(n);
    ends.starts.resize(n);
    ends.ends.resize(n);
    // Nesting is asked for every offset and union: the ring lists live as
    // long as the thread.
    VX_THREAD_SCRATCH(ring, CFigureArray);
    for (int i = 0; i < n; ++i) {
        rings.GetRing(ring, i);
        ends.boxes[i] = ring.GetOutRect();
        const int figures = ring.GetSizes();
        if (figures == 0)
            continue;
        ends.starts[i] = ring.GetAt(0).p0;
        ends.ends[i] = ring.GetAt(figures - 1).p3;
    }
    return ends;
}

double Dist(const CDPoint& a, const CDPoint& b)
{
    return Hypot(a.x - b.x, a.y - b.y);
}

// Exchanges into position j the entry from j on whose start lies nearest to
// the reference point; the earliest wins among equal distances.
void TakeNearest(std::vector<int>& order, int j, const std::vector<CDPoint>& starts, const CDPoint& reference)
{
    int best = j;
    double bestDist = Dist(starts[order[j]], reference);
    for (int k = j + 1; k < static_cast<int>(order.size()); ++k) {
        const double d = Dist(starts[order[k]], reference);
        if (d < bestDist) {
            bestDist = d;
            best = k;
        }
    }
    std::swap(order[j], order[best]);
}

void OrderByTravel(std::vector<int>& order, const std::vector<CDPoint>& starts, const std::vector<CDPoint>& ends,
                   CDPoint reference)
{
    for (int j = 0; j < static_cast<int>(order.size()); ++j) {
        TakeNearest(order, j, starts, reference);
        reference = ends[order[j]];
    }
}

// Ring indices are held 32 bits wide here, so a set of more than 65535 rings
// keeps every ring.
void SortRingIndexByNearDist(const RingEnds& rings, std::vector<int>& list)
{
    if (list.size() < 2)
        return;
    CDRect corner = rings.boxes[list[0]];
    corner.NormalizeRect();
    for (int index : list) {
        CDRect box = rings.boxes[index];
        box.NormalizeRect();
        corner |= box;
    }
    OrderByTravel(list, rings.starts, rings.ends, CDPoint(corner.left, corner.top));
}

bool IsLarger(const CDRect& a, double w, double h)
{
    const double width = a.Width();
    return width > w || (std::fabs(width - w) < kSizeEps && a.Height() > h);
}

std::vector<int> OrderBySize(const std::vector<CDRect>& boxes)
{
    const int n = static_cast<int>(boxes.size());
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    for (int i = 0; i < n; ++i) {
        double w = boxes[order[i]].Width();
        double h = boxes[order[i]].Height();
        for (int k = i; k < n; ++k) {
            if (!IsLarger(boxes[order[k]], w, h))
                continue;
            std::swap(order[i], order[k]);
            w = boxes[order[i]].Width();
            h = boxes[order[i]].Height();
        }
    }
    return order;
}

// Whether the inner box lies within the outer one grown by the path
// precision: a hole whose tip stands on its outer ring's side at a slant
// stands out of it by less than that, as the box of a tilted ellipse does
// round its axis's end, and is a hole all the same; whether the ring is
// inside is then asked of the ring itself.
bool IsBoxWithin(const CDRect& inner, const CDRect& outer)
{
    CDRect grown = outer;
    grown.NormalizeRect();
    grown.InflateRect(GRAVE_PATH_PRECISION, GRAVE_PATH_PRECISION);
    CDRect common;
    return common.IntersectRect(inner, grown) && common == inner;
}

std::vector<int> GetChildren(const int* parents, int n, int parent)
{
    std::vector<int> children;
    for (int j = 0; j < n; ++j)
        if (parents[j] == parent)
            children.push_back(j);
    return children;
}

// The figure-array test passes over a ring's first figure, so a ring of one
// figure (a whole circle or ellipse) is asked about that figure itself;
// otherwise a round hole would never nest in its disc.
bool IsRingInside(const CRingArray& container, const CFigureArray& figures)
{
    if (figures.GetSizes() == 1)
        return container.IsfigInIt(figures.GetAt(0)) == 1;
    return container.IsfigArrayInIt(figures) == 1;
}

} // namespace

void GetPropInOut(CRingArray& rings, CWordArray& depths, int* parents)
{
    const int n = rings.GetRingNumbers();
    const RingEnds ends = GetRingEnds(rings, n);
    const std::vector<int> order = OrderBySize(ends.boxes);
    std::fill(parents, parents + n, -1);
    VX_THREAD_SCRATCH(figures, CFigureArray);
    VX_THREAD_SCRATCH(container, CRingArray);
    for (int j = 0; j + 1 < n; ++j) {
        const int p = order[j];
        // Most rings hold no other: the container is built only once a
        // ring's box is seen to hold another's.
        bool bBuilt = false;
        for (int q = j + 1; q < n; ++q) {
            const int c = order[q];
            if (!IsBoxWithin(ends.boxes[c], ends.boxes[p]))
                continue;
            if (!bBuilt) {
                container.RemoveAll();
                rings.GetRing(figures, p);
                container.AddNewRing(figures);
                bBuilt = true;
            }
            rings.GetRing(figures, c);
            if (IsRingInside(container, figures))
                parents[c] = p;
        }
    }
    std::vector<int> depth(n, 0);
    for (int c : order)
        if (parents[c] >= 0)
            depth[c] = depth[parents[c]] + 1;
    depths.RemoveAll();
    for (int i = 0; i < n; ++i)
        depths.Add(static_cast<WORD>(depth[i]));
}

void SortRingIntoOut(CRingArray& result, CRingArray& source, CWordArray& marks, int mark, CWordArray& depths,
                     int* parents)
{
    // Never read past the rings the source holds, whatever the list says.
    const int n = std::min(static_cast<int>(depths.GetSize()), source.GetRingNumbers());
    const RingEnds ends = GetRingEnds(source, n);
    std::vector<char> visited(n, 0);
    std::vector<int> list = GetChildren(parents, n, -1);
    SortRingIndexByNearDist(ends, list);
    for (size_t p = 0; p < list.size();) {
        const int r = list[p];
        if (visited[r]) {
            ++p;
            continue;
        }
        visited[r] = 1;
        std::vector<int> children = GetChildren(parents, n, r);
        if (children.empty()) {
            ++p;
            continue;
        }
        SortRingIndexByNearDist(ends, children);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(p), children.begin(), children.end());
    }
    CWordArray newDepths;
    CFigureArray figures;
    for (int r : list) {
        source.GetRing(figures, r);
        result.AddNewRing(figures);
        newDepths.Add(depths[r]);
        marks.Add(static_cast<WORD>(mark));
    }
    depths.RemoveAll();
    for (INT_PTR i = 0; i < newDepths.GetSize(); ++i)
        depths.Add(newDepths[i]);
}

void SortbyNearDist(CRingArray& rings)
{
    const int n = rings.GetRingNumbers();
    if (n == 0)
        return;
    const RingEnds ends = GetRingEnds(rings, n);
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    CDRect box = rings.GetOutRect();
    box.NormalizeRect();
    OrderByTravel(order, ends.starts, ends.ends, CDPoint(box.left, box.top));
    CRingArray sorted;
    CFigureArray figures;
    for (int r : order) {
        rings.GetRing(figures, r);
        sorted.AddNewRing(figures);
    }
    rings.RemoveAll();
    rings.Add(sorted);
}

int GetRingRegions(CRingArray& rings, CWordArray& ringIndices, CDWordArray& starts)
{
    const int n = rings.GetRingNumbers();
    if (n == 0)
        return 0;
    std::vector<int> parents(n, -1);
    CWordArray depths;
    GetPropInOut(rings, depths, parents.data());
    std::vector<std::vector<int>> holes(n);
    for (int j = 0; j < n; ++j) {
        if (parents[j] >= 0)
            holes[parents[j]].push_back(j);
    }
    int regions = 0;
    for (int i = 0; i < n; ++i) {
        if (depths[i] % 2)
            continue;
        starts.Add(static_cast<DWORD>(ringIndices.GetSize()));
        ringIndices.Add(static_cast<WORD>(i));
        for (int j : holes[i])
            ringIndices.Add(static_cast<WORD>(j));
        ++regions;
    }
    starts.Add(static_cast<DWORD>(ringIndices.GetSize()));
    return regions;
}

void GetRegionRings(CWordArray& out, CWordArray& ringIndices, CDWordArray& starts, int nRegion)
{
    out.RemoveAll();
    for (DWORD k = starts[nRegion]; k < starts[nRegion + 1]; ++k)
        out.Add(ringIndices[k]);
}
