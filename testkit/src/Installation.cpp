#include "testkit/Installation.h"

#include <testkit/TestDirs.h>
#include <testkit/WindowPixels.h>

#include <windows.h>

namespace testkit {

namespace {

// Walks the folder's entries other than "." and ".."; false when the folder cannot be read.
template <typename Visit>
bool ForEachEntry(const std::string& folder, Visit visit)
{
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            visit(folder + "\\" + name, name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileA(hFind, &found));
    FindClose(hFind);
    return true;
}

bool CopyTree(const std::string& from, const std::string& to)
{
    if (!CreateDirectoryA(to.c_str(), nullptr))
        return false;
    bool bWhole = true;
    const bool bRead = ForEachEntry(from, [&](const std::string& path, const std::string& name, bool bFolder) {
        const std::string target = to + "\\" + name;
        bWhole = (bFolder ? CopyTree(path, target) : CopyFileA(path.c_str(), target.c_str(), TRUE) != FALSE) && bWhole;
    });
    return bRead && bWhole;
}

void RemoveTree(const std::string& folder)
{
    ForEachEntry(folder, [](const std::string& path, const std::string&, bool bFolder) {
        if (bFolder)
            RemoveTree(path);
        else
            DeleteFileA(path.c_str());
    });
    RemoveDirectoryA(folder.c_str());
}

// Named after the test program and its process, so that test programs running at once, also in
// Wine prefixes of their own where process ids repeat, never share a folder.
std::string NewCopyFolder()
{
    static LONG s_nCopies = 0;
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string program(module);
    program = program.substr(program.find_last_of('\\') + 1);
    program = program.substr(0, program.find_last_of('.'));
    const std::string name = "installation-" + program + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(InterlockedIncrement(&s_nCopies));
    return TestOutputPath(name.c_str());
}

} // namespace

Installation::Installation() : m_folder(NewCopyFolder())
{
    // A copy a killed run of an earlier process of the same id left behind.
    RemoveTree(m_folder);
    m_bReady = CopyTree(VX_INSTALLATION_DIR, m_folder);
}

Installation::~Installation()
{
    RemoveTree(m_folder);
}

std::string Installation::Path(const char* pszName) const
{
    return m_folder + "\\" + pszName;
}

} // namespace testkit
