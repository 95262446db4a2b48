// Lettering to a cutter as a user meets it: a line of Chinese and Latin text typed on a new page,
// its font and height chosen on the font bar, a rectangle drawn round it as its border, and the
// page cut through the cut output dialog; the cutter sender sends the job to COM1, whose far end
// the test holds, and hp2xx draws what arrived over the document's outlines.
#include "ExportReaders.h"
#include "RoadAlbum.h"
#include "RoadSteps.h"

#include "Vexlor6Res.h"

#include "../../panelkit/res/OutputDevicesRes.h"
#include "../../panelkit/res/TextGraphRes.h"

#include <geomstore/RingArray.h>
#include <testkit/CutJobFiles.h>
#include <testkit/PtyLine.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <vector>

using namespace programrun;

namespace letteringroad {

// The text typed: two Chinese characters through the input method, then Latin letters.
const char CHINESE[] = "招牌";
const char LATIN[] = " Sign";
const POINT TEXT_AT = {280, 200};
// The family of WenQuanYi Zen Hei, by its Chinese name.
const wchar_t CHINESE_FONT[] = L"\u6587\u6cc9\u9a7f";

// A cutter of 1016 steps an inch.
const double PLOTTER_UNIT = 25.4 / 1016.0 + 1e-9;

const char DIALOG_INI[] = "[PORT]\r\nP0=COM1\r\nP1=COM2\r\nP2=LPT1\r\nP3=LPT2\r\n"
                          "[PORTOUT]\r\nProp0=COM1\r\nProp1=COM2\r\nProp2=LPT1\r\nProp3=LPT2\r\n"
                          "[OUTPUTSEQ]\r\nProp0=as drawn\r\nProp1=inner first\r\n";

// The installation's cutter list: one HP-GL cutter on COM1.
std::string CutterList()
{
    std::string bytes(136, '\0');
    const int nCount = 1;
    std::memcpy(&bytes[128], &nCount, sizeof nCount);
    const testkit::CutJobHead head = testkit::HpglHead();
    std::memcpy(&bytes[64], &head.comm, sizeof head.comm);
    tagCUTTERPARA cutter = head.cutter;
    cutter.bInstalled = 1;
    bytes.append(reinterpret_cast<const char*>(&cutter), sizeof cutter);
    return bytes;
}

HWND BarControl(HWND hMain, int nID)
{
    HWND hFound = nullptr;
    for (HWND hChild = GetWindow(hMain, GW_CHILD); hChild != nullptr && hFound == nullptr;
         hChild = GetWindow(hChild, GW_HWNDNEXT))
        hFound = GetDlgItem(hChild, nID);
    return hFound;
}

// The entry whose text holds the part; the texts are read in UTF-16, which the program's lists
// hand to another process whatever the caller asks for.
int FindEntry(HWND hList, const wchar_t* pszPart)
{
    const int nCount = static_cast<int>(SendMessageW(hList, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        wchar_t text[128] = {};
        SendMessageW(hList, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        if (std::wcsstr(text, pszPart) != nullptr)
            return i;
    }
    return -1;
}

bool IsCutterSender(HWND hWnd)
{
    char title[64] = {};
    GetWindowTextA(hWnd, title, sizeof title);
    return IsShown(hWnd) && std::string(title) == "Output To Cutter";
}

// hp2xx draws from the job's corner at its origin; the cutter of orientation 1 lays the page's
// x along its x and the page's y, which runs down, along its y.
CDPoint PagePoint(const CDPoint& drawn, const CDRect& job)
{
    return CDPoint(job.left + drawn.x, job.top + drawn.y);
}

// Every point the cutter cuts lies on the document's outlines, and every node of the outlines is
// a point it cuts, each within one plotter unit.
void ExpectCutAsDrawn(const exportreaders::Drawn& drawn, const CRingArray& outlines)
{
    ASSERT_TRUE(drawn.error.empty()) << drawn.error;
    ASSERT_GT(drawn.points.size(), 100u);
    const CDRect job = outlines.GetOutRect();
    int nOff = 0;
    for (const CDPoint& p : drawn.points) {
        int nRing = -1;
        const double d = outlines.GetMinGraphPtDist(PagePoint(p, job), nRing);
        nOff += d > PLOTTER_UNIT;
        EXPECT_LE(d, PLOTTER_UNIT) << "cut at " << p.x << ", " << p.y << " mm, off the outlines";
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

} // namespace letteringroad

TEST_F(RoadTest, LetteringTypedOnAPageIsCutOnTheCutterAsDrawn)
{
    using namespace letteringroad;
    road::Album album(1, "Lettering to a cutter");
    ASSERT_TRUE(roadsteps::InstallFile(m_installation, "dialog.ini", DIALOG_INI));
    ASSERT_TRUE(roadsteps::InstallFile(m_installation, "cutter.cfg", CutterList()));
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    const std::string document = roadsteps::FreshFile("road-sign.vx6");

    road::RoadProgram program(m_installation, "");
    HWND hMain = nullptr;
    HWND hView = roadsteps::ViewOfNewA4Page(program, hMain);
    ASSERT_NE(hView, nullptr);

    // The font bar: the system's Chinese fonts, the first font of the Chinese font family
    // installed, letters 20 mm high typed into the height box.
    HWND hGroup = BarControl(hMain, IDC_FONTBAR_GROUP);
    HWND hName = BarControl(hMain, IDC_FONTBAR_NAME);
    HWND hHeight = BarControl(hMain, IDC_FONTBAR_HEIGHT);
    ASSERT_NE(hGroup, nullptr);
    roadsteps::Choose(hGroup, 0);
    const int nFont = FindEntry(hName, CHINESE_FONT);
    ASSERT_GE(nFont, 0);
    roadsteps::Choose(hName, nFont);
    HWND hHeightEdit = GetWindow(hHeight, GW_CHILD);
    ASSERT_TRUE(road::Click(hHeightEdit, POINT{5, 5}));
    ASSERT_TRUE(road::Keys("End shift+Home 2 0 Return"));
    ASSERT_TRUE(roadsteps::WaitForText(hHeight, "20.00毫米"));

    // A new page starts in text mode: a click on the page starts a line there.
    ClickAt(hView, TEXT_AT);
    for (size_t i = 0; i + 1 < sizeof CHINESE; i += 2) {
        const WPARAM nChar = (static_cast<BYTE>(CHINESE[i]) << 8) | static_cast<BYTE>(CHINESE[i + 1]);
        SendMessageA(hView, WM_IME_COMPOSITION, nChar, GCS_RESULTSTR);
    }
    for (size_t i = 0; i + 1 < sizeof LATIN; ++i)
        SendMessageA(hView, WM_CHAR, static_cast<BYTE>(LATIN[i]), 1);
    album.Shot("A line of Chinese and Latin text typed in the font and height chosen on the font bar");
    SendMessageA(hMain, WM_COMMAND, ID_TOOL_RECT, 0);
    Drag(hView, POINT{TEXT_AT.x - 20, TEXT_AT.y - 20}, POINT{TEXT_AT.x + 200, TEXT_AT.y + 60});
    album.Shot("A rectangle drawn round the text as its border");
    ASSERT_TRUE(roadsteps::SaveAs(program, hMain, document));

    PostMessageA(hMain, WM_COMMAND, ID_OUT_CUT, 0);
    // With the border selected the command asks whether to cut only that: No cuts the page.
    HWND hAsk = roadsteps::WaitForDialog(program);
    ASSERT_NE(hAsk, nullptr);
    ASSERT_TRUE(roadsteps::PressAndWaitGone(hAsk, IDNO));
    HWND hDialog = roadsteps::WaitForDialog(program);
    ASSERT_NE(hDialog, nullptr);
    album.Shot("The cut output dialog");
    const HWND hCut = GetDlgItem(hDialog, IDC_CUTOUT_CUT);
    ASSERT_TRUE(road::Click(hCut, POINT{10, 5}));
    // The cutter sender comes with the job and waits for its start button.
    HWND hSender = WaitForWindow(0, IsCutterSender, road::DESKTOP);
    ASSERT_NE(hSender, nullptr);
    album.Shot("The cutter sender with the job, before it starts", hSender);
    // Started, it sends the job and ends when the last job is sent.
    ASSERT_TRUE(roadsteps::PressAndWaitGone(hSender, IDOK));
    const std::string arrived = testkit::TestOutputPath("road-sign.plt");
    testkit::WriteFileBytes(arrived, line.WaitUntilQuiet(500, 20000));
    ASSERT_TRUE(roadsteps::PressAndWaitGone(hDialog, IDCANCEL));
    program.Close();
    EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);

    // The text and its border, as the document holds them.
    CVexlor6Doc doc;
    ASSERT_TRUE(ReadDocument(document, doc));
    CWordArray ids;
    ASSERT_EQ(doc.m_ItemPool.GetAllEleID(ids, 0), 2);
    CRingArray outlines, open;
    CDRect page = doc.m_PageRect;
    doc.m_ItemPool.PrepareGraveData(outlines, open, page, 0, nullptr);
    ASSERT_GT(outlines.GetRingNumbers(), 6) << "the border and the letters' outlines";
    ExpectCutAsDrawn(exportreaders::Hp2xxPoints(arrived), outlines);
}
