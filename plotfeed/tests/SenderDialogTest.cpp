/*
 * Runs the sender's dialog as a user or the main program would and checks its fields, message
 * boxes, job files and the bytes on the line. Tests of the display create the window modeless and
 * send it messages directly. Tests of an output run DoModal under a script whose steps post
 * clicks, while a PtyLine plays the device on COM1 and a MessageBoxRecorder answers the questions.
 * In both, ParseJobList has to fill the list before the window opens for the first job to be shown
 * or started. A job file's existence afterwards tells whether the sender counted it as done.
 */
#include "JobList.h"
#include "PlotfeedDlg.h"
#include "PlotfeedRes.h"

#include <geomstore/JobHandOver.h>

#include <testkit/CutJobFiles.h>
#include <testkit/DialogDriver.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/PtyLine.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <string>

using testkit::HpglHead;
using testkit::JobBytes;
using testkit::JobFile;
using testkit::StepLine;

namespace {

std::string Item(HWND dialog, int nID)
{
    return testkit::ItemText(dialog, nID).data();
}

// Posted, not sent: a sent click would hold the script step until its handler returned, and the
// Start handler runs a whole output.
void PostClick(HWND dialog, int nID)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, nID)));
}

// Imitates the notification of the up-down control, so the window must exist. A negative delta
// moves on to later jobs, a positive one back.
void Spin(CPlotfeedDlg& dlg, int nDelta)
{
    NMUPDOWN change = {};
    change.hdr.hwndFrom = dlg.GetDlgItem(IDC_JOB_SPIN)->m_hWnd;
    change.hdr.idFrom = IDC_JOB_SPIN;
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = nDelta;
    dlg.SendMessage(WM_NOTIFY, IDC_JOB_SPIN, reinterpret_cast<LPARAM>(&change));
}

// A job of 25 by 50 mm at 1016 steps per inch.
testkit::Bytes SizedJob(int nCopies = 1, int bValidExtents = 1)
{
    testkit::CutJobHead head = HpglHead();
    head.cut.nCopyMode = static_cast<short>(nCopies);
    // The points span 1000 by 2000 steps, and at 40 steps per mm that is 25 by 50 mm. Starting at
    // 100,100 shows that the extent is shown and not the largest coordinate, which would give 27.5
    // mm for the width.
    testkit::Bytes bytes = JobBytes(head, {{{100, 100}, {1100, 2100}}});
    if (!bValidExtents) {
        // Patched into the finished bytes, so the offset depends on the layout JobBytes writes and
        // has to follow it.
        const int zero = 0;
        memcpy(bytes.data() + 290 + 136, &zero, sizeof zero);
    }
    return bytes;
}

// Slow enough that a click lands while it is written: every write waits
// 20 ms first.
testkit::Bytes SlowJob()
{
    testkit::CutJobHead head = HpglHead();
    head.cutter.nDelay = 20;
    std::vector<StepLine> lines;
    for (int i = 0; i < 50; ++i)
        lines.push_back({{i, 0}, {i, 100}});
    return JobBytes(head, lines);
}

class SenderDialog : public ::testing::Test {
protected:
    // A list file left in the sender's folder could be picked up by a later test. Where none was
    // written the call just fails, which does no harm.
    void TearDown() override { DeleteFileA((GetSenderFolder() + "\\" JOBLIST_FILE_NAME).operator LPCSTR()); }

    // A job list "<count> <names>" for the given files.
    static CString ListOf(std::initializer_list<const JobFile*> jobs, const char* first = nullptr)
    {
        // The optional first word replaces the count, such as "T" to start at once. Paths go in
        // without quotes, so a blank in one would split it into two names.
        CString text;
        text.Format("%s", first ? first : std::to_string(jobs.size()).c_str());
        for (const JobFile* job : jobs)
            text += CString(" ") + job->Path().c_str();
        return text;
    }
};

} // namespace

TEST_F(SenderDialog, StartedByHandItShowsNoJobAndStartDoesNothing)
{
    CPlotfeedDlg dlg;
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    dlg.ParseJobList(self);
    ASSERT_TRUE(dlg.Create(IDD_PLOTFEED_DIALOG));
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_TOTAL_JOBS), "0");
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_CURRENT_JOB), "0");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg.m_hWnd, IDC_ABORT_OUTPUT)));
    // With no job to send, Start must neither fail nor close the dialog; the IsWindow check below
    // relies on that.
    dlg.SendMessage(WM_COMMAND, IDOK);
    Spin(dlg, -1);
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_CURRENT_JOB), "0");
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    dlg.DestroyWindow();
}

TEST_F(SenderDialog, JobsShowTheirSizeCopiesAndPortAndListsAppend)
{
    JobFile first(SizedJob(3));
    // Its extents are marked as not valid, so both sizes must read 0 although the points are the
    // same.
    JobFile second(SizedJob(1, 0));
    JobFile third(SizedJob());
    CPlotfeedDlg dlg;
    // The count need not match the names.
    dlg.ParseJobList(ListOf({&first, &second}, "3"));
    ASSERT_TRUE(dlg.Create(IDD_PLOTFEED_DIALOG));
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_TOTAL_JOBS), "2");
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_CURRENT_JOB), "1");
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_JOB_WIDTH), "25");
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_JOB_LENGTH), "50");
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_COPIES), "3");
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_PORT), "COM1");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg.m_hWnd, IDC_PORT)));

    // The up arrow moves on; the spin stops at the last job and at the first.
    Spin(dlg, -1);
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_CURRENT_JOB), "2");
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_JOB_WIDTH), "0") << "extents not valid";
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_JOB_LENGTH), "0");
    Spin(dlg, -1);
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_CURRENT_JOB), "2");
    // From job 2 a step of 5 back would end below the first job, so it is held at 1.
    Spin(dlg, 5);
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_CURRENT_JOB), "1");

    // A second list is appended; the current job stays.
    const std::string list(ListOf({&third}));
    // The further list travels through the file, and the message only tells the sender to read it.
    // SendMessage returns after the handling, so the fields can be checked at once.
    testkit::WriteFileBytes(std::string(GetSenderFolder()) + "\\" JOBLIST_FILE_NAME,
                            testkit::Bytes(list.begin(), list.end()));
    EXPECT_EQ(dlg.SendMessage(WM_JOB_LOADLIST, 1), 1);
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_TOTAL_JOBS), "3");
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_CURRENT_JOB), "1");
    // Index 2 is the third place: the new name went behind the two already there.
    EXPECT_EQ(dlg.m_JobList[2], third.Path().c_str());
    dlg.DestroyWindow();
}

TEST_F(SenderDialog, PreparationOfThePartsIsShown)
{
    CPlotfeedDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PLOTFEED_DIALOG));
    HWND progress = GetDlgItem(dlg.m_hWnd, IDC_PROGRESS);
    // The first parameter carries the part number here and the percentage in the next message.
    EXPECT_EQ(dlg.SendMessage(WM_JOB_PARTSTART, 2), 1);
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_STATUS), "准备第2部分数据...");
    EXPECT_EQ(dlg.SendMessage(WM_JOB_PARTPERCENT, 40), 1);
    EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), 40);
    EXPECT_EQ(dlg.SendMessage(WM_JOB_PARTDONE, 2), 1);
    EXPECT_EQ(Item(dlg.m_hWnd, IDC_STATUS), "第2部分数据准备完毕!");
    // Finishing a part sets the bar back to 0, ready for the next one.
    EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), 0);
    dlg.DestroyWindow();
}

TEST_F(SenderDialog, AJobThatStartsAtOnceIsSentDeletedAndTheSenderEnds)
{
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    JobFile job(JobBytes(HpglHead(), {{{0, 0}, {100, 0}}}));
    CPlotfeedDlg dlg;
    // The "T" sets the start flag, which is why the script below has no steps: nobody clicks
    // Start.
    dlg.ParseJobList(ListOf({&job}, "T"));
    const DWORD start = GetTickCount();
    const testkit::DialogRun run = testkit::RunDialogScript([&] { return dlg.DoModal(); }, {});
    // The dialog ends with IDCANCEL after a completed job too, so this result does not mean that
    // the user gave up.
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_FALSE(run.timedOut);
    EXPECT_GE(GetTickCount() - start, 1000u) << "the finished state stays a second";
    EXPECT_FALSE(job.Exists());
    const std::string expected = "IN;PA;PU0,0;PD100,0;PU0,0;!PG0;;";
    line.WaitForBytes(expected.size(), 5000);
    const testkit::Bytes bytes = line.Received();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST_F(SenderDialog, ADamagedJobIsRefusedAndKeptAndTheNextOneGoes)
{
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    testkit::Bytes damaged = JobBytes(HpglHead(), {{{0, 0}, {100, 0}}});
    // One byte short is enough for the file check to refuse the job before anything is sent.
    damaged.resize(damaged.size() - 1);
    JobFile bad(damaged);
    JobFile good(JobBytes(HpglHead(), {{{0, 0}, {100, 0}}}));
    testkit::MessageBoxRecorder boxes;
    CPlotfeedDlg dlg;
    dlg.ParseJobList(ListOf({&bad, &good}));
    // The first Start meets the damaged job and brings up the message, after which the good one is
    // current. The second Start sends it, and as it is the last the dialog closes.
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return dlg.DoModal(); },
        {[](HWND d) { PostClick(d, IDOK); }, [](HWND d) { PostClick(d, IDOK); }});
    EXPECT_EQ(run.result, IDCANCEL);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find(bad.Path()), std::string::npos);
    // The message names the part of the file that was found wrong, not just the file.
    EXPECT_NE(boxes.Boxes()[0].text.find("起点表"), std::string::npos) << boxes.Boxes()[0].text;
    EXPECT_EQ(boxes.Boxes()[0].caption, "输出到刻字机") << "the sender's own name, not its file's";
    EXPECT_TRUE(bad.Exists());
    EXPECT_FALSE(good.Exists());
    const std::string expected = "IN;PA;PU0,0;PD100,0;PU0,0;!PG0;;";
    line.WaitForBytes(expected.size(), 5000);
    const testkit::Bytes bytes = line.Received();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST_F(SenderDialog, CancelDeletesOnlyTheJobFilesItWasHanded)
{
    JobFile job(SizedJob());
    // Named in the list, but no job file of the main program: never taken,
    // so never deleted.
    const std::string foreign = std::string(GetSenderFolder()) + "\\vx6foreign.tmp";
    testkit::WriteFileBytes(foreign, SizedJob());
    testkit::MessageBoxRecorder boxes;
    // Answers are used in order: No to the first Cancel, Yes to the second.
    boxes.QueueAnswer(IDNO);
    boxes.QueueAnswer(IDYES);
    CPlotfeedDlg dlg;
    // Put together by hand because ListOf only takes JobFile objects.
    dlg.ParseJobList(CString("2 ") + job.Path().c_str() + " " + foreign.c_str());
    EXPECT_EQ(dlg.m_nTotalJobs, 1);
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return dlg.DoModal(); },
        {[&](HWND d) {
             PostClick(d, IDCANCEL);
         },
         [&](HWND d) {
             EXPECT_TRUE(job.Exists()) << "No keeps everything";
             PostClick(d, IDCANCEL);
         }});
    EXPECT_EQ(run.result, IDCANCEL);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "取消刻绘操作,是吗? ");
    EXPECT_EQ(boxes.Boxes()[0].caption, "警告 ");
    EXPECT_FALSE(job.Exists());
    // The sender left the file alone, so the test has to remove it itself.
    EXPECT_EQ(GetFileAttributesA(foreign.c_str()) != INVALID_FILE_ATTRIBUTES, true);
    DeleteFileA(foreign.c_str());
}

TEST_F(SenderDialog, AbortStopsTheJobAtItsNextWriteAndStartMeanwhileIsIgnored)
{
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    JobFile job(SlowJob());
    testkit::MessageBoxRecorder boxes(IDYES);
    CPlotfeedDlg dlg;
    dlg.ParseJobList(ListOf({&job}));
    // Both flags start with the opposite of the expected value, so the test fails if the script
    // step never runs.
    BOOL bAbortEnabled = FALSE;
    BOOL bCancelEnabled = TRUE;
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return dlg.DoModal(); },
        {[](HWND d) { PostClick(d, IDOK); },
         [&](HWND d) {
             // Inside the output: the window is served.
             bAbortEnabled = IsWindowEnabled(GetDlgItem(d, IDC_ABORT_OUTPUT));
             bCancelEnabled = IsWindowEnabled(GetDlgItem(d, IDCANCEL));
             // Abort is queued ahead of Start, and both arrive while the job is still being
             // written. A Start that was not ignored would begin a second output on the port
             // already open.
             PostClick(d, IDC_ABORT_OUTPUT);
             PostClick(d, IDOK);
         }});
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_TRUE(bAbortEnabled);
    EXPECT_FALSE(bCancelEnabled);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // An aborted job counts as done: it was the last, so its file is gone.
    EXPECT_FALSE(job.Exists());
    // How far the job got is not known beforehand, so the test waits for silence instead of a
    // number of bytes.
    const testkit::Bytes bytes = line.WaitUntilQuiet(200, 3000);
    const std::string sent(bytes.begin(), bytes.end());
    EXPECT_EQ(sent.find("IN;PA;"), 0u);
    EXPECT_EQ(sent.find("IN;PA;", 1), std::string::npos) << "no second output on the open port";
    // The feed command comes only at the end of a complete job, so its absence proves the early
    // stop.
    EXPECT_EQ(sent.find("!PG"), std::string::npos) << "stopped before its end: " << sent;
}

TEST_F(SenderDialog, CancelDuringTheOutputEndsTheSenderOnceTheJobHasStopped)
{
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    // Two jobs, to show that Cancel also deletes the one that was never started.
    JobFile first(SlowJob());
    JobFile second(SlowJob());
    testkit::MessageBoxRecorder boxes(IDYES);
    CPlotfeedDlg dlg;
    dlg.ParseJobList(ListOf({&first, &second}));
    // The Cancel button is disabled during an output, but PostClick sends its command straight to
    // the dialog, so it arrives all the same. The dialog may close only after the running job has
    // stopped.
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return dlg.DoModal(); },
        {[](HWND d) { PostClick(d, IDOK); }, [](HWND d) { PostClick(d, IDCANCEL); }});
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_FALSE(run.timedOut);
    EXPECT_FALSE(first.Exists());
    EXPECT_FALSE(second.Exists());
    const testkit::Bytes bytes = line.WaitUntilQuiet(200, 3000);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("!PG"), std::string::npos);
}

TEST_F(SenderDialog, StartSendsTheJobWhoseNumberWasTyped)
{
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    JobFile first(JobBytes(HpglHead(), {{{0, 0}, {100, 0}}}));
    // A different shape from the first job, so the bytes received tell which of the two was sent.
    JobFile second(JobBytes(HpglHead(), {{{0, 0}, {0, 7}}}));
    CPlotfeedDlg dlg;
    dlg.ParseJobList(ListOf({&first, &second}));
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return dlg.DoModal(); },
        {[](HWND d) {
            // The number is only typed, without the spin, so Start itself has to read the field.
            // Job 1 is skipped, and the dialog still ends after job 2 because that is the last in
            // the list.
            testkit::SetItemText(d, IDC_CURRENT_JOB, "2");
            PostClick(d, IDOK);
        }});
    EXPECT_EQ(run.result, IDCANCEL) << "the last job was sent";
    const std::string expected = "IN;PA;PU0,0;PD0,7;PU0,7;!PG7;;";
    line.WaitForBytes(expected.size(), 5000);
    const testkit::Bytes bytes = line.Received();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}
