/*
 * Keeps one off-screen bitmap, at least as large as the device's resolution, and a table that
 * divides it into 16-pixel square cells, each holding the key of its user or -1 when free.
 * CreateBmp has to succeed before there is any room to find. GetSuitableBmpRect only searches and
 * answers in cells; the room is taken by SetSuitableBmp and given back by RemoveBuffBmp, which
 * both expect pixels. Every change of a single cell goes through SetCell, so that the free counts
 * per row and in total stay equal to the table.
 */
#include <itempool/BitmapBuff.h>

namespace bitmapbuff {

const int kCell = 16;

// Rounds up, so a partly covered cell counts as used: 16 pixels need 1 cell, 17 need 2.
int CellsFor(int nPixels)
{
    return (nPixels + kCell - 1) / kCell;
}

} // namespace bitmapbuff

CBitmapBuff::CBitmapBuff()
    : m_pBuffBmp(nullptr), m_pBuffDC(nullptr), m_hOldBmp(nullptr), m_pCellTable(nullptr), m_pRowFree(nullptr),
      m_nFreeCells(0), m_nCellRows(0), m_nCellCols(0)
{
}

CBitmapBuff::~CBitmapBuff()
{
    FreeAll();
}

void CBitmapBuff::FreeAll()
{
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back in first.
    if (m_pBuffDC != nullptr)
        m_pBuffDC->SelectObject(m_hOldBmp);
    delete m_pBuffDC;
    m_pBuffDC = nullptr;
    delete m_pBuffBmp;
    m_pBuffBmp = nullptr;
    for (int r = 0; m_pCellTable && r < m_nCellRows; ++r)
        delete[] m_pCellTable[r];
    delete[] m_pCellTable;
    m_pCellTable = nullptr;
    delete[] m_pRowFree;
    m_pRowFree = nullptr;
    m_nCellRows = 0;
    m_nFreeCells = 0;
    m_nCellCols = 0;
}

void CBitmapBuff::CreateBmp(CDC* pDC)
{
    if (m_pBuffBmp || !pDC)
        return;
    const int rows = bitmapbuff::CellsFor(pDC->GetDeviceCaps(VERTRES));
    const int cols = bitmapbuff::CellsFor(pDC->GetDeviceCaps(HORZRES));
    if (rows <= 0 || cols <= 0)
        return;
    CBitmap* pBitmap = new CBitmap;
    CDC* pBuffDC = new CDC;
    // If either call fails, both objects are deleted and the members stay null, so a later call
    // can try again.
    if (!pBitmap->CreateCompatibleBitmap(pDC, cols * bitmapbuff::kCell, rows * bitmapbuff::kCell) ||
        !pBuffDC->CreateCompatibleDC(pDC)) {
        delete pBuffDC;
        delete pBitmap;
        return;
    }
    m_pBuffBmp = pBitmap;
    m_pBuffDC = pBuffDC;
    m_hOldBmp = m_pBuffDC->SelectObject(m_pBuffBmp);
    m_nCellRows = rows;
    m_nCellCols = cols;
    m_pCellTable = new int*[rows];
    m_pRowFree = new int[rows];
    for (int r = 0; r < rows; ++r)
        m_pCellTable[r] = new int[cols];
    // The new arrays are uninitialised, and SetCell reads a cell's old value, so they must be
    // filled first.
    ClearAllBmp();
}

bool CBitmapBuff::InTable(int nRow, int nCol) const
{
    return m_pCellTable && nRow >= 0 && nRow < m_nCellRows && nCol >= 0 && nCol < m_nCellCols;
}

int CBitmapBuff::GetCellKey(int nRow, int nCol) const
{
    return InTable(nRow, nCol) ? m_pCellTable[nRow][nCol] : -1;
}

bool CBitmapBuff::RunIsFree(int nRow, int nCol, int nCols) const
{
    // Also catches a full row, where FirstFreeRun passes a start equal to the column count.
    if (nCol + nCols > m_nCellCols)
        return false;
    for (int c = nCol; c < nCol + nCols; ++c) {
        if (m_pCellTable[nRow][c] != -1)
            return false;
    }
    return true;
}

// The start of the row's first run of free cells when that run is long
// enough, else -1: a row is given up at its first run that is too short.
int CBitmapBuff::FirstFreeRun(int nRow, int nCols) const
{
    // The count covers free cells anywhere in the row, so passing this test does not prove they
    // are adjacent.
    if (m_pRowFree[nRow] < nCols)
        return -1;
    int c = 0;
    while (c < m_nCellCols && m_pCellTable[nRow][c] != -1)
        ++c;
    return RunIsFree(nRow, c, nCols) ? c : -1;
}

// A picture larger than the whole bitmap has no room; measured against the
// bitmap first, its size cannot overflow when counted in cells.
int CBitmapBuff::GetSuitableBmpRect(CRect& cells, CSize size) const
{
    if (!m_pCellTable || size.cx <= 0 || size.cy <= 0)
        return 0;
    if (size.cx > m_nCellCols * bitmapbuff::kCell || size.cy > m_nCellRows * bitmapbuff::kCell)
        return 0;
    const int cw = bitmapbuff::CellsFor(size.cx);
    const int ch = bitmapbuff::CellsFor(size.cy);
    if (m_nFreeCells < cw * ch)
        return 0;
    for (int first = 0; first + ch <= m_nCellRows; ++first) {
        // The top row alone fixes the column; the rows below must be free there too. A 40x20
        // picture needs 3 by 2 cells.
        const int col = FirstFreeRun(first, cw);
        if (col < 0)
            continue;
        int r = first + 1;
        while (r < first + ch && RunIsFree(r, col, cw))
            ++r;
        if (r == first + ch) {
            cells.left = col;
            cells.top = first;
            cells.right = col + cw;
            cells.bottom = first + ch;
            return 1;
        }
    }
    return 0;
}

int CBitmapBuff::SetSuitableBmp(int nKey, CRect pixels)
{
    for (int r = pixels.top / bitmapbuff::kCell; r < bitmapbuff::CellsFor(pixels.bottom); ++r) {
        for (int c = pixels.left / bitmapbuff::kCell; c < bitmapbuff::CellsFor(pixels.right); ++c) {
            if (InTable(r, c))
                SetCell(r, c, nKey);
        }
    }
    return 1;
}

void CBitmapBuff::RemoveBuffBmp(int nKey, CRect pixels)
{
    for (int r = pixels.top / bitmapbuff::kCell; r < bitmapbuff::CellsFor(pixels.bottom); ++r) {
        for (int c = pixels.left / bitmapbuff::kCell; c < bitmapbuff::CellsFor(pixels.right); ++c) {
            // Cells since taken by another key are left alone. Key -1 is refused because
            // GetCellKey also gives -1 outside the table, where SetCell must not write.
            if (GetCellKey(r, c) == nKey && nKey != -1)
                SetCell(r, c, -1);
        }
    }
}

void CBitmapBuff::ClearAllBmp()
{
    for (int r = 0; m_pCellTable && r < m_nCellRows; ++r) {
        for (int c = 0; c < m_nCellCols; ++c)
            m_pCellTable[r][c] = -1;
        m_pRowFree[r] = m_nCellCols;
    }
    m_nFreeCells = m_pCellTable ? m_nCellRows * m_nCellCols : 0;
}

void CBitmapBuff::SetCell(int nRow, int nCol, int nKey)
{
    int& cell = m_pCellTable[nRow][nCol];
    // 1 when a used cell becomes free, -1 when a free one is taken, 0 when one key replaces
    // another.
    const int change = (nKey == -1) - (cell == -1);
    m_pRowFree[nRow] += change;
    m_nFreeCells += change;
    cell = nKey;
}
