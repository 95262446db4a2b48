#pragma once
// Checks that a DLL of the bin folder loads by name under the runner.
#include <windows.h>
#include <gtest/gtest.h>

namespace testkit {

inline ::testing::AssertionResult ModuleLoads(const char* dllName)
{
    HMODULE module = LoadLibraryA(dllName);
    if (!module)
        return ::testing::AssertionFailure() << dllName << " did not load, error " << GetLastError();
    FreeLibrary(module);
    return ::testing::AssertionSuccess();
}

} // namespace testkit
