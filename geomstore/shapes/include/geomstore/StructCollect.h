#pragma once
// Paged store of fixed-size records addressed by a stable int index.
// Records live in blocks that are never moved or merged, so record addresses
// and indices stay valid while other tables refer to them. Blocks come from
// the heap, not as movable global memory: the system hands out only about
// 65,500 movable handles to a process, and every ring set has a store. The
// first block is made by the first addition and holds a few records; each
// next one holds twice as many, up to the full block, so that a small ring
// set stays small.
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>

class GEOMSTORE_API CStructCollect {
public:
    // Full blocks of 4096 bytes rounded down to whole records.
    explicit CStructCollect(int nStructSize);
    CStructCollect(int nStructSize, int nBlockBytes);
    virtual ~CStructCollect();
    CStructCollect(const CStructCollect&) = delete;
    CStructCollect& operator=(const CStructCollect&) = delete;

    // Forgets every record but keeps the blocks for reuse.
    virtual void RemoveAll();

    // Returns the index used, or -1 when no block could be allocated (the
    // user is told, and the store is as it was).
    int Add(const void* pRecord);
    // An index equal to the count is an Add. Returns the index used, or -1
    // for an index that was never handed out.
    int SetAt(const void* pRecord, int nIndex);
    // Queues the index for reuse; the record's bytes stay until it is reused.
    int RemoveAt(int nIndex);
    void* GetAt(int nIndex) const;
    // How many records from nIndex on, its own included, lie one after
    // another in its block: a reader may step through them from GetAt(nIndex).
    int GetContiguous(int nIndex) const;
    int GetNewPos() const;
    // The high-water number of records, freed indices included.
    int GetSizes() const;
    // Freed indices waiting to be handed out again.
    int GetFreedCount() const { return m_nFreedWaiting; }
    // Which store this is and how often its records were written or forgotten:
    // what a reader derived from the records holds while both stay the same.
    // Writes through the pointer GetAt hands out are not counted.
    unsigned long long GetSerial() const { return m_nSerial; }
    unsigned long long GetRevision() const { return m_nRevision; }

protected:
    int m_nBlockBytes;
    int m_nCount;
    int m_nStructSize;
    int m_nStructsPerBlock;
    CPtrArray m_blocks;
    // Oldest first, from m_nFreedHead on. Held 32 bits wide: indices above
    // 65535 are freed like any other.
    CDWordArray m_freeIndices;

private:
    void SetGeometry(int nStructSize, int nBlockBytes);
    int BlockRecords(INT_PTR nBlock) const;
    bool AppendBlock();
    void CopyInto(int nIndex, const void* pRecord);
    bool IsFreed(int nIndex) const;
    void TakeFreed(int nIndex);
    void SkipTakenFreed();
    void ClearFreed(INT_PTR nGrowBy);

    // Entries before it were handed out again; the queue starts here.
    INT_PTR m_nFreedHead;
    // Per record index, 1 + its place in m_freeIndices while it waits
    // there, else 0; grown only as far as some index has been freed.
    CDWordArray m_freedPlace;
    int m_nFreedWaiting;
    // The growing blocks before the full ones, and the records they hold together.
    int m_nGrowingBlocks;
    int m_nGrowingRecords;
    // Records the allocated blocks hold.
    int m_nCapacity;
    unsigned long long m_nSerial;
    unsigned long long m_nRevision;
};
