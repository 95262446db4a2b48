/*
 * Paints the design view from two off-screen bitmaps, one for the page with its grid and
 * unselected elements and one for the selected elements. The Prepare methods rebuild them and
 * MoveBitmap shifts one and redraws the uncovered strip; Redraw then copies the unselected layer
 * to the screen, combines the selected one with it and draws the overlays on top. Both bitmaps
 * match the screen only for the scale and scroll position in m_DrawOutput at the time they were
 * drawn, so that must be set first. In fill-out mode the bitmaps are bypassed and OnDraw paints
 * straight to the window. The last methods report the selection to the main window.
 */
#include <panelkit/ShowView.h>

#include "PanelkitRes.h"

#include <panelkit/BaseDoc.h>
#include <panelkit/SingleEleDoc.h>
#include <panelkit/ViewMessages.h>

#include <classlib/MessageBox.h>
#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>
#include <itempool/TextBlock.h>
#include <itempool/TextSet.h>

#include <cmath>
#include <utility>

namespace {

const COLORREF SHADOW_COLOR = RGB(192, 192, 192);
const int GRID_MIN_PIXELS = 2;

void ShowMemDCFails()
{
    AfxMessageBox(IDS_MEMDC_FAILS, MB_OK);
}

// Lines of the grid along one axis, from the first multiple of the step at or before
// dFrom to the last at or before dTo.
void DrawGridRun(CDC* pDC, CDrawOutput* pOutput, const CDRect& clip, double dStep, double dOrigin, double dFrom,
                 double dTo, int bRows, const CDRect& page)
{
    // Lines two pixels apart or closer would merge into a solid tone, so the run is left out. Rows
    // and columns are judged separately, and one set can vanish while the other stays.
    if (pOutput->LPtoDP(dStep) <= GRID_MIN_PIXELS)
        return;
    // Counting whole steps from the origin keeps lines in the same places whatever part is
    // redrawn. For 0 to 100 with step 30 and origin 10, k runs from 0 to 3 and gives lines at 10,
    // 40, 70 and 100.
    const long long nFirst = static_cast<long long>(std::trunc((dFrom - dOrigin) / dStep));
    const long long nLast = static_cast<long long>(std::trunc((dTo - dOrigin) / dStep));
    for (long long k = nFirst; k <= nLast; ++k) {
        const double at = k * dStep + dOrigin;
        if (bRows)
            pOutput->DrawLine(pDC, clip, CDPoint(page.left, at), CDPoint(page.right, at));
        else
            pOutput->DrawLine(pDC, clip, CDPoint(at, page.top), CDPoint(at, page.bottom));
    }
}

// The renderer cuts against the view's element rectangle while one part is drawn again.
class GeometryClipScope {
public:
    // The renderer is given the address of this object's own copy of the rectangle, so the object
    // must live until the drawing is done.
    GeometryClipScope(CDrawOutput& output, const CDRect& clip) : m_Output(output), m_Clip(clip)
    {
        m_Output.SetGeometryClip(&m_Clip);
    }
    // The clip is reset to none, not to an earlier one, so these scopes cannot be nested on the
    // same output.
    ~GeometryClipScope() { m_Output.SetGeometryClip(nullptr); }
    // A copy's destructor would switch the clip off while the first object still needs it, so
    // copying is ruled out.
    GeometryClipScope(const GeometryClipScope&) = delete;
    GeometryClipScope& operator=(const GeometryClipScope&) = delete;

private:
    CDrawOutput& m_Output;
    CDRect m_Clip;
};

} // namespace

// Elements are cut and flattened against one page rectangle (the renderer's geometry clip)
// whatever part of a bitmap is rebuilt; the part's own rectangle only decides which
// elements are drawn, and the device context's clip region keeps the drawing to it. A curve
// cut at the edge of a strip would be flattened at other points, a line cut there would start
// on another pixel and a dotted line with another dot, and the strip would not meet the
// pixels around it. The rectangle reaches half a client size beyond the client area on every
// side and stays while the client area lies inside it at the same scale, so that a scroll by
// whole pixels moves every drawn pixel by the same amount.
int CShowView::ElementClipHolds()
{
    // The scales are compared exactly, so any zoom change gives up the rectangle. The tests on the
    // sides assume that page coordinates grow to the right and downwards, as client pixels do.
    CDRect client = GetClientPageRect();
    return m_dElementClipScale == m_DrawOutput.GetShowScale() && m_ElementClip.left <= client.left &&
           m_ElementClip.right >= client.right && m_ElementClip.top <= client.top &&
           m_ElementClip.bottom >= client.bottom;
}

CDRect CShowView::ElementClip()
{
    if (ElementClipHolds())
        return m_ElementClip;
    CRect client;
    GetClientRect(&client);
    // An 800 by 600 client area grows by 401 and 301 pixels a side, to -401..1201 by -301..901.
    // The extra pixel keeps the margin above zero even for a very small window.
    client.InflateRect(client.Width() / 2 + 1, client.Height() / 2 + 1);
    m_ElementClip = m_DrawOutput.CPtoPP(client);
    m_dElementClipScale = m_DrawOutput.GetShowScale();
    return m_ElementClip;
}

// Returns a bitmap at least as large as the client area, or null after telling the user that
// creation failed. The view owns the bitmap through the pointer passed by reference. *pbRebuilt is
// 1 when the bitmap is new and its contents undefined, so the caller must then draw all of it.
CBitmap* CShowView::EnsureBitmap(CBitmap*& pBitmap, int* pbRebuilt)
{
    CRect client;
    GetClientRect(&client);
    *pbRebuilt = 0;
    if (pBitmap != nullptr) {
        const CSize size = pBitmap->GetBitmapDimension();
        // A larger bitmap is kept when the window shrinks. If either side is too short it is
        // replaced at exactly the client size: 800 by 600 with a 700 by 650 client area becomes
        // 700 by 650.
        if (size.cx >= client.Width() && size.cy >= client.Height())
            return pBitmap;
        delete pBitmap;
        pBitmap = nullptr;
    }
    // The window's own device context gives the bitmap the screen's colour format; a new memory
    // context holds a monochrome bitmap and would produce another monochrome one.
    CClientDC dc(this);
    pBitmap = new CBitmap;
    if (!pBitmap->CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        delete pBitmap;
        pBitmap = nullptr;
        ShowMemDCFails();
        return nullptr;
    }
    // GDI does not fill in this dimension itself. Without it GetBitmapDimension would report 0 by
    // 0 and the bitmap would be created afresh at each call.
    pBitmap->SetBitmapDimension(client.Width(), client.Height());
    *pbRebuilt = 1;
    return pBitmap;
}

void CShowView::DrawUnSlctContent(CDC* pDC, CDRect& clip)
{
    CBaseDoc* pDoc = GetDocument();
    // The order sets what covers what: frame first, then grid, then the elements over both.
    DrawFrame(pDC, clip);
    if (pDoc->m_nShowGrid)
        DrawBackGrid(pDC, &m_DrawOutput, clip, pDoc->m_PageRect, pDoc->m_BackGrid);
    DrawUnSlctPage(pDC, &m_DrawOutput, clip, m_nCurrPage);
}

// Redraws the unselected layer inside pRect, given in page coordinates, or over the whole client
// area when pRect is null. A newly created bitmap also gets the whole area, as nothing outside
// pRect would have been drawn yet.
void CShowView::PrepareUnSlctBmp(CDRect* pRect)
{
    if (ClientIsEmpty())
        return;
    int bRebuilt = 0;
    if (EnsureBitmap(m_pUnSlctBmp, &bRebuilt) == nullptr)
        return;
    CDC memDC;
    if (!memDC.CreateCompatibleDC(nullptr)) {
        ShowMemDCFails();
        return;
    }
    HBITMAP hOld = memDC.SelectObject(m_pUnSlctBmp);
    CRect area;
    GetClientRect(&area);
    if (pRect != nullptr && !bRebuilt) {
        area = m_DrawOutput.PPtoCP(*pRect);
        // The conversion to pixels rounds, so the part is put in order and widened by a pixel to
        // take in lines on its edge.
        area.NormalizeRect();
        area.InflateRect(1, 1);
    }
    CRgn region;
    region.CreateRectRgnIndirect(&area);
    // Selecting a region copies it into the context. From here on both the white fill and the
    // drawing stay inside the area, so the pixels around it survive.
    memDC.SelectObject(&region);
    GeometryClipScope cut(m_DrawOutput, ElementClip());
    CRect cull = area;
    // Elements are chosen by a rectangle one pixel larger than the area, so one that only touches
    // its edge is still drawn; the region trims the excess.
    cull.InflateRect(1, 1);
    CDRect clip = m_DrawOutput.CPtoPP(cull);
    memDC.PatBlt(area.left, area.top, area.Width(), area.Height(), WHITENESS);
    DrawUnSlctContent(&memDC, clip);
    SelectClipRgn(memDC, nullptr);
    // A bitmap can be selected into only one device context at a time, so it must be released here
    // before CopyBitmapsTo selects it into another.
    memDC.SelectObject(hOld);
}

// Rebuilds the selected layer over the whole client area each time, so it makes no difference
// whether the bitmap is new. The white background is what lets the unselected layer show through.
void CShowView::PrepareSlctBmp()
{
    if (ClientIsEmpty())
        return;
    int bRebuilt = 0;
    if (EnsureBitmap(m_pSlctBmp, &bRebuilt) == nullptr)
        return;
    CDC memDC;
    if (!memDC.CreateCompatibleDC(nullptr)) {
        ShowMemDCFails();
        return;
    }
    HBITMAP hOld = memDC.SelectObject(m_pSlctBmp);
    CRect client;
    GetClientRect(&client);
    memDC.PatBlt(0, 0, client.Width(), client.Height(), WHITENESS);
    GeometryClipScope cut(m_DrawOutput, ElementClip());
    DrawSlctPage(&memDC, &m_DrawOutput, m_DrawOutput.CPtoPP(client), m_nCurrPage);
    memDC.SelectObject(hOld);
}

// Scrolls a layer by whole pixels along one axis; a nonzero x takes precedence and y is then
// ignored. m_DrawOutput must already hold the new scroll position, because the uncovered strip is
// drawn through it. nWhich 1 means the selected layer, any other value the unselected one.
void CShowView::MoveBitmap(CBitmap* pBitmap, CPoint shift, int nWhich)
{
    if (pBitmap == nullptr)
        return;
    CDC memDC;
    if (!memDC.CreateCompatibleDC(nullptr)) {
        ShowMemDCFails();
        return;
    }
    HBITMAP hOld = memDC.SelectObject(pBitmap);
    CRect client;
    GetClientRect(&client);
    CRect strip = client;
    if (shift.x >= 1 || shift.x <= -1) {
        memDC.BitBlt(shift.x, 0, client.Width(), client.Height(), &memDC, 0, 0, SRCCOPY);
        // With an 800 pixel wide client area, a shift of -30 uncovers 770..800 on the right and a
        // shift of 30 uncovers 0..30 on the left.
        if (shift.x < 0)
            strip.left = client.right + shift.x;
        else
            strip.right = client.left + shift.x;
    } else if (shift.y >= 1 || shift.y <= -1) {
        memDC.BitBlt(0, shift.y, client.Width(), client.Height(), &memDC, 0, 0, SRCCOPY);
        if (shift.y < 0)
            strip.top = client.bottom + shift.y;
        else
            strip.bottom = client.top + shift.y;
    } else {
        memDC.SelectObject(hOld);
        return;
    }
    CRgn region;
    region.CreateRectRgnIndirect(&strip);
    memDC.SelectObject(&region);
    memDC.PatBlt(strip.left, strip.top, strip.Width(), strip.Height(), WHITENESS);
    GeometryClipScope cut(m_DrawOutput, ElementClip());
    CRect grown = strip;
    grown.InflateRect(1, 1);
    CDRect clip = m_DrawOutput.CPtoPP(grown);
    if (nWhich == 1)
        DrawSlctPage(&memDC, &m_DrawOutput, clip, m_nCurrPage);
    else
        DrawUnSlctContent(&memDC, clip);
    SelectClipRgn(memDC, nullptr);
    memDC.SelectObject(hOld);
}

void CShowView::DrawFrame(CDC* pDC, CDRect& clip)
{
    const CDRect& page = GetDocument()->m_PageRect;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN hOldPen = pDC->SelectObject(&black);
    m_DrawOutput.DrawRectangle(pDC, clip, page);
    pDC->SelectObject(hOldPen);

    const CRect p = m_DrawOutput.PPtoCP(page);
    CPen grey(PS_SOLID, 1, SHADOW_COLOR);
    CBrush shadow(SHADOW_COLOR);
    hOldPen = pDC->SelectObject(&grey);
    HBRUSH hOldBrush = pDC->SelectObject(&shadow);
    // The shadow's offsets are in pixels and do not grow with the scale. Rectangle leaves out its
    // right and bottom edges, so for a page ending at x = 400 this bar covers columns 401 to 404.
    pDC->Rectangle(p.right + 1, p.top + 5, p.right + 5, p.bottom + 5);
    pDC->Rectangle(p.left + 5, p.bottom + 2, p.right + 5, p.bottom + 5);
    pDC->SelectObject(hOldBrush);
    pDC->SelectObject(hOldPen);
}

void CShowView::DrawBackGrid(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CDRect& page, tagBACKGRID& grid)
{
    CDRect area;
    if (!area.IntersectRect(page, clip))
        return;
    const COLORREF colour = static_cast<COLORREF>(grid.nColor);
    // In fill-out mode the grid colour serves as a sheet filling the visible part of the page, and
    // no lines are drawn.
    if (pOutput->IsFillOut()) {
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush sheet(colour);
        HPEN hOldPen = pDC->SelectObject(&black);
        HBRUSH hOldBrush = pDC->SelectObject(&sheet);
        pDC->Rectangle(pOutput->PPtoCP(area));
        pDC->SelectObject(hOldBrush);
        pDC->SelectObject(hOldPen);
        return;
    }
    // GDI draws a PS_DOT pen dotted only at a width of 1.
    CPen dotted(PS_DOT, 1, colour);
    HPEN hOldPen = pDC->SelectObject(&dotted);
    DrawGridRun(pDC, pOutput, area, grid.dHorzLineDist, grid.ptOrigin.y, page.top, page.bottom, 1, page);
    DrawGridRun(pDC, pOutput, area, grid.dVertLineDist, grid.ptOrigin.x, page.left, page.right, 0, page);
    pDC->SelectObject(hOldPen);
}

void CShowView::DrawOverlays(CDC* pDC, CDRect& clip)
{
    CBaseDoc* pDoc = GetDocument();
    pDoc->m_HintLineSet.Draw(pDC, &m_DrawOutput, clip);
    if (pDoc->m_nShowCenter)
        pDoc->DrawCenterPoint(pDC, &m_DrawOutput, clip);
}

void CShowView::CopyBitmapsTo(CDC* pDC, const RECT& rect)
{
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC))
        return;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    HBITMAP hOld = memDC.SelectObject(m_pUnSlctBmp);
    pDC->BitBlt(rect.left, rect.top, w, h, &memDC, rect.left, rect.top, SRCCOPY);
    // The selected layer is combined by AND: white (255, 255, 255) leaves the pixel below
    // unchanged and black stays black, but red over blue gives black. Both bitmaps must exist
    // here, which Redraw checks.
    memDC.SelectObject(m_pSlctBmp);
    pDC->BitBlt(rect.left, rect.top, w, h, &memDC, rect.left, rect.top, SRCAND);
    memDC.SelectObject(hOld);
}

void CShowView::Redraw(CDC* pDC)
{
    if (m_DrawOutput.IsFillOut()) {
        Invalidate(TRUE);
        return;
    }
    if (m_pUnSlctBmp == nullptr || m_pSlctBmp == nullptr)
        return;
    // Copying over a visible caret would leave traces when it next blinks. Hide calls add up, so
    // each needs its matching ShowCaret.
    HideCaret();
    CRect client;
    GetClientRect(&client);
    CopyBitmapsTo(pDC, client);
    ShowCaret();
    CDRect clip = m_DrawOutput.CPtoPP(client);
    // Hint lines and the centre point are in neither bitmap, so they have to be drawn again after
    // each copy.
    DrawOverlays(pDC, clip);
}

void CShowView::OnDraw(CDC* pDC)
{
    if (pDC->IsPrinting()) {
        DrawPrintedPage(pDC);
        return;
    }
    CBaseDoc* pDoc = GetDocument();
    CDRect clip = GetClientPageRect();
    // Fill-out mode must paint here and not go through Redraw, which would only invalidate the
    // window again and cause endless repainting.
    if (m_DrawOutput.IsFillOut()) {
        if (pDoc->m_nShowGrid)
            DrawBackGrid(pDC, &m_DrawOutput, clip, pDoc->m_PageRect, pDoc->m_BackGrid);
        DrawPage(pDC, &m_DrawOutput, clip, m_nCurrPage, 1);
        DrawOverlays(pDC, clip);
        return;
    }
    Redraw(pDC);
}

void CShowView::OnInitialUpdate()
{
    // The scale comes first because both bitmaps are drawn with it. If it cannot be set no bitmap
    // is built, and Redraw shows nothing until a later update.
    if (!SetSplcScaleTypePara(SCALE_WHOLEPAGE))
        return;
    ResetRulerBar();
    PrepareUnSlctBmp(nullptr);
    PrepareSlctBmp();
    CClientDC dc(this);
    Redraw(&dc);
}

// pHint is not a real CObject. With HINT_CLIENTRECT it points to a RECT in client pixels, with
// HINT_FITPAGE it is ignored, and with other hints it points to a CDRect in page coordinates. A
// null pointer redraws everything.
void CShowView::OnUpdate(CView*, LPARAM lHint, CObject* pHint)
{
    if (lHint == HINT_FITPAGE)
        SetSplcScaleTypePara(SCALE_WHOLEPAGE);
    ResetRulerBar();
    if (m_DrawOutput.IsFillOut()) {
        Invalidate(TRUE);
        return;
    }
    CDRect rect;
    CDRect* pRect = nullptr;
    if (lHint == HINT_CLIENTRECT && pHint != nullptr) {
        rect = m_DrawOutput.CPtoPP(CRect(*reinterpret_cast<RECT*>(pHint)));
        pRect = &rect;
    } else if (lHint != HINT_FITPAGE && lHint != HINT_CLIENTRECT && pHint != nullptr) {
        rect = *reinterpret_cast<CDRect*>(pHint);
        pRect = &rect;
    }
    // The rectangle limits only the unselected layer; the selected one is rebuilt whole.
    PrepareUnSlctBmp(pRect);
    PrepareSlctBmp();
    CClientDC dc(this);
    Redraw(&dc);
}

void CShowView::ResetParas(CSingleEleDoc* pDoc)
{
    // Focus moves to the view only when parameters of a graph or text were sent, and not if the
    // view has it already.
    if (ShowSelectionParas(pDoc) && GetFocus() != this)
        SetFocus();
}

void CShowView::FollowSelection(CSingleEleDoc* pDoc)
{
    if (!IsSelectionShown(pDoc->m_ItemPool))
        ShowSelectionParas(pDoc);
}

// Compares the selection with the one remembered and then remembers the new one, so a second call
// in a row returns true. IDs are compared in order, and the enclosing rectangle reveals a move or
// resize of the same elements.
int CShowView::IsSelectionShown(CItemPool& pool)
{
    std::vector<int> selection;
    for (int i = 0; i < pool.GetSelEleNumbers(); ++i)
        selection.push_back(pool.GetSelEleID(i));
    const CDRect rect = selection.empty() ? CDRect() : pool.GetAllSlctRectOut();
    const int bShown = selection == m_ShownSelection && rect == m_ShownSelectionRect;
    m_ShownSelection = std::move(selection);
    m_ShownSelectionRect = rect;
    return bShown;
}

int CShowView::ShowSelectionParas(CSingleEleDoc* pDoc)
{
    CItemPool& pool = pDoc->m_ItemPool;
    // Called only to record the selection, so that a following FollowSelection does not send the
    // same parameters again.
    IsSelectionShown(pool);
    const int nSelected = pool.GetSelEleNumbers();
    if (nSelected == 0) {
        // A null parameter pointer tells the main window that nothing is selected.
        SendToMainWindow(MM_GRAPHPARA, 0, 0);
        return 0;
    }
    const int bTold = ShowFirstSelected(pool);
    // The bars show the first element; the size the status bar shows is that of all of them,
    // and that of a picture or a table, which have no parameters to show, all the same.
    if (nSelected > 1 || !bTold) {
        CDRect all = pool.GetAllSlctRectOut();
        SendToMainWindow(MM_HANDLERECT, reinterpret_cast<WPARAM>(&all), 0);
    }
    return bTold;
}

// Hands the first selected element's parameters to the main window: a graph's or a text's; 0 for
// any other kind, which has none to show.
int CShowView::ShowFirstSelected(CItemPool& pool)
{
    const int nID = pool.GetSelEleID(0);
    const int nKind = pool.GetRelBaseSet(nID)->GetSetType();
    if (nKind == SETTYPE_GRAPH) {
        tagGRAPHPARA para = {};
        pool.GetGraphSet()->GetGraphPara(pool.GetEleTypeID(nID), para);
        PPtoUP(para);
        SendToMainWindow(MM_GRAPHPARA, 0, reinterpret_cast<LPARAM>(&para));
        return 1;
    }
    if (nKind == SETTYPE_TEXT) {
        tagSTRINGINPUT input;
        pool.GetTextSet()->GetTextPara(pool.GetRelTextID(nID), input);
        SendToMainWindow(MM_TEXTPARA, 0, reinterpret_cast<LPARAM>(&input));
        return 1;
    }
    return 0;
}
