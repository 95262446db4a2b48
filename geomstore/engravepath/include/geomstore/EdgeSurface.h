#pragma once
// The inclined face that a pointed tool leaves along one outline piece when it
// cuts with its flank on the outline: a plane under a line, a cone with a
// vertical axis under an arc or at a corner. x and y are page millimetres, z is
// the depth below the material's top (0 on the outline, growing downward); every
// face falls by the same slope, dSlope millimetres across per millimetre down.
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

enum {
    SURFACE_PLANE = 1,
    SURFACE_CONE = 2
};

class GEOMSTORE_API C3DSurface {
public:
    C3DSurface();

    void SetOutRect();
    // Derives rcOut, dPara (planes), ptAxisDir and nAxisDir (cones) and dLength
    // once the builder has filled the rest.
    void SetParas();
    CDRect GetOutRect() const { return rcOut; }
    CDRect GetOutRect(const C3DDPoint& a, const C3DDPoint& b) const;
    CDRect GetOutRect(double z) const;
    CDRect GetOutRect(double z1, double z2) const;
    int IsMoreArc() const;

    void GetPara(double coeffs[4]) const;
    // Position of the point's foot along the bottom edge from ptBottomStart; a
    // foot off either end of a plane gives -dLength, one behind a cone's start a
    // negative value.
    double GetPara(const C3DDPoint& pt) const;
    int IsPtRealInter(const C3DDPoint& pt) const;
    // The point reached from pt along the steepest slope at depth z.
    C3DDPoint GetVericalPoint(const C3DDPoint& pt, double z) const;
    // pt moved along the edge, keeping its depth; a cone never moves past the
    // point opposite pt.
    C3DDPoint GetNextPoint(const C3DDPoint& pt, double dist) const;
    C3DDPoint GetPrevPoint(const C3DDPoint& pt, double dist) const;
    // A vertical plane through pt standing across the edge (through the axis for a cone).
    void GetVerticalSurface(double coeffs[4], const C3DDPoint& pt) const;
    // Appends the points of the face at from's depth, running from from to to.
    void GetPartBottomPts(CArray<C3DDPoint>& out, const C3DDPoint& from, const C3DDPoint& to,
                          double precision) const;
    void GetLinePara(CDPoint& a, CDPoint& b, double z) const;
    void GetCirclePara(CDPoint& centre, double& radius, double z) const;
    int IsPtOnIt(C3DDPoint pt) const;
    int IsPtOnTheTop(const C3DDPoint& pt) const;
    // Signed distance of pt from the start side along the edge, as seen from
    // the neighbouring surface nFrom.
    double GetDistToStartLine(const C3DDPoint& pt, int nFrom) const;

    int nIndex;
    int nType;
    C3DDPoint ptTopStart;
    C3DDPoint ptTopEnd;
    C3DDPoint ptBottomStart;
    C3DDPoint ptBottomEnd;
    // Cone: plan position of the axis, z the depth of the apex (negative above the top).
    C3DDPoint ptCentre;
    int nPrev;
    int nNext;
    double dTopZ;
    double dBottomZ;
    // Cone: non-zero when the arcs run with growing angle from start to end.
    int nArcDir;
    CDRect rcOut;
    int nRing;
    double dSlope;
    double dPara[4];
    double dLength;
    // Single-line mode: the centre-line node at the start vertex and the walk state.
    C3DDPoint ptSide1;
    int nSide1;
    int nDone;
    int nFirstNode;
    // Cone: the directions (1, 0), (0, 1), (-1, 0), (0, -1) whose extreme points
    // lie on the bottom arc.
    CDPoint ptAxisDir[4];
    int nAxisDir;

private:
    void GetReferenceEdge(CDPoint& a, CDPoint& b) const;
    C3DDPoint MoveAlongEdge(const C3DDPoint& pt, double dist, bool bForward) const;
    void GetCcwBottomPair(CDPoint& s, CDPoint& e) const;
    void GetSidePoints(CDPoint& qs, CDPoint& qe, double z) const;
    CDPoint GetAxis() const { return CDPoint(ptCentre.x, ptCentre.y); }
};

// The plane through three points as a x + b y + c z + d = 0, (a, b, c) of unit
// length; d makes the plane pass the mean of the three points.
GEOMSTORE_API void GetPlateParaBy3Pass(double para[4], const C3DDPoint pts[3]);
// The foot of p's plan position on the line a-b, at a's depth.
GEOMSTORE_API C3DDPoint GetProjectPt(C3DDPoint p, C3DDPoint a, C3DDPoint b);
