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
    m_freeIndices.SetSize(0, kFreedGrowByFirst);
    AppendBlock();
}

CStructCollect::CStructCollect(int nStructSize, int nBlockBytes)
{
    SetGeometry(nStructSize, nBlockBytes);
    m_freeIndices.SetSize(0, kFreedGrowBy);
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
    m_freeIndices.RemoveAll();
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
    m_freeIndices.RemoveAll();
    m_freeIndices.SetSize(0, kFreedGrowBy);
}

int CStructCollect::FindFreed(int nIndex) const
{
    for (INT_PTR i = 0; i < m_freeIndices.GetSize(); ++i) {
        if (m_freeIndices[i] == static_cast<DWORD>(nIndex))
            return static_cast<int>(i);
    }
    return -1;
}

void CStructCollect::CopyInto(int nIndex, const void* pRecord)
{
    std::memcpy(GetAt(nIndex), pRecord, static_cast<size_t>(m_nStructSize));
}

int CStructCollect::Add(const void* pRecord)
{
    if (!m_freeIndices.IsEmpty()) {
        int nIndex = static_cast<int>(m_freeIndices[0]);
        m_freeIndices.RemoveAt(0);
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
    int nFreed = FindFreed(nIndex);
    if (nFreed >= 0)
        m_freeIndices.RemoveAt(nFreed);
    CopyInto(nIndex, pRecord);
    return nIndex;
}

// An index at or above the count was never handed out; queuing it would
// make a later Add write outside the blocks.
int CStructCollect::RemoveAt(int nIndex)
{
    if (nIndex < 0)
        return 0;
    if (nIndex >= m_nCount || FindFreed(nIndex) >= 0)
        return nIndex;
    m_freeIndices.Add(static_cast<DWORD>(nIndex));
    return nIndex;
}

void* CStructCollect::GetAt(int nIndex) const
{
    BYTE* pBlock = static_cast<BYTE*>(m_blocks[nIndex / m_nStructsPerBlock]);
    return pBlock + (nIndex % m_nStructsPerBlock) * m_nStructSize;
}

int CStructCollect::GetNewPos() const
{
    return m_freeIndices.IsEmpty() ? m_nCount : static_cast<int>(m_freeIndices[0]);
}

int CStructCollect::GetSizes() const
{
    return m_nCount;
}
