/*
 * Implements two property pages, one for filling areas with rings, hatch or a grid, the other for
 * the angle, heights and scale of curves. Values live in members that MFC's data exchange moves to
 * and from the controls; the fill page also loads them from a hatch record and stores them back.
 * Handlers of check boxes and radio buttons first read the controls and then enable the fields
 * that apply, while spin handlers pass a member, a step and a limit to a common helper.
 */
#include <panelkit/LineFillPages.h>

#include "EngraveStyleCommon.h"
#include "PanelkitRes.h"

#include <cmath>

namespace linefillpages {

// Takes the place of a spacing of practically zero or below, which would put the lines on top of
// each other.
const double SMALLEST_SPACING = 0.1;
const double LINE_STEP = 0.1;
const double ANGLE_STEP = 1.0;
const double SURFACE_STEP = 1.0;
const double RIGHT_ANGLE = 90.0;
// Records number the fill kinds from 1 to 3 and the radio buttons from 0 to 2, so 0 in a record
// can mean that none was set.
const int FIRST_KIND = 1;
const int LAST_KIND = 3;

} // namespace linefillpages

IMPLEMENT_DYNCREATE(CPageLineFill, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageLineFill, CPropertyPage)
    ON_BN_CLICKED(IDC_LINEFILL_COMPENSATE, OnCheckcompensive)
    ON_BN_CLICKED(IDC_LINEFILL_RINGS, OnRadioisland)
    ON_BN_CLICKED(IDC_LINEFILL_HATCH, OnRadiohatchfill)
    ON_BN_CLICKED(IDC_LINEFILL_GRID, OnRadiohatchfill)
    ON_BN_CLICKED(IDC_LINEFILL_ENABLED, OnCheckenable)
    ON_NOTIFY(UDN_DELTAPOS, IDC_LINEFILL_ANGLE_SPIN, OnDeltaposSpinangle)
    ON_NOTIFY(UDN_DELTAPOS, IDC_LINEFILL_COMPENSATION_SPIN, OnDeltaposSpincommpensive)
    ON_NOTIFY(UDN_DELTAPOS, IDC_LINEFILL_SPACING_SPIN, OnDeltaposSpindist)
END_MESSAGE_MAP()

CPageLineFill::CPageLineFill()
    : CPropertyPage(IDD_PAGE_LINE_FILL), m_bCompensate(0), m_nLineStyle(0), m_dAngle(0.0), m_dCompensation(0.0),
      m_dSpacing(1.0), m_dLine1(0.0), m_dLine2(0.0), m_dLineGap(0.0), m_nFillKind(FILL_RINGS), m_bEnabled(0)
{
}

void CPageLineFill::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_LINEFILL_COMPENSATE, m_bCompensate);
    DDX_Text(pDX, IDC_LINEFILL_ANGLE, m_dAngle);
    valueexchange::DDX_Hundredths(pDX, IDC_LINEFILL_COMPENSATION, m_dCompensation);
    valueexchange::DDX_Hundredths(pDX, IDC_LINEFILL_SPACING, m_dSpacing);
    // Stores the position within the radio group, so the order of the buttons in the dialog
    // resource has to match the fill kinds.
    DDX_Radio(pDX, IDC_LINEFILL_RINGS, m_nFillKind);
    DDX_Check(pDX, IDC_LINEFILL_ENABLED, m_bEnabled);
}

BOOL CPageLineFill::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The base call has already shown the members, so only the enabling is left to do.
    SetControlEnable(m_bEnabled);
    return TRUE;
}

// Fills members only. Values set before the page is created appear when it opens; on an open page
// they need UpdateData(FALSE) afterwards.
void CPageLineFill::SetHatchStyle(tagCHATCHSTYLE& style)
{
    m_bEnabled = style.bEnabled != 0;
    // The line style and the dash lengths have no controls here. They are carried along so that
    // GetHatchStyle returns them unchanged, and are therefore read before the early return.
    m_nLineStyle = style.nLineStyle;
    m_dLine1 = style.dDashLength[0];
    m_dLine2 = style.dDashLength[1];
    m_dLineGap = style.dDashLength[2];
    // A record that never had a fill kind (a new colour) keeps the page's defaults.
    if (style.nFillKind < linefillpages::FIRST_KIND || style.nFillKind > linefillpages::LAST_KIND)
        return;
    m_nFillKind = style.nFillKind - 1;
    m_dAngle = style.dAngle;
    m_dSpacing = style.dSpacing;
    // The record keeps switch and size in one number: 0.3 loads as on with 0.3, -0.3 as off with
    // 0.3. The page itself shows the size without its sign.
    m_bCompensate = style.dCompensation > engravestyle::STYLE_TINY;
    m_dCompensation = std::fabs(style.dCompensation);
}

// Writes what the members hold without reading the controls, so the caller needs an
// UpdateData(TRUE) before it for changes still in the fields.
void CPageLineFill::GetHatchStyle(tagCHATCHSTYLE& style)
{
    style.bEnabled = m_bEnabled;
    style.nFillKind = m_nFillKind + 1;
    style.dSpacing = m_dSpacing < engravestyle::STYLE_TINY ? linefillpages::SMALLEST_SPACING : m_dSpacing;
    style.dAngle = m_dAngle;
    // The compensation's sign is its switch.
    const double dSize = std::fabs(m_dCompensation);
    // Switching off stores the size as negative rather than zero, so it is there again when the
    // user switches back on.
    style.dCompensation = m_bCompensate ? dSize : -dSize;
    style.nLineStyle = m_nLineStyle;
    style.dDashLength[0] = m_dLine1;
    style.dDashLength[1] = m_dLine2;
    style.dDashLength[2] = m_dLineGap;
}

void CPageLineFill::SetControlEnable(int bEnable)
{
    // Walks the page's direct child windows, labels included. The enabling check box itself is
    // skipped, or a disabled page could not be switched on again.
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        if (pChild->GetDlgCtrlID() != IDC_LINEFILL_ENABLED)
            pChild->EnableWindow(bEnable);
    }
    // Enabling the page leaves the angle and the compensation to their own rules.
    if (bEnable)
        EnableByKind();
}

// Rings follow the outline and take no angle; the compensation depends on its check box. Meant for
// an enabled page only, since it would enable these fields on a disabled one too.
void CPageLineFill::EnableByKind()
{
    barcontrols::EnableItems(*this, {IDC_LINEFILL_ANGLE, IDC_LINEFILL_ANGLE_SPIN}, m_nFillKind != FILL_RINGS);
    barcontrols::EnableItems(*this, {IDC_LINEFILL_COMPENSATION, IDC_LINEFILL_COMPENSATION_SPIN}, m_bCompensate != 0);
}

void CPageLineFill::OnCheckenable()
{
    // If a field does not hold a valid number, UpdateData returns FALSE and the enabling stays as
    // it was.
    if (UpdateData(TRUE))
        SetControlEnable(m_bEnabled);
}

void CPageLineFill::OnCheckcompensive()
{
    if (UpdateData(TRUE))
        EnableByKind();
}

void CPageLineFill::OnRadioisland()
{
    if (UpdateData(TRUE))
        EnableByKind();
}

void CPageLineFill::OnRadiohatchfill()
{
    if (UpdateData(TRUE))
        EnableByKind();
}

void CPageLineFill::OnDeltaposSpinangle(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Hatch angles are held between 0 and 90 degrees here, while the curve page allows -90 to 90.
    engravestyle::Spin(*this, pNMHDR, m_dAngle, linefillpages::ANGLE_STEP,
                       WithinRange{0.0, linefillpages::RIGHT_ANGLE});
}

void CPageLineFill::OnDeltaposSpincommpensive(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    engravestyle::Spin(*this, pNMHDR, m_dCompensation, linefillpages::LINE_STEP,
                       BelowBecomes{engravestyle::STYLE_TINY, linefillpages::SMALLEST_SPACING});
}

void CPageLineFill::OnDeltaposSpindist(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Uses the same two numbers as GetHatchStyle does for a spacing that is too small: STYLE_TINY
    // as the limit and 0.1 as the replacement.
    engravestyle::Spin(*this, pNMHDR, m_dSpacing, linefillpages::LINE_STEP,
                       BelowBecomes{engravestyle::STYLE_TINY, linefillpages::SMALLEST_SPACING});
}

IMPLEMENT_DYNCREATE(CPageCurveStyle, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageCurveStyle, CPropertyPage)
    ON_BN_CLICKED(IDC_CURVESTYLE_SCALE_ON, OnCheckscale)
    ON_BN_CLICKED(IDC_CURVESTYLE_NO_LIMIT, OnRadionolimit)
    ON_BN_CLICKED(IDC_CURVESTYLE_LIMIT_TO, OnRadiolimitto)
    ON_BN_CLICKED(IDC_CURVESTYLE_SCALE_TO, OnRadiolimitto)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CURVESTYLE_ANGLE_SPIN, OnDeltaposSpinangle)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CURVESTYLE_LIMIT_SPIN, OnDeltaposSpinlimitheight)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CURVESTYLE_SCALE_SPIN, OnDeltaposSpinscale)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CURVESTYLE_START_SPIN, OnDeltaposSpinstartheight)
END_MESSAGE_MAP()

CPageCurveStyle::CPageCurveStyle()
    : CPropertyPage(IDD_PAGE_CURVE_STYLE), m_bScale(0), m_dAngle(0.0), m_dLimitHeight(0.0), m_dScale(0.0),
      m_dStartHeight(0.0), m_nHeightLimit(0)
{
}

void CPageCurveStyle::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CURVESTYLE_SCALE_ON, m_bScale);
    DDX_Text(pDX, IDC_CURVESTYLE_ANGLE, m_dAngle);
    // The same range as the angle's spin button is given, so typing and stepping accept the same
    // angles.
    DDV_MinMaxDouble(pDX, m_dAngle, -linefillpages::RIGHT_ANGLE, linefillpages::RIGHT_ANGLE);
    valueexchange::DDX_Hundredths(pDX, IDC_CURVESTYLE_LIMIT, m_dLimitHeight);
    DDX_Text(pDX, IDC_CURVESTYLE_SCALE, m_dScale);
    valueexchange::DDX_Hundredths(pDX, IDC_CURVESTYLE_START, m_dStartHeight);
    DDX_Radio(pDX, IDC_CURVESTYLE_NO_LIMIT, m_nHeightLimit);
}

BOOL CPageCurveStyle::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetWindowStatus();
    return TRUE;
}

// One height field serves both limiting choices, so it is off only for NO_LIMIT. The scale field
// follows its own check box and does not depend on that choice.
void CPageCurveStyle::SetWindowStatus()
{
    barcontrols::EnableItems(*this, {IDC_CURVESTYLE_LIMIT, IDC_CURVESTYLE_LIMIT_SPIN}, m_nHeightLimit != NO_LIMIT);
    barcontrols::EnableItems(*this, {IDC_CURVESTYLE_SCALE, IDC_CURVESTYLE_SCALE_SPIN}, m_bScale != 0);
}

void CPageCurveStyle::OnCheckscale()
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void CPageCurveStyle::OnRadionolimit()
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

// Bound to two radio buttons, limit to and scale to; the exchange tells them apart through
// m_nHeightLimit.
void CPageCurveStyle::OnRadiolimitto()
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void CPageCurveStyle::OnDeltaposSpinangle(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    engravestyle::Spin(*this, pNMHDR, m_dAngle, linefillpages::ANGLE_STEP,
                       WithinRange{-linefillpages::RIGHT_ANGLE, linefillpages::RIGHT_ANGLE});
}

void CPageCurveStyle::OnDeltaposSpinlimitheight(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    engravestyle::Spin(*this, pNMHDR, m_dLimitHeight, linefillpages::SURFACE_STEP,
                       BelowBecomes{engravestyle::STYLE_TINY, 0.0});
}

void CPageCurveStyle::OnDeltaposSpinscale(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The scale falls back to 1, which leaves sizes as they are, whereas the two heights fall back
    // to 0.
    engravestyle::Spin(*this, pNMHDR, m_dScale, linefillpages::SURFACE_STEP,
                       BelowBecomes{engravestyle::STYLE_TINY, 1.0});
}

void CPageCurveStyle::OnDeltaposSpinstartheight(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    engravestyle::Spin(*this, pNMHDR, m_dStartHeight, linefillpages::SURFACE_STEP,
                       BelowBecomes{engravestyle::STYLE_TINY, 0.0});
}
