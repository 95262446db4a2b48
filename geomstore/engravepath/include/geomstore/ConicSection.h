#pragma once
// The conic that a plane cuts from a tool cone of the V-carve, and the small
// plane, line and cone helpers around it. A cone of slope k with apex
// (ax, ay, az) holds the points whose plan distance from (ax, ay) is
// k |z - az|; planes are (a, b, c, d) of a x + b y + c z + d = 0.
#include <geomstore/EdgeSurface.h>
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

enum {
    CONIC_PARABOLA = 1,
    CONIC_ELLIPSE = 2,
    CONIC_HYPERBOLA = 3,
    CONIC_APEX_PLANE = 4
};

struct tagCONICPARA {
    int nType;
    // Centre of an ellipse or hyperbola, vertex of a parabola.
    C3DDPoint ptCentre;
    // A vertex on the main axis.
    C3DDPoint ptVertex;
    // The end of the other half-axis at the centre.
    C3DDPoint ptCoVertex;
    // Parabola: a second point of its axis.
    C3DDPoint ptAxisPoint;
    // The plane relative to the apex, scaled so that dA^2 + dB^2 = 1.
    double dA;
    double dB;
    double dC;
    double dD;
    double dSlope;
};

// The kind of conic the plane surface cuts from the cone surface's cone.
GEOMSTORE_API int GetCurveInterType(C3DSurface& plane, C3DSurface& cone, double k);
// Classifies the conic of the apex-relative plane on the cone, fills the record
// and replaces the list's content with the conic's points of extreme plan x and y.
GEOMSTORE_API void GetConicOfPlaneAndCone(CArray<C3DDPoint>& extremes, tagCONICPARA& conic, double a, double b,
                                          double c, double d, double k, const C3DDPoint& apex);
// Appends the piece p1-p2 of the conic as pairs of points, cut at the extreme
// points that lie inside it, shallower ends first.
GEOMSTORE_API void SplitConicPiece(CArray<C3DDPoint>& out, C3DDPoint p1, C3DDPoint p2, CArray<C3DDPoint>& extremes,
                                   tagCONICPARA& conic);

// 1 when the point lies strictly inside the cone (nearer to the axis than the cone's wall).
GEOMSTORE_API int IsPtInsideCone(const C3DDPoint& p, C3DDPoint apex, double slope);
// The point where the segment a-b passes the cone's wall, by halving.
GEOMSTORE_API C3DDPoint FindConeCrossing(C3DDPoint a, C3DDPoint b, C3DDPoint apex, double slope);

// The common part of two segments on one line; 1 when it is longer than a point.
GEOMSTORE_API int GetLineComm(CDPoint& start, CDPoint& end, CDPoint a0, CDPoint a1, CDPoint b0, CDPoint b1);
// A point of the line two planes share and the direction to a second one; 0 for parallel planes.
GEOMSTORE_API int GetPlateIntersectLine(C3DDPoint& point, C3DDPoint& direction, double planeA[4], double planeB[4],
                                        double z1, double z2, CDRect box);
