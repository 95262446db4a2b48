/*
 * Collects the settings for text laid along an arc and shows the arc in an owner-drawn preview.
 * The fields are exchanged with the members, while the angle is read separately from one of two
 * combo boxes, according to the rotation mode. A changed size or direction redraws the preview,
 * which is computed from width, height and direction alone. OnApply copies the settings into
 * m_StringInput and sends its address to the main window, leaving the dialog open; OnOK keeps them
 * in the members and closes.
 */
#include <panelkit/ArrangeToolBar.h>

#include <panelkit/BarMessages.h>

#include "BarControls.h"
#include "TextGraphRes.h"
#include "ValueExchange.h"

#include <geomath/ShapePoints.h>
#include <geomstore/FigureBuild.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A width or height stepped below this becomes 1 millimetre.
const double ARC_SIZE_FLOOR = 0.00001;
const COLORREF PREVIEW_INK = RGB(255, 0, 0);

// Pairs each rotation button with its mode. The modes must equal the buttons' positions in their
// group, because DDX_Radio stores that position in m_nRotateMode.
struct RotateChoice {
    int nID;
    int nMode;
};
const RotateChoice ROTATE_CHOICES[] = {{IDC_ARC_NOROTATE, 0}, {IDC_ARC_TONORMAL, 1}, {IDC_ARC_TORADIUS, 2}};

} // namespace

BEGIN_MESSAGE_MAP(CDlgArcLayoutPara, CValueDialog)
    ON_BN_CLICKED(IDC_ARC_NOROTATE, OnNoRotate)
    ON_BN_CLICKED(IDC_ARC_TONORMAL, OnToNormal)
    ON_BN_CLICKED(IDC_ARC_TORADIUS, OnToRadius)
    ON_CBN_DROPDOWN(IDC_ARC_NORMALANGLE, OnDropNormalAngle)
    ON_CBN_DROPDOWN(IDC_ARC_RADIUSANGLE, OnDropRadiusAngle)
    ON_BN_CLICKED(IDC_ARC_UPWARD, OnValueChanged)
    ON_EN_KILLFOCUS(IDC_ARC_WIDTH, OnValueChanged)
    ON_EN_KILLFOCUS(IDC_ARC_HEIGHT, OnValueChanged)
    ON_BN_CLICKED(IDC_ARC_APPLY, OnApply)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgArcLayoutPara::CDlgArcLayoutPara(CWnd* pParent)
    : CValueDialog(IDD_ARC_LAYOUT, pParent), m_nLeftToRight(1), m_nUpward(1), m_dHeight(0.0), m_dWidth(0.0),
      m_nAlign(0), m_nRotateMode(0), m_nSpaceMode(0), m_dAngle(0.0), m_nApplyMode(1)
{
    // These two spins are the ones KeepSpinValueInRange tells apart; it takes any other than the
    // height spin for the width, so a third spin would need a case there.
    BindSpin(IDC_ARC_HEIGHTSPIN, m_dHeight);
    BindSpin(IDC_ARC_WIDTHSPIN, m_dWidth);
}

// The angle is left out on purpose of the exchange: ReadAngle fetches it when the dialog is
// applied or closed. Each DDX_Radio names the first button of a group and stores the index of the
// checked one.
void CDlgArcLayoutPara::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_ARC_LEFTTORIGHT, m_nLeftToRight);
    DDX_Check(pDX, IDC_ARC_UPWARD, m_nUpward);
    valueexchange::DDX_Hundredths(pDX, IDC_ARC_HEIGHT, m_dHeight);
    valueexchange::DDX_Hundredths(pDX, IDC_ARC_WIDTH, m_dWidth);
    DDX_Radio(pDX, IDC_ARC_CENTRED, m_nAlign);
    DDX_Radio(pDX, IDC_ARC_NOROTATE, m_nRotateMode);
    DDX_Radio(pDX, IDC_ARC_LETTERS, m_nSpaceMode);
}

// Both combo boxes start with the same four choices and the same current angle, whichever mode is
// active. The %g format shows 90.0 as 90, matching the choice in the list.
BOOL CDlgArcLayoutPara::OnInitDialog()
{
    CString angle;
    angle.Format("%g", m_dAngle);
    for (int nID : {IDC_ARC_NORMALANGLE, IDC_ARC_RADIUSANGLE}) {
        for (const char* choice : {"0", "90", "180", "270"})
            SendDlgItemMessage(nID, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
        SetDlgItemText(nID, angle);
    }
    return CValueDialog::OnInitDialog();
}

// Mode 1 reads the first combo box, any other value the second. Text that does not begin with a
// number gives 0.
double CDlgArcLayoutPara::ReadAngle(int nMode)
{
    CString text;
    GetDlgItemText(nMode == 1 ? IDC_ARC_NORMALANGLE : IDC_ARC_RADIUSANGLE, text);
    return std::atof(text);
}

// The Enter key arrives here too, from whatever field has the focus. The dialog therefore closes
// only when the focus is on the OK or Cancel button; otherwise Enter accepts the typed value,
// redraws the preview and moves to the next control.
void CDlgArcLayoutPara::OnOK()
{
    CWnd* pFocus = GetFocus();
    // Taken before UpdateData, which may move the focus to a field it refuses.
    const int nFocus = pFocus && IsChild(pFocus) ? pFocus->GetDlgCtrlID() : 0;
    if (!UpdateData(TRUE))
        return;
    if (nFocus == IDOK || nFocus == IDCANCEL) {
        // Without rotation the angle is stored as 0, whatever the combo boxes contain.
        m_dAngle = m_nRotateMode == 1 || m_nRotateMode == 2 ? ReadAngle(m_nRotateMode) : 0.0;
        EndDialog(IDOK);
        return;
    }
    RedrawPreview();
    NextDlgCtrl();
}

// Nothing is sent when a field is refused. The receiver gets a pointer to the dialog's own member,
// which is valid only while the dialog object exists.
void CDlgArcLayoutPara::OnApply()
{
    if (!UpdateData(TRUE))
        return;
    m_dAngle = ReadAngle(m_nRotateMode == 1 ? 1 : 2);
    m_StringInput.dWidth = m_dWidth;
    m_StringInput.dHeight = m_dHeight;
    tagCURVELAYOUTPARA& curve = m_StringInput.curvePara;
    curve.nStyle = 1;
    curve.nDirectMode = static_cast<short>(m_nRotateMode);
    curve.nWordMode = static_cast<short>(m_nSpaceMode);
    curve.nBaseLine = 0;
    curve.nEndAlign = static_cast<short>(m_nAlign);
    // The check box says left to right while the structure asks for the reverse, so the value is
    // negated.
    curve.bReverse = !m_nLeftToRight;
    curve.nArcKind = m_nUpward;
    curve.dAngle = m_dAngle;
    barcontrols::SendToMainWnd(MM_ARRANGE, m_nApplyMode ? ARRANGE_ARC : ARRANGE_TOCURVES,
                               reinterpret_cast<LPARAM>(&m_StringInput));
}

void CDlgArcLayoutPara::OnNoRotate()
{
    GetDlgItem(IDC_ARC_NORMALANGLE)->EnableWindow(FALSE);
    OnValueChanged();
}

// Enables the combo box of the chosen mode alone, the same one that ReadAngle uses for mode 1.
void CDlgArcLayoutPara::OnToNormal()
{
    GetDlgItem(IDC_ARC_NORMALANGLE)->EnableWindow(TRUE);
    GetDlgItem(IDC_ARC_RADIUSANGLE)->EnableWindow(FALSE);
    OnValueChanged();
}

void CDlgArcLayoutPara::OnToRadius()
{
    GetDlgItem(IDC_ARC_NORMALANGLE)->EnableWindow(FALSE);
    GetDlgItem(IDC_ARC_RADIUSANGLE)->EnableWindow(TRUE);
    OnValueChanged();
}

// Opening the list also chooses its mode. The buttons are set by hand because CheckDlgButton sends
// no click, so OnToNormal does not run. The preview needs no redraw, since it does not depend on
// the rotation.
void CDlgArcLayoutPara::OnDropNormalAngle()
{
    m_nRotateMode = 1;
    for (const RotateChoice& choice : ROTATE_CHOICES)
        CheckDlgButton(choice.nID, choice.nMode == m_nRotateMode ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgArcLayoutPara::OnDropRadiusAngle()
{
    m_nRotateMode = 2;
    for (const RotateChoice& choice : ROTATE_CHOICES)
        CheckDlgButton(choice.nID, choice.nMode == m_nRotateMode ? BST_CHECKED : BST_UNCHECKED);
}

// The preview is redrawn even if the read fails; it then uses whatever the members hold.
void CDlgArcLayoutPara::OnValueChanged()
{
    UpdateData(TRUE);
    RedrawPreview();
}

// Works through a reference, so the member itself is corrected: a height stepped from 1 to 0
// becomes 1 again, while 0.5 is left alone.
void CDlgArcLayoutPara::KeepSpinValueInRange(UINT nSpinID)
{
    double& value = nSpinID == IDC_ARC_HEIGHTSPIN ? m_dHeight : m_dWidth;
    if (value < ARC_SIZE_FLOOR)
        value = 1.0;
}

void CDlgArcLayoutPara::OnSpinStepped(UINT)
{
    RedrawPreview();
}

void CDlgArcLayoutPara::RedrawPreview()
{
    if (CWnd* pPreview = GetDlgItem(IDC_ARC_PREVIEW))
        pPreview->Invalidate();
}

void CDlgArcLayoutPara::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_ARC_PREVIEW) {
        CDC dc;
        dc.Attach(lpDrawItemStruct->hDC);
        DrawPreview(dc, CRect(lpDrawItemStruct->rcItem));
        dc.Detach();
    }
    // The base class is called for the preview as well, after the device context has been
    // detached.
    CValueDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The arc across a box of the dialog's width and height with the square around its circle,
// scaled to fit the button and centred in it.
void CDlgArcLayoutPara::DrawPreview(CDC& dc, const CRect& rect)
{
    CDPoint centre;
    CDPoint ends[2];
    double dRadius = 0.0;
    const int nSense = GetQuickArcPara(CDRect(0.0, 0.0, m_dWidth, m_dHeight), m_nUpward, centre, dRadius, ends[0],
                                       ends[1]);
    // The sense returned decides which end comes first, so that the arc from first to second
    // always follows the growing angle.
    const CDPoint first = nSense ? ends[0] : ends[1];
    const CDPoint second = nSense ? ends[1] : ends[0];
    const CDRect extent = GetArcExtent(centre, dRadius, dRadius, 0.0, first, second, 0);
    // A flat extent, as from a width or height of 0, would lead to a division by zero below.
    if (extent.Width() <= ARC_SIZE_FLOOR || extent.Height() <= ARC_SIZE_FLOOR)
        return;
    // The smaller ratio fits both ways: an extent of 200 by 100 in a button of 100 by 80 gives 0.5
    // and 0.8, so 0.5 is used and 15 pixels stay free above and below.
    const double dScale = std::min(rect.Width() / extent.Width(), rect.Height() / extent.Height());
    const double dLeft = rect.left + (rect.Width() - extent.Width() * dScale) / 2;
    const double dTop = rect.top + (rect.Height() - extent.Height() * dScale) / 2;
    auto toButton = [&](double x, double y) {
        return CPoint(static_cast<int>(dLeft + (x - extent.left) * dScale),
                      static_cast<int>(dTop + (y - extent.top) * dScale));
    };
    const CPoint topLeft = toButton(centre.x - dRadius, centre.y - dRadius);
    const CPoint bottomRight = toButton(centre.x + dRadius, centre.y + dRadius);
    const CRect circle(topLeft, bottomRight);
    CPen pen(PS_SOLID, 1, PREVIEW_INK);
    HPEN hOldPen = dc.SelectObject(&pen);
    HGDIOBJ hOldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(circle);
    // Page y grows downward, so the arc's growing angle turns clockwise on the screen.
    const int nOldDirection = ::SetArcDirection(dc.m_hDC, AD_CLOCKWISE);
    // The end points only give directions from the centre, so rounding them to whole pixels does
    // not move the arc off its circle.
    dc.Arc(circle, toButton(first.x, first.y), toButton(second.x, second.y));
    ::SetArcDirection(dc.m_hDC, nOldDirection);
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
}
