// The configuration lists and the maker and name dialog, driven as a person does it, against
// the configuration files beside the program.
#include "ConfigFiles.h"
#include "SheetDrive.h"
#include "dialogs/DialogTestKit.h"

#include <panelkit/ConfigListDialogs.h>
#include <panelkit/DeviceConfig.h>
#include <panelkit/DlgMakerName.h>
#include <panelkit/GraveFileConfig.h>

#include "PanelkitRes.h"

#include "../../itempool/tests/ProgramSettings.h"

#include <cstring>
#include <string>
#include <vector>

namespace configliststest {

using dialogtest::Text;
using panelkittest::ConfigFile;
using panelkittest::Device;
using sheetdrive::ComboItems;
using sheetdrive::ListItems;

// Chooses a list entry with the mouse, once or twice.
void ChooseItem(HWND dialog, int nID, int nItem, bool bDouble = false)
{
    dialogtest::ClickListItem(dialog, nID, nItem);
    // The double click is a notification sent directly to the dialog, after the single click above
    // has already chosen the entry.
    if (bDouble)
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(nID, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, nID)));
}

// Reads the flag through GetCutterPara instead of from the dialog's lists, so a test can check
// what was recorded even while the dialog is open.
int InstalledFlag(int nID)
{
    tagCUTTERPARA rec = {};
    GetCutterPara(nID, rec);
    return rec.bInstalled;
}

// Types a path into the system's file-open dialog and confirms it.
void ChooseFile(HWND dialog, const std::string& path)
{
    // Whichever of the two controls exists gets the path, so the helper works with either of them.
    for (int nID : {1148, 1152}) {
        if (HWND name = GetDlgItem(dialog, nID))
            SetWindowTextA(name, path.c_str());
    }
    testkit::ClickButton(dialog, IDOK);
}

std::string TempPath(const char* pszName)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // GetTempPathA ends the folder with a backslash, so the name can follow directly.
    return std::string(folder) + pszName;
}

// A new "ngrvfile.cfg" of one format, Acme's "G-code"; its path.
CString NewFormatsFile()
{
    // A file left at this path is deleted first, so the format added here is the only one and a
    // later one gets id 1. The file does not remove itself as a ConfigFile does: the calling test
    // has to delete it by the returned path.
    CString path;
    GetNewGrave2FileConfigFile(path);
    DeleteFileA(path);
    tagGRAVEFILEPARA format = {};
    std::strcpy(format.szMaker, "Acme");
    std::strcpy(format.szName, "G-code");
    AddConfigPara(format);
    return path;
}

// Gives each test a fresh cutter.cfg with three cutters, whose ids 0, 1 and 2 follow their order:
// A1, A2 and B1. Only A1 starts as installed. Tests that click list entries by index depend on
// this order.
class CutterList : public ::testing::Test {
protected:
    CutterList() : m_file("cutter.cfg", {Device("A", "A1", 1), Device("A", "A2"), Device("B", "B1")}) {}

    ConfigFile m_file;
};

// Installs A2 with the button, tries to install A1 a second time, then removes A1 and switches to
// maker B. The lists are gathered in seen in the order of the steps and compared at the end, after
// the dialog has closed.
TEST_F(CutterList, ProductsAreInstalledOnceAndUninstalledByTheirFlag)
{
    CDlgCutterConfig dialog;
    std::vector<std::vector<std::string>> seen;
    std::vector<int> flags;
    dialogtest::RunDialog(dialog, {[&](HWND d) {
        seen.push_back(ListItems(d, IDC_CONFIG_MAKERS));
        seen.push_back(ListItems(d, IDC_CONFIG_PRODUCTS));
        seen.push_back(ListItems(d, IDC_CONFIG_INSTALLED));
        // Entry 1 is A2, because the dialog opens with the products of the first maker, A.
        ChooseItem(d, IDC_CONFIG_PRODUCTS, 1);
        testkit::ClickButton(d, IDC_CONFIG_ADD);
        // A1 is installed already, so this double click must not list it twice; the list read next
        // is expected to be A1, A2.
        ChooseItem(d, IDC_CONFIG_PRODUCTS, 0, true);
        seen.push_back(ListItems(d, IDC_CONFIG_INSTALLED));
        // Taken before the removal below, when both of A's cutters are installed. The checks after
        // the dialog look at the flags again, once A1 has been removed.
        flags = {InstalledFlag(0), InstalledFlag(1), InstalledFlag(2)};
        ChooseItem(d, IDC_CONFIG_INSTALLED, 0);
        testkit::ClickButton(d, IDC_CONFIG_REMOVE);
        ChooseItem(d, IDC_CONFIG_MAKERS, 1);
        // With maker B chosen the products shrink to B1, while the installed list still shows A2:
        // it does not depend on the chosen maker.
        seen.push_back(ListItems(d, IDC_CONFIG_PRODUCTS));
        seen.push_back(ListItems(d, IDC_CONFIG_INSTALLED));
        testkit::ClickButton(d, IDCANCEL);
    }});
    using Items = std::vector<std::string>;
    EXPECT_EQ(seen, (std::vector<Items>{{"A", "B"}, {"A1", "A2"}, {"A1"}, {"A1", "A2"}, {"B1"}, {"A2"}}));
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(InstalledFlag(0), 0);
    EXPECT_EQ(InstalledFlag(1), 1);
}

// The first step uninstalls A1, the only installed cutter, and tries to close. The second step
// runs in the same dialog, which must have stayed open with one message shown; it installs A2, and
// then closing works.
TEST_F(CutterList, ClosesOnlyWithAnInstalledCutter)
{
    testkit::MessageBoxRecorder boxes;
    CDlgCutterConfig dialog;
    dialogtest::RunDialog(dialog, {[&](HWND d) {
                                       ChooseItem(d, IDC_CONFIG_INSTALLED, 0, true);
                                       testkit::ClickButton(d, IDCANCEL);
                                   },
                                   [&](HWND d) {
                                       // A wrong count leaves the step here, so the first box is
                                       // read only if there is one.
                                       ASSERT_EQ(boxes.Boxes().size(), 1u);
                                       EXPECT_EQ(boxes.Boxes()[0].text,
                                                 "您没有选择相应的刻绘设备，请正确选择您所用的刻绘设备！");
                                       ChooseItem(d, IDC_CONFIG_PRODUCTS, 1, true);
                                       testkit::ClickButton(d, IDCANCEL);
                                   }});
    EXPECT_EQ(InstalledFlag(0), 0);
    EXPECT_EQ(InstalledFlag(1), 1);
}

// Offers two files in turn: backup.cfg, which must change nothing, and CUTTER.CFG, which must
// replace cutter.cfg byte for byte although its name is written in capitals.
TEST_F(CutterList, AFloppyFileOfTheConfigurationsNameReplacesItWhole)
{
    const std::string folder = TempPath("vx-floppy");
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string other = folder + "\\backup.cfg";
    const std::string same = folder + "\\CUTTER.CFG";
    testkit::WriteFileBytes(other, panelkittest::ConfigBytes({Device("X", "X1", 1)}));
    const testkit::Bytes replacement = panelkittest::ConfigBytes({Device("N", "N1", 1), Device("N", "N2")});
    testkit::WriteFileBytes(same, replacement);
    // Kept to show that the first choice left the configuration untouched.
    const testkit::Bytes before = m_file.Bytes();
    std::vector<std::string> installed;
    testkit::Bytes afterOther;
    CDlgCutterConfig dialog;
    dialogtest::RunDialog(dialog, {[&](HWND d) { dialogtest::PostClick(d, IDC_CONFIG_FLOPPY); },
                                   [&](HWND open) { ChooseFile(open, other); },
                                   [&](HWND d) {
                                       // Read between the two choices, since the second one
                                       // overwrites the file.
                                       afterOther = m_file.Bytes();
                                       dialogtest::PostClick(d, IDC_CONFIG_FLOPPY);
                                   },
                                   [&](HWND open) { ChooseFile(open, same); },
                                   [&](HWND d) {
                                       installed = ListItems(d, IDC_CONFIG_INSTALLED);
                                       // The first maker is appended to the installed products, so
                                       // one comparison with N1, N shows that both lists were
                                       // filled again from the new file.
                                       installed.push_back(ListItems(d, IDC_CONFIG_MAKERS).at(0));
                                       testkit::ClickButton(d, IDCANCEL);
                                   }});
    EXPECT_TRUE(testkit::BytesEqual(afterOther, before)) << "another name copies nothing";
    EXPECT_TRUE(testkit::BytesEqual(m_file.Bytes(), replacement));
    EXPECT_EQ(installed, (std::vector<std::string>{"N1", "N"}));
    // The files go first, because RemoveDirectoryA fails on a folder that is not empty. The
    // replaced cutter.cfg is left to the fixture.
    DeleteFileA(other.c_str());
    DeleteFileA(same.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(GraveList, ALaserIsSetUpWithTheLaserPageFromItsOwnFile)
{
    ConfigFile file("laser.cfg", {Device("Beam", "L1", 1), Device("Beam", "L2")});
    CDlgGraveConfig dialog;
    // The path and the laser flag are set before the dialog runs; the path leads it to laser.cfg,
    // where it finds L1 and L2.
    dialog.m_strPath = file.Path().c_str();
    dialog.m_bLaser = 1;
    std::vector<std::string> seen;
    dialogtest::RunDialog(dialog, {[&](HWND d) {
                                       seen = ListItems(d, IDC_CONFIG_PRODUCTS);
                                       ChooseItem(d, IDC_CONFIG_PRODUCTS, 1);
                                       dialogtest::PostClick(d, IDC_CONFIG_SETUP);
                                   },
                                   [&](HWND sheet) {
                                       char caption[64] = {};
                                       // The caption of the sheet's first page tells which kind of
                                       // page was opened; it joins the two product names as the
                                       // third entry.
                                       GetWindowTextA(sheetdrive::Page(sheet, 0), caption, sizeof caption);
                                       seen.emplace_back(caption);
                                       testkit::ClickButton(sheet, IDCANCEL);
                                   },
                                   [&](HWND d) { testkit::ClickButton(d, IDCANCEL); }});
    EXPECT_EQ(seen, (std::vector<std::string>{"L1", "L2", "设置激光雕刻机"}));
}

// Opens the setup sheet with no product chosen, picks a format, presses the add button and names
// the new configuration. The new record must then be both installed and active.
TEST(FormatList, AConfigurationAddedWithoutAChosenProductIsInstalledAndActive)
{
    const CString path = NewFormatsFile();
    ProgramSettingsFile dialogIni("dialog.ini", "[GRAVEFILE]\r\nF0=G0\r\nF1=HPGL\r\nF2=G-code\r\n");
    CDlgOutFileConfig dialog;
    std::vector<std::string> installed;
    dialogtest::RunDialog(dialog, {[&](HWND d) { dialogtest::PostClick(d, IDC_CONFIG_SETUP); },
                                   [&](HWND sheet) {
                                       // Entry 2 is the third format of dialog.ini, and the same 2
                                       // is expected in nFileKind below. CB_SETCURSEL sends the
                                       // page no notice of a change, so the choice counts only if
                                       // the page reads the combo box itself.
                                       SendDlgItemMessageA(sheetdrive::Page(sheet, 0), IDC_CFG_FORMAT, CB_SETCURSEL, 2, 0);
                                       testkit::ClickButton(sheet, IDC_DEVICESHEET_ADD);
                                   },
                                   [&](HWND names) {
                                       dialogtest::Type(names, IDC_MAKERNAME_MAKER, "Beta");
                                       dialogtest::Type(names, IDC_MAKERNAME_NAME, "Mill");
                                       testkit::ClickButton(names, IDOK);
                                   },
                                   [&](HWND d) {
                                       installed = ListItems(d, IDC_CONFIG_INSTALLED);
                                       testkit::ClickButton(d, IDCANCEL);
                                   }});
    EXPECT_EQ(installed, (std::vector<std::string>{"G-code"})) << "the list keeps what it showed";
    // G-code holds id 0 in the new file, so the added configuration has id 1.
    EXPECT_EQ(GetActiveCfgID(), 1);
    tagGRAVEFILEPARA added = {};
    GetConfigPara(1, added);
    EXPECT_STREQ(added.szMaker, "Beta");
    EXPECT_STREQ(added.szName, "Mill");
    EXPECT_EQ(added.nFileKind, 2);
    EXPECT_EQ(added.bInstalled, 1);
    DeleteFileA(path);
}

// One opening of the maker and name dialog: what the caller presets, followed by the lists, chosen
// entries and name text it should show.
struct MakerNameCase {
    const char* name;
    // Goes to m_nKind: the cases with 0 list devices, the one with 1 lists the format file.
    int nKind;
    // Chooses grave.cfg through m_strPath; otherwise the path is left empty.
    bool bGrave;
    const char* pszMaker;
    const char* pszName;
    std::vector<std::string> makers;
    int nMakerChosen;  // -1: the maker stands as typed text
    std::vector<std::string> names;
    // As with the maker, -1 means that no entry is chosen.
    int nNameChosen;
    std::string shownName;
};

// Googletest prints a case with this, and PrintToStringParamName makes the test's name from it.
// The case names must therefore be unique and consist of letters, digits and underscores.
void PrintTo(const MakerNameCase& c, std::ostream* os)
{
    *os << c.name;
}

// Makers are expected once each, in file order: A, A, B gives A, B. An unknown maker has no names
// to offer, yet both preset texts stay. In the engraver case the first maker also lists CG, which
// is recorded under the second maker, but not the entry of the maker with the empty name.
const MakerNameCase MAKER_NAME_CASES[] = {
    {"a_cutter_of_the_file", 0, false, "A", "A2", {"A", "B"}, 0, {"A1", "A2"}, 1, "A2"},
    {"an_unknown_maker_and_name_stand_as_typed", 0, false, "Z", "Z9", {"A", "B"}, -1, {}, -1, "Z9"},
    {"an_engraver_maker_lists_its_partners_models", 0, true, "岭骏", "LJ", {"岭骏", "MIMAKI", ""}, 0,
     {"LJ", "CG"}, 0, "LJ"},
    {"a_format_of_the_format_file", 1, false, "Acme", "new", {"Acme"}, 0, {"G-code"}, -1, "new"},
};

class MakerName : public ::testing::TestWithParam<MakerNameCase> {};

TEST_P(MakerName, OffersTheFilesMakersAndNames)
{
    const MakerNameCase& c = GetParam();
    // All three files exist in every case, so a dialog that read the wrong one would show the
    // wrong makers.
    ConfigFile cutters("cutter.cfg", {Device("A", "A1"), Device("A", "A2"), Device("B", "B1")});
    ConfigFile engravers("grave.cfg", {Device("岭骏", "LJ"), Device("MIMAKI", "CG"), Device("", "none")});
    const CString formats = NewFormatsFile();

    CDlgMakerName dialog;
    dialog.m_nKind = c.nKind;
    dialog.m_strPath = c.bGrave ? engravers.Path().c_str() : "";
    dialog.m_strMaker = c.pszMaker;
    dialog.m_strName = c.pszName;
    std::vector<std::string> makers, names;
    // No case expects -2, and CB_GETCURSEL gives -1 for no choice, so a step that never ran cannot
    // pass.
    int nMaker = -2, nName = -2;
    std::string shownMaker, shownName;
    dialogtest::RunDialog(dialog, {[&](HWND d) {
        makers = ComboItems(d, IDC_MAKERNAME_MAKER);
        names = ComboItems(d, IDC_MAKERNAME_NAME);
        nMaker = static_cast<int>(SendDlgItemMessageA(d, IDC_MAKERNAME_MAKER, CB_GETCURSEL, 0, 0));
        nName = static_cast<int>(SendDlgItemMessageA(d, IDC_MAKERNAME_NAME, CB_GETCURSEL, 0, 0));
        shownMaker = Text(d, IDC_MAKERNAME_MAKER);
        shownName = Text(d, IDC_MAKERNAME_NAME);
        testkit::ClickButton(d, IDCANCEL);
    }});
    EXPECT_EQ(makers, c.makers);
    EXPECT_EQ(nMaker, c.nMakerChosen);
    EXPECT_EQ(shownMaker, c.pszMaker);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(nName, c.nNameChosen);
    EXPECT_EQ(shownName, c.shownName);
    EXPECT_EQ(std::string(dialog.m_strMaker), c.pszMaker) << "Cancel leaves the caller's maker";
    EXPECT_EQ(std::string(dialog.m_strName), c.pszName);
    DeleteFileA(formats);
}

INSTANTIATE_TEST_SUITE_P(Cases, MakerName, ::testing::ValuesIn(MAKER_NAME_CASES),
                         ::testing::PrintToStringParamName());

// The preset name B2 belongs to B, not to the preset maker A. Choosing B must fill in B's names
// and keep the text; OK must then take a typed name that no file holds.
TEST(MakerNameChoice, AnotherMakerListsItsNamesAndOKTakesTheTexts)
{
    ConfigFile cutters("cutter.cfg", {Device("A", "A1"), Device("B", "B1"), Device("B", "B2")});
    CDlgMakerName dialog;
    dialog.m_strMaker = "A";
    dialog.m_strName = "B2";
    std::vector<std::string> names;
    dialogtest::RunDialog(dialog, {[&](HWND d) {
        sheetdrive::ChooseEntry(d, IDC_MAKERNAME_MAKER, 1);
        names = ComboItems(d, IDC_MAKERNAME_NAME);
        // The text of the name field follows the list entries, which is why B2 is expected twice.
        names.push_back(Text(d, IDC_MAKERNAME_NAME));
        dialogtest::Type(d, IDC_MAKERNAME_NAME, "B3 新");
        testkit::ClickButton(d, IDOK);
    }});
    EXPECT_EQ(names, (std::vector<std::string>{"B1", "B2", "B2"}));
    EXPECT_EQ(std::string(dialog.m_strMaker), "B");
    EXPECT_EQ(std::string(dialog.m_strName), "B3 新");
}

} // namespace configliststest
