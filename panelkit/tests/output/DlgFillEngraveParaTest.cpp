// The fill engraving dialog driven through its controls: the milling style it stores, tools not
// ticked for use stored as unused (tool 0 too), a finishing outline cleared to none, what it
// shows of a stored style, its enabling, spins and a refused value.
#include "EngraveStyleFixtures.h"

#include <panelkit/DlgFillEngravePara.h>

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dlgfillengraveparatest {

using namespace dialogtest;
using namespace engravestylefixtures;

// What the dialog stores when OK is pressed at once without a style file.
tagGRAVEKNIFESTYLE FillStyle()
{
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    style.kind = 1;
    style.female = 1;
    style.toolCompensation = 1;
    // 18 is the milling mode chosen at the start, the one that uses the angle, and 19 is the plain
    // finishing outline. Rings store 21 and the 3D outline stores 20.
    style.mainMode = 18;
    style.secondMode = 19;
    style.depth = 3.0;
    // The overlap is shown in per cent and stored as a fraction, so 0.5 here stands for 50 in the
    // box.
    style.mainStep = 0.5;
    style.passDepth = 0.5;
    style.cornerDistance = 0.1;
    // On by default, so the one click on the optimise box in the typed case switches it off.
    style.extraOption = 1;
    return style;
}

// Takes the tool by value, so the caller's record keeps its own id.
tagGRAVEKNIFEPARA WithID(tagGRAVEKNIFEPARA tool, int nID)
{
    tool.nID = nID;
    return tool;
}

// An unused tool is marked by a negated id, as in -2 for tool 2. Negating 0 changes nothing, so
// tool 0 needs a constant of its own. The table below copies this object, and objects in one
// source file are initialised in order, so it has to stand before the table.
const tagGRAVEKNIFEPARA V30_UNUSED = WithID(V30(), CDlgFillEngravePara::KNIFE_ZERO_UNUSED);

// One row of the store test. want edits a fresh FillStyle in place, so a row states only what its
// inputs change and an empty function means the defaults.
struct FillCase {
    const char* name;
    std::vector<Input> inputs;
    std::function<void(tagGRAVEKNIFESTYLE&)> want;
    tagGRAVEKNIFEPARA rough;
    tagGRAVEKNIFEPARA fine;
};

// Stands in the namespace of FillCase because GoogleTest finds it by argument lookup.
void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

const FillCase FILL_CASES[] = {
    // Neither tool ticked: both go as unused, the first tool of the library too.
    {"defaults", {}, [](tagGRAVEKNIFESTYLE&) {}, V30_UNUSED, V30_UNUSED},
    {"typed",
     {Click(IDC_FILL_ROUGH_ON), ChooseEntry(IDC_FILL_ROUGH_TOOL, 2), Click(IDC_FILL_FINE_ON),
      ChooseEntry(IDC_FILL_FINE_TOOL, 3), Click(IDC_FILL_CONTOUR_3D), Click(IDC_FILL_MILL_BOTTOM),
      TypeIn(IDC_FILL_CORNER, "0.2"), TypeIn(IDC_FILL_HEIGHT, "2.5"), TypeIn(IDC_FILL_ANGLE, "30"),
      TypeIn(IDC_FILL_START, "1.5"), TypeIn(IDC_FILL_OVERLAP, "33"), Click(IDC_FILL_LAYERED),
      TypeIn(IDC_FILL_LAYER_DEPTH, "0.3"), Click(IDC_FILL_INLAY), TypeIn(IDC_FILL_INLAY_GAP, "0.4"),
      Click(IDC_ENGRAVE_CW), Click(IDC_FILL_OPTIMISE), Click(IDC_FILL_RINGS)},
     [](tagGRAVEKNIFESTYLE& s) {
         // Rings are clicked last in the inputs, because that choice disables the angle box, and
         // the angle is typed before it.
         s.mainMode = 21;
         // Clicking the 3D outline replaces the default outline 19, as the finishing holds one
         // choice at a time.
         s.secondMode = 20;
         s.thirdMode = 1;
         s.cornerDistance = 0.2;
         s.depth = 2.5;
         // The angle is stored although the rings make no use of it, so it is there again if the
         // mode is changed back.
         s.thirdStep = 30.0;
         s.startHeight = 1.5;
         // 33 per cent typed is 0.33 stored.
         s.mainStep = 0.33;
         s.layered = 1;
         s.passDepth = 0.3;
         s.inlay = 1;
         s.inlayGap = 0.4;
         s.contourDirection = 1;
         // Starts at 1 in FillStyle, and the single click turns it off.
         s.extraOption = 0;
     },
     Straight(),
     Ball()},
    {"unticked_tool_negated", {ChooseEntry(IDC_FILL_FINE_TOOL, 2)}, [](tagGRAVEKNIFESTYLE&) {}, V30_UNUSED,
     WithID(Straight(), -2)},
    // A second click on the chosen outline leaves no finishing outline at all.
    {"finishing_cleared", {Click(IDC_FILL_CONTOUR)}, [](tagGRAVEKNIFESTYLE& s) { s.secondMode = -1; }, V30_UNUSED,
     V30_UNUSED},
};

class FillEngraveStore : public EngraveStyleTest, public ::testing::WithParamInterface<FillCase> {
protected:
    // This dialog keeps its style in a different file from the image dialog, chosen by the
    // function passed here.
    FillEngraveStore() : EngraveStyleTest(GetRounterGraveFile) {}
};

// Starts from the default record, lets the case edit it, and compares the result and both tools
// with what OK wrote.
TEST_P(FillEngraveStore, TheControlsGiveTheStoredStyleAndTools)
{
    const FillCase& c = GetParam();
    CDlgFillEngravePara dialog;
    ASSERT_EQ(RunInputs(dialog, c.inputs), IDOK);
    tagGRAVEKNIFESTYLE want = FillStyle();
    // Must run after FillStyle has filled the record, since it overwrites only some of the fields.
    c.want(want);
    EXPECT_TRUE(SameBytes(m_File.Style(), want));
    EXPECT_TRUE(SameBytes(m_File.Rough(), c.rough));
    EXPECT_TRUE(SameBytes(m_File.Fine(), c.fine));
}

INSTANTIATE_TEST_SUITE_P(Cases, FillEngraveStore, ::testing::ValuesIn(FILL_CASES), ::testing::PrintToStringParamName());

class FillEngrave : public EngraveStyleTest {
protected:
    FillEngrave() : EngraveStyleTest(GetRounterGraveFile) {}
};

// One stored tool and how it should reopen: whether its use is ticked and which library entry is
// shown. An unused tool still has to show its name.
struct ReopenCase {
    const char* name;
    tagGRAVEKNIFEPARA stored;
    bool bTicked;
    const char* pszShown;
};

// Opens three stored files in turn, each with the same style but another tool, and presses OK
// without a change. The mark for an unused tool must be understood on reading and written again on
// storing.
TEST_F(FillEngrave, AStoredStyleReopensAsStored)
{
    tagGRAVEKNIFESTYLE stored = FillStyle();
    // Rings together with a stored angle: the box shows 30 but stays disabled.
    stored.mainMode = 21;
    stored.thirdStep = 30.0;
    stored.mainStep = 0.33;
    // -1 means no finishing outline, so neither of the two outline boxes may be ticked.
    stored.secondMode = -1;
    // The ids cover the three forms: 2 is in use, -3 shows tool 3 unticked, and the constant for
    // an unused tool 0 shows V30 unticked.
    for (const ReopenCase& c : {ReopenCase{"used", Straight(), true, "Straight"},
                                ReopenCase{"unused", WithID(Ball(), -3), false, "Ball"},
                                ReopenCase{"tool_0_unused", V30_UNUSED, false, "V30"}}) {
        // The file is written again for every round, because the OK of the round before has stored
        // its own tools. The same tool goes in as rough and fine.
        m_File.Write(stored, c.stored, c.stored);
        CDlgFillEngravePara dialog;
        ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                         EXPECT_EQ(Checked(d, IDC_FILL_ROUGH_ON), c.bTicked) << c.name;
                                         EXPECT_EQ(ShownEntry(d, IDC_FILL_ROUGH_TOOL), c.pszShown) << c.name;
                                         EXPECT_EQ(Checked(d, IDC_FILL_FINE_ON), c.bTicked) << c.name;
                                         EXPECT_EQ(ShownEntry(d, IDC_FILL_FINE_TOOL), c.pszShown) << c.name;
                                         EXPECT_TRUE(Checked(d, IDC_FILL_RINGS));
                                         EXPECT_EQ(Text(d, IDC_FILL_ANGLE), "30");
                                         EXPECT_FALSE(Enabled(d, IDC_FILL_ANGLE));
                                         EXPECT_EQ(Text(d, IDC_FILL_OVERLAP), "33");
                                         EXPECT_FALSE(Checked(d, IDC_FILL_CONTOUR));
                                         EXPECT_FALSE(Checked(d, IDC_FILL_CONTOUR_3D));
                                         testkit::ClickButton(d, IDOK);
                                     }}),
                  IDOK);
        // The fraction 0.33 is shown as 33 and turned back on OK, and it must match to the last
        // bit. The case name tells the rounds apart when one fails.
        EXPECT_TRUE(SameBytes(m_File.Style(), stored)) << c.name;
        EXPECT_TRUE(SameBytes(m_File.Rough(), c.stored)) << c.name;
    }
}

// Follows the enabling step by step. Each click builds on the state left by those before it, so
// the order of the steps matters.
TEST_F(FillEngrave, ToolsAndChoicesEnableWhatTheyUse)
{
    CDlgFillEngravePara dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_FALSE(Enabled(d, IDC_FILL_ROUGH_TOOL));
                                     EXPECT_FALSE(Enabled(d, IDC_FILL_FINE_LIBRARY));
                                     // The finishing choices depend on the finishing tool, which
                                     // is not ticked yet.
                                     EXPECT_FALSE(Enabled(d, IDC_FILL_MILL_BOTTOM));
                                     EXPECT_FALSE(Enabled(d, IDC_FILL_CORNER));
                                     EXPECT_FALSE(Enabled(d, IDC_FILL_INLAY_GAP));
                                     EXPECT_FALSE(Enabled(d, IDC_FILL_LAYER_DEPTH));
                                     // The default milling mode uses the angle, so its box is open
                                     // from the start.
                                     EXPECT_TRUE(Enabled(d, IDC_FILL_ANGLE));
                                     testkit::ClickButton(d, IDC_FILL_ROUGH_ON);
                                     EXPECT_TRUE(Enabled(d, IDC_FILL_ROUGH_LIBRARY));
                                     testkit::ClickButton(d, IDC_FILL_FINE_ON);
                                     EXPECT_TRUE(Enabled(d, IDC_FILL_CONTOUR_3D));
                                     // The finishing tool alone does not open the corner value:
                                     // the outline chosen is still the plain one, and only the 3D
                                     // outline uses a corner.
                                     EXPECT_FALSE(Enabled(d, IDC_FILL_CORNER));
                                     testkit::ClickButton(d, IDC_FILL_CONTOUR_3D);
                                     EXPECT_TRUE(Enabled(d, IDC_FILL_CORNER_SPIN));
                                     // A second click clears the choice, and the corner goes with it.
                                     testkit::ClickButton(d, IDC_FILL_CONTOUR_3D);
                                     EXPECT_FALSE(Checked(d, IDC_FILL_CONTOUR_3D));
                                     EXPECT_FALSE(Checked(d, IDC_FILL_CONTOUR));
                                     EXPECT_FALSE(Enabled(d, IDC_FILL_CORNER));
                                     testkit::ClickButton(d, IDC_FILL_RINGS);
                                     // Rings have no direction of their own, so the angle's spin
                                     // goes off with its box.
                                     EXPECT_FALSE(Enabled(d, IDC_FILL_ANGLE_SPIN));
                                     testkit::ClickButton(d, IDC_FILL_INLAY);
                                     EXPECT_TRUE(Enabled(d, IDC_FILL_INLAY_GAP));
                                     testkit::ClickButton(d, IDC_FILL_LAYERED);
                                     EXPECT_TRUE(Enabled(d, IDC_FILL_LAYER_DEPTH));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_FALSE(m_File.Exists());
}

// Puts each value next to or on its bound, takes one step towards it and records the text left in
// the box.
TEST_F(FillEngrave, SpinsKeepTheirBounds)
{
    CDlgFillEngravePara dialog;
    std::vector<std::string> shown;
    auto spin = [&shown](HWND d, int nEdit, const char* pszStart, int nSpin, int nSteps) {
        // Typing the start value first makes each call independent of the one before.
        Type(d, nEdit, pszStart);
        testkit::ClickSpin(d, nSpin, nSteps);
        shown.push_back(Text(d, nEdit));
    };
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     // The angle stops at 180 above and 0 below: 179 goes up to
                                     // 180, and 180 stays.
                                     spin(d, IDC_FILL_ANGLE, "179", IDC_FILL_ANGLE_SPIN, 1);
                                     spin(d, IDC_FILL_ANGLE, "180", IDC_FILL_ANGLE_SPIN, 1);
                                     spin(d, IDC_FILL_ANGLE, "0", IDC_FILL_ANGLE_SPIN, -1);
                                     // The overlap keeps from 1 to 99 per cent: 1 does not go
                                     // down, 98 goes up to 99, and 99 stays.
                                     spin(d, IDC_FILL_OVERLAP, "1", IDC_FILL_OVERLAP_SPIN, -1);
                                     spin(d, IDC_FILL_OVERLAP, "98", IDC_FILL_OVERLAP_SPIN, 1);
                                     spin(d, IDC_FILL_OVERLAP, "99", IDC_FILL_OVERLAP_SPIN, 1);
                                     spin(d, IDC_FILL_HEIGHT, "0.5", IDC_FILL_HEIGHT_SPIN, -1);
                                     spin(d, IDC_FILL_START, "0.5", IDC_FILL_START_SPIN, -1);
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    // A height of nothing is kept at a thousandth, which shows to hundredths.
    EXPECT_EQ(shown, (std::vector<std::string>{"180", "180", "0", "1", "99", "99", "0", "0"}));
}

// A number that cannot be read writes nothing, not even the values read before it.
TEST_F(FillEngrave, AnUnreadableNumberStoresNothing)
{
    // The height reads well, and the word in the overlap box then refuses the OK.
    ExpectRefused<CDlgFillEngravePara>(
        {"overlap_text", {TypeIn(IDC_FILL_HEIGHT, "1"), TypeIn(IDC_FILL_OVERLAP, "half")}}, m_File);
}

} // namespace dlgfillengraveparatest
