/*
 * Holds the 2D and 3D engraving dialogs, which edit an engraving style and two tools and keep them
 * in a style file. On opening, the file is read into the members, the lists are filled and the
 * members are shown; on OK the controls are read, the depth is checked against the cutting tool,
 * and the style is built and written. What both dialogs share goes through SharedValues, a set of
 * references to the dialog's own members, so one set of helpers can load, store, exchange, step
 * and enable for either. Modes exist as list positions on screen and as codes in the style, and
 * must be converted on the way in and out.
 */
#include <panelkit/EngraveDialogs.h>

#include <panelkit/KnifeFile.h>

#include "EngraveStyleCommon.h"
#include "PanelkitRes.h"

namespace engravedialogs {

const double DEPTH_STEP = 0.2;
const double INLAY_GAP_STEP = 0.1;
const double IDLE_STEP = 1.0;
const double CONTINUOUS_STEP = 1.0;
const double IDLE_MOST = 1000.0;
const double OVERLAP_LOWEST = 1.0;
const double OVERLAP_HIGHEST = 99.0;
// The least corner distance accepted from a file, and also the value a new 3D dialog starts with.
const double CORNER_SHORTEST = 0.001;
// Codes as the style stores them. They are not list positions: 6 is MODE_VCARVE as a code, but the
// first plate mode as a position in the 2D list.
const int MODE_CONTOUR = 4;
const int MODE_RINGS = 5;
const int MODE_VCARVE = 6;
// The plate modes sit at the end of the 2D list and have codes of their own.
const int PLATE_FIRST_ENTRY = 6;
const int PLATE_SECOND_ENTRY = 7;
const int PLATE_FIRST_CODE = 11;
const int PLATE_SECOND_CODE = 13;
// The 3D rough and island lists show ring clearing at position 4.
const int LIST_RINGS_3D = 4;

// An idle travel limit outside 0 to 1000 lifts nothing.
double IdleLimit(double dValue)
{
    // Used both on loaded values and as the limit of the spin: 1500 gives 0, as does anything
    // below the tolerance.
    return dValue < engravestyle::STYLE_TINY || dValue > IDLE_MOST ? 0.0 : dValue;
}

bool IsPlateOrContour(int nMode)
{
    // Takes a position in the 2D list, not a stored code: the plate codes 11 and 13 would not be
    // recognised. The contour mode has the same number in both.
    return nMode == MODE_CONTOUR || nMode == PLATE_FIRST_ENTRY || nMode == PLATE_SECOND_ENTRY;
}

// From stored code to position in the 2D list: 11 gives 6, 13 gives 7, and other codes are their
// own position.
int PlateEntry(int nCode)
{
    if (nCode == PLATE_FIRST_CODE)
        return PLATE_FIRST_ENTRY;
    return nCode == PLATE_SECOND_CODE ? PLATE_SECOND_ENTRY : nCode;
}

// The reverse of PlateEntry: 6 gives 11 and 7 gives 13. The two must be changed together, or a
// saved plate mode reopens as another one.
int PlateCode(int nEntry)
{
    if (nEntry == PLATE_FIRST_ENTRY)
        return PLATE_FIRST_CODE;
    return nEntry == PLATE_SECOND_ENTRY ? PLATE_SECOND_CODE : nEntry;
}

// From position in a 3D list to stored code. Position 4 gives 5; without this it would be stored
// as 4, the code for the contour mode.
int Code3D(int nEntry)
{
    return nEntry == LIST_RINGS_3D ? MODE_RINGS : nEntry;
}

int Entry3D(int nCode)
{
    // The reverse of Code3D, for values read from a file: 5 gives 4.
    return nCode == MODE_RINGS ? LIST_RINGS_3D : nCode;
}

// What the 2D and 3D dialogs share of a style: side, depth, layers, inlay, direction and margins.
struct SharedValues {
    // These are references, so a copy of the struct still reads and writes the dialog's members
    // and must not outlive the dialog. This one is a radio index, 0 for the first button, and so
    // runs opposite to the style's female flag.
    int& nFemale;
    double& dDepth;
    int& bLayered;
    double& dPassDepth;
    int& bInlay;
    double& dInlayGap;
    int& nDirection;
    CDRect& margins;
    double& dIdleTravel;
};

void LoadShared(const tagGRAVEKNIFESTYLE& style, SharedValues v)
{
    v.nFemale = style.female ? 0 : 1;
    v.dDepth = style.depth;
    v.bLayered = style.layered;
    v.dPassDepth = style.passDepth;
    v.bInlay = style.inlay;
    v.dInlayGap = style.inlayGap;
    v.nDirection = style.contourDirection;
    v.margins = style.borderMargins;
    // Brought into range on loading, so that a stored value outside it does not fail the check in
    // ExchangeShared before the user has touched anything.
    v.dIdleTravel = IdleLimit(style.idleTravelLimit.length);
}

// The reverse of LoadShared. It fills just the shared fields, so callers reset the style
// beforehand and set their own fields afterwards.
void StoreShared(tagGRAVEKNIFESTYLE& style, SharedValues v)
{
    style.kind = 1;
    style.female = v.nFemale == 0;
    style.depth = v.dDepth;
    style.layered = v.bLayered;
    style.passDepth = v.dPassDepth;
    style.inlay = v.bInlay;
    style.inlayGap = v.dInlayGap;
    style.contourDirection = v.nDirection;
    style.borderMargins = v.margins;
    // The style keeps this length as a float, so the dialog's double is narrowed here.
    style.idleTravelLimit.length = static_cast<float>(v.dIdleTravel);
}

// The spins both dialogs have; FALSE for any other.
BOOL SpinShared(CWnd& dialog, UINT nID, const NMHDR* pNMHDR, SharedValues v)
{
    // TRUE means that the spin belongs to this function, even when the controls could not be read
    // and nothing was stepped; the caller then looks no further.
    switch (nID) {
    case IDC_ENGRAVE_DEPTH_SPIN:
        engravestyle::Spin(dialog, pNMHDR, v.dDepth, DEPTH_STEP, engravestyle::DEPTH_LIMIT);
        return TRUE;
    case IDC_ENGRAVE_PASS_DEPTH_SPIN:
        // The limit follows the depth the dialog holds after reading its controls.
        if (dialog.UpdateData(TRUE))
            engravestyle::Spin(dialog, pNMHDR, v.dPassDepth, DEPTH_STEP, engravestyle::PassDepthLimit{v.dDepth});
        return TRUE;
    case IDC_ENGRAVE_INLAY_GAP_SPIN:
        engravestyle::Spin(dialog, pNMHDR, v.dInlayGap, INLAY_GAP_STEP, NoLimit);
        return TRUE;
    case IDC_ENGRAVE_IDLE_SPIN:
        engravestyle::Spin(dialog, pNMHDR, v.dIdleTravel, IDLE_STEP, IdleLimit);
        return TRUE;
    default:
        return FALSE;
    }
}

void ExchangeShared(CDataExchange* pDX, SharedValues v)
{
    using valueexchange::DDX_Hundredths;
    DDX_Radio(pDX, IDC_ENGRAVE_FEMALE, v.nFemale);
    DDX_Hundredths(pDX, IDC_ENGRAVE_DEPTH, v.dDepth);
    DDX_Hundredths(pDX, IDC_ENGRAVE_IDLE, v.dIdleTravel);
    // Follows the exchange of its own field directly, so that a failure points at the idle travel.
    DDV_MinMaxDouble(pDX, v.dIdleTravel, 0.0, IDLE_MOST);
    DDX_Check(pDX, IDC_ENGRAVE_LAYERED, v.bLayered);
    DDX_Hundredths(pDX, IDC_ENGRAVE_PASS_DEPTH, v.dPassDepth);
    DDX_Check(pDX, IDC_ENGRAVE_INLAY, v.bInlay);
    DDX_Hundredths(pDX, IDC_ENGRAVE_INLAY_GAP, v.dInlayGap);
    DDX_Radio(pDX, IDC_ENGRAVE_CCW, v.nDirection);
}

void ExchangeOverlap(CDataExchange* pDX, int nID, double& dOverlap)
{
    valueexchange::DDX_Hundredths(pDX, nID, dOverlap);
    // Overlaps are percentages in the dialogs; the style holds them divided by PERCENT. The range
    // is checked even while the field is disabled.
    DDV_MinMaxDouble(pDX, dOverlap, OVERLAP_LOWEST, OVERLAP_HIGHEST);
}

// The relief button, the pass depth and the inlay gap follow their switches.
void EnableShared(CWnd& dialog, SharedValues v)
{
    // Index 1 is the second button of the side pair: margins belong to male engraving.
    barcontrols::EnableItems(dialog, {IDC_ENGRAVE_MARGINS}, v.nFemale == 1);
    barcontrols::EnableItems(dialog, {IDC_ENGRAVE_PASS_DEPTH, IDC_ENGRAVE_PASS_DEPTH_SPIN}, v.bLayered != 0);
    barcontrols::EnableItems(dialog, {IDC_ENGRAVE_INLAY_GAP, IDC_ENGRAVE_INLAY_GAP_SPIN}, v.bInlay != 0);
}

// The depth clamp of OK: TRUE when the depth is within the cutting tool; else shows the depth
// cut back to the tool and keeps the dialog open.
BOOL DepthFitsTool(CDialog& dialog, CCmbKnifeSet& combo, tagGRAVEKNIFEPARA& tool, double& dDepth)
{
    if (!engravestyle::ConfirmShownKnife(dialog, combo))
        return FALSE;
    // Works on the tool record after the shown tool has been confirmed, so the depth is measured
    // against the tool that will be used.
    if (engravestyle::KeepDepthWithinTool(tool, dDepth))
        return TRUE;
    // dDepth refers to the dialog's member, which already holds the reduced depth when the
    // controls are rewritten.
    dialog.UpdateData(FALSE);
    return FALSE;
}

// The shared values of either dialog.
template <class Dialog>
SharedValues SharedOf(Dialog& d)
{
    // The order must be that of the fields in SharedValues. Several neighbours have the same type,
    // so two swapped members would still compile and be loaded, stored and shown in each other's
    // place.
    return {d.m_nFemale, d.m_dDepth,     d.m_bLayered, d.m_dPassDepth, d.m_bInlay,
            d.m_dInlayGap, d.m_nDirection, d.m_Margins, d.m_dIdleTravel};
}

} // namespace engravedialogs

// The spins are handled by one ID range, so a new spin has to get a number between the two limits
// to reach OnSpin. The side buttons depend on their numbering in the same way.
BEGIN_MESSAGE_MAP(Cdlg2DEngrave, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ENGRAVE_FEMALE, IDC_ENGRAVE_MALE, OnRadioSide)
    ON_BN_CLICKED(IDC_ENGRAVE_MARGINS, OnBttnMargins)
    ON_CBN_SELCHANGE(IDC_ENGRAVE_MAIN_MODE, OnModeChange)
    ON_CBN_SELCHANGE(IDC_ENGRAVE_SECOND_MODE, OnModeChange)
    ON_BN_CLICKED(IDC_ENGRAVE_SECOND_ON, OnCheckSecondPass)
    ON_BN_CLICKED(IDC_ENGRAVE_LAYERED, OnCheckLayered)
    ON_BN_CLICKED(IDC_ENGRAVE_INLAY, OnCheckInlay)
    ON_CBN_SELCHANGE(IDC_ENGRAVE_MAIN_TOOL, OnSelchangeMainKnife)
    ON_CBN_SELCHANGE(IDC_ENGRAVE_SECOND_TOOL, OnSelchangeSecondKnife)
    ON_BN_CLICKED(IDC_ENGRAVE_MAIN_LIBRARY, OnBttnMainLibrary)
    ON_BN_CLICKED(IDC_ENGRAVE_SECOND_LIBRARY, OnBttnSecondLibrary)
    ON_BN_CLICKED(IDC_ENGRAVE_LEAD, OnBttnLead)
    ON_BN_CLICKED(IDC_ENGRAVE_BRIDGE, OnBttnBridge)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_ENGRAVE_IDLE_SPIN, IDC_ENGRAVE_INLAY_GAP_SPIN, OnSpin)
END_MESSAGE_MAP()

Cdlg2DEngrave::Cdlg2DEngrave(CWnd* pParent)
    : CDialog(IDD_ENGRAVE_2D, pParent), m_bPlateMode(0), m_nFemale(0), m_dDepth(2.0), m_bCompensate(0),
      m_nMainMode(0), m_dMainOverlap(60.0), m_dIdleTravel(0.0), m_bSecondPass(0), m_nSecondMode(0),
      m_dSecondOverlap(60.0), m_bLayered(0), m_dPassDepth(0.2), m_bInlay(0), m_dInlayGap(0.0), m_nDirection(0),
      m_bKeepCorners(0), m_bCheckErrors(0), m_bSplitCrossing(0), m_MainKnife(engravestyle::ZeroKnife()),
      m_SecondKnife(engravestyle::ZeroKnife())
{
}

void Cdlg2DEngrave::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ENGRAVE_MAIN_TOOL, m_cmbMainKnife);
    DDX_Control(pDX, IDC_ENGRAVE_SECOND_TOOL, m_cmbSecondKnife);
    engravedialogs::ExchangeShared(pDX, engravedialogs::SharedOf(*this));
    DDX_Check(pDX, IDC_ENGRAVE_COMPENSATE, m_bCompensate);
    DDX_CBIndex(pDX, IDC_ENGRAVE_MAIN_MODE, m_nMainMode);
    engravedialogs::ExchangeOverlap(pDX, IDC_ENGRAVE_MAIN_OVERLAP, m_dMainOverlap);
    DDX_Check(pDX, IDC_ENGRAVE_SECOND_ON, m_bSecondPass);
    DDX_CBIndex(pDX, IDC_ENGRAVE_SECOND_MODE, m_nSecondMode);
    engravedialogs::ExchangeOverlap(pDX, IDC_ENGRAVE_SECOND_OVERLAP, m_dSecondOverlap);
    DDX_Check(pDX, IDC_ENGRAVE_KEEP_CORNERS, m_bKeepCorners);
    // This choice and the next are not written by GetGraveStyle; they live in the dialog's members
    // and start cleared with a new dialog.
    DDX_Check(pDX, IDC_ENGRAVE_CHECK_ERRORS, m_bCheckErrors);
    DDX_Check(pDX, IDC_ENGRAVE_SPLIT_CROSSING, m_bSplitCrossing);
}

BOOL Cdlg2DEngrave::OnInitDialog()
{
    using namespace engravedialogs;
    CDialog::OnInitDialog();
    // The lists are filled after the base call, whose data exchange ties the combo members to
    // their controls.
    m_cmbMainKnife.SetInitData();
    m_cmbSecondKnife.SetInitData();
    engravestyle::TellWhenNoKnife(m_cmbMainKnife);
    outputdialogs::FillListFromDialogIni(*this, IDC_ENGRAVE_MAIN_MODE, "GRAVE2D1");
    outputdialogs::FillListFromDialogIni(*this, IDC_ENGRAVE_SECOND_MODE, "GRAVE2D2");
    tagGRAVEKNIFESTYLE style;
    // If the file cannot be read, the constructor's values stay in place and are shown instead.
    if (engravestyle::ReadStyleFile(Get2DGraveFile, style, m_MainKnife, m_SecondKnife))
        LoadStyle(style);
    engravestyle::ShowKnife(m_cmbMainKnife, m_MainKnife);
    engravestyle::ShowKnife(m_cmbSecondKnife, m_SecondKnife);
    if (!m_bPlateMode) {
        // Plate engraving needs a page border: without one its two modes are not offered.
        SendDlgItemMessage(IDC_ENGRAVE_MAIN_MODE, CB_DELETESTRING, PLATE_SECOND_ENTRY);
        // The later entry was removed first. The other way round, the second plate mode would move
        // up to position 6 and the next deletion would miss it.
        SendDlgItemMessage(IDC_ENGRAVE_MAIN_MODE, CB_DELETESTRING, PLATE_FIRST_ENTRY);
        // A style saved with a plate mode would point at an entry just removed, so the first mode
        // is taken.
        if (m_nMainMode == PLATE_FIRST_ENTRY || m_nMainMode == PLATE_SECOND_ENTRY)
            m_nMainMode = 0;
    }
    // Needed although the base call has shown the members once: the mode lists were empty then,
    // and the style had not been loaded.
    UpdateData(FALSE);
    SetWindowStatus();
    return TRUE;
}

void Cdlg2DEngrave::LoadStyle(tagGRAVEKNIFESTYLE& style)
{
    using namespace engravedialogs;
    LoadShared(style, SharedOf(*this));
    m_nMainMode = PlateEntry(style.mainMode);
    // A negative second mode means no second pass. The mode last held is kept then, so the list
    // still has something to show.
    m_bSecondPass = style.secondMode >= 0;
    if (m_bSecondPass)
        m_nSecondMode = style.secondMode;
    // Stored as a fraction, edited as a percentage; GetGraveStyle divides by the same constant.
    m_dMainOverlap = style.mainStep * engravestyle::PERCENT;
    m_dSecondOverlap = style.secondStep * engravestyle::PERCENT;
    m_bCompensate = style.toolCompensation;
    m_bKeepCorners = style.keepSharpCorners;
    m_Bridge.SetBridgeStyle(style);
    m_LeadIn.SetLeadStyle(style);
}

// Works from the members, so it must follow UpdateData or a load. Overlap and idle travel matter
// to modes that sweep an area, lead and bridges to those that follow a contour.
void Cdlg2DEngrave::SetWindowStatus()
{
    using namespace engravedialogs;
    EnableShared(*this, SharedOf(*this));
    const BOOL bMainSweeps = !IsPlateOrContour(m_nMainMode);
    const BOOL bSecond = m_bSecondPass != 0;
    barcontrols::EnableItems(*this, {IDC_ENGRAVE_SECOND_TOOL, IDC_ENGRAVE_SECOND_LIBRARY, IDC_ENGRAVE_SECOND_MODE},
                             bSecond);
    barcontrols::EnableItems(*this, {IDC_ENGRAVE_SECOND_OVERLAP, IDC_ENGRAVE_SECOND_OVERLAP_SPIN},
                             bSecond && m_nSecondMode != MODE_CONTOUR);
    barcontrols::EnableItems(*this, {IDC_ENGRAVE_MAIN_OVERLAP, IDC_ENGRAVE_MAIN_OVERLAP_SPIN}, bMainSweeps);
    // Open when either pass sweeps. With a contour as main mode and a second pass in mode 0, the
    // main overlap is off, while the second overlap, the idle travel and the lead button are on.
    barcontrols::EnableItems(*this, {IDC_ENGRAVE_IDLE, IDC_ENGRAVE_IDLE_SPIN},
                             bMainSweeps || (bSecond && m_nSecondMode != MODE_CONTOUR));
    barcontrols::EnableItems(*this, {IDC_ENGRAVE_LEAD, IDC_ENGRAVE_BRIDGE},
                             !bMainSweeps || (bSecond && m_nSecondMode == MODE_CONTOUR));
}

void Cdlg2DEngrave::GetGraveStyle(tagGRAVEKNIFESTYLE& style)
{
    using namespace engravedialogs;
    style = engravestyle::ZeroStyle();
    StoreShared(style, SharedOf(*this));
    // Outside plate mode the two plate entries are not in the list, so the position is already the
    // code.
    style.mainMode = m_bPlateMode ? PlateCode(m_nMainMode) : m_nMainMode;
    // -1 marks a missing second pass, which LoadStyle recognises by its sign.
    style.secondMode = m_bSecondPass ? m_nSecondMode : -1;
    style.mainStep = m_dMainOverlap / engravestyle::PERCENT;
    style.secondStep = m_dSecondOverlap / engravestyle::PERCENT;
    style.toolCompensation = m_bCompensate;
    style.keepSharpCorners = m_bKeepCorners;
    // Compares codes, so it must come after both modes are stored. Without a contour pass the
    // fields for bridges and lead keep the values of ZeroStyle.
    if (style.mainMode == MODE_CONTOUR || style.secondMode == MODE_CONTOUR) {
        m_Bridge.GetBridgeStyle(style);
        m_LeadIn.GetLeadStyle(style);
    }
}

void Cdlg2DEngrave::OnRadioSide(UINT)
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void Cdlg2DEngrave::OnBttnMargins()
{
    // Edits the member directly; it reaches the file through StoreShared when the dialog is closed
    // with OK.
    engravestyle::EditMargins(this, m_Margins);
}

void Cdlg2DEngrave::OnModeChange()
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void Cdlg2DEngrave::OnCheckSecondPass()
{
    if (!UpdateData(TRUE))
        return;
    // Happens at each ticking, so a second tool chosen earlier is replaced by the main one.
    if (m_bSecondPass) {
        // The second pass starts with the main tool, and shows it.
        m_SecondKnife = m_MainKnife;
        m_cmbSecondKnife.SelectKnife(m_MainKnife.nID);
    }
    SetWindowStatus();
}

void Cdlg2DEngrave::OnCheckLayered()
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void Cdlg2DEngrave::OnCheckInlay()
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void Cdlg2DEngrave::OnSelchangeMainKnife()
{
    // The whole tool record is refreshed, not just its ID, because OnOK checks the depth against
    // it and writes it to the file.
    engravestyle::ReadShownKnife(m_cmbMainKnife, m_MainKnife);
}

void Cdlg2DEngrave::OnSelchangeSecondKnife()
{
    engravestyle::ReadShownKnife(m_cmbSecondKnife, m_SecondKnife);
}

void Cdlg2DEngrave::OnBttnMainLibrary()
{
    if (engravestyle::ChooseInLibrary(m_cmbMainKnife) >= 0)
        engravestyle::ReadShownKnife(m_cmbMainKnife, m_MainKnife);
}

void Cdlg2DEngrave::OnBttnSecondLibrary()
{
    if (engravestyle::ChooseInLibrary(m_cmbSecondKnife) >= 0)
        engravestyle::ReadShownKnife(m_cmbSecondKnife, m_SecondKnife);
}

void Cdlg2DEngrave::OnBttnLead()
{
    // The values stay in m_LeadIn, from which GetGraveStyle fetches them later.
    m_LeadIn.DoModal();
}

void Cdlg2DEngrave::OnBttnBridge()
{
    m_Bridge.DoModal();
}

void Cdlg2DEngrave::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The shared spins are tried first; what remains are the two overlaps.
    if (engravedialogs::SpinShared(*this, nID, pNMHDR, engravedialogs::SharedOf(*this)))
        return;
    if (nID == IDC_ENGRAVE_MAIN_OVERLAP_SPIN) {
        const WithinRange overlap = {engravedialogs::OVERLAP_LOWEST, engravedialogs::OVERLAP_HIGHEST};
        engravestyle::Spin(*this, pNMHDR, m_dMainOverlap, 1.0, overlap);
    } else if (nID == IDC_ENGRAVE_SECOND_OVERLAP_SPIN) {
        engravestyle::Spin(*this, pNMHDR, m_dSecondOverlap, 1.0, engravestyle::OverlapLimit);
    }
}

void Cdlg2DEngrave::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Without a mode the preparation would drop the elements' paths and make none.
    if (m_nMainMode < 0) {
        AfxMessageBox(AfxLoadString(IDS_ENGRAVE_NO_MODE), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Must come before the style is built, as it can still change the depth and refuse the tool.
    if (!engravedialogs::DepthFitsTool(*this, m_cmbMainKnife, m_MainKnife, m_dDepth))
        return;
    tagGRAVEKNIFESTYLE style;
    GetGraveStyle(style);
    // Both tools are written in either case; the second mode in the style tells whether the second
    // one is used.
    engravestyle::WriteStyleFile(Get2DGraveFile, style, m_MainKnife, m_SecondKnife);
    EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CDlg3DEngrave, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ENGRAVE_FEMALE, IDC_ENGRAVE_MALE, OnRadioSide)
    ON_BN_CLICKED(IDC_ENGRAVE_MARGINS, OnBttnMargins)
    ON_CBN_SELCHANGE(IDC_ENGRAVE3D_ROUGH_MODE, OnModeChange)
    ON_CBN_SELCHANGE(IDC_ENGRAVE3D_ISLAND_MODE, OnModeChange)
    ON_BN_CLICKED(IDC_ENGRAVE3D_ROUGH_ON, OnCheckBox)
    ON_BN_CLICKED(IDC_ENGRAVE3D_ISLAND_ON, OnCheckBox)
    ON_BN_CLICKED(IDC_ENGRAVE3D_CONTINUOUS_ON, OnCheckBox)
    ON_BN_CLICKED(IDC_ENGRAVE_LAYERED, OnCheckBox)
    ON_BN_CLICKED(IDC_ENGRAVE_INLAY, OnCheckBox)
    ON_CBN_SELCHANGE(IDC_ENGRAVE3D_ROUGH_TOOL, OnSelchangeRoughKnife)
    ON_CBN_SELCHANGE(IDC_ENGRAVE3D_FINE_TOOL, OnSelchangeFineKnife)
    ON_BN_CLICKED(IDC_ENGRAVE3D_ROUGH_LIBRARY, OnBttnRoughLibrary)
    ON_BN_CLICKED(IDC_ENGRAVE3D_FINE_LIBRARY, OnBttnFineLibrary)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_ENGRAVE_IDLE_SPIN, IDC_ENGRAVE_INLAY_GAP_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlg3DEngrave::CDlg3DEngrave(CWnd* pParent)
    : CDialog(IDD_ENGRAVE_3D, pParent), m_nFemale(0), m_dDepth(2.0), m_bRough(0), m_nRoughMode(0),
      m_dRoughOverlap(60.0), m_dIdleTravel(0.0), m_bIsland(0), m_nIslandMode(0), m_dIslandOverlap(60.0),
      m_bContinuous(0), m_dContinuousDepth(0.0), m_dCornerDistance(0.001), m_bLayered(0), m_dPassDepth(0.2),
      m_bInlay(0), m_dInlayGap(0.0), m_nDirection(0), m_bCheckErrors(0), m_bSplitCrossing(0),
      m_RoughKnife(engravestyle::ZeroKnife()), m_FineKnife(engravestyle::ZeroKnife())
{
}

void CDlg3DEngrave::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ENGRAVE3D_ROUGH_TOOL, m_cmbRoughKnife);
    DDX_Control(pDX, IDC_ENGRAVE3D_FINE_TOOL, m_cmbFineKnife);
    engravedialogs::ExchangeShared(pDX, engravedialogs::SharedOf(*this));
    DDX_Check(pDX, IDC_ENGRAVE3D_ROUGH_ON, m_bRough);
    DDX_CBIndex(pDX, IDC_ENGRAVE3D_ROUGH_MODE, m_nRoughMode);
    engravedialogs::ExchangeOverlap(pDX, IDC_ENGRAVE3D_ROUGH_OVERLAP, m_dRoughOverlap);
    DDX_Check(pDX, IDC_ENGRAVE3D_ISLAND_ON, m_bIsland);
    DDX_CBIndex(pDX, IDC_ENGRAVE3D_ISLAND_MODE, m_nIslandMode);
    engravedialogs::ExchangeOverlap(pDX, IDC_ENGRAVE3D_ISLAND_OVERLAP, m_dIslandOverlap);
    DDX_Check(pDX, IDC_ENGRAVE3D_CONTINUOUS_ON, m_bContinuous);
    valueexchange::DDX_Hundredths(pDX, IDC_ENGRAVE3D_CONTINUOUS, m_dContinuousDepth);
    // Exchanged as plain text, not in hundredths: the default of 0.001 would be rounded to 0.
    DDX_Text(pDX, IDC_ENGRAVE3D_CORNER, m_dCornerDistance);
    DDX_Check(pDX, IDC_ENGRAVE_CHECK_ERRORS, m_bCheckErrors);
    DDX_Check(pDX, IDC_ENGRAVE_SPLIT_CROSSING, m_bSplitCrossing);
}

BOOL CDlg3DEngrave::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_cmbRoughKnife.SetInitData();
    m_cmbFineKnife.SetInitData();
    // Asked of the fine tool alone, which the 3D dialog cannot do without; the rough one is
    // optional.
    engravestyle::TellWhenNoKnife(m_cmbFineKnife);
    outputdialogs::FillListFromDialogIni(*this, IDC_ENGRAVE3D_ROUGH_MODE, "GRAVE3D1");
    outputdialogs::FillListFromDialogIni(*this, IDC_ENGRAVE3D_ISLAND_MODE, "GRAVE3D2");
    tagGRAVEKNIFESTYLE style;
    if (engravestyle::ReadStyleFile(Get3DGraveFile, style, m_RoughKnife, m_FineKnife))
        LoadStyle(style);
    engravestyle::ShowKnife(m_cmbFineKnife, m_FineKnife);
    // Without a rough pass both lists open on the same tool, so ticking the pass later starts from
    // the fine tool.
    if (!m_bRough)
        m_RoughKnife = m_FineKnife;
    engravestyle::ShowKnife(m_cmbRoughKnife, m_RoughKnife);
    UpdateData(FALSE);
    SetWindowStatus();
    return TRUE;
}

void CDlg3DEngrave::LoadStyle(tagGRAVEKNIFESTYLE& style)
{
    using namespace engravedialogs;
    LoadShared(style, SharedOf(*this));
    m_dCornerDistance = style.cornerDistance < CORNER_SHORTEST ? CORNER_SHORTEST : style.cornerDistance;
    // The style's second mode holds the rough pass and its third mode the islands; a negative
    // value means that the pass is off.
    m_bRough = style.secondMode >= 0;
    if (m_bRough) {
        m_nRoughMode = Entry3D(style.secondMode);
        m_dRoughOverlap = style.secondStep * engravestyle::PERCENT;
    }
    m_dIslandOverlap = style.thirdStep * engravestyle::PERCENT;
    m_bIsland = style.thirdMode >= 0;
    if (m_bIsland)
        m_nIslandMode = Entry3D(style.thirdMode);
    // keepSharpCorners and extraValue carry the continuous switch and its depth for 3D styles,
    // unlike in the 2D dialog, where the first keeps its own meaning.
    m_bContinuous = style.keepSharpCorners;
    m_dContinuousDepth = style.extraValue;
}

void CDlg3DEngrave::SetWindowStatus()
{
    using namespace engravedialogs;
    EnableShared(*this, SharedOf(*this));
    const BOOL bIsland = m_bIsland != 0;
    const BOOL bRough = m_bRough != 0;
    barcontrols::EnableItems(*this,
                             {IDC_ENGRAVE3D_ISLAND_MODE, IDC_ENGRAVE3D_ISLAND_OVERLAP, IDC_ENGRAVE3D_ISLAND_OVERLAP_SPIN,
                              IDC_ENGRAVE3D_CONTINUOUS_ON},
                             bIsland);
    // Needs both switches, since the continuous box is itself disabled without islands while its
    // tick remains.
    barcontrols::EnableItems(*this, {IDC_ENGRAVE3D_CONTINUOUS, IDC_ENGRAVE3D_CONTINUOUS_SPIN},
                             bIsland && m_bContinuous);
    barcontrols::EnableItems(*this,
                             {IDC_ENGRAVE3D_ROUGH_MODE, IDC_ENGRAVE3D_ROUGH_OVERLAP, IDC_ENGRAVE3D_ROUGH_OVERLAP_SPIN,
                              IDC_ENGRAVE3D_ROUGH_TOOL, IDC_ENGRAVE3D_ROUGH_LIBRARY},
                             bRough);
    barcontrols::EnableItems(*this, {IDC_ENGRAVE_IDLE, IDC_ENGRAVE_IDLE_SPIN}, bRough || bIsland);
}

void CDlg3DEngrave::GetGraveStyle(tagGRAVEKNIFESTYLE& style)
{
    using namespace engravedialogs;
    style = engravestyle::ZeroStyle();
    StoreShared(style, SharedOf(*this));
    style.mainMode = MODE_VCARVE;
    style.secondMode = m_bRough ? Code3D(m_nRoughMode) : -1;
    style.secondStep = m_dRoughOverlap / engravestyle::PERCENT;
    style.thirdMode = m_bIsland ? Code3D(m_nIslandMode) : -1;
    style.thirdStep = m_dIslandOverlap / engravestyle::PERCENT;
    // The main step repeats the island overlap, and is 0 when islands are off.
    style.mainStep = m_bIsland ? style.thirdStep : 0.0;
    style.toolCompensation = 1;
    style.cornerDistance = m_dCornerDistance;
    style.extraValue = m_dContinuousDepth;
    // A tick left in the disabled box is not stored; the depth above is, so it returns with the
    // next load.
    style.keepSharpCorners = m_bIsland ? m_bContinuous : 0;
}

void CDlg3DEngrave::OnRadioSide(UINT)
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void CDlg3DEngrave::OnBttnMargins()
{
    engravestyle::EditMargins(this, m_Margins);
}

void CDlg3DEngrave::OnModeChange()
{
    // No control is enabled or disabled by these two modes, unlike in the 2D dialog, so reading
    // them is enough.
    UpdateData(TRUE);
}

void CDlg3DEngrave::OnCheckBox()
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void CDlg3DEngrave::OnSelchangeRoughKnife()
{
    engravestyle::ReadShownKnife(m_cmbRoughKnife, m_RoughKnife);
}

void CDlg3DEngrave::OnSelchangeFineKnife()
{
    engravestyle::ReadShownKnife(m_cmbFineKnife, m_FineKnife);
}

void CDlg3DEngrave::OnBttnRoughLibrary()
{
    if (engravestyle::ChooseInLibrary(m_cmbRoughKnife) >= 0)
        engravestyle::ReadShownKnife(m_cmbRoughKnife, m_RoughKnife);
}

void CDlg3DEngrave::OnBttnFineLibrary()
{
    if (engravestyle::ChooseInLibrary(m_cmbFineKnife) >= 0)
        engravestyle::ReadShownKnife(m_cmbFineKnife, m_FineKnife);
}

void CDlg3DEngrave::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The handler serves the same ID range as in the 2D dialog, so numbers that belong to neither
    // group fall through to the default below.
    if (engravedialogs::SpinShared(*this, nID, pNMHDR, engravedialogs::SharedOf(*this)))
        return;
    switch (nID) {
    case IDC_ENGRAVE3D_ROUGH_OVERLAP_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dRoughOverlap, 1.0, engravestyle::OverlapLimit);
        break;
    case IDC_ENGRAVE3D_ISLAND_OVERLAP_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dIslandOverlap, 1.0, engravestyle::OverlapLimit);
        break;
    case IDC_ENGRAVE3D_CONTINUOUS_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dContinuousDepth, engravedialogs::CONTINUOUS_STEP,
                           BelowBecomes{0.0, 0.1});
        break;
    default:
        break;
    }
}

void CDlg3DEngrave::OnOK()
{
    // The fine tool makes the main cut, so the depth is checked against it and not against the
    // rough tool.
    if (!UpdateData(TRUE) || !engravedialogs::DepthFitsTool(*this, m_cmbFineKnife, m_FineKnife, m_dDepth))
        return;
    // Repeated here because the fine tool may have changed since opening; it follows the check so
    // that the confirmed tool is copied.
    if (!m_bRough)
        m_RoughKnife = m_FineKnife;
    tagGRAVEKNIFESTYLE style;
    GetGraveStyle(style);
    engravestyle::WriteStyleFile(Get3DGraveFile, style, m_RoughKnife, m_FineKnife);
    EndDialog(IDOK);
}

