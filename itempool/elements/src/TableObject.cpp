/*
 * Keeps the contents of table cells: the pool elements in a cell, its background colour and the
 * frame they were laid out for. This data sits in a numbered slot holding the cell's column and
 * row, and m_Relation links the slot number to element ids, so renumbering a cell just rewrites
 * its slot. Slot 0 stands for not found. When rows or columns change, anchors are shifted or
 * dropped here, while the table supplies merged regions and frames. SetRelativeClass must supply
 * table and pool before calls that need them.
 */
#include <itempool/BaseSet.h>
#include <itempool/ItemPool.h>
#include <itempool/Table.h>
#include <itempool/TableObject.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/Archive.h>
#include <classlib/Gdi.h>

namespace tableobject {

const int GRID_STEP = 16;

tagGRIDINFO FreeGrid()
{
    tagGRIDINFO grid;
    grid.nCol = -1;
    grid.nRow = -1;
    grid.nBkColor = 0;
    grid.bBkColor = 0;
    grid.frame = CDRect(0.0, 0.0, 0.0, 0.0);
    return grid;
}

RECT Cell(int nCol, int nRow)
{
    RECT r = {nCol, nRow, nCol, nRow};
    return r;
}

} // namespace tableobject

CTableObject::CTableObject() : m_pItemPool(nullptr), m_pTable(nullptr)
{
    Grow();
}

CTableObject::~CTableObject() = default;

void CTableObject::SetRelativeClass(CTable* pTable, CItemPool* pItemPool)
{
    m_pTable = pTable;
    m_pItemPool = pItemPool;
}

// Adds 16 free slots; the first batch serves 15 cells, as the searches start at slot 1.
void CTableObject::Grow()
{
    for (int i = 0; i < tableobject::GRID_STEP; ++i)
        m_Grids.Add(tableobject::FreeGrid());
}

int CTableObject::GetFirstGrid(int& nCol, int& nRow) const
{
    return GetNextGrid(0, nCol, nRow);
}

// Pass the slot returned last to go on; 0 ends the walk and leaves nCol and nRow as they were.
int CTableObject::GetNextGrid(int nGrid, int& nCol, int& nRow) const
{
    for (int grid = nGrid + 1; grid < GetCapacity(); ++grid) {
        if (IsUsed(grid)) {
            nCol = m_Grids[grid].nCol;
            nRow = m_Grids[grid].nRow;
            return grid;
        }
    }
    return 0;
}

int CTableObject::FindGrid(int nCol, int nRow) const
{
    for (int grid = 1; grid < GetCapacity(); ++grid) {
        if (m_Grids[grid].nCol == nCol && m_Grids[grid].nRow == nRow)
            return grid;
    }
    return 0;
}

int CTableObject::GetFirstNullGridPos()
{
    for (int grid = 1; grid < GetCapacity(); ++grid) {
        if (!IsUsed(grid))
            return grid;
    }
    // Taken before growing: with 16 slots full, Grow adds 16 to 31 and slot 16 is returned.
    const int first = GetCapacity();
    Grow();
    return first;
}

CDRect CTableObject::InnerFrame(int nCol, int nRow, CDPoint origin) const
{
    CDRect frame = m_pTable->GetInnerGridSize(tableobject::Cell(nCol, nRow));
    frame.OffsetRect(origin);
    return frame;
}

// Claims a slot for a cell that has none, so a mere lookup can add a used slot; FindGrid does not.
int CTableObject::GetGridPos(int nCol, int nRow, CDPoint origin)
{
    const int found = FindGrid(nCol, nRow);
    if (found != 0)
        return found;
    const int grid = GetFirstNullGridPos();
    m_Grids[grid].nCol = nCol;
    m_Grids[grid].nRow = nRow;
    m_Grids[grid].frame = InnerFrame(nCol, nRow, origin);
    return grid;
}

int CTableObject::InsertNewObject(int nCol, int nRow, int nID, CDPoint origin)
{
    m_Relation.AddAnKey(GetGridPos(nCol, nRow, origin), nID);
    return 1;
}

void CTableObject::GetSonEle(CWordArray& ids, int nGrid, int, int) const
{
    CDWordArray values;
    m_Relation.GetRelativeKeys(nGrid, values);
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        ids.Add(static_cast<WORD>(values[i]));
}

int CTableObject::DeleteObject(int nCol, int nRow, int nID, CDPoint origin)
{
    m_pItemPool->RemoveMainEle(nID);
    m_Relation.RemoveAnKey(GetGridPos(nCol, nRow, origin), nID);
    return 1;
}

// The ids are copied out first because they come from the relation entry removed afterwards.
// Setting the anchor to -1 frees the slot for another cell, so its number must not be kept.
int CTableObject::DeleteGrid(int nGrid)
{
    CWordArray ids;
    GetSonEle(ids, nGrid, 0, 0);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        m_pItemPool->RemoveMainEle(ids[i]);
    m_Relation.RemoveAnKey(nGrid);
    m_Grids[nGrid].nCol = -1;
    m_Grids[nGrid].nRow = -1;
    m_Grids[nGrid].bBkColor = 0;
    return 1;
}

int CTableObject::DeleteAllObject(int nCol, int nRow)
{
    const int grid = FindGrid(nCol, nRow);
    if (grid == 0)
        return 1;
    DeleteGrid(grid);
    m_Grids[grid].nBkColor = 0;
    return 1;
}

// Moves a slot to another cell and stretches its elements from the stored frame to the new one.
// The old frame has to be read before it is overwritten, and the new one is the start for the next
// move. nMode goes to StretchEle: 0 from SetGridPos, 1 from StretchObj.
void CTableObject::LayInto(int nGrid, int nCol, int nRow, CDPoint origin, int nMode)
{
    CDRect from = m_Grids[nGrid].frame;
    CDRect to = InnerFrame(nCol, nRow, origin);
    m_Grids[nGrid].nCol = nCol;
    m_Grids[nGrid].nRow = nRow;
    m_Grids[nGrid].frame = to;
    CWordArray ids;
    GetSonEle(ids, nGrid, 0, 0);
    // A text keeps its margin inside the cell, as it was typed in: laid into
    // the inner frame itself it would shift by the margin on the first move
    // and not come back on its undo.
    CDRect textFrom = from, textTo = to;
    textFrom.InflateRect(-TEXT_MARGIN, -TEXT_MARGIN);
    textTo.InflateRect(-TEXT_MARGIN, -TEXT_MARGIN);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const bool text = m_pItemPool->GetRelTextSet(ids[i]) != nullptr;
        m_pItemPool->StretchEle(ids[i], text ? textFrom : from, text ? textTo : to, nMode);
    }
}

int CTableObject::SetGridPos(int nGrid, int nCol, int nRow, CDPoint origin)
{
    LayInto(nGrid, nCol, nRow, origin, 0);
    return 1;
}

int CTableObject::StretchObj(int nGrid, int nCol, int nRow, CDPoint origin)
{
    LayInto(nGrid, nCol, nRow, origin, 1);
    return 1;
}

// Moves the slot like LayInto, but collects the elements' rings instead of stretching them.
int CTableObject::GetRingArray(int nGrid, CRingArray& rings, int nCol, int nRow, CDPoint origin)
{
    m_Grids[nGrid].nCol = nCol;
    m_Grids[nGrid].nRow = nRow;
    m_Grids[nGrid].frame = InnerFrame(nCol, nRow, origin);
    CWordArray ids;
    GetSonEle(ids, nGrid, 0, 0);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        m_pItemPool->GetRealPureGraphRing(rings, ids[i]);
    return 1;
}

// A cell can own a slot for its colour alone, without elements.
int CTableObject::SetGridbkColor(int nCol, int nRow, int nColor, int)
{
    int grid = FindGrid(nCol, nRow);
    if (grid == 0) {
        grid = GetFirstNullGridPos();
        m_Grids[grid].nCol = nCol;
        m_Grids[grid].nRow = nRow;
    }
    m_Grids[grid].nBkColor = nColor;
    m_Grids[grid].bBkColor = 1;
    return 1;
}

// pIndex selects rows or columns, so one loop serves both. nFrom is inclusive: with nFrom 2 and
// nDelta 3 an anchor at 2 goes to 5 and one at 1 stays.
void CTableObject::ShiftAnchors(int tagGRIDINFO::*pIndex, int nFrom, int nDelta)
{
    for (int grid = 1; grid < GetCapacity(); ++grid) {
        if (IsUsed(grid) && m_Grids[grid].*pIndex >= nFrom)
            m_Grids[grid].*pIndex += nDelta;
    }
}

void CTableObject::AddRowsAfter(int nIndex, int nCount)
{
    ShiftAnchors(&tagGRIDINFO::nRow, nIndex, nCount);
}

void CTableObject::AddColsAfter(int nIndex, int nCount)
{
    ShiftAnchors(&tagGRIDINFO::nCol, nIndex, nCount);
}

// Row nIndex itself stays. DeleteHZNullLine(nIndex + 1) takes the shift back as long as no anchor
// has been put on the new row.
void CTableObject::InsertHZNullLine(int nIndex)
{
    ShiftAnchors(&tagGRIDINFO::nRow, nIndex + 1, 1);
}

void CTableObject::InsertVTNullLine(int nIndex)
{
    ShiftAnchors(&tagGRIDINFO::nCol, nIndex + 1, 1);
}

void CTableObject::DeleteHZNullLine(int nLine)
{
    ShiftAnchors(&tagGRIDINFO::nRow, nLine, -1);
}

void CTableObject::DeleteVTNullLine(int nLine)
{
    ShiftAnchors(&tagGRIDINFO::nCol, nLine, -1);
}

// Collects anchors from nFrom up to but not including nTo onto nTo, within nFirst to nLast on the
// other axis. With nFrom 2 and nTo 5, anchors 2, 3 and 4 become 5.
void CTableObject::MoveAnchors(int tagGRIDINFO::*pMoved, int tagGRIDINFO::*pAlong, int nFrom, int nTo, int nFirst,
                               int nLast)
{
    for (int grid = 1; grid < GetCapacity(); ++grid) {
        tagGRIDINFO& g = m_Grids[grid];
        if (IsUsed(grid) && g.*pAlong >= nFirst && g.*pAlong <= nLast && g.*pMoved >= nFrom && g.*pMoved < nTo)
            g.*pMoved = nTo;
    }
}

void CTableObject::ChangeGridHZPos(int nFrom, int nTo, int nFirstCol, int nLastCol)
{
    MoveAnchors(&tagGRIDINFO::nRow, &tagGRIDINFO::nCol, nFrom, nTo, nFirstCol, nLastCol);
}

void CTableObject::ChangeGridVTPos(int nFrom, int nTo, int nFirstRow, int nLastRow)
{
    MoveAnchors(&tagGRIDINFO::nCol, &tagGRIDINFO::nRow, nFrom, nTo, nFirstRow, nLastRow);
}

// The top left cell keeps its contents; other cells anchored in the range are deleted with their
// elements.
void CTableObject::CombineRegion(const RECT& range)
{
    for (int grid = 1; grid < GetCapacity(); ++grid) {
        const tagGRIDINFO g = m_Grids[grid];
        if (!IsUsed(grid) || (g.nCol == range.left && g.nRow == range.top))
            continue;
        if (g.nCol >= range.left && g.nCol <= range.right && g.nRow >= range.top && g.nRow <= range.bottom)
            DeleteAllObject(g.nCol, g.nRow);
    }
}

// Removes indices nIndex + 1 to nIndex + nCount. Cells whose merged region lies wholly inside are
// deleted, then the rest is renumbered. With nIndex 2 and nCount 3, an anchor at 7 becomes 4,
// while one at 5 whose region reaches 6 goes to 3.
void CTableObject::DeleteAfter(int tagGRIDINFO::*pIndex, int nIndex, int nCount)
{
    const bool rows = pIndex == &tagGRIDINFO::nRow;
    for (int grid = 1; grid < GetCapacity(); ++grid) {
        if (!IsUsed(grid))
            continue;
        const RECT cell = tableobject::Cell(m_Grids[grid].nCol, m_Grids[grid].nRow);
        // Asked in the old numbering, so the table must still have its old layout and the
        // renumbering has to wait for the second loop.
        const RECT region = m_pTable->CombineGrid(cell, cell);
        const int first = rows ? region.top : region.left;
        const int last = rows ? region.bottom : region.right;
        if (first > nIndex && last <= nIndex + nCount)
            DeleteAllObject(m_Grids[grid].nCol, m_Grids[grid].nRow);
    }
    for (int grid = 1; grid < GetCapacity(); ++grid) {
        int& index = m_Grids[grid].*pIndex;
        if (!IsUsed(grid) || index <= nIndex)
            continue;
        index = index > nIndex + nCount ? index - nCount : nIndex + 1;
    }
}

void CTableObject::DeleteRowsAfter(int nIndex, int nCount)
{
    DeleteAfter(&tagGRIDINFO::nRow, nIndex, nCount);
}

void CTableObject::DeleteColsAfter(int nIndex, int nCount)
{
    DeleteAfter(&tagGRIDINFO::nCol, nIndex, nCount);
}

void CTableObject::Draw(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CDPoint origin)
{
    // Keeps text drawn by the elements from painting its own background over the cell colour.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    for (int grid = 1; grid < GetCapacity(); ++grid) {
        if (IsUsed(grid))
            drawGridBk(pDC, pOutput, clip, grid, origin);
    }
    pDC->SetBkMode(oldMode);
}

void CTableObject::drawGridBk(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nGrid, CDPoint origin)
{
    const tagGRIDINFO g = m_Grids[nGrid];
    if (g.bBkColor) {
        const RECT cell = tableobject::Cell(g.nCol, g.nRow);
        CDRect rect = m_pTable->GetGridSize(m_pTable->CombineGrid(cell, cell));
        rect.OffsetRect(origin);
        CBrush brush(m_pItemPool->GetRGBColor(g.nBkColor));
        const HBRUSH hOldBrush = pDC->SelectObject(&brush);
        const HGDIOBJ hOldPen = pDC->SelectStockObject(NULL_PEN);
        pOutput->FillRectangle(pDC, clip, rect);
        pDC->SelectObject(hOldBrush);
        pDC->SelectObject(hOldPen);
    }
    CWordArray ids;
    GetSonEle(ids, nGrid, 0, 0);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CBaseSet* pSet = m_pItemPool->GetRelBaseSet(ids[i]);
        pSet->DrawSingleEle(pDC, pOutput, clip, m_pItemPool->GetEleTypeID(ids[i]));
    }
}

// Writes count, column and row for each cell with elements, then the elements, and -1 as the end
// mark. bytes starts at 4 for that mark, so two cells give 4 + 12 + 12 plus their elements. Cells
// with just a colour are left out.
DWORD CTableObject::WriteToFile(CArchive& ar)
{
    DWORD bytes = 4;
    for (int grid = 1; grid < GetCapacity(); ++grid) {
        if (!IsUsed(grid))
            continue;
        CWordArray ids;
        GetSonEle(ids, grid, 0, 0);
        if (ids.GetSize() == 0)
            continue;
        ar << static_cast<int>(ids.GetSize()) << m_Grids[grid].nCol << m_Grids[grid].nRow;
        bytes += 12;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            bytes += m_pItemPool->WriteEle(ar, ids[i], -1);
    }
    ar << -1;
    return bytes;
}

// Needs the table's row and column counts in place already, as each cell is checked against them.
// A return of 0 means failure, but elements placed before it are not taken back here.
DWORD CTableObject::LoadFromFile(CArchive& ar, CDPoint origin)
{
    DWORD bytes = 4;
    for (;;) {
        int count = -1, col = 0, row = 0;
        ar >> count;
        // Tested before count is used, since count starts at -1 and a failed read could pass for
        // the end mark.
        if (ar.IsFailed())
            return 0;
        if (count < 0)
            return bytes;
        ar >> col >> row;
        // Every element record is longer than its 64-byte head.
        if (ar.IsFailed() || col < 0 || col >= m_pTable->GetTableCols() || row < 0 ||
            row >= m_pTable->GetTableRows() || !ar.CheckCount(static_cast<DWORD>(count), 64))
            return 0;
        bytes += 12;
        for (int i = 0; i < count; ++i) {
            int id = -1;
            const DWORD read = m_pItemPool->ReadEle(ar, id);
            if (ar.IsFailed() || read == 0)
                return 0;
            bytes += read;
            if (id >= 0)
                m_pTable->SetTextIndex(col, row, id, origin);
        }
    }
}
