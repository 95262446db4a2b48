/*
 * Runs two dialogs that edit laser engraving settings, one for vector work and one for images.
 * Each reads its style file into its members when it opens, lets MFC's data exchange move them to
 * and from the controls, and on OK builds a fresh style record in GetGraveStyle and writes it
 * back. The two tool records read with the style are kept only to be written out again with it.
 * The user enters a number of lines at a resolution, while the record holds the spacing in
 * millimetres, so the helpers convert both ways; others translate list positions into stored mode
 * codes.
 */
#include <panelkit/LaserDialogs.h>

#include <panelkit/DlgKnifeSet.h>
#include <panelkit/KnifeFile.h>

#include "EngraveStyleCommon.h"
#include "PanelkitRes.h"

namespace laserdialogs {

const int LASER_KIND = 2;
const double MM_PER_INCH = 25.4;
const int DEFAULT_RESOLUTION = 300;
const int RESOLUTION_MOST = 100000;
const int IMAGE_RESOLUTION_MOST = 3000;
const int INTERVAL_MOST = 99;
const double COMPENSATION_LOWEST = -10.0;
const double COMPENSATION_HIGHEST = 99.0;
const double COMPENSATION_STEP = 0.025;
const double RESOLUTION_STEP = 100.0;
// List positions of the vector dialog and the codes some of them store.
const int ENTRY_CONTOUR = 4;
const int ENTRY_OUTLINES = 6;
const int ENTRY_OUTER_CONTOUR = 7;
const int CODE_CONTOUR = 4;
const int CODE_OUTLINES = 7;
const int CODE_OUTER_CONTOUR = 8;
// Stored as the second mode when the narrow option is on. LoadStyle takes any second mode from 0
// up as on.
const int NARROW_REGIONS = 25;

// Lines of the interval at the resolution as millimetres between lines.
double LineSpacing(int nInterval, int nResolution)
{
    // The double comes first, so nothing is divided as integers: 2 lines at 300 per inch give 25.4
    // * 2 / 300 = 0.169 mm. The resolution must not be zero, which the dialogs' range checks see
    // to for typed values.
    return MM_PER_INCH * nInterval / nResolution;
}

// The whole number of lines nearest to the spacing at the resolution, never below one.
int LinesOf(double dSpacing, int nResolution)
{
    // Adding a half before cutting off rounds to the nearest line: 0.2 mm at 300 is 2.36 lines and
    // becomes 2. Storing that again gives 0.169 mm, so a spacing that is no whole number of lines
    // changes on its way through the dialog.
    const int nLines = static_cast<int>(nResolution * dSpacing / MM_PER_INCH + 0.5);
    return nLines < 1 ? 1 : nLines;
}

// Entries 6 and 7 are stored as 7 and 8; other positions are their own code. ModeEntry undoes
// this, and a change to one must be made in both.
int ModeCode(int nEntry)
{
    if (nEntry == ENTRY_OUTLINES)
        return CODE_OUTLINES;
    return nEntry == ENTRY_OUTER_CONTOUR ? CODE_OUTER_CONTOUR : nEntry;
}

int ModeEntry(int nCode)
{
    if (nCode == CODE_OUTER_CONTOUR)
        return ENTRY_OUTER_CONTOUR;
    return nCode == CODE_OUTLINES ? ENTRY_OUTLINES : nCode;
}

bool IsContourEntry(int nEntry)
{
    return nEntry == ENTRY_CONTOUR || nEntry == ENTRY_OUTER_CONTOUR;
}

// These entries force the female side in ApplyModeRules, which also disables the choice of side.
bool IsIntaglioOnlyEntry(int nEntry)
{
    return IsContourEntry(nEntry) || nEntry == ENTRY_OUTLINES;
}

// At least one; zero or below becomes one.
double AtLeastOne(double dValue)
{
    return dValue <= 0.0 ? 1.0 : dValue;
}

} // namespace laserdialogs

// OnSpin and OnRadioSide are bound to ranges of control ids. A spin button whose id is moved
// outside the range from the narrow width spin to the compensation spin would no longer reach
// OnSpin.
BEGIN_MESSAGE_MAP(CdlgLaserEngrave, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ENGRAVE_FEMALE, IDC_ENGRAVE_MALE, OnRadioSide)
    ON_BN_CLICKED(IDC_ENGRAVE_MARGINS, OnBttnMargins)
    ON_CBN_SELCHANGE(IDC_LASER_MODE, OnSelchangeMode)
    ON_BN_CLICKED(IDC_LASER_NARROW, OnCheckNarrow)
    ON_BN_CLICKED(IDC_LASER_WHOLE_PAGE, OnCheckWholePage)
    ON_BN_CLICKED(IDC_LASER_KEEP_REGIONS, OnCheckKeepRegions)
    ON_BN_CLICKED(IDC_LASER_PASSES_ON, OnCheckPasses)
    ON_BN_CLICKED(IDC_ENGRAVE_LEAD, OnBttnLead)
    ON_BN_CLICKED(IDC_ENGRAVE_BRIDGE, OnBttnBridge)
    ON_WM_DRAWITEM()
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_LASER_NARROW_WIDTH_SPIN, IDC_LASER_COMPENSATION_SPIN, OnSpin)
END_MESSAGE_MAP()

CdlgLaserEngrave::CdlgLaserEngrave(CWnd* pParent)
    : CDialog(IDD_LASER_ENGRAVE, pParent), m_bHasSelection(0), m_nFemale(0), m_bAreaBorder(0), m_nSpeed(2),
      m_bCompensate(0), m_dCompensation(0.0), m_nMode(0), m_nInterval(2),
      m_nResolution(laserdialogs::DEFAULT_RESOLUTION), m_bWholePage(1), m_nSweepOrder(0), m_bKeepRegions(0),
      m_bNarrow(0), m_dNarrowWidth(0.0), m_bPasses(0), m_nPasses(2), m_bInlay(0), m_dSpacing(0.2),
      m_dSecondSpacing(0.2), m_Knife1(engravestyle::ZeroKnife()), m_Knife2(engravestyle::ZeroKnife())
{
}

// Each range check stands right after the exchange of its own field, because MFC returns the focus
// to the control exchanged last. A failed check ends the exchange, so members further down keep
// their old values.
void CdlgLaserEngrave::DoDataExchange(CDataExchange* pDX)
{
    using namespace laserdialogs;
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_ENGRAVE_FEMALE, m_nFemale);
    DDX_Check(pDX, IDC_LASER_AREA_BORDER, m_bAreaBorder);
    DDX_Text(pDX, IDC_LASER_SPEED, m_nSpeed);
    DDX_Check(pDX, IDC_LASER_COMPENSATE, m_bCompensate);
    valueexchange::DDX_Hundredths(pDX, IDC_LASER_COMPENSATION, m_dCompensation);
    DDV_MinMaxDouble(pDX, m_dCompensation, COMPENSATION_LOWEST, COMPENSATION_HIGHEST);
    DDX_CBIndex(pDX, IDC_LASER_MODE, m_nMode);
    // A sweep of zero lines would lay every line on the last one.
    DDX_Text(pDX, IDC_LASER_INTERVAL, m_nInterval);
    DDV_MinMaxInt(pDX, m_nInterval, 1, INTERVAL_MOST);
    DDX_Text(pDX, IDC_LASER_RESOLUTION, m_nResolution);
    // The lower limit also keeps LineSpacing from dividing by zero.
    DDV_MinMaxInt(pDX, m_nResolution, 1, RESOLUTION_MOST);
    DDX_Check(pDX, IDC_LASER_WHOLE_PAGE, m_bWholePage);
    DDX_Radio(pDX, IDC_LASER_ONE_WAY, m_nSweepOrder);
    DDX_Check(pDX, IDC_LASER_KEEP_REGIONS, m_bKeepRegions);
    DDX_Check(pDX, IDC_LASER_NARROW, m_bNarrow);
    valueexchange::DDX_Hundredths(pDX, IDC_LASER_NARROW_WIDTH, m_dNarrowWidth);
    DDX_Check(pDX, IDC_LASER_PASSES_ON, m_bPasses);
    DDX_Text(pDX, IDC_LASER_PASSES, m_nPasses);
    DDX_Check(pDX, IDC_ENGRAVE_INLAY, m_bInlay);
}

// The base call shows the constructor's defaults. Loaded values reach the controls through the
// UpdateData in ApplyModeRules, so the mode list has to be filled before it: an entry cannot be
// selected in an empty list.
BOOL CdlgLaserEngrave::OnInitDialog()
{
    CDialog::OnInitDialog();
    tagGRAVEKNIFESTYLE style;
    if (engravestyle::ReadStyleFile(GetLaserGraveFile, style, m_Knife1, m_Knife2))
        LoadStyle(style);
    // The two options exclude each other; when a stored record has both, keeping the regions wins.
    if (m_bKeepRegions)
        m_bWholePage = 0;
    outputdialogs::FillListFromDialogIni(*this, IDC_LASER_MODE, "LASERSTYLE");
    barcontrols::EnableItems(*this, {IDC_LASER_PASSES, IDC_LASER_PASSES_SPIN}, m_bPasses != 0);
    ApplyModeRules();
    return TRUE;
}

// The reverse of GetGraveStyle; a field added to one belongs in the other. It fills members only
// and leaves the controls to the caller.
void CdlgLaserEngrave::LoadStyle(tagGRAVEKNIFESTYLE& style)
{
    using namespace laserdialogs;
    // The record has no speed field of its own here: the speed travels as an integer inside depth,
    // as the number of passes does inside passDepth.
    m_nSpeed = engravestyle::Int32In(style.depth);
    m_nFemale = style.female ? 0 : 1;
    m_nMode = ModeEntry(style.mainMode);
    if (style.mainMode == CODE_OUTER_CONTOUR)
        m_nFemale = 0;
    // A negative second mode means off, and the narrow width then keeps its default.
    if (style.secondMode >= 0) {
        m_bNarrow = 1;
        m_dNarrowWidth = style.cornerDistance;
    }
    m_dSpacing = style.mainStep;
    // The resolution has to be settled before LinesOf uses it; a record with none gets 300.
    m_nResolution = style.laserResolution <= 0 ? DEFAULT_RESOLUTION : style.laserResolution;
    m_nInterval = LinesOf(m_dSpacing, m_nResolution);
    m_nSweepOrder = style.thirdMode;
    m_bCompensate = style.toolCompensation;
    m_bInlay = style.inlay;
    m_dSecondSpacing = style.secondStep;
    m_bPasses = style.layered;
    m_nPasses = engravestyle::Int32In(style.passDepth);
    m_Margins = style.borderMargins;
    m_dCompensation = style.extraValue;
    m_bKeepRegions = style.keepRegionAttributes;
    m_bWholePage = style.idleTravelLimit.option;
    m_Bridge.SetBridgeStyle(style);
    m_LeadIn.SetLeadStyle(style);
}

// Margins and the area border belong to the male side, radio position 1. The border needs a
// selection as well.
void CdlgLaserEngrave::EnableReliefControls()
{
    barcontrols::EnableItems(*this, {IDC_ENGRAVE_MARGINS}, m_nFemale == 1);
    barcontrols::EnableItems(*this, {IDC_LASER_AREA_BORDER}, m_nFemale == 1 && m_bHasSelection);
}

// The line interval matters wherever lines are swept. A contour without the narrow option uses
// neither field, a contour with it uses both, and the other modes use the interval alone.
void CdlgLaserEngrave::EnableNarrowControls()
{
    const BOOL bContour = laserdialogs::IsContourEntry(m_nMode);
    barcontrols::EnableItems(*this, {IDC_LASER_NARROW_WIDTH, IDC_LASER_NARROW_WIDTH_SPIN}, bContour && m_bNarrow);
    barcontrols::EnableItems(*this, {IDC_LASER_INTERVAL, IDC_LASER_INTERVAL_SPIN}, !bContour || m_bNarrow);
}

// Brings the options into line with the mode, shows them, then enables the controls that apply.
// UpdateData(FALSE) overwrites the controls, so a handler must first have read the user's input
// with UpdateData(TRUE).
void CdlgLaserEngrave::ApplyModeRules()
{
    using namespace laserdialogs;
    const BOOL bContour = IsContourEntry(m_nMode);
    const BOOL bIntaglioOnly = IsIntaglioOnlyEntry(m_nMode);
    if (bContour)
        m_nSweepOrder = 0;
    // The narrow option survives in the plain contour entry alone.
    if (!bContour || m_nMode == ENTRY_OUTER_CONTOUR)
        m_bNarrow = 0;
    if (bIntaglioOnly)
        m_nFemale = 0;
    UpdateData(FALSE);
    barcontrols::EnableItems(*this, {IDC_LASER_NARROW, IDC_ENGRAVE_LEAD, IDC_ENGRAVE_BRIDGE}, bContour);
    EnableNarrowControls();
    barcontrols::EnableItems(*this, {IDC_ENGRAVE_FEMALE, IDC_ENGRAVE_MALE}, !bIntaglioOnly);
    if (bIntaglioOnly)
        barcontrols::EnableItems(*this, {IDC_ENGRAVE_MARGINS, IDC_LASER_AREA_BORDER}, FALSE);
    else
        EnableReliefControls();
    // The sample is owner-drawn from m_nMode and does not repaint by itself when the mode changes.
    if (CWnd* pSample = GetDlgItem(IDC_LASER_SAMPLE))
        pSample->Invalidate();
}

// Builds the record from zero, so fields that do not apply to the mode stay zero. It reads members
// and not controls: call UpdateData(TRUE) first. It also updates m_dSpacing from the lines and the
// resolution.
void CdlgLaserEngrave::GetGraveStyle(tagGRAVEKNIFESTYLE& style)
{
    using namespace laserdialogs;
    style = engravestyle::ZeroStyle();
    style.kind = LASER_KIND;
    engravestyle::PutInt32(style.depth, m_nSpeed);
    style.female = m_nFemale == 0;
    style.mainMode = ModeCode(m_nMode);
    if (style.mainMode == CODE_OUTER_CONTOUR)
        style.female = 1;
    // Has to be set explicitly, since the 0 of a cleared record would be read back as the narrow
    // option being on.
    style.secondMode = -1;
    if (style.mainMode == CODE_CONTOUR && m_bNarrow) {
        style.secondMode = NARROW_REGIONS;
        style.cornerDistance = m_dNarrowWidth;
    }
    m_dSpacing = LineSpacing(m_nInterval, m_nResolution);
    style.mainStep = m_dSpacing;
    style.toolCompensation = m_bCompensate;
    style.extraValue = m_dCompensation;
    style.inlay = m_bInlay;
    style.secondStep = m_dSecondSpacing;
    style.layered = m_bPasses;
    engravestyle::PutInt32(style.passDepth, m_nPasses);
    const bool bContours =
        style.mainMode == CODE_CONTOUR || style.mainMode == CODE_OUTLINES || style.mainMode == CODE_OUTER_CONTOUR;
    // Contour codes store sweep order 0 whatever the radio buttons last held.
    style.thirdMode = bContours ? 0 : m_nSweepOrder;
    style.borderMargins = m_Margins;
    style.laserResolution = m_nResolution;
    style.idleTravelLimit.option = m_bWholePage;
    style.keepRegionAttributes = m_bKeepRegions;
    // Bridges and lead-ins are stored for the two contour codes only; the outlines code, 7, leaves
    // them out although it counts as a contour for the sweep order.
    if (style.mainMode == CODE_CONTOUR || style.mainMode == CODE_OUTER_CONTOUR) {
        m_Bridge.GetBridgeStyle(style);
        m_LeadIn.GetLeadStyle(style);
    }
}

// When a field fails its check, UpdateData returns FALSE and the controls stay as they were. The
// other handlers work the same way.
void CdlgLaserEngrave::OnRadioSide(UINT)
{
    if (UpdateData(TRUE))
        EnableReliefControls();
}

void CdlgLaserEngrave::OnBttnMargins()
{
    engravestyle::EditMargins(this, m_Margins);
}

void CdlgLaserEngrave::OnSelchangeMode()
{
    if (UpdateData(TRUE))
        ApplyModeRules();
}

void CdlgLaserEngrave::OnCheckNarrow()
{
    if (UpdateData(TRUE))
        EnableNarrowControls();
}

void CdlgLaserEngrave::OnCheckWholePage()
{
    if (!UpdateData(TRUE))
        return;
    // Sweeping the whole page and sweeping each region by its own colour exclude each other.
    if (m_bWholePage)
        m_bKeepRegions = 0;
    // Shows the other box as cleared; without this the next UpdateData(TRUE) would read its old
    // tick back.
    UpdateData(FALSE);
}

void CdlgLaserEngrave::OnCheckKeepRegions()
{
    if (!UpdateData(TRUE))
        return;
    if (m_bKeepRegions)
        m_bWholePage = 0;
    UpdateData(FALSE);
}

void CdlgLaserEngrave::OnCheckPasses()
{
    if (UpdateData(TRUE))
        barcontrols::EnableItems(*this, {IDC_LASER_PASSES, IDC_LASER_PASSES_SPIN}, m_bPasses != 0);
}

// The lead-in and bridge dialogs are members, so what they hold lasts between openings until
// GetGraveStyle takes it.
void CdlgLaserEngrave::OnBttnLead()
{
    m_LeadIn.DoModal();
}

void CdlgLaserEngrave::OnBttnBridge()
{
    m_Bridge.DoModal();
}

void CdlgLaserEngrave::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // The sample gets the list position, not the stored code. Other owner-drawn controls go to the
    // base class.
    if (nIDCtl == IDC_LASER_SAMPLE)
        DrawGraveSample(lpDrawItemStruct, m_nMode);
    else
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CdlgLaserEngrave::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    using namespace laserdialogs;
    *pResult = 0;
    // The zero result lets the spin button carry out its own change of position. Each case hands
    // Spin the member, its step and a rule that limits the new value.
    switch (nID) {
    case IDC_LASER_SPEED_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_nSpeed, 1.0, BelowBecomes{0.0, 0.0});
        break;
    case IDC_LASER_PASSES_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_nPasses, 1.0, AtLeastOne);
        break;
    case IDC_LASER_INTERVAL_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_nInterval, 1.0, AtLeastOne);
        break;
    case IDC_LASER_RESOLUTION_SPIN:
        // Resolution moves in hundreds, and a value of zero or below turns into 100 rather than 1,
        // so stepping down from 100 stays on round numbers.
        engravestyle::Spin(*this, pNMHDR, m_nResolution, RESOLUTION_STEP,
                           [](double d) { return d <= 0.0 ? RESOLUTION_STEP : d; });
        break;
    case IDC_LASER_COMPENSATION_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dCompensation, COMPENSATION_STEP,
                           BelowBecomes{COMPENSATION_LOWEST, COMPENSATION_LOWEST});
        break;
    case IDC_LASER_NARROW_WIDTH_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dNarrowWidth, 1.0, NoLimit);
        break;
    default:
        break;
    }
}

// A field that fails its check keeps the dialog open. EndDialog is called directly, since the base
// OnOK would only read the controls a second time.
void CdlgLaserEngrave::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    tagGRAVEKNIFESTYLE style;
    GetGraveStyle(style);
    engravestyle::WriteStyleFile(GetLaserGraveFile, style, m_Knife1, m_Knife2);
    EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CDlgLaserImageStyle, CDialog)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_LASERIMG_INTERVAL_SPIN, IDC_LASERIMG_RESOLUTION_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgLaserImageStyle::CDlgLaserImageStyle(CWnd* pParent)
    : CDialog(IDD_LASER_IMAGE, pParent), m_nConversion(0), m_nPixelsPerInch(508), m_nGreyLevels(1),
      m_nResolution(1016), m_nMode(0), m_nInterval(3), m_nSweepOrder(0), m_nFemale(0),
      m_Knife1(engravestyle::ZeroKnife()), m_Knife2(engravestyle::ZeroKnife())
{
}

void CDlgLaserImageStyle::DoDataExchange(CDataExchange* pDX)
{
    using namespace laserdialogs;
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_LASERIMG_CONVERSION, m_nConversion);
    DDX_Text(pDX, IDC_LASERIMG_PPI, m_nPixelsPerInch);
    // This member is the position in the list, not the number of greys: position 1 stands for "4".
    DDX_CBIndex(pDX, IDC_LASERIMG_GREYS, m_nGreyLevels);
    DDX_Text(pDX, IDC_LASERIMG_RESOLUTION, m_nResolution);
    DDV_MinMaxInt(pDX, m_nResolution, 1, IMAGE_RESOLUTION_MOST);
    DDX_CBIndex(pDX, IDC_LASERIMG_MODE, m_nMode);
    DDX_Text(pDX, IDC_LASERIMG_INTERVAL, m_nInterval);
    DDV_MinMaxInt(pDX, m_nInterval, 1, INTERVAL_MOST);
    DDX_Radio(pDX, IDC_LASERIMG_ONE_WAY, m_nSweepOrder);
    DDX_Radio(pDX, IDC_ENGRAVE_FEMALE, m_nFemale);
}

BOOL CDlgLaserImageStyle::OnInitDialog()
{
    CDialog::OnInitDialog();
    outputdialogs::FillListFromDialogIni(*this, IDC_LASERIMG_CONVERSION, "IMAGECHANGE");
    outputdialogs::FillListFromDialogIni(*this, IDC_LASERIMG_MODE, "IMAGESTYLE");
    // The order is part of the stored data, because the record keeps the position. After the
    // leading "2", position n shows the square of n + 1, up to 64 at position 7.
    outputdialogs::FillList(*this, IDC_LASERIMG_GREYS, {"2", "4", "9", "16", "25", "36", "49", "64"});
    tagGRAVEKNIFESTYLE style;
    // The image dialog puts its own values into fields the vector dialog uses otherwise:
    // idleTravelLimit.option holds the position of the greys here and the whole-page switch there.
    // GetGraveStyle below must use the same fields.
    if (engravestyle::ReadStyleFile(GetImageLaserFile, style, m_Knife1, m_Knife2)) {
        m_nMode = style.mainMode;
        m_nResolution = style.laserResolution;
        m_nInterval = laserdialogs::LinesOf(style.mainStep, m_nResolution);
        m_nGreyLevels = style.idleTravelLimit.option;
        m_nSweepOrder = style.thirdMode;
        m_nConversion = style.keepSharpCorners;
        m_nPixelsPerInch = style.extraOption;
        m_nFemale = style.female ? 0 : 1;
    }
    // Comes after the lists are filled and the record is loaded, so the stored positions can be
    // selected. Without a readable file it shows the constructor's defaults.
    UpdateData(FALSE);
    return TRUE;
}

void CDlgLaserImageStyle::GetGraveStyle(tagGRAVEKNIFESTYLE& style)
{
    style = engravestyle::ZeroStyle();
    style.kind = laserdialogs::LASER_KIND;
    style.mainMode = m_nMode;
    // Negative for no second mode, as in the vector dialog.
    style.secondMode = -1;
    style.female = m_nFemale == 0;
    style.mainStep = laserdialogs::LineSpacing(m_nInterval, m_nResolution);
    style.thirdMode = m_nSweepOrder;
    style.laserResolution = m_nResolution;
    style.keepSharpCorners = m_nConversion;
    style.extraOption = m_nPixelsPerInch;
    style.idleTravelLimit.option = m_nGreyLevels;
}

// Unlike in the vector dialog, the resolution moves by single units here, with 1 as the lowest
// value.
void CDlgLaserImageStyle::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (nID == IDC_LASERIMG_INTERVAL_SPIN)
        engravestyle::Spin(*this, pNMHDR, m_nInterval, 1.0, laserdialogs::AtLeastOne);
    else if (nID == IDC_LASERIMG_RESOLUTION_SPIN)
        engravestyle::Spin(*this, pNMHDR, m_nResolution, 1.0, laserdialogs::AtLeastOne);
}

void CDlgLaserImageStyle::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    tagGRAVEKNIFESTYLE style;
    GetGraveStyle(style);
    engravestyle::WriteStyleFile(GetImageLaserFile, style, m_Knife1, m_Knife2);
    EndDialog(IDOK);
}
