// The device set-up sheet driven as a person does it: what is typed on its pages and how the
// sheet is ended decide the bytes of the configuration file.
#include "ConfigFiles.h"
#include "SheetDrive.h"
#include "dialogs/DialogTestKit.h"

#include <panelkit/DeviceConfig.h>
#include <panelkit/DevicePages.h>
#include <panelkit/DeviceSetSheet.h>

#include "PanelkitRes.h"

#include "../../itempool/tests/ProgramSettings.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devicesetuptest {

using dialogtest::Click;
using dialogtest::Input;
using dialogtest::TypeIn;
using panelkittest::ConfigBytes;
using panelkittest::ConfigFile;
using sheetdrive::ChooseEntry;
using sheetdrive::Page;

// The lists on the pages take their texts from here, and the number in a key is the position in
// the list. Entry 3 of the origins is therefore 右下, which the checks below both choose by position
// and expect as text.
const char DIALOG_INI[] = "[PORT]\r\nP0=COM1\r\nP1=COM2\r\nP2=LPT1\r\nP3=LPT2\r\n"
                          "[USERCOR]\r\nC0=左上\r\nC1=右上\r\nC2=左下\r\nC3=右下\r\nC4=中心\r\n"
                          "[KNIFEPOS]\r\nK0=原点\r\nK1=右边\r\nK2=起点\r\nK3=右上\r\n";

// How the name dialog that "修改" and "增加" open is answered.
struct NameAnswer {
    // When set, a second script step waits for the name dialog; otherwise the script has just the
    // step for the sheet.
    bool bAsked;
    bool bOK;
    const char* pszMaker;
    const char* pszName;
};
const NameAnswer NOT_ASKED = {false, false, nullptr, nullptr};
const NameAnswer NAME_CANCEL = {true, false, nullptr, nullptr};
NameAnswer NameOK(const char* pszMaker, const char* pszName)
{
    return {true, true, pszMaker, pszName};
}

// Clears the whole field first, because the files are compared byte for byte and leftovers behind
// the zero would count as a difference. Copying one byte less than the size keeps the closing zero
// even for a text that is too long.
void SetText(char* pField, size_t nSize, const char* pszText)
{
    std::memset(pField, 0, nSize);
    std::strncpy(pField, pszText, nSize - 1);
}

// The record most cases start from. Its values are chosen so that a page that stores something it
// was not asked to change shows up in the file.
tagCUTTERPARA Cutter(const char* pszMaker, const char* pszName)
{
    tagCUTTERPARA rec = panelkittest::Device(pszMaker, pszName, 1);
    rec.nResolutionY = rec.nResolutionZ = 1016;
    rec.nMaxWidth = 600;
    rec.nMaxLength = 5000;
    rec.nOrientation = 1;
    rec.nCornerComp = 20;
    // A negative value is a compensation that is switched off but keeps its amount: at 40 steps to
    // the millimetre, -4 is 0.1 mm, not in use. The length limit below works the same way.
    rec.nCloseComp = -4;
    rec.nPrecision = 2;
    rec.nLengthLimit = -12000;
    // No case enters a value for this field, so 77 must come through every way of storing.
    rec.nReserved = 77;
    SetText(rec.szPenUp, sizeof rec.szPenUp, "PU");
    SetText(rec.szPenDown, sizeof rec.szPenDown, "PD");
    SetText(rec.szInit, sizeof rec.szInit, "IN;PA");
    return rec;
}

struct PageInputs {
    // Counted over the pages the sheet really has, not over fixed kinds of page. A cutter without
    // a pressure command has no knife page, so its compensation page is 0 instead of 1.
    int nPage;
    std::vector<Input> inputs;
    // For list boxes, which are set by choosing an entry; runs after the inputs of the same page.
    std::function<void(HWND page)> choose = nullptr;
};

struct SetupCase {
    // Becomes part of the test's name, so it must be unique and consist of letters, digits and
    // underscores.
    const char* name;
    // Also decides which file is written: cutter.cfg for a cutter, vxsetup.cfg for the other
    // families.
    int nFamily;
    std::function<void(tagCUTTERPARA&)> prepare;  // the stored record before the set-up
    std::vector<PageInputs> pages;
    int nButton;                                   // IDOK, IDCANCEL or a button of the sheet
    NameAnswer naming;
    // The number of boxes must match too: a box too many or too few fails the case.
    std::vector<int> answers;                      // to the message boxes, in order
    int nOutcome;
    // Gets a copy of the record after prepare has run, so it describes just the differences the
    // set-up makes.
    std::function<void(tagCUTTERPARA&)> expect;    // the record as it must be stored
    bool bAppended;                                // stored as a new record at the end
};

// googletest finds this by its name and argument types. PrintToStringParamName uses it, so the
// cases are named by their texts instead of by the bytes of the struct.
void PrintTo(const SetupCase& c, std::ostream* os)
{
    *os << c.name;
}

// Serves both as a preparation that changes nothing and as the expectation that nothing was
// stored.
void Unchanged(tagCUTTERPARA&) {}

// In these rows a cutter asks before its stored record is replaced, both after OK and after a
// modify that was given a name. Adding asks nothing, nor do the engraver and laser rows. Switching
// a compensation off turns its sign: the 20 corner steps are stored as -20, so the amount is not
// lost.
const SetupCase SETUP_CASES[] = {
    {"corner_compensation_switched_off_keeps_its_steps", DEVICE_CUTTER, Unchanged,
     {{0, {Click(IDC_COMP_CORNER_ON)}}}, IDOK, NOT_ASKED, {IDYES}, DEVICESETUP_STORED,
     [](tagCUTTERPARA& r) { r.nCornerComp = -20; }, false},
    {"compensations_typed_in_millimetres_are_stored_in_steps", DEVICE_CUTTER, Unchanged,
     {{0, {Click(IDC_COMP_CLOSE_ON), TypeIn(IDC_COMP_CLOSE, "0.25"), TypeIn(IDC_COMP_CORNER, "1"),
           Click(IDC_COMP_LIMIT_ON), TypeIn(IDC_COMP_LIMIT, "3000"), Click(IDC_COMP_PRECISION_LOW),
           TypeIn(IDC_COMP_DELAY, "300")}}},
     IDOK, NOT_ASKED, {IDYES}, DEVICESETUP_STORED,
     [](tagCUTTERPARA& r) {
         // 1016 steps per inch are 40 per millimetre, so 0.25 mm becomes 10 steps and 1 mm becomes
         // 40. The positive limit also shows that its switch is now on, as the record started with
         // -12000.
         r.nCloseComp = 10;
         r.nCornerComp = 40;
         r.nLengthLimit = 3000;
         r.nPrecision = 0;
         // 300 is still accepted; 301 is refused, as a later test shows.
         r.nDelay = 300;
     },
     false},
    {"a_cutter_kept_only_when_the_user_agrees", DEVICE_CUTTER, Unchanged, {{1, {TypeIn(IDC_CUTSIZE_WIDTH, "900")}}},
     IDOK, NOT_ASKED, {IDNO}, DEVICESETUP_NOTHING, Unchanged, false},
    {"origin_bottom_right_fed_along_x_is_code_8_modified_under_a_new_name", DEVICE_CUTTER, Unchanged,
     {{1,
       {TypeIn(IDC_CUTSIZE_WIDTH, "1200"), TypeIn(IDC_CUTSIZE_RESY, "500")},
       [](HWND page) {
           // Corner and feed axis are two lists on the page but one number in the record: bottom
           // right with X gives 8.
           ChooseEntry(page, IDC_CUTSIZE_ORIGIN, 3);
           ChooseEntry(page, IDC_CUTSIZE_FEEDAXIS, 0);
       }}},
     IDC_DEVICESHEET_MODIFY,
     NameOK("Maker", "Modified"), {IDYES}, DEVICESETUP_MODIFIED,
     [](tagCUTTERPARA& r) {
         r.nMaxWidth = 1200;
         r.nResolutionY = 500;
         r.nOrientation = 8;
         SetText(r.szMaker, sizeof r.szMaker, "Maker");
         SetText(r.szName, sizeof r.szName, "Modified");
     },
     false},
    {"a_modified_cutter_without_a_name_is_not_stored", DEVICE_CUTTER, Unchanged,
     {{1, {TypeIn(IDC_CUTSIZE_WIDTH, "1200")}}}, IDC_DEVICESHEET_MODIFY, NAME_CANCEL, {}, DEVICESETUP_NOTHING,
     Unchanged, false},
    {"escaped_commands_are_added_as_a_new_cutter", DEVICE_CUTTER, Unchanged,
     {{2, {TypeIn(IDC_CMD_INIT, "\\1bA\\b0"), TypeIn(IDC_CMD_TERMINATOR, "\\r\\n")}}}, IDC_DEVICESHEET_ADD,
     NameOK("Acme", "Copy"), {}, DEVICESETUP_ADDED,
     [](tagCUTTERPARA& r) {
         // Only the bytes and their zero are written: "IN;PA" leaves its last letter behind.
         std::memcpy(r.szInit, "\x1b" "A\xb0", 4);
         SetText(r.szTerminator, sizeof r.szTerminator, "\r\n");
         SetText(r.szMaker, sizeof r.szMaker, "Acme");
         SetText(r.szName, sizeof r.szName, "Copy");
     },
     true},
    {"without_a_pressure_command_no_knife_page_and_the_switch_goes_off", DEVICE_CUTTER,
     [](tagCUTTERPARA& r) {
         // The speed command alone is not enough for a knife page. That makes the compensation
         // page number 0, and storing the record must clear the switch.
         r.bSendPressSpeed = 1;
         SetText(r.szSpeedCmd, sizeof r.szSpeedCmd, "VS");
     },
     {{0, {Click(IDC_COMP_CORNER_ON)}}}, IDOK, NOT_ASKED, {IDYES}, DEVICESETUP_STORED,
     [](tagCUTTERPARA& r) {
         r.bSendPressSpeed = 0;
         r.nCornerComp = -20;
     },
     false},
    {"values_typed_on_the_knife_page_are_taken_by_modify", DEVICE_CUTTER,
     [](tagCUTTERPARA& r) {
         // With both commands present the knife page exists and comes first, so page 0 is now the
         // knife page.
         SetText(r.szPressCmd, sizeof r.szPressCmd, "FP");
         SetText(r.szSpeedCmd, sizeof r.szSpeedCmd, "VS");
     },
     {{0, {TypeIn(IDC_KNIFE_PRESS, "33"), TypeIn(IDC_KNIFE_SPEEDMAX, "80")}}}, IDC_DEVICESHEET_MODIFY,
     NameOK("B", "B1"), {IDYES}, DEVICESETUP_MODIFIED,
     [](tagCUTTERPARA& r) {
         SetText(r.szPressCmd, sizeof r.szPressCmd, "FP");
         SetText(r.szSpeedCmd, sizeof r.szSpeedCmd, "VS");
         r.bSendPressSpeed = 1;
         r.nPress = 33;
         r.nSpeedMax = 80;
     },
     false},
    {"cancel_stores_nothing", DEVICE_CUTTER, Unchanged, {{2, {TypeIn(IDC_CMD_PENUP, "XX")}}}, IDCANCEL, NOT_ASKED,
     {}, DEVICESETUP_NOTHING, Unchanged, false},
    {"an_engraver_keeps_its_tool_speed_texts_over_the_command_page", DEVICE_ENGRAVER,
     [](tagCUTTERPARA& r) { SetText(r.szName, 48, "E1"); },
     {{0, {Click(IDC_CMDTYPE_UP3), Click(IDC_CMDTYPE_ZNEG), TypeIn(IDC_CMDTYPE_LIFT, "12"), Click(IDC_CMDTYPE_CW)}},
      {1, {TypeIn(IDC_SPEED_MODE, "M1"), TypeIn(IDC_SPEED_LIFT, "L\\0d"), TypeIn(IDC_SPEED_PLUNGE, "P9"),
           Click(IDC_SPEED_RAPID_ON)}},
      {3, {TypeIn(IDC_CMD_PRESS, "XX"), TypeIn(IDC_CMD_SPEED, "YY")}}},
     IDOK, NOT_ASKED, {}, DEVICESETUP_STORED,
     [](tagCUTTERPARA& r) {
         // The choices on the first page are stored in the pressure fields, which an engraver uses
         // for other things than a cutter does; the lift of 12 lands in nPress.
         r.nPressMin = 1;
         r.nPressMax = 1;
         r.nPress = 12;
         r.nPressStep = 0;
         // The speed page and the command page both lead to these two fields. The texts of the
         // speed page must win, although XX and YY are typed later, on a later page.
         SetText(r.szPressCmd, sizeof r.szPressCmd, "M1");
         SetText(r.szSpeedCmd, sizeof r.szSpeedCmd, "L\r");
         // The plunge text lies at byte 84 of the record. Three bytes are copied, the text and its
         // zero, because what was behind them stays.
         std::memcpy(reinterpret_cast<char*>(&r) + 84, "P9\0", 3);
         r.bSendPressSpeed = 1;
     },
     false},
    {"an_engraver_is_modified_even_without_a_name", DEVICE_ENGRAVER, Unchanged,
     {{2, {TypeIn(IDC_CUTSIZE_FEED, "9")}}}, IDC_DEVICESHEET_MODIFY, NAME_CANCEL, {}, DEVICESETUP_MODIFIED,
     [](tagCUTTERPARA& r) {
         r.nFeedDist = 9;
         // Stored as 0 although nothing but the feed was typed; the other engraver and laser rows
         // expect the same. Cancelling the name dialog does not stop an engraver from being
         // stored, whereas it does stop a cutter.
         r.nPressStep = 0;
     },
     false},
    {"a_laser_writes_its_commands_last", DEVICE_LASER, Unchanged,
     {{0, {TypeIn(IDC_LASER_SPEEDCMD, "VS9"), TypeIn(IDC_LASER_AUX1, "AUXONE"), TypeIn(IDC_LASER_AUX2, "")}}},
     IDC_DEVICESHEET_ADD, NameOK("Beam", "Laser 2"), {}, DEVICESETUP_ADDED,
     [](tagCUTTERPARA& r) {
         SetText(r.szPressCmd, sizeof r.szPressCmd, "VS9");
         // The two auxiliary texts lie at bytes 203 and 213, which leaves ten bytes for the first.
         // Emptying the second writes a single zero at its start and leaves the bytes behind it.
         std::memcpy(reinterpret_cast<char*>(&r) + 203, "AUXONE", 7);
         reinterpret_cast<char*>(&r)[213] = '\0';
         SetText(r.szMaker, sizeof r.szMaker, "Beam");
         // Sets 48 bytes, not the size of the field, so that anything behind them is expected as
         // it was.
         SetText(r.szName, 48, "Laser 2");
         r.nPressStep = 0;
     },
     true},
};

class DeviceSetup : public ::testing::TestWithParam<SetupCase> {
protected:
    // The settings have to be in place before a sheet opens, and the member keeps them for the
    // whole test body.
    void SetUp() override { m_dialogIni = std::make_unique<ProgramSettingsFile>("dialog.ini", DIALOG_INI); }

    std::unique_ptr<ProgramSettingsFile> m_dialogIni;
};

TEST_P(DeviceSetup, TheFileHoldsWhatThePagesTookAsTheSheetEnded)
{
    const SetupCase& c = GetParam();
    // The second of two devices is set up, so a record written to the wrong place would damage the
    // first one and be noticed.
    std::vector<tagCUTTERPARA> devices = {Cutter("A", "A1"), Cutter("B", "B1")};
    c.prepare(devices[1]);
    const bool bCutter = c.nFamily == DEVICE_CUTTER;
    ConfigFile file(bCutter ? "cutter.cfg" : "vxsetup.cfg", devices);
    const CString path = file.Path().c_str();
    // The sheet gets the record as the family's reader delivers it, as a caller would have it. The
    // expectation further down starts from devices[1] instead, the record that went into the file.
    tagCUTTERPARA rec = devices[1];
    if (bCutter) {
        GetCutterPara(1, rec);
    } else {
        CString gravePath = path;
        GetGravePara(1, rec, gravePath);
    }

    // The answers must be queued before the sheet runs, since the boxes come up while its button
    // is being handled.
    testkit::MessageBoxRecorder boxes;
    for (int answer : c.answers)
        boxes.QueueAnswer(answer);
    std::vector<testkit::DialogStep> steps = {[&](HWND sheet) {
        for (const PageInputs& page : c.pages) {
            HWND hPage = Page(sheet, page.nPage);
            dialogtest::Apply(hPage, page.inputs);
            if (page.choose)
                page.choose(hPage);
        }
        // The click comes last: it ends the sheet or opens the name dialog, which the second step
        // then answers.
        testkit::ClickButton(sheet, c.nButton);
    }};
    if (c.naming.bAsked) {
        steps.push_back([&](HWND names) {
            if (c.naming.bOK) {
                dialogtest::Type(names, IDC_MAKERNAME_MAKER, c.naming.pszMaker);
                dialogtest::Type(names, IDC_MAKERNAME_NAME, c.naming.pszName);
            }
            testkit::ClickButton(names, c.naming.bOK ? IDOK : IDCANCEL);
        });
    }
    int nOutcome = -1;
    // Counted beforehand, because steps is moved away in the next call.
    const size_t nSteps = steps.size();
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return nOutcome = SetUpDeviceRecord(nullptr, rec, c.nFamily, path, nullptr); }, std::move(steps));
    ASSERT_FALSE(run.timedOut);
    // A smaller number means that a dialog the case expected did not open.
    EXPECT_EQ(run.stepsRun, nSteps);
    EXPECT_EQ(nOutcome, c.nOutcome);
    EXPECT_EQ(boxes.Boxes().size(), c.answers.size());

    // The expectation is a complete file, so the ports, the count and the untouched device are
    // checked along with the changed one.
    std::vector<tagCUTTERPARA> expected = devices;
    tagCUTTERPARA changed = devices[1];
    c.expect(changed);
    if (c.bAppended)
        expected.push_back(changed);
    else
        expected[1] = changed;
    EXPECT_TRUE(testkit::BytesEqual(file.Bytes(), ConfigBytes(expected)));
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceSetup, ::testing::ValuesIn(SETUP_CASES), ::testing::PrintToStringParamName());

TEST(DeviceSetupPages, ThePagesShowTheStoredValuesAndTheirSpinsKeepTheirRanges)
{
    ProgramSettingsFile dialogIni("dialog.ini", DIALOG_INI);
    tagCUTTERPARA rec = Cutter("A", "A1");
    // The reverse of the case above: 8 must be shown as bottom right and X.
    rec.nOrientation = 8;
    SetText(rec.szPressCmd, sizeof rec.szPressCmd, "FP");
    SetText(rec.szSpeedCmd, sizeof rec.szSpeedCmd, "VS");
    rec.nPressStep = 5;
    rec.nPressMin = 10;
    rec.nPressMax = 60;
    rec.nPress = 58;
    ConfigFile file("cutter.cfg", {rec});
    std::vector<std::string> shown;
    std::vector<bool> checked;
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return SetUpDeviceRecord(nullptr, rec, DEVICE_CUTTER, CString(), nullptr); },
        {[&](HWND sheet) {
            // The record has both commands, so the pages are knife, compensation and size, in this
            // order.
            HWND knife = Page(sheet, 0);
            // The spin moves by nPressStep and stops at the limits: 58 + 5 would be 63 and becomes
            // 60, then 12 - 5 would be 7 and becomes 10. The step itself, 5 - 9, stops at 0.
            testkit::ClickSpin(knife, IDC_KNIFE_PRESS_SPIN, 1);
            shown.push_back(dialogtest::Text(knife, IDC_KNIFE_PRESS));
            dialogtest::Type(knife, IDC_KNIFE_PRESS, "12");
            testkit::ClickSpin(knife, IDC_KNIFE_PRESS_SPIN, -1);
            shown.push_back(dialogtest::Text(knife, IDC_KNIFE_PRESS));
            testkit::ClickSpin(knife, IDC_KNIFE_PRESSSTEP_SPIN, -9);
            shown.push_back(dialogtest::Text(knife, IDC_KNIFE_PRESSSTEP));
            HWND compensation = Page(sheet, 1);
            checked = {dialogtest::Checked(compensation, IDC_COMP_CORNER_ON),
                       dialogtest::Checked(compensation, IDC_COMP_CLOSE_ON),
                       dialogtest::Checked(compensation, IDC_COMP_PRECISION_HIGH),
                       dialogtest::Enabled(compensation, IDC_COMP_CLOSE)};
            // 20 steps are 0.5 mm. The 0.53 after one click up is 21 steps, 0.525 mm, shown with
            // two decimals. Going far down ends at 0, since a negative number in the record would
            // mean switched off.
            shown.push_back(dialogtest::Text(compensation, IDC_COMP_CORNER));
            testkit::ClickSpin(compensation, IDC_COMP_CORNER_SPIN, 1);
            shown.push_back(dialogtest::Text(compensation, IDC_COMP_CORNER));
            testkit::ClickSpin(compensation, IDC_COMP_CORNER_SPIN, -30);
            shown.push_back(dialogtest::Text(compensation, IDC_COMP_CORNER));
            HWND size = Page(sheet, 2);
            shown.push_back(dialogtest::Text(size, IDC_CUTSIZE_ORIGIN));
            shown.push_back(dialogtest::Text(size, IDC_CUTSIZE_FEEDAXIS));
            testkit::ClickButton(sheet, IDCANCEL);
        }});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(shown, (std::vector<std::string>{"60", "10", "0", "0.5", "0.53", "0", "右下", "X"}));
    EXPECT_EQ(checked, (std::vector<bool>{true, false, true, false}));
}

TEST(DeviceSetupPages, ADelayOutsideItsRangeKeepsTheSheetOpen)
{
    ProgramSettingsFile dialogIni("dialog.ini", DIALOG_INI);
    tagCUTTERPARA rec = Cutter("A", "A1");
    ConfigFile file("cutter.cfg", {rec});
    // One standing answer serves both boxes: the message about the range and, after the second OK,
    // the question whether to store.
    testkit::MessageBoxRecorder boxes(IDYES);
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return SetUpDeviceRecord(nullptr, rec, DEVICE_CUTTER, CString(), nullptr); },
        {[&](HWND sheet) {
             dialogtest::Type(Page(sheet, 0), IDC_COMP_DELAY, "301");
             testkit::ClickButton(sheet, IDOK);
         },
         [&](HWND sheet) {
             EXPECT_EQ(boxes.Boxes().size(), 1u) << "the range message";
             dialogtest::Type(Page(sheet, 0), IDC_COMP_DELAY, "120");
             testkit::ClickButton(sheet, IDOK);
         }});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.stepsRun, 2u);
    tagCUTTERPARA stored;
    GetCutterPara(0, stored);
    EXPECT_EQ(stored.nDelay, 120);
}

// Choosing another port shows that port's own stored settings and writes nothing; after OK the
// caller gets the page's values with the chosen port.
TEST(DeviceSetupPages, AnotherPortShowsItsOwnSettings)
{
    ProgramSettingsFile dialogIni("dialog.ini", DIALOG_INI);
    tagCUTTERPARA rec = Cutter("A", "A1");
    // Unlike in the table above, a port is passed in, so the port page is present and comes first.
    ConfigFile file("grave.cfg", {rec});
    const testkit::Bytes before = file.Bytes();
    tagCOMMPARA port = {};
    port.nPort = 0;
    port.nDataBits = 7;
    port.nParity = 2;
    port.nStopBits = 2;
    port.nBaudRate = 1200;
    port.nFlowControl = 5;
    std::vector<std::string> shown;
    testkit::MessageBoxRecorder boxes;
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return SetUpDeviceRecord(nullptr, rec, DEVICE_ENGRAVER, file.Path().c_str(), &port); },
        {[&](HWND sheet) {
            HWND page = Page(sheet, 0);
            // At first the page shows the caller's values, not those in the file: 7 data bits,
            // even parity and two stop bits come from port.
            shown = {dialogtest::Text(page, IDC_COM_PORT), dialogtest::Text(page, IDC_COM_BAUD),
                     dialogtest::Text(page, IDC_COM_DATABITS), dialogtest::Text(page, IDC_COM_PARITY),
                     dialogtest::Text(page, IDC_COM_STOPBITS)};
            // The file's third port runs at 4800 baud with 8 data bits, no parity, one stop bit.
            ChooseEntry(page, IDC_COM_PORT, 2);
            shown.push_back(dialogtest::Text(page, IDC_COM_BAUD));
            shown.push_back(dialogtest::Text(page, IDC_COM_DATABITS));
            shown.push_back(dialogtest::Checked(page, IDC_COM_DTR) ? "DTR" : "-");
            dialogtest::Apply(page, {Click(IDC_COM_RTS)});
            testkit::ClickButton(sheet, IDOK);
        }});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(shown, (std::vector<std::string>{"COM1", "1200", "7", "Even", "2", "4800", "8", "-"}));
    const testkit::Bytes after = file.Bytes();
    // These bytes are the active port, the port records and the two integers behind them. The
    // device record from 136 on is left out of the comparison.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 136, after.begin())) << "no port record is written";
    EXPECT_EQ(port.nPort, 2);
    EXPECT_EQ(port.nBaudRate, 4800);
    EXPECT_EQ(port.nDataBits, 8);
    EXPECT_EQ(port.nParity, 0);
    // RTS alone gives 2. None of the 5 the caller passed in is left, so the flags belong to the
    // newly chosen port.
    EXPECT_EQ(port.nFlowControl, 2);
}

} // namespace devicesetuptest

namespace devicesetuptest {

// A record without a resolution still shows its compensations, and stores them unchanged.
TEST(DeviceSetupPages, CompensationsOfARecordWithoutResolutionRoundTrip)
{
    tagCUTTERPARA rec = Cutter("A", "A1");
    // There is nothing to divide by here. The expected values match 40 steps to the millimetre: 20
    // / 40 = 0.5 and 8 / 40 = 0.2.
    rec.nResolutionX = 0;
    rec.nCornerComp = 20;
    rec.nCloseComp = -8;
    // The page is used without a window: SetPara and GetPara convert between the record and the
    // members.
    CPageCommpenSet page;
    page.SetPara(rec);
    EXPECT_DOUBLE_EQ(page.m_dCornerComp, 0.5);
    // The member holds the amount without its sign; that the compensation is off has to be
    // remembered apart from it, or the -8 below would come back as 8.
    EXPECT_DOUBLE_EQ(page.m_dCloseComp, 0.2);
    tagCUTTERPARA stored = rec;
    // Cleared so that GetPara must write both values itself.
    stored.nCornerComp = stored.nCloseComp = 0;
    page.GetPara(stored);
    EXPECT_EQ(stored.nCornerComp, 20);
    EXPECT_EQ(stored.nCloseComp, -8);
}

} // namespace devicesetuptest
