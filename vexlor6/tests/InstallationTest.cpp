// The files a new installation comes with: made again from their sources, they are the files
// committed beside them, so what the sources say is what a user gets.
#include "InstallData.h"

#include "../../itempool/tests/TextTestFiles.h"

#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

namespace {

const std::string InstallSources()
{
    return std::string(VX_SOURCE_DIR) + "\\vexlor6\\install";
}

std::set<std::string> FileNames(const std::string& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.insert(found.cFileName);
    } while (FindNextFileA(hFind, &found));
    FindClose(hFind);
    return names;
}

} // namespace

TEST(Installation, TheCommittedFilesAreTheOnesTheirSourcesMake)
{
    texttest::TempFolder made;
    std::string error;
    ASSERT_TRUE(installdata::MakeInstallation(InstallSources(), made.Path(), error)) << error;
    const std::string committed = InstallSources() + "\\files";
    const std::set<std::string> names = FileNames(made.Path());
    EXPECT_EQ(FileNames(committed), names) << "run scripts/assets/make_installation.sh";
    for (const std::string& name : names)
        EXPECT_EQ(testkit::ReadFileBytes(committed + "\\" + name), testkit::ReadFileBytes(made.File(name)))
            << name << ": run scripts/assets/make_installation.sh";
}
