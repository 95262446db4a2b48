// Drawing text blocks row by row, their nodes, and turning them into graphs.
#include <itempool/TextSet.h>

#include <classlib/Gdi.h>
#include <geomstore/DrawOutput.h>

namespace textdraw {

// A COLORREF keeps blue in its high byte, so this is pure blue.
const COLORREF kBaseLineColour = 0xFF0000;

CDRect RowBox(const tagROWINFO& row)
{
    return CDRect(row.dLeft, row.dTop, row.dRight, row.dBottom);
}

} // namespace textdraw

// Each sub-block is drawn with its own flags, read from m_BlockCollect, where sub-blocks are kept
// under their own numbers.
void CTextSet::DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nBlock)
{
    for (int pos = m_SonBlocks.GetFirstKeyPos(nBlock); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos)) {
        const int sub = m_SonBlocks.GetNextKey(pos);
        DrawSubBlock(pDC, pOutput, clip, sub, m_BlockCollect[sub].nFlags);
    }
}

void CTextSet::DrawSubBlock(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nSubBlock, int nFlags)
{
    CMatric matrix;
    // A null pointer stands for no matrix, and the drawing methods below it skip the
    // transformation on that.
    CMatric* pMatrix = GetTransMatric(matrix, nSubBlock) ? &matrix : nullptr;
    for (int pos = m_BlockRows.GetFirstKeyPos(nSubBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos)) {
        // A copy is drawn, and DrawRow stores it back under its nID. The box is transformed before
        // the clip test because clip is compared with the row as it finally appears.
        tagROWINFO row = m_RowCollect[m_BlockRows.GetNextKey(pos)];
        CDRect box = textdraw::RowBox(row);
        if (pMatrix)
            box *= *pMatrix;
        if (box.IsIntersect(clip))
            DrawRow(pDC, pOutput, clip, &row, nFlags, pMatrix);
    }
}

// Draws the characters of a row and, on the screen only, its base line. It repeats the clip test
// of DrawSubBlock, so a row passed in directly is skipped as well.
void CTextSet::DrawRow(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagROWINFO* pRow, int nFlags, CMatric* pMatrix)
{
    const bool vertical = (nFlags & TEXTBLOCK_VERTICAL) != 0;
    CDPoint from = vertical ? CDPoint(pRow->dBaseLine, pRow->dTop) : CDPoint(pRow->dLeft, pRow->dBaseLine);
    CDPoint to = vertical ? CDPoint(pRow->dBaseLine, pRow->dBottom) : CDPoint(pRow->dRight, pRow->dBaseLine);
    CDRect box = textdraw::RowBox(*pRow);
    if (pMatrix) {
        box *= *pMatrix;
        from *= *pMatrix;
        to *= *pMatrix;
    }
    if (!box.IsIntersect(clip))
        return;
    m_WordInfo.DrawOneRow(pDC, pOutput, clip, pRow, pMatrix, vertical ? 0 : 1);
    // Keeps whatever DrawOneRow changed in the row. This relies on nID being the row's index in
    // the collection.
    m_RowCollect.SetAt(*pRow, pRow->nID);
    // Horizontal text along a curve gets no base line, as a straight one would not follow the
    // path.
    const bool marked = vertical || !(nFlags & TEXTBLOCK_CURVE);
    if (!marked || pDC->IsPrinting() || pOutput->IsFillOut() || !pOutput->IsDrawBaseLine())
        return;
    CPen pen(PS_SOLID, 1, textdraw::kBaseLineColour);
    HPEN hOld = pDC->SelectObject(&pen);
    pOutput->DrawLine(pDC, clip, from, to);
    // The former pen goes back before pen is destroyed, since a GDI object must not be deleted
    // while it is selected.
    pDC->SelectObject(hOld);
}

void CTextSet::DrawKnot(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int, int nBlock)
{
    for (int pos = m_SonBlocks.GetFirstKeyPos(nBlock); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos)) {
        const int sub = m_SonBlocks.GetNextKey(pos);
        // This gives 1 for horizontal and 0 for vertical text only as long as TEXTBLOCK_VERTICAL
        // is the bit of value 1.
        DrawKnotSubBlock(pDC, pOutput, clip, sub, 1 - (m_BlockCollect[sub].nFlags & TEXTBLOCK_VERTICAL));
    }
}

void CTextSet::DrawKnotSubBlock(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nSubBlock, int horizontal)
{
    CMatric matrix;
    CMatric* pMatrix = GetTransMatric(matrix, nSubBlock) ? &matrix : nullptr;
    // Rows are passed on without a clip test here, and as the stored elements themselves, not as
    // copies.
    for (int pos = m_BlockRows.GetFirstKeyPos(nSubBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos))
        DrawKnotRow(pDC, pOutput, clip, &m_RowCollect.ElementAt(m_BlockRows.GetNextKey(pos)), horizontal, pMatrix);
}

void CTextSet::DrawKnotRow(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagROWINFO* pRow, int horizontal,
                           CMatric* pMatrix)
{
    m_WordInfo.DrawKnotOneRow(pDC, pOutput, clip, pRow, horizontal, pMatrix);
}

// Marks the selection by inverting its pixels, so drawing the same region twice removes the mark
// again.
void CTextSet::DrawSlctRegion(CDC* pDC, CView* pView, CRect& clip, int nPage)
{
    if (!m_bActive || !m_bSelected)
        return;
    CRgn region;
    if (!GetCurrRgn(region, pView, &m_SelStart, &m_SelEnd, nPage))
        return;
    CRgn clipRegion;
    clipRegion.CreateRectRgnIndirect(&clip);
    // CombineRgn returns 0 for an error and NULLREGION, which is 1, for an empty result; the one
    // comparison leaves out both.
    if (region.CombineRgn(&region, &clipRegion, RGN_AND) > NULLREGION)
        ::InvertRgn(pDC->GetSafeHdc(), region);
}

// Asks row after row for the word at the point and stops at the first that has one. The memory
// device context is compatible with the screen and serves the row search without painting
// anything.
int CTextSet::GetWordAt(int nBlock, const CDPoint& point, CString& word)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    for (int pos = m_SonBlocks.GetFirstKeyPos(nBlock); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos)) {
        const int sub = m_SonBlocks.GetNextKey(pos);
        CMatric matrix;
        CMatric* pMatrix = GetTransMatric(matrix, sub) ? &matrix : nullptr;
        const int horizontal = (m_BlockCollect[sub].nFlags & TEXTBLOCK_VERTICAL) ? 0 : 1;
        // Here row is a position in the list, not a row number; GetNextKey turns it into the
        // number.
        for (int row = m_BlockRows.GetFirstKeyPos(sub); row != 0; row = m_BlockRows.GetNextKeyPos(row)) {
            tagROWINFO* pRow = &m_RowCollect.ElementAt(m_BlockRows.GetNextKey(row));
            if (m_WordInfo.GetRowWordAt(&dc, pRow, pMatrix, horizontal, point, word))
                return 1;
        }
    }
    return 0;
}

// The same ids array is handed down through the sub-blocks to every row, so one call covers the
// whole block.
void CTextSet::ChangeTextToGraph(CGraphSet* pGraphs, int nBlock, CWordArray& ids)
{
    for (int pos = m_SonBlocks.GetFirstKeyPos(nBlock); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos)) {
        const int sub = m_SonBlocks.GetNextKey(pos);
        ChangeSubBlockToGraph(pGraphs, sub, m_BlockCollect[sub].nFlags, ids);
    }
}

// Takes the matrix and the page from the sub-block, not from the text block above it.
void CTextSet::ChangeSubBlockToGraph(CGraphSet* pGraphs, int nSubBlock, int nFlags, CWordArray& ids)
{
    CMatric matrix;
    CMatric* pMatrix = GetTransMatric(matrix, nSubBlock) ? &matrix : nullptr;
    for (int pos = m_BlockRows.GetFirstKeyPos(nSubBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos))
        ChangeRowToGraph(pGraphs, &m_RowCollect.ElementAt(m_BlockRows.GetNextKey(pos)), nFlags, pMatrix, ids,
                         m_BlockCollect[nSubBlock].nPage);
}

void CTextSet::ChangeRowToGraph(CGraphSet* pGraphs, tagROWINFO* pRow, int nFlags, CMatric* pMatrix, CWordArray& ids,
                                int nPage)
{
    // The last argument is 1 for horizontal and 0 for vertical text, as in DrawRow.
    m_WordInfo.ChangeOneRowToGraph(pGraphs, pRow, pMatrix, ids, nPage, (nFlags & TEXTBLOCK_VERTICAL) ? 0 : 1);
}
