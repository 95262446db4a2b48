// Attribute changes over the selection or over whole blocks. Every change is
// a run of format records replaced in the character store, recorded in the
// open undo step as a removal before and an insertion after.
#include <itempool/TextSet.h>

#include <itempool/ItemPool.h>

void CTextSet::RefreshSelEnds()
{
    m_WordInfo.GetNextRealWord(m_SelStart.nStoreBlock, m_SelStart.nStoreIndex, &m_SelStart, 0);
    m_WordInfo.GetNextRealWord(m_SelEnd.nStoreBlock, m_SelEnd.nStoreIndex, &m_SelEnd, 0);
}

void CTextSet::ApplyToSelection(tagWORDINFO& record)
{
    const int first = m_WordInfo.GetFirstBlock(m_SelStart.nStoreBlock);
    int b1 = m_SelStart.nStoreBlock, i1 = m_SelStart.nStoreIndex;
    int b2 = m_SelEnd.nStoreBlock, i2 = m_SelEnd.nStoreIndex;
    m_WordInfo.ReplaceWordAttriute(b1, i1, b2, i2, static_cast<unsigned char>(record.nCode), record,
                                   m_pItemPool->GetUndoRedo(), GetChainHead(m_SelStart.nTextBlock), first);
}

int CTextSet::ChangeFontInfo(CView* pView, tagWORDINFO* pRecords, int nCount)
{
    if (!m_bSelected)
        return 0;
    for (int k = 0; k < nCount; ++k)
        ApplyToSelection(pRecords[k]);
    RefreshSelEnds();
    RecalcSel(pView);
    return 1;
}

int CTextSet::ChangeFontInfo(CView* pView, int nBlock, tagWORDINFO* pRecords, int nCount)
{
    m_bSelected = 1;
    SetBlockAllSelect(nBlock);
    for (int k = 0; k < nCount; ++k)
        ApplyToSelection(pRecords[k]);
    RefreshSelEnds();
    if (pView != nullptr)
        RecalcSel(pView);
    m_bSelected = 0;
    return 1;
}
