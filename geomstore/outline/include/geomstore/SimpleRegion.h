#pragma once
// The region of a ring set as simple rings, before tool paths are worked out
// on it. Outlines from fonts and files are often not simple: a brush-style
// face's ring crosses itself in a hook a hundredth of a millimetre across,
// letters overlap, a contour overlaps itself. The tool paths are built on
// rings that bound their material on one side everywhere, and a ring that
// crosses itself or another sends them anywhere.
//
// The region holds what the winding of the rings covers, as a face fills its
// glyphs and as the overlap removal merges letters; rings that cross nothing
// count as they nest (even-odd), whichever way round they run. A ring that
// crosses itself is cut at its crossings into loops that cross nowhere, and
// a loop is kept where the winding on its two sides differs between none and
// some: a loop that a contour wraps twice, or one that stands out of a
// counter into the material, bounds nothing. A loop no wider and no higher
// than the precision is left out (the region it changes lies within the
// precision of the rest), and so is one of no width that holds material.
// Rings that overlap each other are then merged, with the rings that lie
// inside them, as the overlap removal merges letters; a merge that loses a
// ring no other ring crosses (a counter the grouping took for a letter) is
// not taken, and those rings stay as they were. Rings that only touch at
// a point, and rings away from any overlap, are left as they are; most sets
// have nothing to resolve and are only searched.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

// How closely engraving paths follow their outlines: a thousandth of an inch.
const double GRAVE_PATH_PRECISION = 0.0254;

// Makes the closed rings of the set simple, in place; open rings are left as
// they are. Each ring's loops keep its attribute; rings merged with others
// are merged with those of their attribute only. Returns the number of rings
// resolved and of merges taken, 0 when the set was left as it was.
GEOMSTORE_API int MakeRegionSimple(CRingArray& rings, double dPrecision);
