/*
 * Keeps the elements of a document as small records, each naming a set and an index in it; the
 * content itself stays in the sets. An element id picks the record, the record picks the set, and
 * the set does the work, as in asking for a rectangle. Three structures must agree with the
 * records: the page relation, the group relation and the lookup from set and index back to id.
 * Adding therefore goes through NewRecord and removal through FreeRecord, and a set or index
 * changed in place moves its lookup entry too. Ids are reused after removal, so nothing may hold
 * on to a freed one.
 */
#include <itempool/ItemPool.h>

#include "ItemPoolRes.h"

#include <itempool/GraphSet.h>
#include <itempool/ImageSet.h>
#include <itempool/Table.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>

#include <classlib/MessageBox.h>

namespace itempool {

// Zeroing gives layer 0 and no flags. The group head has to be -1 instead, because 0 is a possible
// id and RemoveEle takes any head from 0 up as a group.
tagCombineEle NewRecordFor(int nSetIndex, int nIndexInSet, int nPage)
{
    tagCombineEle record = {};
    record.nSetIndex = nSetIndex;
    record.nIndexInSet = nIndexInSet;
    record.nGroupHead = -1;
    record.nPage = nPage;
    record.forbid.bNoForbid = 1;
    return record;
}

// The set goes in the upper 32 bits and the index in the lower: set 2, index 5 gives
// 0x0000000200000005. The index is made unsigned before it is widened, or a negative one would
// spread its sign over the set's half.
unsigned long long SetIndexKey(int nSetIndex, int nIndexInSet)
{
    return (static_cast<unsigned long long>(static_cast<unsigned>(nSetIndex)) << 32) |
           static_cast<unsigned>(nIndexInSet);
}

// Several ids may share one key, for instance the same content on two pages, so only the entry of
// nID is erased and not the whole key. The loop is left at once, as the erased iterator can't be
// stepped on.
void ForgetSetIndex(std::unordered_multimap<unsigned long long, int>& lookup, const tagCombineEle& record, int nID)
{
    auto range = lookup.equal_range(SetIndexKey(record.nSetIndex, record.nIndexInSet));
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == nID) {
            lookup.erase(it);
            return;
        }
    }
}

} // namespace itempool

CItemPool::CItemPool()
    : m_pUndoRedo(nullptr), m_nVersion(0), m_bMorePage(0), m_BorderPara(), m_nBorderID(-1), m_bReadingStream(0),
      m_bStreamOutOfIDs(0)
{
    m_SlctArray.SetSize(0, 8);
    m_PageRelation.Initialize(128);
    m_GroupRelation.Initialize(128);
    m_SetList.SetSize(0, 4);
    m_GraveManager.SetItemPool(this);
    LoadDefaultColor();
}

// The pool owns its sets: each one appended is deleted here or in ClearMyself.
CItemPool::~CItemPool()
{
    for (INT_PTR i = 0; i < m_SetList.GetSize(); ++i)
        delete static_cast<CBaseSet*>(m_SetList[i]);
}

// Takes ownership of the set. Its position in the list is the nSetIndex written into records, so a
// set must keep its place for as long as records name it.
CBaseSet* CItemPool::AppendSet(CBaseSet* pSet)
{
    m_SetList.Add(pSet);
    return pSet;
}

// Appends a new set even when a text set is already there, and FindSet would go on answering the
// older one; GetTextSet is the call that reuses it.
CTextSet* CItemPool::AddTextSet()
{
    return static_cast<CTextSet*>(AppendSet(new CTextSet(this)));
}

CGraphSet* CItemPool::AddGraphSet()
{
    return static_cast<CGraphSet*>(AppendSet(new CGraphSet(this)));
}

CTableSet* CItemPool::AddTableSet()
{
    return static_cast<CTableSet*>(AppendSet(new CTableSet(this)));
}

CImageSet* CItemPool::AddImageSet()
{
    return static_cast<CImageSet*>(AppendSet(new CImageSet(this)));
}

// The first set of the type, or -1. It creates nothing, unlike the getters below.
int CItemPool::FindSetIndex(int nType)
{
    for (INT_PTR i = 0; i < m_SetList.GetSize(); ++i) {
        if (static_cast<CBaseSet*>(m_SetList[i])->GetSetType() == nType)
            return static_cast<int>(i);
    }
    return -1;
}

CBaseSet* CItemPool::FindSet(int nType)
{
    const int index = FindSetIndex(nType);
    return index < 0 ? nullptr : static_cast<CBaseSet*>(m_SetList[index]);
}

// Makes the set on first use, so the answer is not null; the other three getters work alike.
CTextSet* CItemPool::GetTextSet()
{
    CBaseSet* pSet = FindSet(SETTYPE_TEXT);
    return pSet ? static_cast<CTextSet*>(pSet) : AddTextSet();
}

CGraphSet* CItemPool::GetGraphSet()
{
    CBaseSet* pSet = FindSet(SETTYPE_GRAPH);
    return pSet ? static_cast<CGraphSet*>(pSet) : AddGraphSet();
}

CTableSet* CItemPool::GetTableSet()
{
    CBaseSet* pSet = FindSet(SETTYPE_TABLE);
    return pSet ? static_cast<CTableSet*>(pSet) : AddTableSet();
}

CImageSet* CItemPool::GetImageSet()
{
    CBaseSet* pSet = FindSet(SETTYPE_IMAGE);
    return pSet ? static_cast<CImageSet*>(pSet) : AddImageSet();
}

// The set is fetched first only so that it exists; the search after it then can't answer -1.
int CItemPool::GetTextSetIndex()
{
    GetTextSet();
    return FindSetIndex(SETTYPE_TEXT);
}

int CItemPool::GetGraphSetIndex()
{
    GetGraphSet();
    return FindSetIndex(SETTYPE_GRAPH);
}

int CItemPool::GetTableSetIndex()
{
    GetTableSet();
    return FindSetIndex(SETTYPE_TABLE);
}

int CItemPool::GetImageSetIndex()
{
    GetImageSet();
    return FindSetIndex(SETTYPE_IMAGE);
}

// The index is used unchecked: a -1 from FindSetIndex must not come here.
CBaseSet* CItemPool::GetBaseSet(int nSetIndex)
{
    return static_cast<CBaseSet*>(m_SetList[nSetIndex]);
}

// Answers the position of the element's set in the set list, not a position among the elements.
int CItemPool::GetItemPoolIndex(int nID)
{
    return m_EleCollect[nID].nSetIndex;
}

// Answers the index of the content within its set, not a kind of element.
int CItemPool::GetEleTypeID(int nID)
{
    return m_EleCollect[nID].nIndexInSet;
}

CBaseSet* CItemPool::GetRelBaseSet(int nID)
{
    return GetBaseSet(GetItemPoolIndex(nID));
}

// Null when the element belongs to another kind of set, so callers can use it as a type test, as
// IDsToCopy does with tables.
CTextSet* CItemPool::GetRelTextSet(int nID)
{
    CBaseSet* pSet = GetRelBaseSet(nID);
    return pSet->GetSetType() == SETTYPE_TEXT ? static_cast<CTextSet*>(pSet) : nullptr;
}

CGraphSet* CItemPool::GetRelGraphSet(int nID)
{
    CBaseSet* pSet = GetRelBaseSet(nID);
    return pSet->GetSetType() == SETTYPE_GRAPH ? static_cast<CGraphSet*>(pSet) : nullptr;
}

CTableSet* CItemPool::GetRelTableSet(int nID)
{
    CBaseSet* pSet = GetRelBaseSet(nID);
    return pSet->GetSetType() == SETTYPE_TABLE ? static_cast<CTableSet*>(pSet) : nullptr;
}

CImageSet* CItemPool::GetRelImageSet(int nID)
{
    CBaseSet* pSet = GetRelBaseSet(nID);
    return pSet->GetSetType() == SETTYPE_IMAGE ? static_cast<CImageSet*>(pSet) : nullptr;
}

int CItemPool::PageIDs(int nPage, CDWordArray& ids) const
{
    ids.RemoveAll();
    return m_PageRelation.GetRelativeKeys(nPage, ids);
}

int CItemPool::HighestPage() const
{
    return m_PageRelation.GetMaxKeyID();
}

// Walks the pages upwards, so content shown on several pages gives the id on the lowest one. A
// record listed on no page, as AddAnSingleEle makes, is not found.
int CItemPool::GetEleIDbyTypeID(int nSetIndex, int nIndexInSet)
{
    CDWordArray ids;
    for (int page = 0; page <= HighestPage(); ++page) {
        PageIDs(page, ids);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const tagCombineEle& record = m_EleCollect[static_cast<int>(ids[i])];
            if (record.nSetIndex == nSetIndex && record.nIndexInSet == nIndexInSet)
                return static_cast<int>(ids[i]);
        }
    }
    return -1;
}

// Position 0 is the relation's "not there", which also ends the walks over a page's list.
int CItemPool::IsEleExist(int nID, int nPage)
{
    return m_PageRelation.GetKeyValuePos(nPage, nID) != 0 ? 1 : 0;
}

// Element ids live in 16-bit lists: a record beyond them is refused with a
// message rather than handed out under an id that would wrap to another element.
int CItemPool::NewRecord(int nSetIndex, int nIndexInSet, int nPage)
{
    if (m_EleCollect.GetNewPos() >= MAX_ELEMENT_IDS) {
        // A stream being read says it once for the whole stream.
        if (!m_bReadingStream)
            AfxMessageBox(IDS_POOL_TOO_MANY_ELEMENTS);
        // Raised only while a stream is read, for its reader to find out afterwards; a refusal at
        // any other time sets it to 0.
        m_bStreamOutOfIDs = m_bReadingStream;
        return -1;
    }
    const int id = m_EleCollect.Add(itempool::NewRecordFor(nSetIndex, nIndexInSet, nPage));
    if (id < 0)
        return id;
    // From here on the record counts as live for IsLiveRecord.
    m_EleBySetIndex.emplace(itempool::SetIndexKey(nSetIndex, nIndexInSet), id);
    if (m_bReadingStream)
        m_StreamIDs.Add(static_cast<DWORD>(id));
    return id;
}

// Freed slots are still counted in the size, so they are added back: with a limit of 100, 90 slots
// and 5 of them freed, 15 ids are left.
int CItemPool::FreeEleIDs() const
{
    const int free = MAX_ELEMENT_IDS - m_EleCollect.GetSizes() + m_EleCollect.GetFreedCount();
    return free > 0 ? free : 0;
}

// Only checks, and tells the user when there is no room; nothing is set aside, so elements added
// in between use up the same ids. A count equal to the free ids still fits.
int CItemPool::ReserveEleIDs(long long nCount)
{
    if (nCount <= FreeEleIDs())
        return 1;
    AfxMessageBox(IDS_POOL_TOO_MANY_ELEMENTS);
    return 0;
}

// One id for the element and, for a table, those of its cells' elements, tables within tables
// included. A table holding a text and a table of three texts needs 1 + 1 + (1 + 3) = 6.
int CItemPool::IDsToCopy(int nID)
{
    CTableSet* pTables = GetRelTableSet(nID);
    CTable* pTable = pTables != nullptr ? pTables->GetTable(m_EleCollect[nID].nIndexInSet) : nullptr;
    if (pTable == nullptr)
        return 1;
    CWordArray cells;
    pTable->GetAllSonEle(cells);
    int count = 1;
    for (INT_PTR i = 0; i < cells.GetSize(); ++i)
        count += IDsToCopy(cells[i]);
    return count;
}

// Freed records keep their bytes; only live ones are listed under their set and index.
bool CItemPool::IsLiveRecord(int nID) const
{
    // The freed record's set and index may by now be listed for another element, so finding the
    // key is not enough: the entry must carry this id.
    const tagCombineEle& record = m_EleCollect[nID];
    auto range = m_EleBySetIndex.equal_range(itempool::SetIndexKey(record.nSetIndex, record.nIndexInSet));
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == nID)
            return true;
    }
    return false;
}

// The id goes to the next element added: the undo store's records must not
// take that one for the element that had it.
void CItemPool::FreeRecord(int nID)
{
    // The entry is looked up by the set and index in the record, so it goes before the record
    // does.
    itempool::ForgetSetIndex(m_EleBySetIndex, m_EleCollect[nID], nID);
    m_EleCollect.RemoveAt(nID);
    if (m_pUndoRedo != nullptr)
        m_pUndoRedo->ForgetElement(nID);
}

// The element of the page whose record names the set and index; when
// several do, the one listed first on the page. The record is read again,
// so that an entry left behind by a record changed in place finds nothing.
int CItemPool::FindEleOnPage(int nSetIndex, int nIndexInSet, int nPage)
{
    auto range = m_EleBySetIndex.equal_range(itempool::SetIndexKey(nSetIndex, nIndexInSet));
    int found = -1;
    for (auto it = range.first; it != range.second; ++it) {
        const tagCombineEle& record = m_EleCollect[it->second];
        if (record.nSetIndex != nSetIndex || record.nIndexInSet != nIndexInSet || !IsEleExist(it->second, nPage))
            continue;
        // Entries under one key come in no page order, so a second match hands the choice to a
        // walk of the page's list. With a single match that walk is spared.
        if (found >= 0)
            return FirstListedOnPage(nSetIndex, nIndexInSet, nPage);
        found = it->second;
    }
    return found;
}

int CItemPool::FirstListedOnPage(int nSetIndex, int nIndexInSet, int nPage)
{
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        const int id = m_PageRelation.GetNextKey(pos);
        const tagCombineEle& record = m_EleCollect[id];
        if (record.nSetIndex == nSetIndex && record.nIndexInSet == nIndexInSet)
            return id;
    }
    return -1;
}

// Adding the same content to the same page again gives back the id it has; on another page it gets
// a new one. The answer is negative when the ids have run out, and the content in the set is then
// still the caller's to remove, as SetNewBorder does.
int CItemPool::AddAnEle(int nSetIndex, int nIndexInSet, int nPage)
{
    const int existing = FindEleOnPage(nSetIndex, nIndexInSet, nPage);
    if (existing >= 0)
        return existing;
    const int id = NewRecord(nSetIndex, nIndexInSet, nPage);
    if (id >= 0)
        m_PageRelation.AddAnKey(nPage, id);
    return id;
}

// The record says page 0 but is entered in no page's list, so the walks over pages don't meet it.
// RemoveMainEle, which leaves the page relation alone, fits such a record.
int CItemPool::AddAnSingleEle(int nSetIndex, int nIndexInSet)
{
    return NewRecord(nSetIndex, nIndexInSet, 0);
}

// Makes the element stand for other content under the same id. When the page already has an
// element for that content, its id is answered and nID stays unchanged, so callers must go on with
// the answer. The page relation is not touched: nPage has to be the page that lists nID.
int CItemPool::ChangeAnEle(int nID, int nSetIndex, int nIndexInSet, int nPage)
{
    if (nID < 0)
        return -1;
    const int existing = FindEleOnPage(nSetIndex, nIndexInSet, nPage);
    if (existing >= 0)
        return existing;
    tagCombineEle& record = m_EleCollect[nID];
    // Must precede the new values, since the old key is worked out from the record.
    itempool::ForgetSetIndex(m_EleBySetIndex, record, nID);
    m_EleBySetIndex.emplace(itempool::SetIndexKey(nSetIndex, nIndexInSet), nID);
    record.nSetIndex = nSetIndex;
    record.nIndexInSet = nIndexInSet;
    record.nPage = nPage;
    record.nLayer = 0;
    m_GraveManager.RemoveGraveData(nID);
    return nID;
}

// Each member is recorded just before it goes, the element itself (recorded
// by the caller) first, so that every record sees the layers and the group
// as they are when its element leaves them.
void CItemPool::RemoveEle(int nID)
{
    // Head, members and page are all read before the first removal, which detaches nID from its
    // group and frees its record.
    const int head = m_EleCollect[nID].nGroupHead;
    CWordArray members;
    if (head >= 0)
        GetSonEleArray(head, members);
    const int page = m_EleCollect[nID].nPage;
    RemoveSingleEle(nID);
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        // The group's list can name nID itself, which is gone by now.
        if (members[i] == nID)
            continue;
        if (m_pUndoRedo != nullptr)
            m_pUndoRedo->AddUndo(UNDO_REMOVED, 0, members[i], page);
        RemoveSingleEle(members[i]);
    }
}

// What every removal of an element record keeps in step: the group relation
// never names a freed id, the selection never lists one, and the page's
// layers stay dense.
void CItemPool::ForgetEle(int nID)
{
    // A copy, not a reference: page and layer are still needed after the record is freed. Callers
    // take nID off its page's list before coming here.
    const tagCombineEle record = m_EleCollect[nID];
    DetachFromGroup(nID);
    // Runs backwards so that removing an entry doesn't shift one not yet looked at.
    for (INT_PTR i = m_SlctArray.GetSize() - 1; i >= 0; --i) {
        if (m_SlctArray[i] == nID)
            m_SlctArray.RemoveAt(i);
    }
    FreeRecord(nID);
    DelNullLayer(record.nPage, record.nLayer);
}

// Removes the element and its content, without its group. An id its page doesn't list is left
// alone entirely, so that content is not removed from the set on its behalf.
void CItemPool::RemoveSingleEle(int nID)
{
    const tagCombineEle record = m_EleCollect[nID];
    if (m_PageRelation.RemoveAnKey(record.nPage, nID) < 0)
        return;
    ForgetEle(nID);
    GetBaseSet(record.nSetIndex)->RemoveEle(record.nIndexInSet);
    m_GraveManager.RemoveGraveData(nID);
}

// Drops the element but leaves its content in the set, for content that is to outlive it.
void CItemPool::RemoveOnlyEle(int nID)
{
    m_GraveManager.RemoveGraveData(nID);
    m_PageRelation.RemoveAnKey(m_EleCollect[nID].nPage, nID);
    ForgetEle(nID);
}

// Finds the element by its content, and does nothing when the page has none for it.
void CItemPool::RemoveOnlyEle(int nSetIndex, int nIndexInSet, int nPage)
{
    const int id = FindEleOnPage(nSetIndex, nIndexInSet, nPage);
    if (id < 0)
        return;
    m_PageRelation.RemoveAnKey(nPage, id);
    ForgetEle(id);
}

// Frees record and content only; page list, group, selection and layers are not looked at, so the
// element must be in none of them.
void CItemPool::RemoveMainEle(int nID)
{
    const tagCombineEle record = m_EleCollect[nID];
    FreeRecord(nID);
    GetBaseSet(record.nSetIndex)->RemoveEle(record.nIndexInSet);
}

// For content that has moved within its set. Going from index 7 to 4 in set 1 erases the entry for
// (1, 7) and adds one for (1, 4); writing the record alone would leave the lookup pointing at the
// old place.
void CItemPool::SetEleIndexInSet(int nID, int nIndexInSet)
{
    tagCombineEle& record = m_EleCollect[nID];
    if (record.nIndexInSet == nIndexInSet)
        return;
    itempool::ForgetSetIndex(m_EleBySetIndex, record, nID);
    record.nIndexInSet = nIndexInSet;
    m_EleBySetIndex.emplace(itempool::SetIndexKey(record.nSetIndex, nIndexInSet), nID);
}

CDRect CItemPool::GetAllOutRect(int nPage)
{
    CDRect all;
    // The first rectangle replaces the default one instead of being joined to it, so the default's
    // own coordinates don't stretch the result. A page without elements answers the default.
    bool first = true;
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        const CDRect rect = GetEleRectOut(m_PageRelation.GetNextKey(pos));
        if (first)
            all = rect;
        else
            all |= rect;
        first = false;
    }
    return all;
}

CDRect CItemPool::GetEleRectOut(int nID)
{
    const tagCombineEle& record = m_EleCollect[nID];
    return GetBaseSet(record.nSetIndex)->GetEleRectOut(record.nIndexInSet);
}

// Answers an index in the text set, not an element id: the element's own text, or else the first
// text its set reports for it. It is -1 for a negative id or an element without text.
int CItemPool::GetRelTextID(int nID)
{
    if (nID < 0)
        return -1;
    const tagCombineEle& record = m_EleCollect[nID];
    CBaseSet* pSet = GetBaseSet(record.nSetIndex);
    if (pSet->GetSetType() == SETTYPE_TEXT)
        return record.nIndexInSet;
    CWordArray texts;
    return pSet->AddSelTextIDArray(record.nIndexInSet, texts) > 0 ? texts[0] : -1;
}

// The way back from GetRelTextID: the element that is this text, or one of another set that
// contains it. The lowest page wins, then the order of ids on it.
int CItemPool::GetTextRelEleID(int nTextIndex)
{
    CDWordArray ids;
    CWordArray texts;
    for (int page = 0; page <= HighestPage(); ++page) {
        PageIDs(page, ids);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const int id = static_cast<int>(ids[i]);
            const tagCombineEle& record = m_EleCollect[id];
            CBaseSet* pSet = GetBaseSet(record.nSetIndex);
            if (pSet->GetSetType() == SETTYPE_TEXT) {
                if (record.nIndexInSet == nTextIndex)
                    return id;
                continue;
            }
            // The array is shared by all turns of the loop; texts of an earlier element left in it
            // would match the wrong one.
            texts.RemoveAll();
            pSet->AddSelTextIDArray(record.nIndexInSet, texts);
            for (INT_PTR t = 0; t < texts.GetSize(); ++t) {
                if (texts[t] == nTextIndex)
                    return id;
            }
        }
    }
    return -1;
}

// A block a text flows on into is made again by the layout when the document
// is read, with no lock and no exclusion block of its own: it is given none.
void CItemPool::SetEleLockStatus(int nID, int nLock)
{
    if (IsMadeAgainByLayout(nID))
        return;
    if (nLock)
        m_EleCollect[nID].nFlags |= ELEFLAG_LOCKED;
    else
        m_EleCollect[nID].nFlags &= ~ELEFLAG_LOCKED;
}

int CItemPool::GetEleLockStatus(int nID)
{
    return (m_EleCollect[nID].nFlags & ELEFLAG_LOCKED) ? 1 : 0;
}

// What becomes locked leaves the selection. The position only moves on when nothing was removed,
// since the next entry slides into the gap. Elements that refuse the lock, as continuation blocks
// do, stay selected.
void CItemPool::SetSelLockStatus(int nLock)
{
    for (INT_PTR i = 0; i < m_SlctArray.GetSize();) {
        SetEleLockStatus(m_SlctArray[i], nLock);
        if (GetEleLockStatus(m_SlctArray[i]))
            m_SlctArray.RemoveAt(i);
        else
            ++i;
    }
}

void CItemPool::ClearAllObjLock(int nPage)
{
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos))
        SetEleLockStatus(m_PageRelation.GetNextKey(pos), 0);
}

// Only adds bits; those already set remain.
void CItemPool::AddEleAttr(int nID, DWORD dwBits)
{
    m_EleCollect[nID].nFlags |= static_cast<int>(dwBits);
}

void CItemPool::SetForbidPara(int nID, tagFORBIDPARA& para)
{
    if (IsMadeAgainByLayout(nID))
        return;
    m_EleCollect[nID].forbid = para;
}

int CItemPool::IsWholeTextID(int nID)
{
    return (m_EleCollect[nID].nFlags & ELEFLAG_WHOLETEXT) ? 1 : 0;
}

// The first such element in the page's list, or -1.
int CItemPool::GetCurrPageWholeTextID(int nPage)
{
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        const int id = m_PageRelation.GetNextKey(pos);
        if (IsWholeTextID(id))
            return id;
    }
    return -1;
}

// More than a query: elements beyond page 0 switch the setting on, and it stays on after they are
// gone.
int CItemPool::IsSupportMorePage()
{
    if (HighestPage() > 0)
        m_bMorePage = 1;
    return m_bMorePage;
}

void CItemPool::ChangeSupportMorePage()
{
    const int before = m_bMorePage;
    m_bMorePage = !m_bMorePage;
    // The setting can't be switched off while there are pages beyond the first, so the toggle is
    // then undone.
    if (HighestPage() > 0)
        m_bMorePage = 1;
    // Texts are laid out anew only on the change from off to on; a toggle undone above changes
    // nothing for them.
    if (m_bMorePage && !before)
        FlowTextsOnOverPages();
}

// A text laid out while the document had one page ran on below its frame;
// with pages it flows on into the next page, as reading the document lays it out.
void CItemPool::FlowTextsOnOverPages()
{
    // Looked up without creating, so that a document with no texts doesn't gain a text set here.
    const int setIndex = FindSetIndex(SETTYPE_TEXT);
    if (setIndex < 0)
        return;
    CTextSet* pTexts = GetTextSet();
    CDWordArray heads;
    for (int page = 0; page <= HighestPage(); ++page) {
        CDWordArray ids;
        PageIDs(page, ids);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const tagCombineEle& record = m_EleCollect[static_cast<int>(ids[i])];
            if (record.nSetIndex != setIndex || !pTexts->IsBlock(record.nIndexInSet))
                continue;
            const tagTEXTBLOCK& block = pTexts->GetBlock(record.nIndexInSet);
            // Only the first block of a chain is taken, as its layout makes the following ones;
            // texts on a curve are left out.
            if (block.nPrevBlock < 0 && !(block.nFlags & TEXTBLOCK_CURVE))
                heads.Add(static_cast<DWORD>(record.nIndexInSet));
        }
    }
    // Laying out adds the continuations as elements, so the heads are listed first.
    for (INT_PTR i = 0; i < heads.GetSize(); ++i) {
        pTexts->SetBlockDirty(static_cast<int>(heads[i]));
        pTexts->RecalcBlock(static_cast<int>(heads[i]));
    }
}

void CItemPool::ClearMyself()
{
    for (INT_PTR i = 0; i < m_SetList.GetSize(); ++i)
        delete static_cast<CBaseSet*>(m_SetList[i]);
    // Emptied right after the deletes, or the destructor would delete the same sets again.
    m_SetList.RemoveAll();
    m_PageRelation.Initialize(128);
    m_GroupRelation.Initialize(128);
    // The border went with its set; a kept id would make SetNewBorder remove an element that is no
    // longer there.
    m_nBorderID = -1;
    m_BorderPara.nKind = 0;
    m_SlctArray.RemoveAll();
}

// Replaces the border: the old one goes first, and the parameters are kept even when the kind asks
// for no border or no rings come of it. The caller's para is changed too, where its material is
// smaller than the border.
void CItemPool::SetNewBorder(tagBORDERPARA& para)
{
    if (m_nBorderID >= 0)
        RemoveEle(m_nBorderID);
    // Reset before the early returns, which would otherwise leave the id of the removed element.
    m_nBorderID = -1;
    if (para.dMaterialWidth < para.dWidth)
        para.dMaterialWidth = para.dWidth;
    if (para.dMaterialHeight < para.dHeight)
        para.dMaterialHeight = para.dHeight;
    m_BorderPara = para;
    if (para.nKind <= 0)
        return;
    CRingArray rings;
    GetBorderRing(rings, para);
    if (rings.GetRingNumbers() == 0)
        return;
    // Centres the border on the material by half the difference: a width of 100 on material 120
    // wide moves it by 10. The sizes raised above keep the shift from going negative.
    rings.MoveGraph((para.dMaterialWidth - para.dWidth) / 2, (para.dMaterialHeight - para.dHeight) / 2, 0);
    CDRect rect = rings.GetOutRect();
    tagELEATTRIBUTE attr = {1, 0, 0.0};
    const int index = GetGraphSet()->AddRingArray(0, rings, rect, &attr, GRAPHFLAG_PLAIN);
    m_nBorderID = AddAnEle(GetGraphSetIndex(), index, 0);
    // Without an id no element would ever refer to the rings just added, so they are taken out of
    // the graph set again.
    if (m_nBorderID < 0) {
        GetGraphSet()->RemoveEle(index);
        return;
    }
    AddEleAttr(m_nBorderID, ELEFLAG_BORDER);
}

void CItemPool::RecalcObjects(CDWordArray&, CDRect&) {}

void CItemPool::DrawKnot(CDC*, CDrawOutput*, CDRect&, int, int) {}

void CItemPool::FinishOperator() {}
