#include <itempool/ItemPool.h>

// A group never nests: grouping groups merges their members into one flat
// group headed by the first selected element.
// A block a text flows on into stays out of groups: the file keeps no place
// for it, and its chain's owner lies on another page.
void CItemPool::CombineSelEle()
{
    CWordArray entries;
    for (INT_PTR i = 0; i < m_SlctArray.GetSize(); ++i)
        if (ChainOwner(m_SlctArray[i]) == m_SlctArray[i])
            entries.Add(m_SlctArray[i]);
    if (entries.GetSize() < 2)
        return;
    const int head = entries[0];
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const int entry = entries[i];
        const int oldHead = m_EleCollect[entry].nGroupHead;
        if (oldHead >= 0) {
            CWordArray members;
            GetSonEleArray(oldHead, members);
            // The whole old key goes, so that the relation keeps no list under
            // a head that no longer heads anything.
            m_GroupRelation.RemoveAnKey(oldHead);
            ChangeNewParentID(members, head);
        }
        m_EleCollect[entry].nGroupHead = head;
        m_GroupRelation.AddAnKey(head, entry);
    }
    m_SlctArray.RemoveAll();
    m_SlctArray.Add(static_cast<WORD>(head));
}

void CItemPool::SplitEle(int nHead)
{
    CWordArray members;
    if (GetSonEleArray(nHead, members) == 0)
        return;
    for (INT_PTR i = 0; i < members.GetSize(); ++i)
        m_EleCollect[members[i]].nGroupHead = -1;
    m_GroupRelation.RemoveAnKey(nHead);
}

int CItemPool::CanBeSplit(int nID)
{
    return m_EleCollect[nID].nGroupHead >= 0 ? 1 : 0;
}

int CItemPool::IDsToCopyGroup(int nID)
{
    const int head = CanBeSplit(nID) ? m_EleCollect[nID].nGroupHead : nID;
    CWordArray members;
    GetSonEleArray(head, members);
    int count = IDsToCopy(head);
    for (INT_PTR i = 0; i < members.GetSize(); ++i)
        if (members[i] != head)
            count += IDsToCopy(members[i]);
    return count;
}

int CItemPool::GetSonEleArray(int nHead, CWordArray& ids)
{
    ids.RemoveAll();
    for (int pos = m_GroupRelation.GetFirstKeyPos(nHead); pos != 0; pos = m_GroupRelation.GetNextKeyPos(pos))
        ids.Add(static_cast<WORD>(m_GroupRelation.GetNextKey(pos)));
    return static_cast<int>(ids.GetSize());
}

void CItemPool::ChangeNewParentID(CWordArray& ids, int nHead)
{
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        m_EleCollect[ids[i]].nGroupHead = nHead;
        m_GroupRelation.AddAnKey(nHead, ids[i]);
    }
}

// Takes one element out of its group before its record is freed. A head that
// leaves hands its group to the first member left; a group left with a
// single element is no group any more.
void CItemPool::DetachFromGroup(int nID)
{
    const int head = m_EleCollect[nID].nGroupHead;
    if (head < 0)
        return;
    m_EleCollect[nID].nGroupHead = -1;
    CWordArray members;
    GetSonEleArray(head, members);
    m_GroupRelation.RemoveAnKey(head);
    for (INT_PTR i = members.GetSize() - 1; i >= 0; --i) {
        if (members[i] == nID)
            members.RemoveAt(i);
    }
    if (members.GetSize() == 1) {
        m_EleCollect[members[0]].nGroupHead = -1;
        return;
    }
    if (members.GetSize() == 0)
        return;
    const int newHead = head == nID ? members[0] : head;
    ChangeNewParentID(members, newHead);
    for (INT_PTR i = 0; i < m_SlctArray.GetSize(); ++i) {
        if (m_SlctArray[i] == nID)
            m_SlctArray[i] = static_cast<WORD>(newHead);
    }
}

int CItemPool::HeadOf(int nID)
{
    const int head = m_EleCollect[nID].nGroupHead;
    return head >= 0 ? head : nID;
}

int CItemPool::GroupMembersOrSelf(int nID, CWordArray& ids)
{
    const int head = m_EleCollect[nID].nGroupHead;
    if (head < 0 || GetSonEleArray(head, ids) == 0) {
        ids.RemoveAll();
        ids.Add(static_cast<WORD>(nID));
    }
    return static_cast<int>(ids.GetSize());
}
