/*
 * Keeps the tables of an item pool as records in m_TableCollect, each holding a heap-allocated
 * CTable, its origin, size and page, and an index into m_MatricCollect, or -1 for no matrix. A
 * move or stretch edits origin and grid while there is no matrix; otherwise it composes a new
 * matrix and passes the same change to the elements in the cells. Those elements live in the pool,
 * so freeing a table removes them separately. Edits to selected cells work on the active table:
 * SetActiveTypeID must have named it and it must have a selection.
 */
#include <itempool/ItemPool.h>
#include <itempool/RectStatus.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>

#include <geomstore/RingArray.h>

#include <classlib/Archive.h>
#include <geomath/Matric.h>

#include <functional>

namespace tableset {

// Bytes of a table payload before its grid, without and with a matrix.
const DWORD PAYLOAD_HEAD = 40;
// The matrix adds nine doubles: 40 + 9 * 8 = 112.
const DWORD PAYLOAD_HEAD_MATRIX = 112;
// Frames of new cell texts stay this far inside the cell.
// Finding the cell under a point for a new text.
const double CELL_TOLERANCE = 0.01;

// Each edge keeps its distance from the fixed point times the factor: with fixed.x 10 and sx 2, a
// left of 20 becomes 30. A negative factor swaps the edges, which the caller has to normalise.
CDRect Scaled(const CDRect& r, CDPoint fixed, double sx, double sy)
{
    return CDRect(fixed.x + (r.left - fixed.x) * sx, fixed.y + (r.top - fixed.y) * sy, fixed.x + (r.right - fixed.x) * sx,
                  fixed.y + (r.bottom - fixed.y) * sy);
}

// Brings an index into 0..count - 1, so 5 of 3 gives 2 and -1 gives 0.
int Clamp(int value, int count)
{
    if (value >= count)
        value = count - 1;
    // With a count of 0 the step above leaves -1, and this turns it into 0.
    return value < 0 ? 0 : value;
}

} // namespace tableset

CTableSet::CTableSet(CItemPool* pOwner)
    : CBaseSet(pOwner), m_bActive(0), m_nActiveIndex(-1), m_nMoveMode(TABLEMOVE_LINE), m_nHitCode(TABLEHIT_NONE),
      m_dLowerBound(0.0), m_dUpperBound(0.0), m_bLowerOn(0), m_bUpperOn(0)
{
    m_Segment = RECT{0, 0, 0, 0};
}

CTableSet::~CTableSet()
{
    DeleteAllTables();
}

int CTableSet::GetSetType()
{
    return SETTYPE_TABLE;
}

int CTableSet::IsValidIndex(int nIndex) const
{
    // The null test matters because DeleteAllTables leaves its records in the array with their
    // pointers cleared.
    return nIndex >= 0 && nIndex < m_TableCollect.GetSizes() && m_TableCollect[nIndex].pTable != nullptr;
}

CMatric* CTableSet::MatrixOf(const tagTableEle& record)
{
    // The pointer leads into m_MatricCollect itself, not to a copy; null tells the drawing and
    // ring code that the table has no matrix.
    return record.nMatrix >= 0 ? &m_MatricCollect.ElementAt(record.nMatrix) : nullptr;
}

// Clearing each pointer lets this run again over the same records without a double delete. The
// elements in the cells are not touched here.
void CTableSet::DeleteAllTables()
{
    for (int i = 0; i < m_TableCollect.GetSizes(); ++i) {
        tagTableEle& record = m_TableCollect.ElementAt(i);
        delete record.pTable;
        record.pTable = nullptr;
    }
}

void CTableSet::ClearMyself()
{
    // The records hold plain pointers, so the tables must be deleted before RemoveAll drops the
    // only path to them.
    DeleteAllTables();
    m_TableCollect.RemoveAll();
    m_bActive = 0;
    CBaseSet::ClearMyself();
}

// Files the table under its page in this set and returns its index in the set; no element for it
// is added to the pool here.
int CTableSet::AddAnTable(CDPoint origin, CDSize cellSize, int nRows, int nCols, double dLineWidth, int nPage)
{
    CTable* pTable = new CTable(m_pItemPool);
    pTable->SetNewSize(nRows, nCols, cellSize.cx, cellSize.cy, dLineWidth);
    tagTableEle record = {pTable, origin, pTable->GetTableAllSize(), -1, nPage, 0, 0};
    const int index = m_TableCollect.Add(record);
    m_PageRelation.AddAnKey(nPage, index);
    return index;
}

// Stores the record only. The caller enters it in m_PageRelation, as CopyEleToDest and ReadEle do.
int CTableSet::AddNewTable(tagTableEle& record)
{
    return m_TableCollect.Add(record);
}

void CTableSet::DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nIndex)
{
    if (!IsValidIndex(nIndex))
        return;
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    record.pTable->Draw(pDC, pOutput, clip, record.origin, MatrixOf(record));
}

void CTableSet::GetRealPureGraphRing(CRingArray& rings, int nIndex)
{
    if (!IsValidIndex(nIndex))
        return;
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    record.pTable->GetRealPureGraphRing(rings, record.origin, MatrixOf(record));
}

// The size is asked of the grid itself rather than taken from record.size, and an invalid index
// gives an empty rectangle at zero.
CDRect CTableSet::GetEleRectOut(int nIndex)
{
    if (!IsValidIndex(nIndex))
        return CDRect(0.0, 0.0, 0.0, 0.0);
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    const CDSize size = record.pTable->GetTableAllSize();
    CDRect rect(record.origin.x, record.origin.y, record.origin.x + size.cx, record.origin.y + size.cy);
    if (record.nMatrix >= 0) {
        rect *= m_MatricCollect[record.nMatrix];
        // A mirroring matrix can leave left beyond right or top beyond bottom.
        rect.NormalizeRect();
    }
    return rect;
}

int CTableSet::GetCursorStatus(CDPoint& point, double dHandleSize, int nPage, int nIndex)
{
    if (!IsValidIndex(nIndex))
        return HIT_OUTSIDE;
    CDRect rect = GetEleRectOut(nIndex);
    const int code = GetRectStatus(rect, point, dHandleSize);
    // Handles on the outer frame and points outside it are settled by the rectangle; the grid is
    // only asked about points inside.
    if (code != HIT_INSIDE)
        return code;
    const tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    CRect range;
    return record.pTable->GetPointPosition(point - record.origin, range, dHandleSize);
}

void CTableSet::ChangeSelColorIndex(int nIndex, int nColorIndex)
{
    if (IsValidIndex(nIndex))
        m_TableCollect[nIndex].pTable->SetTableLineColor(nColorIndex);
}

// Applies one change to every element held by the cells. The caller passes just the new change,
// since earlier ones have already been applied to these elements.
void CTableSet::TransformTexts(CTable* pTable, CMatric& matrix)
{
    CWordArray ids;
    pTable->GetAllSonEle(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const tagCombineEle element = m_pItemPool->GetEleRecord(ids[i]);
        CBaseSet* pSet = m_pItemPool->GetBaseSet(element.nSetIndex);
        // A set may answer with a different index after transforming, so the pool's record has to
        // be pointed at it.
        const int index = pSet->Trans2DimSelected(element.nIndexInSet, &matrix);
        m_pItemPool->SetEleIndexInSet(ids[i], index);
    }
}

int CTableSet::Trans2DimSelected(int nIndex, CMatric* pMatrix)
{
    if (!IsValidIndex(nIndex) || pMatrix == nullptr)
        return nIndex;
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    // The existing matrix stands on the left so that the new change takes effect after it, the
    // same order as in MoveEle and StretchEle.
    CMatric result = record.nMatrix >= 0 ? m_MatricCollect[record.nMatrix] * *pMatrix : *pMatrix;
    // A result that IsNormal accepts goes back to -1, and later moves then work on the origin
    // again.
    record.nMatrix = result.IsNormal() ? -1 : AddNewTransMatric(result);
    TransformTexts(record.pTable, *pMatrix);
    return nIndex;
}

// Returns 0 and leaves the argument untouched when the table has no matrix.
int CTableSet::GetTransMatric(CMatric& matrix, int nIndex)
{
    if (!IsValidIndex(nIndex) || m_TableCollect[nIndex].nMatrix < 0)
        return 0;
    matrix = m_MatricCollect[m_TableCollect[nIndex].nMatrix];
    return 1;
}

void CTableSet::MoveEle(int nIndex, CDPoint offset)
{
    if (!IsValidIndex(nIndex))
        return;
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    // Without a matrix the origin itself moves and the grid is laid out again from there.
    if (record.nMatrix < 0) {
        record.origin += offset;
        record.pTable->ResetAllGrid(record.origin);
        return;
    }
    // The origin lies before the matrix, so the offset must be added after it. With a matrix that
    // doubles, origin 10 and offset 5 must give 25; moving the origin would give 30.
    CMatric shift = GetOffsetMatric(offset);
    CMatric moved = m_MatricCollect[record.nMatrix] * shift;
    record.nMatrix = AddNewTransMatric(moved);
    TransformTexts(record.pTable, shift);
}

void CTableSet::StretchEle(int nIndex, CDPoint fixed, double sx, double sy)
{
    // An invalid index yields a zero rectangle here, and the overload below then returns without a
    // change.
    CDRect from = GetEleRectOut(nIndex);
    CDRect to = tableset::Scaled(from, fixed, sx, sy);
    StretchEle(nIndex, from, to, 0);
}

// Maps the table from one rectangle to the other; the last argument is ignored.
void CTableSet::StretchEle(int nIndex, CDRect& from, CDRect& to, int)
{
    if (!IsValidIndex(nIndex))
        return;
    // Both rectangles come by reference, so copies are normalised and the caller's stay as they
    // were.
    CDRect source = from, target = to;
    source.NormalizeRect();
    target.NormalizeRect();
    // A collapsed axis keeps its scale rather than dividing by nothing.
    const double sx = source.Width() < 1e-5 ? 1.0 : target.Width() / source.Width();
    // A height of 50 going to 100 gives 2; one under 1e-5 gives 1.
    const double sy = source.Height() < 1e-5 ? 1.0 : target.Height() / source.Height();
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    if (record.nMatrix < 0) {
        record.origin = CDPoint(target.left, target.top);
        record.pTable->Stretch(sx, sy, record.origin);
        // WriteEle saves record.size, so it has to follow the grid.
        RefreshSize(nIndex);
        return;
    }
    // Scaling about the source corner keeps that corner still, and the offset then carries it to
    // the target. From left 10, width 20 to left 30, width 40, the right edge goes 30, 50, 70,
    // which is 30 + 40.
    CMatric change = GetStretchMatric(CDPoint(source.left, source.top), sx, sy) *
                     GetOffsetMatric(target.left - source.left, target.top - source.top);
    CMatric stretched = m_MatricCollect[record.nMatrix] * change;
    record.nMatrix = AddNewTransMatric(stretched);
    TransformTexts(record.pTable, change);
}

// The elements the cells hold go with their table, and with a cell's text
// the blocks it flows on into on later pages.
// A cell's text lies on its table's page, or on page 0 where an earlier
// version copied the table; one past the table's page would flow on from there and
// have every empty page up to it saved.
bool CTableSet::CellTextsWithin(CTable* pTable, int nPage)
{
    CWordArray ids;
    pTable->GetAllSonEle(ids);
    CTextSet* pTexts = m_pItemPool->GetTextSet();
    // Only text elements are tested, so a table whose cells hold none passes.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (m_pItemPool->GetItemPoolIndex(ids[i]) == m_pItemPool->GetTextSetIndex() &&
            pTexts->GetBlock(m_pItemPool->GetEleTypeID(ids[i])).nPage > nPage)
            return false;
    }
    return true;
}

void CTableSet::RemoveCellElements(CTable* pTable)
{
    CWordArray ids;
    pTable->GetAllSonEle(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        m_pItemPool->RemoveMainEle(ids[i]);
}

// The cell ids are read from the CTable, so their elements go before it is deleted, and the page
// entry goes while the record can still be read.
void CTableSet::FreeRecord(int nIndex)
{
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    RemoveCellElements(record.pTable);
    delete record.pTable;
    record.pTable = nullptr;
    m_PageRelation.RemoveAnKey(record.nPage, nIndex);
    m_TableCollect.RemoveAt(nIndex);
}

int CTableSet::RemoveEle(int nIndex)
{
    // Removing any table ends the active state, even when another one was active.
    m_bActive = 0;
    if (!IsValidIndex(nIndex))
        return 1;
    FreeRecord(nIndex);
    return 1;
}

// Returns the element id in the destination pool, not the index in its table set, or -1 for an
// invalid index.
int CTableSet::CopyEleToDest(CItemPool* pDest, int nIndex, int nPage, int nPlace)
{
    if (!IsValidIndex(nIndex))
        return -1;
    // Taken by value: if pDest is this same pool, AddNewTable may move the array and a reference
    // would dangle.
    const tagTableEle record = m_TableCollect[nIndex];
    CTableSet* pTables = pDest->GetTableSet();
    tagTableEle copy = record;
    copy.nPage = nPage;
    if (record.nMatrix >= 0) {
        CMatric matrix = m_MatricCollect[record.nMatrix];
        // Matrix indices belong to one set, so the copy needs an entry in the destination's own
        // collection.
        copy.nMatrix = pTables->AddNewTransMatric(matrix);
    }
    copy.pTable = new CTable(pDest);
    // The record is stored before the cells are copied because CopyTo needs the new index.
    const int index = pTables->AddNewTable(copy);
    record.pTable->CopyTo(copy.pTable, index, nPage);
    pTables->m_PageRelation.AddAnKey(nPage, index);
    const int setIndex = pDest->GetTableSetIndex();
    return nPlace != 0 ? pDest->AddAnEle(setIndex, index, nPage) : pDest->AddAnSingleEle(setIndex, index);
}

// Appends the text set's indices, not pool ids: of the selected cells if there is a selection,
// otherwise of all cells. The returned count includes entries the array already had.
int CTableSet::AddSelTextIDArray(int nIndex, CWordArray& textIndexes)
{
    if (!IsValidIndex(nIndex))
        return static_cast<int>(textIndexes.GetSize());
    CTable* pTable = m_TableCollect[nIndex].pTable;
    CWordArray ids;
    if (pTable->m_bSelect)
        pTable->GetActiveSonEle(ids);
    else
        pTable->GetAllSonEle(ids);
    const int textSet = m_pItemPool->GetTextSetIndex();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (m_pItemPool->GetItemPoolIndex(ids[i]) == textSet)
            textIndexes.Add(static_cast<WORD>(m_pItemPool->GetEleTypeID(ids[i])));
    }
    return static_cast<int>(textIndexes.GetSize());
}

// Returns the number of bytes written, which ReadEle counts in the same way; field order and sizes
// must stay alike in both.
DWORD CTableSet::WriteEle(CArchive& ar, int nIndex)
{
    if (!IsValidIndex(nIndex))
        return 0;
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    // The index only says that a matrix follows: a reader gives it a place
    // of its own, so the same table writes the same bytes however it was made.
    const int matrixFlag = record.nMatrix >= 0 ? 0 : -1;
    ar << record.nPage << record.origin.x << record.origin.y << record.size.cx << record.size.cy << matrixFlag;
    DWORD bytes = tableset::PAYLOAD_HEAD;
    if (record.nMatrix >= 0) {
        const CMatric matrix = m_MatricCollect[record.nMatrix];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                ar << matrix.GetData(r, c);
        bytes = tableset::PAYLOAD_HEAD_MATRIX;
    }
    return bytes + record.pTable->WriteToFile(ar);
}

// On failure it returns 0 with nIndex at -1, and no record is left in the set.
DWORD CTableSet::ReadEle(CArchive& ar, int& nIndex)
{
    nIndex = -1;
    tagTableEle record = {nullptr, CDPoint(), CDSize(), -1, 0, 0, 0};
    int matrixIndex = -1;
    ar >> record.nPage >> record.origin.x >> record.origin.y >> record.size.cx >> record.size.cy >> matrixIndex;
    CMatric matrix;
    DWORD bytes = tableset::PAYLOAD_HEAD;
    if (matrixIndex >= 0) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                double value = 0.0;
                ar >> value;
                matrix.SetData(r, c, value);
            }
        }
        bytes = tableset::PAYLOAD_HEAD_MATRIX;
    }
    // Checked before the grid is read, so nothing has been allocated yet when the head is bad.
    if (ar.IsFailed() || record.nPage < 0)
        return 0;
    record.pTable = new CTable(m_pItemPool);
    const DWORD grid = record.pTable->LoadFromFile(ar, record.origin);
    // Failing the archive sends this case through the clean-up below and lets the caller's reading
    // see the error too.
    if (grid != 0 && !CellTextsWithin(record.pTable, record.nPage))
        ar.SetFailed();
    if (grid == 0 || ar.IsFailed()) {
        // Loading may already have put cell elements into the pool before it failed.
        RemoveCellElements(record.pTable);
        delete record.pTable;
        return 0;
    }
    // The matrix is stored only once the load has succeeded, in a new place whatever index the
    // file held.
    if (matrixIndex >= 0)
        record.nMatrix = AddNewTransMatric(matrix);
    nIndex = AddNewTable(record);
    m_PageRelation.AddAnKey(record.nPage, nIndex);
    return bytes + grid;
}

// Returns the index that was active before, or -1. The new index is not checked here; ActiveTable
// does that at each use.
int CTableSet::SetActiveTypeID(int nIndex)
{
    const int former = m_bActive ? m_nActiveIndex : -1;
    m_nActiveIndex = nIndex;
    m_bActive = 1;
    return former;
}

CTable* CTableSet::ActiveTable()
{
    return m_bActive && IsValidIndex(m_nActiveIndex) ? m_TableCollect[m_nActiveIndex].pTable : nullptr;
}

// An active table without selected cells counts as not active, so cell edits refuse it.
int CTableSet::IsActive()
{
    CTable* pTable = ActiveTable();
    return pTable != nullptr ? pTable->m_bSelect : 0;
}

void CTableSet::RefreshSize(int nIndex)
{
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    record.size = record.pTable->GetTableAllSize();
}

// Common frame of the cell edits: the change runs first, then the grid is laid out again, and only
// then is the size read. Returns 0 without calling the change when IsActive fails.
int CTableSet::ChangeActive(const std::function<void(CTable*, CDPoint)>& change)
{
    if (!IsActive())
        return 0;
    tagTableEle& record = m_TableCollect.ElementAt(m_nActiveIndex);
    change(record.pTable, record.origin);
    record.pTable->ResetAllGrid(record.origin);
    RefreshSize(m_nActiveIndex);
    return 1;
}

int CTableSet::CombineCells()
{
    return ChangeActive([](CTable* pTable, CDPoint origin) { pTable->CombineRegion(pTable->m_SelectRect, origin); });
}

int CTableSet::SplitCells(int nRows, int nCols)
{
    if (nRows < 1 || nCols < 1)
        return 0;
    return ChangeActive(
        [&](CTable* pTable, CDPoint origin) { pTable->SplitRegion(pTable->m_SelectRect, nRows, nCols, origin); });
}

int CTableSet::ChangeTableLineStyle(int nKind, double dWidth)
{
    return ChangeActive([&](CTable* pTable, CDPoint) {
        // Type and colour are handed back unchanged, so only the width differs for the lines nKind
        // selects.
        const CLineStyle style = pTable->GetLineStyle();
        pTable->SetLineType(style.nType, style.nColor, dWidth, nKind);
    });
}

int CTableSet::AddOneRow()
{
    return ChangeActive(
        [](CTable* pTable, CDPoint origin) { pTable->AddRowsAfter(pTable->m_SelectRect.bottom + 1, 1, origin); });
}

int CTableSet::AddOneCol()
{
    return ChangeActive(
        [](CTable* pTable, CDPoint origin) { pTable->AddColsAfter(pTable->m_SelectRect.right + 1, 1, origin); });
}

// The pool's entry goes first, while the index still names this table; then the record is freed
// and the selection, which may hold the table, is cleared.
void CTableSet::RemoveEmptiedTable()
{
    const tagTableEle record = m_TableCollect[m_nActiveIndex];
    m_pItemPool->RemoveOnlyEle(m_pItemPool->GetTableSetIndex(), m_nActiveIndex, record.nPage);
    FreeRecord(m_nActiveIndex);
    m_pItemPool->ClearSelElements();
    m_bActive = 0;
}

// Does not use ChangeActive, because the table may be gone afterwards and its grid could not be
// laid out again.
int CTableSet::DeleteSelected(bool bRows)
{
    if (!IsActive())
        return 0;
    tagTableEle& record = m_TableCollect.ElementAt(m_nActiveIndex);
    CTable* pTable = record.pTable;
    // A copy, since deleting may change the table's own selection. Its bounds are inclusive: rows
    // 2 to 4 give DeleteRowsAfter(1, 3).
    const RECT sel = pTable->m_SelectRect;
    if (bRows)
        pTable->DeleteRowsAfter(sel.top - 1, sel.bottom - sel.top + 1, record.origin);
    else
        pTable->DeleteColsAfter(sel.left - 1, sel.right - sel.left + 1, record.origin);
    // Once the table is removed, record and pTable no longer point to anything valid, so only the
    // other branch may use the index again.
    if ((bRows ? pTable->GetTableRows() : pTable->GetTableCols()) == 0)
        RemoveEmptiedTable();
    else
        RefreshSize(m_nActiveIndex);
    return 1;
}

int CTableSet::DelSelectRow()
{
    return DeleteSelected(true);
}

int CTableSet::DelSelectCol()
{
    return DeleteSelected(false);
}

int CTableSet::GetRelTextID(int nIndex, int nRow, int nCol)
{
    if (!IsValidIndex(nIndex))
        return -1;
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    return record.pTable->GetRelTextID(nRow, nCol, record.origin);
}

// Finds the cell under a point and the frame a text may fill in it. An invalid index leaves the
// outputs unchanged.
void CTableSet::GetGridSize(CDPoint point, int nIndex, CDRect& frame, int& nRow, int& nCol)
{
    if (!IsValidIndex(nIndex))
        return;
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    CTable* pTable = record.pTable;
    CRect range;
    pTable->GetPointPosition(point - record.origin, range, tableset::CELL_TOLERANCE);
    // A point off the grid is taken to the nearest edge cell.
    nCol = tableset::Clamp(range.left, pTable->GetTableCols());
    nRow = tableset::Clamp(range.top, pTable->GetTableRows());
    RECT cell = {nCol, nRow, nCol, nRow};
    frame = pTable->GetInnerGridSize(cell);
    // Negative amounts shrink the frame by the text margin on every side.
    frame.InflateRect(-CTableObject::TEXT_MARGIN, -CTableObject::TEXT_MARGIN);
    frame.OffsetRect(record.origin);
}

void CTableSet::AddAnRelTableObj(int nIndex, int nRow, int nCol, int nID)
{
    if (!IsValidIndex(nIndex))
        return;
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    // SetTextIndex takes the column before the row, the reverse of this method's own order.
    record.pTable->SetTextIndex(nCol, nRow, nID, record.origin);
}

// The element is named by its set and its index there, not by its pool id.
void CTableSet::RemoveSonEle(int nIndex, int nSetIndex, int nIndexInSet)
{
    if (!IsValidIndex(nIndex))
        return;
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    record.pTable->RemoveSonEle(nSetIndex, nIndexInSet, record.origin);
}
