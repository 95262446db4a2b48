// Makes the program's pictures from their sources in vexlor6/art:
//   make_pictures.exe <repository folder>
// (scripts/assets/make_pictures.sh builds and runs it). Writes every file that outputs.txt
// names and lists them.
#include "PictureFiles.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <repository folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    art::PictureSet set;
    std::vector<art::ArtOutput> outputs;
    std::string error;
    if (!art::ReadArt(root + "\\vexlor6\\art", set, outputs, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const art::ArtOutput& output : outputs) {
        const art::Bytes bytes = art::MakeArtFile(set, output);
        std::ofstream out(root + "\\" + output.file, std::ios::binary);
        if (bytes.empty() || !out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
            std::fprintf(stderr, "cannot make %s\n", output.file.c_str());
            return 1;
        }
        std::printf("%s\n", output.file.c_str());
    }
    return 0;
}
