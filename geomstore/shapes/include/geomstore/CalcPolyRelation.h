#pragma once
// Relations between two ring sets A and B: their crossings, the edges between
// crossings with the region codes on either side, and the boolean results
// built from those edges.
//
// Region codes: bit 0 set inside A, bit 1 set inside B (even-odd rule).
#include <geomstore/Figure.h>
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>
#include <geomstore/ResultBounds.h>
#include <geomstore/RingArray.h>
#include <geomstore/TypedCollects.h>

#include <classlib/Array.h>
#include <classlib/ThreadScratch.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

#include <vector>


struct CRelationRays;
class CResultJudge;
struct CRelationWork;

// One crossing of a figure of A with a figure of B. Every pair is indexed by
// side: 0 the figure of A, 1 the figure of B. Held in memory only.
struct tagRINGINSECT {
    int nIndex;
    CDPoint pt;
    int nRing[2];
    int nFigure[2];
    int nFigureNum[2];
    double dPara[2];
    int nAtStart[2];
    int nAtEnd[2];
    int nNext[2];
    int nPrev[2];
};

// The crossings of one relation run. Record 0 is a placeholder so that index
// 0 means none; each ring's records form a circular chain per side, ordered
// by figure and parameter along the ring.
class GEOMSTORE_API CRingInsectCollect : public CTypedCollect<tagRINGINSECT> {
public:
    CRingInsectCollect();
    explicit CRingInsectCollect(int nBlockBytes);
    ~CRingInsectCollect() override;

    void SetRingNumbers(int nRingsA, int nRingsB);
    int SetRingIPFstIndex(int nSide, int nRing, int nIndex);
    int GetRingIPFstIndex(int nSide, int nRing);
    // which: 0 next on A, 1 next on B, 2 previous on A, 3 previous on B.
    int GetRingIPNextIndex(int nWhich, int nUnused, int nIndex);

    using CTypedCollect<tagRINGINSECT>::operator[];
    tagRINGINSECT GetAt(int nIndex) const;
    tagRINGINSECT operator[](int nIndex) const;
    int SetAt(tagRINGINSECT& rec, int nIndex);
    // 1 when added, 0 when it repeats a crossing of the same ring pair.
    int Add(tagRINGINSECT& rec);
    int ResetNewRingPos(int nSide, tagRINGINSECT& rec, int nNewIndex);
    void RemoveSingleIP(int nSide, int nRing, int nIndex);
    void AddStartEndPoint(CDPoint& start, CDPoint& end, int nSide, int nRing, int nFigureCount);
    // Returns the number of crossings added.
    int AddInsectPoints(tagFIGURE& figA, tagFIGURE& figB, tagRINGINSECT& tmpl);

    // Chain heads per ring of A and of B. Held 32 bits wide: a run may hold
    // more than 65535 crossings.
    CDWordArray m_FirstIndex[2];
    // The size of each ring of A and of B, the larger side of its box, set
    // by the relation for its run: crossings of small rings are told apart
    // at tolerances that shrink with them. Empty where the collection is
    // used on its own.
    std::vector<double> m_RingSize[2];
    // The run's work sets, where the collection serves a relation run:
    // crossings at one point are told apart by how far apart they lie along
    // their rings.
    const CRingArray* m_pRings[2] = {nullptr, nullptr};
};

// One edge: a ring's piece between a crossing and the next one along the
// ring, or a whole ring without crossings (start and end -1).
struct tagEDGEINFO {
    int nSide;
    int nRing;
    int nStart;
    int nEnd;
    int nCode1;
    int nCode2;
    int nUndecided;
    int nRemove;
};

// One crossing of a scan line with a ring set.
struct tagINSECTPTIO {
    int nRing;
    int nFigure;
    double dPos;
};

class GEOMSTORE_API CCalcPolyRelation {
public:
    CCalcPolyRelation();
    CCalcPolyRelation(CRingArray& A, CRingArray& B);
    ~CCalcPolyRelation();
    CCalcPolyRelation(const CCalcPolyRelation&) = delete;
    CCalcPolyRelation& operator=(const CCalcPolyRelation&) = delete;

    // Preparation and classification.
    void SetCloseStatus(int nStatus);
    // 0 hands the closed results back unchecked: for the library's own
    // steps whose results are checked where they leave it.
    void SetResultCheck(int bCheck);
    void SetInitPolygon(CRingArray& A, CRingArray& B);
    // Sets up the closed relation of B with part of a larger closed set: the
    // rings of that set that may meet B, in its order, keys[i] being part
    // ring i's index among the larger set's nWholeRings rings. The work sets
    // are centred on centre, which must be the centre of the larger set's
    // and B's box, and the crossings are searched in the larger set's order,
    // so the part's rings come out as a run on the whole set would give them.
    void SetInitPart(CRingArray& part, CRingArray& B, const CDPoint& centre, const CDWordArray& keys,
                     int nWholeRings);
    void PrepareData();
    int CalcIntersection();
    int SetEdgeAttr();
    int SetRingDirection(CRingArray& rings);
    int GetPrevEdgeInfo(tagEDGEINFO& found, tagEDGEINFO& edge, int nSide);
    int GetNextEdgeInfo(tagEDGEINFO& found, tagEDGEINFO& edge, int nSide);
    void GetSameRingLRCode(tagEDGEINFO& edge);
    void ResetInsectPoints();

    // Results. The closed ones are held against the bounds every exact
    // answer keeps before they are handed back (ResultBounds.h).
    int GetIntersectRing(CRingArray& out);
    int GetCombineRing(CRingArray& out);
    int GetDiffRingAB(CRingArray& out);
    int GetDiffRingBA(CRingArray& out);
    int GetDelInsectRing(CRingArray& out);
    // The same after SetInitPart; passedBefore gets one number per ring
    // added: the larger set's rings left out of the part with a lower index
    // come before that ring in a run on the whole set.
    int GetDelInsectRing(CRingArray& out, CDWordArray& passedBefore);
    int GetRealResult(CRingArray& out, CDWordArray& edges);
    void GetCloseFigArray(CFigureArray& figs, CDWordArray& edges, CDWordArray& crossings, CDWordArray& dirs,
                          int nFrom);
    void GetUnCloseFigArray(CFigureArray& figs, CDWordArray& edges, CDWordArray& crossings, CDWordArray& dirs);
    int GetUncloseClipRing(CRingArray& out, int nFlag);
    int GetUncloseRealResult(CRingArray& out, CDWordArray& edges);

    // Pieces of the work rings between crossings.
    int AddPartFigure(CFigureArray& out, int nSide, int nRing, CDPoint p1, int nFig1, double t1, CDPoint p2,
                      int nFig2, double t2, int nDir);
    tagFIGURE GetNextMaxFigure(tagRINGINSECT& rec, int nSide);
    tagFIGURE GetPrevMaxFigure(CRingArray& rings, tagRINGINSECT& rec, int nSide);
    tagFIGURE GetNextFirstFigure(CRingArray& rings, tagRINGINSECT& rec, int nSide);
    tagFIGURE GetPrevFirstFigure(CRingArray& rings, tagRINGINSECT& rec, int nSide);

    // Scan-line classifier over an existing edge table.
    int SetEdgeInnerOuter();
    CDRect GetIntersectRect(tagEDGEINFO edge);
    void SetEdgeAttrByY(int* pDone, double x, int nCount);
    void SetEdgeAttrByX(int* pDone, double y, int nCount);
    void GetRingLineVertIntersect(CArray<tagINSECTPTIO, tagINSECTPTIO>& out, CRingArray& rings, double x);
    void GetRingLineHorzIntersect(CArray<tagINSECTPTIO, tagINSECTPTIO>& out, CRingArray& rings, double y);
    void QSort(CArray<tagINSECTPTIO, tagINSECTPTIO>& list);
    int GetPointStatus(double v, CArray<tagINSECTPTIO, tagINSECTPTIO>& list, int& nNearest, double& dDistance);
    int GetEdgeIndex(int nSide, int nRing, int nFigure, CDPoint& pt);
    int IsInThisEdge(tagRINGINSECT& from, tagRINGINSECT& to, int nSide, int nRing, int nFigure, CDPoint& pt);
    int IsRealIntersect(tagEDGEINFO& edge, CDPoint& pt);
    int IsColInsideEdge(tagEDGEINFO& e1, tagEDGEINFO& e2);
    void ProcessDetail(int* pDone);
    double GetFarPoint(tagEDGEINFO& edge, CDPoint& pt);

private:
    // The run's larger tables, borrowed from the thread with the room they
    // grew to in earlier runs: the work sets, the crossings and the edges
    // below are its.
    CScratchPtr<CRelationWork> m_pWork;
    // Indexes the work sets with what the crossing search measured of them.
    friend CRelationRays& MakeRelationRays(CCalcPolyRelation& rel);

public:
    // Work state, read by the result operations and by tests.
    CDPoint m_CenterOffset;
    CRingArray& m_RingA;
    CRingArray& m_RingB;
    CRingArray m_MapRingA;
    CRingArray m_MapRingB;
    // Indices are held 32 bits wide throughout: a run may exceed 65535
    // crossings, edges or rings.
    CDWordArray m_RingMapA;
    CDWordArray m_RingMapB;
    CRingInsectCollect& m_Insects;
    CArray<tagEDGEINFO, tagEDGEINFO>& m_EdgeInfo;
    CDWordArray& m_InsectNumA;
    CDWordArray& m_InsectNumB;
    // Per crossing record, the node it belongs to: records at one point, or
    // within the node tolerance of each other, share the lowest of their
    // indices. Set by SetEdgeAttr.
    CDWordArray& m_CrossingNode;
    // Of a run set up by SetInitPart: each work ring of A's index in the
    // larger set, and that set's ring count (-1 in a run on whole sets).
    CDWordArray m_PartKeysA;
    int m_nWholeRingsA;
    // The work sets' measures in the caller's coordinates, taken when the
    // run's first result is checked.
    tagREGIONMEASURE m_Measures[2];
    int m_nMeasured;
    // The containment indices of the work sets, made by SetEdgeAttr, and
    // the judge of the run's results, set up when the first is checked:
    // borrowed from the thread with the room their tables grew to in
    // earlier runs.
    CScratchPtr<CRelationRays> m_pRays;
    CScratchPtr<CResultJudge> m_pJudge;
    int m_bCheckResults;
    int m_nMapped;
    int m_nCloseStatus;
};
