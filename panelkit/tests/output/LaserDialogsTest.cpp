// The laser dialogs driven through their controls: the laser style they store beside the tools
// of their file, what they show of a stored style, the rules each mode brings, the boxes that
// exclude each other, spins and refused values.
#include "EngraveStyleFixtures.h"

#include <panelkit/LaserDialogs.h>

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace laserdialogstest {

using namespace dialogtest;
using namespace engravestylefixtures;

// What the vector dialog stores when OK is pressed at once without a style file.
tagGRAVEKNIFESTYLE LaserStyle()
{
    // The expected style is compared with the file byte by byte, so the zero start matters as much
    // as the fields set below: whatever is not named here is expected to stay as ZeroStyle gives
    // it.
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    style.kind = 2;
    // The speed box is stored in depth and the number of passes in passDepth. The sweep_typed case
    // shows it: typing 7 and 4 there changes these two fields.
    style.depth = Int32Field(2);
    style.female = 1;
    style.secondMode = -1;
    // The step is the interval in lines turned into millimetres: 2 lines at 300 per inch give 25.4
    // * 2 / 300, about 0.169. Keep the order of the arithmetic, as another order may differ in the
    // last bit and fail the byte comparison.
    style.mainStep = 25.4 * 2 / 300;
    style.secondStep = 0.2;
    style.passDepth = Int32Field(2);
    style.laserResolution = 300;
    // Here option 1 means that the whole-page box is ticked; ticking the region colours sets it
    // back to 0. The picture dialog uses the same field for its grey levels.
    style.idleTravelLimit.option = 1;
    return style;
}

// One run of the dialog: stored prepares the file, inputs are played in order, and want edits the
// default style into the expected one.
struct LaserCase {
    const char* name;
    std::function<bool(tagGRAVEKNIFESTYLE&)> stored;  // false: no style file
    std::vector<Input> inputs;
    // Receives LaserStyle(), not the stored style, so a case lists its differences from the
    // defaults, including loaded values that must survive.
    std::function<void(tagGRAVEKNIFESTYLE&)> want;
};

// GoogleTest finds this by argument-dependent lookup, and PrintToStringParamName turns its output
// into the test's name. Case names must therefore be unique and made of letters, digits and
// underscores.
void PrintTo(const LaserCase& c, std::ostream* os)
{
    *os << c.name;
}

// Leaves the style untouched; the false result makes the test skip writing a file and expect zero
// tools after OK.
bool NoFile(tagGRAVEKNIFESTYLE&)
{
    return false;
}

// Bridges and lead-ins are stored along with mode 4 so that the cases can tell whether a mode
// keeps them: the contour does, while the outlines at entry 6 must drop them.
bool StoredContour(tagGRAVEKNIFESTYLE& s)
{
    s = WithBridgeAndLead(LaserStyle());
    s.mainMode = 4;
    return true;
}

const LaserCase LASER_CASES[] = {
    {"defaults", NoFile, {}, [](tagGRAVEKNIFESTYLE&) {}},
    {"sweep_typed",
     NoFile,
     {Click(IDC_ENGRAVE_MALE), TypeIn(IDC_LASER_SPEED, "7"), ChooseEntry(IDC_LASER_MODE, 2),
      TypeIn(IDC_LASER_INTERVAL, "3"), TypeIn(IDC_LASER_RESOLUTION, "600"), Click(IDC_LASER_SHORTEST),
      Click(IDC_LASER_PASSES_ON), TypeIn(IDC_LASER_PASSES, "4"), Click(IDC_LASER_COMPENSATE),
      TypeIn(IDC_LASER_COMPENSATION, "-0.5"), Click(IDC_ENGRAVE_INLAY), Click(IDC_LASER_KEEP_REGIONS)},
     [](tagGRAVEKNIFESTYLE& s) {
         s.female = 0;
         s.depth = Int32Field(7);
         s.mainMode = 2;
         // 3 lines at 600 per inch: 25.4 * 3 / 600 = 0.127 mm. The step depends on both boxes, so
         // typing either one changes it.
         s.mainStep = 25.4 * 3 / 600;
         s.laserResolution = 600;
         // Comes from the shortest-path box; the two-way box of the picture dialog stores 1 in
         // this same field.
         s.thirdMode = 2;
         s.layered = 1;
         s.passDepth = Int32Field(4);
         s.toolCompensation = 1;
         s.extraValue = -0.5;
         s.inlay = 1;
         s.keepRegionAttributes = 1;
         // Nothing in the inputs clicks the whole-page box. Ticking the region colours, the last
         // input, unticks it, which turns the default 1 into 0.
         s.idleTravelLimit.option = 0;
     }},
    // A contour sweeps the narrow regions too and keeps the bridges and lead-ins it loaded;
    // it sweeps one way only.
    {"contour_with_narrow_regions",
     StoredContour,
     {Click(IDC_LASER_TWO_WAY), Click(IDC_LASER_NARROW), TypeIn(IDC_LASER_NARROW_WIDTH, "1.5")},
     [](tagGRAVEKNIFESTYLE& s) {
         // want starts without bridges, so those the dialog loaded have to be added again. The
         // click on the two-way box leaves no trace here: thirdMode keeps its default.
         s = WithBridgeAndLead(s);
         s.mainMode = 4;
         // Ticking the narrow regions replaces the default -1 by 25, and their width goes into
         // cornerDistance.
         s.secondMode = 25;
         s.cornerDistance = 1.5;
     }},
    {"outlines_at_6_store_7_without_bridges",
     StoredContour,
     {ChooseEntry(IDC_LASER_MODE, 6)},
     [](tagGRAVEKNIFESTYLE& s) { s.mainMode = 7; }},
    {"outer_contour_at_7_stores_8_intaglio",
     NoFile,
     {Click(IDC_ENGRAVE_MALE), ChooseEntry(IDC_LASER_MODE, 7)},
     [](tagGRAVEKNIFESTYLE& s) {
         // List entries and stored modes part ways near the end of the list: entry 4 stores 4, but
         // entry 6 stores 7 and entry 7 stores 8. The earlier click on relief does not show
         // either, since this mode forces female back to 1.
         s.mainMode = 8;
         // Stored although nothing was typed for it and no file was loaded; the outlines case
         // above expects no such change.
         s.bridgeLength = 0.1f;
     }},
};

// The function handed to the base class selects the laser dialog's own style file, which m_File
// then writes and reads back.
class LaserStore : public EngraveStyleTest, public ::testing::WithParamInterface<LaserCase> {
protected:
    LaserStore() : EngraveStyleTest(GetLaserGraveFile) {}
};

TEST_P(LaserStore, TheControlsGiveTheStoredStyleAndTheFileKeepsItsTools)
{
    const LaserCase& c = GetParam();
    tagGRAVEKNIFESTYLE stored = ZeroStyle();
    const bool bFile = c.stored(stored);
    // The file has to be there before the dialog runs, because the dialog loads its starting
    // values from it. Flat and Ball differ, so swapped tools would be noticed.
    if (bFile)
        m_File.Write(stored, Flat(), Ball());
    CdlgLaserEngrave dialog;
    // An assertion rather than an expectation: if OK did not close the dialog, the comparisons
    // below would say nothing about storing.
    ASSERT_EQ(RunInputs(dialog, c.inputs), IDOK);
    tagGRAVEKNIFESTYLE want = LaserStyle();
    c.want(want);
    EXPECT_TRUE(SameBytes(m_File.Style(), want));
    // Storing a style must leave the tools behind it alone. Where no file existed, the new one
    // gets zeroed tools.
    EXPECT_TRUE(SameBytes(m_File.Rough(), bFile ? Flat() : ZeroTool()));
    EXPECT_TRUE(SameBytes(m_File.Fine(), bFile ? Ball() : ZeroTool()));
    // A style of 196 bytes followed by two tools of 116 bytes each: 196 + 2 * 116 = 428.
    EXPECT_EQ(m_File.Bytes().size(), 428u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaserStore, ::testing::ValuesIn(LASER_CASES), ::testing::PrintToStringParamName());

class Laser : public EngraveStyleTest {
protected:
    Laser() : EngraveStyleTest(GetLaserGraveFile) {}
};

// Loads a style whose values do not fit together and checks that the dialog shows corrected ones,
// then that OK stores the corrected values.
TEST_F(Laser, AStoredStyleIsShownInLinesAtItsResolution)
{
    tagGRAVEKNIFESTYLE stored = LaserStyle();
    // Stored mode 8 is list entry 7, the reverse of the outer contour case. That mode allows
    // intaglio only, so the stored female of 0 is overruled and the relief button is disabled.
    stored.mainMode = 8;
    stored.female = 0;
    // Slightly less than two lines: 0.1693 * 300 / 25.4 is about 1.9996. The box must show 2, so
    // the count has to be rounded; cutting it off would give 1.
    stored.mainStep = 0.1693;
    // A resolution of nothing is read as 300 lines per inch.
    stored.laserResolution = 0;
    m_File.Write(stored, ZeroTool(), ZeroTool());
    CdlgLaserEngrave dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_LASER_MODE, CB_GETCURSEL, 0, 0), 7);
                                     EXPECT_TRUE(Checked(d, IDC_ENGRAVE_FEMALE));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_MALE));
                                     EXPECT_EQ(Text(d, IDC_LASER_RESOLUTION), "300");
                                     EXPECT_EQ(Text(d, IDC_LASER_INTERVAL), "2");
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // OK computes the step anew from the shown 2 lines and 300 per inch, so the rounded 0.1693 is
    // gone from the file and from the spacing the dialog leaves for its caller.
    EXPECT_DOUBLE_EQ(m_File.Style().mainStep, 25.4 * 2 / 300);
    EXPECT_EQ(m_File.Style().laserResolution, 300);
    EXPECT_DOUBLE_EQ(dialog.m_dSpacing, 25.4 * 2 / 300);
}

// Walks through the modes in one open dialog, since each check depends on the state left by the
// step before it.
TEST_F(Laser, ModesEnableWhatTheyUse)
{
    CdlgLaserEngrave dialog;
    dialog.m_bHasSelection = 1;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_FALSE(Enabled(d, IDC_LASER_NARROW));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_BRIDGE));
                                     // Disabled under the default intaglio even though a selection
                                     // was announced; the click on relief below enables it.
                                     EXPECT_FALSE(Enabled(d, IDC_LASER_AREA_BORDER));
                                     testkit::ClickButton(d, IDC_ENGRAVE_MALE);
                                     EXPECT_TRUE(Enabled(d, IDC_LASER_AREA_BORDER));
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_MARGINS));
                                     barhost::ChooseIn(d, IDC_LASER_MODE, 4);
                                     // A contour engraves intaglio, and sweeps only its narrow regions.
                                     EXPECT_TRUE(Checked(d, IDC_ENGRAVE_FEMALE));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_MALE));
                                     EXPECT_FALSE(Enabled(d, IDC_LASER_AREA_BORDER));
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_LEAD));
                                     EXPECT_TRUE(Enabled(d, IDC_LASER_NARROW));
                                     EXPECT_FALSE(Enabled(d, IDC_LASER_NARROW_WIDTH));
                                     // A contour has no use for an interval until its narrow
                                     // regions are swept, so the interval and the width become
                                     // available together with that box.
                                     EXPECT_FALSE(Enabled(d, IDC_LASER_INTERVAL));
                                     testkit::ClickButton(d, IDC_LASER_NARROW);
                                     EXPECT_TRUE(Enabled(d, IDC_LASER_NARROW_WIDTH));
                                     EXPECT_TRUE(Enabled(d, IDC_LASER_INTERVAL));
                                     // Leaving the contour must untick the narrow regions as well,
                                     // or a setting this mode does not use would stay on.
                                     barhost::ChooseIn(d, IDC_LASER_MODE, 7);
                                     EXPECT_FALSE(Checked(d, IDC_LASER_NARROW));
                                     barhost::ChooseIn(d, IDC_LASER_MODE, 1);
                                     EXPECT_TRUE(Enabled(d, IDC_ENGRAVE_MALE));
                                     EXPECT_FALSE(Enabled(d, IDC_LASER_NARROW));
                                     EXPECT_FALSE(Enabled(d, IDC_ENGRAVE_BRIDGE));
                                     EXPECT_TRUE(Enabled(d, IDC_LASER_INTERVAL));
                                     EXPECT_FALSE(Enabled(d, IDC_LASER_PASSES));
                                     testkit::ClickButton(d, IDC_LASER_PASSES_ON);
                                     EXPECT_TRUE(Enabled(d, IDC_LASER_PASSES));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    // Cancel must not create a style file, whatever was changed before it.
    EXPECT_FALSE(m_File.Exists());
}

TEST_F(Laser, WholePageAndRegionColoursExcludeEachOther)
{
    // LaserStyle() already has the whole page on through idleTravelLimit.option, so setting the
    // region colours gives a file with both on, a state the boxes themselves do not allow.
    tagGRAVEKNIFESTYLE stored = LaserStyle();
    stored.keepRegionAttributes = 1;
    m_File.Write(stored, ZeroTool(), ZeroTool());
    CdlgLaserEngrave dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     // Both stored on: the region colours win.
                                     EXPECT_TRUE(Checked(d, IDC_LASER_KEEP_REGIONS));
                                     EXPECT_FALSE(Checked(d, IDC_LASER_WHOLE_PAGE));
                                     testkit::ClickButton(d, IDC_LASER_WHOLE_PAGE);
                                     EXPECT_FALSE(Checked(d, IDC_LASER_KEEP_REGIONS));
                                     testkit::ClickButton(d, IDC_LASER_KEEP_REGIONS);
                                     EXPECT_FALSE(Checked(d, IDC_LASER_WHOLE_PAGE));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
}

// Each text is collected right after its click and the list is compared once at the end, so the
// expected strings follow the order of the clicks.
TEST_F(Laser, SpinsKeepTheirBounds)
{
    CdlgLaserEngrave dialog;
    std::vector<std::string> shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     Type(d, IDC_LASER_COMPENSATION, "-9.99");
                                     // One step down from -9.99 would pass the lower bound, so the
                                     // box stops at -10.
                                     testkit::ClickSpin(d, IDC_LASER_COMPENSATION_SPIN, -1);
                                     shown.push_back(Text(d, IDC_LASER_COMPENSATION));
                                     Type(d, IDC_LASER_INTERVAL, "1");
                                     testkit::ClickSpin(d, IDC_LASER_INTERVAL_SPIN, -1);
                                     shown.push_back(Text(d, IDC_LASER_INTERVAL));
                                     // Starts from the default 300: two steps of 100 give 500. Six
                                     // steps down would then reach -100, so the box stops at 100.
                                     testkit::ClickSpin(d, IDC_LASER_RESOLUTION_SPIN, 2);
                                     shown.push_back(Text(d, IDC_LASER_RESOLUTION));
                                     testkit::ClickSpin(d, IDC_LASER_RESOLUTION_SPIN, -6);
                                     shown.push_back(Text(d, IDC_LASER_RESOLUTION));
                                     Type(d, IDC_LASER_SPEED, "0");
                                     testkit::ClickSpin(d, IDC_LASER_SPEED_SPIN, -1);
                                     shown.push_back(Text(d, IDC_LASER_SPEED));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"-10", "1", "500", "100", "0"}));
}

// A sweep of no lines would lay every line on the last one.
const RefusedCase LASER_REFUSED[] = {
    {"interval_0", {TypeIn(IDC_LASER_INTERVAL, "0")}},
    {"interval_100", {TypeIn(IDC_LASER_INTERVAL, "100")}},
    {"compensation_below_10", {TypeIn(IDC_LASER_COMPENSATION, "-10.5")}},
    {"resolution_0", {TypeIn(IDC_LASER_RESOLUTION, "0")}},
};

class LaserRefusal : public EngraveStyleTest, public ::testing::WithParamInterface<RefusedCase> {
protected:
    LaserRefusal() : EngraveStyleTest(GetLaserGraveFile) {}
};

// Typed values are refused where spins would stop at the bound: -10.5 is turned down on OK rather
// than pulled up to -10.
TEST_P(LaserRefusal, KeepsTheDialogOpenAndStoresNothing)
{
    ExpectRefused<CdlgLaserEngrave>(GetParam(), m_File);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaserRefusal, ::testing::ValuesIn(LASER_REFUSED), ::testing::PrintToStringParamName());

// What the picture dialog stores when OK is pressed at once without a style file.
tagGRAVEKNIFESTYLE PictureStyle()
{
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    style.kind = 2;
    style.female = 1;
    style.secondMode = -1;
    // 3 lines at 1016 per inch: 25.4 * 3 / 1016 = 0.075 mm.
    style.mainStep = 25.4 * 3 / 1016;
    style.laserResolution = 1016;
    // This dialog reuses fields of the shared style for its own settings: extraOption holds the
    // picture's pixels per inch, idleTravelLimit.option the chosen entry of the greys and
    // keepSharpCorners that of the conversion.
    style.extraOption = 508;
    style.idleTravelLimit.option = 1;
    return style;
}

// Works on the file named by GetImageLaserFile instead of the one the vector dialog's fixtures
// use.
class LaserPicture : public EngraveStyleTest {
protected:
    LaserPicture() : EngraveStyleTest(GetImageLaserFile) {}
};

TEST_F(LaserPicture, TheControlsGiveTheStoredStyle)
{
    CDlgLaserImageStyle first;
    ASSERT_EQ(RunInputs(first, {}), IDOK);
    EXPECT_TRUE(SameBytes(m_File.Style(), PictureStyle()));

    // Starts from the file the first dialog has just stored, so the fields not touched below also
    // show that the defaults survive being loaded again.
    CDlgLaserImageStyle second;
    ASSERT_EQ(RunInputs(second, {ChooseEntry(IDC_LASERIMG_CONVERSION, 2), TypeIn(IDC_LASERIMG_PPI, "254"),
                                 ChooseEntry(IDC_LASERIMG_GREYS, 3), TypeIn(IDC_LASERIMG_RESOLUTION, "500"),
                                 ChooseEntry(IDC_LASERIMG_MODE, 1), TypeIn(IDC_LASERIMG_INTERVAL, "4"),
                                 Click(IDC_LASERIMG_TWO_WAY), Click(IDC_ENGRAVE_MALE)}),
              IDOK);
    tagGRAVEKNIFESTYLE want = PictureStyle();
    want.keepSharpCorners = 2;
    want.extraOption = 254;
    want.idleTravelLimit.option = 3;
    want.laserResolution = 500;
    want.mainMode = 1;
    // 4 lines at the newly typed 500 per inch: 25.4 * 4 / 500 = 0.2032 mm.
    want.mainStep = 25.4 * 4 / 500;
    want.thirdMode = 1;
    want.female = 0;
    EXPECT_TRUE(SameBytes(m_File.Style(), want));
}

TEST_F(LaserPicture, AStoredStyleIsShownAndTheToolsKept)
{
    tagGRAVEKNIFESTYLE stored = PictureStyle();
    stored.mainMode = 2;
    stored.laserResolution = 600;
    stored.mainStep = 25.4 * 5 / 600;
    // Entry 7 of the greys, which the list shows as 64; the field holds the position in the list
    // and not the number of levels.
    stored.idleTravelLimit.option = 7;
    stored.thirdMode = 1;
    stored.keepSharpCorners = 1;
    stored.extraOption = 300;
    stored.female = 0;
    m_File.Write(stored, Straight(), V30());
    CDlgLaserImageStyle dialog;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_LASERIMG_MODE, CB_GETCURSEL, 0, 0), 2);
                                     EXPECT_EQ(ShownEntry(d, IDC_LASERIMG_GREYS), "64");
                                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_LASERIMG_CONVERSION, CB_GETCURSEL, 0, 0), 1);
                                     EXPECT_EQ(Text(d, IDC_LASERIMG_INTERVAL), "5");
                                     EXPECT_EQ(Text(d, IDC_LASERIMG_PPI), "300");
                                     EXPECT_TRUE(Checked(d, IDC_LASERIMG_TWO_WAY));
                                     EXPECT_TRUE(Checked(d, IDC_ENGRAVE_MALE));
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // OK without any change must give back the same bytes, including the step worked out again
    // from the shown 5 lines at 600 per inch.
    EXPECT_TRUE(SameBytes(m_File.Style(), stored));
    EXPECT_TRUE(SameBytes(m_File.Rough(), Straight()));
    EXPECT_TRUE(SameBytes(m_File.Fine(), V30()));
}

TEST_F(LaserPicture, AResolutionBeyond3000IsRefused)
{
    // Created before the dialog runs so that it is in place when the refused OK brings up its
    // message.
    testkit::MessageBoxRecorder boxes;
    CDlgLaserImageStyle dialog;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     Type(d, IDC_LASERIMG_RESOLUTION, "3001");
                                     PressRefusedOK(d, boxes);
                                     Type(d, IDC_LASERIMG_RESOLUTION, "1016");
                                     // From the default interval of 3, five steps down would reach
                                     // -2; the box stops at 1, as a sweep needs at least one line.
                                     testkit::ClickSpin(d, IDC_LASERIMG_INTERVAL_SPIN, -5);
                                     EXPECT_EQ(Text(d, IDC_LASERIMG_INTERVAL), "1");
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    // Neither the refused OK nor the cancel may leave a file behind.
    EXPECT_FALSE(m_File.Exists());
}

} // namespace laserdialogstest
