// The line fill page in a property sheet, driven through its controls: the hatch record that
// goes in and comes out (the fill switch, kinds, the compensation's sign, the spacing floor, the
// dashed-line style passed through), its enabling and spins; and the surface style page.
#include <panelkit/LineFillPages.h>

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace linefillpagestest {

using namespace dialogtest;

// Runs the page in a sheet; each step gets the page's own window and the sheet.
template <class Page>
INT_PTR RunPage(Page& page, std::vector<std::function<void(HWND page, HWND sheet)>> steps)
{
    // The sheet lives for this call alone while the page belongs to the caller, so a test can
    // still read the page's record or members after the sheet has closed.
    CPropertySheet sheet("颜色");
    sheet.AddPage(&page);
    std::vector<testkit::DialogStep> driven;
    // The page is captured by reference because its window does not exist until DoModal runs;
    // m_hWnd has to be read when the step runs, not when it is wrapped. The step itself is copied
    // into the wrapper.
    for (auto& step : steps)
        driven.push_back([&page, step](HWND sheet) { step(page.m_hWnd, sheet); });
    // The count is taken before the move below, which leaves the vector with no contents to rely
    // on.
    const size_t nSteps = driven.size();
    const testkit::DialogRun run = testkit::RunDialogScript([&sheet] { return sheet.DoModal(); }, std::move(driven));
    // These are EXPECT and not ASSERT because the function returns a value, and a fatal assertion
    // would need a void one. The caller asserts on the returned result instead.
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.stepsRun, nSteps);
    return run.result;
}

tagCHATCHSTYLE Hatch(int bEnabled, int nKind, double dSpacing, double dAngle, double dCompensation)
{
    tagCHATCHSTYLE style;
    // The test compares whole records with memcmp, so gaps between the fields have to start out
    // equal too, not just the named fields.
    std::memset(&style, 0, sizeof style);
    style.bEnabled = bEnabled;
    style.nFillKind = nKind;
    style.dSpacing = dSpacing;
    style.dAngle = dAngle;
    style.dCompensation = dCompensation;
    // What lies beyond the page's fields belongs to others and comes back as it went.
    std::memset(style.byReserved, 0xA5, sizeof style.byReserved);
    return style;
}

// Takes the record by value so that it can wrap a Hatch call in the table. A case that wraps both
// its input and its expected output demands that the dash fields come back unchanged.
tagCHATCHSTYLE Dashed(tagCHATCHSTYLE style)
{
    style.nLineStyle = 2;
    style.dDashLength[0] = 3.0;
    style.dDashLength[1] = 1.0;
    style.dDashLength[2] = 0.5;
    return style;
}

// The name also becomes the test's name through PrintTo and PrintToStringParamName, so it must be
// unique and made of letters, digits and underscores.
struct LineFillCase {
    const char* name;
    tagCHATCHSTYLE in;
    std::vector<Input> inputs;
    tagCHATCHSTYLE out;
};

void PrintTo(const LineFillCase& c, std::ostream* os)
{
    *os << c.name;
}

// The sign of the compensation is its switch and the magnitude survives switching: 0.3 with the
// box cleared becomes -0.3. Zero keeps a sign as well. The new colour leaves the box alone and
// gets -0.0, while the case with compensation of nothing clicks it on and gets +0.0; had the page
// shown zero as on, that click would have given -0.0. A typed spacing of 0 comes back as 0.1.
const LineFillCase LINE_FILL_CASES[] = {
    // A new colour: rings 1 mm apart, compensation off (the sign of nothing).
    {"new_colour_enabled", Hatch(0, 0, 0.0, 0.0, 0.0), {Click(IDC_LINEFILL_ENABLED)}, Hatch(1, 1, 1.0, 0.0, -0.0)},
    // Turning a colour's fill off and on loses nothing of its style.
    {"fill_off_keeps_its_style", Dashed(Hatch(0, 2, 2.5, 45.0, 0.3)), {}, Dashed(Hatch(0, 2, 2.5, 45.0, 0.3))},
    {"fill_on_again", Dashed(Hatch(0, 2, 2.5, 45.0, 0.3)), {Click(IDC_LINEFILL_ENABLED)},
     Dashed(Hatch(1, 2, 2.5, 45.0, 0.3))},
    {"compensation_off_is_negative", Hatch(1, 2, 1.0, 30.0, 0.3), {Click(IDC_LINEFILL_COMPENSATE)},
     Hatch(1, 2, 1.0, 30.0, -0.3)},
    {"compensation_of_nothing_is_off", Hatch(1, 1, 1.0, 0.0, 0.0), {Click(IDC_LINEFILL_COMPENSATE)},
     Hatch(1, 1, 1.0, 0.0, 0.0)},
    {"grid_with_spacing_of_nothing", Dashed(Hatch(1, 1, 1.0, 0.0, -0.2)),
     {Click(IDC_LINEFILL_GRID), TypeIn(IDC_LINEFILL_SPACING, "0"), TypeIn(IDC_LINEFILL_ANGLE, "60")},
     Dashed(Hatch(1, 3, 0.1, 60.0, -0.2))},
};

class LineFillPage : public ::testing::TestWithParam<LineFillCase> {};

TEST_P(LineFillPage, TheRecordComesBackAsTheControlsSay)
{
    const LineFillCase& c = GetParam();
    tagCHATCHSTYLE in = c.in;
    CPageLineFill page;
    page.SetHatchStyle(in);
    ASSERT_EQ(RunPage(page, {[&c](HWND p, HWND sheet) {
                  // The inputs go to the page's window, but OK is a button of the sheet around it.
                  Apply(p, c.inputs);
                  testkit::ClickButton(sheet, IDOK);
              }}),
              IDOK);
    // Starts as a copy of the input because GetHatchStyle fills in an existing record. Whatever
    // the page leaves alone then has to equal the input, including the 0xA5 filling.
    tagCHATCHSTYLE out = c.in;
    page.GetHatchStyle(out);
    // A comparison of bytes tells -0.0 from 0.0, which == on doubles would treat as equal.
    EXPECT_EQ(std::memcmp(&out, &c.out, sizeof out), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineFillPage, ::testing::ValuesIn(LINE_FILL_CASES), ::testing::PrintToStringParamName());

TEST(LineFillPageShows, ANewColourShowsTheDefaultsWithAllButTheSwitchDisabled)
{
    tagCHATCHSTYLE in = Hatch(0, 0, 0.0, 0.0, 0.0);
    CPageLineFill page;
    page.SetHatchStyle(in);
    ASSERT_EQ(RunPage(page, {[](HWND p, HWND sheet) {
                  EXPECT_FALSE(Checked(p, IDC_LINEFILL_ENABLED));
                  EXPECT_TRUE(Enabled(p, IDC_LINEFILL_ENABLED));
                  EXPECT_TRUE(Checked(p, IDC_LINEFILL_RINGS));
                  EXPECT_EQ(Text(p, IDC_LINEFILL_SPACING), "1");
                  EXPECT_EQ(Text(p, IDC_LINEFILL_ANGLE), "0");
                  for (int nID : {IDC_LINEFILL_RINGS, IDC_LINEFILL_GRID, IDC_LINEFILL_SPACING, IDC_LINEFILL_COMPENSATE})
                      EXPECT_FALSE(Enabled(p, nID)) << nID;
                  testkit::ClickButton(p, IDC_LINEFILL_ENABLED);
                  EXPECT_TRUE(Enabled(p, IDC_LINEFILL_SPACING_SPIN));
                  // Rings have no angle; the compensation waits for its box.
                  EXPECT_FALSE(Enabled(p, IDC_LINEFILL_ANGLE));
                  EXPECT_FALSE(Enabled(p, IDC_LINEFILL_COMPENSATION));
                  testkit::ClickButton(p, IDC_LINEFILL_HATCH);
                  EXPECT_TRUE(Enabled(p, IDC_LINEFILL_ANGLE_SPIN));
                  testkit::ClickButton(p, IDC_LINEFILL_COMPENSATE);
                  EXPECT_TRUE(Enabled(p, IDC_LINEFILL_COMPENSATION));
                  // The compensation box is still ticked here, so its field must follow the main
                  // switch as well as its own box.
                  testkit::ClickButton(p, IDC_LINEFILL_ENABLED);
                  EXPECT_FALSE(Enabled(p, IDC_LINEFILL_COMPENSATION));
                  testkit::ClickButton(sheet, IDCANCEL);
              }}),
              IDCANCEL);
}

TEST(LineFillPageShows, AStoredRecordReadsBackAsItWasWritten)
{
    // Compensation -0.3 means switched off with 0.3 remembered: the box is clear and the field
    // shows the magnitude without the sign.
    tagCHATCHSTYLE in = Hatch(1, 3, 2.0, 15.0, -0.3);
    CPageLineFill page;
    page.SetHatchStyle(in);
    std::vector<std::string> shown;
    ASSERT_EQ(RunPage(page, {[&](HWND p, HWND sheet) {
                  EXPECT_TRUE(Checked(p, IDC_LINEFILL_GRID));
                  EXPECT_FALSE(Checked(p, IDC_LINEFILL_COMPENSATE));
                  EXPECT_EQ(Text(p, IDC_LINEFILL_COMPENSATION), "0.3");
                  // The spins stop at the ends of the range and do not refuse the move: 15 taken
                  // down by 20 clicks shows 0, and 89 taken up by 3 shows 90. A typed spacing of
                  // 0.05 already lies below the floor, so a click downwards lifts it to 0.1.
                  testkit::ClickSpin(p, IDC_LINEFILL_ANGLE_SPIN, -20);
                  shown.push_back(Text(p, IDC_LINEFILL_ANGLE));
                  Type(p, IDC_LINEFILL_ANGLE, "89");
                  testkit::ClickSpin(p, IDC_LINEFILL_ANGLE_SPIN, 3);
                  shown.push_back(Text(p, IDC_LINEFILL_ANGLE));
                  Type(p, IDC_LINEFILL_SPACING, "0.05");
                  testkit::ClickSpin(p, IDC_LINEFILL_SPACING_SPIN, -1);
                  shown.push_back(Text(p, IDC_LINEFILL_SPACING));
                  testkit::ClickButton(sheet, IDCANCEL);
              }}),
              IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "90", "0.1"}));
}

TEST(CurveStylePage, RadiosAndTheScaleBoxEnableTheirFieldsAndSpinsKeepTheirBounds)
{
    CPageCurveStyle page;
    std::vector<std::string> shown;
    ASSERT_EQ(RunPage(page, {[&](HWND p, HWND sheet) {
                  EXPECT_FALSE(Enabled(p, IDC_CURVESTYLE_LIMIT));
                  EXPECT_FALSE(Enabled(p, IDC_CURVESTYLE_SCALE_SPIN));
                  testkit::ClickButton(p, IDC_CURVESTYLE_SCALE_TO);
                  EXPECT_TRUE(Enabled(p, IDC_CURVESTYLE_LIMIT_SPIN));
                  testkit::ClickButton(p, IDC_CURVESTYLE_NO_LIMIT);
                  EXPECT_FALSE(Enabled(p, IDC_CURVESTYLE_LIMIT));
                  testkit::ClickButton(p, IDC_CURVESTYLE_SCALE_ON);
                  EXPECT_TRUE(Enabled(p, IDC_CURVESTYLE_SCALE));
                  // Each value is typed close to a bound and then driven past it: -89 down by 3
                  // ends at -90, and 88 up by 5 ends at 90. Scale and start get a single click
                  // down and must read 1 and 0.
                  Type(p, IDC_CURVESTYLE_ANGLE, "-89");
                  testkit::ClickSpin(p, IDC_CURVESTYLE_ANGLE_SPIN, -3);
                  shown.push_back(Text(p, IDC_CURVESTYLE_ANGLE));
                  Type(p, IDC_CURVESTYLE_ANGLE, "88");
                  testkit::ClickSpin(p, IDC_CURVESTYLE_ANGLE_SPIN, 5);
                  shown.push_back(Text(p, IDC_CURVESTYLE_ANGLE));
                  testkit::ClickSpin(p, IDC_CURVESTYLE_SCALE_SPIN, -1);
                  shown.push_back(Text(p, IDC_CURVESTYLE_SCALE));
                  testkit::ClickSpin(p, IDC_CURVESTYLE_START_SPIN, -1);
                  shown.push_back(Text(p, IDC_CURVESTYLE_START));
                  testkit::ClickButton(sheet, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"-90", "90", "1", "0"}));
    // The page closed with OK, so its members hold the last state of the controls: the 90 that the
    // spin stopped at and the scale box that was ticked.
    EXPECT_DOUBLE_EQ(page.m_dAngle, 90.0);
    EXPECT_EQ(page.m_bScale, 1);
}

} // namespace linefillpagestest
