#pragma once
// Blocks of movable global memory as the tracers use them, locked for one
// call.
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

} // namespace globalblock
