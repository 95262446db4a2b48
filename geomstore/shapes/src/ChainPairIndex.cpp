/*
 * Keeps (key, value) pairs in a flat table whose size is a power of two: a pair is sought from its
 * home slot onward until it or an empty slot turns up. Insert and Erase therefore leave no empty
 * slot between a pair and its home. Both may move slots, so a Slot pointer must not be used after
 * either.
 */
#include "ChainPairIndex.h"

namespace chainpairindex {

const size_t kFirstCapacity = 16;

} // namespace chainpairindex

size_t CChainPairIndex::HomeOf(int nKey, int nValue) const
{
    // The casts through uint32_t keep a negative value out of the key's half: key 1 with value -1
    // packs to 0x00000001FFFFFFFF.
    const uint64_t pair = (static_cast<uint64_t>(static_cast<uint32_t>(nKey)) << 32) | static_cast<uint32_t>(nValue);
    const uint64_t mixed = pair * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed ^ (mixed >> 29)) & (m_slots.size() - 1);
}

CChainPairIndex::Slot* CChainPairIndex::Find(int nKey, int nValue)
{
    return const_cast<Slot*>(static_cast<const CChainPairIndex*>(this)->Find(nKey, nValue));
}

const CChainPairIndex::Slot* CChainPairIndex::Find(int nKey, int nValue) const
{
    // Also covers the table before its first Grow, when there is no slot to probe.
    if (m_nUsed == 0)
        return nullptr;
    for (size_t i = HomeOf(nKey, nValue);; i = Next(i)) {
        const Slot& slot = m_slots[i];
        if (slot.nNode == 0)
            return nullptr;
        if (slot.nKey == nKey && slot.nValue == nValue)
            return &slot;
    }
}

// Kept at most half full, so that probe runs stay short.
void CChainPairIndex::Grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(old.empty() ? chainpairindex::kFirstCapacity : old.size() * 2, Slot{0, 0, 0, 0});
    for (const Slot& slot : old) {
        if (slot.nNode == 0)
            continue;
        size_t i = HomeOf(slot.nKey, slot.nValue);
        while (m_slots[i].nNode != 0)
            i = Next(i);
        m_slots[i] = slot;
    }
}

void CChainPairIndex::Insert(int nKey, int nValue, int nNode)
{
    // With 16 slots the ninth pair doubles the table, as 9 * 2 > 16. The home is taken afterwards
    // because growing changes the mask.
    if ((m_nUsed + 1) * 2 > m_slots.size())
        Grow();
    size_t i = HomeOf(nKey, nValue);
    while (m_slots[i].nNode != 0)
        i = Next(i);
    m_slots[i] = Slot{nKey, nValue, nNode, 1};
    ++m_nUsed;
}

// Every slot after the freed one in the same run moves back into the gap
// when its home does not lie between the gap and itself.
void CChainPairIndex::Erase(int nKey, int nValue)
{
    Slot* pSlot = Find(nKey, nValue);
    if (pSlot == nullptr)
        return;
    size_t gap = static_cast<size_t>(pSlot - m_slots.data());
    for (size_t i = Next(gap); m_slots[i].nNode != 0; i = Next(i)) {
        const size_t home = HomeOf(m_slots[i].nKey, m_slots[i].nValue);
        const size_t mask = m_slots.size() - 1;
        // Distances wrap round the table's end. With 16 slots, gap 15 and i 1, home 0 gives 1 < 2
        // and the slot stays; home 15 gives 2 < 2, which fails, so it moves.
        if (((i - home) & mask) < ((i - gap) & mask))
            continue;
        m_slots[gap] = m_slots[i];
        gap = i;
    }
    m_slots[gap].nNode = 0;
    --m_nUsed;
}

void CChainPairIndex::Clear()
{
    for (Slot& slot : m_slots)
        slot.nNode = 0;
    m_nUsed = 0;
}
