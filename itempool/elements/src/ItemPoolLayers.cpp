#include <itempool/ItemPool.h>

#include <algorithm>
#include <utility>
#include <vector>

// Drawing order: layer 0 first, and within a layer the order of registration.
int CItemPool::GetAllEleID(CWordArray& ids, int nPage)
{
    std::vector<std::pair<int, int>> byLayer;
    byLayer.reserve(static_cast<size_t>(m_PageRelation.GetRelativeKeyNumbers(nPage)));
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        const int id = m_PageRelation.GetNextKey(pos);
        byLayer.emplace_back(m_EleCollect[id].nLayer, id);
    }
    std::stable_sort(byLayer.begin(), byLayer.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    for (const auto& entry : byLayer)
        ids.Add(static_cast<WORD>(entry.second));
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

int CItemPool::MoveEleBottomLayer(int nID)
{
    tagCombineEle& record = m_EleCollect[nID];
    if (record.nLayer == 0)
        return MoveElePrevLayer(nID);
    const int old = record.nLayer;
    record.nLayer = 0;
    DelNullLayer(record.nPage, old);
    return 1;
}

int CItemPool::MoveEleTopLayer(int nID)
{
    tagCombineEle& record = m_EleCollect[nID];
    const int highest = GetMaxLayer(record.nPage);
    if (highest == 0)
        return MoveEleNextLayer(nID);
    const int old = record.nLayer;
    record.nLayer = highest;
    DelNullLayer(record.nPage, old);
    return 1;
}

int CItemPool::MoveElePrevLayer(int nID)
{
    tagCombineEle& record = m_EleCollect[nID];
    if (record.nLayer == 0)
        AddAllEleLayer(record.nPage);
    const int old = record.nLayer;
    if (record.nLayer > 0)
        --record.nLayer;
    DelNullLayer(record.nPage, old);
    return 1;
}

int CItemPool::MoveEleNextLayer(int nID)
{
    tagCombineEle& record = m_EleCollect[nID];
    const int old = record.nLayer;
    ++record.nLayer;
    DelNullLayer(record.nPage, old);
    return 1;
}

int CItemPool::AddAllEleLayer(int nPage)
{
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos))
        ++m_EleCollect[m_PageRelation.GetNextKey(pos)].nLayer;
    return 1;
}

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
