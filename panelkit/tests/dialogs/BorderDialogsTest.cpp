// The border dialogs: the record the shape dialog hands back, its limits and enabling, its
// pictures, and the concentric copy's sizes.
#include <panelkit/BorderDialogs.h>

#include "DialogTestKit.h"
#include "PanelkitRes.h"

#include <testkit/DibCanvas.h>

namespace borderdialogstest {

using namespace dialogtest;

// The dialog's values, the material size already in the record before the call, and the whole
// record expected after it.
struct BorderRecordCase {
    const char* name;
    int nType;
    double dWidth;
    double dHeight;
    double dLine;
    double dParaA;
    double dMaterialWidth;
    double dMaterialHeight;
    tagBORDERPARA want;
};

// Also supplies the test's name through PrintToStringParamName, so each name must be unique in its
// table and consist of letters, digits and underscores.
void PrintTo(const BorderRecordCase& c, std::ostream* os)
{
    *os << c.name;
}

// Arguments follow the order of the record's checks below; fields not named here stay zero.
tagBORDERPARA Border(int nKind, double dWidth, double dHeight, double dBand, double dShape, double dMaterialWidth,
                     double dMaterialHeight)
{
    tagBORDERPARA para = {};
    para.nKind = nKind;
    para.dWidth = dWidth;
    para.dHeight = dHeight;
    para.dBandWidth = dBand;
    para.dShape = dShape;
    para.dMaterialWidth = dMaterialWidth;
    para.dMaterialHeight = dMaterialHeight;
    return para;
}

// The material is raised to the border but not reduced: for 150 by 80, a material of 100 by 200
// becomes 150 by 200. Circle and square take the width for both sides, and their material becomes
// square too, from the larger of its width and the border's: the circle turns 10 by 300 into 60 by
// 60, the square 120 by 10 into 120 by 120.
const BorderRecordCase BORDER_RECORD_CASES[] = {
    {"rectangle_raises_a_smaller_material", BORDER_RECTANGLE, 150, 80, 2, 0, 100, 200,
     Border(BORDER_RECTANGLE, 150, 80, 2, 0, 150, 200)},
    {"circle_is_as_high_as_wide", BORDER_CIRCLE, 60, 25, 1, 0, 10, 300, Border(BORDER_CIRCLE, 60, 60, 1, 0, 60, 60)},
    {"square_takes_the_material_width_for_its_height", BORDER_SQUARE, 40, 90, 0, 0, 120, 10,
     Border(BORDER_SQUARE, 40, 40, 0, 0, 120, 120)},
    {"rounded_rectangle_keeps_its_parameter", BORDER_ROUND_RECT, 40, 20, 0.5, 7, 0, 0,
     Border(BORDER_ROUND_RECT, 40, 20, 0.5, 7, 40, 20)},
    {"no_type_leaves_the_record", -1, 40, 20, 0.5, 7, 5, 6, Border(-7, 1, 2, 3, 4, 5, 6)},
};

class BorderRecord : public ::testing::TestWithParam<BorderRecordCase> {};

TEST_P(BorderRecord, GetBorderParaFillsTheRecord)
{
    const BorderRecordCase& c = GetParam();
    CDlgSlctBorder dialog;
    dialog.m_nType = c.nType;
    dialog.m_dWidth = c.dWidth;
    dialog.m_dHeight = c.dHeight;
    dialog.m_dLineWidth = c.dLine;
    dialog.m_dParaA = c.dParaA;
    // Without a type the record starts with a different value in each field, so a single write
    // would show. The other cases start from zeros plus the material size. The dialog is never
    // opened: GetBorderPara works from its members.
    tagBORDERPARA para = c.nType < 0 ? Border(-7, 1, 2, 3, 4, 5, 6) : Border(0, 0, 0, 0, 0, c.dMaterialWidth,
                                                                               c.dMaterialHeight);
    dialog.GetBorderPara(para);
    EXPECT_EQ(para.nKind, c.want.nKind);
    EXPECT_DOUBLE_EQ(para.dWidth, c.want.dWidth);
    EXPECT_DOUBLE_EQ(para.dHeight, c.want.dHeight);
    EXPECT_DOUBLE_EQ(para.dBandWidth, c.want.dBandWidth);
    EXPECT_DOUBLE_EQ(para.dShape, c.want.dShape);
    EXPECT_DOUBLE_EQ(para.dMaterialWidth, c.want.dMaterialWidth);
    EXPECT_DOUBLE_EQ(para.dMaterialHeight, c.want.dMaterialHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, BorderRecord, ::testing::ValuesIn(BORDER_RECORD_CASES),
                         ::testing::PrintToStringParamName());

// The list item to pick, the inputs made after it, and the border that OK must then give.
struct BorderDialogCase {
    const char* name;
    int nPick;
    std::vector<Input> inputs;
    int nType;
    double dWidth;
    double dHeight;
    double dLine;
    double dParaA;
};

void PrintTo(const BorderDialogCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameter's limit follows the typed sizes. For 40 by 20 it is 20 / 2 = 10, so four steps up
// from 8 stop at 10; for the capsule 30 high it is 15, so three steps from 14 stop there. Two
// steps of the line width give 0.2. In the last case 1.5 less a step stops at 1, and a line width
// of 0 stays 0 when stepped down.
const BorderDialogCase BORDER_DIALOG_CASES[] = {
    {"circle_ignores_a_typed_height", BORDER_CIRCLE,
     {TypeIn(IDC_SIZE_WIDTH, "50"), TypeIn(IDC_SIZE_HEIGHT, "30"), TypeIn(IDC_BORDER_LINEWIDTH, "1.5")},
     BORDER_CIRCLE, 50, 50, 1.5, 0},
    {"rounded_rectangle_parameter_stops_at_half_the_smaller_side", BORDER_ROUND_RECT,
     {TypeIn(IDC_SIZE_WIDTH, "40"), TypeIn(IDC_SIZE_HEIGHT, "20"), TypeIn(IDC_BORDER_PARAA, "8"),
      Spin(IDC_BORDER_PARAA_SPIN, 4)},
     BORDER_ROUND_RECT, 40, 20, 0, 10},
    {"capsule_across_parameter_stops_at_half_the_height", BORDER_PILL_ACROSS,
     {TypeIn(IDC_SIZE_WIDTH, "60"), TypeIn(IDC_SIZE_HEIGHT, "30"), TypeIn(IDC_BORDER_PARAA, "14"),
      Spin(IDC_BORDER_PARAA_SPIN, 3), Spin(IDC_BORDER_LINEWIDTH_SPIN, 2)},
     BORDER_PILL_ACROSS, 60, 30, 0.2, 15},
    {"sizes_step_a_millimetre_and_not_below_one", BORDER_ELLIPSE,
     {TypeIn(IDC_SIZE_WIDTH, "1.5"), Spin(IDC_SIZE_WIDTH_SPIN, -1), Spin(IDC_SIZE_HEIGHT_SPIN, 3),
      Spin(IDC_BORDER_LINEWIDTH_SPIN, -1)},
     BORDER_ELLIPSE, 1, 3, 0, 0},
};

class BorderDialog : public ::testing::TestWithParam<BorderDialogCase> {};

TEST_P(BorderDialog, InputsGiveTheBorder)
{
    const BorderDialogCase& c = GetParam();
    CDlgSlctBorder dialog;
    // Well above the sizes of the cases, so that the cut to the maximum, which would keep the
    // dialog open, does not come into play.
    dialog.m_dMaxWidth = 200;
    dialog.m_dMaxHeight = 200;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  // The list's item index is the border type itself. The type is picked before the
                  // inputs, since it decides which fields are enabled.
                  ClickListItem(d, IDC_BORDER_LIST, c.nPick);
                  Apply(d, c.inputs);
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    tagBORDERPARA para = {};
    dialog.GetBorderPara(para);
    EXPECT_EQ(para.nKind, c.nType);
    // Compared with a small tolerance, because values reached by steps of a tenth need not be
    // exact.
    EXPECT_NEAR(para.dWidth, c.dWidth, 1e-9);
    EXPECT_NEAR(para.dHeight, c.dHeight, 1e-9);
    EXPECT_NEAR(para.dBandWidth, c.dLine, 1e-9);
    EXPECT_NEAR(para.dShape, c.dParaA, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, BorderDialog, ::testing::ValuesIn(BORDER_DIALOG_CASES),
                         ::testing::PrintToStringParamName());

TEST(BorderDialog, EachTypeEnablesTheSizesItUses)
{
    CDlgSlctBorder dialog;
    std::vector<std::vector<bool>> enabled;
    // The order of the columns in the table expected below; its rows follow the types in the loop.
    // Circle and square leave the height disabled because they derive it from the width, and of
    // these five types only the capsule uses the parameter.
    const int fields[] = {IDC_BORDER_LINEWIDTH, IDC_SIZE_WIDTH, IDC_SIZE_HEIGHT, IDC_BORDER_PARAA};
    RunDialog(dialog, {[&](HWND d) {
                  for (int nType : {BORDER_NONE, BORDER_CIRCLE, BORDER_RECTANGLE, BORDER_PILL_UPRIGHT, BORDER_SQUARE}) {
                      ClickListItem(d, IDC_BORDER_LIST, nType);
                      std::vector<bool> row;
                      for (int nID : fields)
                          row.push_back(Enabled(d, nID));
                      enabled.push_back(row);
                  }
                  testkit::ClickButton(d, IDCANCEL);
              }});
    EXPECT_EQ(enabled, (std::vector<std::vector<bool>>{{false, false, false, false},
                                                       {true, true, false, false},
                                                       {true, true, true, false},
                                                       {true, true, true, true},
                                                       {true, true, false, false}}));
}

// A border beyond the caller's maximum is cut back to it and the dialog waits for another OK;
// a value outside its field's range is refused with the standard message.
TEST(BorderDialog, OversizedOrRefusedValuesKeepTheDialogOpen)
{
    // Has to exist before the dialog runs, so that the refusal's message box is recorded.
    testkit::MessageBoxRecorder boxes;
    CDlgSlctBorder dialog;
    dialog.m_nType = BORDER_RECTANGLE;
    dialog.m_dMaxWidth = 200;
    dialog.m_dMaxHeight = 100;
    std::vector<std::string> shown;
    // Four steps, each ending with OK, of which only the last closes the dialog. Width 250 is
    // first cut to 200, while height 80 fits. Line width 2000 is then refused. As a square the
    // border would be 200 high against a maximum of 100, so the third OK cuts the width to 100.
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     Apply(d, {TypeIn(IDC_SIZE_WIDTH, "250"), TypeIn(IDC_SIZE_HEIGHT, "80")});
                                     testkit::ClickButton(d, IDOK);
                                 },
                                 [&](HWND d) {
                                     shown.push_back(Text(d, IDC_SIZE_WIDTH));
                                     Type(d, IDC_BORDER_LINEWIDTH, "2000");
                                     PressRefusedOK(d, boxes);
                                 },
                                 [&](HWND d) {
                                     Type(d, IDC_BORDER_LINEWIDTH, "3");
                                     ClickListItem(d, IDC_BORDER_LIST, BORDER_SQUARE);
                                     testkit::ClickButton(d, IDOK);
                                 },
                                 [&](HWND d) {
                                     // The square takes its height from the width: the width is cut.
                                     shown.push_back(Text(d, IDC_SIZE_WIDTH));
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"200", "100"}));
    // The single box comes from the refused line width; the two cuts to the maximum are made
    // without a message.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(dialog.m_nType, BORDER_SQUARE);
    EXPECT_DOUBLE_EQ(dialog.m_dWidth, 100.0);
    EXPECT_DOUBLE_EQ(dialog.m_dLineWidth, 3.0);
}

TEST(BorderDialog, ThePreviewDrawsTheChosenBorderInRed)
{
    CDlgSlctBorder dialog;
    dialog.m_nType = BORDER_TRIANGLE_UP;
    dialog.m_dWidth = 40;
    dialog.m_dHeight = 40;
    testkit::DibCanvas canvas(100, 100);
    int nRed = 0;
    int nRedNone = 0;
    RunDialog(dialog, {[&](HWND d) {
                  // The draw request is sent by hand with the canvas as its target, so the result
                  // does not depend on the screen or on the button's real size.
                  DRAWITEMSTRUCT item = {ODT_BUTTON, IDC_BORDER_PREVIEW, 0, ODA_DRAWENTIRE, 0,
                                         GetDlgItem(d, IDC_BORDER_PREVIEW), canvas.DC().GetSafeHdc(), {0, 0, 100, 100}, 0};
                  SendMessageA(d, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
                  nRed = canvas.Count(0xFF0000);
                  ClickListItem(d, IDC_BORDER_LIST, BORDER_NONE);
                  // Without this the triangle's red pixels would still be counted in the second
                  // picture.
                  canvas.Clear();
                  SendMessageA(d, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
                  nRedNone = canvas.Count(0xFF0000);
                  testkit::ClickButton(d, IDCANCEL);
              }});
    // The frame alone is 396 pixels; the triangle adds its three sides of about 90 pixels.
    EXPECT_EQ(nRedNone, 396);
    // Three sides of about 90 make some 270; asking for 200 leaves room for pixels that the sides
    // share with each other or with the frame.
    EXPECT_GT(nRed, 396 + 200);
}

TEST(BorderListBox, NoBorderIsAShortItemAndTheShapesAreSquares)
{
    CBorderListBox list;
    // The item id is 0 here, the entry without a border. The list box is never created as a
    // window: its measuring and drawing are called directly.
    MEASUREITEMSTRUCT measure = {ODT_LISTBOX, IDC_BORDER_LIST, 0, 0, 0, 0};
    list.MeasureItem(&measure);
    EXPECT_EQ(measure.itemWidth, 64u);
    EXPECT_EQ(measure.itemHeight, 12u);
    measure.itemID = BORDER_DIAMOND;
    list.MeasureItem(&measure);
    EXPECT_EQ(measure.itemWidth, 102u);
    EXPECT_EQ(measure.itemHeight, 102u);

    // The diamond joins the midpoints of the item shrunk by 4: blue when not chosen, red and
    // thicker when chosen; its corner areas stay white.
    testkit::DibCanvas canvas(102, 102);
    DRAWITEMSTRUCT item = {ODT_LISTBOX, IDC_BORDER_LIST, BORDER_DIAMOND, ODA_DRAWENTIRE, 0, nullptr,
                           canvas.DC().GetSafeHdc(), {0, 0, 102, 102}, 0};
    list.DrawItem(&item);
    // Shrunk by 4, the item runs from 4 to 98, so the diamond's upper corner is at (51, 4). Pixel
    // (0, 0) belongs to the item's frame, which turns from black to blue when the item is chosen.
    EXPECT_EQ(canvas.Pixel(51, 4), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(0, 0), 0x000000u);
    EXPECT_EQ(canvas.Pixel(15, 15), 0xFFFFFFu);
    item.itemState = ODS_SELECTED;
    // Drawn over the first picture without clearing, so the chosen state has to cover the blue
    // lines itself.
    list.DrawItem(&item);
    EXPECT_EQ(canvas.Pixel(51, 4), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(0, 0), 0x0000FFu);
    // A side runs 47 across and 47 down, a length of about 66. More than two pixels per unit of
    // length over four sides, 528 in all, shows the thicker pen.
    EXPECT_GT(canvas.Count(0xFF0000), 2 * 4 * 66);
}

TEST(SameBorderDialog, ShowsTheReferenceAtTheScaleAndKeepsTheScaleInRange)
{
    CDlgSameBorder dialog;
    dialog.m_dRefWidth = 100;
    dialog.m_dRefHeight = 60;
    std::vector<std::string> shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  // Read before any input, so these are the sizes at the dialog's initial scale:
                  // 50 and 30 for a reference of 100 by 60, which is 50 percent.
                  shown = {Text(d, IDC_SAMEBORDER_WIDTH), Text(d, IDC_SAMEBORDER_HEIGHT)};
                  Type(d, IDC_SAMEBORDER_SCALE, "20");
                  // The sizes follow the typed scale at once, without OK: 20 percent gives 20 and
                  // 12.
                  shown.push_back(Text(d, IDC_SAMEBORDER_WIDTH));
                  shown.push_back(Text(d, IDC_SAMEBORDER_HEIGHT));
                  // Five steps up from 97 stop at 99. The other spin goes one up and three down;
                  // it leaves the shown width at 99, and the line width ends at 0 and not below.
                  Apply(d, {TypeIn(IDC_SAMEBORDER_SCALE, "97"), Spin(IDC_SAMEBORDER_SCALE_SPIN, 5),
                            Spin(IDC_SIZE_WIDTH_SPIN, 1), Spin(IDC_SIZE_WIDTH_SPIN, -3)});
                  shown.push_back(Text(d, IDC_SAMEBORDER_WIDTH));
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"50", "30", "20", "12", "99"}));
    EXPECT_DOUBLE_EQ(dialog.m_dScale, 99.0);
    EXPECT_DOUBLE_EQ(dialog.m_dLineWidth, 0.0);
    // 99 percent of the reference height of 60.
    EXPECT_DOUBLE_EQ(dialog.m_dActualHeight, 59.4);
}

} // namespace borderdialogstest
