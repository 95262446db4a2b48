// Engraving as a user meets it: a saved document opened, its outline given 3D V-carve paths with
// a 60 degree tool of the tool library through the 3D engraving dialog, and the paths written as
// G-code through the machine-file dialog. Read by an interpreter, the V-carve goes as deep at
// each point as its distance from the outline over tan 30 degrees, less the lift of the tip: a
// pointed tool is taken as clearing 0.1 mm at its tip.
#include "RoadAlbum.h"
#include "RoadSteps.h"

#include "Vexlor6Res.h"

#include "../../itempool/tests/GCodeReader.h"
#include "../../panelkit/res/EngraveStylesRes.h"
#include "../../panelkit/res/GraveOutRes.h"
#include "../../panelkit/tests/output/EngraveStyleFixtures.h"

#include <itempool/GraveFileRecord.h>

#include <testkit/GoldenBytes.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace programrun;

namespace engraveroad {

// A bar 40 mm long and 2.4 mm wide: the V-carve reaches 1.2 / tan 30 = 2.078 mm at its middle,
// within the tool's 2.598 mm.
const CDRect BAR(20.0, 30.0, 60.0, 32.4);
const double TAN_30 = std::tan(30.0 * 3.14159265358979323846 / 180.0);
const double DEPTH_TOLERANCE = 0.01;
const double POINTED_TIP_WIDTH = 0.1;
const int SAMPLES_A_MOVE = 8;

// The depth the V-carve reaches at a point of the given distance from the outline.
double CarveDepth(double dDistance)
{
    return (dDistance - POINTED_TIP_WIDTH / 2) / TAN_30;
}

std::string AsText(const testkit::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The machine-file formats of the installation: G-code alone.
std::string Formats()
{
    tagGRAVEFILEPARA format;
    std::memset(static_cast<void*>(&format), 0, sizeof format);
    std::strcpy(format.szName, "G-code");
    format.bInstalled = 1;
    format.nFileKind = GRAVEFILE_GCODE;
    format.nDecimals = 3;
    format.dPrecision = 0.01;
    std::string bytes(8, '\0');
    const int nCount = 1;
    std::memcpy(&bytes[0], &nCount, sizeof nCount);
    bytes.append(reinterpret_cast<const char*>(&format), sizeof format);
    return bytes;
}

// The installation's tool library: a 60 degree V-bit first, then a straight tool.
std::string ToolLibrary()
{
    return AsText(graveoutfixtures::KnifeFileBytes(graveoutfixtures::Tool(-1, "", 0, 0, 0),
                                                   {engravestylefixtures::V30(), engravestylefixtures::Straight()}));
}

double DistanceToOutline(const CDPoint& p)
{
    return std::min(std::min(p.x - BAR.left, BAR.right - p.x), std::min(p.y - BAR.top, BAR.bottom - p.y));
}

} // namespace engraveroad

TEST_F(RoadTest, ASavedDocumentIsVCarvedWithASixtyDegreeToolIntoGCode)
{
    using namespace engraveroad;
    road::Album album(2, "Engraving: a 3D V-carve to G-code");
    ASSERT_TRUE(roadsteps::InstallFile(m_installation, "dialog.ini",
                                       engravestylefixtures::DialogIniText() +
                                           "[OUTPUTSEQ]\r\nProp0=as drawn\r\nProp1=inner first\r\n"));
    ASSERT_TRUE(roadsteps::InstallFile(m_installation, "knifeset.cfg", ToolLibrary()));
    ASSERT_TRUE(roadsteps::InstallFile(m_installation, "ngrvfile.cfg", Formats()));
    ASSERT_TRUE(roadsteps::InstallFile(m_installation, "grvfile.cfg", std::string()));
    const std::string document = roadsteps::FreshFile("road-bar.vx6");
    const std::string gcode = roadsteps::FreshFile("road-bar.nc");
    WriteDocument(document, {BAR}, 80.0, 60.0);

    road::RoadProgram program(m_installation, "\"" + document + "\"");
    HWND hMain = program.WaitForMainWindow();
    ASSERT_NE(hMain, nullptr);
    HWND hView = ActiveView(hMain);
    ASSERT_NE(hView, nullptr);
    SendMessageA(hMain, WM_COMMAND, ID_MODE_SELECT, 0);
    RECT client = {};
    GetClientRect(hView, &client);
    Drag(hView, POINT{2, 2}, POINT{client.right - 2, client.bottom - 2});

    PostMessageA(hMain, WM_COMMAND, ID_PATH_3D, 0);
    HWND hStyle = roadsteps::WaitForDialog(program);
    ASSERT_NE(hStyle, nullptr);
    SendDlgItemMessageA(hStyle, IDC_ENGRAVE_DEPTH, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("2.5"));
    album.Shot("The 3D engraving dialog: a V-carve with the 60 degree tool of the library");
    ASSERT_TRUE(roadsteps::PressAndWaitGone(hStyle, IDOK));
    program.Settle();
    album.Shot("The V-carve paths of the bar");

    PostMessageA(hMain, WM_COMMAND, ID_PATH_SAVEFILE, 0);
    HWND hFile = roadsteps::WaitForDialog(program);
    ASSERT_NE(hFile, nullptr);
    roadsteps::Choose(GetDlgItem(hFile, IDC_GRVFILE_CONFIG), 0);
    SendDlgItemMessageA(hFile, IDC_GRVFILE_NAME, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(gcode.c_str()));
    album.Shot("The machine-file dialog writing G-code");
    ASSERT_TRUE(roadsteps::PressAndWaitGone(hFile, IDOK));
    program.Settle();
    program.Close();
    HWND hAsk = roadsteps::WaitForDialog(program);
    if (hAsk != nullptr)
        ASSERT_TRUE(roadsteps::PressAndWaitGone(hAsk, IDNO));
    EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);

    const gcodereader::Program read = gcodereader::Read(AsText(testkit::ReadFileBytes(gcode)));
    ASSERT_EQ(read.error, "");
    // Points sampled along every feed move below the surface.
    int nSampled = 0;
    double dDeepest = 0.0;
    for (const std::vector<C3DDPoint>& path : gcodereader::FeedPaths(read, 1.0)) {
        for (size_t i = 1; i < path.size(); ++i) {
            for (int k = 0; k <= SAMPLES_A_MOVE; ++k) {
                const double t = static_cast<double>(k) / SAMPLES_A_MOVE;
                const C3DDPoint p(path[i - 1].x + (path[i].x - path[i - 1].x) * t,
                                  path[i - 1].y + (path[i].y - path[i - 1].y) * t,
                                  path[i - 1].z + (path[i].z - path[i - 1].z) * t);
                if (p.z > -1e-6)
                    continue;
                EXPECT_NEAR(-p.z, CarveDepth(DistanceToOutline(CDPoint(p.x, p.y))), DEPTH_TOLERANCE)
                    << "at " << p.x << ", " << p.y;
                dDeepest = std::max(dDeepest, -p.z);
                ++nSampled;
            }
        }
    }
    EXPECT_GT(nSampled, 10);
    EXPECT_NEAR(dDeepest, CarveDepth((BAR.bottom - BAR.top) / 2), DEPTH_TOLERANCE) << "the ridge along the middle";
}
