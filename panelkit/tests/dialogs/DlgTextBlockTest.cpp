// The text block and outline dialogs: the border-text dialog's fields per border style, the
// bold and outline dialogs' defaults, colours and shared controls.
#include "DialogDrive.h"

#include <panelkit/DlgTextBlock.h>

#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dlgtextblocktest {

using dialogdrive::ItemText;
using dialogdrive::PressSpin;
using dialogdrive::RunDialog;
using dialogdrive::Shown;

// Each of these groups is shown or hidden as a whole by the chosen style. A style case holds one
// expectation for each group.
const int DISTANCE_FIELDS[] = {IDC_ARRBORDER_DISTLABEL, IDC_ARRBORDER_DIST, IDC_ARRBORDER_DISTSPIN,
    IDC_ARRBORDER_WORDDIST, IDC_ARRBORDER_NORMALANGLE};
const int GIVEN_SIZE_FIELDS[] = {
    IDC_ARRBORDER_GIVEANGLE, IDC_ARRBORDER_ANGLE, IDC_ARRBORDER_GIVEHEIGHT, IDC_ARRBORDER_HEIGHT};
const int FILL_FIELDS[] = {IDC_ARRBORDER_FILLHORZ, IDC_ARRBORDER_FILLVERT};
const int CAP_FIELDS[] = {IDC_ARRBORDER_FIRSTCAP, IDC_ARRBORDER_LASTCAP};

// Taking the array by reference lets the compiler deduce N, so a list can grow without a count to
// keep in step. The check goes on after a failure and prints the id of each field that is wrong.
template <size_t N>
void ExpectShown(HWND dialog, const int (&ids)[N], bool bShown)
{
    for (int nID : ids)
        EXPECT_EQ(Shown(dialog, nID), bShown) << nID;
}

// The first fields after the name are set or chosen in the dialog; the rest is what it must then
// show.
struct StyleCase {
    const char* name;
    int nBorderType;
    const char* text;
    // Index in the style list, and also the value expected in m_nStyle after OK.
    int nStyle;
    // Depends on the border type and, for type 7, on the text: two characters give 2 styles, three
    // or four give 6.
    int nItems;
    const char* distanceLabel; // null: the distance fields are hidden
    bool bGivenSize;
    bool bFill;
    // Of the cases below, only style 2 of a three-character square offers this choice; style 4 for
    // the same text does not.
    bool bCapChoice;
};

void PrintTo(const StyleCase& c, std::ostream* os)
{
    *os << c.name;
}

class BorderTextStyle : public ::testing::TestWithParam<StyleCase> { };

TEST_P(BorderTextStyle, ShowsTheFieldsOfTheChosenStyle)
{
    const StyleCase& c = GetParam();
    barhost::BarHost host;
    CDlgTextArrBorder dialog;
    // Type and text go to the list before the dialog opens, because the number of styles is
    // checked as soon as it is up.
    dialog.m_lstStyle.SetBorderType(c.nBorderType);
    CString text = c.text;
    dialog.m_lstStyle.SetArrangeText(text);
    RunDialog(dialog, [&](HWND hDialog) {
        EXPECT_EQ(dialog.m_lstStyle.GetCount(), c.nItems);
        EXPECT_EQ(dialog.m_lstStyle.GetItemHeight(0), 72);
        // The visible fields depend on this choice, so it has to come before the checks that
        // follow.
        barhost::ChooseIn(hDialog, IDC_ARRBORDER_STYLES, c.nStyle);
        ExpectShown(hDialog, DISTANCE_FIELDS, c.distanceLabel != nullptr);
        // Without a label there is nothing to compare, and comparing a string with a null pointer
        // would be undefined behaviour.
        if (c.distanceLabel) {
            EXPECT_EQ(ItemText(hDialog, IDC_ARRBORDER_DISTLABEL), c.distanceLabel);
        }
        ExpectShown(hDialog, GIVEN_SIZE_FIELDS, c.bGivenSize);
        ExpectShown(hDialog, FILL_FIELDS, c.bFill);
        ExpectShown(hDialog, CAP_FIELDS, c.bCapChoice);
        testkit::ClickButton(hDialog, IDOK);
    });
    EXPECT_EQ(dialog.m_nStyle, c.nStyle);
}

// Rows in pairs differ in one thing at a time where possible: the two type 8 rows change only the
// style, which switches the label and the fill fields, and the type 7 rows change the text or the
// style.
const StyleCase STYLE_CASES[] = {
    {"round_frame_along_an_arc", 1, "ABC", 0, 4, "距离边线", true, false, false},
    {"round_frame_through_the_centre", 2, "ABC", 3, 4, "距离中心", false, true, false},
    {"diamond_side", 8, "ABC", 1, 6, "距离边线", false, false, false},
    {"diamond_line", 8, "ABC", 5, 6, "距离中心", false, true, false},
    {"square_of_three_characters", 7, "印章字", 2, 6, nullptr, false, true, true},
    {"square_of_three_characters_in_a_row", 7, "印章字", 4, 6, nullptr, false, true, false},
    {"square_of_four_characters", 7, "四字印章", 0, 6, nullptr, false, true, false},
    {"square_of_two_characters", 7, "印章", 1, 2, nullptr, false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, BorderTextStyle, ::testing::ValuesIn(STYLE_CASES), ::testing::PrintToStringParamName());

TEST(BorderText, AnAngleAndAHeightExcludeEachOtherAndDistancesStepByATenth)
{
    barhost::BarHost host;
    CDlgTextArrBorder dialog;
    dialog.m_lstStyle.SetBorderType(1);
    // Opens with the angle chosen, so that the first click, on the height, has something to clear.
    dialog.m_nGiveAngle = 1;
    std::string angle;
    RunDialog(dialog, [&](HWND hDialog) {
        angle = ItemText(hDialog, IDC_ARRBORDER_ANGLE);
        // Clicked in both directions: the height clears the angle, then the angle clears the
        // height. This ends with the angle at 1 and the height at 0.
        testkit::ClickButton(hDialog, IDC_ARRBORDER_GIVEHEIGHT);
        EXPECT_EQ(IsDlgButtonChecked(hDialog, IDC_ARRBORDER_GIVEANGLE), BST_UNCHECKED);
        testkit::ClickButton(hDialog, IDC_ARRBORDER_GIVEANGLE);
        EXPECT_EQ(IsDlgButtonChecked(hDialog, IDC_ARRBORDER_GIVEHEIGHT), BST_UNCHECKED);
        // Both distances start at 0. One step up gives 0.1, and one step down gives -0.1, so the
        // word distance may go below zero.
        PressSpin(hDialog, IDC_ARRBORDER_DISTSPIN, true);
        PressSpin(hDialog, IDC_ARRBORDER_WORDDISTSPIN, false);
        barhost::ChooseIn(hDialog, IDC_ARRBORDER_NORMALANGLE, 3);
        testkit::ClickButton(hDialog, IDOK);
    });
    EXPECT_EQ(angle, "288");
    EXPECT_EQ(dialog.m_nGiveAngle, 1);
    EXPECT_EQ(dialog.m_nGiveHeight, 0);
    EXPECT_DOUBLE_EQ(dialog.m_dDistance, 0.1);
    EXPECT_DOUBLE_EQ(dialog.m_dWordDistance, -0.1);
    EXPECT_EQ(dialog.m_nNormalAngle, 3);
    // Nothing in this test touches the horizontal fill, so this is its default.
    EXPECT_EQ(dialog.m_nFillHorz, 1);
}

TEST(BorderText, TheCapitalChoiceGoesToTheList)
{
    barhost::BarHost host;
    CDlgTextArrBorder dialog;
    dialog.m_lstStyle.SetBorderType(7);
    CString text = "印章字";
    dialog.m_lstStyle.SetArrangeText(text);
    // Set on the dialog, not on the list: the first check in the run shows that opening the dialog
    // passes it on.
    dialog.m_nCapMode = 1;
    int nListMode = -1;
    RunDialog(dialog, [&](HWND hDialog) {
        EXPECT_EQ(dialog.m_lstStyle.m_nCapMode, 1);
        testkit::ClickButton(hDialog, IDC_ARRBORDER_FIRSTCAP);
        // Read before Cancel, so the click must have reached the list at once, without waiting for
        // OK.
        nListMode = dialog.m_lstStyle.m_nCapMode;
        testkit::ClickButton(hDialog, IDCANCEL);
    });
    EXPECT_EQ(nListMode, 0);
}

TEST(TextBold, ShowsTheDocumentsColoursUnderItsCaption)
{
    barhost::BarHost host;
    CDlgTextBold dialog;
    dialog.m_strCaption = "文字加粗";
    // The two arrays run in parallel: entry i of names belongs to entry i of colours, so both must
    // be filled in the same order.
    CArray<unsigned long, unsigned long> colours;
    colours.Add(RGB(0, 0, 0));
    colours.Add(RGB(255, 0, 0));
    CStringArray names;
    names.Add("黑色");
    names.Add("红色");
    dialog.SetRGBValues(colours, names);
    // Shown with two decimals as 0.76; one step up adds 1, which gives the 1.76 expected after OK.
    dialog.m_dWidth = 0.755;
    std::string title, width;
    std::vector<std::string> shown;
    RunDialog(dialog, [&](HWND hDialog) {
        title = barhost::TextOf(hDialog);
        width = ItemText(hDialog, IDC_BOLD_WIDTH);
        // The combo's entries and item data are read while the dialog is open, since its window is
        // gone afterwards.
        shown = barhost::Entries(dialog.m_cmbColor);
        // Each entry carries its colour value as item data, next to the name it displays.
        EXPECT_EQ(dialog.m_cmbColor.GetItemData(1), static_cast<DWORD_PTR>(RGB(255, 0, 0)));
        EXPECT_EQ(dialog.m_cmbColor.GetCurSel(), 0);
        EXPECT_EQ(IsDlgButtonChecked(hDialog, IDC_BOLD_NOSHARP), BST_CHECKED);
        barhost::ChooseIn(hDialog, IDC_BOLD_COLOR, 1);
        PressSpin(hDialog, IDC_BOLD_WIDTHSPIN, true);
        testkit::ClickButton(hDialog, IDC_BOLD_KEEPSHARP);
        // Keeping the source starts off here, so one click turns it on. The outline dialog below
        // starts with the same box checked.
        testkit::ClickButton(hDialog, IDC_BOLD_KEEPSOURCE);
        testkit::ClickButton(hDialog, IDOK);
    });
    EXPECT_EQ(title, "文字加粗");
    EXPECT_EQ(width, "0.76");
    EXPECT_EQ(shown, (std::vector<std::string> {"黑色", "红色"}));
    EXPECT_EQ(dialog.m_nColorIndex, 1);
    EXPECT_DOUBLE_EQ(dialog.m_dWidth, 1.76);
    EXPECT_EQ(dialog.m_nSharpCorner, 0);
    EXPECT_EQ(dialog.m_nKeepSource, 1);
    EXPECT_EQ(dialog.m_nOutlineKind, 2);
}

TEST(GraphBolder, OpensWithItsOwnDefaultsAndSharesItsChecksWithTheBoldDialog)
{
    barhost::BarHost host;
    CDlgGraphBolder dialog;
    std::string title, repeat;
    int nInner = 0, nKeep = 0, nNoSharp = 0;
    RunDialog(dialog, [&](HWND hDialog) {
        title = barhost::TextOf(hDialog);
        nInner = IsDlgButtonChecked(hDialog, IDC_BOLDER_INNER);
        nKeep = IsDlgButtonChecked(hDialog, IDC_BOLD_KEEPSOURCE);
        nNoSharp = IsDlgButtonChecked(hDialog, IDC_BOLD_NOSHARP);
        PressSpin(hDialog, IDC_BOLDER_REPEATSPIN, false);
        repeat = ItemText(hDialog, IDC_BOLDER_REPEAT);
        testkit::ClickButton(hDialog, IDC_BOLDER_OUTER);
        // The box starts checked in this dialog, so the click clears it, and both m_nKeepSource
        // and m_nKeepGraph are 0 after OK.
        testkit::ClickButton(hDialog, IDC_BOLD_KEEPSOURCE);
        testkit::ClickButton(hDialog, IDOK);
    });
    EXPECT_EQ(title, "计算轮廓线");
    EXPECT_STREQ(dialog.m_strCaption, "计算轮廓线");
    EXPECT_EQ(nInner, BST_CHECKED);
    EXPECT_EQ(nKeep, BST_CHECKED);
    EXPECT_EQ(nNoSharp, BST_CHECKED);
    EXPECT_EQ(repeat, "1");
    EXPECT_EQ(dialog.m_nRepeat, 1);
    EXPECT_EQ(dialog.m_nSide, 1);
    EXPECT_EQ(dialog.m_nKeepGraph, 0);
    EXPECT_EQ(dialog.m_nKeepSource, 0);
    // The check is shared with the bold dialog, so after OK this dialog's own member has to agree
    // with the shared one.
    EXPECT_EQ(dialog.m_nSharp, dialog.m_nSharpCorner);
    // The width was not edited, so it comes back with its default.
    EXPECT_DOUBLE_EQ(dialog.m_dWidth, 1.0);
}

} // namespace dlgtextblocktest
