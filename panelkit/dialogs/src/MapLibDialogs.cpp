/*
 * Provides three dialogs for symbol libraries: one manages the list of user libraries, one picks a
 * library to add to, and one edits the emblem library. The first two load the same settings
 * section; the manager rewrites it as a whole on OK, while the picker updates one entry through
 * StoreCount. The manager creates and copies library files at once, so cancelling drops the
 * changes to the list but not the files. The emblem dialog bypasses the settings and works on one
 * fixed file in the program folder, keeping its list rows in step with the symbols there.
 */
#include <panelkit/MapLibDialogs.h>
#include <panelkit/UserLibFile.h>

#include "DialogValues.h"
#include "PanelkitRes.h"

#include <classlib/CommonDialogs.h>
#include <classlib/MessageBox.h>
#include <itempool/SettingsFile.h>

namespace {

const int FLAG_CELL_SIZE = 48;
const double FLAG_SIZE_MAX = 1000.0;
const int MANAGER_COLUMN_WIDTH = 200;

// Folders count as well as files, which OnInitDialog relies on when it tests the library folder.
bool FileExists(const CString& path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

CString JoinPath(CString& folder, const CString& file)
{
    CString path;
    CombinePathFileName(path, folder, file);
    return path;
}

// The file name part of a path.
CString FileNameOf(const CString& path)
{
    // Without a backslash ReverseFind gives -1, so Mid starts at 0 and returns the whole text.
    return path.Mid(path.ReverseFind('\\') + 1);
}

} // namespace

// ---------------------------------------------------------------------------------------
// The user library manager.

BEGIN_MESSAGE_MAP(CDlgMaplibManager, CDialog)
    ON_BN_CLICKED(IDC_MANAGER_ADD, OnAdd)
    ON_BN_CLICKED(IDC_MANAGER_RENAME, OnRename)
    ON_BN_CLICKED(IDC_MANAGER_BACKUP, OnBackup)
    ON_BN_CLICKED(IDC_MANAGER_IMPORT, OnImport)
    ON_NOTIFY(LVN_ENDLABELEDITA, IDC_MANAGER_LIST, OnEndLabelEdit)
END_MESSAGE_MAP()

CDlgMaplibManager::CDlgMaplibManager(CWnd* pParent) : CDialog(IDD_MAPLIB_MANAGER, pParent) {}

BOOL CDlgMaplibManager::OnInitDialog()
{
    m_LibList.SubclassDlgItem(IDC_MANAGER_LIST, this);
    CDialog::OnInitDialog();
    m_LibList.InsertColumn(0, "", LVCFMT_LEFT, MANAGER_COLUMN_WIDTH);
    CArray<tagMAPLIBENTRY, tagMAPLIBENTRY&> entries;
    ReadMapLibSection(USERLIB_SECTION, m_strFolder, entries);
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        AppendLibrary(entries[i].strName, entries[i].strFile, entries[i].nCount);
    // A configured folder that does not exist is created now, so that adding and importing have
    // somewhere to write.
    if (!m_strFolder.IsEmpty() && !FileExists(m_strFolder))
        CreateDirectoryA(m_strFolder, nullptr);
    return TRUE;
}

// m_FileNames runs parallel to the rows: row i belongs to file name i. This holds because rows are
// only appended, so sorting or deleting rows would have to reorder the array too. The symbol count
// travels as item data until OnOK writes it.
void CDlgMaplibManager::AppendLibrary(const CString& label, const CString& file, int nCount)
{
    const int nItem = m_LibList.InsertItem(m_LibList.GetItemCount(), label);
    m_LibList.SetItemData(nItem, static_cast<DWORD_PTR>(nCount));
    m_FileNames.Add(file);
}

int CDlgMaplibManager::FirstSelected() const
{
    return m_LibList.GetNextItem(-1, LVNI_SELECTED);
}

CString CDlgMaplibManager::NewLibraryName()
{
    CString name;
    // The low 16 bits of the tick count become four hex digits, so 0x1234ABCD gives "vx6abcd.ulb".
    // If that name is taken, the loop repeats until the clock has moved on to a free one.
    do
        name.Format("vx6%04x.ulb", static_cast<unsigned>(GetTickCount() & 0xFFFF));
    while (FileExists(JoinPath(m_strFolder, name)));
    return name;
}

void CDlgMaplibManager::OnAdd()
{
    const CString name = NewLibraryName();
    CString path = JoinPath(m_strFolder, name);
    // The file comes first, so a failure leaves the list without a row that has no library behind
    // it.
    if (!CreateNullUserLib(path))
        return;
    AppendLibrary(name, name, 0);
    m_LibList.SetFocus();
    // Opens the new row for naming, as its label is only the generated file name so far. The list
    // must have the focus before EditLabel works.
    m_LibList.EditLabel(m_LibList.GetItemCount() - 1);
}

void CDlgMaplibManager::OnRename()
{
    const int nItem = FirstSelected();
    if (nItem < 0)
        return;
    m_LibList.SetFocus();
    m_LibList.EditLabel(nItem);
}

void CDlgMaplibManager::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR)->item;
    // The text is null when editing was cancelled, and an empty label is refused too; the old
    // label then stays. Since the result of 0 rejects the control's own change, an accepted label
    // is set by hand. The library's file name is not affected.
    if (item.pszText != nullptr && item.pszText[0] != '\0')
        m_LibList.SetItemText(item.iItem, 0, item.pszText);
}

void CDlgMaplibManager::OnBackup()
{
    const int nItem = FirstSelected();
    if (nItem < 0)
        return;
    CString filter;
    filter.LoadString(IDS_USERLIB_FILTER);
    CFileDialog dialog(FALSE, "ulb", "*.ulb", OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, filter, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Overwriting is allowed here because the file dialog has already asked about it.
    CopyFileA(JoinPath(m_strFolder, m_FileNames[nItem]), dialog.GetPathName(), FALSE);
}

// A library of the same file name in the folder is kept: the import then takes a new name.
void CDlgMaplibManager::OnImport()
{
    CString filter;
    filter.LoadString(IDS_USERLIB_FILTER);
    CFileDialog dialog(TRUE, "ulb", "*.ulb", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, this);
    if (dialog.DoModal() != IDOK)
        return;
    CString source = dialog.GetPathName();
    const int nCount = GetUserLibNumbers(source);
    // A negative count means the file cannot be taken as a library, so nothing is copied or
    // listed.
    if (nCount < 0)
        return;
    const CString label = FileNameOf(source);
    // Only the stored name changes on a clash. If "roads.ulb" is already in the folder, the copy
    // might become "vx6abcd.ulb" while the row is still labelled "roads.ulb".
    const CString name = FileExists(JoinPath(m_strFolder, label)) ? NewLibraryName() : label;
    if (!CopyFileA(source, JoinPath(m_strFolder, name), TRUE))
        return;
    AppendLibrary(label, name, nCount);
    m_LibList.SetFocus();
    m_LibList.EditLabel(m_LibList.GetItemCount() - 1);
}

void CDlgMaplibManager::OnOK()
{
    CWnd* pFocus = GetFocus();
    // Enter in the list, or in the label editor that is its child window, also arrives as OK. It
    // then starts editing the selected label instead of closing the dialog.
    if (pFocus != nullptr && (pFocus->m_hWnd == m_LibList.m_hWnd || ::IsChild(m_LibList.m_hWnd, pFocus->m_hWnd))) {
        const int nItem = FirstSelected();
        if (nItem >= 0)
            m_LibList.EditLabel(nItem);
        return;
    }
    CString settings;
    GetINIFileName(settings);
    // A null key removes the whole section, so no entry from the earlier list survives. The path
    // and all rows must therefore be written again afterwards.
    WritePrivateProfileStringA(USERLIB_SECTION, nullptr, nullptr, settings);
    WritePrivateProfileStringA(USERLIB_SECTION, "PATH", m_strFolder, settings);
    for (int i = 0; i < m_LibList.GetItemCount(); ++i)
        WriteUserLibEntry(USERLIB_SECTION, m_LibList.GetItemText(i, 0), m_FileNames[i],
                          static_cast<int>(m_LibList.GetItemData(i)));
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// Adding to a user library.

BEGIN_MESSAGE_MAP(CDlgAddToUserLib, CDialog)
    ON_CBN_SELCHANGE(IDC_ADDTO_LIBRARY, OnSelchangeLibrary)
END_MESSAGE_MAP()

CDlgAddToUserLib::CDlgAddToUserLib(CWnd* pParent) : CDialog(IDD_ADDTO_USERLIB, pParent), m_nIndex(-1) {}

BOOL CDlgAddToUserLib::OnInitDialog()
{
    m_LibCmb.SubclassDlgItem(IDC_ADDTO_LIBRARY, this);
    CDialog::OnInitDialog();
    ReadMapLibSection(USERLIB_SECTION, m_strFolder, m_Entries);
    // The position in the box later serves as the index into m_Entries, so the box must keep the
    // order in which entries are added.
    for (INT_PTR i = 0; i < m_Entries.GetSize(); ++i) {
        const int nItem = m_LibCmb.AddString(m_Entries[i].strName);
        m_LibCmb.SetItemData(nItem, static_cast<DWORD_PTR>(m_Entries[i].nCount));
    }
    m_LibCmb.SetCurSel(0);
    m_nIndex = m_LibCmb.GetCurSel();
    return TRUE;
}

// Takes the symbol count from the library file itself, not from the settings, and warns if the
// library is bad or has no room. A library holding exactly USERLIB_MAX_SYMBOLS is already refused.
// On success m_nIndex and m_strPath describe the chosen library.
int CDlgAddToUserLib::CheckChosen()
{
    m_nIndex = m_LibCmb.GetCurSel();
    if (m_nIndex < 0 || m_nIndex >= m_Entries.GetSize())
        return 0;
    m_strPath = JoinPath(m_strFolder, m_Entries[m_nIndex].strFile);
    const int nCount = GetUserLibNumbers(m_strPath);
    if (nCount == USERLIB_BAD || nCount == USERLIB_FULL || nCount >= USERLIB_MAX_SYMBOLS) {
        CString message;
        message.LoadString(nCount == USERLIB_BAD ? IDS_USERLIB_BAD : IDS_USERLIB_FULL);
        AfxMessageBox(message, MB_ICONWARNING);
        return 0;
    }
    return 1;
}

// Gives the warning as soon as a library is picked; the result can be ignored because OnOK checks
// again.
void CDlgAddToUserLib::OnSelchangeLibrary()
{
    CheckChosen();
}

void CDlgAddToUserLib::OnOK()
{
    if (CheckChosen())
        EndDialog(IDOK);
}

// Records a new symbol count in the settings for the library chosen last. Without a valid choice,
// or with a negative count, nothing is written.
void CDlgAddToUserLib::StoreCount(int nCount)
{
    if (m_nIndex < 0 || m_nIndex >= m_Entries.GetSize() || nCount < 0)
        return;
    WriteUserLibEntry(USERLIB_SECTION, m_Entries[m_nIndex].strName, m_Entries[m_nIndex].strFile, nCount);
}

// ---------------------------------------------------------------------------------------
// The emblems.

BEGIN_MESSAGE_MAP(CDlgFlagManage, CValueDialog)
    ON_BN_CLICKED(IDC_FLAG_ADD, OnAdd)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_MESSAGE(MAPLIB_DELETE, OnDeleteFlag)
END_MESSAGE_MAP()

CDlgFlagManage::CDlgFlagManage(CWnd* pParent)
    : CValueDialog(IDD_FLAG_MANAGE, pParent), m_nIndex(0), m_dSize(3.0), m_bCanAdd(0)
{
    BindSpin(IDC_FLAG_SIZE_SPIN, m_dSize, 0.1);
}

void CDlgFlagManage::DoDataExchange(CDataExchange* pDX)
{
    CValueDialog::DoDataExchange(pDX);
    RoundForShow({&m_dSize});
    valueexchange::DDX_Hundredths(pDX, IDC_FLAG_SIZE, m_dSize);
    // MFC expects the range check right after the exchange of the same control, so that a failure
    // returns the focus to that field.
    DDV_MinMaxDouble(pDX, m_dSize, 0.0, FLAG_SIZE_MAX);
    DDX_LBIndex(pDX, IDC_FLAG_LIST, m_nIndex);
}

BOOL CDlgFlagManage::OnInitDialog()
{
    m_strPath = GetProgramFolder() + "\\crestset.smb";
    int nCount = GetUserLibNumbers(m_strPath);
    // An emblem file that is missing or unreadable is replaced by an empty library, and -1 leaves
    // the list without a selection.
    if (nCount < 0) {
        CreateNullUserLib(m_strPath);
        m_nIndex = -1;
        nCount = 0;
    }
    m_FlagList.SubclassDlgItem(IDC_FLAG_LIST, this);
    m_FlagList.SetColumnWidth(FLAG_CELL_SIZE);
    m_FlagList.m_nKind = MAPLIB_KIND_USER;
    m_FlagList.m_strFolder = GetProgramFolder();
    m_FlagList.m_strFileName = "crestset.smb";
    // Each row stands for the symbol at the same index in the file, so the text can stay empty.
    // The rows must exist before the base class initialises, because DDX_LBIndex can only select a
    // row that is there.
    for (int i = 0; i < nCount; ++i)
        m_FlagList.AddString("");
    CValueDialog::OnInitDialog();
    GetDlgItem(IDC_FLAG_ADD)->EnableWindow(m_bCanAdd);
    return TRUE;
}

void CDlgFlagManage::KeepSpinValueInRange(UINT)
{
    m_dSize = WithinRange{0.0, FLAG_SIZE_MAX}(m_dSize);
}

// An outline is added at most once for each opening.
void CDlgFlagManage::OnAdd()
{
    // The row is appended only once the file has taken the outline, which keeps rows and symbols
    // aligned.
    if (!m_bCanAdd || AddUserLib(m_strPath, m_Rings) <= 0)
        return;
    m_bCanAdd = 0;
    m_FlagList.AddString("");
    GetDlgItem(IDC_FLAG_ADD)->EnableWindow(FALSE);
}

// Removes the selected symbol from the file first and its row only if that worked, since later
// calls use the row number as the symbol index. Returns 1 when something was removed, otherwise 0.
LRESULT CDlgFlagManage::OnDeleteFlag(WPARAM, LPARAM)
{
    const int nItem = m_FlagList.GetCurSel();
    if (nItem < 0 || !RemoveUserLib(m_strPath, nItem))
        return 0;
    m_FlagList.DeleteString(static_cast<UINT>(nItem));
    return 1;
}

void CDlgFlagManage::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // A list box from a dialog template can ask for its item size before OnInitDialog has
    // subclassed it. Matching by control ID lets m_FlagList answer even then.
    if (nIDCtl == IDC_FLAG_LIST)
        m_FlagList.MeasureItem(lpMeasureItemStruct);
    else
        CValueDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CDlgFlagManage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_FLAG_LIST)
        m_FlagList.DrawItem(lpDrawItemStruct);
    else
        CValueDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
