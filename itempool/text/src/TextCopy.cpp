// Copying text blocks into another element set.
#include <itempool/TextSet.h>

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <geomstore/RingArray.h>

// The characters of the block's chain into a new chain of the target set,
// with their font numbers made the target's; the new chain's first block.
int CTextSet::CopyChainTo(CTextSet* pTarget, int nBlock)
{
    CWordInfoCollect* pStore = pTarget->GetWordInfoCollect();
    const int first = pStore->AddNewTextBlock();
    if (first < 0)
        return -1;
    int b = first, i = 1;
    m_WordInfo.CopyTo(pStore, b, i, m_WordInfo.GetFirstBlock(m_BlockCollect[nBlock].nStartBlock), 1, -1, 0);
    pStore->ChangeFontID(first, 1, -1, 0, pTarget->GetFontmetric(), GetFontmetric());
    return first;
}

// A copy of the block's record whose text starts a new chain of the target;
// false when the target's store is full.
bool CTextSet::CopyBlockAndChain(CTextSet* pTarget, int nBlock, tagTEXTBLOCK& copy)
{
    copy = m_BlockCollect[nBlock];
    copy.nStartBlock = CopyChainTo(pTarget, nBlock);
    copy.nStartIndex = 1;
    return copy.nStartBlock >= 0;
}

// The copy is filed under the page and divided into its sub-blocks; it
// takes the next free index of the target's blocks.
int CTextSet::AddCopiedBlock(CTextSet* pTarget, tagTEXTBLOCK& copy, int nPage)
{
    copy.bDirty = 1;
    copy.nPage = nPage;
    copy.nID = pTarget->AddNewBlock(copy);
    pTarget->m_PageRelation.AddAnKey(nPage, copy.nID);
    pTarget->SetSonBlock(pTarget->m_BlockCollect.ElementAt(copy.nID));
    return copy.nID;
}

int CTextSet::CopyEleToDest(CItemPool* pDest, int nBlock, int nPage, int nPlace)
{
    if (!IsBlock(nBlock))
        return -1;
    if (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE)
        return CopyCurveBlock(pDest, nBlock, nPage);
    CTextSet* pTarget = pDest->GetTextSet();
    tagTEXTBLOCK copy;
    if (!CopyBlockAndChain(pTarget, nBlock, copy))
        return -1;
    copy.nPrevBlock = copy.nNextBlock = -1;
    CDRect frame = m_RectCollect[copy.nFrame];
    if (copy.nMatrix >= 0) {
        CMatric matrix = m_MatricCollect[copy.nMatrix];
        copy.nMatrix = pTarget->AddNewTransMatric(matrix);
        frame = m_RectCollect[copy.nBaseFrame];
    }
    copy.nFrame = copy.nBaseFrame = pTarget->m_RectCollect.Add(frame);
    const int block = AddCopiedBlock(pTarget, copy, nPage);
    pTarget->RecalcBlock(block);
    const int setIndex = pDest->GetTextSetIndex();
    return nPlace ? pDest->AddAnEle(setIndex, block, nPage) : pDest->AddAnSingleEle(setIndex, block);
}

// The copy's frames and matrix: a matrix goes into the target's own
// collection, the base frame with it and the frame as the base frame under
// the matrix. The path, given in page coordinates, is taken into the copy's
// own coordinates.
void CTextSet::CopyCurveFrames(CTextSet* pTarget, tagTEXTBLOCK& copy, CFigureArray& path)
{
    if (copy.nMatrix < 0) {
        copy.nFrame = copy.nBaseFrame = pTarget->m_RectCollect.Add(m_RectCollect[copy.nFrame]);
        return;
    }
    CMatric matrix = m_MatricCollect[copy.nMatrix];
    CDRect frame = m_RectCollect[copy.nBaseFrame];
    copy.nBaseFrame = pTarget->m_RectCollect.Add(frame);
    frame *= matrix;
    frame.NormalizeRect();
    copy.nFrame = pTarget->m_RectCollect.Add(frame);
    copy.nMatrix = pTarget->AddNewTransMatric(matrix);
    if (matrix.Reverse())
        path *= matrix;
}

// The block into the target along a graph there, laid out along the path
// (in page coordinates, run in the way the layout record says unless it is
// already in its running direction); the new block, -1 when the target's
// store is full.
int CTextSet::CopyCurveAlong(CItemPool* pDest, int nBlock, int nPage, int nGraph, CFigureArray& path, int bRunning)
{
    CTextSet* pTarget = pDest->GetTextSet();
    tagTEXTBLOCK copy;
    if (!CopyBlockAndChain(pTarget, nBlock, copy))
        return -1;
    tagCURVELAYOUTPARA copied = m_CurveLayouts[copy.nNextBlock];
    copied.nStyle = 1;
    if (bRunning)
        copied.bReverse = 0;
    CopyCurveFrames(pTarget, copy, path);
    copy.nPrevBlock = nGraph;
    copy.nNextBlock = pTarget->AddNewCurveAttr(copied);
    const int block = AddCopiedBlock(pTarget, copy, nPage);
    pTarget->RecalcCurveBlock(block, path);
    return block;
}

// Text along a path comes into the target as text along a graph made there
// from its path (taken in its running direction); the graph's element id.
int CTextSet::CopyCurveBlock(CItemPool* pDest, int nBlock, int nPage)
{
    CFigureArray path;
    tagCURVELAYOUTPARA para = {};
    CArray<CDPoint, CDPoint> positions;
    CArray<CDPoint, CDPoint> directions;
    GetCurveBlockData(nBlock, path, para, positions, directions);
    if (path.GetSizes() == 0)
        return -1;
    CRingArray ring;
    ring.AddNewRing(path);
    CDRect box = ring.GetOutRect();
    CGraphSet* pGraphs = pDest->GetGraphSet();
    const int graph = pGraphs->AddRingArray(nPage, ring, box, nullptr, GRAPHFLAG_PLAIN);
    const int block = CopyCurveAlong(pDest, nBlock, nPage, graph, path, 1);
    if (block < 0) {
        pGraphs->RemoveEle(graph);
        return -1;
    }
    pGraphs->AddAnGraphWordRel(graph, block);
    return pDest->AddAnEle(pDest->GetGraphSetIndex(), graph, nPage);
}

int CTextSet::CopyEleToDest(CItemPool* pDest, int nBlock, int nPage, int nTargetGraph, int nSourceGraph)
{
    if (!IsCurveBlock(nBlock))
        return nBlock;
    CFigureArray figures;
    GetGraphFigure(figures, nSourceGraph, 0.0, 0);
    return CopyCurveAlong(pDest, nBlock, nPage, nTargetGraph, figures, 0);
}
