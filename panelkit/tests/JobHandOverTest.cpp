/*
 * Hands cut jobs over to a separate sender program and checks both the job list left in its folder
 * and what the running program shows or sends. HandOverJob first gets a sender running, then calls
 * the given function with the sender's window so that it can report progress and fill in the job
 * files, and only then passes the list on. The tests cover the text of the list, a sender that
 * cannot be started, one that is already running, and one that goes away while the job is being
 * prepared.
 */
#include "SenderFolder.h"

#include <panelkit/JobHandOver.h>

#include <geomstore/JobHandOver.h>

#include <testkit/CutJobFiles.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/GoldenBytes.h>
#include <testkit/PtyLine.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using panelkittest::FindCutterSender;
using panelkittest::ItemText;
using panelkittest::SenderFolder;

namespace {

using testkit::FileExists;

// What the sender sends for an empty job of the test cutter.
const char* const EmptyJobCommands = "IN;PA;PU0,0;!PG0;;";

// A job with a head and no cutting data, enough for the sender to accept and send.
testkit::Bytes EmptyJob()
{
    return testkit::JobBytes(testkit::HpglHead(), {});
}

// Waits for the expected number of bytes but returns whatever has arrived, so a short answer shows
// up as a difference in the caller's comparison.
std::string Received(const testkit::PtyLine& line, size_t nExpected)
{
    line.WaitForBytes(nExpected, 10000);
    const testkit::Bytes bytes = line.Received();
    return std::string(bytes.begin(), bytes.end());
}

// The sender's progress display, as the job writer drives it across the
// processes while it prepares a part.
void ReportPart(CWnd* pSender, int nPart)
{
    // SendMessage returns only after the sender has handled the message. The answer 1 tells that
    // it did, since a window that does not know a message normally answers 0.
    EXPECT_EQ(pSender->SendMessage(WM_JOB_PARTSTART, nPart), 1);
    EXPECT_EQ(pSender->SendMessage(WM_JOB_PARTPERCENT, 50), 1);
    EXPECT_EQ(pSender->SendMessage(WM_JOB_PARTDONE, nPart), 1);
}

} // namespace

TEST(JobHandOver, JobListTextsCountOrStartAtOnce)
{
    CStringArray files;
    // An empty list is still a valid text, with the count 0 and no paths.
    EXPECT_EQ(std::string(FormatJobList(files, FALSE)), "0");
    files.Add("C:\\t\\vx61.tmp");
    files.Add("C:\\t\\vx62.tmp");
    EXPECT_EQ(std::string(FormatJobList(files, FALSE)), "2 C:\\t\\vx61.tmp C:\\t\\vx62.tmp");
    files.RemoveAt(1);
    // The "T" for starting at once takes the place of the count.
    EXPECT_EQ(std::string(FormatJobList(files, TRUE)), "T C:\\t\\vx61.tmp");
    files.Add("C:\\my jobs\\vx63.tmp");
    // Spaces separate the entries, so a path that contains one is put in quotes. The other path
    // stays bare.
    EXPECT_EQ(std::string(FormatJobList(files, FALSE)), "2 C:\\t\\vx61.tmp \"C:\\my jobs\\vx63.tmp\"");
    EXPECT_EQ(GetSenderInfo(SENDER_HALFCUT).nTitleID, 44101u);
    EXPECT_STREQ(GetSenderInfo(SENDER_LASER).pszJobList, "LaserJob.txt");
}

TEST(JobHandOver, ASenderThatCannotBeStartedAbandonsTheHandOverBeforeAnyJob)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string empty = std::string(temp) + "vx-no-sender";
    // The folder exists but holds no program, so starting the sender is what fails.
    CreateDirectoryA(empty.c_str(), nullptr);
    testkit::MessageBoxRecorder boxes;
    bool bPrepared = false;
    EXPECT_EQ(HandOverJob(empty.c_str(), SENDER_CUT, "", FALSE,
                          [&](CWnd*, CStringArray&) {
                              bPrepared = true;
                              return TRUE;
                          }),
              0);
    // The function that prepares the job is not called at all, so no job files are made that
    // nobody would take.
    EXPECT_FALSE(bPrepared);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find(empty + "\\Plotfeed.exe"), std::string::npos) << boxes.Boxes()[0].text;
    EXPECT_FALSE(FileExists(empty + "\\CutterJob.txt"));
    RemoveDirectoryA(empty.c_str());
}

TEST(JobHandOver, TheSenderIsStartedShowsThePartsAndTakesTheList)
{
    SenderFolder folder;
    const testkit::JobFile firstJob(EmptyJob()), secondJob(EmptyJob()), thirdJob(EmptyJob());
    const std::string& first = firstJob.Path();
    const std::string& second = secondJob.Path();
    const std::string& third = thirdJob.Path();
    ASSERT_EQ(HandOverJob(folder.Path().c_str(), SENDER_CUT, "", FALSE,
                          [&](CWnd* pSender, CStringArray& files) {
                              ReportPart(pSender, 1);
                              // Read while the hand-over is still under way; the text belongs to
                              // part 1, which was just reported as done.
                              EXPECT_EQ(ItemText(pSender->m_hWnd, 1011), "第1部分数据准备完毕!");
                              files.Add(first.c_str());
                              files.Add(second.c_str());
                              return TRUE;
                          }),
              1);
    // The count and then the paths, in the order in which the function added them.
    EXPECT_EQ(folder.JobList(), "2 " + first + " " + second);
    HWND hSender = FindCutterSender();
    ASSERT_NE(hSender, nullptr);
    EXPECT_TRUE(GetWindowLongA(hSender, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(ItemText(hSender, 1001), "2");
    EXPECT_EQ(ItemText(hSender, 1002), "1");

    // A second cut while it runs: its files come behind the first ones.
    ASSERT_EQ(HandOverJob(folder.Path().c_str(), SENDER_CUT, "", FALSE,
                          [&](CWnd*, CStringArray& files) {
                              files.Add(third.c_str());
                              return TRUE;
                          }),
              1);
    // The list file holds only the newest hand-over, while the sender's own number goes from 2 to
    // 3: it adds the new file to those it already has.
    EXPECT_EQ(folder.JobList(), "1 " + third);
    EXPECT_EQ(ItemText(hSender, 1001), "3");
    EXPECT_EQ(ItemText(hSender, 1002), "1");
    // These jobs were handed over without starting at once, so the sender is still open and has to
    // be ended here.
    panelkittest::EndSender(hSender);
}

TEST(JobHandOver, ASenderClosedMeanwhileIsStartedAgainWithTheList)
{
    // Stands in for the serial port and is set up before any sender runs, so that what the sender
    // transmits can be read back.
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    SenderFolder folder;
    const testkit::JobFile jobFile(EmptyJob());
    const std::string& job = jobFile.Path();
    ASSERT_EQ(HandOverJob(folder.Path().c_str(), SENDER_CUT, "", TRUE,
                          [&](CWnd* pSender, CStringArray& files) {
                              // Ends the sender while the job is being prepared, after HandOverJob
                              // has already found it running. The call must still succeed.
                              panelkittest::EndSender(pSender->m_hWnd);
                              files.Add(job.c_str());
                              return TRUE;
                          }),
              1);
    EXPECT_EQ(folder.JobList(), "T " + job);
    // The new sender has the list on its command line: it cuts at once,
    // deletes the job and ends.
    EXPECT_EQ(Received(line, std::strlen(EmptyJobCommands)), EmptyJobCommands);
    // Waits for the sender to end before looking for the file, because the job is deleted by that
    // other process.
    EXPECT_TRUE(panelkittest::WaitUntilSenderGone(10000));
    EXPECT_FALSE(FileExists(job));
}
