#pragma once
// One ring flattened as GetLineRing flattens it, into a list a search can
// index directly.
#include <geomstore/FigureArray.h>

#include <vector>

// The lines of the ring flattened as GetLineRing flattens each ring, each
// carrying in its nDirect the index of the figure it comes from; none when
// they would be two or fewer.
void GetLineSegments(std::vector<tagFIGURE>& out, CFigureArray& ring, double tolerance, double sizeShare);
