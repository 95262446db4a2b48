// Lettering to a cutter as a user meets it on a fresh installation: a line of Chinese and Latin
// text typed on a new page, its font and height chosen on the font bar, a rectangle drawn round
// it as its border, and the page cut. No cutter is installed yet: the cut asks for one in the
// device list, where the user installs the generic HP-GL cutter; the cut output dialog then
// opens on it and COM1, and the cutter sender sends the job to COM1, whose far end the test
// holds; hp2xx draws what arrived over the document's outlines. Started again, the program
// still has the cutter.
#include "ExportReaders.h"
#include "RoadAlbum.h"
#include "RoadSteps.h"

#include "Vexlor6Res.h"

#include "../../panelkit/res/OutputDevicesRes.h"

#include <geomstore/RingArray.h>
#include <testkit/GoldenBytes.h>
#include <testkit/PostScriptSheets.h>
#include <testkit/PtyLine.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace programrun;

namespace letteringroad {

// The text typed: two Chinese characters through the input method, then Latin letters.
const char TEXT[] = "招牌 Sign";
const POINT TEXT_AT = {280, 200};
// WenQuanYi Zen Hei, which set-up installs, by its Chinese name: the glyphs cut are the same
// whatever other Chinese faces the machine carries.
const char CHINESE_FONT[] = "文泉驿正黑";

// The cutter the user installs: the generic HP-GL cutter of 1016 steps an inch, 720 mm wide,
// the one without knife-offset compensation, so that the knife runs along the document's own
// outlines (its closing over-cut goes on along them).
const char CUTTER_MAKER[] = "通用";
const char CUTTER[] = "720毫米 1016线 无补偿 (HP-GL)";
const double PLOTTER_UNIT = 25.4 / 1016.0;
// What the cut promises: every point written is a point of the outlines flattened within the
// cutter's tolerance (its precision is high: a quarter step), rounded to the step (at most half
// a step's diagonal off). Together less than one step.
const double CUT_BOUND = (std::sqrt(0.5) + 0.25) * PLOTTER_UNIT;

// The letters' height and width typed on the font bar, in millimetres: a double-byte character's
// em is that tall and that wide.
const int TEXT_HEIGHT = 20;
const int TEXT_WIDTH = 30;
// WenQuanYi Zen Hei's 招 as its font file holds it: its ink reaches from -2 to 940 across and from
// -143.083 to 828 up, in units of its 1024-unit em.
const double ZHAO_INK_WIDTH = 942.0 / 1024;
const double ZHAO_INK_HEIGHT = (828.0 + 143.083) / 1024;
const double EPS_POINT_MM = 25.4 / 72;

const char DEVICE_LIST_CAPTION[] = "配置刻绘机";
const char CUT_CAPTION[] = "刻绘输出";

bool IsCutterSender(HWND hWnd)
{
    char title[64] = {};
    GetWindowTextA(hWnd, title, sizeof title);
    return IsShown(hWnd) && std::string(title) == "输出到刻字机";
}

// hp2xx draws from the job's corner at its origin; the cutter, its origin at the top left and
// the roll fed along its x axis, lays the page's y, which runs down, along its x and the page's
// x along its y.
CDPoint PagePoint(const CDPoint& drawn, const CDRect& job)
{
    return CDPoint(job.left + drawn.y, job.top + drawn.x);
}

// Every point the cutter cuts lies on the document's outlines within what the cut promises, and
// every node of the outlines is a point it cuts, within one plotter unit.
void ExpectCutAsDrawn(const exportreaders::Drawn& drawn, const CRingArray& outlines)
{
    ASSERT_TRUE(drawn.error.empty()) << drawn.error;
    ASSERT_GT(drawn.points.size(), 100u);
    const CDRect job = outlines.GetOutRect();
    int nOff = 0;
    for (const CDPoint& p : drawn.points) {
        int nRing = -1;
        const double d = outlines.GetMinGraphPtDist(PagePoint(p, job), nRing);
        nOff += d > CUT_BOUND;
        EXPECT_LE(d, CUT_BOUND) << "cut at " << p.x << ", " << p.y << " mm, off the outlines";
        if (nOff > 5)
            return;
    }
    std::vector<CDPoint> cut;
    for (const CDPoint& p : drawn.points)
        cut.push_back(PagePoint(p, job));
    for (int i = 0; i < outlines.GetRingNumbers(); ++i) {
        for (int j = 0; j < outlines.GetRingFigureNumber(i); ++j) {
            const CDPoint node = outlines.GetFigure(i, j).p0;
            ASSERT_TRUE(exportreaders::HasPoint(cut, node, PLOTTER_UNIT))
                << "node " << node.x << ", " << node.y << " of ring " << i << " is not cut";
        }
    }
}

// The cut output dialog shows the installed cutter on COM1.
void ExpectCutDialogOnTheCutter(HWND hDialog)
{
    EXPECT_EQ(roadsteps::TextOf(hDialog), CUT_CAPTION);
    EXPECT_TRUE(roadsteps::WaitForText(GetDlgItem(hDialog, IDC_CUTOUT_DEVICE), CUTTER))
        << roadsteps::TextOf(GetDlgItem(hDialog, IDC_CUTOUT_DEVICE));
    EXPECT_TRUE(roadsteps::WaitForText(GetDlgItem(hDialog, IDC_CUTOUT_PORT), "COM1"))
        << roadsteps::TextOf(GetDlgItem(hDialog, IDC_CUTOUT_PORT));
}

// The first character's ink in the EPS of the typed line (millimetres, y up): the subpaths left
// of where the second character's em begins.
struct Ink {
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;

    void Add(double x, double y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    void Add(const Ink& other)
    {
        Add(other.left, other.bottom);
        Add(other.right, other.top);
    }
};

Ink FirstCharacterInk(const testkit::PostScriptPaths& eps, double dEmWidth)
{
    Ink text;
    std::vector<Ink> subpaths;
    for (const testkit::PostScriptPath& path : eps.paths) {
        subpaths.emplace_back();
        for (const POINTFLOAT& p : path.along)
            subpaths.back().Add(p.x * EPS_POINT_MM, p.y * EPS_POINT_MM);
        text.Add(subpaths.back());
    }
    Ink first;
    for (const Ink& subpath : subpaths)
        if (subpath.right < text.left + dEmWidth)
            first.Add(subpath);
    return first;
}

} // namespace letteringroad

TEST_F(RoadTest, LetteringTypedOnAPageIsCutOnTheCutterAsDrawn)
{
    using namespace letteringroad;
    road::Album album(1, "Lettering to a cutter");
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    const std::string document = roadsteps::FreshFile("road-sign.vx6");
    const std::string arrived = roadsteps::FreshFile("road-sign.plt");
    const std::string eps = roadsteps::FreshFile("road-sign.eps");
    {
        road::RoadProgram program(m_installation, "");
        HWND hMain = nullptr;
        HWND hView = roadsteps::ViewOfNewA4Page(program, hMain);
        ASSERT_NE(hView, nullptr);
        // A new page starts in text mode.
        ASSERT_TRUE(roadsteps::SetFontBar(hMain, CHINESE_FONT, TEXT_HEIGHT, TEXT_WIDTH));
        roadsteps::TypeLine(hView, TEXT_AT, TEXT);
        album.Shot("A line of Chinese and Latin text typed in the font, height and width chosen on the font bar");
        ASSERT_TRUE(roadsteps::ChooseFile(program, hMain, ID_FILE_SAVEOTHER, eps));
        SendMessageA(hMain, WM_COMMAND, ID_TOOL_RECT, 0);
        Drag(hView, POINT{TEXT_AT.x - 20, TEXT_AT.y - 20}, POINT{TEXT_AT.x + 200, TEXT_AT.y + 60});
        album.Shot("A rectangle drawn round the text as its border");
        ASSERT_TRUE(roadsteps::SaveAs(program, hMain, document));

        PostMessageA(hMain, WM_COMMAND, ID_OUT_CUT, 0);
        // With the border selected the command asks whether to cut only that: No cuts the page.
        HWND hAsk = roadsteps::WaitForDialog(program);
        ASSERT_NE(hAsk, nullptr);
        ASSERT_TRUE(roadsteps::PressAndWaitGone(hAsk, IDNO));
        // No cutter is installed yet: the device list comes before the cut output dialog.
        HWND hDevices = roadsteps::WaitForDialog(program);
        ASSERT_NE(hDevices, nullptr);
        ASSERT_EQ(roadsteps::TextOf(hDevices), DEVICE_LIST_CAPTION);
        HWND hMakers = GetDlgItem(hDevices, IDC_CONFIG_MAKERS);
        HWND hProducts = GetDlgItem(hDevices, IDC_CONFIG_PRODUCTS);
        HWND hInstalled = GetDlgItem(hDevices, IDC_CONFIG_INSTALLED);
        ASSERT_EQ(SendMessageA(hInstalled, LB_GETCOUNT, 0, 0), 0) << "a fresh installation has no cutter installed";
        ASSERT_TRUE(roadsteps::ClickEntry(hMakers, roadsteps::FindEntry(hMakers, CUTTER_MAKER)));
        ASSERT_TRUE(roadsteps::ClickEntry(hProducts, roadsteps::FindEntry(hProducts, CUTTER)));
        ASSERT_TRUE(road::Click(GetDlgItem(hDevices, IDC_CONFIG_ADD), POINT{10, 5}));
        ASSERT_TRUE(roadsteps::WaitUntil([&] { return SendMessageA(hInstalled, LB_GETCOUNT, 0, 0) > 0; }));
        ASSERT_EQ(SendMessageA(hInstalled, LB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(roadsteps::EntryText(hInstalled, 0), CUTTER);
        album.Shot("The device list: the generic HP-GL cutter installed", hDevices);
        ASSERT_TRUE(roadsteps::PressAndWaitGone(hDevices, IDCANCEL));

        HWND hDialog = roadsteps::WaitForDialog(program);
        ASSERT_NE(hDialog, nullptr);
        ExpectCutDialogOnTheCutter(hDialog);
        album.Shot("The cut output dialog on the installed cutter and COM1");
        ASSERT_TRUE(road::Click(GetDlgItem(hDialog, IDC_CUTOUT_CUT), POINT{10, 5}));
        // The cutter sender comes with the job and waits for its start button.
        HWND hSender = WaitForWindow(0, IsCutterSender, road::DESKTOP);
        ASSERT_NE(hSender, nullptr);
        album.Shot("The cutter sender with the job, before it starts", hSender);
        // Started, it sends the job and ends when the last job is sent.
        ASSERT_TRUE(roadsteps::PressAndWaitGone(hSender, IDOK));
        testkit::WriteFileBytes(arrived, line.WaitUntilQuiet(500, 20000));
        ASSERT_TRUE(roadsteps::PressAndWaitGone(hDialog, IDCANCEL));
        program.Close();
        EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);
    }
    {
        // Started again in the same installation, the cut goes straight to the installed cutter.
        road::RoadProgram again(m_installation, "\"" + document + "\"");
        HWND hMain = again.WaitForMainWindow();
        ASSERT_NE(hMain, nullptr);
        PostMessageA(hMain, WM_COMMAND, ID_OUT_CUT, 0);
        HWND hDialog = roadsteps::WaitForDialog(again);
        ASSERT_NE(hDialog, nullptr);
        ExpectCutDialogOnTheCutter(hDialog);
        ASSERT_TRUE(roadsteps::PressAndWaitGone(hDialog, IDCANCEL));
        again.Close();
        EXPECT_EQ(again.WaitForExit(START_LIMIT_MS), 0u);
    }

    // The EPS, read by Ghostscript, holds 招 at the size typed: its em 20 mm tall and 30 mm wide.
    const testkit::PostScriptPaths written = testkit::ReadPostScriptPaths(eps);
    ASSERT_TRUE(written.error.empty()) << written.error;
    const Ink zhao = FirstCharacterInk(written, TEXT_WIDTH);
    EXPECT_NEAR(zhao.right - zhao.left, TEXT_WIDTH * ZHAO_INK_WIDTH, 0.01);
    EXPECT_NEAR(zhao.top - zhao.bottom, TEXT_HEIGHT * ZHAO_INK_HEIGHT, 0.01);

    // The text and its border, as the document holds them.
    CVexlor6Doc doc;
    ASSERT_TRUE(ReadDocument(document, doc));
    CWordArray ids;
    ASSERT_EQ(doc.m_ItemPool.GetAllEleID(ids, 0), 2);
    CRingArray outlines, open;
    CDRect page = doc.m_PageRect;
    doc.m_ItemPool.PrepareGraveData(outlines, open, page, 0, nullptr);
    ASSERT_GT(outlines.GetRingNumbers(), 6) << "the border and the letters' outlines";
    // The installed cutter's set-up, then its knife pressure and speed, come before the first cut.
    const testkit::Bytes sent = testkit::ReadFileBytes(arrived);
    const std::string commands(sent.begin(), sent.end());
    EXPECT_EQ(commands.rfind("IN;PA;FS", 0), 0u) << commands.substr(0, 40);
    EXPECT_LT(commands.find(";VS"), commands.find("PU")) << commands.substr(0, 40);
    ExpectCutAsDrawn(exportreaders::Hp2xxPoints(arrived), outlines);
}
