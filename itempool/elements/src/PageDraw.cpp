/*
 * Draws the elements of a page, with or without selection frames, and writes their outlines as
 * EPS, PLT or DXF. All drawing of elements ends in DrawSingleEle, which passes the work to the set
 * that owns the element and then adds its grave data. Graphs may be batched on the device context
 * while a page is drawn, so anything drawn outside the graph set first flushes the batch to keep
 * the stacking order. DrawSlctPage and DrawUnSlctPage split a page between them, and the three
 * writers share WritePageRings.
 */
#include <itempool/ItemPool.h>

#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/File.h>
#include <classlib/Gdi.h>

#include <algorithm>
#include <vector>

namespace pagedraw {

const COLORREF kFrameColour = RGB(255, 0, 0);
const COLORREF kWholeTextColour = RGB(0, 0, 255);
// The ring writer numbers the entities of a page's DXF from here.
const int kFirstDxfHandle = 63;

// The selection, looked up without walking it for every element of the page.
class SelectedSet {
public:
    // Works on a sorted copy, since the selection itself keeps its own order and binary search
    // needs ascending ids.
    explicit SelectedSet(const CWordArray& ids) : m_ids(ids.GetData(), ids.GetData() + ids.GetSize())
    {
        std::sort(m_ids.begin(), m_ids.end());
    }
    bool Holds(int nID) const
    {
        return !m_ids.empty() && std::binary_search(m_ids.begin(), m_ids.end(), static_cast<WORD>(nID));
    }

private:
    std::vector<WORD> m_ids;
};

// The page's graphs batched on the device context for the scope's life.
class GraphBatch {
public:
    // The destructor ends the batch, so it is closed on every way out of the scope. Copying is
    // forbidden because a second object would end the same batch twice.
    GraphBatch(CGraphSet* pGraphs, CDC* pDC, CDrawOutput* pOutput) : m_pGraphs(pGraphs)
    {
        m_pGraphs->BeginBatch(pDC, pOutput);
    }
    ~GraphBatch() { m_pGraphs->EndBatch(); }
    GraphBatch(const GraphBatch&) = delete;
    GraphBatch& operator=(const GraphBatch&) = delete;

private:
    CGraphSet* m_pGraphs;
};

} // namespace pagedraw

void CItemPool::DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, int nWithSelection)
{
    CWordArray ids;
    GetAllEleID(ids, nPage);
    {
        // The inner scope ends the batch before the selection is drawn, so that the frames come
        // out on top of the graphs.
        pagedraw::GraphBatch batch(GetGraphSet(), pDC, pOutput);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            DrawSingleEle(pDC, pOutput, clip, ids[i]);
    }
    if (nWithSelection)
        DrawSlct(pDC, pOutput, clip, nPage);
}

void CItemPool::DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nID)
{
    const tagCombineEle& record = m_EleCollect[nID];
    CGraphSet* pGraphs = GetGraphSet();
    // Another set draws at once; graphs still waiting in the batch lie below this element and have
    // to come out before it.
    if (record.nSetIndex != GetGraphSetIndex())
        pGraphs->FlushBatch();
    GetBaseSet(record.nSetIndex)->DrawSingleEle(pDC, pOutput, clip, record.nIndexInSet);
    if (m_GraveManager.m_EleRecords.GetFirstKeyPos(nID) == 0)
        return;
    // Grave data goes over its own element, which may itself still be waiting in the batch.
    pGraphs->FlushBatch();
    m_GraveManager.DrawSingleEle(pDC, pOutput, clip, nID, nullptr);
}

void CItemPool::DrawSlct(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, int nID)
{
    if (m_EleCollect[nID].nPage == nPage)
        pOutput->DrawSlctRect(pDC, clip, GetEleRectOut(nID), 1);
}

void CItemPool::DrawSlct(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, CWordArray& ids)
{
    CPen red(PS_DOT, 1, pagedraw::kFrameColour);
    const HPEN hOldPen = pDC->SelectObject(&red);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        // The ids may come from several pages, so each is checked; the last argument singles out
        // the first id of the list.
        if (m_EleCollect[ids[i]].nPage == nPage)
            pOutput->DrawSlctRect(pDC, clip, GetEleRectOut(ids[i]), i == 0);
    }
    // Puts the old pen back before red goes out of scope and is deleted.
    pDC->SelectObject(hOldPen);
}

void CItemPool::DrawSlct(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage)
{
    CWordArray ids;
    GetRealSelEleArray(ids);
    DrawSlct(pDC, pOutput, clip, nPage, ids);
}

// The selection with its frames, layer by layer; the page-wide text always
// belongs here, framed by the centre rectangle in blue.
void CItemPool::DrawSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage)
{
    CPen red(PS_DOT, 1, pagedraw::kFrameColour);
    CPen blue(PS_DOT, 1, pagedraw::kWholeTextColour);
    const HPEN hOldPen = pDC->SelectObject(&red);
    CWordArray ids;
    GetRealSelEleArray(ids);
    const int wholeText = GetCurrPageWholeTextID(nPage);
    if (wholeText >= 0)
        ids.Add(static_cast<WORD>(wholeText));
    // Finds how far the layer loop has to run, counting only elements of this page so that others
    // add no empty rounds.
    int highest = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const tagCombineEle& record = m_EleCollect[ids[i]];
        if (record.nPage == nPage && record.nLayer > highest)
            highest = record.nLayer;
    }
    // One pass for each layer draws lower layers first while keeping the list order within a
    // layer: layers 2, 0, 2 come out as the second element, then the first, then the third.
    for (int layer = 0; layer <= highest; ++layer) {
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const int id = ids[i];
            const tagCombineEle& record = m_EleCollect[id];
            if (record.nPage != nPage || record.nLayer != layer)
                continue;
            if (id == wholeText) {
                pDC->SelectObject(&blue);
                pOutput->DrawRectangle(pDC, clip, m_CenterRect);
                // The frames of the following elements need the red pen again.
                pDC->SelectObject(&red);
            } else {
                pOutput->DrawSlctRect(pDC, clip, GetEleRectOut(id), i == 0);
            }
            DrawSingleEle(pDC, pOutput, clip, id);
        }
    }
    pDC->SelectObject(hOldPen);
}

void CItemPool::DrawUnSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage)
{
    CWordArray ids;
    const int wholeText = PageDrawOrder(nPage, ids);
    // Built once before the loop, so each element costs a binary search instead of a walk through
    // the selection.
    const pagedraw::SelectedSet selected(m_SlctArray);
    pagedraw::GraphBatch batch(GetGraphSet(), pDC, pOutput);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = ids[i];
        const int head = m_EleCollect[id].nGroupHead;
        // A group is selected through its head: with 5 selected, a member whose nGroupHead is 5 is
        // left out too. The page-wide text is left out even when unselected, as DrawSlctPage draws
        // it.
        if (id == wholeText || selected.Holds(id) || (head >= 0 && selected.Holds(head)))
            continue;
        DrawSingleEle(pDC, pOutput, clip, id);
    }
}

// Hands write the rings of one element at a time, in the order PageIDs lists them. The matrix is
// optional; null writes the rings as they are.
template <class WRITE>
void CItemPool::WritePageRings(int nPage, CMatric* pMatrix, WRITE write)
{
    CDWordArray ids;
    PageIDs(nPage, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CRingArray rings;
        GetRealPureGraphRing(rings, static_cast<int>(ids[i]));
        if (pMatrix != nullptr)
            rings.Change2Dimision(pMatrix);
        write(rings);
    }
}

void CItemPool::WriteEps(CFile& file, int nPage, CMatric* pMatrix)
{
    WritePageRings(nPage, pMatrix, [&](CRingArray& rings) { rings.WriteEps(file); });
}

void CItemPool::WritePlt(CFile& file, int nPage, CMatric* pMatrix)
{
    WritePageRings(nPage, pMatrix, [&](CRingArray& rings) { rings.WritePlt(file); });
}

void CItemPool::WriteDXF(CFile& file, int nPage, CMatric* pMatrix)
{
    // Captured by reference and shared by all elements of the page, so numbering can run on from
    // one to the next instead of starting again at 63.
    int handle = pagedraw::kFirstDxfHandle;
    WritePageRings(nPage, pMatrix, [&](CRingArray& rings) { rings.WriteDXF(file, handle); });
}
