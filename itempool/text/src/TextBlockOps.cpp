// Operations on whole text blocks: a chain's whole alignment and line-break
// style, removing a block with its text, and the accessors other parts reach
// the blocks through.
#include <itempool/TextSet.h>

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

int CTextSet::SetCurrAlignStyle(int nStyle)
{
    if (!m_bActive || !IsBlock(m_CaretInfo.nTextBlock))
        return 0;
    return SetBlockAlignStyle(m_CaretInfo.nTextBlock, nStyle);
}

int CTextSet::SetCurrForbidStyle(int nStyle)
{
    if (!m_bActive || !IsBlock(m_CaretInfo.nTextBlock))
        return 0;
    return SetBlockForbidStyle(m_CaretInfo.nTextBlock, nStyle);
}

int CTextSet::SetCurrSize(double dWidth, double dHeight)
{
    if (!m_bActive || !IsBlock(m_CaretInfo.nTextBlock))
        return 0;
    return SetBlockSize(m_CaretInfo.nTextBlock, dWidth, dHeight);
}

// The block and every block after it in its chain, with their sub-blocks.
template <class CHANGE>
void CTextSet::ForChainFrom(int nBlock, CHANGE change)
{
    for (int b = nBlock, guard = m_BlockCollect.GetSizes(); IsBlock(b) && guard > 0;
         b = m_BlockCollect[b].nNextBlock, --guard) {
        change(m_BlockCollect.ElementAt(b), false);
        for (int pos = m_SonBlocks.GetFirstKeyPos(b); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos)) {
            const int sub = m_SonBlocks.GetNextKey(pos);
            if (sub != b)
                change(m_BlockCollect.ElementAt(sub), true);
        }
    }
}

int CTextSet::SetBlockAlignStyle(int nBlock, int nStyle)
{
    if (!IsBlock(nBlock) || (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE) ||
        m_BlockCollect[nBlock].nWholeAlign == nStyle)
        return 0;
    ForChainFrom(nBlock, [nStyle](tagTEXTBLOCK& block, bool) { block.nWholeAlign = nStyle; });
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
    m_bSelected = 0;
    return 1;
}

// The layout reads the style of the chain's blocks; the copy each sub-block
// carries is switched rather than set.
int CTextSet::SetBlockForbidStyle(int nBlock, int nStyle)
{
    if (!IsBlock(nBlock) || (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE) ||
        m_BlockCollect[nBlock].nBreakStyle == nStyle)
        return 0;
    ForChainFrom(nBlock, [nStyle](tagTEXTBLOCK& block, bool bSub) {
        if (bSub)
            block.nBreakStyle = block.nBreakStyle == 0 ? 1 : 0;
        else
            block.nBreakStyle = nStyle;
    });
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
    m_bSelected = 0;
    return 1;
}

int CTextSet::RemoveEle(int nBlock)
{
    if (!IsBlock(nBlock) || m_BlockCollect[nBlock].nID != nBlock)
        return nBlock;
    const tagTEXTBLOCK block = m_BlockCollect[nBlock];
    RemoveOnlyText(nBlock);
    if ((block.nFlags & TEXTBLOCK_CURVE) && block.nPrevBlock >= 0)
        m_pItemPool->GetGraphSet()->RemoveAnGraphWordRel(block.nPrevBlock, nBlock);
    return nBlock;
}

// One block of a removed text: its record, rectangles, sub-blocks and index
// entries. Every block of a chain is an element of its own page: the
// elements of the chain's other blocks go too (the caller has taken out the
// one it removes), or they would name freed blocks.
void CTextSet::ForgetBlock(int nBlock)
{
    const tagTEXTBLOCK block = m_BlockCollect[nBlock];
    if (!(block.nFlags & TEXTBLOCK_CURVE)) {
        const int element = m_pItemPool->GetEleIDbyTypeID(m_pItemPool->GetTextSetIndex(), nBlock);
        if (element >= 0)
            m_pItemPool->RemoveOnlyEle(element);
    }
    DropSonBlocks(nBlock);
    m_RectCollect.RemoveAt(block.nFrame);
    if (block.nBaseFrame != block.nFrame)
        m_RectCollect.RemoveAt(block.nBaseFrame);
    m_PageRelation.RemoveAnKey(block.nPage, nBlock);
    // A freed record keeps its bytes until reused: marked, it is not removed twice.
    m_BlockCollect.ElementAt(nBlock).nID = -1;
    m_BlockCollect.RemoveAt(nBlock);
}

int CTextSet::RemoveOnlyText(int nBlock)
{
    if (!IsBlock(nBlock) || m_BlockCollect[nBlock].nID != nBlock)
        return -1;
    const bool curve = (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE) != 0;
    const int first = GetChainHead(nBlock);
    m_WordInfo.RemoveTextBlock(m_WordInfo.GetFirstBlock(m_BlockCollect[first].nStartBlock));
    ClearAllRowInfo(first);
    if (m_SelStart.nTextBlock == first || m_SelEnd.nTextBlock == first)
        m_bSelected = 0;
    if (curve) {
        ForgetBlock(nBlock);
        return nBlock;
    }
    for (int b = first; IsBlock(b) && m_BlockCollect[b].nID == b;) {
        const int next = m_BlockCollect[b].nNextBlock;
        ForgetBlock(b);
        b = next;
    }
    return -1;
}

int CTextSet::GetWordStartIndex(int nBlock)
{
    return IsBlock(nBlock) ? m_BlockCollect[nBlock].nStartBlock : -1;
}

void CTextSet::CloseFontFile()
{
    GetFontmetric()->CloseFontFile();
}

int CTextSet::AddNewRect(CDRect& rect)
{
    return m_RectCollect.Add(rect);
}

int CTextSet::AddNewBlock(tagTEXTBLOCK block)
{
    block.nID = m_BlockCollect.GetNewPos();
    m_BlockCollect.SetAt(block, block.nID);
    return block.nID;
}

// A selection being edited takes the colour; otherwise the whole block does.
void CTextSet::ChangeSelColorIndex(int nBlock, int nColorIndex)
{
    if (m_bSelected) {
        m_CaretInfo.nColorIndex = nColorIndex;
        ChangeSelColor(nullptr, &m_CaretInfo);
        return;
    }
    if (IsBlock(nBlock))
        ChangeColor(nullptr, nBlock, nColorIndex, 0xFFFFFF);
}
