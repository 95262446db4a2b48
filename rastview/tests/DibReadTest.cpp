/*
 * Tests for reading BMP and TIFF files into bitmaps in memory. Fixture files are read and compared
 * pixel by pixel, either with a function that gives the expected colours or with an uncompressed
 * copy of the same picture. Other tests change a few bytes of a fixture and expect a shifted
 * picture, a different ramp, or NULL with a particular last-error code. The final part feeds
 * changed copies of the fixtures to both readers, under a limit on how much memory they may
 * request.
 */
#include <rastview/DibRead.h>

#include "DibTestKit.h"

#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <functional>

using namespace dibtest;

namespace {

// The pictures the fixtures were made from, (x, y) from the top-left corner.
uint32_t Colours5x3(int x, int y)
{
    static const uint32_t rgb[3][5] = {
        {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000},
        {0x0A141E, 0xC86432, 0x808080, 0xFFFF00, 0x00FFFF},
        {0xFF00FF, 0x010203, 0xFAFBFC, 0x404040, 0x5AB42D},
    };
    return rgb[y][x];
}

// Making the 15-colour palettes, the tool merged black into (1, 2, 3).
uint32_t Colours5x3Palette(int x, int y)
{
    return x == 4 && y == 0 ? 0x010203 : Colours5x3(x, y);
}

uint32_t Colours6x4(int x, int y)
{
    // Numbers the 24 pixels row by row and gives them different colours. Pixel (0, 0) is 0x000DC8
    // and pixel (1, 0), with i = 1, is 0x2568FD.
    int i = y * 6 + x;
    return uint32_t((i * 37) % 256) << 16 | uint32_t((i * 91 + 13) % 256) << 8 | uint32_t((i * 53 + 200) % 256);
}

int GreyLevel5x3(int x, int y)
{
    // The levels are multiples of 17, so v / 17 gives an exact 4-bit sample: 221 becomes 13 and
    // 255 becomes 15.
    static const int level[3][5] = {{0, 17, 34, 51, 68}, {85, 102, 119, 136, 153}, {170, 187, 204, 221, 255}};
    return level[y][x];
}

bool Black9x3(int x, int y)
{
    // A '1' stands for a black pixel. Nine columns make each row spill into a second byte.
    static const char* rows[3] = {"101100101", "000000001", "111111110"};
    return rows[y][x] == '1';
}

uint32_t Grey(int v)
{
    // Repeats the level in all three channels, so 128 becomes 0x808080.
    return uint32_t(v) * 0x010101;
}

struct FixtureCase {
    const char* name;
    int width;
    int height;
    int bits;
    // Gives the expected colour for (x, y), counted from the top-left corner.
    std::function<uint32_t(int, int)> colour;
};

// Picks the reader by the file name and returns NULL if the file cannot be opened. The file closes
// on return, while the bitmap stays with the caller, who frees it.
HDIB ReadNamed(const std::string& name)
{
    CFile file;
    if (!file.Open(DataPath(name).c_str(), CFile::modeRead | CFile::shareDenyNone))
        return nullptr;
    return name.find(".tif") != std::string::npos ? setTIFFDIBData(&file) : setBMPDIBData(&file);
}

class FixtureRead : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureRead, GivesEveryPixel)
{
    const FixtureCase& c = GetParam();
    Owned dib(ReadNamed(c.name));
    ASSERT_NE(dib.handle, nullptr) << c.name;
    Decoded d(dib.handle);
    // A wrong size ends the test here, before the loops could ask for pixels the bitmap does not
    // have.
    ASSERT_EQ(d.width, c.width);
    ASSERT_EQ(d.height, c.height);
    EXPECT_EQ(d.bits, c.bits);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(d.Rgb(x, y), c.colour(x, y)) << c.name << " at " << x << "," << y;
}

const uint32_t kWhite = 0xFFFFFF;

// The depth listed is the one the reader has to produce, which is not always the file's own:
// grey2.tif holds 2-bit samples but comes back with 4 bits. For level 153 the 4-bit file gives
// sample 9 and grey 144, and the 2-bit file sample 1 and grey 64.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureRead, ::testing::Values(
    FixtureCase{"rgb24.bmp", 5, 3, 24, Colours5x3},
    FixtureCase{"core24.bmp", 5, 3, 24, Colours5x3},
    FixtureCase{"pal4.bmp", 5, 3, 4, Colours5x3Palette},
    FixtureCase{"pal8.bmp", 6, 4, 8, Colours6x4},
    FixtureCase{"core8.bmp", 6, 4, 8, Colours6x4},
    FixtureCase{"mono1.bmp", 9, 3, 1, [](int x, int y) { return Black9x3(x, y) ? 0 : kWhite; }},
    FixtureCase{"core1.bmp", 9, 3, 1, [](int x, int y) { return Black9x3(x, y) ? 0 : kWhite; }},
    FixtureCase{"rgb_strips.tif", 5, 3, 24, Colours5x3},
    FixtureCase{"rgb_planar.tif", 5, 3, 24, Colours5x3},
    FixtureCase{"pal.tif", 5, 3, 4, Colours5x3Palette},
    FixtureCase{"grey8.tif", 5, 3, 8, [](int x, int y) { return Grey(GreyLevel5x3(x, y)); }},
    // Four-bit samples v / 17 index a ramp of i * 16.
    FixtureCase{"grey4.tif", 5, 3, 4, [](int x, int y) { return Grey(16 * (GreyLevel5x3(x, y) / 17)); }},
    // Two-bit samples v / 85 widen to four bits over a ramp of i * 64.
    FixtureCase{"grey2.tif", 5, 3, 4, [](int x, int y) { return Grey(64 * (GreyLevel5x3(x, y) / 85)); }},
    // A one-bit grey ramp is 0 and 128.
    FixtureCase{"mono.tif", 9, 3, 1, [](int x, int y) { return Black9x3(x, y) ? 0 : Grey(128); }}));

// Both pictures hold the same pixels; the first must come back in the plain
// form: a 40-byte header and uncompressed rows, bottom row first.
void ExpectPlainFormOf(HDIB got, HDIB plain, const std::string& what)
{
    ASSERT_NE(got, nullptr) << what << ": refused with " << GetLastError();
    ASSERT_NE(plain, nullptr) << what;
    Decoded g(got);
    Decoded p(plain);
    // The form is asked of the converted picture alone; the copy serves just for its size and
    // colours.
    EXPECT_EQ(g.headerSize, 40u) << what;
    EXPECT_EQ(g.compression, uint32_t(BI_RGB)) << what;
    ASSERT_EQ(g.width, p.width) << what;
    ASSERT_EQ(g.height, p.height) << what;
    // Colours are compared and not indices or depths, so two pictures that store their pixels
    // differently can still match.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            EXPECT_EQ(g.Rgb(x, y), p.Rgb(x, y)) << what << " at " << x << "," << y;
}

struct ConvertedCase {
    const char* name;
    // A file with the same pixels that needs no conversion. Its reading is covered by the same
    // reader, so both sides pass through setBMPDIBData or setTIFFDIBData.
    const char* plainCopy;
};

class ConvertedRead : public ::testing::TestWithParam<ConvertedCase> {};

TEST_P(ConvertedRead, GivesThePixelsOfAnUncompressedBottomUpCopy)
{
    const ConvertedCase& c = GetParam();
    Owned got(ReadNamed(c.name));
    Owned plain(ReadNamed(c.plainCopy));
    ExpectPlainFormOf(got.handle, plain.handle, c.name);
}

// Each picture as the program named wrote it, beside a copy without compression.
INSTANTIATE_TEST_SUITE_P(Fixtures, ConvertedRead, ::testing::Values(
    // ImageMagick: runs of one pixel that run on into the row's padding.
    ConvertedCase{"rle8.bmp", "rle8_plain.bmp"},
    // GIMP, with the 124-byte header: absolute runs of odd length.
    ConvertedCase{"rle8_v5.bmp", "rle8_v5_plain.bmp"},
    ConvertedCase{"rle4.bmp", "rle4_plain.bmp"},
    // Java's image writer.
    ConvertedCase{"topdown.bmp", "topdown_plain.bmp"},
    ConvertedCase{"rgb555.bmp", "rgb555_plain.bmp"},
    // ImageMagick's 124-byte header, with and without colour masks.
    ConvertedCase{"v5.bmp", "v5_plain.bmp"},
    ConvertedCase{"argb32.bmp", "v5_plain.bmp"},
    // libtiff's copy of a grey picture into separate planes.
    ConvertedCase{"planar_grey.tif", "grey8.tif"}));

TEST(BmpRead, HeaderOf108BytesIsTaken)
{
    // The 124-byte header less its last 16 bytes (colour profile fields).
    std::vector<BYTE> bytes = FixtureBytes("v5.bmp");
    // The information header starts at byte 14, after the file header. Removing its bytes 108 to
    // 123 moves everything behind it 16 bytes forward.
    bytes.erase(bytes.begin() + 14 + 108, bytes.begin() + 14 + 124);
    // The header states its own size in its first field, which has to agree with the bytes left.
    Put32(&bytes, 14, 108);
    uint32_t offBits;
    std::memcpy(&offBits, bytes.data() + 10, sizeof offBits);
    // The field at byte 10 says where the rows begin. It has to drop by 16 as well, or the reader
    // would start 16 bytes too late.
    Put32(&bytes, 10, offBits - 16);
    FileOf f(bytes);
    Owned got(setBMPDIBData(&f.file));
    Owned plain(ReadNamed("v5_plain.bmp"));
    ExpectPlainFormOf(got.handle, plain.handle, "108-byte header");
}

// An 8-bit run-length picture of width 4, height 3 and three colours.
std::vector<BYTE> RunLengthFile(const std::vector<BYTE>& code)
{
    // A file header, a 40-byte information header and three table entries of 4 bytes. The bytes
    // not set below stay 0, so the row offset is 0 and all three entries are black. Tests using
    // this file therefore have to compare indices and not colours.
    std::vector<BYTE> bytes(14 + 40 + 12);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(&bytes, 14, 40);
    Put32(&bytes, 18, 4);
    Put32(&bytes, 22, 3);
    Put16(&bytes, 26, 1);
    Put16(&bytes, 28, 8);
    Put32(&bytes, 30, BI_RLE8);
    // The count of used colours. It makes the table 12 bytes long, so the code appended below
    // starts right behind it.
    Put32(&bytes, 46, 3);
    bytes.insert(bytes.end(), code.begin(), code.end());
    return bytes;
}

TEST(BmpRead, RunLengthMovesAndEndsEarly)
{
    // Two pixels of 1; a move one right and one up; one pixel of 2; the end.
    FileOf f(RunLengthFile({2, 1, 0, 2, 1, 1, 1, 2, 0, 1}));
    Owned dib(setBMPDIBData(&f.file));
    ASSERT_NE(dib.handle, nullptr);
    Decoded d(dib.handle);
    // Listed from the top row down. Pixels that the code skips or does not reach must read as
    // index 0.
    const int expected[3][4] = {{0, 0, 0, 0}, {0, 0, 0, 2}, {1, 1, 0, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(d.Index(x, y), expected[y][x]) << x << "," << y;
}

TEST(TiffRead, WidenedDepthsDeclareTheirTableAndPackSamples)
{
    CFile file;
    ASSERT_TRUE(file.Open(DataPath("grey2.tif").c_str(), CFile::modeRead | CFile::shareDenyNone));
    Owned dib(setTIFFDIBData(&file));
    ASSERT_NE(dib.handle, nullptr);
    LPSTR p = static_cast<LPSTR>(GlobalLock(dib.handle));
    // The table has the 4 greys of a 2-bit sample although the pixels are 4 bits wide. The header
    // has to declare that count, because the place of the rows follows from it.
    EXPECT_EQ(DIBNumColors(p), 4);
    // Bottom row of the picture first: samples 2, 2, 2, 2, 3.
    const BYTE* row = reinterpret_cast<const BYTE*>(FindDIBBits(p));
    EXPECT_EQ(row[0], 0x22);
    EXPECT_EQ(row[1], 0x22);
    // Two samples share a byte, the left one in the high half. The fifth sample, 3, is alone in
    // its byte, and the low half is padding.
    EXPECT_EQ(row[2], 0x30);
    GlobalUnlock(dib.handle);
}

TEST(TiffRead, ResolutionBecomesPixelsPerMetre)
{
    CFile file;
    ASSERT_TRUE(file.Open(DataPath("rgb_strips.tif").c_str(), CFile::modeRead | CFile::shareDenyNone));
    Owned dib(setTIFFDIBData(&file));
    ASSERT_NE(dib.handle, nullptr);
    Decoded d(dib.handle);
    // The bitmap header counts pixels per metre, so 30000 means 300 per centimetre or 762 per
    // inch.
    EXPECT_EQ(d.xPerMetre, 30000);
    EXPECT_EQ(d.yPerMetre, 30000);
}

// Offset of the directory entry of a tag in a little-endian file.
size_t EntryOf(const std::vector<BYTE>& b, uint16_t tag)
{
    // Bytes 4 to 7 of a TIFF header give the offset of the directory. It starts with a 2-byte
    // count, followed by entries of 12 bytes.
    uint32_t ifd;
    std::memcpy(&ifd, b.data() + 4, 4);
    uint16_t count;
    std::memcpy(&count, b.data() + ifd, 2);
    for (size_t i = 0; i < count; ++i) {
        size_t at = ifd + 2 + 12 * i;
        uint16_t t;
        // Copied instead of read through a pointer, as the directory can begin at an address that
        // does not suit the type.
        std::memcpy(&t, b.data() + at, 2);
        if (t == tag)
            return at;
    }
    // Records a failure and goes on, since the fatal assertions cannot be used in a function that
    // returns a value.
    ADD_FAILURE() << "tag " << tag << " missing";
    return 0;
}

void SetLong(std::vector<BYTE>* b, uint16_t tag, uint32_t value)
{
    size_t at = EntryOf(*b, tag);
    // An entry holds the tag, the type at byte 2, the count at byte 4 and the value at byte 8.
    // Type 4 is a 32-bit number, so the new value fits in the entry even where the file had used a
    // 16-bit one.
    Put16(b, at + 2, 4);
    Put32(b, at + 4, 1);
    Put32(b, at + 8, value);
}

uint32_t ValueOf(const std::vector<BYTE>& b, uint16_t tag)
{
    // Returns the last 4 bytes of the entry as they are. If the values do not fit there, as with
    // the offsets of several strips, this is the file position of the list and not a value from
    // it.
    uint32_t v;
    std::memcpy(&v, b.data() + EntryOf(b, tag) + 8, 4);
    return v;
}

struct Damage {
    const char* what;
    const char* fixture;
    // Changes the fixture's bytes in place before they are read.
    std::function<void(std::vector<BYTE>*)> apply;
    // The last-error code that the reader must leave behind.
    DWORD reason;
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsRefused)
{
    const Damage& d = GetParam();
    std::vector<BYTE> bytes = FixtureBytes(d.fixture);
    // Checked before the damage is applied, since one case empties the bytes on purpose and a
    // missing fixture would look the same.
    ASSERT_FALSE(bytes.empty());
    d.apply(&bytes);
    FileOf f(bytes);
    bool tiff = std::string(d.fixture).find(".tif") != std::string::npos;
    HDIB h = tiff ? setTIFFDIBData(&f.file) : setBMPDIBData(&f.file);
    // Taken straight after the reader, before another system call can replace the code.
    DWORD reason = GetLastError();
    EXPECT_EQ(h, nullptr) << d.what;
    EXPECT_EQ(reason, d.reason) << d.what;
    // If a damaged file was accepted after all, its bitmap is still freed.
    if (h)
        GlobalFree(h);
}

// The file ends before the data that its own fields ask for.
const DWORD kCutShort = ERROR_HANDLE_EOF;
// A field has a value that cannot be right, or two fields do not agree.
const DWORD kContradicts = ERROR_INVALID_DATA;
// The file may be well formed, but it uses a form the reader does not handle.
const DWORD kNotTaken = ERROR_NOT_SUPPORTED;

// Byte 14 holds the header size, 18 the width, 22 the height, 28 the depth, 30 the compression and
// 46 the colour count; a core header has 16-bit sizes at 18 and 20. Width 6 needs rows of 18 bytes
// padded to 20 where the file has 16. The wrapping case needs 0x10000000 * 3 * 0x10 = 0x300000000
// bytes, whose low 32 bits are 0, so a 32-bit product would pass as an empty picture. The negative
// width times 3 wraps to 1 in the same way.
INSTANTIATE_TEST_SUITE_P(Bmp, DamagedFile, ::testing::Values(
    Damage{"empty file", "rgb24.bmp", [](std::vector<BYTE>* b) { b->clear(); }, kCutShort},
    Damage{"shorter than the file header", "rgb24.bmp", [](std::vector<BYTE>* b) { b->resize(13); }, kCutShort},
    Damage{"foreign signature", "rgb24.bmp", [](std::vector<BYTE>* b) { (*b)[1] = 'X'; }, ERROR_BAD_FORMAT},
    Damage{"last row cut short", "rgb24.bmp", [](std::vector<BYTE>* b) { b->pop_back(); }, kCutShort},
    Damage{"header of an unknown size", "rgb24.bmp", [](std::vector<BYTE>* b) { Put32(b, 14, 99); }, kNotTaken},
    Damage{"header of another system's form", "rgb24.bmp", [](std::vector<BYTE>* b) { Put32(b, 14, 64); }, kNotTaken},
    Damage{"header larger than the file", "rgb24.bmp", [](std::vector<BYTE>* b) { b->resize(40); }, kCutShort},
    Damage{"later header cut short", "v5.bmp", [](std::vector<BYTE>* b) { b->resize(14 + 100); }, kCutShort},
    Damage{"width past the file", "rgb24.bmp", [](std::vector<BYTE>* b) { Put32(b, 18, 6); }, kCutShort},
    Damage{"height past the file", "rgb24.bmp", [](std::vector<BYTE>* b) { Put32(b, 22, 0x40000000); }, kCutShort},
    Damage{"negative width", "rgb24.bmp", [](std::vector<BYTE>* b) { Put32(b, 18, 0xAAAAAAAB); }, kContradicts},
    Damage{"image size wrapping 32 bits", "rgb24.bmp",
        [](std::vector<BYTE>* b) { Put32(b, 18, 0x10000000); Put32(b, 22, 0x10); }, kCutShort},
    Damage{"zero width", "rgb24.bmp", [](std::vector<BYTE>* b) { Put32(b, 18, 0); }, kContradicts},
    Damage{"odd depth", "rgb24.bmp", [](std::vector<BYTE>* b) { Put16(b, 28, 3); }, kContradicts},
    Damage{"colour table past the file", "pal8.bmp", [](std::vector<BYTE>* b) { b->resize(14 + 40 + 1000); }, kCutShort},
    Damage{"more colours than the depth holds", "pal4.bmp", [](std::vector<BYTE>* b) { Put32(b, 46, 17); }, kContradicts},
    Damage{"colour count beyond 256", "rgb24.bmp", [](std::vector<BYTE>* b) { Put32(b, 46, 300); }, kContradicts},
    Damage{"core header of zero width", "core24.bmp", [](std::vector<BYTE>* b) { Put16(b, 18, 0); }, kContradicts},
    Damage{"core rows past the file", "core8.bmp", [](std::vector<BYTE>* b) { Put16(b, 20, 5); }, kCutShort},
    Damage{"top-down rows cut short", "topdown.bmp", [](std::vector<BYTE>* b) { b->pop_back(); }, kCutShort},
    Damage{"height of the most negative number", "topdown.bmp",
        [](std::vector<BYTE>* b) { Put32(b, 22, 0x80000000); }, kContradicts},
    Damage{"run-length code cut before its end mark", "rle8.bmp",
        [](std::vector<BYTE>* b) { b->resize(b->size() - 2); }, kCutShort},
    Damage{"absolute run past the end of the code", "rle8_v5.bmp",
        [](std::vector<BYTE>* b) { b->resize(14 + 124 + 4 * 24 + 5); }, kCutShort},
    Damage{"run-length rows stored top-down", "rle8.bmp", [](std::vector<BYTE>* b) { Put32(b, 22, uint32_t(-5)); },
        kContradicts},
    Damage{"8-bit runs in a 4-bit picture", "rle4.bmp", [](std::vector<BYTE>* b) { Put32(b, 30, BI_RLE8); },
        kContradicts},
    Damage{"embedded JPEG", "v5.bmp", [](std::vector<BYTE>* b) { Put32(b, 30, BI_JPEG); }, kNotTaken},
    Damage{"colour masks of five, six and five bits", "rgb565.bmp", [](std::vector<BYTE>*) {}, kNotTaken},
    Damage{"colour masks cut short", "rgb555.bmp", [](std::vector<BYTE>* b) { b->resize(14 + 44); }, kCutShort}));

// The tags are 256 width, 257 height, 273 strip offsets, 278 rows per strip and 320 colour map.
// Width and height of 0x10000 multiply to 0 in 32 bits, and a width of 0x10005 cut to 16 bits
// would be 5, the true width, so both show whether sizes are worked out in full. ValueOf of tag
// 273 finds the list of strip offsets; 8 bytes further on is its third entry.
INSTANTIATE_TEST_SUITE_P(Tiff, DamagedFile, ::testing::Values(
    Damage{"shorter than the header", "rgb_strips.tif", [](std::vector<BYTE>* b) { b->resize(7); }, kCutShort},
    Damage{"Motorola byte order", "rgb_strips.tif", [](std::vector<BYTE>* b) { (*b)[0] = (*b)[1] = 'M'; }, kNotTaken},
    Damage{"wrong version", "rgb_strips.tif", [](std::vector<BYTE>* b) { Put16(b, 2, 43); }, ERROR_BAD_FORMAT},
    Damage{"compressed strips", "lzw.tif", [](std::vector<BYTE>*) {}, kNotTaken},
    Damage{"directory past the end", "rgb_strips.tif", [](std::vector<BYTE>* b) { Put32(b, 4, 0xFFFFFFF0); }, kCutShort},
    Damage{"entry count past the end", "rgb_strips.tif",
        [](std::vector<BYTE>* b) { uint32_t ifd; std::memcpy(&ifd, b->data() + 4, 4); Put16(b, ifd, 0xFFFF); }, kCutShort},
    Damage{"RowsPerStrip of 0", "rgb_strips.tif", [](std::vector<BYTE>* b) { SetLong(b, 278, 0); }, kContradicts},
    Damage{"strip beyond the end", "rgb_strips.tif",
        [](std::vector<BYTE>* b) { Put32(b, ValueOf(*b, 273), 0xFFFFFF00); }, kCutShort},
    Damage{"strip running past the end", "rgb_strips.tif",
        [](std::vector<BYTE>* b) { Put32(b, ValueOf(*b, 273) + 8, uint32_t(b->size() - 4)); }, kCutShort},
    Damage{"fewer strips than rows need", "rgb_strips.tif",
        [](std::vector<BYTE>* b) { Put32(b, EntryOf(*b, 273) + 4, 2); }, kContradicts},
    Damage{"strip table past the end", "rgb_strips.tif",
        [](std::vector<BYTE>* b) { Put32(b, EntryOf(*b, 273) + 4, 0x40000000); }, kCutShort},
    Damage{"height beyond the strips", "grey8.tif", [](std::vector<BYTE>* b) { SetLong(b, 257, 100); }, kCutShort},
    Damage{"zero width", "grey8.tif", [](std::vector<BYTE>* b) { SetLong(b, 256, 0); }, kContradicts},
    Damage{"block size wrapping 32 bits", "grey8.tif",
        [](std::vector<BYTE>* b) { SetLong(b, 256, 0x10000); SetLong(b, 257, 0x10000); }, kCutShort},
    Damage{"row size past 16 bits", "grey8.tif", [](std::vector<BYTE>* b) { SetLong(b, 256, 0x10005); }, kCutShort},
    Damage{"colour map past the end", "pal.tif",
        [](std::vector<BYTE>* b) { Put32(b, EntryOf(*b, 320) + 8, 0xFFFFFF00); }, kCutShort},
    Damage{"separate grey planes cut short", "planar_grey.tif",
        [](std::vector<BYTE>* b) { Put32(b, ValueOf(*b, 273) + 4, uint32_t(b->size() - 2)); }, kCutShort}));

TEST(TiffRead, SixteenBitSamplesGiveBlankTrueColourRows)
{
    std::vector<BYTE> bytes = FixtureBytes("grey8.tif");
    size_t at = EntryOf(bytes, 258);
    // Tag 258 is the number of bits per sample. A single 16-bit value lies in the first two bytes
    // of the value field, so it can be changed in place.
    Put16(&bytes, at + 8, 16);
    FileOf f(bytes);
    Owned dib(setTIFFDIBData(&f.file));
    ASSERT_NE(dib.handle, nullptr);
    Decoded d(dib.handle);
    // The file is not refused: the result has the right size and is black throughout, at 24 bits.
    EXPECT_EQ(d.bits, 24);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            EXPECT_EQ(d.Rgb(x, y), 0u);
}

TEST(TiffRead, WhiteIsZeroTurnsTheRamp)
{
    std::vector<BYTE> bytes = FixtureBytes("mono.tif");
    // Tag 262 says how samples map to brightness, and 0 means that sample 0 is white. The ramp 0,
    // 128 then becomes 255 - 0 = 255 and 255 - 128 = 127.
    Put16(&bytes, EntryOf(bytes, 262) + 8, 0);
    FileOf f(bytes);
    Owned dib(setTIFFDIBData(&f.file));
    ASSERT_NE(dib.handle, nullptr);
    Decoded d(dib.handle);
    // Index 0 is white (255), index 1 is 127.
    EXPECT_EQ(d.Rgb(0, 0), Grey(255));
    EXPECT_EQ(d.Rgb(1, 0), Grey(127));
}

TEST(BmpRead, GapBeforeTheRowsIsReadAsPixels)
{
    // Two bytes between the table and the rows of a 1-bit picture shift its rows.
    std::vector<BYTE> bytes = FixtureBytes("mono1.bmp");
    // Inserted right behind the two table entries, while the file header's row offset stays as it
    // was. The reader therefore has to take these two bytes as the start of the first stored row.
    bytes.insert(bytes.begin() + 14 + 40 + 8, {0xFF, 0x00});
    FileOf f(bytes);
    Owned dib(setBMPDIBData(&f.file));
    ASSERT_NE(dib.handle, nullptr);
    Decoded d(dib.handle);
    // The first stored row is the bottom one. Its first byte is now 0xFF, so pixel 0 is 1; pixel 8
    // is the top bit of the second byte, 0x00.
    EXPECT_EQ(d.Index(0, d.height - 1), 1);
    EXPECT_EQ(d.Index(8, d.height - 1), 0);
}

// A writer may leave room between the colour table and the rows; the file
// header's offset of the rows tells where they begin, in every form.
TEST(BmpRead, RowsBeginWhereTheFileHeaderSays)
{
    // These cover a top-down picture, a long header, colour masks and a plain 1-bit picture. The
    // last needs no converted copy and is compared with its own unchanged file.
    const ConvertedCase cases[] = {{"topdown.bmp", "topdown_plain.bmp"},
                                   {"v5.bmp", "v5_plain.bmp"},
                                   {"rgb555.bmp", "rgb555_plain.bmp"},
                                   {"mono1.bmp", "mono1.bmp"}};
    for (const ConvertedCase& c : cases) {
        std::vector<BYTE> bytes = FixtureBytes(c.name);
        uint32_t offBits;
        std::memcpy(&offBits, bytes.data() + 10, sizeof offBits);
        // The filler goes in exactly where the rows began. If the offset were ignored, the filler
        // would turn up as pixels. Its 6 bytes are not a multiple of 4, so the rows need not begin
        // on a 32-bit boundary.
        bytes.insert(bytes.begin() + offBits, {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA});
        // In contrast to the test before, the header is told about the gap, and the picture has to
        // come out unchanged.
        Put32(&bytes, 10, offBits + 6);
        FileOf f(bytes);
        Owned got(setBMPDIBData(&f.file));
        Owned plain(ReadNamed(c.plainCopy));
        ExpectPlainFormOf(got.handle, plain.handle, c.name);
    }
}

TEST(FileType, ByTheLastExtension)
{
    // The answer is 1 for a name ending in .bmp, in upper or lower case, and 2 for the other names
    // here. That includes a bare "bmp" without a dot and an empty name.
    EXPECT_EQ(JudgeFileType("a.bmp"), 1);
    EXPECT_EQ(JudgeFileType("C:\\pics\\A.BmP"), 1);
    EXPECT_EQ(JudgeFileType("a.bmp.tif"), 2);
    EXPECT_EQ(JudgeFileType("a.TIF"), 2);
    EXPECT_EQ(JudgeFileType("bmp"), 2);
    EXPECT_EQ(JudgeFileType(""), 2);
}

TEST(MyRead, ReadsInPiecesAndReportsAShortRead)
{
    // More than 65535 bytes, so the length does not fit in 16 bits.
    std::vector<BYTE> bytes(70000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = BYTE(i * 7);
    FileOf f(bytes);
    std::vector<BYTE> got(bytes.size());
    EXPECT_EQ(MyRead(f.file.m_hFile, got.data(), DWORD(got.size())), 1);
    EXPECT_EQ(got, bytes);
    // From byte 10 there are 69990 bytes left, but 70000 are asked for, so the read comes up short
    // and must answer 0.
    f.file.Seek(10, CFile::begin);
    EXPECT_EQ(MyRead(f.file.m_hFile, got.data(), DWORD(got.size())), 0);
}

size_t RequestsForTheBytes(const uint8_t*, size_t size)
{
    // The limit follows from the file's length alone; the content does not matter.
    return PictureRequests(size);
}

// A run-length picture may be as large as its header says: its code can
// leave any part of it blank.
size_t RequestsForTheHeader(const uint8_t* data, size_t size)
{
    BITMAPINFOHEADER bi;
    // Without a full header there are no sizes to read, so the file's length sets the limit.
    if (size < 14 + sizeof bi)
        return PictureRequests(size);
    std::memcpy(&bi, data + 14, sizeof bi);
    // A header shorter than 40 bytes keeps its sizes elsewhere, so these fields would mean
    // something different. Without run-length code the rows have to be in the file, and its length
    // is then limit enough.
    if (bi.biSize < sizeof bi || (bi.biCompression != BI_RLE8 && bi.biCompression != BI_RLE4))
        return PictureRequests(size);
    // Four-bit runs are allowed 8 bits a pixel as well, which is more than they need.
    return PictureRequests(size, bi.biWidth, bi.biHeight, 8);
}

// Damaged copies of every fixture of the kind: the reader returns a whole
// picture or NULL with one of its reasons.
void ReadHostileFiles(const char* kind, const char* extension, HDIB (*reader)(CFile*),
                      size_t (*allowance)(const uint8_t*, size_t))
{
    testkit::MutationRun run(kind);
    WIN32_FIND_DATAA found;
    // Finds the fixtures by their extension, so a file added to the data directory takes part
    // without a change here.
    HANDLE search = FindFirstFileA(DataPath(std::string("*") + extension).c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // The search has already delivered its first name when it is opened, so the body runs before
    // the next one is asked for.
    do
        run.Seed(found.cFileName, FixtureBytes(found.cFileName));
    while (FindNextFileA(search, &found));
    FindClose(search);
    // One file serves all inputs and is rewritten for each, which spares creating a new one every
    // time.
    testkit::ScratchFile file;
    EXPECT_TRUE(run.Library("Rastview.dll").AllowRequests(allowance).Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        // Frees the picture at the end of each input, so that a long run does not pile up memory.
        Owned dib(reader(&file));
        // A handle must hold a whole picture, and NULL must come with one of the reader's error
        // codes.
        ExpectPictureOrReason(dib.handle, GetLastError());
    }));
}

TEST(BmpRead, HostileFiles)
{
    // Run-length code lets a short file describe a large picture, so the limit has to look at the
    // header too.
    ReadHostileFiles("BMP", ".bmp", setBMPDIBData, RequestsForTheHeader);
}

TEST(TiffRead, HostileFiles)
{
    // Compressed strips are refused, so the rows come from the file as they are and its length is
    // enough to set the limit.
    ReadHostileFiles("TIFF", ".tif", setTIFFDIBData, RequestsForTheBytes);
}

} // namespace
