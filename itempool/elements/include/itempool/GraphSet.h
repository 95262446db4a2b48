#pragma once
// The kind set of vector shapes (kind 1): lines, polylines, rectangles,
// ellipses, arcs, sectors, segments, polygons, stars, Beziers and general ring
// sets, and the cut lines that divide a page into cutter panels. Each graph
// owns its outline as a ring set, a shared drawing attribute and a stored
// bounding rectangle. A graph with a line width gets a hidden outline
// companion holding the outline of its stroke; texts can be fitted to a graph.
#include <itempool/BaseSet.h>
#include <itempool/BitmapBuff.h>

#include <geomstore/ElementRecords.h>
#include <geomstore/FigureArray.h>
#include <geomstore/FlatRings.h>
#include <geomstore/RingArray.h>

#include <vector>

class CFile;
class CTextSet;

#pragma pack(push, 1)
// The editable parameters of one graph, as the graph tool bar and dialog show
// them. The eight values, the flag and the count mean what the graph's kind
// makes them mean (see GetGraphPara).
struct tagGRAPHPARA {
    int nType;          // the graph kind less 1
    double dValue[8];
    double dWidth;      // millimetres
    int nFlag;
    CDRect rect;
    int nCount;
};
#pragma pack(pop)
static_assert(sizeof(tagGRAPHPARA) == 116, "tagGRAPHPARA is handed around as 116 bytes");

// Graph kinds.
enum {
    GRAPH_LINE = 1,
    GRAPH_POLYLINE = 2,
    GRAPH_RECTANGLE = 3,
    GRAPH_ROUNDRECT = 4,
    GRAPH_INVROUNDRECT = 5,
    GRAPH_ELLIPSE = 6,
    GRAPH_ARC = 7,
    GRAPH_SECTOR = 8,
    GRAPH_SEGMENT = 9,
    GRAPH_POLYGON = 10,
    GRAPH_REGULARPOLYGON = 11,
    GRAPH_STAR = 12,
    GRAPH_BEZIER = 13,
    GRAPH_RINGS = 14,
    GRAPH_OLDFORMAT16 = 15
};

// Graph flags, one value at a time.
enum {
    GRAPHFLAG_PLAIN = 1,
    GRAPHFLAG_GUIDE = 2,      // its path is not the visible shape: a companion or fitted texts
    GRAPHFLAG_COMPANION = 4,
    GRAPHFLAG_CUTLINE = 8
};

// Snap features and results.
enum {
    SNAP_ENDS = 4,
    SNAP_MIDDLES = 8,
    SNAP_CENTRES = 0x10,
    SNAP_AXES = 0x20,
    SNAPPED_X = 1,
    SNAPPED_Y = 2
};

class ITEMPOOL_API CGraphSet : public CBaseSet {
public:
    explicit CGraphSet(CItemPool* pOwner);
    ~CGraphSet() override;

    // The element interface.
    int GetSetType() override;
    // The graph, then its companion and its fitted texts.
    void DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nIndex) override;
    CDRect GetEleRectOut(int nIndex) override;
    int IsPointOnIt(CDPoint point, double dTolerance, int nIndex) override;
    void ChangeSelColorIndex(int nIndex, int nColorIndex) override;
    int Trans2DimSelected(int nIndex, CMatric* pMatrix) override;
    int CopyEleToDest(CItemPool* pDest, int nIndex, int nPage, int nAsElement) override;
    int AddSelTextIDArray(int nIndex, CWordArray& textIndexes) override;
    void DelTextIntersect(int nIndex) override;
    void MoveEle(int nIndex, CDPoint offset) override;
    void StretchEle(int nIndex, CDPoint base, double sx, double sy) override;
    void StretchEle(int nIndex, CDRect& from, CDRect& to, int nMode) override;
    int RemoveEle(int nIndex) override;
    void GetRealPureGraphRing(CRingArray& rings, int nIndex) override;
    // The graph's rings (its stroke outline when it has one) of the job's
    // colour, clipped to the cut region, then the texts fitted to it.
    void PrepareCutData(CWnd* pProgress, int nIndex, CCutGraphSet* pCutSet, tagCUTOUTPARA& para) override;
    void ClearMyself() override;
    // The graph's payload in the document stream: kind, page, flags,
    // attribute, rings and fitted texts. A companion is never written (0
    // bytes): it is made again from the width when the graph is read. A
    // payload whose kind, flags or rings are impossible marks the archive failed.
    DWORD ReadEle(CArchive& ar, int& nIndex) override;
    DWORD WriteEle(CArchive& ar, int nIndex) override;

    // Parameters and cut lines. GetGraphPara returns 0 for a graph without
    // rings or figures (type, width and rectangle filled all the same).
    int GetGraphPara(int nIndex, tagGRAPHPARA& para);
    int GetRadiusCenter(int nIndex, CDPoint& centre);
    // Positions of the page's vertical (nHorizontal 0) or horizontal cut
    // lines, into pOut when it is not null; returns how many there are.
    int GetSplitPos(int nPage, int nHorizontal, double* pOut);
    // The graph block of the older document format, registered as elements.
    // Returns 1 when the block was read to its end mark; 0 for a damaged
    // block, whose graphs are taken out again.
    int ReadVX5Graph(CFile& file);

    // Creating graphs; each returns the new graph's index in this set, or -1
    // when memory ran out (the user is told and the set is as it was).
    int AddLine(int nPage, CDPoint& start, CDPoint& end, tagELEATTRIBUTE* pAttr);
    int AddCutLine(int nPage, CDPoint& start, CDPoint& end, tagELEATTRIBUTE* pAttr);
    int AddPolyline(int nPage, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr);
    int AddRectangle(int nPage, CDPoint& a, CDPoint& b, double dSlant, tagELEATTRIBUTE* pAttr);
    // Rounded corners when nRounding is not 0, inverted corner arcs otherwise.
    int AddRdRect(int nPage, CDPoint& a, CDPoint& b, double dRadius, double dSlant, tagELEATTRIBUTE* pAttr,
                  int nRounding);
    int AddEllipse(int nPage, CDPoint& centre, double rx, double ry, double dAngle, tagELEATTRIBUTE* pAttr);
    // nArcKind 7 arc, 8 sector, 9 segment.
    int AddArc(int nPage, CDPoint& centre, double rx, double ry, double dAngle, CDPoint& start, CDPoint& end,
               int nArcKind, int nDirect, tagELEATTRIBUTE* pAttr);
    int AddQuickArc(CDRect& rect, int nChoice, int nPage);
    int AddPolygon(int nPage, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr);
    int AddRegularPolygon(int nPage, CDPoint& centre, CDPoint& firstVertex, int nSides, tagELEATTRIBUTE* pAttr);
    int AddStar(int nPage, CDPoint& centre, CDPoint& firstVertex, int nPoints, tagELEATTRIBUTE* pAttr,
                double dInnerRadius);
    // -1 for an empty point list. A Bezier never has a width: the caller's width is set to 0.
    int AddBezier(int nPage, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr);
    // The attribute may be null (all zero).
    int AddRingArray(int nPage, CRingArray& rings, CDRect& rect, tagELEATTRIBUTE* pAttr, int nFlags);
    int ChangeRingArray(int nPage, int nIndex, CRingArray& rings, CDRect& rect, tagELEATTRIBUTE* pAttr, int nFlags);
    // One graph per ring; their indexes go to ids. Returns how many were made.
    int AddSepareteRing(int nPage, CWordArray& ids, CRingArray& rings, tagELEATTRIBUTE* pAttr, int nFlags);

    // Attributes, stored once per distinct value.
    int GetSameEleAttribute(tagELEATTRIBUTE& attr);
    int AddEleAttribute(tagELEATTRIBUTE* pAttr);
    tagELEATTRIBUTE GetEleAttr(int nIndex);
    double GetEleAttrLineWidth(tagELEATTRIBUTE* pAttr);

    // Removal and bookkeeping.
    int RemoveOnlyGraph(int nIndex);
    int RemoveParentGraph(int nCompanion);
    int RemoveRelWord(int nIndex);
    void SetGraphType(int nIndex, int nOldType);
    void SetIndexRelID(int nOldID, int nIndex);
    int GetIndexRelID(int nOldID);
    void ClearRingArray();

    // Hit tests and snapping.
    double GetMinGraphPtDist(CDPoint p, int nIndex, int& nPiece);
    double GetDistPtEle(CDPoint& p, tagBASEELEMENT& piece);
    int GetNearHintPoint(CDPoint& p, int nIndex, double dTolerance, DWORD dwModes, int& nDone);

    // Outlines.
    void GetGraphRing(CRingArray& rings, int nIndex);
    void GetGraphFigure(CFigureArray& figures, int nIndex, double dUnused);
    void GetPureGraphRing(CRingArray& rings, int nIndex);
    void GetPureRingFigure(CFigureArray& figures, int nIndex, int nRing);
    void GetPureEle(CFigureArray& figures, tagBASEELEMENT piece);
    // A piece as a figure again; the array form appends a full ellipse as its quarter arcs.
    void GetEle(CFigureArray& figures, tagBASEELEMENT piece);
    void GetEle(tagFIGURE& figure, tagBASEELEMENT piece);
    void GetBezierParas(tagBASEELEMENT& piece, CDPoint* pPoints);
    void GetBezierParas(tagBASEELEMENT& piece, CArray<CDPoint, CDPoint>& points);
    void GetEllipseParas(tagBASEELEMENT& piece, CDPoint& centre, double& rx, double& ry, double& dAngle);

    // Colour and part fill.
    int ChangeElePartFill(int nIndex, CDPoint p, int nColorIndex);
    int NeedCancelPartFill(int nIndex);
    int CancelPartFill(int nIndex);

    // Texts fitted to a graph.
    void AddAnGraphWordRel(int nIndex, int nTextIndex);
    void RemoveAnGraphWordRel(int nIndex, int nTextIndex);
    int ChangeRelWord(int nFrom, int nTo);

    // Graphs made from others; both register the new graph and record it as added.
    int DelGraphIntersect(int nIndex);
    int ChangeGraph(CRingArray& rings, int nIndex, int nColorIndex);
    int ChangeAnGraphToNewGraph(int nOld, int nNew);
    // The graph as it is, into another set (rings, rectangle, kind, flags,
    // attribute and a copy of its companion), without its texts and without
    // an element: the new index, -1 when memory ran out.
    int CopyGraphTo(CGraphSet* pDest, int nIndex, int nPage);
    // The graph takes the shape of a graph of another set (rings, rectangle,
    // kind, attribute and companion); its texts and its element stay, laid
    // out again along it. 0 when memory ran out.
    int TakeShapeOf(int nIndex, CGraphSet* pFrom, int nFrom);
    // Registers a graph of this set as a new element and records it as added;
    // a graph the element set refuses is dropped again (-1).
    int RegisterAdded(int nIndex, int nPage);

    // While a page is drawn on the screen, the outlines of graphs of one colour, one
    // after another, reach the device context in one call instead of one each: the page
    // drawer opens the batch on its device context, flushes it before anything else draws
    // there and ends it after the last element. Drawings on other contexts, printing and
    // filled output are not batched.
    void BeginBatch(CDC* pDC, CDrawOutput* pOutput);
    void FlushBatch();
    void EndBatch();
    // Each graph keeps its outline flattened at the scale it was last drawn at, checked
    // against its rings on every drawing; this lets all of them go.
    void ForgetKeptDrawings();

    // The record of a graph; the index must be a live one.
    tagGRAPH& GetGraph(int nIndex) { return m_GraphCollect[nIndex]; }
    int IsGraph(int nIndex);

    CGraphCollect m_GraphCollect;
    CAttributeCollect m_AttrCollect;
    // Small ring graphs keep a ready-drawn picture here.
    CBitmapBuff m_BitmapBuff;
    CCorrespondingCollect m_ParentRelation;
    CCorrespondingCollect m_OldIDRelation;
    CCorrespondingCollect m_WordRelation;

private:
    DWORD ReadFittedTexts(CArchive& ar, int nIndex);
    void CopyFittedTexts(CItemPool* pDest, int nIndex, int nCopy, int nPage);
    int ReadOldGraphRecord(CFile& file, short nType, CDWordArray& ids);
    int NewGraph(int nPage, int nKind, CDRect& rect, tagELEATTRIBUTE* pAttr, int nCompanion, int nFlags);
    int AddVertexShape(int nPage, int nKind, CArray<CDPoint, CDPoint>& vertices, tagELEATTRIBUTE* pAttr,
                       CRingArray& outline);
    int FinishShape(int nPage, int nKind, CDRect& rect, tagELEATTRIBUTE* pAttr, CRingArray& companionOutline);
    int MakeRingCompanion(int nPage, CRingArray& rings, const tagELEATTRIBUTE& attr, int nFlags, int& nNewFlags);
    void RemakeCompanion(int nIndex);
    bool FillRecord(tagGRAPH& graph, int nIndex, int nPage, int nKind, CDRect& rect, int nAttr, int nCompanion,
                    int nFlags, int nCount);
    void ReleaseRecord(tagGRAPH& graph);
    template <class FILL>
    int KeepIfBuilt(int nIndex, FILL fill);
    bool MakeRingRecord(tagGRAPH& graph, int nIndex, int nPage, CRingArray& rings, CDRect& rect,
                        tagELEATTRIBUTE* pAttr, int nFlags);
    void ReleaseCache(tagGRAPH& graph);
    CRect CachePixels(CDrawOutput* pOutput, const CDRect& rectOut);
    int CopyFromCache(CDC* pDC, tagGRAPH& graph, const CRect& pixels);
    int StartCaching(CDC* pDC, tagGRAPH& graph, const CRect& pixels);
    void DrawIntoCache(CDC* pDC, CDrawOutput* pOutput, tagGRAPH& graph, const CRect& pixels, CFlatRings& kept);
    void DrawGraphRings(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nIndex, const CDRect& rectOut);
    void DrawOwnRings(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagGRAPH& graph, CFlatRings& kept);
    void DrawInColors(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CRingArray& rings, int nColorIndex,
                      CFlatRings& kept);
    CFlatRings& KeptDrawing(int nIndex);
    int FittedTexts(int nIndex, CDWordArray& texts);
    CTextSet* TextSetOfOwner();
    bool Batches(CDC* pDC, CDrawOutput* pOutput) const;
    void AddToBatch(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CRingArray& rings, COLORREF colour,
                    CFlatRings& kept);
    int HasOneAttrValue(CRingArray& rings, CWordArray& values);
    int SnapToFigure(CDPoint& p, const tagFIGURE& figure, double dTolerance, DWORD dwModes, int& nDone);

    CDC* m_pBatchDC;
    CDrawOutput* m_pBatchOutput;
    COLORREF m_BatchColour;
    int m_bBatchPending;
    // By graph index.
    std::vector<CFlatRings> m_KeptDrawings;
};
