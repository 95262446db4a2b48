/*
 * Exercises file access on real temporary files and on a file in memory: opening and its failure
 * causes, seeking, resizing, text lines and directory search. Most tests prepare known bytes, run
 * a file object over them and check return values and positions. Where the bytes on disk are
 * compared, the file object is closed or leaves its scope first. The memory file goes through much
 * of the same sequence as the disk file, which holds both to the same behaviour, and also carries
 * an archive round trip.
 */
#include <classlib/Archive.h>
#include <classlib/File.h>

#include <gtest/gtest.h>
#include <testkit/GoldenBytes.h>

#include <set>
#include <string>

namespace {

std::string TempDir()
{
    char dir[MAX_PATH];
    // The returned path ends with a backslash, so callers append a name directly.
    GetTempPathA(MAX_PATH, dir);
    return dir;
}

testkit::Bytes BytesOf(const std::string& text) { return testkit::Bytes(text.begin(), text.end()); }

} // namespace

TEST(CFileOpen, FailuresGiveFalseAndTheCause)
{
    std::string missingDir = TempDir() + "vx-no-such-dir\\";
    // Here cause is the library's own reason and osError the Windows code behind it. A missing
    // directory has to give the same pair whether the file is opened for reading or created.
    struct Case {
        std::string path;
        UINT flags;
        int cause;
        LONG osError;
    } cases[] = {
        {TempDir() + "vx-no-such-file.bin", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {missingDir + "file.bin", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {missingDir + "file.bin", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {"", CFile::modeRead, CFileException::badPath, ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_EQ(error.m_lOsError, c.osError) << c.path;
        EXPECT_FALSE(file.IsOpen());
        // The exception argument is optional; without it the return value alone reports the
        // failure.
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags));
    }
}

TEST(CFileOpen, CreateTruncatesUnlessAskedNotTo)
{
    testkit::TempFile temp;
    testkit::WriteFileBytes(temp.Path(), testkit::Hex("01 02 03"));
    {
        CFile file;
        // With modeNoTruncate, modeCreate opens an existing file as it is, so the three bytes
        // survive.
        ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
        EXPECT_EQ(file.GetLength(), 3u);
    }
    {
        CFile file;
        // Without modeNoTruncate the same existing file is cut to zero length as it is opened.
        ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite));
        EXPECT_EQ(file.GetLength(), 0u);
    }
}

TEST(CFileOpen, ShareModes)
{
    testkit::TempFile temp;
    CFile shared;
    ASSERT_TRUE(shared.Open(temp.Path().c_str(), CFile::modeRead | CFile::shareDenyNone));
    CFile second;
    EXPECT_TRUE(second.Open(temp.Path().c_str(), CFile::modeRead | CFile::shareDenyNone));
    second.Close();

    // This handle has to go first, or the exclusive open would itself run into a sharing
    // violation.
    shared.Close();
    CFile exclusive;
    ASSERT_TRUE(exclusive.Open(temp.Path().c_str(), CFile::modeRead | CFile::shareExclusive));
    CFileException error;
    // An exclusive holder keeps out even a reader that denies nothing to others. The object second
    // can be used again here because it was closed above.
    EXPECT_FALSE(second.Open(temp.Path().c_str(), CFile::modeRead | CFile::shareDenyNone, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
}

TEST(CFileIo, ShortReadSeekAndLength)
{
    testkit::TempFile temp;
    testkit::WriteFileBytes(temp.Path(), testkit::Hex("00 01 02 03 04 05 06 07 08 09"));
    CFile file;
    ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeReadWrite));
    EXPECT_EQ(file.GetLength(), 10u);

    BYTE buffer[16] = {};
    // Three before the end of ten bytes is 7, so the 16-byte read that follows gets just the bytes
    // 7, 8 and 9.
    EXPECT_EQ(file.Seek(-3, CFile::end), 7);
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 3u);
    EXPECT_EQ(buffer[0], 7);
    // At the end of the file a read gives a count of 0.
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0u);

    EXPECT_EQ(file.Seek(2, CFile::begin), 2);
    EXPECT_EQ(file.Seek(3, CFile::current), 5);
    // 5 - 6 would lie before the start, so the call returns -1 and the position stays at 5.
    EXPECT_EQ(file.Seek(-6, CFile::current), -1);
    EXPECT_EQ(file.GetPosition(), 5u);
    // An origin other than begin, current or end is refused with the same -1.
    EXPECT_EQ(file.Seek(0, 7), -1);

    // Overwrites bytes 5 and 6 in place, so the length is still 10 afterwards.
    EXPECT_TRUE(file.Write("\xAA\xBB", 2));
    EXPECT_EQ(file.GetPosition(), 7u);
    file.SeekToBegin();
    EXPECT_EQ(file.SeekToEnd(), 10u);

    // The position was 10 and must follow the cut down to 4, so the next byte written lands
    // directly after 03.
    EXPECT_TRUE(file.SetLength(4));
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_EQ(file.GetPosition(), 4u);
    EXPECT_TRUE(file.Write("\xCC", 1));
    file.Close();
    EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(temp.Path()), testkit::Hex("00 01 02 03 cc")));
}

TEST(CMemFileIo, ReadsWritesAndSeeksLikeAFileOnDisk)
{
    CMemFile file;
    // The length is passed separately because the data begins with a zero byte, which would end a
    // C string.
    EXPECT_TRUE(file.Write("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10));
    EXPECT_EQ(file.GetLength(), 10u);
    BYTE buffer[16] = {};
    EXPECT_EQ(file.Seek(-3, CFile::end), 7);
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 3u);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0u);
    // 10 - 11 is negative, so the seek is refused and the position stays at the end.
    EXPECT_EQ(file.Seek(-11, CFile::end), -1);
    EXPECT_EQ(file.GetPosition(), 10u);

    // Writing past the end fills the gap with zeros.
    EXPECT_EQ(file.Seek(12, CFile::begin), 12);
    EXPECT_TRUE(file.Write("\xAA", 1));
    // The write at offset 12 made the length 13; growing to 14 appends one more zero byte.
    EXPECT_TRUE(file.SetLength(14));
    EXPECT_TRUE(testkit::BytesEqual(testkit::Bytes(file.GetData(), file.GetData() + file.GetLength()),
                                    testkit::Hex("00 01 02 03 04 05 06 07 08 09 00 00 aa 00")));

    // A stream written through an archive is read back from the bytes.
    CMemFile stored;
    {
        // The block destroys the archive before stored is read, so output it may still buffer has
        // reached the file by then.
        CArchive ar(&stored, CArchive::store);
        ar << 1234 << 2.5 << CString("\xd7\xd6");
    }
    CMemFile loaded(stored.GetData(), stored.GetLength());
    CArchive ar(&loaded, CArchive::load);
    int n = 0;
    double d = 0.0;
    CString text;
    // Values have to be read with the same types and in the same order as they were written.
    ar >> n >> d >> text;
    EXPECT_EQ(n, 1234);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(text, CString("\xd7\xd6"));
    EXPECT_FALSE(ar.IsFailed());
}

TEST(CFileIo, WriteToReadOnlyFileFails)
{
    testkit::TempFile temp;
    CFile file;
    ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeRead));
    EXPECT_FALSE(file.Write("x", 1));
}

TEST(CFileIo, PathAndName)
{
    testkit::TempFile temp;
    CFile file;
    ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeRead));
    CString path = file.GetFilePath();
    CString name = file.GetFileName();
    EXPECT_EQ(path.Right(name.GetLength()), name);
    // The character just before the name must be the last separator of the path.
    EXPECT_EQ(path[path.GetLength() - name.GetLength() - 1], '\\');
    EXPECT_EQ(name.Find('\\'), -1);
    file.Close();
    // Closing clears the path, so a caller that needs it has to read it while the file is open.
    EXPECT_TRUE(file.GetFilePath().IsEmpty());
}

TEST(CStdioFileText, ReadsLinesAcrossLineEnds)
{
    // The CR of a CR LF sits exactly at the end of the first 512-byte chunk.
    std::string longLine(500, 'x');
    // Before longLine come 5 + 4 + 2 = 11 bytes, and its 500 characters make 511. Its CR is
    // therefore byte 512 and the LF opens the next chunk. The content also has an empty line, a CR
    // without LF, which is ordinary text and stays in its line, and a last line without any line
    // end.
    std::string content = "one\r\ntwo\n\r\n" + longLine + "\r\nlone\rcr\r\nlast";
    testkit::TempFile temp;
    testkit::WriteFileBytes(temp.Path(), BytesOf(content));

    CStdioFile file;
    ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeRead));
    const char* expected[] = {"one", "two", "", longLine.c_str(), "lone\rcr", "last"};
    CString line;
    for (const char* e : expected) {
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line, CString(e));
    }
    // Once the lines are used up, the call fails and also empties the string, so "last" does not
    // linger in it.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());

    file.SeekToBegin();
    char buffer[6];
    // The overload for a char buffer keeps the line end, as a single LF. With the terminator that
    // takes five of the six bytes.
    EXPECT_STREQ(file.ReadString(buffer, sizeof(buffer)), "one\n");
    // The position counts bytes in the file: "one" with CR LF is 5, though only four characters
    // were returned. It must not show how far the file was read ahead.
    EXPECT_EQ(file.GetPosition(), 5u);
}

TEST(CStdioFileText, BufferedReadsKeepDoubleByteCharactersWhole)
{
    testkit::TempFile temp;
    // The bytes are "a", then 中 and 文 in GBK with two bytes each, then CR LF.
    testkit::WriteFileBytes(temp.Path(), testkit::Hex("61 d6d0 cec4 0d0a"));
    CStdioFile file;
    ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeRead));
    char buffer[3];
    // Room for two bytes: "a" then the lead byte of 中 would split it, so it waits.
    ASSERT_NE(file.ReadString(buffer, sizeof(buffer)), nullptr);
    EXPECT_STREQ(buffer, "a");
    ASSERT_NE(file.ReadString(buffer, sizeof(buffer)), nullptr);
    EXPECT_STREQ(buffer, "中");
    ASSERT_NE(file.ReadString(buffer, sizeof(buffer)), nullptr);
    EXPECT_STREQ(buffer, "文");
    ASSERT_NE(file.ReadString(buffer, sizeof(buffer)), nullptr);
    EXPECT_STREQ(buffer, "\n");
    // The line took four calls, the last of them for the line end alone; null now marks the end of
    // the file.
    EXPECT_EQ(file.ReadString(buffer, sizeof(buffer)), nullptr);
}

TEST(CStdioFileText, WritesCrLfOnceAndBinaryAsIs)
{
    testkit::TempFile temp;
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite));
        // An LF without a CR gains one, while the CR LF already in the text is not doubled. The
        // expected bytes d6d0 require this literal to be compiled as GBK.
        EXPECT_TRUE(file.WriteString("a\nb\r\n中\n"));
    }
    EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(temp.Path()), testkit::Hex("61 0d0a 62 0d0a d6d0 0d0a")));
    {
        CStdioFile file;
        // typeBinary turns the line end translation off, so the LF is written alone.
        ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        EXPECT_TRUE(file.WriteString("a\nb"));
    }
    EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(temp.Path()), testkit::Hex("61 0a 62")));
}

TEST(CFileFindWalk, ListsEntriesWithPaths)
{
    // The process id keeps runs at the same time apart in the common temp directory.
    std::string dir = TempDir() + "vx-find-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    testkit::WriteFileBytes(dir + "\\a.txt", testkit::Hex("00"));
    testkit::WriteFileBytes(dir + "\\b.dat", testkit::Hex("00"));
    ASSERT_TRUE(CreateDirectoryA((dir + "\\sub").c_str(), nullptr));

    std::set<std::string> files;
    std::set<std::string> dirs;
    int dots = 0;
    CFileFind finder;
    BOOL more = finder.FindFile((dir + "\\*.*").c_str());
    ASSERT_TRUE(more);
    while (more) {
        // FindFile only starts the search. Each entry becomes readable after FindNextFile, whose
        // result tells whether another one follows, so the last entry is handled with more already
        // false.
        more = finder.FindNextFile();
        if (finder.IsDots()) {
            ++dots;
            continue;
        }
        std::string name = static_cast<LPCSTR>(finder.GetFileName());
        EXPECT_EQ(std::string(static_cast<LPCSTR>(finder.GetFilePath())), dir + "\\" + name);
        (finder.IsDirectory() ? dirs : files).insert(name);
    }
    finder.Close();
    EXPECT_EQ(files, (std::set<std::string>{"a.txt", "b.dat"}));
    EXPECT_EQ(dirs, (std::set<std::string>{"sub"}));
    EXPECT_EQ(dots, 2);

    EXPECT_TRUE(finder.FindFile((dir + "\\*.dat").c_str()));
    // The only match: the result is false because nothing follows it, yet its name can be read.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetFileName(), CString("b.dat"));
    EXPECT_FALSE(finder.FindFile((dir + "\\*.none").c_str()));

    // Files and subdirectory go first, since RemoveDirectoryA removes only an empty directory.
    DeleteFileA((dir + "\\a.txt").c_str());
    DeleteFileA((dir + "\\b.dat").c_str());
    RemoveDirectoryA((dir + "\\sub").c_str());
    RemoveDirectoryA(dir.c_str());
}
