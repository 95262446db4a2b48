/*
 * Carries drawing settings between public members and the controls of four dialogs. The two
 * dialogs with a colour list fill it from parallel name and colour arrays in OnInitDialog and read
 * the chosen index back in OnOK, because that index takes no part in DoDataExchange. In the grid
 * dialog, choosing a centre pulls the boxes into the members, adjusts them and writes them back.
 * In the capture dialog, a released slider or a new colour invalidates an owner-drawn button,
 * which OnDrawItem then paints from the distance member and the colour list.
 */
#include "DlgDrawingAids.h"

#include "ShellDialogItems.h"

#include "Vexlor6Res.h"

#include <classlib/Gdi.h>
#include <itempool/SettingsFile.h>

namespace {

const int DEFAULT_GRID_SPACE = 50;
const int CAPTURE_RANGE_MAX = 25;
const int CAPTURE_PAGE_STEP = 3;

// The document's colours in the list; an index outside them opens on the first.
int FillColors(CColorCmbBox& list, const CStringArray& names, const CDWordArray& colours, int nIndex)
{
    // The colour is stored as item data, where the dialogs can read it back by list index. A name
    // beyond the end of the colour array gets 0, which is black.
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const int nItem = list.AddString(names[i]);
        list.SetItemData(nItem, i < colours.GetSize() ? colours[i] : 0);
    }
    return nIndex < 0 || nIndex >= names.GetSize() ? 0 : nIndex;
}

int SelectedColor(CColorCmbBox& list)
{
    // GetCurSel gives -1 when nothing is selected; that counts as the first entry, so the index
    // handed to the caller is not negative.
    const int nItem = list.GetCurSel();
    return nItem >= 0 ? nItem : 0;
}

// The candidate origin each centre position takes; the first position is typed.
int CandidateOfPosition(int nPosition)
{
    // Position 3 gives CANDIDATE_BOTTOMLEFT, 6. Position 0 and those outside the table give -1,
    // which tells the caller to leave the centre as it is.
    static const int candidates[] = {-1, CANDIDATE_CENTRE, CANDIDATE_TOPLEFT, CANDIDATE_BOTTOMLEFT,
                                     CANDIDATE_TOPRIGHT, CANDIDATE_BOTTOMRIGHT};
    return nPosition >= 0 && nPosition < static_cast<int>(sizeof(candidates) / sizeof(candidates[0]))
               ? candidates[nPosition]
               : -1;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgBackGrid, CValueDialog)
    ON_CBN_SELCHANGE(IDC_GRID_CENTER, OnCenterChosen)
END_MESSAGE_MAP()

CDlgBackGrid::CDlgBackGrid(CWnd* pParent)
    : CValueDialog(IDD_BACK_GRID, pParent), m_bFollowZoom(0), m_nCenterKind(0), m_nCenterX(0), m_nCenterY(0),
      m_nHorzSpace(DEFAULT_GRID_SPACE), m_nVertSpace(DEFAULT_GRID_SPACE), m_nColorIndex(0)
{
    BindSpin(IDC_GRID_HSPIN, m_nHorzSpace);
    BindSpin(IDC_GRID_VSPIN, m_nVertSpace);
}

void CDlgBackGrid::DoDataExchange(CDataExchange* pDX)
{
    CValueDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_GRID_FOLLOW, m_bFollowZoom);
    DDX_CBIndex(pDX, IDC_GRID_CENTER, m_nCenterKind);
    DDX_Text(pDX, IDC_GRID_X, m_nCenterX);
    DDX_Text(pDX, IDC_GRID_Y, m_nCenterY);
    DDX_Text(pDX, IDC_GRID_HSPACE, m_nHorzSpace);
    DDX_Text(pDX, IDC_GRID_VSPACE, m_nVertSpace);
}

BOOL CDlgBackGrid::OnInitDialog()
{
    m_ColorList.SubclassDlgItem(IDC_GRID_COLOR, this);
    // Only the index is put in range here; the entry is selected after the base call below.
    m_nColorIndex = FillColors(m_ColorList, m_ColorNames, m_Colors, m_nColorIndex);
    CStringArray places;
    GetDialogININameString("BACKGRID", places);
    // The places must be in the list before the base call, since the data exchange there selects
    // one of them by index.
    auto* pPlaces = static_cast<CComboBox*>(GetDlgItem(IDC_GRID_CENTER));
    for (INT_PTR i = 0; i < places.GetSize(); ++i)
        pPlaces->AddString(places[i]);
    // A space of 0 stands for one not set yet, and is replaced before the boxes are filled.
    if (m_nHorzSpace == 0)
        m_nHorzSpace = DEFAULT_GRID_SPACE;
    if (m_nVertSpace == 0)
        m_nVertSpace = DEFAULT_GRID_SPACE;
    CValueDialog::OnInitDialog();
    m_ColorList.SetCurSel(m_nColorIndex);
    return TRUE;
}

// A typed centre is edited in the boxes; a candidate fills them with its point.
void CDlgBackGrid::OnCenterChosen()
{
    // A box without a valid number makes the exchange fail, and then neither the members nor the
    // boxes are changed.
    if (!UpdateData(TRUE))
        return;
    if (m_nCenterKind < 0)
        m_nCenterKind = 0;
    EnableDialogItems(*this, {IDC_GRID_X, IDC_GRID_Y}, m_nCenterKind == 0);
    const int nCandidate = CandidateOfPosition(m_nCenterKind);
    // A position whose candidate the caller did not supply keeps the present numbers. The casts
    // drop the fraction, so a candidate at 12.7 fills the box with 12.
    if (nCandidate >= 0 && nCandidate < m_Candidates.GetSize()) {
        m_nCenterX = static_cast<int>(m_Candidates[nCandidate].x);
        m_nCenterY = static_cast<int>(m_Candidates[nCandidate].y);
    }
    UpdateData(FALSE);
}

void CDlgBackGrid::KeepSpinValueInRange(UINT)
{
    // Both spaces are checked whichever spin moved: stepping down from 1 gives 0, which goes back
    // to 1.
    if (m_nHorzSpace <= 0)
        m_nHorzSpace = 1;
    if (m_nVertSpace <= 0)
        m_nVertSpace = 1;
}

void CDlgBackGrid::OnOK()
{
    // The selection is read while the list window still exists; the caller only sees the members
    // after it is gone.
    m_nColorIndex = SelectedColor(m_ColorList);
    CValueDialog::OnOK();
}

CDlgCaptureDist::CDlgCaptureDist(CWnd* pParent) : CDialog(IDD_CAPTURE_DIST, pParent), m_nDistance(5) {}

void CDlgCaptureDist::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CAPTURE_DIST, m_nDistance);
}

BEGIN_MESSAGE_MAP(CDlgCapturePara, CDialog)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_CAPTURE_SLIDER, OnSliderReleased)
    ON_CBN_SELCHANGE(IDC_CAPTURE_COLOR, OnColorChosen)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgCapturePara::CDlgCapturePara(CWnd* pParent)
    : CDialog(IDD_CAPTURE_PARA, pParent), m_bHintLines(0), m_bHintCrossings(0), m_nDistance(6), m_bCentres(0),
      m_bEndPoints(0), m_bMidPoints(0), m_bArcExtremes(0), m_nColorIndex(0)
{
}

void CDlgCapturePara::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CAPTURE_HINT, m_bHintLines);
    DDX_Check(pDX, IDC_CAPTURE_CROSS, m_bHintCrossings);
    DDX_Slider(pDX, IDC_CAPTURE_SLIDER, m_nDistance);
    DDX_Check(pDX, IDC_CAPTURE_CENTER, m_bCentres);
    DDX_Check(pDX, IDC_CAPTURE_END, m_bEndPoints);
    DDX_Check(pDX, IDC_CAPTURE_MIDDLE, m_bMidPoints);
    DDX_Check(pDX, IDC_CAPTURE_EXTREME, m_bArcExtremes);
}

// The slider takes its range before the distance is put on it.
BOOL CDlgCapturePara::OnInitDialog()
{
    // The colour is filled and selected by hand, while the base call below puts the other members
    // on their controls.
    m_ColorList.SubclassDlgItem(IDC_CAPTURE_COLOR, this);
    m_nColorIndex = FillColors(m_ColorList, m_ColorNames, m_Colors, m_nColorIndex);
    m_ColorList.SetCurSel(m_nColorIndex);
    auto* pSlider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_CAPTURE_SLIDER));
    pSlider->SetRange(0, CAPTURE_RANGE_MAX);
    pSlider->SetLineSize(1);
    pSlider->SetPageSize(CAPTURE_PAGE_STEP);
    CDialog::OnInitDialog();
    return FALSE;
}

void CDlgCapturePara::OnOK()
{
    m_nColorIndex = SelectedColor(m_ColorList);
    CDialog::OnOK();
}

void CDlgCapturePara::RepaintPreview()
{
    if (CWnd* pPreview = GetDlgItem(IDC_CAPTURE_PREVIEW))
        pPreview->Invalidate();
}

void CDlgCapturePara::OnSliderReleased(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The preview draws from m_nDistance, so the slider position has to reach the member before
    // the repaint.
    UpdateData(TRUE);
    RepaintPreview();
}

void CDlgCapturePara::OnColorChosen()
{
    // The exchange does not carry the colour; OnDrawItem takes it from the selected item's data.
    UpdateData(TRUE);
    RepaintPreview();
}

// A black cross through the middle, and the marker square the capture distance out from it.
void CDlgCapturePara::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != IDC_CAPTURE_PREVIEW) {
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CDC dc;
    // The device context belongs to the system and is only borrowed: without the Detach at the
    // end, the destructor of dc would delete it.
    dc.Attach(lpDrawItemStruct->hDC);
    const CRect rect(lpDrawItemStruct->rcItem);
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN hOldPen = dc.SelectObject(&black);
    dc.MoveTo(rect.left, cy);
    dc.LineTo(rect.right, cy);
    dc.MoveTo(cx, rect.top);
    dc.LineTo(cx, rect.bottom);
    const int nItem = m_ColorList.GetCurSel();
    CPen marker(PS_SOLID, 1, nItem >= 0 ? static_cast<COLORREF>(m_ColorList.GetItemData(nItem)) : RGB(0, 0, 0));
    // The pen returned here is the black one and is ignored; hOldPen still holds the original,
    // which must be selected again before both local pens are destroyed.
    dc.SelectObject(&marker);
    // A hollow brush leaves the cross visible inside the square.
    HBRUSH hOldBrush = static_cast<HBRUSH>(dc.SelectStockObject(HOLLOW_BRUSH));
    const int d = m_nDistance;
    // Rectangle leaves out its right and bottom edges, hence the + 1: with cx 50 and d 6 it covers
    // 44 to 56, six pixels either side of the middle. A distance of 0 draws no square.
    if (d > 0)
        dc.Rectangle(cx - d, cy - d, cx + d + 1, cy + d + 1);
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
    dc.Detach();
}

CDlgCircleMode::CDlgCircleMode(CWnd* pParent)
    : CDialog(IDD_CIRCLE_MODE, pParent), m_bNoRotate(0), m_nArcMode(0), m_nCircleMode(0)
{
}

void CDlgCircleMode::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CIRCLE_NOROTATE, m_bNoRotate);
    // Each radio exchange starts at the first button of its group and stores the position of the
    // checked one, counted from 0.
    DDX_Radio(pDX, IDC_ARC_MODE_RECT, m_nArcMode);
    DDX_Radio(pDX, IDC_CIRCLE_MODE_RECT, m_nCircleMode);
}
