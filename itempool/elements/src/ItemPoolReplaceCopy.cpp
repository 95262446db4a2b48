#include <itempool/ItemPool.h>

#include <itempool/FontMetricCollect.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>

#include <geomstore/RingArray.h>

// Duplicates with new text contents: each copy takes the text given for its
// source's text block, and an engraved source gets its copy engraved afresh
// along the new characters.

namespace itempoolreplacecopy {

// The position of the text index in the caller's lists, -1 when it is not
// there or the lists hold no text for it.
INT_PTR FindNewText(CWordArray& textIndexes, CStringArray& texts, int nTextIndex)
{
    for (INT_PTR i = 0; i < textIndexes.GetSize(); ++i) {
        if (textIndexes[i] == nTextIndex)
            return i < texts.GetSize() ? i : -1;
    }
    return -1;
}

} // namespace itempoolreplacecopy

// The copy's engraving records, copied from the source's, still follow the
// old characters: they are made again from the copy's outline with the style
// of the source's first record and the tools of its first two.
void CItemPool::RebuildCopyEngraving(CWnd* pProgress, int nSource, int nCopy)
{
    CObArray records;
    m_GraveManager.GetGraveData(nSource, records);
    if (records.GetSize() == 0)
        return;
    const tagGRAVEDATA* pFirst = static_cast<tagGRAVEDATA*>(records[0]);
    const tagGRAVEDATA* pSecond = static_cast<tagGRAVEDATA*>(records[records.GetSize() > 1 ? 1 : 0]);
    tagGRAVEKNIFESTYLE style = pFirst->Style;
    tagGRAVEKNIFEPARA firstKnife, secondKnife;
    m_GraveManager.GetKnifePara(firstKnife, pFirst->nKnife);
    m_GraveManager.GetKnifePara(secondKnife, pSecond->nKnife);
    CRingArray rings;
    GetRealPureGraphRing(rings, nCopy);
    m_GraveManager.PrepareGraveData(pProgress, rings, nCopy, style, firstKnife, secondKnife, style.contourDirection,
                                    0.0, 1);
}

void CItemPool::ReplaceCopy(CView* pView, CWnd* pProgress, CWordArray& ids, CWordArray& textIndexes,
                            CStringArray& texts, CWordArray& lengths, double dx, double dy, int nPage)
{
    int needed = 0;
    for (INT_PTR n = 0; n < ids.GetSize(); ++n)
        needed += IDsToCopy(ids[n]);
    if (!ReserveEleIDs(needed))
        return;
    for (INT_PTR n = 0; n < ids.GetSize(); ++n) {
        const int source = ids[n];
        const int copy = CopyEleToDest(this, source, nPage, 1);
        if (copy < 0)
            continue;
        const int sourceText = GetRelTextID(source);
        const INT_PTR i = sourceText >= 0 ? itempoolreplacecopy::FindNewText(textIndexes, texts, sourceText) : -1;
        const int copyText = GetRelTextID(copy);
        if (i >= 0 && copyText >= 0) {
            // Character for character the old formats still fit the new text.
            const int sameLength = i < lengths.GetSize() && GetWordLength(texts[i]) == lengths[i] ? 1 : 0;
            GetTextSet()->ReplaceTextContent(pView, copyText, texts[i], sameLength);
            RebuildCopyEngraving(pProgress, source, copy);
        }
        // Recorded once it holds its new text: redo brings back the copy as
        // the undo store kept it, while the character records of the
        // replacement name the positions of a text that is gone by then.
        if (m_pUndoRedo != nullptr)
            m_pUndoRedo->AddUndo(UNDO_ADDED, 0, copy, nPage);
        MoveEle(copy, CDPoint(dx, dy));
        if (m_pUndoRedo != nullptr)
            m_pUndoRedo->AddMoveUndo(copy, dx, dy);
    }
}
