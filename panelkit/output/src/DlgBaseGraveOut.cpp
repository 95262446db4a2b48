/*
 * Runs the output dialog for engravers, lasers and saws, from the choice of device and port to the
 * finished job file. Opening it picks the configuration file of the device family, loads the
 * device and port records and builds the job block. The buttons change the mirror, turn and tilt
 * state, and a refresh then reads the fields, rebuilds the block in GetGravePara and repaints the
 * preview. OK goes through GraveOut, whose callback asks GraveToFile for the job files;
 * WriteJobFile writes one from the same port, job and device records.
 */
#include <panelkit/DlgBaseGraveOut.h>

#include <panelkit/ConfigListDialogs.h>
#include <panelkit/DeviceConfig.h>
#include <panelkit/DeviceSetSheet.h>
#include <panelkit/JobHandOver.h>

#include "ConfigFileState.h"
#include "OutputDialogs.h"
#include "GraveOutDrawing.h"
#include "PanelkitRes.h"

#include <itempool/SettingsFile.h>

#include <geomstore/DrawOutput.h>

#include <itempool/GraveOutput.h>

#include <geomstore/JobHandOver.h>
#include <geomstore/JobSpool.h>

#include <classlib/File.h>
#include <classlib/MessageBox.h>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace dlgbasegraveout {

// Fields of the device record the dialog itself reads or writes.
const size_t DEVICE_PLUNGE_SPEED_AT = 84;
// WriteJobFile writes the records as raw bytes, so a field that moved would change the job file's
// layout. These checks stop the build instead.
static_assert(offsetof(tagCUTTERPARA, nPress) == 230, "the engraver's lift distance at byte 230");
static_assert(offsetof(tagCUTTERPARA, nPressStep) == 234, "the engraver's spindle direction at byte 234");
static_assert(offsetof(tagCUTTERPARA, nOrientation) == 112, "the orientation code at byte 112");
// The plunge speed text lies 48 bytes into the name field, where an engraver's own name ends.
// GraveOut reads it there by its byte offset.
static_assert(offsetof(tagCUTTERPARA, szName) + 48 == DEVICE_PLUNGE_SPEED_AT, "the plunge speed text at byte 84");
// The job block's fields in the cut job block's layout.
static_assert(offsetof(tagCUTOUTPARA, nMirror) == 60, "mirrored at byte 60");
static_assert(offsetof(tagCUTOUTPARA, nAxisSwap) == 72, "turned at byte 72");
static_assert(offsetof(tagCUTOUTPARA, nOriginMode) == 80, "output order at byte 80");
static_assert(offsetof(tagCUTOUTPARA, dOriginOffsetX) == 92, "x offset at byte 92");
static_assert(offsetof(tagCUTOUTPARA, nCopyMode) == 110, "copies at byte 110");

// Also the smallest size or step that is used as a divisor; anything at or below it gets a fixed
// result instead.
const double SQUARE_TOLERANCE = 0.00001;
const double HALF_PI = 1.570796325;
const double QUARTER_PI = 0.7853981625;
const double SQRT2 = 1.4142135623730951;
// About 5 mm of screen on each side of the material in the preview.
const double PREVIEW_MARGIN_MM = 10.0;
const int PREVIEW_AXES_INSET = 3;
const int ARROW_BACK = 8;
const int ARROW_SIDE = 2;
const int ARROW_SIDE_CENTRED = 3;
// Port numbers are positions in the port list. Positions 0 to 3 have stored communication settings
// that are read when chosen; from 4 on none are read.
const int FIRST_PARALLEL_PORT = 4;

// Where the axes of an orientation code start, end and carry their labels; the second code of
// each pair names the axes the other way round.
struct AxesMark {
    POINT origin;
    POINT horizontalTip;
    POINT verticalTip;
    POINT horizontalLabel;
    POINT verticalLabel;
};

// 1 when the origin is on the left and the horizontal axis runs right, -1 when it is on the right
// and the axis runs left. It is meant for the corner codes 1 to 8.
int TipSide(int nCode)
{
    return nCode == 1 || nCode == 3 || nCode == 5 || nCode == 7 ? 1 : -1;
}

// The axes of codes 1 to 8: origin in a corner, the axes along the two edges that meet there.
AxesMark CornerMark(const CRect& r, int nCode, CSize label)
{
    // Code 4, for example, is neither left nor in the lower half of the codes, so its origin is
    // top right, with tips at the top left and bottom right.
    const bool bLeft = TipSide(nCode) > 0;
    const bool bTop = nCode <= 4;
    const int xOrigin = bLeft ? r.left + 3 : r.right - 3;
    const int yOrigin = bTop ? r.top + 3 : r.bottom - 3;
    const int xFar = bLeft ? r.right - 3 : r.left + 3;
    const int yFar = bTop ? r.bottom - 3 : r.top + 3;
    AxesMark mark;
    mark.origin = {xOrigin, yOrigin};
    mark.horizontalTip = {xFar, yOrigin};
    mark.verticalTip = {xOrigin, yFar};
    // Text is placed by its top left corner, so a label at the bottom or right edge is moved in by
    // its own height or width.
    const int yOriginLabel = bTop ? r.top + 3 : r.bottom - label.cy - 3;
    const int yFarLabel = bTop ? r.bottom - label.cy - 3 : r.top + 3;
    mark.horizontalLabel = {bLeft ? r.right - label.cx - 1 : r.left + 3, yOriginLabel};
    mark.verticalLabel = {bLeft ? r.left + 3 : r.right - label.cx - 3, yFarLabel};
    return mark;
}

// dx and dy must be a unit step along one axis. For a tip at (100, 50), direction (1, 0) and side
// 2, the strokes end at (92, 48) and (92, 52).
void Arrowhead(CDC* pDC, POINT tip, int dx, int dy, int nSide)
{
    pDC->MoveTo(tip.x, tip.y);
    pDC->LineTo(tip.x - dx * ARROW_BACK - dy * nSide, tip.y - dy * ARROW_BACK - dx * nSide);
    pDC->MoveTo(tip.x, tip.y);
    pDC->LineTo(tip.x - dx * ARROW_BACK + dy * nSide, tip.y - dy * ARROW_BACK + dx * nSide);
}

int Sign(int n)
{
    return n > 0 ? 1 : (n < 0 ? -1 : 0);
}

// The differences are reduced to their signs to give Arrowhead its unit step, so the shaft has to
// be horizontal or vertical.
void Shaft(CDC* pDC, POINT from, POINT tip, int nSide)
{
    pDC->MoveTo(from.x, from.y);
    pDC->LineTo(tip.x, tip.y);
    Arrowhead(pDC, tip, Sign(tip.x - from.x), Sign(tip.y - from.y), nSide);
}

// A copy count that fits: the material's extent from the offset over one copy and its gap.
int CopiesAlong(double dMaterial, double dOffset, double dCopy, double dGap)
{
    // The last copy needs no gap after it, so one gap is added to the room. Material 100, copy 30
    // and gap 5 give 105 / 35 = 3 copies; material 20 gives 25 / 35, cut to 0. A step of about
    // zero gives 1.
    const double dStep = dCopy + dGap;
    return dStep > SQUARE_TOLERANCE ? static_cast<int>(std::trunc((dMaterial - dOffset + dGap) / dStep)) : 1;
}

// A new, empty file in the user's own folder of job files; empty when none could be made.
CString CreateJobFile(CFile& file)
{
    const CString folder = GetJobSpoolFolder();
    char name[MAX_PATH * 2];
    if (folder.IsEmpty() || GetTempFileNameA(folder, "vx6", 0, name) == 0)
        return CString();
    // With a unique number of 0, GetTempFileNameA has already created the file, so it must be
    // deleted when it cannot be opened. On success the file is left open for the caller.
    if (!file.Open(name, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        DeleteFileA(name);
        return CString();
    }
    return CString(name);
}

} // namespace dlgbasegraveout

// Builds the drawing's transform in a fixed order: mirror, quarter turn, then tilt. Both rotations
// are about (0, 0) and the shifts after them use the reference's size but not its position.
CMatric GetGraveOutMatric(const CDRect& reference, int bMirrored, int bTurned, int bTilted)
{
    using namespace dlgbasegraveout;
    const double xMiddle = (reference.left + reference.right) / 2;
    // The mirror line is the vertical through the reference's middle, so the mirrored drawing
    // keeps the same left and right limits. Without mirroring, a rotation by 0 serves as the
    // neutral start.
    CMatric matrix = bMirrored ? GetMirrorMatric(CDPoint(xMiddle, reference.top), CDPoint(xMiddle, reference.bottom))
                               : GetRotateMatric(CDPoint(0, 0), 0.0);
    if (bTurned) {
        matrix = matrix * GetRotateMatric(CDPoint(0, 0), -HALF_PI);
        matrix = matrix * GetOffsetMatric(CDPoint(reference.Height(), 0));
    }
    if (bTilted) {
        matrix = matrix * GetRotateMatric(CDPoint(0, 0), -QUARTER_PI);
        // The tilted drawing is placed for a square of the longer side. With 100 the shift is
        // 70.71, half of the 141.42 that OnBttnTilt gives the material.
        const double dLonger = reference.Width() > reference.Height() ? reference.Width() : reference.Height();
        matrix = matrix * GetOffsetMatric(CDPoint(SQRT2 * dLonger / 2, 0));
    }
    return matrix;
}

// The tooltip entry covers the whole id range because a tool registered by its window reports a
// window handle there, not a control id.
BEGIN_MESSAGE_MAP(CDlgBaseGraveOut, CDialog)
    ON_BN_CLICKED(IDC_GRVOUT_DEVICE_LIST, OnBttnDeviceList)
    ON_CBN_SELCHANGE(IDC_GRVOUT_DEVICE, OnSelchangeDevice)
    ON_CBN_SELCHANGE(IDC_GRVOUT_PORT, OnSelchangePort)
    ON_BN_CLICKED(IDC_GRVOUT_SETUP, OnBttnSetup)
    ON_BN_CLICKED(IDC_GRVOUT_MIRROR, OnBttnMirror)
    ON_BN_CLICKED(IDC_GRVOUT_ROTATE, OnBttnRotate)
    ON_BN_CLICKED(IDC_GRVOUT_TILT, OnBttnTilt)
    ON_BN_CLICKED(IDC_GRVOUT_REFRESH, OnBttnRefresh)
    ON_NOTIFY(UDN_DELTAPOS, IDC_GRVOUT_PAGE_SPIN, OnSpinPage)
    ON_WM_DRAWITEM()
    ON_NOTIFY_RANGE(TTN_NEEDTEXTA, 0, 0xFFFFFFFF, OnToolTipText)
END_MESSAGE_MAP()

CDlgBaseGraveOut::CDlgBaseGraveOut(CWnd* pParent)
    : CDialog(IDD_GRAVE_OUT, pParent), m_nCopies(1), m_dOffsetX(0.0), m_dGapX(5.0), m_dOffsetY(0.0), m_dGapY(5.0),
      m_dMaterialHeight(0.0), m_dMaterialWidth(0.0), m_nPort(0), m_nMaterialHeight(0), m_nMaterialWidth(0),
      m_nAutoCopy(0), m_nPage(1), m_dLiftHeight(3.0), m_nSelectedOnly(0), m_nOutputOrder(1), m_nNotTurned(1),
      m_nMirror(0), m_nLaser(0), m_nTilt(0), m_nSaw(0), m_nNoOutput(0)
{
    // The records are cleared whole because they are later written byte for byte, including bytes
    // that no statement here sets.
    std::memset(&m_Device, 0, sizeof m_Device);
    std::memset(&m_Port, 0, sizeof m_Port);
    std::memset(&m_JobPara, 0, sizeof m_JobPara);
}

void CDlgBaseGraveOut::DrawEngravePrevView(CDC*, CRect) {}

// Leaves the list empty, which makes the callback in GraveOut report that there is nothing to
// output.
void CDlgBaseGraveOut::GraveToFile(CWnd*, CStringArray&) {}

void CDlgBaseGraveOut::DoDataExchange(CDataExchange* pDX)
{
    using valueexchange::DDX_Hundredths;
    CDialog::DoDataExchange(pDX);
    // The combo boxes are attached during the first exchange, so m_cmbDevice can be filled only
    // after CDialog::OnInitDialog has run.
    DDX_Control(pDX, IDC_GRVOUT_ORDER, m_cmbOutputOrder);
    DDX_Control(pDX, IDC_GRVOUT_PORT, m_cmbPort);
    DDX_Control(pDX, IDC_GRVOUT_DEVICE, m_cmbDevice);
    // These four have no field in this exchange, yet they are passed by address on each
    // UpdateData, whether it loads or saves.
    RoundForShow({&m_dOffsetX, &m_dGapX, &m_dOffsetY, &m_dGapY});
    DDX_Hundredths(pDX, IDC_GRVOUT_HEIGHT, m_dMaterialHeight);
    DDX_Hundredths(pDX, IDC_GRVOUT_WIDTH, m_dMaterialWidth);
    DDX_CBIndex(pDX, IDC_GRVOUT_PORT, m_nPort);
    DDX_Text(pDX, IDC_GRVOUT_PAGE, m_nPage);
    DDX_Hundredths(pDX, IDC_GRVOUT_LIFT, m_dLiftHeight);
    DDX_Check(pDX, IDC_GRVOUT_SELECTED, m_nSelectedOnly);
    DDX_CBIndex(pDX, IDC_GRVOUT_ORDER, m_nOutputOrder);
}

// The laser flag is tested first and so wins over the saw flag; with neither set the device is an
// engraver. SenderKind keeps the same order, so configuration and sender agree.
int CDlgBaseGraveOut::DeviceFamily() const
{
    return m_nLaser ? DEVICE_LASER : (m_nSaw ? DEVICE_SAW : DEVICE_ENGRAVER);
}

int CDlgBaseGraveOut::SenderKind() const
{
    return m_nLaser ? SENDER_LASER : (m_nSaw ? SENDER_SAW : SENDER_ENGRAVE);
}

// m_PageRect must be set before the dialog opens, since the material size and the tilt button
// depend on it.
BOOL CDlgBaseGraveOut::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_ToolTip.Create(this, TTS_ALWAYSTIP)) {
        for (int nID : {IDC_GRVOUT_MIRROR, IDC_GRVOUT_ROTATE, IDC_GRVOUT_NEGATIVE}) {
            if (CWnd* pTool = GetDlgItem(nID))
                m_ToolTip.AddTool(pTool);
        }
        m_ToolTip.Activate(TRUE);
    }
    if (m_nLaser)
        GetLaserConfigFile(m_strConfigFile);
    else if (m_nSaw)
        GetSawConfigFile(m_strConfigFile);
    else
        GetGraveConfigFile(m_strConfigFile);
    // Without a device there is nothing to output to: the user installs one, or the dialog
    // does not open (the device list tells a file that offers none). A damaged file whose
    // devices are there is told here.
    if (FillDeviceList()) {
        outputdialogs::TellFileState(configfilestate::DeviceFileState(m_strConfigFile), m_strConfigFile,
                                     IDS_CONFIG_FILE_MISSING, IDS_CONFIG_FILE_DAMAGED);
    } else {
        OnBttnDeviceList();
        if (!FillDeviceList()) {
            EndDialog(IDCANCEL);
            return FALSE;
        }
    }
    m_nPort = GetGraveActiveComID(m_strConfigFile);
    GetGraveCommPara(m_nPort, m_Port, m_strConfigFile);
    // Set after the record is read, so that the chosen position stands whatever port number the
    // record brought.
    m_Port.nPort = static_cast<BYTE>(m_nPort);
    SetMaterialSize(m_PageRect.Width(), m_PageRect.Height());
    // The tilt button depends on the page being square, within the tolerance.
    const BOOL bSquare = std::fabs(m_dMaterialWidth - m_dMaterialHeight) <= dlgbasegraveout::SQUARE_TOLERANCE;
    barcontrols::ShowItems(*this, {IDC_GRVOUT_TILT}, bSquare);
    m_dLiftHeight = m_Device.nPress;
    // Both lists have to be filled before UpdateData(FALSE), which selects their entries by
    // position and finds nothing to select in an empty list.
    outputdialogs::FillListFromDialogIni(*this, IDC_GRVOUT_PORT, "PORTOUT");
    outputdialogs::FillListFromDialogIni(*this, IDC_GRVOUT_ORDER, "OUTPUTSEQ");
    UpdateData(FALSE);
    GetGravePara();
    return FALSE;
}

// Names and ids are read before the combo box is cleared, so a failed read leaves it as it was.
// The active device is selected and its record loaded into m_Device; if its id is not in the list,
// the first item is taken.
BOOL CDlgBaseGraveOut::FillDeviceList()
{
    CStringArray names;
    CWordArray ids;
    if (GetUserEngraverName(names, ids, m_strConfigFile) <= 0)
        return FALSE;
    m_cmbDevice.ResetContent();
    const int nActive = GetActiveGraveID(m_strConfigFile);
    int nChosen = 0;
    for (INT_PTR i = 0; i < names.GetSize() && i < ids.GetSize(); ++i) {
        // AddString returns the place the item really got, which the id needs as its item data;
        // later look-ups go by that id and not by the position.
        const int nItem = m_cmbDevice.AddString(names[i]);
        m_cmbDevice.SetItemData(nItem, ids[i]);
        if (ids[i] == nActive)
            nChosen = nItem;
    }
    m_cmbDevice.SetCurSel(nChosen);
    ::GetGravePara(static_cast<int>(m_cmbDevice.GetItemData(nChosen)), m_Device, m_strConfigFile);
    return TRUE;
}

// Keeps the size twice: exact for the region of the job block, and cut to whole numbers for its
// media size and the INI file. A width of 297.6 is kept as 297.6 and as 297.
void CDlgBaseGraveOut::SetMaterialSize(double dWidth, double dHeight)
{
    m_dMaterialWidth = dWidth;
    m_dMaterialHeight = dHeight;
    m_nMaterialWidth = static_cast<int>(dWidth);
    m_nMaterialHeight = static_cast<int>(dHeight);
}

// Rebuilds the job block from the members alone. Callers that want what the user typed must run
// UpdateData(TRUE) first.
void CDlgBaseGraveOut::GetGravePara()
{
    using dlgbasegraveout::CopiesAlong;
    std::memset(&m_JobPara, 0, sizeof m_JobPara);
    m_JobPara.nPage = m_nPage;
    m_JobPara.nMediaSize1 = m_nMaterialWidth;
    m_JobPara.nMediaSize2 = m_nMaterialHeight;
    m_JobPara.rcRegion = CDRect(0.0, 0.0, m_dMaterialWidth, m_dMaterialHeight);
    m_JobPara.nMirror = m_nMirror;
    // The member says "not turned" and the block says "turned", so the value is inverted: 0
    // becomes 1.
    m_JobPara.nAxisSwap = m_nNotTurned == 0 ? 1 : 0;
    m_JobPara.nOriginMode = m_nOutputOrder;
    m_JobPara.dOriginOffsetX = m_dOffsetX;
    m_JobPara.dOriginOffsetY = m_dOffsetY;
    m_JobPara.nCopyMode = 1;
    m_JobPara.nCopiesX = 1;
    m_JobPara.nCopiesY = 1;
    if (m_nAutoCopy) {
        const CDRect region(&m_JobPara.rcRegion);
        m_JobPara.nCopyMode = static_cast<short>(m_nCopies);
        m_JobPara.dCopyGapX = m_dGapX;
        m_JobPara.dCopyGapY = m_dGapY;
        // The region is the room one copy takes; the rectangle it is repeated in is m_MaterialRect
        // as it stood before this call, because that is replaced further down.
        m_JobPara.nCopiesX = CopiesAlong(m_MaterialRect.Width(), m_dOffsetX, region.Width(), m_dGapX);
        m_JobPara.nCopiesY = CopiesAlong(m_MaterialRect.Height(), m_dOffsetY, region.Height(), m_dGapY);
    }
    m_MaterialRect = CDRect(0, 0, m_nMaterialWidth, m_nMaterialHeight);
    // The lift travels in the device record and is cut to a whole number, so 3.75 goes out as 3.
    m_Device.nPress = static_cast<int>(m_dLiftHeight);
}

// An entry that fails the exchange stops everything before the INI file is touched. CDialog::OnOK
// is not called, so this handler does not itself close the dialog.
void CDlgBaseGraveOut::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CString ini;
    GetINIFileName(ini);
    CString value;
    value.Format("%d", m_nMaterialWidth);
    WritePrivateProfileStringA("DEF GRAVE MATERIAL SIZE", "WIDTH", value, ini);
    value.Format("%d", m_nMaterialHeight);
    WritePrivateProfileStringA("DEF GRAVE MATERIAL SIZE", "HEIGHT", value, ini);
    GetGravePara();
    // With output switched off, the size is still saved and the job block still built.
    if (!m_nNoOutput)
        GraveOut();
}

// The first line is "1" only for an engraver whose record has a plunge speed text; lasers, saws
// and an empty text give an empty line. The callback empties the list, lets GraveToFile fill it
// and reports whether it holds a file.
void CDlgBaseGraveOut::GraveOut()
{
    const char* pszPlunge = reinterpret_cast<const char*>(&m_Device) + dlgbasegraveout::DEVICE_PLUNGE_SPEED_AT;
    const char* pszFirstLine = SenderKind() == SENDER_ENGRAVE && pszPlunge[0] != '\0' ? "1" : "";
    HandOverJob(GetProgramFolder(), SenderKind(), pszFirstLine, FALSE, [this](CWnd* pSender, CStringArray& files) {
        files.SetSize(0, 4);
        GraveToFile(pSender, files);
        return files.GetSize() > 0 ? TRUE : FALSE;
    });
}

void CDlgBaseGraveOut::OnBttnDeviceList()
{
    CDlgGraveConfig list;
    list.m_strPath = m_strConfigFile;
    list.m_bLaser = m_nLaser;
    list.m_bSaw = m_nSaw;
    list.DoModal();
}

// With no selection the first item counts as chosen. The device is also made the active one in the
// configuration file, which is how FillDeviceList finds it again.
void CDlgBaseGraveOut::LoadChosenDevice()
{
    if (m_cmbDevice.GetCount() <= 0)
        return;
    const int nItem = m_cmbDevice.GetCurSel() < 0 ? 0 : m_cmbDevice.GetCurSel();
    const int nID = static_cast<int>(m_cmbDevice.GetItemData(nItem));
    ::GetGravePara(nID, m_Device, m_strConfigFile);
    SetActiveGraveID(nID, m_strConfigFile);
}

void CDlgBaseGraveOut::OnSelchangeDevice()
{
    LoadChosenDevice();
}

void CDlgBaseGraveOut::OnSelchangePort()
{
    if (!UpdateData(TRUE))
        return;
    // For positions 4 and up, m_Port keeps the settings it had and just takes the new port number.
    if (m_nPort < dlgbasegraveout::FIRST_PARALLEL_PORT)
        GetGraveCommPara(m_nPort, m_Port, m_strConfigFile);
    m_Port.nPort = static_cast<BYTE>(m_nPort);
    SetGraveActiveComID(m_nPort, m_strConfigFile);
}

void CDlgBaseGraveOut::OnBttnSetup()
{
    // The set-up works on a copy because it can change the port settings and still end with
    // nothing stored. They are taken over only for the outcome "stored"; after an added or
    // modified device the copy is dropped.
    tagCOMMPARA port = m_Port;
    const int nOutcome = SetUpDeviceRecord(this, m_Device, DeviceFamily(), m_strConfigFile, &port);
    if (nOutcome == DEVICESETUP_STORED) {
        m_Port = port;
        m_nPort = port.nPort;
        SetGraveActiveComID(m_nPort, m_strConfigFile);
        SetGraveCommPara(m_nPort, m_Port, m_strConfigFile);
        UpdateData(FALSE);
    }
    // Reloads the names and the active device's record, since the file may now hold a new or
    // renamed device.
    if (nOutcome != DEVICESETUP_NOTHING)
        FillDeviceList();
    RefreshPreview();
}

void CDlgBaseGraveOut::RefreshPreview()
{
    // Invalidating the control makes Windows ask for it again through OnDrawItem, where the
    // picture is drawn.
    if (CWnd* pPreview = GetDlgItem(IDC_GRVOUT_PREVIEW))
        pPreview->Invalidate();
}

void CDlgBaseGraveOut::OnBttnRefresh()
{
    // An entry that fails the exchange leaves the job block and the preview as they were.
    if (!UpdateData(TRUE))
        return;
    GetGravePara();
    RefreshPreview();
}

void CDlgBaseGraveOut::OnBttnMirror()
{
    // The flag is not part of the data exchange, so the UpdateData in OnBttnRefresh cannot
    // overwrite it. The material size stays the same, so no field needs rewriting.
    m_nMirror = !m_nMirror;
    GetDlgItem(IDC_GRVOUT_MIRROR)->Invalidate();
    OnBttnRefresh();
}

void CDlgBaseGraveOut::OnBttnRotate()
{
    // The typed values are saved first because UpdateData(FALSE) below rewrites all the fields.
    if (!UpdateData(TRUE))
        return;
    m_nNotTurned = !m_nNotTurned;
    if (m_nNotTurned)
        SetMaterialSize(m_PageRect.Width(), m_PageRect.Height());
    else
        SetMaterialSize(m_PageRect.Height(), m_PageRect.Width());
    // The new size must be in the fields before OnBttnRefresh reads them back, or the old size
    // would return. A page of 200 by 100 shows 100 by 200 once turned.
    UpdateData(FALSE);
    GetDlgItem(IDC_GRVOUT_ROTATE)->Invalidate();
    OnBttnRefresh();
}

void CDlgBaseGraveOut::OnBttnTilt()
{
    if (!UpdateData(TRUE))
        return;
    m_nTilt = !m_nTilt;
    if (m_nTilt) {
        const double dLonger = m_PageRect.Width() > m_PageRect.Height() ? m_PageRect.Width() : m_PageRect.Height();
        // A square tilted by 45 degrees needs a square as wide as its diagonal: a side of 100
        // needs 141.42.
        SetMaterialSize(dlgbasegraveout::SQRT2 * dLonger, dlgbasegraveout::SQRT2 * dLonger);
    } else {
        SetMaterialSize(m_PageRect.Width(), m_PageRect.Height());
    }
    // Set before the refresh because GetGravePara counts the copies against this rectangle, and
    // then replaces it with the whole sizes, here 141.
    m_MaterialRect = CDRect(0.0, 0.0, m_dMaterialWidth, m_dMaterialHeight);
    UpdateData(FALSE);
    GetDlgItem(IDC_GRVOUT_TILT)->Invalidate();
    OnBttnRefresh();
}

void CDlgBaseGraveOut::OnSpinPage(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!UpdateData(TRUE))
        return;
    m_nPage -= SpinDelta(pNMHDR);
    // Stepping down from page 1 stays on page 1. The job block gets the new page at the next
    // refresh or OK.
    if (m_nPage == 0)
        m_nPage = 1;
    UpdateData(FALSE);
}

void CDlgBaseGraveOut::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    using namespace graveoutdrawing;
    ItemDC dc(lpDrawItemStruct);
    const RECT& item = lpDrawItemStruct->rcItem;
    DrawRaisedFrame(dc, item);
    switch (nIDCtl) {
    case IDC_GRVOUT_MIRROR:
        DrawToggle(dc, item, TOGGLE_MIRROR, m_nMirror);
        break;
    case IDC_GRVOUT_ROTATE:
        // The button is drawn pressed for "turned", hence the inverted member.
        DrawToggle(dc, item, TOGGLE_ROTATE, !m_nNotTurned);
        break;
    case IDC_GRVOUT_TILT:
        DrawToggle(dc, item, TOGGLE_TILT, m_nTilt);
        break;
    case IDC_GRVOUT_PREVIEW: {
        {
            // The inner block ends the black pen's life before the red one is selected, so the two
            // selections do not overlap.
            SelectedPen black(dc, PS_SOLID, 0, RGB(0, 0, 0));
            DrawEngravePrevView(&dc, CRect(item));
        }
        SelectedPen red(dc, PS_SOLID, 0, RGB(255, 0, 0));
        CRect axes(item);
        axes.DeflateRect(dlgbasegraveout::PREVIEW_AXES_INSET, dlgbasegraveout::PREVIEW_AXES_INSET);
        // With a transparent background the axis letters do not blot out the preview under them.
        const int nOldMode = dc.SetBkMode(TRANSPARENT);
        DrawCoordinate(&dc, axes, m_Device.nOrientation);
        dc.SetBkMode(nOldMode);
        break;
    }
    default:
        break;
    }
}

void CDlgBaseGraveOut::DrawCoordinate(CDC* pDC, CRect rect, int nCode)
{
    using namespace dlgbasegraveout;
    if (nCode < 1 || nCode > 10)
        return;
    const CSize label = pDC->GetTextExtent("x", 1);
    // These codes have the same arrows as their partners, codes 1, 2, 5, 6 and 9, with the letters
    // exchanged: code 3 looks like code 1, but y runs right and x runs down.
    const bool bSwapped = nCode == 3 || nCode == 4 || nCode == 7 || nCode == 8 || nCode == 10;
    const char* pszHorizontal = bSwapped ? "y" : "x";
    const char* pszVertical = bSwapped ? "x" : "y";
    // Codes 9 and 10 have the origin in the centre; both shafts cross the full picture, with heads
    // at the right and at the top.
    if (nCode >= 9) {
        const CPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        Shaft(pDC, {rect.left + 3, centre.y}, {rect.right - 3, centre.y}, ARROW_SIDE_CENTRED);
        Shaft(pDC, {centre.x, rect.bottom - 3}, {centre.x, rect.top + 3}, ARROW_SIDE);
        pDC->TextOut(rect.right - label.cx, centre.y, pszHorizontal, 1);
        pDC->TextOut(centre.x - label.cx, rect.top, pszVertical, 1);
        return;
    }
    const AxesMark mark = CornerMark(rect, nCode, label);
    Shaft(pDC, mark.origin, mark.horizontalTip, ARROW_SIDE);
    Shaft(pDC, mark.origin, mark.verticalTip, ARROW_SIDE);
    pDC->TextOut(mark.horizontalLabel.x, mark.horizontalLabel.y, pszHorizontal, 1);
    pDC->TextOut(mark.verticalLabel.x, mark.verticalLabel.y, pszVertical, 1);
}

void CDlgBaseGraveOut::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    *pResult = 0;
    const UINT_PTR nFrom = pNMHDR->idFrom;
    // For a tool registered by its window, idFrom is the handle and the control id has to be
    // fetched from it.
    const int nID = (pInfo->uFlags & TTF_IDISHWND) ? ::GetDlgCtrlID(reinterpret_cast<HWND>(nFrom))
                                                   : static_cast<int>(nFrom);
    UINT nText = 0;
    if (nID == IDC_GRVOUT_MIRROR)
        nText = IDS_TIP_MIRROR;
    else if (nID == IDC_GRVOUT_ROTATE)
        nText = IDS_TIP_ROTATE;
    else if (nID == IDC_GRVOUT_NEGATIVE)
        nText = IDS_TIP_NEGATIVE;
    if (nText == 0)
        return;
    const CString text = AfxLoadString(nText);
    // The text is copied into the notification's own buffer, cut to fit if necessary, because the
    // local string is gone when the handler returns.
    lstrcpynA(pInfo->szText, text, sizeof pInfo->szText);
    pInfo->lpszText = pInfo->szText;
}

// Sets the output up so that the whole material is visible and centred, and returns the scale. It
// has to run before anything is drawn through this output.
double CDlgBaseGraveOut::FitPreview(CDrawOutput& output, const CRect& item)
{
    using dlgbasegraveout::PREVIEW_MARGIN_MM;
    const int w = item.Width();
    const int h = item.Height();
    const double dWidth = m_MaterialRect.Width();
    const double dHeight = m_MaterialRect.Height();
    const double sx = dWidth > dlgbasegraveout::SQUARE_TOLERANCE ? (output.DPtoLP(w) - PREVIEW_MARGIN_MM) / dWidth : 1.0;
    const double sy =
        dHeight > dlgbasegraveout::SQUARE_TOLERANCE ? (output.DPtoLP(h) - PREVIEW_MARGIN_MM) / dHeight : 1.0;
    // The smaller scale lets both directions fit. If the item measures 110 by 85 and the material
    // 200 by 100, the scales are 0.5 and 0.75, so 0.5 is taken. The origin becomes (-10, -35),
    // which leaves 10 units of material measure free on the left and right.
    const double dScale = sx < sy ? sx : sy;
    m_PreviewOrg = CDPoint(dWidth / 2 - output.DPtoLP(w / 2) / dScale, dHeight / 2 - output.DPtoLP(h / 2) / dScale);
    output.SetDrawStatus(DRAW_SCREEN);
    output.SetShowScale(dScale);
    output.SetClientOrg(m_PreviewOrg);
    return dScale;
}

// The white fill covers what lies beneath, so this comes before the drawing on the material. The
// border takes the pen selected in the device context.
void CDlgBaseGraveOut::DrawMaterial(CDC* pDC, CDrawOutput& output)
{
    CDRect material = m_MaterialRect;
    const CRect rect = output.PPtoCP(material);
    const HGDIOBJ hOld = pDC->SelectStockObject(WHITE_BRUSH);
    pDC->Rectangle(&rect);
    pDC->SelectObject(hOld);
}

CMatric CDlgBaseGraveOut::OutputMatric(const CDRect& reference) const
{
    return GetGraveOutMatric(reference, m_nMirror, m_nNotTurned == 0, m_nTilt);
}

// Writes one job file: port, job block and device record in this order, then the caller's body.
// The list ends up with the path of a complete file or stays empty, which GraveOut's callback
// reports as no output.
void CDlgBaseGraveOut::WriteJobFile(CWnd* pSender, CStringArray& names,
                                    const std::function<void(CFile& file)>& writeBody)
{
    names.RemoveAll();
    CFile file;
    const CString path = dlgbasegraveout::CreateJobFile(file);
    if (path.IsEmpty()) {
        outputdialogs::TellAboutFile(IDS_GRVOUT_NO_JOBFILE, path);
        return;
    }
    // SendMessage returns once the sender window has handled the message. The matching end message
    // is also sent when writing failed, but neither is sent when no file could be made.
    if (pSender)
        pSender->SendMessage(WM_JOB_PARTSTART, 0, 0);
    // The records and the body all go through this one object, so its IsWhole can answer for the
    // complete file.
    CGraveWriteFile out(file);
    out.Write(&m_Port, sizeof m_Port);
    out.Write(&m_JobPara, sizeof m_JobPara);
    out.Write(&m_Device, sizeof m_Device);
    writeBody(out);
    if (pSender)
        pSender->SendMessage(WM_JOB_PARTDONE, 0, 0);
    // The file is closed before the check because Windows would refuse to delete it while it is
    // open here.
    file.Close();
    // A job that could not be written whole would reach the machine cut short.
    if (!out.IsWhole()) {
        DeleteFileA(path);
        outputdialogs::TellAboutFile(IDS_GRVOUT_JOB_NOT_WRITTEN, path);
        return;
    }
    names.Add(path);
}
