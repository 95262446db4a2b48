// Pictures of X windows are read from the dumps xwd writes: the pixel layout the dump's header
// gives is taken, and a dump that is cut short or of another kind gives no picture.
#include <testkit/XDisplay.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void PutWord(std::string& bytes, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A dump of two pixels, red and blue, in 32 or 24 bits with either byte order, after a window
// name and one colour entry as xwd writes them.
std::string Dump(unsigned long nBits, bool bMostFirst)
{
    const std::string name = "desk";
    const unsigned long nLine = 2 * nBits / 8 + 2;
    const unsigned long header[25] = {100 + static_cast<unsigned long>(name.size()) + 1, 7, 2, 24, 2, 1, 0,
                                      bMostFirst ? 1UL : 0UL, 32, 0, 32, nBits, nLine, 5, 0xFF0000, 0xFF00, 0xFF,
                                      8, 256, 1, 2, 1, 0, 0, 0};
    std::string bytes;
    for (unsigned long word : header)
        PutWord(bytes, word);
    bytes += name;
    bytes.push_back('\0');
    bytes += std::string(12, '\x7F');
    for (unsigned long pixel : {0xFF0000UL, 0x0000FFUL}) {
        std::string raw;
        for (unsigned long i = 0; i < nBits / 8; ++i)
            raw.push_back(static_cast<char>((pixel >> (8 * i)) & 0xFF));
        bytes += bMostFirst ? std::string(raw.rbegin(), raw.rend()) : raw;
    }
    bytes += std::string(2, '\0');  // the line's padding
    return bytes;
}

} // namespace

TEST(XwdDump, PixelsComeInTheLayoutTheHeaderGives)
{
    struct Case {
        unsigned long nBits;
        bool bMostFirst;
    };
    for (const Case& c : {Case{32, false}, Case{32, true}, Case{24, false}, Case{24, true}}) {
        const testkit::Pixels pixels = testkit::PixelsOfXwd(Dump(c.nBits, c.bMostFirst));
        ASSERT_EQ(pixels.width, 2) << c.nBits << " bits, most first " << c.bMostFirst;
        ASSERT_EQ(pixels.height, 1);
        EXPECT_EQ(pixels.At(0, 0), 0xFF0000u);
        EXPECT_EQ(pixels.At(1, 0), 0x0000FFu);
    }
}

TEST(XwdDump, ACutOrForeignDumpGivesNoPicture)
{
    const std::string whole = Dump(32, false);
    EXPECT_EQ(testkit::PixelsOfXwd(whole.substr(0, whole.size() - 4)).width, 0);
    EXPECT_EQ(testkit::PixelsOfXwd(whole.substr(0, 60)).width, 0);
    std::string bitmap = whole;
    bitmap[11] = 1;  // an XY bitmap, not a Z pixmap
    EXPECT_EQ(testkit::PixelsOfXwd(bitmap).width, 0);
}
