#pragma once
// The preview record of one edge surface of a 3D V-carve: what the 3D preview
// draws of the inclined face that a pointed tool leaves along an outline piece.
#include <geomath/DPoint.h>

#pragma pack(push, 1)
struct tagSURFACEPARA {
    int nKind;
    C3DDPoint pt[4];
    int nCount;
};
#pragma pack(pop)
static_assert(sizeof(tagSURFACEPARA) == 104, "tagSURFACEPARA is 104 bytes");
