#pragma once
// Index tables of the polygon relations are 32-bit word arrays read as ints.
#include <classlib/Array.h>

inline int IndexCount(const CDWordArray& a)
{
    return static_cast<int>(a.GetSize());
}

inline int IndexAt(const CDWordArray& a, int i)
{
    return static_cast<int>(a[i]);
}
