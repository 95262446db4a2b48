/*
 * Lets the user pick a symbol from a library, together with its number, width and height. The
 * choices form a chain: the type gives a settings section, the section fills the library names,
 * and the chosen library fills the symbol list, so a change at one step resets those after it.
 * ResetMapNameCmb stores the section and folder that ResetMapList then reads again. The index in
 * the name combo must match both the settings entries and m_FileNames. Deleting a symbol updates
 * the file, then the settings, then the list.
 */
#include <panelkit/MapLibPicker.h>
#include <panelkit/UserLibFile.h>

#include "DialogValues.h"
#include "PanelkitRes.h"

#include <itempool/SettingsFile.h>

namespace {

const char MAPLIB_TYPE_SECTION[] = "MAP LIB TYPE";
const int MAPLIB_CELL_SIZE = 48;
const int MAPLIB_DEFAULT_SIZE = 64;

// A whole number from an edit, or the value it had when the edit holds none.
int ReadIntItem(CWnd& dialog, int nID, int nValue)
{
    BOOL bRead = FALSE;
    // The last argument allows a minus sign, so "-5" is read as -5; the cast turns the unsigned
    // result back into that number.
    const int nRead = static_cast<int>(GetDlgItemInt(dialog.m_hWnd, nID, &bRead, TRUE));
    return bRead ? nRead : nValue;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgMapLib, CDialog)
    ON_CBN_SELCHANGE(IDC_MAPLIB_TYPE, OnSelchangeType)
    ON_CBN_SELCHANGE(IDC_MAPLIB_NAME, OnSelchangeName)
    ON_LBN_SELCHANGE(IDC_MAPLIB_LIST, OnSelchangeList)
    ON_EN_KILLFOCUS(IDC_MAPLIB_WIDTH, OnKillfocusWidth)
    ON_EN_KILLFOCUS(IDC_MAPLIB_HEIGHT, OnKillfocusHeight)
    ON_BN_CLICKED(IDC_MAPLIB_EQUAL, OnEqual)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_MAPLIB_NUMBER_SPIN, IDC_MAPLIB_HEIGHT_SPIN, OnSpin)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_MESSAGE(MAPLIB_DELETE, OnDeleteLegend)
END_MESSAGE_MAP()

CDlgMapLib::CDlgMapLib(CWnd* pParent)
    : CDialog(IDD_MAPLIB, pParent), m_nEqual(0), m_nNumber(1), m_nWidth(MAPLIB_DEFAULT_SIZE),
      m_nHeight(MAPLIB_DEFAULT_SIZE), m_nKind(MAPLIB_KIND_USER), m_nCount(0)
{
}

void CDlgMapLib::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAPLIB_TYPE, m_TypeCmb);
    DDX_Control(pDX, IDC_MAPLIB_NAME, m_NameCmb);
    DDX_Check(pDX, IDC_MAPLIB_EQUAL, m_nEqual);
    DDX_Text(pDX, IDC_MAPLIB_NUMBER, m_nNumber);
    DDX_Text(pDX, IDC_MAPLIB_WIDTH, m_nWidth);
    DDX_Text(pDX, IDC_MAPLIB_HEIGHT, m_nHeight);
}

BOOL CDlgMapLib::OnInitDialog()
{
    // The list is not part of DoDataExchange, so it is subclassed here, and its link back to the
    // picker is set before the base call.
    m_MapList.SubclassDlgItem(IDC_MAPLIB_LIST, this);
    m_MapList.m_pPicker = this;
    CDialog::OnInitDialog();
    m_MapList.MakeDragList();
    m_MapList.SetColumnWidth(MAPLIB_CELL_SIZE);
    CStringArray sections;
    CStringArray types;
    GetININameString(MAPLIB_TYPE_SECTION, sections, types);
    for (INT_PTR i = 0; i < types.GetSize(); ++i)
        m_TypeCmb.AddString(types[i]);
    // Without any types there is nothing to select, and the name combo and the list stay empty.
    if (types.GetSize() == 0)
        return TRUE;
    m_TypeCmb.SetCurSel(0);
    CString type = SelectedType();
    ResetMapNameCmb(type);
    if (m_MapList.GetCount() > 0)
        m_MapList.SetCurSel(0);
    return TRUE;
}

// Gives an empty string when no type is selected.
CString CDlgMapLib::SelectedType()
{
    CString type;
    const int nSel = m_TypeCmb.GetCurSel();
    if (nSel >= 0)
        m_TypeCmb.GetLBText(nSel, type);
    return type;
}

// Finds the section belonging to a type name and fills the library combo from it. The settings are
// read afresh on each call. If two types share a name the last one wins, and an unknown name
// leaves the section empty.
void CDlgMapLib::ResetMapNameCmb(CString& strType)
{
    CStringArray sections;
    CStringArray types;
    GetININameString(MAPLIB_TYPE_SECTION, sections, types);
    m_strSection.Empty();
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        if (types[i] == strType)
            m_strSection = sections[i];
    }
    CArray<tagMAPLIBENTRY, tagMAPLIBENTRY&> entries;
    ReadMapLibSection(m_strSection, m_strFolder, entries);
    m_NameCmb.ResetContent();
    m_FileNames.RemoveAll();
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        // The item data follows the index AddString returns, but m_FileNames is filled in entry
        // order. The two agree only while the combo keeps its entries in the order added.
        const int nItem = m_NameCmb.AddString(entries[i].strName);
        m_NameCmb.SetItemData(nItem, static_cast<DWORD_PTR>(entries[i].nCount));
        m_FileNames.Add(entries[i].strFile);
    }
    // In an empty combo this selects nothing, and ResetMapList(0) then just clears the list.
    m_NameCmb.SetCurSel(0);
    ResetMapList(0);
}

// Shows the symbols of one library. An index outside the entries, such as -1 for no selection,
// leaves an empty list and a count of 0.
void CDlgMapLib::ResetMapList(int nIndex)
{
    CArray<tagMAPLIBENTRY, tagMAPLIBENTRY&> entries;
    ReadMapLibSection(m_strSection, m_strFolder, entries);
    m_MapList.ResetContent();
    m_nCount = 0;
    if (nIndex < 0 || nIndex >= entries.GetSize())
        return;
    const tagMAPLIBENTRY& entry = entries[nIndex];
    m_nKind = entry.nKind;
    m_nCount = entry.nCount > 0 ? entry.nCount : 0;
    // The rows need no text: the list draws them itself, and only their number matters here.
    for (int i = 0; i < m_nCount; ++i)
        m_MapList.AddString("");
    // The count may have changed since the combo was filled, for instance after a deletion, so its
    // item data is refreshed.
    m_NameCmb.SetItemData(nIndex, static_cast<DWORD_PTR>(m_nCount));
    m_MapList.m_strFolder = m_strFolder;
    m_MapList.m_strFileName = entry.strFile;
    m_MapList.m_nKind = m_nKind;
    m_MapList.m_strTypeName = SelectedType();
    m_MapList.m_strLibName = entry.strName;
}

// Switches to the last type in the combo and opens library nIndex there. ResetMapNameCmb selects
// the first library, so the wanted one has to be chosen after it.
void CDlgMapLib::ResetUserLib(UINT nIndex)
{
    const int nTypes = m_TypeCmb.GetCount();
    if (nTypes <= 0)
        return;
    m_TypeCmb.SetCurSel(nTypes - 1);
    CString type = SelectedType();
    ResetMapNameCmb(type);
    m_NameCmb.SetCurSel(static_cast<int>(nIndex));
    ResetMapList(static_cast<int>(nIndex));
    if (m_MapList.GetCount() > 0)
        m_MapList.SetCurSel(0);
}

// Reads the controls one by one instead of through UpdateData, so an edit without a number keeps
// its last value and raises no message. With the equal box checked the width wins: 80 by 64 is
// returned as 80 by 80.
void CDlgMapLib::GetItemWH(int& nWidth, int& nHeight)
{
    m_nEqual = IsDlgButtonChecked(IDC_MAPLIB_EQUAL) == BST_CHECKED;
    m_nWidth = ReadIntItem(*this, IDC_MAPLIB_WIDTH, m_nWidth);
    m_nHeight = ReadIntItem(*this, IDC_MAPLIB_HEIGHT, m_nHeight);
    if (m_nEqual)
        m_nHeight = m_nWidth;
    nWidth = m_nWidth;
    nHeight = m_nHeight;
}

void CDlgMapLib::OnSelchangeType()
{
    CString type = SelectedType();
    ResetMapNameCmb(type);
}

void CDlgMapLib::OnSelchangeName()
{
    ResetMapList(m_NameCmb.GetCurSel());
}

void CDlgMapLib::OnSelchangeList()
{
    // Numbers shown to the user start at 1: row 4 is number 5, and no selection gives 0.
    m_nNumber = m_MapList.GetCurSel() + 1;
    SetDlgItemInt(IDC_MAPLIB_NUMBER, static_cast<UINT>(m_nNumber), TRUE);
}

// The side just edited decides. For 80 by 64 with equal sides, leaving the width gives 80 by 80
// and leaving the height gives 64 by 64.
void CDlgMapLib::FollowEqual(BOOL bFromWidth)
{
    if (!UpdateData(TRUE))
        return;
    if (m_nEqual) {
        if (bFromWidth)
            m_nHeight = m_nWidth;
        else
            m_nWidth = m_nHeight;
    }
    UpdateData(FALSE);
}

void CDlgMapLib::OnKillfocusWidth()
{
    FollowEqual(TRUE);
}

void CDlgMapLib::OnKillfocusHeight()
{
    FollowEqual(FALSE);
}

void CDlgMapLib::OnEqual()
{
    FollowEqual(TRUE);
}

// Brings the number into range and selects its row: 12 in a library of 10 becomes 10, and a
// negative number becomes 1. An empty library ends at 0, so SetCurSel(-1) clears the selection.
void CDlgMapLib::SelectNumber()
{
    if (m_nNumber < 0)
        m_nNumber = 1;
    if (m_nNumber > m_nCount)
        m_nNumber = m_nCount;
    m_MapList.SetCurSel(m_nNumber - 1);
    SetDlgItemInt(IDC_MAPLIB_NUMBER, static_cast<UINT>(m_nNumber), TRUE);
}

void CDlgMapLib::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!UpdateData(TRUE))
        return;
    const int nStep = -SpinDelta(pNMHDR);
    if (nID == IDC_MAPLIB_NUMBER_SPIN) {
        m_nNumber += nStep;
        // SelectNumber writes the number field itself, so the return below can skip
        // UpdateData(FALSE).
        SelectNumber();
        return;
    }
    // A reference, so the step and the lower limit of 1 act on the member itself. It aliases one
    // of the two sides, and copying it to both below is still correct.
    int& nValue = nID == IDC_MAPLIB_WIDTH_SPIN ? m_nWidth : m_nHeight;
    nValue += nStep;
    if (nValue <= 0)
        nValue = 1;
    if (m_nEqual) {
        m_nWidth = nValue;
        m_nHeight = nValue;
    }
    UpdateData(FALSE);
}

// Enter never closes the picker: in the number field it selects that symbol, and in either case
// the focus moves on.
void CDlgMapLib::OnOK()
{
    if (GetFocus() == GetDlgItem(IDC_MAPLIB_NUMBER)) {
        m_nNumber = ReadIntItem(*this, IDC_MAPLIB_NUMBER, m_nNumber);
        SelectNumber();
    }
    NextDlgCtrl();
}

void CDlgMapLib::OnCancel()
{
    // The window is only hidden, so its selections are still there when it is shown again.
    ShowWindow(SW_HIDE);
}

void CDlgMapLib::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (nIDCtl == IDC_MAPLIB_LIST)
        m_MapList.MeasureItem(lpMeasureItemStruct);
    else
        CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CDlgMapLib::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_MAPLIB_LIST)
        m_MapList.DrawItem(lpDrawItemStruct);
    else
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The settings take the count the file has after the removal, whatever the removal answered.
LRESULT CDlgMapLib::OnDeleteLegend(WPARAM, LPARAM)
{
    const int nSymbol = m_MapList.GetCurSel();
    const int nLibrary = m_NameCmb.GetCurSel();
    // Kinds up to MAPLIB_KIND_FONT_DOWN cannot be edited. 0 tells the sender that no removal was
    // tried.
    if (m_nKind <= MAPLIB_KIND_FONT_DOWN || nSymbol < 0 || nLibrary < 0 || nLibrary >= m_FileNames.GetSize())
        return 0;
    CString path = m_MapList.GetLibraryPath();
    RemoveUserLib(path, nSymbol);
    const int nCount = GetUserLibNumbers(path);
    // A negative count means the file gave no usable number, and the settings entry is left as it
    // is.
    if (nCount >= 0) {
        CString name;
        m_NameCmb.GetLBText(nLibrary, name);
        WriteUserLibEntry(m_strSection, name, m_FileNames[nLibrary], nCount);
    }
    // Must follow the settings update, because ResetMapList takes the symbol count from the
    // settings.
    ResetMapList(nLibrary);
    if (m_MapList.GetCount() > 0)
        m_MapList.SetCurSel(0);
    return 1;
}
