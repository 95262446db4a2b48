#pragma once
// A screen-sized memory bitmap cut into cells of 16 x 16 pixels, with a table
// of which picture holds each cell: the drawing cache of text rows and graphs.
// A picture that keeps its size on screen is copied from its cells instead of
// being drawn again. The cache owns its bitmap and table, so it is not copied.
#include <itempool/ItemPoolApi.h>

#include <classlib/Gdi.h>
#include <classlib/Types.h>

class ITEMPOOL_API CBitmapBuff {
public:
    CBitmapBuff();
    ~CBitmapBuff();
    CBitmapBuff(const CBitmapBuff&) = delete;
    CBitmapBuff& operator=(const CBitmapBuff&) = delete;

    // Once only: a bitmap compatible with the device context, covering its
    // device's screen in whole cells, every cell free. No cache exists when the
    // bitmap cannot be made.
    void CreateBmp(CDC* pDC);
    // Free cells for a picture of the size in pixels: 1 with the top-left cell
    // (column in left, row in top), else 0.
    int GetSuitableBmpRect(CRect& cells, CSize size) const;
    // Marks the cells covering the pixel rectangle as held by the key; returns 1.
    int SetSuitableBmp(int nKey, CRect pixels);
    // Frees those of the covered cells that the key holds.
    void RemoveBuffBmp(int nKey, CRect pixels);
    void ClearAllBmp();
    CBitmap* GetBuffBmp() const { return m_pBuffBmp; }
    // A memory device context that holds the bitmap for the cache's life, so that
    // a picture is copied in or out without a context made for it: making one and
    // selecting a bitmap into it costs a round trip to the window system here.
    CDC* GetBuffDC() const { return m_pBuffDC; }

    int GetCellRows() const { return m_nCellRows; }
    int GetCellCols() const { return m_nCellCols; }
    // The key holding a cell, -1 when free or outside the table.
    int GetCellKey(int nRow, int nCol) const;

private:
    void FreeAll();
    bool InTable(int nRow, int nCol) const;
    bool RunIsFree(int nRow, int nCol, int nCols) const;
    int FirstFreeRun(int nRow, int nCols) const;
    void SetCell(int nRow, int nCol, int nKey);

    CBitmap* m_pBuffBmp;
    CDC* m_pBuffDC;
    HBITMAP m_hOldBmp;
    int** m_pCellTable;
    // Free cells of each row: a full cache (a page of many small graphs) turns a
    // picture away without walking its cells.
    int* m_pRowFree;
    int m_nFreeCells;
    int m_nCellRows;
    int m_nCellCols;
};
