#pragma once
// Native programs of the machine (Ghostscript, hp2xx) run from a test under Wine: Wine starts
// them from their Unix path through the shell, gives no handle to wait on, and the answer
// comes back through a file that the shell names only once it is whole.
#include <windows.h>

#include <string>

namespace testkit {

// The Unix side of a Windows path, as Wine maps it; empty when it has none.
std::string UnixPathOf(const std::string& path);

struct NativeRun {
    std::string output;  // standard output and error together
    int exitCode = -1;
    // Why the program gave no answer; empty when it did.
    std::string error;
};

// Starts the native program of the command line; false when it could not be started. Wine hands
// back no handles for a native program: the fields it returns hold what its stack held before,
// which may be the handles of another process this program started, so they are never touched.
bool StartNativeProgram(std::string commandLine);

// Runs the shell command, whose file names are Unix paths in single quotes and which holds no
// double quote. The answer file goes beside the Windows path given as scratch.
NativeRun RunNativeCommand(const std::string& command, const std::string& scratch, DWORD timeoutMs = 20000);

} // namespace testkit
