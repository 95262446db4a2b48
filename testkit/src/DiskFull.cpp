/*
 * Makes a module's file writes fail as on a full disk, by pointing its WriteFile import at a
 * function that spends a byte budget. The budget, the failure count and the real function are
 * globals, so a second DiskFull resets what the first one counts.
 */
#include <testkit/DiskFull.h>

#include "ImportTable.h"

namespace testkit {

namespace {

typedef BOOL(WINAPI* WriteFileFn)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);

WriteFileFn g_diskFullWrite = nullptr;
size_t g_diskFullLeft = 0;
size_t g_diskFullFailures = 0;

BOOL WINAPI WriteOnFullDisk(HANDLE hFile, LPCVOID lpBuffer, DWORD nBytes, LPDWORD pWritten, LPOVERLAPPED pOverlapped)
{
    if (nBytes <= g_diskFullLeft) {
        g_diskFullLeft -= nBytes;
        return g_diskFullWrite(hFile, lpBuffer, nBytes, pWritten, pOverlapped);
    }
    // With 10 bytes left, a write of 16 passes on the 10 that fit, reports what was written and
    // still fails.
    DWORD nDone = 0;
    if (g_diskFullLeft > 0)
        g_diskFullWrite(hFile, lpBuffer, static_cast<DWORD>(g_diskFullLeft), &nDone, pOverlapped);
    g_diskFullLeft = 0;
    ++g_diskFullFailures;
    if (pWritten != nullptr)
        *pWritten = nDone;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

} // namespace

DiskFull::DiskFull(const char* moduleName, size_t nBytesLeft) : m_module(GetModuleHandleA(moduleName)), m_original(nullptr)
{
    g_diskFullLeft = nBytesLeft;
    g_diskFullFailures = 0;
    m_original = RedirectImport(m_module, "WriteFile", reinterpret_cast<void*>(&WriteOnFullDisk));
    // Clearing m_module keeps the destructor from restoring a null import.
    if (m_original == nullptr) {
        m_module = nullptr;
        return;
    }
    g_diskFullWrite = reinterpret_cast<WriteFileFn>(m_original);
}

DiskFull::~DiskFull()
{
    if (m_module != nullptr)
        RedirectImport(m_module, "WriteFile", m_original);
}

size_t DiskFull::Failures() const
{
    return g_diskFullFailures;
}

} // namespace testkit
