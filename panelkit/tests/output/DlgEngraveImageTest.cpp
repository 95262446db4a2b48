// The picture engraving dialog driven through its controls: the relief style and the two tools
// it stores, the depths and the cut raised where they must be, what it shows of a stored style,
// its enabling, the cut depth spin and a refused value.
#include "EngraveStyleFixtures.h"

#include <panelkit/DlgEngraveImage.h>

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dlgengraveimagetest {

using namespace dialogtest;
using namespace engravestylefixtures;

// Builds the record the dialog should store for typed depths and an interval while the cut is not
// ticked. Fields not set here stay as ZeroStyle leaves them, and they count, because the tests
// compare whole records.
tagGRAVEKNIFESTYLE PictureStyle(double dBright, double dDark, double dInterval)
{
    tagGRAVEKNIFESTYLE style = ZeroStyle();
    style.kind = 1;
    style.mainStep = dBright;
    style.thirdStep = dDark;
    // The depth is the greater of the two: 0.2 and 1.5 give 1.5 whichever of them is the bright
    // one.
    style.depth = dBright > dDark ? dBright : dDark;
    // extraValue holds the cut depth. It follows the engraving depth even when no cut is asked
    // for, so the plain cases expect it too.
    style.extraValue = style.depth;
    style.secondStep = dInterval;
    return style;
}

// One row of the store test: the inputs to play, then the three records expected in the style
// file. tool is compared with the file's rough tool and cutTool with its fine tool.
struct ImageCase {
    const char* name;
    std::vector<Input> inputs;
    tagGRAVEKNIFESTYLE want;
    tagGRAVEKNIFEPARA tool;
    tagGRAVEKNIFEPARA cutTool;
};

// PrintToStringParamName builds the test's name from this output, so a case name must be unique in
// its table and use only letters, digits and underscores.
void PrintTo(const ImageCase& c, std::ostream* os)
{
    *os << c.name;
}

// The record expected from the cut_out_in_layers inputs, and also the starting point of the
// reopening test. A change made here for one of them moves the other.
tagGRAVEKNIFESTYLE CutOut()
{
    // This leaves extraValue at 1.5 although the case types a cut depth of 1, because the cut may
    // not end above the engraving.
    tagGRAVEKNIFESTYLE style = PictureStyle(0.2, 1.5, 0.3);
    style.thirdMode = 1;
    style.layered = 1;
    // The engraving and the cut each have their own layer depth: 0.5 goes to passDepth, and the
    // cut's 0.75 goes to cornerDistance below.
    style.passDepth = 0.5;
    style.inlay = 1;
    style.extraOption = 1;
    style.cornerDistance = 0.75;
    return style;
}

// Without a style file the shown tools are the ones stored, and an interval of nothing is
// raised to a hundredth.
const ImageCase IMAGE_CASES[] = {
    {"defaults", {}, PictureStyle(0.0, 0.0, 0.01), V30(), V30()},
    {"dark_engraves_deep",
     {TypeIn(IDC_IMGENGRAVE_BRIGHT_DEPTH, "0.2"), TypeIn(IDC_IMGENGRAVE_DARK_DEPTH, "1.5"),
      TypeIn(IDC_IMGENGRAVE_INTERVAL, "0.3")},
     PictureStyle(0.2, 1.5, 0.3),
     V30(),
     V30()},
    {"bright_engraves_deep",
     {TypeIn(IDC_IMGENGRAVE_BRIGHT_DEPTH, "1.5"), TypeIn(IDC_IMGENGRAVE_DARK_DEPTH, "0.2"),
      TypeIn(IDC_IMGENGRAVE_INTERVAL, "0.004")},
     PictureStyle(1.5, 0.2, 0.01),
     V30(),
     V30()},
    // A cut shallower than the engraving goes as deep as the engraving.
    {"cut_out_in_layers",
     {TypeIn(IDC_IMGENGRAVE_BRIGHT_DEPTH, "0.2"), TypeIn(IDC_IMGENGRAVE_DARK_DEPTH, "1.5"),
      TypeIn(IDC_IMGENGRAVE_INTERVAL, "0.3"), Click(IDC_IMGENGRAVE_DOWN), Click(IDC_IMGENGRAVE_LAYERED),
      TypeIn(IDC_IMGENGRAVE_LAYER_DEPTH, "0.5"), ChooseEntry(IDC_IMGENGRAVE_TOOL, 3), Click(IDC_IMGENGRAVE_CUT),
      TypeIn(IDC_IMGENGRAVE_CUT_DEPTH, "1"), ChooseEntry(IDC_IMGENGRAVE_CUT_TOOL, 2),
      Click(IDC_IMGENGRAVE_CUT_LAYERED), TypeIn(IDC_IMGENGRAVE_CUT_LAYER_DEPTH, "0.75")},
     CutOut(),
     Ball(),
     Straight()},
};

class EngraveImageStore : public EngraveStyleTest, public ::testing::WithParamInterface<ImageCase> {
protected:
    // The base gets the function for the image dialog's own style file, so m_File reads what this
    // dialog writes.
    EngraveImageStore() : EngraveStyleTest(GetImageGraveFile) {}
};

// Plays the inputs, lets OK store the result, then reads it back twice: from the file and from the
// closed dialog. Both ways must give the same record.
TEST_P(EngraveImageStore, TheControlsGiveTheStoredStyleAndTools)
{
    const ImageCase& c = GetParam();
    CDlgEngraveImage dialog;
    // An ASSERT, because the records below mean nothing unless the dialog ended with OK.
    ASSERT_EQ(RunInputs(dialog, c.inputs), IDOK);
    // The whole record is compared, so a field changed without being expected fails the case as
    // well as a wrong value.
    EXPECT_TRUE(SameBytes(m_File.Style(), c.want));
    EXPECT_TRUE(SameBytes(m_File.Rough(), c.tool));
    EXPECT_TRUE(SameBytes(m_File.Fine(), c.cutTool));
    tagGRAVEKNIFESTYLE style;
    tagGRAVEKNIFEPARA rough;
    tagGRAVEKNIFEPARA fine;
    // The dialog object outlives its window, and a caller may ask it for the style after OK
    // without going to the file.
    dialog.GetGraveStyle(style, rough, fine);
    EXPECT_TRUE(SameBytes(style, c.want));
    EXPECT_TRUE(SameBytes(rough, c.tool));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngraveImageStore, ::testing::ValuesIn(IMAGE_CASES),
                         ::testing::PrintToStringParamName());

// The same style file without a parameter, for tests that play a sequence of their own.
class EngraveImage : public EngraveStyleTest {
protected:
    EngraveImage() : EngraveStyleTest(GetImageGraveFile) {}
};

// Writes a style, opens the dialog on it, checks the controls and presses OK untouched. The stored
// bytes must come back, including fields that no step here looks at.
TEST_F(EngraveImage, AStoredStyleIsShownAndStoredAgainUnchanged)
{
    tagGRAVEKNIFESTYLE stored = CutOut();
    // A cut of 2.5 is deeper than the engraving's 1.5, so it is not raised and can be told apart
    // from the engraving depth when shown.
    stored.extraValue = 2.5;
    // The margins are not among the controls checked below. They must pass through the dialog
    // untouched for the final comparison to hold.
    stored.borderMargins.left = 1.0;
    stored.borderMargins.bottom = 4.0;
    // Two different tools, neither of them the default V30, so mixed up or ignored tools would
    // show.
    m_File.Write(stored, Flat(), Ball());
    CDlgEngraveImage dialog;
    // The picture's own figures are the caller's, shown for information.
    dialog.m_dPicWidth = 120.5;
    // Both figures are set before the dialog runs, so that they are there when its controls are
    // filled.
    dialog.m_nDarkest = 12;
    ASSERT_EQ(RunDialog(dialog, {[](HWND d) {
                                     EXPECT_EQ(Text(d, IDC_IMGENGRAVE_BRIGHT_DEPTH), "0.2");
                                     EXPECT_EQ(Text(d, IDC_IMGENGRAVE_DARK_DEPTH), "1.5");
                                     EXPECT_EQ(Text(d, IDC_IMGENGRAVE_CUT_DEPTH), "2.5");
                                     EXPECT_EQ(Text(d, IDC_IMGENGRAVE_CUT_LAYER_DEPTH), "0.75");
                                     EXPECT_EQ(Text(d, IDC_IMGENGRAVE_WIDTH), "120.5");
                                     EXPECT_EQ(Text(d, IDC_IMGENGRAVE_DARKEST), "12");
                                     EXPECT_TRUE(Checked(d, IDC_IMGENGRAVE_DOWN));
                                     // Enabled from the start, because the stored style already
                                     // has the cut and its layers switched on.
                                     EXPECT_TRUE(Enabled(d, IDC_IMGENGRAVE_CUT_LAYER_DEPTH));
                                     EXPECT_EQ(ShownEntry(d, IDC_IMGENGRAVE_TOOL), "Flat");
                                     EXPECT_EQ(ShownEntry(d, IDC_IMGENGRAVE_CUT_TOOL), "Ball");
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    EXPECT_TRUE(SameBytes(m_File.Style(), stored));
    EXPECT_TRUE(SameBytes(m_File.Rough(), Flat()));
    EXPECT_TRUE(SameBytes(m_File.Fine(), Ball()));
}

// The raised cut depth must reach the file and the dialog's own member, and a later dialog must
// show it in place of the 1 that was typed.
TEST_F(EngraveImage, ACutRaisedToTheEngravingDepthIsShownSoNextTime)
{
    CDlgEngraveImage first;
    ASSERT_EQ(RunInputs(first, {TypeIn(IDC_IMGENGRAVE_DARK_DEPTH, "1.5"), Click(IDC_IMGENGRAVE_CUT),
                                TypeIn(IDC_IMGENGRAVE_CUT_DEPTH, "1")}),
              IDOK);
    EXPECT_DOUBLE_EQ(m_File.Style().extraValue, 1.5);
    EXPECT_DOUBLE_EQ(first.m_dCutDepth, 1.5);
    // A new object knows nothing of the first one's input, so the text it shows comes from the
    // stored style.
    CDlgEngraveImage second;
    std::string shown;
    ASSERT_EQ(RunDialog(second, {[&](HWND d) {
                                     shown = Text(d, IDC_IMGENGRAVE_CUT_DEPTH);
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(shown, "1.5");
}

// Walks the chain of ticks: the cut tick enables the cut tool and depth, and the cut's layer depth
// needs a second tick of its own.
TEST_F(EngraveImage, TheCutRuleEnablesTheCutAndTheCutSpinStopsAtTheEngravingDepth)
{
    CDlgEngraveImage dialog;
    std::vector<std::string> shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     EXPECT_FALSE(Enabled(d, IDC_IMGENGRAVE_CUT_TOOL));
                                     EXPECT_FALSE(Enabled(d, IDC_IMGENGRAVE_CUT_LAYERED));
                                     EXPECT_FALSE(Enabled(d, IDC_IMGENGRAVE_LAYER_DEPTH));
                                     testkit::ClickButton(d, IDC_IMGENGRAVE_CUT);
                                     EXPECT_TRUE(Enabled(d, IDC_IMGENGRAVE_CUT_LIBRARY));
                                     EXPECT_TRUE(Enabled(d, IDC_IMGENGRAVE_CUT_DEPTH_SPIN));
                                     // The cut tick alone is not enough here, as the cut's layers
                                     // are still off.
                                     EXPECT_FALSE(Enabled(d, IDC_IMGENGRAVE_CUT_LAYER_DEPTH));
                                     testkit::ClickButton(d, IDC_IMGENGRAVE_CUT_LAYERED);
                                     EXPECT_TRUE(Enabled(d, IDC_IMGENGRAVE_CUT_LAYER_DEPTH));
                                     testkit::ClickButton(d, IDC_IMGENGRAVE_LAYERED);
                                     EXPECT_TRUE(Enabled(d, IDC_IMGENGRAVE_LAYER_DEPTH_SPIN));
                                     // Both depths are typed before the spin is used, because the
                                     // greater of them, 1.5, is the spin's lower bound.
                                     Type(d, IDC_IMGENGRAVE_BRIGHT_DEPTH, "0.2");
                                     Type(d, IDC_IMGENGRAVE_DARK_DEPTH, "1.5");
                                     Type(d, IDC_IMGENGRAVE_CUT_DEPTH, "3");
                                     // Five steps down from 3 end at 1.5, not below the engraving
                                     // depth.
                                     testkit::ClickSpin(d, IDC_IMGENGRAVE_CUT_DEPTH_SPIN, -5);
                                     shown.push_back(Text(d, IDC_IMGENGRAVE_CUT_DEPTH));
                                     testkit::ClickSpin(d, IDC_IMGENGRAVE_LAYER_DEPTH_SPIN, -1);
                                     shown.push_back(Text(d, IDC_IMGENGRAVE_LAYER_DEPTH));
                                     testkit::ClickButton(d, IDCANCEL);
                                 }}),
              IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"1.5", "0.1"}));
    // Neither opening the dialog nor cancelling it creates the style file.
    EXPECT_FALSE(m_File.Exists());
}

// A number that cannot be read writes nothing, not even the values read before it.
TEST_F(EngraveImage, AnUnreadableNumberStoresNothing)
{
    // The 0.5 reads well, and the word in the interval box then stops the whole store.
    ExpectRefused<CDlgEngraveImage>(
        {"interval_text", {TypeIn(IDC_IMGENGRAVE_BRIGHT_DEPTH, "0.5"), TypeIn(IDC_IMGENGRAVE_INTERVAL, "fine")}}, m_File);
}

} // namespace dlgengraveimagetest
