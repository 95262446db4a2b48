// The cut-letter dialog driven through its controls: the style and tool it stores, what it shows
// of a stored style, the rules of the contour kinds and the 3D path, the depth kept within the
// tool and a refused corner distance; and the router dialog's enabling and spins.
#include "EngraveStyleFixtures.h"

#include <panelkit/CutLetterDialogs.h>

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cutletterdialogstest {

using namespace dialogtest;
using namespace engravestylefixtures;

// What the dialog stores when OK is pressed at once without a style file.
tagGRAVEKNIFESTYLE CutLetterStyle()
{
    // The cases start from this style and change only what their inputs change, so a new default
    // belongs here and not in each row.
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    style.kind = 1;
    style.depth = 2.0;
    style.female = 1;
    // The contour kind: 4 is stored by default, 8 after choosing the outer contour and 7 for the
    // contour as drawn.
    style.mainMode = 4;
    style.secondMode = -1;
    // Stored even though the corner field is disabled until a 3D path is chosen.
    style.cornerDistance = 0.1;
    style.toolCompensation = 1;
    // The pass depth goes out although layered stays 0.
    style.passDepth = 0.2;
    // The bridge dialog's length of nothing goes out as a tenth.
    style.bridgeLength = 0.1f;
    return style;
}

// want receives the default style and changes it into the expected one, so a row names only the
// differences. The tool is the one expected in every place where the dialog puts it.
struct CutLetterCase {
    const char* name;
    bool bStored;  // the file holds CutLetterStyle with bridges and lead-ins
    std::vector<Input> inputs;
    std::function<void(tagGRAVEKNIFESTYLE&)> want;
    tagGRAVEKNIFEPARA tool;
};

void PrintTo(const CutLetterCase& c, std::ostream* os)
{
    *os << c.name;
}

// A click on a box toggles it, so its result depends on the state before. Compensation is on by
// default, so one click on it turns it off. The names also become test names and must be unique.
const CutLetterCase CUT_LETTER_CASES[] = {
    {"defaults", false, {}, [](tagGRAVEKNIFESTYLE&) {}, V30()},
    {"typed",
     false,
     {ChooseEntry(IDC_ENGRAVE_MAIN_TOOL, 2), TypeIn(IDC_ENGRAVE_DEPTH, "1.5"), Click(IDC_CUTLETTER_COMPENSATE),
      Click(IDC_ENGRAVE_CW), Click(IDC_ENGRAVE_KEEP_CORNERS), Click(IDC_ENGRAVE_LAYERED),
      TypeIn(IDC_ENGRAVE_PASS_DEPTH, "0.3"), Click(IDC_ENGRAVE_INLAY), TypeIn(IDC_ENGRAVE_INLAY_GAP, "0.25")},
     [](tagGRAVEKNIFESTYLE& s) {
         s.depth = 1.5;
         // On by default, so the click in this row turns it off.
         s.toolCompensation = 0;
         s.contourDirection = 1;
         s.keepSharpCorners = 1;
         s.layered = 1;
         s.passDepth = 0.3;
         s.inlay = 1;
         s.inlayGap = 0.25;
     },
     Straight()},
    {"outer_3d_path",
     true,
     {Click(IDC_CUTLETTER_OUTER), Click(IDC_CUTLETTER_COMPENSATE), Click(IDC_CUTLETTER_3D),
      TypeIn(IDC_CUTLETTER_CORNER, "0.5")},
     [](tagGRAVEKNIFESTYLE& s) {
         // The bridges and lead-ins from the file must go out again, though the lead-in button is
         // disabled for an outer 3D path.
         s = WithBridgeAndLead(s);
         s.mainMode = 8;
         // Marks the 3D path. The row first clears the compensation, but choosing 3D turns it on
         // again, so toolCompensation keeps its default of 1 here.
         s.thirdMode = 1;
         s.cornerDistance = 0.5;
     },
     V30()},
    {"as_drawn_drops_bridges_and_corner",
     true,
     {Click(IDC_CUTLETTER_AS_DRAWN)},
     [](tagGRAVEKNIFESTYLE& s) {
         // WithBridgeAndLead is not applied in this row although the file held its values, so they
         // must be gone from the result.
         s.mainMode = 7;
         s.cornerDistance = 0.0;
         // Here not even the default length of a tenth is stored.
         s.bridgeLength = 0.0f;
     },
     V30()},
};

// Takes WithParamInterface and not TestWithParam, because EngraveStyleTest is already the fixture
// and a second testing::Test base would be ambiguous.
class CutLetterStore : public EngraveStyleTest, public ::testing::WithParamInterface<CutLetterCase> {
protected:
    CutLetterStore() : EngraveStyleTest(GetSpltGraveFile) {}
};

TEST_P(CutLetterStore, TheControlsGiveTheStoredStyleWithTheToolTwice)
{
    const CutLetterCase& c = GetParam();
    // The file has to be there before the dialog is made and run. Without it the dialog starts
    // from its own defaults.
    if (c.bStored)
        m_File.Write(WithBridgeAndLead(CutLetterStyle()), V30(), V30());
    CDlgSplitEngrave dialog;
    ASSERT_EQ(RunInputs(dialog, c.inputs), IDOK);
    tagGRAVEKNIFESTYLE want = CutLetterStyle();
    // Applied to the defaults even when a file was stored, so such a row has to add the bridges
    // and lead-ins itself if they are to be kept.
    c.want(want);
    EXPECT_TRUE(SameBytes(m_File.Style(), want));
    // The dialog has a single tool, which is written to both the rough and the fine place and is
    // also left in m_Knife for the caller.
    EXPECT_TRUE(SameBytes(m_File.Rough(), c.tool));
    EXPECT_TRUE(SameBytes(m_File.Fine(), c.tool));
    EXPECT_TRUE(SameBytes(dialog.m_Knife, c.tool));
}

INSTANTIATE_TEST_SUITE_P(Cases, CutLetterStore, ::testing::ValuesIn(CUT_LETTER_CASES),
                         ::testing::PrintToStringParamName());

// The same fixture without a parameter, for the tests that look at the open dialog. GoogleTest
// does not let TEST_F and TEST_P share one suite.
class CutLetter : public EngraveStyleTest {
protected:
    CutLetter() : EngraveStyleTest(GetSpltGraveFile) {}
};

TEST_F(CutLetter, AStoredOuter3DPathOpensAsStored)
{
    tagGRAVEKNIFESTYLE stored = CutLetterStyle();
    stored.mainMode = 8;
    stored.thirdMode = 1;
    // Stored as off on purpose: a 3D path needs the compensation, so the box must be ticked on
    // opening all the same.
    stored.toolCompensation = 0;
    stored.cornerDistance = 0.75;
    // The rough place of the file is not this dialog's: the tool is the second one.
    m_File.Write(stored, Ball(), Flat());
    CDlgSplitEngrave dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_TRUE(Checked(d, IDC_CUTLETTER_OUTER));
                                     EXPECT_TRUE(Checked(d, IDC_CUTLETTER_3D));
                                     EXPECT_TRUE(Checked(d, IDC_CUTLETTER_COMPENSATE));
                                     EXPECT_EQ(Text(d, IDC_CUTLETTER_CORNER), "0.75");
                                     // The corner distance can be edited because the 3D path is
                                     // on. Without 3D it is disabled.
                                     EXPECT_TRUE(Enabled(d, IDC_CUTLETTER_CORNER));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_LEAD));
                                     // Ball was written to the first place and Flat to the second,
                                     // so Ball here would mean the wrong one was read.
                                     EXPECT_EQ(ShownEntry(d, IDC_ENGRAVE_MAIN_TOOL), "Flat");
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
}

TEST_F(CutLetter, ContourKindsAndThe3DPathEnableWhatTheyAllow)
{
    CDlgSplitEngrave dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_FALSE(Enabled(d, IDC_CUTLETTER_CORNER));
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_BRIDGE));
                                     // This box and the compensation are first put to the opposite
                                     // of what a 3D path wants, so that the next click has to
                                     // change both.
                                     testkit::ClickButton(d, IDC_ENGRAVE_KEEP_CORNERS);
                                     testkit::ClickButton(d, IDC_CUTLETTER_COMPENSATE);
                                     // A 3D path compensates the tool and keeps no sharp corners.
                                     testkit::ClickButton(d, IDC_CUTLETTER_3D);
                                     EXPECT_TRUE(Checked(d, IDC_CUTLETTER_COMPENSATE));
                                     EXPECT_FALSE(Checked(d, IDC_ENGRAVE_KEEP_CORNERS));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_KEEP_CORNERS));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_LEAD));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_BRIDGE));
                                     EXPECT_TRUE(Enabled(d, IDC_CUTLETTER_CORNER));
                                     // The 3D box is not clicked here, so it stays ticked but
                                     // disabled.
                                     testkit::ClickButton(d, IDC_CUTLETTER_AS_DRAWN);
                                     EXPECT_FALSE(Enabled(d, IDC_CUTLETTER_COMPENSATE));
                                     EXPECT_FALSE(Enabled(d, IDC_CUTLETTER_3D));
                                     EXPECT_FALSE(Enabled(d, IDC_CUTLETTER_CORNER));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_CW));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_BRIDGE));
                                     // Free again, because a contour as drawn makes no use of the
                                     // 3D path that had locked it.
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_KEEP_CORNERS));
                                     testkit::ClickButton(d, IDC_CUTLETTER_INNER);
                                     // Back on the inner contour, the 3D box that stayed ticked
                                     // takes effect again without another click.
                                     EXPECT_TRUE(Enabled(d, IDC_CUTLETTER_CORNER));
                                     // Clears the 3D box, which disables the corner distance and
                                     // gives the lead-in back.
                                     testkit::ClickButton(d, IDC_CUTLETTER_3D);
                                     EXPECT_FALSE(Enabled(d, IDC_CUTLETTER_CORNER));
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_LEAD));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    // Opening, changing and cancelling must not create the style file.
    EXPECT_FALSE(m_File.Exists());
}

TEST_F(CutLetter, ADepthBeyondTheToolIsCutBackBeforeAnythingIsStored)
{
    CDlgSplitEngrave dialog;
    std::string shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     Type(d, IDC_ENGRAVE_DEPTH, "4");
                                     // The first OK only cuts the depth back and leaves the dialog
                                     // open, so the new value can be seen before it is accepted.
                                     testkit::ClickButton(d, IDOK);
                                     shown = Text(d, IDC_ENGRAVE_DEPTH);
                                     EXPECT_FALSE(m_File.Exists());
                                     // The depth is now within the tool, so the second OK stores
                                     // it and closes the dialog.
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // 4 was typed, and 2.59 is as deep as the chosen tool goes.
    EXPECT_EQ(shown, "2.59");
    EXPECT_DOUBLE_EQ(m_File.Style().depth, 2.59);
}

TEST_F(CutLetter, ACornerDistanceBeyond10IsRefused)
{
    // The 3D box comes first in the inputs, because the corner field is disabled without it.
    ExpectRefused<CDlgSplitEngrave>({"corner_10.5", {Click(IDC_CUTLETTER_3D), TypeIn(IDC_CUTLETTER_CORNER, "10.5")}},
                                    m_File);
}

TEST(RouterPara, ToolsAndFinishingEnableTheirFieldsAndSpinsKeepTheirBounds)
{
    // The settings and the tool list are set up before the dialog and outlive it, as it fills its
    // tool lists from them.
    ProgramSettingsFile dialogIni("dialog.ini", DialogIniText());
    graveoutfixtures::KnifeFile tools({V30(), Flat()});
    CDlgRounterPara dialog;
    std::vector<std::string> shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     EXPECT_FALSE(Enabled(d, IDC_ROUTER_ROUGH_TOOL));
                                     EXPECT_FALSE(Enabled(d, IDC_ROUTER_FINE_TOOL));
                                     EXPECT_FALSE(Enabled(d, IDC_ROUTER_CONTOUR_3D));
                                     EXPECT_FALSE(Enabled(d, IDC_ROUTER_CORNER));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_PASS_DEPTH));
                                     EXPECT_FALSE(Enabled(d, IDC_ROUTER_INLAY_GAP));
                                     // A tool is already chosen in the list while the list itself
                                     // is still disabled.
                                     EXPECT_EQ(ShownEntry(d, IDC_ROUTER_FINE_TOOL), "V30");
                                     testkit::ClickButton(d, IDC_ROUTER_ROUGH_ON);
                                     EXPECT_TRUE(Enabled(d, IDC_ROUTER_ROUGH_LIBRARY));
                                     testkit::ClickButton(d, IDC_ROUTER_FINE_ON);
                                     EXPECT_TRUE(Enabled(d, IDC_ROUTER_FINE_TOOL));
                                     // The corner needs two things, finishing and the 3D contour,
                                     // and only the first is on.
                                     EXPECT_FALSE(Enabled(d, IDC_ROUTER_CORNER));
                                     testkit::ClickButton(d, IDC_ROUTER_CONTOUR_3D);
                                     EXPECT_TRUE(Enabled(d, IDC_ROUTER_CORNER_SPIN));
                                     // Far more steps than the value has room for, so the 0 that
                                     // is read shows the lower bound.
                                     testkit::ClickSpin(d, IDC_ROUTER_CORNER_SPIN, -20);
                                     shown.push_back(Text(d, IDC_ROUTER_CORNER));
                                     // Turns finishing off while the 3D contour stays ticked: the
                                     // corner is disabled again, so losing one of its two
                                     // conditions is enough.
                                     testkit::ClickButton(d, IDC_ROUTER_FINE_ON);
                                     EXPECT_FALSE(Enabled(d, IDC_ROUTER_CORNER));
                                     testkit::ClickButton(d, IDC_ENGRAVE_LAYERED);
                                     EXPECT_TRUE(Enabled(d, IDC_ROUTER_PASS_DEPTH_SPIN));
                                     testkit::ClickButton(d, IDC_ENGRAVE_INLAY);
                                     EXPECT_TRUE(Enabled(d, IDC_ROUTER_INLAY_GAP));
                                     testkit::ClickSpin(d, IDC_ROUTER_HEIGHT_SPIN, -1);
                                     shown.push_back(Text(d, IDC_ROUTER_HEIGHT));
                                     // Ends at 0.01 and not at 0, unlike the corner and the
                                     // height.
                                     testkit::ClickSpin(d, IDC_ROUTER_PASS_DEPTH_SPIN, -1);
                                     shown.push_back(Text(d, IDC_ENGRAVE_PASS_DEPTH));
                                     testkit::ClickSpin(d, IDC_ROUTER_START_SPIN, 3);
                                     shown.push_back(Text(d, IDC_ROUTER_START));
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // The values stand in the order in which they were read: corner, height, pass depth, start.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "0", "0.01", "0.3"}));
}

} // namespace cutletterdialogstest
