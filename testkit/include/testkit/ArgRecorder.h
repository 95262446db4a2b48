#pragma once
// The argument recorder of the tests: a program beside the test programs that writes the
// command line it was started with and then its arguments, one a line, into "<its path>.args".
// A copy under another name stands in for a program the system starts by name.
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

namespace testkit {

inline std::string TestProgramFolder()
{
    char self[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    std::string path(self, n);
    return path.substr(0, path.find_last_of('\\'));
}

inline std::string ArgRecorderPath()
{
    return TestProgramFolder() + "\\argrecorder.exe";
}

// The command line and the arguments the program at that path recorded, after waiting up to
// the time for them; empty when it did not run.
inline std::vector<std::string> RecordedArgs(const std::string& program, DWORD timeoutMs = 10000)
{
    const std::string record = program + ".args";
    const DWORD start = GetTickCount();
    while (GetFileAttributesA(record.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < timeoutMs)
        Sleep(20);
    // The recorder may still be writing: the file is read once it can be opened alone.
    HANDLE hFile = INVALID_HANDLE_VALUE;
    while (GetTickCount() - start < timeoutMs) {
        hFile = CreateFileA(record.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (hFile != INVALID_HANDLE_VALUE)
            break;
        Sleep(20);
    }
    std::vector<std::string> args;
    if (hFile == INVALID_HANDLE_VALUE)
        return args;
    CloseHandle(hFile);
    std::ifstream in(record, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        args.push_back(line);
    return args;
}

// A copy of the recorder under another path, removed with its record at the end.
class ArgRecorderCopy {
public:
    explicit ArgRecorderCopy(const std::string& path) : m_path(path)
    {
        DeleteFileA((m_path + ".args").c_str());
        CopyFileA(ArgRecorderPath().c_str(), m_path.c_str(), FALSE);
    }
    ~ArgRecorderCopy()
    {
        for (int i = 0; i < 50 && !DeleteFileA(m_path.c_str()); ++i)
            Sleep(20);
        DeleteFileA((m_path + ".args").c_str());
    }
    ArgRecorderCopy(const ArgRecorderCopy&) = delete;
    ArgRecorderCopy& operator=(const ArgRecorderCopy&) = delete;
    const std::string& Path() const { return m_path; }
    // The command line, then each argument; empty when it did not run.
    std::vector<std::string> Args(DWORD timeoutMs = 10000) const { return RecordedArgs(m_path, timeoutMs); }

private:
    std::string m_path;
};

} // namespace testkit
