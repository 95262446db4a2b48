// The machine-file format pages in their sheet: what is typed and switched decides the
// configuration stored in "ngrvfile.cfg".
#include "SheetDrive.h"
#include "dialogs/DialogTestKit.h"

#include <panelkit/DeviceSetSheet.h>
#include <panelkit/FormatConfigPages.h>
#include <panelkit/GraveFileConfig.h>

#include "PanelkitRes.h"

#include "../../itempool/tests/ProgramSettings.h"

#include <cstring>
#include <string>
#include <vector>

namespace formatpagestest {

using sheetdrive::Page;

// "ngrvfile.cfg" with one configuration holding a head text and a long command, and the lists
// of the pages.
class FormatSetup : public ::testing::Test {
protected:
    // Leaves exactly one configuration in the file. AddConfigPara appends, so a file left over
    // from an earlier run has to go first, or the record would not have ID 0.
    void SetUp() override
    {
        GetNewGrave2FileConfigFile(m_path);
        DeleteFileA(m_path);
        tagGRAVEFILEPARA rec = {};
        std::strcpy(rec.szMaker, "Acme");
        std::strcpy(rec.szName, "G-code");
        rec.bUserHead = 1;
        std::strcpy(rec.szHead, "%\r\nG90");
        rec.bRunCommand = 1;
        // Much longer than the command typed later, 49 characters against 9, so that leftover
        // bytes of the old text would be noticed.
        std::strcpy(rec.szCommand, "C:\\Program Files\\Machine Tools\\post processor.exe");
        rec.dPrecision = 0.005;
        rec.nDecimals = 3;
        rec.nUnit = 1;
        AddConfigPara(rec);
        // Read back rather than copied, so m_rec also carries what AddConfigPara set, such as the
        // installed flag.
        GetConfigPara(0, m_rec);
    }
    void TearDown() override { DeleteFileA(m_path); }

    // Reads record 0 afresh from the file. The record starts zeroed, so if nothing could be read
    // the checks see zeros and not stray memory.
    tagGRAVEFILEPARA Stored()
    {
        tagGRAVEFILEPARA rec = {};
        GetConfigPara(0, rec);
        return rec;
    }

    // The lists the pages offer. Unit 1 of the stored record corresponds to U1, which the second
    // page shows as "inch".
    ProgramSettingsFile m_dialogIni{"dialog.ini",
                                    "[GRAVEFILE]\r\nF0=G0\r\nF1=HPGL\r\n[UNIT]\r\nU0=mm\r\nU1=inch\r\n"};
    CString m_path;
    // The configuration as stored at the start. Tests that open the sheet more than once work on
    // copies, so one pass cannot carry its edits into the next.
    tagGRAVEFILEPARA m_rec;
};

TEST_F(FormatSetup, TextsOfSwitchesTurnedOffAreStoredEmptyAndAShorterCommandExactly)
{
    testkit::MessageBoxRecorder boxes;
    int nOutcome = -1;
    const testkit::DialogStep step = [&](HWND sheet) {
        HWND page = Page(sheet, 0);
        // The record has its head switched on, so this one click switches it off.
        testkit::ClickButton(page, IDC_CFG_HEAD_ON);
        dialogtest::Type(page, IDC_CFG_COMMAND, "D:\\pp.exe");
        testkit::ClickButton(sheet, IDOK);
    };
    const testkit::DialogRun run =
        testkit::RunDialogScript([&] { return nOutcome = SetUpFormatConfig(m_rec, true); }, {step});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(nOutcome, DEVICESETUP_STORED);
    EXPECT_TRUE(boxes.Boxes().empty()) << "the sheet's own OK asks nothing";
    const tagGRAVEFILEPARA stored = Stored();
    EXPECT_EQ(stored.bUserHead, 0);
    const char noText[256] = {};
    // Compares all 256 bytes, not just up to the first terminator: the old head must be wiped, not
    // merely cut short by a zero in front.
    EXPECT_EQ(std::memcmp(stored.szHead, noText, sizeof noText), 0);
    char command[256] = {};
    std::strcpy(command, "D:\\pp.exe");
    // Again the whole field: after the 9 characters of the new command only zeros may follow,
    // although 49 characters stood there before. A string comparison would miss the tail.
    EXPECT_EQ(std::memcmp(stored.szCommand, command, sizeof command), 0);
    // The script touches only the first page, so precision and unit must come through the store
    // unchanged.
    EXPECT_EQ(stored.dPrecision, 0.005);
    EXPECT_EQ(stored.nUnit, 1);
}

TEST_F(FormatSetup, TheHeadIsEditedInTheTextEntryDialogAndModifiedAfterTheQuestion)
{
    testkit::MessageBoxRecorder boxes;
    // The answers are used up in the order queued, which has to match the order of the loop. No
    // comes first, because it leaves the file as it was for the second pass.
    boxes.QueueAnswer(IDNO);
    boxes.QueueAnswer(IDYES);
    for (int nAnswer : {IDNO, IDYES}) {
        tagGRAVEFILEPARA rec = m_rec;
        int nOutcome = -1;
        std::string caption;
        // One step for each window in turn: the sheet, the text entry dialog, the sheet again, and
        // the dialog that Modify opens.
        const testkit::DialogRun run = testkit::RunDialogScript(
            [&] { return nOutcome = SetUpFormatConfig(rec, true); },
            {[&](HWND sheet) { dialogtest::PostClick(Page(sheet, 0), IDC_CFG_HEAD_EDIT); },
             [&](HWND input) {
                 char text[64] = {};
                 GetWindowTextA(input, text, sizeof text);
                 caption = text;
                 dialogtest::Type(input, IDC_QUICKINPUT_TEXT, "O1000\r\nG21");
                 testkit::ClickButton(input, IDOK);
             },
             [&](HWND sheet) { testkit::ClickButton(sheet, IDC_DEVICESHEET_MODIFY); },
             [&](HWND names) { testkit::ClickButton(names, IDOK); }});
        ASSERT_FALSE(run.timedOut);
        // Four steps in both passes: the dialog behind Modify opens and is confirmed even when the
        // question is answered with No.
        EXPECT_EQ(run.stepsRun, 4u);
        EXPECT_EQ(caption, "预定义输出文件头");
        EXPECT_EQ(nOutcome, nAnswer == IDYES ? DEVICESETUP_MODIFIED : DEVICESETUP_NOTHING);
        // With No the file keeps its old head, although the new text had already been accepted in
        // the entry dialog.
        EXPECT_STREQ(Stored().szHead, nAnswer == IDYES ? "O1000\r\nG21" : "%\r\nG90");
    }
    // One question for each pass. The recorder lives outside the loop and so collects both.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "确实需要修改配置参数吗?");
}

TEST_F(FormatSetup, ThePrecisionSpinNeverGoesBelowAThousandth)
{
    std::vector<std::string> shown;
    const auto onOrOff = [](HWND page, int nID) { return std::string(dialogtest::Enabled(page, nID) ? "on" : "off"); };
    const testkit::DialogStep step = [&](HWND sheet) {
        HWND page = Page(sheet, 1);
        // One click moves the value by 0.01: the stored 0.005 becomes 0.015.
        testkit::ClickSpin(page, IDC_CFG_PRECISION_SPIN, 1);
        shown.push_back(dialogtest::Text(page, IDC_CFG_PRECISION));
        // Typed back so that the next step down would reach -0.005 and has to stop at 0.001. From
        // 0.015 it would just land on 0.005 and the limit would not be tested.
        dialogtest::Type(page, IDC_CFG_PRECISION, "0.005");
        testkit::ClickSpin(page, IDC_CFG_PRECISION_SPIN, -1);
        shown.push_back(dialogtest::Text(page, IDC_CFG_PRECISION));
        shown.push_back(dialogtest::Text(page, IDC_CFG_UNIT));
        // The limit field is off until its switch is clicked, so its state is noted both before
        // and after the click.
        shown.push_back(onOrOff(page, IDC_CFG_LIMIT));
        testkit::ClickButton(page, IDC_CFG_LIMIT_ON);
        shown.push_back(onOrOff(page, IDC_CFG_LIMIT));
        testkit::ClickButton(sheet, IDCANCEL);
    };
    const testkit::DialogRun run = testkit::RunDialogScript([&] { return SetUpFormatConfig(m_rec, true); }, {step});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(shown, (std::vector<std::string>{"0.015", "0.001", "inch", "off", "on"}));
}

// "Z轴向下: 正 / 负" is the sign of a move down into the work: the radio shows the sign the
// configuration writes its depths with, and the one clicked is stored.
TEST_F(FormatSetup, TheZDownRadioIsTheSignOfTheDepthsWritten)
{
    // In the last case nClicked is 0: no radio is clicked, and OK must keep the sign as it was.
    const struct {
        int bStoredPositive;
        int nShown;
        int nClicked;
        int bWantPositive;
    } cases[] = {{0, IDC_CFG_ZNEG, IDC_CFG_ZPOS, 1}, {1, IDC_CFG_ZPOS, IDC_CFG_ZNEG, 0}, {0, IDC_CFG_ZNEG, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bStoredPositive);
        // Only this copy gets the sign of the case; the file keeps what the previous case stored.
        // It holds 1 after the first case, so the 0 wanted by the second must really have been
        // written.
        tagGRAVEFILEPARA rec = m_rec;
        rec.bZPositive = c.bStoredPositive;
        // Starts unchecked, so a script step that never ran cannot pass for a checked radio.
        UINT nShown = BST_UNCHECKED;
        const testkit::DialogStep step = [&](HWND sheet) {
            HWND page = Page(sheet, 1);
            nShown = IsDlgButtonChecked(page, c.nShown);
            if (c.nClicked)
                testkit::ClickButton(page, c.nClicked);
            testkit::ClickButton(sheet, IDOK);
        };
        const testkit::DialogRun run = testkit::RunDialogScript([&] { return SetUpFormatConfig(rec, true); }, {step});
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(nShown, static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(Stored().bZPositive, c.bWantPositive);
    }
}

TEST_F(FormatSetup, WithoutAChosenConfigurationOnlyAddStores)
{
    // Any question would be answered with Yes, so nothing but the missing choice can keep the file
    // from being changed.
    testkit::MessageBoxRecorder boxes(IDYES);
    const testkit::Bytes before = testkit::ReadFileBytes(std::string(m_path));
    for (int nButton : {IDOK, IDC_DEVICESHEET_MODIFY}) {
        // A zeroed record has ID 0, which is also the ID of the record in the file. Storing it by
        // mistake would overwrite that configuration, and the byte comparison below would show it.
        tagGRAVEFILEPARA rec = {};
        int nOutcome = -1;
        const testkit::DialogRun run = testkit::RunDialogScript(
            [&] { return nOutcome = SetUpFormatConfig(rec, false); },
            {[&](HWND sheet) { testkit::ClickButton(sheet, nButton); }});
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(nOutcome, DEVICESETUP_NOTHING);
    }
    EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(std::string(m_path)), before));
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace formatpagestest
