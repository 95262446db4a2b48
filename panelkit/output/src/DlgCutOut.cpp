/*
 * Lets the user lay out a page on material, choose cutter, port and layout settings, and hand the
 * resulting job to a sender. OnInitDialog needs a cutter first, then loads port, material, colours
 * and page data, and only then prepares the first job. After that the handlers move a changed
 * control into its member and most of them call PrepareAgain, while plain text fields wait for the
 * next UpdateData(TRUE). OnBttnCutOut prepares once more and passes m_pCutSet to HandOver. Device
 * and port choices are also stored as the active ones, and the material size is written on closing
 * for the next opening.
 */
#include <panelkit/DlgCutOut.h>

#include <panelkit/ConfigListDialogs.h>
#include <panelkit/DeviceConfig.h>
#include <panelkit/DeviceSetSheet.h>
#include <panelkit/JobHandOver.h>
#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>

#include "ConfigFileState.h"
#include "OutputDialogs.h"
#include "PanelkitRes.h"

#include <itempool/CutGraphSet.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace dlgcutout {

const int COMBO_TEXT_MAX = 11;
// The first section holds named sizes, one key for each preset. The second holds only WIDTH and
// HEIGHT, which OnCancel writes and SetInitMaterialSize reads back.
const char MATERIAL_SECTION[] = "MATERIAL SIZE";
const char DEFAULT_MATERIAL_SECTION[] = "DEFMATERIAL SIZE";
// Used when the default section lacks WIDTH or HEIGHT. The constructor's 297 by 210 survives only
// when the preset section is missing, because SetInitMaterialSize then returns early.
const int DEFAULT_MATERIAL_WIDTH = 2100;
const int DEFAULT_MATERIAL_LENGTH = 2970;

CString MainSettingsFile()
{
    CString path;
    GetINIFileName(path);
    return path;
}

// The first two runs of decimal digits of a text; 0 for a run that is missing.
void ReadTwoNumbers(const CString& text, int& nFirst, int& nSecond)
{
    int* pTargets[2] = {&nFirst, &nSecond};
    nFirst = nSecond = 0;
    // Counts finished runs and so picks the target. "210*297" gives 210 and 297, but a digit in a
    // name counts as well: "A4 210*297" gives 4 and 210. A decimal point merely ends a run, so
    // "21.5" gives 21 and 5.
    int nRun = 0;
    for (int i = 0; i < text.GetLength() && nRun < 2;) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        int nValue = 0;
        // The value stops growing once it has reached 100000000, so the largest result is 99999999
        // * 10 + 9 = 999999999, which fits an int. Further digits are still consumed, otherwise
        // the rest of a long run would be taken for the second number.
        for (; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i)
            nValue = nValue < 100000000 ? nValue * 10 + (text[i] - '0') : nValue;
        *pTargets[nRun++] = nValue;
    }
}

} // namespace dlgcutout

// The save-paper list and the fill box share the preview handler, since they too need just a full
// read of the fields and a new job. The half-cut and sequential boxes, the start position and the
// copy fields have no entry for their own changes: their values arrive with the next
// UpdateData(TRUE). Width and length are taken when the field loses focus, so a half-typed number
// starts no new job.
BEGIN_MESSAGE_MAP(CDlgCutOut, CDialog)
    ON_CBN_SELCHANGE(IDC_CUTOUT_DEVICE, OnSelchangeDevicenamecmb)
    ON_CBN_SELCHANGE(IDC_CUTOUT_PORT, OnSelchangeCmbcomslct)
    ON_CBN_SELCHANGE(IDC_CUTOUT_PRESETS, OnSelchangeCmbdefmaterialsize)
    ON_EN_KILLFOCUS(IDC_CUTOUT_MATWIDTH, OnMaterialWidthTyped)
    ON_EN_KILLFOCUS(IDC_CUTOUT_MATLENGTH, OnMaterialLengthTyped)
    ON_CBN_SELCHANGE(IDC_CUTOUT_COLOR, OnSelchangeCmboutcolor)
    ON_BN_CLICKED(IDC_CUTOUT_ALLCOLORS, OnCheckoutcolorall)
    ON_CBN_SELCHANGE(IDC_CUTOUT_RATIO, OnSelchangeCmbshowratio)
    ON_CBN_SELCHANGE(IDC_CUTOUT_SEAM, OnSelchangeCMBSpace)
    ON_CBN_SELCHANGE(IDC_CUTOUT_REGION, OnSelchangeCmboutrgn)
    ON_BN_CLICKED(IDC_CUTOUT_MIRROR, OnBttnmirror)
    ON_BN_CLICKED(IDC_CUTOUT_ROTATE, OnBttnrotate)
    ON_BN_CLICKED(IDC_CUTOUT_PAGEFRAME, OnBttnpageaddborder)
    ON_BN_CLICKED(IDC_CUTOUT_LETTERFRAME, OnBttnwordaddborder)
    ON_BN_CLICKED(IDC_CUTOUT_BLOCKFRAME, OnBttnwordblockaddborder)
    ON_BN_CLICKED(IDC_CUTOUT_AUTOCOPY, OnCheckautocopy)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CUTOUT_COPIES_SPIN, OnDeltaposSpincopynumber)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CUTOUT_HGAP_SPIN, OnDeltaposSpinhorzdist)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CUTOUT_VGAP_SPIN, OnDeltaposSpinvertdist)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CUTOUT_PAGE_SPIN, OnDeltaposSpinpagenumber)
    ON_BN_CLICKED(IDC_CUTOUT_PREVIEW, OnBttnresultprevview)
    ON_CBN_SELCHANGE(IDC_CUTOUT_SAVEPAPER, OnBttnresultprevview)
    ON_BN_CLICKED(IDC_CUTOUT_FILL, OnBttnresultprevview)
    ON_BN_CLICKED(IDC_CUTOUT_SETDEVICE, OnBttnsetdevice)
    ON_BN_CLICKED(IDC_CUTOUT_DEVICELIST, OnBttnAddDevice)
    ON_BN_CLICKED(IDC_CUTOUT_CUT, OnBttnCutOut)
    ON_BN_CLICKED(IDC_CUTOUT_TEST, OnBttncuttest)
    ON_WM_DRAWITEM()
    ON_WM_HSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgCutOut::CDlgCutOut(CWnd* pParent)
    : CDialog(IDD_CUT_OUT, pParent),
      m_pView(nullptr),
      m_pDoc(nullptr),
      m_CutterPara(),
      m_CommPara(),
      m_CutOutPara(),
      m_nMaterialWidth(297),
      m_nMaterialLength(210),
      m_nShowWidth(210),
      m_nShowHeight(297),
      m_nPageNumber(1),
      m_nRegion(0),
      m_nCopies(1),
      m_nHorzGap(0),
      m_nVertGap(0),
      m_dStartX(0.0),
      m_dStartY(0.0),
      m_bAllColors(1),
      m_bSequential(1),
      m_bAutoCopy(1),
      m_bHalfCut(0),
      m_bFill(0),
      m_nSavePaper(0),
      m_nPortIndex(0),
      m_nRatio(100),
      m_nSeam(0),
      m_nColorIndex(-1),
      m_bMirror(0),
      m_nRotate(1),
      m_bPageFrame(0),
      m_bLetterFrame(0),
      m_bBlockFrame(0),
      m_nCopiesAcross(1),
      m_nCopiesDown(1),
      m_pCutSet(nullptr),
      m_dPagePreviewScale(0.0),
      m_nOffsetAlong(0),
      m_nOffsetAcross(0),
      m_bDragging(FALSE)
{
}

CDlgCutOut::~CDlgCutOut()
{
    // Normally null by now, because OnDestroy deletes the job and clears the pointer; deleting
    // null does nothing.
    delete m_pCutSet;
}

// Must be called before the dialog opens, because OnInitDialog fills the colour list from these
// copies. The two arrays run in parallel by index.
void CDlgCutOut::SetOutputColorIndex(CStringArray& names, CDWordArray& colors)
{
    m_ColorNames.Copy(names);
    m_ColorValues.Copy(colors);
}

// UpdateData(TRUE) fails when a field cannot be read or the copies are out of range, and the
// handlers then leave the job alone. Mirror, rotation, frames, ratio, seam and colour index are
// not exchanged here; their handlers set the members directly.
void CDlgCutOut::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_CUTOUT_PORT, m_nPortIndex);
    DDX_Text(pDX, IDC_CUTOUT_MATWIDTH, m_nMaterialWidth);
    DDX_Text(pDX, IDC_CUTOUT_MATLENGTH, m_nMaterialLength);
    DDX_Text(pDX, IDC_CUTOUT_REALWIDTH, m_nShowWidth);
    DDX_Text(pDX, IDC_CUTOUT_REALHEIGHT, m_nShowHeight);
    // The start position is kept in whole millimetres.
    m_dStartX = static_cast<int>(m_dStartX);
    m_dStartY = static_cast<int>(m_dStartY);
    DDX_Text(pDX, IDC_CUTOUT_STARTX, m_dStartX);
    DDX_Text(pDX, IDC_CUTOUT_STARTY, m_dStartY);
    // The cast is repeated because the exchange may have brought in a typed fraction: 12.7 becomes
    // 12. The cast before it trims what is about to be shown.
    m_dStartX = static_cast<int>(m_dStartX);
    m_dStartY = static_cast<int>(m_dStartY);
    DDX_Check(pDX, IDC_CUTOUT_SEQUENTIAL, m_bSequential);
    DDX_Check(pDX, IDC_CUTOUT_HALFCUT, m_bHalfCut);
    DDX_Check(pDX, IDC_CUTOUT_FILL, m_bFill);
    DDX_CBIndex(pDX, IDC_CUTOUT_SAVEPAPER, m_nSavePaper);
    DDX_Check(pDX, IDC_CUTOUT_AUTOCOPY, m_bAutoCopy);
    DDX_Text(pDX, IDC_CUTOUT_COPIES, m_nCopies);
    // The job's parameters hold the copies in 16 bits.
    DDV_MinMaxInt(pDX, m_nCopies, 1, CUTOUT_MAX_COPIES);
    DDX_Text(pDX, IDC_CUTOUT_HGAP, m_nHorzGap);
    DDX_Text(pDX, IDC_CUTOUT_VGAP, m_nVertGap);
    DDX_Text(pDX, IDC_CUTOUT_PAGE, m_nPageNumber);
    DDX_CBIndex(pDX, IDC_CUTOUT_REGION, m_nRegion);
    DDX_Check(pDX, IDC_CUTOUT_ALLCOLORS, m_bAllColors);
}

BOOL CDlgCutOut::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ToolTips.Create(this);
    const struct {
        int nID;
        UINT nTextID;
    } tips[] = {{IDC_CUTOUT_ROTATE, IDS_TIP_ROTATE},
                {IDC_CUTOUT_MIRROR, IDS_TIP_MIRROR},
                {IDC_CUTOUT_LETTERFRAME, IDS_TIP_LETTERFRAME},
                {IDC_CUTOUT_PAGEFRAME, IDS_TIP_PAGEFRAME},
                {IDC_CUTOUT_BLOCKFRAME, IDS_TIP_BLOCKFRAME}};
    for (const auto& tip : tips)
        m_ToolTips.AddTool(GetDlgItem(tip.nID), AfxLoadString(tip.nTextID));
    m_ToolTips.Activate(TRUE);
    // The base class has already run its first exchange, so the list indexes it set there are set
    // again below, once the lists have their entries.
    outputdialogs::FillListFromDialogIni(*this, IDC_CUTOUT_PORT, "PORT");
    outputdialogs::FillListFromDialogIni(*this, IDC_CUTOUT_SAVEPAPER, "SAVEPAPER");

    // No cut without a cutter: the device list lets the user install one, and closes without
    // one only after it told him why the file cannot give one; the cut dialog then does not
    // open. A damaged file whose cutters are there is told here.
    CString file;
    GetCutterConfigFile(file);
    if (FillDeviceList(GetActiveCutterID())) {
        outputdialogs::TellFileState(configfilestate::DeviceFileState(file), file, IDS_CONFIG_FILE_MISSING,
                                     IDS_CONFIG_FILE_DAMAGED);
    } else {
        OnBttnAddDevice();
        // OnBttnAddDevice has refilled the list but drops the result, so the list is filled again
        // to learn whether there is a cutter now.
        if (!FillDeviceList(GetActiveCutterID())) {
            // EndDialog does not go through OnCancel, so the material size in the settings file is
            // not overwritten with fields that were never loaded.
            EndDialog(IDCANCEL);
            return TRUE;
        }
    }

    m_nPortIndex = GetActiveComID();
    SendDlgItemMessage(IDC_CUTOUT_PORT, CB_SETCURSEL, static_cast<WPARAM>(m_nPortIndex));
    SendDlgItemMessage(IDC_CUTOUT_SAVEPAPER, CB_SETCURSEL, 0);
    m_nSavePaper = 0;
    GetCommPara(m_nPortIndex, m_CommPara);
    // The record's port number is made to equal the list index, whatever GetCommPara filled in,
    // because OnBttnsetdevice later takes the index back from nPort.
    m_CommPara.nPort = static_cast<BYTE>(m_nPortIndex);

    SetInitMaterialSize();
    // Has to come before AddString, since the list object has no window until it is attached to
    // the control.
    m_ColorList.SubclassDlgItem(IDC_CUTOUT_COLOR, this);
    for (INT_PTR i = 0; i < m_ColorNames.GetSize(); ++i) {
        const int nItem = m_ColorList.AddString(m_ColorNames[i]);
        // The index returned by AddString is used rather than i, as a sorted list may put the name
        // elsewhere. A name without a matching colour value gets 0.
        m_ColorList.SetItemData(nItem, i < m_ColorValues.GetSize() ? m_ColorValues[i] : 0);
    }
    m_ColorList.SetCurSel(0);
    // While all colours are cut m_nColorIndex stays at -1, even though the disabled list shows its
    // first entry.
    m_ColorList.EnableWindow(!m_bAllColors);
    FillSettingsList(IDC_CUTOUT_RATIO, "CUTRATIO");
    FillSettingsList(IDC_CUTOUT_SEAM, "ADDSPACE");

    MakePagePreview();
    // The field counts pages from 1, the view and ResetPageInfo from 0: page index 2 is shown as 3
    // and passed on as 2. Without a view the first page is taken.
    m_nPageNumber = (m_pView ? m_pView->GetCurrPage() : 0) + 1;
    ResetPageInfo(m_nPageNumber - 1);
    // The boxes must show the members before EnableCopyControls runs, because it asks the
    // auto-copy box itself and not m_bAutoCopy. The second call shows the members as they stand
    // after PrepareAgain.
    UpdateData(FALSE);
    EnableCopyControls();
    PrepareAgain();
    UpdateData(FALSE);
    return TRUE;
}

// A list of the main settings file: the key names shown, their numbers as item data.
void CDlgCutOut::FillSettingsList(int nID, const char* pszSection)
{
    CWordArray values;
    CStringArray keys;
    GetININameValue(pszSection, values, keys);
    outputdialogs::FillList(*this, nID, keys);
    // The selection handlers read the number from the item data and not from the text, so values
    // and keys must keep the same order.
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        SendDlgItemMessage(nID, CB_SETITEMDATA, static_cast<WPARAM>(i), values[i]);
    // Setting the selection from code sends no CBN_SELCHANGE, so m_nRatio and m_nSeam keep their
    // constructor values of 100 and 0 until the user chooses.
    SendDlgItemMessage(nID, CB_SETCURSEL, 0);
}

void CDlgCutOut::SetInitMaterialSize()
{
    using namespace dlgcutout;
    const CString file = MainSettingsFile();
    char probe[16] = {};
    // A null key name asks for the names of all keys in the section, and the default text comes
    // back when there are none. The small buffer suffices because only that default has to be
    // recognised; a longer list is just cut short.
    GetPrivateProfileStringA(MATERIAL_SECTION, nullptr, "NOT FOUND", probe, sizeof probe, file);
    if (std::strcmp(probe, "NOT FOUND") == 0)
        return;
    CStringArray entries;
    // This text goes in front of the preset names as entry 0, the one ShowMaterialPreset selects
    // when no preset fits. The loop below starts at 1 and so relies on exactly one text coming
    // from here.
    GetDialogININameString("USEDEFINE", entries);
    CStringArray values, keys;
    GetININameString(MATERIAL_SECTION, values, keys);
    entries.Append(keys);
    outputdialogs::FillList(*this, IDC_CUTOUT_PRESETS, entries);
    m_MaterialPresets.SetSize(entries.GetSize());
    for (INT_PTR i = 1; i < entries.GetSize(); ++i) {
        char value[256] = {};
        // A key that cannot be found yields a default without digits, which ReadTwoNumbers turns
        // into 0 by 0.
        GetPrivateProfileStringA(MATERIAL_SECTION, entries[i], "NOT FOUND", value, sizeof value, file);
        POINT size = {0, 0};
        int nWidth = 0, nLength = 0;
        ReadTwoNumbers(value, nWidth, nLength);
        size.x = nWidth;
        size.y = nLength;
        m_MaterialPresets[i] = size;
    }
    // Entry 0 has no key of its own. With this copy, choosing it by hand gives the size of the
    // first preset instead of whatever SetSize left in the element.
    if (entries.GetSize() > 1)
        m_MaterialPresets[0] = m_MaterialPresets[1];
    SendDlgItemMessage(IDC_CUTOUT_PRESETS, CB_SETCURSEL, 0);
    m_nMaterialWidth = GetPrivateProfileIntA(DEFAULT_MATERIAL_SECTION, "WIDTH", DEFAULT_MATERIAL_WIDTH, file);
    m_nMaterialLength = GetPrivateProfileIntA(DEFAULT_MATERIAL_SECTION, "HEIGHT", DEFAULT_MATERIAL_LENGTH, file);
}

// Selects the first preset that equals the current size, or entry 0 when none does. Both sides
// must match in order: a preset of 210 by 297 is not selected for material of 297 by 210. The
// search skips entry 0, which only repeats the first preset.
void CDlgCutOut::ShowMaterialPreset()
{
    int nItem = 0;
    for (INT_PTR i = 1; i < m_MaterialPresets.GetSize() && nItem == 0; ++i) {
        if (m_MaterialPresets[i].x == m_nMaterialWidth && m_MaterialPresets[i].y == m_nMaterialLength)
            nItem = static_cast<int>(i);
    }
    SendDlgItemMessage(IDC_CUTOUT_PRESETS, CB_SETCURSEL, static_cast<WPARAM>(nItem));
}

// Rebuilds the list, selects the given ID and loads that device into m_CutterPara. An ID that is
// not in the list falls back to the first device, without making it the active one. With no device
// at all it returns FALSE and leaves m_CutterPara as it was.
BOOL CDlgCutOut::FillDeviceList(int nSelectID)
{
    CStringArray names;
    CWordArray ids;
    GetUserCutterName(names, ids);
    outputdialogs::FillList(*this, IDC_CUTOUT_DEVICE, names);
    if (names.GetSize() == 0)
        return FALSE;
    int nChosen = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        SendDlgItemMessage(IDC_CUTOUT_DEVICE, CB_SETITEMDATA, static_cast<WPARAM>(i), ids[i]);
        if (ids[i] == nSelectID)
            nChosen = static_cast<int>(i);
    }
    SendDlgItemMessage(IDC_CUTOUT_DEVICE, CB_SETCURSEL, static_cast<WPARAM>(nChosen));
    LoadDevice(ids[nChosen]);
    return TRUE;
}

void CDlgCutOut::LoadDevice(int nID)
{
    GetCutterPara(nID, m_CutterPara);
}

void CDlgCutOut::OnSelchangeDevicenamecmb()
{
    int nChosen = static_cast<int>(SendDlgItemMessage(IDC_CUTOUT_DEVICE, CB_GETCURSEL));
    // CB_GETCURSEL gives -1 when nothing is selected; the first device is used then, so that item
    // data is not requested for index -1.
    if (nChosen < 0)
        nChosen = 0;
    const int nID = static_cast<int>(SendDlgItemMessage(IDC_CUTOUT_DEVICE, CB_GETITEMDATA, static_cast<WPARAM>(nChosen)));
    LoadDevice(nID);
    SetActiveCutterID(nID);
}

void CDlgCutOut::OnSelchangeCmbcomslct()
{
    const int nIndex = static_cast<int>(SendDlgItemMessage(IDC_CUTOUT_PORT, CB_GETCURSEL));
    if (nIndex < 0)
        return;
    m_nPortIndex = nIndex;
    GetCommPara(nIndex, m_CommPara);
    m_CommPara.nPort = static_cast<BYTE>(nIndex);
    SetActiveComID(nIndex);
}

void CDlgCutOut::OnSelchangeCmbdefmaterialsize()
{
    const int nChosen = static_cast<int>(SendDlgItemMessage(IDC_CUTOUT_PRESETS, CB_GETCURSEL));
    // The full read comes before the new size is set, because UpdateData(FALSE) below rewrites the
    // fields and would otherwise put old values over what was typed elsewhere. The upper bound
    // also covers an empty preset array.
    if (nChosen < 0 || nChosen >= m_MaterialPresets.GetSize() || !UpdateData(TRUE))
        return;
    m_nMaterialWidth = m_MaterialPresets[nChosen].x;
    m_nMaterialLength = m_MaterialPresets[nChosen].y;
    CheckPaperSize();
    UpdateData(FALSE);
    PrepareAgain();
}

// Reads this one field directly, so unfinished text in another field brings up no message. Text
// that is no number, zero or negative leaves the last good size in the member, and an unchanged
// number starts no new job when the user merely tabs through.
void CDlgCutOut::TakeTypedMaterial(int nID, int& nSize)
{
    BOOL bNumber = FALSE;
    const int nTyped = static_cast<int>(::GetDlgItemInt(m_hWnd, nID, &bNumber, TRUE));
    if (!bNumber || nTyped <= 0 || nTyped == nSize)
        return;
    nSize = nTyped;
    PrepareAgain();
}

void CDlgCutOut::OnMaterialWidthTyped()
{
    TakeTypedMaterial(IDC_CUTOUT_MATWIDTH, m_nMaterialWidth);
}

void CDlgCutOut::OnMaterialLengthTyped()
{
    TakeTypedMaterial(IDC_CUTOUT_MATLENGTH, m_nMaterialLength);
}

void CDlgCutOut::OnSelchangeCmboutcolor()
{
    m_nColorIndex = m_ColorList.GetCurSel();
    PrepareAgain();
}

void CDlgCutOut::OnCheckoutcolorall()
{
    m_bAllColors = IsDlgButtonChecked(IDC_CUTOUT_ALLCOLORS) == BST_CHECKED;
    m_ColorList.EnableWindow(!m_bAllColors);
    m_nColorIndex = m_bAllColors ? -1 : m_ColorList.GetCurSel();
    PrepareAgain();
}

void CDlgCutOut::OnSelchangeCmbshowratio()
{
    const int nChosen = static_cast<int>(SendDlgItemMessage(IDC_CUTOUT_RATIO, CB_GETCURSEL));
    if (nChosen < 0)
        return;
    m_nRatio = static_cast<int>(SendDlgItemMessage(IDC_CUTOUT_RATIO, CB_GETITEMDATA, static_cast<WPARAM>(nChosen)));
    PrepareAgain();
}

void CDlgCutOut::OnSelchangeCMBSpace()
{
    const int nChosen = static_cast<int>(SendDlgItemMessage(IDC_CUTOUT_SEAM, CB_GETCURSEL));
    if (nChosen < 0)
        return;
    m_nSeam = static_cast<int>(SendDlgItemMessage(IDC_CUTOUT_SEAM, CB_GETITEMDATA, static_cast<WPARAM>(nChosen)));
    // A seam change affects the region data, so it is reset before the job is prepared from it. A
    // new region goes the same way; a new ratio does not need it.
    ResetRegionInfo();
    PrepareAgain();
}

void CDlgCutOut::OnSelchangeCmboutrgn()
{
    m_nRegion = static_cast<int>(SendDlgItemMessage(IDC_CUTOUT_REGION, CB_GETCURSEL));
    ResetRegionInfo();
    PrepareAgain();
}

// The flag lives only in the member, not in the button, so the button has to be repainted for the
// new state to show.
void CDlgCutOut::ToggleAndPrepare(int& bFlag, int nID)
{
    bFlag = !bFlag;
    GetDlgItem(nID)->Invalidate();
    PrepareAgain();
}

void CDlgCutOut::OnBttnmirror()
{
    ToggleAndPrepare(m_bMirror, IDC_CUTOUT_MIRROR);
}

void CDlgCutOut::OnBttnrotate()
{
    // Unless CanbeRotate answers 1 the click has no effect: flag, button and job stay as they are.
    if (CanbeRotate() == 1)
        ToggleAndPrepare(m_nRotate, IDC_CUTOUT_ROTATE);
}

void CDlgCutOut::OnBttnpageaddborder()
{
    ToggleAndPrepare(m_bPageFrame, IDC_CUTOUT_PAGEFRAME);
}

void CDlgCutOut::OnBttnwordaddborder()
{
    ToggleAndPrepare(m_bLetterFrame, IDC_CUTOUT_LETTERFRAME);
}

void CDlgCutOut::OnBttnwordblockaddborder()
{
    ToggleAndPrepare(m_bBlockFrame, IDC_CUTOUT_BLOCKFRAME);
}

void CDlgCutOut::EnableCopyControls()
{
    barcontrols::EnableItems(*this,
                             {IDC_CUTOUT_COPIES, IDC_CUTOUT_COPIES_SPIN, IDC_CUTOUT_HGAP, IDC_CUTOUT_HGAP_SPIN,
                              IDC_CUTOUT_VGAP, IDC_CUTOUT_VGAP_SPIN},
                             IsDlgButtonChecked(IDC_CUTOUT_AUTOCOPY) == BST_CHECKED);
}

// Starts no new job. The box reaches m_bAutoCopy with the next UpdateData(TRUE), for example on
// preview or cut.
void CDlgCutOut::OnCheckautocopy()
{
    EnableCopyControls();
}

// The range starts at 1 for copies, page and both gaps. A step only updates the member and the
// field; the job follows when the user asks for a preview or cuts.
void CDlgCutOut::StepSpin(NMHDR* pNMHDR, int& nValue, int nMax)
{
    if (StepSpinValue(*this, pNMHDR, nValue, 1.0, WithinRange{1.0, static_cast<double>(nMax)}))
        UpdateData(FALSE);
}

void CDlgCutOut::OnDeltaposSpincopynumber(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    StepSpin(pNMHDR, m_nCopies, CUTOUT_MAX_COPIES);
}

void CDlgCutOut::OnDeltaposSpinhorzdist(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    StepSpin(pNMHDR, m_nHorzGap, INT_MAX);
}

void CDlgCutOut::OnDeltaposSpinvertdist(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    StepSpin(pNMHDR, m_nVertGap, INT_MAX);
}

void CDlgCutOut::OnDeltaposSpinpagenumber(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    StepSpin(pNMHDR, m_nPageNumber, INT_MAX);
}

void CDlgCutOut::OnBttnresultprevview()
{
    if (UpdateData(TRUE))
        PrepareAgain();
}

// Another port taken on the port page becomes the active one; a new cutter joins the list.
void CDlgCutOut::OnBttnsetdevice()
{
    // The sheet works on a copy, so m_CommPara keeps its values unless the sheet ends with OK.
    // Port and device are reported separately: nSheetResult decides about the port settings,
    // nOutcome about the device record.
    tagCOMMPARA port = m_CommPara;
    int nSheetResult = -1;
    const int nOutcome = SetUpDeviceRecord(this, m_CutterPara, DEVICE_CUTTER, CString(), &port, &nSheetResult);
    if (nSheetResult == DEVICESHEET_OK) {
        m_CommPara = port;
        m_nPortIndex = port.nPort;
        SetActiveComID(m_nPortIndex);
        SetCommPara(m_nPortIndex, m_CommPara);
        SendDlgItemMessage(IDC_CUTOUT_PORT, CB_SETCURSEL, static_cast<WPARAM>(m_nPortIndex));
    }
    // The list is rebuilt because an added or changed device may have a new name; selecting by nID
    // also loads the record again.
    if (nOutcome == DEVICESETUP_ADDED || nOutcome == DEVICESETUP_MODIFIED)
        FillDeviceList(m_CutterPara.nID);
    if (nOutcome != DEVICESETUP_NOTHING)
        PrepareAgain();
}

void CDlgCutOut::OnBttnAddDevice()
{
    CDlgCutterConfig list;
    list.DoModal();
    // The list is refreshed however the device list was closed, provided this dialog still has its
    // window.
    if (m_hWnd)
        FillDeviceList(GetActiveCutterID());
}

// Enter does not close the dialog. It takes over a value typed into the seam or ratio box, which
// sends no selection change, and then moves the focus on like Tab.
void CDlgCutOut::OnOK()
{
    CWnd* pFocus = GetFocus();
    const HWND hFocus = pFocus ? pFocus->m_hWnd : nullptr;
    const auto within = [hFocus, this](int nID) {
        const HWND hControl = ::GetDlgItem(m_hWnd, nID);
        // While the user types, the focus is in the edit control inside the combo box, so children
        // of the control have to count as well.
        return hFocus && (hFocus == hControl || ::IsChild(hControl, hFocus));
    };
    if (within(IDC_CUTOUT_SEAM)) {
        m_nSeam = ResetCombox(IDC_CUTOUT_SEAM, IDS_WHOLE_MILLIMETRES);
        ResetRegionInfo();
        PrepareAgain();
    } else if (within(IDC_CUTOUT_RATIO)) {
        m_nRatio = ResetCombox(IDC_CUTOUT_RATIO, IDS_RATIO_PERCENT);
        PrepareAgain();
    }
    NextDlgCtrl();
}

// Turns typed text into a regular list entry. Typing 85 finds or inserts the formatted entry with
// item data 85 and selects it, so choosing it again later gives the same number. Text that does
// not begin with a number counts as 0.
int CDlgCutOut::ResetCombox(int nID, UINT nFormatID)
{
    CWnd* pCombo = GetDlgItem(nID);
    const int nValue = std::atoi(barcontrols::ReadText(*pCombo, dlgcutout::COMBO_TEXT_MAX));
    CString text;
    text.Format(AfxLoadString(nFormatID), nValue);
    const int nEntry = barcontrols::FindOrInsert(*static_cast<CComboBox*>(pCombo), text, static_cast<DWORD_PTR>(nValue));
    SendDlgItemMessage(nID, CB_SETCURSEL, static_cast<WPARAM>(nEntry));
    return nValue;
}

void CDlgCutOut::OnCancel()
{
    using namespace dlgcutout;
    const CString file = MainSettingsFile();
    CString number;
    // Read straight from the field, because a failed UpdateData over some other field must not
    // keep the dialog from closing.
    number.Format("%d", static_cast<int>(::GetDlgItemInt(m_hWnd, IDC_CUTOUT_MATWIDTH, nullptr, TRUE)));
    WritePrivateProfileStringA(DEFAULT_MATERIAL_SECTION, "WIDTH", number, file);
    number.Format("%d", static_cast<int>(::GetDlgItemInt(m_hWnd, IDC_CUTOUT_MATLENGTH, nullptr, TRUE)));
    WritePrivateProfileStringA(DEFAULT_MATERIAL_SECTION, "HEIGHT", number, file);
    CDialog::OnCancel();
}

void CDlgCutOut::OnDestroy()
{
    m_PageBitmap.DeleteObject();
    m_CutBitmap.DeleteObject();
    m_MaterialPresets.RemoveAll();
    m_SplitX.RemoveAll();
    m_SplitY.RemoveAll();
    delete m_pCutSet;
    m_pCutSet = nullptr;
    CDialog::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Hand-over.

void CDlgCutOut::HandOver(int nKind, CCutGraphSet& job, BOOL bTest)
{
    // The callback holds the job by reference and therefore has to run before HandOver returns.
    // The wait cursor is raised and lowered in a pair, so no return may be added between the two
    // calls.
    HandOverJob(GetProgramFolder(), nKind, "", bTest, [&](CWnd* pSender, CStringArray& files) {
        outputdialogs::WaitCursor(1);
        const BOOL bMade = job.CutOut(pSender, files, m_nMaterialWidth, m_nMaterialLength, m_CutOutPara,
                                      m_CutterPara, m_CommPara);
        outputdialogs::WaitCursor(-1);
        return bMade;
    });
}

void CDlgCutOut::OnBttnCutOut()
{
    if (!UpdateData(TRUE))
        return;
    // Copies, gaps and start position may have been typed since the last job was made, so the job
    // is prepared again from the values just read. Nothing is sent when that leaves no job.
    PrepareAgain();
    if (m_pCutSet)
        HandOver(m_bHalfCut ? SENDER_HALFCUT : SENDER_CUT, *m_pCutSet, FALSE);
}

// A square of 20 mm and a circle in it, cut at once with the cutter sender.
void CDlgCutOut::OnBttncuttest()
{
    if (!m_pDoc)
        return;
    // A separate job on the document's item pool, so the prepared one in m_pCutSet stays
    // untouched.
    CCutGraphSet test(&m_pDoc->m_ItemPool);
    // The sides run from 2 to 22, which makes 20, and the centre is (2 + 22) / 2 = 12 in both
    // directions.
    CDPoint corner(2.0, 2.0), opposite(22.0, 22.0), centre(12.0, 12.0);
    test.AddRectangle(0, corner, opposite, 0.0, nullptr);
    test.AddEllipse(0, centre, 10.0, 10.0, 0.0, nullptr);
    // The plain cut sender is used even when half cut is ticked. Typed fields are not read first,
    // so material and port are those last taken over.
    HandOver(SENDER_CUT, test, TRUE);
}
