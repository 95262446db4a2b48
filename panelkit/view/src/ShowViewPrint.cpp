/*
 * Prints the current page, spread over several sheets if its scaled size calls for it. Preparation
 * measures the printer, asks the user for scale and colour options and stores them in the view.
 * For each sheet the device context step then works out m_PrintBand, the part of the page that
 * falls on that sheet, and the drawing step renders just that band. The steps depend on that
 * order, and a maximum page of 0 marks a job that was given up.
 */
#include <panelkit/ShowView.h>

#include <panelkit/BaseDoc.h>
#include <panelkit/DlgPrintRatio.h>
#include <panelkit/SingleEleDoc.h>

#include <classlib/MessageBox.h>

#include <cmath>

namespace {

const char NO_PAPER_SIZE[] = "打印机没有报告纸张尺寸,无法打印。";
const double MM_PER_INCH = 25.4;

// The printable area of a printer's paper in millimetres, from its pixels and dots per inch:
// the millimetres it reports are cut down to whole ones (209 for A4's 209.89 at 300 dpi), and
// would print everything that much too large. Zero across a printer without a resolution.
CDSize PrinterPaperSize(HDC hPrinter)
{
    const int nDpiX = GetDeviceCaps(hPrinter, LOGPIXELSX);
    const int nDpiY = GetDeviceCaps(hPrinter, LOGPIXELSY);
    if (nDpiX <= 0 || nDpiY <= 0)
        return CDSize(0, 0);
    return CDSize(GetDeviceCaps(hPrinter, HORZRES) * MM_PER_INCH / nDpiX,
                  GetDeviceCaps(hPrinter, VERTRES) * MM_PER_INCH / nDpiY);
}

} // namespace

BOOL CShowView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!DoPreparePrinting(pInfo))
        return FALSE;
    // The printer's device context exists only after DoPreparePrinting succeeded, so the paper is
    // measured here.
    const CDSize paper = PrinterPaperSize(pInfo->m_pPD->m_pd.hDC);
    if (!(paper.cx > 0) || !(paper.cy > 0)) {
        AfxMessageBox(NO_PAPER_SIZE, MB_OK | MB_ICONSTOP);
        pInfo->SetMaxPage(0);
        pInfo->m_bContinuePrinting = FALSE;
        return FALSE;
    }

    CDlgPrintRatio dialog(this);
    dialog.m_PageRect = GetDocument()->m_PageRect;
    dialog.m_dRight = paper.cx;
    dialog.m_dBottom = paper.cy;
    dialog.m_nStyle = PRINT_WHOLE_PAGE;
    dialog.m_dRatio = 1.0;
    // Without an element document the colour lists stay empty, and the dialog has no colour to
    // offer for separation.
    if (CSingleEleDoc* pDoc = GetEleDocument()) {
        for (int i = 0; i < pDoc->m_ItemPool.GetRGBColorNumbers(); ++i) {
            dialog.m_ColorNames.Add(pDoc->m_ItemPool.GetRGBName(i));
            dialog.m_ColorValues.Add(pDoc->m_ItemPool.GetRGBColor(i));
        }
    }
    // Called once the page, paper and style are set, so that the dialog opens with them in place.
    dialog.SetRatioByStyle();
    if (dialog.DoModal() != IDOK) {
        // OnPrepareDC recognises a cancelled job by this 0 and leaves the band alone.
        pInfo->SetMaxPage(0);
        pInfo->m_bContinuePrinting = FALSE;
        return FALSE;
    }
    m_dPrintScale = dialog.m_dRatio;
    m_nRatioStatus = dialog.m_nStyle;
    m_nPureColor = dialog.m_nPureColor;
    m_nNoPaging = dialog.m_nNoPaging;
    // -1 stands for no separation; DrawPrintedPage tests for a negative index.
    m_nColorIndex = dialog.m_nSepColor ? dialog.m_nColorIndex : -1;
    m_nHollowOut = dialog.m_nHollow;
    // Kept at 1 or more, because OnPrepareDC takes a remainder by it.
    m_nTiles = m_nNoPaging || dialog.m_nPages < 1 ? 1 : dialog.m_nPages;
    m_nFirstPage = static_cast<int>(pInfo->GetMinPage());
    // One printer page per tile of the current page.
    pInfo->SetMaxPage(static_cast<UINT>(m_nFirstPage + m_nTiles - 1));
    return TRUE;
}

void CShowView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (pInfo == nullptr || !pDC->IsPrinting()) {
        CView::OnPrepareDC(pDC, pInfo);
        return;
    }
    if (pInfo->GetMaxPage() == 0)
        return;
    const double s = m_dPrintScale;
    const CDSize paper = PrinterPaperSize(pDC->GetSafeHdc());
    const double W = paper.cx;
    const double H = paper.cy;
    if (!(W > 0) || !(H > 0) || !(s > 0)) {
        pInfo->m_bContinuePrinting = FALSE;
        return;
    }
    const CDRect& page = GetDocument()->m_PageRect;
    // Sheets are numbered from 0 along the rows. With c = 2 columns, the third sheet has t = 2 and
    // so lands in row 1, column 0.
    const int t = std::abs(static_cast<int>(pInfo->m_nCurPage) - m_nFirstPage) % m_nTiles;
    const int e = static_cast<int>(std::trunc(page.Width() * s));
    const int f = static_cast<int>(std::trunc(page.Height() * s));
    const int c = m_nNoPaging ? 1 : PrintSheetsAlong(e, W);
    const int r = m_nNoPaging ? 1 : PrintSheetsAlong(f, H);
    const int row = t / c;
    const int column = t % c;
    // Halved exactly: a page up to a millimetre wider than the paper goes on it centred, its
    // overhang cut evenly from both sides.
    m_PrintBand.top = row * H / s - ((r * H - f) / 2.0) / s;
    m_PrintBand.bottom = m_PrintBand.top + H / s;
    m_PrintBand.left = column * W / s - ((c * W - e) / 2.0) / s;
    m_PrintBand.right = m_PrintBand.left + W / s;
}

void CShowView::DrawPrintedPage(CDC* pDC)
{
    // A separate output is set up for the printer, so the scale and origin of the screen's
    // m_DrawOutput are not disturbed.
    CDrawOutput output;
    output.SetDrawStatus(DRAW_PRINT);
    output.SetShowScale(m_dPrintScale);
    output.SetFillOut(!m_nHollowOut);
    output.SetDeviceRes(PrinterPaperSize(pDC->GetSafeHdc()).cx, pDC->GetDeviceCaps(HORZRES));
    output.SetClientOrg(CDPoint(m_PrintBand.left, m_PrintBand.top));
    CBaseDoc* pDoc = GetDocument();
    CDRect band = m_PrintBand;
    // Hollow printing takes precedence over colour separation, and the background grid is printed
    // only on this path.
    if (m_nColorIndex < 0 || m_nHollowOut) {
        if (pDoc->m_nShowGrid)
            DrawBackGrid(pDC, &output, band, pDoc->m_PageRect, pDoc->m_BackGrid);
        DrawPage(pDC, &output, band, m_nCurrPage, 0);
        return;
    }
    DrawPageSlctColor(pDC, &output, band, m_nColorIndex, m_nCurrPage, m_nPureColor);
}
