// The cut output dialog's pictures: the five toggles, the page with the chosen region, and the
// material turned by a quarter (its length to the right, its width upwards) with the job and
// its copies, which the user drags to another start position.
#include <panelkit/DlgCutOut.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>

#include "GraveOutDrawing.h"
#include "OutputDialogs.h"
#include "PanelkitRes.h"

#include <itempool/CutGraphSet.h>

#include <classlib/MessageBox.h>

#include <algorithm>

namespace cutoutpreview {

// Each picture in the strip is a square of this many pixels, which is why the offsets in
// TOGGLE_IMAGES go up in steps of 16.
const int TOGGLE_IMAGE_SIZE = 16;
const int TOGGLE_LIGHT_WIDTH = 3;
const COLORREF REGION_HATCH_COLOR = RGB(192, 192, 192);
const COLORREF MATERIAL_COLOR = RGB(0, 0, 255);

// The toggle images of the strip bitmap: where the off and the on picture of each lie.
struct tagTOGGLEIMAGE {
    int nID;
    int nOffX;
    int nOnX;
};

const tagTOGGLEIMAGE TOGGLE_IMAGES[] = {{IDC_CUTOUT_MIRROR, 0, 16},
                                        {IDC_CUTOUT_ROTATE, 32, 48},
                                        {IDC_CUTOUT_LETTERFRAME, 64, 80},
                                        {IDC_CUTOUT_BLOCKFRAME, 96, 112},
                                        {IDC_CUTOUT_PAGEFRAME, 128, 144}};

// Looks up the module that holds the bitmap (resource type 2 is a bitmap) and loads it from there.
// The caller owns the handle; it is null when the lookup or the loading fails.
HBITMAP LoadToggleStrip()
{
    HINSTANCE hModule = AfxFindResourceHandle(MAKEINTRESOURCEA(IDB_CUT_TOGGLES), MAKEINTRESOURCEA(2));
    return hModule ? ::LoadBitmapA(hModule, MAKEINTRESOURCEA(IDB_CUT_TOGGLES)) : nullptr;
}

void ReportNoMemoryDC()
{
    AfxMessageBox(IDS_MEMDC_FAILS);
}

} // namespace cutoutpreview

using namespace cutoutpreview;

// Gives the control's place in the dialog's client coordinates, the same ones the mouse handlers
// receive, so points can be tested against it directly.
CRect CDlgCutOut::ControlRect(int nID)
{
    CRect rect;
    if (CWnd* pControl = GetDlgItem(nID)) {
        pControl->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

// The height of the control stands for the material's width, because the material is shown on its
// side. The divisor is held at 1 or more for a width not yet entered. Without a window the result
// is 0, which callers that divide by it must check.
double CDlgCutOut::CutPreviewScale()
{
    if (!m_hWnd)
        return 0.0;
    CRect client;
    GetDlgItem(IDC_CUTOUT_CUTPREVIEW)->GetClientRect(&client);
    return DPtoLP(client.Height()) / std::max(m_nMaterialWidth, 1);
}

int CDlgCutOut::CutPreviewScrollPos()
{
    return m_hWnd ? ::GetScrollPos(::GetDlgItem(m_hWnd, IDC_CUTOUT_SCROLL), SB_CTL) : 0;
}

// Draws one copy of the job into m_CutBitmap, which DrawCutPreview then repeats for each copy, and
// fits the scroll bar to the rows. It needs a prepared cut set and the final rotation in
// m_CutOutPara.
void CDlgCutOut::SetInitOutBmp()
{
    if (!m_hWnd || !m_pCutSet)
        return;
    const double dScale = CutPreviewScale();
    const CDRect real = GetRealOutPageSize();
    // Width and height change places because the material's length runs to the right in the
    // picture. Two pixels are added to each side's length as room for the edges.
    const int nWidth = LPtoDP(real.Height() * dScale) + 2;
    const int nHeight = LPtoDP(real.Width() * dScale) + 2;
    CClientDC screen(this);
    CDC memory;
    m_CutBitmap.DeleteObject();
    // The size is cleared together with the bitmap, so a failed creation leaves no old size behind
    // for the hit test and the drawing.
    m_CutBitmapSize = CSize(0, 0);
    // The bitmap is made to match the screen, not the memory DC: a fresh memory DC holds a
    // monochrome bitmap, and a bitmap made to match it would have no colours.
    if (!memory.CreateCompatibleDC(&screen) || !m_CutBitmap.CreateCompatibleBitmap(&screen, nWidth, nHeight)) {
        ReportNoMemoryDC();
        return;
    }
    m_CutBitmapSize = CSize(nWidth, nHeight);
    const HBITMAP hOld = memory.SelectObject(&m_CutBitmap);
    memory.FillSolidRect(0, 0, nWidth, nHeight, RGB(255, 255, 255));
    CDrawOutput output;
    output.SetDrawStatus(DRAW_SCREEN);
    output.SetShowScale(dScale);
    CDRect scratch;
    m_pCutSet->DrawCut(&memory, &output, scratch, 0, m_nMaterialWidth, m_nMaterialLength, m_CutOutPara);
    // The bitmap has to leave this DC before it can be selected into another one for painting or
    // be deleted.
    memory.SelectObject(hOld);

    // The bar scrolls over every row of copies that the control cannot show at once.
    CRect client;
    GetDlgItem(IDC_CUTOUT_CUTPREVIEW)->GetClientRect(&client);
    // Rounds up to whole rows: 7 copies with 3 across give (7 + 3 - 1) / 3 = 3 rows. Each row
    // takes one picture width to the right.
    const int nRows = (m_nCopies + std::max(m_nCopiesAcross, 1) - 1) / std::max(m_nCopiesAcross, 1);
    const int nLength = nRows * nWidth + 1;
    HWND hBar = ::GetDlgItem(m_hWnd, IDC_CUTOUT_SCROLL);
    ::SetScrollRange(hBar, SB_CTL, 0, client.Width() >= nLength ? 0 : nLength, TRUE);
    ::SetScrollPos(hBar, SB_CTL, std::min(CutPreviewScrollPos(), nLength), TRUE);
}

// Draws the page into m_PageBitmap and sets the scale and origin that PagePreviewPoint and
// DrawPagePreview use to convert between page and pixels.
void CDlgCutOut::MakePagePreview()
{
    if (!m_pDoc)
        return;
    CRect client;
    GetDlgItem(IDC_CUTOUT_PAGEPREVIEW)->GetClientRect(&client);
    CClientDC screen(this);
    CDC memory;
    // The bitmap is replaced when the control has outgrown it; otherwise the old one is used again
    // and wiped white below.
    if (client.Width() > m_PageBitmapSize.cx || client.Height() > m_PageBitmapSize.cy) {
        m_PageBitmap.DeleteObject();
        m_PageBitmapSize = CSize(0, 0);
        if (!m_PageBitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height())) {
            ReportNoMemoryDC();
            return;
        }
        m_PageBitmapSize = CSize(client.Width(), client.Height());
    }
    if (!memory.CreateCompatibleDC(&screen)) {
        ReportNoMemoryDC();
        return;
    }
    CDRect page;
    m_pDoc->GetPageRect(&page);
    page.NormalizeRect();
    const double dFitX = page.Width() > 0 ? client.Width() / page.Width() : 1.0;
    const double dFitY = page.Height() > 0 ? client.Height() / page.Height() : 1.0;
    // The smaller scale makes the whole page fit. A page of 400 by 400 in a control of 200 by 100
    // gives 0.5 and 0.25, so 0.25 is used: the page is 100 pixels wide and starts 50 pixels in.
    m_dPagePreviewScale = std::min(dFitX, dFitY);
    m_PagePreviewOrigin = CPoint(static_cast<int>((client.Width() - page.Width() * m_dPagePreviewScale) / 2),
                                 static_cast<int>((client.Height() - page.Height() * m_dPagePreviewScale) / 2));
    const HBITMAP hOld = memory.SelectObject(&m_PageBitmap);
    memory.FillSolidRect(0, 0, m_PageBitmapSize.cx, m_PageBitmapSize.cy, RGB(255, 255, 255));
    m_PageOutput.SetDrawStatus(DRAW_SCREEN);
    m_PageOutput.SetShowScale(m_dPagePreviewScale * m_PageOutput.DPtoLP(1));
    // Moves the drawing's origin so that the page's corner lands on the preview origin. With the
    // page at 0, an origin of 50 pixels and a scale of 0.25, the left edge of the view is at 0 -
    // 50 / 0.25 = -200.
    m_PageOutput.SetClientOrg(CDPoint(page.left - m_PagePreviewOrigin.x / m_dPagePreviewScale,
                                      page.top - m_PagePreviewOrigin.y / m_dPagePreviewScale));
    if (m_pView)
        m_pView->DrawPage(&memory, &m_PageOutput, page, m_nPageNumber - 1, 0);
    memory.SelectObject(hOld);
}

// Turns a point in dialog coordinates into page coordinates, undoing the control's position, the
// centring and the scale. Until a preview has set a scale above zero, 1.0 stands in to keep the
// division valid.
CDPoint CDlgCutOut::PagePreviewPoint(CPoint point)
{
    const CRect control = ControlRect(IDC_CUTOUT_PAGEPREVIEW);
    CDRect page = m_PageRect;
    page.NormalizeRect();
    const double dScale = m_dPagePreviewScale > 0 ? m_dPagePreviewScale : 1.0;
    return CDPoint(page.left + (point.x - control.left - m_PagePreviewOrigin.x) / dScale,
                   page.top + (point.y - control.top - m_PagePreviewOrigin.y) / dScale);
}

// The number of splits before the point is its column or row: with splits at 100 and 200, a point
// at 150 is in column 1. A click beside the page falls into the nearest outer band.
void CDlgCutOut::ChooseRegionAt(CPoint point)
{
    const CDPoint at = PagePreviewPoint(point);
    int nColumn = 0;
    int nRow = 0;
    for (INT_PTR i = 0; i < m_SplitX.GetSize(); ++i)
        nColumn += m_SplitX[i] < at.x ? 1 : 0;
    for (INT_PTR i = 0; i < m_SplitY.GetSize(); ++i)
        nRow += m_SplitY[i] < at.y ? 1 : 0;
    // Must number the regions as GetRegionInfo does, row by row.
    m_nRegion = nRow * (static_cast<int>(m_SplitX.GetSize()) + 1) + nColumn;
    SendDlgItemMessage(IDC_CUTOUT_REGION, CB_SETCURSEL, static_cast<WPARAM>(m_nRegion));
    // Setting the selection by message sends no change notification to the dialog, so the region
    // and the job are renewed here.
    ResetRegionInfo();
    PrepareAgain();
}

void CDlgCutOut::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_CUTOUT_PAGEPREVIEW)
        DrawPagePreview(lpDrawItemStruct);
    else if (nIDCtl == IDC_CUTOUT_CUTPREVIEW)
        DrawCutPreview(lpDrawItemStruct);
    else if (nIDCtl == IDC_CUTOUT_COLOR)
        m_ColorList.DrawItem(lpDrawItemStruct);
    else
        DrawToggle(lpDrawItemStruct);
}

void CDlgCutOut::DrawToggle(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const tagTOGGLEIMAGE* pImage = nullptr;
    for (const tagTOGGLEIMAGE& image : TOGGLE_IMAGES) {
        if (image.nID == static_cast<int>(lpDrawItemStruct->CtlID))
            pImage = &image;
    }
    // OnDrawItem passes on every control it does not know, so an id without a picture in the table
    // is ignored.
    if (!pImage)
        return;
    // The rotate toggle is lit when m_nRotate is 0, that is, when the job is turned. The last
    // branch takes whatever is left, so a new table entry needs its own branch here.
    const BOOL bOn = pImage->nID == IDC_CUTOUT_MIRROR        ? m_bMirror
                     : pImage->nID == IDC_CUTOUT_ROTATE      ? m_nRotate == 0
                     : pImage->nID == IDC_CUTOUT_LETTERFRAME ? m_bLetterFrame
                     : pImage->nID == IDC_CUTOUT_BLOCKFRAME  ? m_bBlockFrame
                                                             : m_bPageFrame;
    graveoutdrawing::ItemDC dc(lpDrawItemStruct);
    const RECT& rect = lpDrawItemStruct->rcItem;
    dc.FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
    // White along the top and left and black along the bottom and right give the button its raised
    // look.
    dc.FillSolidRect(rect.left, rect.top, rect.right - rect.left, TOGGLE_LIGHT_WIDTH, RGB(255, 255, 255));
    dc.FillSolidRect(rect.left, rect.top, TOGGLE_LIGHT_WIDTH, rect.bottom - rect.top, RGB(255, 255, 255));
    dc.FillSolidRect(rect.left, rect.bottom - 1, rect.right - rect.left, 1, RGB(0, 0, 0));
    dc.FillSolidRect(rect.right - 1, rect.top, 1, rect.bottom - rect.top, RGB(0, 0, 0));
    CDC strip;
    CBitmap images;
    // The CBitmap takes over the loaded handle and deletes it at the end of the method, so it has
    // to be out of the strip DC by then.
    images.Attach(LoadToggleStrip());
    if (images.m_hObject && strip.CreateCompatibleDC(&dc)) {
        const HBITMAP hOld = strip.SelectObject(&images);
        dc.BitBlt((rect.left + rect.right - TOGGLE_IMAGE_SIZE) / 2, (rect.top + rect.bottom - TOGGLE_IMAGE_SIZE) / 2,
                  TOGGLE_IMAGE_SIZE, TOGGLE_IMAGE_SIZE, &strip, bOn ? pImage->nOnX : pImage->nOffX, 0, SRCCOPY);
        strip.SelectObject(hOld);
    }
}

// The region is hatched under the page's elements: the page goes over the hatch once more with
// AND, so that the elements stay visible.
void CDlgCutOut::DrawPagePreview(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    graveoutdrawing::ItemDC dc(lpDrawItemStruct);
    const RECT& rect = lpDrawItemStruct->rcItem;
    dc.FillSolidRect(&rect, RGB(255, 255, 255));
    CDC memory;
    if (m_PageBitmap.m_hObject && memory.CreateCompatibleDC(&dc)) {
        const HBITMAP hOld = memory.SelectObject(&m_PageBitmap);
        dc.BitBlt(0, 0, m_PageBitmapSize.cx, m_PageBitmapSize.cy, &memory, 0, 0, SRCCOPY);
        CDRect page = m_PageRect;
        page.NormalizeRect();
        // Uses the origin and scale with which MakePagePreview drew the page, so the hatch lies
        // exactly over the region, seam included.
        const CRect region(
            m_PagePreviewOrigin.x + static_cast<int>((m_RegionRect.left - page.left) * m_dPagePreviewScale),
            m_PagePreviewOrigin.y + static_cast<int>((m_RegionRect.top - page.top) * m_dPagePreviewScale),
            m_PagePreviewOrigin.x + static_cast<int>((m_RegionRect.right - page.left) * m_dPagePreviewScale),
            m_PagePreviewOrigin.y + static_cast<int>((m_RegionRect.bottom - page.top) * m_dPagePreviewScale));
        CBrush hatch;
        hatch.CreateHatchBrush(HS_DIAGCROSS, REGION_HATCH_COLOR);
        dc.FillRect(&region, &hatch);
        // White pixels of the page are all ones and let the hatch through under AND; black ones
        // stay black.
        dc.BitBlt(0, 0, m_PageBitmapSize.cx, m_PageBitmapSize.cy, &memory, 0, 0, SRCAND);
        memory.SelectObject(hOld);
    }
}

// Where the first copy lies in dialog coordinates, for testing whether a click hits it. The start
// position is measured from the lower left corner, so the offset across is taken from the bottom
// edge.
CRect CDlgCutOut::JobImageRect()
{
    const CRect control = ControlRect(IDC_CUTOUT_CUTPREVIEW);
    const int nLeft = control.left + m_nOffsetAlong - CutPreviewScrollPos();
    const int nTop = control.bottom - m_nOffsetAcross - m_CutBitmapSize.cy;
    return CRect(nLeft, nTop, nLeft + m_CutBitmapSize.cx, nTop + m_CutBitmapSize.cy);
}

// Paints the copies from the stored bitmap and the outlines of the material over them. The job
// itself is not drawn again here, which keeps dragging and scrolling cheap.
void CDlgCutOut::DrawCutPreview(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    graveoutdrawing::ItemDC dc(lpDrawItemStruct);
    const RECT& rect = lpDrawItemStruct->rcItem;
    dc.FillSolidRect(&rect, RGB(255, 255, 255));
    const int nScroll = CutPreviewScrollPos();
    const double dScale = CutPreviewScale();
    CDC memory;
    if (m_CutBitmap.m_hObject && memory.CreateCompatibleDC(&dc)) {
        const HBITMAP hOld = memory.SelectObject(&m_CutBitmap);
        const int x = rect.left + m_nOffsetAlong + m_DragDelta.x - nScroll;
        const int y = rect.bottom - m_nOffsetAcross - m_DragDelta.y - m_CutBitmapSize.cy;
        // Rows of copies follow each other along the material, to the right, so the vertical gap
        // goes into this step; the horizontal gap goes into the upward one.
        const int nStepRight = LPtoDP(m_nVertGap * dScale) + m_CutBitmapSize.cx;
        const int nStepUp = LPtoDP(m_nHorzGap * dScale) + m_CutBitmapSize.cy;
        const int nAcross = std::max(m_nCopiesAcross, 1);
        const int nDown = std::max(m_nCopiesDown, 1);
        // While the job is dragged, just the first copy is shown at the moving position.
        const int nCopies = m_bDragging ? 1 : m_nCopies;
        int nDrawn = 0;
        // Fills each row upwards before moving right, and stops at the number of copies: 5 copies
        // with 3 across and 2 down give a row of 3 and a row of 2.
        for (int nRow = 0; nRow < nDown && nDrawn < nCopies; ++nRow) {
            for (int nPlace = 0; nPlace < nAcross && nDrawn < nCopies; ++nPlace, ++nDrawn)
                dc.BitBlt(x + nRow * nStepRight, y - nPlace * nStepUp, m_CutBitmapSize.cx, m_CutBitmapSize.cy,
                          &memory, 0, 0, SRCCOPY);
        }
        memory.SelectObject(hOld);
    }
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, MATERIAL_COLOR);
    const HPEN hOldPen = dc.SelectObject(&pen);
    // With an empty brush the rectangles are outlines and do not cover the copies.
    const HGDIOBJ hOldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(rect.left + 5, rect.bottom - 15, rect.left + 15, rect.bottom - 5);
    // At least one pixel, since this is the step of the loop below and a step of 0 would never
    // reach the right edge.
    const int nMaterial = std::max(LPtoDP(m_nMaterialLength * dScale), 1);
    // Repeats the outline for each further length of material, starting from the scrolled
    // position, so a job longer than one piece shows where the next begins.
    for (int x = rect.left - nScroll; x < rect.right; x += nMaterial)
        dc.Rectangle(x, rect.top, x + nMaterial, rect.bottom);
    dc.SelectObject(hOldBrush);
    // The pen is destroyed before the DC, so it must no longer be selected when the method ends.
    dc.SelectObject(hOldPen);
}

// Takes out movement in a direction where the job already fills the material. delta.y runs across
// the material and delta.x along it, both growing away from the start corner.
CPoint CDlgCutOut::AllowedDrag(CPoint delta)
{
    const CDRect real = GetRealOutPageSize();
    if (real.Width() >= m_nMaterialWidth)
        delta.y = 0;
    if (real.Height() >= m_nMaterialLength)
        delta.x = 0;
    return delta;
}

// Turns pixel offsets back into a start position, the reverse of what PrepareCutData does, and
// shows it. Fractions are dropped, so 12.7 becomes 12. A scale of 0 cannot be divided by and
// leaves the position as it was.
void CDlgCutOut::ShowStartPosition(int nAlong, int nAcross)
{
    const double dScale = CutPreviewScale();
    if (dScale <= 0)
        return;
    m_dStartY = static_cast<int>(DPtoLP(nAlong) / dScale);
    m_dStartX = static_cast<int>(DPtoLP(nAcross) / dScale);
    ::SetDlgItemInt(m_hWnd, IDC_CUTOUT_STARTX, static_cast<UINT>(static_cast<int>(m_dStartX)), TRUE);
    ::SetDlgItemInt(m_hWnd, IDC_CUTOUT_STARTY, static_cast<UINT>(static_cast<int>(m_dStartY)), TRUE);
}

void CDlgCutOut::OnLButtonDown(UINT, CPoint point)
{
    // Clicks on the page choose a region and never start a drag; a page without splits has nothing
    // to choose.
    if (ControlRect(IDC_CUTOUT_PAGEPREVIEW).PtInRect(point)) {
        if ((m_SplitX.GetSize() + 1) * (m_SplitY.GetSize() + 1) > 1)
            ChooseRegionAt(point);
        return;
    }
    if (!m_CutBitmap.m_hObject || !JobImageRect().PtInRect(point))
        return;
    m_bDragging = TRUE;
    m_DragStart = point;
    m_DragDelta = CPoint(0, 0);
    // Capture keeps the move and release messages coming when the mouse leaves the dialog during
    // the drag.
    SetCapture();
}

void CDlgCutOut::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    // The delta is taken from the point where the drag began, not from the last move, so no
    // rounding adds up. Window coordinates grow downwards, so y is subtracted the other way round
    // to make upwards positive.
    m_DragDelta = AllowedDrag(CPoint(point.x - m_DragStart.x, m_DragStart.y - point.y));
    ShowStartPosition(m_nOffsetAlong + m_DragDelta.x, m_nOffsetAcross + m_DragDelta.y);
    GetDlgItem(IDC_CUTOUT_CUTPREVIEW)->Invalidate(FALSE);
}

// Ends the drag by moving the delta into the offsets. In a direction where the job fills the
// material the offset goes back to 0.
void CDlgCutOut::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    const CPoint delta = AllowedDrag(CPoint(point.x - m_DragStart.x, m_DragStart.y - point.y));
    const CDRect real = GetRealOutPageSize();
    m_nOffsetAlong = real.Height() >= m_nMaterialLength ? 0 : m_nOffsetAlong + delta.x;
    m_nOffsetAcross = real.Width() >= m_nMaterialWidth ? 0 : m_nOffsetAcross + delta.y;
    ShowStartPosition(m_nOffsetAlong, m_nOffsetAcross);
    m_bDragging = FALSE;
    // The drawing adds the delta to the offsets, so it must be cleared once they contain it. With
    // an offset of 20 and a drag of 15 the offset is now 35; a delta left at 15 would show the job
    // at 50.
    m_DragDelta = CPoint(0, 0);
    ReleaseCapture();
    GetDlgItem(IDC_CUTOUT_CUTPREVIEW)->Invalidate(FALSE);
}

void CDlgCutOut::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    HWND hBar = ::GetDlgItem(m_hWnd, IDC_CUTOUT_SCROLL);
    // Messages from another scroll bar, or from the window's own, which come without a control,
    // are left alone.
    if (!pScrollBar || pScrollBar->m_hWnd != hBar)
        return;
    int nMin = 0, nMax = 0;
    ::GetScrollRange(hBar, SB_CTL, &nMin, &nMax);
    const int nRange = nMax - nMin;
    // A range of 500 gives steps of 5 for a line and 50 for a page. The minimum of 1 keeps the
    // arrows working on short ranges.
    const int nLine = std::max(nRange / 100, 1);
    const int nPage = std::max(nRange / 10, 1);
    int nNew = ::GetScrollPos(hBar, SB_CTL);
    switch (nSBCode) {
    case SB_LINELEFT: nNew -= nLine; break;
    case SB_LINERIGHT: nNew += nLine; break;
    case SB_PAGELEFT: nNew -= nPage; break;
    case SB_PAGERIGHT: nNew += nPage; break;
    case SB_LEFT: nNew = nMin; break;
    case SB_RIGHT: nNew = nMax; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: nNew = static_cast<int>(nPos); break;
    // The other codes just move the bar; the preview is repainted once, when the scrolling ends.
    case SB_ENDSCROLL:
        GetDlgItem(IDC_CUTOUT_CUTPREVIEW)->Invalidate(FALSE);
        return;
    default: return;
    }
    ::SetScrollPos(hBar, SB_CTL, std::min(std::max(nNew, nMin), nMax), TRUE);
}
