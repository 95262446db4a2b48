#include <itempool/Table.h>

#include <cmath>

namespace tableedit {

// Closer than this to an existing ruling, a moved segment lands on it.
const double SNAP_DISTANCE = 2.0;
// The smallest step between the division lines of a split region.
const double MIN_SPLIT_STEP = 2.0;
const double FIRST_ROW_HEIGHT = 20.0;
const double FIRST_COL_WIDTH = 20.0;

// Divisions of an extent into parts at least the minimum step wide, so that
// every division line falls inside the region.
int DivisionsThatFit(double dExtent, int nParts)
{
    const int fit = static_cast<int>(std::floor(dExtent / MIN_SPLIT_STEP + 1e-9));
    if (nParts > fit)
        nParts = fit;
    return nParts < 1 ? 1 : nParts;
}

void InsertCopies(CArray<double, double>& sizes, int nIndex, int nCount, double dFirst)
{
    const int size = static_cast<int>(sizes.GetSize());
    if (nIndex < size) {
        sizes.InsertAt(nIndex, sizes[nIndex], nCount);
        return;
    }
    const double value = size > 0 ? sizes[size - 1] : dFirst;
    for (int i = 0; i < nCount; ++i)
        sizes.Add(value);
}

// The line within the snap distance of position, as 1 + the index of the
// size it ends; -1 when none is that close.
int NearLine(const CArray<double, double>& sizes, double dPos)
{
    double rest = dPos;
    for (int d = 0; d < sizes.GetSize(); ++d) {
        rest -= sizes[d];
        if (std::fabs(rest) < SNAP_DISTANCE)
            return d + 1;
    }
    return -1;
}

// The size the position falls in; -1 when it lies past the end.
int IndexAt(const CArray<double, double>& sizes, double dPos)
{
    double rest = dPos;
    for (int i = 0; i < sizes.GetSize(); ++i) {
        rest -= sizes[i];
        if (rest < 0)
            return i;
    }
    return -1;
}

double Evened(const CArray<double, double>& sizes, int nFirst, int nLast)
{
    double total = 0.0;
    for (int i = nFirst; i <= nLast; ++i)
        total += sizes[i];
    return static_cast<short>(static_cast<int>(total / (nLast - nFirst + 1) + 0.5));
}

} // namespace tableedit

int CTable::AddRowsAfter(int nIndex, int nCount, CDPoint origin)
{
    const int rows = GetTableRows();
    m_HorzLines.CopyLinesAfter(nIndex, nCount);
    m_VertLines.CopyPartsAfter(nIndex < rows ? nIndex : rows - 1, nCount);
    tableedit::InsertCopies(m_RowHeights, nIndex, nCount, tableedit::FIRST_ROW_HEIGHT);
    if (m_bSelect)
        ChangeRectRow(m_SelectRect, nIndex - 1, nCount);
    m_TableObject.AddRowsAfter(nIndex, nCount);
    ResetAllGrid(origin);
    return 1;
}

int CTable::AddColsAfter(int nIndex, int nCount, CDPoint origin)
{
    const int cols = GetTableCols();
    m_VertLines.CopyLinesAfter(nIndex, nCount);
    m_HorzLines.CopyPartsAfter(nIndex < cols ? nIndex : cols - 1, nCount);
    tableedit::InsertCopies(m_ColWidths, nIndex, nCount, tableedit::FIRST_COL_WIDTH);
    if (m_bSelect)
        ChangeRectCol(m_SelectRect, nIndex - 1, nCount);
    m_TableObject.AddColsAfter(nIndex, nCount);
    ResetAllGrid(origin);
    return 1;
}

void CTable::RepairBorders()
{
    const CLineStyle ruled(1, 0, 0.0);
    if (GetTableCols() > 0)
        m_HorzLines.ChangePartsStyle(0, 0, GetTableCols() - 1, ruled, LINESTYLE_INVISIBLE);
    if (GetTableRows() > 0)
        m_VertLines.ChangePartsStyle(0, 0, GetTableRows() - 1, ruled, LINESTYLE_INVISIBLE);
}

int CTable::DeleteRowsAfter(int nIndex, int nCount, CDPoint origin)
{
    if (nIndex < -1 || nCount < 1 || nIndex + nCount >= GetTableRows())
        return 0;
    m_TableObject.DeleteRowsAfter(nIndex, nCount);
    m_HorzLines.DeleteLinesAfter(nIndex, nCount);
    m_VertLines.DeletePartsAfter(nIndex, nCount);
    m_RowHeights.RemoveAt(nIndex + 1, nCount);
    m_bSelect = 0;
    RepairBorders();
    ResetAllGrid(origin);
    return 1;
}

int CTable::DeleteColsAfter(int nIndex, int nCount, CDPoint origin)
{
    if (nIndex < -1 || nCount < 1 || nIndex + nCount >= GetTableCols())
        return 0;
    m_TableObject.DeleteColsAfter(nIndex, nCount);
    m_VertLines.DeleteLinesAfter(nIndex, nCount);
    m_HorzLines.DeletePartsAfter(nIndex, nCount);
    m_ColWidths.RemoveAt(nIndex + 1, nCount);
    m_bSelect = 0;
    RepairBorders();
    ResetAllGrid(origin);
    return 1;
}

int CTable::InsertVTNullLine(int nCol, double dWidth)
{
    m_HorzLines.CopyPartsAfter(nCol, 1);
    m_VertLines.AddLinesAfter(nCol, 0, 1);
    const double old = m_ColWidths[nCol];
    m_ColWidths[nCol] = dWidth;
    m_ColWidths.InsertAt(nCol + 1, old - dWidth);
    if (m_bSelect)
        ChangeRectCol(m_SelectRect, nCol, 1);
    m_TableObject.InsertVTNullLine(nCol);
    return 1;
}

int CTable::InsertHZNullLine(int nRow, double dHeight)
{
    m_VertLines.CopyPartsAfter(nRow, 1);
    m_HorzLines.AddLinesAfter(nRow, 0, 1);
    const double old = m_RowHeights[nRow];
    m_RowHeights[nRow] = dHeight;
    m_RowHeights.InsertAt(nRow + 1, old - dHeight);
    if (m_bSelect)
        ChangeRectRow(m_SelectRect, nRow, 1);
    m_TableObject.InsertHZNullLine(nRow);
    return 1;
}

int CTable::DeleteVTNullLine(int nLine)
{
    m_HorzLines.DeletePartsAfter(nLine - 1, 1);
    m_VertLines.DeleteLinesAfter(nLine - 1, 1);
    m_ColWidths[nLine - 1] += m_ColWidths[nLine];
    m_ColWidths.RemoveAt(nLine);
    if (m_bSelect)
        ChangeRectCol(m_SelectRect, nLine - 1, -1);
    m_TableObject.DeleteVTNullLine(nLine);
    return 1;
}

int CTable::DeleteHZNullLine(int nLine)
{
    m_VertLines.DeletePartsAfter(nLine - 1, 1);
    m_HorzLines.DeleteLinesAfter(nLine - 1, 1);
    m_RowHeights[nLine - 1] += m_RowHeights[nLine];
    m_RowHeights.RemoveAt(nLine);
    if (m_bSelect)
        ChangeRectRow(m_SelectRect, nLine - 1, -1);
    m_TableObject.DeleteHZNullLine(nLine);
    return 1;
}

int CTable::CombineRegion(RECT range, CDPoint origin)
{
    m_HorzLines.ChangeLinesStyle(range.top + 1, range.left, range.bottom, range.right, 0, LINESTYLE_ALL);
    m_VertLines.ChangeLinesStyle(range.left + 1, range.top, range.right, range.bottom, 0, LINESTYLE_ALL);
    for (int i = range.top + 1; i < range.bottom; ++i) {
        if (m_HorzLines.IsThisLineNull(i)) {
            DeleteHZNullLine(i);
            --range.bottom;
        }
    }
    for (int i = range.left + 1; i < range.right; ++i) {
        if (m_VertLines.IsThisLineNull(i)) {
            DeleteVTNullLine(i);
            --range.right;
        }
    }
    m_TableObject.CombineRegion(range);
    ResetAllGrid(origin);
    return 1;
}

int CTable::SplitRegion(RECT range, int nRows, int nCols, CDPoint origin)
{
    CombineRegion(range, origin);
    RECT region = GetMinGrid(range.left, range.top);
    const CDRect rect = GetGridSize(region);
    const int cols = tableedit::DivisionsThatFit(rect.right - rect.left, nCols);
    const int rows = tableedit::DivisionsThatFit(rect.bottom - rect.top, nRows);
    const double colStep = (rect.right - rect.left) / cols;
    const double rowStep = (rect.bottom - rect.top) / rows;
    for (int i = 1; i < cols; ++i) {
        if (MoveVTLineNewPos(region.right + 1, rect.left + i * colStep, region.top, region.bottom, 2) == 1)
            ++region.right;
    }
    for (int i = 1; i < rows; ++i) {
        if (MoveHZLineNewPos(region.bottom + 1, rect.top + i * rowStep, region.left, region.right, 2) == 1)
            ++region.bottom;
    }
    ResetAllGrid(origin);
    return 1;
}

int CTable::RestoreRegion(RECT range, CDPoint origin)
{
    const CLineStyle ruled(1, 0, 0.0);
    m_HorzLines.ChangeLinesStyle(range.top + 1, range.left, range.bottom, range.right, ruled, LINESTYLE_ALL);
    m_VertLines.ChangeLinesStyle(range.left + 1, range.top, range.right, range.bottom, ruled, LINESTYLE_ALL);
    ResetAllGrid(origin);
    return 1;
}

int CTable::MoveHZLineNewPos(int nLine, double y, int nFirstCol, int nLastCol, int nMode)
{
    int k = nLine;
    int inserted = 0;
    int d = tableedit::NearLine(m_RowHeights, y);
    if (d < 0) {
        const int i = tableedit::IndexAt(m_RowHeights, y);
        if (i < 0 || y <= 0)
            return 0;
        InsertHZNullLine(i, y - GetHeightBetween(0, i - 1));
        d = i + 1;
        if (i < k)
            ++k;
        inserted = 1;
    }
    m_HorzLines.CopyPartsFrom(d, k, nFirstCol, nLastCol);
    if (nMode != 1)
        return inserted;
    if (d != k) {
        m_HorzLines.ChangePartsStyle(k, nFirstCol, nLastCol, 0, LINESTYLE_ALL);
        m_TableObject.ChangeGridHZPos(k, d, nFirstCol, nLastCol);
    }
    for (int v = nFirstCol + 1; v <= nLastCol; ++v) {
        if (k < d) {
            m_VertLines.DeletePartsAfter(v, k - 1, d - k);
            m_VertLines.CopyPartsAfter(v, k - 1, d - k);
        } else if (d < k) {
            m_VertLines.DeletePartsAfter(v, d - 1, k - d);
            m_VertLines.CopyPartsAfter(v, d, k - d);
        }
    }
    if (m_HorzLines.IsThisLineNull(k))
        DeleteHZNullLine(k);
    return inserted;
}

int CTable::MoveVTLineNewPos(int nLine, double x, int nFirstRow, int nLastRow, int nMode)
{
    int k = nLine;
    int inserted = 0;
    int d = tableedit::NearLine(m_ColWidths, x);
    if (d < 0) {
        const int i = tableedit::IndexAt(m_ColWidths, x);
        if (i < 0 || x <= 0)
            return 0;
        InsertVTNullLine(i, x - GetWidthBetween(0, i - 1));
        d = i + 1;
        if (i < k)
            ++k;
        inserted = 1;
    }
    m_VertLines.CopyPartsFrom(d, k, nFirstRow, nLastRow);
    if (nMode != 1)
        return inserted;
    if (d != k) {
        m_VertLines.ChangePartsStyle(k, nFirstRow, nLastRow, 0, LINESTYLE_ALL);
        m_TableObject.ChangeGridVTPos(k, d, nFirstRow, nLastRow);
    }
    for (int h = nFirstRow + 1; h <= nLastRow; ++h) {
        if (k < d) {
            m_HorzLines.DeletePartsAfter(h, k - 1, d - k);
            m_HorzLines.CopyPartsAfter(h, k - 1, d - k);
        } else if (d < k) {
            m_HorzLines.DeletePartsAfter(h, d - 1, k - d);
            m_HorzLines.CopyPartsAfter(h, d, k - d);
        }
    }
    if (m_VertLines.IsThisLineNull(k))
        DeleteVTNullLine(k);
    return inserted;
}

void CTable::GetRowPartMoveBound(RECT& segment, double& dLower, double& dUpper, int nMode)
{
    const int k = segment.top;
    if (nMode == 3) {
        int c = segment.left;
        for (;;) {
            const int above = GetMinGrid(c, k - 1).left;
            const int below = GetMinGrid(c, k).left;
            if (above == below)
                break;
            c = above < below ? above : below;
        }
        segment.left = c;
        c = segment.right;
        for (;;) {
            const int above = GetMinGrid(c, k - 1).right;
            const int below = GetMinGrid(c, k).right;
            if (above == below)
                break;
            c = above > below ? above : below;
        }
        segment.right = c;
    } else if (nMode == 4) {
        int start = segment.left, end = segment.right;
        if (m_HorzLines.GetMaxVisibleParts(k, segment.left, start, end)) {
            segment.left = start;
            segment.right = end;
        }
    }
    int topRow = 0;
    int bottomRow = GetTableRows() - 1;
    for (int c = segment.left; c <= segment.right; ++c) {
        const int top = GetMinGrid(c, k - 1).top;
        const int bottom = GetMinGrid(c, k).bottom;
        topRow = top > topRow ? top : topRow;
        bottomRow = bottom < bottomRow ? bottom : bottomRow;
    }
    dLower = GetHeightBetween(0, topRow - 1) + tableedit::SNAP_DISTANCE;
    dUpper = GetHeightBetween(0, bottomRow) - tableedit::SNAP_DISTANCE;
}

void CTable::GetColPartMoveBound(RECT& segment, double& dLower, double& dUpper, int nMode)
{
    const int k = segment.left;
    if (nMode == 3) {
        int r = segment.top;
        for (;;) {
            const int before = GetMinGrid(k - 1, r).top;
            const int after = GetMinGrid(k, r).top;
            if (before == after)
                break;
            r = before < after ? before : after;
        }
        segment.top = r;
        r = segment.bottom;
        for (;;) {
            const int before = GetMinGrid(k - 1, r).bottom;
            const int after = GetMinGrid(k, r).bottom;
            if (before == after)
                break;
            r = before > after ? before : after;
        }
        segment.bottom = r;
    } else if (nMode == 4) {
        int start = segment.top, end = segment.bottom;
        if (m_VertLines.GetMaxVisibleParts(k, segment.top, start, end)) {
            segment.top = start;
            segment.bottom = end;
        }
    }
    int leftCol = 0;
    int rightCol = GetTableCols() - 1;
    for (int r = segment.top; r <= segment.bottom; ++r) {
        const int left = GetMinGrid(k - 1, r).left;
        const int right = GetMinGrid(k, r).right;
        leftCol = left > leftCol ? left : leftCol;
        rightCol = right < rightCol ? right : rightCol;
    }
    dLower = GetWidthBetween(0, leftCol - 1) + tableedit::SNAP_DISTANCE;
    dUpper = GetWidthBetween(0, rightCol) - tableedit::SNAP_DISTANCE;
}

int CTable::EquWidthBetween(int nFirst, int nLast, CDPoint origin)
{
    const double width = tableedit::Evened(m_ColWidths, nFirst, nLast);
    for (int i = nFirst; i <= nLast; ++i)
        m_ColWidths[i] = width;
    ResetAllGrid(origin);
    return 1;
}

int CTable::EquHeightBetween(int nFirst, int nLast, CDPoint origin)
{
    const double height = tableedit::Evened(m_RowHeights, nFirst, nLast);
    for (int i = nFirst; i <= nLast; ++i)
        m_RowHeights[i] = height;
    ResetAllGrid(origin);
    return 1;
}

int CTable::ChangeHZLineStyle(int nFirstLine, int nLastLine, int nFirstCol, int nLastCol, CLineStyle style, int nMode)
{
    return m_HorzLines.ChangeLinesStyle(nFirstLine, nFirstCol, nLastLine, nLastCol, style, nMode);
}

int CTable::ChangeVTLineStyle(int nFirstLine, int nLastLine, int nFirstRow, int nLastRow, CLineStyle style, int nMode)
{
    return m_VertLines.ChangeLinesStyle(nFirstLine, nFirstRow, nLastLine, nLastRow, style, nMode);
}

int CTable::SetLineType(int nType, int nColor, double dWidth, int nKind)
{
    if (!m_bSelect)
        return 0;
    const CLineStyle style(nType, nColor, dWidth);
    const int l = m_SelectRect.left, t = m_SelectRect.top, r = m_SelectRect.right, b = m_SelectRect.bottom;
    const bool frame = nKind == 0 || nKind == 1;
    const bool inner = nKind == 0 || nKind == 2;
    if (frame || nKind == 3)
        ChangeVTLineStyle(l, l, t, b, style, LINESTYLE_VISIBLE);
    if (frame || nKind == 4)
        ChangeVTLineStyle(r + 1, r + 1, t, b, style, LINESTYLE_VISIBLE);
    if (frame || nKind == 5)
        ChangeHZLineStyle(t, t, l, r, style, LINESTYLE_VISIBLE);
    if (frame || nKind == 6)
        ChangeHZLineStyle(b + 1, b + 1, l, r, style, LINESTYLE_VISIBLE);
    if (inner || nKind == 7)
        ChangeHZLineStyle(t + 1, b, l, r, style, LINESTYLE_VISIBLE);
    if (inner || nKind == 8)
        ChangeVTLineStyle(l + 1, r, t, b, style, LINESTYLE_VISIBLE);
    return 1;
}
