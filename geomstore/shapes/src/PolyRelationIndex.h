#pragma once
// Index tables of the polygon relations are 32-bit word arrays read as ints.
#include <classlib/Array.h>

// Pairs of the relation's records are indexed by side: 0 the figure of set
// A, 1 the figure of set B.
const int RELATION_SIDE_A = 0;
const int RELATION_SIDE_B = 1;

inline int IndexCount(const CDWordArray& a)
{
    return static_cast<int>(a.GetSize());
}

inline int IndexAt(const CDWordArray& a, int i)
{
    return static_cast<int>(a[i]);
}
