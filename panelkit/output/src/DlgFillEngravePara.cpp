/*
 * Edits the settings for clearing an area in parallel lines or in rings with a rough tool, with an
 * optional fine tool for finishing. LoadStyle and GetGraveStyle translate between the members and
 * a stored style and have to stay each other's inverse. Whether a tool is in use is kept in the
 * sign of its stored ID, so a tool that is switched off is still remembered. Clicks change single
 * members and then call SetWindowStatus with the control's ID, which updates only the dependent
 * controls.
 */
#include <panelkit/DlgFillEngravePara.h>

#include <panelkit/BridgeLeadDialogs.h>
#include <panelkit/KnifeFile.h>

#include "EngraveStyleCommon.h"
#include "PanelkitRes.h"

#include <cstdlib>

namespace dlgfillengravepara {

// These codes go into the style's mainMode and secondMode, so changing one would make styles
// already stored load as something else.
const int MODE_PARALLEL = 18;
const int MODE_RINGS = 21;
const int FINISH_CONTOUR = 19;
const int FINISH_CONTOUR_3D = 20;
const double CORNER_STEP = 0.01;
const double LAYER_STEP = 0.1;
const double HEIGHT_STEP = 1.0;
const double ANGLE_MOST = 180.0;
const int SLOT_BITS = 0xFFFF;

// The id a tool is stored under: its own when it is used, else a negative one.
int StoredKnifeID(int nID, int bUsed)
{
    // An unused tool 5 is stored as -5 and a used one as 5. Zero has no negative of its own and
    // needs the special value. An ID that is already negative means no tool and stays as it is,
    // even with the box ticked.
    if (bUsed || nID < 0)
        return nID;
    return nID == 0 ? CDlgFillEngravePara::KNIFE_ZERO_UNUSED : -nID;
}

// The slot of a stored id, used or not.
int KnifeSlot(int nStoredID)
{
    // Undoes StoredKnifeID: -5 gives 5 again. For tool 0 to come back as 0, the magnitude of
    // KNIFE_ZERO_UNUSED must have its low 16 bits clear.
    return std::abs(nStoredID) & SLOT_BITS;
}

// The tool a list shows, stored under the id its box gives; a list without a tool gives a
// record of no tool.
tagGRAVEKNIFEPARA ShownKnife(const CCmbKnifeSet& combo, int bUsed)
{
    tagGRAVEKNIFEPARA tool = engravestyle::ZeroKnife();
    // Zero is a valid tool ID, so the cleared record has to be marked as no tool before the list
    // is read.
    tool.nID = -1;
    if (engravestyle::ReadShownKnife(combo, tool))
        tool.nID = StoredKnifeID(engravestyle::ShownKnifeID(combo), bUsed);
    return tool;
}

// Forms a pair with FinishingOf: no finishing is stored as -1, the 2D contour as 19 and the 3D
// contour as 20.
int FinishingCode(int nFinishing)
{
    if (nFinishing == CDlgFillEngravePara::CONTOUR_NONE)
        return -1;
    return nFinishing == CDlgFillEngravePara::CONTOUR_2D ? FINISH_CONTOUR : FINISH_CONTOUR_3D;
}

// Negative codes mean no finishing. Other codes than 19, not only 20, count as the 3D contour.
int FinishingOf(int nCode)
{
    if (nCode == FINISH_CONTOUR)
        return CDlgFillEngravePara::CONTOUR_2D;
    return nCode < 0 ? CDlgFillEngravePara::CONTOUR_NONE : CDlgFillEngravePara::CONTOUR_3D;
}

// Keeps an angle within 0 to 180 and snaps values that lie within STYLE_TINY of either end. A step
// down from 0 gives -1 and ends at 0; a step up from 180 ends at 180.
double AngleLimit(double dValue)
{
    if (dValue < engravestyle::STYLE_TINY)
        return 0.0;
    return dValue >= ANGLE_MOST - engravestyle::STYLE_TINY ? ANGLE_MOST : dValue;
}

// Keeps the overlap from 1 to 99 for whole numbers: 0 becomes 1, 98 stays and 100 becomes 99.
// Neither no overlap nor a full one can be reached with the spin button.
double OverlapLimit(double dValue)
{
    if (dValue <= 0.0)
        return 1.0;
    return dValue > 98.0 ? 99.0 : dValue;
}

} // namespace dlgfillengravepara

// One handler serves the spin buttons by ID range, so a new spin button needs an ID between these
// two and a case in OnSpin.
BEGIN_MESSAGE_MAP(CDlgFillEngravePara, CDialog)
    ON_BN_CLICKED(IDC_FILL_INLAY, OnCheckenchase)
    ON_BN_CLICKED(IDC_FILL_FINE_ON, OnCheckfinaltool)
    ON_BN_CLICKED(IDC_FILL_ROUGH_ON, OnCheckroughtool)
    ON_BN_CLICKED(IDC_FILL_LAYERED, OnChecksplitdepth)
    ON_BN_CLICKED(IDC_FILL_CONTOUR, OnRadiofinalrouter)
    ON_BN_CLICKED(IDC_FILL_CONTOUR_3D, OnRadio3dfinalrouter)
    ON_BN_CLICKED(IDC_FILL_PARALLEL, OnRadiopalengrave)
    ON_BN_CLICKED(IDC_FILL_RINGS, OnRadioringengrave)
    ON_BN_CLICKED(IDC_FILL_ROUGH_LIBRARY, OnBttnslctroughtool)
    ON_BN_CLICKED(IDC_FILL_FINE_LIBRARY, OnBttnslctfinetool)
    ON_BN_CLICKED(IDC_FILL_LEAD, OnBttnentryexitset)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_FILL_OVERLAP_SPIN, IDC_FILL_CORNER_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgFillEngravePara::CDlgFillEngravePara(CWnd* pParent)
    : CDialog(IDD_FILL_ENGRAVE, pParent), m_bSplitCrossing(1), m_bCheckErrors(1), m_bInlay(0), m_bMillBottom(0),
      m_bFine(0), m_bRough(0), m_bLayered(0), m_dCornerDistance(0.1), m_dHeight(3.0), m_dAngle(0.0),
      m_dInlayGap(0.0), m_dLayerDepth(0.5), m_nOverlap(50), m_dStartHeight(0.0), m_nDirection(0),
      m_nFinishing(CONTOUR_2D), m_nClearing(0), m_bOptimise(1)
{
}

void CDlgFillEngravePara::DoDataExchange(CDataExchange* pDX)
{
    using valueexchange::DDX_Hundredths;
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILL_ROUGH_TOOL, m_cmbRoughKnife);
    DDX_Control(pDX, IDC_FILL_FINE_TOOL, m_cmbFineKnife);
    DDX_Check(pDX, IDC_FILL_SPLIT_CROSSING, m_bSplitCrossing);
    DDX_Check(pDX, IDC_FILL_CHECK_ERRORS, m_bCheckErrors);
    DDX_Check(pDX, IDC_FILL_INLAY, m_bInlay);
    DDX_Check(pDX, IDC_FILL_MILL_BOTTOM, m_bMillBottom);
    DDX_Check(pDX, IDC_FILL_FINE_ON, m_bFine);
    DDX_Check(pDX, IDC_FILL_ROUGH_ON, m_bRough);
    DDX_Check(pDX, IDC_FILL_LAYERED, m_bLayered);
    DDX_Hundredths(pDX, IDC_FILL_CORNER, m_dCornerDistance);
    DDX_Hundredths(pDX, IDC_FILL_HEIGHT, m_dHeight);
    DDX_Text(pDX, IDC_FILL_ANGLE, m_dAngle);
    DDX_Hundredths(pDX, IDC_FILL_INLAY_GAP, m_dInlayGap);
    DDX_Hundredths(pDX, IDC_FILL_LAYER_DEPTH, m_dLayerDepth);
    DDX_Text(pDX, IDC_FILL_OVERLAP, m_nOverlap);
    DDX_Hundredths(pDX, IDC_FILL_START, m_dStartHeight);
    DDX_Radio(pDX, IDC_ENGRAVE_CCW, m_nDirection);
    // DDX_Radio gives the position of the checked button in its group and -1 for none. The
    // CONTOUR_ values have to follow that numbering, or the finishing choice would be shown and
    // read wrongly.
    DDX_Radio(pDX, IDC_FILL_CONTOUR, m_nFinishing);
    DDX_Radio(pDX, IDC_FILL_PARALLEL, m_nClearing);
    DDX_Check(pDX, IDC_FILL_OPTIMISE, m_bOptimise);
}

BOOL CDlgFillEngravePara::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_cmbRoughKnife.SetInitData();
    m_cmbFineKnife.SetInitData();
    engravestyle::TellWhenNoKnife(m_cmbRoughKnife);
    tagGRAVEKNIFESTYLE style;
    tagGRAVEKNIFEPARA rough;
    tagGRAVEKNIFEPARA fine;
    // Without a readable style the constructor values are shown: both tools off, a height of 3.0
    // and an overlap of 50.
    if (engravestyle::ReadStyleFile(GetRounterGraveFile, style, rough, fine))
        LoadStyle(style, rough, fine);
    UpdateData(FALSE);
    SetWindowStatus(0);
    return TRUE;
}

void CDlgFillEngravePara::LoadStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine)
{
    using namespace dlgfillengravepara;
    // An unknown mode leaves the clearing choice as it was.
    if (style.mainMode == MODE_PARALLEL)
        m_nClearing = 0;
    else if (style.mainMode == MODE_RINGS)
        m_nClearing = 1;
    m_dAngle = style.thirdStep;
    m_bInlay = style.inlay;
    m_dInlayGap = style.inlayGap;
    m_dCornerDistance = style.cornerDistance;
    m_bLayered = style.layered;
    m_dLayerDepth = style.passDepth;
    m_dHeight = style.depth;
    m_dStartHeight = style.startHeight;
    // Rounds to the nearest whole number. With a factor of 100, a stored 0.29 can multiply out
    // slightly below 29, and the bare cast would make it 28.
    m_nOverlap = static_cast<int>(style.mainStep * engravestyle::PERCENT + 0.5);
    m_nDirection = style.contourDirection;
    m_bOptimise = style.extraOption > 0;
    m_bMillBottom = style.thirdMode;
    m_nFinishing = FinishingOf(style.secondMode);
    // The sign gives the box and the slot gives the list entry: a stored -5 leaves the box empty
    // but still selects tool 5, ready to be switched on again.
    m_bRough = rough.nID >= 0;
    m_cmbRoughKnife.SelectKnife(KnifeSlot(rough.nID));
    m_bFine = fine.nID >= 0;
    m_cmbFineKnife.SelectKnife(KnifeSlot(fine.nID));
}

// Zero updates all groups, another ID just those that depend on that control. The states come from
// the members, so the caller has to set the member before calling.
void CDlgFillEngravePara::SetWindowStatus(int nID)
{
    const bool bAll = nID == 0;
    if (bAll || nID == IDC_FILL_INLAY)
        barcontrols::EnableItems(*this, {IDC_FILL_INLAY_GAP, IDC_FILL_INLAY_GAP_SPIN}, m_bInlay != 0);
    if (bAll || nID == IDC_FILL_FINE_ON) {
        barcontrols::EnableItems(*this,
                                 {IDC_FILL_MILL_BOTTOM, IDC_FILL_CONTOUR, IDC_FILL_CONTOUR_3D, IDC_FILL_FINE_TOOL,
                                  IDC_FILL_FINE_LIBRARY},
                                 m_bFine != 0);
    }
    if (bAll || nID == IDC_FILL_ROUGH_ON)
        barcontrols::EnableItems(*this, {IDC_FILL_ROUGH_TOOL, IDC_FILL_ROUGH_LIBRARY}, m_bRough != 0);
    if (bAll || nID == IDC_FILL_LAYERED)
        barcontrols::EnableItems(*this, {IDC_FILL_LAYER_DEPTH, IDC_FILL_LAYER_DEPTH_SPIN}, m_bLayered != 0);
    // The corner distance serves a 3D finishing outline only, which needs the finishing tool.
    if (bAll || nID == IDC_FILL_FINE_ON || nID == IDC_FILL_CONTOUR) {
        // Two members decide here, so the group is updated both for the fine tool's box and for a
        // finishing choice. Switching the fine tool off disables it even while the 3D contour
        // stays selected.
        barcontrols::EnableItems(*this, {IDC_FILL_CORNER, IDC_FILL_CORNER_SPIN},
                                 m_bFine != 0 && m_nFinishing == CONTOUR_3D);
    }
    // Both clearing choices pass this ID, because the angle applies to parallel lines only and has
    // to be switched in either case.
    if (bAll || nID == IDC_FILL_PARALLEL)
        barcontrols::EnableItems(*this, {IDC_FILL_ANGLE, IDC_FILL_ANGLE_SPIN}, m_nClearing == 0);
}

void CDlgFillEngravePara::GetGraveStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough,
                                        tagGRAVEKNIFEPARA& fine)
{
    using namespace dlgfillengravepara;
    style = engravestyle::ZeroStyle();
    // The tools are taken from what the lists show at this moment; no member holds their IDs. The
    // boxes only decide the sign under which they are stored.
    rough = ShownKnife(m_cmbRoughKnife, m_bRough);
    fine = ShownKnife(m_cmbFineKnife, m_bFine);
    style.mainMode = m_nClearing == 0 ? MODE_PARALLEL : MODE_RINGS;
    style.secondMode = FinishingCode(m_nFinishing);
    style.thirdStep = m_dAngle;
    style.female = 1;
    style.inlay = m_bInlay;
    style.inlayGap = m_dInlayGap;
    style.cornerDistance = m_dCornerDistance;
    style.layered = m_bLayered;
    style.passDepth = m_dLayerDepth;
    style.depth = m_dHeight;
    // PERCENT has to be a floating-point constant, since a division of whole numbers would turn an
    // overlap of 50 in 100 into 0.
    style.mainStep = m_nOverlap / engravestyle::PERCENT;
    style.contourDirection = m_nDirection;
    style.startHeight = m_dStartHeight;
    style.toolCompensation = 1;
    style.kind = 1;
    style.extraOption = m_bOptimise ? 1 : 0;
    style.thirdMode = m_bMillBottom;
}

// Reads just the one box, so text that is half typed in another field is neither checked nor
// overwritten.
void CDlgFillEngravePara::ReadCheck(int nID, int& bValue)
{
    bValue = IsDlgButtonChecked(nID) == BST_CHECKED;
    SetWindowStatus(nID);
}

void CDlgFillEngravePara::OnCheckenchase()
{
    ReadCheck(IDC_FILL_INLAY, m_bInlay);
}

void CDlgFillEngravePara::OnCheckfinaltool()
{
    ReadCheck(IDC_FILL_FINE_ON, m_bFine);
}

void CDlgFillEngravePara::OnCheckroughtool()
{
    ReadCheck(IDC_FILL_ROUGH_ON, m_bRough);
}

void CDlgFillEngravePara::OnChecksplitdepth()
{
    ReadCheck(IDC_FILL_LAYERED, m_bLayered);
}

void CDlgFillEngravePara::ChooseFinishing(int nFinishing)
{
    // Clicking the chosen finishing again switches it off, which radio buttons do not do by
    // themselves. With 2D chosen, a click on 2D leads to none and a click on 3D to 3D.
    m_nFinishing = m_nFinishing == nFinishing ? CONTOUR_NONE : nFinishing;
    // Only the two radios change: what is typed elsewhere stays as typed.
    CheckDlgButton(IDC_FILL_CONTOUR, m_nFinishing == CONTOUR_2D ? BST_CHECKED : BST_UNCHECKED);
    // Both buttons are set explicitly, as after switching off neither may stay checked.
    CheckDlgButton(IDC_FILL_CONTOUR_3D, m_nFinishing == CONTOUR_3D ? BST_CHECKED : BST_UNCHECKED);
    SetWindowStatus(IDC_FILL_CONTOUR);
}

void CDlgFillEngravePara::OnRadiofinalrouter()
{
    ChooseFinishing(CONTOUR_2D);
}

void CDlgFillEngravePara::OnRadio3dfinalrouter()
{
    ChooseFinishing(CONTOUR_3D);
}

void CDlgFillEngravePara::OnRadiopalengrave()
{
    // The click itself tells the choice, so the member is set without reading the other fields.
    m_nClearing = 0;
    SetWindowStatus(IDC_FILL_PARALLEL);
}

void CDlgFillEngravePara::OnRadioringengrave()
{
    m_nClearing = 1;
    SetWindowStatus(IDC_FILL_PARALLEL);
}

void CDlgFillEngravePara::OnBttnslctroughtool()
{
    // The chosen ID need not be kept: GetGraveStyle asks the list again.
    engravestyle::ChooseInLibrary(m_cmbRoughKnife);
}

void CDlgFillEngravePara::OnBttnslctfinetool()
{
    engravestyle::ChooseInLibrary(m_cmbFineKnife);
}

void CDlgFillEngravePara::OnBttnentryexitset()
{
    // The result is not looked at, and no member of this dialog takes anything from it.
    CDlgLeadInSet dialog;
    dialog.DoModal();
}

void CDlgFillEngravePara::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    using namespace dlgfillengravepara;
    using engravestyle::STYLE_TINY;
    *pResult = 0;
    switch (nID) {
    case IDC_FILL_CORNER_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dCornerDistance, CORNER_STEP, BelowBecomes{STYLE_TINY, 0.001});
        break;
    case IDC_FILL_HEIGHT_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dHeight, HEIGHT_STEP, BelowBecomes{STYLE_TINY, 0.001});
        break;
    case IDC_FILL_ANGLE_SPIN:
        // AngleLimit and OverlapLimit are passed as functions because they bound a value at both
        // ends; the other fields hand over a BelowBecomes pair.
        engravestyle::Spin(*this, pNMHDR, m_dAngle, 1.0, AngleLimit);
        break;
    case IDC_FILL_INLAY_GAP_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dInlayGap, HEIGHT_STEP, BelowBecomes{STYLE_TINY, 0.0});
        break;
    case IDC_FILL_LAYER_DEPTH_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dLayerDepth, LAYER_STEP, BelowBecomes{STYLE_TINY, 0.01});
        break;
    case IDC_FILL_OVERLAP_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_nOverlap, 1.0, dlgfillengravepara::OverlapLimit);
        break;
    case IDC_FILL_START_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dStartHeight, HEIGHT_STEP, BelowBecomes{STYLE_TINY, 0.0});
        break;
    default:
        break;
    }
}

// Each tool in use is the one its list shows.
void CDlgFillEngravePara::OnOK()
{
    // The order matters: UpdateData brings the two boxes up to date, and only then can they tell
    // which lists need a confirmed tool. A tool that is switched off is not asked about, and the
    // first refusal leaves the dialog open with nothing stored.
    if (!UpdateData(TRUE) || (m_bRough && !engravestyle::ConfirmShownKnife(*this, m_cmbRoughKnife))
        || (m_bFine && !engravestyle::ConfirmShownKnife(*this, m_cmbFineKnife)))
        return;
    engravestyle::StoreStyleAndClose(*this, GetRounterGraveFile);
}
