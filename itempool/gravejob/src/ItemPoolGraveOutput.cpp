// The element set's engraving output: which elements of a page are machined,
// in which order, and the hand-over to the engraving manager's writers.
#include <itempool/GraveManager.h>
#include <itempool/ItemPool.h>
#include <itempool/SortRegion.h>

#include <geomstore/RingNesting.h>

#include <vector>

namespace itempoolgraveoutput {

// Depths this close to the depth of a group's first element count as the same depth.
const double GRAVE_SAME_DEPTH = 1e-5;

// Appends the group's elements (positions from..to of ids) inner before
// outer: the top ones in reading order, then before each element the ones
// directly inside it, again in reading order.
void AppendNested(CWordArray& result, const CWordArray& ids, const std::vector<CDRect>& rects, int from, int to)
{
    // Positions inside the group run from 0 to n - 1 and are used for boxes, parents and placed.
    // Adding from turns them back into positions in ids and rects.
    const int n = to - from;
    CRingArray boxes;
    for (int i = from; i < to; ++i) {
        CDRect r = rects[i];
        boxes.Add(r, nullptr);
    }
    CWordArray depths;
    // A parent of -1 marks an element that lies in no other element of the group.
    std::vector<int> parents(n + 1, -1);
    GetPropInOut(boxes, depths, parents.data());
    std::vector<bool> placed(n, false);
    std::vector<int> order;  // group positions in result order
    // Collects the elements not yet placed whose parent is nParent. They are marked as placed
    // here, so none can enter the order twice. boxesOf runs parallel to list, as SortRegion needs
    // a rectangle for each entry.
    auto placeChildren = [&](int nParent, std::vector<int>& out) {
        CWordArray list;
        std::vector<CDRect> boxesOf;
        for (int i = 0; i < n; ++i) {
            if (!placed[i] && parents[i] == nParent) {
                placed[i] = true;
                list.Add(static_cast<WORD>(i));
                boxesOf.push_back(rects[from + i]);
            }
        }
        if (!boxesOf.empty())
            SortRegion(list, boxesOf.data());
        out.clear();
        for (INT_PTR k = 0; k < list.GetSize(); ++k)
            out.push_back(list[k]);
    };
    std::vector<int> inserted;
    placeChildren(-1, order);
    // Children are inserted at pos, in front of their parent, and pos stays put so that the first
    // child is looked at next. With C inside B inside A, the order grows from A to B, A and then
    // to C, B, A. The step forward comes when nothing is left to insert, and since each insertion
    // uses up unplaced elements, the loop ends.
    for (size_t pos = 0; pos < order.size();) {
        placeChildren(order[pos], inserted);
        if (inserted.empty()) {
            ++pos;
            continue;
        }
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(pos), inserted.begin(), inserted.end());
    }
    for (int i : order)
        result.Add(ids[from + i]);
}

} // namespace itempoolgraveoutput

// Appends the page's elements whose outer rectangle meets rect, in the order GetAllEleID gives
// them. With bSelectedOnly set, unselected ones are passed over.
void CItemPool::ChooseGraveElements(CWordArray& chosen, int nPage, CDRect& rect, int bSelectedOnly)
{
    CWordArray ids;
    GetAllEleID(ids, nPage);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CDRect meet;
        if (!meet.IntersectRect(GetEleRectOut(ids[i]), rect))
            continue;
        if (bSelectedOnly && SelectedAt(ids[i]) < 0)
            continue;
        chosen.Add(ids[i]);
    }
}

// Mode 0 keeps the given order. Other modes nest the elements group by group, and mode 2 first
// sorts by depth, which also reorders the caller's eleIDs.
void CItemPool::SortEleRect(CWordArray& result, CWordArray& eleIDs, int nSortMode)
{
    using namespace itempoolgraveoutput;
    const int n = static_cast<int>(eleIDs.GetSize());
    if (nSortMode == 0) {
        result.Append(eleIDs);
        return;
    }
    std::vector<CDRect> rects(n);
    std::vector<double> depths(n);
    for (int i = 0; i < n; ++i) {
        rects[i] = GetEleRectOut(eleIDs[i]);
        rects[i].NormalizeRect();
        depths[i] = m_GraveManager.GetEleMaxHeight(eleIDs[i]);
    }
    if (nSortMode == 2) {
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                // Shallower elements move to the front. Depth, rectangle and id are swapped
                // together, because the three lists are matched by position from here on.
                if (depths[i] > depths[j]) {
                    std::swap(depths[i], depths[j]);
                    std::swap(rects[i], rects[j]);
                    const WORD w = eleIDs[i];
                    eleIDs[i] = eleIDs[j];
                    eleIDs[j] = w;
                }
            }
        }
    }
    // Cuts the list into runs measured from the run's first depth, not from the neighbour's.
    // Sorted depths 1.0, 1.000005 and 2.0 give the groups {1.0, 1.000005} and {2.0}. Nesting is
    // worked out within a group, so depth comes before inner and outer.
    for (int g = 0; g < n;) {
        int e = g;
        while (e < n && depths[e] - depths[g] <= GRAVE_SAME_DEPTH)
            ++e;
        AppendNested(result, eleIDs, rects, g, e);
        g = e;
    }
}

int CItemPool::WriteGraveFile(CFile& file, CMatric* pMatrix, CDRect& rect, tagCUTTERPARA& device, int nPage,
                              int nUnused, int bLaser, int bSelectedOnly, int nSortMode)
{
    CWordArray chosen;
    ChooseGraveElements(chosen, nPage, rect, bSelectedOnly);
    // Nothing to machine returns 1 at once, before the file is touched.
    if (chosen.GetSize() == 0)
        return 1;
    // The laser writer gets the elements in page order, so nSortMode has no effect on it.
    if (bLaser)
        return m_GraveManager.WriteGraveBeamfeedFile(file, pMatrix, device, chosen, nUnused);
    CWordArray sorted;
    SortEleRect(sorted, chosen, nSortMode);
    return m_GraveManager.WriteGraveToMachineFile(file, pMatrix, device, sorted, nUnused);
}

int CItemPool::WriteGraveTXTFile(CFile& file, CDRect& rect, tagGRAVEFILEPARA& para, CMatric& matrix, int nKnife,
                                 int bSelectedOnly, int nPage)
{
    CWordArray chosen;
    ChooseGraveElements(chosen, nPage, rect, bSelectedOnly);
    if (chosen.GetSize() == 0)
        return 1;
    CWordArray sorted;
    SortEleRect(sorted, chosen, para.nOrder);
    return m_GraveManager.WriteGraveTXTFile(file, sorted, para, matrix, nKnife);
}

int CItemPool::HasGraveTXTCuts(CDRect& rect, int nKnife, int bSelectedOnly, int nPage)
{
    CWordArray chosen;
    ChooseGraveElements(chosen, nPage, rect, bSelectedOnly);
    return m_GraveManager.HasTXTCuts(chosen, nKnife);
}

// Looks at the whole rectangle on the page whether elements are selected or not, and returns 0
// when no element meets it.
int CItemPool::GetKnifeNumbers(CWordArray& knifeIndexes, CDRect& rect, int nPage)
{
    CWordArray chosen;
    ChooseGraveElements(chosen, nPage, rect, 0);
    if (chosen.GetSize() == 0)
        return 0;
    return m_GraveManager.GetKnifeNumbers(knifeIndexes, chosen);
}
