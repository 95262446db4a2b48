/*
 * Pins down the byte format that CArchive writes and its behaviour on damaged input. Store
 * captures what an archive writes as bytes and Load feeds bytes back through a loading archive, so
 * most tests compare with fixed bytes and then read the same bytes again. The rest cover truncated
 * data, oversized counts, the file position, the wrong direction and mutated files. Failures are
 * expected to show in IsFailed() and in empty or zero results.
 */
#include <classlib/Archive.h>

#include <gtest/gtest.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Stores through an archive into a fresh file and returns the file's bytes.
testkit::Bytes Store(const std::function<void(CArchive&)>& write)
{
    testkit::TempFile temp;
    CFile file;
    EXPECT_TRUE(file.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite));
    {
        // The inner block destroys the archive before the file is closed, so that data still in
        // its buffer reaches the file.
        CArchive ar(&file, CArchive::store);
        write(ar);
        EXPECT_FALSE(ar.IsFailed());
    }
    file.Close();
    return testkit::ReadFileBytes(temp.Path());
}

// Loads the given bytes through an archive; the archive is closed before the file.
void Load(const testkit::Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    testkit::TempFile temp;
    testkit::WriteFileBytes(temp.Path(), bytes);
    CFile file;
    // A failed ASSERT leaves only this helper, so read is not called and the test itself goes on.
    ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

} // namespace

TEST(ArchiveCount, GoldenBytesAndRoundTrip)
{
    // Counts up to 0xFFFE take two bytes. 0xFFFF is the mark for the long form, so that count
    // itself needs it too: the mark, then four bytes. 70000 is 0x00011170, stored as 70 11 01 00.
    struct Case {
        DWORD count;
        const char* golden;
    } cases[] = {
        {0, "00 00"},
        {1, "01 00"},
        {0xFFFE, "fe ff"},
        {0xFFFF, "ff ff ff ff 00 00"},
        {70000, "ff ff 70 11 01 00"},
    };
    for (const Case& c : cases) {
        testkit::Bytes bytes = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_TRUE(testkit::BytesEqual(bytes, testkit::Hex(c.golden))) << c.count;
        Load(bytes, [&](CArchive& ar) {
            EXPECT_EQ(ar.ReadCount(), c.count);
            EXPECT_FALSE(ar.IsFailed());
        });
    }
}

TEST(ArchiveScalars, LittleEndianImages)
{
    testkit::Bytes bytes = Store([](CArchive& ar) {
        ar << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << static_cast<short>(-2) << 0x01020304
           << static_cast<LONG>(-1) << static_cast<DWORD>(0xCAFEBABE) << 1.5f << -2.0;
    });
    // The low byte comes first: the short -2 is 0xFFFE, stored as fe ff, and 1.5f is 0x3FC00000,
    // stored as 00 00 c0 3f.
    EXPECT_TRUE(testkit::BytesEqual(bytes, testkit::Hex("ab 3412 feff 04030201 ffffffff bebafeca 0000c03f"
                                                        "00000000000000c0")));
    Load(bytes, [](CArchive& ar) {
        BYTE b;
        WORD w;
        short s;
        int i;
        LONG l;
        DWORD dw;
        float f;
        double d;
        // Nothing in the bytes tells the types, so the variables must be read in the order and
        // with the widths they were written.
        ar >> b >> w >> s >> i >> l >> dw >> f >> d;
        EXPECT_EQ(b, 0xAB);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(s, -2);
        EXPECT_EQ(i, 0x01020304);
        EXPECT_EQ(l, -1);
        EXPECT_EQ(dw, 0xCAFEBABEu);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -2.0);
        EXPECT_FALSE(ar.IsFailed());
    });
}

TEST(ArchiveStrings, LengthPrefixForms)
{
    // Lengths up to 254 take one byte, then ff announces a two-byte length, and ff ff ff a
    // four-byte one. 0xFFFE already needs the longest form, because ff fe ff marks a wide string.
    struct Case {
        int length;
        const char* prefix;
    } cases[] = {
        {0, "00"},
        {254, "fe"},
        {255, "ff ff00"},
        {0xFFFD, "ff fdff"},
        {0xFFFE, "ff ffff feff0000"},
    };
    for (const Case& c : cases) {
        CString text(static_cast<char>('\xb0'), c.length);
        testkit::Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        testkit::Bytes prefix = testkit::Hex(c.prefix);
        // Checked as an ASSERT because the next comparison reads prefix.size() bytes from the
        // start of the data.
        ASSERT_EQ(bytes.size(), prefix.size() + static_cast<size_t>(c.length)) << c.length;
        EXPECT_TRUE(testkit::BytesEqual(bytes.data(), prefix.size(), prefix)) << c.length;
        Load(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_TRUE(back == text) << c.length;
            EXPECT_FALSE(ar.IsFailed());
        });
    }
    testkit::Bytes chinese = Store([](CArchive& ar) { ar << CString("中文"); });
    EXPECT_TRUE(testkit::BytesEqual(chinese, testkit::Hex("04 d6d0 cec4")));
}

TEST(ArchiveArrays, SerializeCountsAndElements)
{
    CArray<double, double> doubles;
    doubles.Add(1.0);
    doubles.Add(-0.5);
    CWordArray words;
    words.Add(1);
    words.Add(0xFFFF);
    CDWordArray dwords;
    dwords.Add(70000);
    CStringArray strings;
    strings.Add("a");
    strings.Add("中");

    testkit::Bytes bytes = Store([&](CArchive& ar) {
        doubles.Serialize(ar);
        words.Serialize(ar);
        dwords.Serialize(ar);
        strings.Serialize(ar);
    });
    // Each array is a count followed by its elements. In the string array the elements carry their
    // own length: 01 61 is "a", and 02 d6d0 is one Chinese character of two bytes.
    EXPECT_TRUE(testkit::BytesEqual(bytes, testkit::Hex("0200 000000000000f03f 000000000000e0bf"
                                                        "0200 0100 ffff"
                                                        "0100 70110100"
                                                        "0200 01 61 02 d6d0")));

    Load(bytes, [&](CArchive& ar) {
        CArray<double, double> d;
        CWordArray w;
        CDWordArray dw;
        CStringArray s;
        // Loading has to replace what the array holds; if it appended, the size checked below
        // would be 3.
        s.Add("stale");
        d.Serialize(ar);
        w.Serialize(ar);
        dw.Serialize(ar);
        s.Serialize(ar);
        EXPECT_FALSE(ar.IsFailed());
        ASSERT_EQ(d.GetSize(), 2);
        EXPECT_EQ(d[1], -0.5);
        ASSERT_EQ(w.GetSize(), 2);
        EXPECT_EQ(w[1], 0xFFFF);
        ASSERT_EQ(dw.GetSize(), 1);
        EXPECT_EQ(dw[0], 70000u);
        ASSERT_EQ(s.GetSize(), 2);
        EXPECT_TRUE(s[1] == "中");
    });
}

TEST(ArchiveArrays, LargeArrayUsesTheLongCount)
{
    CWordArray words;
    words.SetSize(70000);
    for (INT_PTR i = 0; i < words.GetSize(); ++i)
        words[i] = static_cast<WORD>(i);
    testkit::Bytes bytes = Store([&](CArchive& ar) { words.Serialize(ar); });
    // 70000 is above 0xFFFF, so the header is the two-byte mark plus a four-byte count, 6 bytes,
    // followed by two bytes for each element.
    ASSERT_EQ(bytes.size(), 6u + 2u * 70000u);
    EXPECT_TRUE(testkit::BytesEqual(bytes.data(), 6, testkit::Hex("ffff 70110100")));
    Load(bytes, [](CArchive& ar) {
        CWordArray back;
        back.Serialize(ar);
        ASSERT_EQ(back.GetSize(), 70000);
        // The index doesn't fit a WORD: 69999 - 65536 = 4463 is the value stored and expected.
        EXPECT_EQ(back[69999], static_cast<WORD>(69999));
    });
}

TEST(ArchiveErrors, ReadingPastTheEndIsDetected)
{
    // Short raw read: the bytes that were there, and the failed flag.
    Load(testkit::Hex("01 02 03"), [](CArchive& ar) {
        BYTE buffer[8] = {};
        EXPECT_EQ(ar.Read(buffer, 2), 2u);
        EXPECT_FALSE(ar.IsFailed());
        // Two of the three bytes are used up, so one is left for a request of eight.
        EXPECT_EQ(ar.Read(buffer, 8), 1u);
        EXPECT_EQ(buffer[0], 3);
        EXPECT_TRUE(ar.IsFailed());
    });
    // A scalar that is cut off comes back as zero.
    Load(testkit::Hex("01 02"), [](CArchive& ar) {
        DWORD value = 77;
        ar >> value;
        EXPECT_EQ(value, 0u);
        EXPECT_TRUE(ar.IsFailed());
    });
    // Counts and lengths larger than the data left are refused without allocating them.
    struct Case {
        const char* name;
        const char* bytes;
        // Loads into an empty object and returns its size, which must still be 0. The word array
        // claims 3 elements, 6 bytes, with only 4 present; the wide string is complete but has to
        // be refused all the same.
        std::function<INT_PTR(CArchive&)> read;
    } cases[] = {
        {"double array", "ffff ffffff7f 00", [](CArchive& ar) { CArray<double, double> a; a.Serialize(ar); return a.GetSize(); }},
        {"word array", "0300 0100 0200", [](CArchive& ar) { CWordArray a; a.Serialize(ar); return a.GetSize(); }},
        {"string array", "ffff 00000010 01 61", [](CArchive& ar) { CStringArray a; a.Serialize(ar); return a.GetSize(); }},
        {"string", "ff ffff ffffff7f 61", [](CArchive& ar) { CString s; ar >> s; return static_cast<INT_PTR>(s.GetLength()); }},
        {"wide string", "ff feff 01 6100", [](CArchive& ar) { CString s; ar >> s; return static_cast<INT_PTR>(s.GetLength()); }},
    };
    for (const Case& c : cases) {
        Load(testkit::Hex(c.bytes), [&](CArchive& ar) {
            EXPECT_EQ(c.read(ar), 0) << c.name;
            EXPECT_TRUE(ar.IsFailed()) << c.name;
        });
    }
}

TEST(ArchiveFile, FlushLeavesTheFileAtTheArchivePosition)
{
    testkit::TempFile temp;
    testkit::WriteFileBytes(temp.Path(), testkit::Hex("01 02 03 04 05 06"));
    CFile file;
    ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    WORD first = 0;
    ar >> first;
    // The archive may have read ahead, so the position is asked through GetFile(), which must
    // leave the file just after the two bytes extracted.
    EXPECT_EQ(ar.GetFile()->GetPosition(), 2u);
    BYTE next = 0;
    file.Read(&next, 1);
    EXPECT_EQ(next, 3);
}

TEST(ArchiveFile, WrongDirectionFails)
{
    Load(testkit::Hex("01"), [](CArchive& ar) {
        ar << static_cast<BYTE>(1);
        EXPECT_TRUE(ar.IsFailed());
    });
    testkit::TempFile temp;
    CFile file;
    ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeReadWrite));
    // The file is open for both directions, so the refused read below comes from the archive's own
    // mode.
    CArchive ar(&file, CArchive::store);
    BYTE b = 9;
    EXPECT_EQ(ar.Read(&b, 1), 0u);
    EXPECT_TRUE(ar.IsFailed());
}

namespace {

// What a document might hold: strings of both length forms, counted arrays of
// every element size and a string array, each kind twice.
void SerializeMix(CArchive& ar, CString& first, CByteArray& bytes, CWordArray& words, CDWordArray& dwords,
                  CArray<double, double>& doubles, CStringArray& strings, CString& last)
{
    // One function serves both directions, which keeps the order of the fields the same for
    // storing and loading.
    if (ar.IsStoring())
        ar << first;
    else
        ar >> first;
    bytes.Serialize(ar);
    words.Serialize(ar);
    dwords.Serialize(ar);
    doubles.Serialize(ar);
    strings.Serialize(ar);
    if (ar.IsStoring())
        ar << last;
    else
        ar >> last;
}

// n sets the size of each array and longText the length of the first string; above 254 the latter
// gets a longer length prefix, as the seed with 300 does.
testkit::Bytes MixSeed(int n, int longText)
{
    CString first(std::string(size_t(longText), 'x').c_str()), last("\xb0\xa1 end");
    CByteArray bytes;
    CWordArray words;
    CDWordArray dwords;
    CArray<double, double> doubles;
    CStringArray strings;
    for (int i = 0; i < n; ++i) {
        bytes.Add(BYTE(i));
        words.Add(WORD(i * 300));
        dwords.Add(DWORD(i) * 70000u);
        doubles.Add(i * 0.5);
        // String i has i characters, so the first one is empty and the lengths differ: i = 2 gives
        // "cc".
        strings.Add(CString(std::string(size_t(i), char('a' + i % 26)).c_str()));
    }
    return Store([&](CArchive& ar) { SerializeMix(ar, first, bytes, words, dwords, doubles, strings, last); });
}

} // namespace

TEST(ArchiveErrors, HostileFiles)
{
    testkit::MutationRun run("archive");
    run.Seed("empty", MixSeed(0, 0)).Seed("small", MixSeed(3, 10)).Seed("long string", MixSeed(12, 300));
    testkit::ScratchFile file;
    // The arrays are templates of the header, made in this program.
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    // The text after the last backslash is the file name of the test program, given to the run
    // beside the DLL.
    run.Library("Classlib.dll").Library(std::strrchr(program, '\\') + 1);
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        CString first, last;
        CByteArray bytes;
        CWordArray words;
        CDWordArray dwords;
        CArray<double, double> doubles;
        CStringArray strings;
        CArchive ar(&file, CArchive::load);
        SerializeMix(ar, first, bytes, words, dwords, doubles, strings, last);
        // An element takes at least this many bytes in the file, and a string in the array at
        // least one for its length. A total above the input size would mean that elements were
        // created without data behind them.
        const size_t held = size_t(first.GetLength() + last.GetLength()) + size_t(bytes.GetSize()) +
                            2 * size_t(words.GetSize()) + 4 * size_t(dwords.GetSize()) + 8 * size_t(doubles.GetSize()) +
                            size_t(strings.GetSize());
        EXPECT_LE(held, size);
    }));
}
