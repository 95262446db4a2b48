// A text's part of a cut job: the glyph outlines of its characters, grouped
// per block, per row or per character, each group clipped to the cut region.
#include <itempool/TextSet.h>

#include <itempool/CutGraphSet.h>

#include <geomstore/DrawOutput.h>

#include <classlib/Gdi.h>

namespace textsetcut {

// Grouping of text paths in the job: one graph per block, per row, or (any
// other value) per character.
const int GROUP_PER_BLOCK = 0;
const int GROUP_PER_ROW = 1;

// The rings clipped to the cut region, added as one graph when anything is
// left.
void AddClipped(CWnd* pProgress, CCutGraphSet* pCutSet, CRingArray& rings, const tagCUTOUTPARA& para)
{
    CRingArray clipped;
    GetCutRing(clipped, pCutSet->m_CutRect, rings, 1);
    if (clipped.GetRingNumbers() > 0)
        pCutSet->AddRingArray(pProgress, 0, clipped, para, 1);
}

// Calls take(outline, box) for each character of the row that has an
// outline and is of the colour to cut.
template <typename Take>
void ForEachCutWord(CWordInfoCollect& words, CDC* pDC, tagROWINFO* pRow, int horizontal, CMatric* pMatrix,
                    const tagCUTOUTPARA& para, Take take)
{
    EDITINFO e;
    words.GetCurrentEditInfo(&e, pRow->nStartBlock, pRow->nStartIndex);
    int b = pRow->nStartBlock, i = pRow->nStartIndex;
    CRingArray word;
    // The first call passes 0, so the character at the row's start position counts too; later
    // calls pass 1 to step on from the current one. The row's end position is inclusive.
    for (int more = words.GetNextRealWord(b, i, &e, 0);
         more && words.ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) <= 0;
         more = words.GetNextRealWord(b, i, &e, 1)) {
        // The array is shared by the whole walk, so the previous character's rings must go first.
        word.RemoveAll();
        CDRect box = words.GetWordRing(pDC, word, &e, b, i, horizontal, pMatrix);
        // A colour of -1 takes every colour, while 3 takes only characters whose nColorIndex is 3.
        // A character skipped here gets no frame either, since take also adds the frames.
        if (word.GetRingNumbers() > 0 && (para.nColor == -1 || e.nColorIndex == para.nColor))
            take(word, box);
    }
}

} // namespace textsetcut

void CTextSet::PrepareCutData(CWnd* pProgress, int nIndex, CCutGraphSet* pCutSet, tagCUTOUTPARA& para)
{
    CDC dc;
    // A memory DC compatible with the screen is enough, as the glyphs are only measured and
    // outlined.
    dc.CreateCompatibleDC(nullptr);
    for (int pos = m_SonBlocks.GetFirstKeyPos(nIndex); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos)) {
        const int nBlock = m_SonBlocks.GetNextKey(pos);
        PrepareSubBlockData(pProgress, &dc, pCutSet, nBlock, m_BlockCollect[nBlock].nFlags, para);
    }
}

// Handles one sub-block. With GROUP_PER_BLOCK the rows' rings gather in blockRings and are clipped
// once after the loop; otherwise each row adds its own graphs. A text with three sub-blocks
// grouped per block therefore gives up to three graphs, not one, besides any frames.
void CTextSet::PrepareSubBlockData(CWnd* pProgress, CDC* pDC, CCutGraphSet* pCutSet, int nBlock, int nBlockFlags,
                                   tagCUTOUTPARA para)
{
    using namespace textsetcut;
    const int nMatrix = m_BlockCollect[nBlock].nMatrix;
    CMatric* pMatrix = nMatrix >= 0 ? &m_MatricCollect[nMatrix] : nullptr;
    CRingArray blockRings;
    CDRect box;
    BOOL bAnyRow = FALSE;
    for (int pos = m_BlockRows.GetFirstKeyPos(nBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos)) {
        tagROWINFO& row = m_RowCollect[m_BlockRows.GetNextKey(pos)];
        CDRect rowRect(row.dLeft, row.dTop, row.dRight, row.dBottom);
        // The row box is transformed before the union, so that the frame encloses the rows where
        // the matrix puts them.
        if (pMatrix)
            rowRect *= *pMatrix;
        // The first row sets the box outright. Rows (0, 0, 50, 10) and (0, 10, 80, 20) give a
        // frame of (0, 0, 80, 20).
        if (bAnyRow)
            box.UnionRect(box, rowRect);
        else
            box = rowRect;
        bAnyRow = TRUE;
        if (para.nTextGroup != GROUP_PER_BLOCK)
            PrepareRowData(pProgress, pDC, pCutSet, &row, nBlockFlags, pMatrix, para);
        else
            PrepareRowData(pProgress, pDC, blockRings, &row, nBlockFlags, pMatrix, para);
    }
    // Text along a curve gets no block frame, nor does a sub-block without rows, whose box was
    // never set.
    if (!(nBlockFlags & TEXTBLOCK_CURVE) && para.nBlockFrame && bAnyRow) {
        CRingArray frame;
        frame.Add(box, nullptr);
        // Hatching is turned off in a copy, because blockRings is added below with the settings as
        // passed in.
        tagCUTOUTPARA unfilled = para;
        unfilled.nHatchFill = 0;
        AddClipped(pProgress, pCutSet, frame, unfilled);
    }
    if (para.nTextGroup == GROUP_PER_BLOCK)
        AddClipped(pProgress, pCutSet, blockRings, para);
}

// Any grouping but GROUP_PER_ROW goes on to the per-character version; PrepareSubBlockData has
// already sent GROUP_PER_BLOCK to the overload that fills a ring array.
void CTextSet::PrepareRowData(CWnd* pProgress, CDC* pDC, CCutGraphSet* pCutSet, tagROWINFO* pRow, int nBlockFlags,
                              CMatric* pMatrix, tagCUTOUTPARA& para)
{
    if (para.nTextGroup != textsetcut::GROUP_PER_ROW) {
        m_WordInfo.PrepareRowData(pProgress, pDC, pCutSet, pRow, !(nBlockFlags & TEXTBLOCK_VERTICAL), pMatrix, para);
        return;
    }
    CRingArray rings;
    PrepareRowData(pProgress, pDC, rings, pRow, nBlockFlags, pMatrix, para);
    textsetcut::AddClipped(pProgress, pCutSet, rings, para);
}

// Only collects: nothing is clipped here, so the caller must pass the rings to AddClipped once its
// group is complete.
void CTextSet::PrepareRowData(CWnd* pProgress, CDC* pDC, CRingArray& rings, tagROWINFO* pRow, int nBlockFlags,
                              CMatric* pMatrix, tagCUTOUTPARA& para)
{
    m_WordInfo.PrepareRowData(pProgress, pDC, rings, pRow, !(nBlockFlags & TEXTBLOCK_VERTICAL), pMatrix, para);
}

void CWordInfoCollect::PrepareRowData(CWnd* pProgress, CDC* pDC, CCutGraphSet* pCutSet, tagROWINFO* pRow,
                                      int horizontal, CMatric* pMatrix, tagCUTOUTPARA& para)
{
    textsetcut::ForEachCutWord(*this, pDC, pRow, horizontal, pMatrix, para, [&](CRingArray& word, CDRect& box) {
        textsetcut::AddClipped(pProgress, pCutSet, word, para);
        // The frame is a graph of its own and is clipped separately, so it can remain even where
        // the character's outline was clipped away.
        if (!para.nCharFrame)
            return;
        CRingArray frame;
        frame.Add(box, nullptr);
        textsetcut::AddClipped(pProgress, pCutSet, frame, para);
    });
}

// Frames join the same array as the outlines, so they end up in the graph of their row or block.
void CWordInfoCollect::PrepareRowData(CWnd*, CDC* pDC, CRingArray& rings, tagROWINFO* pRow, int horizontal,
                                      CMatric* pMatrix, tagCUTOUTPARA& para)
{
    textsetcut::ForEachCutWord(*this, pDC, pRow, horizontal, pMatrix, para, [&](CRingArray& word, CDRect& box) {
        rings.Add(word);
        if (para.nCharFrame)
            rings.Add(box, nullptr);
    });
}
