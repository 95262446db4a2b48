// The 2D and 3D engraving dialogs driven through their controls: the style and tools they store
// in their style files, what they show of a stored style, the depth kept within the cutting
// tool, refused values, the enabling that follows the modes, and the spins.
#include "EngraveStyleFixtures.h"

#include <panelkit/EngraveDialogs.h>

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engravedialogstest {

using namespace dialogtest;
using namespace engravestylefixtures;

// What the 2D dialog stores when OK is pressed at once without a style file.
tagGRAVEKNIFESTYLE Style2D()
{
    // The record is zeroed first, so the cases compare every field that is not set below against
    // zero.
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    style.depth = 2.0;
    style.female = 1;
    // No second pass is -1, because 0 is a valid mode, the first entry of the list.
    style.secondMode = -1;
    // Overlaps are typed in percent and stored as fractions, 60 becoming 0.6. The second one is
    // stored even while the second pass is off, and so is the pass depth while layering is off.
    style.mainStep = 0.6;
    style.secondStep = 0.6;
    style.passDepth = 0.2;
    style.kind = 1;
    return style;
}

// One run of the 2D dialog: the style file it finds, the inputs, and the style expected
// afterwards. The last is written as changes to Style2D(), so a case names only what differs from
// the defaults.
struct Case2D {
    const char* name;
    // Goes to m_bPlateMode before the dialog opens, as it decides which main modes the list
    // offers.
    int bPlate;
    std::function<bool(tagGRAVEKNIFESTYLE&)> stored;  // false: no style file
    std::vector<Input> inputs;
    std::function<void(tagGRAVEKNIFESTYLE&)> want;
};

// GoogleTest finds this overload through the argument's namespace and uses it to name the
// generated tests, so the names must be unique and made of letters, digits and underscores.
void PrintTo(const Case2D& c, std::ostream* os)
{
    *os << c.name;
}

// Leaves the style alone and reports that there is nothing to write, so the dialog falls back on
// its defaults.
bool NoFile(tagGRAVEKNIFESTYLE&)
{
    return false;
}

// The cases cover the plain fields, the bridge and lead-in settings that depend on the mode, and
// the plate modes. In the plate list the position and the stored number part ways after the first
// six entries: 6 is stored as 11 and 7 as 13.
const Case2D CASES_2D[] = {
    {"defaults", 0, NoFile, {}, [](tagGRAVEKNIFESTYLE&) {}},
    {"typed",
     0,
     NoFile,
     {Click(IDC_ENGRAVE_MALE), TypeIn(IDC_ENGRAVE_DEPTH, "1.5"), Click(IDC_ENGRAVE_COMPENSATE),
      ChooseEntry(IDC_ENGRAVE_MAIN_MODE, 2), TypeIn(IDC_ENGRAVE_MAIN_OVERLAP, "45"), TypeIn(IDC_ENGRAVE_IDLE, "12.5"),
      Click(IDC_ENGRAVE_LAYERED), TypeIn(IDC_ENGRAVE_PASS_DEPTH, "0.3"), Click(IDC_ENGRAVE_INLAY),
      TypeIn(IDC_ENGRAVE_INLAY_GAP, "0.4"), Click(IDC_ENGRAVE_CW), Click(IDC_ENGRAVE_KEEP_CORNERS)},
     [](tagGRAVEKNIFESTYLE& s) {
         // The male button clears female, which is 1 by default.
         s.female = 0;
         s.depth = 1.5;
         s.toolCompensation = 1;
         s.mainMode = 2;
         // 45 percent is stored as the fraction 0.45, in the same field that holds the hole radius
         // for drilling.
         s.mainStep = 0.45;
         s.idleTravelLimit.length = 12.5f;
         s.layered = 1;
         s.passDepth = 0.3;
         s.inlay = 1;
         s.inlayGap = 0.4;
         s.contourDirection = 1;
         s.keepSharpCorners = 1;
     }},
    // The bridge and lead-in settings loaded with the style go out with a contour pass.
    {"second_pass_contour",
     0,
     [](tagGRAVEKNIFESTYLE& s) {
         // Main mode 1 is no contour pass, so it is the second pass, switched to mode 4 by the
         // inputs, that keeps the loaded bridges in the stored style.
         s = WithBridgeAndLead(Style2D());
         s.mainMode = 1;
         s.mainStep = 0.5;
         return true;
     },
     {Click(IDC_ENGRAVE_SECOND_ON), ChooseEntry(IDC_ENGRAVE_SECOND_MODE, 4), TypeIn(IDC_ENGRAVE_SECOND_OVERLAP, "30")},
     [](tagGRAVEKNIFESTYLE& s) {
         s = WithBridgeAndLead(s);
         s.mainMode = 1;
         s.mainStep = 0.5;
         s.secondMode = 4;
         // The typed 30 percent is stored although mode 4 makes no use of an overlap and disables
         // its controls.
         s.secondStep = 0.3;
     }},
    {"sweep_drops_bridges",
     0,
     [](tagGRAVEKNIFESTYLE& s) {
         // The file starts with a contour pass that has bridges. Changing the main mode to 3
         // leaves no contour pass, so the expected style has the bridge and lead-in fields as
         // Style2D() leaves them.
         s = WithBridgeAndLead(Style2D());
         s.mainMode = 4;
         return true;
     },
     {ChooseEntry(IDC_ENGRAVE_MAIN_MODE, 3)},
     [](tagGRAVEKNIFESTYLE& s) { s.mainMode = 3; }},
    {"plate_6_stores_11", 1, NoFile, {ChooseEntry(IDC_ENGRAVE_MAIN_MODE, 6)},
     [](tagGRAVEKNIFESTYLE& s) { s.mainMode = 11; }},
    {"plate_7_stores_13", 1, NoFile, {ChooseEntry(IDC_ENGRAVE_MAIN_MODE, 7)},
     [](tagGRAVEKNIFESTYLE& s) { s.mainMode = 13; }},
};

class Engrave2DStore : public EngraveStyleTest, public ::testing::WithParamInterface<Case2D> {
protected:
    // Binds m_File to the 2D style file; the 3D fixtures below do the same with theirs.
    Engrave2DStore() : EngraveStyleTest(Get2DGraveFile) {}
};

TEST_P(Engrave2DStore, TheControlsGiveTheStoredStyle)
{
    const Case2D& c = GetParam();
    // Handed to the case to fill. It is written to the file only if the case returns true, and
    // before the dialog opens, since the dialog takes its values from there.
    tagGRAVEKNIFESTYLE stored = ZeroStyle();
    if (c.stored(stored))
        m_File.Write(stored, V30(), V30());
    Cdlg2DEngrave dialog;
    // Has to be set before the dialog runs, because the list of main modes is built from it.
    dialog.m_bPlateMode = c.bPlate;
    ASSERT_EQ(RunInputs(dialog, c.inputs), IDOK);
    // The expectation starts from the defaults even when the case wrote a file, so such a case
    // must repeat the stored values that should survive.
    tagGRAVEKNIFESTYLE want = Style2D();
    c.want(want);
    EXPECT_TRUE(SameBytes(m_File.Style(), want));
    tagGRAVEKNIFESTYLE returned;
    // The style handed to the caller and the one in the file must be the same, so both are held
    // against one expectation.
    dialog.GetGraveStyle(returned);
    EXPECT_TRUE(SameBytes(returned, want));
    EXPECT_TRUE(SameBytes(m_File.Rough(), V30()));
    EXPECT_TRUE(SameBytes(m_File.Fine(), V30()));
    // Pins the size of the file as well: something appended after the style and the two tools
    // would pass the comparisons above unnoticed.
    EXPECT_EQ(m_File.Bytes().size(), 428u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Engrave2DStore, ::testing::ValuesIn(CASES_2D), ::testing::PrintToStringParamName());

class Engrave2D : public EngraveStyleTest {
protected:
    Engrave2D() : EngraveStyleTest(Get2DGraveFile) {}
};

// OK works in two steps here. The first shortens the depth to what the tool can cut and keeps the
// dialog open, so the user sees the new value; the second stores it.
TEST_F(Engrave2D, ADepthBeyondTheToolIsCutBackBeforeAnythingIsStored)
{
    Cdlg2DEngrave dialog;
    std::string shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     Type(d, IDC_ENGRAVE_DEPTH, "3");
                                     testkit::ClickButton(d, IDOK);
                                     // Read between the two clicks, while the dialog is still open
                                     // with the corrected depth.
                                     shown = Text(d, IDC_ENGRAVE_DEPTH);
                                     EXPECT_FALSE(m_File.Exists());
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // V30 3 mm wide reaches 2.598 mm: cut, not rounded.
    EXPECT_EQ(shown, "2.59");
    // Rounding 2.598 up to 2.6 would give a depth beyond the tool once more, and the second OK
    // would not be accepted. The stored value is the shown 2.59.
    EXPECT_DOUBLE_EQ(m_File.Style().depth, 2.59);
}

TEST_F(Engrave2D, AStoredStyleIsShownAndItsToolsAreTheOnesShown)
{
    tagGRAVEKNIFESTYLE stored = Style2D();
    // 11 is a plate mode, so it can be shown only with the plate mode set below; there it is entry
    // 6 of the list.
    stored.mainMode = 11;
    // Any second mode other than -1 must open with the second pass ticked. Unlike the plate modes,
    // 5 is also its position in the list.
    stored.secondMode = 5;
    stored.secondStep = 0.35;
    stored.idleTravelLimit.length = 2000.0f;
    // The second tool left the library since: the combo's tool is the one stored now.
    m_File.Write(stored, Flat(), Tool(9, "Gone", KNIFE_STRAIGHT, 9.0, 9.0));
    Cdlg2DEngrave dialog;
    dialog.m_bPlateMode = 1;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_ENGRAVE_MAIN_MODE, CB_GETCURSEL, 0, 0), 6);
                                     EXPECT_TRUE(Checked(d, IDC_ENGRAVE_SECOND_ON));
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_ENGRAVE_SECOND_MODE, CB_GETCURSEL, 0, 0), 5);
                                     EXPECT_EQ(Text(d, IDC_ENGRAVE_SECOND_OVERLAP), "35");
                                     // An idle travel beyond 1000 lifts nothing.
                                     EXPECT_EQ(Text(d, IDC_ENGRAVE_IDLE), "0");
                                     EXPECT_EQ(ShownEntry(d, IDC_ENGRAVE_MAIN_TOOL), "Flat");
                                     EXPECT_EQ(ShownEntry(d, IDC_ENGRAVE_SECOND_TOOL), "V30");
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    // The members follow the combos even when the dialog is cancelled: the second knife is the V30
    // that was shown, not the missing tool from the file.
    EXPECT_TRUE(SameBytes(dialog.m_MainKnife, Flat()));
    EXPECT_TRUE(SameBytes(dialog.m_SecondKnife, V30()));
    // The file still names tool 9, because replacing the tool in the dialog writes nothing until
    // OK.
    EXPECT_EQ(m_File.Fine().nID, 9);
}

// A style stored in plate mode may be opened without it. Its mode 11 is then missing from the six
// entries, the list falls back to the first one, and OK stores that mode 0.
TEST_F(Engrave2D, OutsidePlateModeThePlateModesAreNotOffered)
{
    tagGRAVEKNIFESTYLE stored = Style2D();
    stored.mainMode = 11;
    m_File.Write(stored, V30(), V30());
    Cdlg2DEngrave dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_ENGRAVE_MAIN_MODE, CB_GETCOUNT, 0, 0), 6);
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_ENGRAVE_MAIN_MODE, CB_GETCURSEL, 0, 0), 0);
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    EXPECT_EQ(m_File.Style().mainMode, 0);
}

// Walks through the switches in one dialog, each check building on the state left by the clicks
// before it, so the order of the steps matters.
TEST_F(Engrave2D, ModesAndSwitchesEnableWhatTheyUse)
{
    Cdlg2DEngrave dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_MARGINS));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_SECOND_TOOL));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_LEAD));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_PASS_DEPTH));
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_IDLE));
                                     // The margins belong to male engraving, where the material
                                     // around the shape is removed.
                                     testkit::ClickButton(d, IDC_ENGRAVE_MALE);
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_MARGINS));
                                     // Mode 4 is a contour pass: it has no neighbouring paths, so
                                     // overlap and idle travel go grey, while bridges become
                                     // available.
                                     barhost::ChooseIn(d, IDC_ENGRAVE_MAIN_MODE, 4);
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_MAIN_OVERLAP));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_IDLE));
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_BRIDGE));
                                     // The second pass opens in a mode that uses an overlap, so
                                     // the idle travel is needed again although the main pass
                                     // still has no use for it.
                                     testkit::ClickButton(d, IDC_ENGRAVE_SECOND_ON);
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_SECOND_TOOL));
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_SECOND_OVERLAP));
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_IDLE));
                                     // Now both passes are contours, and with no pass left that
                                     // needs it the idle travel is disabled again.
                                     barhost::ChooseIn(d, IDC_ENGRAVE_SECOND_MODE, 4);
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_SECOND_OVERLAP_SPIN));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_IDLE));
                                     testkit::ClickButton(d, IDC_ENGRAVE_LAYERED);
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_PASS_DEPTH_SPIN));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_FALSE(m_File.Exists());
}

// Without a stored style the second tool follows the main one. The main tool is changed before the
// second pass is switched on, so a second combo still standing on V30 would be caught.
TEST_F(Engrave2D, TheSecondPassStartsWithTheMainToolAndShowsIt)
{
    Cdlg2DEngrave dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     barhost::ChooseIn(d, IDC_ENGRAVE_MAIN_TOOL, 2);
                                     testkit::ClickButton(d, IDC_ENGRAVE_SECOND_ON);
                                     EXPECT_EQ(ShownEntry(d, IDC_ENGRAVE_SECOND_TOOL), "Straight");
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // Both tools are checked, as the tool shown in the second combo is the one that has to be
    // stored.
    EXPECT_TRUE(SameBytes(m_File.Rough(), Straight()));
    EXPECT_TRUE(SameBytes(m_File.Fine(), Straight()));
}

// The overlap must lie strictly between 0 and 100 percent, and the idle travel may not exceed
// 1000. The second overlap is refused at 100 even though the second pass is off in that case.
const RefusedCase REFUSED_2D[] = {
    {"overlap_0", {TypeIn(IDC_ENGRAVE_MAIN_OVERLAP, "0")}},
    {"overlap_100", {TypeIn(IDC_ENGRAVE_SECOND_OVERLAP, "100")}},
    {"idle_1001", {TypeIn(IDC_ENGRAVE_IDLE, "1001")}},
    {"depth_text", {TypeIn(IDC_ENGRAVE_DEPTH, "deep")}},
};

class Engrave2DRefusal : public EngraveStyleTest, public ::testing::WithParamInterface<RefusedCase> {
protected:
    Engrave2DRefusal() : EngraveStyleTest(Get2DGraveFile) {}
};

TEST_P(Engrave2DRefusal, KeepsTheDialogOpenAndStoresNothing)
{
    // The dialog must stay open after OK and leave no style file behind, which the shared helper
    // checks for each case.
    ExpectRefused<Cdlg2DEngrave>(GetParam(), m_File);
}

INSTANTIATE_TEST_SUITE_P(Cases, Engrave2DRefusal, ::testing::ValuesIn(REFUSED_2D), ::testing::PrintToStringParamName());

TEST_F(Engrave2D, SpinsKeepTheirBounds)
{
    Cdlg2DEngrave dialog;
    std::vector<std::string> shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     testkit::ClickButton(d, IDC_ENGRAVE_LAYERED);
                                     // Typed before the pass depth is stepped, because the depth
                                     // is the upper bound for a single pass: the three steps up
                                     // end at 0.5.
                                     Type(d, IDC_ENGRAVE_DEPTH, "0.5");
                                     testkit::ClickSpin(d, IDC_ENGRAVE_PASS_DEPTH_SPIN, 3);
                                     shown.push_back(Text(d, IDC_ENGRAVE_PASS_DEPTH));
                                     Type(d, IDC_ENGRAVE_MAIN_OVERLAP, "2");
                                     // Three steps down from 2 would give -1 percent; the overlap
                                     // stops at 1, the smallest whole percent that OK accepts.
                                     testkit::ClickSpin(d, IDC_ENGRAVE_MAIN_OVERLAP_SPIN, -3);
                                     shown.push_back(Text(d, IDC_ENGRAVE_MAIN_OVERLAP));
                                     testkit::ClickButton(d, IDC_ENGRAVE_SECOND_ON);
                                     Type(d, IDC_ENGRAVE_SECOND_OVERLAP, "1");
                                     testkit::ClickSpin(d, IDC_ENGRAVE_SECOND_OVERLAP_SPIN, -1);
                                     shown.push_back(Text(d, IDC_ENGRAVE_SECOND_OVERLAP));
                                     Type(d, IDC_ENGRAVE_IDLE, "999.5");
                                     // A step past 1000 does not stop at the bound but shows 0.
                                     testkit::ClickSpin(d, IDC_ENGRAVE_IDLE_SPIN, 1);
                                     shown.push_back(Text(d, IDC_ENGRAVE_IDLE));
                                     // Three steps down from 0.5 end at 0.1, so the spin cannot
                                     // produce a depth of zero.
                                     testkit::ClickSpin(d, IDC_ENGRAVE_DEPTH_SPIN, -3);
                                     shown.push_back(Text(d, IDC_ENGRAVE_DEPTH));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"0.5", "1", "1", "0", "0.1"}));
}

TEST_F(Engrave2D, BridgesAndMarginsSetInTheirDialogsReachTheStyle)
{
    Cdlg2DEngrave dialog;
    // Each lambda serves the dialog that is in front at its turn: the engraving dialog, the bridge
    // dialog, the engraving dialog again, the margins dialog and the engraving dialog for the
    // final OK.
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     barhost::ChooseIn(d, IDC_ENGRAVE_MAIN_MODE, 4);
                                     // Posted and not sent, because the button opens a modal
                                     // dialog: a sent click would not return until that dialog
                                     // closed, and the next step could never fill it in. The
                                     // margins button below is posted for the same reason.
                                     PostClick(d, IDC_ENGRAVE_BRIDGE);
                                 },
                                 [](HWND bridge) {
                                     testkit::ClickButton(bridge, IDC_BRIDGE_ON);
                                     Type(bridge, IDC_BRIDGE_COUNT, "5");
                                     Type(bridge, IDC_BRIDGE_LENGTH, "2");
                                     testkit::ClickButton(bridge, IDOK);
                                 },
                                 [](HWND d) {
                                     // The margins button is enabled for male engraving only, so
                                     // this click has to come first.
                                     testkit::ClickButton(d, IDC_ENGRAVE_MALE);
                                     PostClick(d, IDC_ENGRAVE_MARGINS);
                                 },
                                 [](HWND margins) {
                                     // Only the left margin is typed, yet the bottom one is
                                     // expected to be 4 as well: the margins dialog carries the
                                     // value over.
                                     Type(margins, IDC_EXTEND_LEFT, "4");
                                     testkit::ClickButton(margins, IDOK);
                                 },
                                 [](HWND d) { testkit::ClickButton(d, IDOK); }}),
              IDOK);
    // Copied once from the file after the last OK, so the checks cover what both inner dialogs
    // passed through the engraving dialog into storage.
    const tagGRAVEKNIFESTYLE style = m_File.Style();
    EXPECT_EQ(style.bridgeMode, 1);
    EXPECT_EQ(style.bridgeCountOrInterval.count, 5);
    EXPECT_FLOAT_EQ(style.bridgeLength, 2.0f);
    EXPECT_EQ(style.female, 0);
    EXPECT_DOUBLE_EQ(style.borderMargins.left, 4.0);
    EXPECT_DOUBLE_EQ(style.borderMargins.bottom, 4.0);
}

// Without a tool there is no depth to keep within: OK asks for one.
TEST_F(Engrave2D, WithoutAToolOKAsksForOne)
{
    // Puts an empty tool library in place. It has to be created before the dialog and outlive it,
    // since the dialog fills its tool lists from the library.
    graveoutfixtures::KnifeFile empty({});
    ExpectRefused<Cdlg2DEngrave>({"no_tool", {}}, m_File);
}

// Without a machining mode there is nothing to engrave: OK says so and nothing is stored.
TEST_F(Engrave2D, WithoutAModeOKSaysSo)
{
    // With these settings the dialog finds no usable mode for its list. The object must live until
    // the dialog has closed.
    ProgramSettingsFile noModes("dialog.ini", "[GRAVE2D2]\r\nP0=sweep 0\r\n");
    ExpectRefused<Cdlg2DEngrave>({"no_mode", {}}, m_File);
}

// What the 3D dialog stores when OK is pressed at once without a style file.
tagGRAVEKNIFESTYLE Style3D()
{
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    style.depth = 2.0;
    style.female = 1;
    style.mainMode = 6;
    // Rough clearing is kept in secondMode and island machining in thirdMode. Both are off by
    // default, which is -1 and not 0, as in the 2D style.
    style.secondMode = -1;
    style.thirdMode = -1;
    // The overlaps of the two disabled passes are stored all the same, both as the fraction 0.6.
    // mainStep stays 0 until island machining is on.
    style.secondStep = 0.6;
    style.thirdStep = 0.6;
    style.passDepth = 0.2;
    style.toolCompensation = 1;
    style.cornerDistance = 0.001;
    style.kind = 1;
    return style;
}

// One run of the 3D dialog without a style file. Besides the changes to Style3D() a case names
// both expected tools, because the rough tool depends on whether rough clearing is on.
struct Case3D {
    const char* name;
    std::vector<Input> inputs;
    std::function<void(tagGRAVEKNIFESTYLE&)> want;
    tagGRAVEKNIFEPARA rough;
    tagGRAVEKNIFEPARA fine;
};

void PrintTo(const Case3D& c, std::ostream* os)
{
    *os << c.name;
}

// The inputs are applied in order, which matters for the last case: it ticks the continuous depth
// while island machining is on and then switches the island off again.
const Case3D CASES_3D[] = {
    // Without rough clearing the rough tool is the finishing tool.
    {"defaults", {ChooseEntry(IDC_ENGRAVE3D_FINE_TOOL, 1)}, [](tagGRAVEKNIFESTYLE&) {}, Flat(), Flat()},
    {"rough_rings_and_island",
     {Click(IDC_ENGRAVE3D_ROUGH_ON), ChooseEntry(IDC_ENGRAVE3D_ROUGH_MODE, 4), TypeIn(IDC_ENGRAVE3D_ROUGH_OVERLAP, "40"),
      ChooseEntry(IDC_ENGRAVE3D_ROUGH_TOOL, 2), Click(IDC_ENGRAVE3D_ISLAND_ON),
      ChooseEntry(IDC_ENGRAVE3D_ISLAND_MODE, 2), TypeIn(IDC_ENGRAVE3D_ISLAND_OVERLAP, "70"),
      Click(IDC_ENGRAVE3D_CONTINUOUS_ON), TypeIn(IDC_ENGRAVE3D_CONTINUOUS, "1.25"), TypeIn(IDC_ENGRAVE3D_CORNER, "0.05"),
      TypeIn(IDC_ENGRAVE_IDLE, "20")},
     [](tagGRAVEKNIFESTYLE& s) {
         // The rough mode at position 4 of the list is stored as 5, so position and stored number
         // differ here.
         s.secondMode = 5;
         s.secondStep = 0.4;
         s.thirdMode = 2;
         // The island overlap of 70 percent is written twice, to mainStep and to thirdStep.
         s.mainStep = 0.7;
         s.thirdStep = 0.7;
         // In the 3D style keepSharpCorners holds the tick of the continuous depth box and
         // extraValue its depth.
         s.keepSharpCorners = 1;
         s.extraValue = 1.25;
         s.cornerDistance = 0.05;
         s.idleTravelLimit.length = 20.0f;
     },
     Straight(), V30()},
    // The continuous depth box counts only with island machining.
    {"continuous_without_island",
     {Click(IDC_ENGRAVE3D_ISLAND_ON), Click(IDC_ENGRAVE3D_CONTINUOUS_ON), Click(IDC_ENGRAVE3D_ISLAND_ON)},
     [](tagGRAVEKNIFESTYLE&) {},
     V30(), V30()},
};

class Engrave3DStore : public EngraveStyleTest, public ::testing::WithParamInterface<Case3D> {
protected:
    Engrave3DStore() : EngraveStyleTest(Get3DGraveFile) {}
};

TEST_P(Engrave3DStore, TheControlsGiveTheStoredStyle)
{
    const Case3D& c = GetParam();
    CDlg3DEngrave dialog;
    // No file is written beforehand, so the inputs act on the dialog's defaults.
    ASSERT_EQ(RunInputs(dialog, c.inputs), IDOK);
    tagGRAVEKNIFESTYLE want = Style3D();
    c.want(want);
    EXPECT_TRUE(SameBytes(m_File.Style(), want));
    EXPECT_TRUE(SameBytes(m_File.Rough(), c.rough));
    EXPECT_TRUE(SameBytes(m_File.Fine(), c.fine));
    // The public member must name the same rough tool as the file, also in the cases where it was
    // replaced by the finishing tool.
    EXPECT_TRUE(SameBytes(dialog.m_RoughKnife, c.rough));
}

INSTANTIATE_TEST_SUITE_P(Cases, Engrave3DStore, ::testing::ValuesIn(CASES_3D), ::testing::PrintToStringParamName());

class Engrave3D : public EngraveStyleTest {
protected:
    Engrave3D() : EngraveStyleTest(Get3DGraveFile) {}
};

TEST_F(Engrave3D, AStoredStyleIsShownAsStored)
{
    tagGRAVEKNIFESTYLE stored = Style3D();
    stored.secondMode = 5;
    stored.secondStep = 0.45;
    stored.thirdMode = 1;
    // mainStep is left at 0 here, so the 55 expected in the dialog shows that the island overlap
    // is read from thirdStep.
    stored.thirdStep = 0.55;
    // A corner distance of 0 is the exception to showing a style as stored: the dialog replaces it
    // with its default 0.001.
    stored.cornerDistance = 0.0;
    stored.keepSharpCorners = 1;
    stored.extraValue = 3.0;
    m_File.Write(stored, Straight(), Flat());
    CDlg3DEngrave dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_TRUE(Checked(d, IDC_ENGRAVE3D_ROUGH_ON));
                                     // The way back of the stored rough mode: 5 selects position
                                     // 4.
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_ENGRAVE3D_ROUGH_MODE, CB_GETCURSEL, 0, 0), 4);
                                     EXPECT_EQ(Text(d, IDC_ENGRAVE3D_ROUGH_OVERLAP), "45");
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_ENGRAVE3D_ISLAND_MODE, CB_GETCURSEL, 0, 0), 1);
                                     EXPECT_EQ(Text(d, IDC_ENGRAVE3D_ISLAND_OVERLAP), "55");
                                     EXPECT_EQ(Text(d, IDC_ENGRAVE3D_CORNER), "0.001");
                                     EXPECT_TRUE(Checked(d, IDC_ENGRAVE3D_CONTINUOUS_ON));
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE3D_CONTINUOUS));
                                     EXPECT_EQ(ShownEntry(d, IDC_ENGRAVE3D_ROUGH_TOOL), "Straight");
                                     EXPECT_EQ(ShownEntry(d, IDC_ENGRAVE3D_FINE_TOOL), "Flat");
                                     // Switching the island off takes the continuous depth with
                                     // it, although its own box stays ticked. The idle travel
                                     // remains enabled because rough clearing still uses it.
                                     testkit::ClickButton(d, IDC_ENGRAVE3D_ISLAND_ON);
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE3D_ISLAND_MODE));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE3D_CONTINUOUS));
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_IDLE));
                                     // With both the rough and the island pass off, nothing is
                                     // left that needs the idle travel.
                                     testkit::ClickButton(d, IDC_ENGRAVE3D_ROUGH_ON);
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE3D_ROUGH_TOOL));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_IDLE));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
}

TEST_F(Engrave3D, TheDepthIsKeptWithinTheFinishingTool)
{
    CDlg3DEngrave dialog;
    std::string shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     // The rough tool may be shorter: the finishing tool cuts the depth.
                                     barhost::ChooseIn(d, IDC_ENGRAVE3D_FINE_TOOL, 2);
                                     // The straight tool reaches 5 mm, so the first OK cuts 6 back
                                     // to 5 and keeps the dialog open, and the second one stores
                                     // it.
                                     Type(d, IDC_ENGRAVE_DEPTH, "6");
                                     testkit::ClickButton(d, IDOK);
                                     shown = Text(d, IDC_ENGRAVE_DEPTH);
                                     EXPECT_FALSE(m_File.Exists());
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    EXPECT_EQ(shown, "5");
    EXPECT_DOUBLE_EQ(m_File.Style().depth, 5.0);
}

TEST_F(Engrave3D, OverlapSpinsResetToOneFromZeroOrBelow)
{
    CDlg3DEngrave dialog;
    std::vector<std::string> shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     testkit::ClickButton(d, IDC_ENGRAVE3D_ROUGH_ON);
                                     // One step down from 1 gives 0, which OK would refuse as an
                                     // overlap, so the spin puts the 1 back.
                                     Type(d, IDC_ENGRAVE3D_ROUGH_OVERLAP, "1");
                                     testkit::ClickSpin(d, IDC_ENGRAVE3D_ROUGH_OVERLAP_SPIN, -1);
                                     shown.push_back(Text(d, IDC_ENGRAVE3D_ROUGH_OVERLAP));
                                     testkit::ClickButton(d, IDC_ENGRAVE3D_ISLAND_ON);
                                     // The continuous depth can be used only while island
                                     // machining is on, hence the island click before it. Its spin
                                     // ends at 0.1 and not at zero.
                                     testkit::ClickButton(d, IDC_ENGRAVE3D_CONTINUOUS_ON);
                                     testkit::ClickSpin(d, IDC_ENGRAVE3D_CONTINUOUS_SPIN, -1);
                                     shown.push_back(Text(d, IDC_ENGRAVE3D_CONTINUOUS));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "0.1"}));
}


// The tool library opens in front of the engraving dialogs and hands them back whichever way it
// closes.
TEST_F(Engrave3D, TheToolLibraryStaysInFrontAndHandsTheDialogBack)
{
    // A stored style with two different tools, both in the library, so either opener starts from a
    // valid selection.
    m_File.Write(Style3D(), Straight(), Flat());
    barhost::BarHost host;
    // Answers No to any message box that comes up, so that closing the library cannot stall the
    // test.
    testkit::MessageBoxRecorder boxes(IDNO);
    // Both library buttons are combined with both ways of closing, four runs in all, each with a
    // fresh dialog.
    for (int nOpener : {IDC_ENGRAVE3D_ROUGH_LIBRARY, IDC_ENGRAVE3D_FINE_LIBRARY}) {
        for (int nClose : {IDOK, IDCANCEL}) {
            SCOPED_TRACE(testing::Message() << "opener " << nOpener << " closed with " << nClose);
            CDlg3DEngrave dialog;
            // The opener is posted because the library runs modally inside the click. The helper
            // then closes it with nClose and records what went wrong with the window order or the
            // return to the dialog.
            const testkit::NestedDialogRun run = testkit::RunNestedDialog(
                [&] { return dialog.DoModal(); }, [nOpener](HWND d) { testkit::PostButtonClick(d, nOpener); },
                nClose, host.Frame().m_hWnd);
            // Compared with an empty list instead of testing for emptiness, so a failure prints
            // the faults themselves.
            EXPECT_EQ(run.Faults(), std::vector<std::string>{});
        }
    }
}

} // namespace engravedialogstest
