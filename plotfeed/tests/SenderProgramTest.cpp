
#include <testkit/CutJobFiles.h>
#include <testkit/Installation.h>
#include <testkit/PtyLine.h>

#include <gtest/gtest.h>

#include <string>

using testkit::HpglHead;
using testkit::JobBytes;
using testkit::JobFile;

// The program itself, as the main program starts it again with a job list
// as its whole command line; it keeps its job list beside itself, in an
// installation of the test's own.
TEST(SenderProgram, StartedOnAJobThatStartsAtOnceItCutsDeletesAndEnds)
{
    const testkit::Installation installation;
    ASSERT_TRUE(installation.Ready());
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    JobFile job(JobBytes(HpglHead(), {{{0, 0}, {100, 0}, {100, 100}}}));
    const std::string program = installation.Path("Plotfeed.exe");
    std::string commandLine = "T " + job.Path();
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    const DWORD waited = WaitForSingleObject(process.hProcess, 20000);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_FALSE(job.Exists());
    const std::string expected = "IN;PA;PU0,0;PD100,0,100,100;PU0,100;!PG100;;";
    line.WaitForBytes(expected.size(), 5000);
    const testkit::Bytes bytes = line.Received();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}
