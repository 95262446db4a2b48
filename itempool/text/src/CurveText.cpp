// Text laid along a graph, an arc or the page border: turning blocks into
// such text, changing their layout settings and leaving it again.
#include <itempool/TextSet.h>

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <algorithm>

void CTextSet::LeaveCurve(int nElement, int nBlock)
{
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    if (IsAlongGraph(nBlock)) {
        DropPathGraph(nBlock);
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

// The block's frame is its own again and no matrix applies to it.
void CTextSet::DropBlockMatrix(int nBlock)
{
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    if (block.nFrame != block.nBaseFrame)
        m_RectCollect.RemoveAt(block.nFrame);
    block.nFrame = block.nBaseFrame;
    block.nMatrix = -1;
    for (int pos = m_SonBlocks.GetFirstKeyPos(nBlock); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos))
        m_BlockCollect.ElementAt(m_SonBlocks.GetNextKey(pos)).nMatrix = -1;
}

// The graph a block ran along goes with its outline companion; the graph's
// element id, -1 when it had none.
int CTextSet::DropPathGraph(int nBlock)
{
    CGraphSet* pGraphs = m_pItemPool->GetGraphSet();
    const int graph = m_BlockCollect[nBlock].nPrevBlock;
    const int element = m_pItemPool->GetEleIDbyTypeID(m_pItemPool->GetGraphSetIndex(), graph);
    pGraphs->RemoveAnGraphWordRel(graph, nBlock);
    pGraphs->RemoveParentGraph(pGraphs->RemoveOnlyGraph(graph));
    return element;
}

// The graph's element goes with the graph.
void CTextSet::DropPathElement(int nBlock)
{
    const int element = DropPathGraph(nBlock);
    if (element >= 0)
        m_pItemPool->RemoveOnlyEle(element);
}

// A chain laid along a path is its first block alone: the blocks that
// continued it on later pages go with their elements.
void CTextSet::DropContinuations(int nBlock)
{
    if (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE)
        return;
    int next = m_BlockCollect[nBlock].nNextBlock;
    m_BlockCollect.ElementAt(nBlock).nNextBlock = -1;
    while (IsBlock(next) && m_BlockCollect[next].nID == next) {
        const int after = m_BlockCollect[next].nNextBlock;
        ForgetBlock(next);
        next = after;
    }
}

// The block runs along the path with a fresh copy of the layout, as its own
// only sub-block, and is laid out.
void CTextSet::TakeCurveLayout(int nBlock, int nGraph, tagCURVELAYOUTPARA& para)
{
    DropContinuations(nBlock);
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    block.nPrevBlock = nGraph;
    block.nFlags = TEXTBLOCK_CURVE;
    block.nNextBlock = AddNewCurveAttr(para);
    block.bDirty = 1;
    if (nGraph >= 0)
        m_pItemPool->GetGraphSet()->AddAnGraphWordRel(nGraph, nBlock);
    SetSonBlock(block);
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
    m_bSelected = 0;
}

// A block already along a graph leaves that graph (the one it ran along, not
// the one it goes to), and then runs in page coordinates; any other block
// gives up its own element, the graph's element standing for both.
int CTextSet::SetBlockAdvToCurve(int nBlock, int nGraph, tagSTRINGINPUT* pInput)
{
    if (!IsBlock(nBlock) || pInput == nullptr || !m_pItemPool->GetGraphSet()->IsGraph(nGraph))
        return 0;
    if (IsAlongGraph(nBlock)) {
        m_pItemPool->GetGraphSet()->RemoveAnGraphWordRel(m_BlockCollect[nBlock].nPrevBlock, nBlock);
        DropBlockMatrix(nBlock);
    } else {
        m_pItemPool->RemoveOnlyEle(m_pItemPool->GetTextSetIndex(), nBlock, m_BlockCollect[nBlock].nPage);
        m_pItemPool->ClearSelElements();
    }
    TakeCurveLayout(nBlock, nGraph, pInput->curvePara);
    return 1;
}

int CTextSet::SetBlockAdvToBorder(int, int nBlock, tagCURVELAYOUTPARA& para)
{
    if (!IsBlock(nBlock))
        return 0;
    const int page = m_BlockCollect[nBlock].nPage;
    if (IsAlongGraph(nBlock))
        DropPathElement(nBlock);
    TakeCurveLayout(nBlock, -1, para);
    m_pItemPool->AddAnEle(m_pItemPool->GetTextSetIndex(), nBlock, page);
    return 1;
}

int CTextSet::SetBlockAdvToArc(int nBlock, tagSTRINGINPUT& input, int& nElement)
{
    if (!IsBlock(nBlock))
        return 0;
    const int page = m_BlockCollect[nBlock].nPage;
    if (IsAlongGraph(nBlock))
        DropPathElement(nBlock);
    else
        m_pItemPool->RemoveOnlyEle(m_pItemPool->GetTextSetIndex(), nBlock, page);
    CDRect rect(input.dLeft, input.dTop, input.dLeft + input.dWidth, input.dTop + input.dHeight);
    CGraphSet* pGraphs = m_pItemPool->GetGraphSet();
    const int arc = pGraphs->AddQuickArc(rect, input.curvePara.nArcKind, page);
    nElement = m_pItemPool->AddAnEle(m_pItemPool->GetGraphSetIndex(), arc, page);
    TakeCurveLayout(nBlock, arc, input.curvePara);
    return 1;
}

int CTextSet::SetCurrAdvToArc(tagSTRINGINPUT& input)
{
    const int block = m_CaretInfo.nTextBlock;
    if (!m_bActive || block < 0 || block >= m_BlockCollect.GetSizes() || m_pItemPool->GetTextRelEleID(block) < 0)
        return 0;
    int element = -1;
    return SetBlockAdvToArc(block, input, element);
}

// Only a block along a path has a layout record to take the new one; another
// block's next-block field links its chain and is left alone (0).
int CTextSet::ResetCurveBlockPara(int nBlock, tagCURVELAYOUTPARA& para)
{
    if (!IsBlock(nBlock) || !(m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE))
        return 0;
    DropBlockMatrix(nBlock);
    if (IsCurveBlock(nBlock))
        m_CurveLayouts.SetAt(para, m_BlockCollect[nBlock].nNextBlock);
    else
        m_BlockCollect.ElementAt(nBlock).nNextBlock = AddNewCurveAttr(para);
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
    m_bSelected = 0;
    return 1;
}

// -1 when the graph is not one of the set's or the store is full.
int CTextSet::InsertCurveString(CString& text, CDRect& rect, int nPage, EDITINFO* pAttributes, int nGraph,
                                tagCURVELAYOUTPARA& para)
{
    if (!m_pItemPool->GetGraphSet()->IsGraph(nGraph))
        return -1;
    const EDITINFO saved = m_CaretInfo;
    if (BeginChainWith(pAttributes) < 0) {
        m_CaretInfo = saved;
        return -1;
    }
    const double margin = std::max(m_CaretInfo.dWidth, m_CaretInfo.dHeight);
    CDRect frame = rect;
    frame.InflateRect(margin, margin);
    const int block = AddNewBlock(nPage, frame, 1, 0.0, TEXTBLOCK_CURVE);
    m_WordInfo.InsertString(m_CaretInfo.nStoreBlock, m_CaretInfo.nStoreIndex, &m_CaretInfo,
                            static_cast<const char*>(text), 0);
    TakeCurveLayout(block, nGraph, para);
    *pAttributes = m_CaretInfo;
    m_CaretInfo = saved;
    return block;
}

// The block stops being an element of its own, and leaves a graph it ran
// along, as when it is laid along a graph by the text commands.
int CTextSet::SetCurveLayout(int nBlock, CDRect& rect, int nGraph, tagCURVELAYOUTPARA& para)
{
    if (!IsBlock(nBlock) || !m_pItemPool->GetGraphSet()->IsGraph(nGraph))
        return 0;
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    if (!(block.nFlags & TEXTBLOCK_CURVE) && (block.nPrevBlock >= 0 || block.nNextBlock >= 0))
        return 0;
    if (IsAlongGraph(nBlock))
        m_pItemPool->GetGraphSet()->RemoveAnGraphWordRel(block.nPrevBlock, nBlock);
    else
        m_pItemPool->RemoveOnlyEle(m_pItemPool->GetTextSetIndex(), nBlock, block.nPage);
    const double widest = m_WordInfo.GetMaxFontWidth(m_WordInfo.GetFirstBlock(block.nStartBlock));
    CDRect frame = rect;
    frame.InflateRect(widest, widest);
    if (block.nFrame != block.nBaseFrame)
        m_RectCollect.RemoveAt(block.nFrame);
    block.nFrame = m_RectCollect.Add(frame);
    TakeCurveLayout(nBlock, nGraph, para);
    return nBlock;
}

int CTextSet::ChangeRelTextGraph(int nBlock, int nGraph)
{
    if (!IsBlock(nBlock))
        return nGraph;
    const CDRect box = GetEleRectOut(nBlock);
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    block.nPrevBlock = nGraph;
    block.nFlags = TEXTBLOCK_CURVE;
    if (block.nFrame != block.nBaseFrame)
        m_RectCollect.RemoveAt(block.nFrame);
    block.nFrame = m_RectCollect.Add(box);
    return nGraph;
}

int CTextSet::GetRelativeGraphID(int nBlock)
{
    return IsAlongGraph(nBlock) ? m_BlockCollect[nBlock].nPrevBlock : -1;
}
