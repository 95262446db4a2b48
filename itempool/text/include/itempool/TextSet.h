#pragma once
// The kind set of texts (kind 2): one text set holds all text blocks of a
// document; a text element's index in set is its block id. Blocks are divided
// into column sub-blocks, and each sub-block into the rows its layout made.
#include <itempool/BaseSet.h>
#include <itempool/TextBlock.h>
#include <itempool/TextRecords.h>
#include <itempool/WordInfoCollect.h>

#include <geomstore/CorrespondingCollect.h>
#include <geomstore/TypedCollects.h>

#include <geomath/DPoint.h>

#include <vector>

class CFile;
class CGraphSet;
class CRgn;

class ITEMPOOL_API CTextSet : public CBaseSet {
public:
    explicit CTextSet(CItemPool* pOwner);
    ~CTextSet() override;

    int GetSetType() override;
    // Resets the editing state; the blocks and characters stay.
    void ClearMyself() override;

    // A finished input-method string for the caret.
    virtual void OnChar(CView* pView, CDrawOutput* pOutput, char* text, int nLength, int nPage);

    int IsSelected() const { return m_bSelected; }
    void SetSelected(int bSelected) { m_bSelected = bSelected; }
    int GetActiveStatus() const { return m_bActive; }
    void SetActive(int bActive) { m_bActive = bActive; }
    EDITINFO* GetCurrEditInfo() { return &m_CaretInfo; }
    CWordInfoCollect* GetWordInfoCollect() { return &m_WordInfo; }
    CFontMetricCollect* GetFontmetric() { return m_WordInfo.GetFontMetric(); }

    // The baseline of the block's n-th row, counted over its sub-blocks in
    // order; 0 when the block has fewer rows.
    double GetRowBasePos(int nBlock, int n);

    // Cut jobs: every sub-block of the text, row by row, into the cut set.
    void PrepareCutData(CWnd* pProgress, int nIndex, CCutGraphSet* pCutSet, tagCUTOUTPARA& para) override;
    // The rows of one sub-block: per block, per row or per character as the
    // job groups text paths, and the block's box when one is asked for.
    void PrepareSubBlockData(CWnd* pProgress, CDC* pDC, CCutGraphSet* pCutSet, int nBlock, int nBlockFlags,
                             tagCUTOUTPARA para);
    void PrepareRowData(CWnd* pProgress, CDC* pDC, CCutGraphSet* pCutSet, tagROWINFO* pRow, int nBlockFlags,
                        CMatric* pMatrix, tagCUTOUTPARA& para);
    void PrepareRowData(CWnd* pProgress, CDC* pDC, CRingArray& rings, tagROWINFO* pRow, int nBlockFlags,
                        CMatric* pMatrix, tagCUTOUTPARA& para);

    // Blocks. A new block is dirty; it starts at the caret record's store
    // position and becomes the caret record's block.
    int AddNewBlock(int nPage, CDRect& frame, int nColumns, double dGap, int nFlags);
    // Cuts the block's base frame into its column sub-blocks again.
    void SetSonBlock(tagTEXTBLOCK& block);
    // The page-wide text block of page 0 in the frame; returns its element id.
    int AddNewTextBlock(CDRect& frame);
    // A block in the frame holding the text with the attributes; returns the
    // block, and the caret position after the text through pAttributes. The
    // caller registers the block as an element: with no element id free for
    // it the user is told once and -1 comes back, nothing made, and the
    // blocks the text flows on into leave that id to it.
    int InsertString(CString& text, CDRect& frame, int nPage, EDITINFO* pAttributes, int nUnused, int nFlags);
    // 1 when the block's chain holds no character, or there is no block.
    int IsNullBlock(int nBlock);
    // The union of the rows' boxes, through the block's matrix.
    CDRect GetEleRectOut(int nBlock) override;
    int GetTransMatric(CMatric& matrix, int nBlock) override;
    virtual CDRect GetSonEleRectOut(int nSubBlock);
    virtual CDRect GetEleRealRectOut(int nBlock);
    int GetBlockWholeAlign(int nBlock);
    int GetCurrWholeAlign();
    int GetBlockAdvDrct(int nBlock);
    int GetCurrAdvDrct();
    int SetBlockAdvDrct(int nElement, int nBlock, int nFlags);
    int SetCurrAdvDrct(int nElement, int nFlags);
    int SetBlockNewCols(int nElement, int nBlock, int nColumns, double dGap);
    // The block's frame takes the size, keeping its top-left corner, and the
    // block is laid out again; 0 for block -1 or a curve block.
    int SetBlockSize(int nBlock, double dWidth, double dHeight);
    void ChangeCurrCharInputStatus(int nMode) { m_nInputMode = nMode; }
    int IsBlock(int nBlock) const { return nBlock >= 0 && nBlock < m_BlockCollect.GetSizes(); }
    tagTEXTBLOCK& GetBlock(int nBlock) { return m_BlockCollect.ElementAt(nBlock); }
    // The first block of the chain holding the block.
    int GetChainHead(int nBlock);
    void GetBlockPlace(int nBlock, CDRect& base, CMatric& matrix, int& bMatrix);
    void PutBlockPlace(int nBlock, const CDRect& base, const CMatric* pMatrix);

    // Layout of block chains into rows.
    // 1 when the block was clean or lies along a path; 0 once the text is placed.
    int RecalcBlock(int nBlock);
    // The same layout, keeping the element's engraving records: for a block
    // that only moved, whose records move with it.
    int LayOutChain(int nBlock);
    // A fitted text laid out again along its graph's path as it is now.
    void RelayCurveOnPath(int nBlock);
    int RecalcWholeTextBlock(int nBlock);
    // Lays rows into one sub-block from a store position, which moves to the
    // first record not placed; 1 when the text ended in it.
    int RecalcSonBlock(CDRect& frame, int& nStoreBlock, int& nStoreIndex, int nBlock, int nSubBlock, int nFlags,
                       int nUnused);
    // Places the sub-block's rows across the flow by the whole alignment.
    void RecalcWholeBlock(int nSubBlock);
    void ClearRowInfo(int nSubBlock);
    void ClearAllRowInfo(int nBlock);
    void SetBlockDirty(int nBlock);
    // Page, block, sub-block and row of the row holding the record's store position.
    void ResetEditInfo(EDITINFO* pInfo, int nBlock);
    void MoveRow(int nRow, int nFlags, CDPoint offset);
    void StretchRow(int nRow, int nFlags, CDPoint& base, CDPoint& offset, double sx, double sy);
    // Lays out a block that runs along a path; 1. Without a path the block
    // keeps the row it had.
    virtual int RecalcCurveBlock(int nBlock);

    // Drawing blocks, sub-blocks and rows, with baseline marks on screen.
    void DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nBlock) override;
    virtual void DrawSubBlock(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nSubBlock, int nFlags);
    virtual void DrawRow(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagROWINFO* pRow, int nFlags,
                         CMatric* pMatrix);
    void DrawKnot(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nUnused, int nBlock) override;
    virtual void DrawKnotSubBlock(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nSubBlock, int horizontal);
    virtual void DrawKnotRow(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagROWINFO* pRow, int horizontal,
                             CMatric* pMatrix);
    // Inverts the selected text while it is being edited.
    void DrawSlctRegion(CDC* pDC, CView* pView, CRect& clip, int nPage);
    // The block's character whose outline's box holds the point, as its GBK
    // text; 0 when none does.
    int GetWordAt(int nBlock, const CDPoint& point, CString& word);
    // One graph per character, filed under the block's page; their indices go to ids.
    void ChangeTextToGraph(CGraphSet* pGraphs, int nBlock, CWordArray& ids);
    void ChangeSubBlockToGraph(CGraphSet* pGraphs, int nSubBlock, int nFlags, CWordArray& ids);
    void ChangeRowToGraph(CGraphSet* pGraphs, tagROWINFO* pRow, int nFlags, CMatric* pMatrix, CWordArray& ids,
                          int nPage);

    // A copy of the block in the target element set; its element id.
    int CopyEleToDest(CItemPool* pDest, int nBlock, int nPage, int nPlace) override;

    // Copy and paste. The selection goes into the target set, whose earlier
    // content it replaces, and as plain text to the clipboard; -1 when this
    // set is not active, 0 without a selection.
    int CopySelWordTo(CTextSet* pTarget);
    // The text between two positions, framed by the formats in force at its
    // ends, as a new chain of the target; that chain's first block.
    int CopySelWordTo(CTextSet* pTarget, EDITINFO* pA, EDITINFO* pB);
    int CopySelWordTo(CTextSet* pTarget, int b1, int i1, int b2, int i2);
    // Inserts the source store's chain with its formats at the caret; the
    // text after it keeps the caret's attributes.
    void InsertNewFormatString(CView* pView, EDITINFO* pCaret, CWordInfoCollect* pSource, int nUnused,
                               CFontMetricCollect* pSourceFonts);
    int PasteFrom(CView* pView, CDrawOutput* pOutput, CTextSet* pSource, int nPage);

    // Geometric changes: laid-out text is moved or scaled in place, laid out
    // again in a new frame, or given a matrix.
    void MoveEle(int nBlock, CDPoint offset) override;
    void StretchEle(int nBlock, CDPoint fixed, double sx, double sy) override;
    // Nonzero option: scale the text; 0: lay it out again in the new frame.
    void StretchEle(int nBlock, CDRect& from, CDRect& to, int nOption) override;
    int Trans2DimSelected(int nBlock, CMatric* pMatrix) override;
    // Grades the heights (bHeights not 0) or widths of the block's characters
    // from the first size to the last.
    void TextGradualChange(CView* pView, int bHeights, int nBlock, int nFirst, int nLast);
    // The size of the block's character at the index (from 0).
    void ChangeSingleTextSize(int nBlock, double dWidth, double dHeight, int nIndex);
    // An absolute size for the selected characters (0 when nothing is
    // selected) or for a whole block chain: rule 0 takes the size as given,
    // 1 fits the largest outline into it, 2 fits each character's own
    // outline, 3 the widest outline to the width, 4 the tallest to the height.
    int TextAbsChange(CView* pView, int nRule, double dWidth, double dHeight);
    int TextAbsChange(CView* pView, int nBlock, int nRule, double dWidth, double dHeight);
    // Replaces the whole text of the block; 0 for bKeepFormats gives the new
    // text the attributes of the block's start.
    void ReplaceTextContent(CView* pView, int nBlock, CString& text, int bKeepFormats);
    // Splits the block into text elements of their own: 0 by paragraph, 1 by
    // row, 2 by character (always so for text along a curve); 0 for another way.
    int SpltTextBlock(CView* pView, int nBlock, int nHow);
    int SpltTextBlockByParagraph(CView* pView, int nBlock);
    int SpltTextBlockByRow(CView* pView, int nBlock);
    int SpltTextBlockByWord(CView* pView, int nBlock);

    // The text element payload of the document stream. A continuation block
    // is written as -1 alone; reading it makes nothing (block -1, result 0).
    // A curve block is laid along the graph given. Both return the bytes.
    DWORD WriteEle(CArchive& ar, int nBlock) override;
    virtual DWORD ReadEle(CArchive& ar, int& nBlock, int nGraph);
    // An element record's payload: a text fitted to no graph.
    DWORD ReadEle(CArchive& ar, int& nBlock) override { return ReadEle(ar, nBlock, 0); }

    // Caret and selection.
    int MoveUp(EDITINFO* pInfo);
    int MoveDown(EDITINFO* pInfo);
    int MoveLeft(EDITINFO* pInfo);
    int MoveRight(EDITINFO* pInfo);
    int MoveHome(EDITINFO* pInfo, int nUnused);
    int MoveEnd(EDITINFO* pInfo, int nUnused);
    int MovePrevRow(EDITINFO* pInfo);
    int MoveNextRow(EDITINFO* pInfo);
    int MovePrevSubBlock(EDITINFO* pInfo);
    // The page rectangle of the rows from the earlier position's row through the later one's.
    CDRect GetCurrRect(EDITINFO* pA, EDITINFO* pB);
    // After a change inside the selection: lays its block out again and puts
    // anchor, end and caret back onto the text.
    void RecalcSel(CView* pView);
    void SetBlockAllSelect(int nBlock);
    // The attributes in force at the start of the block.
    void GetTextAttribute(EDITINFO* pInfo, int nBlock);

    // The selection's window region on the page; 1 when one was built.
    int GetCurrRgn(CRgn& region, CView* pView, EDITINFO* pA, EDITINFO* pB, int nPage);
    void UnCurrSel(CView* pView, int nPage);
    // Moves the selection end, inverting only what changed.
    void SetSelEnd(CView* pView, EDITINFO* pInfo, int nPage);
    void CreateCaret(CView* pView);
    void DestroyCaret(CView* pView);

    // Typing and mouse input of the text being edited.
    // A click outside every block makes, or reopens, the block it starts.
    int AddNewTextBlock(CView* pView, CDrawOutput* pOutput, int nPage, CDPoint point);
    // Makes the pending new block; 0 when none is pending.
    int AddNewTextBlock(CView* pView, CDrawOutput* pOutput, int nPage);
    int AddNewTextBlock(CView* pView, CDrawOutput* pOutput, int nPage, CDPoint point, char* text);
    void OnLButtonDown(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nPage) override;
    void OnLButtonUp(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nPage) override;
    void OnMouseMove(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nPage) override;
    void OnKeyDown(CView* pView, CDrawOutput* pOutput, UINT nChar, UINT nRepeat, UINT nFlags, int nPage) override;
    void OnChar(CView* pView, CDrawOutput* pOutput, UINT nChar, UINT nRepeat, UINT nFlags, int nPage) override;
    // Flushes typing held back while keys waited.
    virtual void ProcessIdle(CView* pView, CDrawOutput* pOutput, int nPage);
    int GetCurrCharInputStatus();
    // Inserts at the caret with an undo record, lays out and redraws.
    int InsertNewString(CView* pView, EDITINFO* pCaret, const char* text);
    // Both return 0 when the block became empty and its element went.
    int DeleteCurrSelected(CView* pView, EDITINFO* pCaret);
    int DeleteWord(CView* pView, EDITINFO* pCaret, int bBackspace);
    void ReplaceWord(CView* pView, EDITINFO* pInfo, const char* text);
    // Redraws the rows from the earlier position on into the view's memory bitmap.
    void DrawAfter(CView* pView, EDITINFO* pA, EDITINFO* pB, int bFromPosition, int bYieldToKeys);
    void DrawMemRow(CView* pView, CDRect rect, tagROWINFO* pRow, CMatric* pMatrix, int nUnused);

    // Attribute changes: the selection forms return 0 without a selection; the
    // block forms select the whole block chain around the change.
    int ChangeFontInfo(CView* pView, tagWORDINFO* pRecords, int nCount);
    int ChangeFontInfo(CView* pView, int nBlock, tagWORDINFO* pRecords, int nCount);
    void ChangeSelFont(CView* pView, EDITINFO* pFonts);
    void ChangeSelColor(CView* pView, EDITINFO* pColour);
    // Four font descriptions in a row.
    int ChangeFontType(CView* pView, FONTSTRUCT* pFonts);
    int ChangeFontType(CView* pView, FONTSTRUCT* pFonts, int nBlock);
    int ChangeColor(CView* pView, int nColour, unsigned long rgb);
    int ChangeColor(CView* pView, int nBlock, int nColour, unsigned long rgb);
    // From the caret or the selection to the end of its paragraph.
    int ChangeAlignStyle(CView* pView, int nAlign);
    int ChangeAlignStyle(CView* pView, int nBlock, int nAlign);

    // Block operations. The setters return 1 when they changed something; the
    // Curr forms act on the block being edited. A block along a path has no
    // whole alignment, line-break style or frame size of its own.
    int SetCurrAlignStyle(int nStyle);
    int SetCurrForbidStyle(int nStyle);
    int SetCurrSize(double dWidth, double dHeight);
    int SetBlockAlignStyle(int nBlock, int nStyle);
    int SetBlockForbidStyle(int nBlock, int nStyle);
    // Removes the text with its characters and, for a block along a graph,
    // its relation to the graph.
    int RemoveEle(int nBlock) override;
    // Removes the block's whole chain (a block along a path alone); -1 after a
    // chain, the block for a block along a path.
    int RemoveOnlyText(int nBlock);
    // The block's start block in the character store; -1 for no block.
    int GetWordStartIndex(int nBlock);
    void CloseFontFile();
    int AddNewRect(CDRect& rect);
    // The record under the next free index, which becomes its id.
    int AddNewBlock(tagTEXTBLOCK block);
    void ChangeSelColorIndex(int nBlock, int nColorIndex) override;
    // The characters' overlap-free outlines as new graph elements.
    void DelTextIntersect(int nBlock) override;
    void GetRealPureGraphRing(CRingArray& rings, int nBlock) override;
    // The plain text of the block's chain, paragraph ends as CR LF, cut to at
    // most 31999 bytes.
    int GetTextPara(int nBlock, CString& text);
    // The block's text, frame (of the graph it runs along, for text along a
    // graph), arrangement and alignment, with its layout for text along a
    // path; returns the block, -1 for none. The second form reads the block
    // being edited, 0 when none is.
    int GetTextPara(int nBlock, tagSTRINGINPUT& input);
    int GetTextPara(tagSTRINGINPUT& input);
    // Every text of the document, page by page, each followed by CR LF; 0 when
    // the file could not take it.
    int WriteToTxt(CFile& file);
    // The text part of the older document format, read after its graph part
    // (the graphs that texts run along must exist). 0 when the part is damaged
    // or names a graph that is not there: the blocks it had made are removed.
    int ReadVX5Txt(CFile& file);

    // Text along a graph, an arc or the page border. Such a block has the
    // curve flag; its previous-block field holds the graph it runs along (no
    // meaning along the border) and its next-block field its layout record; its
    // characters' places and rotations come from the layout along the path.
    // 1 for a block with the curve flag and a layout record.
    int IsCurveBlock(int nBlock);
    // A curve block of layout style 1, along a graph.
    int IsAlongGraph(int nBlock);
    // The path (page coordinates), the layout with its points in the block's
    // own coordinates, and per character its baseline centre and direction;
    // 0 when there is no path.
    int GetCurveBlockData(int nBlock, CFigureArray& path, tagCURVELAYOUTPARA& para,
                          CArray<CDPoint, CDPoint>& positions, CArray<CDPoint, CDPoint>& directions);
    // Places the block's characters on a path in block coordinates; 0 for an empty path.
    int GetCurveBlockRealData(int nBlock, CFigureArray& path, CArray<CDPoint, CDPoint>& positions,
                              CArray<CDPoint, CDPoint>& directions);
    // Lays the block out as one row from given places and directions.
    int RecalcCurveBlockData(int nBlock, CArray<CDPoint, CDPoint>& positions, CArray<CDPoint, CDPoint>& directions);
    // Lays the block out along the path given, in one pass; its frame stays.
    int RecalcCurveBlock(int nBlock, CFigureArray& path);
    // The border outline a block of a border style runs along, with the
    // text's largest ascent and descent; empty for text along a graph.
    void GetCurveBorder(int nBlock, CFigureArray& outline, double& dAscent, double& dDescent);
    // The setters return 0 for a block that is not one of the set's.
    int SetBlockAdvToCurve(int nBlock, int nGraph, tagSTRINGINPUT* pInput);
    int SetBlockAdvToBorder(int nElement, int nBlock, tagCURVELAYOUTPARA& para);
    // Makes an arc graph in the input's rectangle for the text to run along;
    // its element id comes back through nElement.
    int SetBlockAdvToArc(int nBlock, tagSTRINGINPUT& input, int& nElement);
    int SetCurrAdvToArc(tagSTRINGINPUT& input);
    // Overwrites the block's layout record; the block loses its matrix.
    int ResetCurveBlockPara(int nBlock, tagCURVELAYOUTPARA& para);
    // A new block along the graph holding the text; its index.
    int InsertCurveString(CString& text, CDRect& rect, int nPage, EDITINFO* pAttributes, int nGraph,
                          tagCURVELAYOUTPARA& para);
    int SetCurveLayout(int nBlock, CDRect& rect, int nGraph, tagCURVELAYOUTPARA& para);
    // A curve block into the target set along the graph already copied there
    // from the source graph; the new block, or the block itself when it does
    // not run along a path.
    int CopyEleToDest(CItemPool* pDest, int nBlock, int nPage, int nTargetGraph, int nSourceGraph);
    int AddNewCurveAttr(tagCURVELAYOUTPARA& para);
    // Binds a block to another graph; returns the graph.
    int ChangeRelTextGraph(int nBlock, int nGraph);
    // The graph a curve block runs along, else -1.
    int GetRelativeGraphID(int nBlock);

protected:
    // The graph's first ring, run backward when bReverse is not 0.
    void GetGraphFigure(CFigureArray& figures, int nGraph, double dTolerance, int bReverse);
    // The length of the path the text leaves free, by the end alignment.
    double GetSpaceLength(double dPathLength, double dTextLength, tagCURVELAYOUTPARA& para, double dFirst,
                          double dLast);

    int SetCurrCaretPos(EDITINFO* pInfo, int nPage, CDPoint point);
    int SetCurrCaretBlockPos(EDITINFO* pInfo, int nBlock, CDPoint point);
    int SetCurrCaretRowPos(EDITINFO* pInfo, int nSubBlock, CDPoint point);
    int SetCurrCaretRowPos(EDITINFO* pInfo, tagROWINFO* pRow, CDPoint point, int nFlags);
    int SetCaretPos(EDITINFO* pInfo);
    int SetCaretPos(EDITINFO* pInfo, int nFlags, int bAtRowEnd);
    int IsThisInRowEnd(EDITINFO* pInfo);
    int IsThisInRowHome(EDITINFO* pInfo);

private:
    int HasRow(const EDITINFO* pInfo) const { return pInfo->nRow >= 0 && pInfo->nRow < m_RowCollect.GetSizes(); }
    int SonFlags(const EDITINFO* pInfo);
    // The sub-block's rows in layout order; the first or last of them, -1 none.
    int FirstRowOf(int nSubBlock) const;
    int LastRowOf(int nSubBlock) const;
    int FirstSonOf(int nBlock) const;
    int LastSonOf(int nBlock) const;
    // Takes the attributes in force before the caret, then refreshes the font
    // descriptions from the font table.
    void TakeAttributesBefore(EDITINFO* pCaret);
    void RefreshFontStructs(EDITINFO* pInfo);
    // Moves anchor and end onto the characters at or after them.
    void RefreshSelEnds();
    void ApplyToSelection(tagWORDINFO& record);
    void SetBlockMatrix(int nBlock, const CMatric& matrix);
    void FrameFromMatrix(int nBlock, const CDRect& untransformed);
    void MoveCurvePoints(int nBlock, const CDPoint& offset);
    void ScaleInPlace(int nBlock, CDPoint& base, CDPoint& offset, double sx, double sy);
    void ReflowInFrame(int nBlock, const CDRect& frame);
    void MoveFrameBlock(int nBlock, const CDPoint& offset);
    void StretchByMatrix(int nBlock, const CMatric& extra);
    void MapBlockRect(int nBlock, CDRect from, CDRect to, int bScale);
    void MoveBlock(int nBlock, CDPoint offset);
    void StretchBlock(int nBlock, CDPoint fixed, double sx, double sy);
    void StretchBlock(int nBlock, CDRect& from, CDRect& to, int nOption);
    int TransformBlock(int nBlock, CMatric* pMatrix);
    tagTEXTBLOCK ContinuationOf(int nBlock);
    void FollowChainHead(int nBlock);
    CDRect CurveFrame(const tagCURVELAYOUTPARA& para, int nGraph);
    DWORD RefuseEle(CArchive& ar, int& nBlock);
    void LayOutReadFrameBlock(int nBlock, CMatric* pMatrix);
    void LayOutReadCurveBlock(int nBlock, CMatric* pMatrix);
    int AddRowRect(CRgn& region, CView* pView, CDRect box, bool& any);
    void WalkToTextEnd(int nBlock);
    int AddTableCellText(int nPage, CDPoint point, int nTable, int nFlags);
    int StartBlockAt(int nPage, CDPoint point, CDRect frame, int nFlags);
    int StepBack(EDITINFO* pInfo);
    int AppendTyped(const char* bytes, int nCount);
    void FlushTyped(CView* pView, CDrawOutput* pOutput, int nPage);
    void ReplaceSelectionForTyping(CView* pView);
    void DropEmptiedBlock(int nBlock);
    int AfterRemoval(EDITINFO* pCaret, int nBlock);
    CDRect RepaintBox(const EDITINFO& at, const tagROWINFO& row, bool last, const CDRect& view);
    int CopyChainTo(CTextSet* pTarget, int nBlock);
    void TakeFontStructs(const FONTSTRUCT* pFonts);
    int FillSonBlocks(int nBlock, int& nStoreBlock, int& nStoreIndex, bool& grown);
    void DropBlocksAfter(int nBlock);
    int StepForward(EDITINFO* pInfo, int nFlags, bool& last);
    // Records the insertion that moved the caret from the offset, lays the
    // block out again and puts the caret back onto the text.
    void FinishInsertion(EDITINFO* pCaret, int nHead, int nFirst, int nStart);
    int NthCharacter(int nBlock, int n, int& nStoreBlock, int& nStoreIndex);
    void SetCharacterFormat(int nHead, int nStoreBlock, int nStoreIndex, WORD nCode, double dValue);
    std::vector<CDRect> SelectionOutlines(double w, double h);
    int CharacterIndexAt(int nHead, int nStoreBlock, int nStoreIndex);
    void FitEachCharacter(const std::vector<CDRect>& boxes, double w, double h);
    int AddSplitPiece(const tagTEXTBLOCK& source, CDRect box, int nColumns, int b1, int i1, int b2, int i2);
    CDRect RowBoxesBetween(int nBlock, int b1, int i1, int b2, int i2);
    CDRect GetSuitableTextRect(CDPoint point, CDRect page);
    int ResolveFontIndexes(EDITINFO* pInfo);
    int ReplaceFrame(tagTEXTBLOCK& block, const CDRect& frame);
    void DropSonBlocks(int nBlock);
    int MakeContinuation(int nBlock, int nStoreBlock, int nStoreIndex);
    bool CanContinue(int nBlock);
    int KeepOverflow(int nBlock, int nStoreBlock, int nStoreIndex);
    int GrowFrame(int nBlock, int nStoreBlock);
    CDRect RowsBox(int nSubBlock, double dShrink);
    int PageRect(CDRect& page);
    // A block along a path becomes plain text again: its path graph goes and
    // every character stands upright.
    void LeaveCurve(int nElement, int nBlock);
    template <class CHANGE>
    void ForChainFrom(int nBlock, CHANGE change);
    void ForgetBlock(int nBlock);
    bool ReadVx5BlockHead(CFile& file, tagTEXTBLOCK& block, tagCURVELAYOUTPARA& para, CDRect& frame,
                          CMatric& matrix, bool& bMatrix);
    int ReadVx5Block(CFile& file, short nFlags);
    void DropBlockMatrix(int nBlock);
    int DropPathGraph(int nBlock);
    void DropPathElement(int nBlock);
    int BeginChainWith(EDITINFO* pAttributes);
    void DropContinuations(int nBlock);
    void TakeCurveLayout(int nBlock, int nGraph, tagCURVELAYOUTPARA& para);
    tagCURVELAYOUTPARA CurveParaInBlock(int nBlock);
    double FreeLength(int nBlock, CFigureArray& path, tagCURVELAYOUTPARA& para, int& nUnits, int& nCount);
    int PlaceOnPath(int nBlock, CFigureArray& path, const tagCURVELAYOUTPARA& para,
                    CArray<CDPoint, CDPoint>& positions, CArray<CDPoint, CDPoint>& directions);
    void KeepEditPlaces(int nBlock, int (&places)[3], bool bRestore);
    void InsertAfterCharacter(EDITINFO* pCaret);
    int CountCharactersBefore(int nFirstBlock, int nBlock, int nIndex);
    int NthCharacterFrom(int nFirstBlock, int n, int& nBlock, int& nIndex);
    template <class WRITE>
    CDRect WriteCurveRow(int nBlock, WRITE write);
    bool CopyBlockAndChain(CTextSet* pTarget, int nBlock, tagTEXTBLOCK& copy);
    int CopyCurveBlock(CItemPool* pDest, int nBlock, int nPage);
    int CopyCurveAlong(CItemPool* pDest, int nBlock, int nPage, int nGraph, CFigureArray& path, int bRunning);
    void CopyCurveFrames(CTextSet* pTarget, tagTEXTBLOCK& copy, CFigureArray& path);
    int AddCopiedBlock(CTextSet* pTarget, tagTEXTBLOCK& copy, int nPage);

public:
    int m_bCaretShown;
    int m_nUnread;
    EDITINFO m_SelStart;
    EDITINFO m_SelEnd;
    int m_bSelected;
    EDITINFO m_CaretInfo;
    int m_bActive;
    char* m_pInputBuffer;
    int m_bLeadPending;
    BYTE m_byPendingLead;
    int m_nBuffered;
    int m_nBufferSize;
    int m_nInputMode;
    int m_bButtonDown;
    int m_bNewBlockPending;
    // Set while a chain's last block lays out text it cannot pass on.
    int m_bOverflowStays;
    // Element ids kept for a block not registered yet while it is laid out.
    int m_nHeldIDs;
    CDPoint m_NewBlockPoint;
    CTextBlockCollect m_BlockCollect;
    CWordInfoCollect m_WordInfo;
    CRowInfoCollect m_RowCollect;
    CCurveLayoutParaCollect m_CurveLayouts;
    // Block id to its sub-blocks' ids in order; sub-block id to its rows' ids in layout order.
    CCorrespondingCollect m_SonBlocks;
    CCorrespondingCollect m_BlockRows;
};
