#pragma once
// The fill of a ring set as the region operations and their checks read it.
//
// The set rule. A point lies in the region of a ring set where the sum over
// its rings of weight(r) times the winding number of ring r round the point
// (the ring running as it was drawn) is not nil. A ring that crosses another
// ring of the set or itself, or shares a stretch of side with another (sides
// drawn over each other, along two pieces of the flattened outline or a
// straight side), has the weight +1: such rings count as they run, as a face
// fills its glyphs and as overlapping letters and near copies are meant; so
// does a ring no point of which keeps an eighth of the width clear of the
// others (a copy moved by a hair). A ring that crosses and shares nothing
// (it may touch others at points) counts as its nesting depth says,
// whichever way it runs: where an even number of the set's rings hold it, it
// adds material (its weight turns its winding inside it to the sign of the
// winding the rings round it already give there, +1 where they give none);
// where an odd number hold it, it cuts a hole (the opposite sign, -1 where
// they give none). So a user's shape whose hole runs the same way as its
// outline keeps its hole, as the display's even-odd fill shows it. A ring
// that is not closed bounds nothing and has the weight 0.
//
// Overlap removal, the region made simple, engraving and their checks all
// read a set by this rule, with the same width, so that they agree.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <vector>

// The width every module passes: sides nearer than this to each other are
// taken as one stretch.
const double SET_FILL_WIDTH = 2e-3;

// weights gets one weight per ring of the set from nFirst on (+1, -1 or 0),
// worked out from the rings alone: the crossings and shared stretches are
// looked for through one index of the outline flattened within a sixteenth
// of the width, and the nesting depths by points located through it.
GEOMSTORE_API void GetSetFillWeights(const CRingArray& rings, int nFirst, double dWidth, std::vector<int>& weights);
