// The page-wide text of the element set.
#include <itempool/ItemPool.h>

#include <itempool/TextSet.h>

// Each page-wide text is reached through the id that GetCurrPageWholeTextID gives, so an existing
// block is reused and only a missing one is added and marked.
void CItemPool::SetNewWholeText(CDRect& frame)
{
    CTextSet* pTexts = GetTextSet();
    const int existing = GetCurrPageWholeTextID(0);
    if (existing < 0) {
        const int id = pTexts->AddNewTextBlock(frame);
        if (id >= 0)
            AddEleAttr(id, ELEFLAG_WHOLETEXT);
        return;
    }
    const CDRect now = GetEleRectOut(existing);
    // MoveEle takes an offset: from left 10 to a frame at 25 it moves by 15.
    MoveEle(existing, CDPoint(frame.left - now.left, frame.top - now.top));
    pTexts->SetBlockSize(GetRelTextID(existing), frame.Width(), frame.Height());
}

int CItemPool::GetEleWordAt(int nID, const CDPoint& point, CString& word)
{
    if (nID < 0 || GetItemPoolIndex(nID) != GetTextSetIndex())
        return 0;
    return GetTextSet()->GetWordAt(GetEleTypeID(nID), point, word);
}
