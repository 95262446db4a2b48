// A text's outlines as graphs: one graph per character, made from the laid-out
// rows, for overlap removal and for the operations that work on outline rings.
#include <itempool/TextSet.h>

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <geomstore/RingArray.h>

namespace textoutlines {

// Hands each character's graph to the visitor, then takes it out again: the
// character graphs are no elements and are not kept.
template <class VISIT>
void ForEachCharacterGraph(CTextSet& texts, CGraphSet* pGraphs, int nBlock, VISIT visit)
{
    CWordArray ids;
    texts.ChangeTextToGraph(pGraphs, nBlock, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        visit(ids[i]);
        pGraphs->RemoveEle(ids[i]);
    }
}

} // namespace textoutlines

// Each character's overlap-free outline becomes a graph element of its own.
void CTextSet::DelTextIntersect(int nBlock)
{
    if (!IsBlock(nBlock))
        return;
    CGraphSet* pGraphs = m_pItemPool->GetGraphSet();
    textoutlines::ForEachCharacterGraph(*this, pGraphs, nBlock,
                                        [pGraphs](int graph) { pGraphs->DelGraphIntersect(graph); });
}

void CTextSet::GetRealPureGraphRing(CRingArray& rings, int nBlock)
{
    if (!IsBlock(nBlock))
        return;
    CGraphSet* pGraphs = m_pItemPool->GetGraphSet();
    textoutlines::ForEachCharacterGraph(*this, pGraphs, nBlock,
                                        [pGraphs, &rings](int graph) { pGraphs->GetRealPureGraphRing(rings, graph); });
}
