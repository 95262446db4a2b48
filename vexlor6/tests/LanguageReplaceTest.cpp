// Language registration with its letter-form table, and the replace-copy dialog with the data
// file it hands the command.
#include "DialogSteps.h"
#include "DlgRegLanguage.h"
#include "DlgReplaceCopy.h"
#include "ShellHost.h"

#include <itempool/LanguageTable.h>
#include <itempool/SettingsFile.h>
#include <testkit/DialogLayout.h>
#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The program folder's "language.ini" with two language ids and two character sets, and an
// empty language table, for as long as this lives.
class LanguageFiles {
public:
    // The table file is deleted first because the tests look languages up by record number. A
    // record left from an earlier run would shift the numbers 0 and 1 they expect.
    LanguageFiles()
    {
        CString folder = GetProgramFolder();
        CombinePathFileName(m_ini, folder, "language.ini");
        GetLangFileName(m_table);
        DeleteFileA(m_table);
        GetLangFileName(m_table);
        // The tests choose by position in the lists, so the order here matters: position 1 is
        // Uighur in the first list and ARABIC in the second, which is where the 128 and 178
        // checked later come from.
        const char* const entries[][3] = {{"LANGID", "Arabic", "1"},
                                          {"LANGID", "Uighur", "128"},
                                          {"CHARSET", "ANSI", "0"},
                                          {"CHARSET", "ARABIC", "178"}};
        // WritePrivateProfileStringA creates the file on the first write if it does not exist, so
        // no separate step makes it.
        for (const auto& entry : entries)
            WritePrivateProfileStringA(entry[0], entry[1], entry[2], m_ini);
    }
    // A test declares this object before its dialogs, so it is destroyed after them and the files
    // outlast each dialog that uses them.
    ~LanguageFiles()
    {
        DeleteFileA(m_ini);
        DeleteFileA(m_table);
    }

private:
    CString m_ini;
    CString m_table;
};

void Choose(HWND dialog, int nID, int nItem)
{
    dialogsteps::ChooseItem(dialog, nID, nItem);
}

// Types a language and adds it.
void AddLanguage(HWND dialog, const char* pszName, int nLangItem, int nCharSetItem)
{
    testkit::SetItemText(dialog, IDC_LANG_NAME, pszName);
    Choose(dialog, IDC_LANG_ID, nLangItem);
    Choose(dialog, IDC_LANG_CHARSET, nCharSetItem);
    // Eight-bit has to be clicked before the letter-form box, which is disabled under the other
    // two codings. These two clicks are what later reads back as nCoding 1 and nLetterForm 1.
    testkit::ClickButton(dialog, IDC_LANG_8BIT);
    testkit::ClickButton(dialog, IDC_LANG_VARIANT);
    testkit::ClickButton(dialog, IDC_LANG_ADD);
}

// Writes the text straight into the list control without opening an edit box. The row goes in the
// message's WPARAM and the column in iSubItem. The cast is needed because LVITEMA has one
// non-const text pointer for both reading and writing.
void SetCell(HWND grid, int nRow, int nColumn, const char* pszText)
{
    LVITEMA item = {};
    item.iSubItem = nColumn;
    item.pszText = const_cast<char*>(pszText);
    SendMessageA(grid, LVM_SETITEMTEXTA, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&item));
}

// Returns at most 63 characters, since the buffer keeps one byte for the terminating zero. The
// buffer starts zeroed, so a blank cell gives an empty string.
std::string Cell(HWND grid, int nRow, int nColumn)
{
    char text[64] = {};
    LVITEMA item = {};
    item.iSubItem = nColumn;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    SendMessageA(grid, LVM_GETITEMTEXTA, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&item));
    return text;
}

} // namespace

// Follows two records through the dialog and then looks in the stored table. Uighur becomes record
// 0 and Second record 1. Record 0 is renamed and deleted, and a later dialog fills its place
// again.
TEST(RegisterLanguage, ALanguageIsAddedChangedAndRemovedInTheTable)
{
    LanguageFiles files;
    CDlgRegLanguage dialog;
    // The starting values are the opposite of what is expected, so a script that did not run would
    // fail the checks instead of passing them by accident.
    bool bTableBefore = true, bTableAfter = false;
    std::string nameAfterDelete;
    int nListedAfterDelete = -1;
    dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                              bTableBefore = dialogtest::Enabled(hDialog, IDC_LANG_TABLE);
                              // Position 1 in both lists, so this language gets id 128 and
                              // character set 178. Adding it is also what should enable the table
                              // button.
                              AddLanguage(hDialog, "Uighur", 1, 1);
                              bTableAfter = dialogtest::Enabled(hDialog, IDC_LANG_TABLE);
                              AddLanguage(hDialog, "Second", 0, 0);
                              // Change the first: it stays chosen.
                              Choose(hDialog, IDC_LANG_REGISTERED, 0);
                              testkit::SetItemText(hDialog, IDC_LANG_NAME, "Uyghur");
                              testkit::ClickButton(hDialog, IDC_LANG_CHANGE);
                              EXPECT_EQ(dialogtest::Text(hDialog, IDC_LANG_REGISTERED), "Uyghur");
                              // Remove it: the fields still show it.
                              testkit::ClickButton(hDialog, IDC_LANG_DELETE);
                              // Kept in variables because the controls are gone once RunDialog
                              // returns.
                              nameAfterDelete = dialogtest::Text(hDialog, IDC_LANG_NAME);
                              nListedAfterDelete =
                                  static_cast<int>(SendDlgItemMessageA(hDialog, IDC_LANG_REGISTERED, CB_GETCOUNT, 0, 0));
                              testkit::ClickButton(hDialog, IDOK);
                          }});
    EXPECT_FALSE(bTableBefore) << "the table opens only for an eight-bit language with forms";
    EXPECT_TRUE(bTableAfter);
    EXPECT_EQ(nameAfterDelete, "Uyghur");
    EXPECT_EQ(nListedAfterDelete, 1);
    tagLANGUAGEINFO info = {};
    // Deleting does not move the records up. Number 0 can still be read and carries nID -1 as the
    // mark of a free place, while Second stays at number 1. Code that keeps record numbers depends
    // on this.
    ASSERT_EQ(GetLangInfobyLanguageID(info, 0), 0);
    EXPECT_EQ(info.nID, -1) << "removed";
    ASSERT_EQ(GetLangInfobyLanguageID(info, 1), 1);
    EXPECT_EQ(std::string(info.szName), "Second");
    CString name("Uyghur");
    // A lookup by name gives -1 when no record matches, so the freed record must not be found
    // under its last name.
    EXPECT_EQ(GetLangInfobyLanguageName(info, name), -1);
    // The next language takes the removed record's place.
    CDlgRegLanguage again;
    dialogtest::RunDialog(again, {[&](HWND hDialog) {
                              AddLanguage(hDialog, "Third", 1, 1);
                              testkit::ClickButton(hDialog, IDOK);
                          }});
    // Third is found at 0 and not at 2: the free place is used before the table grows.
    ASSERT_EQ(GetLangInfobyLanguageID(info, 0), 0);
    EXPECT_EQ(std::string(info.szName), "Third");
    EXPECT_EQ(info.nLangID, 128);
    EXPECT_EQ(info.nCharSet, 178);
    EXPECT_EQ(info.nCoding, 1);
    EXPECT_EQ(info.nLetterForm, 1);
}

// Walks through the three codings in one dialog. Eight-bit stands between the other two, so the
// test sees the controls enabled and then disabled again.
TEST(RegisterLanguage, OnlyAnEightBitLanguageOffersItsLetterForms)
{
    LanguageFiles files;
    CDlgRegLanguage dialog;
    struct Case {
        int nRadio;
        bool bVariant, bTable;
    };
    const Case cases[] = {{IDC_LANG_7BIT, false, false}, {IDC_LANG_8BIT, true, true}, {IDC_LANG_DOUBLE, false, false}};
    dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                              // The box is checked by hand, which sends no click to the dialog.
                              // From here on the coding alone decides whether the table button is
                              // enabled.
                              CheckDlgButton(hDialog, IDC_LANG_VARIANT, BST_CHECKED);
                              for (const Case& c : cases) {
                                  testkit::ClickButton(hDialog, c.nRadio);
                                  // The radio button's id is added to the message, so a failure
                                  // tells which of the three cases it came from.
                                  EXPECT_EQ(dialogtest::Enabled(hDialog, IDC_LANG_VARIANT), c.bVariant) << c.nRadio;
                                  EXPECT_EQ(dialogtest::Enabled(hDialog, IDC_LANG_TABLE), c.bTable) << c.nRadio;
                              }
                              testkit::ClickButton(hDialog, IDCANCEL);
                          }});
}

// Puts good and bad values into one row and presses OK. A value that is refused leaves the old one
// in the table, and the other cells of the row are still taken.
TEST(LetterForms, TheGridTakesFormsAndStatesInTheirRanges)
{
    tagWEICHANGETABLE table = {};
    // byForm[0] is the stand-alone form and 1 to 3 are the front, middle and back forms. Here
    // byForm[0] is 33, the letter itself, and its cell is expected blank.
    table.Entry[0] = {33, {33, 40, 41, 42}, 0, 5};
    CDlgLangVariant dialog;
    // The caller supplies the columns. Their order differs from the table's: columns 1 to 3 are
    // byForm[1] to byForm[3], column 4 is byForm[0] and column 5 is nNoJoin. m_ReadOnly gets one
    // entry for each header.
    for (const char* pszHeader : {"原型", "前连体", "中连体", "后连体", "独体", "状态"}) {
        dialog.m_Grid.m_HeaderTexts.Add(pszHeader);
        dialog.m_Grid.m_ReadOnly.Add(0);
    }
    dialog.m_Grid.m_ReadOnly[0] = 1;
    dialog.m_Grid.m_nNoAppend = 1;
    // The dialog works on the caller's table through this pointer, so the table must outlive it.
    // The results are read from there after OK.
    dialog.m_pTable = &table;
    std::vector<std::string> shown;
    int nRows = 0;
    dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                              HWND grid = GetDlgItem(hDialog, IDC_VARIANT_GRID);
                              nRows = static_cast<int>(SendMessageA(grid, LVM_GETITEMCOUNT, 0, 0));
                              // The first row is read before any cell is changed, so it shows how
                              // the table was turned into text.
                              for (int nColumn = 0; nColumn < 6; ++nColumn)
                                  shown.push_back(Cell(grid, 0, nColumn));
                              SetCell(grid, 0, 1, "255");  // the front form: taken
                              SetCell(grid, 0, 2, "");     // cleared: the old form stays
                              SetCell(grid, 0, 3, "32");   // out of range: the old form stays
                              SetCell(grid, 0, 4, "60");   // the stand-alone form
                              SetCell(grid, 0, 5, "255");  // a state of 255 is not taken
                              // A second row, whose entry was all zero, shows that 70 is accepted
                              // as a state where 255 is not.
                              SetCell(grid, 1, 5, "70");
                              testkit::ClickButton(hDialog, IDOK);
                          }});
    EXPECT_EQ(nRows, 95);
    // The first cell joins the code and its character: 33 is the exclamation mark.
    const std::vector<std::string> expected = {"33(!)", "40", "41", "42", "", "5"};
    EXPECT_EQ(shown, expected);
    const tagWEIWORDENTRY& entry = table.Entry[0];
    EXPECT_EQ(entry.byForm[1], 255);
    EXPECT_EQ(entry.byForm[2], 41);
    EXPECT_EQ(entry.byForm[3], 42);
    EXPECT_EQ(entry.byForm[0], 60);
    EXPECT_EQ(entry.nNoJoin, 5);
    EXPECT_EQ(table.Entry[1].nNoJoin, 70);
}

namespace {

// Makes the given rows the whole selection. The list keeps earlier selections when a row is
// selected by message, so they have to be cleared first.
void Select(HWND grid, std::initializer_list<int> rows)
{
    LVITEMA none = {};
    none.stateMask = LVIS_SELECTED;
    // Item -1 means every row. The mask names the selected bit and the state leaves it at zero,
    // which clears it.
    SendMessageA(grid, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    for (int nRow : rows) {
        LVITEMA item = {};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessageA(grid, LVM_SETITEMSTATE, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&item));
    }
}

// A file that cannot be opened gives an empty vector. The stream is closed on return, so the
// dialog can delete the file afterwards.
std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

} // namespace

// Checks where added rows go, which rows a delete takes, and the file OK leaves for the command.
// The inner block ends the dialog's life before the last check, which expects the file to be gone.
TEST(ReplaceCopy, RowsAreAddedAndDeletedAndWrittenForTheCommand)
{
    std::vector<std::string> lines;
    std::string path;
    {
        CDlgReplaceCopy dialog;
        for (const char* pszText : {"Name", "Room", "Tel"})
            dialog.m_Grid.m_HeaderTexts.Add(pszText);
        std::vector<std::string> firstRow;
        int nRowsAtStart = 0;
        dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                                  HWND grid = GetDlgItem(hDialog, IDC_REPLACE_GRID);
                                  nRowsAtStart = static_cast<int>(SendMessageA(grid, LVM_GETITEMCOUNT, 0, 0));
                                  for (int nColumn = 0; nColumn < 3; ++nColumn)
                                      firstRow.push_back(Cell(grid, 0, nColumn));
                                  // Two more rows, the second changed, then a copy of it after it.
                                  testkit::ClickButton(hDialog, IDC_REPLACE_ADD);
                                  // Row 1 gets a new first cell only. Room and Tel in the expected
                                  // file come from the text the added row already had.
                                  SetCell(grid, 1, 0, "Li");
                                  Select(grid, {1});
                                  testkit::ClickButton(hDialog, IDC_REPLACE_ADD);
                                  EXPECT_EQ(Cell(grid, 2, 0), "Li");
                                  // Changing a cell leaves the selection alone, so row 1 is still
                                  // the chosen one for the next add.
                                  SetCell(grid, 2, 0, "Wang");
                                  // Li is still chosen: its copy goes after it; then two rows next
                                  // to each other go together.
                                  testkit::ClickButton(hDialog, IDC_REPLACE_ADD);
                                  // The rows are now Name, Li, Li, Wang. Deleting 0 and 1 leaves
                                  // the copied Li and Wang.
                                  Select(grid, {0, 1});
                                  testkit::ClickButton(hDialog, IDC_REPLACE_DELETE);
                                  EXPECT_EQ(SendMessageA(grid, LVM_GETITEMCOUNT, 0, 0), 2);
                                  testkit::ClickButton(hDialog, IDOK);
                              }});
        EXPECT_EQ(nRowsAtStart, 1);
        EXPECT_EQ(firstRow, (std::vector<std::string>{"Name", "Room", "Tel"}));
        // The path and the lines are copied out while the dialog still exists.
        path = std::string(dialog.m_strDataPath);
        lines = Lines(path);
    }
    // The first line is the number of rows, then comes one cell to a line, row by row: 1 + 2 * 3 =
    // 7 lines.
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "Li", "Room", "Tel", "Wang", "Room", "Tel"}));
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the texts are gone with the dialog";
}

// The first step ends with an OK that is refused, so the dialog stays open and a second step
// corrects the count and closes it.
TEST(ReplaceCopy, CountsStayAtOneAndTheArrangementChoosesWhichIsTyped)
{
    // Catches the message box of the refused OK, which would otherwise wait for a user.
    testkit::MessageBoxRecorder boxes;
    CDlgReplaceCopy dialog;
    dialog.m_Grid.m_HeaderTexts.Add("A");
    dialog.m_nCols = 1;
    bool bColsAtStart = false, bRowsAtStart = true, bRowsByRows = false;
    const INT_PTR result = dialogtest::RunDialog(
        dialog, {[&](HWND hDialog) {
                     bColsAtStart = dialogtest::Enabled(hDialog, IDC_REPLACE_COLS);
                     bRowsAtStart = dialogtest::Enabled(hDialog, IDC_REPLACE_ROWS);
                     // Three clicks down from 1 must leave the column count at 1. The gap has no
                     // such limit and goes to -2, so pieces may overlap.
                     testkit::ClickSpin(hDialog, IDC_REPLACE_COLS_SPIN, -3);
                     testkit::ClickSpin(hDialog, IDC_REPLACE_HGAP_SPIN, -2);
                     testkit::ClickButton(hDialog, IDC_REPLACE_BY_ROWS);
                     bRowsByRows = dialogtest::Enabled(hDialog, IDC_REPLACE_ROWS) &&
                                   !dialogtest::Enabled(hDialog, IDC_REPLACE_COLS);
                     // Rows can be typed here because the arrangement was switched first. Zero is
                     // refused on OK.
                     testkit::SetItemText(hDialog, IDC_REPLACE_ROWS, "0");
                     testkit::ClickButton(hDialog, IDOK);
                 },
                 [&](HWND hDialog) {
                     testkit::SetItemText(hDialog, IDC_REPLACE_ROWS, "2");
                     testkit::ClickButton(hDialog, IDOK);
                 }});
    EXPECT_TRUE(bColsAtStart);
    EXPECT_FALSE(bRowsAtStart);
    EXPECT_TRUE(bRowsByRows);
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "no rows refused";
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_nCols, 1u);
    EXPECT_EQ(dialog.m_dHGap, -2.0);
    EXPECT_EQ(dialog.m_nRows, 2u);
    EXPECT_EQ(dialog.m_nArrange, REPLACE_BY_ROWS);
}

// Each control of the dialog has its own room, and no caption of a radio button runs under the
// edit box beside it.
TEST(ReplaceCopy, NoControlLiesOverAnotherAndNoCaptionIsCutOff)
{
    CDlgReplaceCopy dialog;
    dialog.m_Grid.m_HeaderTexts.Add("A");
    std::vector<std::string> overlaps;
    std::vector<int> cutOff;
    dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                              overlaps = testkit::OverlappingControls(hDialog);
                              cutOff = testkit::CutOffButtonCaptions(hDialog);
                              testkit::ClickButton(hDialog, IDCANCEL);
                          }});
    // Compared with empty lists rather than by size, so a failure prints which controls are at
    // fault.
    EXPECT_EQ(overlaps, std::vector<std::string>{});
    EXPECT_EQ(cutOff, std::vector<int>{});
}
