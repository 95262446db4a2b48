// The node, split, copy and paste, table and check dialogs: inputs typed, spun and clicked
// -> the values they hand back, and the fields their options enable.
#include <panelkit/NodeDialogs.h>
#include <panelkit/SplitCopyDialogs.h>
#include <panelkit/TableDialogs.h>

#include <itempool/SettingsFile.h>

#include "DialogTestKit.h"
#include "PanelkitRes.h"

namespace splittabledialogstest {

using namespace dialogtest;

// With no input, OK must hand back the values the dialogs start with, so a default that is lost or
// rounded on its way through the controls shows up here. The alignment dialog gets one click,
// which turns its direction into 1.
TEST(NodeDialogs, UnchangedDialogsHandBackTheirDefaults)
{
    CDlgSmoothReduce reduce;
    ASSERT_EQ(RunInputs(reduce, {}), IDOK);
    EXPECT_DOUBLE_EQ(reduce.m_dMaxError, 0.0254);
    CDlgAutoSmooth smooth;
    ASSERT_EQ(RunInputs(smooth, {}), IDOK);
    EXPECT_DOUBLE_EQ(smooth.m_dError, 1.0);
    EXPECT_DOUBLE_EQ(smooth.m_dAngle, 135.0);
    CDlgKnotAlign align;
    ASSERT_EQ(RunInputs(align, {Click(IDC_KNOT_VERT)}), IDOK);
    EXPECT_EQ(align.m_nDirection, 1);
}

TEST(NodeDialogs, SmoothReduceRefusesAnErrorOutsideItsRange)
{
    testkit::MessageBoxRecorder boxes;
    CDlgSmoothReduce dialog;
    // Three steps in one run: an error below the range, one above it, and one inside it. The
    // dialog has to stay open after both refusals for the last step to reach its controls, and the
    // accepted 0.1 is the value handed back.
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     Type(d, IDC_SMOOTH_ERROR, "0.000001");
                                     PressRefusedOK(d, boxes);
                                 },
                                 [&](HWND d) {
                                     Type(d, IDC_SMOOTH_ERROR, "101");
                                     PressRefusedOK(d, boxes);
                                 },
                                 [&](HWND d) {
                                     Type(d, IDC_SMOOTH_ERROR, "0.1");
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    EXPECT_DOUBLE_EQ(dialog.m_dMaxError, 0.1);
}

TEST(NodeDialogs, RoundCornerOptionsEnableTheirOwnValue)
{
    CDlgKnotRAngle dialog;
    std::vector<std::vector<bool>> enabled;
    const int values[] = {IDC_RANGLE_ABSOLUTE, IDC_RANGLE_RELATIVE, IDC_RANGLE_ERROR};
    // Takes one row of the expected table: whether the absolute, relative and error fields are
    // enabled at this moment, in that order.
    auto row = [&](HWND d) {
        std::vector<bool> r;
        for (int nID : values)
            r.push_back(Enabled(d, nID));
        enabled.push_back(r);
    };
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  row(d);
                  // Relative comes last so that its field is the enabled one when 35 is typed into
                  // it below.
                  for (int nOption : {IDC_RANGLE_BY_ERROR, IDC_RANGLE_BY_ABSOLUTE, IDC_RANGLE_BY_RELATIVE}) {
                      testkit::ClickButton(d, nOption);
                      row(d);
                  }
                  Type(d, IDC_RANGLE_RELATIVE, "35");
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    // The first row is the state before an option is clicked, where all three fields are enabled.
    // From then on each option leaves its own field enabled and disables the other two.
    EXPECT_EQ(enabled, (std::vector<std::vector<bool>>{
                           {true, true, true}, {false, false, true}, {true, false, false}, {false, true, false}}));
    EXPECT_EQ(dialog.m_nMode, RANGLE_RELATIVE);
    EXPECT_DOUBLE_EQ(dialog.m_dRelRadius, 35.0);
    // The two values that were not chosen keep their defaults: choosing one option does not clear
    // what belongs to the others.
    EXPECT_DOUBLE_EQ(dialog.m_dAbsRadius, 2.0);
    EXPECT_DOUBLE_EQ(dialog.m_dMaxError, 1.0);
}

// ---------------------------------------------------------------------------------------

TEST(SplitRayDialog, AnglesStepByADegreeWithoutLimit)
{
    CDlgSplitRay dialog;
    // Two steps up bring the first angle from 15 to 17. Six steps down take the second from 5
    // through zero to -1, where a radius or a count would have stopped at its limit.
    ASSERT_EQ(RunInputs(dialog, {Spin(IDC_RAY_ANGLE1_SPIN, 2), Spin(IDC_RAY_ANGLE2_SPIN, -6),
                                 TypeIn(IDC_RAY_START, "12.5")}),
              IDOK);
    EXPECT_DOUBLE_EQ(dialog.m_dAngle1, 17.0);
    EXPECT_DOUBLE_EQ(dialog.m_dAngle2, -1.0);
    EXPECT_DOUBLE_EQ(dialog.m_dStartAngle, 12.5);
}

// Inputs for the parallel-line dialog with the values expected after OK. bAngleEnabled is the
// state of the angle field just before OK is pressed.
struct SplitPalCase {
    const char* name;
    std::vector<Input> inputs;
    int nDirection;
    double dAngle;
    double dInterval1;
    double dInterval2;
    bool bAngleEnabled;
};

void PrintTo(const SplitPalCase& c, std::ostream* os)
{
    *os << c.name;
}

// An angle of 30 stepped down by 45 gives -15. The first interval goes from 0.5 to -0.5 and the
// second from 2 to -1, and both then become 1 rather than 0. Going back to horizontal discards the
// typed 30 and disables the field again.
const SplitPalCase SPLIT_PAL_CASES[] = {
    {"defaults", {}, SPLITPAL_HORIZONTAL, 0, 10, 2, false},
    {"vertical_lines_are_at_ninety_degrees", {Click(IDC_PAL_VERT)}, SPLITPAL_VERTICAL, 90, 10, 2, false},
    {"a_given_angle_is_editable", {Click(IDC_PAL_ANGLED), TypeIn(IDC_TRANSFORM_ANGLE, "30"),
                                   Spin(IDC_TRANSFORM_ANGLE_SPIN, -45)},
     SPLITPAL_ANGLED, -15, 10, 2, true},
    {"intervals_stepped_below_the_tiny_length_become_one",
     {TypeIn(IDC_SPLIT_INTERVAL1, "0.5"), Spin(IDC_SPLIT_INTERVAL1_SPIN, -1), Spin(IDC_PAL_INTERVAL2_SPIN, -3)},
     SPLITPAL_HORIZONTAL, 0, 1, 1, false},
    {"horizontal_again_resets_the_angle", {Click(IDC_PAL_ANGLED), TypeIn(IDC_TRANSFORM_ANGLE, "30"),
                                           Click(IDC_PAL_HORZ)},
     SPLITPAL_HORIZONTAL, 0, 10, 2, false},
};

class SplitPalDialog : public ::testing::TestWithParam<SplitPalCase> {};

TEST_P(SplitPalDialog, InputsGiveTheLines)
{
    const SplitPalCase& c = GetParam();
    CDlgSplitPal dialog;
    bool bAngleEnabled = false;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  Apply(d, c.inputs);
                  // The state is read after the inputs and before OK, since the field is gone once
                  // the dialog has closed.
                  bAngleEnabled = Enabled(d, IDC_TRANSFORM_ANGLE);
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(dialog.m_nDirection, c.nDirection);
    EXPECT_DOUBLE_EQ(dialog.m_dAngle, c.dAngle);
    EXPECT_DOUBLE_EQ(dialog.m_dInterval1, c.dInterval1);
    EXPECT_DOUBLE_EQ(dialog.m_dInterval2, c.dInterval2);
    EXPECT_EQ(bAngleEnabled, c.bAngleEnabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitPalDialog, ::testing::ValuesIn(SPLIT_PAL_CASES),
                         ::testing::PrintToStringParamName());

TEST(SplitRingDialog, TheStartRadiusStopsAtZeroAndLeavesTheIntervals)
{
    CDlgSplitRing dialog;
    // A start radius of 0.25 less 1 stops at 0, which is a valid radius, while three steps take
    // the second interval from 2 to 5. The first interval stays at 10, so stepping one field does
    // not disturb its neighbours.
    ASSERT_EQ(RunInputs(dialog, {TypeIn(IDC_RING_START, "0.25"), Spin(IDC_RING_START_SPIN, -1),
                                 Spin(IDC_RING_INTERVAL2_SPIN, 3), Click(IDC_RING_EVEN)}),
              IDOK);
    EXPECT_DOUBLE_EQ(dialog.m_dStartRadius, 0.0);
    EXPECT_DOUBLE_EQ(dialog.m_dInterval1, 10.0);
    EXPECT_DOUBLE_EQ(dialog.m_dInterval2, 5.0);
    EXPECT_EQ(dialog.m_nEvenCount, 1);
}

TEST(SplitLineDialog, GroupsEnableTheirFieldsAndSpinsKeepTheirLimits)
{
    CDlgSplitLine dialog;
    std::vector<bool> enabled;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  enabled = {Enabled(d, IDC_SPLITLINE_HORZ_COUNT), Enabled(d, IDC_SPLITLINE_HORZ_INT2)};
                  testkit::ClickButton(d, IDC_SPLITLINE_HORZ_INT2_ON);
                  enabled.push_back(Enabled(d, IDC_SPLITLINE_HORZ_INT2));
                  // This click switches the whole horizontal group off. The second interval's own
                  // box stays ticked, as m_nHorzInterval2On shows at the end, yet its field is
                  // disabled because the group's box outranks it.
                  testkit::ClickButton(d, IDC_SPLITLINE_HORZ_ON);
                  enabled.push_back(Enabled(d, IDC_SPLITLINE_HORZ_COUNT));
                  enabled.push_back(Enabled(d, IDC_SPLITLINE_HORZ_INT2));
                  enabled.push_back(Enabled(d, IDC_SPLITLINE_FROM_TOP));
                  enabled.push_back(Enabled(d, IDC_SPLITLINE_VERT_COUNT));
                  // The lower limits differ by field. The count goes from 2 towards -1 and stops
                  // at 1, the first interval goes from 0.5 towards -0.5 and becomes 1, but the
                  // second interval may reach 0.
                  Apply(d, {TypeIn(IDC_SPLITLINE_VERT_COUNT, "2"), Spin(IDC_SPLITLINE_VERT_COUNT_SPIN, -3),
                            TypeIn(IDC_SPLITLINE_VERT_INT1, "0.5"), Spin(IDC_SPLITLINE_VERT_INT1_SPIN, -1),
                            Spin(IDC_SPLITLINE_VERT_INT2_SPIN, -1), Spin(IDC_SPLITLINE_DEPTH_SPIN, 2)});
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    // In order: count and second interval on opening, the second interval after its box is ticked,
    // then the three horizontal fields and the vertical count after the horizontal group is
    // switched off. The vertical group is not affected.
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true, false, false, false, true}));
    EXPECT_EQ(dialog.m_nHorzOn, 0);
    EXPECT_EQ(dialog.m_nHorzInterval2On, 1);
    EXPECT_EQ(dialog.m_nVertCount, 1);
    EXPECT_DOUBLE_EQ(dialog.m_dVertInterval1, 1.0);
    EXPECT_DOUBLE_EQ(dialog.m_dVertInterval2, 0.0);
    // The depth moves in fractions that binary floating point can't hold exactly, so the sum is
    // compared with a tolerance.
    EXPECT_NEAR(dialog.m_dDepth, 0.7, 1e-9);
}

TEST(SplitLineDialog, RefusesCountsAndDepthsOutsideTheirRanges)
{
    testkit::MessageBoxRecorder boxes;
    CDlgSplitLine dialog;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     Type(d, IDC_SPLITLINE_HORZ_COUNT, "0");
                                     PressRefusedOK(d, boxes);
                                 },
                                 [&](HWND d) {
                                     // The count is made valid before the depth is spoiled, so the
                                     // second refusal can come from the depth alone.
                                     Type(d, IDC_SPLITLINE_HORZ_COUNT, "4");
                                     Type(d, IDC_SPLITLINE_DEPTH, "10.5");
                                     PressRefusedOK(d, boxes);
                                 },
                                 [](HWND d) { testkit::ClickButton(d, IDCANCEL); }}),
              IDCANCEL);
}

// Inputs for the multiple-copy dialog and the two counts expected after OK. bHorzCountEnabled is
// false while horizontal filling is on, because the count is then worked out and not typed.
struct MultiCopyCase {
    const char* name;
    std::vector<Input> inputs;
    int nHorzCount;
    int nVertCount;
    bool bHorzCountEnabled;
};

void PrintTo(const MultiCopyCase& c, std::ostream* os)
{
    *os << c.name;
}

// The selection is 20 x 10 at (10, 5); the area ends at x 200 and y 100.
const MultiCopyCase MULTI_COPY_CASES[] = {
    {"defaults", {}, 1, 1, true},
    {"filling_across_counts_whole_steps", {TypeIn(IDC_MULTICOPY_HSPACE, "5"), Click(IDC_MULTICOPY_HFILL)}, 7, 1,
     false},
    {"filling_down", {TypeIn(IDC_MULTICOPY_VSPACE, "2.5"), Click(IDC_MULTICOPY_VFILL)}, 1, 7, true},
    {"leaving_the_spacing_counts_again", {Click(IDC_MULTICOPY_HFILL), TypeAndLeave(IDC_MULTICOPY_HSPACE, "17.5")}, 5,
     1, false},
    {"a_spacing_that_cancels_the_width_counts_one", {TypeIn(IDC_MULTICOPY_HSPACE, "-20"), Click(IDC_MULTICOPY_HFILL)},
     1, 1, false},
    {"turning_filling_off_frees_the_count",
     {Click(IDC_MULTICOPY_HFILL), Click(IDC_MULTICOPY_HFILL), Spin(IDC_MULTICOPY_HCOUNT_SPIN, 2)}, 11, 1, true},
};

class MultiCopyDialog : public ::testing::TestWithParam<MultiCopyCase> {};

TEST_P(MultiCopyDialog, InputsGiveTheCounts)
{
    const MultiCopyCase& c = GetParam();
    CDlgMultiCopy dialog;
    // Both rectangles must be set before the dialog runs, because the counts for filling are
    // worked out from them while it is open.
    dialog.m_SlctRect = CDRect(10.0, 5.0, 30.0, 15.0);
    dialog.m_AreaRect = CDRect(0.0, 0.0, 200.0, 100.0);
    bool bEnabled = false;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  Apply(d, c.inputs);
                  // This looks at the horizontal count alone, so the case that fills downwards
                  // expects it to be enabled.
                  bEnabled = Enabled(d, IDC_MULTICOPY_HCOUNT);
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(dialog.m_nHorzCount, c.nHorzCount);
    EXPECT_EQ(dialog.m_nVertCount, c.nVertCount);
    EXPECT_EQ(bEnabled, c.bHorzCountEnabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, MultiCopyDialog, ::testing::ValuesIn(MULTI_COPY_CASES),
                         ::testing::PrintToStringParamName());

TEST(PasteByLineDialog, OptionsEnableTheirValuesAndSpinsKeepTheirLimits)
{
    CDlgPastebyLine dialog;
    std::vector<bool> enabled;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  // The first three entries show that the angle, the ratio and the equal option
                  // are disabled until their own options are chosen; the three pushed below show
                  // them after both clicks.
                  enabled = {Enabled(d, IDC_PASTELINE_ANGLE), Enabled(d, IDC_PASTELINE_RATIO),
                             Enabled(d, IDC_PASTELINE_EQUAL)};
                  Apply(d, {Click(IDC_PASTELINE_ROTATE), Click(IDC_PASTELINE_GRADUAL)});
                  enabled.push_back(Enabled(d, IDC_PASTELINE_ANGLE_SPIN));
                  enabled.push_back(Enabled(d, IDC_PASTELINE_RATIO_SPIN));
                  enabled.push_back(Enabled(d, IDC_PASTELINE_EQUAL));
                  // The angle stops at 359 and does not wrap round: 358 plus 3 would otherwise
                  // give 1. The ratio, typed as 0.05 and stepped down, ends at its lower limit of
                  // 0.1.
                  Apply(d, {TypeIn(IDC_PASTELINE_ANGLE, "358"), Spin(IDC_PASTELINE_ANGLE_SPIN, 3),
                            TypeIn(IDC_PASTELINE_RATIO, "0.05"), Spin(IDC_PASTELINE_RATIO_SPIN, -1),
                            TypeIn(IDC_PASTELINE_COUNT, "12")});
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_EQ(dialog.m_nRotateMode, PASTELINE_ROTATION);
    EXPECT_EQ(dialog.m_nAngle, 359);
    EXPECT_EQ(dialog.m_nGradual, 1);
    // m_fRatio is a float, and 0.1 as a float differs from 0.1 as a double, so it is compared as a
    // float.
    EXPECT_FLOAT_EQ(dialog.m_fRatio, 0.1f);
    EXPECT_EQ(dialog.m_nCount, 12);
}

// ---------------------------------------------------------------------------------------

TEST(TableCreateDialog, OpensWithItsDefaultsAndTheCellSizeDisabled)
{
    CDlgTableCreate dialog;
    std::vector<std::string> shown;
    std::vector<bool> enabled;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  shown = {Text(d, IDC_TABLE_ROWS), Text(d, IDC_TABLE_COLUMNS), Text(d, IDC_TABLE_CELLWIDTH),
                           Text(d, IDC_TABLE_CELLHEIGHT), Text(d, IDC_TABLE_LINEWIDTH)};
                  enabled = {Enabled(d, IDC_TABLE_CELLWIDTH), Enabled(d, IDC_TABLE_CELLHEIGHT_SPIN)};
                  // The cell-size fields are disabled until this box is ticked, so the click has
                  // to come before the steps on the cell width and height.
                  testkit::ClickButton(d, IDC_TABLE_PREDEFINED);
                  enabled.push_back(Enabled(d, IDC_TABLE_CELLWIDTH));
                  enabled.push_back(Enabled(d, IDC_TABLE_CELLHEIGHT_SPIN));
                  // Each field has its own floor. The height goes from 2.5 to 1.5 and is raised to
                  // 2, the line width from 0.5 to -0.5 and is raised to 1, and the rows from 6 to
                  // 0 and are raised to 1. The width and the columns simply step up, from 20 to 22
                  // and from 6 to 7.
                  Apply(d, {TypeIn(IDC_TABLE_CELLHEIGHT, "2.5"), Spin(IDC_TABLE_CELLHEIGHT_SPIN, -1),
                            Spin(IDC_TABLE_CELLWIDTH_SPIN, 2), TypeIn(IDC_TABLE_LINEWIDTH, "0.5"),
                            Spin(IDC_TABLE_LINEWIDTH_SPIN, -1), Spin(IDC_TABLE_ROWS_SPIN, -6),
                            Spin(IDC_TABLE_COLUMNS_SPIN, 1)});
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"6", "6", "20", "20", "10"}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(dialog.m_nPredefined, 1);
    EXPECT_DOUBLE_EQ(dialog.m_dCellHeight, 2.0);
    EXPECT_DOUBLE_EQ(dialog.m_dCellWidth, 22.0);
    EXPECT_DOUBLE_EQ(dialog.m_dLineWidth, 1.0);
    EXPECT_EQ(dialog.m_nRows, 1);
    EXPECT_EQ(dialog.m_nColumns, 7);
}

TEST(TableSplitDialog, CountsStepAndStayAtOneOrMore)
{
    CDlgTableSplit dialog;
    // Three steps down hold the rows at 1, and two steps up take the columns from 2 to 4.
    ASSERT_EQ(RunInputs(dialog, {Spin(IDC_TABLE_ROWS_SPIN, -3), Spin(IDC_TABLE_COLUMNS_SPIN, 2)}), IDOK);
    EXPECT_EQ(dialog.m_nRows, 1);
    EXPECT_EQ(dialog.m_nColumns, 4);
}

// The position list comes from the dialog list file beside the program.
class ChangeTableLineDialog : public ::testing::Test {
protected:
    void SetUp() override { GetDialogINIFileName(m_Path); }
    // A null key deletes the whole section from the file. The test without the section relies on
    // this, as entries left by the other test would fill its list.
    void TearDown() override { WritePrivateProfileStringA("TABLELINEPOS", nullptr, nullptr, m_Path); }

    CString m_Path;
};

TEST_F(ChangeTableLineDialog, ListsTheFilesPositionsInOrder)
{
    // The entries are written before the dialog runs, since it fills its list from the file. The
    // number in each key gives the place in the list, so Prop2 becomes index 2.
    WritePrivateProfileStringA("TABLELINEPOS", "Prop0", "外框线", m_Path);
    WritePrivateProfileStringA("TABLELINEPOS", "Prop1", "内部线", m_Path);
    WritePrivateProfileStringA("TABLELINEPOS", "Prop2", "全部线", m_Path);
    CDlgChangeTableLine dialog;
    int nItems = 0;
    std::string first;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  nItems = static_cast<int>(SendDlgItemMessageA(d, IDC_TABLE_LINEPOS, CB_GETCOUNT, 0, 0));
                  // Read before a selection is made, so it shows that the dialog opens with the
                  // first entry already chosen.
                  first = Text(d, IDC_TABLE_LINEPOS);
                  // CB_SETCURSEL sends no selection-change notice to the dialog, so the 2 handed
                  // back has to be read from the list itself when OK is pressed.
                  SendDlgItemMessageA(d, IDC_TABLE_LINEPOS, CB_SETCURSEL, 2, 0);
                  Apply(d, {TypeIn(IDC_TABLE_LINEWIDTH, "0.3"), Spin(IDC_TABLE_LINEWIDTH_SPIN, -1)});
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(nItems, 3);
    EXPECT_EQ(first, "外框线");
    EXPECT_EQ(dialog.m_nPosition, 2);
    // The typed 0.3 less 1 falls below the smallest line width, so the result is 1, as in the
    // table creation dialog.
    EXPECT_DOUBLE_EQ(dialog.m_dLineWidth, 1.0);
}

TEST_F(ChangeTableLineDialog, WithoutTheSectionTheListIsEmptyAndThePositionMinusOne)
{
    CDlgChangeTableLine dialog;
    ASSERT_EQ(RunInputs(dialog, {}), IDOK);
    // An empty list has no selection, which a combo box reports as CB_ERR, that is -1. A caller
    // must not use m_nPosition as an index without checking for it.
    EXPECT_EQ(dialog.m_nPosition, -1);
    EXPECT_DOUBLE_EQ(dialog.m_dLineWidth, 10.0);
}

TEST(CheckErrDialog, HandsBackItsCheckBox)
{
    CDlgCheckErr unchanged;
    ASSERT_EQ(RunInputs(unchanged, {}), IDOK);
    EXPECT_EQ(unchanged.m_nRemoveRings, 1);
    // A second dialog object is used so that the click starts from the ticked default and not from
    // what the first run left behind.
    CDlgCheckErr cleared;
    ASSERT_EQ(RunInputs(cleared, {Click(IDC_CHECKERR_REMOVE)}), IDOK);
    EXPECT_EQ(cleared.m_nRemoveRings, 0);
}

} // namespace splittabledialogstest
