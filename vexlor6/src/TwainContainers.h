#pragma once
// The containers in which capability values travel between an application and a TWAIN source:
// one value, an enumeration with its current and default index, or an array, each a block of
// movable global memory whose items follow its fixed part, as large as their type says.
#include "TwainTypes.h"

// Bytes of one item: 1 for the 8-bit types, 4 for the 32-bit ones and the fixed-point number,
// 2 for the rest.
int TwainItemSize(TW_UINT16 nItemType);

// New containers, or null when no memory is left; the caller frees them.
HGLOBAL BuildTwainOneValue(TW_UINT16 nItemType, TW_UINT32 nItem);
HGLOBAL BuildTwainEnumeration(TW_UINT16 nItemType, const TW_UINT32* pItems, TW_UINT32 nCount, TW_UINT32 nCurrent,
                              TW_UINT32 nDefault);
HGLOBAL BuildTwainArray(TW_UINT16 nItemType, const TW_UINT32* pItems, TW_UINT32 nCount);

// The value of a one-value container, or the item at an index of an enumeration; FALSE when
// the block does not hold it.
BOOL ReadTwainOneValue(HGLOBAL hContainer, TW_UINT32& nItem);
BOOL ReadTwainEnumerationItem(HGLOBAL hContainer, TW_UINT32 nIndex, TW_UINT32& nItem);
// An enumeration's current index; FALSE when the block is too short for one.
BOOL ReadTwainEnumerationCurrent(HGLOBAL hContainer, TW_UINT32& nIndex);
