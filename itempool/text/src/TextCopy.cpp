// Copying text blocks into another element set.
#include <itempool/TextSet.h>

#include <itempool/ItemPool.h>

// The characters of the block's chain into a new chain of the target set,
// with their font numbers made the target's; the new chain's first block.
int CTextSet::CopyChainTo(CTextSet* pTarget, int nBlock)
{
    CWordInfoCollect* pStore = pTarget->GetWordInfoCollect();
    const int first = pStore->AddNewTextBlock();
    if (first < 0)
        return -1;
    int b = first, i = 1;
    m_WordInfo.CopyTo(pStore, b, i, m_WordInfo.GetFirstBlock(m_BlockCollect[nBlock].nStartBlock), 1, -1, 0);
    pStore->ChangeFontID(first, 1, -1, 0, pTarget->GetFontmetric(), GetFontmetric());
    return first;
}

// Text along a path is copied with its path; that is not done here, so such a
// block gives no copy (-1).
int CTextSet::CopyEleToDest(CItemPool* pDest, int nBlock, int nPage, int nPlace)
{
    if (!IsBlock(nBlock) || (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE))
        return -1;
    CTextSet* pTarget = pDest->GetTextSet();
    tagTEXTBLOCK copy = m_BlockCollect[nBlock];
    copy.nStartBlock = CopyChainTo(pTarget, nBlock);
    if (copy.nStartBlock < 0)
        return -1;
    copy.nStartIndex = 1;
    copy.nPrevBlock = copy.nNextBlock = -1;
    copy.bDirty = 1;
    copy.nPage = nPage;
    CDRect frame = m_RectCollect[copy.nFrame];
    if (copy.nMatrix >= 0) {
        CMatric matrix = m_MatricCollect[copy.nMatrix];
        copy.nMatrix = pTarget->AddNewTransMatric(matrix);
        frame = m_RectCollect[copy.nBaseFrame];
    }
    copy.nFrame = copy.nBaseFrame = pTarget->m_RectCollect.Add(frame);
    copy.nID = pTarget->m_BlockCollect.GetNewPos();
    pTarget->m_BlockCollect.SetAt(copy, copy.nID);
    pTarget->m_PageRelation.AddAnKey(nPage, copy.nID);
    pTarget->SetSonBlock(pTarget->m_BlockCollect.ElementAt(copy.nID));
    pTarget->RecalcBlock(copy.nID);
    const int setIndex = pDest->GetTextSetIndex();
    return nPlace ? pDest->AddAnEle(setIndex, copy.nID, nPage) : pDest->AddAnSingleEle(setIndex, copy.nID);
}
