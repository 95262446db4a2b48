#pragma once
// Hairline loops where a ring folds back on itself at a node.
#include <geomstore/RingArray.h>

#include <vector>

// Cuts off each short loop that a ring makes where two neighbouring figures
// fold back and cross each other just before their common node, when the
// loop's two sides keep within a hair of each other all along: the figures
// then meet at the crossing. Returns the number of loops cut off.
int TrimHairlineFoldLoops(CRingArray& rings);
// The same for one ring's figures.
int TrimHairlineFoldLoops(std::vector<tagFIGURE>& ring);
