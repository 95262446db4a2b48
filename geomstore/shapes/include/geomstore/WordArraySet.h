#pragma once
// Differences of two lists of 16-bit values, in list order with repeats.
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>

// out = the values of first that occur nowhere in second; returns its count.
GEOMSTORE_API int GetWordArrayDiff(CWordArray& out, CWordArray& first, CWordArray& second);
// Appends the values of first not in second, then those of second not in
// first; returns out's count.
GEOMSTORE_API int GetWordArrayXOR(CWordArray& out, CWordArray& first, CWordArray& second);
