/*
 * Lets the user edit an output file configuration on two pages of one sheet and stores the result
 * as the button that closed the sheet asks. SetUpFormatConfig drives it: SetPara copies the record
 * into the page members before the sheet runs, DoDataExchange moves them to and from the controls,
 * and GetPara copies them back after OK. Both pages work on the same record and each writes its
 * own fields, so the id, maker and name pass through them unchanged. The configuration store is
 * written last, after the questions to the user.
 */
#include <panelkit/FormatConfigPages.h>

#include <panelkit/DevicePages.h>
#include <panelkit/DeviceSetSheet.h>
#include <panelkit/DlgMakerName.h>
#include <panelkit/DlgTextBlock.h>
#include <panelkit/GraveFileConfig.h>

#include "DevicePictures.h"
#include "GraveOutDrawing.h"
#include "OutputDialogs.h"
#include "PanelkitRes.h"

#include <classlib/CommonDialogs.h>
#include <classlib/MessageBox.h>

#include <cstring>

namespace formatconfigpages {

// With the closing zero, 255 characters exactly fill the 256 bytes of the record field.
const int COMMAND_TEXT_MAX = 255;
const double PRECISION_SPIN_STEP = 0.01;
const double PRECISION_FLOOR = 0.00001;
const double PRECISION_AFTER_FLOOR = 0.001;
// The radio buttons read "Z轴向下: 正 / 负", the sign of a move down into the work: "正" writes
// depths positive, "负" negative. The record keeps whether depths are positive, so that files of
// configurations stored before go on coming out as they did.
const int Z_DOWN_POSITIVE = 0;
const int Z_DOWN_NEGATIVE = 1;

// The field holds the text alone, cut to keep its zero even when the entry dialog gave more.
void StoreText(char (&field)[256], int bOn, const CString& text)
{
    // Clearing the whole field leaves no tail of a longer, earlier text behind the new one.
    std::memset(field, 0, sizeof field);
    // A text whose switch is off is stored empty, even though the page member still holds it.
    outputdialogs::CopyTextField(field, sizeof field, bOn ? text : CString());
}

// Runs the text entry dialog on a head or tail text.
void EditText(CWnd* pParent, UINT nCaptionID, CString& text)
{
    CDlgQuickInput dialog(pParent);
    dialog.m_strCaption = AfxLoadString(nCaptionID);
    dialog.m_strText = text;
    if (dialog.DoModal() == IDOK)
        text = dialog.m_strText;
}

// The maker and name of a configuration after the user confirmed them; FALSE after Cancel.
BOOL AskFormatName(tagGRAVEFILEPARA& rec)
{
    CDlgMakerName names;
    names.m_strMaker = configfile::FieldText(rec.szMaker);
    names.m_strName = configfile::FieldText(rec.szName);
    names.m_nKind = 1;
    if (names.DoModal() != IDOK)
        return FALSE;
    // Maker and name go into the record only after OK, so Cancel keeps the former ones.
    outputdialogs::CopyTextField(rec.szMaker, sizeof rec.szMaker, names.m_strMaker);
    outputdialogs::CopyTextField(rec.szName, sizeof rec.szName, names.m_strName);
    return TRUE;
}

} // namespace formatconfigpages

using namespace formatconfigpages;

// The three check boxes share one handler, because EnableBySwitches works out the state of all
// dependent controls at once.
BEGIN_MESSAGE_MAP(CPageCfgFileStand, CDevicePage)
    ON_BN_CLICKED(IDC_CFG_RUNCMD, OnCheckSwitch)
    ON_BN_CLICKED(IDC_CFG_HEAD_ON, OnCheckSwitch)
    ON_BN_CLICKED(IDC_CFG_TAIL_ON, OnCheckSwitch)
    ON_BN_CLICKED(IDC_CFG_HEAD_EDIT, OnEditHead)
    ON_BN_CLICKED(IDC_CFG_TAIL_EDIT, OnEditTail)
    ON_BN_CLICKED(IDC_CFG_FIND, OnFindCommand)
END_MESSAGE_MAP()

CPageCfgFileStand::CPageCfgFileStand()
    : CDevicePage(IDD_PAGE_CFGSTAND), m_nFormat(-1), m_bRunCommand(0), m_bUserHead(0), m_bUserTail(0)
{
}

// Fills members only, so it has to run before the page is shown; the controls get the values when
// the page is set up.
void CPageCfgFileStand::SetPara(tagGRAVEFILEPARA& rec)
{
    m_bUserHead = rec.bUserHead;
    m_bUserTail = rec.bUserTail;
    m_bRunCommand = rec.bRunCommand;
    m_nFormat = rec.nFileKind;
    m_strCommand = configfile::FieldText(rec.szCommand);
    m_strHead = configfile::FieldText(rec.szHead);
    m_strTail = configfile::FieldText(rec.szTail);
}

void CPageCfgFileStand::GetPara(tagGRAVEFILEPARA& rec)
{
    rec.bUserHead = m_bUserHead;
    rec.bUserTail = m_bUserTail;
    rec.bRunCommand = m_bRunCommand;
    rec.nFileKind = m_nFormat;
    StoreText(rec.szCommand, m_bRunCommand, m_strCommand);
    StoreText(rec.szHead, m_bUserHead, m_strHead);
    StoreText(rec.szTail, m_bUserTail, m_strTail);
}

void CPageCfgFileStand::DoDataExchange(CDataExchange* pDX)
{
    CDevicePage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_CFG_FORMAT, m_nFormat);
    DDX_Check(pDX, IDC_CFG_RUNCMD, m_bRunCommand);
    DDX_Check(pDX, IDC_CFG_HEAD_ON, m_bUserHead);
    DDX_Check(pDX, IDC_CFG_TAIL_ON, m_bUserTail);
    DDX_Text(pDX, IDC_CFG_COMMAND, m_strCommand);
    // Has to follow the exchange of the same field, as the check applies to the control exchanged
    // last. It also catches a long path set by OnFindCommand, which the edit control's typing
    // limit does not stop.
    DDV_MaxChars(pDX, m_strCommand, COMMAND_TEXT_MAX);
}

BOOL CPageCfgFileStand::OnInitDialog()
{
    // The list is filled before the base class sets up the page, because the format is selected by
    // index and an empty list has no entry to select.
    outputdialogs::FillListFromDialogIni(*this, IDC_CFG_FORMAT, "GRAVEFILE");
    SendDlgItemMessage(IDC_CFG_COMMAND, EM_LIMITTEXT, COMMAND_TEXT_MAX);
    CDevicePage::OnInitDialog();
    EnableBySwitches();
    return TRUE;
}

void CPageCfgFileStand::EnableBySwitches()
{
    barcontrols::EnableItems(*this, {IDC_CFG_HEAD_EDIT}, m_bUserHead);
    barcontrols::EnableItems(*this, {IDC_CFG_TAIL_EDIT}, m_bUserTail);
    barcontrols::EnableItems(*this, {IDC_CFG_COMMAND, IDC_CFG_FIND}, m_bRunCommand);
}

void CPageCfgFileStand::OnCheckSwitch()
{
    // When the exchange refuses an entry, the controls stay enabled as they were.
    if (UpdateData(TRUE))
        EnableBySwitches();
}

void CPageCfgFileStand::OnEditHead()
{
    // The head text has no control of its own on the page, so the member alone carries it until
    // GetPara.
    EditText(this, IDS_FORMAT_HEAD, m_strHead);
}

void CPageCfgFileStand::OnEditTail()
{
    EditText(this, IDS_FORMAT_TAIL, m_strTail);
}

void CPageCfgFileStand::OnFindCommand()
{
    CFileDialog dialog(TRUE, "exe", "*.exe", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       AfxLoadString(IDS_FILTER_PROGRAM), this);
    if (dialog.DoModal() != IDOK)
        return;
    // Both member and control are set: with the member alone, the next UpdateData(TRUE) would
    // bring back the old text. Setting this one control also spares entries in the others that
    // have not been read yet.
    m_strCommand = dialog.GetPathName();
    SetDlgItemText(IDC_CFG_COMMAND, m_strCommand);
}


// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPageCfgFileAdv, CDevicePage)
    ON_CBN_SELCHANGE(IDC_CFG_ORIGIN, OnSelchangeOrigin)
    ON_CBN_SELCHANGE(IDC_CFG_HAXIS, OnSelchangeAxis)
    ON_BN_CLICKED(IDC_CFG_LIMIT_ON, OnCheckLimit)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CFG_PRECISION_SPIN, OnSpinPrecision)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CPageCfgFileAdv::CPageCfgFileAdv()
    : CDevicePage(IDD_PAGE_CFGADV),
      m_bLimitSegment(0),
      m_bUseArc(0),
      m_nOrigin(-1),
      m_nHorizontalAxis(-1),
      m_nUnit(-1),
      m_dMaxSegment(0.0),
      m_nDecimals(0),
      m_dPrecision(0.0),
      m_nZDirection(-1)
{
}

void CPageCfgFileAdv::SetPara(tagGRAVEFILEPARA& rec)
{
    m_bLimitSegment = rec.bLimitSegment;
    m_bUseArc = rec.bUseArc;
    m_nOrigin = rec.nOrigin;
    m_nHorizontalAxis = rec.nDirection;
    m_nUnit = rec.nUnit;
    m_dMaxSegment = rec.dMaxSegment;
    m_nDecimals = rec.nDecimals;
    m_dPrecision = rec.dPrecision;
    // Any nonzero flag selects the first radio button; GetPara writes it back as 1.
    m_nZDirection = rec.bZPositive ? Z_DOWN_POSITIVE : Z_DOWN_NEGATIVE;
}

void CPageCfgFileAdv::GetPara(tagGRAVEFILEPARA& rec)
{
    rec.bLimitSegment = m_bLimitSegment;
    rec.bUseArc = m_bUseArc;
    rec.nOrigin = m_nOrigin;
    rec.nDirection = m_nHorizontalAxis;
    rec.nUnit = m_nUnit;
    rec.dMaxSegment = m_dMaxSegment;
    rec.nDecimals = m_nDecimals;
    rec.dPrecision = m_dPrecision;
    // No selection (-1) is stored as 0, the same as the negative direction.
    rec.bZPositive = m_nZDirection == Z_DOWN_POSITIVE ? 1 : 0;
}

void CPageCfgFileAdv::DoDataExchange(CDataExchange* pDX)
{
    CDevicePage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_CFG_ORIGIN, m_nOrigin);
    DDX_CBIndex(pDX, IDC_CFG_HAXIS, m_nHorizontalAxis);
    // The exchange is given the first button of the group and counts from 0, so the order of the
    // buttons must match Z_DOWN_POSITIVE and Z_DOWN_NEGATIVE.
    DDX_Radio(pDX, IDC_CFG_ZPOS, m_nZDirection);
    DDX_Text(pDX, IDC_CFG_DECIMALS, m_nDecimals);
    DDX_CBIndex(pDX, IDC_CFG_UNIT, m_nUnit);
    DDX_Text(pDX, IDC_CFG_PRECISION, m_dPrecision);
    DDX_Check(pDX, IDC_CFG_LIMIT_ON, m_bLimitSegment);
    DDX_Text(pDX, IDC_CFG_LIMIT, m_dMaxSegment);
    DDX_Check(pDX, IDC_CFG_ARCS, m_bUseArc);
}

BOOL CPageCfgFileAdv::OnInitDialog()
{
    // The record keeps the index and not the label: choosing "3" stores 2.
    outputdialogs::FillList(*this, IDC_CFG_ORIGIN, {"1", "2", "3", "4", "5"});
    outputdialogs::FillList(*this, IDC_CFG_HAXIS, {"X", "Y"});
    outputdialogs::FillListFromDialogIni(*this, IDC_CFG_UNIT, "UNIT");
    CDevicePage::OnInitDialog();
    // Reads the check box itself, so it must come after the base class has put the values into the
    // controls.
    OnCheckLimit();
    return TRUE;
}

void CPageCfgFileAdv::OnSelchangeOrigin()
{
    // Asks the combo directly instead of calling UpdateData, so that an unfinished number in
    // another field cannot hold up the picture. OnDrawItem then draws from the member.
    m_nOrigin = static_cast<int>(SendDlgItemMessage(IDC_CFG_ORIGIN, CB_GETCURSEL));
    GetDlgItem(IDC_CFG_ORIGINFRAME)->Invalidate();
    GetDlgItem(IDC_CFG_AXES)->Invalidate();
}

void CPageCfgFileAdv::OnSelchangeAxis()
{
    m_nHorizontalAxis = static_cast<int>(SendDlgItemMessage(IDC_CFG_HAXIS, CB_GETCURSEL));
    GetDlgItem(IDC_CFG_AXES)->Invalidate();
}

void CPageCfgFileAdv::OnCheckLimit()
{
    barcontrols::EnableItems(*this, {IDC_CFG_LIMIT}, IsDlgButtonChecked(IDC_CFG_LIMIT_ON));
}

// A precision below the smallest that a file can take becomes a thousandth.
void CPageCfgFileAdv::OnSpinPrecision(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // One step down from 0.01 gives 0, which is under the floor and becomes 0.001. The dialog is
    // refreshed only when the step succeeded, so a refused entry stays for the user to correct.
    if (StepSpinValue(*this, pNMHDR, m_dPrecision, PRECISION_SPIN_STEP,
                      BelowBecomes{PRECISION_FLOOR, PRECISION_AFTER_FLOOR}))
        UpdateData(FALSE);
}

// The axes picture is the device orientation whose x runs as the chosen horizontal axis says.
void CPageCfgFileAdv::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    graveoutdrawing::ItemDC dc(lpDrawItemStruct);
    if (nIDCtl == IDC_CFG_ORIGINFRAME) {
        devicepictures::DrawOriginFrame(dc, lpDrawItemStruct->rcItem, 4);
    } else if (nIDCtl == IDC_CFG_AXES) {
        // The feed axis is the other one: X (index 0) gives 1 and Y (index 1) gives 0. No
        // selection (-1) is drawn like Y.
        const int nFeedAxis = m_nHorizontalAxis == 0 ? 1 : 0;
        devicepictures::DrawOrientationAxes(dc, lpDrawItemStruct->rcItem, OrientationCode(m_nOrigin, nFeedAxis));
    }
}


// ---------------------------------------------------------------------------------------

namespace formatconfigpages {

// The outcome when the configuration was written; otherwise the user learns that nothing was
// stored.
int StoredOutcome(int bWritten, int nOutcome)
{
    // A failed write turns the outcome into DEVICESETUP_NOTHING, so the caller does not take the
    // configuration as stored.
    if (bWritten)
        return nOutcome;
    CString path;
    GetNewGrave2FileConfigFile(path);
    outputdialogs::TellAboutFile(IDS_CONFIG_FILE_NOT_WRITTEN, path);
    return DEVICESETUP_NOTHING;
}

} // namespace formatconfigpages

// The record is both input and result. Cancelling the sheet leaves it alone, but after that the
// page values are in it whatever the return value, even when a later question is declined or the
// write fails. The return value tells only what happened to the store.
int SetUpFormatConfig(tagGRAVEFILEPARA& rec, bool bChosen)
{
    using formatconfigpages::StoredOutcome;
    CDeviceSetSheet sheet(IDS_FORMAT_SETUP);
    CPageCfgFileStand stand;
    CPageCfgFileAdv advanced;
    sheet.AddPage(&stand);
    sheet.AddPage(&advanced);
    stand.SetPara(rec);
    advanced.SetPara(rec);
    if (sheet.DoModal() != IDOK)
        return DEVICESETUP_NOTHING;
    stand.GetPara(rec);
    advanced.GetPara(rec);
    // The sheet also ends with IDOK for adding and modifying; m_nResult tells which was meant.
    // Plain OK asks for no name and replaces the chosen configuration at once.
    if (sheet.m_nResult == DEVICESHEET_OK) {
        if (!bChosen)
            return DEVICESETUP_NOTHING;
        return StoredOutcome(SetConfigPara(rec.nID, rec), DEVICESETUP_STORED);
    }
    // There is no configuration to replace without a chosen one.
    if (sheet.m_nResult == DEVICESHEET_MODIFY && !bChosen)
        return DEVICESETUP_NOTHING;
    if (!AskFormatName(rec))
        return DEVICESETUP_NOTHING;
    // Adding passes no id, whereas modifying replaces the configuration found under rec.nID.
    if (sheet.m_nResult == DEVICESHEET_ADD)
        return StoredOutcome(AddConfigPara(rec), DEVICESETUP_ADDED);
    // Only a replacement under a confirmed name gets this far, and anything but Yes leaves the
    // stored configuration as it was.
    if (AfxMessageBox(IDS_ASK_MODIFY_FORMAT, MB_YESNO | MB_ICONWARNING) != IDYES)
        return DEVICESETUP_NOTHING;
    return StoredOutcome(SetConfigPara(rec.nID, rec), DEVICESETUP_MODIFIED);
}
