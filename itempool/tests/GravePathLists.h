#pragma once
// What the engraving path tests share: the three path lists of a record and
// square rings.
#include <itempool/GraveRecords.h>

#include <geomstore/RingArray.h>

namespace gravepathlists {

struct PathLists {
    CGravePointArray points;
    CWordArray counts;
    CWordArray regions;
};

inline void AddSquare(CRingArray& rings, double left, double top, double size)
{
    rings.AddRectangle(CDPoint(left, top), CDPoint(left + size, top + size), 0.0);
}

} // namespace gravepathlists
