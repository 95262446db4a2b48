#pragma once
// Shared by the users of the crossing loops: keeping the loops of a
// self-crossing path that are not small beside the largest.
#include <geomstore/CrossingLoops.h>

namespace crossingloops {

// Appends the loops of a path normalised by GetFigIntersectRingArray whose
// box (width times height) is at least share of the largest loop's box.
void AppendLargeLoops(CRingArray& out, CFigureArray& path, CRingInsectArray& crossings, double share);

} // namespace crossingloops
