// Files of other programs as a user meets them: a DXF drawing of a drafting program and an EPS
// picture of a drawing program read into a new page through the file dialogs, and the page
// written as EPS, HPGL and DXF; each export is read by the field's own reader and stands upright.
#include "ExportReaders.h"
#include "RoadAlbum.h"
#include "RoadSteps.h"

#include "Vexlor6Res.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace programrun;

namespace importroad {

const double PAGE_HEIGHT = 297.0;
const double POINT_MM = 25.4 / 72.0;
const double PLOTTER_UNIT = 0.025 + 1e-9;

std::string Fixture(const char* pszName)
{
    std::string path = std::string(VX_TEST_DIR) + "/tests/data/road/" + pszName;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The house of the DXF drawing, y upward; the drawing is turned over in its place on the page
// (y from 120 to 190 mm), so on an upright export it lies 13 mm lower.
std::vector<CDPoint> HouseExported()
{
    std::vector<CDPoint> points;
    for (const CDPoint& p : {CDPoint(100, 120), CDPoint(160, 120), CDPoint(160, 160), CDPoint(130, 190), CDPoint(100, 160)})
        points.push_back(CDPoint(p.x, p.y + PAGE_HEIGHT - 310.0));
    return points;
}

// The arrow of the EPS picture (points, y upward, tip at the top); the picture comes in with the
// top-left corner of its outline at the page's origin.
std::vector<CDPoint> ArrowExported()
{
    std::vector<CDPoint> points;
    for (const CDPoint& p : {CDPoint(50, 90), CDPoint(90, 50), CDPoint(65, 50), CDPoint(65, 10), CDPoint(35, 10),
                             CDPoint(35, 50), CDPoint(10, 50)})
        points.push_back(CDPoint((p.x - 10.0) * POINT_MM, PAGE_HEIGHT - (90.0 - p.y) * POINT_MM));
    return points;
}

void ExpectUpright(const exportreaders::Drawn& drawn, CDPoint offset, double dTolerance, const char* pszReader)
{
    ASSERT_TRUE(drawn.error.empty()) << pszReader << ": " << drawn.error;
    std::vector<CDPoint> points;
    for (const CDPoint& p : drawn.points)
        points.push_back(CDPoint(p.x + offset.x, p.y + offset.y));
    for (const std::vector<CDPoint>& shape : {HouseExported(), ArrowExported()}) {
        for (const CDPoint& corner : shape)
            EXPECT_TRUE(exportreaders::HasPoint(points, corner, dTolerance))
                << pszReader << " draws no point at " << corner.x << ", " << corner.y;
    }
}

// Pixels of the main window's menu and tool bar rows, from below its caption to the top of the
// document area, that differ between the two pictures of the desktop.
int ChangedBarPixels(HWND hMain, const testkit::Pixels& before, const testkit::Pixels& after)
{
    POINT client = {0, 0};
    ClientToScreen(hMain, &client);
    RECT documents = {};
    GetWindowRect(FindWindowExA(hMain, nullptr, "MDIClient", nullptr), &documents);
    RECT main = {};
    GetWindowRect(hMain, &main);
    int nChanged = 0;
    for (int y = std::max<int>(client.y - GetSystemMetrics(SM_CYMENU), 0); y < documents.top && y < after.height; ++y) {
        for (int x = std::max<int>(main.left, 0); x < main.right && x < after.width; ++x)
            nChanged += before.At(x, y) != after.At(x, y);
    }
    return nChanged;
}

} // namespace importroad

TEST_F(RoadTest, ADxfAndAnEpsOfOtherProgramsComeInAndThePageGoesOutUpright)
{
    using namespace importroad;
    road::Album album(4, "Import and export");
    const std::string eps = roadsteps::FreshFile("road-page.eps");
    const std::string plt = roadsteps::FreshFile("road-page.plt");
    const std::string dxf = roadsteps::FreshFile("road-page.dxf");
    road::RoadProgram program(m_installation, "");
    HWND hMain = program.WaitForMainWindow();
    ASSERT_NE(hMain, nullptr);
    ASSERT_TRUE(roadsteps::NewPage(program, 210, 297));
    ASSERT_TRUE(roadsteps::ChooseFile(program, hMain, ID_FILE_READ, Fixture("house.dxf")));
    ASSERT_TRUE(roadsteps::ChooseFile(program, hMain, ID_FILE_READ, Fixture("arrow.eps")));
    album.Shot("A drafting program's DXF house and a drawing program's EPS arrow read into a new page");
    // While the export's file dialog is open, the main window's menu and bars stay in view as they
    // were: the dialog stands over the middle of the window.
    const testkit::Pixels before = road::StillDesktop();
    HWND hDialog = roadsteps::OpenFileDialog(program, hMain, ID_FILE_SAVEOTHER);
    ASSERT_NE(hDialog, nullptr);
    album.Shot("The export's file dialog over the page, the menu and the bars in view");
    EXPECT_EQ(ChangedBarPixels(hMain, before, road::StillDesktop()), 0);
    ASSERT_TRUE(roadsteps::ChooseInFileDialog(program, hDialog, eps));
    for (const std::string& path : {plt, dxf})
        ASSERT_TRUE(roadsteps::ChooseFile(program, hMain, ID_FILE_SAVEOTHER, path)) << path;
    program.Close();
    // The imports changed the page: closing asks whether to save it.
    HWND hAsk = roadsteps::WaitForDialog(program);
    ASSERT_NE(hAsk, nullptr);
    album.Shot("Closing asks whether to keep the changed page");
    ASSERT_TRUE(roadsteps::PressAndWaitGone(hAsk, IDNO));
    EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);

    ExpectUpright(exportreaders::GhostscriptPoints(eps), CDPoint(0.0, 0.0), 0.01, "Ghostscript");
    ExpectUpright(exportreaders::DxfVertexPoints(dxf), CDPoint(0.0, 0.0), 0.01, "the DXF reader");
    // hp2xx measures from the drawing's lower-left corner (the arrow's left edge, the house's
    // base); the file holds whole plotter units.
    ExpectUpright(exportreaders::Hp2xxPoints(plt), CDPoint(0.0, HouseExported()[0].y), PLOTTER_UNIT, "hp2xx");
}
