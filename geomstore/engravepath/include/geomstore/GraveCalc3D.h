#pragma once
// The V-carve engine of one region: the edge surfaces of a pointed tool along
// every figure of the region's rings, the ridges where they meet, the tool
// paths along those ridges with their depths, the description of every surface
// for the 3D preview, and the rings of the flat bottom where the tool reaches
// its full depth.
#include <geomstore/ConicSection.h>
#include <geomstore/EdgeSurface.h>
#include <geomstore/Figure.h>
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>
#include <geomstore/SurfacePara.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

class CWnd;

// One ridge piece: the part of the intersection curve of two surfaces between
// two points. A side of a surface is described the same way.
struct tagSURFACEINTER {
    C3DDPoint ptStart;
    C3DDPoint ptEnd;
    C3DDPoint ptUpper;
    C3DDPoint ptLower;
    int nSurface1;
    int nSurface2;
    // 0 when both surfaces are planes (a straight piece), 1 when a cone takes part.
    int nCurve;
};

// A crossing of two ridge pieces of the surface being chained.
struct tagINTERCROSS {
    C3DDPoint ptCross;
    int nInter1;
    int nInter2;
    int nSurface;
    int nOther1;
    int nOther2;
    // Distance along the edge from the surface's start side, seen from nOther1.
    double dDist;
    int nUsed;
};

// Single-line mode: a point where three surfaces meet on the centre line.
struct tagAXISNODE {
    C3DDPoint pt;
    int nSurf[3];
    // Entry i: the next node along the face boundary of surface nSurf[i], -1 none.
    int nNext[3];
};

// Single-line mode: one straight piece of the centre line deeper than the width.
struct tagAXISSEGMENT {
    C3DDPoint ptStart;
    C3DDPoint ptEnd;
    int nUsed;
    // Segment joined at the start / end: -2 not yet examined, -1 none or a branch.
    int nLinkStart;
    int nLinkEnd;
    // Which end of the joined segment meets: 0 its start, 1 its end.
    int nEndOfLinkEnd;
    int nEndOfLinkStart;
};

// One cell of the spatial grid, or an overflow record of a cell's list.
struct tagGRIDCELL {
    int nSurface;
    int nNext;
};

// One path of the centre line chained from linked segments.
struct tagAXISPATH {
    CDPoint ptStart;
    CDPoint ptEnd;
    double dStartZ;
    double dEndZ;
    double dLength;
    int nDone;
};

typedef CArray<tagSURFACEINTER> CSurfaceInterList;
typedef CArray<tagINTERCROSS> CInterCrossList;

class GEOMSTORE_API C3DGraveCalc {
public:
    C3DGraveCalc();
    virtual ~C3DGraveCalc();
    C3DGraveCalc(const C3DGraveCalc&) = delete;
    C3DGraveCalc& operator=(const C3DGraveCalc&) = delete;

    // The engine's one virtual operation: the ridge tracing of the normal mode.
    virtual void TraceRidges(CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts);

    // Tool angle in degrees between axis and flank; the bottom lies width / tan(angle) + offset deep.
    void SetCalcPara(CWnd* pProgressWnd, double dAngle, double dOffset, double dWidth, double dFourth);
    // The region's rings: the outer ring first, then its holes.
    void AddRings(CRingArray& rings);
    // Builds the surfaces of every ring and traces them; appends the preview
    // records and their points.
    void Calculate(CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts);

    C3DSurface MakeEdgeSurface(tagFIGURE figure);
    // 1 when the outline turns away from the material at the figure's end and
    // the gap between the two surfaces is filled by a corner cone.
    int MakeCornerSurface(tagFIGURE& figure, tagFIGURE& next, C3DSurface& corner);
    // Appends each traced path closed and starting at its shallowest point,
    // with its point count in marks.
    void GetResultPoints(CArray<C3DDPoint>& points, CWordArray& marks);
    double GetMaxZ();

    // Ridge pieces of a surface pair.
    void TraceSurfacePair(CSurfaceInterList& list, const C3DSurface& s1, const C3DSurface& s2);
    int IntersectSurfacePair(CSurfaceInterList& list, const C3DSurface& s1, const C3DSurface& s2);
    int IntersectPlanes(CSurfaceInterList& list, const C3DSurface& s1, const C3DSurface& s2, double zLow,
                        double zHigh);
    int IntersectPlaneAndCone(CSurfaceInterList& list, const C3DSurface& plane, const C3DSurface& cone);
    int IntersectCones(CSurfaceInterList& list, const C3DSurface& c1, const C3DSurface& c2);
    void IntersectConesByPlane(CArray<C3DDPoint>& out, const C3DSurface& c1, const C3DSurface& c2);
    void CollectSurfaceInters(CSurfaceInterList& out, const CSurfaceInterList& from, int nIndex);

    // Clipping of ridge pieces to their bounded surfaces.
    int ClipInterToPair(CArray<C3DDPoint>& out, const tagSURFACEINTER& piece, const C3DSurface& s1,
                        const C3DSurface& s2);
    int ClipInterToSurface(CArray<C3DDPoint>& out, const C3DSurface& surface, tagSURFACEINTER& piece);
    int IntersectInterWithPlane(C3DDPoint& cross, const tagSURFACEINTER& piece, const double plane[4]);
    C3DDPoint GetInterMidPoint(const tagSURFACEINTER& piece);
    int IsInterStraight(const tagSURFACEINTER& piece);
    int IsPtOnSurface(const C3DSurface& surface, const C3DDPoint& pt);
    C3DDPoint GetStartSidePoint(const C3DSurface& surface, double z);
    C3DDPoint GetEndSidePoint(const C3DSurface& surface, double z);

    // Crossing points of ridge pieces.
    int IntersectInters(CArray<C3DDPoint>& out, const tagSURFACEINTER& a, const tagSURFACEINTER& b);
    void IntersectStraightInters(CArray<C3DDPoint>& out, const tagSURFACEINTER& a, const tagSURFACEINTER& b);
    int IntersectThreeSurfaces(CArray<C3DDPoint>& out, const C3DSurface& s0, const C3DSurface& s1,
                               const C3DSurface& s2, const C3DDPoint& s, const C3DDPoint& e);
    void IntersectPlaneLineWithCone(CArray<C3DDPoint>& out, const double plane1[4], const double plane2[4],
                                    const C3DSurface& cone, const C3DDPoint& s, const C3DDPoint& e);
    int IsPtOnConicPiece(const C3DDPoint& pt, const tagCONICPARA& conic, C3DDPoint p, C3DDPoint q);
    void IntersectSegmentWithPlane(CArray<C3DDPoint>& out, const C3DDPoint& a, const C3DDPoint& b,
                                   const C3DSurface& plane);
    void IntersectSegmentWithCone(CArray<C3DDPoint>& out, const C3DDPoint& a, const C3DDPoint& b,
                                  const C3DSurface& cone);
    int IntersectLineWithCone(CArray<C3DDPoint>& out, const C3DDPoint& p, C3DDPoint d, const C3DSurface& cone,
                              double zLow, double zHigh, CDRect box, const C3DDPoint& lo, const C3DDPoint& hi);

    // Plane, line and tool-cone helpers.
    void GetPairPlane(double para[4], const C3DSurface& s1, const C3DSurface& s2);
    void MakeConePairPlane(C3DSurface& out, const C3DSurface& c1, const C3DSurface& c2);
    double GetLengthOnSurface(const C3DDPoint& p, const C3DSurface& surface, const C3DDPoint& q);
    int IsPtOutsideToolCone(C3DDPoint p, C3DDPoint q);

    // The conic pieces of a plane on a cone inside their common depth range.
    void IntersectPlaneWithCone(CArray<C3DDPoint>& out, const C3DSurface& plane, const C3DSurface& cone);

    // Boundary chain of one surface.
    void ChainSurfaceInters(CSurfaceInterList& chain, CSurfaceInterList& pieces, int nIndex,
                            const C3DSurface& surface);
    void FindInterCrossings(CInterCrossList& crosses, const tagSURFACEINTER& piece1, const tagSURFACEINTER& piece2,
                            int i, int j);
    int FindNextCrossing(const C3DSurface& surface, const C3DDPoint& pt, int nOther, CInterCrossList& crosses,
                         int nCurrent);
    int ChooseNextInter(const C3DDPoint& pt, int nOther, const C3DSurface& surface, CInterCrossList& crosses,
                        CSurfaceInterList& pieces);
    int FindNextInter(const C3DDPoint& pt, int nOther, const C3DSurface& surface, CInterCrossList& crosses,
                      CSurfaceInterList& pieces);

    // Path points, preview record and bottom edges of one surface.
    void BuildSurfaceResult(CSurfaceInterList& chain, const C3DSurface& surface,
                            CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts);
    void TraceInterPoints(CArray<C3DDPoint>& out, const tagSURFACEINTER& piece);
    void AddBottomGapPoints(CArray<C3DDPoint>& out, const C3DSurface& surface, C3DDPoint p, C3DDPoint q);

    // Joins the loose bottom figures into closed rings.
    void BuildBottomRings();

    // Single-line mode: centre lines instead of ridges.
    void SetSingleLine() { m_bSingleLine = 1; }

    // Spatial grid of the surfaces.
    void BuildGrid();
    void AddSegmentToGrid(int nSurface, const CDPoint& p, const CDPoint& q);
    void AddToGridCell(int nSurface, int nRow, int nCol);
    void GetSurfaceCells(CWordArray& cells, int nSurface);
    void GetRingCellSurfaces(CWordArray& result, int nDist);

    // Meeting points of three surfaces and of two surfaces with a section plane.
    int GetMeetPoint(C3DDPoint& out, const C3DSurface& a, const C3DSurface& b, const C3DSurface& c);
    int GetSectionPoint(C3DDPoint& out, const C3DSurface& a, const C3DSurface& i, const double section[4]);
    int GetNeighbourPlanesPoint(C3DDPoint& out, const C3DSurface& a, const C3DSurface& b, const C3DSurface& c);
    int GetEdgeLinePlanePoint(CArray<C3DDPoint>& list, const C3DSurface& cone, const C3DSurface& plane,
                              const double coeffs[4]);
    int GetLinePlanePoint(C3DDPoint& out, const C3DDPoint& l0, const C3DDPoint& l1, const double plane[4]);
    int GetEdgeLineConePoints(CArray<C3DDPoint>& list, const C3DSurface& x, const C3DSurface& y,
                              const C3DSurface& z);
    void GetLineConePoints(CArray<C3DDPoint>& list, const C3DDPoint& l0, const C3DDPoint& l1,
                           const C3DSurface& cone);
    void GetPlanesConePoints(CArray<C3DDPoint>& list, const double p1[4], const double p2[4],
                             const C3DSurface& cone);

    // Centre-line nodes.
    void FindCentreNodes();
    int InitSideNode(int nSurface);
    int GetStartSurface();
    void WalkSurfaceFace(int a);
    int FindNextNode(CDWordArray& nodes, int a, int& b, C3DDPoint p, C3DDPoint& e, int bounded);
    int IsFacing(int s, int t);
    int FindNode(CDWordArray& nodes, int& index, int x, int y, int z);
    int ChooseNextSurface(const C3DDPoint& pt, int a, CDWordArray& ties);
    C3DDPoint GetNextMeetPoint(const C3DDPoint& p, int a, int i, int& found);
    CDRect GetSearchBox(int a, int b, const C3DDPoint& p, const C3DDPoint& e, double& minZ, double& maxZ);

    // Centre-line paths.
    void BuildCentrePaths(CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts);
    void EmitSurfaceFace(const C3DSurface& surface, CArray<tagSURFACEPARA>& surfacePara,
                         CArray<C3DDPoint>& surfacePts);
    int AddBisectorPoints(CArray<C3DDPoint>& list, int n, int m, int s);
    void SampleBisector(CArray<C3DDPoint>& list, const C3DDPoint& p1, const C3DDPoint& p2, int s, int k);

    // Single-line paths: links, chains and joins m_Links into rings of lines.
    void TraceCentreLines(CRingArray& out);
    void LinkCentreSegments();
    int FindStartSegment(tagFIGURE& first, tagAXISPATH& path, int& direction);
    int NextSegment(tagFIGURE& figure, tagAXISPATH& path, int& direction);
    void JoinCentrePaths(CRingArray& out, CRingArray& pathRings, CArray<tagAXISPATH>& paths);
    int IsSpurPath(CArray<tagAXISPATH>& paths, int k);
    int ExtendChainForward(CArray<tagAXISPATH>& paths, int& k, int& direction);
    int ExtendChainBackward(CArray<tagAXISPATH>& paths, int& k, int& direction);

    CArray<tagAXISNODE> m_Nodes;
    CArray<tagAXISSEGMENT> m_Links;
    // The pieces deeper than the width of the centre lines from the corners
    // to the first nodes: the centre lines where no two nodes are linked.
    CArray<tagAXISSEGMENT> m_CornerLinks;
    CArray<tagGRIDCELL> m_GridCells;
    CWordArray m_CurCells;
    CDPoint m_ptGridOrigin;
    double m_dCellSize = 0.0;
    int m_nGridRows = 0;
    int m_nGridCols = 0;
    int m_bSingleLine = 0;

    // Rings of the exposed flat bottom.
    CRingArray m_BottomRings;
    CArray<C3DSurface> m_Surfaces;
    CArray<C3DDPoint> m_Points;
    CDWordArray m_PathCounts;
    CRingArray m_Rings;
    CWnd* m_pProgressWnd;
    CFigureArray m_BottomFigures;
    double m_dAngle;
    double m_dBottomDepth;
    double m_dWidth;
    // Clearance around the tool cone within which ridge ends at a corner are left out.
    double m_dFourth;
    // Point spacing and tolerance of traced curved pieces.
    double m_dStep;

private:
    // The path of the ring being traced: where its points begin, its first
    // surface, and the deepest point of its chains so far.
    struct tagRINGPATH {
        INT_PTR nFirstPoint;
        int nFirstSurface;
        int nRing;
        C3DDPoint ptDeepest;
        bool bDeepest;
    };

    void AddWalkJunction(const tagRINGPATH& path, int nFrom, int nTo);
    void AddEndOnPiece(CArray<C3DDPoint>& points, const tagSURFACEINTER& piece1, const tagSURFACEINTER& piece2);
    bool IsNearPiece(const C3DDPoint& pt, const tagSURFACEINTER& piece);
    void EndRingPath(const tagRINGPATH& path, int nLast);
    int AddClippedPieces(CSurfaceInterList& list, const CArray<C3DDPoint>& pts, const C3DSurface& s1,
                         const C3DSurface& s2);

    // Surfaces already examined by one neighbour search, by stamp.
    CDWordArray m_SurfaceMarks;
    DWORD m_nMarkStamp = 0;
    void WalkGridSegment(CWordArray* cells, int nSurface, const CDPoint& p, const CDPoint& q);
    int EnterGridCell(CWordArray* cells, int nSurface, int nRow, int nCol);
    void ClipCentrePiece(const C3DDPoint& p, const C3DDPoint& q, CArray<tagAXISSEGMENT>& into);

    // The depth below which the ridge tracing leaves pieces out: the ridge depth bound.
    double m_dRidgeDepth;
    // Work lists of the pair, clipping and crossing steps, kept between calls
    // so that the tracing loops allocate nothing; each belongs to one step,
    // and no step runs inside another that uses the same list.
    CArray<C3DDPoint> m_PairPoints;
    CArray<C3DDPoint> m_PairParts;
    CArray<C3DDPoint> m_ClipParts1;
    CArray<C3DDPoint> m_ClipParts2;
    CArray<C3DDPoint> m_ClipCrossings;
    CArray<C3DDPoint> m_LineCandidates;
    CArray<C3DDPoint> m_CrossCandidates;
    CArray<C3DDPoint> m_ConicExtremes;
    CArray<C3DDPoint> m_ChainCrossPoints;
    CArray<C3DDPoint> m_ChainCommonPoints;
    CArray<C3DDPoint> m_TraceStack;

    // A depth below which no ridge of the region can lie.
    double GetRidgeDepthBound();
    void BuildSurfaces();
    int AppendSurface(C3DSurface& surface, int nRing);
    void GetCarrier(const tagSURFACEINTER& piece, double plane[4], const C3DSurface*& pCone);
    int IsOnPiece(const C3DDPoint& pt, const tagSURFACEINTER& piece);
};
