// A graph's part of a cut job.
#include <itempool/GraphSet.h>

#include <itempool/CutGraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/TextSet.h>

#include <geomstore/DrawOutput.h>

namespace graphsetcut {

// The graph's rings of colour nColor, each as a pure ring; FALSE when the
// graph has none of that colour.
BOOL GraphRingsOfColor(CGraphSet& set, int nIndex, int nColor, CRingArray& out)
{
    // The colour -1 stands for every colour, so the whole graph is taken without a look at its
    // rings.
    if (nColor == -1) {
        set.GetPureGraphRing(out, nIndex);
        return TRUE;
    }
    const tagGRAPH& graph = set.GetGraph(nIndex);
    if (!graph.pRings)
        return FALSE;
    CWordArray colors;
    // With at most one attribute value among the rings, the graph's own colour decides for all of
    // them. Mixed rings are picked one colour at a time below.
    if (graph.pRings->GetAttrTypeArray(colors) <= 1) {
        if (set.GetEleAttr(nIndex).nColorIndex != nColor)
            return FALSE;
        set.GetPureGraphRing(out, nIndex);
        return TRUE;
    }
    CRingArray ofColor;
    graph.pRings->GetAttrAllRing(ofColor, nColor, set.GetEleAttr(nIndex).nColorIndex, 3);
    CFigureArray figures;
    for (int r = 0; r < ofColor.GetRingNumbers(); ++r) {
        ofColor.GetRing(figures, r);
        out.AddNewPureRing(figures);
    }
    return out.GetRingNumbers() > 0;
}

} // namespace graphsetcut

void CGraphSet::PrepareCutData(CWnd* pProgress, int nIndex, CCutGraphSet* pCutSet, tagCUTOUTPARA& para)
{
    const tagGRAPH& graph = m_GraphCollect[nIndex];
    if (graph.nCompanion >= 0) {
        // A companion is the outline of the stroke, so it is cut in place of the path it belongs
        // to. The path's own fitted texts still follow below.
        PrepareCutData(pProgress, graph.nCompanion, pCutSet, para);
    } else if (graph.nFlags != GRAPHFLAG_GUIDE && graph.nFlags != GRAPHFLAG_CUTLINE) {
        CRingArray rings;
        if (!graphsetcut::GraphRingsOfColor(*this, nIndex, para.nColor, rings))
            return;
        CRingArray clipped;
        // Rings are clipped to the cut rectangle before they are handed on, and a graph with
        // nothing left inside it adds no record to the cut set.
        GetCutRing(clipped, pCutSet->m_CutRect, rings, 1);
        if (clipped.GetRingNumbers() == 0)
            return;
        pCutSet->AddRingArray(pProgress, 0, clipped, para, GRAPHFLAG_PLAIN);
    }
    CDWordArray texts;
    if (FittedTexts(nIndex, texts) == 0)
        return;
    CTextSet* pTexts = TextSetOfOwner();
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        pTexts->PrepareCutData(pProgress, static_cast<int>(texts[i]), pCutSet, para);
}
