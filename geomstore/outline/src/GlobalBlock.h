#pragma once
// Blocks of movable global memory as the tracers use them: locked for one
// call, or made for one call and freed with it.
#include <windows.h>

#include <cstdint>

namespace globalblock {

// Largest block made here: 2 GiB.
const uint64_t MAX_BLOCK_BYTES = 0x7FFFFFFF;

// A block locked while the object lives; Data() is NULL for no block.
class CBlockLock {
public:
    explicit CBlockLock(HGLOBAL h) : m_handle(h), m_data(h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr) {}
    ~CBlockLock()
    {
        if (m_data)
            GlobalUnlock(m_handle);
    }
    CBlockLock(const CBlockLock&) = delete;
    CBlockLock& operator=(const CBlockLock&) = delete;

    BYTE* Data() const { return m_data; }
    SIZE_T Size() const { return m_data ? GlobalSize(m_handle) : 0; }

private:
    HGLOBAL m_handle;
    BYTE* m_data;
};

// A zeroed block of the call's own, locked while it lives and then freed;
// Data() is NULL when it could not be made.
class CScratchBlock {
public:
    explicit CScratchBlock(uint64_t bytes)
        : m_handle(bytes <= MAX_BLOCK_BYTES ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(bytes))
                                            : nullptr),
          m_data(m_handle ? static_cast<BYTE*>(GlobalLock(m_handle)) : nullptr)
    {
    }
    ~CScratchBlock()
    {
        if (m_data)
            GlobalUnlock(m_handle);
        if (m_handle)
            GlobalFree(m_handle);
    }
    CScratchBlock(const CScratchBlock&) = delete;
    CScratchBlock& operator=(const CScratchBlock&) = delete;

    BYTE* Data() const { return m_data; }

private:
    HGLOBAL m_handle;
    BYTE* m_data;
};

} // namespace globalblock
