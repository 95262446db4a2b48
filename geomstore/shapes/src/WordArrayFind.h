#pragma once
// Membership in a list of 16-bit values (ring numbers, attributes).
#include <classlib/Array.h>

inline bool Contains(const CWordArray& list, WORD value)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i] == value)
            return true;
    }
    return false;
}
