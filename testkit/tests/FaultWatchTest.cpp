// A fault the program goes on past fails the test it came in.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Faults while its window is destroyed: the window manager sends the message
// through its callback dispatcher, which goes on past the fault.
LRESULT CALLBACK FaultingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

struct OwnRun {
    std::string output;
    DWORD exitCode = 0;
};

// What the pipe brings until the process has ended and nothing more is
// waiting, or a minute has passed. The end of the pipe is not waited for: the
// window a faulting program opens may be the first of the prefix, and the
// desktop process Wine then starts inherits the program's output and holds
// the pipe open for as long as the prefix lives.
// Appends what is waiting in the pipe; false when it is broken.
bool ReadWaiting(HANDLE readEnd, std::string& output)
{
    char buffer[4096];
    for (;;) {
        DWORD waiting = 0, got = 0;
        if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &waiting, nullptr))
            return false;
        if (waiting == 0)
            return true;
        if (!ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr))
            return false;
        output.append(buffer, got);
    }
}

void ReadUntilExit(HANDLE readEnd, HANDLE process, std::string& output)
{
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (WaitForSingleObject(process, 20) == WAIT_TIMEOUT && GetTickCount64() < deadline) {
        if (!ReadWaiting(readEnd, output))
            return;
    }
    ReadWaiting(readEnd, output);
}

// This test program run again with one test of its own, its output and exit code.
OwnRun RunOwnTest(const std::string& test)
{
    OwnRun run;
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string commandLine = std::string("\"") + program + "\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    CloseHandle(writeEnd);
    if (started) {
        ReadUntilExit(readEnd, process.hProcess, run.output);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
    return run;
}

} // namespace

// Run only by the test below.
TEST(FaultWatch, DISABLED_AWindowThatFaultsWhenDestroyed)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &FaultingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VxFaultingWindow";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowA("VxFaultingWindow", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    DestroyWindow(window);
}

TEST(FaultWatch, AFaultTheProgramWentOnPastFailsTheTestItCameIn)
{
    const OwnRun run = RunOwnTest("FaultWatch.DISABLED_AWindowThatFaultsWhenDestroyed");
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    EXPECT_NE(run.output.find("access violation in testkit_tests.exe+0x"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("while the test ran, and the program went on past it"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[  FAILED  ] FaultWatch.DISABLED_AWindowThatFaultsWhenDestroyed"), std::string::npos)
        << run.output;
}
