// Engraving as a user meets it on a fresh installation: a word typed on a new page and selected,
// its outlines given 3D V-carve paths with the 60 degree V tool the tool library comes with,
// chosen in the 3D engraving dialog, and the paths written as G-code in millimetres, the format
// the installation comes with, through the machine-file dialog. Read as a standard interpreter
// reads it, the file runs as written, sets up the machine at its head and stops it at its end,
// and the V-carve goes as deep at each point as its distance from the outline over tan 30
// degrees, less the lift of the tip (a pointed tool is taken as clearing 0.1 mm at its tip), down
// to the depth set.
#include "RoadAlbum.h"
#include "RoadSteps.h"

#include "Vexlor6Res.h"

#include "../../itempool/tests/GCodeReader.h"
#include "../../panelkit/res/EngraveStylesRes.h"
#include "../../panelkit/res/GraveOutRes.h"

#include <geomstore/RingArray.h>
#include <geomstore/SimpleRegion.h>
#include <testkit/GoldenBytes.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace programrun;

namespace engraveroad {

const char CARVED_WORD[] = "Carve";
const POINT WORD_AT = {330, 200};
const int WORD_HEIGHT_MM = 25;
// WenQuanYi Zen Hei, which set-up installs, by its Chinese name.
const char FONT[] = "文泉驿正黑";
const char V_TOOL[] = "V形尖刀 60°";
const char DEPTH[] = "3";
const char GCODE_FORMAT[] = "G代码(毫米)";

const char STYLE_CAPTION[] = "三维雕刻方式";
const char FILE_CAPTION[] = "将雕刻结果存成文本文件";

const double TAN_30 = std::tan(30.0 * 3.14159265358979323846 / 180.0);
// The letters' curves become straight segments within 0.01 mm, which the V-bit's flank turns
// into 0.01 / tan 30 of depth; the file rounds to thousandths.
const double DEPTH_TOLERANCE = 0.01 / TAN_30 + 0.002;
const double POINTED_TIP_WIDTH = 0.1;
const int SAMPLES_A_MOVE = 4;

// The depth the V-carve reaches at a point of the given distance from the outline.
double CarveDepth(double dDistance, double dDepth)
{
    return std::min((dDistance - POINTED_TIP_WIDTH / 2) / TAN_30, dDepth);
}

// The format puts the page's bottom left corner at x 0 y 0, its y upward; the page's y runs down.
CDPoint PagePoint(const C3DDPoint& p, const CDRect& page)
{
    return CDPoint(page.left + p.x, page.bottom - p.y);
}

// Every feed move runs with the units, the distance mode, a feed rate and the spindle the head
// sets; the end stops the spindle.
void ExpectMachineSetUp(const gcodereader::Program& program)
{
    int nFeedMoves = 0;
    for (const gcodereader::Move& m : program.moves) {
        if (m.nMotion == 0)
            continue;
        ++nFeedMoves;
        ASSERT_EQ(m.modes.nUnits, 21) << "millimetres";
        ASSERT_EQ(m.modes.nDistance, 90) << "absolute";
        ASSERT_GT(m.modes.dFeed, 0.0);
        ASSERT_TRUE(m.modes.nSpindle == 3 || m.modes.nSpindle == 4) << "the spindle turns";
        ASSERT_GT(m.modes.dSpeed, 0.0);
    }
    EXPECT_GT(nFeedMoves, 100);
    EXPECT_TRUE(program.nEnd == 2 || program.nEnd == 30);
    EXPECT_EQ(program.atEnd.nSpindle, 5) << "the spindle stopped before the end";
}

} // namespace engraveroad

TEST_F(RoadTest, AWordIsVCarvedWithTheShippedSixtyDegreeToolIntoGCode)
{
    using namespace engraveroad;
    road::Album album(2, "Engraving: a 3D V-carve to G-code");
    const std::string document = roadsteps::FreshFile("road-word.vx6");
    const std::string gcode = roadsteps::FreshFile("road-word.nc");
    {
        road::RoadProgram program(m_installation, "");
        HWND hMain = nullptr;
        HWND hView = roadsteps::ViewOfNewA4Page(program, hMain);
        ASSERT_NE(hView, nullptr);
        ASSERT_TRUE(roadsteps::SetFontBar(hMain, FONT, WORD_HEIGHT_MM));
        roadsteps::TypeLine(hView, WORD_AT, CARVED_WORD);
        // Selected with a rubber band round it.
        SendMessageA(hMain, WM_COMMAND, ID_MODE_SELECT, 0);
        Drag(hView, POINT{WORD_AT.x - 30, WORD_AT.y - 30}, POINT{WORD_AT.x + 150, WORD_AT.y + 90});
        ASSERT_TRUE(roadsteps::SaveAs(program, hMain, document));

        PostMessageA(hMain, WM_COMMAND, ID_PATH_3D, 0);
        HWND hStyle = roadsteps::WaitForDialog(program);
        ASSERT_NE(hStyle, nullptr);
        ASSERT_EQ(roadsteps::TextOf(hStyle), STYLE_CAPTION);
        HWND hTool = GetDlgItem(hStyle, IDC_ENGRAVE3D_FINE_TOOL);
        const int nTool = roadsteps::FindEntry(hTool, V_TOOL);
        ASSERT_GE(nTool, 0) << "the tool library the installation comes with has the 60 degree V tool";
        ASSERT_TRUE(roadsteps::ChooseFromDropDown(program, hTool, nTool));
        ASSERT_TRUE(roadsteps::TypeInto(GetDlgItem(hStyle, IDC_ENGRAVE_DEPTH), roadsteps::NumberKeys(DEPTH)));
        ASSERT_TRUE(roadsteps::WaitForText(GetDlgItem(hStyle, IDC_ENGRAVE_DEPTH), DEPTH));
        album.Shot("The 3D engraving dialog: a V-carve with the 60 degree V tool of the library", hStyle);
        ASSERT_TRUE(roadsteps::PressAndWaitGone(hStyle, IDOK));
        program.Settle();
        album.Shot("The V-carve paths of the word");

        PostMessageA(hMain, WM_COMMAND, ID_PATH_SAVEFILE, 0);
        HWND hFile = roadsteps::WaitForDialog(program);
        ASSERT_NE(hFile, nullptr);
        ASSERT_EQ(roadsteps::TextOf(hFile), FILE_CAPTION);
        HWND hFormat = GetDlgItem(hFile, IDC_GRVFILE_CONFIG);
        const int nFormat = roadsteps::FindEntry(hFormat, GCODE_FORMAT);
        ASSERT_GE(nFormat, 0) << "the installation comes with the G-code format";
        ASSERT_TRUE(roadsteps::ChooseFromDropDown(program, hFormat, nFormat));
        SendDlgItemMessageA(hFile, IDC_GRVFILE_NAME, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(gcode.c_str()));
        album.Shot("The machine-file dialog writing G-code in millimetres", hFile);
        ASSERT_TRUE(roadsteps::PressAndWaitGone(hFile, IDOK));
        program.Settle();
        program.Close();
        // The paths changed the document: closing asks whether to keep them.
        HWND hAsk = roadsteps::WaitForDialog(program);
        ASSERT_NE(hAsk, nullptr);
        ASSERT_TRUE(roadsteps::PressAndWaitGone(hAsk, IDNO));
        EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);
    }

    const testkit::Bytes bytes = testkit::ReadFileBytes(gcode);
    const gcodereader::Program read = gcodereader::Read(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(read.error, "");
    ExpectMachineSetUp(read);

    // The word's outlines, as the document holds them, made one region where
    // letters overlap (r and v of this face at this size overlap by a
    // hundredth of a millimetre): the carving keeps to the region's outline,
    // not to a letter's side that lies inside the next letter.
    CVexlor6Doc doc;
    ASSERT_TRUE(ReadDocument(document, doc));
    CRingArray outlines, open;
    CDRect page = doc.m_PageRect;
    doc.m_ItemPool.PrepareGraveData(outlines, open, page, 0, nullptr);
    ASSERT_GE(outlines.GetRingNumbers(), 5) << "the letters' outlines";
    MakeRegionSimple(outlines, GRAVE_PATH_PRECISION);
    // Points sampled along every feed move below the surface.
    const double dDepth = std::atof(DEPTH);
    int nSampled = 0, nOff = 0;
    double dDeepest = 0.0;
    for (const std::vector<C3DDPoint>& path : gcodereader::FeedPaths(read, 1.0)) {
        for (size_t i = 1; i < path.size() && nOff <= 5; ++i) {
            for (int k = 0; k <= SAMPLES_A_MOVE; ++k) {
                const double t = static_cast<double>(k) / SAMPLES_A_MOVE;
                const C3DDPoint p = path[i - 1] + (path[i] - path[i - 1]) * t;
                if (p.z > -1e-6)
                    continue;
                int nRing = -1;
                const double dExpected = CarveDepth(outlines.GetMinGraphPtDist(PagePoint(p, page), nRing), dDepth);
                nOff += std::fabs(-p.z - dExpected) > DEPTH_TOLERANCE;
                EXPECT_NEAR(-p.z, dExpected, DEPTH_TOLERANCE) << "at " << p.x << ", " << p.y;
                dDeepest = std::max(dDeepest, -p.z);
                ++nSampled;
            }
        }
    }
    EXPECT_GT(nSampled, 100);
    EXPECT_GT(dDeepest, 1.0) << "the carve goes down into the strokes";
}
