#pragma once
// The kind set of tables (kind 4): every table of a document as a record that
// owns its grid and places it on a page at an origin, optionally under a
// transform. One table at a time, the active one, is edited with the mouse
// and the table commands; the grid holds its cell selection.
#include <itempool/BaseSet.h>
#include <itempool/Table.h>

#include <geomstore/TypedCollects.h>

#include <geomath/DPoint.h>

#include <functional>

struct tagTableEle {
    CTable* pTable; // owned; null in a freed record
    CDPoint origin;  // the grid's top-left corner on the page
    CDSize size;     // the grid's total size when last refreshed
    int nMatrix;     // index in the set's matrix collection, -1 for none
    int nPage;
    int nReserved1;
    int nReserved2;
};

class CTableCollect : public CTypedCollect<tagTableEle> {
public:
    using CTypedCollect<tagTableEle>::CTypedCollect;
};

// Move modes of a ruling drag: the whole line with the table growing, the
// whole line between its neighbours, a segment widened to where the regions
// on both sides end alike, the longest visible run.
enum {
    TABLEMOVE_LINE = 1,
    TABLEMOVE_BETWEEN = 2,
    TABLEMOVE_REGIONS = 3,
    TABLEMOVE_VISIBLE_RUN = 4
};

class ITEMPOOL_API CTableSet : public CBaseSet {
public:
    explicit CTableSet(CItemPool* pOwner);
    ~CTableSet() override;

    int GetSetType() override;
    void DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nIndex) override;
    void OnLButtonDown(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nArg) override;
    void OnLButtonUp(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nArg) override;
    void OnMouseMove(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nArg) override;
    CDRect GetEleRectOut(int nIndex) override;
    // The table's own codes where the frame test gives "inside": 20 on a
    // horizontal ruling, 21 on a vertical one, 22 in a cell, 0 elsewhere.
    int GetCursorStatus(CDPoint& point, double dHandleSize, int nPage, int nIndex) override;
    void ChangeSelColorIndex(int nIndex, int nColorIndex) override;
    int Trans2DimSelected(int nIndex, CMatric* pMatrix) override;
    int GetTransMatric(CMatric& matrix, int nIndex) override;
    int CopyEleToDest(CItemPool* pDest, int nIndex, int nPage, int nPlace) override;
    int AddSelTextIDArray(int nIndex, CWordArray& textIndexes) override;
    // The rulings when the job cuts their colour, then what the cells hold.
    void PrepareCutData(CWnd* pProgress, int nIndex, CCutGraphSet* pCutSet, tagCUTOUTPARA& para) override;
    // A damaged payload adds no table: index -1 and 0 bytes.
    DWORD ReadEle(CArchive& ar, int& nIndex) override;
    DWORD WriteEle(CArchive& ar, int nIndex) override;
    void MoveEle(int nIndex, CDPoint offset) override;
    void StretchEle(int nIndex, CDPoint fixed, double sx, double sy) override;
    void StretchEle(int nIndex, CDRect& from, CDRect& to, int nOption) override;
    int RemoveEle(int nIndex) override;
    void GetRealPureGraphRing(CRingArray& rings, int nIndex) override;
    void ClearMyself() override;

    // Table commands.
    int AddAnTable(CDPoint origin, CDSize cellSize, int nRows, int nCols, double dLineWidth, int nPage);
    int AddNewTable(tagTableEle& record);
    int SetActiveTypeID(int nIndex);
    void SetActive(int bActive) { m_bActive = bActive; }
    // The active table's selection flag; the commands work only when it is set.
    int IsActive();
    int CombineCells();
    int SplitCells(int nRows, int nCols);
    int ChangeTableLineStyle(int nKind, double dWidth);
    int AddOneRow();
    int AddOneCol();
    int DelSelectRow();
    int DelSelectCol();
    int GetRelTextID(int nIndex, int nRow, int nCol);
    // The cell under a page point and the frame a new text in it is laid into.
    void GetGridSize(CDPoint point, int nIndex, CDRect& frame, int& nRow, int& nCol);
    void AddAnRelTableObj(int nIndex, int nRow, int nCol, int nID);
    void RemoveSonEle(int nIndex, int nSetIndex, int nIndexInSet);

    // Mouse editing of the active table.
    void GetMovePara(UINT nFlags);
    CDPoint CheckMovePosition(CDPoint point, CDPoint origin);
    void DrawMoveLine(CView* pView, CDrawOutput* pOutput, CDPoint point, CDPoint origin, CTable* pTable);
    void MoveLine(CView* pView, CDPoint point);
    void DrawNewSlctRgn(CRect range, CView* pView, CDrawOutput* pOutput, CTable* pTable, CDPoint origin);
    void AddNewSlctRgn(CRect range, CView* pView, CDrawOutput* pOutput, CTable* pTable, CDPoint origin);
    void SetSlctRgnNull(CView* pView, CDrawOutput* pOutput, CTable* pTable, CDPoint origin);

    int IsValidIndex(int nIndex) const;
    CTable* GetTable(int nIndex) { return IsValidIndex(nIndex) ? m_TableCollect[nIndex].pTable : nullptr; }

    int m_bActive;
    int m_nActiveIndex;
    CDPoint m_LastPoint;
    int m_nMoveMode;
    int m_nHitCode;
    double m_dLowerBound;
    double m_dUpperBound;
    int m_bLowerOn;
    int m_bUpperOn;
    RECT m_Segment;
    CTableCollect m_TableCollect;

private:
    CTable* ActiveTable();
    // Applies the change to the active table when it has a selection, then
    // re-lays the cell contents and refreshes the record's size; 1 when done.
    int ChangeActive(const std::function<void(CTable*, CDPoint)>& change);
    CMatric* MatrixOf(const tagTableEle& record);
    void RefreshSize(int nIndex);
    bool CellTextsWithin(CTable* pTable, int nPage);
    void RemoveCellElements(CTable* pTable);
    void FreeRecord(int nIndex);
    // The selected rows or columns go; the table goes with its last one.
    int DeleteSelected(bool bRows);
    void RemoveEmptiedTable();
    void TransformTexts(CTable* pTable, CMatric& matrix);
    void DeleteAllTables();
    void InvertSelection(CView* pView, CDrawOutput* pOutput, CTable* pTable, CDPoint origin, const RECT* pOld);
};
