// A block's text and arrangement read back into the text creation record, as
// the arrangement tool bar and the text dialogs show them.
#include <itempool/TextSet.h>

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

namespace textpararecord {

// The arrangement by the block's direction flags.
int AdvStyleOf(int nFlags)
{
    if (nFlags & TEXTBLOCK_VERTICAL)
        return (nFlags & TEXTBLOCK_REVERSED) ? 3 : 1;
    return nFlags & TEXTBLOCK_REVERSED;
}

} // namespace textpararecord

int CTextSet::GetTextPara(int nBlock, tagSTRINGINPUT& input)
{
    if (!IsBlock(nBlock))
        return -1;
    const tagTEXTBLOCK& block = m_BlockCollect[nBlock];
    const int graph = GetRelativeGraphID(nBlock);
    CGraphSet* pGraphs = m_pItemPool->GetGraphSet();
    const CDRect frame = pGraphs->IsGraph(graph) ? pGraphs->GetEleRectOut(graph) : GetEleRectOut(nBlock);
    input.dLeft = frame.left;
    input.dTop = frame.top;
    input.dWidth = frame.Width();
    input.dHeight = frame.Height();
    input.curvePara = tagCURVELAYOUTPARA();
    if (block.nFlags == TEXTBLOCK_CURVE && IsCurveBlock(nBlock)) {
        input.nAdvStyle = 5;
        input.curvePara = m_CurveLayouts[block.nNextBlock];
    } else {
        input.nAdvStyle = textpararecord::AdvStyleOf(block.nFlags);
    }
    const int aligns[] = {0, 1, 2, -1, 3};
    if (block.nWholeAlign >= 0 && block.nWholeAlign <= 4 && aligns[block.nWholeAlign] >= 0)
        input.nAlign = aligns[block.nWholeAlign];
    input.nReserved = 0;
    GetTextPara(nBlock, input.strText);
    return nBlock;
}

int CTextSet::GetTextPara(tagSTRINGINPUT& input)
{
    if (!m_bActive || !IsBlock(m_CaretInfo.nTextBlock))
        return 0;
    return GetTextPara(m_CaretInfo.nTextBlock, input);
}
