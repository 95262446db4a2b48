/*
 * Lets the user choose a border's type and measures, in two dialogs. In the first, a row of the
 * owner-drawn list stands for a border type by its index. List changes, spin steps and the redraw
 * button update the members, and the preview builds its rings from them through GetBorderPara.
 * OnOK checks the same figures against the allowed maximum before it closes. The second dialog
 * scales a reference size by a percentage and keeps the shown width and height in step with it.
 */
#include <panelkit/BorderDialogs.h>

#include "CapsuleShape.h"
#include "DialogValues.h"
#include "PanelkitRes.h"

#include <cstdlib>

namespace {

// One row for no border and one for each of the ten shapes that DrawBorderShape knows. The row
// index is used as the type, so rows and type numbers must stay in step.
const int BORDER_TYPE_COUNT = 11;
const int BORDER_NONE_ITEM_HEIGHT = 12;
const int BORDER_NONE_ITEM_WIDTH = 64;
const int BORDER_ITEM_SIZE = 102;
const int BORDER_SHAPE_INSET = 4;
const int BORDER_PREVIEW_INSET = 5;
const double BORDER_LINE_MAX = 1000.0;
const double BORDER_SIZE_MAX = 100000.0;
// Rings with a side no longer than this are not drawn, because the preview divides by both sides.
const double BORDER_TINY = 1e-5;

// For these types the width serves as the height too: the height field is disabled and
// GetBorderPara copies the width.
BOOL IsSquareType(int nType)
{
    return nType == BORDER_CIRCLE || nType == BORDER_SQUARE;
}

// Only these types use parameter A; for the others its field and spin are disabled.
BOOL IsRoundedType(int nType)
{
    return nType == BORDER_ROUND_RECT || nType == BORDER_PILL_ACROSS || nType == BORDER_PILL_UPRIGHT;
}

// Draws with the pen and brush already selected. The flat shapes lose a quarter of the height at
// the top and at the bottom: in a box 94 high, 94 / 4 = 23 goes from each side and 48 remain.
void DrawBorderShape(CDC& dc, int nType, const CRect& s)
{
    CRect flat = s;
    flat.top += s.Height() / 4;
    flat.bottom -= s.Height() / 4;
    const CPoint c = s.CenterPoint();
    switch (nType) {
    case BORDER_CIRCLE:
        dc.Ellipse(s.left, s.top, s.right, s.bottom);
        break;
    case BORDER_SQUARE:
        dc.Rectangle(s.left, s.top, s.right, s.bottom);
        break;
    case BORDER_ELLIPSE:
        dc.Ellipse(flat.left, flat.top, flat.right, flat.bottom);
        break;
    case BORDER_RECTANGLE:
        dc.Rectangle(flat.left, flat.top, flat.right, flat.bottom);
        break;
    // RoundRect takes the full size of the corner ellipse, not its radius: a flat box 48 high gets
    // ellipses of 24, so a corner radius of 12.
    case BORDER_ROUND_RECT:
        ::RoundRect(dc, flat.left, flat.top, flat.right, flat.bottom, flat.Height() / 2, flat.Height() / 2);
        break;
    // The capsule gets the whole box, not the flat one, because DrawCapsuleOutline makes its own
    // insets.
    case BORDER_PILL_ACROSS:
    case BORDER_PILL_UPRIGHT:
        DrawCapsuleOutline(dc, s, nType == BORDER_PILL_UPRIGHT);
        break;
    case BORDER_DIAMOND: {
        const POINT corners[4] = {{c.x, s.top}, {s.right, c.y}, {c.x, s.bottom}, {s.left, c.y}};
        dc.Polygon(corners, 4);
        break;
    }
    case BORDER_TRIANGLE_UP: {
        const POINT corners[3] = {{s.left, s.bottom}, {s.right, s.bottom}, {c.x, s.top}};
        dc.Polygon(corners, 3);
        break;
    }
    case BORDER_TRIANGLE_DOWN: {
        const POINT corners[3] = {{s.left, s.top}, {s.right, s.top}, {c.x, s.bottom}};
        dc.Polygon(corners, 3);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Row 0 is the low text row for no border; the others are tall enough for a picture. The index
// alone decides, since the row strings are empty.
void CBorderListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    const BOOL bNone = lpMeasureItemStruct->itemID == 0;
    lpMeasureItemStruct->itemHeight = bNone ? BORDER_NONE_ITEM_HEIGHT : BORDER_ITEM_SIZE;
    lpMeasureItemStruct->itemWidth = bNone ? BORDER_NONE_ITEM_WIDTH : BORDER_ITEM_SIZE;
}

void CBorderListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nType = static_cast<int>(lpDrawItemStruct->itemID);
    // Windows passes an item number of -1 for an empty list; as a signed value it is caught here.
    if (nType < 0)
        return;
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    CRect item(lpDrawItemStruct->rcItem);
    // A fresh background, so that the thicker pen of a selection leaves nothing behind.
    dc.FillSolidRect(&item, RGB(255, 255, 255));
    CPen frame(PS_SOLID, 1, bSelected ? RGB(0, 0, 255) : RGB(0, 0, 0));
    HPEN hOldPen = dc.SelectObject(&frame);
    HGDIOBJ hOldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
    dc.Rectangle(item.left, item.top, item.right, item.bottom);
    CPen shape(PS_SOLID, bSelected ? 2 : 1, bSelected ? RGB(255, 0, 0) : RGB(0, 0, 255));
    // The pen returned here would be the frame pen, so it is dropped; hOldPen already holds the
    // one to put back.
    dc.SelectObject(&shape);
    item.DeflateRect(BORDER_SHAPE_INSET, BORDER_SHAPE_INSET);
    if (nType == BORDER_NONE) {
        const COLORREF oldText = dc.SetTextColor(bSelected ? RGB(255, 0, 0) : RGB(0, 0, 255));
        dc.TextOut(item.left, item.top, CString("[无轮廓]"));
        dc.SetTextColor(oldText);
    } else {
        DrawBorderShape(dc, nType, item);
    }
    dc.SelectObject(hOldBrush);
    // The caller's pen must be back before the two local pens are destroyed, because GDI does not
    // delete an object that is still selected.
    dc.SelectObject(hOldPen);
    // The device context belongs to the sender of the message; without Detach the CDC destructor
    // would delete it.
    dc.Detach();
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgSlctBorder, CDialog)
    ON_LBN_SELCHANGE(IDC_BORDER_LIST, OnSelchangeBorderList)
    ON_BN_CLICKED(IDC_BORDER_REDRAW, OnBttnpreview)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_SIZE_WIDTH_SPIN, IDC_BORDER_PARAA_SPIN, OnSpin)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgSlctBorder::CDlgSlctBorder(CWnd* pParent)
    : CDialog(IDD_SLCT_BORDER, pParent), m_dLineWidth(0.0), m_dHeight(0.0), m_dParaA(0.0), m_dWidth(0.0),
      m_nType(BORDER_NONE), m_dMaxHeight(BORDER_SIZE_MAX), m_dMaxWidth(BORDER_SIZE_MAX), m_dMaxParaA(10.0)
{
}

// The order matters when reading: type, height and width must be in the members before the maximum
// of parameter A is worked out from them, and only then is A itself checked.
void CDlgSlctBorder::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_LBIndex(pDX, IDC_BORDER_LIST, m_nType);
    DDX_Text(pDX, IDC_BORDER_LINEWIDTH, m_dLineWidth);
    DDV_MinMaxDouble(pDX, m_dLineWidth, 0.0, BORDER_LINE_MAX);
    DDX_Text(pDX, IDC_SIZE_HEIGHT, m_dHeight);
    DDV_MinMaxDouble(pDX, m_dHeight, 0.0, BORDER_SIZE_MAX);
    DDX_Text(pDX, IDC_SIZE_WIDTH, m_dWidth);
    DDV_MinMaxDouble(pDX, m_dWidth, 0.0, BORDER_SIZE_MAX);
    // Parameter A is checked against the sizes just read.
    if (pDX->m_bSaveAndValidate && !pDX->m_bFail)
        UpdateParaAMaximum();
    DDX_Text(pDX, IDC_BORDER_PARAA, m_dParaA);
    DDV_MinMaxDouble(pDX, m_dParaA, 0.0, m_dMaxParaA);
}

BOOL CDlgSlctBorder::OnInitDialog()
{
    // The list is attached first because the rows are added through m_BorderList. The rows must in
    // turn exist before the base class runs the first exchange, which selects row m_nType.
    m_BorderList.SubclassDlgItem(IDC_BORDER_LIST, this);
    for (int i = 0; i < BORDER_TYPE_COUNT; ++i)
        m_BorderList.AddString("");
    UpdateParaAMaximum();
    CDialog::OnInitDialog();
    EnableByType();
    RedrawPreview();
    return TRUE;
}

// Parameter A may reach half the side it rounds: a rounded rectangle 30 wide and 20 high allows
// 10, an upright pill 30 wide allows 15. For the other types the last maximum stays in force.
void CDlgSlctBorder::UpdateParaAMaximum()
{
    if (m_nType == BORDER_ROUND_RECT)
        m_dMaxParaA = (m_dHeight < m_dWidth ? m_dHeight : m_dWidth) / 2;
    else if (m_nType == BORDER_PILL_ACROSS)
        m_dMaxParaA = m_dHeight / 2;
    else if (m_nType == BORDER_PILL_UPRIGHT)
        m_dMaxParaA = m_dWidth / 2;
}

// With no border, or with no row selected (-1), everything is disabled.
void CDlgSlctBorder::EnableByType()
{
    const BOOL bAny = m_nType > BORDER_NONE;
    barcontrols::EnableItems(*this, {IDC_BORDER_LINEWIDTH, IDC_BORDER_LINEWIDTH_SPIN, IDC_SIZE_WIDTH, IDC_SIZE_WIDTH_SPIN}, bAny);
    barcontrols::EnableItems(*this, {IDC_SIZE_HEIGHT, IDC_SIZE_HEIGHT_SPIN}, bAny && !IsSquareType(m_nType));
    barcontrols::EnableItems(*this, {IDC_BORDER_PARAA, IDC_BORDER_PARAA_SPIN}, IsRoundedType(m_nType));
}

// The button is owner-drawn, so this leads to OnDrawItem. No erasing is asked for, since the
// picture paints its whole rectangle white itself.
void CDlgSlctBorder::RedrawPreview()
{
    GetDlgItem(IDC_BORDER_PREVIEW)->Invalidate(FALSE);
}

// Fills para from the members as last read; call UpdateData(TRUE) first if typed values are to
// count. Without a selected row para stays as the caller passed it. The material size is only ever
// raised to the border's size, except for the square types.
void CDlgSlctBorder::GetBorderPara(tagBORDERPARA& para)
{
    if (m_nType < 0)
        return;
    para.nKind = m_nType;
    para.dWidth = m_dWidth;
    para.dHeight = m_dHeight;
    para.dBandWidth = m_dLineWidth;
    para.dShape = m_dParaA;
    if (para.dMaterialWidth < para.dWidth)
        para.dMaterialWidth = para.dWidth;
    if (para.dMaterialHeight < para.dHeight)
        para.dMaterialHeight = para.dHeight;
    // This comes after the material width has been raised, so the copy is large enough: a circle
    // 40 wide with material 30 by 60 ends with material 40 by 40.
    if (IsSquareType(m_nType)) {
        para.dHeight = para.dWidth;
        para.dMaterialHeight = para.dMaterialWidth;
    }
}

// Takes the row straight from the list and leaves the text fields unread, so a half-typed number
// raises no message. The maximum of parameter A follows at the next read.
void CDlgSlctBorder::OnSelchangeBorderList()
{
    m_nType = m_BorderList.GetCurSel();
    EnableByType();
    RedrawPreview();
}

void CDlgSlctBorder::OnBttnpreview()
{
    if (UpdateData(TRUE))
        RedrawPreview();
}

// Stepping up gives a change of -1, so a line width of 0.5 becomes 0.6; stepping down from 0 stays
// at 0. A height or width that would fall below 1 becomes 1. A refused field leaves bRead FALSE,
// and neither the fields nor the preview change.
void CDlgSlctBorder::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    BOOL bRead = FALSE;
    if (nID == IDC_BORDER_LINEWIDTH_SPIN) {
        bRead = StepSpinValue(*this, pNMHDR, m_dLineWidth, 0.1, BelowBecomes{0.0, 0.0});
    } else if (nID == IDC_SIZE_HEIGHT_SPIN) {
        bRead = StepSpinValue(*this, pNMHDR, m_dHeight, 1.0, BelowBecomes{1.0, 1.0});
    } else if (nID == IDC_SIZE_WIDTH_SPIN) {
        bRead = StepSpinValue(*this, pNMHDR, m_dWidth, 1.0, BelowBecomes{1.0, 1.0});
    } else if (nID == IDC_BORDER_PARAA_SPIN) {
        // The maximum follows the sizes the step has just read.
        bRead = StepSpinValue(*this, pNMHDR, m_dParaA, 1.0,
                              [this](double dValue) { return WithinRange{0.0, m_dMaxParaA}(dValue); });
    }
    if (!bRead)
        return;
    UpdateData(FALSE);
    RedrawPreview();
}

// Closes only when the sizes fit. A size that is too large is lowered to its maximum and shown,
// and the dialog stays open so that the user can confirm it. One size is corrected at a time, the
// height first.
void CDlgSlctBorder::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    tagBORDERPARA para = {};
    GetBorderPara(para);
    // The circle and the square take their height from the width: the width is what is
    // too large then.
    if (para.dHeight > m_dMaxHeight && !IsSquareType(m_nType)) {
        m_dHeight = m_dMaxHeight;
        UpdateData(FALSE);
        return;
    }
    // A square type must fit both ways, so the smaller maximum holds: with 100 wide and 80 high
    // allowed, a circle of 90 is set to 80.
    const double dWidthMax = IsSquareType(m_nType) && m_dMaxHeight < m_dMaxWidth ? m_dMaxHeight : m_dMaxWidth;
    if (para.dWidth > dWidthMax) {
        m_dWidth = dWidthMax;
        UpdateData(FALSE);
        return;
    }
    EndDialog(IDOK);
}

// Serves the list and the preview; the list's items are handed to its own DrawItem.
void CDlgSlctBorder::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_BORDER_LIST) {
        m_BorderList.DrawItem(lpDrawItemStruct);
        return;
    }
    if (nIDCtl != IDC_BORDER_PREVIEW) {
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    CRect item(lpDrawItemStruct->rcItem);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN hOldPen = dc.SelectObject(&red);
    HGDIOBJ hOldBrush = dc.SelectStockObject(WHITE_BRUSH);
    dc.Rectangle(item.left, item.top, item.right, item.bottom);
    tagBORDERPARA para = {};
    GetBorderPara(para);
    CRingArray rings;
    if (para.nKind > BORDER_NONE)
        GetBorderRing(rings, para);
    const CDRect bounds = rings.GetOutRect();
    item.DeflateRect(BORDER_PREVIEW_INSET, BORDER_PREVIEW_INSET);
    if (rings.GetRingNumbers() > 0 && bounds.Width() > BORDER_TINY && bounds.Height() > BORDER_TINY) {
        // One scale for both directions keeps the proportions: bounds of 40 by 20 in a box of 100
        // by 80 give 2.5 and 4, so 2.5 is used and the 30 pixels left in height are split into 15
        // above and below.
        const double sx = item.Width() / bounds.Width();
        const double sy = item.Height() / bounds.Height();
        const double s = sx < sy ? sx : sy;
        const CPoint origin(item.left + static_cast<int>((item.Width() - bounds.Width() * s) / 2),
                            item.top + static_cast<int>((item.Height() - bounds.Height() * s) / 2));
        dc.SelectStockObject(HOLLOW_BRUSH);
        rings.Draw(&dc, origin, CDPoint(bounds.left, bounds.top), s, s);
    }
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
    dc.Detach();
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgSameBorder, CDialog)
    ON_EN_CHANGE(IDC_SAMEBORDER_SCALE, OnChangeScale)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_SIZE_WIDTH_SPIN, IDC_SAMEBORDER_SCALE_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgSameBorder::CDlgSameBorder(CWnd* pParent)
    : CDialog(IDD_SAME_BORDER, pParent), m_dActualWidth(0.0), m_dActualHeight(0.0), m_dScale(50.0),
      m_dLineWidth(0.0), m_dRefWidth(0.0), m_dRefHeight(0.0)
{
}

// The shown width and height are read back as well, so after UpdateData(TRUE) the members hold
// what the fields say, not a fresh product of reference and scale.
void CDlgSameBorder::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SAMEBORDER_WIDTH, m_dActualWidth);
    DDX_Text(pDX, IDC_SAMEBORDER_HEIGHT, m_dActualHeight);
    DDX_Text(pDX, IDC_SAMEBORDER_SCALE, m_dScale);
    DDV_MinMaxDouble(pDX, m_dScale, 0.0, 99.0);
    DDX_Text(pDX, IDC_SIZE_WIDTH, m_dLineWidth);
}

// The reference size must be set before the dialog opens. The sizes are worked out before the base
// class call, which shows them: a reference width of 200 at 50 percent shows 100.
BOOL CDlgSameBorder::OnInitDialog()
{
    m_dActualWidth = m_dRefWidth * m_dScale / 100;
    m_dActualHeight = m_dRefHeight * m_dScale / 100;
    CDialog::OnInitDialog();
    return TRUE;
}

// Takes the scale as an argument because m_dScale still holds the old value while the user types.
void CDlgSameBorder::ShowActualSize(double dScale)
{
    m_dActualWidth = m_dRefWidth * dScale / 100;
    m_dActualHeight = m_dRefHeight * dScale / 100;
    // Only the two shown fields: the scale is being typed.
    CDataExchange dx(this, FALSE);
    DDX_Text(&dx, IDC_SAMEBORDER_WIDTH, m_dActualWidth);
    DDX_Text(&dx, IDC_SAMEBORDER_HEIGHT, m_dActualHeight);
}

// Follows the typing without a full UpdateData, which would complain about unfinished input. The
// range of 0 to 99 is checked only when the dialog is read.
void CDlgSameBorder::OnChangeScale()
{
    CString text;
    GetDlgItemText(IDC_SAMEBORDER_SCALE, text);
    char* end = nullptr;
    const double dScale = std::strtod(text, &end);
    // strtod leaves end at the start when it finds no number, so an empty field or a lone minus
    // sign keeps the last sizes.
    if (end != static_cast<LPCSTR>(text))
        ShowActualSize(dScale);
}

void CDlgSameBorder::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (nID == IDC_SAMEBORDER_SCALE_SPIN && StepSpinValue(*this, pNMHDR, m_dScale, 1.0, WithinRange{0.0, 99.0})) {
        // The sizes must be recomputed after the step has read the old ones from the fields, and
        // before UpdateData writes all the fields back.
        ShowActualSize(m_dScale);
        UpdateData(FALSE);
    } else if (nID == IDC_SIZE_WIDTH_SPIN && StepSpinValue(*this, pNMHDR, m_dLineWidth, 0.1, BelowBecomes{0.0, 0.0})) {
        UpdateData(FALSE);
    }
}
