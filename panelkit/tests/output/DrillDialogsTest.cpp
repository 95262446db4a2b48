// The drilling dialogs driven through their controls: the drilling style they store with the
// drilling tool twice, the hole radius taken from the tool or typed, what they show of a stored
// style, the spins, the point dialog's radius check and refused values.
#include "EngraveStyleFixtures.h"

#include <panelkit/DrillDialogs.h>

#include <itempool/GraveKnifeWidth.h>

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drilldialogstest {

using namespace dialogtest;
using namespace engravestylefixtures;

// Starts from a zeroed record and sets only what the drilling dialogs share, so a field that a
// dialog fills unexpectedly shows up in the comparison with the stored bytes. The callers pass 14
// for the point dialog, 15 for the contour and 16 for the matrix.
tagGRAVEKNIFESTYLE DrillStyle(int nMode, double dDepth, double dRadius)
{
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    style.female = 1;
    style.kind = 1;
    style.depth = dDepth;
    style.mainMode = nMode;
    // For drilling, mainStep carries the hole radius in mm, where the engraving styles keep an
    // overlap fraction such as 0.6.
    style.mainStep = dRadius;
    return style;
}

// Checks the getter the caller uses after the dialog has closed, which must agree with what went
// into the style file. Drilling has a single tool, so the rough and the fine output must both
// equal it. The three records start uninitialised: the comparison holds only if GetGraveStyle
// fills them completely.
template <class Dialog>
void ExpectReturned(Dialog& dialog, const tagGRAVEKNIFESTYLE& want, const tagGRAVEKNIFEPARA& tool)
{
    tagGRAVEKNIFESTYLE style;
    tagGRAVEKNIFEPARA rough;
    tagGRAVEKNIFEPARA fine;
    dialog.GetGraveStyle(style, rough, fine);
    EXPECT_TRUE(SameBytes(style, want));
    EXPECT_TRUE(SameBytes(rough, tool));
    EXPECT_TRUE(SameBytes(fine, tool));
}

class DrillContour : public EngraveStyleTest {
protected:
    // The getter given to the base picks the style file that m_File stands for, so each drilling
    // dialog is tested against its own file.
    DrillContour() : EngraveStyleTest(GetDrillContourGraveFile) {}
};

TEST_F(DrillContour, WithoutAFileTheDefaultsAreStored)
{
    CdlgDrillCounter dialog;
    // An empty input list presses OK on the untouched dialog, so what is stored is the defaults
    // alone.
    ASSERT_EQ(RunInputs(dialog, {}), IDOK);
    // The default radius is the 3 mm of the radius box and not the tool's, which for V30 at 2 mm
    // would be about 1.15.
    tagGRAVEKNIFESTYLE want = DrillStyle(15, 2.0, 3.0);
    // The contour dialog keeps its hole count in extraOption and its spacing in secondStep. Both
    // are written whichever layout is chosen.
    want.extraOption = 4;
    want.secondStep = 5.0;
    EXPECT_TRUE(SameBytes(m_File.Style(), want));
    EXPECT_TRUE(SameBytes(m_File.Rough(), V30()));
    EXPECT_TRUE(SameBytes(m_File.Fine(), V30()));
    ExpectReturned(dialog, want, V30());
}

TEST_F(DrillContour, TheToolsRadiusAndTheLayoutAreStored)
{
    CdlgDrillCounter dialog;
    // The tool is chosen before its radius is asked for, and the layout by spacing is clicked
    // before the controls that it enables, in the order a user could follow.
    ASSERT_EQ(RunInputs(dialog, {ChooseEntry(IDC_DRILL_TOOL, 2), Click(IDC_DRILL_TOOL_RADIUS),
                                 Click(IDC_DRILLCONTOUR_BY_SPACING), Click(IDC_DRILLCONTOUR_LAST_POINT),
                                 TypeIn(IDC_DRILLCONTOUR_SPACING, "2.5"), Click(IDC_DRILL_LAYERED),
                                 TypeIn(IDC_DRILL_LAYER_DEPTH, "0.4")}),
              IDOK);
    // The straight tool drills 1 mm around its axis at any depth.
    tagGRAVEKNIFESTYLE want = DrillStyle(15, 2.0, 1.0);
    // The count stays at its default 4 although the holes are now laid out by spacing: the unused
    // value is stored along with the used one.
    want.extraOption = 4;
    want.secondStep = 2.5;
    // The layout is stored as a number: 0 by count, 1 by spacing, 2 on the points of the contour.
    // The inlay field is borrowed for the last-point box.
    want.thirdMode = 1;
    want.inlay = 1;
    want.layered = 1;
    want.passDepth = 0.4;
    EXPECT_TRUE(SameBytes(m_File.Style(), want));
    EXPECT_TRUE(SameBytes(m_File.Fine(), Straight()));
}

TEST_F(DrillContour, LayoutsEnableTheirFieldsAndTheCountStaysAtLeastOne)
{
    CdlgDrillCounter dialog;
    std::string count;
    // The lambda runs while the dialog is open, because its controls can be read only then. The
    // count is copied out to be compared after the dialog has closed.
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     EXPECT_TRUE(Enabled(d, IDC_DRILLCONTOUR_COUNT));
                                     EXPECT_FALSE(Enabled(d, IDC_DRILLCONTOUR_SPACING));
                                     EXPECT_FALSE(Enabled(d, IDC_DRILLCONTOUR_LAST_POINT));
                                     EXPECT_TRUE(Enabled(d, IDC_DRILL_RADIUS));
                                     EXPECT_FALSE(Enabled(d, IDC_DRILL_LAYER_DEPTH));
                                     // One step down from 1 would give 0 holes, so the spin has to
                                     // leave the 1 standing.
                                     Type(d, IDC_DRILLCONTOUR_COUNT, "1");
                                     testkit::ClickSpin(d, IDC_DRILLCONTOUR_COUNT_SPIN, -1);
                                     count = Text(d, IDC_DRILLCONTOUR_COUNT);
                                     testkit::ClickButton(d, IDC_DRILLCONTOUR_BY_SPACING);
                                     EXPECT_FALSE(Enabled(d, IDC_DRILLCONTOUR_COUNT));
                                     EXPECT_TRUE(Enabled(d, IDC_DRILLCONTOUR_SPACING_SPIN));
                                     EXPECT_TRUE(Enabled(d, IDC_DRILLCONTOUR_LAST_POINT));
                                     // On the points of the contour the holes are already placed,
                                     // so neither a count nor a spacing is needed and both boxes
                                     // go grey.
                                     testkit::ClickButton(d, IDC_DRILLCONTOUR_ON_POINTS);
                                     EXPECT_FALSE(Enabled(d, IDC_DRILLCONTOUR_COUNT));
                                     EXPECT_FALSE(Enabled(d, IDC_DRILLCONTOUR_SPACING));
                                     // With the tool's radius the box becomes a display: its spin
                                     // is disabled and the value is computed from the tool and the
                                     // depth.
                                     testkit::ClickButton(d, IDC_DRILL_TOOL_RADIUS);
                                     EXPECT_FALSE(Enabled(d, IDC_DRILL_RADIUS_SPIN));
                                     // V30 drills 2 tan 30° = 1.1547 mm around its axis at 2 mm.
                                     EXPECT_EQ(Text(d, IDC_DRILL_RADIUS), "1.15");
                                     testkit::ClickButton(d, IDC_DRILL_LAYERED);
                                     EXPECT_TRUE(Enabled(d, IDC_DRILL_LAYER_DEPTH));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(count, "1");
    // Cancel must not create the style file, even after values were changed in the dialog.
    EXPECT_FALSE(m_File.Exists());
}

// The style has no flag for "radius of the tool". On opening, the dialog finds out by comparing
// the stored radius with the one the stored tool gives, within a small tolerance: 1.000001 counts
// as 1, while 1.5 is a typed radius.
TEST_F(DrillContour, AStoredRadiusOpensAsTheToolsOnlyWhenItIsTheTools)
{
    struct Stored {
        double dRadius;
        bool bToolRadius;
        const char* pszShown;
    };
    // The straight tool's radius is 1 mm.
    for (const Stored& s : {Stored{1.000001, true, "1"}, Stored{1.5, false, "1.5"}}) {
        tagGRAVEKNIFESTYLE stored = DrillStyle(15, 3.0, s.dRadius);
        // Layout 2 and count 7 differ from the defaults 0 and 4, so the checks below can pass only
        // if the dialog read them from the file.
        stored.thirdMode = 2;
        stored.extraOption = 7;
        m_File.Write(stored, Straight(), Straight());
        // A new dialog for each case, opened after the file is written, so nothing carries over
        // from the case before.
        CdlgDrillCounter dialog;
        ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                         EXPECT_EQ(Checked(d, IDC_DRILL_TOOL_RADIUS), s.bToolRadius) << s.dRadius;
                                         EXPECT_EQ(Text(d, IDC_DRILL_RADIUS), s.pszShown);
                                         EXPECT_EQ(Text(d, IDC_DRILL_DEPTH), "3");
                                         EXPECT_EQ(Text(d, IDC_DRILLCONTOUR_COUNT), "7");
                                         EXPECT_TRUE(Checked(d, IDC_DRILLCONTOUR_ON_POINTS));
                                         EXPECT_EQ(ShownEntry(d, IDC_DRILL_TOOL), "Straight");
                                         testkit::ClickButton(d, IDCANCEL);
                                     }}),
                  IDCANCEL);
    }
}

// The tool drilled with is the one the list shows, also when the stored one left the library.
TEST_F(DrillContour, AToolThatLeftTheLibraryGivesWayToTheOneShown)
{
    // The tool with ID 9 exists only in the style file and not in the library, so the list cannot
    // select it and shows V30 instead.
    m_File.Write(DrillStyle(15, 1.0, 3.0), Tool(9, "Gone", KNIFE_STRAIGHT, 9.0, 9.0), ZeroTool());
    CdlgDrillCounter dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_EQ(ShownEntry(d, IDC_DRILL_TOOL), "V30");
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // The untouched dialog must replace the missing tool in the file with the one the user saw
    // when pressing OK.
    EXPECT_TRUE(SameBytes(m_File.Rough(), V30()));
}

// A refused value writes nothing, not even the values read before it.
const RefusedCase CONTOUR_REFUSED[] = {
    {"spacing_0_by_spacing", {Click(IDC_DRILLCONTOUR_BY_SPACING), TypeIn(IDC_DRILLCONTOUR_SPACING, "0")}},
    {"count_text", {TypeIn(IDC_DRILLCONTOUR_COUNT, "four")}},
};

class DrillContourRefusal : public EngraveStyleTest, public ::testing::WithParamInterface<RefusedCase> {
protected:
    DrillContourRefusal() : EngraveStyleTest(GetDrillContourGraveFile) {}
};

TEST_P(DrillContourRefusal, KeepsTheDialogOpenAndStoresNothing)
{
    // The refusal is checked by the shared helper, which gets the dialog type, the case with its
    // inputs and the file that must stay unwritten.
    ExpectRefused<CdlgDrillCounter>(GetParam(), m_File);
}

// The test names are made from the printed cases, so each case needs its own name, built from
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, DrillContourRefusal, ::testing::ValuesIn(CONTOUR_REFUSED),
                         ::testing::PrintToStringParamName());

class DrillMatrix : public EngraveStyleTest {
protected:
    DrillMatrix() : EngraveStyleTest(GetDrillMatrixGraveFile) {}
};

// A distance of zero would put endless holes in one place. Both 0 and 0.000001 count as nothing
// and are replaced by 0.1 mm, so the test is on a small threshold and not on exact zero.
TEST_F(DrillMatrix, DistancesOfNothingBecomeATenthInTheStyleAndTheDialog)
{
    CDlgDrillMatrix dialog;
    ASSERT_EQ(RunInputs(dialog, {TypeIn(IDC_DRILLMATRIX_HORZ, "0"), TypeIn(IDC_DRILLMATRIX_VERT, "0.000001"),
                                 Click(IDC_DRILLMATRIX_CLIP), Click(IDC_DRILLMATRIX_STAGGERED),
                                 Click(IDC_DRILLMATRIX_OFF_BORDER)}),
              IDOK);
    tagGRAVEKNIFESTYLE want = DrillStyle(16, 3.0, 1.0);
    // The horizontal distance lies in thirdStep and the vertical one in secondStep. Clipping goes
    // to thirdMode, staggering to extraOption and keeping off the border to inlay.
    want.thirdStep = 0.1;
    want.secondStep = 0.1;
    want.thirdMode = 1;
    want.extraOption = 1;
    want.inlay = 1;
    EXPECT_TRUE(SameBytes(m_File.Style(), want));
    // The public members must carry the corrected distances too, or a caller reading them would
    // see other values than the file holds.
    EXPECT_DOUBLE_EQ(dialog.m_dHorzDistance, 0.1);
    EXPECT_DOUBLE_EQ(dialog.m_dVertDistance, 0.1);
    ExpectReturned(dialog, want, V30());
}

TEST_F(DrillMatrix, TheStoredLayoutIsShownAndTheSpinsStepByTheirOwn)
{
    tagGRAVEKNIFESTYLE stored = DrillStyle(16, 3.0, 1.0);
    stored.thirdStep = 2.0;
    stored.secondStep = 4.0;
    // Clipping is off while staggering is on: the dialog still shows the tick but disables its
    // box, so the stored choice survives until clipping is switched on.
    stored.thirdMode = 0;
    stored.extraOption = 1;
    m_File.Write(stored, Flat(), Flat());
    CDlgDrillMatrix dialog;
    std::vector<std::string> shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     EXPECT_TRUE(Checked(d, IDC_DRILLMATRIX_STAGGERED));
                                     // Staggering is for clipping only.
                                     EXPECT_FALSE(Enabled(d, IDC_DRILLMATRIX_STAGGERED));
                                     testkit::ClickButton(d, IDC_DRILLMATRIX_CLIP);
                                     EXPECT_TRUE(Enabled(d, IDC_DRILLMATRIX_STAGGERED));
                                     // The horizontal spin steps by 0.1, from 2 to 2.1, and the
                                     // vertical one by 1, from 4 to 5.
                                     testkit::ClickSpin(d, IDC_DRILLMATRIX_HORZ_SPIN, 1);
                                     shown.push_back(Text(d, IDC_DRILLMATRIX_HORZ));
                                     testkit::ClickSpin(d, IDC_DRILLMATRIX_VERT_SPIN, 1);
                                     shown.push_back(Text(d, IDC_DRILLMATRIX_VERT));
                                     // Six steps down from 5 would give -1; the spin stops at 0.
                                     // Zero is allowed here because OK turns it into 0.1.
                                     testkit::ClickSpin(d, IDC_DRILLMATRIX_VERT_SPIN, -6);
                                     shown.push_back(Text(d, IDC_DRILLMATRIX_VERT));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"2.1", "5", "0"}));
}

class DrillPoint : public EngraveStyleTest {
protected:
    DrillPoint() : EngraveStyleTest(GetDrillPtGraveFile) {}
};

TEST_F(DrillPoint, ARadiusSmallerThanTheToolIsRaisedAndOKAskedAgain)
{
    // The recorder has to exist before the first OK, as it takes the message box that would
    // otherwise wait for a user.
    testkit::MessageBoxRecorder boxes;
    CDlgDrillPoint dialog;
    std::string shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     barhost::ChooseIn(d, IDC_DRILL_TOOL, 2);
                                     // This dialog opens with the tool's radius ticked, so the
                                     // click unticks it and the radius can be typed.
                                     testkit::ClickButton(d, IDC_DRILL_TOOL_RADIUS);
                                     Type(d, IDC_DRILL_DEPTH, "1");
                                     Type(d, IDC_DRILL_RADIUS, "0.5");
                                     // The first OK finds 0.5 below the straight tool's 1 mm,
                                     // reports it and raises the box to 1, but neither closes the
                                     // dialog nor writes the file. The second OK, further down,
                                     // accepts the raised value.
                                     testkit::ClickButton(d, IDOK);
                                     shown = Text(d, IDC_DRILL_RADIUS);
                                     EXPECT_FALSE(m_File.Exists());
                                     testkit::ClickButton(d, IDC_DRILLPOINT_MANUAL);
                                     Type(d, IDC_DRILLPOINT_X, "-12.5");
                                     Type(d, IDC_DRILLPOINT_Y, "40");
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // Exactly one box: the second OK must not complain again about the radius that the dialog
    // itself put in.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "钻孔半径太小！");
    EXPECT_EQ(shown, "1");
    // The style holds mode, depth and radius only. The typed position reaches the caller through
    // the dialog's members.
    EXPECT_TRUE(SameBytes(m_File.Style(), DrillStyle(14, 1.0, 1.0)));
    EXPECT_TRUE(SameBytes(m_File.Rough(), Straight()));
    EXPECT_EQ(dialog.m_bManualPos, 1);
    EXPECT_DOUBLE_EQ(dialog.m_dPosX, -12.5);
    EXPECT_DOUBLE_EQ(dialog.m_dPosY, 40.0);

    // The position is never stored: the next one starts at the origin, typed by nobody.
    CDlgDrillPoint next;
    ASSERT_EQ(RunDialog(next, {[](HWND d) {
                                   EXPECT_FALSE(Checked(d, IDC_DRILLPOINT_MANUAL));
                                   EXPECT_FALSE(Enabled(d, IDC_DRILLPOINT_X));
                                   EXPECT_EQ(Text(d, IDC_DRILLPOINT_X), "0");
                                   // Radius and tool do come back from the file that the first
                                   // dialog wrote, which shows that the position alone is left
                                   // out.
                                   EXPECT_EQ(Text(d, IDC_DRILL_RADIUS), "1");
                                   EXPECT_EQ(ShownEntry(d, IDC_DRILL_TOOL), "Straight");
                                   testkit::ClickButton(d, IDCANCEL);
                               }}),
              IDCANCEL);
}

TEST_F(DrillPoint, TheToolsRadiusFollowsTheDepth)
{
    CDlgDrillPoint dialog;
    std::vector<std::string> shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     EXPECT_TRUE(Checked(d, IDC_DRILL_TOOL_RADIUS));
                                     testkit::ClickSpin(d, IDC_DRILL_DEPTH_SPIN, 10);
                                     shown.push_back(Text(d, IDC_DRILL_RADIUS));
                                     // Twenty steps down from the depth that ten steps up had
                                     // reached would go below zero, so the depth stops at 0.
                                     testkit::ClickSpin(d, IDC_DRILL_DEPTH_SPIN, -20);
                                     shown.push_back(Text(d, IDC_DRILL_DEPTH));
                                     Type(d, IDC_DRILL_DEPTH, "2");
                                     // Typing alone does not finish an entry. Leaving the box
                                     // makes the dialog compute the radius for the new depth of 2
                                     // mm.
                                     testkit::FocusAndLeave(d, IDC_DRILL_DEPTH);
                                     shown.push_back(Text(d, IDC_DRILL_RADIUS));
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // V30: 1 tan 30° = 0.577 mm at 1 mm, 2 tan 30° = 1.155 mm at 2 mm; stored unrounded.
    EXPECT_EQ(shown, (std::vector<std::string>{"0.58", "0", "1.15"}));
    tagGRAVEKNIFEPARA tool = V30();
    // The expected radius comes from the tool geometry at full precision. Storing the 1.15 from
    // the box instead of 1.1547 would fail here.
    EXPECT_DOUBLE_EQ(m_File.Style().mainStep, GetTopWidthByHeight(tool, 2.0));
}

} // namespace drilldialogstest
