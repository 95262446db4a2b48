// Printing from a design view through the print dialog, the print-scale dialog and the
// platform's printer driver into a PostScript file, read back sheet by sheet by Ghostscript.
#include "ViewHost.h"

#include "PanelkitRes.h"

#include <classlib/CommonDialogs.h>
#include <geomstore/RingArray.h>
#include <gtest/gtest.h>
#include <testkit/DialogDriver.h>
#include <testkit/GoldenBytes.h>
#include <testkit/PostScriptSheets.h>
#include <testkit/WindowPixels.h>

#include <algorithm>
#include <cmath>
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

// Sheet millimetres from the top-left corner of the paper.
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

// A PostScript point in millimetres: the driver draws each of its pixels 72 / dpi points wide,
// so the paper's millimetres come from the points whatever size the driver reports.
const double POINT_MM = 25.4 / 72.0;

// The printer's sheet as it truly is: its printable pixels at its dots per inch.
struct PrinterSheet {
    int nPixelsX = 0;
    int nPixelsY = 0;
    int nDpiX = 0;
    int nDpiY = 0;
    int nReportedWidth = 0;

    bool Read()
    {
        CPrintDialog printer(FALSE);
        if (!printer.GetDefaults() || printer.CreatePrinterDC() == nullptr)
            return false;
        HDC hDC = printer.GetPrinterDC();
        nPixelsX = GetDeviceCaps(hDC, HORZRES);
        nPixelsY = GetDeviceCaps(hDC, VERTRES);
        nDpiX = GetDeviceCaps(hDC, LOGPIXELSX);
        nDpiY = GetDeviceCaps(hDC, LOGPIXELSY);
        nReportedWidth = GetDeviceCaps(hDC, HORZSIZE);
        return nDpiX > 0 && nDpiY > 0;
    }

    double Width() const { return nPixelsX * 25.4 / nDpiX; }
    double Height() const { return nPixelsY * 25.4 / nDpiY; }

    CDPoint ToSheet(const POINTFLOAT& p) const
    {
        return CDPoint(p.x * POINT_MM, Height() - p.y * POINT_MM);
    }

    SheetMM ToSheet(const testkit::SheetBox& box) const
    {
        return {box.left * POINT_MM, Height() - box.top * POINT_MM, box.right * POINT_MM,
                Height() - box.bottom * POINT_MM};
    }
};

// A4 at 300 dpi, whose printable width the driver reports cut down to whole millimetres.
bool IsA4At300Dpi(const PrinterSheet& sheet)
{
    return sheet.nPixelsX == 2479 && sheet.nPixelsY == 3508 && sheet.nDpiX == 300 && sheet.nDpiY == 300 &&
           sheet.nReportedWidth == 209;
}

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
    const char* ratio = nullptr; // typed for an arbitrary ratio
    int bHollow = 0;
};

void PrintTo(const PrintCase& c, std::ostream* os)
{
    *os << c.name;
}

// The numbers are for A4 paper at 300 dpi (2479 x 3508 pixels, 209.89 x 297.01 mm) and a page
// of 400 x 300 mm. At 1:1 it takes 2 x 2 sheets, the page centred on them: 9.89 mm in from the
// left of the grid of sheets, 147.01 mm down from its top, so that the second column starts at
// page x 200 and the second row at page y 150. Fitted whole it prints at 0.52 (208 x 156 mm),
// 0.945 mm in from the left and 70.505 mm down the sheet. An A4 page at 1:1 is a tenth of a
// millimetre wider than the paper's printable width: it goes on one sheet, half of that cut at
// either side.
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
     {{39.89, 177.01, 69.89, 197.01}, {100, 177.01, 130, 197.01}, {39.89, 50, 69.89, 70}, {100, 50, 130, 70}}},
    {"a_page_range_beyond_the_tiles_prints_the_tiles_once",
     {TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT}, 0, IDC_PRINT_ONETOONE, 0, -1, true, false,
     {{39.89, 177.01, 69.89, 197.01}, {100, 177.01, 130, 197.01}, {39.89, 50, 69.89, 70}, {100, 50, 130, 70}}},
    {"a_fitted_page_is_centred_on_one_sheet",
     {WHOLE_PAGE}, 0, IDC_PRINT_WHOLEPAGE, 0, -1, false, false, {{0.945, 70.505, 208.945, 226.505}}},
    {"no_paging_prints_the_middle_of_the_page_on_one_sheet",
     {TOP_LEFT, MIDDLE}, 0, IDC_PRINT_ONETOONE, 1, -1, false, false, {{84.945, 128.505, 124.945, 168.505}}},
    {"all_colours_print_the_grid_across_the_page",
     {COLOUR_ONE}, 1, IDC_PRINT_WHOLEPAGE, 0, -1, false, false, {{0.945, 70.505, 208.945, 226.505}}},
    {"one_colour_prints_alone_without_the_grid",
     {COLOUR_ONE, COLOUR_TWO}, 1, IDC_PRINT_WHOLEPAGE, 0, 1, false, false, {{0.945, 70.505, 52.945, 96.505}}},
    {"an_a4_page_at_one_to_one_prints_centred_on_one_a4_sheet",
     {A4_TOP_LEFT, A4_BOTTOM_RIGHT}, 0, IDC_PRINT_ONETOONE, 0, -1, false, false,
     {{9.945, 10.005, 199.945, 287.005}}, 210, 297},
    {"cancelling_the_print_scale_prints_nothing",
     {TOP_LEFT}, 0, IDC_PRINT_ONETOONE, 0, -1, false, true, {}},
};

// A box drawn with a pen a pixel wide marks a little beyond its outline, and its corners lie on
// whole printer pixels (0.085 mm).
const double TOLERANCE_MM = 0.15;
// The outlines themselves, corners on whole pixels.
const double OUTLINE_TOLERANCE_MM = 0.1;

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
        CheckDlgButton(dialog, IDC_PRINT_HOLLOW, c.bHollow ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_PRINT_NOPAGING, c.bNoPaging ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_PRINT_SEPCOLOR, c.nSepColor >= 0 ? BST_CHECKED : BST_UNCHECKED);
        SendDlgItemMessageA(dialog, IDC_PRINT_COLORS, CB_SETCURSEL, c.nSepColor >= 0 ? c.nSepColor : 0, 0);
        testkit::ClickButton(dialog, c.nStyleButton);
        if (c.ratio != nullptr)
            testkit::SetItemText(dialog, IDC_RATIO_EDIT, c.ratio);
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

// Prints the host's page as the case chooses into a PostScript file of this run's own and
// answers its path, or an empty path when nothing was printed.
std::string PrintToFile(ViewHost& host, const PrintCase& c, const testkit::TempFile& temp)
{
    const std::string path = temp.Path() + ".ps";
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&host] { return host.View().SendMessage(WM_COMMAND, ID_FILE_PRINT, 0); }, PrintScript(c, path));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.stepsRun, c.bCancel ? 2u : 3u);
    return FileExists(path) ? path : std::string();
}

// The stroked outlines of a print, in sheet millimetres, each with its sheet.
struct PrintedOutline {
    int nSheet;
    std::vector<CDPoint> points;
    CDRect box;
};

std::vector<PrintedOutline> ReadOutlines(const std::string& path, const PrinterSheet& sheet)
{
    const testkit::PostScriptPaths paths = testkit::ReadPostScriptPaths(path);
    EXPECT_EQ(paths.error, "");
    std::vector<PrintedOutline> outlines;
    for (const testkit::PostScriptPath& printed : paths.paths) {
        if (printed.along.empty())
            continue;
        PrintedOutline outline = {printed.sheet, {}, {}};
        for (const POINTFLOAT& p : printed.along)
            outline.points.push_back(sheet.ToSheet(p));
        outline.box = CDRect(outline.points[0], outline.points[0]);
        for (const CDPoint& p : outline.points)
            outline.box |= CDRect(p, p);
        outlines.push_back(outline);
    }
    return outlines;
}

class ShowViewPrinting : public ::testing::TestWithParam<PrintCase> {};

TEST_P(ShowViewPrinting, PrintsTheTilesOfThePageOnSheets)
{
    const PrintCase& c = GetParam();
    PrinterSheet sheet;
    ASSERT_TRUE(sheet.Read()) << NO_PRINTER;
    ASSERT_TRUE(IsA4At300Dpi(sheet)) << "the cases are worked out for A4 paper at 300 dpi";

    ViewHost host;
    host.Doc().ChangePageSize(c.dPageHeight, c.dPageWidth);
    host.Doc().m_nShowGrid = c.bShowGrid;
    FillPalette(host.Pool());
    for (const Shape& shape : c.shapes)
        host.AddRectangle(shape.a, shape.b, shape.nColorIndex);
    testkit::TempFile temp;
    const std::string path = PrintToFile(host, c, temp);
    if (c.bCancel) {
        EXPECT_EQ(path, "");
        return;
    }
    ASSERT_NE(path, "");
    const testkit::PostScriptSheets printed = testkit::ReadPostScriptSheets(path);
    DeleteFileA(path.c_str());
    ASSERT_EQ(printed.error, "");
    ASSERT_EQ(printed.sheets.size(), c.sheets.size());
    for (size_t i = 0; i < c.sheets.size(); ++i) {
        const SheetMM got = sheet.ToSheet(printed.sheets[i]);
        const SheetMM& want = c.sheets[i];
        EXPECT_NEAR(got.left, want.left, TOLERANCE_MM) << "sheet " << i;
        EXPECT_NEAR(got.top, want.top, TOLERANCE_MM) << "sheet " << i;
        EXPECT_NEAR(got.right, want.right, TOLERANCE_MM) << "sheet " << i;
        EXPECT_NEAR(got.bottom, want.bottom, TOLERANCE_MM) << "sheet " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowViewPrinting, ::testing::ValuesIn(PRINT_CASES),
                         ::testing::PrintToStringParamName());

// A square and a Chinese character on an A4 page print at the page's own sizes times the scale:
// the square's sides, the character's ink as its outlines reach, and the way from one to the
// other.
struct ScaleCase {
    const char* name;
    int nStyleButton;
    const char* ratio;
    double dScale;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

const ScaleCase SCALE_CASES[] = {
    {"one_to_one", IDC_PRINT_ONETOONE, nullptr, 1.0},
    {"one_to_two", IDC_PRINT_ARBITRARY, "0.5", 0.5},
};

const CDRect SQUARE(20, 20, 120, 120);
const CDPoint LETTER_AT(40, 150);
const char LETTER[] = "招";
const double LETTER_SIZE = 50;

CDRect Union(const std::vector<PrintedOutline>& outlines, size_t nFrom)
{
    CDRect box = outlines[nFrom].box;
    for (size_t i = nFrom + 1; i < outlines.size(); ++i)
        box |= outlines[i].box;
    return box;
}

void ExpectSize(const CDRect& printed, const CDRect& own, double dScale, const char* what)
{
    EXPECT_NEAR(printed.Width(), own.Width() * dScale, OUTLINE_TOLERANCE_MM) << what << " across";
    EXPECT_NEAR(printed.Height(), own.Height() * dScale, OUTLINE_TOLERANCE_MM) << what << " down";
}

class ShowViewPrintScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ShowViewPrintScale, PrintsThePageAtItsOwnSizesTimesTheScale)
{
    const ScaleCase& c = GetParam();
    PrinterSheet sheet;
    ASSERT_TRUE(sheet.Read()) << NO_PRINTER;
    ASSERT_TRUE(IsA4At300Dpi(sheet)) << "the case wants a printer that reports its 209.89 mm as 209";

    ViewHost host;
    host.Doc().ChangePageSize(297.0, 210.0);
    FillPalette(host.Pool());
    host.AddRectangle(SQUARE.TopLeft(), SQUARE.BottomRight(), 1);
    host.Frame().m_dTextSize = LETTER_SIZE;
    const int nLetter = host.AddText(LETTER_AT, LETTER);
    ASSERT_GE(nLetter, 0);
    CRingArray letterRings;
    host.Pool().GetRealGraphRing(letterRings, nLetter);
    ASSERT_GT(letterRings.GetRingNumbers(), 0);
    const CDRect letter = letterRings.GetOutRect();

    PrintCase print = {c.name, {}, 0, c.nStyleButton, 0, -1, false, false, {}};
    print.ratio = c.ratio;
    testkit::TempFile temp;
    const std::string path = PrintToFile(host, print, temp);
    ASSERT_NE(path, "");
    std::vector<PrintedOutline> outlines = ReadOutlines(path, sheet);
    DeleteFileA(path.c_str());
    ASSERT_GE(outlines.size(), 2u);
    // The square is the widest outline; every other one is the letter's.
    std::sort(outlines.begin(), outlines.end(),
              [](const PrintedOutline& a, const PrintedOutline& b) { return a.box.Width() > b.box.Width(); });
    const CDRect square = outlines[0].box;
    const CDRect ink = Union(outlines, 1);
    for (const PrintedOutline& outline : outlines)
        EXPECT_EQ(outline.nSheet, 0);

    ExpectSize(square, SQUARE, c.dScale, "the square");
    ExpectSize(ink, letter, c.dScale, "the letter");
    EXPECT_NEAR(ink.left - square.left, (letter.left - SQUARE.left) * c.dScale, OUTLINE_TOLERANCE_MM);
    EXPECT_NEAR(ink.top - square.top, (letter.top - SQUARE.top) * c.dScale, OUTLINE_TOLERANCE_MM);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowViewPrintScale, ::testing::ValuesIn(SCALE_CASES),
                         ::testing::PrintToStringParamName());

// A page larger than the paper prints in tiles that, laid edge to edge, give the page again:
// the outlines of an ellipse and a rectangle across both joins of a 2 x 2 grid of A4 sheets
// lie, sheet by sheet, on the page's own outlines, and reach each join from both sides.
TEST(ShowViewPrintTiles, LaidEdgeToEdgeGiveThePageAgain)
{
    PrinterSheet sheet;
    ASSERT_TRUE(sheet.Read()) << NO_PRINTER;
    ASSERT_TRUE(IsA4At300Dpi(sheet)) << "the page is to take 2 x 2 sheets of A4";
    ViewHost host;
    host.Doc().ChangePageSize(300.0, 400.0);
    FillPalette(host.Pool());
    const CDRect frame(50, 40, 350, 260);
    const CDPoint centre(200, 150);
    const double a = 150, b = 100;
    host.AddRectangle(frame.TopLeft(), frame.BottomRight(), 1);
    host.AddEllipse(centre, a, b, 1);

    PrintCase print = {"tiles", {}, 0, IDC_PRINT_ONETOONE, 0, -1, false, false, {}};
    print.bHollow = 1;
    testkit::TempFile temp;
    const std::string path = PrintToFile(host, print, temp);
    ASSERT_NE(path, "");
    const std::vector<PrintedOutline> outlines = ReadOutlines(path, sheet);
    DeleteFileA(path.c_str());
    ASSERT_FALSE(outlines.empty());

    // The grid of 2 x 2 sheets holds the 400 x 300 mm page in its middle.
    const double W = sheet.Width(), H = sheet.Height();
    const CDPoint gridOrigin(-(2 * W - 400) / 2, -(2 * H - 300) / 2);
    int nReachingJoin[4] = {};
    int nOff = 0;
    for (const PrintedOutline& outline : outlines) {
        ASSERT_LT(outline.nSheet, 4);
        const int row = outline.nSheet / 2, column = outline.nSheet % 2;
        for (const CDPoint& p : outline.points) {
            const CDPoint page(gridOrigin.x + column * W + p.x, gridOrigin.y + row * H + p.y);
            const bool bOnFrame = std::min({std::abs(page.x - frame.left), std::abs(page.x - frame.right),
                                            std::abs(page.y - frame.top), std::abs(page.y - frame.bottom)}) <
                                  OUTLINE_TOLERANCE_MM;
            const double t = std::atan2((page.y - centre.y) / b, (page.x - centre.x) / a);
            const CDPoint onEllipse(centre.x + a * std::cos(t), centre.y + b * std::sin(t));
            const bool bOnEllipse = std::hypot(page.x - onEllipse.x, page.y - onEllipse.y) < OUTLINE_TOLERANCE_MM;
            if (!bOnFrame && !bOnEllipse && ++nOff <= 5)
                ADD_FAILURE() << "sheet " << outline.nSheet << " prints page point " << page.x << ", " << page.y
                              << " off the outlines";
            // The joins between the columns and between the rows, from either side.
            const double dNearJoinX = column == 0 ? W - p.x : p.x;
            const double dNearJoinY = row == 0 ? H - p.y : p.y;
            nReachingJoin[column] += dNearJoinX < OUTLINE_TOLERANCE_MM;
            nReachingJoin[2 + row] += dNearJoinY < OUTLINE_TOLERANCE_MM;
        }
    }
    EXPECT_EQ(nOff, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(nReachingJoin[i], 0) << "no outline reaches join side " << i;
}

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

// Print preview shows the sheet as it prints: a rectangle nearly as large as an A4 page, at
// 1:1, shows at its own size and place on the previewed sheet, to the pixel.
TEST(ShowViewPrintPreview, ShowsTheSheetAtThePrintedScale)
{
    PrinterSheet printer;
    ASSERT_TRUE(printer.Read()) << NO_PRINTER;
    ASSERT_TRUE(IsA4At300Dpi(printer)) << "the rectangle's place is worked out for A4 paper at 300 dpi";
    // As tall as the screen allows, so that a pixel of the preview is a third of a millimetre.
    ViewHost host(900, 960);
    host.Doc().ChangePageSize(297.0, 210.0);
    FillPalette(host.Pool());
    host.AddRectangle(CDPoint(10, 20), CDPoint(200, 280), 1);
    // The A4 page on the A4 sheet: 0.055 mm of it cut at either side, 0.005 mm left below.
    const CDRect printed(9.945, 20.005, 199.945, 280.005);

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
    ASSERT_GT(sheet.Height(), 800);
    const PixelBox ink = BoxOf(picture, nBelowButtons, sheet, [](DWORD p) { return p != 0xFFFFFF; });
    ASSERT_GT(ink.Width(), 0) << "the preview shows no drawing";
    const double dPixelsPerMM = sheet.Width() / printer.Width();
    // The ink reaches about half a pixel beyond the outline on either side.
    const double dTolerance = 1.5;
    EXPECT_NEAR(ink.Width() - 1, printed.Width() * dPixelsPerMM, dTolerance);
    EXPECT_NEAR(ink.Height() - 1, printed.Height() * dPixelsPerMM, dTolerance);
    EXPECT_NEAR(ink.left - sheet.left, printed.left * dPixelsPerMM, dTolerance);
    EXPECT_NEAR(ink.top - sheet.top, printed.top * dPixelsPerMM, dTolerance);

    HWND hClose = GetWindow(GetWindow(hPreview, GW_CHILD), GW_HWNDLAST);
    SendMessageA(hClose, BM_CLICK, 0, 0);
    host.Pump();
    EXPECT_FALSE(IsWindow(hPreview));
}

} // namespace showviewprinttest
