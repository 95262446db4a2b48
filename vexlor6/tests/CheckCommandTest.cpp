// The outline check command: where its report goes, what the report says about open,
// self-crossing and crossing rings, the one undo step of its repairs, and the report opened in
// the system's text viewer.
#include "ShellHost.h"
#include "TextViewer.h"

#include <classlib/File.h>
#include <itempool/GraphSet.h>
#include <itempool/UndoRedo.h>
#include <panelkit/TableDialogs.h>

#include <testkit/DialogDriver.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using shellhost::ShellHost;

namespace checkcommandtest {

using testkit::FileExists;

typedef std::vector<CDPoint> Outline;

const Outline OPEN_SQUARE = {CDPoint(10, 10), CDPoint(30, 10), CDPoint(30, 30), CDPoint(10, 30), CDPoint(10, 12)};
// Two lobes crossing at (70, 15): a large one on the left, a tiny one that the check drops.
const Outline FIGURE_EIGHT = {CDPoint(60, 10), CDPoint(70, 15), CDPoint(70.2, 15.1), CDPoint(70.2, 14.9),
                              CDPoint(70, 15), CDPoint(60, 20), CDPoint(60, 10)};
const Outline SQUARE_A = {CDPoint(100, 10), CDPoint(120, 10), CDPoint(120, 30), CDPoint(100, 30), CDPoint(100, 10)};
const Outline SQUARE_B = {CDPoint(110, 20), CDPoint(130, 20), CDPoint(130, 40), CDPoint(110, 40), CDPoint(110, 20)};

int AddRun(ShellHost& host, const Outline& run)
{
    CRingArray rings;
    CArray<CDPoint, CDPoint> points;
    for (const CDPoint& p : run)
        points.Add(p);
    rings.AddNewRing(points);
    CDRect rect = rings.GetOutRect();
    CItemPool& pool = host.Pool();
    const int nIndex = pool.GetGraphSet()->AddRingArray(0, rings, rect, nullptr, 1);
    return pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, 0);
}

std::string FileText(const std::string& path)
{
    const testkit::Bytes bytes = testkit::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Runs the command with the check dialog answered by the button.
void RunCheck(ShellHost& host, int nButton)
{
    testkit::RunDialogScript(
        [&] {
            host.View()->SendMessage(WM_COMMAND, ID_OUT_CHECKERRORS);
            return 0;
        },
        {[nButton](HWND dialog) { testkit::ClickButton(dialog, nButton); }});
}

} // namespace checkcommandtest

using namespace checkcommandtest;

TEST(CheckCommand, TheReportGoesBesideTheDocumentInPlaceOfItsExtension)
{
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    const struct {
        const char* pszDocument;
        std::string report;
    } cases[] = {
        {"D:\\work\\sign.vx6", "D:\\work\\signerr.txt"},
        // A dot of a folder is not the name's: the report stays in the document's folder.
        {"D:\\a.b\\sign", "D:\\a.b\\signerr.txt"},
        {"D:\\w\\.vx6", "D:\\w\\.vx6err.txt"},
        {"D:\\w\\my.sign.vx6", "D:\\w\\my.signerr.txt"},
        {"", std::string(folder) + "\\Untlterr.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CVexlor6View::CheckReportPath(c.pszDocument)), c.report) << c.pszDocument;
}

// An open square, a figure eight and two squares that cross: the first two are repaired, the
// crossing is reported, and one undo brings every element back as it was.
TEST(CheckCommand, ThePageIsCheckedRepairedAndReportedInOneUndoStep)
{
    ShellHost host;
    const std::string document = testkit::TestOutputPath("checked sign.vx6");
    const std::string report = testkit::TestOutputPath("checked signerr.txt");
    DeleteFileA(report.c_str());
    host.Doc()->SetPathName(document.c_str(), FALSE);
    for (const Outline& run : {OPEN_SQUARE, FIGURE_EIGHT, SQUARE_A, SQUARE_B})
        AddRun(host, run);
    host.Doc()->SetModifiedFlag(FALSE);
    testkit::MessageBoxRecorder boxes(IDYES);
    RunCheck(host, IDOK);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "检查所有物体的错误,是吗?");
    EXPECT_EQ(FileText(report), "开始检查闭合错误...\r\n"
                                "点(10.00,12.00)和点(10.00,10.00)处,不闭合,已修改!\r\n"
                                "共有1个环不闭合,已修正!\r\n"
                                "开始检查自相交的错误...\r\n"
                                "点(70.00,15.00)处,环自相交,已断开!\r\n"
                                "共有1个自相交错误,已修正!\r\n"
                                "区间(100.00,10.00)--(130.00,40.00)中有环互相相交!\r\n"
                                "共有1个互相交的错误，请修正!\r\n");
    EXPECT_TRUE(textviewer::CloseViewerOf("checked signerr.txt"));
    EXPECT_TRUE(host.Doc()->IsModified());
    CWordArray ids;
    ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), 4);
    host.Doc()->m_UndoRedo.DoUndo();
    EXPECT_FALSE(host.Doc()->m_UndoRedo.CanBeUndo());
    CRingArray rings;
    CWordArray after;
    host.Pool().GetAllEleID(after, 0);
    for (INT_PTR i = 0; i < after.GetSize(); ++i)
        host.Pool().GetRealPureGraphRing(rings, after[i]);
    EXPECT_EQ(rings.GetRingNumbers(), 4);
    int nFigures = 0;
    for (int i = 0; i < rings.GetRingNumbers(); ++i)
        nFigures += rings.GetRingFigureNumber(i);
    EXPECT_EQ(nFigures, 4 + 6 + 4 + 4);
}

// Sound elements give the headings and the three summaries of none; a selection is checked
// without a question.
TEST(CheckCommand, ASoundSelectionIsCheckedWithoutAQuestion)
{
    ShellHost host;
    const std::string report = testkit::TestOutputPath("sound signerr.txt");
    host.Doc()->SetPathName(testkit::TestOutputPath("sound sign.vx6").c_str(), FALSE);
    const int nSquare = AddRun(host, SQUARE_A);
    host.Select({nSquare});
    testkit::MessageBoxRecorder boxes(IDNO);
    RunCheck(host, IDOK);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(FileText(report), "开始检查闭合错误...\r\n"
                                "没有不闭合的环!\r\n"
                                "开始检查自相交的错误...\r\n"
                                "没有自相交的环!\r\n"
                                "没有互相相交的环!\r\n");
    EXPECT_TRUE(textviewer::CloseViewerOf("sound signerr.txt"));
    EXPECT_FALSE(host.Doc()->m_UndoRedo.CanBeUndo());
}

// A document never saved has its report in the current folder; Cancel in the dialog or No to
// the question write none and change nothing.
TEST(CheckCommand, AnUntitledDocumentsReportIsWrittenOnlyWhenTheCheckRuns)
{
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof previous, previous);
    const std::string folder = testkit::TestOutputPath("check_here");
    CreateDirectoryA(folder.c_str(), nullptr);
    SetCurrentDirectoryA(folder.c_str());
    const std::string report = folder + "\\Untlterr.txt";
    const struct {
        const char* name;
        int nButton;
        int nAnswer;
        bool bWritten;
    } cases[] = {{"cancelled", IDCANCEL, IDYES, false}, {"declined", IDOK, IDNO, false}, {"checked", IDOK, IDYES, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(report.c_str());
        ShellHost host;
        AddRun(host, OPEN_SQUARE);
        testkit::MessageBoxRecorder boxes(c.nAnswer);
        RunCheck(host, c.nButton);
        EXPECT_EQ(FileExists(report), c.bWritten);
        EXPECT_EQ(host.Doc()->m_UndoRedo.CanBeUndo(), c.bWritten);
        if (c.bWritten) {
            EXPECT_TRUE(textviewer::CloseViewerOf("Untlterr.txt"));
        }
    }
    SetCurrentDirectoryA(previous);
}
