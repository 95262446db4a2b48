#pragma once
// A ring's figures cleaned as CRingArray::NoPointAdd cleans them, for a
// caller that keeps its rings as lists of figures.
#include <geomstore/Figure.h>

#include <vector>

// out gets the figures of the ring without degenerate ones, those flat along
// an axis made lines, closed exactly on itself; false where NoPointAdd would
// leave the ring out (one figure kept or none).
bool GetNoPointFigures(const std::vector<tagFIGURE>& ring, std::vector<tagFIGURE>& out);
