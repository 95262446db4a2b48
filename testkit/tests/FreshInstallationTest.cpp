// A fresh installation for a test is the build's whole, subfolders and all, byte for byte; what the
// test writes into it never reaches the build's, and the copy goes with everything in it.
#include <testkit/GoldenBytes.h>
#include <testkit/Installation.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>

namespace freshinstallation {

// Every file under the folder by its name relative to it, with its bytes.
void AddFiles(const std::string& folder, const std::string& prefix, std::map<std::string, testkit::Bytes>& files)
{
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            AddFiles(folder + "\\" + name, prefix + name + "\\", files);
        else
            files[prefix + name] = testkit::ReadFileBytes(folder + "\\" + name);
    } while (FindNextFileA(hFind, &found));
    FindClose(hFind);
}

std::map<std::string, testkit::Bytes> Files(const std::string& folder)
{
    std::map<std::string, testkit::Bytes> files;
    AddFiles(folder, "", files);
    return files;
}

} // namespace freshinstallation

TEST(FreshInstallation, IsTheBuildsWholeAndGoesWithWhatWasWrittenIntoIt)
{
    using namespace freshinstallation;
    const std::map<std::string, testkit::Bytes> build = Files(VX_INSTALLATION_DIR);
    ASSERT_EQ(build.count("Vexlor6.exe"), 1u);
    ASSERT_TRUE(std::any_of(build.begin(), build.end(), [](const auto& file) { return file.first.find('\\') != std::string::npos; }))
        << "the build's installation has a subfolder to copy";
    std::string folder;
    {
        const testkit::Installation installation;
        ASSERT_TRUE(installation.Ready());
        folder = installation.Folder();
        EXPECT_TRUE(Files(folder) == build);

        testkit::WriteFileBytes(installation.Path("vexlor6.ini"), testkit::Hex("5b 58 5d"));
        CreateDirectoryA(installation.Path("Written").c_str(), nullptr);
        testkit::WriteFileBytes(installation.Path("Written\\job.txt"), testkit::Hex("01"));
        EXPECT_TRUE(Files(VX_INSTALLATION_DIR) == build);

        const testkit::Installation another;
        ASSERT_TRUE(another.Ready());
        EXPECT_NE(another.Folder(), folder);
        EXPECT_TRUE(Files(another.Folder()) == build) << "a copy made later is fresh too";
    }
    EXPECT_FALSE(testkit::FileExists(folder));
}
