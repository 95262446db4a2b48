#pragma once
// Processor time of the benchmark programs: what the process has used so
// far, user and kernel together, in seconds.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>

inline double ProcessSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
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
