#pragma once
// The grid of a table: rows x cols grid cells with their column widths and
// row heights, rows + 1 horizontal and cols + 1 vertical ruling lines, and
// the cell contents. A region, what the user sees as one cell, is a rectangle
// of grid cells that no visible ruling crosses; it is given as a RECT of grid
// indices (left column, top row, right column, bottom row, inclusive). Every
// position is relative to the table's origin, which the caller passes in.
#include <itempool/ItemPoolApi.h>
#include <itempool/TableLine.h>
#include <itempool/TableObject.h>

#include <classlib/Array.h>
#include <classlib/Object.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

class CArchive;
class CDC;
class CDrawOutput;
class CFile;
class CItemPool;
class CMatric;
class CRingArray;

// Hit codes of a point on a grid.
enum {
    TABLEHIT_NONE = 0,
    TABLEHIT_HORZ = 20,
    TABLEHIT_VERT = 21,
    TABLEHIT_CELL = 22
};

class ITEMPOOL_API CTable : public CObject {
public:
    explicit CTable(CItemPool* pItemPool);
    CTable(int nRows, int nCols);
    ~CTable() override;

    void SetNewSize(int nRows, int nCols);
    void SetNewSize(int nRows, int nCols, double dColWidth, double dRowHeight, double dLineWidth);
    int GetTableRows() const { return static_cast<int>(m_RowHeights.GetSize()); }
    int GetTableCols() const { return static_cast<int>(m_ColWidths.GetSize()); }
    int IsThisTableNull() const { return GetTableRows() == 0 && GetTableCols() == 0; }
    double GetWidthBetween(int nFirst, int nLast) const;
    double GetHeightBetween(int nFirst, int nLast) const;
    CDSize GetTableAllSize() const;
    void SetTableRowHeight(int nIndex, double dValue) { m_RowHeights[nIndex] = dValue; }
    void SetTableColWidth(int nIndex, double dValue) { m_ColWidths[nIndex] = dValue; }

    CDRect GetGridSize(const RECT& r) const;
    CDRect GetGridSize(int nCol, int nRow) const;
    RECT GetMinGrid(int nCol, int nRow) const;
    RECT CombineGrid(const RECT& a, const RECT& b) const;
    CDRect GetInnerGridSize(const RECT& r) const;
    int GetPointPosition(CDPoint p, CRect& out, double dTolerance) const;

    CLineStyle GetLineStyle() const { return H(0, 0); }
    int GetTableLineColor() const { return GetLineStyle().nColor; }
    void SetTableLineColor(int nColor);
    void SetGridbkColor(int nColor);

    // Links from cells to the elements laid into them.
    void SetTextIndex(int nCol, int nRow, int nID, CDPoint origin);
    int GetRelTextID(int nRow, int nCol, CDPoint origin);
    void GetAllSonEle(CWordArray& ids);
    void GetActiveSonEle(CWordArray& ids);
    void RemoveSonEle(int nSetIndex, int nIndexInSet, CDPoint origin);
    void ResetAllGrid(CDPoint origin);
    void RecalcText(int, int, CDPoint) {}

    void GetRealLinePureGraphRing(CRingArray& rings, CDPoint origin, CMatric* pMatrix);
    void GetRealPureGraphRing(CRingArray& rings, CDPoint origin, CMatric* pMatrix);
    void Draw(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CDPoint origin, CMatric* pMatrix);
    void DrawRealLines(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CDPoint origin, CMatric* pMatrix);
    int Stretch(double sx, double sy, CDPoint origin);
    void CopyTo(CTable* pDest, int nDestIndex, int nPage);

    DWORD WriteToFile(CArchive& ar);
    // 0 when the stored grid is not sound (counts beyond the bytes, line sets
    // that don't fit the rows and columns, a border that is not visible
    // throughout, sizes that are not finite); the grid is then left empty.
    DWORD LoadFromFile(CArchive& ar, CDPoint origin);
    DWORD WriteToFile(CFile* pFile, DWORD dwPos) { return 1; }
    DWORD LoadFromFile(CFile* pFile, DWORD dwPos, CDPoint origin) { return 1; }

    void ChangeRectRow(RECT& r, int nAfter, int nDelta);
    void ChangeRectCol(RECT& r, int nAfter, int nDelta);

    // Structure editing.
    int AddRowsAfter(int nIndex, int nCount, CDPoint origin);
    int AddColsAfter(int nIndex, int nCount, CDPoint origin);
    int DeleteRowsAfter(int nIndex, int nCount, CDPoint origin);
    int DeleteColsAfter(int nIndex, int nCount, CDPoint origin);
    int InsertVTNullLine(int nCol, double dWidth);
    int InsertHZNullLine(int nRow, double dHeight);
    int DeleteVTNullLine(int nLine);
    int DeleteHZNullLine(int nLine);
    int CombineRegion(RECT range, CDPoint origin);
    int SplitRegion(RECT range, int nRows, int nCols, CDPoint origin);
    int RestoreRegion(RECT range, CDPoint origin);
    int MoveHZLineNewPos(int nLine, double y, int nFirstCol, int nLastCol, int nMode);
    int MoveVTLineNewPos(int nLine, double x, int nFirstRow, int nLastRow, int nMode);
    void GetRowPartMoveBound(RECT& segment, double& dLower, double& dUpper, int nMode);
    void GetColPartMoveBound(RECT& segment, double& dLower, double& dUpper, int nMode);
    int EquWidthBetween(int nFirst, int nLast, CDPoint origin);
    int EquHeightBetween(int nFirst, int nLast, CDPoint origin);
    int ChangeHZLineStyle(int nFirstLine, int nLastLine, int nFirstCol, int nLastCol, CLineStyle style, int nMode);
    int ChangeVTLineStyle(int nFirstLine, int nLastLine, int nFirstRow, int nLastRow, CLineStyle style, int nMode);
    int SetLineType(int nType, int nColor, double dWidth, int nKind);

    CLineStyle H(int nLine, int nCol) const { return m_HorzLines.GetLinePartStyle(nLine, nCol); }
    CLineStyle V(int nLine, int nRow) const { return m_VertLines.GetLinePartStyle(nLine, nRow); }

    RECT m_SelectRect;
    int m_bSelect;
    CTableLine m_HorzLines;
    CTableLine m_VertLines;
    CArray<double, double> m_ColWidths;
    CArray<double, double> m_RowHeights;
    CTableObject m_TableObject;
    CItemPool* m_pItemPool;

private:
    void Bind(CItemPool* pItemPool);
    CDRect RegionRect(int nCol, int nRow) const { return GetGridSize(GetMinGrid(nCol, nRow)); }
    int IsSound() const;
    // Deleting the first rows or columns makes an inner line a border: it is ruled throughout.
    void RepairBorders();
};
