// The colour definition page in a property sheet: edits and scroll bars kept in step, the
// range and length checks, the preview and the system colour dialog.
#include <panelkit/DlgSlctColor.h>

#include "DialogTestKit.h"
#include "PanelkitRes.h"

namespace colorpagetest {

using namespace dialogtest;

// Runs the page in a sheet; each step gets the page's own window and the dialog open then.
INT_PTR RunPage(CDlgSlctColor& page, std::vector<std::function<void(HWND page, HWND open)>> steps)
{
    // The sheet is built on the stack and is given only the address of the page, so the caller's
    // page must outlive the modal run. Its members stay readable after this function returns.
    CPropertySheet sheet("颜色");
    sheet.AddPage(&page);
    std::vector<testkit::DialogStep> driven;
    // Each step is copied into its wrapper, but the page is captured by reference: its window
    // exists only once the sheet is running, so m_hWnd has to be read when the step runs, not
    // here.
    for (auto& step : steps)
        driven.push_back([&page, step](HWND open) { step(page.m_hWnd, open); });
    // The count is taken before the vector is moved into the script. Comparing it with stepsRun
    // catches a sheet that closed too early and left later steps undone.
    const size_t nSteps = driven.size();
    const testkit::DialogRun run = testkit::RunDialogScript([&sheet] { return sheet.DoModal(); }, std::move(driven));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.stepsRun, nSteps);
    return run.result;
}

int BarPos(HWND page, int nBar)
{
    // SB_CTL is needed because the bar is a control of its own, not the standard scroll bar of a
    // window.
    return GetScrollPos(GetDlgItem(page, nBar), SB_CTL);
}

void Scroll(HWND page, int nBar, int nCode, int nPos = 0)
{
    // This is the message a scroll bar control sends its parent: code in the low word, position in
    // the high word, the bar's handle in lParam. The bar itself is not touched, so any movement
    // seen afterwards was made by the page.
    SendMessageA(page, WM_HSCROLL, MAKEWPARAM(nCode, nPos), reinterpret_cast<LPARAM>(GetDlgItem(page, nBar)));
}

// nStart is the value before the scroll and nWant the value expected in the edit, the bar and the
// page's member alike. Only the thumb case gives a position other than 0.
struct ScrollCase {
    const char* name;
    int nBar;
    UINT nStart;
    int nCode;
    int nPos;
    UINT nWant;
};

// GoogleTest finds this by argument lookup, and PrintToStringParamName turns its output into the
// test's name. Each name must therefore be unique and hold only letters, digits and underscores.
void PrintTo(const ScrollCase& c, std::ostream* os)
{
    *os << c.name;
}

// Page left takes 100 to 84, a step of 16, while page right from 250 has to stop at 255. The
// end-of-scroll case carries position 0 and must still leave 77, so that code may not be treated
// as a move.
const ScrollCase SCROLL_CASES[] = {
    {"line_right", IDC_COLOR_REDBAR, 10, SB_LINERIGHT, 0, 11},
    {"line_left_stops_at_zero", IDC_COLOR_GREENBAR, 0, SB_LINELEFT, 0, 0},
    {"page_right_stops_at_255", IDC_COLOR_BLUEBAR, 250, SB_PAGERIGHT, 0, 255},
    {"page_left", IDC_COLOR_BLUEBAR, 100, SB_PAGELEFT, 0, 84},
    {"home", IDC_COLOR_REDBAR, 77, SB_LEFT, 0, 0},
    {"end", IDC_COLOR_GREENBAR, 77, SB_RIGHT, 0, 255},
    {"thumb", IDC_COLOR_REDBAR, 77, SB_THUMBTRACK, 130, 130},
    {"end_of_scrolling_keeps_the_part", IDC_COLOR_REDBAR, 77, SB_ENDSCROLL, 0, 77},
};

class ColorPageScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ColorPageScroll, TheBarMovesItsPartAndItsEdit)
{
    const ScrollCase& c = GetParam();
    CDlgSlctColor page;
    // All three parts get the start value, so the case holds whichever bar it names.
    page.m_nRed = page.m_nGreen = page.m_nBlue = c.nStart;
    const int nEdit = c.nBar == IDC_COLOR_REDBAR ? IDC_COLOR_RED
                                                 : (c.nBar == IDC_COLOR_GREENBAR ? IDC_COLOR_GREEN : IDC_COLOR_BLUE);
    std::string shown;
    // No bar position is negative, so -1 cannot match a wanted value if the step fails to run.
    int nPos = -1;
    ASSERT_EQ(RunPage(page, {[&](HWND p, HWND sheet) {
                  Scroll(p, c.nBar, c.nCode, c.nPos);
                  shown = Text(p, nEdit);
                  nPos = BarPos(p, c.nBar);
                  // OK goes to the sheet, which owns the button. The edit and the bar are read
                  // before it, because their windows are gone once DoModal returns.
                  testkit::ClickButton(sheet, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(shown, std::to_string(c.nWant));
    EXPECT_EQ(nPos, static_cast<int>(c.nWant));
    const UINT nPart = c.nBar == IDC_COLOR_REDBAR ? page.m_nRed
                                                  : (c.nBar == IDC_COLOR_GREENBAR ? page.m_nGreen : page.m_nBlue);
    EXPECT_EQ(nPart, c.nWant);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorPageScroll, ::testing::ValuesIn(SCROLL_CASES), ::testing::PrintToStringParamName());

TEST(ColorPage, ShowsThePresetColourAndTakesEditedParts)
{
    CDlgSlctColor page;
    page.m_nRed = 10;
    page.m_nGreen = 20;
    page.m_nBlue = 30;
    page.m_strName = "深蓝";
    std::vector<int> bars;
    ASSERT_EQ(RunPage(page, {[&](HWND p, HWND sheet) {
                  // These three positions are read before any typing, so they show that the bars
                  // were set from the members when the page opened.
                  bars = {BarPos(p, IDC_COLOR_REDBAR), BarPos(p, IDC_COLOR_GREENBAR), BarPos(p, IDC_COLOR_BLUEBAR)};
                  // The green edit is left so that its bar follows at once and can be read as 200
                  // on the next line. The name has no bar and only needs to be in its edit when OK
                  // is pressed.
                  Apply(p, {TypeAndLeave(IDC_COLOR_GREEN, "200"), TypeIn(IDC_COLOR_NAME, "海蓝")});
                  bars.push_back(BarPos(p, IDC_COLOR_GREENBAR));
                  testkit::ClickButton(sheet, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(bars, (std::vector<int>{10, 20, 30, 200}));
    EXPECT_EQ(page.m_nGreen, 200u);
    EXPECT_STREQ(page.m_strName, "海蓝");
}

// A part over 255 left in its edit, or a name over 16 characters at OK, is refused with the
// standard message; the bar keeps its position and the sheet stays open.
TEST(ColorPage, RefusesPartsOutOfRangeAndLongNames)
{
    testkit::MessageBoxRecorder boxes;
    CDlgSlctColor page;
    page.m_nRed = 40;
    int nBar = -1;
    ASSERT_EQ(RunPage(page, {[&](HWND p, HWND) {
                                 // 300 is above 255, so leaving the edit is refused. The bar stays
                                 // at the preset 40, which is read in the same step.
                                 Apply(p, {TypeAndLeave(IDC_COLOR_RED, "300")});
                                 nBar = BarPos(p, IDC_COLOR_REDBAR);
                             },
                             [&](HWND p, HWND sheet) {
                                 // The red part is now valid, so the 17-character name is the only
                                 // thing left for OK to refuse. The third step can run only if the
                                 // sheet stayed open.
                                 Apply(p, {TypeIn(IDC_COLOR_RED, "41"), TypeIn(IDC_COLOR_NAME, "12345678901234567")});
                                 testkit::ClickButton(sheet, IDOK);
                             },
                             [&](HWND p, HWND sheet) {
                                 // Exactly 16 characters is the longest name accepted. The 41
                                 // typed in the step before is still in its edit and is taken by
                                 // this OK.
                                 Type(p, IDC_COLOR_NAME, "1234567890123456");
                                 testkit::ClickButton(sheet, IDOK);
                             }}),
              IDOK);
    // One message belongs to the 300 and one to the long name. The check is a lower bound, so
    // further messages do not fail it.
    EXPECT_GE(boxes.Boxes().size(), 2u);
    EXPECT_EQ(nBar, 40);
    EXPECT_EQ(page.m_nRed, 41u);
    EXPECT_EQ(page.m_strName.GetLength(), 16);
}

TEST(ColorPage, ThePreviewShowsTheColourInBothHalves)
{
    CDlgSlctColor page;
    page.m_nRed = 12;
    page.m_nGreen = 200;
    page.m_nBlue = 99;
    testkit::DibCanvas canvas(40, 30);
    RunPage(page, {[&](HWND p, HWND sheet) {
                // The page is asked to paint its owner-drawn button straight into the canvas. The
                // rectangle has the canvas's full size, so every pixel should be covered.
                DRAWITEMSTRUCT item = {ODT_BUTTON, IDC_COLOR_PREVIEW, 0, ODA_DRAWENTIRE, 0,
                                       GetDlgItem(p, IDC_COLOR_PREVIEW), canvas.DC().GetSafeHdc(), {0, 0, 40, 30}, 0};
                SendMessageA(p, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
                testkit::ClickButton(sheet, IDCANCEL);
            }});
    // The canvas counts colours with red in the high byte: 12, 200 and 99 are 0C, C8 and 63. All
    // 1200 pixels must match, which leaves no room for a border or a differing half.
    EXPECT_EQ(canvas.Count(0x0CC863), 40 * 30);
}

// "More choices" opens the system colour dialog on the colour and takes what it gives.
TEST(ColorPage, MoreChoicesTakesTheSystemDialogsColour)
{
    CDlgSlctColor page;
    page.m_nRed = 1;
    page.m_nGreen = 2;
    page.m_nBlue = 3;
    std::vector<std::string> shown;
    // The click is posted so that this step can return before the colour dialog starts its own
    // modal loop. The second step then finds that dialog open, and the third finds the sheet
    // again.
    ASSERT_EQ(RunPage(page, {[&](HWND p, HWND) { PostClick(p, IDC_COLOR_MORE); },
                             [&](HWND, HWND colours) {
                                 // The colour dialog's red, green and blue edits.
                                 SetDlgItemTextA(colours, 706, "250");
                                 SetDlgItemTextA(colours, 707, "128");
                                 SetDlgItemTextA(colours, 708, "7");
                                 testkit::ClickButton(colours, IDOK);
                             },
                             [&](HWND p, HWND sheet) {
                                 // The edits are read while the sheet is still open, which shows
                                 // that the page refreshed them when the colour dialog closed and
                                 // not only at OK.
                                 shown = {Text(p, IDC_COLOR_RED), Text(p, IDC_COLOR_GREEN), Text(p, IDC_COLOR_BLUE)};
                                 testkit::ClickButton(sheet, IDOK);
                             }}),
              IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"250", "128", "7"}));
    EXPECT_EQ(page.m_nRed, 250u);
}

} // namespace colorpagetest
