// The print-scale dialog: the ratio and sheet count by style, and the dialog itself with
// its handlers and the choices it remembers.
#include <panelkit/DlgPrintRatio.h>

#include "PanelkitRes.h"

#include <classlib/WinApp.h>
#include <gtest/gtest.h>
#include <testkit/DialogDriver.h>

#include <string>
#include <vector>

namespace dlgprintratiotest {

// One row of the table: page size, printable area, style, incoming ratio and no-paging flag go in,
// and the ratio and sheet count after SetRatioByStyle come out. The name becomes part of the
// test's name, so it must be unique and use only letters, digits and underscores.
struct RatioCase {
    const char* name;
    double dPageWidth;
    double dPageHeight;
    double dPrintableWidth;
    double dPrintableHeight;
    int nStyle;
    double dRatio;
    int nNoPaging;
    double dWantRatio;
    int nWantSheets;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// RatioCase. PrintToStringParamName builds the test names from its output.
void PrintTo(const RatioCase& c, std::ostream* os)
{
    *os << c.name;
}

const RatioCase RATIO_CASES[] = {
    {"fitted_to_one_sheet", 400, 300, 200, 287, PRINT_WHOLE_PAGE, 1.0, 0, 0.5, 1},
    {"one_to_one_takes_two_by_two_sheets", 400, 300, 200, 287, PRINT_ONE_TO_ONE, 0.7, 0, 1.0, 4},
    {"no_paging_keeps_one_sheet", 400, 300, 200, 287, PRINT_ONE_TO_ONE, 1.0, 1, 1.0, 1},
    {"a_page_a_millimetre_over_the_paper_fits_on_one_sheet", 210, 297, 209, 297, PRINT_ONE_TO_ONE, 1.0, 0, 1.0, 1},
    {"a_page_two_millimetres_over_the_paper_takes_two_sheets", 211, 297, 209, 297, PRINT_ONE_TO_ONE, 1.0, 0, 1.0, 2},
    {"a_millimetre_over_two_sheets_fits_on_two", 419, 297, 209, 297, PRINT_ONE_TO_ONE, 1.0, 0, 1.0, 2},
    {"a_fitted_ratio_is_cut_not_rounded", 1000, 100, 679, 287, PRINT_WHOLE_PAGE, 1.0, 0, 0.67, 1},
    // A4 paper at 300 dpi: 2479 x 3508 pixels, 209.89 x 297.01 mm.
    {"a_fitted_ratio_takes_the_paper_to_its_fraction", 70, 50, 209.889583, 297.010667, PRINT_WHOLE_PAGE, 1.0, 0, 2.99,
     1},
    {"two_sheets_take_their_fractions_together", 420, 297, 209.889583, 297.010667, PRINT_ONE_TO_ONE, 1.0, 0, 1.0, 2},
    {"a_typed_ratio_in_hundredths_stays", 400, 300, 200, 287, PRINT_ARBITRARY, 0.57, 0, 0.57, 2},
    {"a_page_far_larger_than_the_paper_never_fits_at_zero", 30000, 100, 200, 287, PRINT_WHOLE_PAGE, 1.0, 0, 0.01,
     1},
    {"a_printable_area_without_size_takes_one_sheet", 400, 300, 0, 0, PRINT_ONE_TO_ONE, 1.0, 0, 1.0, 1},
    {"a_printable_area_without_width_keeps_the_ratio", 400, 300, 0, 287, PRINT_WHOLE_PAGE, 1.0, 0, 1.0, 1},
};

class PrintRatioByStyle : public ::testing::TestWithParam<RatioCase> {};

// Runs the calculation on a dialog object that is never shown, so the members set here are its
// whole input.
TEST_P(PrintRatioByStyle, RatioAndSheets)
{
    const RatioCase& c = GetParam();
    CDlgPrintRatio dialog;
    dialog.m_PageRect = CDRect(0.0, 0.0, c.dPageWidth, c.dPageHeight);
    dialog.m_dRight = c.dPrintableWidth;
    dialog.m_dBottom = c.dPrintableHeight;
    dialog.m_nStyle = c.nStyle;
    dialog.m_dRatio = c.dRatio;
    dialog.m_nNoPaging = c.nNoPaging;
    // Reads the members above and overwrites m_dRatio and m_nPages, so they must all be set first.
    // In the 1:1 case that comes in with 0.7, the ratio is replaced by 1.0.
    dialog.SetRatioByStyle();
    EXPECT_DOUBLE_EQ(dialog.m_dRatio, c.dWantRatio);
    EXPECT_EQ(dialog.m_nPages, c.nWantSheets);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintRatioByStyle, ::testing::ValuesIn(RATIO_CASES),
                         ::testing::PrintToStringParamName());

const char PRINT_SECTION[] = "Print Setup";

// The five print choices kept in the profile. The field order matters, because ReadChoice and the
// test fill the struct by position.
struct ProfileChoice {
    int nHollow;
    int nStyle;
    int nSepColor;
    int nColorIndex;
    int nPureColor;
};

void WriteChoice(CWinApp& app, const ProfileChoice& choice)
{
    app.WriteProfileInt(PRINT_SECTION, "SPACE OUT", choice.nHollow);
    app.WriteProfileInt(PRINT_SECTION, "RATIO STATUS", choice.nStyle);
    app.WriteProfileInt(PRINT_SECTION, "SEP COLOR", choice.nSepColor);
    app.WriteProfileInt(PRINT_SECTION, "Color Index", choice.nColorIndex);
    app.WriteProfileInt(PRINT_SECTION, "Pure Color Output", choice.nPureColor);
}

// The default of -1 is a value the test never stores, so a missing key shows up as a mismatch.
// GetProfileInt returns an unsigned number, and the cast turns it back into -1.
ProfileChoice ReadChoice(CWinApp& app)
{
    return {static_cast<int>(app.GetProfileInt(PRINT_SECTION, "SPACE OUT", -1)),
            static_cast<int>(app.GetProfileInt(PRINT_SECTION, "RATIO STATUS", -1)),
            static_cast<int>(app.GetProfileInt(PRINT_SECTION, "SEP COLOR", -1)),
            static_cast<int>(app.GetProfileInt(PRINT_SECTION, "Color Index", -1)),
            static_cast<int>(app.GetProfileInt(PRINT_SECTION, "Pure Color Output", -1))};
}

std::string Text(HWND dialog, int nID)
{
    return testkit::ItemText(dialog, nID).data();
}

// A control that does not exist also reads as disabled, because IsWindowEnabled returns FALSE for
// a null window.
bool Enabled(HWND dialog, int nID)
{
    return IsWindowEnabled(GetDlgItem(dialog, nID)) != FALSE;
}

TEST(PrintRatioDialog, ShowsTheRememberedChoiceAndRemembersANewOneOnlyOnOK)
{
    CWinApp app("PrintRatioDialog");
    const ProfileChoice remembered = {1, PRINT_ONE_TO_ONE, 0, 2, 0};
    for (const int nClose : {IDOK, IDCANCEL}) {
        // Written anew in each pass, because the OK pass changes the profile and the Cancel pass
        // must start from the same choice.
        WriteChoice(app, remembered);
        CDlgPrintRatio dialog;
        dialog.m_PageRect = CDRect(0.0, 0.0, 400.0, 300.0);
        dialog.m_dRight = 200;
        dialog.m_dBottom = 287;
        // Differs from the remembered style on purpose: fitting would show 0.5 and 1 sheet, while
        // the profile's 1:1 shows 1 and 4.
        dialog.m_nStyle = PRINT_WHOLE_PAGE;
        // Three entries make the remembered colour index 2 a valid position, the last one.
        for (const char* name : {"black", "red", "blue"}) {
            dialog.m_ColorNames.Add(name);
            dialog.m_ColorValues.Add(0);
        }
        // Filled by the script while DoModal runs and compared only after the dialog has closed.
        std::vector<std::string> seen;
        std::vector<bool> enabled;
        const testkit::DialogRun run = testkit::RunDialogScript(
            [&dialog] { return dialog.DoModal(); },
            {[&](HWND d) {
                 // The profile's 1:1 overrides the caller's style.
                 seen = {Text(d, IDC_RATIO_EDIT), Text(d, IDC_PRINT_SHEETS)};
                 // The fourth value is the check mark of the hollow box, not an enabled state.
                 enabled = {Enabled(d, IDC_RATIO_EDIT), Enabled(d, IDC_PRINT_COLORS), Enabled(d, IDC_PRINT_PURECOLOR),
                            IsDlgButtonChecked(d, IDC_PRINT_HOLLOW) == BST_CHECKED};
                 testkit::ClickButton(d, IDC_PRINT_WHOLEPAGE);
                 seen.push_back(Text(d, IDC_RATIO_EDIT));
                 seen.push_back(Text(d, IDC_PRINT_SHEETS));
                 enabled.push_back(Enabled(d, IDC_RATIO_EDIT));
                 testkit::ClickButton(d, IDC_PRINT_ARBITRARY);
                 enabled.push_back(Enabled(d, IDC_RATIO_EDIT));
                 testkit::ClickButton(d, IDC_PRINT_SEPCOLOR);
                 enabled.push_back(Enabled(d, IDC_PRINT_COLORS));
                 enabled.push_back(Enabled(d, IDC_PRINT_PURECOLOR));
                 // Must come last, since it closes the dialog whose controls the lines above read.
                 testkit::ClickButton(d, nClose);
             }});
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.result, nClose);
        EXPECT_EQ(seen, (std::vector<std::string>{"1", "4", "0.5", "1"}));
        // In order: ratio field, colours and pure colour off, hollow checked; ratio field off for
        // the whole page and on for the arbitrary ratio; then colours and pure colour on once
        // separate colour is clicked.
        EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true, false, true, true, true}));
        const ProfileChoice now = ReadChoice(app);
        // OK stores the two choices changed by clicks, the arbitrary style and separate colour,
        // and keeps the other three values. Cancel must leave all five as they were.
        const ProfileChoice want = nClose == IDOK ? ProfileChoice{1, PRINT_ARBITRARY, 1, 2, 0} : remembered;
        EXPECT_EQ(now.nHollow, want.nHollow);
        EXPECT_EQ(now.nStyle, want.nStyle);
        EXPECT_EQ(now.nSepColor, want.nSepColor);
        EXPECT_EQ(now.nColorIndex, want.nColorIndex);
        EXPECT_EQ(now.nPureColor, want.nPureColor);
    }
}

} // namespace dlgprintratiotest
