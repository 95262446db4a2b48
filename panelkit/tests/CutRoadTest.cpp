// The whole road of a cut: a document's elements become job files, the
// sender is started on the job list and the commands arrive at the far end
// of the cutter's serial line.
#include "SenderFolder.h"

#include <panelkit/JobHandOver.h>

#include <itempool/CutGraphSet.h>
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <testkit/CutJobFiles.h>
#include <testkit/PtyLine.h>

#include <gtest/gtest.h>

#include <string>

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

bool FileExists(const CString& path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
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
    EXPECT_FALSE(cutroadtest::FileExists(made[0]));
    EXPECT_FALSE(cutroadtest::FileExists(made[1]));
}
