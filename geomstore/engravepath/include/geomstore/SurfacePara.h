#pragma once
// The preview record of one edge surface of a 3D V-carve: what the 3D preview
// draws of the inclined face that a pointed tool leaves along an outline piece.
#include <geomath/DPoint.h>

#pragma pack(push, 1)
struct tagSURFACEPARA {
    int nType;            // 1 plane, 2 cone
    C3DDPoint ptTop1;     // plane: start of the top edge; cone: the apex
    C3DDPoint ptTop2;     // plane: end of the top edge; cone: the apex again
    C3DDPoint ptBottom1;  // start of the bottom edge
    C3DDPoint ptBottom2;  // end of the bottom edge
    int nPoints;          // points of this surface in the preview point list, after the previous record's
};
#pragma pack(pop)
static_assert(sizeof(tagSURFACEPARA) == 104, "tagSURFACEPARA is 104 bytes");
