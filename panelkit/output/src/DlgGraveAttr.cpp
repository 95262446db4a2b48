/*
 * Lets the user edit the engraving style: a main mode, an optional second one, steps, depth and
 * the tool. The dialog members are the working copy: handlers pull the controls into them with
 * UpdateData(TRUE), change them, push them back and repaint the owner-drawn tool picture or mode
 * sample, which draw from the members. Opening fills them from the stored style, and OnOK checks
 * the tools against the depth before it stores the style and the shown tool. Mode numbers are the
 * positions in both mode lists, and the main mode decides which second modes may go with it.
 */
#include <panelkit/DlgGraveAttr.h>

#include <panelkit/DlgKnifeSet.h>
#include <panelkit/KnifeFile.h>

#include "EngraveStyleCommon.h"
#include "KnifeForm.h"
#include "KnifeRecord.h"
#include "PanelkitRes.h"

#include <classlib/MessageBox.h>

namespace dlggraveattr {

const double ATTR_STEP = 0.1;
const double ATTR_SMALLEST = 0.01;
// Keeps the stored value above zero when the step is a repeat: 1.0 - 0.99 leaves 0.01.
const double STEP_MOST = 0.99;
const double REPEAT_FULL = 0.99999;
const double REPEAT_DEFAULT = 0.8;
const int LAST_SWEEP_MODE = 3;
const int MODE_CONTOUR = 4;
const int MODE_RINGS = 5;
const int MODE_VCARVE = 6;
const int MODE_OUTLINES = 7;

// The lower bound matters: a list without a selection gives -1, which is no sweep.
bool IsSweep(int nMode)
{
    return nMode >= 0 && nMode <= LAST_SWEEP_MODE;
}

// Modes that take no second mode.
bool IsSingleMode(int nMode)
{
    // The test covers a run of numbers, so a mode inserted between MODE_OUTLINES and MODE_GRID
    // would take no second mode either.
    return nMode >= MODE_OUTLINES && nMode <= CDlgGraveAttr::MODE_GRID;
}

} // namespace dlggraveattr

// The spin buttons share one range entry: OnSpin hears only from ids between IDC_GRAVEATTR_W1_SPIN
// and IDC_GRAVEATTR_SECOND_STEP_SPIN, so a new spin button needs an id inside that run.
BEGIN_MESSAGE_MAP(CDlgGraveAttr, CDialog)
    ON_BN_CLICKED(IDC_GRAVEATTR_CHOOSE_MAIN, OnRadiomainstyle)
    ON_BN_CLICKED(IDC_GRAVEATTR_CHOOSE_SECOND, OnRadiosubstyle)
    ON_CBN_SELCHANGE(IDC_GRAVEATTR_MAIN_MODE, OnSelchangeCmbmaingravestyle)
    ON_CBN_SELCHANGE(IDC_GRAVEATTR_SECOND_MODE, OnSelchangeCmbsubgravestyle)
    ON_BN_CLICKED(IDC_GRAVEATTR_SECOND_ON, OnCheckhassubstyle)
    ON_CBN_SELCHANGE(IDC_GRAVEATTR_SHAPE, OnSelchangeCmbknifestyle)
    ON_CBN_SELCHANGE(IDC_GRAVEATTR_TOOL, OnSelchangeCmbknifetype)
    ON_BN_CLICKED(IDC_GRAVEATTR_REPLACE, OnBttnknifeset)
    ON_BN_CLICKED(IDC_GRAVEATTR_DELETE, OnBttnknifedelete)
    ON_BN_CLICKED(IDC_GRAVEATTR_ADD, OnBttnknifeadd)
    ON_BN_CLICKED(IDC_GRAVEATTR_SET_MAIN, OnBttnsetmainknife)
    ON_BN_CLICKED(IDC_GRAVEATTR_SET_SECOND, OnBttnsetsubknife)
    ON_BN_CLICKED(IDC_GRAVEATTR_TOOL_CHANGE, OnCheckchangeknife)
    ON_BN_CLICKED(IDC_GRAVEATTR_REDRAW, OnBttnreshowknife)
    ON_WM_DRAWITEM()
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_GRAVEATTR_W1_SPIN, IDC_GRAVEATTR_SECOND_STEP_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgGraveAttr::CDlgGraveAttr(CWnd* pParent)
    : CDialog(IDD_GRAVE_ATTR, pParent), m_bSecondMode(0), m_nMainMode(-1), m_nSecondMode(-1), m_dW2(0.0),
      m_dDepth(0.0), m_dAorH1(0.0), m_dH2(0.0), m_dStep(0.0), m_dW1(0.0), m_nSide(-1), m_nModeChoice(-1),
      m_nShape(-1), m_bChangeKnife(0), m_nCompensate(1), m_bInlay(0), m_dSecondStep(0.0), m_bMainKnifeSet(0),
      m_bSecondKnifeSet(0), m_MainKnife(engravestyle::ZeroKnife()), m_SecondKnife(engravestyle::ZeroKnife())
{
}

void CDlgGraveAttr::DoDataExchange(CDataExchange* pDX)
{
    using valueexchange::DDX_Hundredths;
    CDialog::DoDataExchange(pDX);
    // The first exchange attaches the two combo members to their controls; until then no handler
    // may use them.
    DDX_Control(pDX, IDC_GRAVEATTR_TOOL, m_cmbKnife);
    DDX_Control(pDX, IDC_GRAVEATTR_SHAPE, m_cmbShape);
    DDX_Check(pDX, IDC_GRAVEATTR_SECOND_ON, m_bSecondMode);
    DDX_CBIndex(pDX, IDC_GRAVEATTR_MAIN_MODE, m_nMainMode);
    DDX_CBIndex(pDX, IDC_GRAVEATTR_SECOND_MODE, m_nSecondMode);
    DDX_Hundredths(pDX, IDC_GRAVEATTR_W2, m_dW2);
    DDX_Hundredths(pDX, IDC_GRAVEATTR_DEPTH, m_dDepth);
    DDX_Hundredths(pDX, IDC_GRAVEATTR_A, m_dAorH1);
    DDX_Hundredths(pDX, IDC_GRAVEATTR_H2, m_dH2);
    DDX_Hundredths(pDX, IDC_GRAVEATTR_STEP, m_dStep);
    DDX_Hundredths(pDX, IDC_GRAVEATTR_W1, m_dW1);
    // DDX_Radio numbers a group from 0 at the named button, so m_nSide 0 means
    // IDC_GRAVEATTR_FEMALE is checked, and -1 checks none.
    DDX_Radio(pDX, IDC_GRAVEATTR_FEMALE, m_nSide);
    DDX_Radio(pDX, IDC_GRAVEATTR_CHOOSE_MAIN, m_nModeChoice);
    DDX_CBIndex(pDX, IDC_GRAVEATTR_SHAPE, m_nShape);
    DDX_Check(pDX, IDC_GRAVEATTR_TOOL_CHANGE, m_bChangeKnife);
    DDX_Check(pDX, IDC_GRAVEATTR_COMPENSATE, m_nCompensate);
    DDX_Check(pDX, IDC_GRAVEATTR_INLAY, m_bInlay);
    DDX_Hundredths(pDX, IDC_GRAVEATTR_SECOND_STEP, m_dSecondStep);
}

// The order counts: the base call attaches the combos, the lists are filled next, and only then
// can UpdateData(FALSE) select entries by index. The stored pair of modes is shown as it is,
// without the pairing rules of ApplySecondMode.
BOOL CDlgGraveAttr::OnInitDialog()
{
    CDialog::OnInitDialog();
    knifeform::FillShapes(m_cmbShape);
    // Both lists get the same strings in the same order, because the position of an entry is used
    // as its mode number.
    for (int i = 0; i < GRAVEATTR_MODE_COUNT; ++i) {
        const CString mode = AfxLoadString(IDS_GRAVEATTR_MODE_FIRST + static_cast<UINT>(i));
        SendDlgItemMessage(IDC_GRAVEATTR_MAIN_MODE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(mode)));
        SendDlgItemMessage(IDC_GRAVEATTR_SECOND_MODE, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(mode)));
    }
    SetInitKnifeParas();
    m_nModeChoice = 0;
    UpdateData(FALSE);
    ResetKnifeTitle();
    ShowStepFields();
    barcontrols::EnableItems(*this, {IDC_GRAVEATTR_SECOND_MODE, IDC_GRAVEATTR_CHOOSE_SECOND}, m_bSecondMode != 0);
    barcontrols::EnableItems(*this, {IDC_GRAVEATTR_SET_MAIN, IDC_GRAVEATTR_SET_SECOND}, m_bChangeKnife != 0);
    return TRUE;
}

void CDlgGraveAttr::SetInitKnifeParas()
{
    const tagGRAVEKNIFESTYLE style = knifeform::StoredStyle();
    m_dDepth = style.depth;
    // The radio index runs opposite to the stored flag: female 1 selects button 0, anything else
    // button 1. GetGraveStyle turns it back.
    m_nSide = style.female == 1 ? 0 : 1;
    m_nMainMode = style.mainMode;
    m_nSecondMode = style.secondMode;
    // For the grid the steps are distances and are taken as stored. For the other modes the field
    // shows the repeat, the complement of the stored step: 0.2 in the style appears as 0.8.
    if (m_nMainMode == MODE_GRID) {
        m_dStep = style.mainStep;
        m_dSecondStep = style.secondStep;
    } else {
        m_dStep = 1.0 - style.mainStep;
    }
    m_nCompensate = style.toolCompensation;
    knifeform::TakeTool(*this, knifeform::ListKnives(m_cmbKnife));
    // A stored second mode is a second pass in use.
    m_bSecondMode = m_nSecondMode >= 0;
}

void CDlgGraveAttr::ResetKnifeTitle()
{
    knifeform::ShowShapeFields(*this, m_nShape);
}

// Builds the tool from the members, not the controls, so a caller that needs what was just typed
// must run ReadShownTool first. Fields not set here stay as ZeroKnife left them.
void CDlgGraveAttr::GetKnifePara(tagGRAVEKNIFEPARA& tool)
{
    tool = engravestyle::ZeroKnife();
    tool.nType = m_nShape;
    tool.dA = m_dAorH1;
    tool.dW1 = m_dW1;
    tool.dW2 = m_dW2;
    tool.dH2 = m_dH2;
}

// Reverses SetInitKnifeParas for the modes, side and main step, so both must change together. A
// second mode that is switched off is stored as -1, which the next opening reads as no second
// pass.
void CDlgGraveAttr::GetGraveStyle(tagGRAVEKNIFESTYLE& style)
{
    style.depth = m_dDepth;
    style.toolCompensation = m_nCompensate;
    style.inlay = m_bInlay;
    style.female = m_nSide == 0;
    style.mainMode = m_nMainMode;
    style.secondMode = m_bSecondMode ? m_nSecondMode : -1;
    // A repeat of 0.8 goes back into the style as 0.2, while a grid distance is stored unchanged.
    style.mainStep = m_nMainMode == MODE_GRID ? m_dStep : 1.0 - m_dStep;
    style.secondStep = m_dSecondStep;
}

double CDlgGraveAttr::GetMaxHeight(tagGRAVEKNIFEPARA& tool)
{
    return ::GetMaxHeight(tool);
}

// FALSE means that a field could not be read or the cone angle was not confirmed; callers then
// stop before they use the members.
BOOL CDlgGraveAttr::ReadShownTool()
{
    return UpdateData(TRUE) && kniferecord::ConfirmConeAngle(*this, m_nShape, m_dAorH1, IDC_GRAVEATTR_A);
}

void CDlgGraveAttr::RedrawItem(int nID)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->Invalidate();
}

// The step field has two meanings: horizontal distance for the grid, repeat for the sweeps. Other
// modes hide it, and the second step shows for the grid alone.
void CDlgGraveAttr::ShowStepFields()
{
    using namespace dlggraveattr;
    const BOOL bGrid = m_nMainMode == MODE_GRID;
    SetDlgItemText(IDC_GRAVEATTR_STEP_LABEL,
                   AfxLoadString(bGrid ? IDS_GRAVEATTR_HORZ_DISTANCE : IDS_GRAVEATTR_REPEAT));
    SetDlgItemText(IDC_GRAVEATTR_SECOND_STEP_LABEL, AfxLoadString(IDS_GRAVEATTR_VERT_DISTANCE));
    barcontrols::ShowItems(*this, {IDC_GRAVEATTR_STEP_LABEL, IDC_GRAVEATTR_STEP, IDC_GRAVEATTR_STEP_SPIN},
                           bGrid || IsSweep(m_nMainMode));
    barcontrols::ShowItems(*this,
                           {IDC_GRAVEATTR_SECOND_STEP_LABEL, IDC_GRAVEATTR_SECOND_STEP, IDC_GRAVEATTR_SECOND_STEP_SPIN},
                           bGrid);
}

// Expects m_nMainMode to be current, so callers run UpdateData(TRUE) first. A mode that can be
// paired also switches the second pass on, even if the user had cleared it.
void CDlgGraveAttr::ApplyMainMode()
{
    using namespace dlggraveattr;
    const BOOL bSingle = IsSingleMode(m_nMainMode);
    barcontrols::EnableItems(*this,
                             {IDC_GRAVEATTR_SECOND_MODE, IDC_GRAVEATTR_CHOOSE_SECOND, IDC_GRAVEATTR_SECOND_ON},
                             !bSingle);
    m_bSecondMode = !bSingle;
    // A grid distance of 1.5 left in the field is no usable repeat, as it would be stored as -0.5.
    // It becomes 0.8, stored as 0.2.
    if (IsSweep(m_nMainMode) && m_dStep >= REPEAT_FULL)
        m_dStep = REPEAT_DEFAULT;
    ShowStepFields();
    // The members must reach the controls here, because ApplySecondMode starts by reading them
    // back and would lose the changes.
    UpdateData(FALSE);
    ApplySecondMode();
}

void CDlgGraveAttr::ApplySecondMode()
{
    using namespace dlggraveattr;
    if (!UpdateData(TRUE))
        return;
    // Sweeps and the contour go with contour or V-carve only, so main 2 with second 5 becomes
    // second 4.
    if (IsSweep(m_nMainMode) || m_nMainMode == MODE_CONTOUR) {
        if (m_nSecondMode != MODE_CONTOUR && m_nSecondMode != MODE_VCARVE)
            m_nSecondMode = MODE_CONTOUR;
    } else if (m_nMainMode == MODE_VCARVE) {
        // After a V-carve main mode, seconds 4 to 6 fall back to sweep 0, while a sweep already
        // chosen stays.
        if (m_nSecondMode >= MODE_CONTOUR && m_nSecondMode <= MODE_VCARVE)
            m_nSecondMode = 0;
    } else if (m_nMainMode == MODE_RINGS) {
        m_nSecondMode = MODE_VCARVE;
    }
    UpdateData(FALSE);
    RedrawItem(IDC_GRAVEATTR_SAMPLE);
}

void CDlgGraveAttr::OnSelchangeCmbmaingravestyle()
{
    if (UpdateData(TRUE))
        ApplyMainMode();
}

void CDlgGraveAttr::OnSelchangeCmbsubgravestyle()
{
    ApplySecondMode();
}

void CDlgGraveAttr::OnRadiomainstyle()
{
    if (!UpdateData(TRUE))
        return;
    ApplyMainMode();
    // This has to follow ApplyMainMode, which enables the second list for modes that can be
    // paired; with the main radio chosen only the main list is open.
    barcontrols::EnableItems(*this, {IDC_GRAVEATTR_MAIN_MODE}, TRUE);
    barcontrols::EnableItems(*this, {IDC_GRAVEATTR_SECOND_MODE}, FALSE);
}

void CDlgGraveAttr::OnRadiosubstyle()
{
    if (!UpdateData(TRUE))
        return;
    m_bSecondMode = 1;
    UpdateData(FALSE);
    barcontrols::EnableItems(*this, {IDC_GRAVEATTR_SECOND_MODE}, TRUE);
    barcontrols::EnableItems(*this, {IDC_GRAVEATTR_MAIN_MODE}, FALSE);
    RedrawItem(IDC_GRAVEATTR_SAMPLE);
}

void CDlgGraveAttr::OnCheckhassubstyle()
{
    if (!UpdateData(TRUE))
        return;
    // Without a second pass the choice returns to the main mode. Its list is enabled again because
    // OnRadiosubstyle may have disabled it.
    if (m_nMainMode == dlggraveattr::MODE_OUTLINES || !m_bSecondMode) {
        m_nModeChoice = 0;
        UpdateData(FALSE);
        barcontrols::EnableItems(*this, {IDC_GRAVEATTR_SECOND_MODE, IDC_GRAVEATTR_CHOOSE_SECOND}, FALSE);
        barcontrols::EnableItems(*this, {IDC_GRAVEATTR_CHOOSE_MAIN, IDC_GRAVEATTR_MAIN_MODE}, TRUE);
    } else {
        barcontrols::EnableItems(*this, {IDC_GRAVEATTR_SECOND_MODE, IDC_GRAVEATTR_CHOOSE_SECOND}, TRUE);
    }
    RedrawItem(IDC_GRAVEATTR_SAMPLE);
}

void CDlgGraveAttr::OnSelchangeCmbknifestyle()
{
    if (UpdateData(TRUE))
        ResetKnifeTitle();
}

void CDlgGraveAttr::OnSelchangeCmbknifetype()
{
    knifeform::ShowChosenTool(*this, m_cmbKnife);
}

// The callback hands over the shown tool only when ReadShownTool accepts the fields; add and
// replace both go through here.
BOOL CDlgGraveAttr::PromptedTool(tagGRAVEKNIFEPARA& tool)
{
    return knifeform::PromptedTool(*this, [this](tagGRAVEKNIFEPARA& shown) {
        if (!ReadShownTool())
            return FALSE;
        GetKnifePara(shown);
        return TRUE;
    }, tool);
}

void CDlgGraveAttr::OnBttnknifeadd()
{
    tagGRAVEKNIFEPARA tool;
    if (PromptedTool(tool))
        knifeform::AddAndChoose(m_cmbKnife, tool);
}

void CDlgGraveAttr::OnBttnknifeset()
{
    tagGRAVEKNIFEPARA tool;
    if (PromptedTool(tool))
        knifeform::ReplaceChosen(m_cmbKnife, tool);
}

void CDlgGraveAttr::OnBttnknifedelete()
{
    knifeform::DeleteChosenAndReload(*this, m_cmbKnife);
}

// Remembers the shown tool as the main or second tool of a tool change. The flag is what OnOK
// looks at, and it stays unset when the fields are refused.
void CDlgGraveAttr::SetToolChangeKnife(tagGRAVEKNIFEPARA& tool, int& bSet)
{
    if (!ReadShownTool())
        return;
    bSet = 1;
    GetKnifePara(tool);
    // The depth is held against the tool just taken, and the refresh after it shows the depth that
    // results.
    engravestyle::KeepDepthWithinTool(tool, m_dDepth);
    UpdateData(FALSE);
}

void CDlgGraveAttr::OnBttnsetmainknife()
{
    SetToolChangeKnife(m_MainKnife, m_bMainKnifeSet);
}

void CDlgGraveAttr::OnBttnsetsubknife()
{
    SetToolChangeKnife(m_SecondKnife, m_bSecondKnifeSet);
}

void CDlgGraveAttr::OnCheckchangeknife()
{
    if (UpdateData(TRUE))
        barcontrols::EnableItems(*this, {IDC_GRAVEATTR_SET_MAIN, IDC_GRAVEATTR_SET_SECOND}, m_bChangeKnife != 0);
}

// Typing in the fields repaints nothing by itself, so this reads them before the picture is drawn
// again.
void CDlgGraveAttr::OnBttnreshowknife()
{
    if (UpdateData(TRUE))
        RedrawItem(IDC_GRAVEATTR_PICTURE);
}

void CDlgGraveAttr::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_GRAVEATTR_PICTURE) {
        tagGRAVEKNIFEPARA shown;
        GetKnifePara(shown);
        knifeform::DrawShapePicture(lpDrawItemStruct, shown, TRUE);
    } else if (nIDCtl == IDC_GRAVEATTR_SAMPLE) {
        DrawGraveSample(lpDrawItemStruct, m_nModeChoice == 1 ? m_nSecondMode : m_nMainMode);
    } else {
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
    }
}

void CDlgGraveAttr::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    using namespace dlggraveattr;
    *pResult = 0;
    double* pValue = nullptr;
    switch (nID) {
    case IDC_GRAVEATTR_W2_SPIN:
        pValue = &m_dW2;
        break;
    case IDC_GRAVEATTR_DEPTH_SPIN:
        pValue = &m_dDepth;
        break;
    case IDC_GRAVEATTR_A_SPIN:
        pValue = &m_dAorH1;
        break;
    case IDC_GRAVEATTR_H2_SPIN:
        pValue = &m_dH2;
        break;
    case IDC_GRAVEATTR_W1_SPIN:
        pValue = &m_dW1;
        break;
    case IDC_GRAVEATTR_STEP_SPIN:
        // The step is bounded on both sides; the other values have only the lower limit of 0.01.
        engravestyle::Spin(*this, pNMHDR, m_dStep, ATTR_STEP, WithinRange{ATTR_SMALLEST, STEP_MOST});
        return;
    case IDC_GRAVEATTR_SECOND_STEP_SPIN:
        pValue = &m_dSecondStep;
        break;
    default:
        return;
    }
    engravestyle::Spin(*this, pNMHDR, *pValue, ATTR_STEP, BelowBecomes{ATTR_SMALLEST, ATTR_SMALLEST});
    // Depth and second step are not part of the tool record, so the picture would not change.
    if (nID != IDC_GRAVEATTR_DEPTH_SPIN && nID != IDC_GRAVEATTR_SECOND_STEP_SPIN)
        RedrawItem(IDC_GRAVEATTR_PICTURE);
}

// Each failed check returns with the dialog still open and nothing stored.
void CDlgGraveAttr::OnOK()
{
    if (!ReadShownTool())
        return;
    if (m_bChangeKnife) {
        if (!m_bMainKnifeSet) {
            AfxMessageBox(AfxLoadString(IDS_GRAVEATTR_NO_MAIN_TOOL), MB_OK | MB_ICONWARNING);
            return;
        }
        if (m_bSecondMode && !m_bSecondKnifeSet) {
            AfxMessageBox(AfxLoadString(IDS_GRAVEATTR_NO_SECOND_TOOL), MB_OK | MB_ICONWARNING);
            return;
        }
    } else {
        // Without a tool change the one shown tool does both passes.
        GetKnifePara(m_MainKnife);
        GetKnifePara(m_SecondKnife);
    }
    // The second tool counts only when a second pass is on. On failure the fields are refreshed so
    // that the user sees the depth before pressing OK again.
    if (!engravestyle::KeepDepthWithinTool(m_MainKnife, m_dDepth) ||
        (m_bSecondMode && !engravestyle::KeepDepthWithinTool(m_SecondKnife, m_dDepth))) {
        UpdateData(FALSE);
        return;
    }
    tagGRAVEKNIFESTYLE style = engravestyle::ZeroStyle();
    GetGraveStyle(style);
    SetGraveKnifeStyle(style);
    tagGRAVEKNIFEPARA shown;
    GetKnifePara(shown);
    knifeform::StoreActive(m_cmbKnife, shown);
    EndDialog(IDOK);
}
