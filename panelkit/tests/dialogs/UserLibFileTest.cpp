// User symbol library files: the header and its signature, the symbol limit, removing and
// reading symbols, a write that fails half-way, and the readers given damaged files.
#include <panelkit/UserLibFile.h>

#include "../../../itempool/tests/TextTestFiles.h"

#include <geomstore/RingArray.h>
#include <testkit/DiskFull.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MutationRun.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

namespace {

using testkit::Bytes;
using testkit::IntAt;

// AddRectangle takes two opposite corners, so the far corner is worked out here: 100, 50 with a
// size of 10 by 5 gives 110, 55.
void Box(CRingArray& rings, double x, double y, double dWidth, double dHeight)
{
    rings.AddRectangle(CDPoint(x, y), CDPoint(x + dWidth, y + dHeight), 0.0);
}

// An empty library in a temporary folder of its own. A test can go through the library functions
// or change the raw bytes with FileBytes and SetBytes, so damage is made without the code under
// test.
class UserLib {
public:
    UserLib() : m_path(m_folder.File("vx6abcd.ulb").c_str()) { EXPECT_EQ(CreateNullUserLib(m_path), 1); }
    CString& Path() { return m_path; }
    Bytes FileBytes() const { return testkit::ReadFileBytes(std::string(m_path)); }
    void SetBytes(const Bytes& bytes) { testkit::WriteFileBytes(std::string(m_path), bytes); }
    // Returns what AddUserLib returns: the new number of symbols, or a USERLIB code when the
    // addition is refused.
    int AddBox(double dWidth, double dHeight)
    {
        CRingArray rings;
        // The box is put away from the origin on purpose, so that Symbol can show that the place
        // is not kept.
        Box(rings, 100.0, 50.0, dWidth, dHeight);
        return AddUserLib(m_path, rings);
    }
    // n counts from 0, so the first symbol added is Symbol(0). A failed read is reported with its
    // index, and the rectangle is still returned.
    CDRect Symbol(int n)
    {
        CRingArray rings;
        EXPECT_EQ(GetUserLib(m_path, n, rings), 1) << n;
        return rings.GetOutRect();
    }
    // The table starts at byte 128 with four bytes for each symbol, so entry 2 is read at 136.
    int TableEntry(int n) const
    {
        return IntAt(FileBytes(), 128 + 4 * n);
    }

private:
    // Must stay declared before m_path, because the constructor builds the path from the folder
    // and members are initialised in the order of declaration.
    texttest::TempFolder m_folder;
    CString m_path;
};

// The caller must make sure that nPos + 4 is within the bytes. The value is copied with memcpy
// because positions such as 14 and 18 are not aligned for an int.
void PutInt32(Bytes& bytes, size_t nPos, int value)
{
    std::memcpy(bytes.data() + nPos, &value, 4);
}

// The signature field as the rule stores it for a creation time.
void SignFor(Bytes& bytes, int nTime)
{
    // localtime wants a pointer to a time_t, which can be wider than the int kept in the file.
    const time_t t = nTime;
    const BYTE key = static_cast<BYTE>(localtime(&t)->tm_sec);
    const char plain[12] = "VX6-SYMBOLS";
    // Twelve bytes take in the closing zero of the text, so the last one is stored as the key
    // itself.
    for (int i = 0; i < 12; ++i)
        bytes[2 + i] = static_cast<uint8_t>(plain[i] ^ key);
    // The time goes in next to the signature, as the key can only be worked out again from it.
    PutInt32(bytes, 14, nTime);
}

} // namespace

TEST(UserLibFile, ANewLibraryIsItsHeaderAndAnEmptyTable)
{
    UserLib library;
    const Bytes bytes = library.FileBytes();
    // 128 bytes of header and 256 table entries of 4 bytes: 128 + 1024 = 1152.
    ASSERT_EQ(bytes.size(), 1152u);
    EXPECT_EQ(GetUserLibNumbers(library.Path()), 0);
    EXPECT_TRUE(testkit::BytesEqual(bytes.data(), 2, testkit::Hex("6500")));
    EXPECT_NEAR(IntAt(bytes, 14), static_cast<int>(time(nullptr)), 5);
    // Starting from a copy, only the signature and the time are written anew, so a difference can
    // only lie in the signature.
    Bytes expected = bytes;
    SignFor(expected, IntAt(bytes, 14));
    EXPECT_TRUE(testkit::BytesEqual(bytes, expected));
    // From 18 on come the count, the rest of the header and the table, all zero.
    EXPECT_TRUE(testkit::BytesEqual(bytes.data() + 18, 1152 - 18, Bytes(1152 - 18, 0)));

    // Made at another moment, the signature bytes differ and still pass.
    Bytes later = bytes;
    // Seven seconds on, the key is another one even across a full minute: 58 becomes 5.
    SignFor(later, IntAt(bytes, 14) + 7);
    EXPECT_FALSE(testkit::BytesEqual(later.data() + 2, 12, Bytes(bytes.begin() + 2, bytes.begin() + 14)));
    library.SetBytes(later);
    EXPECT_EQ(GetUserLibNumbers(library.Path()), 0);
}

TEST(UserLibFile, TheCheckRefusesWhatIsNoLibrary)
{
    UserLib library;
    const Bytes good = library.FileBytes();
    // Each case cuts the good file to nSize bytes and then writes value at nPos. The expected code
    // holds for counting and adding alike.
    struct Case {
        const char* what;
        size_t nSize;
        size_t nPos;
        int value;
        int expected;
    };
    const Case cases[] = {
        {"a short file", 127, 0, 0, USERLIB_BAD},
        {"another signature", 1152, 4, 0x41414141, USERLIB_BAD},
        {"a count of 256", 1152, 18, 256, USERLIB_FULL},
        {"a negative count", 1152, 18, -3, USERLIB_BAD},
    };
    for (const Case& c : cases) {
        Bytes bytes(good.begin(), good.begin() + c.nSize);
        // PutInt32 does not check the length, so the value is written only where it fits into the
        // cut file.
        if (c.nPos + 4 <= bytes.size())
            PutInt32(bytes, c.nPos, c.value);
        library.SetBytes(bytes);
        EXPECT_EQ(GetUserLibNumbers(library.Path()), c.expected) << c.what;
        CRingArray rings;
        Box(rings, 0, 0, 1, 1);
        EXPECT_EQ(AddUserLib(library.Path(), rings), c.expected) << c.what;
        // Removing answers 0 here, not the code that the other two calls give.
        EXPECT_EQ(RemoveUserLib(library.Path(), 0), 0) << c.what;
        // None of the three refused calls may have written to the file.
        EXPECT_TRUE(testkit::BytesEqual(library.FileBytes(), bytes)) << c.what;
    }
    CString missing = "Z:\\nowhere\\vx60000.ulb";
    EXPECT_EQ(GetUserLibNumbers(missing), USERLIB_BAD);
}

TEST(UserLibFile, SymbolsAreAddedReadRemovedAndLimitedTo255)
{
    UserLib library;
    EXPECT_EQ(library.AddBox(10, 5), 1);
    EXPECT_EQ(library.AddBox(20, 6), 2);
    EXPECT_EQ(library.AddBox(30, 7), 3);
    // Read back with the box's left and top at 0.
    const CDRect first = library.Symbol(0);
    EXPECT_NEAR(first.left, 0.0, 1e-3);
    EXPECT_NEAR(first.top, 0.0, 1e-3);
    EXPECT_NEAR(first.Width(), 10.0, 1e-3);
    CRingArray none;
    // Three symbols have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(GetUserLib(library.Path(), 3, none), 0);

    // The entries are noted before the removal, to show that they move down one place with their
    // values unchanged.
    const int second = library.TableEntry(1);
    const int third = library.TableEntry(2);
    const size_t nLength = library.FileBytes().size();
    ASSERT_EQ(RemoveUserLib(library.Path(), 0), 1);
    EXPECT_EQ(GetUserLibNumbers(library.Path()), 2);
    EXPECT_EQ(library.TableEntry(0), second);
    EXPECT_EQ(library.TableEntry(1), third);
    // Removing changes the count and the table but does not shorten the file.
    EXPECT_EQ(library.FileBytes().size(), nLength);
    EXPECT_NEAR(library.Symbol(0).Width(), 20.0, 1e-3);
    ASSERT_EQ(RemoveUserLib(library.Path(), 1), 1);
    EXPECT_EQ(GetUserLibNumbers(library.Path()), 1);
    EXPECT_EQ(RemoveUserLib(library.Path(), 1), 0);

    // With 254 symbols the next is the 255th; the one after that is refused.
    Bytes bytes = library.FileBytes();
    // Only the count is raised. The entries between were not filled by additions, so just the new
    // symbol at 254 is read afterwards.
    PutInt32(bytes, 18, 254);
    library.SetBytes(bytes);
    EXPECT_EQ(library.AddBox(4, 4), 255);
    const Bytes full = library.FileBytes();
    EXPECT_EQ(library.AddBox(4, 4), USERLIB_FULL);
    EXPECT_TRUE(testkit::BytesEqual(library.FileBytes(), full));
    EXPECT_NEAR(library.Symbol(254).Width(), 4.0, 1e-3);
}

TEST(UserLibFile, AnAdditionThatFailsHalfWayLeavesTheLibraryAsItWas)
{
    // The write is stopped at three different points, each with a new library.
    for (size_t nLeft : {size_t(0), size_t(20), size_t(200)}) {
        UserLib library;
        ASSERT_EQ(library.AddBox(10, 5), 1);
        const Bytes before = library.FileBytes();
        int nResult = 0;
        {
            // The inner block ends the simulated full disk before the file is checked.
            testkit::DiskFull disk("Classlib.dll", nLeft);
            // Without this the addition could succeed and the test would say nothing about a
            // failed write.
            ASSERT_TRUE(disk.Active());
            nResult = library.AddBox(8, 8);
        }
        EXPECT_LT(nResult, 0) << nLeft;
        EXPECT_EQ(GetUserLibNumbers(library.Path()), 1) << nLeft;
        // Only the header and the table are compared. Bytes behind the old end may remain from the
        // broken write, as no entry leads to them.
        EXPECT_TRUE(testkit::BytesEqual(library.FileBytes().data(), 1152, Bytes(before.begin(), before.begin() + 1152)))
            << nLeft;
        EXPECT_NEAR(library.Symbol(0).Width(), 10.0, 1e-3) << nLeft;
    }
}

TEST(UserLibFile, ReadersTakeDamagedLibraries)
{
    UserLib library;
    library.AddBox(10, 5);
    library.AddBox(3, 9);
    CString& path = library.Path();
    const Bytes seed = library.FileBytes();
    testkit::MutationRun run("user symbol library");
    run.Seed("two symbols", seed).Cases(600).Library("Panelkit.dll").Library("Geomstore.dll").AllowRequests(64 << 10, 64);
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        testkit::WriteFileBytes(std::string(path), Bytes(data, data + size));
        const int nCount = GetUserLibNumbers(path);
        // A damaged file may be refused or still be read, so only the upper limit is fixed.
        EXPECT_LE(nCount, 255);
        // Goes one index past the last symbol on purpose, and stops after four to keep each case
        // short. A negative count skips the loop.
        for (int n = 0; n <= nCount && n < 4; ++n) {
            CRingArray rings;
            GetUserLib(path, n, rings);
        }
    }));
}
