// The move, mirror, rotate, resize and slant dialogs and the placing dialogs: inputs typed,
// spun and clicked -> the values they hand back, and the fields each option enables.
#include <panelkit/PlaceDialogs.h>
#include <panelkit/TransformDialogs.h>

#include "DialogTestKit.h"
#include "PanelkitRes.h"

namespace transformdialogstest {

using namespace dialogtest;

TEST(MoveDialog, ShowsCallerValuesAtHundredthsAndStepsByModeSize)
{
    CDlg2DSMove dialog;
    dialog.m_dAbsX = 12.3456;
    dialog.m_dAbsY = -5.556;
    // Beyond what an int holds: shown as it is.
    dialog.m_dRelY = -5e9;
    // Filled from inside the step, while the dialog's controls exist; after RunDialog returns
    // there is no window left to ask.
    std::vector<std::string> shown;
    std::vector<bool> enabled;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  shown = {Text(d, IDC_MOVE_ABSX), Text(d, IDC_MOVE_ABSY), Text(d, IDC_MOVE_RELY)};
                  // Replaces the huge value, so that the single step down below ends at exactly
                  // -1.
                  Type(d, IDC_MOVE_RELY, "0");
                  enabled = {Enabled(d, IDC_MOVE_RELX), Enabled(d, IDC_MOVE_ABSX_SPIN)};
                  // The relative fields are spun before the mode is switched, because the switch
                  // disables them.
                  Apply(d, {Spin(IDC_MOVE_RELX_SPIN, 2), Spin(IDC_MOVE_RELY_SPIN, -1), Click(IDC_MOVE_ABSOLUTE)});
                  enabled.push_back(Enabled(d, IDC_MOVE_RELX_SPIN));
                  enabled.push_back(Enabled(d, IDC_MOVE_ABSY));
                  Apply(d, {Spin(IDC_MOVE_ABSX_SPIN, 3), Spin(IDC_MOVE_ABSY_SPIN, -1)});
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"12.35", "-5.56", "-5000000000"}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(dialog.m_nMode, MOVE_ABSOLUTE);
    // A relative spin moves by 1, an absolute one by 0.1: two clicks from 0 give 2, while three
    // clicks from 12.35 give 12.65.
    EXPECT_DOUBLE_EQ(dialog.m_dRelX, 2.0);
    EXPECT_DOUBLE_EQ(dialog.m_dRelY, -1.0);
    // The steps start from the rounded text on show, not from the caller's number: 12.3456 would
    // have led to 12.6456. Likewise -5.56 - 0.1 gives -5.66.
    EXPECT_NEAR(dialog.m_dAbsX, 12.65, 1e-9);
    EXPECT_NEAR(dialog.m_dAbsY, -5.66, 1e-9);
}

TEST(MoveDialog, ARefusedNumberKeepsTheDialogOpenAndChangesNothing)
{
    testkit::MessageBoxRecorder boxes;
    CDlg2DSMove dialog;
    dialog.m_dRelX = 3.0;
    std::string shownAfterSpin;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     Type(d, IDC_MOVE_RELY, "abc");
                                     PressRefusedOK(d, boxes);
                                     // The spin belongs to a different field, yet the "abc" still
                                     // standing in the other one stops it: a second message
                                     // appears and the text stays "3".
                                     testkit::ClickSpin(d, IDC_MOVE_RELX_SPIN, 1);
                                     shownAfterSpin = Text(d, IDC_MOVE_RELX);
                                 },
                                 [](HWND d) { testkit::ClickButton(d, IDCANCEL); }}),
              IDCANCEL);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(shownAfterSpin, "3");
    EXPECT_DOUBLE_EQ(dialog.m_dRelX, 3.0);
}

TEST(MirrorDialog, TheAngleIsEditableOnlyForTheFixedAngle)
{
    CDlg2DMirror dialog;
    std::vector<bool> enabled;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  enabled.push_back(Enabled(d, IDC_TRANSFORM_ANGLE));
                  // The fixed angle is clicked twice, with the free mode between, to show that the
                  // field is enabled again after having been disabled.
                  for (int nMode : {IDC_MIRROR_VERT, IDC_MIRROR_FIXED, IDC_MIRROR_FREE, IDC_MIRROR_FIXED}) {
                      testkit::ClickButton(d, nMode);
                      enabled.push_back(Enabled(d, IDC_TRANSFORM_ANGLE));
                  }
                  // The spin continues from the typed text: 30 + 2 * 1 = 32.
                  Apply(d, {TypeIn(IDC_TRANSFORM_ANGLE, "30"), Spin(IDC_TRANSFORM_ANGLE_SPIN, 2), Click(IDC_KEEP_SOURCE)});
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, false, true}));
    EXPECT_EQ(dialog.m_nMode, MIRROR_FIXED_ANGLE);
    EXPECT_DOUBLE_EQ(dialog.m_dAngle, 32.0);
    EXPECT_EQ(dialog.m_nKeepSource, 1);
}

TEST(RotateDialog, OpensWithTheAngleDisabledEvenForAPresetFixedAngle)
{
    CDlg2DRotate dialog;
    // The preset mode alone does not enable the angle. The first reading is false, and only the
    // click on the same option turns the field and its spin on.
    dialog.m_nMode = ROTATE_FIXED_ANGLE;
    dialog.m_dAngle = 45.0;
    std::vector<bool> enabled;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  enabled.push_back(Enabled(d, IDC_TRANSFORM_ANGLE));
                  testkit::ClickButton(d, IDC_ROTATE_FIXED);
                  enabled.push_back(Enabled(d, IDC_TRANSFORM_ANGLE));
                  enabled.push_back(Enabled(d, IDC_TRANSFORM_ANGLE_SPIN));
                  Apply(d, {Spin(IDC_TRANSFORM_ANGLE_SPIN, -1)});
                  // Switching to turning by hand disables the field but keeps its number: the 45 -
                  // 1 = 44 set just before is still handed back.
                  testkit::ClickButton(d, IDC_ROTATE_HAND);
                  enabled.push_back(Enabled(d, IDC_TRANSFORM_ANGLE));
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(dialog.m_nMode, ROTATE_BY_HAND);
    EXPECT_DOUBLE_EQ(dialog.m_dAngle, 44.0);
}

// One run of the resize dialog: the size it opens with, the inputs in order, then the sizes and
// ratios expected after OK.
struct EnlargeCase {
    const char* name;
    double dOldWidth;
    double dOldHeight;
    std::vector<Input> inputs;
    double dWidth;
    double dHeight;
    double dHRatio;
    double dVRatio;
};

// Googletest finds this overload by name and uses it for failure messages and, through
// PrintToStringParamName, for the test names. Case names must therefore be unique and made of
// letters, digits and underscores.
void PrintTo(const EnlargeCase& c, std::ostream* os)
{
    *os << c.name;
}

// A ratio is the new size over the old one: width 80 over 40 gives 2, and with the ratio kept the
// height follows to 20 * 2 = 40. A ratio spin goes the other way, 1.1 * 40 = 44. Sizes typed just
// before OK are not adjusted to each other: with the ratio kept, 20 by 30 stays as typed while
// both ratios become 20 / 40 = 0.5. An old width of 0 takes its ratio from the height, 40 / 20 =
// 2.
const EnlargeCase ENLARGE_CASES[] = {
    {"unchanged", 40, 20, {}, 40, 20, 1, 1},
    {"width_with_keep_ratio_sets_both_ratios_and_the_height", 40, 20,
     {Click(IDC_ENLARGE_KEEPRATIO), TypeAndLeave(IDC_SIZE_WIDTH, "80")}, 80, 40, 2, 2},
    {"width_without_keep_ratio_leaves_the_height", 40, 20, {TypeAndLeave(IDC_SIZE_WIDTH, "80")}, 80, 20, 2, 1},
    {"height_sets_the_vertical_ratio", 40, 20, {TypeAndLeave(IDC_SIZE_HEIGHT, "10")}, 40, 10, 1, 0.5},
    {"ratio_spin_steps_a_tenth_and_moves_the_width", 40, 20, {Spin(IDC_ENLARGE_HRATIO_SPIN, 1)}, 44, 20, 1.1, 1},
    {"vertical_ratio_with_keep_ratio_moves_both_sizes", 40, 20,
     {Click(IDC_ENLARGE_KEEPRATIO), TypeAndLeave(IDC_ENLARGE_VRATIO, "1.5")}, 60, 30, 1.5, 1.5},
    {"size_spin_steps_a_millimetre", 40, 20, {Spin(IDC_SIZE_HEIGHT_SPIN, 4)}, 40, 24, 1, 1.2},
    {"ok_takes_the_ratios_from_the_typed_sizes", 40, 20,
     {TypeIn(IDC_SIZE_WIDTH, "10"), TypeIn(IDC_SIZE_HEIGHT, "30")}, 10, 30, 0.25, 1.5},
    {"keep_ratio_on_ok_follows_the_width", 40, 20,
     {Click(IDC_ENLARGE_KEEPRATIO), TypeIn(IDC_SIZE_WIDTH, "20"), TypeIn(IDC_SIZE_HEIGHT, "30")}, 20, 30, 0.5, 0.5},
    // A horizontal line has no height to resize: its vertical ratio stays 1.
    {"a_flat_selection_keeps_its_vertical_ratio", 40, 0,
     {TypeAndLeave(IDC_SIZE_HEIGHT, "5"), TypeIn(IDC_SIZE_WIDTH, "60")}, 60, 5, 1.5, 1},
    {"a_thin_selection_with_keep_ratio", 0, 20,
     {Click(IDC_ENLARGE_KEEPRATIO), TypeAndLeave(IDC_SIZE_HEIGHT, "40")}, 0, 40, 2, 2},
};

// Empty, but TEST_P needs a fixture class that carries the parameter type.
class EnlargeDialog : public ::testing::TestWithParam<EnlargeCase> {};

TEST_P(EnlargeDialog, InputsGiveSizesAndRatios)
{
    const EnlargeCase& c = GetParam();
    CDlg2DEnlarge dialog;
    // Only the old sizes are given; the "unchanged" case shows that the new sizes then start from
    // them, with both ratios at 1.
    dialog.m_dOldWidth = c.dOldWidth;
    dialog.m_dOldHeight = c.dOldHeight;
    ASSERT_EQ(RunInputs(dialog, c.inputs), IDOK);
    // Results such as 1.1 have no exact binary form, so they are compared with a small tolerance.
    EXPECT_NEAR(dialog.m_dWidth, c.dWidth, 1e-9);
    EXPECT_NEAR(dialog.m_dHeight, c.dHeight, 1e-9);
    EXPECT_NEAR(dialog.m_dHRatio, c.dHRatio, 1e-9);
    EXPECT_NEAR(dialog.m_dVRatio, c.dVRatio, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnlargeDialog, ::testing::ValuesIn(ENLARGE_CASES),
                         ::testing::PrintToStringParamName());

TEST(SlopDialog, EachAngleIsEditableWhileItsBoxIsChecked)
{
    CDlg2DSlop dialog;
    std::vector<bool> enabled;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  enabled = {Enabled(d, IDC_SLOP_HORZ), Enabled(d, IDC_SLOP_VERT)};
                  // Checking the vertical box must enable the vertical field and its spin and
                  // leave the horizontal field disabled.
                  testkit::ClickButton(d, IDC_SLOP_VERT_ON);
                  enabled.push_back(Enabled(d, IDC_SLOP_HORZ));
                  enabled.push_back(Enabled(d, IDC_SLOP_VERT));
                  enabled.push_back(Enabled(d, IDC_SLOP_VERT_SPIN));
                  // Each click is one degree, counted from the typed text: 12.5 - 3 = 9.5.
                  Apply(d, {TypeIn(IDC_SLOP_VERT, "12.5"), Spin(IDC_SLOP_VERT_SPIN, -3)});
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true, true}));
    EXPECT_EQ(dialog.m_nVertOn, 1);
    EXPECT_EQ(dialog.m_nHorzOn, 0);
    EXPECT_DOUBLE_EQ(dialog.m_dVertAngle, 9.5);
}

TEST(DefbyNumberDialog, SpinsStepAMillimetreAndTypedValuesComeBackAsTyped)
{
    CDlgDefbyNumber dialog;
    dialog.m_dWidth = 20.0;
    // This number is exact in binary, so the "8.13" on show is a true half rounded up. Rounding
    // halves to the even digit would give "8.12".
    dialog.m_dHeight = 8.125;
    dialog.m_dLeft = -3.0;
    std::string shownHeight;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  shownHeight = Text(d, IDC_SIZE_HEIGHT);
                  // Expected results are 20 + 2 = 22, -3 - 1 = -4 and 0 + 1 = 1; the test never
                  // sets the top, so the last one also shows that it starts at 0. The typed 10.005
                  // must keep its third decimal, although the field shows a caller's value with
                  // two.
                  Apply(d, {Spin(IDC_SIZE_WIDTH_SPIN, 2), Spin(IDC_DEFNUM_LEFT_SPIN, -1), Spin(IDC_DEFNUM_TOP_SPIN, 1),
                            TypeIn(IDC_SIZE_HEIGHT, "10.005")});
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(shownHeight, "8.13");
    EXPECT_DOUBLE_EQ(dialog.m_dWidth, 22.0);
    EXPECT_DOUBLE_EQ(dialog.m_dLeft, -4.0);
    EXPECT_DOUBLE_EQ(dialog.m_dTop, 1.0);
    EXPECT_DOUBLE_EQ(dialog.m_dHeight, 10.005);
}

TEST(BaseAngleDialog, HandsBackTheAngleAsTypedTheAxisAndTheShowFlag)
{
    CDlgBaseAngle dialog;
    // Four decimals must appear unrounded, unlike the sizes and positions in the dialogs above.
    dialog.m_dAngle = 12.3456;
    dialog.m_nAxis = 2;
    std::string shownAngle;
    int nItems = 0;
    int nShownAxis = -1;
    int nItemHeight = 0;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  shownAngle = Text(d, IDC_BASE_ANGLE);
                  nItems = static_cast<int>(SendDlgItemMessageA(d, IDC_BASE_AXES, LB_GETCOUNT, 0, 0));
                  nShownAxis = static_cast<int>(SendDlgItemMessageA(d, IDC_BASE_AXES, LB_GETCURSEL, 0, 0));
                  nItemHeight = static_cast<int>(SendDlgItemMessageA(d, IDC_BASE_AXES, LB_GETITEMHEIGHT, 0, 0));
                  // LB_SETCURSEL sends no selection notice to the dialog, so the 3 handed back
                  // must have been read from the list itself. It is the last of the four rows.
                  SendDlgItemMessageA(d, IDC_BASE_AXES, LB_SETCURSEL, 3, 0);
                  Apply(d, {TypeIn(IDC_BASE_ANGLE, "-7.125"), Click(IDC_BASE_SHOWAXES)});
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(shownAngle, "12.3456");
    EXPECT_EQ(nItems, 4);
    EXPECT_EQ(nShownAxis, 2);
    EXPECT_EQ(nItemHeight, PICTURE_ITEM_SIZE);
    EXPECT_DOUBLE_EQ(dialog.m_dAngle, -7.125);
    EXPECT_EQ(dialog.m_nAxis, 3);
    EXPECT_EQ(dialog.m_nShowAxes, 1);
}

} // namespace transformdialogstest
