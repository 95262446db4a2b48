/*
 * Packs capability values into movable global memory blocks and reads them back. The enumeration
 * and array builders fill a fixed head and leave allocation and item copying to BuildContainer;
 * the one-value builder writes its item into the head itself. Readers wrap the handle in a
 * LockedContainer, copy the head out first, then use its item type to find and widen one item.
 * TwainItemSize sets the stride on both sides, so a type's size must change there alone.
 */
#include "TwainContainers.h"

#include <cstring>

namespace {

// Items are little-endian, as the platform stores them.
void PutItem(BYTE* pAt, TW_UINT16 nItemType, TW_UINT32 nItem)
{
    // Copies the low bytes of nItem, so a wider value is cut: 0x1234 stored as an 8-bit type
    // leaves 0x34.
    std::memcpy(pAt, &nItem, static_cast<size_t>(TwainItemSize(nItemType)));
}

TW_UINT32 GetItem(const BYTE* pAt, TW_UINT16 nItemType)
{
    // The bytes not copied stay zero, so negative items are not sign-extended: an INT16 of -1
    // comes back as 65535 and the caller has to cast it.
    TW_UINT32 nItem = 0;
    std::memcpy(&nItem, pAt, static_cast<size_t>(TwainItemSize(nItemType)));
    return nItem;
}

// A block of the fixed part followed by the items.
HGLOBAL BuildContainer(const void* pHead, size_t nHead, TW_UINT16 nItemType, const TW_UINT32* pItems, TW_UINT32 nCount)
{
    const size_t nItemSize = static_cast<size_t>(TwainItemSize(nItemType));
    // GHND makes the block movable and zero-filled. Three UINT16 items after an enumeration head
    // take 14 + 2 * 3 = 20 bytes.
    HGLOBAL hContainer = GlobalAlloc(GHND, nHead + nItemSize * nCount);
    if (hContainer == nullptr)
        return nullptr;
    auto* pBlock = static_cast<BYTE*>(GlobalLock(hContainer));
    std::memcpy(pBlock, pHead, nHead);
    for (TW_UINT32 i = 0; i < nCount; ++i)
        PutItem(pBlock + nHead + nItemSize * i, nItemType, pItems[i]);
    GlobalUnlock(hContainer);
    return hContainer;
}

// The container's bytes while it is locked, with their number.
class LockedContainer {
public:
    explicit LockedContainer(HGLOBAL hContainer)
        : m_hContainer(hContainer), m_pBytes(static_cast<const BYTE*>(GlobalLock(hContainer))),
          m_nSize(m_pBytes != nullptr ? GlobalSize(hContainer) : 0)
    {
    }
    ~LockedContainer()
    {
        if (m_pBytes != nullptr)
            GlobalUnlock(m_hContainer);
    }
    // A copy would unlock the same handle a second time.
    LockedContainer(const LockedContainer&) = delete;
    LockedContainer& operator=(const LockedContainer&) = delete;

    // Copies the fixed part; FALSE when the block is shorter.
    template <typename T>
    BOOL Head(T& head) const
    {
        if (m_nSize < sizeof head)
            return FALSE;
        std::memcpy(&head, m_pBytes, sizeof head);
        return TRUE;
    }
    BOOL Item(size_t nHead, TW_UINT16 nItemType, TW_UINT32 nIndex, TW_UINT32& nItem) const
    {
        const size_t nItemSize = static_cast<size_t>(TwainItemSize(nItemType));
        // The item's end must lie within the block: index 2 of UINT16 items after a 14-byte head
        // needs 14 + 2 * 3 = 20 bytes.
        if (nHead + nItemSize * (static_cast<size_t>(nIndex) + 1) > m_nSize)
            return FALSE;
        nItem = GetItem(m_pBytes + nHead + nItemSize * nIndex, nItemType);
        return TRUE;
    }

private:
    HGLOBAL m_hContainer;
    // Declared before m_nSize, whose initializer tests it. A failed lock leaves the size 0, so
    // Head refuses and the destructor skips the unlock.
    const BYTE* m_pBytes;
    SIZE_T m_nSize;
};

} // namespace

int TwainItemSize(TW_UINT16 nItemType)
{
    switch (nItemType) {
    case TWTY_INT8:
    case TWTY_UINT8:
        return 1;
    case TWTY_INT32:
    case TWTY_UINT32:
    case TWTY_FIX32:
        return 4;
    default:
        return 2;
    }
}

HGLOBAL BuildTwainOneValue(TW_UINT16 nItemType, TW_UINT32 nItem)
{
    TW_ONEVALUE value;
    std::memset(&value, 0, sizeof value);
    value.ItemType = nItemType;
    // No items are appended, because Item is part of the fixed head: the block is 6 bytes for any
    // item type.
    HGLOBAL hContainer = BuildContainer(&value, sizeof value, nItemType, nullptr, 0);
    if (hContainer == nullptr)
        return nullptr;
    auto* pBlock = static_cast<BYTE*>(GlobalLock(hContainer));
    PutItem(pBlock + offsetof(TW_ONEVALUE, Item), nItemType, nItem);
    GlobalUnlock(hContainer);
    return hContainer;
}

HGLOBAL BuildTwainEnumeration(TW_UINT16 nItemType, const TW_UINT32* pItems, TW_UINT32 nCount, TW_UINT32 nCurrent,
                              TW_UINT32 nDefault)
{
    TW_ENUMERATION_HEAD head;
    head.ItemType = nItemType;
    head.NumItems = nCount;
    head.CurrentIndex = nCurrent;
    head.DefaultIndex = nDefault;
    return BuildContainer(&head, sizeof head, nItemType, pItems, nCount);
}

HGLOBAL BuildTwainArray(TW_UINT16 nItemType, const TW_UINT32* pItems, TW_UINT32 nCount)
{
    TW_ARRAY_HEAD head;
    head.ItemType = nItemType;
    head.NumItems = nCount;
    return BuildContainer(&head, sizeof head, nItemType, pItems, nCount);
}

BOOL ReadTwainOneValue(HGLOBAL hContainer, TW_UINT32& nItem)
{
    const LockedContainer block(hContainer);
    TW_ONEVALUE value;
    // Head must succeed before value.ItemType is read; the short circuit keeps that order.
    return block.Head(value) && block.Item(offsetof(TW_ONEVALUE, Item), value.ItemType, 0, nItem);
}

BOOL ReadTwainEnumerationItem(HGLOBAL hContainer, TW_UINT32 nIndex, TW_UINT32& nItem)
{
    const LockedContainer block(hContainer);
    TW_ENUMERATION_HEAD head;
    // GlobalSize may exceed the size asked for, so the item count is checked as well as the
    // block's end.
    if (!block.Head(head) || nIndex >= head.NumItems)
        return FALSE;
    return block.Item(sizeof head, head.ItemType, nIndex, nItem);
}

BOOL ReadTwainEnumerationCurrent(HGLOBAL hContainer, TW_UINT32& nIndex)
{
    const LockedContainer block(hContainer);
    TW_ENUMERATION_HEAD head;
    if (!block.Head(head))
        return FALSE;
    // Handed back as stored, without a comparison with NumItems; ReadTwainEnumerationItem refuses
    // an index beyond the count.
    nIndex = head.CurrentIndex;
    return TRUE;
}
