// The user library dialogs: the manager's new, renamed, imported and backed-up libraries and
// the settings it writes; the choice of a library to add to; the emblem library.
#include <panelkit/MapLibDialogs.h>

#include "BarHost.h"
#include "DialogTestKit.h"
#include "LibraryFixtures.h"
#include "PanelkitRes.h"

#include <itempool/SettingsFile.h>
#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using libraryfixtures::Settings;
using libraryfixtures::UserLibraries;

namespace {

// Runs the user library dialogs against real library and settings files in temporary folders or
// beside the test program. The helpers name, select and list the manager's rows, fill in the file
// dialog and list the library files of a folder. The tests work a dialog in steps through
// RunDialog, then read the files and settings back to see what was kept. Fixtures that put files
// in place are declared before the dialogs, because a dialog reads them when it opens and they
// must last until it has closed.
const int FILE_NAME_FIELD = 0x480;
const int FILE_NAME_COMBO = 0x47C;

HWND ListOf(HWND dialog)
{
    return GetDlgItem(dialog, IDC_MANAGER_LIST);
}

// Types a name into the label being edited and ends the edit as Enter does.
void NameEditedItem(HWND dialog, const char* name)
{
    // The list has an edit control only while a label is being edited, so this also checks that
    // the preceding command began an edit. The assertion leaves this helper alone; the calling
    // step carries on after a failure.
    HWND hEdit = reinterpret_cast<HWND>(SendMessageA(ListOf(dialog), LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(hEdit, nullptr);
    SetWindowTextA(hEdit, name);
    // Sent rather than posted, so the edit is over on return and the caller can read the labels at
    // once.
    SendMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 0);
}

std::vector<std::string> Labels(HWND dialog)
{
    std::vector<std::string> labels;
    const int nCount = static_cast<int>(SendMessageA(ListOf(dialog), LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        char text[64] = {};
        LVITEMA item = {};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        SendMessageA(ListOf(dialog), LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        labels.push_back(text);
    }
    return labels;
}

// Selection and focus are set together, so a command that works on either one finds this row.
void SelectItem(HWND dialog, int nItem)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(ListOf(dialog), LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
}

// The file dialog that is open: the path typed and OK pressed.
void ChooseFile(HWND fileDialog, const std::string& path)
{
    // The path is set under both ids; SetDlgItemText merely fails for an id the dialog does not
    // have.
    SetDlgItemTextA(fileDialog, FILE_NAME_FIELD, path.c_str());
    SetDlgItemTextA(fileDialog, FILE_NAME_COMBO, path.c_str());
    testkit::ClickButton(fileDialog, IDOK);
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((folder + "\\*.ulb").c_str(), &found);
    // When nothing matches, the handle is invalid and the loop is not entered, so a missing or
    // empty folder gives an empty list. The order of the names is whatever the file system
    // returns.
    for (BOOL more = hFind != INVALID_HANDLE_VALUE; more; more = FindNextFileA(hFind, &found))
        names.push_back(found.cFileName);
    if (hFind != INVALID_HANDLE_VALUE)
        FindClose(hFind);
    return names;
}

} // namespace

TEST(MaplibManager, NewLibrariesGetTheirOwnFilesAndTheListIsWrittenOnOK)
{
    texttest::TempFolder root;
    // Only the path is formed here; the folder itself is left for the dialog to make.
    const std::string folder = root.File("libs");
    Settings settings("[USER DEF MAPLIB]\r\nPATH=" + folder + "\r\n旧=old.ulb,4,2\r\n");
    barhost::BarHost host;
    CDlgMaplibManager dialog(&host.Frame());
    const INT_PTR result = dialogtest::RunDialog(
        dialog, {[&](HWND d) {
                     // The folder was missing and is made.
                     EXPECT_NE(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);
                     EXPECT_EQ(Labels(d), (std::vector<std::string>{"旧"}));
                     // Adding starts an edit of the new row's label, which NameEditedItem relies
                     // on.
                     testkit::ClickButton(d, IDC_MANAGER_ADD);
                     NameEditedItem(d, "新");
                     testkit::ClickButton(d, IDC_MANAGER_ADD);
                     NameEditedItem(d, "");
                     // Renamed to an empty text: the name stays.
                     SelectItem(d, 0);
                     testkit::ClickButton(d, IDC_MANAGER_RENAME);
                     NameEditedItem(d, "");
                     EXPECT_EQ(Labels(d).size(), 3u);
                     EXPECT_EQ(Labels(d)[0], "旧");
                     EXPECT_EQ(Labels(d)[1], "新");
                     // The second new library was given an empty name, so it keeps the generated
                     // one, which starts with "vx6".
                     EXPECT_EQ(Labels(d)[2].substr(0, 3), "vx6");
                     // Enter while the list has the focus starts editing instead of closing.
                     SelectItem(d, 2);
                     ::SetFocus(ListOf(d));
                     // IDOK arrives as a command, as it does when Enter is pressed in a dialog.
                     // With the focus on the list it must open the label of row 2, or the next
                     // line finds no editor.
                     SendMessageA(d, WM_COMMAND, IDOK, 0);
                     NameEditedItem(d, "新");
                     testkit::ClickButton(d, IDOK);
                 }});
    EXPECT_EQ(result, IDOK);
    const std::vector<std::string> files = FilesIn(folder);
    // "old.ulb" is listed in the settings but was not put on disk, so the two files are those of
    // the two added libraries.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0], files[1]);
    for (const std::string& file : files) {
        CString path = (folder + "\\" + file).c_str();
        // A count of 0 shows that each new file is already a readable library, though an empty
        // one.
        EXPECT_EQ(GetUserLibNumbers(path), 0) << file;
    }
    // The two items called "新" end as one key, the last one's; "PATH" comes first.
    CStringArray values;
    CStringArray keys;
    GetININameString("USER DEF MAPLIB", values, keys);
    // Four keys would mean that the repeated name was written twice.
    ASSERT_EQ(keys.GetSize(), 3);
    EXPECT_STREQ(keys[0], "PATH");
    EXPECT_STREQ(values[0], folder.c_str());
    EXPECT_STREQ(keys[1], "旧");
    EXPECT_STREQ(values[1], "old.ulb,4,2");
    EXPECT_STREQ(keys[2], "新");
    EXPECT_EQ(std::string(values[2]).substr(0, 3), "vx6");
}

TEST(MaplibManager, CancelKeepsTheSettingsButNotTheFilesMadeMeanwhile)
{
    texttest::TempFolder folder;
    const std::string text = "[USER DEF MAPLIB]\r\nPATH=" + folder.Path() + "\r\n";
    Settings settings(text);
    barhost::BarHost host;
    CDlgMaplibManager dialog(&host.Frame());
    dialogtest::RunDialog(dialog, {[&](HWND d) {
                              testkit::ClickButton(d, IDC_MANAGER_ADD);
                              NameEditedItem(d, "丢弃");
                              testkit::ClickButton(d, IDCANCEL);
                          }});
    // The whole text is compared, so even a rewrite of the section with the same entries in
    // another form would fail.
    EXPECT_EQ(settings.Text(), text);
    // The library file was made when Add was clicked, and Cancel does not remove it.
    EXPECT_EQ(FilesIn(folder.Path()).size(), 1u);
}

TEST(MaplibManager, AnImportNeverReplacesALibraryOfTheFolder)
{
    UserLibraries libraries;
    texttest::TempFolder elsewhere;
    // A library of the same file name as one in the folder, and a file that is no library.
    const std::string incoming = libraryfixtures::MakeUserLib(elsewhere, "vx61111.ulb", {8.0, 9.0});
    const std::string foreign = elsewhere.File("foreign.ulb");
    testkit::WriteFileBytes(foreign, testkit::Bytes(1200, 7));
    // Taken before the dialog runs, to compare with the folder's library after the import and with
    // the backup copy.
    const testkit::Bytes kept = testkit::ReadFileBytes(libraries.first);
    const std::string backup = elsewhere.File("copy.ulb");
    barhost::BarHost host;
    CDlgMaplibManager dialog(&host.Frame());
    // The click is posted because the import opens a modal file dialog: a sent click would not
    // return until that closed, while the next step is the one that has to answer it.
    dialogtest::RunDialog(dialog, {[](HWND d) { dialogtest::PostClick(d, IDC_MANAGER_IMPORT); },
                                   [&](HWND files) { ChooseFile(files, incoming); },
                                   [&](HWND d) {
                                       // The accepted library appears as a new row with its label
                                       // open for editing.
                                       NameEditedItem(d, "导入");
                                       dialogtest::PostClick(d, IDC_MANAGER_IMPORT);
                                   },
                                   [&](HWND files) { ChooseFile(files, foreign); },
                                   [&](HWND d) {
                                       // Row 0 is the library in libraries.first, which is why the
                                       // backup is compared with that file's bytes.
                                       SelectItem(d, 0);
                                       dialogtest::PostClick(d, IDC_MANAGER_BACKUP);
                                   },
                                   [&](HWND files) { ChooseFile(files, backup); },
                                   [](HWND d) { testkit::ClickButton(d, IDOK); }});
    EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(libraries.first), kept));
    EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(backup), kept));
    CArray<tagMAPLIBENTRY, tagMAPLIBENTRY&> entries;
    CString folder;
    ReadMapLibSection(USERLIB_SECTION, folder, entries);
    // Two libraries were listed at first and one import was accepted, giving 3; the foreign file
    // adds no entry.
    ASSERT_EQ(entries.GetSize(), 3);
    EXPECT_STREQ(entries[2].strName, "导入");
    EXPECT_EQ(entries[2].nCount, 2);
    // The incoming file had the name of a library already in the folder, so it must have been
    // stored under another one.
    EXPECT_STRNE(entries[2].strFile, "vx61111.ulb");
    CString imported = (libraries.folder.Path() + "\\" + std::string(entries[2].strFile)).c_str();
    EXPECT_EQ(GetUserLibNumbers(imported), 2);
    // The two original libraries and the import; the backup went to the other folder.
    EXPECT_EQ(FilesIn(libraries.folder.Path()).size(), 3u);
}

TEST(AddToUserLib, OnlyALibraryWithRoomIsTaken)
{
    UserLibraries libraries;
    // The second library is full: 255 symbols.
    testkit::Bytes bytes = testkit::ReadFileBytes(libraries.second);
    const int nFull = 255;
    // Only the count in the file is overwritten, and no symbols are added; that is enough for the
    // library to be taken as full.
    std::memcpy(bytes.data() + 18, &nFull, 4);
    testkit::WriteFileBytes(libraries.second, bytes);
    // Replaces the settings written by UserLibraries for this test. Being declared later, it is
    // destroyed first, so the two are put back in reverse order.
    Settings settings("[USER DEF MAPLIB]\r\nPATH=" + libraries.folder.Path() +
                      "\r\n图库一=vx61111.ulb,3,2\r\n满=vx62222.ulb,255,2\r\n缺=gone.ulb,1,2\r\n");
    testkit::MessageBoxRecorder boxes;
    barhost::BarHost host;
    CDlgAddToUserLib dialog(&host.Frame());
    const INT_PTR result = dialogtest::RunDialog(dialog, {[&](HWND d) {
        EXPECT_EQ(dialog.m_nIndex, 0);
        // Row 1 is the full library, and row 2 below names a file that does not exist. Both must
        // be refused with the dialog still open, so that row 0 can be chosen at the end.
        barhost::ChooseIn(d, IDC_ADDTO_LIBRARY, 1);
        dialogtest::PressRefusedOK(d, boxes);
        barhost::ChooseIn(d, IDC_ADDTO_LIBRARY, 2);
        dialogtest::PressRefusedOK(d, boxes);
        barhost::ChooseIn(d, IDC_ADDTO_LIBRARY, 0);
        testkit::ClickButton(d, IDOK);
    }});
    EXPECT_EQ(result, IDOK);
    // Each refused choice accounts for two boxes with the same text, so two choices give 4.
    ASSERT_EQ(boxes.Boxes().size(), 4u);
    const char* full = "该图库文件已满,请换一个图库,或重新创建一个新的图库,使用\"选项\"下的\"图库管理\"!";
    const char* bad = "相应的图库文件不存在,或格式不正确!";
    EXPECT_EQ(boxes.Boxes()[0].text, full);
    EXPECT_EQ(boxes.Boxes()[1].text, full);
    EXPECT_EQ(boxes.Boxes()[2].text, bad);
    EXPECT_EQ(boxes.Boxes()[3].text, bad);
    EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(dialog.m_nIndex, 0);
    EXPECT_STREQ(dialog.m_strPath, libraries.first.c_str());
    // The settings follow the file, not the dialog.
    EXPECT_EQ(settings.Value("USER DEF MAPLIB", "图库一"), "vx61111.ulb,3,2");
    // Accepting the dialog leaves the count in the settings at 3. This separate call, made once
    // the dialog has closed, changes it to 4 and keeps the rest of the entry.
    dialog.StoreCount(4);
    EXPECT_EQ(settings.Value("USER DEF MAPLIB", "图库一"), "vx61111.ulb,4,2");
}

TEST(FlagManage, TheEmblemLibraryIsMadeAndTakesOneOutlinePerOpening)
{
    // No emblem library beside the program yet.
    ProgramSettingsFile emblems("crestset.smb", "");
    // The fixture supplies the path beside the program, and deleting its file makes the dialog
    // start without a library.
    DeleteFileA(emblems.Path().c_str());
    barhost::BarHost host;
    {
        CDlgFlagManage dialog(&host.Frame());
        dialogtest::RunDialog(dialog, {[&](HWND d) {
                                  // No outline has been handed to this dialog and m_bCanAdd was
                                  // not set, so there is nothing to add.
                                  EXPECT_FALSE(dialogtest::Enabled(d, IDC_FLAG_ADD));
                                  testkit::ClickButton(d, IDOK);
                              }});
        // An empty library leaves no row to choose, so OK reports -1.
        EXPECT_EQ(dialog.m_nIndex, -1);
        CString path = emblems.Path().c_str();
        EXPECT_EQ(GetUserLibNumbers(path), 0);
        EXPECT_STREQ(dialog.m_strPath, path);
    }
    // Each opening uses a new dialog object on the same file, so the second one lists the emblem
    // stored by the first. The squares have sides 10 and 20.
    for (int nOpening = 1; nOpening <= 2; ++nOpening) {
        CDlgFlagManage dialog(&host.Frame());
        libraryfixtures::AddSquare(dialog.m_Rings, 10.0 * nOpening);
        dialog.m_bCanAdd = 1;
        const INT_PTR result = dialogtest::RunDialog(dialog, {[&](HWND d) {
            EXPECT_TRUE(dialogtest::Enabled(d, IDC_FLAG_ADD));
            testkit::ClickButton(d, IDC_FLAG_ADD);
            // The first click disables the button, so this one must add nothing: the list holds 1
            // emblem in the first opening and 2 in the second.
            testkit::ClickButton(d, IDC_FLAG_ADD);
            EXPECT_FALSE(dialogtest::Enabled(d, IDC_FLAG_ADD));
            EXPECT_EQ(SendDlgItemMessageA(d, IDC_FLAG_LIST, LB_GETCOUNT, 0, 0), nOpening);
            SendDlgItemMessageA(d, IDC_FLAG_LIST, LB_SETCURSEL, static_cast<WPARAM>(nOpening - 1), 0);
            testkit::ClickSpin(d, IDC_FLAG_SIZE_SPIN, 3);
            testkit::ClickButton(d, IDOK);
        }});
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.m_nIndex, nOpening - 1);
        // Compared with a tolerance because tenths have no exact double value.
        EXPECT_NEAR(dialog.m_dSize, 3.3, 1e-9);
    }
    CString path = emblems.Path().c_str();
    EXPECT_EQ(GetUserLibNumbers(path), 2);
}

TEST(FlagManage, DeleteRemovesTheChosenEmblemAndTheSizeIsChecked)
{
    ProgramSettingsFile emblems("crestset.smb", "");
    CString path = emblems.Path().c_str();
    CreateNullUserLib(path);
    for (double dSide : {4.0, 6.0, 8.0}) {
        CRingArray rings;
        libraryfixtures::AddSquare(rings, dSide);
        AddUserLib(path, rings);
    }
    testkit::MessageBoxRecorder boxes;
    barhost::BarHost host;
    CDlgFlagManage dialog(&host.Frame());
    dialogtest::RunDialog(dialog, {[&](HWND d) {
                              HWND list = GetDlgItem(d, IDC_FLAG_LIST);
                              SendMessageA(list, LB_SETCURSEL, 0, 0);
                              // Sent directly to the list, so the row is already gone when the
                              // count is read on the next line.
                              SendMessageA(list, WM_KEYDOWN, VK_DELETE, 0);
                              EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
                              dialogtest::Type(d, IDC_FLAG_SIZE, "1000.5");
                              dialogtest::PressRefusedOK(d, boxes);
                              dialogtest::Type(d, IDC_FLAG_SIZE, "12.5");
                              testkit::ClickButton(d, IDCANCEL);
                          }});
    // The dialog was left with Cancel, yet the library has 2 emblems: a deletion is written to the
    // file at once.
    EXPECT_EQ(GetUserLibNumbers(path), 2);
    CRingArray first;
    ASSERT_EQ(GetUserLib(path, 0, first), 1);
    // With sides 4, 6 and 8 stored, a first emblem 6 wide shows that the chosen one was removed
    // and the others moved up.
    EXPECT_NEAR(first.GetOutRect().Width(), 6.0, 1e-3);
}
