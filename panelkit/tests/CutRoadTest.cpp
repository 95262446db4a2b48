// The whole road of a cut: a document's elements become job files, the
// sender is started on the job list and the commands arrive at the far end
// of the cutter's serial line.
#include "CutOutFixture.h"
#include "SenderFolder.h"
#include "dialogs/DialogTestKit.h"
#include "view/ViewHost.h"

#include <panelkit/DlgCutOut.h>

#include <panelkit/JobHandOver.h>

#include <itempool/CutGraphSet.h>
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/SettingsFile.h>

#include "PanelkitRes.h"

#include <testkit/CutJobFiles.h>
#include <testkit/GoldenBytes.h>
#include <testkit/PtyLine.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace cutroadtest {

void AddBox(CItemPool& pool, double l, double t, double r, double b)
{
    tagELEATTRIBUTE attr = {0, 0, 0.0};
    CDPoint p1(l, t), p2(r, b);
    const int index = pool.GetGraphSet()->AddRectangle(0, p1, p2, 0.0, &attr);
    pool.AddAnEle(pool.GetGraphSetIndex(), index, 0);
}

void AddLine(CItemPool& pool, CDPoint from, CDPoint to)
{
    tagELEATTRIBUTE attr = {0, 0, 0.0};
    const int index = pool.GetGraphSet()->AddLine(0, from, to, &attr);
    pool.AddAnEle(pool.GetGraphSetIndex(), index, 0);
}

// The job files a job list names, in its order.
std::vector<std::string> ListedJobs(const std::string& list)
{
    std::istringstream words(list);
    std::vector<std::string> jobs;
    std::string word;
    words >> word;
    while (words >> word)
        jobs.push_back(word);
    return jobs;
}

// What the test's HP-GL cutter is sent for one job file: its start-up, each polyline of the
// start-point table in its order, the head parked at x 0 after the used length and the feed.
std::string HpglOfJob(const testkit::Bytes& job)
{
    tagCUTOUTPARA cut;
    std::memcpy(&cut, job.data() + 290, sizeof cut);
    std::string text = "IN;PA;";
    for (size_t at = static_cast<size_t>(cut.nStartTablePos); at + sizeof(tagCUTSTARTPOINT) <= job.size();
         at += sizeof(tagCUTSTARTPOINT)) {
        tagCUTSTARTPOINT record;
        std::memcpy(&record, job.data() + at, sizeof record);
        for (int i = 0; record.nPointNum >= 2 && i < record.nPointNum; ++i) {
            int xy[2];
            std::memcpy(xy, job.data() + record.nFilePos + 8 * i, sizeof xy);
            const std::string point = std::to_string(xy[0]) + "," + std::to_string(xy[1]);
            text += i == 0 ? "PU" + point + ";PD" : (i == 1 ? point : "," + point);
        }
        if (record.nPointNum >= 2)
            text += ";";
        if (record.nNext == -1)
            break;
    }
    const std::string used = std::to_string(cut.nMaxY);
    return text + "PU0," + used + ";!PG" + used + ";;";
}

} // namespace cutroadtest

TEST(CutRoad, ADocumentIsCutPanelByPanelAndItsJobFilesAreGoneAfterwards)
{
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    panelkittest::SenderFolder folder;

    // 700 mm of material on a cutter taking 600 mm: two panels.
    CItemPool pool;
    cutroadtest::AddBox(pool, 10, 10, 30, 20);
    cutroadtest::AddLine(pool, CDPoint(10, 30), CDPoint(20, 30));
    cutroadtest::AddBox(pool, 700, 10, 710, 15);
    testkit::CutJobHead head = testkit::HpglHead();
    CCutGraphSet cut(&pool);
    cut.m_CutRect = CDRect(0.0, 0.0, 1000.0, 1000.0);
    head.cut.rcRegion = cut.m_CutRect;
    cut.PrepareCutData(nullptr, head.cut);

    CStringArray made;
    ASSERT_EQ(HandOverJob(folder.Path().c_str(), SENDER_CUT, "", FALSE,
                          [&](CWnd* pSender, CStringArray& files) {
                              const BOOL bMade = cut.CutOut(pSender, files, 600, 1000, head.cut, head.cutter,
                                                            head.comm);
                              made.Copy(files);
                              return bMade;
                          }),
              1);
    ASSERT_EQ(made.GetSize(), 2);
    const HWND hSender = panelkittest::FindCutterSender();
    ASSERT_NE(hSender, nullptr);
    EXPECT_EQ(panelkittest::ItemText(hSender, 1001), "2");

    // The user presses Start once for each panel; after the last one the
    // sender deletes the job files and ends.
    for (int k = 0; k < 2; ++k) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(hSender, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0, SMTO_NORMAL, 20000, &result);
    }

    const std::string expected = "IN;PA;PU0,0;PD800,0,800,400,0,400,0,0;PU0,800;PD400,800;PU0,800;!PG800;;"
                                 "IN;PA;PU3600,0;PD4000,0,4000,200,3600,200,3600,0;PU0,200;!PG200;;";
    line.WaitForBytes(expected.size(), 20000);
    const testkit::Bytes bytes = line.Received();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    EXPECT_TRUE(panelkittest::WaitUntilSenderGone(10000));
    EXPECT_FALSE(testkit::FileExists(std::string(made[0])));
    EXPECT_FALSE(testkit::FileExists(std::string(made[1])));
}

// From the cut output dialog to the cutter: a page of letters and a circle, wider than the
// material, is tiled into two strips; the sender sends each panel's polylines to COM1.
TEST(CutRoad, TheCutDialogSendsLettersAndACircleToTheCutterPanelByPanel)
{
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    cutouttest::CutOutSettings settings;
    panelkittest::SenderFolder folder{std::string(GetProgramFolder())};
    viewhost::ViewHost host;
    CDRect page(0.0, 0.0, 210.0, 297.0);
    host.Doc().SetPageRect(&page);
    ASSERT_GE(host.AddText(CDPoint(20, 40), "AB"), 0);
    host.AddEllipse(CDPoint(150, 60), 20, 20);
    CDlgCutOut dialog;
    dialog.m_pDoc = &host.Doc();
    dialog.m_pView = &host.View();

    std::vector<testkit::Bytes> jobs;
    dialogtest::RunDialog(dialog, {[&](HWND d) {
        dialogtest::Type(d, IDC_CUTOUT_MATWIDTH, "100");
        // Shorter than the job is wide: turning it does not help.
        dialogtest::Type(d, IDC_CUTOUT_MATLENGTH, "120");
        testkit::ClickButton(d, IDC_CUTOUT_CUT);
        for (const std::string& path : cutroadtest::ListedJobs(folder.JobList()))
            jobs.push_back(testkit::ReadFileBytes(path));
        testkit::ClickButton(d, IDCANCEL);
    }});
    ASSERT_EQ(jobs.size(), 2u) << "two strips of 100 mm";
    EXPECT_EQ(dialog.m_CutOutPara.nMediaSize1, 100);
    EXPECT_EQ(dialog.m_CutOutPara.nMediaSize2, 120);
    EXPECT_EQ(dialog.m_CutOutPara.nAxisSwap, 0);
    std::string expected;
    for (const testkit::Bytes& job : jobs) {
        tagCUTOUTPARA cut;
        std::memcpy(&cut, job.data() + 290, sizeof cut);
        EXPECT_LE(cut.nMaxX, 4000 + 1) << "a panel is no wider than the material";
        expected += cutroadtest::HpglOfJob(job);
    }
    const HWND hSender = panelkittest::FindCutterSender();
    ASSERT_NE(hSender, nullptr);
    for (int k = 0; k < 2; ++k) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(hSender, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0, SMTO_NORMAL, 20000, &result);
    }
    line.WaitForBytes(expected.size(), 20000);
    const testkit::Bytes bytes = line.Received();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    EXPECT_GT(std::count(expected.begin(), expected.end(), 'D'), 4) << "the letters' and the circle's outlines";
    EXPECT_TRUE(panelkittest::WaitUntilSenderGone(10000));
}

// The test button cuts a 20 mm square with a circle in it at once, without Start.
TEST(CutRoad, TheCutTestGoesToTheCutterAtOnce)
{
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    cutouttest::CutOutSettings settings;
    panelkittest::SenderFolder folder{std::string(GetProgramFolder())};
    viewhost::ViewHost host;
    CDlgCutOut dialog;
    dialog.m_pDoc = &host.Doc();
    dialog.m_pView = &host.View();
    std::string list;
    dialogtest::RunDialog(dialog, {[&](HWND d) {
        testkit::ClickButton(d, IDC_CUTOUT_TEST);
        list = folder.JobList();
        testkit::ClickButton(d, IDCANCEL);
    }});
    EXPECT_EQ(list.rfind("T ", 0), 0u) << list;
    EXPECT_EQ(cutroadtest::ListedJobs(list).size(), 1u);
    const testkit::Bytes bytes = line.WaitUntilQuiet(500, 20000);
    const std::string sent(bytes.begin(), bytes.end());
    EXPECT_EQ(sent.rfind("IN;PA;", 0), 0u) << sent;
    EXPECT_NE(sent.find("PD800,0,800,800,0,800,0,0;"), std::string::npos) << "the square, 2 to 22 mm" << sent;
    EXPECT_TRUE(panelkittest::WaitUntilSenderGone(10000));
}
