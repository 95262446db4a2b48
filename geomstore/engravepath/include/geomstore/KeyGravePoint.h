#pragma once
// The key points of V-carving a ring of lines: at every corner the point where
// a pointed tool centred at an inset distance touches both figures, z being
// that inset in millimetres. Every figure is taken as its chord p0 -> p3, and
// the carved side of a figure is that of the normal (-dy, dx) of its direction.
#include <geomstore/Figure.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/FigureArray.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>

#include <geomath/DPoint.h>

class CWnd;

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

// Line points: the points between two key points a and b along one figure at
// the largest inset that the opposite outline allows, at most dmax; a and b
// themselves are not appended.
GEOMSTORE_API void AdjustLinePoint(CArray<C3DDPoint>& out, C3DDPoint a, C3DDPoint b, tagFIGURE& fig, CRingArray& rings,
                                   double dmax);
// a, the line points along the line through c parallel to a -> b, then b.
GEOMSTORE_API void AdjustLinePoint(CArray<C3DDPoint>& out, C3DDPoint a, C3DDPoint b, CDPoint& c, CRingArray& rings,
                                   double dmax);
// A run from the key point towards pt and back, each sample no deeper than
// its distance to the vertex polyline; lowers the mismatch of the vertices
// that the run reaches.
GEOMSTORE_API void AdjustLinePoint(CArray<C3DDPoint>& out, C3DDPoint& key, CDPoint pt, CArray<CDPoint, CDPoint>& vertices,
                                   int count, double* mismatch, double tol);
// In the figure's frame (the figure along the y axis): the point at p's
// height halfway towards p, stepped towards the axis until its clearance
// from the boundary segments (pairs of points) reaches its inset.
GEOMSTORE_API C3DDPoint GetClearDepthPoint(CArray<CDPoint, CDPoint>& segments, C3DDPoint p, double dmax, int side,
                                           double unused, int& ok);
// Sorts by y, dropping the later of two points at one height.
GEOMSTORE_API void SortPointsByY(CArray<C3DDPoint>& list, int ascending);
// 1 when cur lies on the segment prev -> next, its z on their straight slope.
GEOMSTORE_API int IsRedundantPoint(C3DDPoint prev, C3DDPoint next, C3DDPoint cur);
// 1 when a figure of rings crosses the segment p -> q.
GEOMSTORE_API int IsThereLineBetween(CRingArray& rings, CDPoint& p, CDPoint& q);
// Sorted insertion by key into parallel arrays with room for one more; a
// repeated key keeps the point of smaller z.
GEOMSTORE_API void Insert3DPoint(C3DDPoint* points, double* keys, C3DDPoint& p, double key, int& count);

// Merged corners, where the run of kept figures skipped the ring figures
// from + 1 to to - 1 (indices modulo the ring's n figures).
// Where the line from the corner through the key point meets the skipped
// figures (the midpoint of figure to when it misses them all).
GEOMSTORE_API CDPoint GetRealFig(C3DDPoint& key, CDPoint& corner, int from, int to, tagFIGURE& part1, tagFIGURE& part2,
                                 CRingArray& rings, int ring, int n);
// The largest distance from the key point to the ends of figures from + 1 to to.
GEOMSTORE_API double GetMaxDiff(C3DDPoint& key, CRingArray& rings, int ring, int from, int to);
// Records the key point with spikes out towards the skipped vertices.
GEOMSTORE_API C3DDPoint PointsAdjustByNormal(CArray<tagKEYGRAVEPOINT>& keys, C3DDPoint& key, CRingArray& rings, int ring,
                                             CDPoint real, int from, int to);
// A path that follows each skipped figure at its own inset.
GEOMSTORE_API C3DDPoint PointsAdjustByTagent(CArray<C3DDPoint>& out, C3DDPoint& unused, CRingArray& rings, int ring,
                                             int from, int to, double* depths, int n, double dmax);

// The key points and line points of V-carving one ring of lines, at most dmax
// deep, appended to keys. Returns 1, or 0 when the progress window cancelled
// (the records appended so far stay).
GEOMSTORE_API int Get3DPoint(CWnd* pWnd, CArray<tagKEYGRAVEPOINT>& keys, CRingArray& rings, int ring, double dmax);
// The radius of the circle touching the figure's line and those of both
// neighbours (a: the previous figure's start, b: the next one's end);
// negative between two gentle turns; dmax where no such circle limits it.
GEOMSTORE_API double GetCurrFigDepth(CDPoint& a, tagFIGURE& fig, CDPoint& b, double dmax);
// A non-positive depth greater in size than both its non-negative neighbours turns positive.
GEOMSTORE_API void AdjustFigDepth(double* depths, int count);
// The run of kept figures: chains of gently bending figures without depth of
// their own are replaced by extending their neighbours to a crossing.
GEOMSTORE_API int GetStartCalcFigArray(CFigureArray& run, CRingArray& rings, int ring, double* depths, int n,
                                       CWordArray& marks);
// Inserts the line points between consecutive key points from index first on.
GEOMSTORE_API void InsertKeyLinePoints(CWnd* pWnd, CArray<tagKEYGRAVEPOINT>& keys, int first, CRingArray& rings,
                                       double dmax);
GEOMSTORE_API int IsKeyPointsInOrder(C3DDPoint& a, C3DDPoint& b, CDPoint ca, CDPoint cb);
GEOMSTORE_API int IsKeyLinesUncrossed(C3DDPoint& a, C3DDPoint& b, CDPoint ca, CDPoint cb);
