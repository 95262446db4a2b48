// Native programs started from a test under Wine: the handles Wine hands back for them are not
// theirs, and starting one must leave the test's own processes alone.
#include <testkit/NativeTool.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

// A Windows program started held, as the tests start the program they drive, from a frame the
// given bytes deeper.
PROCESS_INFORMATION StartWindowsProgram(size_t nDeeper)
{
    volatile char* pPad = static_cast<char*>(_alloca(nDeeper + 1));
    pPad[0] = 0;
    char commandLine[] = "cmd.exe /c exit 7";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                   &process);
    return process;
}

} // namespace

// Wine leaves in the fields of a native start what its stack held from an earlier start: the
// handles of a Windows program the test still runs, lost to it if they were closed. The Windows
// program is started from frames of every depth around the native start's.
TEST(NativeTool, ANativeCommandLeavesTheHandlesOfTheWindowsProgramStartedBefore)
{
    const std::string scratch = testkit::TestOutputPath("native-tool");
    for (size_t nDeeper = 0; nDeeper < 1024; nDeeper += 16) {
        const PROCESS_INFORMATION program = StartWindowsProgram(nDeeper);
        ASSERT_NE(program.hProcess, nullptr);
        const testkit::NativeRun run = testkit::RunNativeCommand("echo answered", scratch);
        EXPECT_EQ(run.output, "answered\n") << run.error;
        EXPECT_EQ(GetProcessId(program.hProcess), program.dwProcessId) << "started " << nDeeper << " bytes deeper";
        EXPECT_EQ(GetThreadId(program.hThread), program.dwThreadId) << "started " << nDeeper << " bytes deeper";
        TerminateProcess(program.hProcess, 0);
        CloseHandle(program.hThread);
        CloseHandle(program.hProcess);
    }
}
