// The cut preview of a page, colour by colour: what the cutter will cut of
// each element and what of it stays visible under the elements above.
#include <itempool/ItemPool.h>

#include <itempool/BaseSet.h>
#include <itempool/CutGraphSet.h>

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/Gdi.h>

namespace pagecutpreview {

// Replaces rings by rings minus what covers them.
void Subtract(CRingArray& rings, CRingArray& cover)
{
    // The difference is built in a separate array because rings is an input of the relation and
    // may be emptied only once the result is there.
    CCalcPolyRelation relation;
    relation.SetInitPolygon(rings, cover);
    relation.PrepareData();
    CRingArray rest;
    relation.GetDiffRingAB(rest);
    rings.RemoveAll();
    rings.Add(rest);
}

} // namespace pagecutpreview

void CItemPool::DrawPageSlctColor(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nColorIndex, int nPage, int bBlack)
{
    const COLORREF colour = bBlack ? RGB(0, 0, 0) : GetRGBColor(nColorIndex);
    // A pen of width 0 draws one pixel wide at any scale.
    CPen pen(PS_SOLID, 0, colour);
    CBrush brush(colour);
    const HPEN hOldPen = pDC->SelectObject(&pen);
    const HBRUSH hOldBrush = pDC->SelectObject(&brush);
    CWordArray ids;
    GetAllEleID(ids, nPage);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        DrawSingleEleSlctColor(pDC, pOutput, clip, ids[i], nColorIndex, nPage);
    // The old pen and brush go back in before the local ones are destroyed, as GDI objects must
    // not be deleted while selected.
    pDC->SelectObject(hOldPen);
    pDC->SelectObject(hOldBrush);
}

// Collects the element's cut data in a job of its own, takes the shapes of the elements above away
// from each graph set found there, and draws the rest. Returns the number of sets, including those
// that end up fully covered.
int CItemPool::DrawSingleEleSlctColor(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nID, int nColorIndex, int nPage)
{
    CCutGraphSet job(this);
    job.m_CutRect = clip;
    tagCUTOUTPARA para = {};
    para.rcRegion = clip;
    para.nColor = nColorIndex;
    para.dScale = 1.0;
    if (GetEleRectOut(nID).IsIntersect(clip)) {
        const tagCombineEle& record = m_EleCollect[nID];
        GetBaseSet(record.nSetIndex)->PrepareCutData(nullptr, record.nIndexInSet, &job, para);
    }
    CWordArray ids;
    GetAllEleID(ids, nPage);
    INT_PTR above = 0;
    while (above < ids.GetSize() && ids[above] != nID)
        ++above;
    // Only elements later in the list cover this one: with ids 4, 7, 9 and nID 7, above becomes 2
    // and just 9 is subtracted. An id that is not listed puts above past the end, so nothing is.
    ++above;
    CDWordArray sets;
    job.m_PageRelation.GetRelativeKeys(0, sets);
    for (INT_PTR s = 0; s < sets.GetSize(); ++s) {
        CRingArray rings;
        rings.Add(*job.GetGraph(static_cast<int>(sets[s])).pRings);
        // Taken once, before any subtraction. Rings only shrink afterwards, so the rectangle may
        // grow too large but never misses an element that covers them.
        const CDRect bounds = rings.GetOutRect();
        for (INT_PTR i = above; i < ids.GetSize() && rings.IsClose(); ++i) {
            if (!GetEleRectOut(ids[i]).IsIntersect(bounds))
                continue;
            CRingArray cover;
            GetRealPureGraphRing(cover, ids[i]);
            pagecutpreview::Subtract(rings, cover);
        }
        pOutput->DrawRing(pDC, clip, rings);
        pOutput->DrawOut(pDC);
    }
    return static_cast<int>(sets.GetSize());
}
