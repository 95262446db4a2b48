/*
 * Holds a table's grid together and answers questions about it: where cells lie, which cells form
 * one region, what a point hits, how the rulings are drawn, and how the table is copied, saved and
 * loaded. Regions are not stored; GetMinGrid and CombineGrid derive them from invisible rulings,
 * and hit testing, drawing and the placing of contents build on that. Rectangles of cells hold
 * inclusive indices, and positions are relative to the table until an origin is added. Contents
 * are walked with GetFirstGrid and GetNextGrid, which end with 0.
 */
#include <itempool/BaseSet.h>
#include <itempool/ItemPool.h>
#include <itempool/Table.h>
#include <itempool/TableSet.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/Archive.h>
#include <classlib/Gdi.h>
#include <geomath/Matric.h>

#include <cmath>

namespace tablegeometry {

const double DEFAULT_COL_WIDTH = 20.0;
const double DEFAULT_ROW_HEIGHT = 10.0;

// Both bounds are inclusive, so one cell has left equal to right and top equal to bottom.
RECT Cell(int nCol, int nRow)
{
    RECT r = {nCol, nRow, nCol, nRow};
    return r;
}

// Indices outside the array are skipped, so callers may pass -1 as nLast to get 0, the position of
// the first line.
double Sum(const CArray<double, double>& values, int nFirst, int nLast)
{
    double sum = 0.0;
    for (int i = nFirst < 0 ? 0 : nFirst; i <= nLast && i < values.GetSize(); ++i)
        sum += values[i];
    return sum;
}

// One infinite or NaN size would spoil the position of each line after it.
bool AllFinite(const CArray<double, double>& values)
{
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

} // namespace tablegeometry

CTable::CTable(CItemPool* pItemPool) : m_bSelect(0), m_pItemPool(nullptr)
{
    m_SelectRect = tablegeometry::Cell(0, 0);
    m_HorzLines.SetLineType(TABLELINE_HORZ);
    m_VertLines.SetLineType(TABLELINE_VERT);
    // Starts empty and grows in steps of 16.
    m_ColWidths.SetSize(0, 16);
    m_RowHeights.SetSize(0, 16);
    Bind(pItemPool);
}

// Has no pool until Bind is called. DrawRealLines copes with that by using black, but methods that
// look up elements, such as GetRelTextID and CopyTo, need a pool.
CTable::CTable(int nRows, int nCols) : CTable(static_cast<CItemPool*>(nullptr))
{
    SetNewSize(nRows, nCols);
}

CTable::~CTable() = default;

// The rulings and the cell contents keep their own link to the pool, so the pool must be changed
// here and not in m_pItemPool alone.
void CTable::Bind(CItemPool* pItemPool)
{
    m_pItemPool = pItemPool;
    m_HorzLines.SetRelativeClass(pItemPool);
    m_VertLines.SetRelativeClass(pItemPool);
    m_TableObject.SetRelativeClass(this, pItemPool);
}

void CTable::SetNewSize(int nRows, int nCols)
{
    SetNewSize(nRows, nCols, tablegeometry::DEFAULT_COL_WIDTH, tablegeometry::DEFAULT_ROW_HEIGHT, 0.0);
}

void CTable::SetNewSize(int nRows, int nCols, double dColWidth, double dRowHeight, double dLineWidth)
{
    // Each direction has one ruling more than it has cells, and each ruling has one part per cell
    // it passes. For 3 rows and 2 columns that is 4 horizontal lines of 2 parts and 3 vertical
    // lines of 3 parts.
    m_HorzLines.SetNewSize(TABLELINE_HORZ, nRows + 1, nCols, dLineWidth);
    m_VertLines.SetNewSize(TABLELINE_VERT, nCols + 1, nRows, dLineWidth);
    // The sizes are appended, so the table must not have any rows or columns yet.
    for (int i = 0; i < nCols; ++i)
        m_ColWidths.Add(dColWidth);
    for (int i = 0; i < nRows; ++i)
        m_RowHeights.Add(dRowHeight);
}

double CTable::GetWidthBetween(int nFirst, int nLast) const
{
    return tablegeometry::Sum(m_ColWidths, nFirst, nLast);
}

double CTable::GetHeightBetween(int nFirst, int nLast) const
{
    return tablegeometry::Sum(m_RowHeights, nFirst, nLast);
}

CDSize CTable::GetTableAllSize() const
{
    return CDSize(GetWidthBetween(0, GetTableCols() - 1), GetHeightBetween(0, GetTableRows() - 1));
}

// The near edges sum the sizes before the range, the far edges include its last cell. With columns
// of 20, the cells 1 to 2 reach from 20 to 60.
CDRect CTable::GetGridSize(const RECT& r) const
{
    return CDRect(GetWidthBetween(0, r.left - 1), GetHeightBetween(0, r.top - 1), GetWidthBetween(0, r.right),
                  GetHeightBetween(0, r.bottom));
}

CDRect CTable::GetGridSize(int nCol, int nRow) const
{
    return RegionRect(nCol, nRow);
}

// Walks from the cell to the nearest visible ruling on each side, or to the table's edge. If the
// line between rows 1 and 2 is invisible, asking for either row gives top 1 and bottom 2. Rows are
// searched in column nCol and columns in the top row found, which relies on regions being
// rectangular.
RECT CTable::GetMinGrid(int nCol, int nRow) const
{
    int t = nRow;
    while (t > 0 && !H(t, nCol).IsVisible())
        --t;
    int b = nRow;
    while (b < GetTableRows() - 1 && !H(b + 1, nCol).IsVisible())
        ++b;
    int l = nCol;
    while (l > 0 && !V(l, t).IsVisible())
        --l;
    int r = nCol;
    while (r < GetTableCols() - 1 && !V(r + 1, t).IsVisible())
        ++r;
    RECT region = {l, t, r, b};
    return region;
}

// Starts with the smallest rectangle around both and grows it while an invisible part lies on its
// border, since a region would be cut there. Growing one side can uncover such a part on another,
// so the passes repeat until one changes nothing. The rectangle can but grow and stops at the
// table's edges, so the loop ends.
RECT CTable::CombineGrid(const RECT& a, const RECT& b) const
{
    RECT r = {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
              a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = r.left; i <= r.right; ++i) {
            if (r.top > 0 && !H(r.top, i).IsVisible()) {
                --r.top;
                changed = true;
            } else if (r.bottom < GetTableRows() - 1 && !H(r.bottom + 1, i).IsVisible()) {
                ++r.bottom;
                changed = true;
            }
        }
        for (int j = r.top; j <= r.bottom; ++j) {
            if (r.left > 0 && !V(r.left, j).IsVisible()) {
                --r.left;
                changed = true;
            } else if (r.right < GetTableCols() - 1 && !V(r.right + 1, j).IsVisible()) {
                ++r.right;
                changed = true;
            }
        }
    }
    return r;
}

// The space left for contents inside the rulings. The line widths are read at the region's top
// left cell and stand for the whole side.
CDRect CTable::GetInnerGridSize(const RECT& r) const
{
    const RECT region = GetMinGrid(r.left, r.top);
    CDRect rect = GetGridSize(region);
    rect.top += H(region.top, region.left).dWidth;
    rect.bottom -= H(region.bottom + 1, region.left).dWidth;
    rect.left += V(region.left, region.top).dWidth;
    rect.right -= V(region.right + 1, region.top).dWidth;
    return rect;
}

// Takes a point relative to the table. For a horizontal line out holds the column and the line,
// for a vertical one the line and the row, and for a cell its whole region. A horizontal line wins
// where both are near. out is untouched when nothing is hit.
int CTable::GetPointPosition(CDPoint p, CRect& out, double dTolerance) const
{
    double x = p.x;
    int vert = -1, col = -1;
    for (int i = 0; i < GetTableCols(); ++i) {
        if (std::fabs(x) < dTolerance)
            vert = i;
        x -= m_ColWidths[i];
        if (std::fabs(x) < dTolerance)
            vert = i + 1;
        if (col < 0 && x < 0)
            col = i;
    }
    double y = p.y;
    int horz = -1, row = -1;
    for (int j = 0; j < GetTableRows(); ++j) {
        if (std::fabs(y) < dTolerance)
            horz = j;
        y -= m_RowHeights[j];
        if (std::fabs(y) < dTolerance)
            horz = j + 1;
        if (row < 0 && y < 0)
            row = j;
    }
    // No column or row was found, so the point lies on or beyond the right or bottom edge.
    if (col < 0 || row < 0)
        return TABLEHIT_NONE;
    // An invisible ruling cannot be hit; the point then belongs to the region around it.
    if (vert >= 0 && !V(vert, row).IsVisible())
        vert = -1;
    if (horz >= 0 && H(horz, col).IsVisible()) {
        out.SetRect(col, horz, col, horz);
        return TABLEHIT_HORZ;
    }
    if (vert < 0) {
        const RECT region = GetMinGrid(col, row);
        out.SetRect(region.left, region.top, region.right, region.bottom);
        return TABLEHIT_CELL;
    }
    out.SetRect(vert, row, vert, row);
    return TABLEHIT_VERT;
}

void CTable::SetTableLineColor(int nColor)
{
    m_HorzLines.ChangeLineColor(nColor);
    m_VertLines.ChangeLineColor(nColor);
}

// Colours a region once, through its top left cell. A region whose top left cell is outside the
// selection is left as it is.
void CTable::SetGridbkColor(int nColor)
{
    if (!m_bSelect)
        return;
    for (int row = m_SelectRect.top; row <= m_SelectRect.bottom; ++row) {
        for (int col = m_SelectRect.left; col <= m_SelectRect.right; ++col) {
            const RECT region = CombineGrid(tablegeometry::Cell(col, row), tablegeometry::Cell(col, row));
            if (region.left == col && region.top == row)
                m_TableObject.SetGridbkColor(col, row, nColor, 0);
        }
    }
}

void CTable::SetTextIndex(int nCol, int nRow, int nID, CDPoint origin)
{
    m_TableObject.InsertNewObject(nCol, nRow, nID, origin);
}

// Gives the index, within the text set, of the first text in the cell, or -1 if it has none. The
// row comes first here, unlike in SetTextIndex.
int CTable::GetRelTextID(int nRow, int nCol, CDPoint origin)
{
    const int grid = m_TableObject.GetGridPos(nCol, nRow, origin);
    CWordArray ids;
    m_TableObject.GetSonEle(ids, grid, 0, 0);
    const int textSet = m_pItemPool->GetTextSetIndex();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (m_pItemPool->GetItemPoolIndex(ids[i]) == textSet)
            return m_pItemPool->GetEleTypeID(ids[i]);
    }
    return -1;
}

void CTable::GetAllSonEle(CWordArray& ids)
{
    int col = 0, row = 0;
    for (int grid = m_TableObject.GetFirstGrid(col, row); grid != 0; grid = m_TableObject.GetNextGrid(grid, col, row))
        m_TableObject.GetSonEle(ids, grid, 0, 0);
}

// Goes by the cell at which each grid is anchored, and uses m_SelectRect without asking m_bSelect;
// that is up to the caller.
void CTable::GetActiveSonEle(CWordArray& ids)
{
    int col = 0, row = 0;
    for (int grid = m_TableObject.GetFirstGrid(col, row); grid != 0; grid = m_TableObject.GetNextGrid(grid, col, row)) {
        if (col >= m_SelectRect.left && col <= m_SelectRect.right && row >= m_SelectRect.top && row <= m_SelectRect.bottom)
            m_TableObject.GetSonEle(ids, grid, 0, 0);
    }
}

void CTable::RemoveSonEle(int nSetIndex, int nIndexInSet, CDPoint origin)
{
    int col = 0, row = 0;
    for (int grid = m_TableObject.GetFirstGrid(col, row); grid != 0; grid = m_TableObject.GetNextGrid(grid, col, row)) {
        CWordArray ids;
        m_TableObject.GetSonEle(ids, grid, 0, 0);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            if (m_pItemPool->GetItemPoolIndex(ids[i]) == nSetIndex && m_pItemPool->GetEleTypeID(ids[i]) == nIndexInSet) {
                m_TableObject.DeleteObject(col, row, ids[i], origin);
                // Leaves at once, as both the list and the walk over the grids date from before
                // the deletion.
                return;
            }
        }
    }
}

// Anchors the contents of each grid to the top left cell of its region. Needed after any change to
// sizes or rulings, because either can move that corner.
void CTable::ResetAllGrid(CDPoint origin)
{
    int col = 0, row = 0;
    for (int grid = m_TableObject.GetFirstGrid(col, row); grid != 0; grid = m_TableObject.GetNextGrid(grid, col, row)) {
        const RECT region = GetMinGrid(col, row);
        m_TableObject.SetGridPos(grid, region.left, region.top, origin);
    }
}

// Describes the rulings as one filled area: an outer ring with a hole for each region. Each line
// extends by its dWidth to both sides, so with 0.5 the border of a table at 0 runs from -0.5 to
// 0.5, and the first hole of a 20 wide column from 0.5 to 19.5.
void CTable::GetRealLinePureGraphRing(CRingArray& rings, CDPoint origin, CMatric* pMatrix)
{
    const int rows = GetTableRows();
    const int cols = GetTableCols();
    if (rows == 0 || cols == 0)
        return;
    const CDSize size = GetTableAllSize();
    CDRect outer(-V(0, 0).dWidth, -H(0, 0).dWidth, size.cx + V(cols, 0).dWidth, size.cy + H(rows, 0).dWidth);
    outer.OffsetRect(origin);
    rings.Add(outer, pMatrix);
    for (int i = 0; i < cols; ++i) {
        for (int row = 0; row < rows;) {
            const RECT region = GetMinGrid(i, row);
            // Adds the hole just at the region's top left cell, or a region spanning several
            // columns would be added once for each.
            if (region.left == i && region.top == row) {
                CDRect hole = GetGridSize(region);
                hole.top += H(region.top, region.left).dWidth;
                hole.bottom -= H(region.bottom + 1, region.left).dWidth;
                hole.left += V(region.left, region.top).dWidth;
                hole.right -= V(region.right + 1, region.top).dWidth;
                hole.OffsetRect(origin);
                rings.Add(hole, pMatrix);
                // Applies to the ring just added, which is the last; the hole takes the colour of
                // the line on its right.
                rings.SetRingAttr(rings.GetRingNumbers() - 1, V(region.right + 1, region.top).nColor);
            }
            // Jumps past the region. Its bottom is at least the current row, so the loop moves on.
            row = region.bottom + 1;
        }
    }
}

void CTable::GetRealPureGraphRing(CRingArray& rings, CDPoint origin, CMatric* pMatrix)
{
    GetRealLinePureGraphRing(rings, origin, pMatrix);
    int col = 0, row = 0;
    for (int grid = m_TableObject.GetFirstGrid(col, row); grid != 0; grid = m_TableObject.GetNextGrid(grid, col, row))
        m_TableObject.GetRingArray(grid, rings, col, row, origin);
}

// Contents come first so that the rulings lie on top of them. The selection is inverted last, over
// both, and just on a plain screen drawing, not in print or under a matrix.
void CTable::Draw(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CDPoint origin, CMatric* pMatrix)
{
    m_TableObject.Draw(pDC, pOutput, clip, origin);
    m_HorzLines.DrawLines(pDC, pOutput, clip, origin, m_RowHeights, m_ColWidths, pMatrix);
    m_VertLines.DrawLines(pDC, pOutput, clip, origin, m_ColWidths, m_RowHeights, pMatrix);
    DrawRealLines(pDC, pOutput, clip, origin, pMatrix);
    if (pDC->IsPrinting() || !m_bSelect || pMatrix != nullptr)
        return;
    CDRect selection = GetGridSize(m_SelectRect);
    selection.OffsetRect(origin);
    const CRect pixels = pOutput->PPtoCP(selection);
    pDC->InvertRect(&pixels);
}

void CTable::DrawRealLines(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CDPoint origin, CMatric* pMatrix)
{
    CRingArray rings;
    GetRealLinePureGraphRing(rings, origin, pMatrix);
    const COLORREF colour = m_pItemPool ? m_pItemPool->GetRGBColor(GetTableLineColor()) : RGB(0, 0, 0);
    // Width 0 gives a pen one pixel wide at any scale.
    CPen pen(PS_SOLID, 0, colour);
    CBrush brush(colour);
    const HPEN hOldPen = pDC->SelectObject(&pen);
    const HGDIOBJ hOldBrush = pOutput->IsFillOut() ? pDC->SelectObject(static_cast<HGDIOBJ>(brush.m_hObject))
                                                   : pDC->SelectStockObject(NULL_BRUSH);
    pOutput->DrawRing(pDC, clip, rings);
    pOutput->DrawOut(pDC);
    // The old objects go back before pen and brush are destroyed at the end of the scope, since
    // GDI must not delete an object still selected into a device context.
    pDC->SelectObject(hOldPen);
    pDC->SelectObject(hOldBrush);
}

// The sizes are scaled before the contents, so that StretchObj works with the new grid. The widths
// of the rulings are not scaled. Returns 0, unlike the editing methods.
int CTable::Stretch(double sx, double sy, CDPoint origin)
{
    for (INT_PTR i = 0; i < m_ColWidths.GetSize(); ++i)
        m_ColWidths[i] *= sx;
    for (INT_PTR i = 0; i < m_RowHeights.GetSize(); ++i)
        m_RowHeights[i] *= sy;
    int col = 0, row = 0;
    for (int grid = m_TableObject.GetFirstGrid(col, row); grid != 0; grid = m_TableObject.GetNextGrid(grid, col, row)) {
        const RECT region = GetMinGrid(col, row);
        m_TableObject.StretchObj(grid, region.left, region.top, origin);
    }
    return 0;
}

// The cells' elements go onto the copy's page, so that a cell text flows on
// into the page after it.
void CTable::CopyTo(CTable* pDest, int nDestIndex, int nPage)
{
    const int rows = GetTableRows();
    const int cols = GetTableCols();
    if (rows == 0 || cols == 0)
        return;
    // The first sizes are placeholders that the loops below overwrite. The copy must start without
    // rows or columns, because SetNewSize appends, and it needs a pool of its own for the
    // elements.
    pDest->SetNewSize(rows, cols, m_ColWidths[0], m_RowHeights[0], GetLineStyle().dWidth);
    for (int j = 0; j < rows; ++j)
        pDest->m_RowHeights[j] = m_RowHeights[j];
    for (int i = 0; i < cols; ++i)
        pDest->m_ColWidths[i] = m_ColWidths[i];
    // Copied part by part, since each part can have its own style. The hidden ones matter too, as
    // they carry the combined regions over to the copy.
    for (int line = 0; line <= rows; ++line)
        for (int i = 0; i < cols; ++i)
            pDest->ChangeHZLineStyle(line, line, i, i, H(line, i), LINESTYLE_ALL);
    for (int line = 0; line <= cols; ++line)
        for (int j = 0; j < rows; ++j)
            pDest->ChangeVTLineStyle(line, line, j, j, V(line, j), LINESTYLE_ALL);

    CItemPool* pDestPool = pDest->m_pItemPool;
    CTableSet* pDestTables = pDestPool->GetTableSet();
    int col = 0, row = 0;
    for (int grid = m_TableObject.GetFirstGrid(col, row); grid != 0; grid = m_TableObject.GetNextGrid(grid, col, row)) {
        CWordArray ids;
        m_TableObject.GetSonEle(ids, grid, 0, 0);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const int copy = m_pItemPool->CopyEleToDest(pDestPool, ids[i], nPage, 0);
            // A negative result means that the element was not copied, and it is left out.
            if (copy >= 0)
                pDestTables->AddAnRelTableObj(nDestIndex, row, col, copy);
        }
    }
}

// Each edge moves on its own, so a range around the change grows or shrinks. Two rows added after
// row 2 turn rows 1 to 4 into 1 to 6, while rows 0 to 2 stay.
void CTable::ChangeRectRow(RECT& r, int nAfter, int nDelta)
{
    if (r.top > nAfter)
        r.top += nDelta;
    if (r.bottom > nAfter)
        r.bottom += nDelta;
}

void CTable::ChangeRectCol(RECT& r, int nAfter, int nDelta)
{
    if (r.left > nAfter)
        r.left += nDelta;
    if (r.right > nAfter)
        r.right += nDelta;
}

// The order is column count, widths, row count, heights, horizontal lines, vertical lines, cells.
// LoadFromFile reads in the same order, so both must change together.
DWORD CTable::WriteToFile(CArchive& ar)
{
    const int cols = GetTableCols();
    const int rows = GetTableRows();
    ar << cols;
    for (int i = 0; i < cols; ++i)
        ar << m_ColWidths[i];
    ar << rows;
    for (int j = 0; j < rows; ++j)
        ar << m_RowHeights[j];
    // Two counts of 4 bytes and 8 bytes for each size: 3 columns and 2 rows make 48.
    DWORD bytes = 8 + 8 * (cols + rows);
    bytes += m_HorzLines.WriteToFile(ar);
    bytes += m_VertLines.WriteToFile(ar);
    bytes += m_TableObject.WriteToFile(ar);
    return bytes;
}

// Checks that the rulings match the sizes, so that H and V can be indexed by cell, that all sizes
// are finite, and that the outer border is visible throughout. LoadFromFile rejects a grid that
// fails.
int CTable::IsSound() const
{
    const int rows = GetTableRows();
    const int cols = GetTableCols();
    if (m_HorzLines.GetLineNumbers() != rows + 1 || m_HorzLines.GetLineLength() != cols ||
        m_VertLines.GetLineNumbers() != cols + 1 || m_VertLines.GetLineLength() != rows)
        return 0;
    if (!tablegeometry::AllFinite(m_ColWidths) || !tablegeometry::AllFinite(m_RowHeights))
        return 0;
    for (int i = 0; i < cols; ++i) {
        if (!H(0, i).IsVisible() || !H(rows, i).IsVisible())
            return 0;
    }
    for (int j = 0; j < rows; ++j) {
        if (!V(0, j).IsVisible() || !V(cols, j).IsVisible())
            return 0;
    }
    return 1;
}

namespace tablegeometry {

bool ReadSizes(CArchive& ar, CArray<double, double>& values)
{
    int count = 0;
    ar >> count;
    // The count comes from the archive, so it is tested before SetSize reserves memory for it.
    if (count < 0 || !ar.CheckCount(static_cast<DWORD>(count), sizeof(double)))
        return false;
    values.SetSize(count, 16);
    for (int i = 0; i < count; ++i)
        ar >> values[i];
    return !ar.IsFailed();
}

} // namespace tablegeometry

// Returns the number of bytes read, or 0 on failure. If the sizes or the rulings are not usable,
// the sizes are cleared, so that the table counts as empty.
DWORD CTable::LoadFromFile(CArchive& ar, CDPoint origin)
{
    if (!tablegeometry::ReadSizes(ar, m_ColWidths) || !tablegeometry::ReadSizes(ar, m_RowHeights)) {
        m_ColWidths.RemoveAll();
        m_RowHeights.RemoveAll();
        return 0;
    }
    DWORD bytes = 8 + 8 * static_cast<DWORD>(GetTableCols() + GetTableRows());
    const DWORD horz = m_HorzLines.LoadFromFile(ar);
    // Not tried after the horizontal lines have failed, as the archive would no longer be at the
    // right place.
    const DWORD vert = horz != 0 ? m_VertLines.LoadFromFile(ar) : 0;
    // Set again after loading, so that each set of lines has its proper direction whatever the
    // archive held.
    m_HorzLines.SetLineType(TABLELINE_HORZ);
    m_VertLines.SetLineType(TABLELINE_VERT);
    if (vert == 0 || !IsSound()) {
        m_ColWidths.RemoveAll();
        m_RowHeights.RemoveAll();
        return 0;
    }
    bytes += horz + vert;
    // Read last, once the grid has passed IsSound, since the cells are placed by it.
    const DWORD cells = m_TableObject.LoadFromFile(ar, origin);
    if (cells == 0)
        return 0;
    return bytes + cells;
}
