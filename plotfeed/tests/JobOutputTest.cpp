/*
 * Sends jobs through a dialog object without its window to the file port LPT4 and compares the
 * command text that arrives at the far end. Each test changes a few fields of a standard job head,
 * and Send builds the file, writes it, closes the port and cuts this job's bytes out of everything
 * received so far. The line is shared by the whole suite. Only the orientation test does without
 * it and calls TransformPoint directly.
 */
#include "JobSending.h"
#include "PlotfeedDlg.h"

#include <testkit/CutJobFiles.h>
#include <testkit/PtyLine.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using testkit::HpglHead;
using testkit::JobBytes;
using testkit::JobFile;
using testkit::StepLine;

namespace {

// Port index 5 is the file port LPT4, here the near end of a line whose far
// end the test reads.
const BYTE FilePortIndex = 5;

class JobOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_line = std::make_unique<testkit::PtyLine>("lpt4"); }
    static void TearDownTestSuite() { s_line.reset(); }

    // A fatal failure here keeps the test body from running on a line that is not ready.
    void SetUp() override { ASSERT_TRUE(s_line->Ready()); }

    // The bytes the device receives for the job.
    static std::string Send(const testkit::CutJobHead& head, const std::vector<StepLine>& lines, size_t nExpected)
    {
        // The line outlives each test and its received bytes add up, so this mark separates the
        // new job's output from that of earlier ones.
        const size_t nBefore = s_line->Received().size();
        JobFile job(JobBytes(head, lines));
        CPlotfeedDlg dlg;
        plotfeedtest::SendJobFile(dlg, job.Path(), FilePortIndex);
        dlg.ClosePort();
        // The result of the wait is not looked at: if bytes are missing, the comparison in the
        // caller shows what did arrive.
        s_line->WaitForBytes(nBefore + nExpected, 5000);
        // Anything more would come right behind.
        Sleep(30);
        const testkit::Bytes bytes = s_line->Received();
        return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(nBefore), bytes.end());
    }

    static void ExpectSent(const testkit::CutJobHead& head, const std::vector<StepLine>& lines, const std::string& expected)
    {
        EXPECT_EQ(Send(head, lines, expected.size()), expected);
    }

    static std::unique_ptr<testkit::PtyLine> s_line;
};

std::unique_ptr<testkit::PtyLine> JobOutput::s_line;

testkit::CutJobHead KnifeHead(int k)
{
    testkit::CutJobHead head = HpglHead();
    head.cutter.nCornerComp = k;
    return head;
}

} // namespace

TEST_F(JobOutput, HpglPolylineWithoutKnifeOffset)
{
    // The head parks at x 0 and the job's largest y, 100, which is also the feed length. The last
    // semicolon belongs to an empty home command.
    ExpectSent(HpglHead(), {{{0, 0}, {100, 0}, {100, 100}}}, "IN;PA;PU0,0;PD100,0,100,100;PU0,100;!PG100;;");
}

TEST_F(JobOutput, KnifeOffsetOvershootsEachVertexFromTheMargin)
{
    // The alignment stroke first, then the polyline from (40, 40), the knife
    // going down where the stroke left the blade pointing; the right angle
    // gets one corner point.
    ExpectSent(KnifeHead(10), {{{0, 0}, {100, 0}, {100, 100}}},
               "IN;PA;PU40,40;PD50,40,70,40;PU40,40;PD50,40,150,40,140,50,140,150;PU0,100;!PG100;;");
}

TEST_F(JobOutput, CornerPointsFollowHowSharplyTheKnifeTurns)
{
    // With an offset of 10 the vertex (100, 0) lies at (140, 40) and is overshot to 150,40. At 150
    // degrees the last corner point is the vertex plus 10 steps in the new direction: -8.6 and
    // 5.0, cut towards zero, give 132,45. Going straight on or reversing adds no corner point.
    const struct {
        const char* what;
        StepLine line;
        const char* polyline;
    } cases[] = {
        {"straight on", {{0, 0}, {50, 0}, {100, 0}}, "PU40,40;PD50,40,100,40,150,40;"},
        {"right angle", {{0, 0}, {100, 0}, {100, 100}}, "PU40,40;PD50,40,150,40,140,50,140,150;"},
        {"150 degrees", {{0, 0}, {100, 0}, {14, 50}}, "PU40,40;PD50,40,150,40,149,42,135,48,132,45,46,95;"},
        {"reversal", {{0, 0}, {100, 0}, {50, 0}}, "PU40,40;PD50,40,150,40,80,40;"},
    };
    const std::string stroke = "IN;PA;PU40,40;PD50,40,70,40;";
    for (const auto& c : cases) {
        // Only the beginning is compared, because the parking commands behind it depend on each
        // shape's height.
        const std::string sent = Send(KnifeHead(10), {c.line}, stroke.size() + std::strlen(c.polyline));
        EXPECT_EQ(sent.substr(0, stroke.size() + std::strlen(c.polyline)), stroke + c.polyline) << c.what;
    }
}

TEST_F(JobOutput, CopiesFillTheGridRowByRow)
{
    testkit::CutJobHead head = HpglHead();
    head.cut.nCopyMode = 5;
    head.cut.nCopiesX = 2;
    // The head then parks at y 80, the top of the second row (60 + 20), not at the 20 of a single
    // copy.
    head.cut.nCopiesY = 2;
    head.cut.dCopyGapX = 1.0;
    head.cut.dCopyGapY = 1.0;
    // 1 mm is 40 steps: copies step 10 + 40 across and 20 + 40 down. The
    // fifth copy does not fit the grid.
    ExpectSent(head, {{{0, 0}, {10, 20}}},
               "IN;PA;PU0,0;PD10,20;PU50,0;PD60,20;PU0,60;PD10,80;PU50,60;PD60,80;PU0,80;!PG80;;");
}

TEST_F(JobOutput, TheHeadParksByTheParkMode)
{
    // 600 mm of material are 24000 steps.
    const struct {
        // Modes 0 and 1 park at the job's far y and feed; 2 and 3 go back to y 0 and send neither
        // feed nor home command, though both are set.
        int nMode;
        const char* feed;
        const char* end;
        const char* tail;
    } cases[] = {
        {0, "!PG", "", "PU0,100;!PG100;;"},
        {1, "!PG", "", "PU24000,100;!PG100;;"},
        {2, "!PG", "H", "PU0,0;"},
        {3, "!PG", "H", "PU24000,0;"},
        {7, "", "H", "PU0,100;H;"},
    };
    for (const auto& c : cases) {
        testkit::CutJobHead head = HpglHead();
        head.cutter.nKnifePos = c.nMode;
        std::strcpy(head.cutter.szPageEnd, c.feed);
        std::strcpy(head.cutter.szHome, c.end);
        const std::string expected = std::string("IN;PA;PU0,0;PD0,100;") + c.tail;
        ExpectSent(head, {{{0, 0}, {0, 100}}}, expected);
    }
}

TEST_F(JobOutput, PressureAndSpeedStartTheJobWhenAsked)
{
    testkit::CutJobHead head = HpglHead();
    head.cutter.bSendPressSpeed = 1;
    head.cutter.nPress = 80;
    head.cutter.nSpeed = 30;
    std::strcpy(head.cutter.szPressCmd, "FP");
    std::strcpy(head.cutter.szSpeedCmd, "VS");
    ExpectSent(head, {{{0, 0}, {5, 0}}}, "IN;PA;FP80;VS30;PU0,0;PD5,0;PU0,0;!PG0;;");
}

TEST_F(JobOutput, CommandsNeverRunPastTheirFields)
{
    testkit::CutJobHead head = HpglHead();
    // Six letters fill the field: no terminating zero before the next field.
    std::memcpy(head.cutter.szPenUp, "ABCDEF", 6);
    // No byte of this value is zero, so reading on past the six letters would show up as extra
    // characters in the output.
    head.cutter.bInstalled = 0x41414141;
    ExpectSent(head, {{{1, 2}, {3, 4}}}, "IN;PA;ABCDEF1,2;PD3,4;ABCDEF0,4;!PG4;;");
}

TEST_F(JobOutput, OrientationTurnsEveryPointOnTheMaterial)
{
    // Material 600 x 1000 mm: W = 24000, H = 40000 steps.
    const struct {
        // Code 4, for example, swaps the axes and mirrors x: 24000 - 20 = 23980, with y becoming
        // 10. Code 1 and the codes outside 1 to 8 leave the point alone.
        int nCode;
        long long x, y;
    } cases[] = {{0, 10, 20},         {1, 10, 20},         {2, 23990, 20},      {3, 20, 10},
                 {4, 23980, 10},      {5, 10, 39980},      {6, 23990, 39980},   {7, 39980, 10},
                 {8, 39980, 23990},   {9, 10, 20},         {-3, 10, 20}};
    CPlotfeedDlg dlg;
    for (const auto& c : cases) {
        // Made anew for each case, because TransformPoint changes the point in place.
        tagSTEPPOINT p = {10, 20};
        dlg.TransformPoint(p, 24000, 40000, c.nCode);
        EXPECT_EQ(p.x, c.x) << c.nCode;
        EXPECT_EQ(p.y, c.y) << c.nCode;
    }
}
