/*
 * Computes the crossings of two curve pieces and reports them as records that say which of the two
 * pieces each point lies on. A caller picks the function for its pair of kinds, passes the pieces
 * in the order the name gives, and reads the flag of each record to keep or drop it. Index and
 * param let records be ordered along a curve afterwards, by InsertSplineInterPoints or
 * SortEllIntersect. The ellipse functions at the end work on plain point arrays instead, and
 * choose points by membership of the two arcs.
 */
#pragma once
// Where two curve pieces meet: one function per pair of piece kinds (line,
// circle, arc, ellipse, elliptic arc, Bezier piece), each adding records to a
// caller-owned array and returning a count (4 for two coincident circles).
#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>

// One intersection of two pieces. flag: 1 on the first piece named in the
// function, plus 2 on the second, plus 16 where the pieces touch.
struct tagINTERSECTPOINT {
    CDPoint pt;
    // Bits, so test them with a mask instead of comparing the whole value: 3 lies on both pieces,
    // 19 (1 + 2 + 16) lies on both and touches, 2 lies on the second piece alone.
    int flag;
    // First sort key of InsertSplineInterPoints; two records with equal param but different index
    // both stay in its list.
    int index;
    // The meaning depends on who wrote it last: SortEllIntersect replaces it with the parametric
    // angle on the ellipse, so a curve parameter needed later must be saved before that call.
    double param;
};
// The point takes 16 bytes, the two ints 8 and param 8. The ints must stay adjacent: with param
// between them, each would be padded to 8 bytes and the record would grow to 40.
static_assert(sizeof(tagINTERSECTPOINT) == 32, "tagINTERSECTPOINT is 32 bytes");

// Collinear segments that share a stretch have no single crossing point; IsLineCoInside gives the
// ends of that stretch.
GEOMATH_API int GetPointsofLineLineIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                             CDPoint& a0, CDPoint& a1, CDPoint& b0, CDPoint& b1);
GEOMATH_API int GetPointsofLineCircleIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                               CDPoint& a0, CDPoint& a1, CDPoint& c, double r);
// No sense is passed, unlike the dir of RealInterEllipse, so the order of start and end is all
// that tells this arc from the rest of its circle. Swapping them selects the other part.
GEOMATH_API int GetPointsofLineArcIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                            CDPoint a0, CDPoint a1, CDPoint c, double r,
                                            CDPoint start, CDPoint end);
GEOMATH_API int GetPointsofLineEllipseIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                                CDPoint& a0, CDPoint& a1, CDPoint& c,
                                                double ra, double rb, double theta);
GEOMATH_API int GetPointsofLineEArcIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                             CDPoint& a0, CDPoint& a1, CDPoint& c,
                                             double ra, double rb, double theta,
                                             CDPoint& start, CDPoint& end);
// q comes without a length, so it must reach a whole piece: four control points, q[0] to q[3], for
// a cubic. A line that doesn't contain the curve meets a cubic in at most 3 points.
GEOMATH_API int GetPointsofLineSplineIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                               CDPoint& a0, CDPoint& a1, CDPoint* q);
// Two different circles meet in at most 2 points, so a return of 4 can't be a real number of
// crossings. Test for it before using the result as a record count.
GEOMATH_API int GetPointsofCircleCircleIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                                 CDPoint c1, double r1, CDPoint c2, double r2);
GEOMATH_API int GetPointsofCircleArcIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                              CDPoint c1, double r1, CDPoint c2, double r2,
                                              CDPoint start, CDPoint end);
GEOMATH_API int GetPointsofCircleEllipseIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                                  CDPoint c1, double r1, CDPoint c2,
                                                  double ra, double rb, double theta);
GEOMATH_API int GetPointsofCircleEArcIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                               CDPoint c1, double r1, CDPoint c2,
                                               double ra, double rb, double theta,
                                               CDPoint start, CDPoint end);
GEOMATH_API int GetPointsofCircleSplineIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                                 CDPoint c, double r, CDPoint* q);
GEOMATH_API int GetPointsofArcArcIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                           CDPoint c1, double r1, CDPoint s1, CDPoint e1,
                                           CDPoint c2, double r2, CDPoint s2, CDPoint e2);
GEOMATH_API int GetPointsofArcEArcIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                            CDPoint c1, double r1, CDPoint s1, CDPoint e1,
                                            CDPoint c2, double ra, double rb, double theta,
                                            CDPoint s2, CDPoint e2);
GEOMATH_API int GetPointsofArcSplineIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                              CDPoint c, double r, CDPoint start, CDPoint end, CDPoint* q);
// Two different ellipses meet in at most 4 points.
GEOMATH_API int GetPointsofEllipseEllipseIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                                   CDPoint c1, double ra1, double rb1, double theta1,
                                                   CDPoint c2, double ra2, double rb2, double theta2);
// The ellipse comes first here, although the other mixed functions with an arc and a later kind
// put the arc first. Flag 1 therefore means the ellipse and 2 the arc. A caller holding the pair
// as arc, ellipse must exchange these bits: 1 becomes 2, 17 becomes 18, while 3 and 19 stay.
GEOMATH_API int GetPointsofEllipseArcIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                               CDPoint c1, double ra, double rb, double theta,
                                               CDPoint c2, double r2, CDPoint start, CDPoint end);
GEOMATH_API int GetPointsofEllipseEArcIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                                CDPoint c1, double ra1, double rb1, double theta1,
                                                CDPoint c2, double ra2, double rb2, double theta2,
                                                CDPoint start, CDPoint end);
GEOMATH_API int GetPointsofEllipseSplineIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                                  CDPoint c, double ra, double rb, double theta, CDPoint* q);
// Arcs of one and the same ellipse can share a whole stretch; IsEArcCoInside finds its ends.
GEOMATH_API int GetPointsofEArcEArcIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                             CDPoint c1, double ra1, double rb1, double theta1,
                                             CDPoint s1, CDPoint e1,
                                             CDPoint c2, double ra2, double rb2, double theta2,
                                             CDPoint s2, CDPoint e2);
GEOMATH_API int GetPointsofEArcSplineIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                               CDPoint c, double ra, double rb, double theta,
                                               CDPoint start, CDPoint end, CDPoint* q);
// Both pointers need a full set of control points. Two cubics without a common stretch can meet in
// up to 9 points, so don't size a fixed buffer for the records by the 2 or 4 of the circle and
// ellipse pairs.
GEOMATH_API int GetPointsofSplineSplineIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& out,
                                                 CDPoint* q1, CDPoint* q2);

// Ellipse-ellipse intersection without records. out needs room for 8 points.
GEOMATH_API int AllInterEllipse(CDPoint* out, CDPoint c1, double ra1, double rb1, double theta1,
                                CDPoint c2, double ra2, double rb2, double theta2);
// The points of AllInterEllipse that lie on both arcs (sense dir as the arc figures).
GEOMATH_API int RealInterEllipse(CDPoint* out,
                                 CDPoint c1, double ra1, double rb1, double theta1,
                                 CDPoint s1, CDPoint e1, int dir1,
                                 CDPoint c2, double ra2, double rb2, double theta2,
                                 CDPoint s2, CDPoint e2, int dir2);
// Every point of AllInterEllipse with status 3 (both arcs), 2 (arc 1 only),
// 1 (arc 2 only) or 0.
GEOMATH_API int StatusInterEllipse(CDPoint* out, unsigned char* status,
                                   CDPoint c1, double ra1, double rb1, double theta1,
                                   CDPoint s1, CDPoint e1, int dir1,
                                   CDPoint c2, double ra2, double rb2, double theta2,
                                   CDPoint s2, CDPoint e2, int dir2);
// The point at the middle of the parametric sweep of an elliptic arc.
GEOMATH_API CDPoint GetHalfPointOfEllipse(CDPoint c, double ra, double rb, double theta,
                                          CDPoint start, CDPoint end, int dir);
// Parametric angle of p in (-pi, pi].
GEOMATH_API double GetEllPointAngle(CDPoint p, CDPoint c, double ra, double rb, double theta);
// Sorts records by their parametric angle on the ellipse, written into param.
GEOMATH_API void SortEllIntersect(CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& points,
                                  CDPoint c, double ra, double rb, double theta);
// out = the point of the ellipse on the ray from c through p.
GEOMATH_API void GetEArcRealPoint(CDPoint& out, CDPoint c, double ra, double rb, double theta, CDPoint p);
