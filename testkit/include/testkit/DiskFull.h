#pragma once
// A disk that fills up while a test writes: for as long as a DiskFull lives, the WriteFile
// calls of one loaded module write only what is left of a byte budget, then fail with
// ERROR_DISK_FULL, as a full disk answers. Writes of other modules pass untouched.
#include <windows.h>

#include <cstddef>

namespace testkit {

class DiskFull {
public:
    // moduleName is the module whose writes are cut short, e.g. "Classlib.dll" for every
    // write through the class library's files.
    DiskFull(const char* moduleName, size_t nBytesLeft);
    ~DiskFull();
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

    // Whether the module imports WriteFile, so that the budget applies to it.
    bool Active() const { return m_module != nullptr; }
    // The writes that failed.
    size_t Failures() const;

private:
    HMODULE m_module;
    void* m_original;
};

} // namespace testkit
