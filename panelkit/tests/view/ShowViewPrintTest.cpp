// Printing from a design view through the print dialog, the print-scale dialog and the
// platform's printer driver into a PostScript file, read back sheet by sheet by Ghostscript.
#include "ViewHost.h"

#include "PanelkitRes.h"

#include <classlib/CommonDialogs.h>
#include <gtest/gtest.h>
#include <testkit/DialogDriver.h>
#include <testkit/GoldenBytes.h>
#include <testkit/PostScriptSheets.h>
#include <testkit/WindowPixels.h>

#include <algorithm>
#include <string>
#include <vector>

using viewhost::ViewHost;

namespace showviewprinttest {

using testkit::FileExists;

// Controls of the platform's print and save dialogs.
const int PRINT_TO_FILE = 1040;
const int PRINT_PAGES = 1058;
const int PRINT_FROM = 1152;
const int PRINT_TO = 1153;
const int SAVE_FILE_NAME = 1148;

const char NO_PRINTER[] =
    "no printer: Wine takes its printers from CUPS; scripts/test.sh starts cupsd and adds the PDF queue";

// Sheet millimetres from the top-left corner of the paper, as the printer measures them.
struct SheetMM {
    double left;
    double top;
    double right;
    double bottom;
};

struct Shape {
    CDPoint a;
    CDPoint b;
    int nColorIndex;
};

// How the printer's PostScript points map back to its millimetres: the view draws with the
// printer's horizontal size and resolution on both axes.
struct PrinterGeometry {
    int nPaperWidth = 0;
    int nPaperHeight = 0;
    double dMMPerPointX = 0;
    double dMMPerPointY = 0;
    double dSheetTop = 0;

    bool Read()
    {
        CPrintDialog printer(FALSE);
        if (!printer.GetDefaults() || printer.CreatePrinterDC() == nullptr)
            return false;
        HDC hDC = printer.GetPrinterDC();
        nPaperWidth = GetDeviceCaps(hDC, HORZSIZE);
        nPaperHeight = GetDeviceCaps(hDC, VERTSIZE);
        const double dMMPerPixel = static_cast<double>(nPaperWidth) / GetDeviceCaps(hDC, HORZRES);
        dMMPerPointX = GetDeviceCaps(hDC, LOGPIXELSX) / 72.0 * dMMPerPixel;
        dMMPerPointY = GetDeviceCaps(hDC, LOGPIXELSY) / 72.0 * dMMPerPixel;
        dSheetTop = GetDeviceCaps(hDC, VERTRES) * 72.0 / GetDeviceCaps(hDC, LOGPIXELSY);
        return true;
    }

    SheetMM ToSheet(const testkit::SheetBox& box) const
    {
        return {box.left * dMMPerPointX, (dSheetTop - box.top) * dMMPerPointY, box.right * dMMPerPointX,
                (dSheetTop - box.bottom) * dMMPerPointY};
    }
};

struct PrintCase {
    const char* name;
    std::vector<Shape> shapes;
    int bShowGrid;
    int nStyleButton;
    int bNoPaging;
    int nSepColor;  // the colour printed alone, or -1 for all
    bool bPageRange; // pages 1 to 9 asked for in the print dialog
    bool bCancel;
    std::vector<SheetMM> sheets;
    double dPageWidth = 400;
    double dPageHeight = 300;
};

void PrintTo(const PrintCase& c, std::ostream* os)
{
    *os << c.name;
}

// The numbers are for A4 paper (209 x 297 mm as the driver reports it) and a page of
// 400 x 300 mm. At 1:1 it takes 2 x 2 sheets, the page centred on them: 9 mm in from the
// left of the grid of sheets, 147 mm down from its top. Fitted whole it prints at 0.52
// (208 x 156 mm), 0.5 mm in from the left and 70.5 mm down the sheet. An A4 page at 1:1 is a
// millimetre wider than the paper's printable width: it goes on one sheet, half a millimetre
// of it cut at either side.
const Shape TOP_LEFT = {CDPoint(30, 30), CDPoint(60, 50), 1};
const Shape TOP_RIGHT = {CDPoint(300, 30), CDPoint(330, 50), 1};
const Shape BOTTOM_LEFT = {CDPoint(30, 200), CDPoint(60, 220), 1};
const Shape BOTTOM_RIGHT = {CDPoint(300, 200), CDPoint(330, 220), 1};
const Shape MIDDLE = {CDPoint(180, 130), CDPoint(220, 170), 1};
const Shape WHOLE_PAGE = {CDPoint(0, 0), CDPoint(400, 300), 1};
const Shape COLOUR_ONE = {CDPoint(0, 0), CDPoint(100, 50), 1};
const Shape COLOUR_TWO = {CDPoint(200, 150), CDPoint(400, 300), 2};
const Shape A4_TOP_LEFT = {CDPoint(10, 10), CDPoint(50, 30), 1};
const Shape A4_BOTTOM_RIGHT = {CDPoint(160, 267), CDPoint(200, 287), 1};

const PrintCase PRINT_CASES[] = {
    {"each_tile_on_its_own_sheet_row_by_row",
     {TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT}, 0, IDC_PRINT_ONETOONE, 0, -1, false, false,
     {{39, 177, 69, 197}, {100, 177, 130, 197}, {39, 50, 69, 70}, {100, 50, 130, 70}}},
    {"a_page_range_beyond_the_tiles_prints_the_tiles_once",
     {TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT}, 0, IDC_PRINT_ONETOONE, 0, -1, true, false,
     {{39, 177, 69, 197}, {100, 177, 130, 197}, {39, 50, 69, 70}, {100, 50, 130, 70}}},
    {"a_fitted_page_is_centred_on_one_sheet",
     {WHOLE_PAGE}, 0, IDC_PRINT_WHOLEPAGE, 0, -1, false, false, {{0.5, 70.5, 208.5, 226.5}}},
    {"no_paging_prints_the_middle_of_the_page_on_one_sheet",
     {TOP_LEFT, MIDDLE}, 0, IDC_PRINT_ONETOONE, 1, -1, false, false, {{84.5, 128.5, 124.5, 168.5}}},
    {"all_colours_print_the_grid_across_the_page",
     {COLOUR_ONE}, 1, IDC_PRINT_WHOLEPAGE, 0, -1, false, false, {{0.5, 70.5, 208.5, 226.5}}},
    {"one_colour_prints_alone_without_the_grid",
     {COLOUR_ONE, COLOUR_TWO}, 1, IDC_PRINT_WHOLEPAGE, 0, 1, false, false, {{0.5, 70.5, 52.5, 96.5}}},
    {"an_a4_page_at_one_to_one_prints_centred_on_one_a4_sheet",
     {A4_TOP_LEFT, A4_BOTTOM_RIGHT}, 0, IDC_PRINT_ONETOONE, 0, -1, false, false, {{9.5, 10, 199.5, 287}}, 210, 297},
    {"cancelling_the_print_scale_prints_nothing",
     {TOP_LEFT}, 0, IDC_PRINT_ONETOONE, 0, -1, false, true, {}},
};

const double TOLERANCE_MM = 0.5;

std::vector<testkit::DialogStep> PrintScript(const PrintCase& c, const std::string& path)
{
    std::vector<testkit::DialogStep> steps;
    steps.push_back([&c](HWND dialog) {
        if (c.bPageRange) {
            testkit::ClickButton(dialog, PRINT_PAGES);
            testkit::SetItemText(dialog, PRINT_FROM, "1");
            testkit::SetItemText(dialog, PRINT_TO, "9");
        }
        testkit::ClickButton(dialog, PRINT_TO_FILE);
        testkit::ClickButton(dialog, IDOK);
    });
    steps.push_back([&c](HWND dialog) {
        CheckDlgButton(dialog, IDC_PRINT_HOLLOW, BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_PRINT_NOPAGING, c.bNoPaging ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_PRINT_SEPCOLOR, c.nSepColor >= 0 ? BST_CHECKED : BST_UNCHECKED);
        SendDlgItemMessageA(dialog, IDC_PRINT_COLORS, CB_SETCURSEL, c.nSepColor >= 0 ? c.nSepColor : 0, 0);
        testkit::ClickButton(dialog, c.nStyleButton);
        testkit::ClickButton(dialog, c.bCancel ? IDCANCEL : IDOK);
    });
    steps.push_back([path](HWND dialog) {
        testkit::SetItemText(dialog, SAVE_FILE_NAME, path.c_str());
        testkit::ClickButton(dialog, IDOK);
    });
    return steps;
}

// The palette the print-scale dialog offers: black, red and blue at indexes 0, 1 and 2.
void FillPalette(CItemPool& pool)
{
    const struct {
        COLORREF colour;
        const char* name;
    } palette[] = {{RGB(0, 0, 0), "black"}, {RGB(255, 0, 0), "red"}, {RGB(0, 0, 255), "blue"}};
    for (const auto& entry : palette) {
        CString name(entry.name);
        pool.AddColorRef(entry.colour, name);
    }
}

class ShowViewPrinting : public ::testing::TestWithParam<PrintCase> {};

TEST_P(ShowViewPrinting, PrintsTheTilesOfThePageOnSheets)
{
    const PrintCase& c = GetParam();
    PrinterGeometry printer;
    ASSERT_TRUE(printer.Read()) << NO_PRINTER;
    ASSERT_EQ(printer.nPaperWidth, 209) << "the cases are worked out for A4 paper";
    ASSERT_EQ(printer.nPaperHeight, 297) << "the cases are worked out for A4 paper";

    ViewHost host;
    host.Doc().ChangePageSize(c.dPageHeight, c.dPageWidth);
    host.Doc().m_nShowGrid = c.bShowGrid;
    FillPalette(host.Pool());
    for (const Shape& shape : c.shapes)
        host.AddRectangle(shape.a, shape.b, shape.nColorIndex);
    testkit::TempFile temp;
    const std::string path = temp.Path() + ".ps";

    const testkit::DialogRun run = testkit::RunDialogScript(
        [&host] { return host.View().SendMessage(WM_COMMAND, ID_FILE_PRINT, 0); }, PrintScript(c, path));
    ASSERT_FALSE(run.timedOut);
    if (c.bCancel) {
        EXPECT_EQ(run.stepsRun, 2u);
        EXPECT_FALSE(FileExists(path));
        return;
    }
    ASSERT_EQ(run.stepsRun, 3u);
    ASSERT_TRUE(FileExists(path));
    const testkit::PostScriptSheets printed = testkit::ReadPostScriptSheets(path);
    DeleteFileA(path.c_str());
    ASSERT_EQ(printed.error, "");
    ASSERT_EQ(printed.sheets.size(), c.sheets.size());
    for (size_t i = 0; i < c.sheets.size(); ++i) {
        const SheetMM got = printer.ToSheet(printed.sheets[i]);
        const SheetMM& want = c.sheets[i];
        EXPECT_NEAR(got.left, want.left, TOLERANCE_MM) << "sheet " << i;
        EXPECT_NEAR(got.top, want.top, TOLERANCE_MM) << "sheet " << i;
        EXPECT_NEAR(got.right, want.right, TOLERANCE_MM) << "sheet " << i;
        EXPECT_NEAR(got.bottom, want.bottom, TOLERANCE_MM) << "sheet " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowViewPrinting, ::testing::ValuesIn(PRINT_CASES),
                         ::testing::PrintToStringParamName());

// A box of pixels of one kind in a picture, from the given row down.
struct PixelBox {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;

    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

template <typename Kind>
PixelBox BoxOf(const testkit::Pixels& picture, int nFirstRow, const PixelBox& within, Kind kind)
{
    PixelBox box;
    for (int y = std::max(nFirstRow, within.top); y <= std::min(picture.height - 1, within.bottom); ++y) {
        for (int x = std::max(0, within.left); x <= std::min(picture.width - 1, within.right); ++x) {
            if (!kind(picture.At(x, y)))
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Print preview shows the sheet as it will be printed: a 100 x 50 mm rectangle on an A4 page at
// 1:1 covers the same share of the previewed sheet as of the printed one.
TEST(ShowViewPrintPreview, ShowsTheSheetAtThePrintedScale)
{
    PrinterGeometry printer;
    ASSERT_TRUE(printer.Read()) << NO_PRINTER;
    ViewHost host;
    host.Doc().ChangePageSize(297.0, 210.0);
    FillPalette(host.Pool());
    host.AddRectangle(CDPoint(50, 100), CDPoint(150, 150), 1);

    const testkit::DialogRun run = testkit::RunDialogScript(
        [&host] { return host.View().SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0); },
        {[](HWND dialog) {
            testkit::ClickButton(dialog, IDC_PRINT_ONETOONE);
            testkit::ClickButton(dialog, IDOK);
        }});
    ASSERT_EQ(run.stepsRun, 1u);
    CRect client;
    host.Frame().GetClientRect(&client);
    HWND hPreview = ChildWindowFromPoint(host.Frame().m_hWnd, CPoint(client.Width() / 2, client.Height() - 4));
    ASSERT_NE(hPreview, host.ViewWnd()) << "no preview came";
    RedrawWindow(hPreview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const testkit::Pixels picture = testkit::ClientPixels(hPreview);
    testkit::WritePng(testkit::TestOutputPath("print_preview_a4.png"), picture);

    // Below the preview's buttons: the sheet is the white area, the rectangle the ink on it.
    const int nBelowButtons = 40;
    const PixelBox everything = {0, 0, picture.width - 1, picture.height - 1};
    const PixelBox sheet = BoxOf(picture, nBelowButtons, everything, [](DWORD p) { return p == 0xFFFFFF; });
    ASSERT_GT(sheet.Width(), 100);
    const PixelBox ink = BoxOf(picture, nBelowButtons, sheet, [](DWORD p) { return p != 0xFFFFFF; });
    ASSERT_GT(ink.Width(), 0) << "the preview shows no drawing";
    const double dPixelsPerMM = static_cast<double>(sheet.Width()) / printer.nPaperWidth;
    const double dTolerance = 3;
    EXPECT_NEAR(ink.Width(), 100 * dPixelsPerMM, dTolerance);
    EXPECT_NEAR(ink.Height(), 50 * dPixelsPerMM, dTolerance);
    EXPECT_NEAR(ink.left - sheet.left, 49.5 * dPixelsPerMM, dTolerance);
    EXPECT_NEAR(ink.top - sheet.top, 100 * dPixelsPerMM, dTolerance);

    HWND hClose = GetWindow(GetWindow(hPreview, GW_CHILD), GW_HWNDLAST);
    SendMessageA(hClose, BM_CLICK, 0, 0);
    host.Pump();
    EXPECT_FALSE(IsWindow(hPreview));
}

} // namespace showviewprinttest
