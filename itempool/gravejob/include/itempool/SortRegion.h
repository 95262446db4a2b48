#pragma once
// The machining order of regions on a page: the region nearest the top-left
// corner first, then row by row, each next one the nearest.
#include <itempool/ItemPoolApi.h>

#include <classlib/Array.h>
#include <geomath/DRect.h>

// Reorders the list and its rectangles (one per entry, normalised on the
// way) together.
ITEMPOOL_API void SortRegion(CWordArray& indices, CDRect* pRects);
