/*
 * Draws graphs by one of three routes: collected into a batch of one colour, copied from a bitmap
 * cache, or sent out at once with their own pen and brush. DrawSingleEle is the entry; it draws
 * the graph's rings, then its companion, then its fitted texts. The batch and direct drawing share
 * the output's point buffer, so pending rings must be flushed before anything else uses that
 * buffer or paints on the device. Callers bracket batched drawing with BeginBatch and EndBatch.
 */
#include <itempool/GraphSet.h>

#include <itempool/ItemPool.h>
#include <itempool/TextSet.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/Gdi.h>

#include <algorithm>

namespace graphsetdraw {

const int kCacheKey = 1;
const int kCellPixels = 16;
const int kCacheLimit = 128;
// A batch goes to the device before the renderer's buffer must grow for it.
const UINT kBatchPoints = 6000;

// Pen and brush selected for one drawing and put back afterwards.
class SelectedTools {
public:
    SelectedTools(CDC* pDC, int nPenStyle, COLORREF color, bool bFill)
        : m_pDC(pDC), m_pen(nPenStyle, 1, color)
    {
        // The old tools are kept so that the destructor can select them back before the pen and
        // brush members are destroyed; GDI objects should not be deleted while selected into a
        // device context.
        m_hOldPen = pDC->SelectObject(&m_pen);
        if (bFill) {
            m_brush.CreateSolidBrush(color);
            m_hOldBrush = pDC->SelectObject(&m_brush);
        } else {
            m_hOldBrush = static_cast<HBRUSH>(pDC->SelectStockObject(NULL_BRUSH));
        }
    }
    ~SelectedTools()
    {
        m_pDC->SelectObject(m_hOldPen);
        m_pDC->SelectObject(m_hOldBrush);
    }
    // A copy would put the old tools back twice and share the GDI objects, so copying is ruled
    // out.
    SelectedTools(const SelectedTools&) = delete;
    SelectedTools& operator=(const SelectedTools&) = delete;

private:
    CDC* m_pDC;
    CPen m_pen;
    CBrush m_brush;
    HPEN m_hOldPen;
    HBRUSH m_hOldBrush;
};

bool Meets(const CDRect& a, const CDRect& b)
{
    CDRect common;
    return common.IntersectRect(a, b) != 0;
}

} // namespace graphsetdraw

void CGraphSet::BeginBatch(CDC* pDC, CDrawOutput* pOutput)
{
    // Rings still pending belong to the previous device and output, so they go out before the
    // pointers change. Both pointers are borrowed and must stay valid until EndBatch.
    FlushBatch();
    m_pBatchDC = pDC;
    m_pBatchOutput = pOutput;
}

void CGraphSet::FlushBatch()
{
    if (!m_bBatchPending)
        return;
    m_bBatchPending = 0;
    CPen pen(PS_SOLID, 1, m_BatchColour);
    const HPEN hOldPen = m_pBatchDC->SelectObject(&pen);
    m_pBatchOutput->DrawOut(m_pBatchDC);
    m_pBatchDC->SelectObject(hOldPen);
}

void CGraphSet::EndBatch()
{
    FlushBatch();
    m_pBatchDC = nullptr;
    m_pBatchOutput = nullptr;
}

void CGraphSet::ForgetKeptDrawings()
{
    // Swapping with an empty vector also gives the memory back, which clear() would not promise.
    std::vector<CFlatRings>().swap(m_KeptDrawings);
}

CFlatRings& CGraphSet::KeptDrawing(int nIndex)
{
    if (static_cast<size_t>(nIndex) >= m_KeptDrawings.size())
        m_KeptDrawings.resize(static_cast<size_t>(std::max(nIndex + 1, m_GraphCollect.GetSizes())));
    return m_KeptDrawings[static_cast<size_t>(nIndex)];
}

// Outlines in a solid pen of one pixel meet the same pixels whether they are drawn one
// call each or many in one.
bool CGraphSet::Batches(CDC* pDC, CDrawOutput* pOutput) const
{
    return pDC == m_pBatchDC && pOutput == m_pBatchOutput && pOutput->GetDrawStatus() == DRAW_SCREEN &&
           !pOutput->IsFillOut() && !pDC->IsPrinting();
}

void CGraphSet::AddToBatch(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CRingArray& rings, COLORREF colour,
                           CFlatRings& kept)
{
    // The buffer is drawn with a single pen, so a change of colour ends the batch: red, red, blue
    // sends both red graphs together before blue is collected.
    if (m_bBatchPending && (colour != m_BatchColour || pOutput->GetBuffPointCount() > graphsetdraw::kBatchPoints))
        FlushBatch();
    pOutput->DrawRing(pDC, clip, rings, kept);
    m_BatchColour = colour;
    m_bBatchPending = 1;
}

CRect CGraphSet::CachePixels(CDrawOutput* pOutput, const CDRect& rectOut)
{
    CRect pixels = pOutput->PPtoCP(rectOut);
    pixels.NormalizeRect();
    // The margin of 2 pixels on each side leaves room for lines on the edge; a 36 by 16 rectangle
    // becomes 40 by 20.
    pixels.InflateRect(2, 2);
    return pixels;
}

// The picture kept for this size, copied onto the screen; 0 when there is
// none, after its cells were given up.
int CGraphSet::CopyFromCache(CDC* pDC, tagGRAPH& graph, const CRect& pixels)
{
    const CRect cells(graph.nCacheLeft, graph.nCacheTop, graph.nCacheRight, graph.nCacheBottom);
    // Size alone is compared, not position, so scrolling reuses the picture, while a zoom that
    // turns 40 pixels into 41 gives the cells up.
    if (graph.bCached && cells.Width() == pixels.Width() && cells.Height() == pixels.Height()) {
        FlushBatch();
        // SRCAND leaves the screen as it is wherever the cached picture is white, so graphs
        // beneath stay visible around the lines.
        pDC->BitBlt(pixels.left, pixels.top, pixels.Width(), pixels.Height(), m_BitmapBuff.GetBuffDC(), cells.left,
                    cells.top, SRCAND);
        return 1;
    }
    ReleaseCache(graph);
    return 0;
}

// Takes free cells for a small ring graph; 1 when the graph is to be drawn
// into them.
int CGraphSet::StartCaching(CDC* pDC, tagGRAPH& graph, const CRect& pixels)
{
    // A graph is turned away for size only when both sides exceed the limit: 300 by 100 pixels may
    // still be cached, 129 by 129 may not.
    if (graph.nKind != GRAPH_RINGS || (pixels.Width() > graphsetdraw::kCacheLimit &&
                                       pixels.Height() > graphsetdraw::kCacheLimit))
        return 0;
    m_BitmapBuff.CreateBmp(pDC);
    CRect cells;
    if (m_BitmapBuff.GetBuffBmp() == nullptr || !m_BitmapBuff.GetSuitableBmpRect(cells, pixels.Size()))
        return 0;
    // Cells are counted in units of 16 pixels: cell 3, 2 starts at pixel 48, 32, and a picture of
    // 40 by 20 then holds 48, 32 to 88, 52.
    const int left = cells.left * graphsetdraw::kCellPixels;
    const int top = cells.top * graphsetdraw::kCellPixels;
    const CRect held(left, top, left + pixels.Width(), top + pixels.Height());
    m_BitmapBuff.SetSuitableBmp(graphsetdraw::kCacheKey, held);
    graph.bCached = 1;
    graph.nCacheLeft = held.left;
    graph.nCacheTop = held.top;
    graph.nCacheRight = held.right;
    graph.nCacheBottom = held.bottom;
    return 1;
}

void CGraphSet::DrawInColors(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CRingArray& rings, int nColorIndex,
                             CFlatRings& kept)
{
    const bool single = rings.HasOneAttrValue();
    if (single && Batches(pDC, pOutput)) {
        AddToBatch(pDC, pOutput, clip, rings, m_pItemPool->GetRGBColor(nColorIndex), kept);
        return;
    }
    // Pending rings would otherwise leave with the DrawOut calls below, in the wrong pen and
    // brush.
    FlushBatch();
    if (single) {
        graphsetdraw::SelectedTools tools(pDC, PS_SOLID, m_pItemPool->GetRGBColor(nColorIndex), true);
        pOutput->DrawRing(pDC, clip, rings, kept);
        pOutput->DrawOut(pDC);
        return;
    }
    CWordArray values;
    rings.GetAttrTypeArray(values);
    const bool filled = pOutput->IsFillOut() != 0;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        const int value = values[i];
        CRingArray part;
        if (filled) {
            // The first value gets phase 0, the last 2 and those between 1, so four values run 0,
            // 1, 1, 2. A single value gets 0.
            const int phase = i == 0 ? 0 : (i == values.GetSize() - 1 ? 2 : 1);
            rings.GetAttrAllRing(part, value, nColorIndex, phase);
        } else {
            rings.GetAttrSmplRing(part, value);
        }
        const int colour = value == 0 ? nColorIndex : value;
        graphsetdraw::SelectedTools tools(pDC, PS_SOLID, m_pItemPool->GetRGBColor(colour), true);
        // The kept drawing stands for the graph's full ring set, so it is not used for a part
        // holding one colour.
        pOutput->DrawRing(pDC, clip, part);
        pOutput->DrawOut(pDC);
    }
}

// A graph whose path is only a guide (it has a companion or fitted texts, or
// is a cut line) shows it as a dash-dot line on the screen and nowhere else.
void CGraphSet::DrawOwnRings(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagGRAPH& graph, CFlatRings& kept)
{
    CRingArray& rings = *graph.pRings;
    const int colour = m_AttrCollect[graph.nAttribute].nColorIndex;
    if (graph.nFlags != GRAPHFLAG_GUIDE && graph.nFlags != GRAPHFLAG_CUTLINE) {
        DrawInColors(pDC, pOutput, clip, rings, colour, kept);
        return;
    }
    // Guides are left out of every output but the unfilled screen; the stroke itself still appears
    // through the companion.
    if (pOutput->GetDrawStatus() != DRAW_SCREEN || pOutput->IsFillOut())
        return;
    const COLORREF guide = graph.nFlags == GRAPHFLAG_CUTLINE ? RGB(255, 0, 0) : m_pItemPool->GetRGBColor(colour);
    FlushBatch();
    graphsetdraw::SelectedTools tools(pDC, PS_DASHDOT, guide, false);
    pOutput->DrawRing(pDC, clip, rings, kept);
    pOutput->DrawOut(pDC);
}

void CGraphSet::DrawIntoCache(CDC* pDC, CDrawOutput* pOutput, tagGRAPH& graph, const CRect& pixels,
                              CFlatRings& kept)
{
    FlushBatch();
    CDC& cache = *m_BitmapBuff.GetBuffDC();
    // The cells must start out white, because the picture is later combined with the screen by
    // SRCAND.
    cache.PatBlt(graph.nCacheLeft, graph.nCacheTop, pixels.Width(), pixels.Height(), WHITENESS);
    // The shift makes screen coordinates land in the cells: with pixels.left 500 and nCacheLeft 48
    // the origin is -452, so x 500 is drawn at 48.
    cache.SetViewportOrg(graph.nCacheLeft - pixels.left, graph.nCacheTop - pixels.top);
    CDRect cacheClip = pOutput->CPtoPP(pixels);
    cacheClip.NormalizeRect();
    cacheClip.InflateRect(1.0, 1.0);
    // The cache is not the batch device, so Batches fails and the rings are drawn at once, ready
    // for the copy below.
    DrawOwnRings(&cache, pOutput, cacheClip, graph, kept);
    // PatBlt and the copies from the cache use the bitmap's own coordinates, so the shift must not
    // outlast this drawing.
    cache.SetViewportOrg(0, 0);
    pDC->BitBlt(pixels.left, pixels.top, pixels.Width(), pixels.Height(), &cache, graph.nCacheLeft, graph.nCacheTop,
                SRCAND);
}

// On the screen small ring graphs come from the drawing cache while their
// size on screen stays the same; printing and filled output always draw.
void CGraphSet::DrawGraphRings(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nIndex, const CDRect& rectOut)
{
    tagGRAPH& graph = m_GraphCollect[nIndex];
    CFlatRings& kept = KeptDrawing(nIndex);
    if (pOutput->GetDrawStatus() != DRAW_SCREEN || pDC->IsPrinting() || pOutput->IsFillOut()) {
        DrawOwnRings(pDC, pOutput, clip, graph, kept);
        return;
    }
    const CRect pixels = CachePixels(pOutput, rectOut);
    if (CopyFromCache(pDC, graph, pixels))
        return;
    if (StartCaching(pDC, graph, pixels))
        DrawIntoCache(pDC, pOutput, graph, pixels, kept);
    else
        DrawOwnRings(pDC, pOutput, clip, graph, kept);
}

void CGraphSet::DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nIndex)
{
    const CDRect rectOut = GetEleRectOut(nIndex);
    // A graph whose rectangle misses the clip is skipped together with its companion and fitted
    // texts.
    if (!graphsetdraw::Meets(rectOut, clip))
        return;
    const tagGRAPH& graph = m_GraphCollect[nIndex];
    if (graph.pRings != nullptr)
        DrawGraphRings(pDC, pOutput, clip, nIndex, rectOut);
    if (graph.nCompanion >= 0)
        DrawSingleEle(pDC, pOutput, clip, graph.nCompanion);
    CDWordArray texts;
    if (FittedTexts(nIndex, texts) > 0) {
        // The texts are drawn by another set on the same device and output, so collected rings go
        // out first to keep the drawing order.
        FlushBatch();
        CTextSet* pTexts = TextSetOfOwner();
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            pTexts->DrawSingleEle(pDC, pOutput, clip, static_cast<int>(texts[i]));
    }
}
