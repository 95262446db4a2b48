/*
 * Collects the settings for a machine file and writes the job's paths to it, either in one file or
 * in one file per tool. The base dialog handles the format configuration, file name, placement
 * switches and tool list; the derived one checks that there is something to cut, writes, and moves
 * on to the next tool. The tool array, output area and item pool have to be set before the dialog
 * opens. In the per-tool run the dialog stays open between files, and the item data of the tool
 * list records how far the run has come.
 */
#include <panelkit/DlgGraveFilePara.h>

#include <panelkit/BaseDoc.h>
#include <panelkit/ConfigListDialogs.h>
#include <panelkit/DlgBaseGraveOut.h>
#include <panelkit/DlgKnifeSet.h>
#include <panelkit/FormatConfigPages.h>
#include <panelkit/GraveFileConfig.h>

#include "ConfigFileState.h"
#include "GraveOutDrawing.h"
#include "OutputDialogs.h"
#include "PanelkitRes.h"

#include <itempool/GraveOutput.h>
#include <itempool/ItemPool.h>
#include <itempool/SettingsFile.h>

#include <classlib/CommonDialogs.h>
#include <classlib/File.h>
#include <classlib/MessageBox.h>

#include <cstring>

namespace dlggravefilepara {

// These states are the item data of the tool list. ChooseNextTool looks for TOOL_NOT_WRITTEN
// alone, so either of the others takes a tool out of the run.
const DWORD_PTR TOOL_NOT_WRITTEN = 0;
const DWORD_PTR TOOL_WRITTEN = 1;
// Nothing of the job's paths is cut with the tool: it gets no file and stays shown as not written.
const DWORD_PTR TOOL_NOTHING_TO_CUT = 2;
const COLORREF TOOL_SELECTED_FILL = RGB(0, 0, 128);
const COLORREF TOOL_FOCUS_FRAME = RGB(128, 128, 128);
const COLORREF TOOL_WRITTEN_TEXT = RGB(255, 0, 0);
const COLORREF TOOL_WAITING_TEXT = RGB(0, 255, 0);

} // namespace dlggravefilepara

BEGIN_MESSAGE_MAP(CDlgBaseGraveFilePara, CDialog)
    ON_CBN_SELCHANGE(IDC_GRVFILE_CONFIG, OnSelchangeConfig)
    ON_BN_CLICKED(IDC_GRVFILE_CONFIG_LIST, OnBttnConfigList)
    ON_BN_CLICKED(IDC_GRVFILE_SETUP, OnBttnSetup)
    ON_BN_CLICKED(IDC_GRVFILE_BROWSE, OnBttnBrowse)
    ON_BN_CLICKED(IDC_GRVFILE_MIRROR, OnBttnMirror)
    ON_BN_CLICKED(IDC_GRVFILE_ROTATE, OnBttnRotate)
    ON_BN_CLICKED(IDC_GRVFILE_TILT, OnBttnTilt)
    ON_BN_CLICKED(IDC_GRVFILE_TOOL_DETAIL, OnBttnToolDetail)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgBaseGraveFilePara::CDlgBaseGraveFilePara(CWnd* pParent)
    : CDialog(IDD_GRAVE_FILE_PARA, pParent), m_nKnifeNum(0), m_pKnifes(nullptr), m_nSlctKnife(-1), m_nSkip(0),
      m_nNotTurned(1), m_nMirror(0), m_nTilt(0), m_dLift(5.0), m_nPerTool(0), m_nSelectedOnly(0), m_nOrder(1)
{
    // Cleared as raw bytes, so the record must stay plain data without members that need
    // construction.
    std::memset(static_cast<void*>(&m_Config), 0, sizeof m_Config);
}

void CDlgBaseGraveFilePara::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRVFILE_CONFIG, m_cmbConfig);
    DDX_Control(pDX, IDC_GRVFILE_ORDER, m_cmbOrder);
    DDX_Control(pDX, IDC_GRVFILE_TOOLS, m_cmbKnife);
    DDX_Text(pDX, IDC_GRVFILE_NAME, m_strFileName);
    valueexchange::DDX_Hundredths(pDX, IDC_GRVFILE_LIFT, m_dLift);
    DDX_Check(pDX, IDC_GRVFILE_PER_TOOL, m_nPerTool);
    DDX_Check(pDX, IDC_GRVFILE_SELECTED, m_nSelectedOnly);
    DDX_CBIndex(pDX, IDC_GRVFILE_ORDER, m_nOrder);
    DDX_Text(pDX, IDC_GRVFILE_TOOL_COUNT, m_nKnifeNum);
}

// The tool list must keep the order of m_pKnifes, since ChosenTool returns a list position that is
// used as array index. UpdateData(FALSE) comes last because the order list needs its entries
// before one can be selected.
BOOL CDlgBaseGraveFilePara::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without a configuration there is no format to write: the user installs one, or the dialog
    // does not open (the configuration list tells a file that offers none). A damaged file
    // whose configurations are there is told here.
    CStringArray names;
    CWordArray ids;
    if (GetUserConfigName(names, ids) > 0) {
        CString path;
        GetNewGrave2FileConfigFile(path);
        outputdialogs::TellFileState(configfilestate::FormatsFileState(), path, IDS_CONFIG_FILE_MISSING,
                                     IDS_CONFIG_FILE_DAMAGED);
    }
    if (!ResetInitCfgFile()) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    outputdialogs::FillListFromDialogIni(*this, IDC_GRVFILE_ORDER, "OUTPUTSEQ");
    m_nOrder = 1;
    for (int i = 0; i < m_nKnifeNum && m_pKnifes; ++i) {
        const int nItem = m_cmbKnife.AddString(configfile::FieldText(m_pKnifes[i].szName));
        m_cmbKnife.SetItemData(nItem, dlggravefilepara::TOOL_NOT_WRITTEN);
    }
    m_cmbKnife.SetCurSel(0);
    UpdateData(FALSE);
    return TRUE;
}

// Fills the configuration list and loads the active one into m_Config. With none installed it
// opens the configuration list once and asks again; FALSE then leaves the combo and m_Config
// untouched.
BOOL CDlgBaseGraveFilePara::ResetInitCfgFile()
{
    CStringArray names;
    CWordArray ids;
    if (GetUserConfigName(names, ids) <= 0) {
        CDlgOutFileConfig list;
        list.DoModal();
        if (GetUserConfigName(names, ids) <= 0)
            return FALSE;
    }
    m_cmbConfig.ResetContent();
    const int nActive = GetActiveCfgID();
    // The first entry is taken when the active id is no longer among the installed ones.
    int nChosen = 0;
    for (INT_PTR i = 0; i < names.GetSize() && i < ids.GetSize(); ++i) {
        const int nItem = m_cmbConfig.AddString(names[i]);
        // The id travels as item data, so the configuration is found by id and not by its place in
        // the list.
        m_cmbConfig.SetItemData(nItem, ids[i]);
        if (ids[i] == nActive)
            nChosen = nItem;
    }
    m_cmbConfig.SetCurSel(nChosen);
    GetConfigPara(static_cast<int>(m_cmbConfig.GetItemData(nChosen)), m_Config);
    return TRUE;
}

// Starts from the chosen configuration and lays the values of this job over it; m_Config itself
// stays unchanged. Call it after UpdateData(TRUE), or order, height and name are old ones.
void CDlgBaseGraveFilePara::GetGraveFilePara(tagGRAVEFILEPARA& rec)
{
    rec = m_Config;
    rec.nOrder = m_nOrder;
    rec.dSafeHeight = m_dLift;
    rec.rcArea = m_OutRect;
    // Cut so that its zero fits and the fields behind it stay as they are.
    std::memset(rec.szOutFile, 0, sizeof rec.szOutFile);
    // At most the field size less one character is copied. Only the record holds the cut name;
    // WriteMachineFile opens the full m_strFileName.
    lstrcpynA(rec.szOutFile, m_strFileName, sizeof rec.szOutFile);
}

// Gives -1 for no selection or a position beyond the job's tools, so a result of 0 or more can
// index m_pKnifes once that is known not to be null.
int CDlgBaseGraveFilePara::ChosenTool() const
{
    const int nItem = m_cmbKnife.GetCurSel();
    return nItem >= 0 && nItem < m_nKnifeNum ? nItem : -1;
}

void CDlgBaseGraveFilePara::OnOK()
{
    const int nTool = ChosenTool();
    if (nTool < 0)
        return;
    m_nSlctKnife = nTool;
    EndDialog(IDOK);
}

void CDlgBaseGraveFilePara::OnSelchangeConfig()
{
    const int nItem = m_cmbConfig.GetCurSel();
    if (nItem < 0)
        return;
    const int nID = static_cast<int>(m_cmbConfig.GetItemData(nItem));
    // The choice becomes active at once and not at OK, so ResetInitCfgFile finds it again when it
    // refills the list.
    SetActiveCfgID(nID);
    GetConfigPara(nID, m_Config);
}

void CDlgBaseGraveFilePara::OnBttnConfigList()
{
    CDlgOutFileConfig list;
    list.DoModal();
    // The list has only its close button: what it installed or removed is listed at once.
    ResetInitCfgFile();
}

void CDlgBaseGraveFilePara::OnBttnSetup()
{
    SetUpFormatConfig(m_Config, true);
}

void CDlgBaseGraveFilePara::OnBttnBrowse()
{
    // Reads the other fields first, because the UpdateData(FALSE) below writes them all back and
    // would undo what was typed.
    if (!UpdateData(TRUE))
        return;
    CFileDialog dialog(FALSE, "nc", "*.nc", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       AfxLoadString(IDS_FILTER_MACHINE_FILE), this);
    if (dialog.DoModal() != IDOK)
        return;
    m_strFileName = dialog.GetPathName();
    UpdateData(FALSE);
}

void CDlgBaseGraveFilePara::OnBttnMirror()
{
    m_nMirror = !m_nMirror;
    GetDlgItem(IDC_GRVFILE_MIRROR)->Invalidate();
}

void CDlgBaseGraveFilePara::OnBttnRotate()
{
    if (!UpdateData(TRUE))
        return;
    // The flag is inverted: 1 means not turned. Drawing and WriteMachineFile therefore use its
    // negation.
    m_nNotTurned = !m_nNotTurned;
    UpdateData(FALSE);
    GetDlgItem(IDC_GRVFILE_ROTATE)->Invalidate();
}

void CDlgBaseGraveFilePara::OnBttnTilt()
{
    if (!UpdateData(TRUE))
        return;
    m_nTilt = !m_nTilt;
    UpdateData(FALSE);
    GetDlgItem(IDC_GRVFILE_TILT)->Invalidate();
}

void CDlgBaseGraveFilePara::OnBttnToolDetail()
{
    const int nTool = ChosenTool();
    if (nTool < 0 || !m_pKnifes)
        return;
    // The job's tools carry their place in the job's tool table as id, not their place in the
    // library: the library opens on the tool by its type and name.
    tagGRAVEKNIFEPARA tool = m_pKnifes[nTool];
    // Only the copy loses its id; the job's entry keeps it, as CDlgGraveFilePara::OnOK passes that
    // id to the item pool.
    tool.nID = -1;
    CDlgKnifeSet library(this);
    library.SetKnifePara(tool);
    library.DoModal();
}

void CDlgBaseGraveFilePara::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    using namespace graveoutdrawing;
    // The tool list paints its own background and must not get the raised frame of the buttons.
    if (nIDCtl == IDC_GRVFILE_TOOLS) {
        DrawToolItem(lpDrawItemStruct);
        return;
    }
    ItemDC dc(lpDrawItemStruct);
    const RECT& item = lpDrawItemStruct->rcItem;
    DrawRaisedFrame(dc, item);
    if (nIDCtl == IDC_GRVFILE_MIRROR)
        DrawToggle(dc, item, TOGGLE_MIRROR, m_nMirror);
    else if (nIDCtl == IDC_GRVFILE_ROTATE)
        DrawToggle(dc, item, TOGGLE_ROTATE, !m_nNotTurned);
    else if (nIDCtl == IDC_GRVFILE_TILT)
        DrawToggle(dc, item, TOGGLE_TILT, m_nTilt);
}

void CDlgBaseGraveFilePara::DrawToolItem(const DRAWITEMSTRUCT* lpDrawItemStruct)
{
    using namespace dlggravefilepara;
    // An empty combo box asks for item -1, which arrives as an unsigned number; the cast makes it
    // negative again.
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    if (nItem < 0)
        return;
    graveoutdrawing::ItemDC dc(lpDrawItemStruct);
    const RECT& item = lpDrawItemStruct->rcItem;
    const bool bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    // The dashed frame appears only when selection or focus changes; otherwise the null pen leaves
    // the fill without a border.
    const bool bFramed = bSelected && (lpDrawItemStruct->itemAction & (ODA_SELECT | ODA_FOCUS)) != 0;
    CBrush fill(bSelected ? TOOL_SELECTED_FILL : RGB(255, 255, 255));
    const HBRUSH hOldBrush = dc.SelectObject(&fill);
    {
        CPen frame(PS_DASH, 1, TOOL_FOCUS_FRAME);
        const HPEN hOldPen = bFramed ? dc.SelectObject(&frame) : static_cast<HPEN>(dc.SelectStockObject(NULL_PEN));
        dc.Rectangle(&item);
        // The pen is selected out before its block ends, since GDI cannot delete a pen still held
        // by a device context. The brush follows the same rule.
        dc.SelectObject(hOldPen);
    }
    dc.SelectObject(hOldBrush);
    CString name;
    m_cmbKnife.GetLBText(nItem, name);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldText =
        dc.SetTextColor(lpDrawItemStruct->itemData == TOOL_WRITTEN ? TOOL_WRITTEN_TEXT : TOOL_WAITING_TEXT);
    dc.TextOut(item.left + 1, item.top + 1, name);
    dc.SetTextColor(oldText);
    dc.SetBkMode(nOldMode);
}

// ---------------------------------------------------------------------------------------

CDlgGraveFilePara::CDlgGraveFilePara(CWnd* pParent)
    : CDlgBaseGraveFilePara(pParent), m_pItemPool(nullptr), m_pDoc(nullptr)
{
}

// nKnife is a tool id, or -1 for all tools in one file. TRUE means the file was written whole;
// failures are told to the user here, so callers only need to stop.
BOOL CDlgGraveFilePara::WriteMachineFile(const tagGRAVEFILEPARA& rec, int nKnife)
{
    CFile file;
    // The pool is tested first, so without one no file is created or emptied.
    if (!m_pItemPool || !file.Open(m_strFileName, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        outputdialogs::TellAboutFile(IDS_GRVFILE_NOT_WRITTEN, m_strFileName);
        return FALSE;
    }
    // The output area stands in for the page when there is no document.
    CDRect page = m_OutRect;
    if (m_pDoc)
        m_pDoc->GetPageRect(&page);
    CMatric matrix = GetGraveOutMatric(page, m_nMirror, m_nNotTurned == 0, m_nTilt);
    // The pool works on a copy, which keeps the caller's record as it was for the command below.
    tagGRAVEFILEPARA written = rec;
    CGraveWriteFile out(file);
    m_pItemPool->WriteGraveTXTFile(out, m_OutRect, written, matrix, nKnife, m_nSelectedOnly, 0);
    // Closed before the command runs, so that the started program finds the complete file and can
    // open it.
    file.Close();
    if (!out.IsWhole()) {
        outputdialogs::TellAboutFile(IDS_GRVFILE_NOT_WRITTEN, m_strFileName);
        return FALSE;
    }
    if (rec.bRunCommand) {
        CString command = configfile::FieldText(rec.szCommand);
        CString path = m_strFileName;
        ExecOutProg(command, path);
    }
    return TRUE;
}

// Asks the pool with the same area, tool and selection as WriteMachineFile uses; the two calls
// must stay alike. For a single tool the message takes its name from m_nSlctKnife, which must be
// set before.
BOOL CDlgGraveFilePara::HasCuts(int nKnife)
{
    if (m_pItemPool && m_pItemPool->HasGraveTXTCuts(m_OutRect, nKnife, m_nSelectedOnly, 0))
        return TRUE;
    if (nKnife < 0) {
        AfxMessageBox(IDS_GRVFILE_NOTHING_TO_CUT, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CString name;
    m_cmbKnife.GetLBText(m_nSlctKnife, name);
    outputdialogs::TellAboutFile(IDS_GRVFILE_TOOL_NOTHING_TO_CUT, name);
    return FALSE;
}

// Records the state of the current tool and selects the first one still waiting, searching from
// the top. With three tools and item 2 written first, it picks item 0, then item 1, then returns
// FALSE, on which the caller closes the dialog.
BOOL CDlgGraveFilePara::ChooseNextTool(DWORD_PTR state)
{
    m_cmbKnife.SetItemData(m_nSlctKnife, state);
    for (int i = 0; i < m_cmbKnife.GetCount(); ++i) {
        if (m_cmbKnife.GetItemData(i) == dlggravefilepara::TOOL_NOT_WRITTEN) {
            m_cmbKnife.SetCurSel(i);
            m_cmbKnife.Invalidate();
            return TRUE;
        }
    }
    return FALSE;
}

// Replaces the base version, which only notes the tool and closes. A tool must be selected even
// for the single file, and a refused or failed write leaves the dialog open.
void CDlgGraveFilePara::OnOK()
{
    const int nTool = ChosenTool();
    if (nTool < 0 || m_nSkip)
        return;
    m_nSlctKnife = nTool;
    if (!UpdateData(TRUE))
        return;
    tagGRAVEFILEPARA rec;
    GetGraveFilePara(rec);
    if (!m_nPerTool) {
        if (HasCuts(-1) && WriteMachineFile(rec, -1))
            EndDialog(IDOK);
        return;
    }
    if (!m_pKnifes)
        return;
    // A tool with nothing to cut (an end mill wider than every floor it was to clear) would
    // get a file of no move at all, which a user takes for the tool's work.
    if (!HasCuts(m_pKnifes[nTool].nID)) {
        if (!ChooseNextTool(dlggravefilepara::TOOL_NOTHING_TO_CUT))
            EndDialog(IDOK);
        return;
    }
    // Each tool gets a file of its own: a name already written in this run would lose the
    // paths of the tool written there.
    for (INT_PTR i = 0; i < m_WrittenFiles.GetSize(); ++i) {
        // Windows file names ignore case, so "A.nc" and "a.nc" count as the same file.
        if (m_WrittenFiles[i].CompareNoCase(m_strFileName) == 0) {
            outputdialogs::TellAboutFile(IDS_GRVFILE_NAME_USED, m_strFileName);
            return;
        }
    }
    if (!WriteMachineFile(rec, m_pKnifes[nTool].nID))
        return;
    // Added only after a successful write, so a failed one can be tried again under the same name.
    m_WrittenFiles.Add(m_strFileName);
    if (!ChooseNextTool(dlggravefilepara::TOOL_WRITTEN))
        EndDialog(IDOK);
}
