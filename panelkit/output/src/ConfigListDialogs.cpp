/*
 * Runs the dialogs that mark products of a configuration file as installed or not. The base dialog
 * owns the list boxes and their handlers, and reaches the file through virtual calls that the
 * cutter, engraver and output format dialogs answer with their own record functions. Filling goes
 * from makers to installed products to the products of the chosen maker, and each product row
 * carries its record id as item data. An installed flag is stored in the file first, and the
 * installed list changes only after that succeeds. m_bFileTold remembers that the user has heard
 * of a file problem, which the cutter dialog consults before it lets him leave.
 */
#include <panelkit/ConfigListDialogs.h>

#include <panelkit/DeviceConfig.h>
#include <panelkit/DeviceSetSheet.h>
#include <panelkit/FormatConfigPages.h>
#include <panelkit/GraveFileConfig.h>

#include "ConfigFileState.h"
#include "OutputDialogs.h"
#include "PanelkitRes.h"

#include <classlib/CommonDialogs.h>
#include <classlib/MessageBox.h>

namespace configlistdialogs {

// Replaces the whole content of a list box. LB_ADDSTRING returns the row where the string landed,
// which in a sorted box need not be i, so the id is attached to that returned row. Makers have no
// ids and pass a null pIds.
void FillListBox(CWnd& dialog, int nID, const CStringArray& names, const CWordArray* pIds)
{
    dialog.SendDlgItemMessage(nID, LB_RESETCONTENT);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const LRESULT nItem =
            dialog.SendDlgItemMessage(nID, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(names[i])));
        if (pIds && i < pIds->GetSize())
            dialog.SendDlgItemMessage(nID, LB_SETITEMDATA, static_cast<WPARAM>(nItem), (*pIds)[i]);
    }
}

// LB_GETCURSEL gives LB_ERR, which is -1, when no row is selected, so callers test for a negative
// result before using it as a row.
int Chosen(const CWnd& dialog, int nID)
{
    return static_cast<int>(dialog.SendDlgItemMessage(nID, LB_GETCURSEL));
}

int ItemId(const CWnd& dialog, int nID, int nItem)
{
    return static_cast<int>(dialog.SendDlgItemMessage(nID, LB_GETITEMDATA, static_cast<WPARAM>(nItem)));
}

// LB_GETTEXTLEN leaves out the closing zero that LB_GETTEXT writes; GetBufferSetLength provides
// room for it beyond nLength. An invalid row gives LB_ERR and an empty row gives 0, and both
// return an empty string.
CString ItemText(const CWnd& dialog, int nID, int nItem)
{
    CString text;
    const int nLength = static_cast<int>(dialog.SendDlgItemMessage(nID, LB_GETTEXTLEN, static_cast<WPARAM>(nItem)));
    if (nLength <= 0)
        return text;
    dialog.SendDlgItemMessage(nID, LB_GETTEXT, static_cast<WPARAM>(nItem),
                              reinterpret_cast<LPARAM>(text.GetBufferSetLength(nLength)));
    text.ReleaseBuffer(nLength);
    return text;
}

// ReverseFind gives the index of the last backslash: for "c:\prog\cutter.cfg" that is 7, so Mid(8)
// is "cutter.cfg". Without a backslash it gives -1, and Mid(0) returns the whole string.
CString FileNameOf(const CString& path)
{
    return path.Mid(path.ReverseFind('\\') + 1);
}

// Reads the record, sets its installed flag and writes it back; FALSE when not written.
template <typename Record, typename Read, typename Write>
BOOL StoreInstalledFlag(int nID, int bInstalled, Read read, Write write)
{
    // The whole record is read before the flag is changed, because write stores the whole record
    // and would otherwise replace its other fields with zeros.
    Record rec = {};
    read(nID, rec);
    rec.bInstalled = bInstalled;
    return write(nID, rec) != 0;
}

} // namespace configlistdialogs

using namespace configlistdialogs;

// A double click and the matching button share one handler. The button can be pressed with no row
// selected, so the handlers check the selection themselves.
BEGIN_MESSAGE_MAP(CDlgConfigList, CDialog)
    ON_LBN_SELCHANGE(IDC_CONFIG_MAKERS, OnSelchangeMakers)
    ON_LBN_DBLCLK(IDC_CONFIG_PRODUCTS, OnInstall)
    ON_LBN_DBLCLK(IDC_CONFIG_INSTALLED, OnUninstall)
    ON_BN_CLICKED(IDC_CONFIG_ADD, OnInstall)
    ON_BN_CLICKED(IDC_CONFIG_REMOVE, OnUninstall)
    ON_BN_CLICKED(IDC_CONFIG_SETUP, OnSetUp)
    ON_BN_CLICKED(IDC_CONFIG_FLOPPY, OnFloppyInstall)
END_MESSAGE_MAP()

CDlgConfigList::CDlgConfigList(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent), m_bFileTold(FALSE)
{
}

BOOL CDlgConfigList::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The lists come before the state check, since TellFileState counts the makers to recognise a
    // file without any.
    FillLists();
    TellFileState();
    return TRUE;
}

// Tells at most one thing: first a missing or damaged file, then one that yields no makers.
// m_bFileTold is set ahead of both early returns and cleared only when neither applied, so a good
// file copied in later also clears an earlier TRUE.
void CDlgConfigList::TellFileState()
{
    const CString path = ConfigFilePath();
    m_bFileTold = TRUE;
    if (outputdialogs::TellFileState(FileState(), path, IDS_CONFIG_FILE_MISSING, IDS_CONFIG_FILE_DAMAGED))
        return;
    if (SendDlgItemMessage(IDC_CONFIG_MAKERS, LB_GETCOUNT) <= 0) {
        outputdialogs::TellAboutFile(IDS_CONFIG_FILE_EMPTY, path);
        return;
    }
    m_bFileTold = FALSE;
}

void CDlgConfigList::TellNotWritten()
{
    outputdialogs::TellAboutFile(IDS_CONFIG_FILE_NOT_WRITTEN, ConfigFilePath());
    // A failed write counts as a told file problem too, so a cutter file that cannot be written
    // does not trap the user in OnCancel.
    m_bFileTold = TRUE;
}

void CDlgConfigList::FillLists()
{
    CStringArray makers;
    ListMakers(makers);
    FillListBox(*this, IDC_CONFIG_MAKERS, makers, nullptr);
    // Selecting a row by message sends no LBN_SELCHANGE, so OnSelchangeMakers does not run and
    // FillProducts has to be called below.
    SendDlgItemMessage(IDC_CONFIG_MAKERS, LB_SETCURSEL, 0);
    CStringArray names;
    CWordArray ids;
    ListInstalled(names, ids);
    FillListBox(*this, IDC_CONFIG_INSTALLED, names, &ids);
    FillProducts();
}

void CDlgConfigList::FillProducts()
{
    const int nMaker = Chosen(*this, IDC_CONFIG_MAKERS);
    if (nMaker < 0)
        return;
    CString maker = ItemText(*this, IDC_CONFIG_MAKERS, nMaker);
    CStringArray names;
    CWordArray ids;
    ListProducts(maker, names, ids);
    FillListBox(*this, IDC_CONFIG_PRODUCTS, names, &ids);
}

void CDlgConfigList::OnSelchangeMakers()
{
    FillProducts();
}

// An installed product is chosen in the installed list, not listed twice.
void CDlgConfigList::OnInstall()
{
    const int nProduct = Chosen(*this, IDC_CONFIG_PRODUCTS);
    if (nProduct < 0)
        return;
    const int nID = ItemId(*this, IDC_CONFIG_PRODUCTS, nProduct);
    // The flag is stored before the list is touched, so after a failed write the installed list
    // still shows what it did.
    if (!SetInstalled(nID, 1)) {
        TellNotWritten();
        return;
    }
    const int nCount = static_cast<int>(SendDlgItemMessage(IDC_CONFIG_INSTALLED, LB_GETCOUNT));
    for (int i = 0; i < nCount; ++i) {
        // Rows are matched by record id, not by name, since the id is what SetInstalled stores
        // under.
        if (ItemId(*this, IDC_CONFIG_INSTALLED, i) == nID) {
            SendDlgItemMessage(IDC_CONFIG_INSTALLED, LB_SETCURSEL, static_cast<WPARAM>(i));
            return;
        }
    }
    const CString name = ItemText(*this, IDC_CONFIG_PRODUCTS, nProduct);
    const LRESULT nItem =
        SendDlgItemMessage(IDC_CONFIG_INSTALLED, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
    SendDlgItemMessage(IDC_CONFIG_INSTALLED, LB_SETITEMDATA, static_cast<WPARAM>(nItem), nID);
    SendDlgItemMessage(IDC_CONFIG_INSTALLED, LB_SETCURSEL, static_cast<WPARAM>(nItem));
}

void CDlgConfigList::OnUninstall()
{
    const int nEntry = Chosen(*this, IDC_CONFIG_INSTALLED);
    if (nEntry < 0)
        return;
    // The id is taken from the row while it still exists; the row is deleted only once the cleared
    // flag is stored.
    if (!SetInstalled(ItemId(*this, IDC_CONFIG_INSTALLED, nEntry), 0)) {
        TellNotWritten();
        return;
    }
    SendDlgItemMessage(IDC_CONFIG_INSTALLED, LB_DELETESTRING, static_cast<WPARAM>(nEntry));
}

void CDlgConfigList::OnSetUp()
{
    const int nProduct = Chosen(*this, IDC_CONFIG_PRODUCTS);
    // With nothing selected the id is 0 and the second argument FALSE. Overrides must go by that
    // argument and not by the id: the device dialogs then do nothing, while the format dialog
    // opens with a cleared record.
    SetUpProduct(nProduct < 0 ? 0 : ItemId(*this, IDC_CONFIG_PRODUCTS, nProduct), nProduct >= 0);
}

// Only a file of the configuration file's own name replaces it, whole.
void CDlgConfigList::OnFloppyInstall()
{
    const CString target = ConfigFilePath();
    const CString name = FileNameOf(target);
    CFileDialog dialog(TRUE, nullptr, CString("a:\\") + name, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       AfxLoadString(IDS_FILTER_CONFIG), this);
    if (dialog.DoModal() != IDOK)
        return;
    CString chosen = dialog.GetFileName();
    CString wanted = name;
    // Windows file names ignore case, so both names are lowered first: "CUTTER.CFG" matches
    // "cutter.cfg".
    chosen.MakeLower();
    wanted.MakeLower();
    if (chosen != wanted)
        return;
    // FALSE lets the copy overwrite the existing target. The lists and the state are then read
    // again from the target path, so they show the file now in place.
    CopyFileA(dialog.GetPathName(), target, FALSE);
    FillLists();
    TellFileState();
}

// ---------------------------------------------------------------------------------------

CDlgCutterConfig::CDlgCutterConfig(CWnd* pParent) : CDlgConfigList(IDD_CUTTER_CONFIG, pParent) {}

void CDlgCutterConfig::ListMakers(CStringArray& makers)
{
    GetAllMakerName(makers);
}

void CDlgCutterConfig::ListInstalled(CStringArray& names, CWordArray& ids)
{
    GetUserCutterName(names, ids);
}

void CDlgCutterConfig::ListProducts(CString& maker, CStringArray& names, CWordArray& ids)
{
    GetPartCutterName(maker, names, ids);
}

BOOL CDlgCutterConfig::SetInstalled(int nID, int bInstalled)
{
    return StoreInstalledFlag<tagCUTTERPARA>(nID, bInstalled, GetCutterPara, SetCutterPara);
}

void CDlgCutterConfig::SetUpProduct(int nID, BOOL bChosen)
{
    if (!bChosen)
        return;
    tagCUTTERPARA rec = {};
    GetCutterPara(nID, rec);
    SetUpDeviceRecord(this, rec, DEVICE_CUTTER, CString(), nullptr);
    // The set-up may have changed the record, so the products are listed again. This also clears
    // the selection in the product list.
    FillProducts();
}

CString CDlgCutterConfig::ConfigFilePath()
{
    CString path;
    GetCutterConfigFile(path);
    return path;
}

// A file that cannot give a cutter, as the user has been told, cannot keep him here.
void CDlgCutterConfig::OnCancel()
{
    // Leaving needs at least one installed cutter or an earlier message about the file; otherwise
    // the dialog stays open.
    if (SendDlgItemMessage(IDC_CONFIG_INSTALLED, LB_GETCOUNT) <= 0 && !m_bFileTold) {
        AfxMessageBox(IDS_NEED_CUTTER, MB_OK);
        return;
    }
    CDlgConfigList::OnCancel();
}

int CDlgCutterConfig::FileState()
{
    return configfilestate::DeviceFileState(ConfigFilePath());
}

// ---------------------------------------------------------------------------------------

CDlgGraveConfig::CDlgGraveConfig(CWnd* pParent)
    : CDlgConfigList(IDD_GRAVE_CONFIG, pParent), m_bLaser(0), m_bSaw(0), m_bThird(0)
{
}

void CDlgGraveConfig::ListMakers(CStringArray& makers)
{
    // m_strPath picks the device file for all calls of this class, so it must be set before the
    // dialog opens: OnInitDialog already lists from it.
    GetAllGraveMakerName(makers, m_strPath);
}

void CDlgGraveConfig::ListInstalled(CStringArray& names, CWordArray& ids)
{
    GetUserEngraverName(names, ids, m_strPath);
}

void CDlgGraveConfig::ListProducts(CString& maker, CStringArray& names, CWordArray& ids)
{
    GetPartGraveName(maker, names, ids, m_strPath);
}

BOOL CDlgGraveConfig::SetInstalled(int nID, int bInstalled)
{
    // StoreInstalledFlag passes only an id and a record, so the lambdas add the path that the
    // engraver record functions also need.
    return StoreInstalledFlag<tagCUTTERPARA>(
        nID, bInstalled, [this](int nRecord, tagCUTTERPARA& rec) { GetGravePara(nRecord, rec, m_strPath); },
        [this](int nRecord, tagCUTTERPARA& rec) { return SetGravePara(nRecord, rec, m_strPath); });
}

void CDlgGraveConfig::SetUpProduct(int nID, BOOL bChosen)
{
    if (!bChosen)
        return;
    tagCUTTERPARA rec = {};
    GetGravePara(nID, rec, m_strPath);
    // The laser flag is tested first and wins over the saw flag; with neither set the family is
    // the engraver.
    const int nFamily = m_bLaser ? DEVICE_LASER : (m_bSaw ? DEVICE_SAW : DEVICE_ENGRAVER);
    SetUpDeviceRecord(this, rec, nFamily, m_strPath, nullptr);
}

CString CDlgGraveConfig::ConfigFilePath()
{
    return m_strPath;
}

int CDlgGraveConfig::FileState()
{
    return configfilestate::DeviceFileState(m_strPath);
}

// ---------------------------------------------------------------------------------------

CDlgOutFileConfig::CDlgOutFileConfig(CWnd* pParent) : CDlgConfigList(IDD_OUTFILE_CONFIG, pParent) {}

void CDlgOutFileConfig::ListMakers(CStringArray& makers)
{
    GetAllCfgMakerName(makers);
}

void CDlgOutFileConfig::ListInstalled(CStringArray& names, CWordArray& ids)
{
    GetUserConfigName(names, ids);
}

void CDlgOutFileConfig::ListProducts(CString& maker, CStringArray& names, CWordArray& ids)
{
    GetPartConfigName(maker, names, ids);
}

BOOL CDlgOutFileConfig::SetInstalled(int nID, int bInstalled)
{
    return StoreInstalledFlag<tagGRAVEFILEPARA>(nID, bInstalled, GetConfigPara, SetConfigPara);
}

// Without a chosen product the set-up starts from a cleared configuration, which only "增加"
// stores.
void CDlgOutFileConfig::SetUpProduct(int nID, BOOL bChosen)
{
    tagGRAVEFILEPARA rec = {};
    if (bChosen)
        GetConfigPara(nID, rec);
    SetUpFormatConfig(rec, bChosen != FALSE);
}

CString CDlgOutFileConfig::ConfigFilePath()
{
    CString path;
    GetNewGrave2FileConfigFile(path);
    return path;
}

int CDlgOutFileConfig::FileState()
{
    return configfilestate::FormatsFileState();
}
