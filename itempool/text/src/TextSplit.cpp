// Splitting a block into text elements of its own, by paragraph, by row or by
// character. Every piece is a copy of its characters with their formats in a
// new chain, laid out in the box the piece took in the block; the block itself
// is left to the caller, which removes it in the same undo step.
#include <itempool/TextSet.h>

#include <itempool/ItemPool.h>
#include <itempool/UndoRedo.h>

// The characters from (b1, i1) through (b2, i2) as a new element framed by the
// box, with the source's page, flags and layout settings. A piece of one row
// or one character is laid out in one column: cut into the source's columns,
// its box would be too narrow and the text would wrap apart.
int CTextSet::AddSplitPiece(const tagTEXTBLOCK& source, CDRect box, int nColumns, int b1, int i1, int b2, int i2)
{
    const int first = CopySelWordTo(this, b1, i1, b2, i2);
    if (first < 0)
        return -1;
    const EDITINFO caret = m_CaretInfo;
    const int block = AddNewBlock(source.nPage, box, nColumns, source.dColumnGap, source.nFlags);
    m_CaretInfo = caret;
    tagTEXTBLOCK& piece = m_BlockCollect.ElementAt(block);
    piece.nStartBlock = first;
    piece.nStartIndex = 1;
    piece.nWholeAlign = source.nWholeAlign;
    piece.nBreakStyle = source.nBreakStyle;
    RecalcBlock(block);
    const int element = m_pItemPool->AddAnEle(m_pItemPool->GetTextSetIndex(), block, source.nPage);
    if (m_pItemPool->GetUndoRedo() != nullptr)
        m_pItemPool->GetUndoRedo()->AddUndo(1, 0, element, source.nPage);
    return block;
}

int CTextSet::SpltTextBlock(CView* pView, int nBlock, int nHow)
{
    if (!IsBlock(nBlock))
        return 0;
    if (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE)
        return SpltTextBlockByWord(pView, nBlock);
    switch (nHow) {
    case 0:
        return SpltTextBlockByParagraph(pView, nBlock);
    case 1:
        return SpltTextBlockByRow(pView, nBlock);
    case 2:
        return SpltTextBlockByWord(pView, nBlock);
    default:
        return 0;
    }
}

// The union of the boxes of the block's rows that start from (b1, i1) up to (b2, i2).
CDRect CTextSet::RowBoxesBetween(int nBlock, int b1, int i1, int b2, int i2)
{
    CDRect box;
    bool any = false;
    for (int sp = m_SonBlocks.GetFirstKeyPos(nBlock); sp != 0; sp = m_SonBlocks.GetNextKeyPos(sp)) {
        const int sub = m_SonBlocks.GetNextKey(sp);
        for (int rp = m_BlockRows.GetFirstKeyPos(sub); rp != 0; rp = m_BlockRows.GetNextKeyPos(rp)) {
            const tagROWINFO& row = m_RowCollect[m_BlockRows.GetNextKey(rp)];
            if (m_WordInfo.ComparePosition(row.nStartBlock, row.nStartIndex, b1, i1) < 0 ||
                m_WordInfo.ComparePosition(row.nStartBlock, row.nStartIndex, b2, i2) >= 0)
                continue;
            const CDRect rowBox(row.dLeft, row.dTop, row.dRight, row.dBottom);
            if (any)
                box |= rowBox;
            else
                box = rowBox;
            any = true;
        }
    }
    return box;
}

int CTextSet::SpltTextBlockByParagraph(CView*, int nBlock)
{
    if (!IsBlock(nBlock) || (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE))
        return 0;
    const tagTEXTBLOCK source = m_BlockCollect[nBlock];
    int b1 = m_WordInfo.GetFirstBlock(source.nStartBlock), i1 = 1;
    for (bool more = true; more;) {
        // The paragraph runs through its end record, or through the last character.
        int b2 = b1, i2 = i1;
        more = m_WordInfo.GetParaFinishPos(b2, i2) != 0;
        int last = b2, lastIndex = i2;
        if (more)
            m_WordInfo.MovePrev(last, lastIndex);
        else
            m_WordInfo.MoveNext(b2, i2);
        if (m_WordInfo.ComparePosition(b1, i1, b2, i2) >= 0)
            break;
        AddSplitPiece(source, RowBoxesBetween(nBlock, b1, i1, b2, i2), source.nColumns, b1, i1, last, lastIndex);
        b1 = b2;
        i1 = i2;
    }
    m_bSelected = 0;
    return 1;
}

int CTextSet::SpltTextBlockByRow(CView*, int nBlock)
{
    if (!IsBlock(nBlock) || (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE))
        return 0;
    CDWordArray subs;
    m_SonBlocks.GetRelativeKeys(nBlock, subs);
    for (INT_PTR s = 0; s < subs.GetSize(); ++s) {
        const tagTEXTBLOCK source = m_BlockCollect[static_cast<int>(subs[s])];
        CDWordArray rows;
        m_BlockRows.GetRelativeKeys(source.nID, rows);
        for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
            const tagROWINFO row = m_RowCollect[static_cast<int>(rows[r])];
            AddSplitPiece(source, CDRect(row.dLeft, row.dTop, row.dRight, row.dBottom), 1, row.nStartBlock,
                          row.nStartIndex, row.nEndBlock, row.nEndIndex);
        }
    }
    return 1;
}

int CTextSet::SpltTextBlockByWord(CView*, int nBlock)
{
    if (!IsBlock(nBlock))
        return 0;
    tagTEXTBLOCK source = m_BlockCollect[nBlock];
    if (source.nFlags & TEXTBLOCK_CURVE)
        source.nFlags = 0;
    int b = m_WordInfo.GetFirstBlock(source.nStartBlock), i = 1;
    EDITINFO e;
    m_WordInfo.GetCurrentEditInfo(&e, b, i);
    std::vector<EDITINFO> characters;
    for (int more = m_WordInfo.GetNextRealWord(b, i, &e, 0); more; more = m_WordInfo.GetNextRealWord(b, i, &e, 1)) {
        e.nStoreBlock = b;
        e.nStoreIndex = i;
        characters.push_back(e);
    }
    // The pieces are made after the walk: each adds a chain to the store.
    for (const EDITINFO& c : characters) {
        const tagWORDINFO& record = m_WordInfo.GetTextBlockInfo(c.nStoreBlock)[c.nStoreIndex];
        const CDRect box(record.Pos.x, record.Pos.y, record.Pos.x + c.dWidth, record.Pos.y + c.dHeight);
        AddSplitPiece(source, box, 1, c.nStoreBlock, c.nStoreIndex, c.nStoreBlock, c.nStoreIndex);
    }
    return 1;
}
