/*
 * Registers further languages and edits the letter forms of a joined script. Items of the
 * registered list carry the language id as item data; choosing one takes its record from the
 * language table into the members and then the controls, and add and change go the reverse way.
 * m_Table holds the letter forms between these steps: choosing a language loads it, the grid
 * dialog edits it through a pointer, and the next add or change passes it on with the record. Grid
 * edits therefore reach the language table only with that later step.
 */
#include "DlgRegLanguage.h"

#include "ShellDialogItems.h"

#include "Vexlor6Res.h"

#include <itempool/LanguageTable.h>
#include <itempool/SettingsFile.h>
#include <itempool/WeiWordChange.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int SECTION_KEYS_BYTES = 8192;
const int SECTION_VALUE_BYTES = 80;
// The language table keeps a name of 15 characters and its terminating zero.
const int LANGUAGE_NAME_CHARS = 15;
// Both ends are included, so the grid has 127 - 33 + 1 = 95 rows, and the table entry of a code is
// at code - 33.
const int FIRST_CODE = 33;
const int LAST_CODE = 127;
// Must stay equal to the position of the eight-bit button in its radio group, because DDX_Radio
// stores that position in m_nEncoding.
const int ENCODING_EIGHT_BIT = 1;

// The names of a section of "language.ini" with their numbers as item data, in file order.
void FillFromLanguageSettings(CComboBox& list, const char* pszSection)
{
    CString folder = GetProgramFolder();
    CString path;
    CombinePathFileName(path, folder, "language.ini");
    std::vector<char> keys(SECTION_KEYS_BYTES, '\0');
    // With a null key name the call returns the key names of the section, one after another, each
    // ended by a zero and the last by a second one. That empty string ends the loop, also when the
    // section is missing or the names were cut to fit the buffer.
    GetPrivateProfileStringA(pszSection, nullptr, "", keys.data(), SECTION_KEYS_BYTES, path);
    for (const char* pKey = keys.data(); *pKey != '\0'; pKey += std::strlen(pKey) + 1) {
        char value[SECTION_VALUE_BYTES] = {};
        GetPrivateProfileStringA(pszSection, pKey, "", value, sizeof(value), path);
        const int nItem = list.AddString(pKey);
        // The number goes to the index AddString returned, since a sorted list may place the item
        // elsewhere than at the end. A value that is not a number is stored as 0.
        list.SetItemData(nItem, static_cast<DWORD_PTR>(std::atoi(value)));
    }
}

// The item whose data is the value; the selection stays when none has it.
void SelectByData(CComboBox& list, int nValue)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (static_cast<int>(list.GetItemData(i)) == nValue) {
            list.SetCurSel(i);
            return;
        }
    }
}

// The grid's columns by the form they show: front, middle, back, alone.
const int FORM_OF_COLUMN[] = {1, 2, 3, 0};

CString Decimal(int nValue)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", nValue);
    return CString(text);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgRegLanguage, CDialog)
    ON_CBN_SELCHANGE(IDC_LANG_REGISTERED, OnLanguageChosen)
    ON_BN_CLICKED(IDC_LANG_ADD, OnAddLanguage)
    ON_BN_CLICKED(IDC_LANG_CHANGE, OnChangeLanguage)
    ON_BN_CLICKED(IDC_LANG_DELETE, OnDeleteLanguage)
    ON_BN_CLICKED(IDC_LANG_VARIANT, OnVariantCheck)
    ON_BN_CLICKED(IDC_LANG_7BIT, OnEncoding)
    ON_BN_CLICKED(IDC_LANG_8BIT, OnEncoding)
    ON_BN_CLICKED(IDC_LANG_DOUBLE, OnEncoding)
    ON_BN_CLICKED(IDC_LANG_TABLE, OnVariantTable)
END_MESSAGE_MAP()

CDlgRegLanguage::CDlgRegLanguage(CWnd* pParent)
    : CDialog(IDD_REG_LANGUAGE, pParent), m_nEncoding(0), m_bVariant(0), m_Table()
{
}

// The combo boxes of character set and language id are only attached here; their selections are
// moved by ShowRecord and FillRecord, so UpdateData alone does not carry them.
void CDlgRegLanguage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LANG_REGISTERED, m_Registered);
    DDX_Control(pDX, IDC_LANG_ID, m_LangIDs);
    DDX_Control(pDX, IDC_LANG_CHARSET, m_CharSets);
    DDX_Radio(pDX, IDC_LANG_7BIT, m_nEncoding);
    DDX_Check(pDX, IDC_LANG_VARIANT, m_bVariant);
    DDX_Text(pDX, IDC_LANG_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, LANGUAGE_NAME_CHARS);
}

// The table of the joined script of this installation is the start of a new language's.
BOOL CDlgRegLanguage::OnInitDialog()
{
    // Must come first: its data exchange attaches the combo boxes that the following lines fill.
    CDialog::OnInitDialog();
    static_cast<CEdit*>(GetDlgItem(IDC_LANG_NAME))->SetLimitText(LANGUAGE_NAME_CHARS);
    FillFromLanguageSettings(m_LangIDs, "LANGID");
    FillFromLanguageSettings(m_CharSets, "CHARSET");
    m_LangIDs.SetCurSel(0);
    m_CharSets.SetCurSel(0);
    FillRegistered();
    const CWeiWordChange letterForms;
    m_Table = letterForms.GetTable();
    if (m_Registered.GetCount() > 0) {
        m_Registered.SetCurSel(0);
        tagLANGUAGEINFO info = {};
        if (GetLangInfobyLanguageID(info, SelectedLanguage()) >= 0)
            ShowRecord(info);
    }
    EnableDialogItems(*this, {IDC_LANG_VARIANT, IDC_LANG_TABLE}, FALSE);
    return TRUE;
}

void CDlgRegLanguage::FillRegistered()
{
    // Clearing the list also drops its selection, so a caller that wants one must set it again
    // afterwards.
    m_Registered.ResetContent();
    CStringArray names;
    CWordArray ids;
    ReadAllLanguageInfo(names, ids);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const int nItem = m_Registered.AddString(names[i]);
        m_Registered.SetItemData(nItem, ids[i]);
    }
}

// Returns -1 when nothing is selected, which leaves 0 usable as an id; callers test for a negative
// result.
int CDlgRegLanguage::SelectedLanguage() const
{
    const int nItem = m_Registered.GetCurSel();
    return nItem >= 0 ? static_cast<int>(m_Registered.GetItemData(nItem)) : -1;
}

void CDlgRegLanguage::ShowRecord(const tagLANGUAGEINFO& info)
{
    m_bVariant = info.nLetterForm;
    m_nEncoding = info.nCoding;
    SelectByData(m_CharSets, info.nCharSet);
    SelectByData(m_LangIDs, info.nLangID);
    // The length is bounded by the field, so a name that fills it without a terminating zero is
    // still read correctly.
    m_strName = CString(info.szName, static_cast<int>(strnlen(info.szName, sizeof(info.szName))));
    UpdateData(FALSE);
}

// Expects UpdateData(TRUE) to have run, as encoding, letter-form flag and name come from the
// members. With no character set selected, the value already in the record stays.
void CDlgRegLanguage::FillRecord(tagLANGUAGEINFO& info) const
{
    info.nLetterForm = m_bVariant;
    info.nCoding = m_nEncoding;
    const int nCharSet = m_CharSets.GetCurSel();
    if (nCharSet >= 0)
        info.nCharSet = static_cast<int>(m_CharSets.GetItemData(nCharSet));
    const int nLangID = m_LangIDs.GetCurSel();
    info.nLangID = nLangID >= 0 ? static_cast<short>(m_LangIDs.GetItemData(nLangID)) : 0;
    // Clearing the field first leaves zeros behind a shorter name, so no rest of an earlier one is
    // stored.
    std::memset(info.szName, 0, sizeof(info.szName));
    std::strncpy(info.szName, m_strName, LANGUAGE_NAME_CHARS);
}

void CDlgRegLanguage::OnLanguageChosen()
{
    const int nID = SelectedLanguage();
    tagLANGUAGEINFO info = {};
    if (nID < 0 || GetLangInfobyLanguageID(info, nID) < 0)
        return;
    ShowRecord(info);
    // Replaces the letter forms in memory, so grid edits not yet stored by an add or change are
    // dropped here.
    GetChangeTable(nID, &m_Table);
}

void CDlgRegLanguage::OnAddLanguage()
{
    if (!UpdateData(TRUE))
        return;
    tagLANGUAGEINFO info = {};
    FillRecord(info);
    const int nID = AddLangInfo(info, &m_Table);
    // A negative id means that the table did not take the language; the list is then left as it
    // was.
    if (nID < 0)
        return;
    const int nItem = m_Registered.AddString(m_strName);
    m_Registered.SetItemData(nItem, static_cast<DWORD_PTR>(nID));
}

void CDlgRegLanguage::OnChangeLanguage()
{
    const int nID = SelectedLanguage();
    if (nID < 0 || !UpdateData(TRUE))
        return;
    tagLANGUAGEINFO info = {};
    // Starts from the stored record, so that whatever FillRecord leaves alone keeps its stored
    // value.
    GetLangInfobyLanguageID(info, nID);
    FillRecord(info);
    ChangLangInfo(nID, info, &m_Table);
    // The name may have changed, so the list is built anew and the language found again by its id
    // rather than by its old position.
    FillRegistered();
    SelectByData(m_Registered, nID);
    if (GetLangInfobyLanguageID(info, nID) >= 0)
        ShowRecord(info);
}

// The fields keep showing the removed language until another is chosen.
void CDlgRegLanguage::OnDeleteLanguage()
{
    const int nItem = m_Registered.GetCurSel();
    const int nID = SelectedLanguage();
    // The list item goes only after the table has removed the language, which keeps the two in
    // step.
    if (nID < 0 || RemoveLangInfo(nID) < 0)
        return;
    m_Registered.DeleteString(nItem);
}

// The button needs both an eight-bit encoding and the checked box. The encoding is taken from
// m_nEncoding, so OnEncoding sets that first.
void CDlgRegLanguage::EnableVariantTable()
{
    EnableDialogItems(*this, {IDC_LANG_TABLE},
                      m_nEncoding == ENCODING_EIGHT_BIT && IsDlgButtonChecked(IDC_LANG_VARIANT) == BST_CHECKED);
}

void CDlgRegLanguage::OnVariantCheck()
{
    m_bVariant = IsDlgButtonChecked(IDC_LANG_VARIANT) == BST_CHECKED;
    EnableDialogItems(*this, {IDC_LANG_TABLE}, m_bVariant);
}

// Only an eight-bit language has letter forms.
void CDlgRegLanguage::OnEncoding()
{
    // Gives the same numbers as DDX_Radio: with the double-byte button checked the result is 2,
    // and both the letter-form check and the table button are then disabled.
    m_nEncoding = IsDlgButtonChecked(IDC_LANG_8BIT) == BST_CHECKED ? ENCODING_EIGHT_BIT
                                                                   : (IsDlgButtonChecked(IDC_LANG_DOUBLE) == BST_CHECKED ? 2 : 0);
    EnableDialogItems(*this, {IDC_LANG_VARIANT}, m_nEncoding == ENCODING_EIGHT_BIT);
    EnableVariantTable();
}

void CDlgRegLanguage::OnVariantTable()
{
    CDlgLangVariant dialog(this);
    // The loop relies on consecutive string ids in column order. The first column, the letter
    // itself, is read-only.
    for (UINT nHeader = IDS_VARIANT_PROTOTYPE; nHeader <= IDS_VARIANT_STATE; ++nHeader) {
        CString text;
        text.LoadString(nHeader);
        dialog.m_Grid.m_HeaderTexts.Add(text);
        dialog.m_Grid.m_ReadOnly.Add(nHeader == IDS_VARIANT_PROTOTYPE ? 1 : 0);
    }
    dialog.m_Grid.m_nNoAppend = 1;
    // The grid dialog works on this object's table directly; cancelling leaves it unchanged
    // because the cells are written back in OnOK.
    dialog.m_pTable = &m_Table;
    dialog.DoModal();
}

// The table is borrowed, and m_pTable must be set before DoModal, since OnInitDialog and OnOK
// dereference it.
CDlgLangVariant::CDlgLangVariant(CWnd* pParent) : CDialog(IDD_LANG_VARIANT, pParent), m_pTable(nullptr) {}

// A form equal to its letter shows as a blank cell.
BOOL CDlgLangVariant::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_Grid.SubclassDlgItem(IDC_VARIANT_GRID, this);
    m_Grid.SetExtStyle();
    m_Grid.SetColumns();
    for (int nCode = FIRST_CODE; nCode <= LAST_CODE; ++nCode) {
        const tagWEIWORDENTRY& entry = m_pTable->Entry[nCode - FIRST_CODE];
        CStringArray cells;
        char prototype[16];
        // Code 65, for example, is put in row 32 as "65(A)".
        std::snprintf(prototype, sizeof(prototype), "%d(%c)", nCode, nCode);
        cells.Add(prototype);
        for (int nForm : FORM_OF_COLUMN)
            cells.Add(entry.byForm[nForm] != entry.byLetter ? Decimal(entry.byForm[nForm]) : CString());
        cells.Add(Decimal(entry.nNoJoin));
        m_Grid.FormatInsert(nCode - FIRST_CODE, cells);
    }
    return TRUE;
}

// A cell left blank or out of range keeps the form it had; a state of 255 is not taken.
void CDlgLangVariant::OnOK()
{
    for (int nCode = FIRST_CODE; nCode <= LAST_CODE; ++nCode) {
        const int nRow = nCode - FIRST_CODE;
        tagWEIWORDENTRY& entry = m_pTable->Entry[nRow];
        for (int nColumn = 1; nColumn <= 4; ++nColumn) {
            // A blank cell converts to 0 and so fails the range test. In row 32, "200" in column 4
            // sets byForm[0] of code 65, while "300" is ignored.
            const int nValue = std::atoi(m_Grid.GetItemText(nRow, nColumn));
            if (nValue > 32 && nValue <= 255)
                entry.byForm[FORM_OF_COLUMN[nColumn - 1]] = static_cast<BYTE>(nValue);
        }
        const int nState = std::atoi(m_Grid.GetItemText(nRow, 5));
        if (nState > 32 && nState < 255)
            entry.nNoJoin = nState;
    }
    CDialog::OnOK();
}
