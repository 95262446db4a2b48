/*
 * Property pages that edit parts of a device record or a port record. A page takes its values
 * through SetPara, exchanges them with its controls in DoDataExchange and hands them out through
 * GetPara, so SetPara comes before the page is shown and GetPara after OK. On the tagCUTTERPARA
 * pages GetPara changes just the page's own fields, which lets several pages fill one record in
 * turn. The knife, engraver, laser and tool speed pages put different meanings on some of the same
 * fields, so pages that overlap must not be mixed on one record.
 */
#include <panelkit/DevicePages.h>

#include <panelkit/DeviceCommands.h>
#include <panelkit/DeviceConfig.h>

#include "DevicePictures.h"
#include "GraveOutDrawing.h"
#include "OutputDialogs.h"
#include "PanelkitRes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace devicepages {

// Indexed by the position in the baud list of CPageComSetup, so both must keep the same order. The
// list runs on past this table; for such a position GetPara keeps the rate it was given.
const WORD BAUD_RATES[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000};
const int BAUD_COUNT = static_cast<int>(sizeof BAUD_RATES / sizeof BAUD_RATES[0]);
// The parity list shows none, even, odd, mark, space; the record keeps the Win32 codes.
const BYTE PARITY_CODES[] = {0, 2, 1, 3, 4};
const int PARITY_COUNT = 5;
// The position in the stop bits list is itself the Win32 code: 0 for 1, 1 for 1.5 and 2 for 2 stop
// bits.
const int STOPBITS_COUNT = 3;
// Data bits are the list position plus 5, so position 3 stands for 8 bits.
const int FIRST_DATA_BITS = 5;
const int DATA_BITS_COUNT = 4;

// A resolution that converts steps and millimetres when the record has none.
const int DEFAULT_RESOLUTION = 1016;
const double MM_PER_INCH = 25.4;
// One spin click is exactly one device step at the default resolution: 25.4 / 1016 = 0.025 mm.
const double COMP_SPIN_STEP = 0.025;
const double LIMIT_SPIN_STEP = 10.0;
const int MAX_DELAY_MS = 300;

// The origin and feed axis of each pair of orientation codes: feed along Y first, along X second.
const int ORIENTATION_PAIRS[5][2] = {{1, 3}, {2, 4}, {5, 7}, {6, 8}, {9, 10}};
// These are also the positions of X and Y in the feed axis list. ORIENTATION_PAIRS holds the Y
// code first, so the axis cannot be used directly as its column.
const int FEED_AXIS_X = 0;
const int FEED_AXIS_Y = 1;

// Byte positions inside tagCUTTERPARA, reached through RecordBytes. The two speed texts adjoin (84
// + 6 = 90), and so do the two laser texts (203 + 10 = 213), so a larger size would run into the
// neighbour. If the struct layout changes, these numbers have to change with it.
const size_t ENGRAVER_PLUNGE_AT = 84;
const size_t ENGRAVER_FEEDIN_AT = 90;
const size_t SPEED_TEXT_SIZE = 6;
const size_t LASER_AUX1_AT = 203;
const size_t LASER_AUX2_AT = 213;
const size_t LASER_AUX_SIZE = 10;

// Gives the first match, or -1, which a combo box takes as no selection.
template <typename T, size_t N>
int PositionIn(const T (&list)[N], int nValue)
{
    for (size_t i = 0; i < N; ++i) {
        if (list[i] == nValue)
            return static_cast<int>(i);
    }
    return -1;
}

BOOL InList(int nIndex, int nCount)
{
    return nIndex >= 0 && nIndex < nCount;
}

BYTE* RecordBytes(tagCUTTERPARA& rec)
{
    return reinterpret_cast<BYTE*>(&rec);
}

// Steps of a compensation as millimetres, and back: the sign is the switch, the magnitude kept.
double StepsToMillimetres(int nSteps, int nResolution)
{
    // 40 steps at 1016 steps per inch give 1.0 mm. The resolution must not be 0;
    // CPageCommpenSet::SetPara sees to that by putting in the default.
    return std::fabs(static_cast<double>(nSteps)) * MM_PER_INCH / nResolution;
}

int MillimetresToSteps(double dMillimetres, int nResolution, int bOn)
{
    // Adding 0.5 before floor rounds to the nearest step. At 1016 steps per inch, 0.3 mm gives 12
    // steps, returned as 12 when switched on and -12 when off. Zero has no sign, so a compensation
    // of 0 reads back as off.
    const int nSteps = static_cast<int>(std::floor(nResolution * dMillimetres / MM_PER_INCH + 0.5));
    return bOn ? nSteps : -nSteps;
}

int Magnitude(int nValue)
{
    return nValue < 0 ? -nValue : nValue;
}

} // namespace devicepages

using namespace devicepages;

// The base of the pages here. It brings the controls into the members on OK, so that GetPara can
// work from the members alone once the windows are gone.
IMPLEMENT_DYNAMIC(CDevicePage, CPropertyPage)

void CDevicePage::OnOK()
{
    // UpdateData needs a window, and a property sheet creates a page's window only when the page
    // is first shown. Without one, the members keep what SetPara put there.
    if (m_hWnd)
        UpdateData(TRUE);
    CPropertyPage::OnOK();
}

// Origin 2 gives code 5 with feed along Y and 7 with feed along X. A result of 0 means that one of
// the positions was out of range, such as -1 from a list without a selection; no pair uses 0 as a
// code.
int OrientationCode(int nOrigin, int nFeedAxis)
{
    if (!InList(nOrigin, 5) || !InList(nFeedAxis, 2))
        return 0;
    return ORIENTATION_PAIRS[nOrigin][nFeedAxis == FEED_AXIS_Y ? 0 : 1];
}

// The reverse of OrientationCode: code 7 gives origin 2 and axis X. A code not in the table leaves
// origin -1 and axis X. Each code occurs once, so going on after a match cannot change the answer.
void OrientationChoice(int nCode, int& nOrigin, int& nFeedAxis)
{
    nOrigin = -1;
    nFeedAxis = FEED_AXIS_X;
    for (int i = 0; i < 5; ++i) {
        if (ORIENTATION_PAIRS[i][0] == nCode || ORIENTATION_PAIRS[i][1] == nCode) {
            nOrigin = i;
            nFeedAxis = ORIENTATION_PAIRS[i][0] == nCode ? FEED_AXIS_Y : FEED_AXIS_X;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Port page.

BEGIN_MESSAGE_MAP(CPageComSetup, CDevicePage)
    ON_CBN_SELCHANGE(IDC_COM_PORT, OnSelchangePort)
END_MESSAGE_MAP()

CPageComSetup::CPageComSetup()
    : CDevicePage(IDD_PAGE_COMSETUP),
      m_nPortIndex(-1),
      m_nBaudIndex(-1),
      m_nDataBitsIndex(-1),
      m_nParityIndex(-1),
      m_nStopBitsIndex(-1),
      m_bDtrDsr(0),
      m_bRtsCts(0),
      m_bXonXoff(0),
      m_Given()
{
}

void CPageComSetup::SetPara(tagCOMMPARA& port)
{
    // Kept whole so that GetPara can fall back on it for settings the lists cannot show.
    m_Given = port;
    const int nBaud = PositionIn(BAUD_RATES, port.nBaudRate);
    // A rate not in the table leaves the index as it was, while the other lists go to a position
    // that selects nothing. That is why ShowPortRecord resets the indexes before it calls this
    // method.
    if (nBaud >= 0)
        m_nBaudIndex = nBaud;
    m_nDataBitsIndex = port.nDataBits - FIRST_DATA_BITS;
    m_nParityIndex = PositionIn(PARITY_CODES, port.nParity);
    m_nStopBitsIndex = port.nStopBits < STOPBITS_COUNT ? port.nStopBits : -1;
    m_nPortIndex = port.nPort;
    // Each kind of flow control has its own bit, so 5 means DTR/DSR together with XON/XOFF.
    m_bDtrDsr = (port.nFlowControl & 1) != 0;
    m_bRtsCts = (port.nFlowControl & 2) != 0;
    m_bXonXoff = (port.nFlowControl & 4) != 0;
}

// Where a list has no usable selection, the value given to SetPara is returned, so an unusual
// setting survives a pass through the page. Flow control is built from the three check boxes
// alone. nPort stays 0 from the clearing; the chosen port is held in m_nPortIndex.
void CPageComSetup::GetPara(tagCOMMPARA& port)
{
    std::memset(&port, 0, sizeof port);
    port.nBaudRate = InList(m_nBaudIndex, BAUD_COUNT) ? BAUD_RATES[m_nBaudIndex] : m_Given.nBaudRate;
    port.nDataBits = InList(m_nDataBitsIndex, DATA_BITS_COUNT) ? static_cast<BYTE>(m_nDataBitsIndex + FIRST_DATA_BITS)
                                                               : m_Given.nDataBits;
    port.nParity = InList(m_nParityIndex, PARITY_COUNT) ? PARITY_CODES[m_nParityIndex] : m_Given.nParity;
    port.nStopBits = InList(m_nStopBitsIndex, STOPBITS_COUNT) ? static_cast<BYTE>(m_nStopBitsIndex) : m_Given.nStopBits;
    port.nFlowControl = static_cast<BYTE>((m_bDtrDsr ? 1 : 0) | (m_bRtsCts ? 2 : 0) | (m_bXonXoff ? 4 : 0));
}

void CPageComSetup::DoDataExchange(CDataExchange* pDX)
{
    CDevicePage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_COM_PORT, m_nPortIndex);
    DDX_CBIndex(pDX, IDC_COM_BAUD, m_nBaudIndex);
    DDX_CBIndex(pDX, IDC_COM_DATABITS, m_nDataBitsIndex);
    DDX_CBIndex(pDX, IDC_COM_PARITY, m_nParityIndex);
    DDX_CBIndex(pDX, IDC_COM_STOPBITS, m_nStopBitsIndex);
    DDX_Check(pDX, IDC_COM_DTR, m_bDtrDsr);
    DDX_Check(pDX, IDC_COM_RTS, m_bRtsCts);
    DDX_Check(pDX, IDC_COM_XON, m_bXonXoff);
}

// The lists are filled before the base call, because the base runs the first UpdateData(FALSE) and
// a selection can only be set in a list that already has its entries.
BOOL CPageComSetup::OnInitDialog()
{
    using outputdialogs::FillList;
    outputdialogs::FillListFromDialogIni(*this, IDC_COM_PORT, "PORT");
    FillList(*this, IDC_COM_BAUD,
             {"110", "300", "600", "1200", "2400", "4800", "9600", "14.4k", "19.2k", "38.4k", "56k", "128k", "256k"});
    FillList(*this, IDC_COM_DATABITS, {"5", "6", "7", "8"});
    FillList(*this, IDC_COM_PARITY, {"None", "Even", "Odd", "Mark", "Space"});
    FillList(*this, IDC_COM_STOPBITS, {"1", "1.5", "2"});
    return CDevicePage::OnInitDialog();
}


// Another port shows its own stored settings; nothing is written until the caller stores the
// record after OK.
void CPageComSetup::OnSelchangePort()
{
    // The exchange brings in the newly chosen port index; if it fails, the page stays as it is.
    if (!UpdateData(TRUE))
        return;
    // Saved because SetPara overwrites m_nPortIndex with the port number stored in the record,
    // which need not be the one just chosen.
    const int nPort = m_nPortIndex;
    tagCOMMPARA port = m_Given;
    if (m_strConfigFile.IsEmpty()) {
        GetCommPara(nPort, port);
    } else {
        // An empty m_strConfigFile stands for the cutter file; otherwise the port table of the
        // named file is read. The function takes a non-const reference, so it is given a copy and
        // the member stays as it is.
        CString path = m_strConfigFile;
        GetGraveCommPara(nPort, port, path);
    }
    // This replaces m_Given as well, so changes made on the page for the previous port are
    // dropped, and later fallbacks use the new port's values.
    ShowPortRecord(port);
    m_nPortIndex = nPort;
    UpdateData(FALSE);
}

void CPageComSetup::ShowPortRecord(tagCOMMPARA& port)
{
    // Without this reset, a port whose rate is not in BAUD_RATES would go on showing the rate of
    // the port before it.
    m_nBaudIndex = m_nDataBitsIndex = m_nParityIndex = m_nStopBitsIndex = -1;
    SetPara(port);
}

// ---------------------------------------------------------------------------------------
// Work-area page.

BEGIN_MESSAGE_MAP(CPageCutSize, CDevicePage)
    ON_CBN_SELCHANGE(IDC_CUTSIZE_ORIGIN, OnSelchangeOrientation)
    ON_CBN_SELCHANGE(IDC_CUTSIZE_FEEDAXIS, OnSelchangeOrientation)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CPageCutSize::CPageCutSize()
    : CDevicePage(IDD_PAGE_CUTSIZE),
      m_nMaxWidth(0),
      m_nMaxLength(0),
      m_nResolutionX(DEFAULT_RESOLUTION),
      m_nResolutionY(DEFAULT_RESOLUTION),
      m_nFeedDist(0),
      m_nKnifePos(0),
      m_nOrientation(1)
{
}

void CPageCutSize::SetPara(tagCUTTERPARA& rec)
{
    m_nMaxWidth = rec.nMaxWidth;
    m_nMaxLength = rec.nMaxLength;
    m_nResolutionX = rec.nResolutionX;
    m_nResolutionY = rec.nResolutionY;
    m_nFeedDist = rec.nFeedDist;
    m_nKnifePos = rec.nKnifePos;
    m_nOrientation = rec.nOrientation;
}

// m_nOrientation does not pass through DoDataExchange. OnSelchangeOrientation updates it at once,
// so it is current here even though no control is bound to it.
void CPageCutSize::GetPara(tagCUTTERPARA& rec)
{
    rec.nMaxWidth = m_nMaxWidth;
    rec.nMaxLength = m_nMaxLength;
    rec.nResolutionX = m_nResolutionX;
    rec.nResolutionY = m_nResolutionY;
    rec.nFeedDist = m_nFeedDist;
    rec.nKnifePos = m_nKnifePos;
    rec.nOrientation = m_nOrientation;
}

void CPageCutSize::DoDataExchange(CDataExchange* pDX)
{
    CDevicePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CUTSIZE_WIDTH, m_nMaxWidth);
    DDX_Text(pDX, IDC_CUTSIZE_LENGTH, m_nMaxLength);
    DDX_Text(pDX, IDC_CUTSIZE_RESX, m_nResolutionX);
    DDX_Text(pDX, IDC_CUTSIZE_RESY, m_nResolutionY);
    DDX_CBIndex(pDX, IDC_CUTSIZE_KNIFEPOS, m_nKnifePos);
    DDX_Text(pDX, IDC_CUTSIZE_FEED, m_nFeedDist);
}

BOOL CPageCutSize::OnInitDialog()
{
    outputdialogs::FillListFromDialogIni(*this, IDC_CUTSIZE_KNIFEPOS, "KNIFEPOS");
    outputdialogs::FillListFromDialogIni(*this, IDC_CUTSIZE_ORIGIN, "USERCOR");
    outputdialogs::FillList(*this, IDC_CUTSIZE_FEEDAXIS, {"X", "Y"});
    // The base call comes after the lists are filled, since its data exchange selects the knife
    // position. The orientation lists are not part of that exchange and are set separately
    // afterwards.
    CDevicePage::OnInitDialog();
    SelectOrientation();
    return TRUE;
}

// One stored code is spread over two lists. An unknown code gives origin -1, which clears the
// origin list and leaves the axis list on X; m_nOrientation itself is not changed by this.
void CPageCutSize::SelectOrientation()
{
    int nOrigin = -1;
    int nFeedAxis = FEED_AXIS_X;
    OrientationChoice(m_nOrientation, nOrigin, nFeedAxis);
    SendDlgItemMessage(IDC_CUTSIZE_ORIGIN, CB_SETCURSEL, static_cast<WPARAM>(nOrigin));
    SendDlgItemMessage(IDC_CUTSIZE_FEEDAXIS, CB_SETCURSEL, static_cast<WPARAM>(nFeedAxis));
}

void CPageCutSize::OnSelchangeOrientation()
{
    const int nCode = OrientationCode(static_cast<int>(SendDlgItemMessage(IDC_CUTSIZE_ORIGIN, CB_GETCURSEL)),
                                      static_cast<int>(SendDlgItemMessage(IDC_CUTSIZE_FEEDAXIS, CB_GETCURSEL)));
    // While one of the lists has no selection the code is 0, and the last valid orientation is
    // kept rather than overwritten.
    if (nCode != 0)
        m_nOrientation = nCode;
    // The axes picture is drawn from m_nOrientation in OnDrawItem, so it has to be repainted after
    // the new code is stored.
    GetDlgItem(IDC_CUTSIZE_AXES)->Invalidate();
}

// Handles the two owner-drawn frames. The base is not called, so a further owner-drawn control
// needs its own branch here to be painted.
void CPageCutSize::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    graveoutdrawing::ItemDC dc(lpDrawItemStruct);
    if (nIDCtl == IDC_CUTSIZE_ORIGINFRAME)
        devicepictures::DrawOriginFrame(dc, lpDrawItemStruct->rcItem, 5);
    else if (nIDCtl == IDC_CUTSIZE_AXES)
        devicepictures::DrawOrientationAxes(dc, lpDrawItemStruct->rcItem, m_nOrientation);
}


// ---------------------------------------------------------------------------------------
// Compensation page.

BEGIN_MESSAGE_MAP(CPageCommpenSet, CDevicePage)
    ON_BN_CLICKED(IDC_COMP_CLOSE_ON, OnCheckClose)
    ON_BN_CLICKED(IDC_COMP_CORNER_ON, OnCheckCorner)
    ON_BN_CLICKED(IDC_COMP_LIMIT_ON, OnCheckLimit)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, 0, 0xFFFF, OnSpin)
END_MESSAGE_MAP()

CPageCommpenSet::CPageCommpenSet()
    : CDevicePage(IDD_PAGE_COMMPEN),
      m_bCloseComp(0),
      m_dCloseComp(0.0),
      m_bCornerComp(0),
      m_dCornerComp(0.0),
      m_bLengthLimit(0),
      m_nLengthLimit(12000),
      m_nPrecision(2),
      m_nDelay(0),
      m_nResolution(DEFAULT_RESOLUTION),
      m_nReserved(0)
{
}

void CPageCommpenSet::SetPara(tagCUTTERPARA& rec)
{
    // Without a resolution the steps go through the default one, so they come back unchanged.
    m_nResolution = rec.nResolutionX >= 1 ? rec.nResolutionX : DEFAULT_RESOLUTION;
    // The sign of the stored value is the switch and its size the setting: -40 at 1016 steps per
    // inch shows 1.0 mm with the box cleared. Switching off therefore does not lose the distance.
    m_bCloseComp = rec.nCloseComp > 0;
    m_dCloseComp = StepsToMillimetres(rec.nCloseComp, m_nResolution);
    m_bCornerComp = rec.nCornerComp > 0;
    m_dCornerComp = StepsToMillimetres(rec.nCornerComp, m_nResolution);
    m_bLengthLimit = rec.nLengthLimit > 0;
    m_nLengthLimit = Magnitude(rec.nLengthLimit);
    m_nDelay = rec.nDelay;
    // The radio buttons run opposite to the stored value: 2 selects the first button and 0 the
    // third. GetPara applies the same subtraction, which undoes itself.
    m_nPrecision = 2 - rec.nPrecision;
    // No control shows this field; it is carried along so that GetPara writes back what SetPara
    // received.
    m_nReserved = rec.nReserved;
}

void CPageCommpenSet::GetPara(tagCUTTERPARA& rec)
{
    // m_nResolution is still the one SetPara took, so the millimetres go back to steps with the
    // factor they were shown with, even if another page has since changed the resolution in rec.
    rec.nCornerComp = MillimetresToSteps(m_dCornerComp, m_nResolution, m_bCornerComp);
    rec.nCloseComp = MillimetresToSteps(m_dCloseComp, m_nResolution, m_bCloseComp);
    // A limit of 12000 is stored as 12000 when on and -12000 when off, which SetPara splits again
    // by sign and Magnitude.
    rec.nLengthLimit = m_bLengthLimit ? m_nLengthLimit : -m_nLengthLimit;
    rec.nDelay = m_nDelay;
    rec.nPrecision = 2 - m_nPrecision;
    rec.nReserved = m_nReserved;
}

void CPageCommpenSet::DoDataExchange(CDataExchange* pDX)
{
    CDevicePage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_COMP_CLOSE_ON, m_bCloseComp);
    valueexchange::DDX_Hundredths(pDX, IDC_COMP_CLOSE, m_dCloseComp);
    DDX_Check(pDX, IDC_COMP_CORNER_ON, m_bCornerComp);
    valueexchange::DDX_Hundredths(pDX, IDC_COMP_CORNER, m_dCornerComp);
    DDX_Check(pDX, IDC_COMP_LIMIT_ON, m_bLengthLimit);
    DDX_Text(pDX, IDC_COMP_LIMIT, m_nLengthLimit);
    DDX_Radio(pDX, IDC_COMP_PRECISION_HIGH, m_nPrecision);
    DDX_Text(pDX, IDC_COMP_DELAY, m_nDelay);
    // This check must directly follow the exchange of the delay field, because on failure MFC puts
    // the focus on the control exchanged last. Values from 0 to 300 are accepted.
    DDV_MinMaxInt(pDX, m_nDelay, 0, MAX_DELAY_MS);
}

BOOL CPageCommpenSet::OnInitDialog()
{
    // The base call comes first here: its data exchange sets the check boxes, and EnableEdits
    // reads their state from the controls.
    CDevicePage::OnInitDialog();
    EnableEdits();
    return TRUE;
}

// Reads the check boxes directly rather than the members, which do not follow a click until the
// next UpdateData(TRUE). The click handlers can therefore call it without an exchange, and
// half-typed numbers in other fields raise no message.
void CPageCommpenSet::EnableEdits()
{
    barcontrols::EnableItems(*this, {IDC_COMP_CLOSE, IDC_COMP_CLOSE_SPIN}, IsDlgButtonChecked(IDC_COMP_CLOSE_ON));
    barcontrols::EnableItems(*this, {IDC_COMP_CORNER, IDC_COMP_CORNER_SPIN}, IsDlgButtonChecked(IDC_COMP_CORNER_ON));
    barcontrols::EnableItems(*this, {IDC_COMP_LIMIT, IDC_COMP_LIMIT_SPIN}, IsDlgButtonChecked(IDC_COMP_LIMIT_ON));
}

void CPageCommpenSet::OnCheckClose()
{
    EnableEdits();
}

void CPageCommpenSet::OnCheckCorner()
{
    EnableEdits();
}

void CPageCommpenSet::OnCheckLimit()
{
    EnableEdits();
}

void CPageCommpenSet::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The message map sends every spin of the page here. An id not matched below leaves this
    // FALSE, so the controls are not refreshed for nothing.
    BOOL bStepped = FALSE;
    if (nID == IDC_COMP_CLOSE_SPIN)
        bStepped = StepSpinValue(*this, pNMHDR, m_dCloseComp, COMP_SPIN_STEP, BelowBecomes{0.0, 0.0});
    else if (nID == IDC_COMP_CORNER_SPIN)
        bStepped = StepSpinValue(*this, pNMHDR, m_dCornerComp, COMP_SPIN_STEP, BelowBecomes{0.0, 0.0});
    else if (nID == IDC_COMP_LIMIT_SPIN)
        bStepped = StepSpinValue(*this, pNMHDR, m_nLengthLimit, LIMIT_SPIN_STEP, NoLimit);
    if (bStepped)
        UpdateData(FALSE);
}


// ---------------------------------------------------------------------------------------
// Command page.

CPageCommSet::CPageCommSet() : CDevicePage(IDD_PAGE_COMMSET) {}

// Command bytes go through CmdToEditText on the way in and EditTextToCmd on the way out. A field
// added here needs its counterpart in GetPara and DoDataExchange, or its edits are lost.
void CPageCommSet::SetPara(tagCUTTERPARA& rec)
{
    m_strInit = CmdToEditText(rec.szInit);
    m_strPenUp = CmdToEditText(rec.szPenUp);
    m_strPenDown = CmdToEditText(rec.szPenDown);
    m_strSeparator = CmdToEditText(rec.szSeparator);
    m_strTerminator = CmdToEditText(rec.szTerminator);
    m_strHome = CmdToEditText(rec.szHome);
    m_strPageEnd = CmdToEditText(rec.szPageEnd);
    m_strPress = CmdToEditText(rec.szPressCmd);
    m_strSpeed = CmdToEditText(rec.szSpeedCmd);
}

// szPressCmd and szSpeedCmd are also written by the tool speed page, and szPressCmd by the laser
// page. If these pages ran on one record, the last GetPara would win.
void CPageCommSet::GetPara(tagCUTTERPARA& rec)
{
    EditTextToCmd(rec.szInit, m_strInit);
    EditTextToCmd(rec.szPenUp, m_strPenUp);
    EditTextToCmd(rec.szPenDown, m_strPenDown);
    EditTextToCmd(rec.szSeparator, m_strSeparator);
    EditTextToCmd(rec.szTerminator, m_strTerminator);
    EditTextToCmd(rec.szHome, m_strHome);
    EditTextToCmd(rec.szPageEnd, m_strPageEnd);
    EditTextToCmd(rec.szPressCmd, m_strPress);
    EditTextToCmd(rec.szSpeedCmd, m_strSpeed);
}

void CPageCommSet::DoDataExchange(CDataExchange* pDX)
{
    CDevicePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CMD_INIT, m_strInit);
    DDX_Text(pDX, IDC_CMD_PENUP, m_strPenUp);
    DDX_Text(pDX, IDC_CMD_PENDOWN, m_strPenDown);
    DDX_Text(pDX, IDC_CMD_SEPARATOR, m_strSeparator);
    DDX_Text(pDX, IDC_CMD_TERMINATOR, m_strTerminator);
    DDX_Text(pDX, IDC_CMD_HOME, m_strHome);
    DDX_Text(pDX, IDC_CMD_PAGEEND, m_strPageEnd);
    DDX_Text(pDX, IDC_CMD_PRESS, m_strPress);
    DDX_Text(pDX, IDC_CMD_SPEED, m_strSpeed);
}


// ---------------------------------------------------------------------------------------
// Knife pressure and speed page.

BEGIN_MESSAGE_MAP(CPageKnifePress, CDevicePage)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, 0, 0xFFFF, OnSpin)
END_MESSAGE_MAP()

CPageKnifePress::CPageKnifePress()
    : CDevicePage(IDD_PAGE_KNIFEPRESS),
      m_nPress(0),
      m_nPressMin(0),
      m_nPressMax(0),
      m_nPressStep(0),
      m_nSpeed(0),
      m_nSpeedMin(0),
      m_nSpeedMax(0),
      m_nSpeedStep(0)
{
}

// These are plain copies with no check that the minimum lies below the maximum. The range is
// applied only when a value spin is clicked, not to typed numbers.
void CPageKnifePress::SetPara(tagCUTTERPARA& rec)
{
    m_nPressMin = rec.nPressMin;
    m_nPressMax = rec.nPressMax;
    m_nPress = rec.nPress;
    m_nPressStep = rec.nPressStep;
    m_nSpeedMin = rec.nSpeedMin;
    m_nSpeedMax = rec.nSpeedMax;
    m_nSpeed = rec.nSpeed;
    m_nSpeedStep = rec.nSpeedStep;
}

void CPageKnifePress::GetPara(tagCUTTERPARA& rec)
{
    rec.nPressMin = m_nPressMin;
    rec.nPressMax = m_nPressMax;
    rec.nPress = m_nPress;
    rec.nPressStep = m_nPressStep;
    rec.nSpeedMin = m_nSpeedMin;
    rec.nSpeedMax = m_nSpeedMax;
    rec.nSpeed = m_nSpeed;
    rec.nSpeedStep = m_nSpeedStep;
}

void CPageKnifePress::DoDataExchange(CDataExchange* pDX)
{
    CDevicePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_KNIFE_PRESS, m_nPress);
    DDX_Text(pDX, IDC_KNIFE_PRESSMIN, m_nPressMin);
    DDX_Text(pDX, IDC_KNIFE_PRESSMAX, m_nPressMax);
    DDX_Text(pDX, IDC_KNIFE_PRESSSTEP, m_nPressStep);
    DDX_Text(pDX, IDC_KNIFE_SPEED, m_nSpeed);
    DDX_Text(pDX, IDC_KNIFE_SPEEDMIN, m_nSpeedMin);
    DDX_Text(pDX, IDC_KNIFE_SPEEDMAX, m_nSpeedMax);
    DDX_Text(pDX, IDC_KNIFE_SPEEDSTEP, m_nSpeedStep);
}

// The value spins step by the page's step and keep the value within its range (raised to the
// minimum first, then lowered to the maximum); the range and step spins step by one down to 0.
void CPageKnifePress::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Pairs a spin's id with the member it steps, so the six unit spins share one call. A new one
    // needs only a further row in the table.
    struct Spin {
        UINT nID;
        int* pValue;
    };
    const Spin unitSpins[] = {{IDC_KNIFE_PRESSMIN_SPIN, &m_nPressMin}, {IDC_KNIFE_PRESSMAX_SPIN, &m_nPressMax},
                              {IDC_KNIFE_PRESSSTEP_SPIN, &m_nPressStep}, {IDC_KNIFE_SPEEDMIN_SPIN, &m_nSpeedMin},
                              {IDC_KNIFE_SPEEDMAX_SPIN, &m_nSpeedMax}, {IDC_KNIFE_SPEEDSTEP_SPIN, &m_nSpeedStep}};
    BOOL bStepped = FALSE;
    for (const Spin& spin : unitSpins) {
        if (spin.nID == nID)
            bStepped = StepSpinValue(*this, pNMHDR, *spin.pValue, 1.0, BelowBecomes{0.0, 0.0});
    }
    // Builds the limiting function for one value. The bounds are captured by copy because the
    // inner function is used after keepWithin has returned. If the range is reversed, the maximum
    // wins: 7 in a range of 10 to 5 is raised to 10 and then lowered to 5.
    const auto keepWithin = [](int nLow, int nHigh) {
        return [nLow, nHigh](double dValue) {
            const double dRaised = dValue < nLow ? nLow : dValue;
            return dRaised > nHigh ? nHigh : dRaised;
        };
    };
    // The step and both bounds are taken from members when the call is made, so the controls have
    // to be read first for freshly typed limits to count. If that exchange fails, nothing is
    // stepped.
    if (nID == IDC_KNIFE_PRESS_SPIN && UpdateData(TRUE))
        bStepped = StepSpinValue(*this, pNMHDR, m_nPress, m_nPressStep, keepWithin(m_nPressMin, m_nPressMax));
    else if (nID == IDC_KNIFE_SPEED_SPIN && UpdateData(TRUE))
        bStepped = StepSpinValue(*this, pNMHDR, m_nSpeed, m_nSpeedStep, keepWithin(m_nSpeedMin, m_nSpeedMax));
    if (bStepped)
        UpdateData(FALSE);
}


// ---------------------------------------------------------------------------------------
// Engraver command page.

CPageCmdType::CPageCmdType()
    : CDevicePage(IDD_PAGE_CMDTYPE),
      m_nPenUpForm(0),
      m_nPenDownForm(0),
      m_nZDirection(0),
      m_nLiftDist(8),
      m_nSpindle(0),
      m_nOutputComp(0),
      m_nResolutionZ(DEFAULT_RESOLUTION)
{
}

void CPageCmdType::SetPara(tagCUTTERPARA& rec)
{
    // Two yes/no choices share nPressMin: bit 0 is the pen-up form and bit 1 the pen-down form. A
    // value of 2 gives up 0 and down 1, and higher bits are ignored.
    m_nPenUpForm = rec.nPressMin & 1;
    m_nPenDownForm = (rec.nPressMin >> 1) & 1;
    m_nZDirection = rec.nPressMax;
    m_nLiftDist = rec.nPress;
    // Only 1 selects the first button; any other value selects the second and is written back as
    // 0.
    m_nSpindle = rec.nPressStep == 1 ? 0 : 1;
    m_nOutputComp = rec.nSpeedMin;
    m_nResolutionZ = rec.nResolutionZ;
}

// Writes the engraver meanings into fields that CPageKnifePress treats as pressure and speed
// ranges. Up 0 and down 1 pack to 1 * 2 + 0 = 2, and bits of nPressMin above these two come back
// as 0.
void CPageCmdType::GetPara(tagCUTTERPARA& rec)
{
    rec.nPressMin = m_nPenDownForm * 2 + m_nPenUpForm;
    rec.nPressMax = m_nZDirection;
    rec.nPress = m_nLiftDist;
    rec.nPressStep = m_nSpindle == 0 ? 1 : 0;
    rec.nSpeedMin = m_nOutputComp;
    rec.nResolutionZ = m_nResolutionZ;
}

// Each DDX_Radio names the first button of its group, and the member is the position within that
// group. The button order in the dialog resource therefore decides what GetPara stores.
void CPageCmdType::DoDataExchange(CDataExchange* pDX)
{
    CDevicePage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_CMDTYPE_UP2, m_nPenUpForm);
    DDX_Radio(pDX, IDC_CMDTYPE_DOWN2, m_nPenDownForm);
    DDX_Radio(pDX, IDC_CMDTYPE_ZPOS, m_nZDirection);
    DDX_Text(pDX, IDC_CMDTYPE_LIFT, m_nLiftDist);
    DDX_Radio(pDX, IDC_CMDTYPE_CCW, m_nSpindle);
    DDX_Radio(pDX, IDC_CMDTYPE_COMP_YES, m_nOutputComp);
    DDX_Text(pDX, IDC_CMDTYPE_ZRES, m_nResolutionZ);
}


// ---------------------------------------------------------------------------------------
// Laser command page.

CPageLaserCmdType::CPageLaserCmdType() : CDevicePage(IDD_PAGE_LASERCMD) {}

// This page shows szPressCmd as the laser's speed command and reads it as plain text, without the
// command conversion the other pages use. The two auxiliary texts have no named field here and are
// read by byte position.
void CPageLaserCmdType::SetPara(tagCUTTERPARA& rec)
{
    BYTE* pRecord = RecordBytes(rec);
    m_strSpeedCmd = configfile::FieldText(rec.szPressCmd);
    m_strAux1 = configfile::FieldText(pRecord + LASER_AUX1_AT, LASER_AUX_SIZE);
    m_strAux2 = configfile::FieldText(pRecord + LASER_AUX2_AT, LASER_AUX_SIZE);
}

// Each copy is given the size of its own field, which matters most for the auxiliary texts: the
// first ends exactly where the second begins.
void CPageLaserCmdType::GetPara(tagCUTTERPARA& rec)
{
    BYTE* pRecord = RecordBytes(rec);
    outputdialogs::CopyTextField(rec.szPressCmd, sizeof rec.szPressCmd, m_strSpeedCmd);
    outputdialogs::CopyTextField(pRecord + LASER_AUX1_AT, LASER_AUX_SIZE, m_strAux1);
    outputdialogs::CopyTextField(pRecord + LASER_AUX2_AT, LASER_AUX_SIZE, m_strAux2);
}

BOOL CPageLaserCmdType::OnInitDialog()
{
    // One character less than the field leaves room for the closing zero, so an auxiliary text of
    // 10 bytes takes 9 characters. EM_LIMITTEXT restricts typing only, not text set by the
    // program.
    SendDlgItemMessage(IDC_LASER_SPEEDCMD, EM_LIMITTEXT, sizeof(tagCUTTERPARA::szPressCmd) - 1);
    SendDlgItemMessage(IDC_LASER_AUX1, EM_LIMITTEXT, LASER_AUX_SIZE - 1);
    SendDlgItemMessage(IDC_LASER_AUX2, EM_LIMITTEXT, LASER_AUX_SIZE - 1);
    return CDevicePage::OnInitDialog();
}

void CPageLaserCmdType::DoDataExchange(CDataExchange* pDX)
{
    CDevicePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LASER_SPEEDCMD, m_strSpeedCmd);
    DDX_Text(pDX, IDC_LASER_AUX1, m_strAux1);
    DDX_Text(pDX, IDC_LASER_AUX2, m_strAux2);
}


// ---------------------------------------------------------------------------------------
// Tool speed page.

IMPLEMENT_DYNCREATE(CDlgGraveSpeedSet, CDevicePage)

CDlgGraveSpeedSet::CDlgGraveSpeedSet()
    : CDevicePage(IDD_GRAVE_SPEED), m_nPlungeSpeedMax(0), m_nFeedInSpeedMax(0), m_nLiftSpeedMax(0), m_nRapidMove(0)
{
}

// Puts tool speed meanings on shared fields: nSpeed, nSpeedStep and nSpeedMax hold the plunge,
// feed-in and lift maximums, szSpeedCmd the lift speed and szPressCmd the work mode. None of them
// is among the fields CPageCmdType uses, so both pages can work on one record.
void CDlgGraveSpeedSet::SetPara(tagCUTTERPARA& rec)
{
    const BYTE* pRecord = RecordBytes(rec);
    m_strPlungeSpeed = CmdToEditText(reinterpret_cast<const char*>(pRecord + ENGRAVER_PLUNGE_AT), SPEED_TEXT_SIZE);
    m_strFeedInSpeed = CmdToEditText(reinterpret_cast<const char*>(pRecord + ENGRAVER_FEEDIN_AT), SPEED_TEXT_SIZE);
    m_nPlungeSpeedMax = rec.nSpeed;
    m_nFeedInSpeedMax = rec.nSpeedStep;
    m_nLiftSpeedMax = rec.nSpeedMax;
    m_strLiftSpeed = CmdToEditText(rec.szSpeedCmd);
    m_strWorkMode = CmdToEditText(rec.szPressCmd);
    // The radio position is the reverse of the flag: any nonzero flag selects the first button,
    // position 0. GetPara turns it back and stores exactly 1 or 0.
    m_nRapidMove = rec.bSendPressSpeed != 0 ? 0 : 1;
}

void CDlgGraveSpeedSet::GetPara(tagCUTTERPARA& rec)
{
    BYTE* pRecord = RecordBytes(rec);
    // The size is passed explicitly because a bare pointer carries none. The plunge text has 6
    // bytes before the feed-in text begins.
    EditTextToCmd(reinterpret_cast<char*>(pRecord + ENGRAVER_PLUNGE_AT), SPEED_TEXT_SIZE, m_strPlungeSpeed);
    EditTextToCmd(reinterpret_cast<char*>(pRecord + ENGRAVER_FEEDIN_AT), SPEED_TEXT_SIZE, m_strFeedInSpeed);
    rec.nSpeed = m_nPlungeSpeedMax;
    rec.nSpeedStep = m_nFeedInSpeedMax;
    rec.nSpeedMax = m_nLiftSpeedMax;
    EditTextToCmd(rec.szSpeedCmd, m_strLiftSpeed);
    EditTextToCmd(rec.szPressCmd, m_strWorkMode);
    rec.bSendPressSpeed = m_nRapidMove == 0 ? 1 : 0;
}

void CDlgGraveSpeedSet::DoDataExchange(CDataExchange* pDX)
{
    CDevicePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SPEED_PLUNGE, m_strPlungeSpeed);
    DDX_Text(pDX, IDC_SPEED_FEEDIN, m_strFeedInSpeed);
    DDX_Text(pDX, IDC_SPEED_PLUNGEMAX, m_nPlungeSpeedMax);
    DDX_Text(pDX, IDC_SPEED_FEEDINMAX, m_nFeedInSpeedMax);
    DDX_Text(pDX, IDC_SPEED_LIFTMAX, m_nLiftSpeedMax);
    DDX_Text(pDX, IDC_SPEED_LIFT, m_strLiftSpeed);
    DDX_Text(pDX, IDC_SPEED_MODE, m_strWorkMode);
    DDX_Radio(pDX, IDC_SPEED_RAPID_ON, m_nRapidMove);
}

