/*
 * Reads the pixels of windows and bitmaps as 0xRRGGBB values, compares them and writes them as PNG
 * files with a small compressor of its own. The readers each prepare a device context and share
 * ReadDC, which copies the area into a 32-bit bitmap in memory. WritePng lays out the rows,
 * compresses them and wraps them in checksummed chunks. The compressor looks for repeats at just
 * two distances, one pixel and one row back. Output paths for tests lie in a folder beside the
 * running program.
 */
#include <testkit/WindowPixels.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace testkit {

namespace {

// A width or height of zero or less gives an empty Pixels, without touching the source.
Pixels ReadDC(HDC hSource, int x, int y, int width, int height)
{
    Pixels pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgb.assign(static_cast<size_t>(width) * height, 0);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top down, so pixel (x, y) lies at y * width +
    // x. A positive one would turn the picture upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows have no padding, so the loop below can read them as one run of
    // DWORDs.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HDC hMem = CreateCompatibleDC(hSource);
    HBITMAP hDib = CreateDIBSection(hMem, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = SelectObject(hMem, hDib);
    BitBlt(hMem, 0, 0, width, height, hSource, x, y, SRCCOPY);
    // GDI may hold drawing calls back in a batch; the copy must be finished before the memory is
    // read directly.
    GdiFlush();
    const DWORD* pSource = static_cast<const DWORD*>(pBits);
    // The top byte of such a pixel carries no colour. Clearing it lets whole values be compared.
    for (size_t i = 0; i < pixels.rgb.size(); ++i)
        pixels.rgb[i] = pSource[i] & 0xFFFFFF;
    // A bitmap must be out of its device context before it is deleted.
    SelectObject(hMem, hOld);
    DeleteObject(hDib);
    DeleteDC(hMem);
    return pixels;
}

// The CRC-32 that PNG chunks carry, with its table built on the first call. Start with 0; as the
// value is inverted on entry and on return, an earlier result can be passed in to go on from it.
unsigned long Crc32(const unsigned char* pData, size_t n, unsigned long crc)
{
    static unsigned long table[256];
    static bool made = false;
    if (!made) {
        for (unsigned long k = 0; k < 256; ++k) {
            unsigned long c = k;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
            table[k] = c;
        }
        made = true;
    }
    crc ^= 0xFFFFFFFFUL;
    for (size_t i = 0; i < n; ++i)
        crc = table[(crc ^ pData[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFUL;
}

// Four bytes, highest first: 258 becomes 00 00 01 02.
void PutBigEndian(std::vector<unsigned char>& out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers the type and the data. type must
// have at least four characters.
void PutChunk(std::vector<unsigned char>& file, const char* type, const std::vector<unsigned char>& data)
{
    PutBigEndian(file, static_cast<unsigned long>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    PutBigEndian(file, Crc32(body.data(), body.size(), 0));
}

} // namespace

namespace windowpixels {

// Writes bits of a deflate stream, least significant bit first.
class BitWriter {
public:
    // Keeps a reference, so the vector must outlive the writer, and bytes appended to it directly
    // belong after a Flush.
    explicit BitWriter(std::vector<unsigned char>& out) : m_out(out) {}
    void Put(unsigned long value, int nBits)
    {
        for (int i = 0; i < nBits; ++i) {
            m_nByte |= static_cast<unsigned char>(((value >> i) & 1) << m_nBit);
            if (++m_nBit == 8)
                Flush();
        }
    }
    // Huffman codes go most significant bit first.
    void PutCode(unsigned long code, int nBits)
    {
        for (int i = nBits - 1; i >= 0; --i)
            Put((code >> i) & 1, 1);
    }
    // Fills the rest of a begun byte with zero bits; on a byte boundary it adds nothing.
    void Flush()
    {
        if (m_nBit == 0)
            return;
        m_out.push_back(m_nByte);
        m_nByte = 0;
        m_nBit = 0;
    }

private:
    std::vector<unsigned char>& m_out;
    unsigned char m_nByte = 0;
    int m_nBit = 0;
};

// A literal or length symbol in the fixed Huffman code.
void PutFixedSymbol(BitWriter& bits, int nSymbol)
{
    // The code's length depends on the range: literal 65 is 0x71 in 8 bits, literal 144 is 0x190
    // in 9, and symbol 256 is 0 in 7.
    if (nSymbol < 144)
        bits.PutCode(0x30 + nSymbol, 8);
    else if (nSymbol < 256)
        bits.PutCode(0x190 + nSymbol - 144, 9);
    else if (nSymbol < 280)
        bits.PutCode(nSymbol - 256, 7);
    else
        bits.PutCode(0xC0 + nSymbol - 280, 8);
}

const int LENGTH_BASES[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int DISTANCE_BASES[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int DISTANCE_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const size_t MAX_MATCH = 258;
const size_t MAX_DISTANCE = 32768;

// Needs a length from 3 to 258 and a distance from 1 to 32768; below these the searches would run
// off the front of the tables.
void PutMatch(BitWriter& bits, size_t nLength, size_t nDistance)
{
    // Finds the last base not above the length: 20 gives i = 12 with base 19, so symbol 269 and
    // then 1 in two extra bits. Starting from the top gives 258 its own symbol, 285.
    int i = 28;
    while (LENGTH_BASES[i] > static_cast<int>(nLength))
        --i;
    PutFixedSymbol(bits, 257 + i);
    bits.Put(nLength - LENGTH_BASES[i], LENGTH_EXTRA[i]);
    int d = 29;
    while (DISTANCE_BASES[d] > static_cast<int>(nDistance))
        --d;
    // Distance codes have 5 bits and go highest bit first, their extra bits lowest first. Distance
    // 31 gives d = 9 with base 25, then 6 in three bits.
    bits.PutCode(d, 5);
    bits.Put(nDistance - DISTANCE_BASES[d], DISTANCE_EXTRA[d]);
}

size_t MatchLength(const std::vector<unsigned char>& raw, size_t at, size_t nDistance)
{
    // A distance reaching before the start or beyond deflate's window counts as no match.
    if (nDistance == 0 || nDistance > at || nDistance > MAX_DISTANCE)
        return 0;
    size_t n = 0;
    // The match may run into the bytes it produces itself: distance 3 with length 258 repeats one
    // pixel 86 times.
    while (at + n < raw.size() && n < MAX_MATCH && raw[at + n] == raw[at + n - nDistance])
        ++n;
    return n;
}

// The rows as one block of the fixed Huffman code; repeats of the pixel before and of the row
// above become matches, which is most of a picture of windows.
std::vector<unsigned char> FixedHuffmanZlib(const std::vector<unsigned char>& raw, size_t nRowBytes)
{
    std::vector<unsigned char> out = {0x78, 0x01};
    BitWriter bits(out);
    // Marks the block as the last one; the two bits after it choose the fixed Huffman code.
    bits.Put(1, 1);
    bits.Put(1, 2);
    size_t at = 0;
    while (at < raw.size()) {
        size_t nBest = 0, nDistance = 0;
        for (size_t d : {size_t(3), nRowBytes}) {
            const size_t n = MatchLength(raw, at, d);
            // On a tie the pixel distance stays, as it is tried first.
            if (n > nBest) {
                nBest = n;
                nDistance = d;
            }
        }
        // Deflate has no match shorter than 3 bytes.
        if (nBest >= 3) {
            PutMatch(bits, nBest, nDistance);
            at += nBest;
        } else {
            PutFixedSymbol(bits, raw[at]);
            ++at;
        }
    }
    // Symbol 256 ends the block. The flush then completes its last byte, so that the checksum
    // starts on a byte boundary.
    PutFixedSymbol(bits, 256);
    bits.Flush();
    // Adler-32 over the uncompressed bytes, which closes a zlib stream. Reducing both sums at each
    // step keeps them below 65521, so b fits the upper 16 bits.
    unsigned long a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>((((b << 16) | a) >> shift) & 0xFF));
    return out;
}

} // namespace windowpixels

// The colour is 0xRRGGBB, with red highest, unlike a COLORREF, which has red lowest.
int Pixels::Count(DWORD colour) const
{
    int n = 0;
    for (DWORD p : rgb)
        n += p == colour;
    return n;
}

int Pixels::Differences(const Pixels& other) const
{
    // Pictures of unequal size have no matching positions, so all pixels of this one count as
    // different.
    if (other.width != width || other.height != height)
        return width * height;
    int n = 0;
    for (size_t i = 0; i < rgb.size(); ++i)
        n += rgb[i] != other.rgb[i];
    return n;
}

// The bitmap must not be selected into another device context, as GDI allows it in one at a time.
Pixels BitmapPixels(HBITMAP hBitmap)
{
    BITMAP info = {};
    GetObjectA(hBitmap, sizeof(info), &info);
    HDC hMem = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    Pixels pixels = ReadDC(hMem, 0, 0, info.bmWidth, info.bmHeight);
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
    return pixels;
}

Pixels ClientPixels(HWND hWnd)
{
    RECT client = {};
    GetClientRect(hWnd, &client);
    HDC hDC = GetDC(hWnd);
    Pixels pixels = ReadDC(hDC, 0, 0, client.right, client.bottom);
    ReleaseDC(hWnd, hDC);
    return pixels;
}

// Read through the window's own device context: under Wine the screen's context shows only the
// desktop, not the windows on it.
Pixels WindowPixels(HWND hWnd)
{
    RECT window = {};
    GetWindowRect(hWnd, &window);
    HDC hDC = GetWindowDC(hWnd);
    // The window's context has its origin at the corner of the frame, so reading starts at 0, 0
    // and not at the screen position.
    Pixels pixels = ReadDC(hDC, 0, 0, window.right - window.left, window.bottom - window.top);
    ReleaseDC(hWnd, hDC);
    return pixels;
}

bool WritePng(const std::string& path, const Pixels& pixels)
{
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(pixels.height) * (pixels.width * 3 + 1));
    for (int y = 0; y < pixels.height; ++y) {
        // Each row starts with a filter byte, 0 for bytes left as they are; a row of 10 pixels
        // thus takes 31 bytes.
        raw.push_back(0);
        for (int x = 0; x < pixels.width; ++x) {
            const DWORD p = pixels.At(x, y);
            raw.push_back(static_cast<unsigned char>((p >> 16) & 0xFF));
            raw.push_back(static_cast<unsigned char>((p >> 8) & 0xFF));
            raw.push_back(static_cast<unsigned char>(p & 0xFF));
        }
    }
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<unsigned char> header;
    PutBigEndian(header, static_cast<unsigned long>(pixels.width));
    PutBigEndian(header, static_cast<unsigned long>(pixels.height));
    // 8 bits a sample, colour type 2 for RGB, the standard compression and filter methods, and no
    // interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", windowpixels::FixedHuffmanZlib(raw, static_cast<size_t>(pixels.width) * 3 + 1));
    PutChunk(file, "IEND", {});
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (pFile == nullptr)
        return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), pFile) == file.size();
    // The file is closed even after a short write, and a failed close counts too, since buffered
    // bytes may reach the disk only then.
    return std::fclose(pFile) == 0 && ok;
}

} // namespace testkit

namespace testkit {

std::string TestOutputPath(const char* name)
{
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder(module);
    folder = folder.substr(0, folder.find_last_of('\\') + 1) + "output";
    // Fails when the folder exists already, which leaves the path just as usable.
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

} // namespace testkit
