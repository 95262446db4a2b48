// A program for tests of the Wine runner: "linesandexit COUNT CODE" writes COUNT numbered lines
// ("line 1 of COUNT" ...) to its output and "no error" to its error output, and ends with the
// exit code CODE.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const long count = std::strtol(argv[1], nullptr, 10);
    for (long i = 1; i <= count; ++i)
        std::printf("line %ld of %ld\n", i, count);
    std::fprintf(stderr, "no error\n");
    return static_cast<int>(std::strtol(argv[2], nullptr, 10));
}
