// The caret of the text being edited: placing it from a page point, moving it
// by characters, rows, sub-blocks and blocks, and the selection's extent.
#include <itempool/TextSet.h>

#include <itempool/ItemPool.h>

// List positions use 0 for the end, so a sub-block without rows gives -1. Row ids start from 0,
// which is why callers test the result with < 0 and not against 0.
int CTextSet::FirstRowOf(int nSubBlock) const
{
    const int pos = m_BlockRows.GetFirstKeyPos(nSubBlock);
    return pos != 0 ? m_BlockRows.GetNextKey(pos) : -1;
}

// Walks the whole list and keeps the row seen last, so the cost grows with the number of rows.
// With no rows the loop is not entered and -1 comes back.
int CTextSet::LastRowOf(int nSubBlock) const
{
    int last = -1;
    for (int pos = m_BlockRows.GetFirstKeyPos(nSubBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos))
        last = m_BlockRows.GetNextKey(pos);
    return last;
}

// Like FirstRowOf, but over the sub-blocks of a text block; -1 when the block has none.
int CTextSet::FirstSonOf(int nBlock) const
{
    const int pos = m_SonBlocks.GetFirstKeyPos(nBlock);
    return pos != 0 ? m_SonBlocks.GetNextKey(pos) : -1;
}

int CTextSet::LastSonOf(int nBlock) const
{
    int last = -1;
    for (int pos = m_SonBlocks.GetFirstKeyPos(nBlock); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos))
        last = m_SonBlocks.GetNextKey(pos);
    return last;
}

// The sub-block's own flags count while the caret has a valid sub-block. Before one is known, the
// direction flags of the text block stand in for them.
int CTextSet::SonFlags(const EDITINFO* pInfo)
{
    if (IsBlock(pInfo->nSonBlock))
        return m_BlockCollect[pInfo->nSonBlock].nFlags;
    return GetBlockAdvDrct(pInfo->nTextBlock);
}

// The row's end names its last character, which still belongs to the row, so only a position
// behind it counts. With a row ending at block 3, index 20, a caret at exactly that place compares
// equal and gives 0.
int CTextSet::IsThisInRowEnd(EDITINFO* pInfo)
{
    if (!HasRow(pInfo))
        return 0;
    const tagROWINFO& row = m_RowCollect[pInfo->nRow];
    return m_WordInfo.ComparePosition(pInfo->nStoreBlock, pInfo->nStoreIndex, row.nEndBlock, row.nEndIndex) > 0;
}

// A position before the row's start counts as home too, not only the start itself. Without a valid
// row the answer is 0, as in IsThisInRowEnd.
int CTextSet::IsThisInRowHome(EDITINFO* pInfo)
{
    if (!HasRow(pInfo))
        return 0;
    const tagROWINFO& row = m_RowCollect[pInfo->nRow];
    return m_WordInfo.ComparePosition(pInfo->nStoreBlock, pInfo->nStoreIndex, row.nStartBlock, row.nStartIndex) <=
           0;
}

// Sets the caret's page from its text block and its place on the page from the store position.
// When the placing fails the old CaretPos stays, but nPage has already been updated.
int CTextSet::SetCaretPos(EDITINFO* pInfo, int nFlags, int bAtRowEnd)
{
    if (!IsBlock(pInfo->nTextBlock))
        return 0;
    pInfo->nPage = m_BlockCollect[pInfo->nTextBlock].nPage;
    // The placing works on a copy and only CaretPos is taken over, so nothing else it may write
    // reaches the caller's record.
    EDITINFO placed = *pInfo;
    if (!m_WordInfo.SetCaretPos(&placed, nFlags, bAtRowEnd))
        return 0;
    pInfo->CaretPos = placed.CaretPos;
    return 1;
}

// Works out the flags and the row-end state from the record itself, so nSonBlock, nRow and the
// store position must agree with each other before the call.
int CTextSet::SetCaretPos(EDITINFO* pInfo)
{
    if (!IsBlock(pInfo->nTextBlock))
        return 0;
    return SetCaretPos(pInfo, SonFlags(pInfo), IsThisInRowEnd(pInfo));
}

// Goes to the sub-block before the current one, or to the last sub-block of the previous text
// block. It leaves nRow alone; MovePrevRow chooses the row afterwards.
int CTextSet::MovePrevSubBlock(EDITINFO* pInfo)
{
    const int block = pInfo->nTextBlock;
    // In a block along a curve nPrevBlock holds a graph and nNextBlock an index into
    // m_CurveLayouts, as CopyCurveAlong fills them. Following them as block links would lead to
    // unrelated blocks.
    if (!IsBlock(block) || (m_BlockCollect[block].nFlags & TEXTBLOCK_CURVE))
        return 0;
    int prev = -1;
    for (int pos = m_SonBlocks.GetFirstKeyPos(block); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos)) {
        const int sub = m_SonBlocks.GetNextKey(pos);
        if (sub == pInfo->nSonBlock)
            break;
        // Trails the walk by one entry. It is still -1 when the current sub-block is the first,
        // and that sends the move on to the previous text block.
        prev = sub;
    }
    if (prev >= 0) {
        pInfo->nSonBlock = prev;
        return 1;
    }
    const int before = m_BlockCollect[block].nPrevBlock;
    if (!IsBlock(before))
        return 0;
    pInfo->nTextBlock = before;
    pInfo->nPage = m_BlockCollect[before].nPage;
    pInfo->nSonBlock = LastSonOf(before);
    return 1;
}

// With rows 4, 7 and 9 in the sub-block, a caret in row 9 goes to 7; a caret in row 4 leaves prev
// at -1 and goes to the last row of the sub-block before.
int CTextSet::MovePrevRow(EDITINFO* pInfo)
{
    int prev = -1;
    for (int pos = m_BlockRows.GetFirstKeyPos(pInfo->nSonBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos)) {
        const int row = m_BlockRows.GetNextKey(pos);
        if (row == pInfo->nRow)
            break;
        prev = row;
    }
    if (prev >= 0) {
        pInfo->nRow = prev;
        return 1;
    }
    // The step across sub-blocks is tried on a copy, because MovePrevSubBlock changes several
    // fields before it is known whether a row exists there. On failure the caller's record is
    // unchanged.
    EDITINFO moved = *pInfo;
    if (!MovePrevSubBlock(&moved))
        return 0;
    const int last = LastRowOf(moved.nSonBlock);
    if (last < 0)
        return 0;
    *pInfo = moved;
    pInfo->nRow = last;
    return 1;
}

// Tries three places in turn: the next row of the sub-block, the first row of the next sub-block,
// and the first row of the next text block. Fields are written only once a row is found, so a
// result of 0 leaves the record as it was.
int CTextSet::MoveNextRow(EDITINFO* pInfo)
{
    const int block = pInfo->nTextBlock;
    if (!IsBlock(block) || (m_BlockCollect[block].nFlags & TEXTBLOCK_CURVE))
        return 0;
    for (int pos = m_BlockRows.GetFirstKeyPos(pInfo->nSonBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos)) {
        if (m_BlockRows.GetNextKey(pos) != pInfo->nRow)
            continue;
        const int next = m_BlockRows.GetNextKeyPos(pos);
        // The current row is the last of its sub-block, so the search goes on among the
        // sub-blocks.
        if (next == 0)
            break;
        pInfo->nRow = m_BlockRows.GetNextKey(next);
        return 1;
    }
    for (int pos = m_SonBlocks.GetFirstKeyPos(block); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos)) {
        if (m_SonBlocks.GetNextKey(pos) != pInfo->nSonBlock)
            continue;
        const int next = m_SonBlocks.GetNextKeyPos(pos);
        if (next == 0)
            break;
        const int sub = m_SonBlocks.GetNextKey(next);
        const int row = FirstRowOf(sub);
        // A following sub-block without rows ends the move; it is not skipped in favour of a later
        // one.
        if (row < 0)
            return 0;
        pInfo->nSonBlock = sub;
        pInfo->nRow = row;
        return 1;
    }
    const int next = m_BlockCollect[block].nNextBlock;
    if (!IsBlock(next))
        return 0;
    const int sub = FirstSonOf(next);
    // Guards both empty cases: a next block without sub-blocks, and a first sub-block without
    // rows.
    const int row = sub >= 0 ? FirstRowOf(sub) : -1;
    if (row < 0)
        return 0;
    pInfo->nPage = m_BlockCollect[next].nPage;
    pInfo->nTextBlock = next;
    pInfo->nSonBlock = sub;
    pInfo->nRow = row;
    return 1;
}

// One character on along the flow: at the row's end behind its last
// character, else the next character, else the start of the next row; last
// tells that there was no next row.
int CTextSet::StepForward(EDITINFO* pInfo, int nFlags, bool& last)
{
    last = false;
    tagROWINFO& row = m_RowCollect.ElementAt(pInfo->nRow);
    // On the last character the caret first goes behind it within the same row. Only a further
    // step leaves for the next row, so the place at the row's end can be reached.
    if (m_WordInfo.ComparePosition(pInfo->nStoreBlock, pInfo->nStoreIndex, row.nEndBlock, row.nEndIndex) == 0) {
        m_WordInfo.MoveRowEnd(pInfo, &row, nFlags);
        return 1;
    }
    if (m_WordInfo.MoveNextWord(pInfo, &row, nFlags))
        return 1;
    if (!MoveNextRow(pInfo)) {
        last = true;
        return 0;
    }
    // The row is fetched anew because MoveNextRow has changed nRow, while the reference above
    // still means the row that was left.
    return m_WordInfo.MoveRowHome(pInfo, &m_RowCollect.ElementAt(pInfo->nRow));
}

// In vertical text up runs against the flow of characters; in horizontal text it changes the row.
// A move that finds nothing still refreshes the caret's place and returns 0.
int CTextSet::MoveUp(EDITINFO* pInfo)
{
    if (!HasRow(pInfo))
        return 0;
    const int flags = SonFlags(pInfo);
    int result = 0;
    if (flags & TEXTBLOCK_VERTICAL) {
        result = m_WordInfo.MovePrevWord(pInfo, &m_RowCollect.ElementAt(pInfo->nRow));
        // Before the first character of a row the caret goes to the end of the previous one. This
        // path returns at once, so the place set by MoveRowEnd is not worked out again by
        // SetCaretPos.
        if (!result && MovePrevRow(pInfo))
            return m_WordInfo.MoveRowEnd(pInfo, &m_RowCollect.ElementAt(pInfo->nRow), flags);
    } else if (MovePrevRow(pInfo)) {
        m_WordInfo.SetRowHorzPos(pInfo, &m_RowCollect.ElementAt(pInfo->nRow), flags);
        result = 1;
    }
    SetCaretPos(pInfo);
    return result;
}

// The counterpart of MoveUp: forward by a character in vertical text, to the next row in
// horizontal text. The end of the flow reported in last is not used here; only MoveRight acts on
// it.
int CTextSet::MoveDown(EDITINFO* pInfo)
{
    if (!HasRow(pInfo))
        return 0;
    const int flags = SonFlags(pInfo);
    int result = 0;
    if (flags & TEXTBLOCK_VERTICAL) {
        bool last = false;
        result = StepForward(pInfo, flags, last);
    } else if (MoveNextRow(pInfo)) {
        m_WordInfo.SetRowHorzPos(pInfo, &m_RowCollect.ElementAt(pInfo->nRow), flags);
        result = 1;
    }
    SetCaretPos(pInfo);
    return result;
}

// The flags decide what left means. In vertical text it changes the row, forward when reversed and
// back otherwise. In horizontal text it steps a character, forward when reversed and back
// otherwise.
int CTextSet::MoveLeft(EDITINFO* pInfo)
{
    if (!HasRow(pInfo))
        return 0;
    const int flags = SonFlags(pInfo);
    int result = 0;
    if (flags & TEXTBLOCK_VERTICAL) {
        const int moved = (flags & TEXTBLOCK_REVERSED) ? MoveNextRow(pInfo) : MovePrevRow(pInfo);
        // A failed row move has changed nothing, so there is no place to refresh.
        if (!moved)
            return 0;
        m_WordInfo.SetRowVertPos(pInfo, &m_RowCollect.ElementAt(pInfo->nRow));
        result = 1;
    } else if (flags & TEXTBLOCK_REVERSED) {
        bool last = false;
        result = StepForward(pInfo, flags, last);
    } else {
        result = m_WordInfo.MovePrevWord(pInfo, &m_RowCollect.ElementAt(pInfo->nRow));
        if (!result && MovePrevRow(pInfo))
            return m_WordInfo.MoveRowEnd(pInfo, &m_RowCollect.ElementAt(pInfo->nRow), flags);
    }
    SetCaretPos(pInfo);
    return result;
}

// The mirror of MoveLeft, with forward and backward exchanged in each of the four directions. It
// also handles the two ends of the flow, where the caret may shift although the result is 0.
int CTextSet::MoveRight(EDITINFO* pInfo)
{
    if (!HasRow(pInfo))
        return 0;
    const int flags = SonFlags(pInfo);
    int result = 0;
    if (flags & TEXTBLOCK_VERTICAL) {
        const int moved = (flags & TEXTBLOCK_REVERSED) ? MovePrevRow(pInfo) : MoveNextRow(pInfo);
        if (!moved)
            return 0;
        m_WordInfo.SetRowVertPos(pInfo, &m_RowCollect.ElementAt(pInfo->nRow));
        result = 1;
    } else if (flags & TEXTBLOCK_REVERSED) {
        result = m_WordInfo.MovePrevWord(pInfo, &m_RowCollect.ElementAt(pInfo->nRow));
        if (!result) {
            if (MovePrevRow(pInfo))
                return m_WordInfo.MoveRowEnd(pInfo, &m_RowCollect.ElementAt(pInfo->nRow), flags);
            // There is no previous row, so the caret is put at the start of this one. The result
            // stays 0 to tell that no step was made.
            m_WordInfo.MoveRowHome(pInfo, &m_RowCollect.ElementAt(pInfo->nRow));
        }
    } else {
        bool last = false;
        const tagROWINFO& row = m_RowCollect[pInfo->nRow];
        result = StepForward(pInfo, flags, last);
        // No row follows, so the caret is set behind the final character of this row: the row's
        // end position is copied and then moved on by one. The result is still 0, but the
        // SetCaretPos below shows the new place.
        if (last) {
            pInfo->nStoreBlock = row.nEndBlock;
            pInfo->nStoreIndex = row.nEndIndex;
            m_WordInfo.MoveNext(pInfo->nStoreBlock, pInfo->nStoreIndex);
        }
    }
    SetCaretPos(pInfo);
    return result;
}

// The second parameter is not used. The record is restored if the move fails, and the caret's
// place is worked out in both cases.
int CTextSet::MoveHome(EDITINFO* pInfo, int)
{
    if (!HasRow(pInfo))
        return 0;
    const EDITINFO saved = *pInfo;
    const int result = m_WordInfo.MoveRowHome(pInfo, &m_RowCollect.ElementAt(pInfo->nRow));
    if (!result)
        *pInfo = saved;
    SetCaretPos(pInfo);
    return result;
}

// Restores the record on failure like MoveHome, but does not call SetCaretPos afterwards; the
// place left by MoveRowEnd stands.
int CTextSet::MoveEnd(EDITINFO* pInfo, int)
{
    if (!HasRow(pInfo))
        return 0;
    const EDITINFO saved = *pInfo;
    const int result =
        m_WordInfo.MoveRowEnd(pInfo, &m_RowCollect.ElementAt(pInfo->nRow), GetBlockAdvDrct(pInfo->nTextBlock));
    if (!result)
        *pInfo = saved;
    return result;
}

// Searches the row from its first to its last character for the point. The row's nID must be its
// index in m_RowCollect, since it becomes the caret's nRow.
int CTextSet::SetCurrCaretRowPos(EDITINFO* pInfo, tagROWINFO* pRow, CDPoint point, int nFlags)
{
    pInfo->nRow = pRow->nID;
    return m_WordInfo.SetCurrCaretPos(pInfo, pRow, point, pRow->nStartBlock, pRow->nStartIndex, pRow->nEndBlock,
                                      pRow->nEndIndex, nFlags);
}

// Finds the row whose rectangle holds the point. Sub-blocks live in m_BlockCollect beside the text
// blocks, so the flags are read there by the sub-block's number. A point between rows gives 0.
int CTextSet::SetCurrCaretRowPos(EDITINFO* pInfo, int nSubBlock, CDPoint point)
{
    for (int pos = m_BlockRows.GetFirstKeyPos(nSubBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos)) {
        tagROWINFO& row = m_RowCollect.ElementAt(m_BlockRows.GetNextKey(pos));
        if (CDRect(row.dLeft, row.dTop, row.dRight, row.dBottom).PtInRect(point))
            return SetCurrCaretRowPos(pInfo, &row, point, m_BlockCollect[nSubBlock].nFlags);
    }
    return 0;
}

// The first sub-block holding the point decides. If none of its rows is hit the result is 0, yet
// nSonBlock has already been set.
int CTextSet::SetCurrCaretBlockPos(EDITINFO* pInfo, int nBlock, CDPoint point)
{
    for (int pos = m_SonBlocks.GetFirstKeyPos(nBlock); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos)) {
        const int sub = m_SonBlocks.GetNextKey(pos);
        if (!GetSonEleRectOut(sub).PtInRect(point))
            continue;
        pInfo->nSonBlock = sub;
        return SetCurrCaretRowPos(pInfo, sub, point);
    }
    return 0;
}

// Goes down from page to block, sub-block, row and character. The first block on the page that
// holds the point is the only one searched, even if its rows are then missed.
int CTextSet::SetCurrCaretPos(EDITINFO* pInfo, int nPage, CDPoint point)
{
    pInfo->nPage = nPage;
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        const int block = m_PageRelation.GetNextKey(pos);
        if (!GetEleRectOut(block).PtInRect(point))
            continue;
        pInfo->nTextBlock = block;
        // For a block under a matrix only nPage and nTextBlock are filled in, and 1 is returned.
        // The sub-block, row and store position keep their former values, so a caller must not
        // read them as the place that was hit.
        if (m_BlockCollect[block].nMatrix >= 0)
            return 1;
        return SetCurrCaretBlockPos(pInfo, block, point);
    }
    return 0;
}

// Fills the four font records from the font numbers. A number outside the font table leaves its
// record as it was. lstrcpynA cuts a name that is too long and still ends it with a zero.
void CTextSet::RefreshFontStructs(EDITINFO* pInfo)
{
    CFontMetricCollect* pFonts = GetFontmetric();
    for (int k = 0; k < 4; ++k) {
        const int index = pInfo->nFontIndex[k];
        if (index < 0 || index >= pFonts->GetSizes())
            continue;
        const tagFontMetric& font = pFonts->ElementAt(index);
        FONTSTRUCT& out = pInfo->FontStruct[k];
        lstrcpynA(out.szFaceName, font.szFaceName, sizeof(out.szFaceName));
        out.nFontKind = font.nFontKind;
        out.nCharSet = font.nCharSet;
        out.nLangID = font.nLangID;
        out.nCoding = font.nCoding;
        out.nGlyphHeight = font.nGlyphHeight;
        out.nGlyphWidth = font.nGlyphWidth;
        lstrcpynA(out.szLangName, font.szLangName, sizeof(out.szLangName));
    }
}

// Gives the caret the formats of the character before it while it stays in place. The search runs
// on local copies of the position; without an earlier character the formats stay as they are.
void CTextSet::TakeAttributesBefore(EDITINFO* pCaret)
{
    EDITINFO scratch = *pCaret;
    int b = pCaret->nStoreBlock, i = pCaret->nStoreIndex;
    if (m_WordInfo.GetPrevRealWord(b, i, &scratch, 1)) {
        // The whole record is replaced and the fields that say where the caret is are put back one
        // by one. A new field of that kind in EDITINFO must be added here, or it would take the
        // neighbour's value.
        const EDITINFO place = *pCaret;
        *pCaret = scratch;
        pCaret->nWord = place.nWord;
        pCaret->nShowWord = place.nShowWord;
        pCaret->CaretPos = place.CaretPos;
        pCaret->nPage = place.nPage;
        pCaret->nTextBlock = place.nTextBlock;
        pCaret->nSonBlock = place.nSonBlock;
        pCaret->nRow = place.nRow;
        pCaret->nStoreBlock = place.nStoreBlock;
        pCaret->nStoreIndex = place.nStoreIndex;
    }
    RefreshFontStructs(pCaret);
}

// The bounds of the text between two positions, given in either order. In ordinary blocks whole
// rows are joined, so two characters selected in a row give the full row's rectangle; along a
// curve the characters' own boxes are joined.
CDRect CTextSet::GetCurrRect(EDITINFO* pA, EDITINFO* pB)
{
    EDITINFO* pFirst = pA;
    EDITINFO* pLast = pB;
    if (m_WordInfo.ComparePosition(pA->nStoreBlock, pA->nStoreIndex, pB->nStoreBlock, pB->nStoreIndex) > 0) {
        pFirst = pB;
        pLast = pA;
    }
    CDRect out;
    if (!HasRow(pFirst))
        return out;
    if (IsBlock(pFirst->nTextBlock) && (m_BlockCollect[pFirst->nTextBlock].nFlags & TEXTBLOCK_CURVE)) {
        CMatric* pMatrix = nullptr;
        CMatric matrix;
        if (GetTransMatric(matrix, pFirst->nTextBlock))
            pMatrix = &matrix;
        // The first box is assigned, not joined, so that the initial rectangle does not become
        // part of the union.
        bool first = true;
        EDITINFO walk = *pFirst;
        int b = pFirst->nStoreBlock, i = pFirst->nStoreIndex;
        // The first call passes 0 so that a character at the start position itself counts; later
        // calls pass 1 to get past the one just handled. The comparison is strict, so the
        // character at the end position is left out.
        for (int more = m_WordInfo.GetNextRealWord(b, i, &walk, 0);
             more && m_WordInfo.ComparePosition(b, i, pLast->nStoreBlock, pLast->nStoreIndex) < 0;
             more = m_WordInfo.GetNextRealWord(b, i, &walk, 1)) {
            const CDRect box = m_WordInfo.GetWordOutRect(b, i, &walk, pMatrix);
            if (first)
                out = box;
            else
                out |= box;
            first = false;
        }
        return out;
    }
    EDITINFO walk = *pFirst;
    bool first = true;
    for (;;) {
        tagROWINFO& row = m_RowCollect.ElementAt(walk.nRow);
        const CDRect box(row.dLeft, row.dTop, row.dRight, row.dBottom);
        if (first)
            out = box;
        else
            out |= box;
        first = false;
        // The walk stops at the last position's row number or at the row that contains its store
        // position, whichever is met first.
        if (walk.nRow == pLast->nRow || m_WordInfo.WordInThisRow(&row, pLast->nStoreBlock, pLast->nStoreIndex))
            break;
        if (!MoveNextRow(&walk))
            break;
    }
    return out;
}

// Selects from the start of the given block to the end of its chain; earlier blocks of the chain
// are not included. If no row is found, only the block and page of both ends are set.
void CTextSet::SetBlockAllSelect(int nBlock)
{
    if (!IsBlock(nBlock))
        return;
    m_SelStart.nTextBlock = m_SelEnd.nTextBlock = nBlock;
    m_SelStart.nPage = m_SelEnd.nPage = m_BlockCollect[nBlock].nPage;
    bool met = false;
    for (int b = nBlock; IsBlock(b); b = m_BlockCollect[b].nNextBlock) {
        for (int sp = m_SonBlocks.GetFirstKeyPos(b); sp != 0; sp = m_SonBlocks.GetNextKeyPos(sp)) {
            const int sub = m_SonBlocks.GetNextKey(sp);
            for (int rp = m_BlockRows.GetFirstKeyPos(sub); rp != 0; rp = m_BlockRows.GetNextKeyPos(rp)) {
                const int id = m_BlockRows.GetNextKey(rp);
                const tagROWINFO& row = m_RowCollect[id];
                if (!met) {
                    m_SelStart.nSonBlock = sub;
                    m_SelStart.nRow = id;
                    m_SelStart.nStoreBlock = row.nStartBlock;
                    m_SelStart.nStoreIndex = row.nStartIndex;
                    m_WordInfo.GetCurrentEditInfo(&m_SelStart, row.nStartBlock, row.nStartIndex);
                    m_WordInfo.GetNextRealWord(m_SelStart.nStoreBlock, m_SelStart.nStoreIndex, &m_SelStart, 0);
                }
                // The start is taken from the first row only, while the end is overwritten by each
                // row. With rows 12, 13 and 14 the start stays at 12 and the end finishes at 14.
                met = true;
                m_SelEnd.nPage = m_BlockCollect[b].nPage;
                m_SelEnd.nTextBlock = b;
                m_SelEnd.nSonBlock = sub;
                m_SelEnd.nRow = id;
                m_SelEnd.nStoreBlock = row.nEndBlock;
                m_SelEnd.nStoreIndex = row.nEndIndex;
            }
        }
        // The nNextBlock of a curve block is a layout index, so the loop must stop before
        // following it.
        if (m_BlockCollect[b].nFlags & TEXTBLOCK_CURVE)
            break;
    }
    if (met) {
        // The formats are read while the end still stands on the last character. Only then does it
        // move behind it, since the selection's end lies after the last selected character.
        m_WordInfo.GetCurrentEditInfo(&m_SelEnd, m_SelEnd.nStoreBlock, m_SelEnd.nStoreIndex);
        m_WordInfo.MoveNext(m_SelEnd.nStoreBlock, m_SelEnd.nStoreIndex);
    }
}

// Borrows the selection members to find the block's first character and its formats. Any earlier
// selection is overwritten, and m_bSelected is 0 on return.
void CTextSet::GetTextAttribute(EDITINFO* pInfo, int nBlock)
{
    m_bSelected = 1;
    SetBlockAllSelect(nBlock);
    *pInfo = m_SelStart;
    m_WordInfo.GetCurrentEditInfo(pInfo, pInfo->nStoreBlock, pInfo->nStoreIndex);
    pInfo->nRow = 0;
    SetCaretPos(pInfo);
    m_bSelected = 0;
}

void CTextSet::RecalcSel(CView*)
{
    if (!m_bSelected)
        return;
    const bool anchorFirst = m_WordInfo.ComparePosition(m_SelStart.nStoreBlock, m_SelStart.nStoreIndex,
                                                        m_SelEnd.nStoreBlock, m_SelEnd.nStoreIndex) <= 0;
    // References, so that adjusting the earlier and later ends changes the selection members
    // themselves, whichever way the selection was made.
    EDITINFO& X = anchorFirst ? m_SelStart : m_SelEnd;
    EDITINFO& Y = anchorFirst ? m_SelEnd : m_SelStart;
    m_WordInfo.GetNextRealWord(X.nStoreBlock, X.nStoreIndex, &X, 0);
    EDITINFO scratch = Y;
    int b = Y.nStoreBlock, i = Y.nStoreIndex;
    if (m_WordInfo.GetNextRealWord(b, i, &scratch, 0)) {
        m_WordInfo.GetPrevRealWord(Y.nStoreBlock, Y.nStoreIndex, &Y, 0);
    } else {
        // The failed search may have moved b and i, so they start again from the end position.
        // With no character from there on, the end is set just behind the last one before it.
        b = Y.nStoreBlock;
        i = Y.nStoreIndex;
        if (m_WordInfo.GetPrevRealWord(b, i, &scratch, 0)) {
            Y.nStoreBlock = b;
            Y.nStoreIndex = i;
            m_WordInfo.MoveNext(Y.nStoreBlock, Y.nStoreIndex);
        }
    }
    SetBlockDirty(X.nTextBlock);
    RecalcBlock(X.nTextBlock);
    // The layout may have changed the rows, so both ends are looked up again from the head of
    // their chain before their places are worked out.
    ResetEditInfo(&m_SelStart, GetChainHead(m_SelStart.nTextBlock));
    ResetEditInfo(&m_SelEnd, GetChainHead(m_SelEnd.nTextBlock));
    SetCaretPos(&m_SelStart);
    SetCaretPos(&m_SelEnd);
    // The caret follows m_SelEnd even when that is the earlier end of the text.
    m_CaretInfo = m_SelEnd;
    if (m_bActive)
        SetCaretPos(&m_CaretInfo);
}
