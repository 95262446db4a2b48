/*
 * Runs the pages of a wizard that turns a bitmap into rings for the design view, with the sheet's
 * preview button as the shared state between pages. A page that changes the picture sends its
 * handle with TM_SETPREVIEW, and the finishing pages fetch the handle with TM_GETPREVIEW, so what
 * is traced is what is on show. Bitmap handles are passed around without a change of owner, apart
 * from the copy that the colour merging page makes and frees. The two pages with a view collect
 * rings in picture terms, move them onto the page, send them to the view and then ask it to
 * refresh.
 */
#include "TraceWizard.h"

#include "ShellMessages.h"
#include "Vexlor6Res.h"

#include <classlib/Gdi.h>
#include <classlib/WinApp.h>
#include <geomstore/BmpTrace.h>
#include <geomstore/CurveImitate.h>
#include <geomstore/EdgeTrace.h>
#include <geomstore/StripeImage.h>
#include <panelkit/DlgProgress.h>
#include <panelkit/DlghandCongress.h>
#include <panelkit/ShowView.h>
#include <panelkit/ViewMessages.h>
#include <rastview/DibColor.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Compared with the whole 32-bit entry of the colour list, so an entry one step off white, such as
// 0xFFFFFE, is still traced.
const COLORREF TRACE_WHITE = 0xFFFFFF;
// The frame round the strips stands off them by this much on every side, millimetres.
const double STRIP_FRAME_MARGIN = 10.0;

struct PictureSize {
    int nWidth;
    int nHeight;
};

// Gives 0 by 0 when the handle can't be locked, and callers that divide by the size must test for
// that first.
PictureSize SizeOf(HDIB hDIB)
{
    PictureSize size = {0, 0};
    auto* pDIB = static_cast<LPSTR>(GlobalLock(hDIB));
    if (pDIB == nullptr)
        return size;
    size.nWidth = DIBWidth(pDIB);
    size.nHeight = DIBHeight(pDIB);
    GlobalUnlock(hDIB);
    return size;
}

// A value in the unit, to two decimals; a resolution of 0 gives no inches or millimetres.
double InUnit(int nPixels, int nResolution, double dPerInch)
{
    if (nResolution <= 0)
        return 0.0;
    // The factor 100.0 comes before the division, which keeps the arithmetic in doubles. 300
    // pixels at 200 per inch give 150.5, floored to 150, so 1.5 inches; with 25.4 per inch they
    // give 38.1 millimetres.
    return std::floor(nPixels * 100.0 * dPerInch / nResolution + 0.5) / 100.0;
}

} // namespace

CDibPreviewBtn::CDibPreviewBtn() : m_hDIB(nullptr) {}

void CDibPreviewBtn::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (m_hDIB == nullptr)
        return;
    const PictureSize size = SizeOf(m_hDIB);
    if (size.nWidth <= 0 || size.nHeight <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    CPalette palette;
    // A null palette goes to PaintDIB when none could be made. The palette object is local, so it
    // has to live until the painting below is done.
    CPalette* pPalette = CreateDIBPalette(m_hDIB, &palette) ? &palette : nullptr;
    // The smaller ratio wins, so the whole picture fits and keeps its proportions. A 400 by 200
    // picture in a 100 by 100 client area gets the scale 0.25, becomes 100 by 50 and starts at
    // left 0, top 25.
    const double dScale = std::min(static_cast<double>(client.right) / size.nWidth,
                                   static_cast<double>(client.bottom) / size.nHeight);
    const int nWidth = static_cast<int>(size.nWidth * dScale);
    const int nHeight = static_cast<int>(size.nHeight * dScale);
    CRect target((client.right - nWidth) / 2, (client.bottom - nHeight) / 2, 0, 0);
    target.right = target.left + nWidth;
    target.bottom = target.top + nHeight;
    CRect source(0, 0, size.nWidth, size.nHeight);
    PaintDIB(lpDrawItemStruct->hDC, &target, m_hDIB, &source, pPalette);
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSheetTrace, CPropertySheet)
    ON_MESSAGE(TM_SETPREVIEW, OnSetPreview)
    ON_MESSAGE(TM_GETPREVIEW, OnGetPreview)
END_MESSAGE_MAP()

CSheetTrace::CSheetTrace(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_hWorking(nullptr)
{
}

// The preview is a square right of the pages' own controls, as large as the page leaves room for.
BOOL CSheetTrace::OnInitDialog()
{
    // The base class comes first because PreviewPlace measures the window of the first page, which
    // has to exist by then.
    CPropertySheet::OnInitDialog();
    // The starting picture is taken over here once, so m_hWorking has to be set before the sheet's
    // window is created; later changes go through TM_SETPREVIEW.
    m_Preview.m_hDIB = m_hWorking;
    const CRect place = PreviewPlace();
    // The button is a child of the sheet and not of a page, so it stays in place while the pages
    // change beside it.
    m_Preview.CreateEx(WS_EX_CLIENTEDGE, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | BS_OWNERDRAW,
                       place.left, place.top, place.Width(), place.Height(), m_hWnd,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TRACE_PREVIEW)));
    CenterWindow();
    return TRUE;
}

// The pages' controls end within 114 dialog units; the page is 250 units wide.
CRect CSheetTrace::PreviewPlace() const
{
    CPropertyPage* pFirst = const_cast<CSheetTrace*>(this)->GetPage(0);
    // Without a window on page 0 there is nothing to measure, and the empty rectangle gives a
    // button of no size.
    if (pFirst == nullptr || pFirst->m_hWnd == nullptr)
        return CRect(0, 0, 0, 0);
    CRect page;
    pFirst->GetWindowRect(&page);
    ScreenToClient(&page);
    // In dialog units of the page, 128 wide and 132 high, turned into pixels by the page's own
    // font. With base units of 6 by 13 pixels the width is 192 and the height about 214, so the
    // side of the square is 192.
    CRect free(118, 4, 246, 136);
    pFirst->MapDialogRect(&free);
    // The mapped rectangle is relative to the page, while the button is placed in the sheet's
    // client area, hence the shift by the page's corner.
    free.OffsetRect(page.left, page.top);
    const int nSide = free.Width() < free.Height() ? free.Width() : free.Height();
    return CRect(free.left, free.top, free.left + nSide, free.top + nSide);
}

// Only the handle is swapped: the former picture is not freed, and the new one has to stay valid
// for as long as it is shown. The message may come before the button has a window; the handle is
// then kept for the first painting.
LRESULT CSheetTrace::OnSetPreview(WPARAM wParam, LPARAM)
{
    m_Preview.m_hDIB = reinterpret_cast<HDIB>(wParam);
    if (m_Preview.m_hWnd != nullptr)
        m_Preview.Invalidate();
    return 1;
}

LRESULT CSheetTrace::OnGetPreview(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_Preview.m_hDIB);
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPageFirst, CPropertyPage)
    ON_COMMAND(IDC_TRACE_PIXELS, OnUnitChange)
    ON_COMMAND(IDC_TRACE_INCHES, OnUnitChange)
    ON_COMMAND(IDC_TRACE_MILLIMETRES, OnUnitChange)
END_MESSAGE_MAP()

CPageFirst::CPageFirst()
    : CPropertyPage(IDD_TRACE_FIRST),
      m_nColors(0),
      m_dWidth(0.0),
      m_dHeight(0.0),
      m_nResolution(0),
      m_nUnits(0),
      m_nPixelWidth(0),
      m_nPixelHeight(0)
{
}

void CPageFirst::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TRACE_COLORS, m_nColors);
    DDX_Text(pDX, IDC_TRACE_WIDTH, m_dWidth);
    DDX_Text(pDX, IDC_TRACE_HEIGHT, m_dHeight);
    DDX_Text(pDX, IDC_TRACE_RESOLUTION, m_nResolution);
    // The radio value is the position of the checked button in the group that IDC_TRACE_PIXELS
    // starts, so the order of the buttons has to match the cases in OnUnitChange.
    DDX_Radio(pDX, IDC_TRACE_PIXELS, m_nUnits);
}

BOOL CPageFirst::OnSetActive()
{
    const BOOL bResult = CPropertyPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    return bResult;
}

// Reads the unit and the resolution as they now stand in the dialog, then works the size out again
// from the pixel counts and not from the numbers shown. Switching back and forth between units
// therefore adds up no rounding errors.
void CPageFirst::OnUnitChange()
{
    UpdateData(TRUE);
    switch (m_nUnits) {
    case 1:
        m_dWidth = InUnit(m_nPixelWidth, m_nResolution, 1.0);
        m_dHeight = InUnit(m_nPixelHeight, m_nResolution, 1.0);
        break;
    case 2:
        m_dWidth = InUnit(m_nPixelWidth, m_nResolution, 25.4);
        m_dHeight = InUnit(m_nPixelHeight, m_nResolution, 25.4);
        break;
    default:
        m_dWidth = m_nPixelWidth;
        m_dHeight = m_nPixelHeight;
        break;
    }
    UpdateData(FALSE);
}

// ---------------------------------------------------------------------------------------

CTraceResultPage::CTraceResultPage(UINT nIDTemplate)
    : CPropertyPage(nIDTemplate), m_dScaleX(1.0), m_dScaleY(1.0), m_pView(nullptr)
{
}

// The last page of a wizard.
BOOL CTraceResultPage::OnSetActive()
{
    const BOOL bResult = CPropertyPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return bResult;
}

// The scaling is about the origin, so it has to come before the moves, which would otherwise be
// scaled too. With a scale of 0.5, a top of 20 and a height of 100, a point at y 40 goes to -20,
// then 80, then 100 on the page, and y 0 lands on the bottom edge at 120.
void CTraceResultPage::MoveRingsOnPage(double dScaleX, double dScaleY)
{
    if (dScaleX != 1.0 || dScaleY != 1.0) {
        CDPoint origin(0.0, 0.0);
        m_Rings.Stretch(origin, dScaleX, -dScaleY);
    }
    m_Rings.MoveGraph(0.0, m_PicRect.Height(), 0);
    m_Rings.MoveGraph(m_PicRect.left, m_PicRect.top, 0);
}

// The view gets the address of m_Rings, which is emptied right afterwards. That works because
// SendMessage returns only when the view has handled the message; a posted message would find the
// rings gone. Emptying also happens when nothing was sent, so the next batch starts clean of the
// last one.
void CTraceResultPage::SendRings(COLORREF colour)
{
    if (m_pView != nullptr && m_Rings.GetRingNumbers() > 0)
        m_pView->SendMessage(VM_ADDCOLORRINGS, static_cast<WPARAM>(colour), reinterpret_cast<LPARAM>(&m_Rings));
    m_Rings.RemoveAll();
}

// Asks at the moment of finishing, so a merged copy that CPageForth has put on show is what gets
// traced. The caller must not free the handle.
HDIB CTraceResultPage::PreviewPicture() const
{
    return reinterpret_cast<HDIB>(GetSheet()->SendMessage(TM_GETPREVIEW));
}

// ---------------------------------------------------------------------------------------

CPageSecond::CPageSecond() : CTraceResultPage(IDD_TRACE_SECOND), m_nPrecision(0), m_nLineStrength(1), m_nSmooth(1) {}

void CPageSecond::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_TRACE_PRECISION_HIGH, m_nPrecision);
    DDX_Radio(pDX, IDC_TRACE_LINES_STRONG, m_nLineStrength);
    DDX_Radio(pDX, IDC_TRACE_SMOOTH_YES, m_nSmooth);
}

// Every colour of the picture but white becomes one element of that colour.
BOOL CPageSecond::OnWizardFinish()
{
    UpdateData(TRUE);
    HDIB hPicture = PreviewPicture();
    CDWordArray colours;
    CDWordArray counts;
    CWordArray indices;
    GetTrueColorIndex(&colours, &counts, &indices, hPicture);
    const PictureSize size = SizeOf(hPicture);
    // One byte for each cell of a mask that has two more columns and two more rows than the
    // picture: 98 by 48 pixels take 100 * 50 = 5000 bytes. The casts come before the
    // multiplication so that it is done in SIZE_T and not in int.
    const SIZE_T nBytes = static_cast<SIZE_T>(size.nWidth + 2) * static_cast<SIZE_T>(size.nHeight + 2);
    HGLOBAL hMask = GlobalAlloc(GHND, nBytes);
    if (hMask == nullptr)
        return CPropertyPage::OnWizardFinish();
    {
        // The inner block ends the wait cursor before the view is refreshed and the base class
        // finishes.
        CWaitCursor wait;
        CDlgProgress progress(this);
        progress.CenterWindow();
        progress.ShowWindow(SW_SHOW);
        m_Rings.RemoveAll();
        const INT_PTR nColours = colours.GetSize();
        for (INT_PTR i = 0; i < nColours; ++i) {
            // White is skipped but still counts in nColours, so the progress steps over its share.
            if (colours[i] == TRACE_WHITE)
                continue;
            // The one mask serves each colour in turn, so a colour has to be traced before the
            // next one is filled in.
            GetBmpData(hMask, hPicture, size.nWidth, size.nHeight, indices[i]);
            NewBmpTrace(&progress, m_Rings, hMask, size.nWidth + 2, size.nHeight + 2, m_nPrecision, m_nLineStrength,
                        m_nSmooth);
            // Based on the colours before this one: with four colours the reports are 0, 25, 50
            // and 75, and the dialog closes straight after the last.
            progress.SendMessage(WM_PROGRESS_REPORT, 0, static_cast<LPARAM>(i * 100 / nColours));
            // The rings are still in picture pixels here, and SendRings empties the array, so the
            // move has to come in between.
            MoveRingsOnPage(m_dScaleX, m_dScaleY);
            SendRings(static_cast<COLORREF>(colours[i]));
        }
        progress.DestroyWindow();
    }
    GlobalFree(hMask);
    // Asked for once after the last colour, not after each element.
    if (m_pView != nullptr)
        m_pView->SendMessage(VM_REFRESH, 1, 0);
    return CPropertyPage::OnWizardFinish();
}

// ---------------------------------------------------------------------------------------

CPageThird::CPageThird()
    : CTraceResultPage(IDD_TRACE_THIRD),
      m_dOutWidth(400.0),
      m_dStripHeight(5.0),
      m_dGap(0.0),
      m_nFrame(0),
      m_nInvert(0),
      m_nFitting(0),
      m_hWorking(nullptr)
{
}

void CPageThird::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TRACE_OUTWIDTH, m_dOutWidth);
    DDX_Text(pDX, IDC_TRACE_STRIPHEIGHT, m_dStripHeight);
    DDX_Text(pDX, IDC_TRACE_STRIPGAP, m_dGap);
    DDX_Check(pDX, IDC_TRACE_FRAME, m_nFrame);
    DDX_Check(pDX, IDC_TRACE_INVERT, m_nInvert);
    DDX_Radio(pDX, IDC_TRACE_CURVES, m_nFitting);
}

// Puts the picture this page was given back on show before leaving, so the page before doesn't
// find this page's picture in the preview. Returning 0 lets the sheet go to the previous page.
LRESULT CPageThird::OnWizardBack()
{
    GetSheet()->SendMessage(TM_SETPREVIEW, reinterpret_cast<WPARAM>(m_hWorking));
    return 0;
}

LRESULT CPageThird::OnWizardNext()
{
    return 0;
}

// The strips are as wide as the output width asks; they land on the page from the picture's
// bottom-left corner.
BOOL CPageThird::OnWizardFinish()
{
    UpdateData(TRUE);
    HDIB hPicture = PreviewPicture();
    const PictureSize size = SizeOf(hPicture);
    // The width is a divisor below, and a zero output width would make dUnit zero, which the row
    // counts divide by. The wizard then finishes without adding anything.
    if (size.nWidth <= 0 || m_dOutWidth <= 0.0)
        return CPropertyPage::OnWizardFinish();
    {
        CWaitCursor wait;
        CDlgProgress progress(this);
        progress.CenterWindow();
        progress.ShowWindow(SW_SHOW);
        m_Rings.RemoveAll();
        // Output size of one picture pixel. An output width of 400 over 800 pixels gives 0.5, so a
        // strip height of 5 takes 10 rows and a gap of 1.2 is floored from 2.4 to 2 rows.
        const double dUnit = m_dOutWidth / size.nWidth;
        const int nStripRows = static_cast<int>(std::floor(m_dStripHeight / dUnit));
        const int nGapRows = static_cast<int>(std::floor(m_dGap / dUnit));
        StripeImage(&progress, m_Rings, hPicture, nStripRows, nGapRows, m_nFitting, m_nInvert, dUnit);
        // StripeImage has been given dUnit as the size of a pixel, so the scales are 1 and the
        // rings are only moved.
        MoveRingsOnPage(1.0, 1.0);
        if (m_nFrame && m_Rings.GetRingNumbers() > 0) {
            // Taken after the move, so the frame is in page coordinates. It goes into the same
            // array as the strips and reaches the view with them as one element; strips covering
            // 400 by 300 get a frame of 420 by 320.
            CDRect frame = m_Rings.GetOutRect();
            frame.InflateRect(STRIP_FRAME_MARGIN, STRIP_FRAME_MARGIN);
            m_Rings.Add(frame, nullptr);
        }
        SendRings(0);
        progress.DestroyWindow();
    }
    if (m_pView != nullptr)
        m_pView->SendMessage(VM_REFRESH, 2, 0);
    return CPropertyPage::OnWizardFinish();
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPageForth, CPropertyPage)
    ON_BN_CLICKED(IDC_TRACE_APPLY, OnApplyClasses)
END_MESSAGE_MAP()

CPageForth::CPageForth()
    : CPropertyPage(IDD_TRACE_FORTH), m_nMode(0), m_nClasses(2), m_hSource(nullptr), m_hClustered(nullptr)
{
}

CPageForth::~CPageForth()
{
    FreeClustered();
}

// Clearing the handle lets this be called twice, from OnWizardBack and again from the destructor,
// and tells OnApplyClasses to start from a new copy.
void CPageForth::FreeClustered()
{
    if (m_hClustered != nullptr)
        GlobalFree(m_hClustered);
    m_hClustered = nullptr;
}

void CPageForth::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TRACE_CLASSLIST, m_ClassList);
    DDX_Radio(pDX, IDC_TRACE_AUTO, m_nMode);
    DDX_Text(pDX, IDC_TRACE_CLASSES, m_nClasses);
}

BOOL CPageForth::OnSetActive()
{
    const BOOL bResult = CPropertyPage::OnSetActive();
    FillClassList(m_hSource);
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return bResult;
}

// Fills the box afresh, so it can be called after each merge without old entries piling up.
void CPageForth::FillClassList(HDIB hDIB)
{
    m_ClassList.ResetContent();
    CDWordArray colours;
    CDWordArray counts;
    CWordArray indices;
    GetTrueColorIndex(&colours, &counts, &indices, hDIB);
    for (INT_PTR i = 0; i < colours.GetSize(); ++i) {
        CString number;
        number.Format("%d", static_cast<int>(i + 1));
        // The colour is attached at the position AddString reports and not at i, because a sorting
        // box puts "10" before "2".
        const int nItem = m_ClassList.AddString(number);
        m_ClassList.SetItemData(nItem, colours[i]);
    }
    m_ClassList.SetCurSel(0);
}

// Each merge works on what the last one left, starting from a copy of the source.
void CPageForth::OnApplyClasses()
{
    // A class count that can't be read as a number stops here, before anything is copied or
    // merged.
    if (!UpdateData(TRUE) || m_hSource == nullptr)
        return;
    // The source itself is left as it was, so going back can show it again.
    if (m_hClustered == nullptr) {
        const SIZE_T nSize = GlobalSize(m_hSource);
        m_hClustered = GlobalAlloc(GHND, nSize);
        if (m_hClustered == nullptr)
            return;
        std::memcpy(GlobalLock(m_hClustered), GlobalLock(m_hSource), nSize);
        GlobalUnlock(m_hSource);
        GlobalUnlock(m_hClustered);
    }
    if (m_nMode == 1) {
        CDlghandCongress merge;
        // The dialog works on the copy by its handle. How it was closed isn't looked at: the
        // preview and the list are brought up to date either way.
        merge.m_hDIB = m_hClustered;
        merge.DoModal();
    } else {
        CWaitCursor wait;
        CDlgProgress progress(this);
        progress.CenterWindow();
        progress.ShowWindow(SW_SHOW);
        // The typed class count counts only in mode 2. With 4 typed, mode 2 passes 4 and mode 0
        // passes 0.
        CongressIndexDIB(&progress, m_hClustered, m_nMode == 2 ? m_nClasses : 0);
        progress.DestroyWindow();
    }
    // Sent after each merge although the handle is often the same, because the message is also
    // what makes the preview repaint.
    GetSheet()->SendMessage(TM_SETPREVIEW, reinterpret_cast<WPARAM>(m_hClustered));
    FillClassList(m_hClustered);
}

LRESULT CPageForth::OnWizardBack()
{
    // The preview has to let go of the copy before it is freed, or its next painting would use a
    // dead handle.
    GetSheet()->SendMessage(TM_SETPREVIEW, reinterpret_cast<WPARAM>(m_hSource));
    FreeClustered();
    return CPropertyPage::OnWizardBack();
}

// ---------------------------------------------------------------------------------------

namespace {

// The position in this list is the value of m_nSmoothing that goes to the curve fitting, so the
// order must not change; the constructor's 2 selects the third name.
const char* const SMOOTHING_NAMES[] = {"尽量光滑", "比较光滑", "一般光滑", "保持原样"};

} // namespace

BEGIN_MESSAGE_MAP(CPageFifth, CPropertyPage)
    ON_NOTIFY(UDN_DELTAPOS, IDC_TRACE_FIT_PRECISION_SPIN, OnDeltaposPrecision)
    ON_MESSAGE(WM_TRACECOUNT, OnTraceCount)
END_MESSAGE_MAP()

CPageFifth::CPageFifth() : CPropertyPage(IDD_TRACE_FIFTH), m_nPrecision(0), m_nSmoothing(2), m_hDIB(nullptr) {}

// The names go in before the base class runs, because its data exchange selects entry m_nSmoothing
// and an empty box has nothing to select.
BOOL CPageFifth::OnInitDialog()
{
    CComboBox* pSmoothing = static_cast<CComboBox*>(GetDlgItem(IDC_TRACE_FIT_SMOOTHING));
    for (const char* pszName : SMOOTHING_NAMES)
        pSmoothing->AddString(pszName);
    return CPropertyPage::OnInitDialog();
}

void CPageFifth::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TRACE_FIT_PRECISION, m_nPrecision);
    DDX_CBIndex(pDX, IDC_TRACE_FIT_SMOOTHING, m_nSmoothing);
    DDX_Text(pDX, IDC_TRACE_FIT_OPERATION, m_strOperation);
    DDX_Text(pDX, IDC_TRACE_FIT_PROGRESS, m_strProgress);
}

BOOL CPageFifth::OnSetActive()
{
    const BOOL bResult = CPropertyPage::OnSetActive();
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return bResult;
}

// OnSetActive has put Finish in the place of Next, so Next is brought back for the page before.
LRESULT CPageFifth::OnWizardBack()
{
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnWizardBack();
}

// The upper arrow raises the precision; it stays at 1 or more.
void CPageFifth::OnDeltaposPrecision(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!UpdateData(TRUE))
        return;
    // The change is subtracted: from 5, a delta of -1 gives 6, and from 1, a delta of 1 gives 0,
    // which is lifted to 1.
    m_nPrecision = std::max(1, m_nPrecision - reinterpret_cast<NM_UPDOWN*>(pNMHDR)->iDelta);
    UpdateData(FALSE);
}

// Writes only the one control. UpdateData(FALSE) would put the members back into all the fields on
// each count.
LRESULT CPageFifth::OnTraceCount(WPARAM wParam, LPARAM)
{
    m_strProgress.Format("%d", static_cast<int>(wParam));
    SetDlgItemText(IDC_TRACE_FIT_PROGRESS, m_strProgress);
    return 0;
}

void CPageFifth::ShowOperation(UINT nID)
{
    m_strOperation.LoadString(nID);
    SetDlgItemText(IDC_TRACE_FIT_OPERATION, m_strOperation);
}

BOOL CPageFifth::OnWizardFinish()
{
    m_hDIB = reinterpret_cast<HDIB>(GetSheet()->SendMessage(TM_GETPREVIEW));
    if (m_hDIB != nullptr)
        TraceImage();
    return CPropertyPage::OnWizardFinish();
}

// The precision is the fitting tolerance in half pixels of the picture.
void CPageFifth::TraceImage()
{
    // Reads the fields before the lower limit is applied, so an untouched precision of 0 is traced
    // as 1.
    UpdateData(TRUE);
    if (m_nPrecision < 1)
        m_nPrecision = 1;
    ShowOperation(IDS_TRACE_FINDING_EDGES);
    CWaitCursor wait;
    CArray<CDPoint, CDPoint> points;
    CDWordArray counts;
    // The points and counts filled here are the input of the curve fitting below, so the two calls
    // can't change places.
    TraceDetctEdge(this, m_hDIB, points, counts);
    ShowOperation(IDS_TRACE_FITTING_CURVES);
    TraceCurveImitate(this, m_Rings, points, counts, static_cast<double>(m_nPrecision), m_nSmoothing);
}
