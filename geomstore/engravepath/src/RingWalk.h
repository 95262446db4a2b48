#pragma once
// The order in which the V-carve engine walks the figures of a region's rings.
// Where rings touch at a point (holes corner to corner, a hole on the outer
// ring, a ring on itself), every ring alone claims the other rings' sides of
// the point as material; the walk instead turns at the point from each ring
// onto the ring whose side bounds the same stretch of material, so that the
// surfaces on either side of the point meet there at depth 0.
#include <geomstore/Figure.h>
#include <geomstore/RingArray.h>

#include <vector>

struct tagFIGUREREF {
    int nRing;
    int nFigure;
};

struct tagRINGWALK {
    // Per ring its figures, those of no length left out and an edge split
    // where another ring touches it.
    std::vector<std::vector<tagFIGURE>> rings;
    // Per ring and figure the figure that follows it along its material.
    std::vector<std::vector<tagFIGUREREF>> next;
    // Per ring and figure 1 when the figure bounds no material and carries no surface.
    std::vector<std::vector<char>> dropped;
};

// Rings that come nearer than this to a point of another (or of their own)
// count as touching there and are joined exactly at that point.
const double RING_TOUCH_TOL = 1e-4;

void BuildRingWalk(tagRINGWALK& walk, CRingArray& rings);

// The unit direction of travel of a figure at its start or end. An arc with a
// set direction flag runs with growing angle, its centre on the left.
CDPoint FigureTravelDirection(const tagFIGURE& fig, bool atEnd);
