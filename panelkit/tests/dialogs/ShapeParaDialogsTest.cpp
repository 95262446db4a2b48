// The star, regular-polygon and continuous-drawing dialogs, and the rectangle extension:
// inputs typed and spun into their controls -> the values they hand back.
#include <panelkit/DlgRectExtend.h>
#include <panelkit/ShapeParaDialogs.h>

#include "DialogTestKit.h"
#include "PanelkitRes.h"

#include <testkit/DibCanvas.h>

namespace shapeparadialogstest {

using namespace dialogtest;

// dPresetOuter goes into the dialog before it opens, the inputs are played in order, and the
// remaining fields are what the dialog's members must hold after OK.
struct StarCase {
    const char* name;
    double dPresetOuter;
    std::vector<Input> inputs;
    UINT nCount;
    int nInnerOn;
    int nOuterOn;
    int nAngleOn;
    double dInner;
    double dOuter;
    double dAngle;
};

void PrintTo(const StarCase& c, std::ostream* os)
{
    *os << c.name;
}

const StarCase STAR_CASES[] = {
    {"defaults", 0.0, {}, 3, 0, 0, 0, 0.0, 0.0, 0.0},
    {"typed_values_come_back_as_typed", 0.0,
     {Click(IDC_STAR_INNER_ON), TypeIn(IDC_STAR_INNER, "1.234"), TypeIn(IDC_SHAPE_COUNT, "12")}, 12, 1, 0, 0, 1.234,
     0.0, 0.0},
    {"a_caller_value_is_shown_at_hundredths", 1.235, {}, 3, 0, 0, 0, 0.0, 1.24, 0.0},
    {"count_steps_up_and_not_below_three", 0.0, {Spin(IDC_SHAPE_COUNT_SPIN, -1), Spin(IDC_SHAPE_COUNT_SPIN, 4)}, 7, 0,
     0, 0, 0.0, 0.0, 0.0},
    {"radius_steps_stop_at_zero", 0.0,
     {Click(IDC_STAR_OUTER_ON), TypeIn(IDC_STAR_OUTER, "0.5"), Spin(IDC_STAR_OUTER_SPIN, -1)}, 3, 0, 1, 0, 0.0, 0.0,
     0.0},
    {"angle_steps_below_zero", 0.0, {Click(IDC_SHAPE_ANGLE_ON), Spin(IDC_SHAPE_ANGLE_SPIN, -2)}, 3, 0, 0, 1, 0.0, 0.0,
     -2.0},
    {"a_cleared_box_still_exchanges_its_value", 0.0,
     {Click(IDC_STAR_INNER_ON), TypeIn(IDC_STAR_INNER, "4"), Click(IDC_STAR_INNER_ON)}, 3, 0, 0, 0, 4.0, 0.0, 0.0},
};

class StarDialog : public ::testing::TestWithParam<StarCase> {};

TEST_P(StarDialog, InputsGiveTheToolsParameters)
{
    const StarCase& c = GetParam();
    CDlgStarpara dialog;
    dialog.m_dOuter = c.dPresetOuter;
    // The members are compared after OK because that is when the dialog hands its values back; any
    // other result ends the test here.
    ASSERT_EQ(RunInputs(dialog, c.inputs), IDOK);
    EXPECT_EQ(dialog.m_nCount, c.nCount);
    EXPECT_EQ(dialog.m_nInnerOn, c.nInnerOn);
    EXPECT_EQ(dialog.m_nOuterOn, c.nOuterOn);
    EXPECT_EQ(dialog.m_nAngleOn, c.nAngleOn);
    EXPECT_DOUBLE_EQ(dialog.m_dInner, c.dInner);
    EXPECT_DOUBLE_EQ(dialog.m_dOuter, c.dOuter);
    EXPECT_DOUBLE_EQ(dialog.m_dAngle, c.dAngle);
}

INSTANTIATE_TEST_SUITE_P(Cases, StarDialog, ::testing::ValuesIn(STAR_CASES), ::testing::PrintToStringParamName());

TEST(StarDialog, FixedValuesAreEditableOnlyWhileTheirBoxIsChecked)
{
    CDlgStarpara dialog;
    std::vector<bool> enabled;
    // The step runs while the dialog is open and records into a local vector, since the controls
    // no longer exist once RunDialog returns. The comparison is therefore made afterwards.
    RunDialog(dialog, {[&](HWND d) {
                  enabled = {Enabled(d, IDC_STAR_INNER), Enabled(d, IDC_STAR_INNER_SPIN), Enabled(d, IDC_STAR_OUTER),
                             Enabled(d, IDC_SHAPE_ANGLE), Enabled(d, IDC_SHAPE_COUNT)};
                  testkit::ClickButton(d, IDC_STAR_OUTER_ON);
                  enabled.push_back(Enabled(d, IDC_STAR_OUTER));
                  enabled.push_back(Enabled(d, IDC_STAR_OUTER_SPIN));
                  testkit::ClickButton(d, IDC_STAR_OUTER_ON);
                  enabled.push_back(Enabled(d, IDC_STAR_OUTER));
                  testkit::ClickButton(d, IDCANCEL);
              }});
    // The first five entries are the state on opening, where the count alone is enabled. The next
    // two follow the first click on the outer box, and the last follows the second click, which
    // disables the field again.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, true, true, true, false}));
}

// Both dialogs refuse a vertex count outside 3 to 10000 with the standard message and stay
// open; a spin press while a count is refused changes nothing.
template <class Dialog>
void ExpectCountRefused(const char* pszCount)
{
    // The recorder lives through the whole run and collects two boxes: one for the refused OK and
    // one for the spin press, which checks the count as well before stepping.
    testkit::MessageBoxRecorder boxes;
    Dialog dialog;
    std::string shown;
    const INT_PTR result = RunDialog(dialog, {[&](HWND d) {
                                                  Type(d, IDC_SHAPE_COUNT, pszCount);
                                                  PressRefusedOK(d, boxes);
                                                  testkit::ClickSpin(d, IDC_SHAPE_COUNT_SPIN, 1);
                                                  // The text is read after the spin press. A count of
                                                  // "2" must still read "2" here; a step that ignored
                                                  // the range check would have made it 3.
                                                  shown = Text(d, IDC_SHAPE_COUNT);
                                              },
                                              [&](HWND d) {
                                                  Type(d, IDC_SHAPE_COUNT, "8");
                                                  testkit::ClickButton(d, IDOK);
                                              }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(shown, pszCount);
    EXPECT_EQ(dialog.m_nCount, 8u);
}

TEST(ShapeDialogs, VertexCountsOutsideTheRangeAreRefused)
{
    // The two values lie one step outside each end of the range, so a limit that is off by one in
    // either direction is noticed.
    for (const char* pszCount : {"2", "10001"}) {
        ExpectCountRefused<CDlgStarpara>(pszCount);
        ExpectCountRefused<CDlgRegPolyPara>(pszCount);
    }
}

TEST(RegPolyDialog, InputsGiveTheToolsParameters)
{
    CDlgRegPolyPara dialog;
    // The typed 12.5 plus two steps of 1 gives 14.5, the count goes from 3 to 6, and the angle
    // from 0 to 1. This also shows that the steps keep the fraction that was typed.
    ASSERT_EQ(RunInputs(dialog, {Click(IDC_REGPOLY_RADIUS_ON), TypeIn(IDC_REGPOLY_RADIUS, "12.5"),
                                 Spin(IDC_REGPOLY_RADIUS_SPIN, 2), Spin(IDC_SHAPE_COUNT_SPIN, 3),
                                 Click(IDC_SHAPE_ANGLE_ON), Spin(IDC_SHAPE_ANGLE_SPIN, 1)}),
              IDOK);
    EXPECT_EQ(dialog.m_nCount, 6u);
    EXPECT_EQ(dialog.m_nRadiusOn, 1);
    EXPECT_DOUBLE_EQ(dialog.m_dRadius, 14.5);
    EXPECT_EQ(dialog.m_nAngleOn, 1);
    EXPECT_DOUBLE_EQ(dialog.m_dAngle, 1.0);
}

TEST(LineArcDialog, HandsBackTheKindAndTheCloseChoice)
{
    CDlgDrawLineArc dialog;
    ASSERT_EQ(RunInputs(dialog, {Click(1127), Click(IDC_LINEARC_CLOSE)}), IDOK);
    EXPECT_EQ(dialog.m_nKind, LINEARC_THREEPOINT);
    EXPECT_EQ(dialog.m_nClose, 1);
    CDlgDrawLineArc cancelled;
    // The second dialog picks another kind and is then cancelled. The choice must be dropped, so
    // m_nKind still holds the value it was constructed with.
    RunDialog(cancelled, {[](HWND d) {
                  Apply(d, {Click(1128)});
                  testkit::ClickButton(d, IDCANCEL);
              }});
    EXPECT_EQ(cancelled.m_nKind, LINEARC_HORIZONTAL);
}

// ---------------------------------------------------------------------------------------

struct ExtendCase {
    const char* name;
    std::vector<Input> inputs;
    // The four margins expected after OK, in the order left, right, top, bottom. Where a mode ties
    // two sides together, the follower's value is the one copied from its leader.
    double dLeft;
    double dRight;
    double dTop;
    double dBottom;
};

void PrintTo(const ExtendCase& c, std::ostream* os)
{
    *os << c.name;
}

// The caller passes 2, 3, 4, 5 (left, right, top, bottom): the dialog opens with all equal.
const ExtendCase EXTEND_CASES[] = {
    {"opens_with_all_four_equal_to_the_left", {}, 2, 2, 2, 2},
    {"all_equal_copies_a_new_left", {TypeIn(IDC_EXTEND_LEFT, "7")}, 7, 7, 7, 7},
    {"left_right_equal_on_ok",
     {Click(IDC_EXTEND_HORZEQUAL), TypeIn(IDC_EXTEND_LEFT, "6"), TypeIn(IDC_EXTEND_TOP, "1"),
      TypeIn(IDC_EXTEND_BOTTOM, "9")},
     6, 6, 1, 9},
    {"top_bottom_equal_on_ok",
     {Click(IDC_EXTEND_VERTEQUAL), TypeIn(IDC_EXTEND_TOP, "4"), TypeIn(IDC_EXTEND_RIGHT, "3")}, 2, 3, 4, 4},
    {"free_keeps_all_four",
     {Click(IDC_EXTEND_FREE), TypeIn(IDC_EXTEND_RIGHT, "3"), TypeIn(IDC_EXTEND_TOP, "4"),
      TypeIn(IDC_EXTEND_BOTTOM, "5")},
     2, 3, 4, 5},
    {"a_margin_steps_below_zero",
     {Click(IDC_EXTEND_FREE), TypeIn(IDC_EXTEND_BOTTOM, "0.5"), Spin(IDC_EXTEND_BOTTOM_SPIN, -2),
      Spin(IDC_EXTEND_RIGHT_SPIN, 1)},
     2, 3, 2, -1.5},
};

class RectExtendDialog : public ::testing::TestWithParam<ExtendCase> {};

// The caller's 3, 4 and 5 are lost on opening, because the all-equal mode copies the left margin
// of 2 to the other sides. The cases in the other modes start from 2, 2, 2, 2: a bottom typed as
// 0.5 and stepped down twice gives -1.5, and a right margin stepped up once gives 3.
TEST_P(RectExtendDialog, InputsGiveTheMargins)
{
    const ExtendCase& c = GetParam();
    CDlgRectExtend dialog;
    dialog.m_dLeft = 2;
    dialog.m_dRight = 3;
    dialog.m_dTop = 4;
    dialog.m_dBottom = 5;
    ASSERT_EQ(RunInputs(dialog, c.inputs), IDOK);
    EXPECT_DOUBLE_EQ(dialog.m_dLeft, c.dLeft);
    EXPECT_DOUBLE_EQ(dialog.m_dRight, c.dRight);
    EXPECT_DOUBLE_EQ(dialog.m_dTop, c.dTop);
    EXPECT_DOUBLE_EQ(dialog.m_dBottom, c.dBottom);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectExtendDialog, ::testing::ValuesIn(EXTEND_CASES),
                         ::testing::PrintToStringParamName());

TEST(RectExtendDialog, EachModeEnablesTheMarginsItLeavesFree)
{
    CDlgRectExtend dialog;
    std::vector<std::vector<bool>> enabled;
    // This order fixes the columns of the expected table below, and the order of the modes in the
    // loop fixes its rows.
    const int margins[] = {IDC_EXTEND_LEFT, IDC_EXTEND_RIGHT, IDC_EXTEND_TOP, IDC_EXTEND_BOTTOM};
    RunDialog(dialog, {[&](HWND d) {
                  for (int nMode : {IDC_EXTEND_ALLEQUAL, IDC_EXTEND_HORZEQUAL, IDC_EXTEND_VERTEQUAL, IDC_EXTEND_FREE}) {
                      testkit::ClickButton(d, nMode);
                      std::vector<bool> row;
                      for (int nID : margins)
                          row.push_back(Enabled(d, nID));
                      enabled.push_back(row);
                  }
                  testkit::ClickButton(d, IDCANCEL);
              }});
    // The left margin is enabled in all four modes because it leads whenever sides are tied. The
    // right is disabled where it copies the left, and the bottom where it copies the left or the
    // top.
    EXPECT_EQ(enabled, (std::vector<std::vector<bool>>{{true, false, false, false},
                                                       {true, false, true, true},
                                                       {true, true, true, false},
                                                       {true, true, true, true}}));
}

// Draws one picture button of the dialog into a 40 x 40 canvas through WM_DRAWITEM.
void DrawExtendButton(HWND dialog, int nID, testkit::DibCanvas& canvas)
{
    // The same canvas is used for both arrows, so without clearing it the strokes of the first
    // would still be there when the second is checked.
    canvas.Clear();
    DRAWITEMSTRUCT item = {ODT_BUTTON, static_cast<UINT>(nID), 0, ODA_DRAWENTIRE, 0, GetDlgItem(dialog, nID),
                           canvas.DC().GetSafeHdc(), {0, 0, 40, 40}, 0};
    // An owner-drawn button is painted by its parent, so the message goes to the dialog with the
    // control's ID in wParam. The device context in the structure is the canvas's, which sends the
    // drawing there instead of to the screen.
    SendMessageA(dialog, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

TEST(RectExtendDialog, TheArrowsAreDrawnInRedOnTheirButtons)
{
    CDlgRectExtend dialog;
    testkit::DibCanvas canvas(40, 40);
    // The red byte is the highest here, the reverse of a COLORREF, where the same colour is
    // 0x0000FF.
    const DWORD red = 0xFF0000;
    std::vector<bool> right;
    std::vector<bool> up;
    RunDialog(dialog, {[&](HWND d) {
                  // The shaft, the two head strokes halfway, and a corner left blank.
                  DrawExtendButton(d, IDC_EXTEND_ARROW_RIGHT, canvas);
                  // The two head points lie at equal distances above and below the shaft at y 20.
                  // The up arrow's points are these turned by a quarter: (x, y) becomes (y, 40 -
                  // x), so (31, 15) becomes (15, 9) and (31, 25) becomes (25, 9).
                  right = {ColourNear(canvas, 20, 20, red), ColourNear(canvas, 31, 15, red),
                           ColourNear(canvas, 31, 25, red), ColourNear(canvas, 5, 5, red)};
                  DrawExtendButton(d, IDC_EXTEND_ARROW_UP, canvas);
                  up = {ColourNear(canvas, 20, 20, red), ColourNear(canvas, 15, 9, red),
                        ColourNear(canvas, 25, 9, red), ColourNear(canvas, 35, 35, red)};
                  testkit::ClickButton(d, IDCANCEL);
              }});
    EXPECT_EQ(right, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(up, (std::vector<bool>{true, true, true, false}));
}

} // namespace shapeparadialogstest
