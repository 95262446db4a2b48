/*
 * Handles two dialogs for cutting settings, one for cut letters and one for a router. The first
 * loads a style and a knife from its style file into its members, shows them, and on OK builds a
 * new style from the members and writes it back. Its lead-in and bridge settings live in member
 * dialogs that read from and add to the same style. In both dialogs a click first moves the
 * controls into the members and then enables or disables the controls that depend on them, so the
 * enabling code must run on fresh members.
 */
#include <panelkit/CutLetterDialogs.h>

#include <panelkit/KnifeFile.h>

#include "EngraveStyleCommon.h"
#include "PanelkitRes.h"

namespace cutletterdialogs {

// These steps are handed to engravestyle::Spin, while CORNER_MOST bounds the corner distance typed
// in the cut letter dialog.
const double DEPTH_STEP = 0.2;
const double INLAY_GAP_STEP = 0.1;
const double CORNER_MOST = 10.0;
const double ROUTER_STEP = 0.1;
const double ROUTER_CORNER_STEP = 0.01;
// These codes are stored as mainMode in the style. ContourCode writes them and LoadStyle reads
// them back, so both must change together, and a new value would make existing style files load
// with another contour.
const int MODE_INNER = 4;
const int MODE_AS_DRAWN = 7;
const int MODE_OUTER = 8;

// Turns the radio choice into the stored code: INNER gives 4, OUTER gives 8, and anything else
// gives 7, the contour as drawn.
int ContourCode(int nContour)
{
    if (nContour == CDlgSplitEngrave::INNER)
        return MODE_INNER;
    return nContour == CDlgSplitEngrave::OUTER ? MODE_OUTER : MODE_AS_DRAWN;
}

} // namespace cutletterdialogs

// The contour buttons are mapped in two ranges that lead to one handler. The compensation box has
// no entry, so clicking it does not run SetWindowStatus.
BEGIN_MESSAGE_MAP(CDlgSplitEngrave, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CUTLETTER_AS_DRAWN, IDC_CUTLETTER_AS_DRAWN, OnRadioContour)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CUTLETTER_INNER, IDC_CUTLETTER_OUTER, OnRadioContour)
    ON_BN_CLICKED(IDC_CUTLETTER_3D, OnCheck3DPath)
    ON_BN_CLICKED(IDC_ENGRAVE_LAYERED, OnCheckLayered)
    ON_BN_CLICKED(IDC_ENGRAVE_INLAY, OnCheckInlay)
    ON_CBN_SELCHANGE(IDC_ENGRAVE_MAIN_TOOL, OnSelchangeKnife)
    ON_BN_CLICKED(IDC_ENGRAVE_MAIN_LIBRARY, OnBttnLibrary)
    ON_BN_CLICKED(IDC_ENGRAVE_LEAD, OnBttnLead)
    ON_BN_CLICKED(IDC_ENGRAVE_BRIDGE, OnBttnBridge)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_ENGRAVE_DEPTH_SPIN, IDC_ENGRAVE_INLAY_GAP_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgSplitEngrave::CDlgSplitEngrave(CWnd* pParent)
    : CDialog(IDD_CUT_LETTER, pParent), m_nContour(INNER), m_dDepth(2.0), m_bCompensate(1), m_b3DPath(0),
      m_dCornerDistance(0.1), m_nDirection(0), m_bKeepCorners(0), m_bLayered(0), m_dPassDepth(0.2), m_bInlay(0),
      m_dInlayGap(0.0), m_bCheckErrors(0), m_bSplitCrossing(0), m_Knife(engravestyle::ZeroKnife())
{
}

void CDlgSplitEngrave::DoDataExchange(CDataExchange* pDX)
{
    using valueexchange::DDX_Hundredths;
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ENGRAVE_MAIN_TOOL, m_cmbKnife);
    // DDX_Radio stores the zero-based position of the checked button within the group starting at
    // this control, so the order of the buttons must agree with the values of INNER, OUTER and
    // AS_DRAWN.
    DDX_Radio(pDX, IDC_CUTLETTER_INNER, m_nContour);
    DDX_Hundredths(pDX, IDC_ENGRAVE_DEPTH, m_dDepth);
    DDX_Check(pDX, IDC_CUTLETTER_COMPENSATE, m_bCompensate);
    DDX_Check(pDX, IDC_CUTLETTER_3D, m_b3DPath);
    DDX_Hundredths(pDX, IDC_CUTLETTER_CORNER, m_dCornerDistance);
    // The check directly follows the exchange of its own control, so a refused value puts the
    // focus there. Outside 0 to 10 UpdateData(TRUE) returns FALSE, and the fields exchanged below
    // keep their old values.
    DDV_MinMaxDouble(pDX, m_dCornerDistance, 0.0, cutletterdialogs::CORNER_MOST);
    DDX_Radio(pDX, IDC_ENGRAVE_CCW, m_nDirection);
    DDX_Check(pDX, IDC_ENGRAVE_KEEP_CORNERS, m_bKeepCorners);
    DDX_Check(pDX, IDC_ENGRAVE_LAYERED, m_bLayered);
    DDX_Hundredths(pDX, IDC_ENGRAVE_PASS_DEPTH, m_dPassDepth);
    DDX_Check(pDX, IDC_ENGRAVE_INLAY, m_bInlay);
    DDX_Hundredths(pDX, IDC_ENGRAVE_INLAY_GAP, m_dInlayGap);
    DDX_Check(pDX, IDC_ENGRAVE_CHECK_ERRORS, m_bCheckErrors);
    DDX_Check(pDX, IDC_ENGRAVE_SPLIT_CROSSING, m_bSplitCrossing);
}

BOOL CDlgSplitEngrave::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_cmbKnife to its control; the combo box
    // cannot be filled before that.
    CDialog::OnInitDialog();
    m_cmbKnife.SetInitData();
    engravestyle::TellWhenNoKnife(m_cmbKnife);
    tagGRAVEKNIFESTYLE style;
    tagGRAVEKNIFEPARA rough;
    // When the style file cannot be read, the members keep the constructor's values, such as an
    // inner contour and a depth of 2.0. The rough knife is read only because the call delivers it,
    // and is then dropped.
    if (engravestyle::ReadStyleFile(GetSpltGraveFile, style, rough, m_Knife))
        LoadStyle(style);
    engravestyle::ShowKnife(m_cmbKnife, m_Knife);
    // Shows the loaded members before SetWindowStatus, which writes to the controls itself only
    // for a 3D path.
    UpdateData(FALSE);
    SetWindowStatus();
    return TRUE;
}

void CDlgSplitEngrave::LoadStyle(tagGRAVEKNIFESTYLE& style)
{
    using namespace cutletterdialogs;
    m_nDirection = style.contourDirection;
    m_dDepth = style.depth;
    m_bInlay = style.inlay;
    m_dCornerDistance = style.cornerDistance;
    // An unknown mainMode matches no branch and leaves the contour as it was.
    if (style.mainMode == MODE_INNER)
        m_nContour = INNER;
    else if (style.mainMode == MODE_OUTER)
        m_nContour = OUTER;
    else if (style.mainMode == MODE_AS_DRAWN)
        m_nContour = AS_DRAWN;
    // A 3D path exists only for inner and outer contours, so thirdMode is ignored for an as-drawn
    // style and m_b3DPath stays unchanged.
    if (style.mainMode == MODE_INNER || style.mainMode == MODE_OUTER)
        m_b3DPath = style.thirdMode == 1;
    // A 3D path implies compensation, whatever the file holds; SetWindowStatus and GetGraveStyle
    // keep the same rule.
    m_bCompensate = m_b3DPath ? 1 : style.toolCompensation;
    m_bLayered = style.layered;
    m_dPassDepth = style.passDepth;
    m_bKeepCorners = style.keepSharpCorners;
    m_dInlayGap = style.inlayGap;
    m_Bridge.SetBridgeStyle(style);
    m_LeadIn.SetLeadStyle(style);
}

// Works from the members alone, so handlers call it only after a successful UpdateData(TRUE). That
// matters all the more because the 3D branch writes all members back and would overwrite text not
// yet read.
void CDlgSplitEngrave::SetWindowStatus()
{
    const BOOL bContour = m_nContour != AS_DRAWN;
    // The 3D box may stay checked while as-drawn is chosen; it then has no effect, and it counts
    // again when the user returns to an inner or outer contour.
    const BOOL b3D = bContour && m_b3DPath;
    if (b3D) {
        m_bCompensate = 1;
        m_bKeepCorners = 0;
        UpdateData(FALSE);
    }
    barcontrols::EnableItems(*this, {IDC_CUTLETTER_COMPENSATE, IDC_CUTLETTER_3D, IDC_ENGRAVE_CCW, IDC_ENGRAVE_CW},
                             bContour);
    barcontrols::EnableItems(*this, {IDC_CUTLETTER_CORNER}, b3D);
    barcontrols::EnableItems(*this, {IDC_ENGRAVE_LEAD, IDC_ENGRAVE_BRIDGE}, bContour && !b3D);
    barcontrols::EnableItems(*this, {IDC_ENGRAVE_KEEP_CORNERS}, !b3D);
    barcontrols::EnableItems(*this, {IDC_ENGRAVE_PASS_DEPTH, IDC_ENGRAVE_PASS_DEPTH_SPIN}, m_bLayered != 0);
    barcontrols::EnableItems(*this, {IDC_ENGRAVE_INLAY_GAP, IDC_ENGRAVE_INLAY_GAP_SPIN}, m_bInlay != 0);
}

void CDlgSplitEngrave::GetGraveStyle(tagGRAVEKNIFESTYLE& style)
{
    using namespace cutletterdialogs;
    // Starts from ZeroStyle, so the fields skipped below for an as-drawn contour hold its values
    // and not leftovers.
    style = engravestyle::ZeroStyle();
    style.kind = 1;
    style.depth = m_dDepth;
    style.female = 1;
    style.mainMode = ContourCode(m_nContour);
    style.secondMode = -1;
    if (style.mainMode != MODE_AS_DRAWN) {
        style.thirdMode = m_b3DPath;
        style.cornerDistance = m_dCornerDistance;
    }
    // The compensation box stays enabled under a 3D path and can be cleared there, so the value is
    // forced again here. An inner contour with 3D gives mainMode 4, thirdMode 1 and
    // toolCompensation 1; as drawn gives mainMode 7 and the box as it stands.
    style.toolCompensation = m_b3DPath && style.mainMode != MODE_AS_DRAWN ? 1 : m_bCompensate;
    style.inlay = m_bInlay;
    style.inlayGap = m_dInlayGap;
    style.layered = m_bLayered;
    style.passDepth = m_dPassDepth;
    style.contourDirection = m_nDirection;
    style.keepSharpCorners = m_bKeepCorners;
    // Bridges and lead-ins belong to inner and outer contours only, matching the buttons that
    // SetWindowStatus disables for as-drawn.
    if (style.mainMode != MODE_AS_DRAWN) {
        m_Bridge.GetBridgeStyle(style);
        m_LeadIn.GetLeadStyle(style);
    }
}

void CDlgSplitEngrave::OnRadioContour(UINT)
{
    // When a control holds a value that cannot be accepted, UpdateData returns FALSE and the
    // enabling stays as it was.
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void CDlgSplitEngrave::OnCheck3DPath()
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void CDlgSplitEngrave::OnCheckLayered()
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void CDlgSplitEngrave::OnCheckInlay()
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void CDlgSplitEngrave::OnSelchangeKnife()
{
    // Keeps m_Knife in step with the combo box, because OnOK checks the depth against m_Knife and
    // writes it to the file.
    engravestyle::ReadShownKnife(m_cmbKnife, m_Knife);
}

void CDlgSplitEngrave::OnBttnLibrary()
{
    // A negative result leaves m_Knife alone. Otherwise the knife is read here, since a selection
    // made by code sends no CBN_SELCHANGE.
    if (engravestyle::ChooseInLibrary(m_cmbKnife) >= 0)
        engravestyle::ReadShownKnife(m_cmbKnife, m_Knife);
}

void CDlgSplitEngrave::OnBttnLead()
{
    // The dialog is a member, so what is set in it remains until GetGraveStyle collects it.
    m_LeadIn.DoModal();
}

void CDlgSplitEngrave::OnBttnBridge()
{
    m_Bridge.DoModal();
}

void CDlgSplitEngrave::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    using namespace cutletterdialogs;
    *pResult = 0;
    // A new spin control needs a case here and also an id inside the range given in the message
    // map.
    switch (nID) {
    case IDC_ENGRAVE_DEPTH_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dDepth, DEPTH_STEP, engravestyle::DEPTH_LIMIT);
        break;
    case IDC_ENGRAVE_PASS_DEPTH_SPIN:
        // The limit follows the depth the dialog holds after reading its controls.
        if (UpdateData(TRUE))
            engravestyle::Spin(*this, pNMHDR, m_dPassDepth, DEPTH_STEP, engravestyle::PassDepthLimit{m_dDepth});
        break;
    case IDC_ENGRAVE_INLAY_GAP_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dInlayGap, INLAY_GAP_STEP, NoLimit);
        break;
    default:
        break;
    }
}

void CDlgSplitEngrave::OnOK()
{
    // The controls are read first; a refused value or an unconfirmed knife leaves the dialog open
    // with nothing written.
    if (!UpdateData(TRUE) || !engravestyle::ConfirmShownKnife(*this, m_cmbKnife))
        return;
    // When the check fails, the depth is shown again as it now stands and the dialog stays open,
    // so the user sees it before pressing OK again.
    if (!engravestyle::KeepDepthWithinTool(m_Knife, m_dDepth)) {
        UpdateData(FALSE);
        return;
    }
    tagGRAVEKNIFESTYLE style;
    GetGraveStyle(style);
    // This dialog has a single tool, so the same knife fills both knife places of the file;
    // OnInitDialog takes back the second.
    engravestyle::WriteStyleFile(GetSpltGraveFile, style, m_Knife, m_Knife);
    // Ends the dialog directly, as CDialog::OnOK would read the controls a second time.
    EndDialog(IDOK);
}

// The ranges of a single id are there because ON_CONTROL_RANGE passes the control id to the
// handler, which ON_BN_CLICKED does not; SetWindowStatus needs that id.
BEGIN_MESSAGE_MAP(CDlgRounterPara, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ROUTER_ROUGH_ON, IDC_ROUTER_ROUGH_ON, OnCheckBox)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ROUTER_FINE_ON, IDC_ROUTER_FINE_ON, OnCheckBox)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ENGRAVE_LAYERED, IDC_ENGRAVE_LAYERED, OnCheckBox)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ENGRAVE_INLAY, IDC_ENGRAVE_INLAY, OnCheckBox)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ROUTER_CONTOUR, IDC_ROUTER_CONTOUR_3D, OnRadioFinishing)
    ON_BN_CLICKED(IDC_ROUTER_ROUGH_LIBRARY, OnBttnRoughLibrary)
    ON_BN_CLICKED(IDC_ROUTER_FINE_LIBRARY, OnBttnFineLibrary)
    ON_BN_CLICKED(IDC_ROUTER_LEAD, OnBttnLead)
    ON_BN_CLICKED(IDC_ROUTER_BRIDGE, OnBttnBridge)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_ROUTER_HEIGHT_SPIN, IDC_ROUTER_CORNER_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgRounterPara::CDlgRounterPara(CWnd* pParent)
    : CDialog(IDD_ROUTER_PARA, pParent), m_dStartHeight(0.0), m_dHeight(0.0), m_nDirection(0), m_bRough(0),
      m_bFine(0), m_nFinishing(0), m_dCornerDistance(0.1), m_bKeepCorners(0), m_bLayered(0), m_dPassDepth(0.0),
      m_bInlay(0), m_dInlayGap(0.0), m_bCheckErrors(0), m_bSplitCrossing(0)
{
}

void CDlgRounterPara::DoDataExchange(CDataExchange* pDX)
{
    using valueexchange::DDX_Hundredths;
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ROUTER_ROUGH_TOOL, m_cmbRoughKnife);
    DDX_Control(pDX, IDC_ROUTER_FINE_TOOL, m_cmbFineKnife);
    DDX_Hundredths(pDX, IDC_ROUTER_START, m_dStartHeight);
    DDX_Hundredths(pDX, IDC_ROUTER_HEIGHT, m_dHeight);
    DDX_Radio(pDX, IDC_ENGRAVE_CCW, m_nDirection);
    DDX_Check(pDX, IDC_ROUTER_ROUGH_ON, m_bRough);
    DDX_Check(pDX, IDC_ROUTER_FINE_ON, m_bFine);
    // Position 0 is the plain contour and 1 the 3D contour, which is the value SetWindowStatus
    // tests for the corner distance.
    DDX_Radio(pDX, IDC_ROUTER_CONTOUR, m_nFinishing);
    DDX_Hundredths(pDX, IDC_ROUTER_CORNER, m_dCornerDistance);
    DDX_Check(pDX, IDC_ROUTER_KEEP_CORNERS, m_bKeepCorners);
    DDX_Check(pDX, IDC_ENGRAVE_LAYERED, m_bLayered);
    DDX_Hundredths(pDX, IDC_ENGRAVE_PASS_DEPTH, m_dPassDepth);
    DDX_Check(pDX, IDC_ENGRAVE_INLAY, m_bInlay);
    DDX_Hundredths(pDX, IDC_ROUTER_INLAY_GAP, m_dInlayGap);
    DDX_Check(pDX, IDC_ENGRAVE_CHECK_ERRORS, m_bCheckErrors);
    DDX_Check(pDX, IDC_ENGRAVE_SPLIT_CROSSING, m_bSplitCrossing);
}

BOOL CDlgRounterPara::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_cmbRoughKnife.SetInitData();
    m_cmbFineKnife.SetInitData();
    engravestyle::TellWhenNoKnife(m_cmbFineKnife);
    // No control was clicked yet, so 0 asks for all groups to be set from the starting members.
    SetWindowStatus(0);
    return TRUE;
}

// Refreshes only the groups that depend on the control nID, or all of them for 0. The finishing
// tool box touches two groups: its tool and contour controls, and the corner distance.
void CDlgRounterPara::SetWindowStatus(int nID)
{
    const bool bAll = nID == 0;
    if (bAll || nID == IDC_ROUTER_ROUGH_ON)
        barcontrols::EnableItems(*this, {IDC_ROUTER_ROUGH_TOOL, IDC_ROUTER_ROUGH_LIBRARY}, m_bRough != 0);
    if (bAll || nID == IDC_ROUTER_FINE_ON) {
        barcontrols::EnableItems(*this,
                                 {IDC_ROUTER_FINE_TOOL, IDC_ROUTER_FINE_LIBRARY, IDC_ROUTER_CONTOUR,
                                  IDC_ROUTER_CONTOUR_3D},
                                 m_bFine != 0);
    }
    // The corner distance belongs to a 3D finishing contour, so it also waits for the
    // finishing tool.
    if (bAll || nID == IDC_ROUTER_FINE_ON || nID == IDC_ROUTER_CONTOUR || nID == IDC_ROUTER_CONTOUR_3D) {
        // With the finishing tool on, m_nFinishing 0 leaves the corner distance disabled and 1
        // enables it; with the tool off it is disabled either way.
        barcontrols::EnableItems(*this, {IDC_ROUTER_CORNER, IDC_ROUTER_CORNER_SPIN},
                                 m_bFine != 0 && m_nFinishing == 1);
    }
    if (bAll || nID == IDC_ENGRAVE_LAYERED)
        barcontrols::EnableItems(*this, {IDC_ENGRAVE_PASS_DEPTH, IDC_ROUTER_PASS_DEPTH_SPIN}, m_bLayered != 0);
    if (bAll || nID == IDC_ENGRAVE_INLAY)
        barcontrols::EnableItems(*this, {IDC_ROUTER_INLAY_GAP, IDC_ROUTER_INLAY_GAP_SPIN}, m_bInlay != 0);
}

void CDlgRounterPara::OnCheckBox(UINT nID)
{
    // The members must hold the new check state before SetWindowStatus tests them, and a failed
    // read skips the refresh.
    if (UpdateData(TRUE))
        SetWindowStatus(static_cast<int>(nID));
}

void CDlgRounterPara::OnRadioFinishing(UINT nID)
{
    if (UpdateData(TRUE))
        SetWindowStatus(static_cast<int>(nID));
}

void CDlgRounterPara::OnBttnRoughLibrary()
{
    engravestyle::ChooseInLibrary(m_cmbRoughKnife);
}

void CDlgRounterPara::OnBttnFineLibrary()
{
    engravestyle::ChooseInLibrary(m_cmbFineKnife);
}

void CDlgRounterPara::OnBttnLead()
{
    CDlgLeadInSet dialog;
    dialog.DoModal();
}

void CDlgRounterPara::OnBttnBridge()
{
    CDlgBridgeSet dialog;
    dialog.DoModal();
}

void CDlgRounterPara::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    using namespace cutletterdialogs;
    *pResult = 0;
    switch (nID) {
    case IDC_ROUTER_CORNER_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dCornerDistance, ROUTER_CORNER_STEP, engravestyle::NotNegative);
        break;
    case IDC_ROUTER_HEIGHT_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dHeight, ROUTER_STEP, BelowBecomes{0.001, 0.0});
        break;
    case IDC_ROUTER_INLAY_GAP_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dInlayGap, ROUTER_STEP, BelowBecomes{engravestyle::STYLE_TINY, 0.0});
        break;
    case IDC_ROUTER_PASS_DEPTH_SPIN:
        // The replacement value here is 0.01, while the inlay gap above uses 0.0: a gap may be
        // zero, but a pass needs some depth.
        engravestyle::Spin(*this, pNMHDR, m_dPassDepth, ROUTER_STEP, BelowBecomes{engravestyle::STYLE_TINY, 0.01});
        break;
    case IDC_ROUTER_START_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dStartHeight, ROUTER_STEP, engravestyle::NotNegative);
        break;
    default:
        break;
    }
}
