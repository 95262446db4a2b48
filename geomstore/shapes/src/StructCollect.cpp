#include <geomstore/StructCollect.h>

#include <classlib/MessageBox.h>

#include <windows.h>

#include <cstring>

namespace {

const int kDefaultBlockBytes = 4096;
const INT_PTR kBlockGrowBy = 8;
const INT_PTR kFreedGrowByFirst = 64;
const INT_PTR kFreedGrowBy = 8;

void ReportAllocFailure()
{
    AfxMessageBox("MemAlloc Fail", MB_OK);
}

} // namespace

CStructCollect::CStructCollect(int nStructSize)
{
    SetGeometry(nStructSize, kDefaultBlockBytes);
    ClearFreed(kFreedGrowByFirst);
    AppendBlock();
}

CStructCollect::CStructCollect(int nStructSize, int nBlockBytes)
{
    SetGeometry(nStructSize, nBlockBytes);
    ClearFreed(kFreedGrowBy);
    AppendBlock();
}

CStructCollect::~CStructCollect()
{
    for (INT_PTR i = 0; i < m_blocks.GetSize(); ++i) {
        HGLOBAL hBlock = ::GlobalHandle(m_blocks[i]);
        ::GlobalUnlock(hBlock);
        ::GlobalFree(hBlock);
    }
    m_blocks.RemoveAll();
    ClearFreed(kFreedGrowBy);
}

// A record larger than the block still gets a block of its own, so that
// every slot lies inside allocated memory.
void CStructCollect::SetGeometry(int nStructSize, int nBlockBytes)
{
    m_nCount = 0;
    m_nStructSize = nStructSize;
    m_nStructsPerBlock = nBlockBytes / nStructSize;
    if (m_nStructsPerBlock < 1)
        m_nStructsPerBlock = 1;
    m_nBlockBytes = m_nStructsPerBlock * nStructSize;
    m_blocks.SetSize(0, kBlockGrowBy);
}

bool CStructCollect::AppendBlock()
{
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(m_nBlockBytes));
    void* pBlock = hBlock ? ::GlobalLock(hBlock) : nullptr;
    if (!pBlock) {
        if (hBlock)
            ::GlobalFree(hBlock);
        ReportAllocFailure();
        return false;
    }
    m_blocks.Add(pBlock);
    return true;
}

void CStructCollect::RemoveAll()
{
    m_nCount = 0;
    ClearFreed(kFreedGrowBy);
}

void CStructCollect::ClearFreed(INT_PTR nGrowBy)
{
    m_freeIndices.RemoveAll();
    m_freeIndices.SetSize(0, nGrowBy);
    m_nFreedHead = 0;
    m_freedPlace.RemoveAll();
}

bool CStructCollect::IsFreed(int nIndex) const
{
    return nIndex < m_freedPlace.GetSize() && m_freedPlace[nIndex] != 0;
}

// The queue keeps its order when an index leaves it from the middle: the
// entry stays behind as a stale one and is skipped.
void CStructCollect::TakeFreed(int nIndex)
{
    m_freedPlace[nIndex] = 0;
    SkipTakenFreed();
}

// Moves the head past stale entries; once they fill half the array the
// waiting ones move to the front.
void CStructCollect::SkipTakenFreed()
{
    const INT_PTR size = m_freeIndices.GetSize();
    while (m_nFreedHead < size && m_freedPlace[m_freeIndices[m_nFreedHead]] != DWORD(m_nFreedHead + 1))
        ++m_nFreedHead;
    if (m_nFreedHead < kFreedGrowByFirst || m_nFreedHead * 2 < size)
        return;
    INT_PTR kept = 0;
    for (INT_PTR i = m_nFreedHead; i < size; ++i) {
        const DWORD index = m_freeIndices[i];
        if (m_freedPlace[index] != DWORD(i + 1))
            continue;
        m_freeIndices[kept] = index;
        m_freedPlace[index] = DWORD(++kept);
    }
    m_freeIndices.SetSize(kept);
    m_nFreedHead = 0;
}

void CStructCollect::CopyInto(int nIndex, const void* pRecord)
{
    std::memcpy(GetAt(nIndex), pRecord, static_cast<size_t>(m_nStructSize));
}

int CStructCollect::Add(const void* pRecord)
{
    if (m_nFreedHead < m_freeIndices.GetSize()) {
        int nIndex = static_cast<int>(m_freeIndices[m_nFreedHead]);
        TakeFreed(nIndex);
        CopyInto(nIndex, pRecord);
        return nIndex;
    }
    if (m_nCount >= m_blocks.GetSize() * m_nStructsPerBlock && !AppendBlock())
        return -1;
    CopyInto(m_nCount, pRecord);
    return m_nCount++;
}

int CStructCollect::SetAt(const void* pRecord, int nIndex)
{
    if (nIndex == m_nCount)
        return Add(pRecord);
    if (nIndex < 0 || nIndex > m_nCount)
        return -1;
    if (IsFreed(nIndex))
        TakeFreed(nIndex);
    CopyInto(nIndex, pRecord);
    return nIndex;
}

// An index at or above the count was never handed out; queuing it would
// make a later Add write outside the blocks.
int CStructCollect::RemoveAt(int nIndex)
{
    if (nIndex < 0)
        return 0;
    if (nIndex >= m_nCount || IsFreed(nIndex))
        return nIndex;
    if (m_freedPlace.GetSize() < m_nCount)
        m_freedPlace.SetSize(m_nCount);
    m_freeIndices.Add(static_cast<DWORD>(nIndex));
    m_freedPlace[nIndex] = static_cast<DWORD>(m_freeIndices.GetSize());
    return nIndex;
}

void* CStructCollect::GetAt(int nIndex) const
{
    BYTE* pBlock = static_cast<BYTE*>(m_blocks[nIndex / m_nStructsPerBlock]);
    return pBlock + (nIndex % m_nStructsPerBlock) * m_nStructSize;
}

int CStructCollect::GetNewPos() const
{
    return m_nFreedHead < m_freeIndices.GetSize() ? static_cast<int>(m_freeIndices[m_nFreedHead]) : m_nCount;
}

int CStructCollect::GetSizes() const
{
    return m_nCount;
}
