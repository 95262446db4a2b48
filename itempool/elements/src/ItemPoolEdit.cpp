#include <itempool/ItemPool.h>

#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>
#include <itempool/UndoRedo.h>

#include <cmath>

namespace itempooledit {

double MapAxis(double v, double from0, double from1, double to0, double to1)
{
    const double scale = std::fabs(from1 - from0) > 1e-9 ? (to1 - to0) / (from1 - from0) : 1.0;
    return to0 + (v - from0) * scale;
}

// The rectangle as the mapping that takes from onto to places it.
CDRect MapAlong(const CDRect& rect, const CDRect& from, const CDRect& to)
{
    return CDRect(MapAxis(rect.left, from.left, from.right, to.left, to.right),
                  MapAxis(rect.top, from.top, from.bottom, to.top, to.bottom),
                  MapAxis(rect.right, from.left, from.right, to.left, to.right),
                  MapAxis(rect.bottom, from.top, from.bottom, to.top, to.bottom));
}

} // namespace itempooledit

// Calls visit(kind set, index in set, id) for the element, or for every
// member of the group it belongs to.
template <class VISIT>
void CItemPool::ForGroupOf(int nID, VISIT visit)
{
    CWordArray ids;
    GroupMembersOrSelf(nID, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const tagCombineEle& record = m_EleCollect[ids[i]];
        visit(GetBaseSet(record.nSetIndex), record.nIndexInSet, static_cast<int>(ids[i]));
    }
}

// A block a text flows on into moves, stretches and turns with the element
// that owns its chain: on its own it would open where the chain's first block
// puts it.
void CItemPool::MoveEle(int nID, CDPoint offset)
{
    ForGroupOf(ChainOwner(nID), [&](CBaseSet* pSet, int nIndex, int nMember) {
        pSet->MoveEle(nIndex, offset);
        m_GraveManager.MoveEle(nMember, offset);
    });
}

int CItemPool::MoveAllSlct(CDPoint offset)
{
    CWordArray owners;
    SelectedChainOwners(owners);
    for (INT_PTR i = 0; i < owners.GetSize(); ++i) {
        if (m_pUndoRedo != nullptr)
            m_pUndoRedo->AddMoveUndo(owners[i], offset.x, offset.y);
        MoveEle(owners[i], offset);
    }
    return static_cast<int>(m_SlctArray.GetSize());
}

void CItemPool::StretchEle(int nID, CDPoint fixed, double sx, double sy)
{
    nID = ChainOwner(nID);
    m_GraveManager.RemoveGraveData(nID);
    ForGroupOf(nID, [&](CBaseSet* pSet, int nIndex, int) { pSet->StretchEle(nIndex, fixed, sx, sy); });
}

// The mapping of a continuation's box is carried to its owner's box: a table
// takes the target rectangle for its own place.
void CItemPool::StretchEle(int nID, CDRect& from, CDRect& to, int nOption)
{
    const int owner = ChainOwner(nID);
    if (owner != nID) {
        CDRect ownerFrom = GetEleRectOut(owner);
        CDRect ownerTo = itempooledit::MapAlong(ownerFrom, from, to);
        StretchEle(owner, ownerFrom, ownerTo, nOption);
        return;
    }
    m_GraveManager.RemoveGraveData(nID);
    CWordArray members;
    if (GroupMembersOrSelf(nID, members) < 2) {
        ForGroupOf(nID, [&](CBaseSet* pSet, int nIndex, int) { pSet->StretchEle(nIndex, from, to, nOption); });
        return;
    }
    // The rectangles are the group's: each member is handed its own box and
    // that box as they map it, since a kind takes the rectangles for its
    // own (a table's corner, a picture's frame and a graph's box become the
    // target).
    ForGroupOf(nID, [&](CBaseSet* pSet, int nIndex, int) {
        CDRect own = pSet->GetEleRectOut(nIndex);
        CDRect mapped = itempooledit::MapAlong(own, from, to);
        pSet->StretchEle(nIndex, own, mapped, nOption);
    });
}

// The kind copies the element's data and registers the copy; its engraving
// records follow with their tools entered in the destination's tool table.
int CItemPool::CopyEleToDest(CItemPool* pDest, int nID, int nPage, int nPlace)
{
    const tagCombineEle& record = m_EleCollect[nID];
    const int copyID = GetBaseSet(record.nSetIndex)->CopyEleToDest(pDest, record.nIndexInSet, nPage, nPlace);
    if (copyID < 0)
        return copyID;
    CObArray records;
    m_GraveManager.GetGraveData(nID, records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        tagGRAVEDATA* pSource = static_cast<tagGRAVEDATA*>(records[i]);
        tagGRAVEKNIFEPARA knife;
        m_GraveManager.GetKnifePara(knife, pSource->nKnife);
        tagGRAVEDATA* pCopy = new tagGRAVEDATA;
        CopyGraveData(pCopy, pSource);
        pCopy->nKnife = pDest->m_GraveManager.AddKnife(knife);
        pDest->m_GraveManager.AddAnGraveData(copyID, pCopy);
    }
    return copyID;
}

void CItemPool::GetRealPureGraphRing(CRingArray& rings, int nID)
{
    if (nID < 0)
        return;
    const tagCombineEle& record = m_EleCollect[nID];
    GetBaseSet(record.nSetIndex)->GetRealPureGraphRing(rings, record.nIndexInSet);
}

// Records the element as removed (with its copy kept) and removes it alone:
// the commands that walk the selection member by member decide for every
// member of a group on its own.
void CItemPool::RecordRemoval(int nID)
{
    if (m_pUndoRedo != nullptr)
        m_pUndoRedo->AddUndo(UNDO_REMOVED, 0, nID, m_EleCollect[nID].nPage);
    RemoveSingleEle(nID);
}

// A graph made by an editing command: a plain ring set with line width 0,
// registered on the page and recorded as added (dropped again when the
// element table is full).
void CItemPool::AddResultGraph(CRingArray& rings, int nPage, int nColorIndex)
{
    tagELEATTRIBUTE attr = {};
    attr.nColorIndex = nColorIndex;
    CDRect rect = rings.GetOutRect();
    CGraphSet* pGraphs = GetGraphSet();
    pGraphs->RegisterAdded(pGraphs->AddRingArray(nPage, rings, rect, &attr, GRAPHFLAG_PLAIN), nPage);
}
