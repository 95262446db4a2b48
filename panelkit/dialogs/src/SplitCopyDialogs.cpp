/*
 * Collects the settings for splitting by rays, angled intervals, rings or lines, and for copying a
 * selection in two directions or along a line. The constructors set starting values, and
 * DoDataExchange moves them both ways and checks some ranges. The dialogs built on CValueDialog
 * bind their spins to members in the constructor, while the line split and the multiple copy step
 * theirs in an OnSpin of their own. Controls are enabled after the base OnInitDialog, when the
 * buttons already show the members.
 */
#include <panelkit/SplitCopyDialogs.h>

#include "DialogValues.h"
#include "PanelkitRes.h"

namespace {

const double SPLIT_TINY = 0.00001;
// An interval stepped below the tiny length becomes 1.
const BelowBecomes SPLIT_INTERVAL_LIMIT = {SPLIT_TINY, 1.0};
// Zero itself is allowed here: 0.5 stepped down by 1 gives -0.5 and becomes 0.
const BelowBecomes SPLIT_NOT_NEGATIVE = {0.0, 0.0};
// CopiesThatFit stops at the same number that the exchange accepts, so a computed count passes the
// range check.
const int SPLIT_COUNT_MAX = 10000;

// How many copies of a selection fit from its near edge to the area's far edge, each a size
// and a spacing apart; 1 when the selection reaches past the area or the copies would not
// advance.
int CopiesThatFit(double dSelNear, double dSelFar, double dSize, double dAreaFar, double dSpacing)
{
    // A negative spacing makes copies overlap. If it cancels the size, the step is zero or less
    // and the division below would make no sense.
    const double dStep = dSize + dSpacing;
    if (dAreaFar < dSelFar || dStep <= SPLIT_TINY)
        return 1;
    // The selection's own place counts as the first. From 10 to 30 with size 20, spacing 5 and the
    // area ending at 120, the step is 25 and 110 / 25 = 4.4, so 4 copies; the last one ends at
    // 105.
    const double dCount = (dAreaFar - dSelNear) / dStep;
    // Tested before the cast, because converting a double too large for an int is undefined.
    if (dCount >= SPLIT_COUNT_MAX)
        return SPLIT_COUNT_MAX;
    return dCount < 1.0 ? 1 : static_cast<int>(dCount);
}

void StepAndShow(CWnd& dialog, BOOL bRead)
{
    // When the step reports FALSE, nothing is written back and the edits keep what was typed.
    if (bRead)
        dialog.UpdateData(FALSE);
}

} // namespace

// ---------------------------------------------------------------------------------------

CDlgSplitRay::CDlgSplitRay(CWnd* pParent)
    : CValueDialog(IDD_SPLIT_RAY, pParent), m_dAngle1(15.0), m_dAngle2(5.0), m_dStartAngle(0.0)
{
    // None of the three angles is given a limit here.
    BindSpin(IDC_RAY_ANGLE1_SPIN, m_dAngle1);
    BindSpin(IDC_RAY_ANGLE2_SPIN, m_dAngle2);
    BindSpin(IDC_RAY_START_SPIN, m_dStartAngle);
}

void CDlgSplitRay::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Rounds the members before they become text; when the dialog is read, the edits' values then
    // replace them.
    RoundForShow({&m_dAngle1, &m_dAngle2, &m_dStartAngle});
    DDX_Text(pDX, IDC_RAY_ANGLE1, m_dAngle1);
    DDX_Text(pDX, IDC_RAY_ANGLE2, m_dAngle2);
    DDX_Text(pDX, IDC_RAY_START, m_dStartAngle);
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgSplitPal, CValueDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_PAL_HORZ, IDC_PAL_ANGLED, OnDirection)
END_MESSAGE_MAP()

CDlgSplitPal::CDlgSplitPal(CWnd* pParent)
    : CValueDialog(IDD_SPLIT_PAL, pParent), m_dAngle(0.0), m_dInterval1(10.0), m_dInterval2(2.0),
      m_nDirection(SPLITPAL_HORIZONTAL)
{
    BindSpin(IDC_TRANSFORM_ANGLE_SPIN, m_dAngle);
    // Both intervals must stay above zero: 1 stepped down by 1 gives 0, which is below the limit
    // and becomes 1 again.
    BindSpin(IDC_SPLIT_INTERVAL1_SPIN, m_dInterval1, 1.0, SPLIT_INTERVAL_LIMIT);
    BindSpin(IDC_PAL_INTERVAL2_SPIN, m_dInterval2, 1.0, SPLIT_INTERVAL_LIMIT);
}

void CDlgSplitPal::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    RoundForShow({&m_dAngle, &m_dInterval1, &m_dInterval2});
    DDX_Text(pDX, IDC_TRANSFORM_ANGLE, m_dAngle);
    DDX_Text(pDX, IDC_SPLIT_INTERVAL1, m_dInterval1);
    DDX_Text(pDX, IDC_PAL_INTERVAL2, m_dInterval2);
    // The direction is the button's position in the group, counted from IDC_PAL_HORZ. The order of
    // the buttons must match the constants that OnDirection compares with.
    DDX_Radio(pDX, IDC_PAL_HORZ, m_nDirection);
}

BOOL CDlgSplitPal::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The angle can be edited only for the angled direction; for the other two it follows from the
    // choice.
    barcontrols::EnableItems(*this, {IDC_TRANSFORM_ANGLE, IDC_TRANSFORM_ANGLE_SPIN}, m_nDirection == SPLITPAL_ANGLED);
    return TRUE;
}

void CDlgSplitPal::OnDirection(UINT)
{
    // Reading first fetches the new direction and also the numbers typed so far, which the
    // UpdateData(FALSE) at the end would otherwise overwrite with old members. If a number cannot
    // be read, the angle and the enabled states stay as they were.
    if (!UpdateData(TRUE))
        return;
    // The angled direction sets nothing, so it starts from the angle already there: 90 after the
    // vertical one.
    if (m_nDirection == SPLITPAL_HORIZONTAL)
        m_dAngle = 0.0;
    else if (m_nDirection == SPLITPAL_VERTICAL)
        m_dAngle = 90.0;
    barcontrols::EnableItems(*this, {IDC_TRANSFORM_ANGLE, IDC_TRANSFORM_ANGLE_SPIN}, m_nDirection == SPLITPAL_ANGLED);
    UpdateData(FALSE);
}

// ---------------------------------------------------------------------------------------

CDlgSplitRing::CDlgSplitRing(CWnd* pParent)
    : CValueDialog(IDD_SPLIT_RING, pParent), m_dInterval1(10.0), m_dInterval2(2.0), m_dStartRadius(0.0),
      m_nEvenCount(0)
{
    BindSpin(IDC_SPLIT_INTERVAL1_SPIN, m_dInterval1, 1.0, SPLIT_INTERVAL_LIMIT);
    BindSpin(IDC_RING_INTERVAL2_SPIN, m_dInterval2, 1.0, SPLIT_INTERVAL_LIMIT);
    // The start radius may be 0, while the two intervals may not be stepped down to it.
    BindSpin(IDC_RING_START_SPIN, m_dStartRadius, 1.0, SPLIT_NOT_NEGATIVE);
}

void CDlgSplitRing::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    RoundForShow({&m_dInterval1, &m_dInterval2, &m_dStartRadius});
    DDX_Text(pDX, IDC_SPLIT_INTERVAL1, m_dInterval1);
    DDX_Text(pDX, IDC_RING_INTERVAL2, m_dInterval2);
    DDX_Text(pDX, IDC_RING_START, m_dStartRadius);
    DDX_Check(pDX, IDC_RING_EVEN, m_nEvenCount);
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgSplitLine, CDialog)
    ON_BN_CLICKED(IDC_SPLITLINE_HORZ_ON, OnGroupCheck)
    ON_BN_CLICKED(IDC_SPLITLINE_HORZ_INT2_ON, OnGroupCheck)
    ON_BN_CLICKED(IDC_SPLITLINE_VERT_ON, OnGroupCheck)
    ON_BN_CLICKED(IDC_SPLITLINE_VERT_INT2_ON, OnGroupCheck)
    ON_CBN_SELCHANGE(IDC_SPLITLINE_TOOL, OnSelchangeKnife)
    ON_BN_CLICKED(IDC_SPLITLINE_TOOL_LIBRARY, OnBttnKnifeLibrary)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_SPLITLINE_HORZ_INT1_SPIN, IDC_SPLITLINE_VERT_COUNT_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgSplitLine::CDlgSplitLine(CWnd* pParent)
    : CDialog(IDD_SPLIT_LINE, pParent), m_nHorzOn(1), m_nHorzCount(10), m_dHorzInterval1(20.0), m_nHorzInterval2On(0),
      m_dHorzInterval2(0.0), m_nFromTop(0), m_nToBottom(0), m_nVertOn(1), m_nVertCount(10), m_dVertInterval1(40.0),
      m_nVertInterval2On(0), m_dVertInterval2(0.0), m_nFromLeft(0), m_nToRight(0), m_nKnifeID(0), m_dDepth(0.5)
{
}

void CDlgSplitLine::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The first exchange attaches the combo box to its window, so the combo can be filled only
    // after the base OnInitDialog.
    DDX_Control(pDX, IDC_SPLITLINE_TOOL, m_KnifeCombo);
    DDX_Check(pDX, IDC_SPLITLINE_HORZ_ON, m_nHorzOn);
    DDX_Text(pDX, IDC_SPLITLINE_HORZ_COUNT, m_nHorzCount);
    // Each range check stands directly behind its own DDX_Text, because a failure sends the focus
    // to the edit exchanged last.
    DDV_MinMaxInt(pDX, m_nHorzCount, 1, SPLIT_COUNT_MAX);
    DDX_Text(pDX, IDC_SPLITLINE_HORZ_INT1, m_dHorzInterval1);
    DDV_MinMaxDouble(pDX, m_dHorzInterval1, 0.0, SPLIT_COUNT_MAX);
    DDX_Check(pDX, IDC_SPLITLINE_HORZ_INT2_ON, m_nHorzInterval2On);
    DDX_Text(pDX, IDC_SPLITLINE_HORZ_INT2, m_dHorzInterval2);
    DDX_Check(pDX, IDC_SPLITLINE_FROM_TOP, m_nFromTop);
    DDX_Check(pDX, IDC_SPLITLINE_TO_BOTTOM, m_nToBottom);
    DDX_Check(pDX, IDC_SPLITLINE_VERT_ON, m_nVertOn);
    DDX_Text(pDX, IDC_SPLITLINE_VERT_COUNT, m_nVertCount);
    DDV_MinMaxInt(pDX, m_nVertCount, 1, SPLIT_COUNT_MAX);
    DDX_Text(pDX, IDC_SPLITLINE_VERT_INT1, m_dVertInterval1);
    DDX_Check(pDX, IDC_SPLITLINE_VERT_INT2_ON, m_nVertInterval2On);
    DDX_Text(pDX, IDC_SPLITLINE_VERT_INT2, m_dVertInterval2);
    DDX_Check(pDX, IDC_SPLITLINE_FROM_LEFT, m_nFromLeft);
    DDX_Check(pDX, IDC_SPLITLINE_TO_RIGHT, m_nToRight);
    DDX_Text(pDX, IDC_SPLITLINE_DEPTH, m_dDepth);
    DDV_MinMaxDouble(pDX, m_dDepth, 0.0, 10.0);
}

BOOL CDlgSplitLine::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_KnifeCombo.SetInitData();
    // Filling the combo by code sends no selection message, so the tool of the selected item is
    // fetched here. Otherwise closing with OK, without touching the combo, would return an ID that
    // need not match the one shown.
    OnSelchangeKnife();
    EnableGroups();
    return TRUE;
}

void CDlgSplitLine::EnableGroups()
{
    // The state comes from the buttons, so a click takes effect without reading the edits.
    const BOOL bHorz = IsDlgButtonChecked(IDC_SPLITLINE_HORZ_ON) == BST_CHECKED;
    barcontrols::EnableItems(*this,
                   {IDC_SPLITLINE_HORZ_COUNT, IDC_SPLITLINE_HORZ_COUNT_SPIN, IDC_SPLITLINE_HORZ_INT1,
                    IDC_SPLITLINE_HORZ_INT1_SPIN, IDC_SPLITLINE_HORZ_INT2_ON, IDC_SPLITLINE_FROM_TOP,
                    IDC_SPLITLINE_TO_BOTTOM},
                   bHorz);
    // The second interval needs both boxes. With the horizontal group off it stays disabled even
    // if its own box is checked, and that check counts again when the group comes back on.
    barcontrols::EnableItems(*this, {IDC_SPLITLINE_HORZ_INT2, IDC_SPLITLINE_HORZ_INT2_SPIN},
                   bHorz && IsDlgButtonChecked(IDC_SPLITLINE_HORZ_INT2_ON) == BST_CHECKED);
    const BOOL bVert = IsDlgButtonChecked(IDC_SPLITLINE_VERT_ON) == BST_CHECKED;
    barcontrols::EnableItems(*this,
                   {IDC_SPLITLINE_VERT_COUNT, IDC_SPLITLINE_VERT_COUNT_SPIN, IDC_SPLITLINE_VERT_INT1,
                    IDC_SPLITLINE_VERT_INT1_SPIN, IDC_SPLITLINE_VERT_INT2_ON, IDC_SPLITLINE_FROM_LEFT,
                    IDC_SPLITLINE_TO_RIGHT},
                   bVert);
    barcontrols::EnableItems(*this, {IDC_SPLITLINE_VERT_INT2, IDC_SPLITLINE_VERT_INT2_SPIN},
                   bVert && IsDlgButtonChecked(IDC_SPLITLINE_VERT_INT2_ON) == BST_CHECKED);
}

void CDlgSplitLine::OnGroupCheck()
{
    EnableGroups();
}

void CDlgSplitLine::OnSelchangeKnife()
{
    // With nothing selected the index is negative and m_nKnifeID keeps its value. The item data,
    // not the index, identifies the tool.
    const int nItem = m_KnifeCombo.GetCurSel();
    if (nItem >= 0)
        m_nKnifeID = static_cast<int>(m_KnifeCombo.GetItemData(nItem));
}

void CDlgSplitLine::OnBttnKnifeLibrary()
{
    const int nItem = m_KnifeCombo.GetCurSel();
    if (nItem < 0)
        return;
    // The library dialog starts from the current tool. A negative result leaves the combo and the
    // member untouched.
    const int nChosen = DoSlctGraveKnife(static_cast<int>(m_KnifeCombo.GetItemData(nItem)));
    if (nChosen < 0)
        return;
    // The library may hold a new tool now.
    m_KnifeCombo.SetInitData();
    // Refilling gives the items new positions, so the choice is found again by its ID. Selecting
    // by code sends no CBN_SELCHANGE, which is why the handler is called directly afterwards.
    m_KnifeCombo.SelectKnife(nChosen);
    OnSelchangeKnife();
}

void CDlgSplitLine::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The same minimum of 1 that the exchange checks, so a stepped count is accepted when the
    // dialog is read.
    const BelowBecomes countLimit = {1.0, 1.0};
    // Five steps of 0.1 down from 0.5 can leave a tiny remainder instead of 0; anything below the
    // tiny length becomes exactly 0.
    const BelowBecomes depthLimit = {SPLIT_TINY, 0.0};
    BOOL bRead = FALSE;
    // The message map passes a whole range of control numbers. One that is not listed leaves bRead
    // FALSE, and nothing is redrawn.
    switch (nID) {
    case IDC_SPLITLINE_HORZ_COUNT_SPIN:
        bRead = StepSpinValue(*this, pNMHDR, m_nHorzCount, 1.0, countLimit);
        break;
    case IDC_SPLITLINE_VERT_COUNT_SPIN:
        bRead = StepSpinValue(*this, pNMHDR, m_nVertCount, 1.0, countLimit);
        break;
    case IDC_SPLITLINE_HORZ_INT1_SPIN:
        bRead = StepSpinValue(*this, pNMHDR, m_dHorzInterval1, 1.0, SPLIT_INTERVAL_LIMIT);
        break;
    case IDC_SPLITLINE_VERT_INT1_SPIN:
        bRead = StepSpinValue(*this, pNMHDR, m_dVertInterval1, 1.0, SPLIT_INTERVAL_LIMIT);
        break;
    case IDC_SPLITLINE_HORZ_INT2_SPIN:
        // The second interval may be 0, unlike the first, which jumps back to 1.
        bRead = StepSpinValue(*this, pNMHDR, m_dHorzInterval2, 1.0, SPLIT_NOT_NEGATIVE);
        break;
    case IDC_SPLITLINE_VERT_INT2_SPIN:
        bRead = StepSpinValue(*this, pNMHDR, m_dVertInterval2, 1.0, SPLIT_NOT_NEGATIVE);
        break;
    case IDC_SPLITLINE_DEPTH_SPIN:
        bRead = StepSpinValue(*this, pNMHDR, m_dDepth, 0.1, depthLimit);
        break;
    default:
        break;
    }
    // One call at the end serves all the spins, since UpdateData rewrites the whole dialog.
    StepAndShow(*this, bRead);
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgMultiCopy, CDialog)
    ON_BN_CLICKED(IDC_MULTICOPY_HFILL, OnCheckHorzFill)
    ON_BN_CLICKED(IDC_MULTICOPY_VFILL, OnCheckVertFill)
    ON_EN_KILLFOCUS(IDC_MULTICOPY_HSPACE, OnKillfocusHorzSpace)
    ON_EN_KILLFOCUS(IDC_MULTICOPY_VSPACE, OnKillfocusVertSpace)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_MULTICOPY_HCOUNT_SPIN, IDC_MULTICOPY_VCOUNT_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgMultiCopy::CDlgMultiCopy(CWnd* pParent)
    : CDialog(IDD_MULTI_COPY, pParent), m_nHorzCount(1), m_dHorzSpace(0.0), m_nVertCount(1), m_dVertSpace(0.0),
      m_nHorzFill(0), m_nVertFill(0)
{
}

void CDlgMultiCopy::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    RoundForShow({&m_dHorzSpace, &m_dVertSpace});
    DDX_Text(pDX, IDC_MULTICOPY_HCOUNT, m_nHorzCount);
    // Zero passes here, although CopiesThatFit gives at least 1.
    DDV_MinMaxInt(pDX, m_nHorzCount, 0, SPLIT_COUNT_MAX);
    DDX_Text(pDX, IDC_MULTICOPY_HSPACE, m_dHorzSpace);
    DDX_Text(pDX, IDC_MULTICOPY_VCOUNT, m_nVertCount);
    DDV_MinMaxInt(pDX, m_nVertCount, 0, SPLIT_COUNT_MAX);
    DDX_Text(pDX, IDC_MULTICOPY_VSPACE, m_dVertSpace);
    DDX_Check(pDX, IDC_MULTICOPY_HFILL, m_nHorzFill);
    DDX_Check(pDX, IDC_MULTICOPY_VFILL, m_nVertFill);
}

BOOL CDlgMultiCopy::OnInitDialog()
{
    CDialog::OnInitDialog();
    // FollowFill changes the counts after the base call has already shown them, so a second
    // UpdateData(FALSE) must follow. Both rectangles have to be set before the dialog opens.
    FollowFill();
    UpdateData(FALSE);
    return TRUE;
}

// Each direction that fills the area takes its count from the sizes and locks its field.
void CDlgMultiCopy::FollowFill()
{
    // Left and top are taken as the near edges, so the rectangles need left <= right and top <=
    // bottom. A direction that does not fill keeps the typed count.
    if (m_nHorzFill)
        m_nHorzCount = CopiesThatFit(m_SlctRect.left, m_SlctRect.right, m_SlctRect.Width(), m_AreaRect.right,
                                     m_dHorzSpace);
    if (m_nVertFill)
        m_nVertCount = CopiesThatFit(m_SlctRect.top, m_SlctRect.bottom, m_SlctRect.Height(), m_AreaRect.bottom,
                                     m_dVertSpace);
    barcontrols::EnableItems(*this, {IDC_MULTICOPY_HCOUNT, IDC_MULTICOPY_HCOUNT_SPIN}, !m_nHorzFill);
    barcontrols::EnableItems(*this, {IDC_MULTICOPY_VCOUNT, IDC_MULTICOPY_VCOUNT_SPIN}, !m_nVertFill);
}

void CDlgMultiCopy::OnCheckHorzFill()
{
    // The order is read, compute, show. The counts depend on the spacings in the edits, which must
    // be in the members first. If a value fails its check, neither counts nor fields change.
    if (!UpdateData(TRUE))
        return;
    FollowFill();
    UpdateData(FALSE);
}

void CDlgMultiCopy::OnCheckVertFill()
{
    // FollowFill treats both directions at once, so one handler serves both boxes.
    OnCheckHorzFill();
}

void CDlgMultiCopy::OnKillfocusHorzSpace()
{
    // A new spacing changes how many copies fit, so leaving the field recomputes the counts.
    OnCheckHorzFill();
}

void CDlgMultiCopy::OnKillfocusVertSpace()
{
    OnCheckHorzFill();
}

void CDlgMultiCopy::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // A reference, so the step changes the member itself. Any spin of the range other than the
    // horizontal one counts as vertical.
    int& nCount = nID == IDC_MULTICOPY_HCOUNT_SPIN ? m_nHorzCount : m_nVertCount;
    StepAndShow(*this, StepSpinValue(*this, pNMHDR, nCount, 1.0, NoLimit));
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgPastebyLine, CValueDialog)
    ON_BN_CLICKED(IDC_PASTELINE_NOROTATE, OnOption)
    ON_BN_CLICKED(IDC_PASTELINE_ROTATE, OnOption)
    ON_BN_CLICKED(IDC_PASTELINE_GRADUAL, OnOption)
END_MESSAGE_MAP()

CDlgPastebyLine::CDlgPastebyLine(CWnd* pParent)
    : CValueDialog(IDD_PASTE_BY_LINE, pParent), m_nCount(3), m_nRotateMode(PASTELINE_NO_ROTATION), m_nAngle(0),
      m_nGradual(0), m_fRatio(1.0f), m_nEqualSpace(0)
{
    // The ratio cannot be stepped to zero: 0.1 less 0.1 falls below the limit and becomes 0.1
    // again.
    BindSpin(IDC_PASTELINE_RATIO_SPIN, m_fRatio, 0.1, BelowBecomes{SPLIT_TINY, 0.1});
    // The spin's range ends at 359, while the exchange also accepts a typed 360.
    BindSpin(IDC_PASTELINE_ANGLE_SPIN, m_nAngle, 1.0, WithinRange{0.0, 359.0});
}

void CDlgPastebyLine::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASTELINE_COUNT, m_nCount);
    // The mode is the position in the group, with IDC_PASTELINE_NOROTATE as 0.
    DDX_Radio(pDX, IDC_PASTELINE_NOROTATE, m_nRotateMode);
    DDX_Text(pDX, IDC_PASTELINE_ANGLE, m_nAngle);
    DDV_MinMaxInt(pDX, m_nAngle, 0, 360);
    DDX_Check(pDX, IDC_PASTELINE_GRADUAL, m_nGradual);
    DDX_Text(pDX, IDC_PASTELINE_RATIO, m_fRatio);
    DDV_MinMaxFloat(pDX, m_fRatio, 0.0f, 10000.0f);
    DDX_Check(pDX, IDC_PASTELINE_EQUAL, m_nEqualSpace);
}

BOOL CDlgPastebyLine::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Follows the base call because it reads the buttons, which hold the members' values only from
    // then on.
    EnableOptions();
    return TRUE;
}

void CDlgPastebyLine::EnableOptions()
{
    // The ratio and the equal spacing depend on the gradual box, the angle on the rotate button.
    // The two conditions are independent, so both, one or neither part can be enabled.
    barcontrols::EnableItems(*this, {IDC_PASTELINE_RATIO, IDC_PASTELINE_RATIO_SPIN, IDC_PASTELINE_EQUAL},
                   IsDlgButtonChecked(IDC_PASTELINE_GRADUAL) == BST_CHECKED);
    barcontrols::EnableItems(*this, {IDC_PASTELINE_ANGLE, IDC_PASTELINE_ANGLE_SPIN},
                   IsDlgButtonChecked(IDC_PASTELINE_ROTATE) == BST_CHECKED);
}

void CDlgPastebyLine::OnOption()
{
    // The buttons already show the new state when the click is reported, so no UpdateData is
    // needed and unfinished numbers stay as typed.
    EnableOptions();
}
