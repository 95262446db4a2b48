#pragma once
// Makes a firing of the geometry library's result bounds check a test
// failure, in the test program and in every program it starts: the library
// calls the hook here in this process, and appends to the file named in
// VX_RESULT_BOUNDS_LOG in the others, read when the tests end. The library
// is found by its module, so a test program need not link it.
// One source of a test program includes this and adds the environment:
//   static auto* const pBounds = ::testing::AddGlobalTestEnvironment(new CResultBoundsFailure);
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

class CResultBoundsFailure : public ::testing::Environment {
public:
    typedef void (*PFNBREACH)(const char*, const char*);
    typedef PFNBREACH (*PFNSETHOOK)(PFNBREACH);

    void SetUp() override
    {
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        m_Log = std::string(dir) + "vx_bounds_" + std::to_string(GetCurrentProcessId()) + ".log";
        DeleteFileA(m_Log.c_str());
        SetEnvironmentVariableA("VX_RESULT_BOUNDS_LOG", m_Log.c_str());
        HMODULE module = LoadLibraryA("Geomstore.dll");
        if (module == nullptr)
            return;
        void* proc = reinterpret_cast<void*>(GetProcAddress(module, "SetBoundsBreachHook"));
        const auto set = reinterpret_cast<PFNSETHOOK>(proc);
        if (set != nullptr)
            set(&Fail);
    }

    void TearDown() override
    {
        FILE* file = std::fopen(m_Log.c_str(), "r");
        if (file == nullptr)
            return;
        char line[1024];
        while (std::fgets(line, sizeof line, file) != nullptr)
            ADD_FAILURE() << "result bounds check fired in a program started by the tests: " << line;
        std::fclose(file);
        DeleteFileA(m_Log.c_str());
    }

    static void Fail(const char* pszOperation, const char* pszFigures)
    {
        ADD_FAILURE() << "result bounds check fired on " << pszOperation << ": " << pszFigures;
    }

private:
    std::string m_Log;
};
