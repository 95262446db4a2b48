#pragma once
// Checks of outlines before they are machined: rings left open, rings that
// cross themselves, and rings that cross each other. Each writes one report
// line per finding with the caller's line format and returns the count.
#include <itempool/ItemPoolApi.h>

#include <geomstore/FigureArray.h>
#include <geomstore/RingArray.h>

#include <classlib/File.h>
#include <classlib/String.h>

// Appends every ring closed by a line from its end to its start; a ring of
// one line and the same line back is a finding that is left out.
ITEMPOOL_API int CheckRingsUnclosed(CRingArray& out, CRingArray& in, CFile& report, CString& lineFormat);
// Appends the loops every ring falls into at its self-crossings (with
// bKeepLargeOnly only those of at least 1 % of the largest box).
ITEMPOOL_API int CheckRingArrayIntersect(CRingArray& out, CRingArray& in, CFile& report, CString& lineFormat,
                                         int bKeepLargeOnly);
// Reports every pair of rings that cross with the box around both.
ITEMPOOL_API int CheckRingsCrossing(CRingArray& rings, CFile& report, CString& lineFormat);
ITEMPOOL_API int CheckFiguresCross(CFigureArray& first, CFigureArray& second);
