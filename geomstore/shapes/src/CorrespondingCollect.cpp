/*
 * Maps each int key to a chain of int values. Keys lie in ascending order in an array with
 * parallel heads and tails; chain nodes are indices into parallel arrays of values, next and
 * previous links. An addition finds or inserts the key, takes a node and links it at the chain's
 * end; a removal unlinks nodes and drops a key whose chain has become empty. The pair index must
 * follow every such change, since it answers which node first holds a value. Node numbers stay put
 * while linked, but key positions shift whenever a key is inserted or dropped.
 */
#include <geomstore/CorrespondingCollect.h>

#include "ChainPairIndex.h"

namespace {

const int kInitialGrowBy = 128;

void ClearWithStep(CDWordArray& array, int nGrowBy)
{
    array.RemoveAll();
    array.SetSize(0, nGrowBy);
}

// Gives 0 for an array that holds only its sentinel, so a result below 1 means no real entry.
int LastIndex(const CDWordArray& array)
{
    return static_cast<int>(array.GetSize()) - 1;
}

void RemoveValue(CDWordArray& array, DWORD value)
{
    // Runs from the end so that a removal shifts only entries already looked at.
    for (INT_PTR i = array.GetSize() - 1; i >= 0; --i) {
        if (array[i] == value)
            array.RemoveAt(i);
    }
}

} // namespace

CCorrespondingCollect::CCorrespondingCollect()
    : m_pValues(new CDWordArray)
    , m_pNext(new CDWordArray)
    , m_pFreeNodes(new CDWordArray)
    , m_pKeys(new CDWordArray)
    , m_pHeads(new CDWordArray)
    , m_pFreeKeys(new CDWordArray)
    , m_pPrev(new CDWordArray)
    , m_pTails(new CDWordArray)
    , m_pPairs(new CChainPairIndex)
{
    Reset(kInitialGrowBy);
}

CCorrespondingCollect::~CCorrespondingCollect()
{
    delete m_pValues;
    delete m_pNext;
    delete m_pFreeNodes;
    delete m_pKeys;
    delete m_pHeads;
    delete m_pFreeKeys;
    delete m_pPrev;
    delete m_pTails;
    delete m_pPairs;
}

// Everything is cleared together because nodes and key positions index several arrays at once. The
// sentinels go in last, so that the first real node and key get index 1.
void CCorrespondingCollect::Reset(int nGrowBy)
{
    ClearWithStep(*m_pValues, nGrowBy);
    ClearWithStep(*m_pNext, nGrowBy);
    ClearWithStep(*m_pFreeNodes, nGrowBy);
    ClearWithStep(*m_pKeys, nGrowBy);
    ClearWithStep(*m_pHeads, nGrowBy);
    ClearWithStep(*m_pFreeKeys, nGrowBy);
    ClearWithStep(*m_pPrev, nGrowBy);
    ClearWithStep(*m_pTails, nGrowBy);
    m_pPairs->Clear();
    PutSentinels();
}

void CCorrespondingCollect::Initialize(int nGrowBy)
{
    Reset(nGrowBy);
}

// Node 0 and key position 0 stand for "none".
void CCorrespondingCollect::PutSentinels()
{
    m_pValues->Add(0);
    m_pNext->Add(0);
    m_pKeys->Add(0);
    m_pHeads->Add(0);
    m_pPrev->Add(0);
    m_pTails->Add(0);
}

// Returns 1 with the key's position, or 0 with the position where inserting it keeps the order.
// With keys 10, 20, 30 at positions 1 to 3, key 25 gives 3, key 5 gives 1 and key 40 gives 4. Keys
// compare as signed numbers.
int CCorrespondingCollect::GetKeyIDPos(int nKey, int& nPos) const
{
    const CDWordArray& keys = *m_pKeys;
    int nLast = LastIndex(keys);
    if (nLast < 1 || nKey < static_cast<int>(keys[1])) {
        nPos = 1;
        return 0;
    }
    if (nKey > static_cast<int>(keys[nLast])) {
        nPos = nLast + 1;
        return 0;
    }
    if (nKey == static_cast<int>(keys[1])) {
        nPos = 1;
        return 1;
    }
    if (nKey == static_cast<int>(keys[nLast])) {
        nPos = nLast;
        return 1;
    }
    // From here on keys[nLo] < nKey < keys[nHi] holds, so when the two are neighbours nHi is the
    // insertion point.
    int nLo = 1;
    int nHi = nLast;
    while (nHi - nLo > 1) {
        int nMid = (nLo + nHi) / 2;
        int nMidKey = static_cast<int>(keys[nMid]);
        if (nMidKey == nKey) {
            nPos = nMid;
            return 1;
        }
        if (nMidKey > nKey)
            nHi = nMid;
        else
            nLo = nMid;
    }
    nPos = nHi;
    return 0;
}

bool CCorrespondingCollect::IsNode(DWORD nNode) const
{
    return nNode > 0 && nNode < static_cast<DWORD>(m_pValues->GetSize());
}

int CCorrespondingCollect::TakeNode(int nValue)
{
    // The three node arrays grow in step, so one index serves them all. A reused node still
    // carries its old links, which are therefore zeroed below.
    if (m_pFreeNodes->IsEmpty()) {
        m_pValues->Add(static_cast<DWORD>(nValue));
        m_pNext->Add(0);
        m_pPrev->Add(0);
        return LastIndex(*m_pValues);
    }
    int nNode = static_cast<int>((*m_pFreeNodes)[m_pFreeNodes->GetSize() - 1]);
    m_pFreeNodes->RemoveAt(m_pFreeNodes->GetSize() - 1);
    (*m_pValues)[nNode] = static_cast<DWORD>(nValue);
    (*m_pNext)[nNode] = 0;
    (*m_pPrev)[nNode] = 0;
    return nNode;
}

// Only queues the number: the node's value and links stay readable until TakeNode reuses it.
// ForgetPair and the removal of a whole key read them after this call.
void CCorrespondingCollect::FreeNode(int nNode)
{
    m_pFreeNodes->Add(static_cast<DWORD>(nNode));
}

// A key inserted with an empty list has head 0; its first node becomes the head.
// A pair already in the chain keeps its first node and counts one more.
void CCorrespondingCollect::LinkAtEnd(int nKey, int nPos, int nNode)
{
    // The node must already hold its value, which the pair index reads below.
    const DWORD node = static_cast<DWORD>(nNode);
    if (!IsNode((*m_pHeads)[nPos])) {
        (*m_pHeads)[nPos] = node;
    } else {
        const DWORD tail = (*m_pTails)[nPos];
        (*m_pNext)[tail] = node;
        (*m_pPrev)[nNode] = tail;
    }
    (*m_pTails)[nPos] = node;
    const int nValue = static_cast<int>((*m_pValues)[nNode]);
    if (CChainPairIndex::Slot* pSlot = m_pPairs->Find(nKey, nValue))
        ++pSlot->nCount;
    else
        m_pPairs->Insert(nKey, nValue, nNode);
}

// Takes the node out of the chain at key position nPos and frees it; returns
// the node that followed it (0 when it was the last).
int CCorrespondingCollect::Unlink(int nPos, int nNode)
{
    // Taking node 2 out of the chain 1, 2, 3 sets the next link of 1 to 3 and the previous link of
    // 3 to 1. A 0 on either side means that the head or tail moves instead.
    const DWORD prev = (*m_pPrev)[nNode];
    const DWORD next = (*m_pNext)[nNode];
    if (prev == 0)
        (*m_pHeads)[nPos] = next;
    else
        (*m_pNext)[prev] = next;
    if (next == 0)
        (*m_pTails)[nPos] = prev;
    else
        (*m_pPrev)[next] = prev;
    FreeNode(nNode);
    return static_cast<int>(next);
}

// The removed node was the pair's first; a later node holding the same value
// (only AddKeys makes such) becomes the first.
void CCorrespondingCollect::ForgetPair(int nKey, int nNode, int nNext)
{
    const DWORD value = (*m_pValues)[nNode];
    CChainPairIndex::Slot* pSlot = m_pPairs->Find(nKey, static_cast<int>(value));
    if (pSlot->nCount == 1) {
        m_pPairs->Erase(nKey, static_cast<int>(value));
        return;
    }
    --pSlot->nCount;
    // The removed node was the first with this value, so the search can start at its follower, and
    // the count ensures it ends. With values 7, 8, 7 in nodes 1, 2, 3, removing 7 moves the pair's
    // first node from 1 to 3.
    DWORD n = static_cast<DWORD>(nNext);
    while ((*m_pValues)[n] != value)
        n = (*m_pNext)[n];
    pSlot->nNode = static_cast<int>(n);
}

// A key that comes back is no longer free, whoever brings it back.
int CCorrespondingCollect::InsertKey(int nKey, int nPos)
{
    // Keys, heads and tails must shift together, or later positions would pair a key with another
    // key's chain.
    m_pKeys->InsertAt(nPos, static_cast<DWORD>(nKey));
    m_pHeads->InsertAt(nPos, DWORD(0));
    m_pTails->InsertAt(nPos, DWORD(0));
    RemoveValue(*m_pFreeKeys, static_cast<DWORD>(nKey));
    return nPos;
}

// The key's pairs must have left the pair index before this, since nothing here erases them.
void CCorrespondingCollect::DropKey(int nPos)
{
    DWORD key = (*m_pKeys)[nPos];
    m_pKeys->RemoveAt(nPos);
    m_pHeads->RemoveAt(nPos);
    m_pTails->RemoveAt(nPos);
    m_pFreeKeys->Add(key);
}

int CCorrespondingCollect::AddAnKey(int nKey, int nValue)
{
    int nPos = 0;
    if (GetKeyIDPos(nKey, nPos)) {
        // A pair that is present is not stored twice; the caller gets its existing first node.
        if (const CChainPairIndex::Slot* pSlot = m_pPairs->Find(nKey, nValue))
            return pSlot->nNode;
    } else {
        InsertKey(nKey, nPos);
    }
    int nNode = TakeNode(nValue);
    LinkAtEnd(nKey, nPos, nNode);
    return nNode;
}

// Unlike AddAnKey, repeated values each get a node. Returns the last node added; an empty list
// still inserts the key and returns 0.
int CCorrespondingCollect::AddKeys(int nKey, const CDWordArray& values)
{
    int nPos = 0;
    if (!GetKeyIDPos(nKey, nPos))
        InsertKey(nKey, nPos);
    int nNode = 0;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        nNode = TakeNode(static_cast<int>(values[i]));
        LinkAtEnd(nKey, nPos, nNode);
    }
    return nNode;
}

// The pair index gives the first node holding the value; the back links
// unlink it without walking the chain.
int CCorrespondingCollect::RemoveAnKey(int nKey, int nValue)
{
    int nPos = 0;
    if (!GetKeyIDPos(nKey, nPos))
        return -1;
    const CChainPairIndex::Slot* pSlot = m_pPairs->Find(nKey, nValue);
    if (pSlot == nullptr)
        return -2;
    // Copied out first, because ForgetPair may erase or change the slot.
    const int nNode = pSlot->nNode;
    const int nNext = Unlink(nPos, nNode);
    ForgetPair(nKey, nNode, nNext);
    if (IsNode((*m_pHeads)[nPos]))
        return nNext;
    DropKey(nPos);
    return 0;
}

int CCorrespondingCollect::RemoveAnKey(int nKey)
{
    int nPos = 0;
    if (!GetKeyIDPos(nKey, nPos))
        return -1;
    for (DWORD n = (*m_pHeads)[nPos]; IsNode(n); n = (*m_pNext)[n]) {
        // For a value held by several nodes the first pass erases the pair, and later calls find
        // nothing and return.
        m_pPairs->Erase(nKey, static_cast<int>((*m_pValues)[n]));
        FreeNode(static_cast<int>(n));
    }
    DropKey(nPos);
    return 1;
}

// An absent key and a key with an empty chain both give 0.
int CCorrespondingCollect::HeadOf(int nKey) const
{
    int nPos = 0;
    if (!GetKeyIDPos(nKey, nPos))
        return 0;
    return static_cast<int>((*m_pHeads)[nPos]);
}

int CCorrespondingCollect::GetFirstKeyPos(int nKey) const
{
    return HeadOf(nKey);
}

// Goes straight to the pair index, with no key search or chain walk.
int CCorrespondingCollect::GetKeyValuePos(int nKey, int nValue) const
{
    const CChainPairIndex::Slot* pSlot = m_pPairs->Find(nKey, nValue);
    return pSlot == nullptr ? 0 : pSlot->nNode;
}

// Returns the value held by nNode itself. Node 0 and numbers out of range give 0, so a stored
// value of 0 looks the same; end a walk on the node number from GetNextKeyPos instead.
int CCorrespondingCollect::GetNextKey(int nNode) const
{
    if (nNode < 0 || nNode >= m_pValues->GetSize())
        return 0;
    return static_cast<int>((*m_pValues)[nNode]);
}

int CCorrespondingCollect::GetNextKeyPos(int nNode) const
{
    // A negative number turns into a huge DWORD and is rejected along with 0.
    if (!IsNode(static_cast<DWORD>(nNode)))
        return 0;
    return static_cast<int>((*m_pNext)[nNode]);
}

// Appends without emptying out, and returns its whole size: 2 entries already there plus 3 values
// give 5.
int CCorrespondingCollect::GetRelativeKeys(int nKey, CDWordArray& out) const
{
    for (DWORD n = static_cast<DWORD>(HeadOf(nKey)); IsNode(n); n = (*m_pNext)[n])
        out.Add((*m_pValues)[n]);
    return static_cast<int>(out.GetSize());
}

int CCorrespondingCollect::GetRelativeKeyPoss(int nKey, CDWordArray& out) const
{
    for (DWORD n = static_cast<DWORD>(HeadOf(nKey)); IsNode(n); n = (*m_pNext)[n])
        out.Add(n);
    return static_cast<int>(out.GetSize());
}

int CCorrespondingCollect::GetRelativeKeyNumbers(int nKey) const
{
    int nCount = 0;
    for (DWORD n = static_cast<DWORD>(HeadOf(nKey)); IsNode(n); n = (*m_pNext)[n])
        ++nCount;
    return nCount;
}

// Hands out the most recently dropped key first and takes it off the list. With none waiting, it
// gives one past the largest key, which is not reserved: the answer repeats until a key is
// inserted.
int CCorrespondingCollect::GetFreeKeyID()
{
    if (!m_pFreeKeys->IsEmpty()) {
        INT_PTR nLast = m_pFreeKeys->GetSize() - 1;
        int nKey = static_cast<int>((*m_pFreeKeys)[nLast]);
        m_pFreeKeys->RemoveAt(nLast);
        return nKey;
    }
    return GetMaxKeyID() + 1;
}

int CCorrespondingCollect::GetMaxKeyID() const
{
    // The keys are in ascending order, so the last is the largest. An empty index gives 0, which
    // makes 1 the first key handed out.
    int nLast = LastIndex(*m_pKeys);
    return nLast < 1 ? 0 : static_cast<int>((*m_pKeys)[nLast]);
}
