/*
 * Tests 1-bit run-length coding at two levels: single rows through DoZip and DoUnZip on byte
 * vectors, and whole pictures through WriteRLCCode and ReadRLCCode on files. Checker draws the
 * pictures and RunLengthBytes turns them into file bytes, which the damage tests cut or patch and
 * the mutation run takes as seeds. A refused file must give a null handle and leave its reason in
 * GetLastError.
 */
#include <rastview/RunLength.h>

#include "DibTestKit.h"

#include <testkit/AllocationWatch.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <functional>

using namespace dibtest;

namespace runlengthtest {

// Codes one row and cuts the buffer to the length DoZip returns. A result of zero or less gives an
// empty vector, which callers can test for.
std::vector<BYTE> Zip(const std::vector<BYTE>& row)
{
    // The 0xCC fill makes code bytes that DoZip counts but doesn't write show up in comparisons.
    std::vector<BYTE> code(8 * row.size(), 0xCC);
    int n = DoZip(row.data(), int(row.size()), code.data(), int(code.size()));
    code.resize(size_t(n > 0 ? n : 0));
    return code;
}

TEST(RowCode, WorkedExamples)
{
    struct Case {
        std::vector<BYTE> row;
        std::vector<BYTE> code;
    };
    // The first bit is the colour of the first run, and v is a run's length less one. 0xF0 and
    // three zero bytes are 4 ones and 28 zeros, so v is 3, then 27: 1 + 3 + 9 = 13 bits, padded to
    // two bytes.
    const Case cases[] = {
        // Colour 1; v = 3 as 011; v = 27 as 1110 11011; three pad bits.
        {{0xF0, 0, 0, 0}, {0xBE, 0xD8}},
        // Colour 0; v = 31 as 1110 11111.
        {{0, 0, 0, 0}, {0x77, 0xC0}},
        // Colour 1; v = 0 as 000 then v = 30 as 1110 11110.
        {{0x80, 0, 0, 0}, {0x8E, 0xF0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zip(c.row), c.code);
}

TEST(RowCode, DecodingAndCodingAgainRoundTrip)
{
    const std::vector<std::vector<BYTE>> rows = {
        {0xF0, 0, 0, 0},
        {0xAA, 0x55, 0xAA, 0x55, 0xFF, 0xFF, 0xFF, 0xFE},
        {0xFF, 0xFF, 0xFF, 0xFF},
        {0x01, 0x80, 0x00, 0x0F, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0},
    };
    for (const std::vector<BYTE>& row : rows) {
        std::vector<BYTE> code = Zip(row);
        ASSERT_FALSE(code.empty());
        // Filled with a pattern so that a byte the decoder leaves untouched fails the comparison.
        std::vector<BYTE> back(row.size(), 0x5A);
        EXPECT_EQ(DoUnZip(back.data(), int(back.size()), code.data(), int(code.size())), int(row.size()));
        EXPECT_EQ(back, row);
        EXPECT_EQ(Zip(back), code);
    }
}

TEST(RowCode, ShortCodeOrCapacityIsReported)
{
    // Alternating pixels are the costly case: 32 runs of one pixel take 1 + 32 * 3 = 97 bits, or
    // 13 bytes of code for 4 bytes of row. Neither 3 bytes of code nor room for 4 can therefore be
    // enough.
    std::vector<BYTE> row = {0xAA, 0xAA, 0xAA, 0xAA};
    std::vector<BYTE> code = Zip(row);
    std::vector<BYTE> back(4);
    EXPECT_LT(DoUnZip(back.data(), 4, code.data(), 3), 4);
    std::vector<BYTE> small(4);
    EXPECT_EQ(DoZip(row.data(), 4, small.data(), 4), 0);
}

// A 1-bit picture in memory, its handle locked for writing.
HDIB Checker(int width, int height)
{
    Picture pic(width, height, 1, BlackWhite());
    // Set so that the round trip also covers a header field that has no part in the picture's
    // size.
    pic.Header()->biXPelsPerMeter = 3937;
    // Colours change every three pixels and swap from row to row, while the diagonal breaks the
    // pattern. Row 0 at width 8 has runs of 1, 2, 3 and 2 pixels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pic.SetPixel(x, y, ((x / 3 + y) % 2) != 0 || x == y);
    return pic.Handle();
}

TEST(RunLengthFile, WritesAndReadsThePictureBack)
{
    Owned dib(Checker(45, 7));
    testkit::TempFile temp;
    CFile file;
    ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeReadWrite));
    int written = WriteRLCCode(&file, static_cast<LPSTR>(GlobalLock(dib.handle)));
    GlobalUnlock(dib.handle);
    EXPECT_EQ(DWORD(written), file.GetLength());
    // Writing left the position at the end of the file, so the reader needs it moved back.
    file.SeekToBegin();
    Owned back(ReadRLCCode(&file));
    ASSERT_NE(back.handle, nullptr);
    // Must hold before the comparison below, which reads this many bytes from both blocks.
    ASSERT_EQ(GlobalSize(back.handle), GlobalSize(dib.handle));
    EXPECT_EQ(std::memcmp(GlobalLock(back.handle), GlobalLock(dib.handle), GlobalSize(dib.handle)), 0);
    GlobalUnlock(back.handle);
    GlobalUnlock(dib.handle);
}

TEST(RunLengthFile, FileLayoutIsHeaderColoursThenSizedRows)
{
    // A single row keeps the layout simple: 40 bytes of header, 8 of colours, 4 of row length,
    // then n bytes of code up to the end.
    Owned dib(Checker(8, 1));
    testkit::TempFile temp;
    CFile file;
    ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeReadWrite));
    LPSTR p = static_cast<LPSTR>(GlobalLock(dib.handle));
    int written = WriteRLCCode(&file, p);
    file.SeekToBegin();
    std::vector<BYTE> bytes(file.GetLength());
    file.Read(bytes.data(), UINT(bytes.size()));
    ASSERT_GE(bytes.size(), 52u);
    EXPECT_EQ(std::memcmp(bytes.data(), p, 48), 0);
    GlobalUnlock(dib.handle);
    int32_t n;
    std::memcpy(&n, bytes.data() + 48, 4);
    EXPECT_EQ(size_t(written), bytes.size());
    EXPECT_EQ(size_t(52 + n), bytes.size());
}

// Returns the picture as file bytes, or nothing when the temporary file can't be opened. The
// caller still owns the handle.
std::vector<BYTE> RunLengthBytes(HDIB dib)
{
    testkit::TempFile temp;
    CFile file;
    if (!file.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeReadWrite))
        return {};
    WriteRLCCode(&file, static_cast<LPSTR>(GlobalLock(dib)));
    GlobalUnlock(dib);
    file.SeekToBegin();
    std::vector<BYTE> bytes(file.GetLength());
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// One way to spoil a good file: a name for failure messages, the change itself, and the error code
// the reader must leave.
struct Damage {
    const char* what;
    std::function<void(std::vector<BYTE>*)> apply;
    DWORD reason;
};

TEST(RunLengthFile, DamagedFilesAreRefused)
{
    Owned dib(Checker(20, 3));
    std::vector<BYTE> good = RunLengthBytes(dib.handle);
    ASSERT_FALSE(good.empty());
    // Offsets follow the file layout: width at 4, height at 8, bit count at 14, and the first
    // row's length at 48.
    const Damage damages[] = {
        {"cut inside the header", [](std::vector<BYTE>* b) { b->resize(30); }, ERROR_HANDLE_EOF},
        {"cut inside a row", [](std::vector<BYTE>* b) { b->pop_back(); }, ERROR_HANDLE_EOF},
        {"row length beyond the file", [](std::vector<BYTE>* b) { Put32(b, 48, 100000); }, ERROR_HANDLE_EOF},
        {"negative row length", [](std::vector<BYTE>* b) { Put32(b, 48, uint32_t(-5)); }, ERROR_INVALID_DATA},
        {"code shorter than its row", [](std::vector<BYTE>* b) { Put32(b, 48, 1); }, ERROR_INVALID_DATA},
        {"not a 1-bit picture", [](std::vector<BYTE>* b) { Put16(b, 14, 8); }, ERROR_NOT_SUPPORTED},
        {"picture too large", [](std::vector<BYTE>* b) { Put32(b, 4, 0x7FFFFFFF); Put32(b, 8, 0x7FFFFFFF); },
            ERROR_NOT_ENOUGH_MEMORY},
        {"zero height", [](std::vector<BYTE>* b) { Put32(b, 8, 0); }, ERROR_INVALID_DATA},
    };
    for (const Damage& d : damages) {
        std::vector<BYTE> bytes = good;
        d.apply(&bytes);
        FileOf f(bytes);
        HDIB h = ReadRLCCode(&f.file);
        // Fetched before the checks and GlobalFree, which could change the last error.
        DWORD reason = GetLastError();
        EXPECT_EQ(h, nullptr) << d.what;
        EXPECT_EQ(reason, d.reason) << d.what;
        if (h)
            GlobalFree(h);
    }
}

// A header that declares far more than the file holds must not make the
// reader ask for memory by the header: the rows that are there decide.
TEST(RunLengthFile, HeaderClaimsAreRefusedBeforeAnythingLargeIsAllocated)
{
    Owned dib(Checker(20, 3));
    std::vector<BYTE> good = RunLengthBytes(dib.handle);
    ASSERT_FALSE(good.empty());
    // A row of 2^31 - 1 pixels needs 2^28 bytes, so a request sized by the false width would far
    // exceed this 1 MB limit.
    const size_t kLarge = 1 << 20;
    {
        // The watch sees the reader's own picture block, far larger than the codes of its blank rows.
        Owned blank(Picture(1000, 40, 1, BlackWhite()).Handle());
        FileOf f(RunLengthBytes(blank.handle));
        testkit::AllocationWatch watch("Rastview.dll");
        ASSERT_TRUE(watch.Watching());
        Owned back(ReadRLCCode(&f.file));
        ASSERT_NE(back.handle, nullptr);
        // Proves that the watch sees the picture block; otherwise the upper limits checked below
        // could pass with nothing observed.
        EXPECT_EQ(watch.Largest(), GlobalSize(blank.handle));
    }
    std::vector<BYTE> noRows(good.begin(), good.begin() + 48);
    Put32(&noRows, 4, 0x7FFFFFFF);
    Put32(&noRows, 8, 7);
    // Keeps the header, the colours and the first row. Only the low byte of the length is read,
    // which is enough while the code is shorter than 256 bytes.
    std::vector<BYTE> oneRow(good.begin(), good.begin() + 52 + good[48]);
    Put32(&oneRow, 4, 0x7FFFFFFF);
    Put32(&oneRow, 8, 1);
    const Damage claims[] = {
        {"seven rows of 2^31 - 1 pixels and no row", [&](std::vector<BYTE>* b) { *b = noRows; }, ERROR_HANDLE_EOF},
        {"one row of 2^31 - 1 pixels and a short code", [&](std::vector<BYTE>* b) { *b = oneRow; }, ERROR_INVALID_DATA},
    };
    for (const Damage& d : claims) {
        std::vector<BYTE> bytes;
        d.apply(&bytes);
        FileOf f(bytes);
        // Started after the input file is made, so that only the reader's requests count.
        testkit::AllocationWatch watch("Rastview.dll");
        HDIB h = ReadRLCCode(&f.file);
        DWORD reason = GetLastError();
        EXPECT_EQ(h, nullptr) << d.what;
        EXPECT_EQ(reason, d.reason) << d.what;
        EXPECT_LT(watch.Largest(), kLarge) << d.what;
        if (h)
            GlobalFree(h);
    }
}

TEST(RunLengthFile, OnlyOneBitPicturesAreWritten)
{
    Owned grey(Picture(4, 2, 8, GreyRamp()).Handle());
    testkit::TempFile temp;
    CFile file;
    ASSERT_TRUE(file.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_EQ(WriteRLCCode(&file, static_cast<LPSTR>(GlobalLock(grey.handle))), 0);
    GlobalUnlock(grey.handle);
    // Not even a header may be left behind when the picture is refused.
    EXPECT_EQ(file.GetLength(), 0u);
}

// The picture may be as large as its header says: a few bytes of code cover
// a long blank row.
size_t RunLengthRequests(const uint8_t* data, size_t size)
{
    BITMAPINFOHEADER bi;
    // Without a whole header there are no dimensions to read, so the allowance rests on the file
    // size alone.
    if (size < sizeof bi)
        return PictureRequests(size);
    std::memcpy(&bi, data, sizeof bi);
    return PictureRequests(size, bi.biWidth, bi.biHeight, 1);
}

TEST(RunLengthFile, HostileFiles)
{
    testkit::MutationRun run("run-length");
    const int sizes[][2] = {{45, 7}, {8, 1}, {20, 3}, {70, 2}};
    for (const auto& size : sizes) {
        // Each seed is a valid file, named by its dimensions.
        Owned dib(Checker(size[0], size[1]));
        run.Seed(std::to_string(size[0]) + "x" + std::to_string(size[1]), RunLengthBytes(dib.handle));
    }
    testkit::ScratchFile file;
    EXPECT_TRUE(run.Library("Rastview.dll").AllowRequests(RunLengthRequests).Feed([&](const uint8_t* data, size_t size) {
        // The same scratch file is refilled for each input, and Owned releases any picture before
        // the next one.
        file.Rewrite(data, size);
        Owned dib(ReadRLCCode(&file));
        ExpectPictureOrReason(dib.handle, GetLastError());
    }));
}

} // namespace runlengthtest
