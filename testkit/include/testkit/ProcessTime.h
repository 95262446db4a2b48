#pragma once
// Processor time of the benchmark programs, what the process has used so
// far, and of the thread the mutation tester feeds a reader on.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>

// User and kernel time together, in the system's 100 ns units.
inline unsigned long long ProcessorTicks(const FILETIME& kernel, const FILETIME& user)
{
    auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return ticks(kernel) + ticks(user);
}

inline double ProcessSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return ProcessorTicks(kernel, user) * 1e-7;
}

// What the thread has run so far, in milliseconds; the system counts it in steps of its clock
// tick (10 ms under Wine). 0 when the handle tells nothing.
inline unsigned long long ThreadProcessorMilliseconds(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user))
        return 0;
    return ProcessorTicks(kernel, user) / 10000;
}

// Runs the step and prints its wall and processor time in milliseconds;
// returns the wall time in seconds.
inline double TimeStep(const char* name, const std::function<void()>& step)
{
    const double cpu = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    step();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-40s %9.1f ms wall %9.1f ms processor\n", name, 1000.0 * wall, 1000.0 * (ProcessSeconds() - cpu));
    return wall;
}
