#pragma once
// The region of a ring set as simple rings, before tool paths are worked out
// on it. Outlines from fonts and files are often not simple: a brush-style
// face's ring crosses itself in a hook a hundredth of a millimetre across,
// letters overlap, a text is duplicated and nudged by a hair, a drawing is
// imported twice. The tool paths are built on rings that bound their
// material on one side everywhere, and a ring that crosses itself or another
// sends them anywhere.
//
// The region is the one the set fills by the set rule (ResultJudge.h): the
// rings that cross or run along others or themselves count as they run, as
// a face fills its glyphs; the rings that cross nothing count as they nest,
// whichever way round they run. The rings that may meet are flattened
// finely, snapped to a grid of a nanometre and cut at every crossing, and
// the pieces that have the region on one side and not on the other are
// joined into loops; each stretch of a loop that follows one figure of the
// input becomes the piece of that figure, so curves stay curves. Rings that
// cross nothing and bound the region stay as they are; rings apart from
// every other are not touched, and most sets have nothing to resolve and
// are only searched. Loops that touch meet at points only.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

// How closely engraving paths follow their outlines: a thousandth of an inch.
const double GRAVE_PATH_PRECISION = 0.0254;

// Makes the closed rings of the set simple, in place; open rings are left as
// they are. The rings of each attribute are resolved among themselves and
// their loops keep it. A loop of material no wider and no higher than the
// precision is left out, and so is a hair of material; holes, however small,
// stay. Returns the number of rings resolved or dropped, 0 when the set was
// left as it was.
GEOMSTORE_API int MakeRegionSimple(CRingArray& rings, double dPrecision);
