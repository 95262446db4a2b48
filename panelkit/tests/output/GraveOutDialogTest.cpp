// The engraving output dialogs: the material and the job block as the toggles and fields set
// them, the placement of the job on the material, the axes of each orientation code, the
// preview's scale, the hand-over with its job file, the sender's command line, and the body of
// a picture engraving job.
#include "../ConfigFiles.h"
#include "../SheetDrive.h"
#include "GraveOutFixtures.h"

#include <panelkit/DlgGraveOut.h>
#include <panelkit/JobHandOver.h>
#include <panelkit/SingleEleDoc.h>

#include "../../../itempool/tests/ProgramSettings.h"
#include "../dialogs/BarHost.h"
#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <itempool/GraphSet.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/JobHandOver.h>

#include <testkit/ArgRecorder.h>
#include <testkit/MessageWindow.h>
#include <testkit/RecordingDC.h>
#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace graveoutdialogtest {

using namespace dialogtest;
using testkit::DoubleAt;
using testkit::IntAt;

// The port tests rely on the order of these entries, since a port is chosen and stored by
// position: port 1 must show as COM2, port 2 is LPT1 and port 3 must show as LPT2.
const char* const DIALOG_INI = "[PORT]\r\nP0=COM1\r\nP1=COM2\r\nP2=LPT1\r\nP3=LPT2\r\n"
                               "[PORTOUT]\r\nProp0=COM1\r\nProp1=COM2\r\nProp2=LPT1\r\nProp3=LPT2\r\n"
                               "[OUTPUTSEQ]\r\nProp0=as drawn\r\nProp1=inner first\r\nProp2=shallow first\r\n";

// Builds the record of an installed engraver. The tests read several of these values back later:
// the press of 4 appears as the lift height in the dialog and again in the job file.
tagCUTTERPARA Engraver(const char* pszName, const char* pszPlunge)
{
    tagCUTTERPARA device = panelkittest::Device("Maker", pszName, 1);
    device.nResolutionY = 1016;
    device.nResolutionZ = 1016;
    device.nOrientation = 1;
    device.nPress = 4;
    // The plunge speed is text at byte 84 of the record. strncpy fills the rest of the five bytes
    // with zeros, so "F200" just fits with its terminator and an empty string clears the field. A
    // text of five characters would be left without a terminator.
    std::strncpy(reinterpret_cast<char*>(&device) + 84, pszPlunge, 5);
    return device;
}

// The settings and the engraver file of one test: two installed engravers, the second one
// without a plunge speed.
class GraveOutDialog : public ::testing::Test {
protected:
    // The files have to be in place before a test opens its dialog, so they are made here and not
    // in the test bodies. The main settings start empty, which means that a size found there later
    // was written by the dialog.
    GraveOutDialog()
        : m_DialogIni("dialog.ini", DIALOG_INI), m_MainIni("vexlor6.ini", ""),
          m_Engravers("grave.cfg", {Engraver("E1", "F200"), Engraver("E2", ""), Engraver("E3", "")})
    {
        // The engraver file is a header of 136 bytes followed by device records of 274 bytes, so
        // this skips the header and the first record and copies the one of E2.
        std::memcpy(&m_Engraver2, m_Engravers.Bytes().data() + 136 + 274, sizeof m_Engraver2);
    }

    ProgramSettingsFile m_DialogIni;
    ProgramSettingsFile m_MainIni;
    panelkittest::ConfigFile m_Engravers;
    tagCUTTERPARA m_Engraver2;
};

// One page with the clicks and typing done on it. The texts are what the fields show afterwards,
// the whole numbers are what the job block and the main settings must hold, nTurned is the
// expected axis swap and nLift the expected press of the device record.
struct MaterialCase {
    const char* name;
    CDRect page;
    std::vector<dialogtest::Input> inputs;
    bool bTiltShown;
    const char* pszWidth;
    const char* pszHeight;
    int nWholeWidth;
    int nWholeHeight;
    int nTurned;
    int nLift;
};

// gtest finds this by argument lookup, and the suite below takes its test names from it. The case
// names must therefore stay unique and consist of letters, digits and underscores.
void PrintTo(const MaterialCase& c, std::ostream* os)
{
    *os << c.name;
}

// A tilted square needs the bounding box of its diagonal: 100 * sqrt(2) is shown as 141.42 and
// stored as 141. A second click on the toggle must bring back 100 exactly. The tilt toggle is
// expected for the square pages and not for the others.
const MaterialCase MATERIAL_CASES[] = {
    {"a4_as_the_page", CDRect(0.0, 0.0, 210.0, 297.0), {}, false, "210", "297", 210, 297, 0, 4},
    {"a4_turned", CDRect(0.0, 0.0, 210.0, 297.0), {Click(IDC_GRVOUT_ROTATE)}, false, "297", "210", 297, 210, 1, 4},
    {"square_tilted", CDRect(0.0, 0.0, 100.0, 100.0), {Click(IDC_GRVOUT_TILT)}, true, "141.42", "141.42", 141, 141,
     0, 4},
    {"square_tilted_and_back", CDRect(0.0, 0.0, 100.0, 100.0), {Click(IDC_GRVOUT_TILT), Click(IDC_GRVOUT_TILT)}, true,
     "100", "100", 100, 100, 0, 4},
    // The lift height is cut to whole millimetres in the device record.
    {"lift_cut_to_whole_mm", CDRect(0.0, 0.0, 50.0, 40.0), {TypeIn(IDC_GRVOUT_LIFT, "2.75")}, false, "50", "40", 50, 40,
     0, 2},
};

// The parameter interface is added to the fixture, so each case gets its own fresh settings and
// engraver files and no size stored by one case reaches the next.
class GraveOutMaterial : public GraveOutDialog, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(GraveOutMaterial, TheJobBlockHoldsTheMaterialAsShown)
{
    const MaterialCase& c = GetParam();
    CDlgGraveOut dialog;
    dialog.m_PageRect = c.page;
    // This test sets up neither a sender window nor a sender program, as it is about the job block
    // that OK fills in.
    dialog.m_nNoOutput = 1;
    bool bTiltShown = false;
    std::string width;
    std::string height;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     // Read before the inputs are applied, so it tells what the
                                     // page's shape alone makes of the toggle.
                                     bTiltShown = IsWindowVisible(GetDlgItem(d, IDC_GRVOUT_TILT)) != FALSE;
                                     Apply(d, c.inputs);
                                     width = Text(d, IDC_GRVOUT_WIDTH);
                                     height = Text(d, IDC_GRVOUT_HEIGHT);
                                     // OK fills the job block but leaves the dialog open. Cancel
                                     // is what ends it, which is why the run is expected to return
                                     // IDCANCEL although OK was pressed.
                                     testkit::ClickButton(d, IDOK);
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(bTiltShown, c.bTiltShown);
    EXPECT_EQ(width, c.pszWidth);
    EXPECT_EQ(height, c.pszHeight);
    const tagCUTOUTPARA& job = dialog.m_JobPara;
    EXPECT_EQ(job.nPage, 1);
    EXPECT_EQ(job.nMediaSize1, c.nWholeWidth);
    EXPECT_EQ(job.nMediaSize2, c.nWholeHeight);
    EXPECT_EQ(job.nAxisSwap, c.nTurned);
    EXPECT_EQ(job.nOriginMode, 1);
    EXPECT_EQ(job.nCopyMode, 1);
    EXPECT_EQ(job.nCopiesX, 1);
    EXPECT_EQ(job.nCopiesY, 1);
    EXPECT_DOUBLE_EQ(job.dCopyGapX, 0.0);
    EXPECT_EQ(dialog.m_Device.nPress, c.nLift);
    // The default of -1 is no size of any case, so a key the dialog did not write fails the
    // comparison.
    EXPECT_EQ(GetPrivateProfileIntA("DEF GRAVE MATERIAL SIZE", "WIDTH", -1, m_MainIni.Path().c_str()),
              c.nWholeWidth);
    EXPECT_EQ(GetPrivateProfileIntA("DEF GRAVE MATERIAL SIZE", "HEIGHT", -1, m_MainIni.Path().c_str()),
              c.nWholeHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, GraveOutMaterial, ::testing::ValuesIn(MATERIAL_CASES),
                         ::testing::PrintToStringParamName());

// The choices must reach the file at once: the dialog is closed with Cancel, and the file is still
// expected to hold the new device and port.
TEST_F(GraveOutDialog, DeviceAndPortChoicesAreStoredInTheEngraverFile)
{
    CDlgGraveOut dialog;
    dialog.m_PageRect = CDRect(0.0, 0.0, 100.0, 100.0);
    std::vector<std::string> pages;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     EXPECT_EQ(Text(d, IDC_GRVOUT_DEVICE), "E1");
                                     // The file's active port is port 1.
                                     EXPECT_EQ(Text(d, IDC_GRVOUT_PORT), "COM2");
                                     EXPECT_EQ(Text(d, IDC_GRVOUT_LIFT), "4");
                                     barhost::ChooseIn(d, IDC_GRVOUT_DEVICE, 1);
                                     barhost::ChooseIn(d, IDC_GRVOUT_PORT, 2);
                                     // One step down from page 1 has to stay at 1. The two steps
                                     // up that follow must then give 3; had the count silently
                                     // gone to 0, they would give 2.
                                     testkit::ClickSpin(d, IDC_GRVOUT_PAGE_SPIN, -1);
                                     pages.push_back(Text(d, IDC_GRVOUT_PAGE));
                                     testkit::ClickSpin(d, IDC_GRVOUT_PAGE_SPIN, 2);
                                     pages.push_back(Text(d, IDC_GRVOUT_PAGE));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    const testkit::Bytes bytes = m_Engravers.Bytes();
    // In the header of the engraver file, the int at 132 is the index of the active device and the
    // int at 60 that of the active port. E2 is index 1 and LPT1 is index 2.
    EXPECT_EQ(IntAt(bytes, 132), 1);
    EXPECT_EQ(IntAt(bytes, 60), 2);
    EXPECT_STREQ(dialog.m_Device.szName, "E2");
    // The dialog's own records must follow the choice as well, because they are what a job is made
    // from, not the file.
    EXPECT_EQ(dialog.m_Port.nPort, 2);
    EXPECT_EQ(dialog.m_Port.nBaudRate, 4800);
    // The page never goes below 1.
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "3"}));
}

// The tips of the toggles, asked for by the tip control as the pointer rests on them.
TEST_F(GraveOutDialog, TheTogglesTellWhatTheyDo)
{
    CDlgGraveOut dialog;
    dialog.m_PageRect = CDRect(0.0, 0.0, 100.0, 80.0);
    std::vector<std::string> tips;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     for (int nID : {IDC_GRVOUT_MIRROR, IDC_GRVOUT_ROTATE}) {
                                         NMTTDISPINFOA info = {};
                                         // With TTF_IDISHWND set, idFrom carries the window handle
                                         // of the control instead of its id. The request is sent
                                         // directly, so the test needs no pointer resting on the
                                         // toggle.
                                         info.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(d, nID));
                                         info.hdr.code = TTN_NEEDTEXTA;
                                         info.uFlags = TTF_IDISHWND;
                                         SendMessageA(d, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
                                         // A toggle without a tip leaves the text pointer null. It
                                         // is turned into an empty string so that the comparison
                                         // below fails in place of a crash here.
                                         tips.emplace_back(info.lpszText ? info.lpszText : "");
                                     }
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    // The texts mean mirror and rotate. They are compared byte by byte, so the encoding this
    // source is compiled with has to match the one the dialog answers in.
    EXPECT_EQ(tips, (std::vector<std::string>{"镜象", "旋转"}));
}

// Without an installed device there is nothing to output to: the device list is offered, and
// closed without a device the output dialog does not open.
TEST(GraveOutWithoutDevice, TheDialogDoesNotOpen)
{
    // The last argument marks the device as not installed, so the file has a record but nothing
    // that can be chosen for output.
    panelkittest::ConfigFile engravers("grave.cfg", {panelkittest::Device("Maker", "not installed", 0)});
    CDlgGraveOut dialog;
    dialog.m_PageRect = CDRect(0.0, 0.0, 100.0, 80.0);
    // The script has a single step, meant for the device list. The output dialog gets none, since
    // DoModal has to return IDCANCEL without opening it.
    const testkit::DialogRun run =
        testkit::RunDialogScript([&] { return dialog.DoModal(); }, {[](HWND list) { testkit::ClickButton(list, IDCANCEL); }});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.result, IDCANCEL);
}

// The set-up sheet's own OK stores the port chosen on its port page as the engraver file's
// active port; adding a device lists it; the device list opens on the engraver file.
TEST_F(GraveOutDialog, TheSetUpStoresThePortAndTheListsShowTheFilesDevices)
{
    // Questions asked on the way are answered with Yes by the recorder, so no real message box can
    // stop the script.
    testkit::MessageBoxRecorder boxes(IDYES);
    CDlgGraveOut dialog;
    dialog.m_PageRect = CDRect(0.0, 0.0, 100.0, 80.0);
    std::vector<std::string> seen;
    std::vector<std::string> installed;
    // The steps run in the order in which the windows come to the front: output dialog, set-up
    // sheet, output dialog, sheet again, name dialog, output dialog, device list, output dialog.
    // The clicks that open a further dialog are posted, because a sent click would not return
    // until that dialog had closed, and the next step could not run.
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) { PostClick(d, IDC_GRVOUT_SETUP); },
                                 [](HWND sheet) {
                                     // Entry 3 of the port list is LPT2, which the output dialog
                                     // must show as soon as the sheet has closed.
                                     sheetdrive::ChooseEntry(sheetdrive::Page(sheet, 0), IDC_COM_PORT, 3);
                                     testkit::ClickButton(sheet, IDOK);
                                 },
                                 [&](HWND d) {
                                     seen.push_back(Text(d, IDC_GRVOUT_PORT));
                                     PostClick(d, IDC_GRVOUT_SETUP);
                                 },
                                 [](HWND sheet) { testkit::ClickButton(sheet, IDC_DEVICESHEET_ADD); },
                                 [](HWND names) {
                                     Type(names, IDC_MAKERNAME_NAME, "E4");
                                     testkit::ClickButton(names, IDOK);
                                 },
                                 [&](HWND d) {
                                     seen.push_back(std::to_string(sheetdrive::ComboItems(d, IDC_GRVOUT_DEVICE).size()));
                                     seen.push_back(Text(d, IDC_GRVOUT_DEVICE));
                                     PostClick(d, IDC_GRVOUT_DEVICE_LIST);
                                 },
                                 [&](HWND list) {
                                     installed = sheetdrive::Items(list, IDC_CONFIG_INSTALLED, LB_GETCOUNT, LB_GETTEXT);
                                     testkit::ClickButton(list, IDCANCEL);
                                 },
                                 [](HWND d) { testkit::ClickButton(d, IDCANCEL); }}),
              IDCANCEL);
    // The active device stays chosen after the new one has joined the list.
    EXPECT_EQ(seen, (std::vector<std::string>{"LPT2", "4", "E1"}));
    EXPECT_EQ(installed, (std::vector<std::string>{"E1", "E2", "E3", "E4"}));
    const testkit::Bytes bytes = m_Engravers.Bytes();
    // The int at 60 is the active port stored by the sheet's OK. The one at 128 is the number of
    // device records, which grew from three to four with E4.
    EXPECT_EQ(IntAt(bytes, 60), 3);
    EXPECT_EQ(IntAt(bytes, 128), 4);
    EXPECT_EQ(dialog.m_Port.nPort, 3);
}

// The corners of the page land on the material's corners, whichever way it is placed.
TEST(GraveOutMatric, ThePageLandsOnTheMaterial)
{
    struct Placement {
        int bMirrored;
        int bTurned;
        int bTilted;
        CDRect page;
        std::vector<CDPoint> corners;  // where the page corners (0,0), (w,0), (w,h), (0,h) land
    };
    // Half the diagonal of the 100 mm square, about 70.71. A square tilted by 45 degrees touches
    // its bounding box at the middle of each side, so its corners land at 0, d and 2 * d.
    const double d = 100.0 * std::sqrt(2.0) / 2;
    // Turning takes (x, y) to (50 - y, x) on this page, and mirroring takes x to 100 - x. With
    // both set, the mirroring comes first: (0, 0) goes to (100, 0) and then to (50, 100). The
    // other order would put that corner at (0, 0).
    const Placement placements[] = {
        {0, 0, 0, CDRect(0.0, 0.0, 100.0, 50.0), {{0, 0}, {100, 0}, {100, 50}, {0, 50}}},
        {1, 0, 0, CDRect(0.0, 0.0, 100.0, 50.0), {{100, 0}, {0, 0}, {0, 50}, {100, 50}}},
        {0, 1, 0, CDRect(0.0, 0.0, 100.0, 50.0), {{50, 0}, {50, 100}, {0, 100}, {0, 0}}},
        {1, 1, 0, CDRect(0.0, 0.0, 100.0, 50.0), {{50, 100}, {50, 0}, {0, 0}, {0, 100}}},
        {0, 0, 1, CDRect(0.0, 0.0, 100.0, 100.0), {{d, 0}, {2 * d, d}, {d, 2 * d}, {0, d}}},
    };
    for (const Placement& p : placements) {
        // The three flags are packed into decimal digits, so a failure with mirrored and turned
        // set reads 110.
        SCOPED_TRACE(p.bMirrored * 100 + p.bTurned * 10 + p.bTilted);
        const CMatric matrix = GetGraveOutMatric(p.page, p.bMirrored, p.bTurned, p.bTilted);
        // These corners must be listed in the same order as those of the placement, because the
        // loop pairs them by index.
        const CDPoint from[] = {{p.page.left, p.page.top}, {p.page.right, p.page.top}, {p.page.right, p.page.bottom},
                                {p.page.left, p.page.bottom}};
        for (size_t i = 0; i < 4; ++i) {
            const CDPoint to = from[i] * matrix;
            EXPECT_NEAR(to.x, p.corners[i].x, 1e-6) << i;
            EXPECT_NEAR(to.y, p.corners[i].y, 1e-6) << i;
        }
    }
}

struct AxesCase {
    int nCode;
    POINT origin;
    POINT horizontalTip;
    POINT verticalTip;
    const char* pszFirst;  // the label at the horizontal tip
};

// The drawing goes to a recording device context, so no dialog has to be open. The axes keep 3
// pixels from the edges: in the 100 x 80 rectangle they run between 3 and 97 across and between 3
// and 77 down.
TEST(GraveOutAxes, EachOrientationCodeDrawsItsAxes)
{
    // A 100 x 80 rectangle.
    const AxesCase cases[] = {
        {1, {3, 3}, {97, 3}, {3, 77}, "x"},     {3, {3, 3}, {97, 3}, {3, 77}, "y"},
        {2, {97, 3}, {3, 3}, {97, 77}, "x"},    {6, {97, 77}, {3, 77}, {97, 3}, "x"},
        {7, {3, 77}, {97, 77}, {3, 3}, "y"},    {9, {3, 40}, {97, 40}, {50, 3}, "x"},
        {10, {3, 40}, {97, 40}, {50, 3}, "y"},
    };
    CDlgGraveOut dialog;
    for (const AxesCase& c : cases) {
        SCOPED_TRACE(c.nCode);
        testkit::RecordingDC dc;
        dialog.DrawCoordinate(&dc, CRect(0, 0, 100, 80), c.nCode);
        ASSERT_EQ(dc.m_Lines.size(), 6u);
        EXPECT_EQ(dc.m_Lines[0].from.x, c.origin.x);
        EXPECT_EQ(dc.m_Lines[0].from.y, c.origin.y);
        EXPECT_EQ(dc.m_Lines[0].to.x, c.horizontalTip.x);
        EXPECT_EQ(dc.m_Lines[0].to.y, c.horizontalTip.y);
        // Only the tip of the second shaft is compared. Codes 9 and 10 draw it at x 50, away from
        // the start of the horizontal shaft at (3, 40), so the two axes do not always share an
        // origin.
        EXPECT_EQ(dc.m_Lines[3].to.x, c.verticalTip.x);
        EXPECT_EQ(dc.m_Lines[3].to.y, c.verticalTip.y);
        // The arrowhead strokes go 8 pixels back along the shaft.
        EXPECT_EQ(std::abs(dc.m_Lines[1].to.x - c.horizontalTip.x), 8);
        EXPECT_EQ(std::abs(dc.m_Lines[4].to.y - c.verticalTip.y), 8);
        ASSERT_EQ(dc.m_Texts.size(), 2u);
        EXPECT_EQ(dc.m_Texts[0].text, c.pszFirst);
    }
    // The labels' places depend on the size of the text, so it is measured with the same kind of
    // recording context that the drawing uses.
    const CSize label = testkit::RecordingDC().GetTextExtent("x", 1);
    testkit::RecordingDC corner;
    dialog.DrawCoordinate(&corner, CRect(0, 0, 100, 80), 1);
    EXPECT_EQ(corner.m_Texts[0].at.x, 100 - label.cx - 1);
    EXPECT_EQ(corner.m_Texts[1].at.y, 80 - label.cy - 3);
    // Code 11 is not among the cases above: it must draw nothing at all and not fall back to some
    // default pair of axes.
    testkit::RecordingDC unknown;
    dialog.DrawCoordinate(&unknown, CRect(0, 0, 100, 80), 11);
    EXPECT_TRUE(unknown.m_Lines.empty());
    EXPECT_TRUE(unknown.m_Texts.empty());
}

// The preview's fit, reached through a dialog that opens it up.
class PreviewProbe : public CDlgImageGraveOut {
public:
    using CDlgBaseGraveOut::FitPreview;
};

TEST(GraveOutPreview, TheMaterialSitsInTheMiddleWithAMarginOnTheTighterSide)
{
    PreviewProbe probe;
    probe.m_MaterialRect = CDRect(0.0, 0.0, 100.0, 100.0);
    CDrawOutput output;
    const double dScale = probe.FitPreview(output, CRect(0, 0, 300, 200));
    // Height is the tighter side of the 300 x 200 window for a square material. The 10 units taken
    // off are the margin of both edges together, and the material's centre must land at (150,
    // 100), give or take a pixel of rounding.
    EXPECT_DOUBLE_EQ(dScale, (output.DPtoLP(200) - 10) / 100);
    const CPoint centre = output.PPtoCP(CDPoint(50.0, 50.0));
    EXPECT_NEAR(centre.x, 150, 1);
    EXPECT_NEAR(centre.y, 100, 1);
    // A material of no width is fitted by its height alone.
    probe.m_MaterialRect = CDRect(0.0, 0.0, 0.0, 1000.0);
    EXPECT_DOUBLE_EQ(probe.FitPreview(output, CRect(0, 0, 300, 200)), (output.DPtoLP(200) - 10) / 1000);
    // For a height of 1 the quotient used above would be DPtoLP(200) - 10. The expected scale here
    // is 1.0 itself.
    probe.m_MaterialRect = CDRect(0.0, 0.0, 0.0, 1.0);
    EXPECT_DOUBLE_EQ(probe.FitPreview(output, CRect(0, 0, 300, 200)), 1.0);
}

// An engraving sender of the test's own: a window of the sender's title that answers the
// hand-over's messages.
class EngraverWindow : public testkit::MessageWindow {
public:
    // The window must carry this title before OK is pressed, as it stands in for a sender that is
    // already running.
    EngraverWindow() { SetWindowTextA(Wnd()->m_hWnd, "Output To Engraver"); }
    std::vector<std::pair<UINT, WPARAM>> m_Messages;

protected:
    LRESULT Answer(UINT msg, WPARAM w, LPARAM, bool& bHandled) override
    {
        // The range check needs the hand-over's message numbers to lie together, with
        // WM_JOB_LOADLIST the lowest and WM_JOB_PARTDONE the highest. Everything else is left
        // unhandled and is not recorded.
        if (msg < WM_JOB_LOADLIST || msg > WM_JOB_PARTDONE)
            return 0;
        m_Messages.emplace_back(msg, w);
        bHandled = true;
        return 1;
    }
};

// Puts a rectangle into the graph set that the pool currently works on and files it as an element
// of the pool, which the engraving data is then computed from.
void AddBox(CSingleEleDoc& doc, double l, double t, double r, double b)
{
    tagELEATTRIBUTE attr = {0, 0, 0.0};
    CDPoint p1(l, t), p2(r, b);
    CItemPool& pool = doc.m_ItemPool;
    pool.AddAnEle(pool.GetGraphSetIndex(), pool.GetGraphSet()->AddRectangle(0, p1, p2, 0.0, &attr), 0);
}

TEST_F(GraveOutDialog, OutputHandsOneJobFileToTheSender)
{
    EngraverWindow sender;
    CSingleEleDoc doc;
    doc.m_PageRect = CDRect(0.0, 0.0, 100.0, 80.0);
    AddBox(doc, 10, 10, 30, 20);
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    style.depth = 1.0;
    style.female = 1;
    style.mainMode = 7;
    style.secondMode = -1;
    style.kind = 1;
    tagGRAVEKNIFEPARA tool = graveoutfixtures::Tool(0, "V", 0, 30.0, 2.0);
    // The engraving data has to be computed before the dialog opens, since the dialog is handed
    // the document and its output is made from what the pool holds.
    doc.m_ItemPool.PrepareAllGraveData(nullptr, style, tool, tool, 0, 0);
    CDlgGraveOut dialog;
    dialog.m_PageRect = doc.m_PageRect;
    dialog.m_pDoc = &doc;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     testkit::ClickButton(d, IDC_GRVOUT_MIRROR);
                                     testkit::ClickButton(d, IDOK);
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    // One job is announced as started and done before the list is to be loaded. The 1 that comes
    // with the last message agrees with the 1 at the start of the list file.
    const std::vector<std::pair<UINT, WPARAM>> want = {
        {WM_JOB_PARTSTART, 0}, {WM_JOB_PARTDONE, 0}, {WM_JOB_LOADLIST, 1}};
    EXPECT_EQ(sender.m_Messages, want);
    const std::string listPath = std::string(GetProgramFolder()) + "\\GraveJob.txt";
    const testkit::Bytes list = testkit::ReadFileBytes(listPath);
    // Both files are read and deleted before their contents are checked, so a failed check on the
    // contents does not leave them in the program folder.
    DeleteFileA(listPath.c_str());
    const std::string text(list.begin(), list.end());
    ASSERT_EQ(text.rfind("1 ", 0), 0u) << text;
    std::string job = text.substr(2);
    // A path with a blank travels in quotes.
    if (job.size() > 1 && job.front() == '"')
        job = job.substr(1, job.size() - 2);
    const testkit::Bytes bytes = testkit::ReadFileBytes(job);
    DeleteFileA(job.c_str());
    // The port takes bytes 0 to 15, the job block 16 to 175, the device record 176 to 449, and the
    // tool count starts at 450. More than 454 bytes means that the count is complete and something
    // follows it.
    ASSERT_GT(bytes.size(), 454u);
    // The port, the job block, the device record, then the body's tool count.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(IntAt(bytes, 16), 1);
    EXPECT_EQ(IntAt(bytes, 16 + 4), 100);
    EXPECT_EQ(IntAt(bytes, 16 + 8), 80);
    EXPECT_DOUBLE_EQ(DoubleAt(bytes, 16 + 12 + 8), 100.0);
    EXPECT_EQ(IntAt(bytes, 16 + 60), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 176 + 36), "E1");
    EXPECT_EQ(IntAt(bytes, 176 + 230), 4);
    EXPECT_EQ(IntAt(bytes, 450), 1);
}

// Started for the first time, the engraving sender gets "1" when the device has a plunge
// speed; the laser sender never does.
TEST_F(GraveOutDialog, TheSendersFirstCommandLineFollowsThePlungeSpeed)
{
    struct Start {
        int nDevice;
        int bLaser;
        const char* pszProgram;
        bool bOne;
    };
    // The laser has a plunge speed on purpose. Its sender going without the "1" can then come only
    // from its being a laser, and not from an empty field.
    panelkittest::ConfigFile lasers("laser.cfg", {Engraver("L1", "F200")});
    const Start starts[] = {{0, 0, "Carvefeed.exe", true}, {1, 0, "Carvefeed.exe", false}, {0, 1, "Beamfeed.exe", false}};
    for (const Start& s : starts) {
        SCOPED_TRACE(s.pszProgram);
        // A copy of the argument recorder takes the place of the sender program for this round, so
        // the start writes down its arguments.
        testkit::ArgRecorderCopy program(std::string(GetProgramFolder()) + "\\" + s.pszProgram);
        testkit::MessageBoxRecorder boxes;
        CDlgGraveOut dialog;
        dialog.m_PageRect = CDRect(0.0, 0.0, 100.0, 80.0);
        // Must be set before the dialog opens, as it decides which device file fills the list and
        // which sender is started.
        dialog.m_nLaser = s.bLaser;
        ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                         barhost::ChooseIn(d, IDC_GRVOUT_DEVICE, s.nDevice);
                                         testkit::ClickButton(d, IDOK);
                                         testkit::ClickButton(d, IDCANCEL);
                                     }}),
                  IDCANCEL);
        const std::vector<std::string> args = program.Args();
        // An empty command line starts the program with its own name alone.
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args[0] == "1", s.bOne) << args[0];
        EXPECT_EQ(args.size(), 1u);
        // The recorder shows no window: the hand-over is abandoned with a message.
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
}

TEST(ImageGraveBody, OneToolItsPathsInStepsAndTheEndMark)
{
    tagCUTTERPARA device = Engraver("E", "");
    // The three resolutions differ so that a mix-up of axes shows. At 25.4 mm per inch they give
    // 40 steps per mm for x, 20 for y and 10 for z.
    device.nResolutionX = 1016;
    device.nResolutionY = 508;
    device.nResolutionZ = 254;
    const tagGRAVEKNIFEPARA tool = graveoutfixtures::Tool(7, "pic", 0, 30.0, 1.0);
    CGravePointArray points;
    points.Add(C3DDPoint(10.0, 10.0, 1.0));
    points.Add(C3DDPoint(20.0, 5.0, 2.0));
    points.Add(C3DDPoint(30.0, 0.0, 0.0));
    CWordArray counts;
    counts.Add(2);
    counts.Add(5);  // more points than there are: the path takes what is left
    const CMatric mirrored = GetGraveOutMatric(CDRect(0.0, 0.0, 40.0, 40.0), 1, 0, 0);
    testkit::TempFile scratch;
    {
        CFile file;
        ASSERT_TRUE(file.Open(scratch.Path().c_str(), CFile::modeCreate | CFile::modeWrite));
        // Stands for the port, job block and device record that come before the body in a real job
        // file. Together these take 450 bytes, so the offsets below match those of a full job.
        const testkit::Bytes header(450, 0xAB);
        file.Write(header.data(), static_cast<UINT>(header.size()));
        EXPECT_TRUE(WriteImageGraveBody(file, tool, points, counts, mirrored, device));
    }
    const testkit::Bytes bytes = testkit::ReadFileBytes(scratch.Path());
    ASSERT_EQ(bytes.size(), 450u + 4 + 116 + 4 + 4 + 2 * 12 + 4 + 12 + 4);
    EXPECT_EQ(IntAt(bytes, 450), 1);
    EXPECT_EQ(IntAt(bytes, 454), 7);
    // The offset of what follows the tool record.
    EXPECT_EQ(IntAt(bytes, 454 + 112), 570);
    EXPECT_EQ(IntAt(bytes, 570), 2);
    EXPECT_EQ(IntAt(bytes, 574), 2);
    // x 10 mm mirrored in the 40 mm material is 30 mm: 1200 steps at 1016 per inch.
    EXPECT_EQ(IntAt(bytes, 578), 1200);
    EXPECT_EQ(IntAt(bytes, 582), 200);
    EXPECT_EQ(IntAt(bytes, 586), 10);
    // The second path asked for five points, but one was left, so its count is written as 1. That
    // point's x of 30 mm is mirrored to 10 mm, which is 400 steps.
    EXPECT_EQ(IntAt(bytes, 602), 1);
    EXPECT_EQ(IntAt(bytes, 606), 400);
    EXPECT_EQ(IntAt(bytes, static_cast<size_t>(bytes.size()) - 4), -1);

    CGravePointArray none;
    CWordArray noPaths;
    testkit::TempFile empty;
    {
        CFile file;
        ASSERT_TRUE(file.Open(empty.Path().c_str(), CFile::modeCreate | CFile::modeWrite));
        // With no paths, the end mark follows the tool record directly and no path count is
        // written. This file has no header, so the offset stored in the tool record is 4 + 116 =
        // 120.
        EXPECT_TRUE(WriteImageGraveBody(file, tool, none, noPaths, mirrored, device));
    }
    const testkit::Bytes bare = testkit::ReadFileBytes(empty.Path());
    ASSERT_EQ(bare.size(), 4u + 116 + 4);
    EXPECT_EQ(IntAt(bare, 112 + 4), 120);
    EXPECT_EQ(IntAt(bare, 120), -1);
}

} // namespace graveoutdialogtest
