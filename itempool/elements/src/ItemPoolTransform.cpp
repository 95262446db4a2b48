#include <itempool/ItemPool.h>

#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>
#include <itempool/Table.h>
#include <itempool/TableSet.h>
#include <itempool/UndoRedo.h>

#include <geomstore/RingArray.h>

namespace itempooltransform {

// The copies made by a transform with copying, by source id.
struct tagTRANSCOPY {
    int nSource;
    int nCopy;
};
using CopyList = CArray<tagTRANSCOPY, const tagTRANSCOPY&>;

// Copies the element on the page and records the copy as added; -1 when the
// element table is full.
int TransformCopyOf(CItemPool& pool, int nID, int nPage)
{
    const int copy = pool.CopyEleToDest(&pool, nID, nPage, 1);
    if (copy >= 0 && pool.GetUndoRedo() != nullptr)
        pool.GetUndoRedo()->AddUndo(UNDO_ADDED, 0, copy, nPage);
    return copy;
}

// The ids the copies of the listed elements take.
int IDsToCopy(CItemPool& pool, const CWordArray& ids)
{
    int count = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        count += pool.IDsToCopy(ids[i]);
    return count;
}

// false when the id was listed already.
bool AddOnce(CWordArray& ids, int nID)
{
    for (INT_PTR k = 0; k < ids.GetSize(); ++k)
        if (ids[k] == nID)
            return false;
    ids.Add(static_cast<WORD>(nID));
    return true;
}

// The selected elements on the page, group members one by one, each block a
// text flows on into as the element that owns its chain, once.
void OwnersOnPage(CItemPool& pool, int nPage, CWordArray& owners)
{
    CWordArray ids;
    pool.GetRealSelEleArray(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (pool.GetEleRecord(ids[i]).nPage == nPage)
            AddOnce(owners, pool.ChainOwner(ids[i]));
}

int TransformCopyFor(const CopyList& copies, int nSource)
{
    for (INT_PTR i = 0; i < copies.GetSize(); ++i)
        if (copies[i].nSource == nSource)
            return copies[i].nCopy;
    return -1;
}

} // namespace itempooltransform

void CItemPool::Trans2DimSelected(CMatric* pMatrix, int nCopy, int nPage)
{
    CWordArray ids;
    itempooltransform::OwnersOnPage(*this, nPage, ids);
    if (nCopy && !ReserveEleIDs(itempooltransform::IDsToCopy(*this, ids)))
        return;
    itempooltransform::CopyList copies;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        int id = ids[i];
        const int nOwnPage = m_EleCollect[id].nPage;
        if (nCopy) {
            const int copy = itempooltransform::TransformCopyOf(*this, id, nOwnPage);
            if (copy < 0)
                continue;
            copies.Add(itempooltransform::tagTRANSCOPY{id, copy});
            id = copy;
        }
        // Recorded first: the record keeps what the element was before.
        if (m_pUndoRedo != nullptr)
            m_pUndoRedo->AddTrans2dUndo(id, *pMatrix, nOwnPage);
        const tagCombineEle record = m_EleCollect[id];
        SetEleIndexInSet(id, GetBaseSet(record.nSetIndex)->Trans2DimSelected(record.nIndexInSet, pMatrix));
    }
    if (copies.GetSize() == 0)
        return;
    // The copies are selected in place of their sources; the copies of a
    // group's members belong to no group and are selected one by one.
    CWordArray selection;
    for (INT_PTR i = 0; i < m_SlctArray.GetSize(); ++i) {
        CWordArray members;
        GroupMembersOrSelf(m_SlctArray[i], members);
        int copied = 0;
        for (INT_PTR m = 0; m < members.GetSize(); ++m) {
            const int copy = itempooltransform::TransformCopyFor(copies, members[m]);
            if (copy >= 0) {
                selection.Add(static_cast<WORD>(copy));
                ++copied;
            }
        }
        if (copied == 0)
            selection.Add(m_SlctArray[i]);
    }
    m_SlctArray.Copy(selection);
}

void CItemPool::Trans2DimEle(CMatric* pMatrix, int nID)
{
    nID = ChainOwner(nID);
    m_GraveManager.RemoveGraveData(nID);
    const tagCombineEle record = m_EleCollect[nID];
    if (m_pUndoRedo != nullptr)
        m_pUndoRedo->AddTrans2dUndo(nID, *pMatrix, record.nPage);
    SetEleIndexInSet(nID, GetBaseSet(record.nSetIndex)->Trans2DimSelected(record.nIndexInSet, pMatrix));
}

int CItemPool::GetTransMatric(CMatric& matrix, int nID)
{
    if (m_SlctArray.GetSize() == 0)
        return 0;
    const tagCombineEle& record = m_EleCollect[nID];
    return GetBaseSet(record.nSetIndex)->GetTransMatric(matrix, record.nIndexInSet);
}

void CItemPool::ChangeSelColorIndex(int nColorIndex)
{
    CWordArray ids;
    GetRealSelEleArray(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const tagCombineEle& record = m_EleCollect[ids[i]];
        GetBaseSet(record.nSetIndex)->ChangeSelColorIndex(record.nIndexInSet, nColorIndex);
    }
}

// The table whose cell holds the element, -1 when none does.
int CItemPool::TableHolding(int nID)
{
    CTableSet* pTables = GetTableSet();
    for (int t = 0; t < pTables->m_TableCollect.GetSizes(); ++t) {
        if (!pTables->IsValidIndex(t))
            continue;
        CWordArray cells;
        pTables->GetTable(t)->GetAllSonEle(cells);
        for (INT_PTR c = 0; c < cells.GetSize(); ++c)
            if (cells[c] == nID)
                return GetEleIDbyTypeID(GetTableSetIndex(), t);
    }
    return -1;
}

// A block a text flows on into stands for its whole chain, which goes with
// the element that holds the chain's first block: the text, or the table
// whose cell it fills. Removed alone it would take the chain from under that
// element, and its undo would bring the text back loose.
int CItemPool::ChainOwner(int nID)
{
    if (GetRelTextSet(nID) == nullptr)
        return nID;
    const int block = m_EleCollect[nID].nIndexInSet;
    const int head = GetTextSet()->GetChainHead(block);
    if (head == block)
        return nID;
    const int headID = GetTextRelEleID(head);
    if (headID < 0)
        return nID;
    const int table = TableHolding(headID);
    return table >= 0 ? table : headID;
}

// An owner in a group stands for its group, which moves, stretches and goes
// whole: two blocks whose owners share a group give it once.
void CItemPool::SelectedChainOwners(CWordArray& owners, CWordArray* pFirsts)
{
    for (INT_PTR i = 0; i < m_SlctArray.GetSize(); ++i)
        if (itempooltransform::AddOnce(owners, HeadOf(ChainOwner(m_SlctArray[i]))) && pFirsts != nullptr)
            pFirsts->Add(static_cast<WORD>(i));
}

// Removing a group's head takes the group with it, each member recorded.
void CItemPool::RemoveAllSlct()
{
    CWordArray selection;
    SelectedChainOwners(selection);
    for (INT_PTR i = 0; i < selection.GetSize(); ++i) {
        if (m_pUndoRedo != nullptr)
            m_pUndoRedo->AddUndo(UNDO_REMOVED, 0, selection[i], m_EleCollect[selection[i]].nPage);
        RemoveEle(selection[i]);
    }
    m_SlctArray.RemoveAll();
}

void CItemPool::GetRealGraphRing(CRingArray& rings, int nID)
{
    if (nID < 0)
        return;
    CGraphSet* pGraphs = GetRelGraphSet(nID);
    if (pGraphs == nullptr) {
        GetRealPureGraphRing(rings, nID);
        return;
    }
    pGraphs->GetGraphRing(rings, m_EleCollect[nID].nIndexInSet);
}

int CItemPool::GetRadiusCenter(int nID, CDPoint& centre)
{
    CGraphSet* pGraphs = GetRelGraphSet(nID);
    return pGraphs != nullptr ? pGraphs->GetRadiusCenter(m_EleCollect[nID].nIndexInSet, centre) : 0;
}

int CItemPool::ChangeElePartFill(CDPoint& point, int nColorIndex, int nPage)
{
    CDWordArray ids;
    PageIDs(nPage, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        CGraphSet* pGraphs = GetRelGraphSet(id);
        if (pGraphs == nullptr || !pGraphs->ChangeElePartFill(m_EleCollect[id].nIndexInSet, point, nColorIndex))
            continue;
        AppendNewSelEleID(id);
        return id;
    }
    return -1;
}
