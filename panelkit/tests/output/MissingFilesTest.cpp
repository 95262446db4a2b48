// Device, format and tool files that are missing or damaged: the dialog that needs one says
// which file and what to do, once, when it opens, and then lets the user go on or leave.
#include "../ConfigFiles.h"
#include "../CutOutFixture.h"
#include "../view/ViewHost.h"
#include "GraveOutFixtures.h"

#include <panelkit/ConfigListDialogs.h>
#include <panelkit/DeviceConfig.h>
#include <panelkit/DlgCutOut.h>
#include <panelkit/DlgGraveOut.h>
#include <panelkit/DlgKnifeSet.h>
#include <panelkit/EngraveDialogs.h>
#include <panelkit/GraveFileConfig.h>
#include <panelkit/StringInputKnifeName.h>

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <testkit/DiskFull.h>
#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace missingfilestest {

using graveoutfixtures::KnifeFile;
using graveoutfixtures::KnifeFilePath;

// These are compared as whole texts, with Told putting the file's path in place of %s. A change of
// wording in the dialogs has to be made here as well.
const char* const CONFIG_MISSING = "找不到配置文件 %s,列表中没有可以安装的项目。请重新安装本程序,或按“从软盘安装”装入这个配置文件。";
const char* const CONFIG_DAMAGED = "配置文件 %s 已损坏,列表中的项目可能不全。请重新安装本程序,或按“从软盘安装”装入完好的配置文件。";
const char* const CONFIG_EMPTY = "配置文件 %s 中没有可以安装的项目。请重新安装本程序,或按“从软盘安装”装入其他配置文件。";
const char* const KNIFE_MISSING = "找不到刀具文件 %s,现在没有可选的刀具。刀具来自刀具库:请按“刀具库”按钮增加刀具。";
const char* const KNIFE_DAMAGED = "刀具文件 %s 已损坏,其中的刀具可能不全,也不能增加刀具。请重新安装本程序。";
const char* const KNIFE_EMPTY = "刀具库中还没有刀具。刀具来自刀具库:请按“刀具库”按钮增加刀具。";
const char* const KNIFE_NOT_WRITTEN = "无法写入刀具文件 %s,刀具没有保存。请检查文件是否只读或磁盘是否已满。";

// The first three kinds are read by the list dialogs and the last by the engraving dialog, so the
// test below splits on TOOLS. The plain numbers also choose the layout and the path, where
// anything not named falls to the last branch or the common one.
enum FileKind { CUTTERS, ENGRAVERS, FORMATS, TOOLS };
enum Damage { MISSING, SHORT, NEGATIVE_COUNT, COUNT_BEYOND, PART_RECORD, NOTHING_IN_IT };

struct Layout {
    size_t nCountAt;
    size_t nRecordsAt;
};

// Byte offsets of the record count and of the first record. A format file starts with its count
// and has four more bytes before the records; a tool file has the count at 312 directly in front
// of them; both device files share 128 and 136.
Layout LayoutOf(int nKind)
{
    if (nKind == FORMATS)
        return {0, 8};
    return nKind == TOOLS ? Layout{312, 316} : Layout{128, 136};
}

// The path comes from the functions of the library itself, so the test puts its file where the
// dialog will look for it.
std::string PathOf(int nKind)
{
    CString path;
    if (nKind == CUTTERS)
        GetCutterConfigFile(path);
    else if (nKind == ENGRAVERS)
        GetGraveConfigFile(path);
    else if (nKind == FORMATS)
        GetNewGrave2FileConfigFile(path);
    else
        GetKnifeConfigFile(path);
    return std::string(path);
}

// A sound file of the kind with one record, or with none.
testkit::Bytes SoundBytes(int nKind, bool bOneRecord)
{
    if (nKind == TOOLS) {
        std::vector<tagGRAVEKNIFEPARA> slots;
        if (bOneRecord)
            slots.push_back(graveoutfixtures::Tool(0, "V30", KNIFE_POINTED, 30.0, 3.0));
        return graveoutfixtures::KnifeFileBytes(graveoutfixtures::Tool(-1, "", 0, 0, 0), slots);
    }
    if (nKind != FORMATS) {
        std::vector<tagCUTTERPARA> devices;
        if (bOneRecord)
            devices.push_back(panelkittest::Device("Acme", "A1"));
        return panelkittest::ConfigBytes(devices);
    }
    // Eight zero bytes are a complete head with a count of 0. Setting the first byte to 1 makes
    // the count 1, as the low byte of an int comes first here. The format is left not installed,
    // which does not keep it off the list of products.
    testkit::Bytes bytes(8, 0);
    if (bOneRecord) {
        tagGRAVEFILEPARA format = {};
        std::strcpy(format.szMaker, "Acme");
        std::strcpy(format.szName, "G-code");
        graveoutfixtures::AppendBytes(bytes, format);
        bytes[0] = 1;
    }
    return bytes;
}

// The file as the damage leaves it; nothing for a missing one.
testkit::Bytes DamagedBytes(int nKind, int nDamage)
{
    const Layout layout = LayoutOf(nKind);
    // All but the empty case start from a sound file with one record, so the damage is the one
    // thing wrong with it.
    testkit::Bytes bytes = SoundBytes(nKind, nDamage != NOTHING_IN_IT);
    int nCount = 0;
    switch (nDamage) {
    case SHORT:
        // Cuts the last byte off the head, before any record: 7 bytes are left of a format file,
        // 315 of a tool file and 135 of a device file. Nothing can be listed from these.
        bytes.resize(layout.nRecordsAt - 1);
        break;
    case NEGATIVE_COUNT:
        nCount = -1;
        std::memcpy(bytes.data() + layout.nCountAt, &nCount, sizeof nCount);
        break;
    case COUNT_BEYOND:
        // Claims three records where one follows. The expected result is not an empty list but the
        // one record that is there, together with the message about damage.
        nCount = 3;
        std::memcpy(bytes.data() + layout.nCountAt, &nCount, sizeof nCount);
        break;
    case PART_RECORD:
        // The count still says one and that record is whole; ten bytes that are no full record
        // follow it. The whole record must still be offered.
        bytes.resize(bytes.size() + 10, 0);
        break;
    default:
        break;
    }
    return bytes;
}

std::string Told(const char* pszFormat, int nKind)
{
    CString text;
    // The message for an empty tool library has no %s; the path passed here is then simply not
    // used.
    text.Format(pszFormat, PathOf(nKind).c_str());
    return std::string(text);
}

struct FileCase {
    const char* name;
    int nKind;
    int nDamage;
    const char* pszTold;
    // Entries the dialog lists: products for the lists, tools for the engraving dialog.
    int nOffered;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

// What is offered follows from the damage: 0 where the head is short, the count negative or the
// file absent or empty, and 1 where a whole record survives. An empty file is sound and gets a
// message of its own, not the one about damage.
const FileCase FILE_CASES[] = {
    {"cutters_missing", CUTTERS, MISSING, CONFIG_MISSING, 0},
    {"cutters_short", CUTTERS, SHORT, CONFIG_DAMAGED, 0},
    {"cutters_negative_count", CUTTERS, NEGATIVE_COUNT, CONFIG_DAMAGED, 0},
    {"cutters_count_beyond", CUTTERS, COUNT_BEYOND, CONFIG_DAMAGED, 1},
    {"cutters_part_record", CUTTERS, PART_RECORD, CONFIG_DAMAGED, 1},
    {"cutters_none", CUTTERS, NOTHING_IN_IT, CONFIG_EMPTY, 0},
    {"engravers_missing", ENGRAVERS, MISSING, CONFIG_MISSING, 0},
    {"engravers_count_beyond", ENGRAVERS, COUNT_BEYOND, CONFIG_DAMAGED, 1},
    {"formats_missing", FORMATS, MISSING, CONFIG_MISSING, 0},
    {"formats_short", FORMATS, SHORT, CONFIG_DAMAGED, 0},
    {"formats_negative_count", FORMATS, NEGATIVE_COUNT, CONFIG_DAMAGED, 0},
    {"formats_part_record", FORMATS, PART_RECORD, CONFIG_DAMAGED, 1},
    {"formats_none", FORMATS, NOTHING_IN_IT, CONFIG_EMPTY, 0},
    {"tools_missing", TOOLS, MISSING, KNIFE_MISSING, 0},
    {"tools_short", TOOLS, SHORT, KNIFE_DAMAGED, 0},
    {"tools_negative_count", TOOLS, NEGATIVE_COUNT, KNIFE_DAMAGED, 0},
    {"tools_count_beyond", TOOLS, COUNT_BEYOND, KNIFE_DAMAGED, 1},
    {"tools_part_record", TOOLS, PART_RECORD, KNIFE_DAMAGED, 1},
    {"tools_none", TOOLS, NOTHING_IN_IT, KNIFE_EMPTY, 0},
};

// The file of the case in the program folder for one test, removed afterwards.
class CaseFile {
public:
    CaseFile(int nKind, int nDamage) : m_path(PathOf(nKind))
    {
        // Deleted first in any case, so a file left by another test cannot stand in for the
        // missing one. For that damage nothing is written afterwards.
        DeleteFileA(m_path.c_str());
        if (nDamage != MISSING)
            testkit::WriteFileBytes(m_path, DamagedBytes(nKind, nDamage));
    }
    ~CaseFile() { DeleteFileA(m_path.c_str()); }
    CaseFile(const CaseFile&) = delete;
    CaseFile& operator=(const CaseFile&) = delete;

private:
    std::string m_path;
};

LRESULT Count(HWND dialog, int nID, UINT nMessage)
{
    return SendDlgItemMessageA(dialog, nID, nMessage, 0, 0);
}

class MissingOrDamaged : public ::testing::TestWithParam<FileCase> {};

// The list dialogs close with nothing installed once they have said why; the engraving dialog
// opens on the tools there are.
TEST_P(MissingOrDamaged, TheDialogSaysWhichFileOnceAndLetsTheUserOn)
{
    const FileCase& c = GetParam();
    CaseFile file(c.nKind, c.nDamage);
    testkit::MessageBoxRecorder boxes;
    std::vector<std::string> toldAtOpening;
    // Starts at -1 so that a step which never ran cannot pass for a dialog that offers nothing.
    int nOffered = -1;
    // Copies the messages while the dialog is still open, before Cancel. The copy shows what was
    // said on opening, and the recorder's total after the dialog has closed shows that nothing was
    // added.
    const auto look = [&](HWND d, int nList, UINT nCount) {
        for (const testkit::RecordedMessageBox& box : boxes.Boxes())
            toldAtOpening.push_back(box.text);
        nOffered = static_cast<int>(Count(d, nList, nCount));
        testkit::ClickButton(d, IDCANCEL);
    };
    INT_PTR nResult = 0;
    if (c.nKind == TOOLS) {
        Cdlg2DEngrave dialog;
        nResult = dialogtest::RunDialog(dialog, {[&](HWND d) { look(d, IDC_ENGRAVE_MAIN_TOOL, CB_GETCOUNT); }});
    } else {
        CDlgCutterConfig cutters;
        CDlgGraveConfig engravers;
        // The engraver list is told its file by the caller, unlike the other two, which are run as
        // they are constructed.
        engravers.m_strPath = PathOf(ENGRAVERS).c_str();
        CDlgOutFileConfig formats;
        // All three are constructed and one is run. The casts give the branches the common base
        // type, so the choice yields a reference to the real dialog and not a copy.
        CDialog& list = c.nKind == CUTTERS ? static_cast<CDialog&>(cutters)
                                           : (c.nKind == ENGRAVERS ? static_cast<CDialog&>(engravers) : formats);
        nResult = dialogtest::RunDialog(list, {[&](HWND d) { look(d, IDC_CONFIG_PRODUCTS, LB_GETCOUNT); }});
    }
    EXPECT_EQ(nResult, IDCANCEL) << "closed at once";
    EXPECT_EQ(toldAtOpening, std::vector<std::string>{Told(c.pszTold, c.nKind)});
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "nothing more on closing";
    EXPECT_EQ(nOffered, c.nOffered);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingOrDamaged, ::testing::ValuesIn(FILE_CASES), ::testing::PrintToStringParamName());

// The file's bytes with a part of a record behind its last one.
void DamageFile(const std::string& path)
{
    // Reads the file and writes it back ten bytes longer, the same damage as PART_RECORD. The file
    // must be there already, so the fixtures that make it come first.
    testkit::Bytes bytes = testkit::ReadFileBytes(path);
    bytes.resize(bytes.size() + 10, 0);
    testkit::WriteFileBytes(path, bytes);
}

// The output dialogs open on the devices a damaged file still holds, and say once that it is
// damaged.
TEST(DamagedDeviceFile, TheOutputDialogsSaySoOnceAndOpenOnTheDevicesThere)
{
    cutouttest::CutOutSettings cutters;
    panelkittest::ConfigFile engravers("grave.cfg", {panelkittest::Device("Acme", "E1", 1)});
    DamageFile(PathOf(CUTTERS));
    DamageFile(PathOf(ENGRAVERS));
    std::vector<std::string> devices;
    testkit::MessageBoxRecorder boxes;
    const auto look = [&](int nDevices) {
        // The returned step keeps the control's id by value, as the parameter is gone by the time
        // the dialog runs it.
        return [&devices, nDevices](HWND d) {
            devices.push_back(dialogtest::Text(d, nDevices));
            testkit::ClickButton(d, IDCANCEL);
        };
    };
    viewhost::ViewHost host;
    CDlgCutOut cut;
    cut.m_pDoc = &host.Doc();
    cut.m_pView = &host.View();
    EXPECT_EQ(dialogtest::RunDialog(cut, {look(IDC_CUTOUT_DEVICE)}), IDCANCEL);
    CDlgGraveOut engrave;
    engrave.m_PageRect = CDRect(0.0, 0.0, 100.0, 80.0);
    EXPECT_EQ(dialogtest::RunDialog(engrave, {look(IDC_GRVOUT_DEVICE)}), IDCANCEL);
    std::vector<std::string> told;
    for (const testkit::RecordedMessageBox& box : boxes.Boxes())
        told.push_back(box.text);
    // One message for each dialog, in the order they were run and each naming its own file. The
    // device shown then proves that the record before the damage was still read.
    EXPECT_EQ(told, (std::vector<std::string>{Told(CONFIG_DAMAGED, CUTTERS), Told(CONFIG_DAMAGED, ENGRAVERS)}));
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_FALSE(devices[0].empty());
    EXPECT_EQ(devices[1], "E1");
}

// On a new installation the first tool added in the tool library makes the tool file and is
// listed; the library says nothing about the file it is about to make.
TEST(ToolLibraryFile, TheFirstToolMakesTheFileAndIsListed)
{
    // Removes any tool file at the start, and at the end the one that the dialog has made.
    CaseFile none(TOOLS, MISSING);
    testkit::MessageBoxRecorder boxes;
    CDlgKnifeSet dialog;
    std::vector<std::string> listed;
    ASSERT_EQ(dialogtest::RunDialog(dialog, {[](HWND d) {
                                                 dialogtest::Type(d, IDC_KNIFE_W1, "3");
                                                 dialogtest::Type(d, IDC_KNIFE_A, "30");
                                                 // Posted because OK brings up the prompt for the
                                                 // name, and that must be open for the next step to
                                                 // run. The dialog closes once the prompt has been
                                                 // answered.
                                                 dialogtest::PostClick(d, IDOK);
                                             },
                                             [](HWND prompt) {
                                                 dialogtest::Type(prompt, IDC_KNIFENAME_EDIT, "V30");
                                                 testkit::ClickButton(prompt, IDOK);
                                             }}),
              IDOK);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(dialog.m_nKnifeID, 0);
    const testkit::Bytes bytes = testkit::ReadFileBytes(KnifeFilePath());
    // The new file has a head of 316 bytes and exactly one record, with the count of 1 at byte
    // 312. These are the offsets that LayoutOf gives for tools.
    ASSERT_EQ(bytes.size(), 316 + sizeof(tagGRAVEKNIFEPARA));
    EXPECT_EQ(testkit::IntAt(bytes, 196), -1);
    EXPECT_EQ(testkit::IntAt(bytes, 312), 1);
    CStringArray names;
    CWordArray ids;
    // Reading back through the library's own functions shows that the new file is usable and that
    // the typed width and angle reached the right fields of the record.
    ASSERT_EQ(GetAllKnifeName(names, ids), 1);
    EXPECT_EQ(std::string(names[0]), "V30");
    tagGRAVEKNIFEPARA stored = {};
    GetGraveKnifePara(0, stored);
    EXPECT_DOUBLE_EQ(stored.dA, 30.0);
    EXPECT_DOUBLE_EQ(stored.dW1, 3.0);
}

// A tool file on a full disk: the user is told, nothing is listed and the library stays open on
// what he typed.
TEST(ToolLibraryFile, AToolTheFileDoesNotTakeIsToldAndNotListed)
{
    // The empty file is made and its bytes are kept before the disk is made full, so the setting
    // up itself is not caught by the failure.
    KnifeFile file({});
    const std::string path = KnifeFilePath();
    const testkit::Bytes before = file.Bytes();
    testkit::DiskFull full("Classlib.dll", 0);
    // Without the simulated failure in force the tool would simply be saved and the rest would
    // prove nothing, so the test stops here.
    ASSERT_TRUE(full.Active());
    testkit::MessageBoxRecorder boxes;
    CDlgKnifeSet dialog;
    std::vector<std::string> toldAfterOK;
    LRESULT nListed = -1;
    std::string width;
    EXPECT_EQ(dialogtest::RunDialog(dialog, {[](HWND d) {
                                                 dialogtest::Type(d, IDC_KNIFE_W1, "3");
                                                 dialogtest::Type(d, IDC_KNIFE_A, "30");
                                                 dialogtest::PostClick(d, IDOK);
                                             },
                                             [](HWND prompt) { testkit::ClickButton(prompt, IDOK); },
                                             [&](HWND d) {
                                                 // This step runs after the prompt has closed and
                                                 // finds the library still open. The message, the
                                                 // empty list and the typed 3 are all read before
                                                 // Cancel takes the controls away.
                                                 for (const testkit::RecordedMessageBox& box : boxes.Boxes())
                                                     toldAfterOK.push_back(box.text);
                                                 nListed = Count(d, IDC_KNIFE_LIST, LB_GETCOUNT);
                                                 width = dialogtest::Text(d, IDC_KNIFE_W1);
                                                 testkit::ClickButton(d, IDCANCEL);
                                             }}),
              IDCANCEL);
    CString told;
    told.Format(KNIFE_NOT_WRITTEN, path.c_str());
    EXPECT_EQ(toldAfterOK, std::vector<std::string>{std::string(told)});
    EXPECT_EQ(nListed, 0);
    EXPECT_EQ(width, "3");
    // A failed save must not touch what was there: the file is the same byte for byte, with no
    // raised count and no piece of a record.
    EXPECT_TRUE(testkit::BytesEqual(file.Bytes(), before));
}

} // namespace missingfilestest
