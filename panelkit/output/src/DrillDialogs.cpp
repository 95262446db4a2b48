/*
 * Lets the user set up drilling of points, along contours or over an area, and keeps each setup in
 * a style file of its own. CDlgDrillBase holds what the three dialogs share: tool, depth, radius
 * and layers. Each derived dialog first opens the base, loads its file, then calls ShowLoaded and
 * SetWindowStatus(0), so that the screen matches the members. The handlers read the controls into
 * the members, change them and write them back; ShowKnifeRadius rewrites the whole dialog, so
 * typed input must be read before it runs. On the way out FillDrillStyle writes the shared part of
 * the style and the derived dialog adds its own fields.
 */
#include <panelkit/DrillDialogs.h>

#include <panelkit/KnifeFile.h>

#include "EngraveStyleCommon.h"
#include "PanelkitRes.h"

#include <itempool/GraveKnifeWidth.h>

#include <classlib/MessageBox.h>

#include <cmath>

namespace drilldialogs {

const double DRILL_STEP = 0.1;
const double POSITION_STEP = 1.0;
const double VERT_STEP = 1.0;
const double SMALLEST_DISTANCE = 0.1;
// Codes written to the style's main mode, one per dialog, which tell the three kinds of drilling
// apart.
const int MODE_POINTS = 14;
const int MODE_CONTOUR = 15;
const int MODE_AREA = 16;

// A distance that would put holes on top of each other.
void KeepDistance(double& dDistance)
{
    if (dDistance < engravestyle::STYLE_TINY)
        dDistance = SMALLEST_DISTANCE;
}

} // namespace drilldialogs

BEGIN_MESSAGE_MAP(CDlgDrillBase, CDialog)
    ON_CBN_SELCHANGE(IDC_DRILL_TOOL, OnSelchangeCmbknifeslct)
    ON_BN_CLICKED(IDC_DRILL_LIBRARY, OnBttnslctknife)
    ON_BN_CLICKED(IDC_DRILL_TOOL_RADIUS, OnCheckkniferadius)
    ON_BN_CLICKED(IDC_DRILL_LAYERED, OnChecksplitdepth)
    ON_EN_KILLFOCUS(IDC_DRILL_DEPTH, OnKillfocusEditheight)
    ON_NOTIFY(UDN_DELTAPOS, IDC_DRILL_DEPTH_SPIN, OnDeltaposSpinheight)
    ON_NOTIFY(UDN_DELTAPOS, IDC_DRILL_RADIUS_SPIN, OnDeltaposSpinrealradius)
    ON_NOTIFY(UDN_DELTAPOS, IDC_DRILL_LAYER_DEPTH_SPIN, OnDeltaposSpinsplitdepth)
END_MESSAGE_MAP()

CDlgDrillBase::CDlgDrillBase(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_bKnifeRadius(0), m_bLayered(0), m_dDepth(0.0), m_dRealRadius(0.0),
      m_dLayerDepth(0.0), m_nKnifeID(0)
{
}

void CDlgDrillBase::DoDataExchange(CDataExchange* pDX)
{
    using valueexchange::DDX_Hundredths;
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DRILL_TOOL, m_cmbKnife);
    DDX_Check(pDX, IDC_DRILL_TOOL_RADIUS, m_bKnifeRadius);
    DDX_Check(pDX, IDC_DRILL_LAYERED, m_bLayered);
    DDX_Hundredths(pDX, IDC_DRILL_DEPTH, m_dDepth);
    DDX_Hundredths(pDX, IDC_DRILL_RADIUS, m_dRealRadius);
    DDX_Hundredths(pDX, IDC_DRILL_LAYER_DEPTH, m_dLayerDepth);
}

BOOL CDlgDrillBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The list can be filled only now, since the base call runs the data exchange that ties
    // m_cmbKnife to its control.
    m_cmbKnife.SetInitData();
    engravestyle::TellWhenNoKnife(m_cmbKnife);
    return TRUE;
}

// Reads the shared values from the file that pathOf names. On FALSE the members keep the
// constructor's defaults, and callers must not use the style's own fields.
BOOL CDlgDrillBase::LoadDrillFile(int (*pathOf)(CString& path), tagGRAVEKNIFESTYLE& style)
{
    tagGRAVEKNIFEPARA rough;
    tagGRAVEKNIFEPARA fine;
    if (!engravestyle::ReadStyleFile(pathOf, style, rough, fine))
        return FALSE;
    m_dDepth = style.depth;
    m_bLayered = style.layered;
    m_dLayerDepth = style.passDepth;
    // Drilling uses one tool, and the rough one of the file is taken; FillDrillStyle writes the
    // same tool to both places.
    m_nKnifeID = rough.nID;
    // The file has no flag for a radius that follows the tool. It is inferred: a stored radius
    // equal to the tool's value at the stored depth counts as following it, also when the user
    // typed that number.
    m_bKnifeRadius = std::fabs(GetTopWidthByHeight(rough, style.depth) - style.mainStep) < engravestyle::STYLE_TINY;
    // A following radius is not set here; ShowKnifeRadius computes it once the dialog shows the
    // loaded values.
    if (!m_bKnifeRadius)
        m_dRealRadius = style.mainStep;
    return TRUE;
}

// Looks the tool up by its ID at each call, so a change of tool or depth needs no cached value
// renewed. The result is the value at the current m_dDepth, which must have been read from the
// controls.
double CDlgDrillBase::KnifeRadius()
{
    tagGRAVEKNIFEPARA tool = engravestyle::ZeroKnife();
    GetGraveKnifePara(m_nKnifeID, tool);
    return GetTopWidthByHeight(tool, m_dDepth);
}

void CDlgDrillBase::ShowLoaded()
{
    // The tool drilled with is the one shown, also when the stored one left the library, and
    // the radius shown is the one drilled.
    engravestyle::ShowKnifeID(m_cmbKnife, m_nKnifeID);
    ShowKnifeRadius();
}

void CDlgDrillBase::ShowKnifeRadius()
{
    // Rounded because the field holds hundredths. The exact value is worked out again when the
    // style is filled.
    if (m_bKnifeRadius)
        m_dRealRadius = valueexchange::RoundHundredths(KnifeRadius());
    // Writes every control, not just the radius: a handler that skipped UpdateData(TRUE) would
    // lose what the user has just typed.
    UpdateData(FALSE);
}

// nID names the switch that changed, and 0 stands for all of them. The derived versions call this
// one first and then treat their own switches the same way.
void CDlgDrillBase::SetWindowStatus(int nID)
{
    if (nID == 0 || nID == IDC_DRILL_LAYERED)
        barcontrols::EnableItems(*this, {IDC_DRILL_LAYER_DEPTH, IDC_DRILL_LAYER_DEPTH_SPIN}, m_bLayered != 0);
    // The radius can be typed only while it does not follow the tool.
    if (nID == 0 || nID == IDC_DRILL_TOOL_RADIUS)
        barcontrols::EnableItems(*this, {IDC_DRILL_RADIUS, IDC_DRILL_RADIUS_SPIN}, m_bKnifeRadius == 0);
}

// Takes the values from the members, so the controls must have been read. The style is reset
// first, which is why derived dialogs set their own fields after this call, not before.
void CDlgDrillBase::FillDrillStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine,
                                   int nMode)
{
    style = engravestyle::ZeroStyle();
    style.female = 1;
    style.kind = 1;
    style.depth = m_dDepth;
    style.layered = m_bLayered;
    style.passDepth = m_dLayerDepth;
    style.mainMode = nMode;
    rough = engravestyle::ZeroKnife();
    GetGraveKnifePara(m_nKnifeID, rough);
    fine = rough;
    // Stores the exact tool value, not the rounded one on screen. LoadDrillFile recognises a
    // following radius by comparing the two: 1.23 stored for a tool value of 1.234 could be taken
    // for a typed radius.
    style.mainStep = m_bKnifeRadius ? GetTopWidthByHeight(rough, m_dDepth) : m_dRealRadius;
}

void CDlgDrillBase::OnSelchangeCmbknifeslct()
{
    if (!UpdateData(TRUE))
        return;
    const int nShown = engravestyle::ShownKnifeID(m_cmbKnife);
    // A negative answer means that no tool is shown; the former one then stays in use.
    if (nShown >= 0)
        m_nKnifeID = nShown;
    ShowKnifeRadius();
}

void CDlgDrillBase::OnBttnslctknife()
{
    const int nChosen = engravestyle::ChooseInLibrary(m_cmbKnife);
    // The controls are read before the new ID is set, so typed values survive the rewrite in
    // ShowKnifeRadius. A negative number means nothing was chosen in the library.
    if (nChosen < 0 || !UpdateData(TRUE))
        return;
    m_nKnifeID = nChosen;
    ShowKnifeRadius();
}

void CDlgDrillBase::OnCheckkniferadius()
{
    // Read first, as both calls below work from the new state of m_bKnifeRadius.
    if (!UpdateData(TRUE))
        return;
    SetWindowStatus(IDC_DRILL_TOOL_RADIUS);
    // The field shows the radius drilled with, not one typed before.
    ShowKnifeRadius();
}

void CDlgDrillBase::OnChecksplitdepth()
{
    if (UpdateData(TRUE))
        SetWindowStatus(IDC_DRILL_LAYERED);
}

void CDlgDrillBase::OnKillfocusEditheight()
{
    // The tool's radius is looked up by depth, so a new depth may change the radius shown.
    if (UpdateData(TRUE))
        ShowKnifeRadius();
}

void CDlgDrillBase::OnDeltaposSpinheight(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Not left to engravestyle::Spin like the other spins, because a stepped depth must also renew
    // a radius that follows the tool.
    if (StepSpinValue(*this, pNMHDR, m_dDepth, drilldialogs::DRILL_STEP, engravestyle::NotNegative))
        ShowKnifeRadius();
}

void CDlgDrillBase::OnDeltaposSpinrealradius(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    engravestyle::Spin(*this, pNMHDR, m_dRealRadius, drilldialogs::DRILL_STEP, engravestyle::NotNegative);
}

void CDlgDrillBase::OnDeltaposSpinsplitdepth(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    engravestyle::Spin(*this, pNMHDR, m_dLayerDepth, drilldialogs::DRILL_STEP, engravestyle::NotNegative);
}

BEGIN_MESSAGE_MAP(CDlgDrillPoint, CDlgDrillBase)
    ON_BN_CLICKED(IDC_DRILLPOINT_MANUAL, OnCheckdefbynumber)
    ON_NOTIFY(UDN_DELTAPOS, IDC_DRILLPOINT_X_SPIN, OnDeltaposSpinxpos)
    ON_NOTIFY(UDN_DELTAPOS, IDC_DRILLPOINT_Y_SPIN, OnDeltaposSpinypos)
END_MESSAGE_MAP()

CDlgDrillPoint::CDlgDrillPoint(CWnd* pParent)
    : CDlgDrillBase(IDD_DRILL_POINT, pParent), m_bManualPos(0), m_dPosX(0.0), m_dPosY(0.0)
{
    // Without a style file the radius starts out following the tool; LoadDrillFile replaces this
    // when there is one.
    m_bKnifeRadius = 1;
}

void CDlgDrillPoint::DoDataExchange(CDataExchange* pDX)
{
    CDlgDrillBase::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DRILLPOINT_MANUAL, m_bManualPos);
    valueexchange::DDX_Hundredths(pDX, IDC_DRILLPOINT_X, m_dPosX);
    valueexchange::DDX_Hundredths(pDX, IDC_DRILLPOINT_Y, m_dPosY);
}

BOOL CDlgDrillPoint::OnInitDialog()
{
    CDlgDrillBase::OnInitDialog();
    tagGRAVEKNIFESTYLE style;
    // The result can be ignored: point drilling takes nothing from the style beyond what
    // LoadDrillFile has put into the members.
    LoadDrillFile(GetDrillPtGraveFile, style);
    ShowLoaded();
    SetWindowStatus(0);
    return TRUE;
}

void CDlgDrillPoint::SetWindowStatus(int nID)
{
    CDlgDrillBase::SetWindowStatus(nID);
    // Both coordinates and their spins are open only while the position is given by number.
    if (nID == 0 || nID == IDC_DRILLPOINT_MANUAL) {
        barcontrols::EnableItems(*this, {IDC_DRILLPOINT_X, IDC_DRILLPOINT_X_SPIN, IDC_DRILLPOINT_Y, IDC_DRILLPOINT_Y_SPIN},
                                 m_bManualPos != 0);
    }
}

void CDlgDrillPoint::GetGraveStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine)
{
    // The manual position is not put into the style; it stays in the dialog's members.
    FillDrillStyle(style, rough, fine, drilldialogs::MODE_POINTS);
}

void CDlgDrillPoint::OnCheckdefbynumber()
{
    if (UpdateData(TRUE))
        SetWindowStatus(IDC_DRILLPOINT_MANUAL);
}

void CDlgDrillPoint::OnDeltaposSpinxpos(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Positions may be stepped in either direction without the lower bound that depths and radii
    // have.
    engravestyle::Spin(*this, pNMHDR, m_dPosX, drilldialogs::POSITION_STEP, NoLimit);
}

void CDlgDrillPoint::OnDeltaposSpinypos(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    engravestyle::Spin(*this, pNMHDR, m_dPosY, drilldialogs::POSITION_STEP, NoLimit);
}

void CDlgDrillPoint::OnOK()
{
    if (!UpdateData(TRUE) || !engravestyle::ConfirmShownKnife(*this, m_cmbKnife))
        return;
    // Looked up after ConfirmShownKnife, which may still refuse the tool and keep the dialog open.
    const double dKnifeRadius = KnifeRadius();
    if (m_bKnifeRadius) {
        m_dRealRadius = dKnifeRadius;
    } else if (m_dRealRadius < dKnifeRadius) {
        // A hole cannot be smaller than the tool that drills it.
        m_dRealRadius = dKnifeRadius;
        AfxMessageBox(AfxLoadString(IDS_DRILL_RADIUS_SMALL), MB_OK);
        // Shows the raised radius, and the dialog stays open so that the user can accept or change
        // it.
        UpdateData(FALSE);
        return;
    }
    engravestyle::StoreStyleAndClose(*this, GetDrillPtGraveFile);
}

BEGIN_MESSAGE_MAP(CdlgDrillCounter, CDlgDrillBase)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_DRILLCONTOUR_BY_COUNT, IDC_DRILLCONTOUR_ON_POINTS, OnRadioLayout)
    ON_NOTIFY(UDN_DELTAPOS, IDC_DRILLCONTOUR_COUNT_SPIN, OnDeltaposSpindrillnumber)
    ON_NOTIFY(UDN_DELTAPOS, IDC_DRILLCONTOUR_SPACING_SPIN, OnDeltaposSpindrilldist)
END_MESSAGE_MAP()

CdlgDrillCounter::CdlgDrillCounter(CWnd* pParent)
    : CDlgDrillBase(IDD_DRILL_CONTOUR, pParent), m_bLastPoint(0), m_dSpacing(5.0), m_nCount(4), m_nLayout(BY_COUNT)
{
    // The base constructor has set these to zero; they are the starting values when no style file
    // can be read.
    m_dDepth = 2.0;
    m_dRealRadius = 3.0;
}

void CdlgDrillCounter::DoDataExchange(CDataExchange* pDX)
{
    CDlgDrillBase::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DRILLCONTOUR_LAST_POINT, m_bLastPoint);
    valueexchange::DDX_Hundredths(pDX, IDC_DRILLCONTOUR_SPACING, m_dSpacing);
    DDX_Text(pDX, IDC_DRILLCONTOUR_COUNT, m_nCount);
    DDX_Radio(pDX, IDC_DRILLCONTOUR_BY_COUNT, m_nLayout);
    // Holes by a spacing of nothing would never end.
    if (pDX->m_bSaveAndValidate && !pDX->m_bFail && m_nLayout == BY_SPACING &&
        m_dSpacing < engravestyle::STYLE_TINY) {
        // Names the field before the failure is reported, so that the failure belongs to the
        // spacing. The test stands last because it needs the layout and the spacing already read,
        // and it is skipped when an earlier field has failed.
        pDX->PrepareEditCtrl(IDC_DRILLCONTOUR_SPACING);
        pDX->FailWithMessage(AfxLoadString(IDS_DRILL_NO_SPACING));
    }
}

BOOL CdlgDrillCounter::OnInitDialog()
{
    CDlgDrillBase::OnInitDialog();
    tagGRAVEKNIFESTYLE style;
    if (LoadDrillFile(GetDrillContourGraveFile, style)) {
        // The style has no fields named for contour drilling, so general ones are reused. The
        // pairs must stay the same as in GetGraveStyle, or a saved setup comes back with its
        // values mixed up.
        m_bLastPoint = style.inlay;
        m_dSpacing = style.secondStep;
        m_nCount = style.extraOption;
        m_nLayout = style.thirdMode;
    }
    ShowLoaded();
    SetWindowStatus(0);
    return TRUE;
}

void CdlgDrillCounter::SetWindowStatus(int nID)
{
    CDlgDrillBase::SetWindowStatus(nID);
    // The ID of the first radio button stands for the whole layout group, whichever button was
    // clicked.
    if (nID != 0 && nID != IDC_DRILLCONTOUR_BY_COUNT)
        return;
    // Count and spacing exclude each other. With a layout that is neither of the two, both groups
    // are off.
    barcontrols::EnableItems(*this, {IDC_DRILLCONTOUR_COUNT, IDC_DRILLCONTOUR_COUNT_SPIN}, m_nLayout == BY_COUNT);
    barcontrols::EnableItems(*this,
                             {IDC_DRILLCONTOUR_SPACING, IDC_DRILLCONTOUR_SPACING_SPIN, IDC_DRILLCONTOUR_LAST_POINT},
                             m_nLayout == BY_SPACING);
}

void CdlgDrillCounter::GetGraveStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine)
{
    FillDrillStyle(style, rough, fine, drilldialogs::MODE_CONTOUR);
    style.inlay = m_bLastPoint;
    style.secondStep = m_dSpacing;
    style.extraOption = m_nCount;
    // Goes with m_nCount and m_dSpacing, which are both stored whatever the layout, so switching
    // back later finds the former value.
    style.thirdMode = m_nLayout;
}

void CdlgDrillCounter::OnRadioLayout(UINT)
{
    if (UpdateData(TRUE))
        SetWindowStatus(IDC_DRILLCONTOUR_BY_COUNT);
}

void CdlgDrillCounter::OnDeltaposSpindrillnumber(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Stepping down from 1 gives 0, which the limit turns back into 1: there is no drilling with
    // zero holes.
    engravestyle::Spin(*this, pNMHDR, m_nCount, 1.0, [](double d) { return d <= 0.0 ? 1.0 : d; });
}

void CdlgDrillCounter::OnDeltaposSpindrilldist(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    engravestyle::Spin(*this, pNMHDR, m_dSpacing, drilldialogs::DRILL_STEP, engravestyle::NotNegative);
}

void CdlgDrillCounter::OnOK()
{
    if (UpdateData(TRUE) && engravestyle::ConfirmShownKnife(*this, m_cmbKnife))
        engravestyle::StoreStyleAndClose(*this, GetDrillContourGraveFile);
}

BEGIN_MESSAGE_MAP(CDlgDrillMatrix, CDlgDrillBase)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_DRILLMATRIX_FILL, IDC_DRILLMATRIX_CLIP, OnRadioClip)
    ON_NOTIFY(UDN_DELTAPOS, IDC_DRILLMATRIX_HORZ_SPIN, OnDeltaposSpinhorzdist)
    ON_NOTIFY(UDN_DELTAPOS, IDC_DRILLMATRIX_VERT_SPIN, OnDeltaposSpinvertdist)
END_MESSAGE_MAP()

CDlgDrillMatrix::CDlgDrillMatrix(CWnd* pParent)
    : CDlgDrillBase(IDD_DRILL_MATRIX, pParent), m_bOffBorder(0), m_bStaggered(0), m_dHorzDistance(1.0),
      m_dVertDistance(1.0), m_nClip(0)
{
    // Starting values for the case without a style file; the base constructor leaves them at zero.
    m_dDepth = 3.0;
    m_dRealRadius = 1.0;
}

void CDlgDrillMatrix::DoDataExchange(CDataExchange* pDX)
{
    using valueexchange::DDX_Hundredths;
    CDlgDrillBase::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DRILLMATRIX_OFF_BORDER, m_bOffBorder);
    DDX_Check(pDX, IDC_DRILLMATRIX_STAGGERED, m_bStaggered);
    DDX_Hundredths(pDX, IDC_DRILLMATRIX_HORZ, m_dHorzDistance);
    DDX_Hundredths(pDX, IDC_DRILLMATRIX_VERT, m_dVertDistance);
    DDX_Radio(pDX, IDC_DRILLMATRIX_FILL, m_nClip);
}

BOOL CDlgDrillMatrix::OnInitDialog()
{
    CDlgDrillBase::OnInitDialog();
    tagGRAVEKNIFESTYLE style;
    if (LoadDrillFile(GetDrillMatrixGraveFile, style)) {
        // The reverse of GetGraveStyle. The horizontal distance is in thirdStep and the vertical
        // one in secondStep, which is easy to swap by mistake.
        m_bOffBorder = style.inlay;
        m_nClip = style.thirdMode;
        m_dHorzDistance = style.thirdStep;
        m_dVertDistance = style.secondStep;
        m_bStaggered = style.extraOption;
    }
    ShowLoaded();
    SetWindowStatus(0);
    return TRUE;
}

void CDlgDrillMatrix::SetWindowStatus(int nID)
{
    CDlgDrillBase::SetWindowStatus(nID);
    // Staggered rows can be chosen only with the second radio button, whose index is 1.
    if (nID == 0 || nID == IDC_DRILLMATRIX_FILL)
        barcontrols::EnableItems(*this, {IDC_DRILLMATRIX_STAGGERED}, m_nClip == 1);
}

void CDlgDrillMatrix::GetGraveStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine)
{
    // Changes the members themselves, so the dialog and the style agree: a distance of 0 becomes
    // 0.1 in both.
    drilldialogs::KeepDistance(m_dHorzDistance);
    drilldialogs::KeepDistance(m_dVertDistance);
    FillDrillStyle(style, rough, fine, drilldialogs::MODE_AREA);
    style.inlay = m_bOffBorder;
    style.thirdMode = m_nClip;
    style.thirdStep = m_dHorzDistance;
    style.secondStep = m_dVertDistance;
    // Stored as ticked even while the box is disabled, so the choice is kept for the next time it
    // applies.
    style.extraOption = m_bStaggered;
}

void CDlgDrillMatrix::OnRadioClip(UINT)
{
    // As in the contour dialog, the first button's ID stands for the whole group.
    if (UpdateData(TRUE))
        SetWindowStatus(IDC_DRILLMATRIX_FILL);
}

void CDlgDrillMatrix::OnDeltaposSpinhorzdist(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    engravestyle::Spin(*this, pNMHDR, m_dHorzDistance, drilldialogs::DRILL_STEP, engravestyle::NotNegative);
}

void CDlgDrillMatrix::OnDeltaposSpinvertdist(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    engravestyle::Spin(*this, pNMHDR, m_dVertDistance, drilldialogs::VERT_STEP, engravestyle::NotNegative);
}

void CDlgDrillMatrix::OnOK()
{
    if (UpdateData(TRUE) && engravestyle::ConfirmShownKnife(*this, m_cmbKnife))
        engravestyle::StoreStyleAndClose(*this, GetDrillMatrixGraveFile);
}
