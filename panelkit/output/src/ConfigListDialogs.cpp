#include <panelkit/ConfigListDialogs.h>

#include <panelkit/DeviceConfig.h>
#include <panelkit/DeviceSetSheet.h>
#include <panelkit/FormatConfigPages.h>
#include <panelkit/GraveFileConfig.h>

#include "PanelkitRes.h"

#include <classlib/CommonDialogs.h>
#include <classlib/MessageBox.h>

namespace configlistdialogs {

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

int Chosen(const CWnd& dialog, int nID)
{
    return static_cast<int>(dialog.SendDlgItemMessage(nID, LB_GETCURSEL));
}

int ItemId(const CWnd& dialog, int nID, int nItem)
{
    return static_cast<int>(dialog.SendDlgItemMessage(nID, LB_GETITEMDATA, static_cast<WPARAM>(nItem)));
}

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

CString FileNameOf(const CString& path)
{
    return path.Mid(path.ReverseFind('\\') + 1);
}

template <typename Record>
void SetInstalledFlag(Record& rec, int bInstalled)
{
    rec.bInstalled = bInstalled;
}

} // namespace configlistdialogs

using namespace configlistdialogs;

BEGIN_MESSAGE_MAP(CDlgConfigList, CDialog)
    ON_LBN_SELCHANGE(IDC_CONFIG_MAKERS, OnSelchangeMakers)
    ON_LBN_DBLCLK(IDC_CONFIG_PRODUCTS, OnInstall)
    ON_LBN_DBLCLK(IDC_CONFIG_INSTALLED, OnUninstall)
    ON_BN_CLICKED(IDC_CONFIG_ADD, OnInstall)
    ON_BN_CLICKED(IDC_CONFIG_REMOVE, OnUninstall)
    ON_BN_CLICKED(IDC_CONFIG_SETUP, OnSetUp)
    ON_BN_CLICKED(IDC_CONFIG_FLOPPY, OnFloppyInstall)
END_MESSAGE_MAP()

CDlgConfigList::CDlgConfigList(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

BOOL CDlgConfigList::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillLists();
    return TRUE;
}

void CDlgConfigList::FillLists()
{
    CStringArray makers;
    ListMakers(makers);
    FillListBox(*this, IDC_CONFIG_MAKERS, makers, nullptr);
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
    SetInstalled(nID, 1);
    const int nCount = static_cast<int>(SendDlgItemMessage(IDC_CONFIG_INSTALLED, LB_GETCOUNT));
    for (int i = 0; i < nCount; ++i) {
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
    SetInstalled(ItemId(*this, IDC_CONFIG_INSTALLED, nEntry), 0);
    SendDlgItemMessage(IDC_CONFIG_INSTALLED, LB_DELETESTRING, static_cast<WPARAM>(nEntry));
}

void CDlgConfigList::OnSetUp()
{
    const int nProduct = Chosen(*this, IDC_CONFIG_PRODUCTS);
    SetUpProduct(nProduct < 0 ? 0 : ItemId(*this, IDC_CONFIG_PRODUCTS, nProduct), nProduct >= 0);
}

// Only a file of the configuration file's own name replaces it, whole.
void CDlgConfigList::OnFloppyInstall()
{
    const CString target = ConfigFilePath();
    const CString name = FileNameOf(target);
    CFileDialog dialog(TRUE, nullptr, CString("a:\\") + name, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       "Cfg Files(*.cfg)|*.cfg||", this);
    if (dialog.DoModal() != IDOK)
        return;
    CString chosen = dialog.GetFileName();
    CString wanted = name;
    chosen.MakeLower();
    wanted.MakeLower();
    if (chosen != wanted)
        return;
    CopyFileA(dialog.GetPathName(), target, FALSE);
    FillLists();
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

void CDlgCutterConfig::SetInstalled(int nID, int bInstalled)
{
    tagCUTTERPARA rec = {};
    GetCutterPara(nID, rec);
    SetInstalledFlag(rec, bInstalled);
    SetCutterPara(nID, rec);
}

void CDlgCutterConfig::SetUpProduct(int nID, BOOL bChosen)
{
    if (!bChosen)
        return;
    tagCUTTERPARA rec = {};
    GetCutterPara(nID, rec);
    SetUpDeviceRecord(this, rec, DEVICE_CUTTER, CString(), nullptr);
    FillProducts();
}

CString CDlgCutterConfig::ConfigFilePath()
{
    CString path;
    GetCutterConfigFile(path);
    return path;
}

// A file without any cutter to install cannot keep the user here.
void CDlgCutterConfig::OnCancel()
{
    if (SendDlgItemMessage(IDC_CONFIG_INSTALLED, LB_GETCOUNT) <= 0) {
        AfxMessageBox(IDS_NEED_CUTTER, MB_OK);
        if (SendDlgItemMessage(IDC_CONFIG_MAKERS, LB_GETCOUNT) > 0)
            return;
    }
    CDlgConfigList::OnCancel();
}

// ---------------------------------------------------------------------------------------

CDlgGraveConfig::CDlgGraveConfig(CWnd* pParent)
    : CDlgConfigList(IDD_GRAVE_CONFIG, pParent), m_bLaser(0), m_bSaw(0), m_bThird(0)
{
}

void CDlgGraveConfig::ListMakers(CStringArray& makers)
{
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

void CDlgGraveConfig::SetInstalled(int nID, int bInstalled)
{
    tagCUTTERPARA rec = {};
    GetGravePara(nID, rec, m_strPath);
    SetInstalledFlag(rec, bInstalled);
    SetGravePara(nID, rec, m_strPath);
}

void CDlgGraveConfig::SetUpProduct(int nID, BOOL bChosen)
{
    if (!bChosen)
        return;
    tagCUTTERPARA rec = {};
    GetGravePara(nID, rec, m_strPath);
    const int nFamily = m_bLaser ? DEVICE_LASER : (m_bSaw ? DEVICE_SAW : DEVICE_ENGRAVER);
    SetUpDeviceRecord(this, rec, nFamily, m_strPath, nullptr);
}

CString CDlgGraveConfig::ConfigFilePath()
{
    return m_strPath;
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

void CDlgOutFileConfig::SetInstalled(int nID, int bInstalled)
{
    tagGRAVEFILEPARA rec = {};
    GetConfigPara(nID, rec);
    SetInstalledFlag(rec, bInstalled);
    SetConfigPara(nID, rec);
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
