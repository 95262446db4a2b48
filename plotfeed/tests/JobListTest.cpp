/*
 * Checks the job list code without a dialog: SplitJobList turns a text into names and a start
 * flag, IsHandedJobFile decides which names count as job files, and ReadJobListFile fetches a list
 * from a folder. Tables of texts and paths cover the ordinary and the odd forms. The last test
 * feeds mutated lists through the splitter and hands each resulting name to the path check.
 */
#include "JobList.h"

#include <testkit/CutJobFiles.h>
#include <testkit/MutationRun.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The length is passed along, so a name holding a zero byte would be compared whole instead of
// being cut there.
std::vector<std::string> Names(const CStringArray& names)
{
    std::vector<std::string> result;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        result.emplace_back(names[i], names[i].GetLength());
    return result;
}

std::string SpoolFolder()
{
    return testkit::JobSpoolFolder() + "\\";
}

} // namespace

TEST(JobListText, SplitsAtBlanksAfterACountOrAT)
{
    // Quotes count only at the start of a name: a"" keeps its own, an empty quoted name is
    // dropped, and the unclosed "c d runs to the end of the text.
    const struct {
        const char* text;
        std::vector<std::string> names;
        BOOL bStart;
    } cases[] = {
        {"2 a b", {"a", "b"}, FALSE},
        // The count need not match the names.
        {"3 a b c d", {"a", "b", "c", "d"}, FALSE},
        {"T a", {"a"}, TRUE},
        {"Test a", {"a"}, TRUE},
        {"1 a  b ", {"a", "b"}, FALSE},
        {"+2 a", {"a"}, FALSE},
        {"0 a", {}, FALSE},
        {"-1 a", {}, FALSE},
        {"x a", {}, FALSE},
        {"0", {}, TRUE},
        {"", {}, TRUE},
        {"T", {}, TRUE},
        // Started by hand: the command line is the program's own path.
        {"Z:\\build\\bin\\Plotfeed.exe", {}, TRUE},
        {"\"C:\\Program Files\\Plotfeed.exe\" ", {}, FALSE},
        // Names holding a blank come in quotes.
        {"2 \"C:\\my jobs\\a\" b", {"C:\\my jobs\\a", "b"}, FALSE},
        {"1 a\"\" \"\" \"c d", {"a\"\"", "c d"}, FALSE},
    };
    for (const auto& c : cases) {
        CStringArray names;
        // An entry from before the call shows that names are appended and the array is not
        // cleared.
        names.Add("earlier");
        // A text without a blank leaves the flag as it was (TRUE here).
        BOOL bStart = TRUE;
        SplitJobList(c.text, names, bStart);
        std::vector<std::string> expected = {"earlier"};
        expected.insert(expected.end(), c.names.begin(), c.names.end());
        EXPECT_EQ(Names(names), expected) << c.text;
        EXPECT_EQ(bStart, c.bStart) << c.text;
    }
}

TEST(JobListText, OnlyJobFilesOfThisUsersSpoolFolderAreTaken)
{
    testkit::JobFile job(testkit::Bytes(16, 0));
    const std::string spool = SpoolFolder();
    char tempFolder[MAX_PATH];
    GetTempPathA(MAX_PATH, tempFolder);
    // Taken as well, since the comparison ignores case.
    std::string upper = job.Path();
    for (char& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const struct {
        std::string path;
        BOOL bTaken;
    } cases[] = {
        {job.Path(), TRUE},
        {upper, TRUE},
        {spool + "vx6ab.tmp", TRUE},
        {spool + "sub\\..\\vx6ab.tmp", TRUE},
        {spool + "vx6ab.tmp:stream", FALSE},
        {spool + "abc.tmp", FALSE},
        {spool + "vx6ab.txt", FALSE},
        {spool + "sub\\vx6ab.tmp", FALSE},
        {spool + "..\\vx6ab.tmp", FALSE},
        {"C:\\windows\\system32\\vx6ab.tmp", FALSE},
        {std::string(tempFolder) + "vx6ab.tmp", FALSE},
        {"vx6ab.tmp", FALSE},
        {"C:\\Documents", FALSE},
        {"", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHandedJobFile(c.path.c_str()), c.bTaken) << c.path;
}

TEST(JobListText, ListFileIsReadWholeUpToItsLimit)
{
    char folderBuffer[MAX_PATH];
    GetTempPathA(MAX_PATH, folderBuffer);
    std::string folder = std::string(folderBuffer) + "vx-joblist-test";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "\\CutterJob.txt";

    // A missing file counts as success with an empty list, and the old text must not survive.
    CString text = "stale";
    DeleteFileA(path.c_str());
    EXPECT_TRUE(ReadJobListFile(folder.c_str(), text));
    EXPECT_TRUE(text.IsEmpty());

    // The text ends at the zero byte, so the c behind it is lost.
    testkit::WriteFileBytes(path, {'2', ' ', 'a', ' ', 'b', 0, 'c'});
    EXPECT_TRUE(ReadJobListFile(folder.c_str(), text));
    EXPECT_EQ(std::string(text), "2 a b");

    testkit::WriteFileBytes(path, testkit::Bytes(JOBLIST_LARGEST_FILE + 1, ' '));
    EXPECT_FALSE(ReadJobListFile(folder.c_str(), text));
    // A folder can only be removed once it is empty, so the file goes first.
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(JobListText, DamagedListsAreReadSoundly)
{
    testkit::JobFile job(testkit::Bytes(16, 0));
    const std::string seed = "2 " + job.Path() + " " + SpoolFolder() + "vx6zz.tmp";
    testkit::MutationRun run("job list");
    run.Seed("list", testkit::Bytes(seed.begin(), seed.end())).Library("plotfeed_tests.exe").Cases(1000);
    EXPECT_TRUE(run.Feed([](const uint8_t* data, size_t size) {
        CStringArray names;
        BOOL bStart = FALSE;
        // The seed has no terminating zero, so the size must be handed on.
        SplitJobList(CString(reinterpret_cast<const char*>(data), static_cast<int>(size)), names, bStart);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            IsHandedJobFile(names[i]);
    }));
}
