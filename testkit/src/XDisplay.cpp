/*
 * Drives and observes X windows through native tools: xdotool sends input, and xwd dumps a window
 * found by its name. The dump is read back and decoded into the same Pixels the other readers
 * give. Decoding takes the header first, checks format and sizes against the bytes at hand, and
 * only then reads pixels; a dump it does not accept gives an empty Pixels.
 */
#include <testkit/XDisplay.h>

#include <testkit/GoldenBytes.h>
#include <testkit/NativeTool.h>

namespace testkit {

namespace xdisplay {

const size_t HEADER_WORDS = 25;

// Fields of the dump's header, by their index in it.
enum HeaderField {
    HEADER_SIZE = 0,
    PIXMAP_FORMAT = 2,
    PIXMAP_WIDTH = 4,
    PIXMAP_HEIGHT = 5,
    BYTE_ORDER = 7,
    BITS_PER_PIXEL = 11,
    BYTES_PER_LINE = 12,
    RED_MASK = 14,
    GREEN_MASK = 15,
    BLUE_MASK = 16,
    COLOUR_COUNT = 19,
};
const unsigned long Z_PIXMAP = 2;
const size_t COLOUR_ENTRY_SIZE = 12;

// The header is stored highest byte first on every machine. The caller must see that four bytes
// lie at the position; the cast keeps bytes above 0x7F from being sign-extended.
unsigned long BigEndian(const std::string& bytes, size_t at)
{
    unsigned long value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Tells how far to shift a colour down to bit 0: the mask 0xFF0000 gives 16.
int LowestBit(unsigned long mask)
{
    int shift = 0;
    while (shift < 32 && (mask & (1UL << shift)) == 0)
        ++shift;
    return shift;
}

// Bytes 11 22 33 become 0x112233 with the highest first and 0x332211 otherwise.
unsigned long PixelAt(const std::string& bytes, size_t at, size_t nBytes, bool bMostFirst)
{
    unsigned long value = 0;
    for (size_t i = 0; i < nBytes; ++i) {
        const unsigned long byte = static_cast<unsigned char>(bytes[at + i]);
        value |= bMostFirst ? byte << (8 * (nBytes - 1 - i)) : byte << (8 * i);
    }
    return value;
}

} // namespace xdisplay

bool XInput(const std::string& arguments)
{
    const NativeRun run = RunNativeCommand("/usr/bin/xdotool " + arguments, TestOutputPath("xinput"));
    return run.error.empty() && run.exitCode == 0;
}

Pixels PixelsOfXwd(const std::string& bytes)
{
    using namespace xdisplay;
    Pixels pixels;
    if (bytes.size() < HEADER_WORDS * 4)
        return pixels;
    unsigned long header[HEADER_WORDS];
    for (size_t i = 0; i < HEADER_WORDS; ++i)
        header[i] = BigEndian(bytes, i * 4);
    const unsigned long nBits = header[BITS_PER_PIXEL];
    if (header[PIXMAP_FORMAT] != Z_PIXMAP || (nBits != 24 && nBits != 32) || header[PIXMAP_WIDTH] > 16384 ||
        header[PIXMAP_HEIGHT] > 16384)
        return pixels;
    const size_t nWidth = header[PIXMAP_WIDTH];
    const size_t nHeight = header[PIXMAP_HEIGHT];
    const size_t nLine = header[BYTES_PER_LINE];
    const size_t nPixelBytes = nBits / 8;
    // The pixels follow the header, whose stated size may exceed the 25 words read here, and the
    // colour table.
    const size_t nStart = header[HEADER_SIZE] + header[COLOUR_COUNT] * COLOUR_ENTRY_SIZE;
    // Rows may be padded, so a line can be longer than its pixels need. Dividing the bytes left by
    // the line length counts the whole rows present.
    if (nLine < nWidth * nPixelBytes || nStart > bytes.size() || (bytes.size() - nStart) / nLine < nHeight)
        return pixels;
    const int shifts[3] = {LowestBit(header[RED_MASK]), LowestBit(header[GREEN_MASK]), LowestBit(header[BLUE_MASK])};
    const bool bMostFirst = header[BYTE_ORDER] != 0;
    pixels.width = static_cast<int>(nWidth);
    pixels.height = static_cast<int>(nHeight);
    pixels.rgb.resize(nWidth * nHeight);
    for (size_t y = 0; y < nHeight; ++y) {
        for (size_t x = 0; x < nWidth; ++x) {
            const unsigned long p = PixelAt(bytes, nStart + y * nLine + x * nPixelBytes, nPixelBytes, bMostFirst);
            pixels.rgb[y * nWidth + x] = (((p >> shifts[0]) & 0xFF) << 16) | (((p >> shifts[1]) & 0xFF) << 8) |
                                         ((p >> shifts[2]) & 0xFF);
        }
    }
    return pixels;
}

Pixels XWindowPixels(const std::string& windowName)
{
    const std::string dump = TestOutputPath("xwindow.xwd");
    // A dump left by an earlier run must not be taken for this one's.
    DeleteFileA(dump.c_str());
    const NativeRun run = RunNativeCommand(
        "/usr/bin/xwd -silent -name '" + windowName + "' -out '" + UnixPathOf(dump) + "'", dump);
    if (!run.error.empty() || run.exitCode != 0)
        return Pixels();
    const Bytes bytes = ReadFileBytes(dump);
    return PixelsOfXwd(std::string(bytes.begin(), bytes.end()));
}

} // namespace testkit
