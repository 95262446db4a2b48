#pragma once
// Shared by the users of the crossing loops: keeping the loops of a
// self-crossing path by their size.
#include <geomstore/CrossingLoops.h>

#include <vector>

namespace crossingloops {

// GetCloseRing leaves out loops narrower or lower than this.
const double MIN_LOOP_SIDE = 0.1;
// An offset's loops are told apart by their winding and their clearance
// from the path rather than their size: where a shrunk stroke narrows to
// about twice the offset, its two sides cross and what is left of it is a
// row of slivers a few hundredths of a millimetre wide, each a part of the
// region. Only specks narrower than this are left out.
const double OFFSET_LOOP_MIN_SIDE = 0.01;

// Whether a loop's box is not both wider and higher than the side.
inline bool IsNarrowerThan(const CDRect& box, double side)
{
    return !(box.Width() > side && box.Height() > side);
}

// GetFigIntersectRingArray for a path given to be spaced, whose loops however
// small bound parts of its region: curves smaller than the flattening
// tolerance, and the curves beside them, are flattened within a share of
// their size, and where the path turns back on itself at a joint the
// crossings of the two figures there are asked of the figures themselves,
// so that a hook at a stroke's end is seen to cross the curve that leaves
// its tip.
void GetOwnCrossings(CRingInsectArray& crossings, CFigureArray& path);

// GetFigIntersectRingArray with the curves flattened within a ten-thousandth
// of a millimetre, for an offset chain whose loops show a missed crossing.
void GetFineChainCrossings(CRingInsectArray& crossings, CFigureArray& path);

// Appends the loops of a path normalised by GetFigIntersectRingArray whose
// box (width times height) is at least share of the largest loop's box.
void AppendLargeLoops(CRingArray& out, CFigureArray& path, CRingInsectArray& crossings, double share);

// Appends every loop of a path normalised by GetFigIntersectRingArray that
// encloses something, however small: a hair-wide loop still bounds a part
// of the path's even-odd region.
void AppendEveryLoop(CRingArray& out, CFigureArray& path, CRingInsectArray& crossings);

// The flat segments the thread's last search for a path's own crossings went
// over, each carrying in its nDirect the index of the figure it comes from.
const std::vector<tagFIGURE>& GetSearchedSegments();

// GetCloseRing for the chain of an offset, leaving out only specks.
void AppendOffsetLoops(CRingArray& out, CFigureArray& path, CRingInsectArray& crossings);

} // namespace crossingloops
