#include <geomstore/StructCollect.h>

#include "GeomstoreRes.h"

#include <classlib/MessageBox.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

const int kDefaultBlockBytes = 4096;
const INT_PTR kBlockGrowBy = 8;
const INT_PTR kFreedGrowByFirst = 64;
const INT_PTR kFreedGrowBy = 8;
// The first block's records; block k of the growing ones holds this many
// times 2^k, so that block k starts at record kFirstBlockRecords (2^k - 1).
const int kFirstBlockShift = 2;
const int kFirstBlockRecords = 1 << kFirstBlockShift;

void ReportAllocFailure()
{
    AfxMessageBox(IDS_GEOM_ALLOC_FAIL, MB_OK);
}

int HighestBit(unsigned int value)
{
    return 31 - __builtin_clz(value);
}

} // namespace

namespace structcollect {

// Stores are made on several threads (tracing, offsets).
unsigned long long NextSerial()
{
    static std::atomic<unsigned long long> last{0};
    return ++last;
}

} // namespace structcollect

CStructCollect::CStructCollect(int nStructSize) : m_nSerial(structcollect::NextSerial()), m_nRevision(0)
{
    SetGeometry(nStructSize, kDefaultBlockBytes);
    ClearFreed(kFreedGrowByFirst);
}

CStructCollect::CStructCollect(int nStructSize, int nBlockBytes)
    : m_nSerial(structcollect::NextSerial()), m_nRevision(0)
{
    SetGeometry(nStructSize, nBlockBytes);
    ClearFreed(kFreedGrowBy);
}

CStructCollect::~CStructCollect()
{
    for (INT_PTR i = 0; i < m_blocks.GetSize(); ++i)
        std::free(m_blocks[i]);
    m_blocks.RemoveAll();
    ClearFreed(kFreedGrowBy);
}

// A record larger than the block still gets a block of its own, so that
// every slot lies inside allocated memory.
void CStructCollect::SetGeometry(int nStructSize, int nBlockBytes)
{
    m_nCount = 0;
    m_nCapacity = 0;
    m_nStructSize = nStructSize;
    m_nStructsPerBlock = nBlockBytes / nStructSize;
    if (m_nStructsPerBlock < 1)
        m_nStructsPerBlock = 1;
    m_nBlockBytes = m_nStructsPerBlock * nStructSize;
    m_nGrowingBlocks = 0;
    m_nGrowingRecords = 0;
    for (int records = kFirstBlockRecords; records < m_nStructsPerBlock; records *= 2) {
        ++m_nGrowingBlocks;
        m_nGrowingRecords += records;
    }
    m_blocks.SetSize(0, kBlockGrowBy);
}

int CStructCollect::BlockRecords(INT_PTR nBlock) const
{
    return nBlock < m_nGrowingBlocks ? kFirstBlockRecords << nBlock : m_nStructsPerBlock;
}

bool CStructCollect::AppendBlock()
{
    const int records = BlockRecords(m_blocks.GetSize());
    void* pBlock = std::calloc(static_cast<size_t>(records), static_cast<size_t>(m_nStructSize));
    if (!pBlock) {
        ReportAllocFailure();
        return false;
    }
    m_blocks.Add(pBlock);
    m_nCapacity += records;
    return true;
}

void CStructCollect::RemoveAll()
{
    ++m_nRevision;
    m_nCount = 0;
    ClearFreed(kFreedGrowBy);
}

void CStructCollect::ClearFreed(INT_PTR nGrowBy)
{
    m_freeIndices.RemoveAll();
    m_freeIndices.SetSize(0, nGrowBy);
    m_nFreedHead = 0;
    m_freedPlace.RemoveAll();
    m_nFreedWaiting = 0;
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
    --m_nFreedWaiting;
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

// Records are a few dozen bytes: copied word by word in place, where the
// runtime's copy of a length known only here is a call that costs more than
// the copy.
void CStructCollect::CopyInto(int nIndex, const void* pRecord)
{
    ++m_nRevision;
    auto* to = static_cast<unsigned char*>(GetAt(nIndex));
    const auto* from = static_cast<const unsigned char*>(pRecord);
    size_t n = static_cast<size_t>(m_nStructSize);
    for (; n >= sizeof(unsigned long long); n -= sizeof(unsigned long long)) {
        std::memcpy(to, from, sizeof(unsigned long long));
        to += sizeof(unsigned long long);
        from += sizeof(unsigned long long);
    }
    for (; n > 0; --n)
        *to++ = *from++;
}

int CStructCollect::Add(const void* pRecord)
{
    if (m_nFreedHead < m_freeIndices.GetSize()) {
        int nIndex = static_cast<int>(m_freeIndices[m_nFreedHead]);
        TakeFreed(nIndex);
        CopyInto(nIndex, pRecord);
        return nIndex;
    }
    if (m_nCount >= m_nCapacity && !AppendBlock())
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
    ++m_nRevision;
    if (m_freedPlace.GetSize() < m_nCount)
        m_freedPlace.SetSize(m_nCount);
    m_freeIndices.Add(static_cast<DWORD>(nIndex));
    m_freedPlace[nIndex] = static_cast<DWORD>(m_freeIndices.GetSize());
    ++m_nFreedWaiting;
    return nIndex;
}

void* CStructCollect::GetAt(int nIndex) const
{
    if (nIndex < m_nGrowingRecords) {
        const int block = HighestBit((static_cast<unsigned int>(nIndex) >> kFirstBlockShift) + 1);
        const int first = (kFirstBlockRecords << block) - kFirstBlockRecords;
        return static_cast<BYTE*>(m_blocks[block]) + (nIndex - first) * m_nStructSize;
    }
    const int past = nIndex - m_nGrowingRecords;
    BYTE* pBlock = static_cast<BYTE*>(m_blocks[m_nGrowingBlocks + past / m_nStructsPerBlock]);
    return pBlock + (past % m_nStructsPerBlock) * m_nStructSize;
}

int CStructCollect::GetContiguous(int nIndex) const
{
    if (nIndex < m_nGrowingRecords) {
        const int block = HighestBit((static_cast<unsigned int>(nIndex) >> kFirstBlockShift) + 1);
        const int first = (kFirstBlockRecords << block) - kFirstBlockRecords;
        return first + (kFirstBlockRecords << block) - nIndex;
    }
    return m_nStructsPerBlock - (nIndex - m_nGrowingRecords) % m_nStructsPerBlock;
}

int CStructCollect::GetNewPos() const
{
    return m_nFreedHead < m_freeIndices.GetSize() ? static_cast<int>(m_freeIndices[m_nFreedHead]) : m_nCount;
}

int CStructCollect::GetSizes() const
{
    return m_nCount;
}
