// A program for tests of what the system starts: it writes the command line it was started
// with, then its arguments one a line, into a file beside itself named after it with ".args"
// added, and ends.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    char self[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    if (n == 0 || n >= sizeof self)
        return 1;
    const std::string record = std::string(self) + ".args";
    FILE* file = std::fopen(record.c_str(), "wb");
    if (!file)
        return 1;
    std::fprintf(file, "%s\n", GetCommandLineA());
    for (int i = 1; i < argc; ++i)
        std::fprintf(file, "%s\n", argv[i]);
    std::fclose(file);
    return 0;
}
