// The split-engraving attributes dialog driven through its controls: the style and active tool
// it stores in the tool file, the depth cut back to what the tool reaches, the fields of each
// shape, the spins and the tool buttons.
#include "GraveOutFixtures.h"

#include <panelkit/DlgGraveSplitAtrtr.h>
#include <panelkit/DlgKnifeSet.h>

#include "../dialogs/BarHost.h"
#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <string>

namespace splitattributestest {

using namespace dialogtest;
using graveoutfixtures::KnifeFile;
using graveoutfixtures::Tool;

// Mode 6 and the extra value 7.5 are markers. The dialog writes mode 8 and leaves the extra value
// at 0, so a test that finds either marker after OK knows the old record was kept instead of
// replaced.
tagGRAVEKNIFESTYLE StoredStyle(double dDepth, int nCompensation)
{
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    style.depth = dDepth;
    style.toolCompensation = nCompensation;
    style.mainMode = 6;
    style.extraValue = 7.5;
    return style;
}

// V30 is the active tool; the style asks for 10 mm, deeper than it reaches.
class SplitAttributes : public ::testing::Test {
protected:
    // The tool file is set up in the initialiser list, before the body stores the style, because
    // the style goes into that same file and m_File.Style() reads it back from there. Tool id 0 is
    // both the first slot and the active tool. googletest builds a new fixture for each test, so
    // every test starts from these two tools and a depth of 10.
    SplitAttributes()
        : m_File({Tool(0, "V30", KNIFE_POINTED, 30.0, 6.0), Tool(1, "Straight", KNIFE_STRAIGHT, 3.0, 2.0)},
                 Tool(0, "V30", KNIFE_POINTED, 30.0, 6.0))
    {
        tagGRAVEKNIFESTYLE style = StoredStyle(10.0, 0);
        SetGraveKnifeStyle(style);
    }
    KnifeFile m_File;
};

// OK takes two presses here. The first finds 10 mm too deep, corrects the field and leaves the
// dialog open with nothing stored; the second accepts the corrected depth and closes. The limit is
// half the width over the tangent of the angle: 3 / tan 30° = 5.196 mm.
TEST_F(SplitAttributes, ADepthBeyondTheToolIsCutBackBeforeAnythingIsStored)
{
    CDlgGraveSplitAtrtr dialog;
    std::string shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     EXPECT_EQ(Text(d, IDC_SPLITATTR_DEPTH), "10");
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_SPLITATTR_TOOL, CB_GETCURSEL, 0, 0), 0);
                                     EXPECT_EQ(Text(d, IDC_SPLITATTR_A), "30");
                                     // The stored compensation is 0, so one click turns it on, and
                                     // the record written by the second OK must hold 1.
                                     testkit::ClickButton(d, IDC_SPLITATTR_COMPENSATE);
                                     testkit::ClickButton(d, IDOK);
                                     // The text has to be read between the two presses, since the
                                     // second OK ends the dialog and its controls with it.
                                     shown = Text(d, IDC_SPLITATTR_DEPTH);
                                     EXPECT_DOUBLE_EQ(m_File.Style().depth, 10.0);
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // 5.196 mm is cut to 5.19, not rounded to 5.2.
    EXPECT_EQ(shown, "5.19");
    const tagGRAVEKNIFESTYLE style = m_File.Style();
    // The stored depth is the number shown in the field, 5.19, and not the exact 5.196 it came
    // from.
    EXPECT_DOUBLE_EQ(style.depth, 5.19);
    EXPECT_EQ(style.female, 1);
    // Mode 8, second mode -1 and step 0.1 are what the dialog itself writes on OK, whatever the
    // stored style held; the fixture's style had mode 6.
    EXPECT_EQ(style.mainMode, 8);
    EXPECT_EQ(style.secondMode, -1);
    EXPECT_DOUBLE_EQ(style.mainStep, 0.1);
    EXPECT_EQ(style.toolCompensation, 1);
    // A new record: nothing of the stored style beyond what the dialog writes.
    EXPECT_DOUBLE_EQ(style.extraValue, 0.0);
    const tagGRAVEKNIFEPARA active = m_File.Active();
    EXPECT_EQ(active.nID, 0);
    EXPECT_STREQ(active.szName, "V30");
    EXPECT_EQ(active.nType, KNIFE_POINTED);
    EXPECT_DOUBLE_EQ(active.dA, 30.0);
    EXPECT_DOUBLE_EQ(active.dW1, 6.0);
    // The dialog hands the same tool out twice. The comparison covers every byte of the record,
    // including those after the end of the name, so both have to be filled as whole copies. The
    // width check that follows rules out two records that are equal only because they are empty.
    EXPECT_EQ(std::memcmp(&dialog.m_Knife1, &dialog.m_Knife2, sizeof dialog.m_Knife1), 0);
    EXPECT_DOUBLE_EQ(dialog.m_Knife1.dW1, 6.0);
}

// One record value serves two meanings: the field labelled as an angle for a cone holds the
// cutting height H1 for a straight tool. Its label therefore has to change with the shape, or a
// height of 3 would be read as 3 degrees.
TEST_F(SplitAttributes, EachShapeLabelsAndEnablesItsFields)
{
    CDlgGraveSplitAtrtr dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_EQ(Text(d, IDC_SPLITATTR_A_LABEL), "角度A");
                                     EXPECT_FALSE(Enabled(d, IDC_SPLITATTR_W2));
                                     barhost::ChooseIn(d, IDC_SPLITATTR_TOOL, 1);
                                     // Choosing a tool also moves the shape list to that tool's
                                     // shape, and the labels, values and enabled fields follow
                                     // from it.
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_SPLITATTR_SHAPE, CB_GETCURSEL, 0, 0), 2);
                                     EXPECT_EQ(Text(d, IDC_SPLITATTR_A_LABEL), "刃高H1");
                                     EXPECT_EQ(Text(d, IDC_SPLITATTR_W2_LABEL), "刃宽W2");
                                     EXPECT_EQ(Text(d, IDC_SPLITATTR_A), "3");
                                     EXPECT_EQ(Text(d, IDC_SPLITATTR_W1), "2");
                                     EXPECT_FALSE(Enabled(d, IDC_SPLITATTR_W2));
                                     EXPECT_FALSE(Enabled(d, IDC_SPLITATTR_H2));
                                     // From here the shape is changed by hand with no other tool
                                     // chosen, so the fields must follow the shape list alone.
                                     // Shape 3 uses both W2 and H2.
                                     barhost::ChooseIn(d, IDC_SPLITATTR_SHAPE, 3);
                                     EXPECT_TRUE(Enabled(d, IDC_SPLITATTR_W2));
                                     EXPECT_TRUE(Enabled(d, IDC_SPLITATTR_H2));
                                     EXPECT_EQ(Text(d, IDC_SPLITATTR_W1_LABEL), "刃宽W1");
                                     // Going from shape 3 to shape 1 checks that fields are
                                     // switched off again as well as on: W2 stays usable, H2 does
                                     // not, and the first field is an angle once more.
                                     barhost::ChooseIn(d, IDC_SPLITATTR_SHAPE, 1);
                                     EXPECT_TRUE(Enabled(d, IDC_SPLITATTR_W2));
                                     EXPECT_FALSE(Enabled(d, IDC_SPLITATTR_H2));
                                     EXPECT_EQ(Text(d, IDC_SPLITATTR_A_LABEL), "角度A");
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    // Cancel stores nothing.
    EXPECT_DOUBLE_EQ(m_File.Style().depth, 10.0);
}

TEST_F(SplitAttributes, SpinsStepATenthAndStopAtAHundredth)
{
    CDlgGraveSplitAtrtr dialog;
    std::vector<std::string> values;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     // 0.05 is less than one step of 0.1, so a step down would
                                     // give -0.05; the spin stops at 0.01 instead. Two steps up
                                     // then count from that limit: 0.01 + 0.2 = 0.21.
                                     Type(d, IDC_SPLITATTR_W1, "0.05");
                                     testkit::ClickSpin(d, IDC_SPLITATTR_W1_SPIN, -1);
                                     values.push_back(Text(d, IDC_SPLITATTR_W1));
                                     testkit::ClickSpin(d, IDC_SPLITATTR_W1_SPIN, 2);
                                     values.push_back(Text(d, IDC_SPLITATTR_W1));
                                     // The depth starts at the stored 10, so one step down shows
                                     // 9.9.
                                     testkit::ClickSpin(d, IDC_SPLITATTR_DEPTH_SPIN, -1);
                                     values.push_back(Text(d, IDC_SPLITATTR_DEPTH));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(values, (std::vector<std::string>{"0.01", "0.21", "9.9"}));
}

// The script has one function per dialog in the order they come up: the main dialog, the name
// prompt, the main dialog again. Each change reaches the file when its button is pressed, which is
// why all of them are still there after the final Cancel.
TEST_F(SplitAttributes, ToolButtonsChangeTheLibraryAtOnce)
{
    testkit::MessageBoxRecorder boxes(IDYES);
    CDlgGraveSplitAtrtr dialog;
    int nToolsAfterDelete = -1;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     Type(d, IDC_SPLITATTR_W1, "5");
                                     // The click is posted because it opens a modal prompt. A sent
                                     // click would return only once that prompt had closed, and it
                                     // is the next step that closes it.
                                     PostClick(d, IDC_SPLITATTR_MODIFY);
                                 },
                                 [](HWND prompt) {
                                     Type(prompt, IDC_KNIFENAME_EDIT, "V30 five");
                                     testkit::ClickButton(prompt, IDOK);
                                 },
                                 [](HWND d) {
                                     EXPECT_EQ(Text(d, IDC_SPLITATTR_TOOL), "V30 five");
                                     Type(d, IDC_SPLITATTR_W1, "4");
                                     PostClick(d, IDC_SPLITATTR_ADD);
                                 },
                                 [](HWND prompt) {
                                     Type(prompt, IDC_KNIFENAME_EDIT, "V30 four");
                                     testkit::ClickButton(prompt, IDOK);
                                 },
                                 [&](HWND d) {
                                     // The added tool goes to the end of the list, index 2, and
                                     // becomes the chosen one. The straight tool at index 1 must
                                     // be picked explicitly before Delete.
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_SPLITATTR_TOOL, CB_GETCURSEL, 0, 0), 2);
                                     barhost::ChooseIn(d, IDC_SPLITATTR_TOOL, 1);
                                     testkit::ClickButton(d, IDC_SPLITATTR_DELETE);
                                     nToolsAfterDelete = static_cast<int>(
                                         SendDlgItemMessageA(d, IDC_SPLITATTR_TOOL, CB_GETCOUNT, 0, 0));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    // Deleting leaves the slot in the file, so there are still three slots while the list shows
    // two tools. The other tools keep their positions, and an id goes on matching its slot.
    ASSERT_EQ(m_File.Count(), 3);
    const tagGRAVEKNIFEPARA modified = m_File.Slot(0);
    EXPECT_EQ(modified.nID, 0);
    EXPECT_STREQ(modified.szName, "V30 five");
    EXPECT_DOUBLE_EQ(modified.dW1, 5.0);
    // A deleted tool is marked by its negated id, here 1 turned into -1.
    EXPECT_EQ(m_File.Slot(1).nID, -1);
    const tagGRAVEKNIFEPARA added = m_File.Slot(2);
    EXPECT_EQ(added.nID, 2);
    EXPECT_STREQ(added.szName, "V30 four");
    EXPECT_DOUBLE_EQ(added.dW1, 4.0);
    EXPECT_EQ(nToolsAfterDelete, 2);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// A cone of angle 0 has no depth to cut back to: OK refuses it.
TEST_F(SplitAttributes, AConeWithoutAnAngleIsRefused)
{
    testkit::MessageBoxRecorder boxes;
    CDlgGraveSplitAtrtr dialog;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     Type(d, IDC_SPLITATTR_A, "0");
                                     PressRefusedOK(d, boxes);
                                     // The dialog must still be open for this Cancel to reach it,
                                     // so the IDCANCEL result also shows that the refused OK did
                                     // not end it.
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_DOUBLE_EQ(m_File.Style().depth, 10.0);
}

// This test does without the fixture, whose constructor would set up a tool file. The dialog is
// only opened and cancelled, so the defaults found in the file afterwards do not depend on OK.
TEST(SplitAttributesFirstRun, WithoutAToolFileTheDefaultStyleIsStored)
{
    DeleteFileA(graveoutfixtures::KnifeFilePath().c_str());
    CDlgGraveSplitAtrtr dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_EQ(Text(d, IDC_SPLITATTR_DEPTH), "3");
                                     EXPECT_FALSE(Checked(d, IDC_SPLITATTR_COMPENSATE));
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_SPLITATTR_TOOL, CB_GETCOUNT, 0, 0), 0);
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    const testkit::Bytes bytes = testkit::ReadFileBytes(graveoutfixtures::KnifeFilePath());
    // The file is removed before the first check on its bytes, since a failing ASSERT leaves the
    // test at once and would leave the file behind for later tests.
    DeleteFileA(graveoutfixtures::KnifeFilePath().c_str());
    // The size is asserted first because the copy below takes a whole style record from the front
    // of these bytes.
    ASSERT_EQ(bytes.size(), 316u);
    tagGRAVEKNIFESTYLE style;
    std::memcpy(static_cast<void*>(&style), bytes.data(), sizeof style);
    EXPECT_DOUBLE_EQ(style.depth, 3.0);
    EXPECT_EQ(style.female, 1);
    // Modes 6 and 0 and step 0.2 tell the default style from the one the dialog writes on OK,
    // which has 8, -1 and 0.1.
    EXPECT_EQ(style.mainMode, 6);
    EXPECT_EQ(style.secondMode, 0);
    EXPECT_DOUBLE_EQ(style.mainStep, 0.2);
}

} // namespace splitattributestest
