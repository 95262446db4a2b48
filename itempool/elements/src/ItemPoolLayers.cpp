/*
 * Works out the drawing order of a page and moves elements between its layers. Layer numbers live
 * in the element records, and the page relation tells which elements share a page. Each move
 * changes one element's layer and then has DelNullLayer close the gap this may leave, so the order
 * has to be: remember the old layer, assign the new one, close the gap.
 */
#include <itempool/ItemPool.h>

#include <algorithm>
#include <utility>
#include <vector>

// Drawing order: layer 0 first, and within a layer the order of registration. A page
// drawn on one layer, or whose layers already rise in that order, needs no sorting.
int CItemPool::PageDrawOrder(int nPage, CWordArray& ids)
{
    // The page's ids are appended to what ids already holds. The result is the first page-wide
    // text in order of registration, or -1 without one.
    CDWordArray registered;
    PageIDs(nPage, registered);
    const INT_PTR nCount = registered.GetSize();
    std::vector<std::pair<int, int>> byLayer(static_cast<size_t>(nCount));
    int wholeText = -1;
    bool ordered = true;
    for (INT_PTR i = 0; i < nCount; ++i) {
        const int id = static_cast<int>(registered[i]);
        const tagCombineEle& record = m_EleCollect[id];
        if (wholeText < 0 && (record.nFlags & ELEFLAG_WHOLETEXT))
            wholeText = id;
        byLayer[static_cast<size_t>(i)] = std::make_pair(record.nLayer, id);
        ordered = ordered && (i == 0 || byLayer[static_cast<size_t>(i - 1)].first <= record.nLayer);
    }
    // The sort must be stable to keep the registration order within a layer: ids 5, 6, 7 on layers
    // 1, 0, 1 come out as 6, 5, 7.
    if (!ordered)
        std::stable_sort(byLayer.begin(), byLayer.end(),
                         [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    const INT_PTR nBefore = ids.GetSize();
    ids.SetSize(nBefore + nCount);
    for (INT_PTR i = 0; i < nCount; ++i)
        ids[nBefore + i] = static_cast<WORD>(byLayer[static_cast<size_t>(i)].second);
    return wholeText;
}

int CItemPool::GetAllEleID(CWordArray& ids, int nPage)
{
    // The count returned includes ids the caller had in the array before.
    PageDrawOrder(nPage, ids);
    return static_cast<int>(ids.GetSize());
}

int CItemPool::GetMaxLayer(int nPage)
{
    int highest = 0;
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        const int layer = m_EleCollect[m_PageRelation.GetNextKey(pos)].nLayer;
        if (layer > highest)
            highest = layer;
    }
    return highest;
}

// A block a text flows on into stays on layer 0, where the layout puts it
// when the document is read: the file keeps no layer for it.
int CItemPool::MoveEleBottomLayer(int nID)
{
    if (IsMadeAgainByLayout(nID))
        return 1;
    tagCombineEle& record = m_EleCollect[nID];
    // On layer 0 already, the element may still share it with others; MoveElePrevLayer then lifts
    // those above it.
    if (record.nLayer == 0)
        return MoveElePrevLayer(nID);
    const int old = record.nLayer;
    record.nLayer = 0;
    DelNullLayer(record.nPage, old);
    return 1;
}

int CItemPool::MoveEleTopLayer(int nID)
{
    if (IsMadeAgainByLayout(nID))
        return 1;
    tagCombineEle& record = m_EleCollect[nID];
    const int highest = GetMaxLayer(record.nPage);
    // With everything on layer 0 there is no higher layer to join, so the element opens layer 1.
    if (highest == 0)
        return MoveEleNextLayer(nID);
    const int old = record.nLayer;
    record.nLayer = highest;
    DelNullLayer(record.nPage, old);
    return 1;
}

int CItemPool::MoveElePrevLayer(int nID)
{
    if (IsMadeAgainByLayout(nID))
        return 1;
    tagCombineEle& record = m_EleCollect[nID];
    // Makes room below by raising the page first. An element sharing layer 0 goes to 1 with the
    // others and back to 0 alone; one that was alone there leaves layer 1 empty, and closing it
    // restores the old numbers.
    if (record.nLayer == 0)
        AddAllEleLayer(record.nPage);
    // Read after the raise, since the layer to check for a gap is the one the element leaves now.
    const int old = record.nLayer;
    if (record.nLayer > 0)
        --record.nLayer;
    DelNullLayer(record.nPage, old);
    return 1;
}

int CItemPool::MoveEleNextLayer(int nID)
{
    if (IsMadeAgainByLayout(nID))
        return 1;
    tagCombineEle& record = m_EleCollect[nID];
    const int old = record.nLayer;
    // An element alone on the top layer 2 goes to 3, layer 2 is found empty, and it drops back to
    // 2.
    ++record.nLayer;
    DelNullLayer(record.nPage, old);
    return 1;
}

int CItemPool::AddAllEleLayer(int nPage)
{
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        const int id = m_PageRelation.GetNextKey(pos);
        if (!IsMadeAgainByLayout(id))
            ++m_EleCollect[id].nLayer;
    }
    return 1;
}

// Call it after the element has left nLayer: while any element of the page is still there, nothing
// changes and 0 is returned. Otherwise each higher layer moves down by one.
int CItemPool::DelNullLayer(int nPage, int nLayer)
{
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        if (m_EleCollect[m_PageRelation.GetNextKey(pos)].nLayer == nLayer)
            return 0;
    }
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        tagCombineEle& record = m_EleCollect[m_PageRelation.GetNextKey(pos)];
        if (record.nLayer > nLayer)
            --record.nLayer;
    }
    return 1;
}
