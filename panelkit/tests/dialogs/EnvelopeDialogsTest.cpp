// The envelope and art-transform dialogs: inputs -> the transform record or the shape and
// amounts they hand back, the preview that follows each spin step, and their pictures.
#include <panelkit/DlgArcTrans.h>
#include <panelkit/EnvelopeDialogs.h>

#include "DialogTestKit.h"
#include "PanelkitRes.h"

#include <testkit/DibCanvas.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace envelopedialogstest {

using namespace dialogtest;

// Marks record values that a dialog has not written. No case enters 99, so finding it afterwards
// means the value was left alone.
const double UNTOUCHED = 99.0;

struct EnvelopeCase {
    const char* name;
    // The caller owns the new dialog. The other dialogs are returned through this type too, so
    // they must derive from CDlgTransCyliner.
    std::function<CDlgTransCyliner*()> make;
    // Applied in the order given, which matters where a spin step starts from a typed value.
    std::vector<Input> inputs;
    tagTRANSCOMPLEXPARA want;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fills the first three fields only; cases whose dialog uses the fourth add it through With. It
// must stay above ENVELOPE_CASES, because objects in one source file are initialised in order and
// the table copies this list.
const std::vector<Input> FOUR_VALUES = {TypeIn(IDC_ENVELOPE_FIRST, "10"), TypeIn(IDC_ENVELOPE_SECOND, "20"),
                                        TypeIn(IDC_ENVELOPE_THIRD, "30")};

// Both lists are taken by value, so the shared one stays unchanged. The added inputs come last and
// run after the others.
std::vector<Input> With(std::vector<Input> inputs, std::vector<Input> more)
{
    inputs.insert(inputs.end(), more.begin(), more.end());
    return inputs;
}

// The step cases show two rules. For the first three values, a step that ends below zero gives 1:
// 0.5 - 1 = -0.5 becomes 1, and -180 + 1 = -179 becomes 1 as well. The fourth has no such stop:
// 0.5 - 2 stays -1.5. Going counter-clockwise exchanges the first two values, 10 and 20.
const EnvelopeCase ENVELOPE_CASES[] = {
    {"cylinder", [] { return new CDlgTransCyliner; }, FOUR_VALUES, {ENVELOPE_CYLINDER, 10, 20, 30, UNTOUCHED}},
    {"frustum", [] { return new CDlgTransYT; }, With(FOUR_VALUES, {TypeIn(IDC_ENVELOPE_FOURTH, "40")}),
     {ENVELOPE_FRUSTUM, 10, 20, 30, 40}},
    {"sphere_leaves_the_fourth_value", [] { return new CDlgTransBall; }, FOUR_VALUES,
     {ENVELOPE_SPHERE, 10, 20, 30, UNTOUCHED}},
    {"ring", [] { return new CDlgTransRing; }, With(FOUR_VALUES, {TypeIn(IDC_ENVELOPE_FOURTH, "40")}),
     {ENVELOPE_RING, 10, 20, 30, 40}},
    {"ring_counter_clockwise_swaps_the_angles", [] { return new CDlgTransRing; },
     With(FOUR_VALUES, {TypeIn(IDC_ENVELOPE_FOURTH, "40"), Click(IDC_ENVELOPE_CCW)}), {ENVELOPE_RING, 20, 10, 30, 40}},
    {"values_below_zero_step_to_one", [] { return new CDlgTransCyliner; },
     {TypeIn(IDC_ENVELOPE_FIRST, "0.5"), Spin(IDC_ENVELOPE_FIRST_SPIN, -1), TypeIn(IDC_ENVELOPE_SECOND, "-180"),
      Spin(IDC_ENVELOPE_SECOND_SPIN, 1), Spin(IDC_ENVELOPE_THIRD_SPIN, 2)},
     {ENVELOPE_CYLINDER, 1, 1, 2, UNTOUCHED}},
    {"the_fourth_value_steps_freely", [] { return new CDlgTransRing; },
     {TypeIn(IDC_ENVELOPE_FOURTH, "0.5"), Spin(IDC_ENVELOPE_FOURTH_SPIN, -2)}, {ENVELOPE_RING, 0, 0, 0, -1.5}},
};

// The parameterised tests run under the name Cases/EnvelopeDialog, so they stay apart from the
// plain tests below that use the same suite name.
class EnvelopeDialog : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeDialog, InputsGiveTheTransformRecord)
{
    const EnvelopeCase& c = GetParam();
    std::unique_ptr<CDlgTransCyliner> dialog(c.make());
    ASSERT_EQ(RunInputs(*dialog, c.inputs), IDOK);
    // Filled with values that no dialog should produce, so that each one it writes, and each one
    // it skips, can be told apart.
    tagTRANSCOMPLEXPARA para = {-1, UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED};
    dialog->GetDstTransComplexPara(para);
    EXPECT_EQ(para.nKind, c.want.nKind);
    EXPECT_DOUBLE_EQ(para.dValue1, c.want.dValue1);
    EXPECT_DOUBLE_EQ(para.dValue2, c.want.dValue2);
    EXPECT_DOUBLE_EQ(para.dValue3, c.want.dValue3);
    // Cylinder and sphere leave this at 99, while frustum and ring write it.
    EXPECT_DOUBLE_EQ(para.dValue4, c.want.dValue4);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeDialog, ::testing::ValuesIn(ENVELOPE_CASES),
                         ::testing::PrintToStringParamName());

// A square with one corner at the origin and sides of dSide, so its size is known before and after
// a transform.
void AddSquare(CRingArray& rings, double dSide)
{
    CDRect square(0.0, 0.0, dSide, dSide);
    rings.Add(square, nullptr);
}

// Draws one of the two picture buttons into the canvas through WM_DRAWITEM.
void DrawEnvelopeButton(HWND dialog, int nID, testkit::DibCanvas& canvas)
{
    // Clears what an earlier call drew, so that pixel counts belong to this button alone.
    canvas.Clear();
    // Filled by hand as Windows would for an owner-drawn button, but with the canvas as the target
    // and a fixed area of 60 by 80 pixels.
    DRAWITEMSTRUCT item = {ODT_BUTTON, static_cast<UINT>(nID), 0, ODA_DRAWENTIRE, 0, GetDlgItem(dialog, nID),
                           canvas.DC().GetSafeHdc(), {0, 0, 60, 80}, 0};
    // The message goes to the dialog, the button's parent, with the control id as wParam.
    // SendMessage returns only after the drawing is done, so the local structure stays valid
    // throughout.
    SendMessageA(dialog, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

TEST(EnvelopeDialog, ThePreviewFollowsEverySpinStep)
{
    CDlgTransCyliner dialog;
    AddSquare(dialog.m_SrcRings, 20.0);
    dialog.m_dFirst = 10.0;
    dialog.m_dSecond = 20.0;
    dialog.m_dThird = 90.0;
    std::vector<int> rings;
    CDRect preview;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  // Taken before any step: the preview is still empty, which gives the 0 in the
                  // expected {0, 1}.
                  rings.push_back(dialog.m_DstRings.GetRingNumbers());
                  testkit::ClickSpin(d, IDC_ENVELOPE_THIRD_SPIN, 1);
                  rings.push_back(dialog.m_DstRings.GetRingNumbers());
                  // Copied right after the step, so it shows what the step alone produced, before
                  // OK.
                  preview = dialog.m_DstRings.GetOutRect();
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(rings, (std::vector<int>{0, 1}));
    // Works out the expected shape without the dialog: the same source and values, with the third
    // at 91 after one step from 90.
    CRingArray expected;
    expected.Add(dialog.m_SrcRings);
    tagTRANSCOMPLEXPARA para = {ENVELOPE_CYLINDER, 10.0, 20.0, 91.0, 0.0};
    expected.ChangeComplex(&para);
    const CDRect want = expected.GetOutRect();
    EXPECT_NEAR(preview.left, want.left, 1e-9);
    EXPECT_NEAR(preview.right, want.right, 1e-9);
    EXPECT_NEAR(preview.bottom, want.bottom, 1e-9);
    // Guards against a preview that is merely a copy of the source: the outline of the 20 by 20
    // square must have changed in width or height.
    EXPECT_GT(std::fabs(preview.Width() - 20.0) + std::fabs(preview.Height() - 20.0), 0.01);
}

TEST(EnvelopeDialog, ButtonsShowOnlyTheirFramesWithoutASourceAndBothShapesOnOneScale)
{
    const DWORD black = 0x000000;
    // Canvas pixels have red in the high byte and blue in the low one. As a COLORREF the same
    // number would be red.
    const DWORD blue = 0x0000FF;
    testkit::DibCanvas canvas(60, 80);
    // A frame one pixel wide around 60 by 80: 120 + 160 less the four corners counted twice, so
    // 276.
    const int nFrame = 2 * 60 + 2 * 80 - 4;
    CDlgTransCyliner empty;
    std::vector<int> counts;
    RunDialog(empty, {[&](HWND d) {
                  DrawEnvelopeButton(d, IDC_ENVELOPE_SOURCE, canvas);
                  counts.push_back(canvas.Count(black));
                  DrawEnvelopeButton(d, IDC_ENVELOPE_PREVIEW, canvas);
                  counts.push_back(canvas.Count(blue));
                  testkit::ClickButton(d, IDCANCEL);
              }});
    // Exact counts, so beyond its frame neither button draws anything in its frame's colour.
    EXPECT_EQ(counts, (std::vector<int>{nFrame, nFrame}));

    // A source square of 10 and a preview square of 20 share the scale of 3 pixels a
    // millimetre, both from the button's left edge and 10 pixels down: the source ends at
    // y 40, the preview at y 70 (its last row of pixels 69).
    CDlgTransCyliner dialog;
    AddSquare(dialog.m_SrcRings, 10.0);
    AddSquare(dialog.m_DstRings, 20.0);
    std::vector<DWORD> source;
    std::vector<DWORD> preview;
    RunDialog(dialog, {[&](HWND d) {
                  DrawEnvelopeButton(d, IDC_ENVELOPE_SOURCE, canvas);
                  // At 3 pixels a millimetre the source spans x 0 to 30 and y 10 to 40. So (15,
                  // 10) lies on its top edge, (15, 40) on its bottom edge, and (45, 69) outside
                  // it, in white.
                  source = {canvas.Pixel(15, 10), canvas.Pixel(15, 40), canvas.Pixel(45, 69)};
                  DrawEnvelopeButton(d, IDC_ENVELOPE_PREVIEW, canvas);
                  // The preview spans x 0 to 60, so (15, 10) and (45, 69) lie on its top and
                  // bottom edges. (15, 40) is inside it and stays white, since only the outline is
                  // drawn.
                  preview = {canvas.Pixel(15, 10), canvas.Pixel(15, 40), canvas.Pixel(45, 69)};
                  testkit::ClickButton(d, IDCANCEL);
              }});
    const DWORD white = 0xFFFFFF;
    EXPECT_EQ(source, (std::vector<DWORD>{black, black, white}));
    EXPECT_EQ(preview, (std::vector<DWORD>{blue, white, blue}));
}

// ---------------------------------------------------------------------------------------

struct ArtCase {
    const char* name;
    std::vector<Input> inputs;
    // Zero-based list item to click, or -1 for none. Types count from 1, so item 4 gives type 5.
    int nPickItem;
    int nType;
    double dRatio;
    double dAmplitude;
};

void PrintTo(const ArtCase& c, std::ostream* os)
{
    *os << c.name;
}

// The type spin stays within 1 to 120: 1 - 2 stops at 1, and 119 + 3 stops at 120. The limit
// belongs to the spin alone, since a typed 150 comes back as it is. Amounts start at 0.5 and move
// by 0.1: two steps up give 0.7, one step down 0.4.
const ArtCase ART_CASES[] = {
    {"defaults", {}, -1, 1, 0.5, 0.5},
    {"the_fifth_picture_is_type_five", {}, 4, 5, 0.5, 0.5},
    {"type_steps_stop_at_one", {Spin(IDC_ART_TYPE_SPIN, -2)}, -1, 1, 0.5, 0.5},
    {"type_steps_stop_at_the_last_shape", {TypeIn(IDC_ART_TYPE, "119"), Spin(IDC_ART_TYPE_SPIN, 3)}, -1, 120, 0.5,
     0.5},
    {"a_typed_type_is_passed_on_as_typed", {TypeIn(IDC_ART_TYPE, "150")}, -1, 150, 0.5, 0.5},
    {"amounts_step_by_a_tenth", {Spin(IDC_ART_RATIO_SPIN, 2), Spin(IDC_ART_AMPLITUDE_SPIN, -1)}, -1, 1, 0.7, 0.4},
};

class ArtTransDialog : public ::testing::TestWithParam<ArtCase> {};

TEST_P(ArtTransDialog, InputsGiveTheShapeAndItsAmounts)
{
    const ArtCase& c = GetParam();
    CDlgArcTrans dialog;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  // The picture is clicked before the inputs are applied, so an input that sets
                  // the type would win over it.
                  if (c.nPickItem >= 0)
                      ClickListItem(d, IDC_ART_LIST, c.nPickItem);
                  Apply(d, c.inputs);
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(dialog.m_nType, c.nType);
    // Steps of a tenth are not exact in binary, hence the tolerance.
    EXPECT_NEAR(dialog.m_dRatio, c.dRatio, 1e-9);
    EXPECT_NEAR(dialog.m_dAmplitude, c.dAmplitude, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArtTransDialog, ::testing::ValuesIn(ART_CASES), ::testing::PrintToStringParamName());

TEST(ArtTransDialog, OffersOneHundredTwentyShapesAndTheTypeSpinChoosesThePicture)
{
    CDlgArcTrans dialog;
    int nItems = 0;
    std::string lastText;
    int nChosen = -1;
    RunDialog(dialog, {[&](HWND d) {
                  nItems = static_cast<int>(SendDlgItemMessageA(d, IDC_ART_LIST, LB_GETCOUNT, 0, 0));
                  // LB_GETTEXT is not told the size of the buffer, so this has to be large enough
                  // for the item's text.
                  char text[16] = {};
                  // Items count from zero, so 119 is the last of 120; its text is its own index.
                  SendDlgItemMessageA(d, IDC_ART_LIST, LB_GETTEXT, 119, reinterpret_cast<LPARAM>(text));
                  lastText = text;
                  // 9 plus one step is type 10, which is item 9 in the zero-based list.
                  Apply(d, {TypeIn(IDC_ART_TYPE, "9"), Spin(IDC_ART_TYPE_SPIN, 1)});
                  nChosen = static_cast<int>(SendDlgItemMessageA(d, IDC_ART_LIST, LB_GETCURSEL, 0, 0));
                  testkit::ClickButton(d, IDCANCEL);
              }});
    EXPECT_EQ(nItems, ART_SHAPE_COUNT);
    EXPECT_EQ(lastText, "119");
    EXPECT_EQ(nChosen, 9);
}

// Item i pictures shape i on a rectangle: filled in black inside a black frame, the frame
// blue when chosen; different shapes give different pictures.
TEST(ArtTransListBox, EachItemPicturesItsOwnShape)
{
    // The list box has no window here: DrawItem is called directly and gets all it needs from the
    // structure.
    CArtTransListBox list;
    testkit::DibCanvas canvas(48, 48);
    // Returns the picture as 48 rows of 48 pixels from the top left, so whole pictures can be
    // compared and index 0 is the frame's corner.
    auto draw = [&](UINT nItem, UINT nState) {
        canvas.Clear();
        DRAWITEMSTRUCT item = {ODT_LISTBOX, IDC_ART_LIST, nItem, ODA_DRAWENTIRE, nState, nullptr,
                               canvas.DC().GetSafeHdc(), {0, 0, 48, 48}, 0};
        list.DrawItem(&item);
        std::vector<DWORD> pixels;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x)
                pixels.push_back(canvas.Pixel(x, y));
        }
        return pixels;
    };
    const std::vector<DWORD> first = draw(0, 0);
    const std::vector<DWORD> fifth = draw(4, 0);
    EXPECT_NE(first, fifth);
    EXPECT_EQ(first[0], 0x000000u);
    // The frame alone has 4 * 48 - 4 = 188 black pixels. More than 392 means that the shape inside
    // is filled and not just outlined by the frame.
    EXPECT_GT(std::count(fifth.begin(), fifth.end(), 0x000000u), 48 * 4 + 200);
    // The same item as before, now selected: the corner pixel changes from the black of an
    // unselected frame to blue.
    const std::vector<DWORD> chosen = draw(4, ODS_SELECTED);
    EXPECT_EQ(chosen[0], 0x0000FFu);
}

} // namespace envelopedialogstest
