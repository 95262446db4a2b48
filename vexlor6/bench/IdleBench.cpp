// What the main program costs while nobody uses it: a fresh installation started as a new user
// starts it (the shipped settings, timed backups on), the new A4 document accepted, then the
// processor time of the program's process and of the wineserver that serves it, read from
// outside (the kernel's account of each Unix process in /proc) over some seconds of no input.
// Under Wine every message-queue call is a request to the wineserver, so a program that polls
// costs there as much as in itself.
//
//   idle_bench.exe [--figures FILE]    FILE gets the figures as well (Windows path)
#include "../tests/ProgramRun.h"

#include <testkit/Installation.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kSettleMs = 2000;
const int kMeasureSeconds = 10;
// The kernel's clock ticks per second of /proc/<pid>/stat (USER_HZ, 100 on Linux).
const double kTicksPerSecond = 100.0;
const int kBackupMinutes = 10;

std::string ReadWholeFile(const std::string& path)
{
    HANDLE hFile = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return std::string();
    std::string text;
    char buffer[4096];
    DWORD nRead = 0;
    while (ReadFile(hFile, buffer, sizeof buffer, &nRead, nullptr) && nRead > 0)
        text.append(buffer, nRead);
    CloseHandle(hFile);
    return text;
}

// /proc of the machine as Wine shows it.
std::string ProcFile(const std::string& pid, const char* pszName)
{
    return "Z:\\proc\\" + pid + "\\" + pszName;
}

// The value of a variable in a NUL-separated environment block; "" when it is not there.
std::string EnvironmentValue(const std::string& block, const char* pszName)
{
    const std::string key = std::string(pszName) + "=";
    for (size_t at = 0; at < block.size(); at = block.find('\0', at) + 1) {
        if (block.compare(at, key.size(), key) == 0)
            return block.substr(at + key.size(), block.find('\0', at) - at - key.size());
        if (block.find('\0', at) == std::string::npos)
            break;
    }
    return std::string();
}

// One Unix process: its name and the processor time it used, user and system, in clock ticks.
struct UnixProcess {
    std::string pid;
    std::string name;
    unsigned long long ticks = 0;
    unsigned long long started = 0;
};

// The fields after the name in parentheses, which may itself hold blanks.
bool ParseStat(const std::string& stat, UnixProcess& process)
{
    const size_t open = stat.find('(');
    const size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    process.name = stat.substr(open + 1, close - open - 1);
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < stat.size()) {
        size_t end = stat.find(' ', at);
        if (end == std::string::npos)
            end = stat.size();
        fields.push_back(stat.substr(at, end - at));
        at = end + 1;
    }
    // Fields 14, 15 and 22 of the line (utime, stime, starttime); the list starts at field 3.
    if (fields.size() < 20)
        return false;
    process.ticks = std::strtoull(fields[11].c_str(), nullptr, 10) + std::strtoull(fields[12].c_str(), nullptr, 10);
    process.started = std::strtoull(fields[19].c_str(), nullptr, 10);
    return true;
}

bool ReadProcess(const std::string& pid, UnixProcess& process)
{
    process.pid = pid;
    return ParseStat(ReadWholeFile(ProcFile(pid, "stat")), process);
}

// The Unix processes that run in this Wine prefix, the wineserver among them. Wine's wineserver
// opens the files its processes ask for, so /proc/self read through Wine is the wineserver's.
std::vector<UnixProcess> PrefixProcesses()
{
    const std::string prefix = EnvironmentValue(ReadWholeFile(ProcFile("self", "environ")), "WINEPREFIX");
    std::vector<UnixProcess> processes;
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA("Z:\\proc\\*", &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return processes;
    do {
        const std::string pid = found.cFileName;
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (EnvironmentValue(ReadWholeFile(ProcFile(pid, "environ")), "WINEPREFIX") != prefix)
            continue;
        UnixProcess process;
        if (ReadProcess(pid, process))
            processes.push_back(process);
    } while (FindNextFileA(hFind, &found));
    FindClose(hFind);
    return processes;
}

// The latest started process of the prefix whose name begins with the text given.
const UnixProcess* Newest(const std::vector<UnixProcess>& processes, const char* pszName)
{
    const UnixProcess* pNewest = nullptr;
    for (const UnixProcess& process : processes) {
        if (process.name.rfind(pszName, 0) == 0 && (pNewest == nullptr || process.started > pNewest->started))
            pNewest = &process;
    }
    return pNewest;
}

// The processor time of the processes now, in clock ticks, in the order given; 0 for one that
// has ended. Only their own entries are read: every file opened through Wine is work for the
// wineserver that is being measured.
std::vector<unsigned long long> TicksNow(const std::vector<UnixProcess>& processes)
{
    std::vector<unsigned long long> ticks;
    for (const UnixProcess& process : processes) {
        UnixProcess now;
        ticks.push_back(ReadProcess(process.pid, now) ? now.ticks : 0);
    }
    return ticks;
}

// The ticks the processes used over some seconds of no input, one figure each.
std::vector<unsigned long long> TicksOver(const std::vector<UnixProcess>& processes, int nSeconds, double& seconds)
{
    const std::vector<unsigned long long> before = TicksNow(processes);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(nSeconds));
    const std::vector<unsigned long long> after = TicksNow(processes);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<unsigned long long> used;
    for (size_t i = 0; i < processes.size(); ++i)
        used.push_back(after[i] >= before[i] ? after[i] - before[i] : 0);
    return used;
}

double PercentOfACore(unsigned long long ticks, double seconds)
{
    return 100.0 * static_cast<double>(ticks) / kTicksPerSecond / seconds;
}

class Figures {
public:
    explicit Figures(const char* pszFile) : m_pFile(pszFile != nullptr ? std::fopen(pszFile, "w") : nullptr) {}
    ~Figures()
    {
        if (m_pFile != nullptr)
            std::fclose(m_pFile);
    }
    Figures(const Figures&) = delete;
    Figures& operator=(const Figures&) = delete;

    void Line(const char* pszName, double dPercent, const char* pszNote)
    {
        char line[160];
        std::snprintf(line, sizeof line, "%-42s %6.2f %% of a core%s\n", pszName, dPercent, pszNote);
        std::fputs(line, stdout);
        if (m_pFile != nullptr)
            std::fputs(line, m_pFile);
    }

private:
    std::FILE* m_pFile;
};

const char* FiguresFile(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--figures") == 0)
            return argv[i + 1];
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const testkit::Installation installation;
    if (!installation.Ready()) {
        std::fprintf(stderr, "no fresh installation in %s\n", installation.Folder().c_str());
        return 1;
    }
    Figures figures(FiguresFile(argc, argv));
    const UnixProcess* pServer = nullptr;
    std::vector<UnixProcess> processes = PrefixProcesses();
    pServer = Newest(processes, "wineserver");
    if (pServer == nullptr) {
        std::fprintf(stderr, "the wineserver was not found in /proc\n");
        return 1;
    }
    // What Wine costs with nothing to do: its wineserver keeps the clock that every process
    // reads up to date, whoever runs.
    double baselineSeconds = 0.0;
    const std::vector<unsigned long long> baseline = TicksOver({*pServer}, kMeasureSeconds, baselineSeconds);
    figures.Line("the wineserver before the program starts", PercentOfACore(baseline[0], baselineSeconds), "");

    programrun::Program program(installation, "", nullptr, SIZE{1024, 768}, kBackupMinutes);
    if (!program.AcceptWelcome() || program.WaitForMainWindow() == nullptr) {
        std::fprintf(stderr, "the program did not come up with a new document\n");
        return 1;
    }
    program.Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));

    processes = PrefixProcesses();
    const UnixProcess* pProgram = Newest(processes, "Vexlor6");
    pServer = Newest(processes, "wineserver");
    if (pProgram == nullptr || pServer == nullptr) {
        std::fprintf(stderr, "the program's process or its wineserver was not found in /proc\n");
        return 1;
    }
    double seconds = 0.0;
    const std::vector<unsigned long long> used = TicksOver(processes, kMeasureSeconds, seconds);
    unsigned long long nProgram = 0;
    unsigned long long nServer = 0;
    unsigned long long nOthers = 0;
    for (size_t i = 0; i < processes.size(); ++i) {
        if (&processes[i] == pProgram)
            nProgram = used[i];
        else if (&processes[i] == pServer)
            nServer = used[i];
        else if (processes[i].name.rfind("idle_bench", 0) != 0)
            nOthers += used[i];
    }
    std::printf("idle with a new A4 document for %.1f s, timed backups every %d minutes\n", seconds, kBackupMinutes);
    figures.Line("Vexlor6.exe", PercentOfACore(nProgram, seconds), "");
    figures.Line("its wineserver", PercentOfACore(nServer, seconds), "");
    figures.Line("together", PercentOfACore(nProgram + nServer, seconds), " (aim: at most 1 %)");
    figures.Line("  beyond the wineserver's own clock",
                 PercentOfACore(nProgram + nServer, seconds) - PercentOfACore(baseline[0], baselineSeconds), "");
    figures.Line("the prefix's other Wine processes", PercentOfACore(nOthers, seconds), "");
    return 0;
}
