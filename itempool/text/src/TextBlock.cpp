// Text blocks: making them, cutting their frames into column sub-blocks, their
// rectangles and their direction and column settings.
#include <itempool/TextSet.h>

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/LanguageInfo.h>
#include <itempool/UndoRedo.h>

#include <classlib/String.h>

// Makes text blocks, cuts their frames into columns and tells where they stand. A block record
// holds indexes into shared collections, m_RectCollect for its rectangles and m_MatricCollect for
// its matrix, while m_SonBlocks leads from a block to its sub-blocks and m_BlockRows from a
// sub-block to its rows. SetSonBlock discards the old sub-blocks together with their rows, so
// changes of size or columns call it first and then SetBlockDirty and RecalcBlock to lay the text
// out again.
int CTextSet::ResolveFontIndexes(EDITINFO* pInfo)
{
    int resolved = 0;
    for (int k = 0; k < 4; ++k) {
        const FONTSTRUCT& font = pInfo->FontStruct[k];
        if (font.nFontKind < 0)
            continue;
        tagLANGUAGEINFO lang;
        SetLangInfo(lang, font);
        CString face(font.szFaceName);
        pInfo->nFontIndex[k] = GetFontmetric()->GetFontIndex(face, font.nFontKind, lang);
        ++resolved;
    }
    return resolved;
}

// The block's text starts at the caret's store position, so both callers here open a chain with
// m_WordInfo.AddNewTextBlock first. The caret is then moved to the new block and its first column.
int CTextSet::AddNewBlock(int nPage, CDRect& frame, int nColumns, double dGap, int nFlags)
{
    tagTEXTBLOCK block = {};
    block.nID = m_BlockCollect.GetNewPos();
    block.nPrevBlock = -1;
    block.nNextBlock = -1;
    block.nColumns = nColumns > 0 ? nColumns : 1;
    block.dColumnGap = dGap;
    block.bDirty = 1;
    block.nFlags = nFlags;
    // Both fields name one rectangle, so code that frees them must compare the indexes first, as
    // ReplaceFrame does, or it would free the same one twice.
    block.nFrame = block.nBaseFrame = m_RectCollect.Add(frame);
    block.nStartBlock = m_CaretInfo.nStoreBlock;
    block.nStartIndex = m_CaretInfo.nStoreIndex;
    block.nPage = nPage;
    block.nMatrix = -1;
    m_CaretInfo.nTextBlock = block.nID;
    m_CaretInfo.nRow = 0;
    // The record must be stored before SetSonBlock runs, because that reads it back by its id.
    m_BlockCollect.SetAt(block, block.nID);
    m_PageRelation.AddAnKey(nPage, block.nID);
    SetSonBlock(m_BlockCollect.ElementAt(block.nID));
    const int first = m_SonBlocks.GetFirstKeyPos(block.nID);
    m_CaretInfo.nSonBlock = first != 0 ? m_SonBlocks.GetNextKey(first) : block.nID;
    return block.nID;
}

// The old sub-blocks leave the index with their rows, and their records and
// rectangles are freed: nothing else names them.
void CTextSet::DropSonBlocks(int nBlock)
{
    CDWordArray subs;
    m_SonBlocks.GetRelativeKeys(nBlock, subs);
    for (INT_PTR k = 0; k < subs.GetSize(); ++k) {
        const int sub = static_cast<int>(subs[k]);
        ClearRowInfo(sub);
        // A curve block is listed as its own sub-block: its rows are cleared, but its record must
        // stay.
        if (sub == nBlock)
            continue;
        // SetSonBlock gives a sub-block one rectangle for both frame and base frame, so one
        // removal is enough.
        m_RectCollect.RemoveAt(m_BlockCollect[sub].nFrame);
        m_BlockCollect.RemoveAt(sub);
    }
    m_SonBlocks.RemoveAnKey(nBlock);
}

void CTextSet::SetSonBlock(tagTEXTBLOCK& block)
{
    const int id = block.nID;
    DropSonBlocks(id);
    // A curve block is not cut. Listed under itself, it lets the loops over sub-blocks find its
    // rows in the same way as those of columns.
    if (block.nFlags & TEXTBLOCK_CURVE) {
        m_SonBlocks.AddAnKey(id, id);
        return;
    }
    // From here the record is read by id, so the loop does not lean on the reference while
    // AddNewBlock puts more records into the same collection.
    const CDRect frame = m_RectCollect[m_BlockCollect[id].nBaseFrame];
    const int n = m_BlockCollect[id].nColumns;
    if (n < 1)
        return;
    const double gap = m_BlockCollect[id].dColumnGap;
    const bool vertical = (m_BlockCollect[id].nFlags & TEXTBLOCK_VERTICAL) != 0;
    const double extent = vertical ? frame.Height() : frame.Width();
    // The gaps come off first and the rest is shared equally: a width of 200 with 3 columns and a
    // gap of 10 gives 60 each, starting at 0, 70 and 140 from the left edge. A vertical block is
    // cut along its height instead.
    const double size = (extent - (n - 1) * gap) / n;
    int prev = -1;
    for (int i = 0; i < n; ++i) {
        CDRect rect = frame;
        const double start = (vertical ? frame.top : frame.left) + i * size + i * gap;
        if (vertical) {
            rect.top = start;
            rect.bottom = start + size;
        } else {
            rect.left = start;
            rect.right = start + size;
        }
        tagTEXTBLOCK sub = m_BlockCollect[id];
        // The copy brings the parent's chain links with it. They are replaced so that the links of
        // sub-blocks join only the columns of this block, with -1 at both ends.
        sub.nPrevBlock = prev;
        sub.nNextBlock = -1;
        sub.nFrame = sub.nBaseFrame = m_RectCollect.Add(rect);
        sub.nID = AddNewBlock(sub);
        if (prev >= 0)
            m_BlockCollect.ElementAt(prev).nNextBlock = sub.nID;
        m_SonBlocks.AddAnKey(id, sub.nID);
        prev = sub.nID;
    }
}

int CTextSet::AddNewTextBlock(CDRect& frame)
{
    // The undo steps are cleared before the store is asked for room, so they are gone even when -1
    // is returned.
    if (m_pItemPool->GetUndoRedo() != nullptr)
        m_pItemPool->GetUndoRedo()->ClearUndoInfo();
    m_CaretInfo.nPage = 0;
    m_CaretInfo.CaretPos = CDPoint(frame.left, frame.top);
    if (m_WordInfo.AddNewTextBlock(&m_CaretInfo) < 0)
        return -1;
    m_CaretInfo.dRotate = 0.0;
    const int block = AddNewBlock(0, frame, 1, 0.0, 0);
    tagTEXTBLOCK& record = m_BlockCollect.ElementAt(block);
    record.nStartBlock = m_CaretInfo.nStoreBlock;
    record.nStartIndex = m_CaretInfo.nStoreIndex;
    record.nBreakStyle = 1;
    m_bNewBlockPending = 0;
    return m_pItemPool->AddAnEle(m_pItemPool->GetTextSetIndex(), block, 0);
}

// The attributes become the caret's, their fonts looked up, and a new chain
// starts at the caret; its first store block, -1 when the store is full.
int CTextSet::BeginChainWith(EDITINFO* pAttributes)
{
    // This overwrites the caret even when the store is full; a caller that needs the old one must
    // save it first, as InsertString does.
    m_CaretInfo = *pAttributes;
    ResolveFontIndexes(&m_CaretInfo);
    return m_WordInfo.AddNewTextBlock(&m_CaretInfo);
}

// The caret serves as the working record and is put back on success and on failure. pAttributes
// receives the caret as it stood after the text was laid out. The result is the block's index,
// whereas AddNewTextBlock returns what AddAnEle gives.
int CTextSet::InsertString(CString& text, CDRect& frame, int nPage, EDITINFO* pAttributes, int, int nFlags)
{
    // Asked for before anything is changed, so a refusal needs no clearing up.
    if (!m_pItemPool->ReserveEleIDs(1))
        return -1;
    const EDITINFO saved = m_CaretInfo;
    if (BeginChainWith(pAttributes) < 0) {
        m_CaretInfo = saved;
        return -1;
    }
    const int block = AddNewBlock(nPage, frame, 1, 0.0, nFlags);
    tagTEXTBLOCK& record = m_BlockCollect.ElementAt(block);
    record.nStartBlock = m_CaretInfo.nStoreBlock;
    record.nStartIndex = m_CaretInfo.nStoreIndex;
    m_WordInfo.InsertString(m_CaretInfo.nStoreBlock, m_CaretInfo.nStoreIndex, &m_CaretInfo,
                            static_cast<const char*>(text), 0);
    SetBlockDirty(block);
    // Covers the one id reserved at the top while the block is laid out, and goes back to 0
    // straight after.
    m_nHeldIDs = 1;
    RecalcBlock(block);
    m_nHeldIDs = 0;
    *pAttributes = m_CaretInfo;
    m_CaretInfo = saved;
    return block;
}

// An index that is not a block counts as empty. Otherwise a real word found on either side of the
// start position makes the block non-empty.
int CTextSet::IsNullBlock(int nBlock)
{
    if (m_BlockCollect.GetSizes() == 0 || !IsBlock(nBlock))
        return 1;
    const tagTEXTBLOCK& block = m_BlockCollect[nBlock];
    EDITINFO walk;
    int b = block.nStartBlock, i = block.nStartIndex;
    if (m_WordInfo.GetNextRealWord(b, i, &walk, 0))
        return 0;
    // Set back so that the backward search also begins at the block's start, wherever the first
    // search left these two.
    b = block.nStartBlock;
    i = block.nStartIndex;
    return m_WordInfo.GetPrevRealWord(b, i, &walk, 0) ? 0 : 1;
}

// The union of the boxes of the sub-block's rows, each shrunk on every side.
CDRect CTextSet::RowsBox(int nSubBlock, double dShrink)
{
    CDRect out;
    bool first = true;
    for (int pos = m_BlockRows.GetFirstKeyPos(nSubBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos)) {
        const tagROWINFO& row = m_RowCollect[m_BlockRows.GetNextKey(pos)];
        CDRect box(row.dLeft, row.dTop, row.dRight, row.dBottom);
        box.InflateRect(-dShrink, -dShrink);
        // The first box is assigned, not joined, so the default rectangle adds nothing to the
        // union.
        if (first)
            out = box;
        else
            out |= box;
        first = false;
    }
    return out;
}

CDRect CTextSet::GetEleRectOut(int nBlock)
{
    CDRect out;
    if (!IsBlock(nBlock))
        return out;
    bool first = true;
    for (int pos = m_SonBlocks.GetFirstKeyPos(nBlock); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos)) {
        const int sub = m_SonBlocks.GetNextKey(pos);
        // A column without rows has no box of its own; joining its default rectangle could stretch
        // the result.
        if (m_BlockRows.GetFirstKeyPos(sub) == 0)
            continue;
        const CDRect box = RowsBox(sub, 0.0);
        if (first)
            out = box;
        else
            out |= box;
        first = false;
    }
    const int matrix = m_BlockCollect[nBlock].nMatrix;
    if (matrix >= 0 && !first)
        out *= m_MatricCollect[matrix];
    return out;
}

// The matrix comes from the sub-block's own record. Each row loses 1.0 on every side, so a row
// from 0 to 100 counts as 1 to 99.
CDRect CTextSet::GetSonEleRectOut(int nSubBlock)
{
    if (!IsBlock(nSubBlock))
        return CDRect();
    CDRect out = RowsBox(nSubBlock, 1.0);
    const int matrix = m_BlockCollect[nSubBlock].nMatrix;
    if (matrix >= 0 && m_BlockRows.GetFirstKeyPos(nSubBlock) != 0)
        out *= m_MatricCollect[matrix];
    return out;
}

// Measures the base frame and not the rows, so the result does not depend on how much text the
// block holds.
CDRect CTextSet::GetEleRealRectOut(int nBlock)
{
    if (!IsBlock(nBlock))
        return CDRect();
    const tagTEXTBLOCK& block = m_BlockCollect[nBlock];
    CDRect out = m_RectCollect[block.nBaseFrame];
    if (block.nMatrix >= 0)
        out *= m_MatricCollect[block.nMatrix];
    return out;
}

// When 0 is returned the caller's matrix has not been touched.
int CTextSet::GetTransMatric(CMatric& matrix, int nBlock)
{
    if (!IsBlock(nBlock) || m_BlockCollect[nBlock].nMatrix < 0)
        return 0;
    matrix = m_MatricCollect[m_BlockCollect[nBlock].nMatrix];
    return 1;
}

int CTextSet::GetChainHead(int nBlock)
{
    // RemoveEle hands a curve block's nPrevBlock to the graph set, so it is not followed here as a
    // link between text blocks.
    if (!IsBlock(nBlock) || (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE))
        return nBlock;
    int head = nBlock;
    // Links 7 to 4 to 2 give 2 as the head. The guard allows no more steps than the collection's
    // size, so links that form a ring cannot hold the loop.
    for (int guard = m_BlockCollect.GetSizes(); guard > 0 && IsBlock(m_BlockCollect[head].nPrevBlock); --guard)
        head = m_BlockCollect[head].nPrevBlock;
    return head;
}

int CTextSet::GetBlockWholeAlign(int nBlock)
{
    return IsBlock(nBlock) ? m_BlockCollect[nBlock].nWholeAlign : 0;
}

int CTextSet::GetCurrWholeAlign()
{
    return GetBlockWholeAlign(m_CaretInfo.nTextBlock);
}

// Returns the whole flag word, including the curve bit, so callers must mask out what they need.
int CTextSet::GetBlockAdvDrct(int nBlock)
{
    return IsBlock(nBlock) ? m_BlockCollect[nBlock].nFlags : 0;
}

int CTextSet::GetCurrAdvDrct()
{
    return GetBlockAdvDrct(m_CaretInfo.nTextBlock);
}

int CTextSet::SetBlockAdvDrct(int nElement, int nBlock, int nFlags)
{
    if (!IsBlock(nBlock))
        return 0;
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    // Leaving a curve needs new sub-blocks, because until now the block was its own. The flags
    // must change before SetSonBlock, which would otherwise still see the curve bit.
    if ((block.nFlags & TEXTBLOCK_CURVE) && !(nFlags & TEXTBLOCK_CURVE)) {
        LeaveCurve(nElement, nBlock);
        block.nFlags = nFlags;
        SetSonBlock(block);
    } else if (block.nFlags != nFlags) {
        // The new flags also go to the blocks that follow in the chain and to their sub-blocks,
        // which carry copies. Earlier blocks of the chain keep theirs.
        for (int b = nBlock; IsBlock(b); b = m_BlockCollect[b].nNextBlock) {
            m_BlockCollect.ElementAt(b).nFlags = nFlags;
            for (int pos = m_SonBlocks.GetFirstKeyPos(b); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos))
                m_BlockCollect.ElementAt(m_SonBlocks.GetNextKey(pos)).nFlags = nFlags;
            // A block put on a curve is handled alone, so the rest of the chain keeps its flags.
            if (nFlags & TEXTBLOCK_CURVE)
                break;
        }
    }
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
    m_bSelected = 0;
    return 1;
}

int CTextSet::SetCurrAdvDrct(int nElement, int nFlags)
{
    if (!m_bActive || !IsBlock(m_CaretInfo.nTextBlock))
        return 0;
    return SetBlockAdvDrct(nElement, m_CaretInfo.nTextBlock, nFlags);
}

// A column count below 1 is kept at 1: a block without sub-blocks would show,
// select and cut nothing, and would be saved so.
int CTextSet::SetBlockNewCols(int, int nBlock, int nColumns, double dGap)
{
    if (!IsBlock(nBlock) || (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE))
        return 0;
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    block.nColumns = nColumns > 0 ? nColumns : 1;
    block.dColumnGap = dGap;
    // The rows go with the old columns, so the two calls below must follow to lay the text out in
    // the new ones.
    SetSonBlock(block);
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
    m_bSelected = 0;
    return 1;
}

// The block's frame and base frame both become one new rectangle; the old
// ones are given back. Returns the new rectangle's index.
int CTextSet::ReplaceFrame(tagTEXTBLOCK& block, const CDRect& frame)
{
    // The old rectangles are freed before frame is read, so frame must be a copy and not a
    // reference into m_RectCollect.
    m_RectCollect.RemoveAt(block.nBaseFrame);
    if (block.nFrame != block.nBaseFrame)
        m_RectCollect.RemoveAt(block.nFrame);
    block.nFrame = block.nBaseFrame = m_RectCollect.Add(frame);
    return block.nFrame;
}

// Where a block stands on its page: its own frame and its matrix.
void CTextSet::GetBlockPlace(int nBlock, CDRect& base, CMatric& matrix, int& bMatrix)
{
    // The index is not checked, so the caller must pass a valid block. Without a matrix, bMatrix
    // is 0 and matrix keeps its old value.
    const tagTEXTBLOCK& block = m_BlockCollect[nBlock];
    base = m_RectCollect[block.nBaseFrame];
    bMatrix = block.nMatrix >= 0;
    if (bMatrix)
        matrix = m_MatricCollect[block.nMatrix];
}

// A block the text flows on into, put back where it stood; its chain is
// laid out again from the first block so that the rows follow it.
void CTextSet::PutBlockPlace(int nBlock, const CDRect& base, const CMatric* pMatrix)
{
    // Takes the values GetBlockPlace handed out, a null pMatrix standing for no matrix. The old
    // matrix goes first, then the columns are cut from the plain base frame, and only then is the
    // saved matrix set.
    DropBlockMatrix(nBlock);
    ReplaceFrame(m_BlockCollect.ElementAt(nBlock), base);
    SetSonBlock(m_BlockCollect.ElementAt(nBlock));
    if (pMatrix != nullptr) {
        SetBlockMatrix(nBlock, *pMatrix);
        FrameFromMatrix(nBlock, base);
    }
    const int head = GetChainHead(nBlock);
    SetBlockDirty(head);
    RecalcBlock(head);
}

int CTextSet::SetBlockSize(int nBlock, double dWidth, double dHeight)
{
    if (!IsBlock(nBlock) || (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE))
        return 0;
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    CDRect frame = m_RectCollect[block.nBaseFrame];
    // The top left corner stays put: a frame at 10, 20 set to 100 by 50 ends at 110, 70.
    frame.right = frame.left + dWidth;
    frame.bottom = frame.top + dHeight;
    ReplaceFrame(block, frame);
    SetSonBlock(block);
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
    m_bSelected = 0;
    return 1;
}
