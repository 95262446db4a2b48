// The engraving attributes dialog driven through its controls: the style and active tool it
// stores in the tool file, the modes' rules for the second mode and the steps, the depth kept
// within the tools, the tool change, the tool buttons with the name prompt, spins and refusals.
#include "EngraveStyleFixtures.h"

#include <panelkit/DlgGraveAttr.h>

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dlggraveattrtest {

using namespace dialogtest;
using namespace engravestylefixtures;
using graveoutfixtures::KnifeFile;

// The style put at the head of the tool file before each test. Its mainStep of 0.2 is the stored
// form of a repeat, which the dialog shows as 0.8.
tagGRAVEKNIFESTYLE AttrStyle()
{
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    style.depth = 1.0;
    style.female = 1;
    style.mainMode = 6;
    style.secondMode = 0;
    style.mainStep = 0.2;
    style.toolCompensation = 1;
    return style;
}

// The tool file with the four tools, V30 the active one, and the style above at its head.
class GraveAttr : public ::testing::Test {
protected:
    // m_Tools is built before the body runs, so the tool file is already there when the style is
    // written into it.
    GraveAttr() : m_Tools({V30(), Flat(), Straight(), Ball()}, V30())
    {
        tagGRAVEKNIFESTYLE style = AttrStyle();
        SetGraveKnifeStyle(style);
    }
    KnifeFile m_Tools;
};

// OK builds the record anew: the stored one's other fields are not kept.
tagGRAVEKNIFESTYLE Stored(double dShownStep)
{
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    style.depth = 1.0;
    style.female = 1;
    style.mainMode = 6;
    style.secondMode = 0;
    // Subtracted just as the dialog does it, since the bytes are compared: 1.0 - 0.8 in doubles
    // falls slightly short of 0.2, and a literal 0.2 would not match.
    style.mainStep = 1.0 - dShownStep;
    style.toolCompensation = 1;
    return style;
}

// One row of the store test. want changes only the fields in which the row differs from an
// untouched OK.
struct AttrCase {
    const char* name;
    std::vector<Input> inputs;
    std::function<void(tagGRAVEKNIFESTYLE&)> want;
};

// Without this GoogleTest would print the case as raw bytes, which neither names a test nor helps
// in a failure message.
void PrintTo(const AttrCase& c, std::ostream* os)
{
    *os << c.name;
}

const AttrCase ATTR_CASES[] = {
    {"as_stored", {}, [](tagGRAVEKNIFESTYLE&) {}},
    // The grid's steps are distances, stored as they are, and it takes no second mode.
    {"grid_9",
     {ChooseEntry(IDC_GRAVEATTR_MAIN_MODE, 9), TypeIn(IDC_GRAVEATTR_STEP, "2.5"),
      TypeIn(IDC_GRAVEATTR_SECOND_STEP, "1.5")},
     [](tagGRAVEKNIFESTYLE& s) {
         s.mainMode = 9;
         // -1 stands for no second mode. The grid forces it although the style in the file had
         // one.
         s.secondMode = -1;
         s.mainStep = 2.5;
         s.secondStep = 1.5;
     }},
    // A sweep's repeat is stored as its complement; its second mode is a contour or a carving.
    {"sweep_2_second_2_becomes_4",
     {ChooseEntry(IDC_GRAVEATTR_MAIN_MODE, 2), TypeIn(IDC_GRAVEATTR_STEP, "0.3"), Click(IDC_GRAVEATTR_CHOOSE_SECOND),
      ChooseEntry(IDC_GRAVEATTR_SECOND_MODE, 2)},
     [](tagGRAVEKNIFESTYLE& s) {
         s.mainMode = 2;
         // Entry 2 is picked for the second mode, but it is itself a sweep and cannot follow one,
         // so the dialog stores 4.
         s.secondMode = 4;
         s.mainStep = 1.0 - 0.3;
     }},
    {"rings_5_second_6", {ChooseEntry(IDC_GRAVEATTR_MAIN_MODE, 5)},
     [](tagGRAVEKNIFESTYLE& s) {
         s.mainMode = 5;
         // No second mode is picked in this row: changing the main mode from 6 to 5 moves the
         // stored second mode from 0 to 6.
         s.secondMode = 6;
     }},
    {"carving_6_second_5_becomes_0",
     {Click(IDC_GRAVEATTR_CHOOSE_SECOND), ChooseEntry(IDC_GRAVEATTR_SECOND_MODE, 5)},
     [](tagGRAVEKNIFESTYLE&) {}},
    {"outlines_7_no_second", {ChooseEntry(IDC_GRAVEATTR_MAIN_MODE, 7)},
     [](tagGRAVEKNIFESTYLE& s) {
         s.mainMode = 7;
         // Outlines take no second mode, so the 0 from the file is dropped.
         s.secondMode = -1;
     }},
    {"second_off", {Click(IDC_GRAVEATTR_SECOND_ON)}, [](tagGRAVEKNIFESTYLE& s) { s.secondMode = -1; }},
    {"relief_inlay_uncompensated",
     {Click(IDC_GRAVEATTR_MALE), Click(IDC_GRAVEATTR_INLAY), Click(IDC_GRAVEATTR_COMPENSATE),
      TypeIn(IDC_GRAVEATTR_DEPTH, "2")},
     [](tagGRAVEKNIFESTYLE& s) {
         s.female = 0;
         s.inlay = 1;
         // Compensation is on in the stored style, so the click takes it off.
         s.toolCompensation = 0;
         // Depth 2 is within the reach of V30, about 2.598, so it is stored as typed.
         s.depth = 2.0;
     }},
};

// Adds the parameter to the fixture, so each row starts from the same four tools and the same
// stored style.
class GraveAttrStore : public GraveAttr, public ::testing::WithParamInterface<AttrCase> {};

// OK writes two things into the tool file, the style and the active tool, and both are read back
// here.
TEST_P(GraveAttrStore, TheControlsGiveTheStyleAndActiveToolOfTheToolFile)
{
    const AttrCase& c = GetParam();
    CDlgGraveAttr dialog;
    ASSERT_EQ(RunInputs(dialog, c.inputs), IDOK);
    // The stored repeat 0.2 shows as 0.8.
    tagGRAVEKNIFESTYLE want = Stored(0.8);
    // Applied to the record of an untouched OK, so it has to come after Stored.
    c.want(want);
    EXPECT_TRUE(SameBytes(m_Tools.Style(), want));
    tagGRAVEKNIFEPARA active = V30();
    // The dialog stores the active tool with colour 0, whatever V30 carries.
    active.nColor = 0;
    EXPECT_TRUE(SameBytes(m_Tools.Active(), active));
}

INSTANTIATE_TEST_SUITE_P(Cases, GraveAttrStore, ::testing::ValuesIn(ATTR_CASES), ::testing::PrintToStringParamName());

// Moves through the main modes and checks which step boxes are visible, how they are labelled, and
// how the second mode and the tool change open and close controls. Each step relies on the state
// left by the one before.
TEST_F(GraveAttr, ModesShowAndEnableTheirSteps)
{
    CDlgGraveAttr dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_TRUE(Checked(d, IDC_GRAVEATTR_SECOND_ON));
                                     EXPECT_TRUE(Checked(d, IDC_GRAVEATTR_CHOOSE_MAIN));
                                     // The stored mode 6 has no repeat to set, so its step is
                                     // hidden. IsWindowVisible also needs the parent to be
                                     // visible, so these checks hold only while the dialog is
                                     // really on screen.
                                     EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_GRAVEATTR_STEP)));
                                     barhost::ChooseIn(d, IDC_GRAVEATTR_MAIN_MODE, 1);
                                     EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_GRAVEATTR_STEP)));
                                     // Mode 1 has a single step, the repeat, while the grid below
                                     // needs two distances.
                                     EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_GRAVEATTR_SECOND_STEP)));
                                     EXPECT_EQ(Text(d, IDC_GRAVEATTR_STEP_LABEL), "重复程度:");
                                     barhost::ChooseIn(d, IDC_GRAVEATTR_MAIN_MODE, 9);
                                     EXPECT_EQ(Text(d, IDC_GRAVEATTR_STEP_LABEL), "水平距离:");
                                     EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_GRAVEATTR_SECOND_STEP)));
                                     // The grid takes no second mode, so the box is both cleared
                                     // and disabled, and a click cannot bring it back.
                                     EXPECT_FALSE(Enabled(d, IDC_GRAVEATTR_SECOND_ON));
                                     EXPECT_FALSE(Checked(d, IDC_GRAVEATTR_SECOND_ON));
                                     barhost::ChooseIn(d, IDC_GRAVEATTR_MAIN_MODE, 4);
                                     EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_GRAVEATTR_STEP)));
                                     // Leaving the grid for mode 4 ticks the second mode again
                                     // without a click.
                                     EXPECT_TRUE(Checked(d, IDC_GRAVEATTR_SECOND_ON));
                                     testkit::ClickButton(d, IDC_GRAVEATTR_CHOOSE_SECOND);
                                     EXPECT_TRUE(Enabled(d, IDC_GRAVEATTR_SECOND_MODE));
                                     // Only one of the two mode lists is open at a time, and the
                                     // choice between main and second decides which.
                                     EXPECT_FALSE(Enabled(d, IDC_GRAVEATTR_MAIN_MODE));
                                     testkit::ClickButton(d, IDC_GRAVEATTR_SECOND_ON);
                                     // The second mode was the one being chosen. Switching it off
                                     // has to hand the choice back to the main mode, or no list
                                     // would be open.
                                     EXPECT_TRUE(Checked(d, IDC_GRAVEATTR_CHOOSE_MAIN));
                                     EXPECT_FALSE(Enabled(d, IDC_GRAVEATTR_SECOND_MODE));
                                     EXPECT_TRUE(Enabled(d, IDC_GRAVEATTR_MAIN_MODE));
                                     // The buttons that set the main and second tool are of use
                                     // only with a tool change, so they stay off until it is
                                     // ticked.
                                     EXPECT_FALSE(Enabled(d, IDC_GRAVEATTR_SET_MAIN));
                                     testkit::ClickButton(d, IDC_GRAVEATTR_TOOL_CHANGE);
                                     EXPECT_TRUE(Enabled(d, IDC_GRAVEATTR_SET_SECOND));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    // After all those mode changes, cancelling leaves the stored style as it was, byte for byte.
    EXPECT_TRUE(SameBytes(m_Tools.Style(), AttrStyle()));
}

// The first OK only corrects the depth and keeps the dialog open, so the user sees the new value.
// The second OK stores it.
TEST_F(GraveAttr, ADepthBeyondTheToolIsCutBackBeforeAnythingIsStored)
{
    CDlgGraveAttr dialog;
    std::string shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     Type(d, IDC_GRAVEATTR_DEPTH, "5");
                                     testkit::ClickButton(d, IDOK);
                                     shown = Text(d, IDC_GRAVEATTR_DEPTH);
                                     // Checked between the two presses: the file must still hold
                                     // the old depth.
                                     EXPECT_DOUBLE_EQ(m_Tools.Style().depth, 1.0);
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // V30 3 mm wide reaches 3 / (2 tan 30°) = 2.598 mm.
    EXPECT_EQ(shown, "2.59");
    // The reach is cut down to hundredths, not rounded: 2.60 would be deeper than the 2.598 the
    // tool allows.
    EXPECT_DOUBLE_EQ(m_Tools.Style().depth, 2.59);
}

// With a tool change ticked, OK is refused until both tools are set, the main one first. The
// dialog stays open after each refusal, so the steps go on in the same window.
TEST_F(GraveAttr, AToolChangeNeedsItsToolsSetFirst)
{
    // Created before the dialog runs, so that it is there to record the message boxes raised by
    // the refusals.
    testkit::MessageBoxRecorder boxes;
    CDlgGraveAttr dialog;
    std::string depth;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     testkit::ClickButton(d, IDC_GRAVEATTR_TOOL_CHANGE);
                                     PressRefusedOK(d, boxes);
                                     // Too deep for V30 but accepted with the straight tool chosen
                                     // next, so it is the second tool that brings the depth down.
                                     Type(d, IDC_GRAVEATTR_DEPTH, "4");
                                     barhost::ChooseIn(d, IDC_GRAVEATTR_TOOL, 2);
                                     testkit::ClickButton(d, IDC_GRAVEATTR_SET_MAIN);
                                     PressRefusedOK(d, boxes);
                                     barhost::ChooseIn(d, IDC_GRAVEATTR_TOOL, 0);
                                     // The second tool reaches less deep: the depth follows it.
                                     testkit::ClickButton(d, IDC_GRAVEATTR_SET_SECOND);
                                     depth = Text(d, IDC_GRAVEATTR_DEPTH);
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // An ASSERT, because the next two lines index the recorded boxes.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "请设置主雕刻刀参数!");
    EXPECT_EQ(boxes.Boxes()[1].text, "请设置从雕刻刀参数!");
    EXPECT_EQ(depth, "2.59");
    // Setting a tool copies what is shown at that moment: the main tool keeps the straight tool's
    // 5.0 although V30 was chosen afterwards.
    EXPECT_DOUBLE_EQ(dialog.m_MainKnife.dA, 5.0);
    EXPECT_EQ(dialog.m_MainKnife.nType, KNIFE_STRAIGHT);
    EXPECT_DOUBLE_EQ(dialog.m_SecondKnife.dW1, 3.0);
    EXPECT_DOUBLE_EQ(m_Tools.Style().depth, 2.59);
    // The active tool is the one shown last.
    EXPECT_EQ(m_Tools.Active().nID, 0);
}

// Uses three steps, since the name prompt is a window of its own: change the tool and press
// replace, answer the prompt, then look at the dialog again.
TEST_F(GraveAttr, ReplacingAToolKeepsItsPlaceAndIdUnderTheNameTyped)
{
    CDlgGraveAttr dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     barhost::ChooseIn(d, IDC_GRAVEATTR_TOOL, 1);
                                     Type(d, IDC_GRAVEATTR_W1, "8");
                                     // Posted, not sent: the prompt is modal, and a sent click
                                     // would not return until it closed, so the step that answers
                                     // it could never run.
                                     PostClick(d, IDC_GRAVEATTR_REPLACE);
                                 },
                                 [](HWND prompt) {
                                     Type(prompt, IDC_KNIFENAME_EDIT, "Flat 8");
                                     testkit::ClickButton(prompt, IDOK);
                                 },
                                 [](HWND d) {
                                     // The list keeps entry 1 selected, and the item data, which
                                     // holds the tool's id, is still 1.
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_GRAVEATTR_TOOL, CB_GETCURSEL, 0, 0), 1);
                                     EXPECT_EQ(ShownEntry(d, IDC_GRAVEATTR_TOOL), "Flat 8");
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_GRAVEATTR_TOOL, CB_GETITEMDATA, 1, 0), 1);
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    // The replacement is in the file although the dialog was cancelled, and the count shows that
    // no fifth tool was added.
    ASSERT_EQ(m_Tools.Count(), 4);
    const tagGRAVEKNIFEPARA replaced = m_Tools.Slot(1);
    EXPECT_EQ(replaced.nID, 1);
    EXPECT_STREQ(replaced.szName, "Flat 8");
    EXPECT_EQ(replaced.nType, KNIFE_FLAT_POINTED);
    EXPECT_DOUBLE_EQ(replaced.dW1, 8.0);
    // Only the first width was typed, so the second one and the type must be those of the old
    // tool.
    EXPECT_DOUBLE_EQ(replaced.dW2, 0.2);
}

// Takes the repeat and the width to their bounds, then tries to store a cone with an angle of
// nothing.
TEST_F(GraveAttr, SpinsKeepTheirBoundsAndAConeNeedsAnAngle)
{
    testkit::MessageBoxRecorder boxes;
    CDlgGraveAttr dialog;
    std::vector<std::string> shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     // The stored mode 6 hides the repeat, so a mode that shows it
                                     // is chosen first.
                                     barhost::ChooseIn(d, IDC_GRAVEATTR_MAIN_MODE, 0);
                                     Type(d, IDC_GRAVEATTR_STEP, "0.95");
                                     // A step up from 0.95 ends at 0.99: the repeat stays below 1.
                                     // The width below stops at 0.01 in the same way.
                                     testkit::ClickSpin(d, IDC_GRAVEATTR_STEP_SPIN, 1);
                                     shown.push_back(Text(d, IDC_GRAVEATTR_STEP));
                                     Type(d, IDC_GRAVEATTR_W1, "0.05");
                                     testkit::ClickSpin(d, IDC_GRAVEATTR_W1_SPIN, -1);
                                     shown.push_back(Text(d, IDC_GRAVEATTR_W1));
                                     // The reach of a cone is its width divided by twice the
                                     // tangent of the angle, and at 0 that has no value.
                                     Type(d, IDC_GRAVEATTR_A, "0");
                                     PressRefusedOK(d, boxes);
                                     // The refused OK left the dialog open, so it has to be closed
                                     // here for RunDialog to return.
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"0.99", "0.01"}));
    EXPECT_TRUE(SameBytes(m_Tools.Style(), AttrStyle()));
}

// A plain TEST, because the GraveAttr fixture would create the very tool file that has to be
// absent.
TEST(GraveAttrFirstRun, WithoutAToolFileTheDefaultStyleIsWrittenOnOpening)
{
    DeleteFileA(graveoutfixtures::KnifeFilePath().c_str());
    CDlgGraveAttr dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_EQ(Text(d, IDC_GRAVEATTR_DEPTH), "3");
                                     // The default step of 0.2 shows as 0.8, as with any stored
                                     // repeat.
                                     EXPECT_EQ(Text(d, IDC_GRAVEATTR_STEP), "0.8");
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_GRAVEATTR_MAIN_MODE, CB_GETCURSEL, 0, 0), 6);
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    tagGRAVEKNIFESTYLE stored = ZeroStyle();
    // Read into locals before the file is deleted, so the file is gone again whatever the checks
    // at the end find.
    const int nRead = GetGraveKnifeStyle(stored);
    DeleteFileA(graveoutfixtures::KnifeFilePath().c_str());
    tagGRAVEKNIFESTYLE want = ZeroStyle();
    want.depth = 3.0;
    want.female = 1;
    want.mainMode = 6;
    // A plain 0.2 matches here, unlike after OK: this record is written on opening and has not
    // been through the text box.
    want.mainStep = 0.2;
    EXPECT_EQ(nRead, 1);
    EXPECT_TRUE(SameBytes(stored, want));
}

} // namespace dlggraveattrtest
