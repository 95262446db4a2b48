#include <itempool/ItemPool.h>

#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>
#include <itempool/TextSet.h>

#include <geomstore/BorderRing.h>
#include <geomstore/GraphSpace.h>
#include <geomstore/RingArray.h>

// Contour bands, bold outlines and overlap removal: new graphs made from an
// element's outline. An element without any outline gives nothing and stays.

void CItemPool::ChangeGraphBolder(CWnd* pProgress, int nID, double dDistance, int nColorIndex, int nFrame,
                                  int nKeep, int nCount, int nKind)
{
    CRingArray current;
    GetRealPureGraphRing(current, nID);
    if (current.GetRingNumbers() == 0)
        return;
    const int page = m_EleCollect[nID].nPage;
    if (!nKeep)
        RecordRemoval(nID);
    for (int n = 0; n < nCount; ++n) {
        if (nFrame) {
            CDRect frame = current.GetOutRect();
            frame.InflateRect(4.0 * dDistance, 4.0 * dDistance);
            current.Add(frame, nullptr);
        }
        CRingArray band;
        GetBorderData(pProgress, band, current, dDistance, nFrame ? 1 : 0, nKind);
        if (band.GetRingNumbers() == 0)
            return;
        AddResultGraph(band, page, nColorIndex);
        current.RemoveAll();
        current.Add(band);
    }
}

// The bold outline is added beside the element, which stays. Texts, and
// elements that carry texts (fitted texts, table cells), are made bold from
// their characters' outlines, and their engraving records no longer match.
void CItemPool::ChangeEleBold(int nID, double dWidth, int nColorIndex, int nKind, int nSpare, int nCornerMode)
{
    const tagCombineEle record = m_EleCollect[nID];
    CWordArray texts;
    if (GetSelTextIDArray(nID, texts) > 0) {
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            ChangeTextBold(texts[i], dWidth, nColorIndex, nKind, nSpare, nCornerMode);
        m_GraveManager.RemoveGraveData(nID);
        return;
    }
    CRingArray rings;
    GetRealPureGraphRing(rings, nID);
    if (rings.GetRingNumbers() == 0)
        return;
    CRingArray bold;
    ChangeGraphBold(bold, rings, dWidth, nKind, nSpare, nCornerMode);
    if (bold.GetRingNumbers() > 0)
        AddResultGraph(bold, record.nPage, nColorIndex);
}

// The block's characters become graphs of their own for the moment; each
// gives its bold outline as a new element, and is then dropped again.
void CItemPool::ChangeTextBold(int nTextIndex, double dWidth, int nColorIndex, int nKind, int nSpare,
                               int nCornerMode)
{
    m_SlctArray.RemoveAll();
    CTextSet* pTexts = GetTextSet();
    if (!pTexts->IsBlock(nTextIndex))
        return;
    CGraphSet* pGraphs = GetGraphSet();
    CWordArray characters;
    pTexts->ChangeTextToGraph(pGraphs, nTextIndex, characters);
    CRingArray outline;
    CRingArray bold;
    for (INT_PTR i = 0; i < characters.GetSize(); ++i) {
        outline.RemoveAll();
        bold.RemoveAll();
        pGraphs->GetPureGraphRing(outline, characters[i]);
        ChangeGraphBold(bold, outline, dWidth, nKind, nSpare, nCornerMode);
        if (bold.GetRingNumbers() > 0)
            pGraphs->ChangeGraph(bold, characters[i], nColorIndex);
        pGraphs->RemoveEle(characters[i]);
    }
}

// Each kind adds the overlap-free outlines of its element as new graphs; the
// element is then replaced by them. A kind that adds nothing for it
// (pictures, tables) keeps the element as it is.
void CItemPool::DelTextIntersect()
{
    CWordArray ids;
    GetRealSelEleArray(ids);
    m_SlctArray.RemoveAll();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const tagCombineEle record = m_EleCollect[ids[i]];
        const int before = m_PageRelation.GetRelativeKeyNumbers(record.nPage);
        GetBaseSet(record.nSetIndex)->DelTextIntersect(record.nIndexInSet);
        if (m_PageRelation.GetRelativeKeyNumbers(record.nPage) != before)
            RecordRemoval(ids[i]);
    }
}
