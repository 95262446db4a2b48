/*
 * Inserts, deletes, splits, joins and moves the rows, columns and rulings of a table. Rows and
 * columns share one implementation: Rows() or Cols() binds the table's members into an Axis, and
 * the helpers work on that without knowing the direction. Each structural edit has to keep four
 * things in step: the rulings, the parts of the crossing rulings, the sizes and the cell contents,
 * and the selection follows or is dropped. The CTable methods that take an origin finish with
 * ResetAllGrid; the null-line and move methods do not, so their caller must do it after the last
 * step.
 */
#include <itempool/Table.h>

#include <cmath>

namespace tableedit {

// Closer than this to an existing ruling, a moved segment lands on it.
const double SNAP_DISTANCE = 2.0;
// The smallest step between the division lines of a split region.
const double MIN_SPLIT_STEP = 2.0;
// Used when the axis has no sizes yet; otherwise new rows or columns copy an existing size.
const double FIRST_ROW_HEIGHT = 20.0;
const double FIRST_COL_WIDTH = 20.0;

// Divisions of an extent into parts at least the minimum step wide, so that
// every division line falls inside the region.
int DivisionsThatFit(double dExtent, int nParts)
{
    // The small tolerance keeps an exact fit from being lost to rounding: 6 / 2 computed as
    // 2.9999999999 still gives 3. An extent of 7 also gives 3.
    const int fit = static_cast<int>(std::floor(dExtent / MIN_SPLIT_STEP + 1e-9));
    if (nParts > fit)
        nParts = fit;
    // At least one part, so that the steps computed from this count never divide by zero.
    return nParts < 1 ? 1 : nParts;
}

// Inserts before nIndex and repeats the size found there, so the new entries start at nIndex. At
// the end of the array the last size is repeated, and dFirst serves an empty one.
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
    // A position exactly on a line belongs to the size after it, because the rest must drop below
    // zero: with sizes 20, 20 the position 20 gives index 1.
    double rest = dPos;
    for (int i = 0; i < sizes.GetSize(); ++i) {
        rest -= sizes[i];
        if (rest < 0)
            return i;
    }
    return -1;
}

// The mean of the sizes nFirst to nLast, rounded to a whole number, so the total may change a
// little: 20 and 25 give 23 each, 46 together. Needs nFirst <= nLast, as the count is the divisor.
double Evened(const CArray<double, double>& sizes, int nFirst, int nLast)
{
    double total = 0.0;
    for (int i = nFirst; i <= nLast; ++i)
        total += sizes[i];
    return static_cast<short>(static_cast<int>(total / (nLast - nFirst + 1) + 0.5));
}


// The rows or the columns of a grid: the rulings between them, the rulings
// across them, their sizes, and what the cell contents and the selection do
// when they change.
struct Axis {
    // There is one ruling more than there are sizes: line i starts size i and line i + 1 ends it.
    CTableLine& lines;
    // The parts of these rulings are counted along this axis, one for each size, so a new or
    // removed size needs a part added or removed in each of them.
    CTableLine& crossing;
    CArray<double, double>& sizes;
    double dFirstSize;
    // Chooses between the row and the column form where a call on the table has no member pointer
    // here.
    bool bRows;
    void (CTableObject::*addAfter)(int, int);
    void (CTableObject::*deleteAfter)(int, int);
    void (CTableObject::*insertNull)(int);
    void (CTableObject::*deleteNull)(int);
    void (CTableObject::*changePos)(int, int, int, int);
    void (CTable::*changeRect)(RECT&, int, int);
};

// The initialisers follow the field order of Axis, and Cols must list its counterparts in the same
// order. The Axis holds references into the table, so it is built for each call and must not
// outlive it.
Axis Rows(CTable& t)
{
    return Axis{t.m_HorzLines, t.m_VertLines, t.m_RowHeights, FIRST_ROW_HEIGHT, true,
                &CTableObject::AddRowsAfter, &CTableObject::DeleteRowsAfter, &CTableObject::InsertHZNullLine,
                &CTableObject::DeleteHZNullLine, &CTableObject::ChangeGridHZPos, &CTable::ChangeRectRow};
}

Axis Cols(CTable& t)
{
    return Axis{t.m_VertLines, t.m_HorzLines, t.m_ColWidths, FIRST_COL_WIDTH, false,
                &CTableObject::AddColsAfter, &CTableObject::DeleteColsAfter, &CTableObject::InsertVTNullLine,
                &CTableObject::DeleteVTNullLine, &CTableObject::ChangeGridVTPos, &CTable::ChangeRectCol};
}

double SizeTo(const CTable& t, const Axis& a, int nLast)
{
    return a.bRows ? t.GetHeightBetween(0, nLast) : t.GetWidthBetween(0, nLast);
}

void ShiftSelection(CTable& t, const Axis& a, int nAfter, int nDelta)
{
    if (t.m_bSelect)
        (t.*a.changeRect)(t.m_SelectRect, nAfter, nDelta);
}

// Despite the name, nIndex is the index that the first new row or column gets; the one that was
// there moves up by nCount.
void AddAfter(CTable& t, const Axis& a, int nIndex, int nCount)
{
    const int count = static_cast<int>(a.sizes.GetSize());
    a.lines.CopyLinesAfter(nIndex, nCount);
    // When adding at the end there is no part at nIndex to copy, so the last one is taken. The
    // count was read before the sizes grow.
    a.crossing.CopyPartsAfter(nIndex < count ? nIndex : count - 1, nCount);
    InsertCopies(a.sizes, nIndex, nCount, a.dFirstSize);
    // Edges of the selection at nIndex or later move, hence nIndex - 1 as the last index that
    // stays.
    ShiftSelection(t, a, nIndex - 1, nCount);
    (t.m_TableObject.*a.addAfter)(nIndex, nCount);
}

// Removes the entries nIndex + 1 to nIndex + nCount; -1 starts at the first. With 5 rows, nIndex 1
// and nCount 3 removes rows 2 to 4, while nCount 4 is refused before anything has changed.
bool DeleteAfter(CTable& t, const Axis& a, int nIndex, int nCount)
{
    if (nIndex < -1 || nCount < 1 || nIndex + nCount >= a.sizes.GetSize())
        return false;
    (t.m_TableObject.*a.deleteAfter)(nIndex, nCount);
    a.lines.DeleteLinesAfter(nIndex, nCount);
    a.crossing.DeletePartsAfter(nIndex, nCount);
    a.sizes.RemoveAt(nIndex + 1, nCount);
    // The selection may cover entries that are gone, so it is dropped and not shifted.
    t.m_bSelect = 0;
    return true;
}

// Cuts size nAt in two with an invisible line at nAt + 1: a row of 20 cut at 5 becomes 5 and 15.
// The total stays the same, so the lines behind it keep their positions.
void InsertNull(CTable& t, const Axis& a, int nAt, double dSize)
{
    a.crossing.CopyPartsAfter(nAt, 1);
    a.lines.AddLinesAfter(nAt, 0, 1);
    // Saved first, because the second half is computed after the entry has been overwritten.
    const double old = a.sizes[nAt];
    a.sizes[nAt] = dSize;
    a.sizes.InsertAt(nAt + 1, old - dSize);
    ShiftSelection(t, a, nAt, 1);
    (t.m_TableObject.*a.insertNull)(nAt);
}

// The reverse of InsertNull: line nLine goes and its two neighbours become one entry at nLine - 1.
// The line must be an inner one, since both sizes[nLine - 1] and sizes[nLine] are read.
void DeleteNull(CTable& t, const Axis& a, int nLine)
{
    a.crossing.DeletePartsAfter(nLine - 1, 1);
    a.lines.DeleteLinesAfter(nLine - 1, 1);
    a.sizes[nLine - 1] += a.sizes[nLine];
    a.sizes.RemoveAt(nLine);
    ShiftSelection(t, a, nLine - 1, -1);
    (t.m_TableObject.*a.deleteNull)(nLine);
}

// Draws (mode other than 1) or moves (mode 1) the segment of line k over the
// cells first to last to the position; 1 when a null line had to be inserted.
int MoveSegment(CTable& t, const Axis& a, int k, double dPos, int nFirst, int nLast, int nMode)
{
    int inserted = 0;
    // Lands on an existing line where one is near; otherwise a null line is made to carry the
    // segment.
    int d = NearLine(a.sizes, dPos);
    if (d < 0) {
        const int i = IndexAt(a.sizes, dPos);
        // A position outside the table leaves everything as it was.
        if (i < 0 || dPos <= 0)
            return 0;
        InsertNull(t, a, i, dPos - SizeTo(t, a, i - 1));
        d = i + 1;
        if (i < k)
            ++k;
        inserted = 1;
    }
    // The target gets the segment's styles while the source still has them; mode 1 clears the
    // source afterwards.
    a.lines.CopyPartsFrom(d, k, nFirst, nLast);
    if (nMode != 1)
        return inserted;
    if (d != k) {
        a.lines.ChangePartsStyle(k, nFirst, nLast, 0, LINESTYLE_ALL);
        (t.m_TableObject.*a.changePos)(k, d, nFirst, nLast);
    }
    // The cells between the old and the new place change sides, so the crossing rulings inside the
    // segment must follow. If the line moves up the axis, those cells take the parts of the cell
    // before line k; if it moves down, those of the cell behind it. The rulings at both ends of
    // the segment are left alone, as they also border the neighbours.
    for (int v = nFirst + 1; v <= nLast; ++v) {
        if (k < d) {
            a.crossing.DeletePartsAfter(v, k - 1, d - k);
            a.crossing.CopyPartsAfter(v, k - 1, d - k);
        } else if (d < k) {
            a.crossing.DeletePartsAfter(v, d - 1, k - d);
            a.crossing.CopyPartsAfter(v, d, k - d);
        }
    }
    // A line without any visible part left divides nothing, so the sizes on its two sides are
    // merged.
    if (a.lines.IsThisLineNull(k))
        DeleteNull(t, a, k);
    return inserted;
}

// A region as seen from the axis: its extent along the lines and across them.
struct Span {
    int alongFirst;
    int alongLast;
    int acrossFirst;
    int acrossLast;
};

// For rows, along means columns and across means rows; for columns it is the other way round.
// GetMinGrid takes the column first, hence the swapped arguments.
Span RegionAt(const CTable& t, const Axis& a, int nAlong, int nAcross)
{
    if (a.bRows) {
        const RECT r = t.GetMinGrid(nAlong, nAcross);
        return Span{r.left, r.right, r.top, r.bottom};
    }
    const RECT r = t.GetMinGrid(nAcross, nAlong);
    return Span{r.top, r.bottom, r.left, r.right};
}

// Widens the segment of line k for the mode and gives the range the line may take.
void MoveBound(const CTable& t, const Axis& a, int k, int& nFirst, int& nLast, double& dLower, double& dUpper,
               int nMode)
{
    // Moves the end outward until the regions on both sides of the line start at the same cell. If
    // they start at 1 and 3, the search goes on from 1. Each round that continues lowers c, so the
    // loop ends. The last cell is found the same way, moving up.
    if (nMode == 3) {
        int c = nFirst;
        for (;;) {
            const int before = RegionAt(t, a, c, k - 1).alongFirst;
            const int after = RegionAt(t, a, c, k).alongFirst;
            if (before == after)
                break;
            c = before < after ? before : after;
        }
        nFirst = c;
        c = nLast;
        for (;;) {
            const int before = RegionAt(t, a, c, k - 1).alongLast;
            const int after = RegionAt(t, a, c, k).alongLast;
            if (before == after)
                break;
            c = before > after ? before : after;
        }
        nLast = c;
    } else if (nMode == 4) {
        // Work on copies, so that the segment stays unchanged when the call reports failure.
        int start = nFirst, end = nLast;
        if (a.lines.GetMaxVisibleParts(k, nFirst, start, end)) {
            nFirst = start;
            nLast = end;
        }
    }
    // The line may move between the latest start of the regions before it and the earliest end of
    // those behind it, over all cells of the segment. Both k - 1 and k must be valid indices.
    int before = 0;
    int after = static_cast<int>(a.sizes.GetSize()) - 1;
    for (int c = nFirst; c <= nLast; ++c) {
        const int top = RegionAt(t, a, c, k - 1).acrossFirst;
        const int bottom = RegionAt(t, a, c, k).acrossLast;
        before = top > before ? top : before;
        after = bottom < after ? bottom : after;
    }
    // The margin keeps the line from snapping onto the bounding lines. With four rows of 20 and
    // free space throughout, the range is 2 to 78. If the space is under 4, dLower is greater than
    // dUpper.
    dLower = SizeTo(t, a, before - 1) + SNAP_DISTANCE;
    dUpper = SizeTo(t, a, after) - SNAP_DISTANCE;
}

void Even(CArray<double, double>& sizes, int nFirst, int nLast)
{
    const double size = Evened(sizes, nFirst, nLast);
    for (int i = nFirst; i <= nLast; ++i)
        sizes[i] = size;
}

} // namespace tableedit

int CTable::AddRowsAfter(int nIndex, int nCount, CDPoint origin)
{
    tableedit::AddAfter(*this, tableedit::Rows(*this), nIndex, nCount);
    ResetAllGrid(origin);
    return 1;
}

int CTable::AddColsAfter(int nIndex, int nCount, CDPoint origin)
{
    tableedit::AddAfter(*this, tableedit::Cols(*this), nIndex, nCount);
    ResetAllGrid(origin);
    return 1;
}

// Deleting the first rows or columns turns an inner ruling into the outer border, and that one may
// have invisible parts. IsSound demands visible borders. The last border needs no such care, since
// DeleteAfter keeps the final line.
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
    if (!tableedit::DeleteAfter(*this, tableedit::Rows(*this), nIndex, nCount))
        return 0;
    RepairBorders();
    ResetAllGrid(origin);
    return 1;
}

int CTable::DeleteColsAfter(int nIndex, int nCount, CDPoint origin)
{
    if (!tableedit::DeleteAfter(*this, tableedit::Cols(*this), nIndex, nCount))
        return 0;
    RepairBorders();
    ResetAllGrid(origin);
    return 1;
}

// Column nCol is cut so that its left part is dWidth wide.
int CTable::InsertVTNullLine(int nCol, double dWidth)
{
    tableedit::InsertNull(*this, tableedit::Cols(*this), nCol, dWidth);
    return 1;
}

int CTable::InsertHZNullLine(int nRow, double dHeight)
{
    tableedit::InsertNull(*this, tableedit::Rows(*this), nRow, dHeight);
    return 1;
}

int CTable::DeleteVTNullLine(int nLine)
{
    tableedit::DeleteNull(*this, tableedit::Cols(*this), nLine);
    return 1;
}

int CTable::DeleteHZNullLine(int nLine)
{
    tableedit::DeleteNull(*this, tableedit::Rows(*this), nLine);
    return 1;
}
// Takes the range by value and shrinks it as rows and columns are merged, so that the cell
// contents are joined over the extent that is left. A line is removed just when it is null over
// its whole length; one still visible elsewhere has to stay.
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
    // Read again, because combining may have removed rows or columns. The top left cell keeps its
    // index, as the removed lines lie after it.
    RECT region = GetMinGrid(range.left, range.top);
    const CDRect rect = GetGridSize(region);
    const int cols = tableedit::DivisionsThatFit(rect.right - rect.left, nCols);
    const int rows = tableedit::DivisionsThatFit(rect.bottom - rect.top, nRows);
    // A width of 7 with 5 columns asked for gives 3 columns of 2.33. Smaller steps than 2 would
    // let a division snap onto the one before it.
    const double colStep = (rect.right - rect.left) / cols;
    const double rowStep = (rect.bottom - rect.top) / rows;
    for (int i = 1; i < cols; ++i) {
        // Mode 2 draws a copy of the right border and leaves the border in place. A result of 1
        // means a column was added inside the region, so its border index grows too; a division
        // that landed on an existing line adds none.
        if (MoveVTLineNewPos(region.right + 1, rect.left + i * colStep, region.top, region.bottom, 2) == 1)
            ++region.right;
    }
    // Runs after the columns, so that region.right already includes the new ones and the lines
    // reach across the full width.
    for (int i = 1; i < rows; ++i) {
        if (MoveHZLineNewPos(region.bottom + 1, rect.top + i * rowStep, region.left, region.right, 2) == 1)
            ++region.bottom;
    }
    ResetAllGrid(origin);
    return 1;
}

// Rules the inner lines of the range again with a plain style; the rulings around it and the sizes
// stay as they are.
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
    return tableedit::MoveSegment(*this, tableedit::Rows(*this), nLine, y, nFirstCol, nLastCol, nMode);
}

int CTable::MoveVTLineNewPos(int nLine, double x, int nFirstRow, int nLastRow, int nMode)
{
    return tableedit::MoveSegment(*this, tableedit::Cols(*this), nLine, x, nFirstRow, nLastRow, nMode);
}

void CTable::GetRowPartMoveBound(RECT& segment, double& dLower, double& dUpper, int nMode)
{
    // MoveBound needs int references, which cannot bind to the LONG fields of a RECT. Here top
    // holds the line and left to right the columns it spans.
    int first = segment.left, last = segment.right;
    tableedit::MoveBound(*this, tableedit::Rows(*this), segment.top, first, last, dLower, dUpper, nMode);
    segment.left = first;
    segment.right = last;
}

void CTable::GetColPartMoveBound(RECT& segment, double& dLower, double& dUpper, int nMode)
{
    int first = segment.top, last = segment.bottom;
    tableedit::MoveBound(*this, tableedit::Cols(*this), segment.left, first, last, dLower, dUpper, nMode);
    segment.top = first;
    segment.bottom = last;
}

int CTable::EquWidthBetween(int nFirst, int nLast, CDPoint origin)
{
    tableedit::Even(m_ColWidths, nFirst, nLast);
    ResetAllGrid(origin);
    return 1;
}

int CTable::EquHeightBetween(int nFirst, int nLast, CDPoint origin)
{
    tableedit::Even(m_RowHeights, nFirst, nLast);
    ResetAllGrid(origin);
    return 1;
}

// Takes both lines first and then both columns, whereas ChangeLinesStyle wants line and part in
// pairs.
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
