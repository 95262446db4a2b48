#pragma once
// Joining the successive offset contours of a region into continuous paths,
// so that a tool clearing the region by contours plunges once per path.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

// One linked vertex of a contour (the start of one of its figures).
struct tagRINGLINK {
    int nRing;
    int nFigure;
    // The next linked vertex of the same contour along it.
    int nNext;
    // The vertex of the parent contour that links down to this one, -1 none.
    int nUp;
    // The vertex of a child contour this one links to, -1 none.
    int nDown;
    int bCopied;
    int bReturned;
    int bDescended;
};

// Appends to out one path per contour that is not joined to its parent: the
// contour with every contour nested directly inside it (and theirs) that lies
// within maxDist, entered and left by a straight link line between the pair
// of vertices nearest each other. Contours out of reach stay paths of their
// own.
GEOMSTORE_API void ConnectOffsetRings(CRingArray& out, CRingArray& contours, double maxDist);
