#pragma once
// The regions of a ring set, as the border bands and the contour fill take
// them.
#include <geomstore/RingArray.h>

#include <vector>

// Each ring of even nesting depth (an outer boundary), in ring order,
// followed by the rings whose smallest enclosing ring it is (its holes).
std::vector<std::vector<int>> GetRingRegions(CRingArray& rings);
