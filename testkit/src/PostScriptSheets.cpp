#include <testkit/PostScriptSheets.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace testkit {

namespace postscript {

const char GHOSTSCRIPT[] = "/usr/bin/gs";
const DWORD GHOSTSCRIPT_POLL_MS = 20;

// The Unix side of a Windows path, as Wine maps it; empty when it has none.
std::string UnixPathOf(const std::string& path)
{
    using UnixName = char*(CDECL*)(LPCWSTR);
    auto toUnix = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr)
        return std::string();
    std::wstring wide(path.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<size_t>(n) : 0);
    char* unix = toUnix(wide.c_str());
    if (unix == nullptr)
        return std::string();
    std::string result(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

bool AnswerArrived(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The shell runs Ghostscript, appends its exit status and only then gives the answer its
// name, so a file under that name is whole.
bool StartGhostscript(const std::string& input, const std::string& part, const std::string& answer)
{
    std::string command = "\"Z:\\bin\\sh\" -c \"" + std::string(GHOSTSCRIPT) +
                          " -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox '" + input + "' >/dev/null 2>'" + part +
                          "'; echo %%Exit: $? >>'" + part + "'; mv '" + part + "' '" + answer + "'\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    if (process.hProcess)
        CloseHandle(process.hProcess);
    if (process.hThread)
        CloseHandle(process.hThread);
    return true;
}

PostScriptSheets ParseBoxes(const std::string& text)
{
    PostScriptSheets result;
    std::istringstream lines(text);
    std::string line;
    int exitCode = -1;
    while (std::getline(lines, line)) {
        SheetBox box;
        if (std::sscanf(line.c_str(), "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box.left, &box.bottom, &box.right,
                        &box.top) == 4)
            result.sheets.push_back(box);
        else
            std::sscanf(line.c_str(), "%%%%Exit: %d", &exitCode);
    }
    if (exitCode != 0)
        result.error = "Ghostscript (" + std::string(GHOSTSCRIPT) + ") did not read the file: " + text;
    return result;
}

} // namespace postscript

PostScriptSheets ReadPostScriptSheets(const std::string& path, DWORD timeoutMs)
{
    PostScriptSheets failed;
    const std::string input = postscript::UnixPathOf(path);
    const std::string answerPath = path + ".bbox";
    const std::string answer = postscript::UnixPathOf(answerPath);
    if (input.empty() || answer.empty()) {
        failed.error = "no Unix path for " + path + " (not running under Wine?)";
        return failed;
    }
    DeleteFileA(answerPath.c_str());
    if (!postscript::StartGhostscript(input, answer + ".part", answer)) {
        failed.error = "the shell that runs Ghostscript did not start";
        return failed;
    }
    const DWORD start = GetTickCount();
    while (!postscript::AnswerArrived(answerPath)) {
        if (GetTickCount() - start > timeoutMs) {
            failed.error = "Ghostscript (" + std::string(postscript::GHOSTSCRIPT) + ") gave no answer in time";
            return failed;
        }
        Sleep(postscript::GHOSTSCRIPT_POLL_MS);
    }
    std::ifstream file(answerPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    file.close();
    DeleteFileA(answerPath.c_str());
    return postscript::ParseBoxes(text.str());
}

} // namespace testkit
