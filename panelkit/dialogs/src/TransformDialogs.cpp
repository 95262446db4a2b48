/*
 * Provides the dialogs for moving, mirroring, rotating, scaling and slanting 2D shapes; they
 * collect numbers and modes and leave the transformation itself to their user. Members travel to
 * and from the controls through DoDataExchange, and the mode buttons and check boxes decide which
 * number fields are enabled. The scaling dialog also keeps sizes and ratios consistent: after an
 * edit or a spin step, one of its Follow methods recalculates the dependent values from the old
 * size, and the result is written back to the controls.
 */
#include <panelkit/TransformDialogs.h>

#include "DialogValues.h"
#include "PanelkitRes.h"

#include <cmath>

namespace {

const double TRANSFORM_STEP = 1.0;
const double TRANSFORM_FINE_STEP = 0.1;
const double TRANSFORM_ZERO_EXTENT = 1e-5;

// The ratio that takes the present size to the size; an extent of 0 keeps the old ratio.
double RatioOf(double dSize, double dPresent, double dOldRatio)
{
    // A size of 150 over a present size of 100 gives 1.5. Comparing the absolute value keeps a
    // present size of 0, or nearly 0, from producing an infinite or huge ratio.
    return std::fabs(dPresent) > TRANSFORM_ZERO_EXTENT ? dSize / dPresent : dOldRatio;
}

} // namespace

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlg2DSMove, CValueDialog)
    ON_BN_CLICKED(IDC_MOVE_RELATIVE, OnModeButton)
    ON_BN_CLICKED(IDC_MOVE_ABSOLUTE, OnModeButton)
END_MESSAGE_MAP()

CDlg2DSMove::CDlg2DSMove(CWnd* pParent)
    : CValueDialog(IDD_2D_MOVE, pParent), m_dRelX(0.0), m_dRelY(0.0), m_dAbsX(0.0), m_dAbsY(0.0),
      m_nMode(MOVE_RELATIVE)
{
    BindSpin(IDC_MOVE_RELX_SPIN, m_dRelX, TRANSFORM_STEP);
    BindSpin(IDC_MOVE_RELY_SPIN, m_dRelY, TRANSFORM_STEP);
    BindSpin(IDC_MOVE_ABSX_SPIN, m_dAbsX, TRANSFORM_FINE_STEP);
    BindSpin(IDC_MOVE_ABSY_SPIN, m_dAbsY, TRANSFORM_FINE_STEP);
}

void CDlg2DSMove::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    RoundForShow({&m_dRelX, &m_dRelY, &m_dAbsX, &m_dAbsY});
    DDX_Text(pDX, IDC_MOVE_RELX, m_dRelX);
    DDX_Text(pDX, IDC_MOVE_RELY, m_dRelY);
    DDX_Text(pDX, IDC_MOVE_ABSX, m_dAbsX);
    DDX_Text(pDX, IDC_MOVE_ABSY, m_dAbsY);
    // DDX_Radio stores the zero-based position of the chosen button in the group that begins with
    // this one, so the mode constants have to follow the order of the buttons.
    DDX_Radio(pDX, IDC_MOVE_RELATIVE, m_nMode);
}

BOOL CDlg2DSMove::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableByMode();
    return TRUE;
}

void CDlg2DSMove::EnableByMode()
{
    // Reads m_nMode and not the buttons, so an exchange must have been completed first. The base
    // OnInitDialog and the UpdateData in OnModeButton see to that.
    const BOOL bAbsolute = m_nMode == MOVE_ABSOLUTE;
    barcontrols::EnableItems(*this, {IDC_MOVE_RELX, IDC_MOVE_RELX_SPIN, IDC_MOVE_RELY, IDC_MOVE_RELY_SPIN}, !bAbsolute);
    barcontrols::EnableItems(*this, {IDC_MOVE_ABSX, IDC_MOVE_ABSX_SPIN, IDC_MOVE_ABSY, IDC_MOVE_ABSY_SPIN}, bAbsolute);
}

void CDlg2DSMove::OnModeButton()
{
    // UpdateData returns FALSE when a box holds text that is not a number. The fields then stay
    // enabled or disabled as they were.
    if (UpdateData(TRUE))
        EnableByMode();
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlg2DMirror, CValueDialog)
    ON_BN_CLICKED(IDC_MIRROR_HORZ, OnModeButton)
    ON_BN_CLICKED(IDC_MIRROR_VERT, OnModeButton)
    ON_BN_CLICKED(IDC_MIRROR_FIXED, OnModeButton)
    ON_BN_CLICKED(IDC_MIRROR_FREE, OnModeButton)
END_MESSAGE_MAP()

CDlg2DMirror::CDlg2DMirror(CWnd* pParent)
    : CValueDialog(IDD_2D_MIRROR, pParent), m_nKeepSource(0), m_dAngle(0.0), m_nMode(MIRROR_HORIZONTAL)
{
    BindSpin(IDC_TRANSFORM_ANGLE_SPIN, m_dAngle, TRANSFORM_STEP);
}

void CDlg2DMirror::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    RoundForShow({&m_dAngle});
    DDX_Check(pDX, IDC_KEEP_SOURCE, m_nKeepSource);
    DDX_Text(pDX, IDC_TRANSFORM_ANGLE, m_dAngle);
    DDX_Radio(pDX, IDC_MIRROR_HORZ, m_nMode);
}

BOOL CDlg2DMirror::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The constructor chooses MIRROR_HORIZONTAL, which takes no angle, so the angle field starts
    // disabled. OnModeButton enables it for MIRROR_FIXED_ANGLE alone.
    barcontrols::EnableItems(*this, {IDC_TRANSFORM_ANGLE, IDC_TRANSFORM_ANGLE_SPIN}, FALSE);
    return TRUE;
}

void CDlg2DMirror::OnModeButton()
{
    if (UpdateData(TRUE))
        barcontrols::EnableItems(*this, {IDC_TRANSFORM_ANGLE, IDC_TRANSFORM_ANGLE_SPIN}, m_nMode == MIRROR_FIXED_ANGLE);
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlg2DRotate, CValueDialog)
    ON_BN_CLICKED(IDC_ROTATE_HAND, OnModeButton)
    ON_BN_CLICKED(IDC_ROTATE_FIXED, OnModeButton)
END_MESSAGE_MAP()

CDlg2DRotate::CDlg2DRotate(CWnd* pParent)
    : CValueDialog(IDD_2D_ROTATE, pParent), m_nKeepSource(0), m_dAngle(0.0), m_nMode(ROTATE_BY_HAND)
{
    BindSpin(IDC_TRANSFORM_ANGLE_SPIN, m_dAngle, TRANSFORM_STEP);
}

void CDlg2DRotate::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    RoundForShow({&m_dAngle});
    DDX_Check(pDX, IDC_KEEP_SOURCE, m_nKeepSource);
    DDX_Text(pDX, IDC_TRANSFORM_ANGLE, m_dAngle);
    DDX_Radio(pDX, IDC_ROTATE_HAND, m_nMode);
    // Must follow DDX_Radio, which has just brought m_nMode up to date when the controls are being
    // read. If a field cannot be read, the exchange is broken off before this point.
    barcontrols::EnableItems(*this, {IDC_TRANSFORM_ANGLE, IDC_TRANSFORM_ANGLE_SPIN}, m_nMode == ROTATE_FIXED_ANGLE);
}

BOOL CDlg2DRotate::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The exchange inside the base call has already set these controls by mode, so this later call
    // decides their state on opening.
    barcontrols::EnableItems(*this, {IDC_TRANSFORM_ANGLE, IDC_TRANSFORM_ANGLE_SPIN}, FALSE);
    return TRUE;
}

void CDlg2DRotate::OnModeButton()
{
    // The exchange itself enables or disables the angle field, so nothing more is needed here.
    UpdateData(TRUE);
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlg2DEnlarge, CDialog)
    ON_EN_KILLFOCUS(IDC_SIZE_WIDTH, OnKillfocusWidth)
    ON_EN_KILLFOCUS(IDC_SIZE_HEIGHT, OnKillfocusHeight)
    ON_EN_KILLFOCUS(IDC_ENLARGE_HRATIO, OnKillfocusHRatio)
    ON_EN_KILLFOCUS(IDC_ENLARGE_VRATIO, OnKillfocusVRatio)
    ON_BN_CLICKED(IDC_ENLARGE_KEEPRATIO, OnCheckKeepRatio)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_SIZE_WIDTH_SPIN, IDC_ENLARGE_VRATIO_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlg2DEnlarge::CDlg2DEnlarge(CWnd* pParent)
    : CDialog(IDD_2D_ENLARGE, pParent), m_nKeepSource(0), m_nKeepRatio(0), m_dHeight(0.0), m_dWidth(0.0),
      m_dHRatio(1.0), m_dVRatio(1.0), m_dOldHeight(0.0), m_dOldWidth(0.0)
{
}

void CDlg2DEnlarge::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    RoundForShow({&m_dHeight, &m_dWidth, &m_dHRatio, &m_dVRatio, &m_dOldHeight, &m_dOldWidth});
    DDX_Check(pDX, IDC_KEEP_SOURCE, m_nKeepSource);
    DDX_Check(pDX, IDC_ENLARGE_KEEPRATIO, m_nKeepRatio);
    DDX_Text(pDX, IDC_SIZE_HEIGHT, m_dHeight);
    DDX_Text(pDX, IDC_SIZE_WIDTH, m_dWidth);
    DDX_Text(pDX, IDC_ENLARGE_HRATIO, m_dHRatio);
    DDX_Text(pDX, IDC_ENLARGE_VRATIO, m_dVRatio);
    // The old sizes take part in the exchange too, so reading the dialog fetches them back from
    // their own controls.
    DDX_Text(pDX, IDC_ENLARGE_OLDHEIGHT, m_dOldHeight);
    DDX_Text(pDX, IDC_ENLARGE_OLDWIDTH, m_dOldWidth);
}

BOOL CDlg2DEnlarge::OnInitDialog()
{
    // The caller has to set the old size before the dialog opens. It is copied before the base
    // call because that call writes the members to the controls.
    m_dWidth = m_dOldWidth;
    m_dHeight = m_dOldHeight;
    CDialog::OnInitDialog();
    return TRUE;
}

void CDlg2DEnlarge::FollowWidth()
{
    // With an old size of 100 by 50, a width of 150 gives a horizontal ratio of 1.5. If the ratio
    // is kept, the vertical one becomes 1.5 as well and the height 75. An old width of 0 leaves
    // the ratio unchanged.
    m_dHRatio = RatioOf(m_dWidth, m_dOldWidth, m_dHRatio);
    if (!m_nKeepRatio)
        return;
    m_dVRatio = m_dHRatio;
    m_dHeight = m_dVRatio * m_dOldHeight;
}

void CDlg2DEnlarge::FollowHeight()
{
    // The mirror image of FollowWidth: with an old size of 100 by 50 and the ratio kept, a height
    // of 100 gives 2 for both ratios and a width of 200.
    m_dVRatio = RatioOf(m_dHeight, m_dOldHeight, m_dVRatio);
    if (!m_nKeepRatio)
        return;
    m_dHRatio = m_dVRatio;
    m_dWidth = m_dHRatio * m_dOldWidth;
}

void CDlg2DEnlarge::FollowHRatio()
{
    // Here the ratio is the input, so there is no division, and an old width of 0 simply gives a
    // width of 0.
    m_dWidth = m_dOldWidth * m_dHRatio;
    if (!m_nKeepRatio)
        return;
    m_dVRatio = m_dHRatio;
    m_dHeight = m_dHRatio * m_dOldHeight;
}

void CDlg2DEnlarge::FollowVRatio()
{
    m_dHeight = m_dOldHeight * m_dVRatio;
    if (!m_nKeepRatio)
        return;
    m_dHRatio = m_dVRatio;
    m_dWidth = m_dVRatio * m_dOldWidth;
}

void CDlg2DEnlarge::OnKillfocusWidth()
{
    // The fields are read before the calculation and written after it, so the Follow method works
    // on what was just typed. If a field cannot be read, nothing is recalculated. The other three
    // focus handlers work alike.
    if (!UpdateData(TRUE))
        return;
    FollowWidth();
    UpdateData(FALSE);
}

void CDlg2DEnlarge::OnKillfocusHeight()
{
    if (!UpdateData(TRUE))
        return;
    FollowHeight();
    UpdateData(FALSE);
}

void CDlg2DEnlarge::OnKillfocusHRatio()
{
    if (!UpdateData(TRUE))
        return;
    FollowHRatio();
    UpdateData(FALSE);
}

void CDlg2DEnlarge::OnKillfocusVRatio()
{
    if (!UpdateData(TRUE))
        return;
    FollowVRatio();
    UpdateData(FALSE);
}

void CDlg2DEnlarge::OnCheckKeepRatio()
{
    if (!UpdateData(TRUE))
        return;
    // Switching the option on makes the horizontal ratio win. With ratios of 2 and 3 and an old
    // height of 50, the vertical ratio becomes 2 and the height 100. Switching it off changes no
    // values.
    if (m_nKeepRatio) {
        m_dVRatio = m_dHRatio;
        m_dHeight = m_dHRatio * m_dOldHeight;
    }
    UpdateData(FALSE);
}

// One handler serves the whole range of spin identifiers. When StepSpinValue returns false, or the
// identifier is none of the four, the chain ends in the plain return and the controls are not
// rewritten. A result of 0 lets the spin control carry on with its own change.
void CDlg2DEnlarge::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (nID == IDC_SIZE_WIDTH_SPIN && StepSpinValue(*this, pNMHDR, m_dWidth, TRANSFORM_STEP, NoLimit))
        FollowWidth();
    else if (nID == IDC_SIZE_HEIGHT_SPIN && StepSpinValue(*this, pNMHDR, m_dHeight, TRANSFORM_STEP, NoLimit))
        FollowHeight();
    else if (nID == IDC_ENLARGE_HRATIO_SPIN && StepSpinValue(*this, pNMHDR, m_dHRatio, TRANSFORM_FINE_STEP, NoLimit))
        FollowHRatio();
    else if (nID == IDC_ENLARGE_VRATIO_SPIN && StepSpinValue(*this, pNMHDR, m_dVRatio, TRANSFORM_FINE_STEP, NoLimit))
        FollowVRatio();
    else
        return;
    UpdateData(FALSE);
}

void CDlg2DEnlarge::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Pressing Enter can close the dialog without the edit box losing focus, so the ratios are
    // worked out again from the sizes just read.
    m_dHRatio = RatioOf(m_dWidth, m_dOldWidth, m_dHRatio);
    m_dVRatio = RatioOf(m_dHeight, m_dOldHeight, m_dVRatio);
    if (m_nKeepRatio)
        m_dVRatio = m_dHRatio;
    // EndDialog is called directly because CDialog::OnOK would run UpdateData again and replace
    // the calculated ratios with the text in the boxes.
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlg2DSlop, CValueDialog)
    ON_BN_CLICKED(IDC_SLOP_HORZ_ON, OnCheckHorz)
    ON_BN_CLICKED(IDC_SLOP_VERT_ON, OnCheckVert)
END_MESSAGE_MAP()

CDlg2DSlop::CDlg2DSlop(CWnd* pParent)
    : CValueDialog(IDD_2D_SLOP, pParent), m_nHorzOn(0), m_nKeepSource(0), m_nVertOn(0), m_dHorzAngle(0.0),
      m_dVertAngle(0.0)
{
    BindSpin(IDC_SLOP_HORZ_SPIN, m_dHorzAngle, TRANSFORM_STEP);
    BindSpin(IDC_SLOP_VERT_SPIN, m_dVertAngle, TRANSFORM_STEP);
}

void CDlg2DSlop::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    RoundForShow({&m_dHorzAngle, &m_dVertAngle});
    DDX_Check(pDX, IDC_SLOP_HORZ_ON, m_nHorzOn);
    DDX_Check(pDX, IDC_KEEP_SOURCE, m_nKeepSource);
    DDX_Check(pDX, IDC_SLOP_VERT_ON, m_nVertOn);
    DDX_Text(pDX, IDC_SLOP_HORZ, m_dHorzAngle);
    DDX_Text(pDX, IDC_SLOP_VERT, m_dVertAngle);
}

BOOL CDlg2DSlop::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both check boxes start cleared by the constructor, so both angles start disabled until their
    // own box is checked.
    barcontrols::EnableItems(*this, {IDC_SLOP_HORZ, IDC_SLOP_HORZ_SPIN, IDC_SLOP_VERT, IDC_SLOP_VERT_SPIN}, FALSE);
    return TRUE;
}

void CDlg2DSlop::OnCheckHorz()
{
    // The check box must be read into m_nHorzOn before the test. The vertical pair is handled
    // separately, so either slant can be used alone or both together.
    if (UpdateData(TRUE))
        barcontrols::EnableItems(*this, {IDC_SLOP_HORZ, IDC_SLOP_HORZ_SPIN}, m_nHorzOn != 0);
}

void CDlg2DSlop::OnCheckVert()
{
    if (UpdateData(TRUE))
        barcontrols::EnableItems(*this, {IDC_SLOP_VERT, IDC_SLOP_VERT_SPIN}, m_nVertOn != 0);
}
