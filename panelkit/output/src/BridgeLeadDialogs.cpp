/*
 * Edits the bridge part and the lead-in and lead-out part of an engraving style, one modal dialog
 * for each. A style record is loaded into a dialog's members with its Set method before the dialog
 * runs, and its Get method writes the members back into a record afterwards. In between, the
 * members are the only state: the data exchange moves them to and from the controls, the click
 * handlers read the controls and then enable what the choice allows, and the spin handlers step
 * one member within a lower bound. Enabling goes by the members, so they must be read from the
 * controls first.
 */
#include <panelkit/BridgeLeadDialogs.h>

#include "EngraveStyleCommon.h"
#include "PanelkitRes.h"

#include <cmath>
#include <cstring>

namespace bridgeleaddialogs {

const int BRIDGE_MOST = 10000;
const double BRIDGE_SHORTEST = 0.1;
const double BRIDGE_STEP = 0.1;
const double LEAD_ANGLE_STEP = 1.0;
const double LEAD_OVERLAP_STEP = 1.0;

// The record has one byte where the dialog has a radio position and a 3D box. The box counts only
// with the line: a tick left behind under another choice is not stored. A position of -1, which
// DDX_Radio gives when no button is set, is written as 0.
BYTE LeadKind(int nRadio, int b3D)
{
    if (nRadio == CDlgLeadInSet::LEAD_LINE && b3D)
        return CDlgLeadInSet::LEAD_LINE_3D;
    return static_cast<BYTE>(nRadio < 0 ? 0 : nRadio);
}

// The inverse of LeadKind: the 3D line becomes the line's radio position with the box ticked, and
// other kinds are used as the position itself, so the buttons must stay in the order of the kinds.
void LoadLeadKind(BYTE nKind, int& nRadio, int& b3D)
{
    b3D = nKind == CDlgLeadInSet::LEAD_LINE_3D;
    nRadio = b3D ? static_cast<int>(CDlgLeadInSet::LEAD_LINE) : nKind;
}

} // namespace bridgeleaddialogs

// The ranges take in every id between their two ends, so the ids of the buttons and of the spins
// must stay consecutive in the resources.
BEGIN_MESSAGE_MAP(CDlgBridgeSet, CDialog)
    ON_BN_CLICKED(IDC_BRIDGE_ON, OnCheckBridge)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_BRIDGE_BY_COUNT, IDC_BRIDGE_BY_INTERVAL, OnRadioBridgeBy)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_BRIDGE_COUNT_SPIN, IDC_BRIDGE_HEIGHT_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgBridgeSet::CDlgBridgeSet(CWnd* pParent)
    : CDialog(IDD_BRIDGE_SET, pParent), m_bBridge(0), m_nBridgeBy(BY_COUNT), m_nCount(0), m_dInterval(0.0),
      m_dLength(0.0), m_dHeight(0.0)
{
}

void CDlgBridgeSet::DoDataExchange(CDataExchange* pDX)
{
    using valueexchange::DDX_Hundredths;
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_BRIDGE_ON, m_bBridge);
    DDX_Radio(pDX, IDC_BRIDGE_BY_COUNT, m_nBridgeBy);
    DDX_Text(pDX, IDC_BRIDGE_COUNT, m_nCount);
    // The range check must directly follow the exchange of its own field, because a failure puts
    // the focus on the control exchanged last.
    DDV_MinMaxInt(pDX, m_nCount, 0, bridgeleaddialogs::BRIDGE_MOST);
    DDX_Hundredths(pDX, IDC_BRIDGE_INTERVAL, m_dInterval);
    DDX_Hundredths(pDX, IDC_BRIDGE_LENGTH, m_dLength);
    DDX_Hundredths(pDX, IDC_BRIDGE_HEIGHT, m_dHeight);
}

INT_PTR CDlgBridgeSet::DoModal()
{
    // The click handlers write into the members while the dialog is still open, so cancelling
    // alone would not undo them. The list names each member that DoDataExchange fills; a control
    // added there belongs here too.
    return engravestyle::DoModalKeepingOnCancel(*this, m_bBridge, m_nBridgeBy, m_nCount, m_dInterval, m_dLength,
                                                m_dHeight);
}

BOOL CDlgBridgeSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base call has created the controls and shown the members by now; enabling earlier would
    // find no windows.
    SetWindowStatus(TRUE);
    return TRUE;
}

// Works in two steps: bAll sets all ten controls by the switch, then the kind chosen disables one
// pair again. With bridges on and set by count, all ten are enabled first and the interval field
// and its spin are then disabled.
void CDlgBridgeSet::SetWindowStatus(BOOL bAll)
{
    const BOOL bOn = m_bBridge != 0;
    if (bAll) {
        barcontrols::EnableItems(*this,
                                 {IDC_BRIDGE_BY_COUNT, IDC_BRIDGE_BY_INTERVAL, IDC_BRIDGE_COUNT, IDC_BRIDGE_COUNT_SPIN,
                                  IDC_BRIDGE_INTERVAL, IDC_BRIDGE_INTERVAL_SPIN, IDC_BRIDGE_LENGTH,
                                  IDC_BRIDGE_LENGTH_SPIN, IDC_BRIDGE_HEIGHT, IDC_BRIDGE_HEIGHT_SPIN},
                                 bOn);
    }
    // With bridges off the kind must not be applied, as it would enable one pair again.
    if (!bOn)
        return;
    const BOOL bByCount = m_nBridgeBy == BY_COUNT;
    barcontrols::EnableItems(*this, {IDC_BRIDGE_COUNT, IDC_BRIDGE_COUNT_SPIN}, bByCount);
    barcontrols::EnableItems(*this, {IDC_BRIDGE_INTERVAL, IDC_BRIDGE_INTERVAL_SPIN}, !bByCount);
}

void CDlgBridgeSet::OnCheckBridge()
{
    // UpdateData returns FALSE when a field does not hold a valid number; the enabling then stays
    // as it was.
    if (UpdateData(TRUE))
        SetWindowStatus(TRUE);
}

void CDlgBridgeSet::OnRadioBridgeBy(UINT)
{
    if (UpdateData(TRUE))
        SetWindowStatus(FALSE);
}

void CDlgBridgeSet::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    using bridgeleaddialogs::BRIDGE_STEP;
    using engravestyle::NotNegative;
    *pResult = 0;
    switch (nID) {
    case IDC_BRIDGE_COUNT_SPIN:
        // The spin stops at 1, although a typed 0 passes the range check.
        engravestyle::Spin(*this, pNMHDR, m_nCount, 1.0, [](double d) { return d <= 1.0 ? 1.0 : d; });
        break;
    case IDC_BRIDGE_INTERVAL_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dInterval, BRIDGE_STEP, NotNegative);
        break;
    case IDC_BRIDGE_LENGTH_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dLength, BRIDGE_STEP, NotNegative);
        break;
    case IDC_BRIDGE_HEIGHT_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dHeight, BRIDGE_STEP, NotNegative);
        break;
    default:
        break;
    }
}

void CDlgBridgeSet::SetBridgeStyle(tagGRAVEKNIFESTYLE& style)
{
    m_bBridge = style.bridgeMode != 0;
    // The mode is the radio position plus one, with 0 for no bridges: mode 2 selects position 1.
    // Mode 0 names no kind, so the position is kept rather than becoming -1.
    if (style.bridgeMode != 0)
        m_nBridgeBy = style.bridgeMode - 1;
    if (m_nBridgeBy == BY_COUNT)
        m_nCount = style.bridgeCountOrInterval.count;
    else
        m_dInterval = style.bridgeCountOrInterval.interval;
    m_dLength = style.bridgeLength;
    m_dHeight = style.bridgeHeight;
}

void CDlgBridgeSet::GetBridgeStyle(tagGRAVEKNIFESTYLE& style)
{
    style.bridgeMode = static_cast<BYTE>(m_bBridge ? m_nBridgeBy + 1 : 0);
    if (m_nBridgeBy == BY_COUNT)
        style.bridgeCountOrInterval.count = m_nCount;
    else
        style.bridgeCountOrInterval.interval = static_cast<float>(m_dInterval);
    // A length of practically zero is raised to 0.1, in the member as well, so the dialog next
    // shows what was stored. The height has no such minimum.
    if (m_dLength < engravestyle::STYLE_TINY)
        m_dLength = bridgeleaddialogs::BRIDGE_SHORTEST;
    style.bridgeLength = static_cast<float>(m_dLength);
    style.bridgeHeight = static_cast<float>(m_dHeight);
}

// Both radio groups share one handler, which needs no id because the exchange reads both groups at
// once.
BEGIN_MESSAGE_MAP(CDlgLeadInSet, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_LEAD_IN_NONE, IDC_LEAD_IN_LINE, OnRadioLead)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_LEAD_OUT_NONE, IDC_LEAD_OUT_LINE, OnRadioLead)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_LEAD_IN_ANGLE_SPIN, IDC_LEAD_OVERLAP_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgLeadInSet::CDlgLeadInSet(CWnd* pParent)
    : CDialog(IDD_LEADIN_SET, pParent), m_nLeadIn(LEAD_NONE), m_dInAngle(0.0), m_bIn3D(0), m_nLeadOut(LEAD_NONE),
      m_dOutAngle(0.0), m_bOut3D(0), m_dOverlap(0.0), m_bCaptureCorner(0), m_bApplyAll(0)
{
}

void CDlgLeadInSet::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_LEAD_IN_NONE, m_nLeadIn);
    DDX_Text(pDX, IDC_LEAD_IN_ANGLE, m_dInAngle);
    DDX_Check(pDX, IDC_LEAD_IN_3D, m_bIn3D);
    DDX_Radio(pDX, IDC_LEAD_OUT_NONE, m_nLeadOut);
    DDX_Text(pDX, IDC_LEAD_OUT_ANGLE, m_dOutAngle);
    DDX_Check(pDX, IDC_LEAD_OUT_3D, m_bOut3D);
    valueexchange::DDX_Hundredths(pDX, IDC_LEAD_OVERLAP, m_dOverlap);
    DDX_Check(pDX, IDC_LEAD_CAPTURE_CORNER, m_bCaptureCorner);
    DDX_Check(pDX, IDC_LEAD_APPLY_ALL, m_bApplyAll);
}

INT_PTR CDlgLeadInSet::DoModal()
{
    return engravestyle::DoModalKeepingOnCancel(*this, m_nLeadIn, m_dInAngle, m_bIn3D, m_nLeadOut, m_dOutAngle, m_bOut3D,
                                                m_dOverlap, m_bCaptureCorner, m_bApplyAll);
}

BOOL CDlgLeadInSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowStatus();
    return TRUE;
}

// The angle and the 3D box belong to the line only, for each end on its own. Disabling leaves
// their values in place, so they are back when the line is chosen again.
void CDlgLeadInSet::SetWindowStatus()
{
    barcontrols::EnableItems(*this, {IDC_LEAD_IN_ANGLE, IDC_LEAD_IN_ANGLE_SPIN, IDC_LEAD_IN_3D},
                             m_nLeadIn == LEAD_LINE);
    barcontrols::EnableItems(*this, {IDC_LEAD_OUT_ANGLE, IDC_LEAD_OUT_ANGLE_SPIN, IDC_LEAD_OUT_3D},
                             m_nLeadOut == LEAD_LINE);
}

void CDlgLeadInSet::OnRadioLead(UINT)
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void CDlgLeadInSet::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    using bridgeleaddialogs::LEAD_ANGLE_STEP;
    *pResult = 0;
    // One lower bound serves both angles and the overlap, as none of them may be stepped below
    // zero.
    const BelowBecomes notNegative = {engravestyle::STYLE_TINY, 0.0};
    switch (nID) {
    case IDC_LEAD_IN_ANGLE_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dInAngle, LEAD_ANGLE_STEP, notNegative);
        break;
    case IDC_LEAD_OUT_ANGLE_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dOutAngle, LEAD_ANGLE_STEP, notNegative);
        break;
    case IDC_LEAD_OVERLAP_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dOverlap, bridgeleaddialogs::LEAD_OVERLAP_STEP, notNegative);
        break;
    default:
        break;
    }
}

void CDlgLeadInSet::SetLeadStyle(tagGRAVEKNIFESTYLE& style)
{
    bridgeleaddialogs::LoadLeadKind(style.leadInKind, m_nLeadIn, m_bIn3D);
    m_dInAngle = style.leadInAngle;
    bridgeleaddialogs::LoadLeadKind(style.leadOutKind, m_nLeadOut, m_bOut3D);
    m_dOutAngle = style.leadOutAngle;
    m_bCaptureCorner = style.leadCaptureCorner;
    m_bApplyAll = style.leadApplyAll;
    m_dOverlap = style.leadOverlap;
}

void CDlgLeadInSet::GetLeadStyle(tagGRAVEKNIFESTYLE& style)
{
    style.leadInKind = bridgeleaddialogs::LeadKind(m_nLeadIn, m_bIn3D);
    // The lead-in angle is cut, the lead-out angle rounded: both as stored files have them.
    style.leadInAngle = static_cast<short>(m_dInAngle);
    style.leadOutKind = bridgeleaddialogs::LeadKind(m_nLeadOut, m_bOut3D);
    // An angle of 44.7 is stored as 45 here, but as 44 for the lead-in; fractions do not survive
    // storing in either case.
    style.leadOutAngle = static_cast<short>(m_dOutAngle + 0.5);
    style.leadCaptureCorner = static_cast<BYTE>(m_bCaptureCorner != 0);
    style.leadApplyAll = static_cast<BYTE>(m_bApplyAll != 0);
    style.leadOverlap = static_cast<float>(m_dOverlap);
}
