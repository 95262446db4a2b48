/*
 * Runs a Unix shell command from a Windows process under Wine and brings back its output and exit
 * status through a file. The shell collects both in a ".part" file and renames it when done, so
 * the answer file's appearance is the signal that RunNativeCommand polls for. Outside Wine no Unix
 * path can be found, and the run ends with an error before anything starts.
 */
#include <testkit/NativeTool.h>

#include <testkit/GoldenBytes.h>

#include <cstdio>

namespace testkit {

namespace nativetool {

const DWORD POLL_MS = 20;
const char EXIT_MARK[] = "%%Exit: ";

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The exit status the shell appended, taken off the output.
int TakeExitCode(std::string& output)
{
    // The last mark is the one the shell added, even if the command printed the same text. Without
    // a mark the result is -1 and the output stays whole.
    const size_t at = output.rfind(EXIT_MARK);
    if (at == std::string::npos)
        return -1;
    int code = -1;
    std::sscanf(output.c_str() + at + sizeof(EXIT_MARK) - 1, "%d", &code);
    output.erase(at);
    return code;
}

} // namespace nativetool

std::string UnixPathOf(const std::string& path)
{
    using UnixName = char*(CDECL*)(LPCWSTR);
    // Looked up at run time because only Wine's kernel32 exports it.
    auto toUnix = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr)
        return std::string();
    std::wstring wide(path.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    // The length of -1 makes n count the terminator; a failed conversion leaves an empty string.
    wide.resize(n > 0 ? static_cast<size_t>(n) : 0);
    char* unix = toUnix(wide.c_str());
    if (unix == nullptr)
        return std::string();
    std::string result(unix);
    // Wine allocates the name on the process heap, so it is copied and then freed here.
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// Taken by value because CreateProcessA wants a writable command line. True means only that the
// program started, not that it succeeded.
bool StartNativeProgram(std::string commandLine)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    return CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process) != FALSE;
}

NativeRun RunNativeCommand(const std::string& command, const std::string& scratch, DWORD timeoutMs)
{
    NativeRun run;
    const std::string answerPath = scratch + ".answer";
    const std::string answer = UnixPathOf(answerPath);
    if (answer.empty()) {
        run.error = "no Unix path for " + answerPath + " (not running under Wine?)";
        return run;
    }
    // An answer left by an earlier run would end the wait at once with old output.
    DeleteFileA(answerPath.c_str());
    const std::string part = answer + ".part";
    // The parentheses send all of the command's output to the file and keep an "exit" in it from
    // skipping the mark. The command stands within double quotes, so a bare double quote in it
    // would end the argument early.
    std::string line = "\"Z:\\bin\\sh\" -c \"(" + command + ") >'" + part + "' 2>&1; echo " + nativetool::EXIT_MARK +
                       "$? >>'" + part + "'; mv '" + part + "' '" + answer + "'\"";
    if (!StartNativeProgram(line)) {
        run.error = "the shell did not start";
        return run;
    }
    const DWORD start = GetTickCount();
    while (!nativetool::Exists(answerPath)) {
        // The unsigned difference stays right when the tick count wraps. Giving up ends only the
        // wait, not the command.
        if (GetTickCount() - start > timeoutMs) {
            run.error = "no answer in time from: " + command;
            return run;
        }
        Sleep(nativetool::POLL_MS);
    }
    const Bytes answerBytes = ReadFileBytes(answerPath);
    run.output.assign(answerBytes.begin(), answerBytes.end());
    DeleteFileA(answerPath.c_str());
    run.exitCode = nativetool::TakeExitCode(run.output);
    return run;
}

} // namespace testkit
