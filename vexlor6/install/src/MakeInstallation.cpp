// Makes the files a new installation comes with. Run by scripts/assets/make_installation.sh:
//     make_installation SOURCE-FOLDER OUTPUT-FOLDER
#include "InstallData.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_installation SOURCE-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    std::string error;
    if (!installdata::MakeInstallation(argv[1], argv[2], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
