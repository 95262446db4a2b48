// The tool library: the greatest depth of each tool shape, default names, the dialog driven
// through its controls against the tool file's slots, the tool picture and the mode samples.
#include "GraveOutFixtures.h"

#include <panelkit/DlgKnifeSet.h>
#include <panelkit/KnifeControls.h>

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <testkit/RecordingDC.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace toollibrarytest {

using namespace dialogtest;
using graveoutfixtures::KnifeFile;
using graveoutfixtures::Tool;

// The tests sort recorded lines by pen colour: red lines are a tool's outline or a sample's
// sweeps, blue ones the measures drawn beside the tool.
const DWORD PEN_RED = RGB(255, 0, 0);
const DWORD PEN_BLUE = RGB(0, 0, 255);

// The name becomes part of the test's name, so it has to be unique in its table and made of
// letters, digits and underscores only.
struct DepthCase {
    const char* name;
    tagGRAVEKNIFEPARA tool;
    double want;
};

// googletest finds this overload through the type's namespace, and PrintToStringParamName builds
// the test name from what it prints. Without it the struct would be printed as raw bytes, which is
// no valid test name.
void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << c.name;
}

// A cone reaches half its width over the tangent of its angle, with the flat tip taken off the
// width first: (6 - 0.2) / 2 / tan 15° = 10.823. A straight tool reaches its cutting height, which
// is kept in the angle's place, and a ball tool the sum of its two heights, 1 + 4 = 5.
const DepthCase DEPTH_CASES[] = {
    {"pointed", Tool(0, "", KNIFE_POINTED, 30.0, 6.0), 5.196152},
    {"flat_tip", Tool(0, "", KNIFE_FLAT_POINTED, 15.0, 6.0, 0.2), 10.822947},
    {"straight", Tool(0, "", KNIFE_STRAIGHT, 3.0, 2.0), 3.0},
    {"ball", Tool(0, "", KNIFE_BALL, 1.0, 6.0, 4.0, 4.0), 5.0},
    // A cone cuts nothing with an angle it cannot have, instead of dividing by tan 0.
    {"pointed_angle_0", Tool(0, "", KNIFE_POINTED, 0.0, 6.0), 0.0},
    {"pointed_angle_90", Tool(0, "", KNIFE_POINTED, 90.0, 6.0), 0.0},
    {"flat_negative_angle", Tool(0, "", KNIFE_FLAT_POINTED, -10.0, 6.0, 1.0), 0.0},
};

class GreatestDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(GreatestDepth, FollowsTheToolShape)
{
    DepthCase c = GetParam();
    // The tolerance fits the table, whose expected depths are rounded to six decimals.
    EXPECT_NEAR(GetMaxHeight(c.tool), c.want, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Cases, GreatestDepth, ::testing::ValuesIn(DEPTH_CASES), ::testing::PrintToStringParamName());

// The name is built from the dialog's members alone, so no window is created. All five measures
// stay set throughout and only the type changes, which shows that each name takes just the
// measures its type has. Here H1 is a member of its own, apart from the angle.
TEST(ToolLibrary, DefaultNamesShowTheDimensionsOfTheType)
{
    CDlgKnifeSet dialog;
    dialog.m_dW1 = 6;
    dialog.m_dA = 30;
    dialog.m_dW2 = 0.2;
    dialog.m_dH1 = 1.5;
    dialog.m_dH2 = 4;
    const std::vector<std::pair<int, std::string>> want = {
        {KNIFE_POINTED, "中心尖刀: 刀径[6.00]角度[30.00] "},
        {KNIFE_FLAT_POINTED, "平底刀: 刀径[6.00]角度[30.00]刃宽[0.20]"},
        {KNIFE_STRAIGHT, "直刀: 刀径[6.00]刃高[1.50]"},
        {KNIFE_BALL, "球面刀: 刀径[6.00]径高[4.00]刃宽[0.20]刃高[1.50]"},
    };
    for (const auto& w : want) {
        dialog.m_nType = w.first;
        EXPECT_EQ(std::string(dialog.GetKnifeName()), w.second);
    }
}

// Slots 0 and 1 share a name; the others are one of each type.
std::vector<tagGRAVEKNIFEPARA> LibrarySlots()
{
    // Each id equals the slot's position, which the tests rely on when they look up a tool by
    // Slot(id). The two pointed tools differ in angle and width, so the fields shown tell which of
    // them was opened.
    return {Tool(0, "V", KNIFE_POINTED, 30.0, 6.0), Tool(1, "V", KNIFE_POINTED, 20.0, 4.0),
            Tool(2, "Flat", KNIFE_FLAT_POINTED, 15.0, 6.0, 0.2), Tool(3, "Ball", KNIFE_BALL, 1.0, 6.0, 4.0, 4.0),
            Tool(4, "Straight", KNIFE_STRAIGHT, 3.0, 2.0)};
}

// The expected selection is a row in the list, not a tool id: the list holds only tools of the
// shown type. The two control lists name just the fields a case cares about and need not cover
// them all.
struct OpeningCase {
    const char* name;
    int nOpenOn;
    int nWantSelection;
    const char* pszW1;
    const char* pszA;
    const char* pszH1;
    std::vector<int> enabled;
    std::vector<int> disabled;
};

void PrintTo(const OpeningCase& c, std::ostream* os)
{
    *os << c.name;
}

const OpeningCase OPENING_CASES[] = {
    {"pointed_shows_its_depth_as_h1", 0, 0, "6", "30", "5.2", {IDC_KNIFE_A, IDC_KNIFE_W1},
     {IDC_KNIFE_W2, IDC_KNIFE_H1, IDC_KNIFE_H2}},
    // The caller's own tool, not the first of its name.
    {"a_shared_name_opens_on_the_given_tool", 1, 1, "4", "20", "5.49", {IDC_KNIFE_A}, {IDC_KNIFE_H1}},
    {"flat_tip", 2, 0, "6", "15", "10.82", {IDC_KNIFE_A, IDC_KNIFE_W2}, {IDC_KNIFE_H1, IDC_KNIFE_H2}},
    {"ball", 3, 0, "6", "0", "1", {IDC_KNIFE_H1, IDC_KNIFE_H2, IDC_KNIFE_W2}, {IDC_KNIFE_A}},
    {"straight", 4, 0, "2", "0", "3", {IDC_KNIFE_H1}, {IDC_KNIFE_A, IDC_KNIFE_W2, IDC_KNIFE_H2}},
};

class ToolLibraryOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(ToolLibraryOpening, ShowsTheToolAndEnablesTheFieldsOfItsType)
{
    const OpeningCase& c = GetParam();
    KnifeFile file(LibrarySlots());
    // -2 is neither a tool id nor the -1 of a cancelled library, so a call that never returned
    // cannot pass for a result.
    int nResult = -2;
    const testkit::DialogRun run = testkit::RunDialogScript([&] { return nResult = DoSlctGraveKnife(c.nOpenOn); },
                                                            {[&](HWND d) {
                                                                EXPECT_EQ(SendDlgItemMessageA(d, IDC_KNIFE_LIST,
                                                                                              LB_GETCURSEL, 0, 0),
                                                                          c.nWantSelection);
                                                                EXPECT_EQ(Text(d, IDC_KNIFE_W1), c.pszW1);
                                                                EXPECT_EQ(Text(d, IDC_KNIFE_A), c.pszA);
                                                                EXPECT_EQ(Text(d, IDC_KNIFE_H1), c.pszH1);
                                                                for (int nID : c.enabled)
                                                                    EXPECT_TRUE(Enabled(d, nID)) << nID;
                                                                for (int nID : c.disabled)
                                                                    EXPECT_FALSE(Enabled(d, nID)) << nID;
                                                                // This click ends the dialog, so it comes after all
                                                                // the checks that read its controls.
                                                                testkit::ClickButton(d, IDOK);
                                                            }});
    EXPECT_FALSE(run.timedOut);
    // Nothing changed: OK closes at once with the tool shown.
    EXPECT_EQ(nResult, c.nOpenOn);
    EXPECT_EQ(file.Count(), 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolLibraryOpening, ::testing::ValuesIn(OPENING_CASES),
                         ::testing::PrintToStringParamName());

// OK after a value was typed asks what becomes of the change.
struct ChangeCase {
    const char* name;
    int nChoice;      // -1: the question is cancelled
    int nWantResult;  // -1: the library is cancelled afterwards
    // The count is of slots in the file, and the library starts with five.
    int nWantCount;
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// The new tool gets id 5, the first position after slots 0 to 4, and the library returns that id
// as the chosen tool.
const ChangeCase CHANGE_CASES[] = {
    {"replace_the_chosen_tool", IDC_KNIFECHANGE_REPLACE, 0, 5},
    {"add_a_new_tool", IDC_KNIFECHANGE_NEW, 5, 6},
    {"cancel_keeps_the_library_open", -1, -1, 5},
};

class ToolLibraryChange : public ::testing::TestWithParam<ChangeCase> {};

// The question comes up over the library dialog. Answering it with OK ends both, so two steps are
// enough; cancelling it returns to the library, which then needs a step of its own to close.
TEST_P(ToolLibraryChange, ATypedValueAsksBeforeItIsStored)
{
    const ChangeCase& c = GetParam();
    KnifeFile file(LibrarySlots());
    std::string proposed;
    int nResult = -2;
    std::vector<testkit::DialogStep> steps = {
        [](HWND d) {
            Type(d, IDC_KNIFE_W1, "8");
            // The click is posted, since OK now opens a modal question and a sent click would hold
            // up the script until that question was answered.
            PostClick(d, IDOK);
        },
        [&](HWND ask) {
            // The proposed name is read before the test types its own over it.
            proposed = Text(ask, IDC_KNIFECHANGE_NAME);
            if (c.nChoice < 0) {
                testkit::ClickButton(ask, IDCANCEL);
                return;
            }
            testkit::ClickButton(ask, c.nChoice);
            Type(ask, IDC_KNIFECHANGE_NAME, "V8");
            testkit::ClickButton(ask, IDOK);
        }};
    // Only the cancelled question leaves the library open. In the other cases this step would have
    // no dialog to run on.
    if (c.nChoice < 0)
        steps.push_back([](HWND d) { testkit::ClickButton(d, IDCANCEL); });
    const testkit::DialogRun run = testkit::RunDialogScript([&] { return nResult = DoSlctGraveKnife(0); }, steps);
    EXPECT_FALSE(run.timedOut);
    // The proposal uses the typed width of 8 with the tool's unchanged angle of 30, and it is the
    // same whichever answer follows.
    EXPECT_EQ(proposed, "中心尖刀: 刀径[8.00]角度[30.00] ");
    EXPECT_EQ(nResult, c.nWantResult);
    ASSERT_EQ(file.Count(), c.nWantCount);
    const tagGRAVEKNIFEPARA first = file.Slot(0);
    if (c.nChoice == IDC_KNIFECHANGE_REPLACE) {
        EXPECT_STREQ(first.szName, "V8");
        EXPECT_DOUBLE_EQ(first.dW1, 8.0);
        EXPECT_DOUBLE_EQ(first.dA, 30.0);
    } else {
        // When a new tool is added or the question is cancelled, the typed width must not leak
        // into the tool that was open.
        EXPECT_STREQ(first.szName, "V");
        EXPECT_DOUBLE_EQ(first.dW1, 6.0);
    }
    if (c.nChoice == IDC_KNIFECHANGE_NEW) {
        const tagGRAVEKNIFEPARA added = file.Slot(5);
        EXPECT_EQ(added.nID, 5);
        EXPECT_STREQ(added.szName, "V8");
        EXPECT_EQ(added.nType, KNIFE_POINTED);
        EXPECT_DOUBLE_EQ(added.dW1, 8.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolLibraryChange, ::testing::ValuesIn(CHANGE_CASES),
                         ::testing::PrintToStringParamName());

// A cone of angle 0 has no depth: the spin never reaches it and a typed 0 is refused.
TEST(ToolLibrary, AConeAngleStaysAboveZero)
{
    // The angle starts at the spin's lower limit of 1. A step down would give 0, so the field
    // stays at 1; two steps up give 3, and H1 follows at once: 3 / tan 3° = 57.24.
    KnifeFile file({Tool(0, "V1", KNIFE_POINTED, 1.0, 6.0)});
    testkit::MessageBoxRecorder boxes;
    CDlgKnifeSet dialog;
    tagGRAVEKNIFEPARA tool = Tool(0, "V1", KNIFE_POINTED, 1.0, 6.0);
    dialog.SetKnifePara(tool);
    std::vector<std::string> angles;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     testkit::ClickSpin(d, IDC_KNIFE_A_SPIN, -1);
                                     angles.push_back(Text(d, IDC_KNIFE_A));
                                     testkit::ClickSpin(d, IDC_KNIFE_A_SPIN, 2);
                                     angles.push_back(Text(d, IDC_KNIFE_A));
                                     angles.push_back(Text(d, IDC_KNIFE_H1));
                                     Type(d, IDC_KNIFE_A, "0");
                                     PressRefusedOK(d, boxes);
                                     // The field still holds the refused 0, so Modify is tested
                                     // with the same bad value. It raises the second of the two
                                     // message boxes and leaves the stored angle at 1.
                                     testkit::ClickButton(d, IDC_KNIFE_MODIFY);
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(angles, (std::vector<std::string>{"1", "3", "57.24"}));
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_DOUBLE_EQ(file.Slot(0).dA, 1.0);
}

// Modify, Add and Delete are pressed in turn, and the file is examined only after the library was
// cancelled: Cancel takes none of them back.
TEST(ToolLibrary, AddDeleteAndModifyChangeTheFileAtOnce)
{
    KnifeFile file(LibrarySlots());
    testkit::MessageBoxRecorder boxes(IDYES);
    CDlgKnifeSet dialog;
    tagGRAVEKNIFEPARA flat = Tool(2, "Flat", KNIFE_FLAT_POINTED, 15.0, 6.0, 0.2);
    dialog.SetKnifePara(flat);
    std::string proposed;
    int nListedAfterDelete = -1;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     Type(d, IDC_KNIFE_W2, "0.5");
                                     // Modify asks nothing in this dialog and keeps the tool's
                                     // name, so it can be clicked directly. Add opens a name
                                     // prompt and has to be posted.
                                     testkit::ClickButton(d, IDC_KNIFE_MODIFY);
                                     // The fields keep the 0.5 tip from the step before, so the
                                     // name proposed for the new tool shows width 3 together with
                                     // tip 0.50.
                                     Type(d, IDC_KNIFE_W1, "3");
                                     PostClick(d, IDC_KNIFE_ADD);
                                 },
                                 [&](HWND prompt) {
                                     proposed = Text(prompt, IDC_KNIFENAME_EDIT);
                                     Type(prompt, IDC_KNIFENAME_EDIT, "Flat3");
                                     testkit::ClickButton(prompt, IDOK);
                                 },
                                 [&](HWND d) {
                                     // The new tool is chosen; the modified one goes.
                                     ClickListItem(d, IDC_KNIFE_LIST, 0);
                                     // Row 0 is the modified "Flat" and row 1 the new "Flat3". The
                                     // list shows flat tools only, so one entry remains after the
                                     // deletion although the file has six slots.
                                     testkit::ClickButton(d, IDC_KNIFE_DELETE);
                                     nListedAfterDelete =
                                         static_cast<int>(SendDlgItemMessageA(d, IDC_KNIFE_LIST, LB_GETCOUNT, 0, 0));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(proposed, "平底刀: 刀径[3.00]角度[15.00]刃宽[0.50]");
    ASSERT_EQ(file.Count(), 6);
    const tagGRAVEKNIFEPARA modified = file.Slot(2);
    // Deletion turns id 2 into -2 and leaves the rest of the slot as it was, so the earlier change
    // of the tip width can still be checked here.
    EXPECT_EQ(modified.nID, -2);
    EXPECT_STREQ(modified.szName, "Flat");
    EXPECT_DOUBLE_EQ(modified.dW2, 0.5);
    const tagGRAVEKNIFEPARA added = file.Slot(5);
    EXPECT_EQ(added.nID, 5);
    EXPECT_STREQ(added.szName, "Flat3");
    EXPECT_EQ(added.nType, KNIFE_FLAT_POINTED);
    EXPECT_DOUBLE_EQ(added.dW1, 3.0);
    EXPECT_EQ(nListedAfterDelete, 1);
}

// The colour chosen is stored with the shown values of the chosen tool at once.
TEST(ToolLibrary, TheColourIsStoredWithTheChosenTool)
{
    KnifeFile file(LibrarySlots());
    CDlgKnifeSet dialog;
    tagGRAVEKNIFEPARA straight = Tool(4, "Straight", KNIFE_STRAIGHT, 3.0, 2.0);
    dialog.SetKnifePara(straight);
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) { PostClick(d, IDC_KNIFE_CHOOSE_COLOR); },
                                 [](HWND colours) {
                                     // The colour dialog's red, green and blue fields.
                                     Type(colours, 706, "0");
                                     Type(colours, 707, "0");
                                     Type(colours, 708, "255");
                                     testkit::ClickButton(colours, IDOK);
                                 },
                                 [](HWND d) { testkit::ClickButton(d, IDCANCEL); }}),
              IDCANCEL);
    EXPECT_EQ(static_cast<COLORREF>(file.Slot(4).nColor), RGB(0, 0, 255));
    // Storing the colour rewrites the tool from the shown fields. For a straight tool the angle
    // field shows 0 and the height stands in H1, so the height has to go back into dA or it would
    // be lost.
    EXPECT_DOUBLE_EQ(file.Slot(4).dA, 3.0);
}

// The lines stay in the order they were drawn, which lets a test address them by index. Only
// straight lines are looked at; rectangles are recorded separately.
std::vector<testkit::LineCall> LinesIn(const testkit::RecordingDC& dc, COLORREF colour)
{
    std::vector<testkit::LineCall> lines;
    for (const testkit::LineCall& line : dc.m_Lines) {
        if (line.pen.lopnColor == colour)
            lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Texts(const testkit::RecordingDC& dc)
{
    std::vector<std::string> texts;
    for (const testkit::TextCall& text : dc.m_Texts)
        texts.push_back(text.text);
    return texts;
}

// The outline is two strokes, from one upper corner down to the tip and from the tip up to the
// other corner, so the tip is the end of the first line.
TEST(ToolPicture, APointedToolIsAVToItsTipWithItsMeasures)
{
    testkit::RecordingDC dc;
    const RECT item = {0, 0, 120, 150};
    DrawKnifeShape(&dc, item, KNIFE_POINTED, 6.0, 30.0, 0.0, 0.0, TRUE);
    const std::vector<testkit::LineCall> outline = LinesIn(dc, PEN_RED);
    ASSERT_EQ(outline.size(), 2u);
    // Two thirds of the tighter side: the 6 mm width takes 80 of the 120 pixels, the depth of
    // 5.196 mm then 69, centred.
    EXPECT_EQ(outline[0].to.x, 60);
    // The depth is 69.28 pixels at this scale. Centred on 75 it runs from 40.36 to 109.64, which
    // gives the pixel rows 40 and 110.
    EXPECT_EQ(outline[0].to.y, 110);
    EXPECT_EQ(outline[0].from.y, 40);
    // Corners whose x values add up to the full width of 120 lie equally far from the middle at
    // 60.
    EXPECT_EQ(outline[0].from.x + outline[1].to.x, 120);
    EXPECT_FALSE(LinesIn(dc, PEN_BLUE).empty());
    EXPECT_EQ(Texts(dc), (std::vector<std::string>{"W1", "H1", "A"}));
}

TEST(ToolPicture, EachShapeHasItsOutlineAndAToolWithoutSizeNone)
{
    struct Shape {
        int nType;
        // The one argument is the angle for the cones and the height H1 for the other types, as in
        // the tool record.
        double dAorH1;
        double dW2;
        double dH2;
        size_t nRedLines;
        std::vector<std::string> labels;
    };
    // The labels are compared in drawing order. The last entry has an angle of 0 and therefore no
    // depth, so neither an outline nor a label may appear.
    const Shape shapes[] = {
        {KNIFE_FLAT_POINTED, 15.0, 0.2, 0.0, 4, {"W1", "H1", "W2", "A"}},
        {KNIFE_STRAIGHT, 3.0, 0.0, 0.0, 4, {"W1", "H1"}},
        {KNIFE_BALL, 1.0, 4.0, 4.0, 3, {"W1", "W2", "H2", "H1"}},
        {KNIFE_POINTED, 0.0, 0.0, 0.0, 0, {}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.nType);
        // Each shape gets its own recorder; a shared one would add up the lines and labels of the
        // shapes before it.
        testkit::RecordingDC dc;
        DrawKnifeShape(&dc, RECT{0, 0, 120, 150}, s.nType, 6.0, s.dAorH1, s.dW2, s.dH2, TRUE);
        EXPECT_EQ(LinesIn(dc, PEN_RED).size(), s.nRedLines);
        EXPECT_EQ(Texts(dc), s.labels);
    }
}

TEST(ModeSample, SweepsRunAlongTheModesDirectionAndContoursNest)
{
    const RECT item = {0, 0, 80, 60};
    testkit::RecordingDC across;
    DrawGraveSample(&across, item, 0);
    const std::vector<testkit::LineCall> rows = LinesIn(across, PEN_RED);
    // One horizontal line is enough. The check does not ask that every red line run in the mode's
    // direction.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const testkit::LineCall& l) {
        return l.from.y == l.to.y && l.from.x != l.to.x;
    }));
    testkit::RecordingDC down;
    DrawGraveSample(&down, item, 1);
    const std::vector<testkit::LineCall> columns = LinesIn(down, PEN_RED);
    EXPECT_TRUE(std::any_of(columns.begin(), columns.end(), [](const testkit::LineCall& l) {
        return l.from.x == l.to.x && l.from.y != l.to.y;
    }));
    // Mode 5: rings shrinking by 2 pixels a side from 5 outside the 60 x 40 sample, until the
    // 50 pixels of height are used up, inside the frame's rectangle.
    testkit::RecordingDC rings;
    DrawGraveSample(&rings, item, 5);
    // The first rectangle is the frame. The outermost ring is 50 high and each next one 4 less, so
    // the heights run 50, 46 and so on down to 2, which makes 13 rings.
    EXPECT_EQ(rings.m_Rectangles.size(), 1u + 13u);
    // The 60 pixel sample is centred in 80 and starts at 10, so the first ring, 5 outside it,
    // starts at 5 and the second at 7.
    EXPECT_EQ(rings.m_Rectangles[1].rect.left, 5);
    EXPECT_EQ(rings.m_Rectangles[2].rect.left, 7);
    testkit::RecordingDC none;
    // Mode 7 has no sample: the frame is all that is drawn.
    DrawGraveSample(&none, item, 7);
    EXPECT_TRUE(LinesIn(none, PEN_RED).empty());
    EXPECT_EQ(none.m_Rectangles.size(), 1u);
}

TEST(ToolCombo, ListsEveryToolInItsColourAndChoosesTheGivenOne)
{
    KnifeFile file(LibrarySlots());
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "tools", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, 150, 120), &host, 8));
    CWordArray ids;
    // The stray id shows that the function empties the array before filling it; otherwise there
    // would be six ids, and positions would no longer match the combo's entries.
    ids.Add(99);
    ResetknifeSet(combo, ids, 3);
    EXPECT_EQ(combo.GetCount(), 5);
    ASSERT_EQ(ids.GetSize(), 5);
    // The id array runs parallel to the list, so the index of a selection gives the tool's id.
    // Tools of every type are listed here, unlike in the library's own list.
    EXPECT_EQ(ids[3], 3);
    EXPECT_EQ(combo.GetCurSel(), 3);
    // The item data carries the tool's colour and not its id, which is why the ids need an array
    // of their own.
    EXPECT_EQ(combo.GetItemData(0), static_cast<DWORD_PTR>(RGB(0, 128, 0)));
    // No tool has id 42, so the first entry is chosen instead of none. This is also a second fill
    // of a combo that already has entries.
    ResetknifeSet(combo, ids, 42);
    EXPECT_EQ(combo.GetCurSel(), 0);
    host.DestroyWindow();
}

} // namespace toollibrarytest
