#pragma once
// Hash index of the (key, value) pairs of a one-to-many index: for each pair,
// the first chain node that holds it and how many nodes of the chain hold it.
// Open addressing with linear probing; slots are taken back by shifting the
// following run, so lookups never meet tombstones.
#include <cstdint>
#include <vector>

class CChainPairIndex {
public:
    struct Slot {
        int nKey;
        int nValue;
        int nNode; // 0 marks an empty slot: chain nodes start at 1
        int nCount;
    };

    Slot* Find(int nKey, int nValue);
    const Slot* Find(int nKey, int nValue) const;
    // The pair must not be present.
    void Insert(int nKey, int nValue, int nNode);
    void Erase(int nKey, int nValue);
    void Clear();

private:
    size_t HomeOf(int nKey, int nValue) const;
    size_t Next(size_t nSlot) const { return (nSlot + 1) & (m_slots.size() - 1); }
    void Grow();

    std::vector<Slot> m_slots;
    size_t m_nUsed = 0;
};
