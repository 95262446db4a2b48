#include <geomstore/CorrespondingCollect.h>

namespace {

const int kInitialGrowBy = 128;

void ClearWithStep(CDWordArray& array, int nGrowBy)
{
    array.RemoveAll();
    array.SetSize(0, nGrowBy);
}

int LastIndex(const CDWordArray& array)
{
    return static_cast<int>(array.GetSize()) - 1;
}

void RemoveValue(CDWordArray& array, DWORD value)
{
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
}

void CCorrespondingCollect::Reset(int nGrowBy)
{
    ClearWithStep(*m_pValues, nGrowBy);
    ClearWithStep(*m_pNext, nGrowBy);
    ClearWithStep(*m_pFreeNodes, nGrowBy);
    ClearWithStep(*m_pKeys, nGrowBy);
    ClearWithStep(*m_pHeads, nGrowBy);
    ClearWithStep(*m_pFreeKeys, nGrowBy);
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
}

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
    if (m_pFreeNodes->IsEmpty()) {
        m_pValues->Add(static_cast<DWORD>(nValue));
        m_pNext->Add(0);
        return LastIndex(*m_pValues);
    }
    int nNode = static_cast<int>((*m_pFreeNodes)[m_pFreeNodes->GetSize() - 1]);
    m_pFreeNodes->RemoveAt(m_pFreeNodes->GetSize() - 1);
    (*m_pValues)[nNode] = static_cast<DWORD>(nValue);
    (*m_pNext)[nNode] = 0;
    return nNode;
}

void CCorrespondingCollect::FreeNode(int nNode)
{
    m_pFreeNodes->Add(static_cast<DWORD>(nNode));
}

int CCorrespondingCollect::LastNodeFrom(int nHead) const
{
    int nNode = nHead;
    while (IsNode((*m_pNext)[nNode]))
        nNode = static_cast<int>((*m_pNext)[nNode]);
    return nNode;
}

// A key inserted with an empty list has head 0; its first node becomes the head.
void CCorrespondingCollect::LinkAtEnd(int nPos, int nNode)
{
    int nHead = static_cast<int>((*m_pHeads)[nPos]);
    if (!IsNode(static_cast<DWORD>(nHead))) {
        (*m_pHeads)[nPos] = static_cast<DWORD>(nNode);
        return;
    }
    (*m_pNext)[LastNodeFrom(nHead)] = static_cast<DWORD>(nNode);
}

// A key that comes back is no longer free, whoever brings it back.
int CCorrespondingCollect::InsertKey(int nKey, int nPos)
{
    m_pKeys->InsertAt(nPos, static_cast<DWORD>(nKey));
    m_pHeads->InsertAt(nPos, DWORD(0));
    RemoveValue(*m_pFreeKeys, static_cast<DWORD>(nKey));
    return nPos;
}

void CCorrespondingCollect::DropKey(int nPos)
{
    DWORD key = (*m_pKeys)[nPos];
    m_pKeys->RemoveAt(nPos);
    m_pHeads->RemoveAt(nPos);
    m_pFreeKeys->Add(key);
}

int CCorrespondingCollect::AddAnKey(int nKey, int nValue)
{
    int nPos = 0;
    if (GetKeyIDPos(nKey, nPos)) {
        for (DWORD n = (*m_pHeads)[nPos]; IsNode(n); n = (*m_pNext)[n]) {
            if ((*m_pValues)[n] == static_cast<DWORD>(nValue))
                return static_cast<int>(n);
        }
    } else {
        InsertKey(nKey, nPos);
    }
    int nNode = TakeNode(nValue);
    LinkAtEnd(nPos, nNode);
    return nNode;
}

int CCorrespondingCollect::AddKeys(int nKey, const CDWordArray& values)
{
    int nPos = 0;
    if (!GetKeyIDPos(nKey, nPos))
        InsertKey(nKey, nPos);
    int nNode = 0;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        nNode = TakeNode(static_cast<int>(values[i]));
        LinkAtEnd(nPos, nNode);
    }
    return nNode;
}

int CCorrespondingCollect::RemoveAnKey(int nKey, int nValue)
{
    int nPos = 0;
    if (!GetKeyIDPos(nKey, nPos))
        return -1;
    DWORD value = static_cast<DWORD>(nValue);
    DWORD head = (*m_pHeads)[nPos];
    if (!IsNode(head))
        return -2;
    if ((*m_pValues)[head] == value) {
        DWORD next = (*m_pNext)[head];
        (*m_pHeads)[nPos] = next;
        FreeNode(static_cast<int>(head));
        if (IsNode(next))
            return static_cast<int>(next);
        DropKey(nPos);
        return 0;
    }
    DWORD prev = head;
    for (DWORD n = (*m_pNext)[head]; IsNode(n); prev = n, n = (*m_pNext)[n]) {
        if ((*m_pValues)[n] != value)
            continue;
        (*m_pNext)[prev] = (*m_pNext)[n];
        FreeNode(static_cast<int>(n));
        return static_cast<int>((*m_pNext)[prev]);
    }
    return -2;
}

int CCorrespondingCollect::RemoveAnKey(int nKey)
{
    int nPos = 0;
    if (!GetKeyIDPos(nKey, nPos))
        return -1;
    for (DWORD n = (*m_pHeads)[nPos]; IsNode(n); n = (*m_pNext)[n])
        FreeNode(static_cast<int>(n));
    DropKey(nPos);
    return 1;
}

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

int CCorrespondingCollect::GetNextKey(int nNode) const
{
    if (nNode < 0 || nNode >= m_pValues->GetSize())
        return 0;
    return static_cast<int>((*m_pValues)[nNode]);
}

int CCorrespondingCollect::GetNextKeyPos(int nNode) const
{
    if (!IsNode(static_cast<DWORD>(nNode)))
        return 0;
    return static_cast<int>((*m_pNext)[nNode]);
}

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
    int nLast = LastIndex(*m_pKeys);
    return nLast < 1 ? 0 : static_cast<int>((*m_pKeys)[nLast]);
}
