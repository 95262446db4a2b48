// The machine-file dialog over a document with prepared paths: the record it hands back, one
// file for all tools or one per tool, the tool list's colours, names already written, files
// that cannot be written, the configured program run on the file, and the tool library opened
// on a job's tool.
#include "../SheetDrive.h"
#include "GraveOutFixtures.h"

#include <panelkit/DlgGraveFilePara.h>
#include <panelkit/DlgKnifeSet.h>
#include <panelkit/GraveFileConfig.h>
#include <panelkit/SingleEleDoc.h>

#include "../../../itempool/tests/ProgramSettings.h"
#include "../dialogs/BarHost.h"
#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <itempool/GraphSet.h>
#include <itempool/GraveManager.h>

#include <testkit/ArgRecorder.h>
#include <testkit/DibCanvas.h>
#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace machinefiledialogtest {

using namespace dialogtest;
using testkit::FileExists;

// Zeroing first supplies the terminators that strncpy leaves out when a name fills its field;
// copying one byte less than the size keeps the last one. The id stays 0 here because FormatsFile
// numbers the records itself. Installed is set since the dialog needs an installed format to open.
tagGRAVEFILEPARA Format(const char* pszName, int nKind)
{
    tagGRAVEFILEPARA rec;
    std::memset(static_cast<void*>(&rec), 0, sizeof rec);
    std::strncpy(rec.szMaker, "Maker", sizeof rec.szMaker - 1);
    std::strncpy(rec.szName, pszName, sizeof rec.szName - 1);
    rec.bInstalled = 1;
    rec.nFileKind = nKind;
    rec.nDecimals = 3;
    rec.dPrecision = 0.01;
    return rec;
}

// "ngrvfile.cfg" beside the test program: the formats with their index as id.
class FormatsFile {
public:
    // The file is the number of formats, the index of the active one, then the records, with no
    // gaps. The active index therefore starts at byte 4, where a test below looks for it, and the
    // first record at byte 8.
    FormatsFile(const std::vector<tagGRAVEFILEPARA>& formats, int nActive)
    {
        testkit::Bytes bytes;
        graveoutfixtures::AppendBytes(bytes, static_cast<int>(formats.size()));
        graveoutfixtures::AppendBytes(bytes, nActive);
        for (size_t i = 0; i < formats.size(); ++i) {
            // Numbers a copy, so a record from Format can be given at any place in the list and
            // still get an id equal to its index.
            tagGRAVEFILEPARA rec = formats[i];
            rec.nID = static_cast<int>(i);
            graveoutfixtures::AppendBytes(bytes, rec);
        }
        testkit::WriteFileBytes(Path(), bytes);
    }
    // A test may make a second FormatsFile while the fixture's is alive. Both use the same path:
    // the later one replaces the contents and deletes the file first, and the fixture's own delete
    // then finds nothing, which does no harm.
    ~FormatsFile() { DeleteFileA(Path().c_str()); }
    FormatsFile(const FormatsFile&) = delete;
    FormatsFile& operator=(const FormatsFile&) = delete;
    static std::string Path() { return std::string(GetProgramFolder()) + "\\ngrvfile.cfg"; }
};

// Builds the string from the byte range and not from a C string, so a zero byte in the file would
// not cut the text short.
std::string FileText(const std::string& path)
{
    const testkit::Bytes bytes = testkit::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A folder of the test's own, with a blank in its name, removed with what it holds.
class OutFolder {
public:
    OutFolder() : m_path(testkit::TestProgramFolder() + "\\machine files")
    {
        // The result is not looked at: a folder left by an earlier run makes the call fail, and
        // that folder serves as well.
        CreateDirectoryA(m_path.c_str(), nullptr);
    }
    ~OutFolder()
    {
        // RemoveDirectoryA takes empty folders only, so the files go first. A name that was handed
        // out but never written just makes its delete fail.
        for (const std::string& name : m_made)
            DeleteFileA(name.c_str());
        RemoveDirectoryA(m_path.c_str());
    }
    OutFolder(const OutFolder&) = delete;
    OutFolder& operator=(const OutFolder&) = delete;
    // Gives a full path and remembers it for removal; it does not create the file. A test that
    // writes here under a name not taken from this method would leave the folder behind. The path
    // is returned by value, so later calls, which may move the vector's strings, do not disturb
    // it.
    std::string File(const char* pszName)
    {
        m_made.push_back(m_path + "\\" + pszName);
        return m_made.back();
    }

private:
    std::string m_path;
    std::vector<std::string> m_made;
};

// Three boxes, each prepared with a tool of its own; the dialog gets the job's tools as the
// save command gives them.
class MachineFileDialog : public ::testing::Test {
protected:
    // The settings and the formats file are set up before the document and the tools, and as
    // members declared first they are also removed after them. Prop1 in the order list is the text
    // that the first test expects to see chosen when the dialog opens.
    MachineFileDialog()
        : m_DialogIni("dialog.ini", "[OUTPUTSEQ]\r\nProp0=as drawn\r\nProp1=inner first\r\nProp2=shallow first\r\n"
                                    "[GRAVEFILE]\r\nP0=G-code numbered\r\nP1=HPGL\r\nP2=G-code\r\nP3=HPGL 3D\r\n"
                                    "P4=DXF\r\n[UNIT]\r\nP0=mm\r\nP1=inch\r\n"),
          m_Formats({Format("G-code", GRAVEFILE_GCODE), Format("HPGL", GRAVEFILE_HPGL), Format("DXF", GRAVEFILE_DXF)},
                    0)
    {
        m_Doc.m_PageRect = CDRect(0.0, 0.0, 100.0, 80.0);
        const char* names[] = {"T1", "T2", "T3"};
        // The boxes are 20 wide and start at x 10, 35 and 60, so they cover 10 to 30, 35 to 55 and
        // 60 to 80: apart from each other by 5 and inside the page of 100 by 80.
        for (int i = 0; i < 3; ++i)
            Prepare(10.0 + 25 * i, 10.0, graveoutfixtures::Tool(i, names[i], 0, 30.0, 1.0 + i));
        // The job's tools are gathered from the document, so this has to come after all three
        // boxes are prepared.
        m_Tools = graveoutfixtures::PageTools(m_Doc);
    }

    void Prepare(double x, double y, const tagGRAVEKNIFEPARA& tool)
    {
        tagELEATTRIBUTE attr = {0, 0, 0.0};
        CDPoint p1(x, y), p2(x + 20, y + 10);
        CItemPool& pool = m_Doc.m_ItemPool;
        const int nID = pool.AddAnEle(pool.GetGraphSetIndex(), pool.GetGraphSet()->AddRectangle(0, p1, p2, 0.0, &attr), 0);
        // The preparation works on the selection. Clearing it and adding the new id leaves just
        // this box selected, so this tool's paths go to this box and not to the ones prepared
        // before it.
        pool.ClearSelElements();
        pool.AppendNewSelEleID(nID);
        tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
        style.depth = 0.5;
        style.female = 1;
        style.mainMode = 7;
        style.secondMode = -1;
        style.kind = 1;
        // A copy that can be changed, since the parameter is const. The same tool is passed in
        // both tool places, and the second mode is -1; the V-carve test below passes two different
        // tools with a second mode of 0.
        tagGRAVEKNIFEPARA knife = tool;
        pool.PrepareSelGraveData(nullptr, style, knife, knife, 0, 0);
        pool.ClearSelElements();
    }

    // Run this before the dialog opens. The order of 2 is set on purpose to differ from the one
    // the dialog shows at first, so the first test can tell that the preset does not win.
    void SetUpDialog(CDlgGraveFilePara& dialog)
    {
        graveoutfixtures::GiveJob(dialog, m_Doc, m_Tools);
        dialog.m_nOrder = 2;
    }

    ProgramSettingsFile m_DialogIni;
    FormatsFile m_Formats;
    CSingleEleDoc m_Doc;
    std::vector<tagGRAVEKNIFEPARA> m_Tools;
    OutFolder m_Out;
};

TEST_F(MachineFileDialog, AllToolsGoIntoOneFileWithTheRecordAsShown)
{
    // Prepare does not look at the pool's result, so this is where a box that yielded no tool
    // would be noticed.
    ASSERT_EQ(m_Tools.size(), 3u);
    const std::string path = m_Out.File("all tools.plt");
    CDlgGraveFilePara dialog;
    SetUpDialog(dialog);
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     // The caller's preset order is replaced by the dialog's.
                                     EXPECT_EQ(Text(d, IDC_GRVFILE_ORDER), "inner first");
                                     EXPECT_EQ(Text(d, IDC_GRVFILE_CONFIG), "G-code");
                                     EXPECT_EQ(Text(d, IDC_GRVFILE_TOOL_COUNT), "3");
                                     // Index 1 is the second format given to the fixture, HPGL.
                                     // Its index is also its id in the file, which is why the
                                     // record below must carry id 1 together with the HPGL kind.
                                     barhost::ChooseIn(d, IDC_GRVFILE_CONFIG, 1);
                                     barhost::ChooseIn(d, IDC_GRVFILE_ORDER, 2);
                                     // One decimal more than the dialog keeps: 3.456 has to come
                                     // back in the record as 3.46.
                                     Type(d, IDC_GRVFILE_LIFT, "3.456");
                                     Type(d, IDC_GRVFILE_NAME, path.c_str());
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    tagGRAVEFILEPARA rec;
    dialog.GetGraveFilePara(rec);
    EXPECT_EQ(rec.nID, 1);
    EXPECT_EQ(rec.nFileKind, GRAVEFILE_HPGL);
    EXPECT_EQ(rec.nOrder, 2);
    EXPECT_DOUBLE_EQ(rec.dSafeHeight, 3.46);
    EXPECT_DOUBLE_EQ(rec.rcArea.right, 100.0);
    EXPECT_DOUBLE_EQ(rec.rcArea.bottom, 80.0);
    EXPECT_EQ(std::string(rec.szOutFile), path);
    // The choice of configuration is the active one of the file now.
    const testkit::Bytes formats = testkit::ReadFileBytes(FormatsFile::Path());
    // Byte 4 is the low byte of the active index, after the four bytes of the count. The fixture
    // wrote 0 there, so 1 can only come from the dialog.
    EXPECT_EQ(formats[4], 1);
    const std::string text = FileText(path);
    // With a start position of 0, rfind can match at the very beginning or not at all, so this
    // asks whether the text starts with IN;.
    EXPECT_EQ(text.rfind("IN;", 0), 0u);
    // Every box is in the file: three pen-down runs.
    size_t nDown = 0;
    // Counts the pen-down commands by searching on from one character past the last match. The
    // check is for at least three because one box may take more than one run.
    for (size_t at = text.find("PD"); at != std::string::npos; at = text.find("PD", at + 1))
        ++nDown;
    EXPECT_GE(nDown, 3u);
}

// The written tool's entry in red, one still to write in green, the chosen one on navy.
void ExpectToolColours(HWND hDialog)
{
    // Draws the entries one by one into a bitmap by sending the dialog the WM_DRAWITEM that an
    // owner-drawn combo box would send its parent. That makes the colours readable without the
    // list being dropped down or painted on the screen.
    for (int nItem = 0; nItem < 3; ++nItem) {
        testkit::DibCanvas canvas(120, 16);
        DRAWITEMSTRUCT item = {};
        // The item state stays zero, so the entry is drawn as not chosen. That is why the far
        // corner at 118, 14 must be white and the navy of a chosen entry does not come up here.
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = IDC_GRVFILE_TOOLS;
        item.itemID = static_cast<UINT>(nItem);
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = GetDlgItem(hDialog, IDC_GRVFILE_TOOLS);
        item.hDC = canvas.DC();
        item.rcItem = {0, 0, 120, 16};
        item.itemData = static_cast<ULONG_PTR>(SendDlgItemMessageA(hDialog, IDC_GRVFILE_TOOLS, CB_GETITEMDATA,
                                                                   static_cast<WPARAM>(nItem), 0));
        SendMessageA(hDialog, WM_DRAWITEM, IDC_GRVFILE_TOOLS, reinterpret_cast<LPARAM>(&item));
        bool bRed = false;
        bool bGreen = false;
        for (int y = 0; y < 16; ++y) {
            // Searching the left 40 columns is enough to meet the entry's coloured part. One pixel
            // of the pure colour counts, so shades at the edges of letters do not matter.
            for (int x = 0; x < 40; ++x) {
                bRed = bRed || canvas.Pixel(x, y) == 0xFF0000u;
                bGreen = bGreen || canvas.Pixel(x, y) == 0x00FF00u;
            }
        }
        // The entry's data tells what to expect: 1 marks a tool whose file is written. Exactly one
        // of the two colours may appear, red for a written tool and green for the others.
        const bool bWritten = item.itemData == 1;
        EXPECT_EQ(bRed, bWritten) << nItem;
        EXPECT_EQ(bGreen, !bWritten) << nItem;
        EXPECT_EQ(canvas.Pixel(118, 14), 0xFFFFFFu) << nItem;
    }
}

TEST_F(MachineFileDialog, EachToolGetsAFileOfItsOwnAndANameIsNeverUsedTwice)
{
    testkit::MessageBoxRecorder boxes;
    const std::string first = m_Out.File("t1.nc");
    const std::string second = m_Out.File("t2.nc");
    const std::string third = m_Out.File("t3.nc");
    CDlgGraveFilePara dialog;
    SetUpDialog(dialog);
    std::vector<int> chosen;
    std::string firstText;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     // In this mode OK writes the chosen tool's file and moves the
                                     // list to the next one. The dialog stays open until the last
                                     // tool is done, so the first two clicks are followed by more
                                     // input and the third one closes it.
                                     testkit::ClickButton(d, IDC_GRVFILE_PER_TOOL);
                                     Type(d, IDC_GRVFILE_NAME, first.c_str());
                                     testkit::ClickButton(d, IDOK);
                                     firstText = FileText(first);
                                     chosen.push_back(static_cast<int>(
                                         SendDlgItemMessageA(d, IDC_GRVFILE_TOOLS, CB_GETCURSEL, 0, 0)));
                                     ExpectToolColours(d);
                                     // The same name again would lose the first tool's paths.
                                     testkit::ClickButton(d, IDOK);
                                     // The refused click must leave two things alone: the bytes of
                                     // the first file and the chosen tool. The next name typed is
                                     // still for the second tool, which the later selection of 2
                                     // confirms.
                                     EXPECT_EQ(boxes.Boxes().size(), 1u);
                                     EXPECT_EQ(FileText(first), firstText);
                                     Type(d, IDC_GRVFILE_NAME, second.c_str());
                                     testkit::ClickButton(d, IDOK);
                                     chosen.push_back(static_cast<int>(
                                         SendDlgItemMessageA(d, IDC_GRVFILE_TOOLS, CB_GETCURSEL, 0, 0)));
                                     Type(d, IDC_GRVFILE_NAME, third.c_str());
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // The selection after the first and the second file, counted from 0. The third OK ends the
    // dialog with the last tool, index 2, still chosen.
    EXPECT_EQ(chosen, (std::vector<int>{1, 2}));
    EXPECT_EQ(dialog.m_nSlctKnife, 2);
    // Each file holds its own tool's box only: the G-code differs from file to file.
    const std::string texts[] = {FileText(first), FileText(second), FileText(third)};
    for (const std::string& text : texts)
        EXPECT_NE(text.find("G1"), std::string::npos);
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_NE(texts[1], texts[2]);
}

// A V-carve whose flat bottoms an end mill is to clear, the end mill wider than every floor:
// the end mill has nothing to cut. Its file is not written, the user is told, naming it, and
// the dialog goes on to the next tool. A page without paths gets no file of all tools either.
TEST_F(MachineFileDialog, AToolWithNothingToCutGetsNoFileAndTheUserIsTold)
{
    // A document apart from the fixture's, so that its two tools are the whole job. The box is 30
    // by 10, and its short side is already less than the 12 of the end mill, whatever the V-carve
    // leaves as floor.
    CSingleEleDoc doc;
    doc.m_PageRect = m_Doc.m_PageRect;
    CItemPool& pool = doc.m_ItemPool;
    tagELEATTRIBUTE attr = {0, 0, 0.0};
    CDPoint p1(10, 10), p2(40, 20);
    pool.AppendNewSelEleID(pool.AddAnEle(pool.GetGraphSetIndex(), pool.GetGraphSet()->AddRectangle(0, p1, p2, 0.0, &attr), 0));
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    style.depth = 1.0;
    style.female = 1;
    style.mainMode = 6;
    style.secondMode = 0;
    style.mainStep = 0.4;
    style.secondStep = 0.2;
    style.kind = 1;
    tagGRAVEKNIFEPARA vbit = graveoutfixtures::Tool(0, "V bit", 0, 30.0, 6.0);
    tagGRAVEKNIFEPARA endMill = graveoutfixtures::Tool(1, "end mill 12", 2, 6.0, 12.0);
    ASSERT_EQ(pool.PrepareSelGraveData(nullptr, style, vbit, endMill, 0, 0), 1);
    CWordArray indexes;
    CDRect area = doc.m_PageRect;
    // Both tools are counted although one of them has nothing to cut, so the dialog will offer the
    // end mill and has to deal with it.
    ASSERT_EQ(pool.GetKnifeNumbers(indexes, area, 0), 2);
    // Sized in advance because GetKnifeParas writes through a bare pointer. The dialog gets the
    // same pointer below, so the vector must not grow or go away while the dialog is in use.
    std::vector<tagGRAVEKNIFEPARA> tools(2);
    pool.GetGraveManager()->GetKnifeParas(tools.data(), indexes);
    // The end mill comes first although it was passed as the second tool. The steps below depend
    // on this order: the first name typed is for the clearing file and the second for the carving.
    ASSERT_EQ(std::string(tools[0].szName), "end mill 12");

    testkit::MessageBoxRecorder boxes;
    const std::string clearing = m_Out.File("clearing.nc");
    const std::string carving = m_Out.File("carving.nc");
    CDlgGraveFilePara dialog;
    SetUpDialog(dialog);
    // Replaces the fixture's job that SetUpDialog has just put in. Done the other way round, the
    // three boxes would come back.
    dialog.m_nKnifeNum = 2;
    dialog.m_pKnifes = tools.data();
    dialog.m_pItemPool = &pool;
    dialog.m_pDoc = &doc;
    int nChosenAfter = -1;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     testkit::ClickButton(d, IDC_GRVFILE_PER_TOOL);
                                     Type(d, IDC_GRVFILE_NAME, clearing.c_str());
                                     testkit::ClickButton(d, IDOK);
                                     nChosenAfter = static_cast<int>(
                                         SendDlgItemMessageA(d, IDC_GRVFILE_TOOLS, CB_GETCURSEL, 0, 0));
                                     Type(d, IDC_GRVFILE_NAME, carving.c_str());
                                     // The second OK closes the dialog with success: a tool that
                                     // was told to have nothing to cut does not hold the job open.
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("end mill 12"), std::string::npos) << boxes.Boxes()[0].text;
    EXPECT_FALSE(FileExists(clearing));
    EXPECT_EQ(nChosenAfter, 1);
    EXPECT_NE(FileText(carving).find("G1"), std::string::npos);

    // Takes the paths away but leaves the document usable. The second dialog still has the
    // fixture's tool list, with a pool that holds nothing for it.
    pool.GetGraveManager()->ClearAll();
    const std::string nothing = m_Out.File("nothing.nc");
    CDlgGraveFilePara all;
    SetUpDialog(all);
    all.m_pItemPool = &pool;
    all.m_pDoc = &doc;
    ASSERT_EQ(RunDialog(all, {[&](HWND d) {
                                  Type(d, IDC_GRVFILE_NAME, nothing.c_str());
                                  testkit::ClickButton(d, IDOK);
                                  // OK does not close the dialog when there is nothing to write,
                                  // so the script has to cancel it. The recorder now holds two
                                  // boxes, one from each dialog.
                                  testkit::ClickButton(d, IDCANCEL);
                              }}),
              IDCANCEL);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_FALSE(FileExists(nothing));
}

// The configured program runs on a file that was written, with the file's full name as one
// argument, and never on a file that could not be written.
TEST_F(MachineFileDialog, TheConfiguredProgramRunsOnlyOnAWrittenFile)
{
    // The blank in the program's own name matters: the command line has to keep the program's path
    // together as well as the file's.
    testkit::ArgRecorderCopy program(testkit::TestProgramFolder() + "\\machine post.exe");
    tagGRAVEFILEPARA withCommand = Format("G-code", GRAVEFILE_GCODE);
    withCommand.bRunCommand = 1;
    std::strncpy(withCommand.szCommand, program.Path().c_str(), sizeof withCommand.szCommand - 1);
    // Takes the place of the fixture's formats file for this test; both are written to the same
    // path.
    FormatsFile formats({withCommand}, 0);
    testkit::MessageBoxRecorder boxes;
    // The folder does not exist, so the file cannot be created there and the first OK must fail
    // with one message.
    const std::string unwritable = testkit::TestProgramFolder() + "\\no such folder\\a.nc";
    const std::string path = m_Out.File("job & paths.nc");
    CDlgGraveFilePara dialog;
    SetUpDialog(dialog);
    std::vector<std::string> afterFailure;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     Type(d, IDC_GRVFILE_NAME, unwritable.c_str());
                                     testkit::ClickButton(d, IDOK);
                                     EXPECT_EQ(boxes.Boxes().size(), 1u);
                                     // Asked before the second OK, while a start of the program
                                     // could only have come from the failed file.
                                     afterFailure = program.Args(500);
                                     Type(d, IDC_GRVFILE_NAME, path.c_str());
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    EXPECT_TRUE(afterFailure.empty());
    const std::vector<std::string> args = program.Args();
    // The first argument is the program, the second the file. The path has blanks and an
    // ampersand, so passed without quotes it would fall apart into more than two.
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[1], path);
    EXPECT_TRUE(FileExists(path));
}

// Without an installed configuration there is no format to write: the configuration list is
// offered, and closed without one the dialog does not open.
TEST_F(MachineFileDialog, WithoutAConfigurationTheDialogDoesNotOpen)
{
    tagGRAVEFILEPARA notInstalled = Format("G-code", GRAVEFILE_GCODE);
    notInstalled.bInstalled = 0;
    FormatsFile formats({notInstalled}, 0);
    CDlgGraveFilePara dialog;
    SetUpDialog(dialog);
    // The one step receives the configuration list, not the machine-file dialog. Should the dialog
    // open after the list is cancelled, the script would have no step to close it.
    const testkit::DialogRun run =
        testkit::RunDialogScript([&] { return dialog.DoModal(); }, {[](HWND list) { testkit::ClickButton(list, IDCANCEL); }});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.result, IDCANCEL);
}

// The set-up stores the shown configuration as the sheet ends; what the list removes leaves the
// dialog's list at once.
TEST_F(MachineFileDialog, TheSetUpStoresTheConfigurationAndTheListIsReadAgain)
{
    const std::string command = testkit::TestProgramFolder() + "\\post.exe";
    CDlgGraveFilePara dialog;
    SetUpDialog(dialog);
    std::vector<std::string> configs;
    // Buttons that open another dialog are posted and not clicked directly: a direct click would
    // not return until the inner dialog had closed, and the step meant for that dialog could not
    // run. The steps take turns between the main dialog and whatever it has opened.
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) { PostClick(d, IDC_GRVFILE_SETUP); },
                                 [&](HWND sheet) {
                                     HWND hPage = sheetdrive::Page(sheet, 0);
                                     testkit::ClickButton(hPage, IDC_CFG_RUNCMD);
                                     Type(hPage, IDC_CFG_COMMAND, command.c_str());
                                     testkit::ClickButton(sheet, IDOK);
                                 },
                                 [](HWND d) { PostClick(d, IDC_GRVFILE_CONFIG_LIST); },
                                 [](HWND list) {
                                     // Index 2 is DXF, the last of the fixture's three formats. It
                                     // is gone once removed, even though the list is then closed
                                     // by Cancel.
                                     SendDlgItemMessageA(list, IDC_CONFIG_INSTALLED, LB_SETCURSEL, 2, 0);
                                     testkit::ClickButton(list, IDC_CONFIG_REMOVE);
                                     testkit::ClickButton(list, IDCANCEL);
                                 },
                                 [&](HWND d) {
                                     configs = sheetdrive::ComboItems(d, IDC_GRVFILE_CONFIG);
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(configs, (std::vector<std::string>{"G-code", "HPGL"}));
    tagGRAVEFILEPARA stored;
    // Read from the file after the main dialog was cancelled: the set-up sheet's OK had stored the
    // change by itself. The kind is checked too, so that storing the command has not disturbed the
    // rest of the record.
    GetConfigPara(0, stored);
    EXPECT_EQ(stored.bRunCommand, 1);
    EXPECT_EQ(std::string(stored.szCommand), command);
    EXPECT_EQ(stored.nFileKind, GRAVEFILE_GCODE);
}

// The job's tools carry their place in the job as id: the library opens on the tool by name.
TEST_F(MachineFileDialog, ToolDetailsOpenTheLibraryOnTheJobsTool)
{
    // The library's order differs from the job's on purpose. T1 was prepared with number 0, while
    // number 0 here is T3, so a lookup by number would land on the wrong entry.
    graveoutfixtures::KnifeFile library({graveoutfixtures::Tool(0, "T3", 0, 30.0, 3.0),
                                         graveoutfixtures::Tool(1, "T1", 0, 30.0, 1.0),
                                         graveoutfixtures::Tool(2, "T2", 0, 30.0, 2.0)});
    CDlgGraveFilePara dialog;
    SetUpDialog(dialog);
    std::string shown;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) { PostClick(d, IDC_GRVFILE_TOOL_DETAIL); },
                                 [&](HWND tools) {
                                     const int nItem = static_cast<int>(
                                         SendDlgItemMessageA(tools, IDC_KNIFE_LIST, LB_GETCURSEL, 0, 0));
                                     // LB_GETTEXT takes no buffer size, so the buffer has to be
                                     // longer than any entry. The names in this library have two
                                     // characters.
                                     char name[64] = {};
                                     SendDlgItemMessageA(tools, IDC_KNIFE_LIST, LB_GETTEXT, static_cast<WPARAM>(nItem),
                                                         reinterpret_cast<LPARAM>(name));
                                     shown = name;
                                     testkit::ClickButton(tools, IDCANCEL);
                                 },
                                 [](HWND d) { testkit::ClickButton(d, IDCANCEL); }}),
              IDCANCEL);
    EXPECT_EQ(shown, std::string(m_Tools[0].szName));
}


// The format list, the format set-up and the tool library open in front of the machine-file
// dialog and hand it back whichever way they close.
TEST_F(MachineFileDialog, ItsListsStayInFrontAndHandItBack)
{
    graveoutfixtures::KnifeFile library({graveoutfixtures::Tool(0, "T1", 0, 30.0, 1.0)});
    barhost::BarHost host;
    testkit::MessageBoxRecorder boxes(IDNO);
    // The list's OK installs the chosen entry and wants one chosen: it closes by Cancel here.
    const std::pair<int, int> pairs[] = {{IDC_GRVFILE_CONFIG_LIST, IDCANCEL}, {IDC_GRVFILE_SETUP, IDOK},
                                         {IDC_GRVFILE_SETUP, IDCANCEL},       {IDC_GRVFILE_TOOL_DETAIL, IDOK},
                                         {IDC_GRVFILE_TOOL_DETAIL, IDCANCEL}};
    for (const auto& [nOpener, nClose] : pairs) {
        SCOPED_TRACE(testing::Message() << "opener " << nOpener << " closed with " << nClose);
        // A new dialog for each pair, so that no round starts from what the one before it left in
        // the dialog.
        CDlgGraveFilePara dialog;
        SetUpDialog(dialog);
        // The opener is captured under a name of its own because C++17 does not let a lambda
        // capture a structured binding directly.
        const testkit::NestedDialogRun run = testkit::RunNestedDialog(
            [&] { return dialog.DoModal(); }, [nOpener = nOpener](HWND d) { testkit::PostButtonClick(d, nOpener); },
            nClose, host.Frame().m_hWnd);
        EXPECT_EQ(run.Faults(), std::vector<std::string>{});
    }
}

} // namespace machinefiledialogtest
