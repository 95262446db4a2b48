/*
 * Chooses one of a set of distortions with a ratio and an amplitude. The list shows each
 * distortion as a rectangle passed through ChangeArt. List rows count from 0 while m_nType counts
 * from 1, and the list and type spin handlers keep the two in step. Changes read the whole dialog,
 * alter one member and write everything back.
 */
#include <panelkit/DlgArcTrans.h>

#include <geomstore/RingArray.h>

#include "DialogValues.h"
#include "PanelkitRes.h"

namespace {

const int ART_ITEM_SIZE = 48;
// The pictures use this fixed amount for both values, so they do not follow the ratio and
// amplitude entered.
const double ART_PICTURE_AMOUNT = 0.5;
const double ART_TINY = 1e-5;

} // namespace

// Draws by row number and ignores the row's text.
void CArtTransListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nShape = static_cast<int>(lpDrawItemStruct->itemID);
    if (nShape < 0)
        return;
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    CPen pen(PS_SOLID, 1, (lpDrawItemStruct->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 0, 0));
    HPEN hOldPen = dc.SelectObject(&pen);
    CRect r(lpDrawItemStruct->rcItem);
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
    r.DeflateRect(2, 2);

    CRingArray rectangle;
    CDRect box(static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
               static_cast<double>(r.bottom));
    rectangle.Add(box, nullptr);
    CRingArray shaped;
    rectangle.ChangeArt(shaped, nShape, ART_PICTURE_AMOUNT, ART_PICTURE_AMOUNT);
    const CDRect bounds = shaped.GetOutRect();
    // Dividing by the longer side fits the shape without stretching it: in a square of 44, bounds
    // of 88 by 44 get the scale 0.5 and become 44 by 22, set at the top left.
    const double m = bounds.Width() > bounds.Height() ? bounds.Width() : bounds.Height();
    if (m > ART_TINY) {
        HGDIOBJ hOldBrush = dc.SelectStockObject(BLACK_BRUSH);
        shaped.Draw(&dc, r.TopLeft(), CDPoint(bounds.left, bounds.top), r.Width() / m, r.Height() / m);
        dc.SelectObject(hOldBrush);
    }
    dc.SelectObject(hOldPen);
    dc.Detach();
}

BEGIN_MESSAGE_MAP(CDlgArcTrans, CDialog)
    ON_LBN_SELCHANGE(IDC_ART_LIST, OnSelchangeShapeList)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_ART_TYPE_SPIN, IDC_ART_RATIO_SPIN, OnSpin)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgArcTrans::CDlgArcTrans(CWnd* pParent)
    : CDialog(IDD_ART_TRANS, pParent), m_nType(1), m_dRatio(0.5), m_dAmplitude(0.5), m_nKeepSource(0)
{
}

// The rounding removes what repeated steps leave behind: 0.7 plus 0.1 gives 0.7999999999999999 and
// is shown as 0.8. When reading, the field texts then replace the rounded members.
void CDlgArcTrans::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    RoundForShow({&m_dRatio, &m_dAmplitude});
    DDX_Control(pDX, IDC_ART_LIST, m_ShapeList);
    DDX_Text(pDX, IDC_ART_TYPE, m_nType);
    DDX_Text(pDX, IDC_ART_RATIO, m_dRatio);
    DDX_Text(pDX, IDC_ART_AMPLITUDE, m_dAmplitude);
    DDX_Check(pDX, IDC_KEEP_SOURCE, m_nKeepSource);
}

BOOL CDlgArcTrans::OnInitDialog()
{
    // Must come first: its exchange attaches m_ShapeList through DDX_Control, and the list cannot
    // be filled before that.
    CDialog::OnInitDialog();
    m_ShapeList.SetColumnWidth(ART_ITEM_SIZE);
    for (int i = 0; i < ART_SHAPE_COUNT; ++i) {
        CString text;
        text.Format("%d", i);
        m_ShapeList.AddString(text);
    }
    return TRUE;
}

// Reads the dialog first so that a ratio or amplitude just typed survives the write back. The type
// is set after the read, which would otherwise restore the old number; row 3 becomes type 4.
void CDlgArcTrans::OnSelchangeShapeList()
{
    if (!UpdateData(TRUE))
        return;
    m_nType = m_ShapeList.GetCurSel() + 1;
    UpdateData(FALSE);
}

// The type stays between 1 and the number of rows; ratio and amplitude have no limits and may go
// below 0. SetCurSel sends no selection message, so OnSelchangeShapeList does not run in between.
void CDlgArcTrans::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    BOOL bRead = FALSE;
    if (nID == IDC_ART_TYPE_SPIN) {
        const WithinRange limit = {1.0, static_cast<double>(m_ShapeList.GetCount())};
        bRead = StepSpinValue(*this, pNMHDR, m_nType, 1.0, limit);
        if (bRead)
            m_ShapeList.SetCurSel(m_nType - 1);
    } else if (nID == IDC_ART_RATIO_SPIN) {
        bRead = StepSpinValue(*this, pNMHDR, m_dRatio, 0.1, NoLimit);
    } else if (nID == IDC_ART_AMPLITUDE_SPIN) {
        bRead = StepSpinValue(*this, pNMHDR, m_dAmplitude, 0.1, NoLimit);
    }
    if (bRead)
        UpdateData(FALSE);
}

// Answers from constants alone, so it does not need m_ShapeList to be attached yet. The width
// equals the column width set in OnInitDialog.
void CDlgArcTrans::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (nIDCtl != IDC_ART_LIST) {
        CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
        return;
    }
    lpMeasureItemStruct->itemWidth = ART_ITEM_SIZE;
    lpMeasureItemStruct->itemHeight = ART_ITEM_SIZE;
}

void CDlgArcTrans::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_ART_LIST)
        m_ShapeList.DrawItem(lpDrawItemStruct);
    else
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
