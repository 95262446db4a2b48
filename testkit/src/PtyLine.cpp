/*
 * Starts a native relay for a DOS device and exchanges files with it that share one name: the bare
 * name holds the bytes received, .ready and .done are awaited, and .stop asks it to end. The
 * constructor launches the relay and waits for .ready, the waiting methods poll the output file,
 * and Stop carries out the closing exchange and reads the number left in .done.
 */
#include "testkit/PtyLine.h"

#include "testkit/NativeTool.h"

#include <cstdio>
#include <fstream>

#ifndef VX_PTYRELAY
#error "VX_PTYRELAY names the native relay program"
#endif

namespace testkit {

namespace {

const DWORD PTYLINE_POLL_MS = 10;

// The relay is a native program: it sees the Unix side of the paths, and
// Wine shows the Unix root as drive Z.
std::string UnixPath(const std::string& windowsPath)
{
    // Drops the drive letter and colon: Z:\tmp\x becomes /tmp/x.
    std::string unix = windowsPath.substr(2);
    for (char& c : unix) {
        if (c == '\\')
            c = '/';
    }
    return unix;
}

// The process id keeps programs apart, the counter keeps lines within one program apart.
std::string NewOutputPath()
{
    static LONG counter = 0;
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "Z:\\tmp\\vx-ptyline-%lu-%ld-%lu", GetCurrentProcessId(),
                  InterlockedIncrement(&counter), GetTickCount());
    return name;
}

bool WaitForFile(const std::string& path, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!FileExists(path)) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(PTYLINE_POLL_MS);
    }
    return true;
}

} // namespace

PtyLine::PtyLine(const std::string& dosDevice, PtyLineOptions options) : m_out(NewOutputPath())
{
    char command[2048];
    std::snprintf(command, sizeof command, "\"%s\" %s %s --rate %.0f --answer %.0f", VX_PTYRELAY,
                  dosDevice.c_str(), UnixPath(m_out).c_str(), options.lineRate, options.answerRate);
    if (!StartNativeProgram(command))
        return;
    m_ready = WaitForFile(m_out + ".ready", 10000);
}

PtyLine::~PtyLine()
{
    Stop();
    // The .stop file is not listed because Stop deletes it itself.
    for (const char* tail : {"", ".ready", ".done"})
        DeleteFileA((m_out + tail).c_str());
}

Bytes PtyLine::Received() const
{
    return ReadFileBytes(m_out);
}

bool PtyLine::WaitForBytes(size_t count, DWORD timeoutMs) const
{
    const DWORD start = GetTickCount();
    while (Received().size() < count) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(PTYLINE_POLL_MS);
    }
    return true;
}

// Returns what has arrived in either case, so the result does not tell quiet from timeout.
Bytes PtyLine::WaitUntilQuiet(DWORD quietMs, DWORD timeoutMs) const
{
    const DWORD start = GetTickCount();
    Bytes last = Received();
    DWORD since = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        Sleep(PTYLINE_POLL_MS);
        Bytes now = Received();
        if (now.size() != last.size()) {
            last.swap(now);
            since = GetTickCount();
        } else if (GetTickCount() - since >= quietMs) {
            break;
        }
    }
    return last;
}

long long PtyLine::Stop()
{
    // A second call returns the stored number, so the destructor may follow an explicit Stop.
    if (m_stopped || !m_ready)
        return m_answered;
    m_stopped = true;
    // The temporary stream closes at the end of this statement, before the wait begins.
    std::ofstream(m_out + ".stop").put('\n');
    if (WaitForFile(m_out + ".done", 10000)) {
        std::ifstream done(m_out + ".done");
        done >> m_answered;
    }
    DeleteFileA((m_out + ".stop").c_str());
    return m_answered;
}

} // namespace testkit
