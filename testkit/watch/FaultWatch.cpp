// Linked into every test program: a test fails when a fault was raised on any
// thread of the program while it ran, even where something went on past it.
// The window manager's callback dispatcher, like the system's, carries on past
// an exception in a window procedure it called; a fault inside the heap then
// leaves the heap damaged or its lock held, and shows only tests later as a
// crash or a wait for good. The mutation tester takes the faults of the reader
// it feeds before this watch sees them. Faults inside the window manager's own
// code are the platform's: Wine's MDI menu refresh now and then reads past its
// list of children.
#include <testkit/Faults.h>

#include <gtest/gtest.h>

#include <psapi.h>

#include <atomic>

namespace {

struct SeenFault {
    std::atomic<DWORD> code{0};
    std::atomic<DWORD64> place{0};
    std::atomic<ULONG_PTR> address{0};
};
SeenFault g_seen;

// The window manager's code: its modules' images, read once, so that the
// handler asks nothing of the loader.
MODULEINFO g_windowManager[2];

bool InWindowManager(DWORD64 place)
{
    for (const MODULEINFO& module : g_windowManager) {
        const DWORD64 begin = reinterpret_cast<DWORD64>(module.lpBaseOfDll);
        if (place >= begin && place < begin + module.SizeOfImage)
            return true;
    }
    return false;
}

LONG CALLBACK NoteFault(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD& record = *info->ExceptionRecord;
    DWORD none = 0;
    if (!testkit::FaultName(record.ExceptionCode) || InWindowManager(info->ContextRecord->Rip))
        return EXCEPTION_CONTINUE_SEARCH;
    if (g_seen.code.compare_exchange_strong(none, record.ExceptionCode)) {
        g_seen.place = info->ContextRecord->Rip;
        g_seen.address = record.NumberParameters >= 2 ? record.ExceptionInformation[1] : 0;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

class FaultWatch : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { g_seen.code = 0; }
    // Called before the result is printed: listeners added later end first.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const DWORD code = g_seen.code.exchange(0);
        if (code == 0)
            return;
        char place[MAX_PATH + 32];
        testkit::CodePlace(g_seen.place, place, sizeof place);
        ADD_FAILURE() << testkit::FaultName(code) << " in " << place << " (address "
                      << reinterpret_cast<const void*>(g_seen.address.load())
                      << ") while the test ran, and the program went on past it";
    }
};

struct WatchFaults {
    WatchFaults()
    {
        const char* names[] = {"user32.dll", "win32u.dll"};
        for (int i = 0; i < 2; ++i)
            K32GetModuleInformation(GetCurrentProcess(), GetModuleHandleA(names[i]), &g_windowManager[i],
                                    sizeof g_windowManager[i]);
        AddVectoredExceptionHandler(0, &NoteFault);
        ::testing::UnitTest::GetInstance()->listeners().Append(new FaultWatch);
    }
} g_watchFaults;

} // namespace
