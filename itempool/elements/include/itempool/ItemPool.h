#pragma once
// The element set of one document: every element of every page is registered
// here under an element id (the index of its record in the element table), and
// the rest of the system addresses elements by that id. The element's own data
// lives in one of the four kind sets; the pool keeps, per element, which kind
// set holds it and where, its page, layer, group, flags and text-wrap
// exclusion block, and around that the page and group relations, the
// selection, the colours and hatch styles and the engraving records.
#include <itempool/HatchStyle.h>
#include <itempool/ItemPoolApi.h>
#include <itempool/GraveManager.h>

#include <geomstore/BorderRing.h>
#include <geomstore/CorrespondingCollect.h>
#include <geomstore/CutOutPara.h>
#include <geomstore/ElementRecords.h>
#include <geomstore/TypedCollects.h>

#include <classlib/Array.h>
#include <classlib/String.h>
#include <classlib/Types.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

#include <functional>
#include <unordered_map>

class CArchive;
class CBaseSet;
class CFile;

class CCutGraphSet;
class CDC;
class CDrawOutput;
class CFigureArray;
class CGraphSet;
class CImageSet;
class CMatric;
class CRingArray;
class CTableSet;
class CTextSet;
class CUndoRedo;
class CView;
struct tagSTRINGINPUT;
class CWnd;

// Flag bits of an element record.
enum {
    ELEFLAG_BORDER = 1,
    ELEFLAG_LOCKED = 2,
    ELEFLAG_WHOLETEXT = 4
};

// Element ids are kept in 16-bit lists, so a pool holds at most this many records.
const int MAX_ELEMENT_IDS = 65536;

class ITEMPOOL_API CItemPool {
public:
    CItemPool();
    CItemPool(const CItemPool&) = delete;
    CItemPool& operator=(const CItemPool&) = delete;

    // The pool's own virtual operations, in this order. Drawing walks a page
    // in drawing order; the selected and the unselected layer together draw
    // every element of the page once, the page-wide text always in the
    // selected one.
    virtual void DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, int nWithSelection);
    // The page's outlines with the engraving results, of every element or,
    // with bSelectedOnly, of the selected ones (all outlines are drawn).
    virtual void DrawGravePage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, CMatric* pMatrix,
                               int bSelectedOnly);
    // The cut preview of one colour: each element's cut outline less what
    // elements drawn over it cover, in the colour's pen and brush or black.
    virtual void DrawPageSlctColor(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nColorIndex, int nPage, int bBlack);
    // Returns the number of cut ring sets of the element it drew.
    virtual int DrawSingleEleSlctColor(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nID, int nColorIndex,
                                       int nPage);
    virtual void DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nID);
    virtual void DrawSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage);
    virtual void DrawUnSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage);
    // Frames only: the element's marked as the current one; the listed
    // elements' in a red dotted pen, the first marked; the selection's.
    virtual void DrawSlct(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, int nID);
    virtual void DrawSlct(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, CWordArray& ids);
    virtual void DrawSlct(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage);
    virtual void DrawKnot(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nArg1, int nArg2);
    // In text-editing mode (nTarget 1) the events go to the text set; otherwise nowhere.
    virtual void OnLButtonDown(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nPage, int nTarget);
    virtual void OnLButtonUp(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nPage, int nTarget);
    virtual void OnMouseMove(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nPage, int nTarget);
    virtual void OnKeyDown(CView* pView, CDrawOutput* pOutput, UINT nChar, UINT nRepeat, UINT nFlags, int nPage,
                           int nTarget);
    virtual void OnChar(CView* pView, CDrawOutput* pOutput, char* text, int nArg1, int nArg2, int nTarget);
    virtual void OnChar(CView* pView, CDrawOutput* pOutput, UINT nChar, UINT nRepeat, UINT nFlags, int nPage,
                        int nTarget);
    virtual void FinishOperator();
    // The hit code on the selection; the element hit comes back through nID.
    virtual int GetCursorStatus(CDPoint& point, double dHandleSize, int nPage, int& nID);
    // The same over all elements of the page.
    virtual int GetAllCursorStatus(CDPoint& point, double dHandleSize, int nPage, int& nID);
    virtual CDRect GetEleRectOut(int nID);
    virtual ~CItemPool();

    // Kind sets, created on first use.
    CTextSet* AddTextSet();
    CGraphSet* AddGraphSet();
    CTableSet* AddTableSet();
    CImageSet* AddImageSet();
    CTextSet* GetTextSet();
    // The character of a text element whose outline's box holds the point, as
    // its GBK text; 0 for other elements, and where no character does.
    int GetEleWordAt(int nID, const CDPoint& point, CString& word);
    CGraphSet* GetGraphSet();
    CTableSet* GetTableSet();
    CImageSet* GetImageSet();
    int GetTextSetIndex();
    int GetGraphSetIndex();
    int GetTableSetIndex();
    int GetImageSetIndex();
    // No range check: callers pass set indexes taken from element records.
    CBaseSet* GetBaseSet(int nSetIndex);
    int GetItemPoolIndex(int nID);
    int GetEleTypeID(int nID);
    CBaseSet* GetRelBaseSet(int nID);
    // The set holding the element when it is of that kind, else null.
    CTextSet* GetRelTextSet(int nID);
    CGraphSet* GetRelGraphSet(int nID);
    CTableSet* GetRelTableSet(int nID);
    CImageSet* GetRelImageSet(int nID);
    int GetEleIDbyTypeID(int nSetIndex, int nIndexInSet);
    int IsEleExist(int nID, int nPage);

    // Registration and removal; ids are returned as int, -1 for none.
    int AddAnEle(int nSetIndex, int nIndexInSet, int nPage);
    int AddAnSingleEle(int nSetIndex, int nIndexInSet);
    int ChangeAnEle(int nID, int nSetIndex, int nIndexInSet, int nPage);
    // A grouped element takes its whole group with it; the other members are
    // recorded for undo here, the element itself by the caller.
    void RemoveEle(int nID);
    void RemoveSingleEle(int nID);
    void RemoveOnlyEle(int nID);
    void RemoveOnlyEle(int nSetIndex, int nIndexInSet, int nPage);
    void RemoveMainEle(int nID);
    // A record's index in set changes only through here (or ChangeAnEle),
    // so that the registered elements stay found by set and index.
    void SetEleIndexInSet(int nID, int nIndexInSet);

    // Lookups over pages.
    int GetAllEleID(CWordArray& ids, int nPage);
    CDRect GetAllOutRect(int nPage);
    int GetRelTextID(int nID);
    int GetTextRelEleID(int nTextIndex);

    // Flags, locks and the exclusion block.
    void SetEleLockStatus(int nID, int nLock);
    int GetEleLockStatus(int nID);
    void SetSelLockStatus(int nLock);
    void ClearAllObjLock(int nPage);
    void AddEleAttr(int nID, DWORD dwBits);
    void SetForbidPara(int nID, tagFORBIDPARA& para);

    // Groups: flat, headed by their first selected element.
    void CombineSelEle();
    void SplitEle(int nHead);
    int CanBeSplit(int nID);
    int GetSonEleArray(int nHead, CWordArray& ids);
    void ChangeNewParentID(CWordArray& ids, int nHead);

    // Layers of a page are kept dense from 0 upward.
    int GetMaxLayer(int nPage);
    int MoveEleBottomLayer(int nID);
    int MoveEleTopLayer(int nID);
    int MoveElePrevLayer(int nID);
    int MoveEleNextLayer(int nID);
    int AddAllEleLayer(int nPage);
    int DelNullLayer(int nPage, int nLayer);

    // The page-wide text.
    int IsWholeTextID(int nID);
    int GetCurrPageWholeTextID(int nPage);
    // Makes the page-wide text of page 0 in the frame, or moves and sizes the one there is.
    void SetNewWholeText(CDRect& frame);

    // The page border: a graph of page 0, centred on the material, that is
    // never selected. The material is raised to the border's size, in the
    // caller's record too; a kind of 0 or less only removes the old border.
    void SetNewBorder(tagBORDERPARA& para);
    int GetBorderID() const { return m_nBorderID; }
    tagBORDERPARA GetBorderPara() const { return m_BorderPara; }

    int GetVersion() const { return m_nVersion; }
    int IsSupportMorePage();
    void ChangeSupportMorePage();
    void ClearMyself();
    void RecalcObjects(CDWordArray& ids, CDRect& rect);

    // Colours and hatch styles.
    int LoadDefaultColor();
    int GetRGBColorNumbers() const;
    COLORREF GetRGBColor(int nIndex) const;
    CString GetRGBName(int nIndex) const;
    int AddColorRef(COLORREF color, CString& name);
    int ChangeColorRef(int nIndex, COLORREF color, CString& name);
    tagCHATCHSTYLE GetHatchStyle(int nIndex) const;
    int SetHatchStyle(int nIndex, tagCHATCHSTYLE& style);
    int AddNewHatchStyle(tagCHATCHSTYLE& style);

    // Selection: entry 0 is the current element; a group is listed by its head.
    int ClearSelElements();
    int GetSelEleNumbers() const;
    int GetSelEleID(int n) const;
    int AppendNewSelEleID(int nID);
    void RemoveSelByID(int nID);
    void ResetFirstSel(int nID);
    int GetRealSelEleArray(CWordArray& ids);
    CDRect GetAllSlctRectOut();
    int GetSelTextIDArray(CWordArray& textIndexes);
    int GetSelTextIDArray(int nID, CWordArray& textIndexes);
    void ChangeSlctStatus(CDPoint point, int nPage, double dTolerance, int nAdd);
    void ChangeSlctStatus(CDRect rect, int nPage, int nAdd, int nWhole);
    int GetNearPspcGraphRect(CDPoint point, double dHandleSize, int nPage, CDPoint* pCorners);
    int IsPtInTable(CDPoint& point, int nPage);
    int GetNearHintPoint(CDPoint& point, double dTolerance, DWORD dwKinds, int nResult, int nPage);

    // Moving, stretching and copying elements (a group moves and stretches whole).
    void MoveEle(int nID, CDPoint offset);
    int MoveAllSlct(CDPoint offset);
    void StretchEle(int nID, CDPoint fixed, double sx, double sy);
    void StretchEle(int nID, CDRect& from, CDRect& to, int nOption);
    int CopyEleToDest(CItemPool* pDest, int nID, int nPage, int nPlace);
    // Element ids still free of the MAX_ELEMENT_IDS a document holds.
    int FreeEleIDs() const;
    // A command that adds elements asks for every id it needs before it
    // changes anything: 1 when they are free, else the user is told once and 0.
    int ReserveEleIDs(long long nCount);
    // The ids a copy of the element takes: a table copies its cells' elements too.
    int IDsToCopy(int nID);
    // A continuation a text flowed on into: it goes and comes with its text.
    bool IsMadeAgainByLayout(int nID);
    // The same for the element's whole group, copied with it.
    int IDsToCopyGroup(int nID);
    // Copies of the listed elements moved by (dx, dy) onto the page; a copy
    // whose source's text block is listed in textIndexes takes the text at
    // the same position of texts, with the old character formats when that
    // text has as many characters as lengths gives there.
    void ReplaceCopy(CView* pView, CWnd* pProgress, CWordArray& ids, CWordArray& textIndexes, CStringArray& texts,
                     CWordArray& lengths, double dx, double dy, int nPage);
    void GetRealPureGraphRing(CRingArray& rings, int nID);
    // Cut jobs: every kind set gives the cut set the rings of its elements on
    // the job's page (the selected ones when any are selected) that meet the
    // cut region, once per colour when all colours are cut with hatch fill.
    void PrepareCutData(CWnd* pProgress, CCutGraphSet* pCutSet, tagCUTOUTPARA& para);
    // The outlines of the page's elements (the selected ones when any are
    // selected) that meet the rectangle, clipped to it and moved by the
    // matrix when one is given: closed sets to closed, the others to open.
    void PrepareGraveData(CRingArray& closed, CRingArray& open, CDRect& rect, int nPage, CMatric* pMatrix);

    // Editing commands on the selection (groups expanded) or on one element.
    // The caller brackets each command in an undo step; every element added,
    // removed or transformed here is recorded in it.
    void Trans2DimSelected(CMatric* pMatrix, int nCopy, int nPage);
    void Trans2DimEle(CMatric* pMatrix, int nID);
    // 0 when nothing is selected.
    int GetTransMatric(CMatric& matrix, int nID);
    void ChangeSelColorIndex(int nColorIndex);
    void RemoveAllSlct();
    int ChainOwner(int nID);
    // The selection with each block a text flows on into as its chain's owner (the head of
    // the owner's group when it has one), each once; pFirsts, when given, gets the place in
    // the selection of the entry each owner came from.
    void SelectedChainOwners(CWordArray& owners, CWordArray* pFirsts = nullptr);
    int TableHolding(int nID);
    // The outline rings with their drawing attributes for a graph, the pure rings otherwise.
    void GetRealGraphRing(CRingArray& rings, int nID);
    // 1 and the centre for an ellipse, arc, sector or segment graph; 0 otherwise.
    int GetRadiusCenter(int nID, CDPoint& centre);
    // The id of the first graph of the page that fills the region under the point, else -1.
    int ChangeElePartFill(CDPoint& point, int nColorIndex, int nPage);

    // Welding, Boolean operations, trimming and knife cuts. Only closed
    // elements take part in welding, Boolean operations and trimming; each
    // operation ends with an empty selection.
    void CombineSelEles(int nPage);
    // nMode 0 intersection, 1 both differences, 2 first minus second.
    void CombEles(int nPage, int nMode);
    void SplitSlctEle(int nPage, CRingArray& ring);
    // Each element is replaced by its two pieces, either of which may be empty.
    int CutSelByRing(int nPage, CRingArray& knife);
    int CutSelByLine(int nPage, CDPoint& p1, CDPoint& p2);
    int CutSelByRect(int nPage, CDPoint& p1, CDPoint& p2, double dSlant);
    int CutSelByEllipse(int nPage, CDPoint& centre, double rx, double ry, double dAngle);
    // Graphs and texts are replaced by their outlines without overlaps; other kinds stay.
    void DelTextIntersect();

    // Outlines around an element: successive contour bands, or the bold outline.
    void ChangeGraphBolder(CWnd* pProgress, int nID, double dDistance, int nColorIndex, int nFrame, int nKeep,
                           int nCount, int nKind);
    void ChangeEleBold(int nID, double dWidth, int nColorIndex, int nKind, int nSpare, int nCornerMode);
    // Bold outlines of a text block's characters as new graphs; the selection is emptied.
    void ChangeTextBold(int nTextIndex, double dWidth, int nColorIndex, int nKind, int nSpare, int nCornerMode);

    // The outline rings of the page's elements appended to an open file as
    // EPS, HPGL or DXF bodies; the caller writes header and trailer. With a
    // matrix the rings are written as it maps them.
    void WriteEps(CFile& file, int nPage, CMatric* pMatrix = nullptr);
    void WritePlt(CFile& file, int nPage, CMatric* pMatrix = nullptr);
    void WriteDXF(CFile& file, int nPage, CMatric* pMatrix = nullptr);

    // The document stream. The readers and writers return the bytes they
    // handled; LoadFromFile returns 1 when the stream was read to its end
    // chunk and 0 when it is damaged or of an unknown version, in which case
    // the elements it had registered are taken out again.
    void Serialize(CArchive& ar);
    void WriteToFile(CArchive& ar);
    int LoadFromFile(CArchive& ar);
    // An older document's blocks, read by the reader handed in, come whole
    // or not at all: 0 when it refused them or they ran out of element ids
    // (said once), and the pool is then as it was.
    int ReadOldBlocks(const std::function<int()>& read);
    DWORD WritePage(CArchive& ar, int nPage);
    DWORD ReadPage(CArchive& ar);
    DWORD WriteEle(CArchive& ar, int nID, int nGroup);
    DWORD ReadEle(CArchive& ar, int& nID);
    DWORD WriteColorIndex(CArchive& ar);
    DWORD ReadColorIndex(CArchive& ar);
    DWORD WriteHatchStyleIndex(CArchive& ar);
    DWORD ReadHatchStyleIndex(CArchive& ar);
    DWORD WriteBorderPara(CArchive& ar);
    DWORD ReadBorderPara(CArchive& ar);
    DWORD WriteCenterRect(CArchive& ar);
    DWORD ReadCenterRect(CArchive& ar);

    CUndoRedo* GetUndoRedo() const { return m_pUndoRedo; }
    void SetUndoRedo(CUndoRedo* pUndoRedo) { m_pUndoRedo = pUndoRedo; }
    // Engraving output of a page: the elements whose rectangles meet the
    // output rectangle (only selected ones on request), in layer order, put
    // into machining order by the sort mode (0 as given, 1 inner before
    // outer, 2 shallowest first, then inner before outer) and handed to the
    // job body or machine text file writers. Both return 1, or 0 when a
    // write failed; nothing is written when no element is chosen.
    int WriteGraveFile(CFile& file, CMatric* pMatrix, CDRect& rect, tagCUTTERPARA& device, int nPage, int nUnused,
                       int bLaser, int bSelectedOnly, int nSortMode);
    int WriteGraveTXTFile(CFile& file, CDRect& rect, tagGRAVEFILEPARA& para, CMatric& matrix, int nKnife,
                          int bSelectedOnly, int nPage);
    // 1 when the machine text file of these elements, of the tool index (all
    // tools when negative), would cut anything.
    int HasGraveTXTCuts(CDRect& rect, int nKnife, int bSelectedOnly, int nPage);
    // The tools the engraving records of the page's elements meeting the
    // rectangle use, each once; 0 (the list untouched) when none meets it.
    int GetKnifeNumbers(CWordArray& knifeIndexes, CDRect& rect, int nPage);
    void SortEleRect(CWordArray& result, CWordArray& eleIDs, int nSortMode);
    CGraveManager* GetGraveManager() { return &m_GraveManager; }

    // Outline checks before machining, over the page's elements or the
    // selected ones; each writes a report line per finding and returns the
    // count. The first two replace every element with findings by a graph
    // element of its repaired rings; the crossing check only reports.
    int CheckAllUnCloseErr(CFile& report, CString& lineFormat, int nPage);
    int CheckSelUnCloseErr(CFile& report, CString& lineFormat);
    int CheckAllSelfIntersectErr(CFile& report, CString& lineFormat, int nPage, int bKeepLargeOnly);
    int CheckSelSelfIntersectErr(CFile& report, CString& lineFormat, int bKeepLargeOnly);
    int CheckAllMutualIntersectErr(CFile& report, CString& lineFormat, int nPage);
    int CheckSelMutualIntersectErr(CFile& report, CString& lineFormat);
    // A copy of the element's record; the id must be a live one.
    tagCombineEle GetEleRecord(int nID) const { return m_EleCollect[nID]; }

    // Text along the page border: the baseline path of a border text block,
    // one figure on the part of the border its layout style names, inside the
    // border's band and centred on the material (none for a border shape text
    // cannot follow). Returns the length of the arc built on circle and
    // ellipse borders, else the needed length unchanged.
    double GetCurveBorder(CFigureArray& path, tagCURVELAYOUTPARA& para, CFigureArray& unused, double dAscent,
                          double dDescent, double dLength);

    // Engraving preparation: the engraving records of a choice of elements
    // made with the style and its two tools. The selection (groups taken
    // member by member) replaces the records of each element it prepares;
    // with the nesting choice the first selected outline and the elements
    // inside it on its page become one raised region, filed under it. A page
    // is prepared after all records are dropped, element by element, as a
    // plate (every record filed under the page-border element), as one laser
    // sweep of the rectangle, or as one split path that runs round every
    // closed outline and out and back along every open one. The ids of the
    // elements that could not be prepared (outlines that must be closed and
    // are not, a picture that yields nothing, every element of a plate page
    // without the border) go to pUnprepared when given. The selection
    // returns the number of elements it went through (nesting: those of the
    // outline's page, 0 when the first is a picture), the others the number
    // of elements on the page. The parts whose paths broke their tool's
    // reach and were left out go to the engraving manager's list of them,
    // which each of the three empties first.
    int PrepareSelGraveData(CWnd* pWnd, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& firstKnife,
                            tagGRAVEKNIFEPARA& secondKnife, int nDirection, int nNesting,
                            CWordArray* pUnprepared = nullptr);
    int PrepareAllGraveData(CWnd* pWnd, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& firstKnife,
                            tagGRAVEKNIFEPARA& secondKnife, int nDirection, int nPage,
                            CWordArray* pUnprepared = nullptr);
    int PrepareChapterGraveData(CWnd* pWnd, int nBorderID, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& firstKnife,
                                tagGRAVEKNIFEPARA& secondKnife, int nDirection, int nPage, double dExtraDepth,
                                CWordArray* pUnprepared = nullptr);
    int PrepareSwapAllGraveData(CWnd* pWnd, tagGRAVEKNIFESTYLE& style, CDRect& rect, int nPage);
    int PrepareLineSplitData(CWnd* pWnd, int nPage, CDPoint point);

    // Text along a graph: the first selected text (or the text fitted to the
    // first selected graph, when no text comes before it) is laid along that
    // graph with the layout of the record, recorded in the open undo step;
    // the graph is selected. 0 when the selection lacks a text or a graph.
    int ChangeSelTextToCurve(tagSTRINGINPUT& layout);

    CWordArray m_SlctArray;
    CCombineEleCollect m_EleCollect;
    CCorrespondingCollect m_PageRelation;
    CCorrespondingCollect m_GroupRelation;
    CUndoRedo* m_pUndoRedo;
    CGraveManager m_GraveManager;
    CPtrArray m_SetList;
    CArray<COLORREF, COLORREF> m_RGBColors;
    CStringArray m_ColorNames;
    CArray<tagCHATCHSTYLE, const tagCHATCHSTYLE&> m_HatchStyles;
    int m_nVersion;
    int m_bMorePage;
    CDRect m_CenterRect;
    tagBORDERPARA m_BorderPara;
    int m_nBorderID;

private:
    struct StreamRecordHead;
    struct StreamState;
    int ReadRecordHead(CArchive& ar, StreamRecordHead& head, DWORD& nBytes);
    int ReadRecordBody(CArchive& ar, StreamRecordHead& head, int nPage, int nGroupHead, DWORD& nBytes);
    int ReadChunks(CArchive& ar);
    void KeepStreamState(StreamState& state);
    int ReadAsOneStream(const std::function<int()>& read);
    void RestoreStreamState(const StreamState& state);
    void TakeOutStreamElements();
    bool IsLiveRecord(int nID) const;
    CBaseSet* SetOfKind(int nKind);
    template <class WRITE>
    void WritePageRings(int nPage, CMatric* pMatrix, WRITE write);
    void CompactLayers(int nPage);
    // The page's ids in drawing order, as GetAllEleID gives them; returns the page's
    // whole-text id as GetCurrPageWholeTextID does, found on the same walk.
    int PageDrawOrder(int nPage, CWordArray& ids);
    // Ids registered while a stream is read (its elements, and the blocks its
    // texts flow on into), taken out again when it is damaged.
    CDWordArray m_StreamIDs;
    int m_bReadingStream;
    // An element of the stream being read found no id free.
    int m_bStreamOutOfIDs;
    // Every live record's id under its set and index in set.
    std::unordered_multimap<unsigned long long, int> m_EleBySetIndex;

    CBaseSet* FindSet(int nType);
    int FindSetIndex(int nType);
    CBaseSet* AppendSet(CBaseSet* pSet);
    int NewRecord(int nSetIndex, int nIndexInSet, int nPage);
    void FreeRecord(int nID);
    int FindEleOnPage(int nSetIndex, int nIndexInSet, int nPage);
    int FirstListedOnPage(int nSetIndex, int nIndexInSet, int nPage);
    void ForgetEle(int nID);
    void DetachFromGroup(int nID);
    typedef int (*OutlineRepair)(CRingArray& out, CRingArray& in, CFile& report, CString& lineFormat, int nFlag);
    int RepairEleOutlines(CWordArray& ids, CFile& report, CString& lineFormat, int nFlag, OutlineRepair repair,
                          CWordArray& unchanged, CWordArray& added);
    void GetPageEleIDs(CWordArray& ids, int nPage);
    int CheckRingsCrossingOf(CWordArray& ids, CFile& report, CString& lineFormat);
    int PageIDs(int nPage, CDWordArray& ids) const;
    void ChooseGraveElements(CWordArray& chosen, int nPage, CDRect& rect, int bSelectedOnly);
    int HighestPage() const;
    void FlowTextsOnOverPages();
    // Whether texts flow on over pages, without marking the document as one of pages.
    bool HasPages() const { return m_bMorePage || HighestPage() > 0; }
    int IsSelectable(int nID);
    int SelectedAt(int nID) const;
    int HeadOf(int nID);
    void ResetTextAndTableInput();
    int GroupMembersOrSelf(int nID, CWordArray& ids);
    template <class VISIT>
    void ForGroupOf(int nID, VISIT visit);
    // Shared steps of the editing commands.
    void RecordRemoval(int nID);
    void AddResultGraph(CRingArray& rings, int nPage, int nColorIndex);
    void RebuildCopyEngraving(CWnd* pProgress, int nSource, int nCopy);
    void ReplaceByPieces(int nID, CRingArray& first, CRingArray& second);
    template <class CUT>
    void CutEachSelected(CUT cut);
    int EleCursorStatus(int nID, CDPoint& point, double dHandleSize, int nPage);
};
