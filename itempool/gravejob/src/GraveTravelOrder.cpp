// Travel order of engraving records and of the paths inside one record:
// always on to the item that starts nearest to where the last one ended.
#include <itempool/GraveManager.h>

#include <vector>

namespace gravetravelorder {

// One stop of the tool, which goes in at start and leaves at end. nIndex is what the caller gets
// back: a record's place in m_Records, or a path's place in PathCounts.
struct tagTRAVELITEM {
    CDPoint start;
    CDPoint end;
    int nIndex;
};

// Greedy order from the origin. With A running from (5,0) to (9,0) and B from (1,0) to (4,0), B
// goes first, as 1 is less than 25, and A follows from (4,0). Items are not turned round, and the
// time grows with the square of their number.
std::vector<int> NearestNextOrder(const std::vector<tagTRAVELITEM>& items)
{
    std::vector<int> order;
    order.reserve(items.size());
    std::vector<bool> visited(items.size(), false);
    CDPoint at(0, 0);
    for (size_t n = 0; n < items.size(); ++n) {
        int nBest = -1;
        double dBest = 0.0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (visited[i])
                continue;
            const double dx = items[i].start.x - at.x;
            const double dy = items[i].start.y - at.y;
            const double d = dx * dx + dy * dy;
            // Squared lengths rank as lengths do, so no root is taken. The strict comparison
            // leaves a tie with the earlier item.
            if (nBest < 0 || d < dBest) {
                nBest = static_cast<int>(i);
                dBest = d;
            }
        }
        visited[nBest] = true;
        order.push_back(items[nBest].nIndex);
        at = items[nBest].end;
    }
    return order;
}

CDPoint PlaneOf(const C3DDPoint& p) { return CDPoint(p.x, p.y); }

} // namespace gravetravelorder

// Rewrites the list in place. Indexes past the record list, and records with neither paths nor
// rings, drop out of it. A record of rings counts as ending where it starts.
void CGraveManager::SortGravePath(CWordArray& recordIndexes)
{
    using namespace gravetravelorder;
    std::vector<tagTRAVELITEM> items;
    for (INT_PTR k = 0; k < recordIndexes.GetSize(); ++k) {
        const int nAt = recordIndexes[k];
        if (nAt >= m_Records.GetSize())
            continue;
        const tagGRAVEDATA* pData = static_cast<const tagGRAVEDATA*>(m_Records[nAt]);
        const INT_PTR nPoints = pData->PathPoints.GetSize();
        if (pData->PathCounts.GetSize() > 0 && nPoints > 0)
            items.push_back({PlaneOf(pData->PathPoints[0]), PlaneOf(pData->PathPoints[nPoints - 1]), nAt});
        else if (pData->Rings.GetRingNumbers() > 0 && pData->Rings.GetRingFigureNumber(0) > 0)
            items.push_back({pData->Rings.GetFigure(0, 0).p0, pData->Rings.GetFigure(0, 0).p0, nAt});
    }
    recordIndexes.RemoveAll();
    for (int nAt : NearestNextOrder(items))
        recordIndexes.Add(static_cast<WORD>(nAt));
}

void CGraveManager::SortGravePath(tagGRAVEDATA* pData)
{
    using namespace gravetravelorder;
    const INT_PTR nPaths = pData->PathCounts.GetSize();
    std::vector<tagTRAVELITEM> items;
    std::vector<INT_PTR> firsts;
    INT_PTR at = 0;
    // The step adds path k's count before k moves on, so at stays the first point of path k.
    for (INT_PTR k = 0; k < nPaths; at += pData->PathCounts[k], ++k) {
        const INT_PTR n = pData->PathCounts[k];
        // A record whose counts run past its points is left as it is.
        if (n == 0 || at + n > pData->PathPoints.GetSize())
            return;
        items.push_back({PlaneOf(pData->PathPoints[at]), PlaneOf(pData->PathPoints[at + n - 1]), static_cast<int>(k)});
        firsts.push_back(at);
    }
    if (items.empty())
        return;
    const bool bRegions = pData->RegionNumbers.GetSize() >= nPaths;
    CGravePointArray points;
    points.SetSize(0, pData->PathPoints.GetSize());
    CWordArray counts;
    CWordArray regions;
    for (int k : NearestNextOrder(items)) {
        for (INT_PTR i = 0; i < pData->PathCounts[k]; ++i)
            points.Add(pData->PathPoints[firsts[k] + i]);
        counts.Add(pData->PathCounts[k]);
        if (bRegions)
            regions.Add(pData->RegionNumbers[k]);
    }
    pData->PathPoints.RemoveAll();
    pData->PathPoints.Append(points);
    pData->PathCounts.RemoveAll();
    pData->PathCounts.Append(counts);
    if (bRegions) {
        // Region numbers cover the paths first and the rings after them, so the entries from
        // nPaths on stay as they are.
        for (INT_PTR k = 0; k < nPaths; ++k)
            pData->RegionNumbers[k] = regions[k];
    }
}
