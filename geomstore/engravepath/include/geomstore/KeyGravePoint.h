#pragma once
// The key points of V-carving a ring of lines: at every corner the point where
// a pointed tool centred at an inset distance touches both figures, z being
// that inset in millimetres. Every figure is taken as its chord p0 -> p3, and
// the carved side of a figure is that of the normal (-dy, dx) of its direction.
#include <geomstore/Figure.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <geomath/DPoint.h>

#pragma pack(push, 1)
struct tagKEYGRAVEPOINT {
    C3DDPoint ptKey;
    // The outline corner the point belongs to; (0, 0) for line points.
    CDPoint ptCorner;
    // 1 when the tool runs from the point out to the corner and back.
    int nConnect;
    // 1 for the adjusted middle point of a reflex corner.
    int nCornerMid;
    int nRing;
    // The ring figure that follows the key point.
    int nFigure;
    // 1 a key point, 3 an inner point of a corner's run, 2 a line point.
    int nKind;
};
#pragma pack(pop)
static_assert(sizeof(tagKEYGRAVEPOINT) == 60, "tagKEYGRAVEPOINT is 60 bytes");

// The crossing of the two figures' lines moved inwards by d (f1 ends where f2
// begins); at a reflex corner three points: the end of f1's moved line, a
// middle point and the start of f2's. Returns the number of points written.
GEOMSTORE_API int GetCurrKeyPoint(C3DDPoint* out, tagFIGURE& f1, tagFIGURE& f2, double d);
// The crossing of the moved lines, or the midpoint between them when they do not cross.
GEOMSTORE_API C3DDPoint GetCurrKeyPoint(tagFIGURE& f1, tagFIGURE& f2, double d);
// Pulls the key point back towards its corner where other parts of the
// outline come nearer to it than its inset. Returns 1.
GEOMSTORE_API int AdjustStartPoint(C3DDPoint& key, CDPoint corner, CRingArray& rings, double dmax, int unused);
// 1 when the corner turns by 60 degrees or more and the key point lies
// farther from it than the tool reaches at the key point's inset.
GEOMSTORE_API int IsConnectStartPoint(C3DDPoint& key, tagFIGURE& f1, tagFIGURE& f2);
// The middle point of a reflex corner, kept clear of the outline's other vertices.
GEOMSTORE_API C3DDPoint AdjustCornerMidPoint(C3DDPoint mid, C3DDPoint first, C3DDPoint last, tagFIGURE& f1,
                                             tagFIGURE& f2, CRingArray& rings);
