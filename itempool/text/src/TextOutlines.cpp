// A text's outlines as graphs: one graph per character, made from the laid-out
// rows, for overlap removal and for the operations that work on outline rings.
#include <itempool/TextSet.h>

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <geomstore/RingArray.h>

// Each character's overlap-free outline becomes a graph element of its own;
// the plain character graphs it was made from are not kept.
void CTextSet::DelTextIntersect(int nBlock)
{
    if (!IsBlock(nBlock))
        return;
    CGraphSet* pGraphs = m_pItemPool->GetGraphSet();
    CWordArray ids;
    ChangeTextToGraph(pGraphs, nBlock, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        pGraphs->DelGraphIntersect(ids[i]);
        pGraphs->RemoveEle(ids[i]);
    }
}

void CTextSet::GetRealPureGraphRing(CRingArray& rings, int nBlock)
{
    if (!IsBlock(nBlock))
        return;
    CGraphSet* pGraphs = m_pItemPool->GetGraphSet();
    CWordArray ids;
    ChangeTextToGraph(pGraphs, nBlock, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        pGraphs->GetRealPureGraphRing(rings, ids[i]);
        pGraphs->RemoveEle(ids[i]);
    }
}
