// Text laid along a graph, an arc or the page border.
#include <itempool/TextSet.h>

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

void CTextSet::LeaveCurve(int nElement, int nBlock)
{
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    const tagCURVELAYOUTPARA para = m_CurveLayouts[block.nNextBlock];
    if (para.nStyle == 1) {
        CGraphSet* pGraphs = m_pItemPool->GetGraphSet();
        pGraphs->RemoveAnGraphWordRel(block.nPrevBlock, nBlock);
        pGraphs->RemoveOnlyGraph(block.nPrevBlock);
        m_pItemPool->ChangeAnEle(nElement, m_pItemPool->GetTextSetIndex(), nBlock, block.nPage);
    }
    block.nPrevBlock = -1;
    block.nNextBlock = -1;
    if (block.nColumns < 2)
        block.nColumns = 1;
    tagWORDINFO upright = {};
    upright.nCode = WORD_ROTATE;
    upright.dValue = 0.0;
    ChangeFontInfo(nullptr, nBlock, &upright, 1);
}
