// The element set's side of cut jobs and engraving outlines: which elements
// of a page go, and in what order.
#include <itempool/ItemPool.h>

#include <itempool/BaseSet.h>
#include <itempool/CutGraphSet.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <algorithm>

namespace itempoolcut {

// The selected elements of the page in selection order (groups by their
// members), or, with nothing selected, every element of the page in the
// order of the page relation.
void ElementsOfJob(CItemPool& pool, int nPage, CDWordArray& ids)
{
    ids.RemoveAll();
    if (pool.GetSelEleNumbers() == 0) {
        pool.m_PageRelation.GetRelativeKeys(nPage, ids);
        return;
    }
    CWordArray selected;
    pool.GetRealSelEleArray(selected);
    for (INT_PTR i = 0; i < selected.GetSize(); ++i) {
        if (pool.GetEleRecord(selected[i]).nPage == nPage)
            ids.Add(selected[i]);
    }
}

BOOL RectsMeet(const CDRect& a, const CDRect& b)
{
    CDRect both;
    return both.IntersectRect(a, b);
}

} // namespace itempoolcut

void CItemPool::PrepareCutData(CWnd* pProgress, CCutGraphSet* pCutSet, tagCUTOUTPARA& para)
{
    CDWordArray ids;
    itempoolcut::ElementsOfJob(*this, para.nPage, ids);
    const CDRect region = pCutSet->m_CutRect;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int nID = static_cast<int>(ids[i]);
        if (!itempoolcut::RectsMeet(GetEleRectOut(nID), region))
            continue;
        const tagCombineEle record = GetEleRecord(nID);
        CBaseSet* pSet = GetBaseSet(record.nSetIndex);
        if (para.nColor != -1 || para.nHatchFill != 1) {
            pSet->PrepareCutData(pProgress, record.nIndexInSet, pCutSet, para);
            continue;
        }
        // Each colour's parts of the element, each with its colour's hatch
        // style; a colour without a stored style is still cut, unfilled.
        const int nColours = std::max(GetRGBColorNumbers(), static_cast<int>(m_HatchStyles.GetSize()));
        for (int nColor = 0; nColor < nColours; ++nColor) {
            para.nColor = nColor;
            pSet->PrepareCutData(pProgress, record.nIndexInSet, pCutSet, para);
        }
        para.nColor = -1;
    }
}

void CItemPool::PrepareGraveData(CRingArray& closed, CRingArray& open, CDRect& rect, int nPage, CMatric* pMatrix)
{
    CDWordArray ids;
    itempoolcut::ElementsOfJob(*this, nPage, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int nID = static_cast<int>(ids[i]);
        if (!itempoolcut::RectsMeet(GetEleRectOut(nID), rect))
            continue;
        CRingArray rings;
        GetRealPureGraphRing(rings, nID);
        CRingArray clipped;
        GetCutRing(clipped, rect, rings, 1);
        if (pMatrix)
            clipped.Change2Dimision(pMatrix);
        (clipped.IsClose() ? closed : open).Add(clipped);
    }
}
