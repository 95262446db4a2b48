#pragma once
// The contents of a table's cells: grid records, each anchored at one grid
// cell, relating the elements laid into that cell (ordinary elements of the
// element set, registered without a page) and holding the frame they are
// laid into and an optional background colour. Grid ids start at 1.
#include <itempool/ItemPoolApi.h>

#include <geomstore/CorrespondingCollect.h>

#include <classlib/Array.h>
#include <classlib/Object.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

class CArchive;
class CDC;
class CDrawOutput;
class CFile;
class CItemPool;
class CRingArray;
class CTable;

struct tagGRIDINFO {
    int nCol; // -1 in a free record
    int nRow;
    int nBkColor;
    int bBkColor;
    CDRect frame; // where the related elements are laid, on the page
};

class ITEMPOOL_API CTableObject : public CObject {
public:
    // A cell's text stands this far inside the cell's inner frame.
    static constexpr double TEXT_MARGIN = 0.1;

    CTableObject();
    ~CTableObject() override;

    void SetRelativeClass(CTable* pTable, CItemPool* pItemPool);

    int GetFirstGrid(int& nCol, int& nRow) const;
    int GetNextGrid(int nGrid, int& nCol, int& nRow) const;
    // The record anchored at the cell; a free one is anchored there when none is.
    int GetGridPos(int nCol, int nRow, CDPoint origin);
    int GetFirstNullGridPos();
    int InsertNewObject(int nCol, int nRow, int nID, CDPoint origin);
    int SetGridTextInfo(int nCol, int nRow, int nID, CDPoint origin) { return InsertNewObject(nCol, nRow, nID, origin); }
    void GetSonEle(CWordArray& ids, int nGrid, int, int) const;
    int DeleteObject(int nCol, int nRow, int nID, CDPoint origin);
    int DeleteGrid(int nGrid);
    int DeleteAllObject(int nCol, int nRow);
    int SetGridPos(int nGrid, int nCol, int nRow, CDPoint origin);
    int StretchObj(int nGrid, int nCol, int nRow, CDPoint origin);
    int GetRingArray(int nGrid, CRingArray& rings, int nCol, int nRow, CDPoint origin);
    int SetGridbkColor(int nCol, int nRow, int nColor, int);

    // Anchors following the grid's structure.
    void AddRowsAfter(int nIndex, int nCount);
    void AddColsAfter(int nIndex, int nCount);
    void InsertHZNullLine(int nIndex);
    void InsertVTNullLine(int nIndex);
    void DeleteHZNullLine(int nLine);
    void DeleteVTNullLine(int nLine);
    void ChangeGridHZPos(int nFrom, int nTo, int nFirstCol, int nLastCol);
    void ChangeGridVTPos(int nFrom, int nTo, int nFirstRow, int nLastRow);
    void CombineRegion(const RECT& range);
    void DeleteRowsAfter(int nIndex, int nCount);
    void DeleteColsAfter(int nIndex, int nCount);

    void Draw(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CDPoint origin);
    void drawGridBk(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nGrid, CDPoint origin);
    void RecalcObjects(CDPoint) {}

    DWORD WriteToFile(CArchive& ar);
    // 0 when a stored cell lies outside the grid or an element record could
    // not be read; the elements read until then stay related.
    DWORD LoadFromFile(CArchive& ar, CDPoint origin);
    DWORD WriteToFile(CFile* pFile, DWORD dwPos) { return 1; }
    DWORD LoadFromFile(CFile* pFile, DWORD dwPos, CDPoint origin) { return 1; }

    int GetCapacity() const { return static_cast<int>(m_Grids.GetSize()); }

    CArray<tagGRIDINFO, const tagGRIDINFO&> m_Grids;
    CCorrespondingCollect m_Relation;
    CItemPool* m_pItemPool;
    CTable* m_pTable;

private:
    int IsUsed(int nGrid) const { return m_Grids[nGrid].nCol >= 0 && m_Grids[nGrid].nRow >= 0; }
    int FindGrid(int nCol, int nRow) const;
    void Grow();
    void LayInto(int nGrid, int nCol, int nRow, CDPoint origin, int nMode);
    CDRect InnerFrame(int nCol, int nRow, CDPoint origin) const;
    // Anchors at an index of from or more move by delta.
    void ShiftAnchors(int tagGRIDINFO::*pIndex, int nFrom, int nDelta);
    // Anchors from..to - 1 within first..last along the line move to to.
    void MoveAnchors(int tagGRIDINFO::*pMoved, int tagGRIDINFO::*pAlong, int nFrom, int nTo, int nFirst, int nLast);
    void DeleteAfter(int tagGRIDINFO::*pIndex, int nIndex, int nCount);
};
