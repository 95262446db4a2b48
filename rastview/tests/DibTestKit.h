#pragma once
// Small pictures built in memory, an independent pixel decoder and file
// helpers for the bitmap tests.
#include <rastview/Dib.h>

#include <classlib/File.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace dibtest {

inline std::string DataPath(const std::string& name)
{
    return std::string(VX_TEST_DIR) + "/tests/data/" + name;
}

inline uint32_t Stride(int width, int bits)
{
    return ((uint32_t(width) * bits + 31) / 32) * 4;
}

// A packed bitmap with an information header and the given colour table;
// pixel values are set with SetPixel, (x, y) from the top-left corner.
class Picture {
public:
    Picture(int width, int height, int bits, const std::vector<RGBQUAD>& table = {})
        : m_width(width), m_height(height), m_bits(bits), m_colours(int(table.size()))
    {
        BITMAPINFOHEADER bi = {};
        bi.biSize = 40;
        bi.biWidth = width;
        bi.biHeight = height;
        bi.biPlanes = 1;
        bi.biBitCount = WORD(bits);
        bi.biClrUsed = (bits <= 8 && table.size() != (size_t(1) << bits)) ? DWORD(table.size()) : 0;
        m_bytes.resize(40 + 4 * table.size() + size_t(Stride(width, bits)) * height);
        std::memcpy(m_bytes.data(), &bi, 40);
        if (!table.empty())
            std::memcpy(m_bytes.data() + 40, table.data(), 4 * table.size());
    }

    BYTE* Row(int y) { return m_bytes.data() + 40 + 4 * m_colours + size_t(m_height - 1 - y) * Stride(m_width, m_bits); }
    BITMAPINFOHEADER* Header() { return reinterpret_cast<BITMAPINFOHEADER*>(m_bytes.data()); }

    // v is an index, or 0x00RRGGBB for 24 bits.
    void SetPixel(int x, int y, uint32_t v)
    {
        BYTE* row = Row(y);
        switch (m_bits) {
        case 1:
            row[x / 8] = BYTE((row[x / 8] & ~(0x80 >> (x % 8))) | ((v & 1) ? (0x80 >> (x % 8)) : 0));
            break;
        case 4:
            row[x / 2] = BYTE((x % 2) ? ((row[x / 2] & 0xF0) | (v & 15)) : ((row[x / 2] & 0x0F) | ((v & 15) << 4)));
            break;
        case 8:
            row[x] = BYTE(v);
            break;
        default:
            row[3 * x] = BYTE(v);
            row[3 * x + 1] = BYTE(v >> 8);
            row[3 * x + 2] = BYTE(v >> 16);
            break;
        }
    }

    // A new movable block with these bytes; the caller frees it.
    HDIB Handle() const
    {
        HDIB h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, m_bytes.size());
        std::memcpy(GlobalLock(h), m_bytes.data(), m_bytes.size());
        GlobalUnlock(h);
        return h;
    }

private:
    int m_width;
    int m_height;
    int m_bits;
    int m_colours;
    std::vector<BYTE> m_bytes;
};

inline RGBQUAD Quad(BYTE r, BYTE g, BYTE b)
{
    RGBQUAD q = {b, g, r, 0};
    return q;
}

inline std::vector<RGBQUAD> GreyRamp()
{
    std::vector<RGBQUAD> ramp;
    for (int i = 0; i < 256; ++i)
        ramp.push_back(Quad(BYTE(i), BYTE(i), BYTE(i)));
    return ramp;
}

inline std::vector<RGBQUAD> BlackWhite()
{
    return {Quad(0, 0, 0), Quad(255, 255, 255)};
}

// Reads a picture independently of the library: header of either form,
// colour table, rows bottom-up.
class Decoded {
public:
    explicit Decoded(HDIB h)
    {
        SIZE_T size = GlobalSize(h);
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
        m_bytes.assign(p, p + size);
        GlobalUnlock(h);
        uint32_t hs;
        std::memcpy(&hs, m_bytes.data(), 4);
        m_core = hs == 12;
        headerSize = hs;
        if (m_core) {
            BITMAPCOREHEADER bc;
            std::memcpy(&bc, m_bytes.data(), sizeof bc);
            width = bc.bcWidth;
            height = bc.bcHeight;
            bits = bc.bcBitCount;
            colours = bits <= 8 ? 1 << bits : 0;
        } else {
            BITMAPINFOHEADER bi;
            std::memcpy(&bi, m_bytes.data(), sizeof bi);
            compression = bi.biCompression;
            width = bi.biWidth;
            height = bi.biHeight;
            bits = bi.biBitCount;
            colours = bi.biClrUsed ? int(bi.biClrUsed) : (bits <= 8 ? 1 << bits : 0);
            xPerMetre = bi.biXPelsPerMeter;
            yPerMetre = bi.biYPelsPerMeter;
        }
        m_table = m_bytes.data() + hs;
        m_rows = m_table + colours * (m_core ? 3 : 4);
    }

    const BYTE* Row(int y) const { return m_rows + size_t(height - 1 - y) * Stride(width, bits); }

    int Index(int x, int y) const
    {
        const BYTE* row = Row(y);
        switch (bits) {
        case 1:
            return (row[x / 8] >> (7 - x % 8)) & 1;
        case 4:
            return (x % 2) ? (row[x / 2] & 15) : (row[x / 2] >> 4);
        default:
            return row[x];
        }
    }

    // 0x00RRGGBB of the pixel, through the colour table where there is one;
    // 16-bit pixels are five bits per colour, each shifted to the top.
    uint32_t Rgb(int x, int y) const
    {
        if (bits == 24 || bits == 32) {
            const BYTE* p = Row(y) + bits / 8 * x;
            return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
        if (bits == 16) {
            const BYTE* p = Row(y) + 2 * x;
            uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
            return ((v >> 10) & 31) << 19 | ((v >> 5) & 31) << 11 | (v & 31) << 3;
        }
        const BYTE* e = m_table + Index(x, y) * (m_core ? 3 : 4);
        return uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
    }

    uint32_t headerSize = 0;
    uint32_t compression = 0;
    int width = 0;
    int height = 0;
    int bits = 0;
    int colours = 0;
    long xPerMetre = 0;
    long yPerMetre = 0;

private:
    bool m_core = false;
    std::vector<BYTE> m_bytes;
    const BYTE* m_table = nullptr;
    const BYTE* m_rows = nullptr;
};

// Writes bytes to a temporary file and opens it for reading.
class FileOf {
public:
    explicit FileOf(const std::vector<BYTE>& bytes)
    {
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        GetTempFileNameA(dir, "dib", 0, m_path);
        HANDLE h = CreateFileA(m_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        if (!bytes.empty())
            WriteFile(h, bytes.data(), DWORD(bytes.size()), &put, nullptr);
        CloseHandle(h);
        file.Open(m_path, CFile::modeRead | CFile::shareDenyNone);
    }
    ~FileOf()
    {
        file.Close();
        DeleteFileA(m_path);
    }
    FileOf(const FileOf&) = delete;
    FileOf& operator=(const FileOf&) = delete;

    CFile file;

private:
    char m_path[MAX_PATH];
};

inline std::vector<BYTE> FixtureBytes(const std::string& name)
{
    std::vector<BYTE> bytes;
    HANDLE h = CreateFileA(DataPath(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << name;
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(h, nullptr));
    DWORD got = 0;
    ReadFile(h, bytes.data(), DWORD(bytes.size()), &got, nullptr);
    CloseHandle(h);
    return bytes;
}

inline void Put32(std::vector<BYTE>* b, size_t at, uint32_t v)
{
    std::memcpy(b->data() + at, &v, 4);
}

inline void Put16(std::vector<BYTE>* b, size_t at, uint16_t v)
{
    std::memcpy(b->data() + at, &v, 2);
}

// Expects a picture a reader returned to be whole: the plain form, with every
// row in its block.
inline void ExpectWholePicture(HDIB h)
{
    const SIZE_T size = GlobalSize(h);
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    ASSERT_GE(size, sizeof(BITMAPCOREHEADER));
    const bool core = p[0] == sizeof(BITMAPCOREHEADER);
    uint64_t width, height, bits, colours;
    if (core) {
        BITMAPCOREHEADER bc;
        std::memcpy(&bc, p, sizeof bc);
        width = bc.bcWidth;
        height = bc.bcHeight;
        bits = bc.bcBitCount;
        colours = bits <= 8 ? 1u << bits : 0;
    } else {
        ASSERT_GE(size, sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER bi;
        std::memcpy(&bi, p, sizeof bi);
        EXPECT_EQ(bi.biSize, 40u);
        EXPECT_EQ(bi.biCompression, DWORD(BI_RGB));
        width = uint64_t(bi.biWidth);
        height = uint64_t(bi.biHeight);
        bits = bi.biBitCount;
        colours = bi.biClrUsed ? bi.biClrUsed : (bits <= 8 ? 1u << bits : 0);
    }
    EXPECT_GT(int32_t(width), 0);
    EXPECT_GT(int32_t(height), 0);
    const uint64_t stride = (width * bits + 31) / 32 * 4;
    const uint64_t header = core ? 12 + 3 * colours : 40 + 4 * colours;
    EXPECT_GE(uint64_t(size), header + stride * height);
    GlobalUnlock(h);
}

// What a picture reader must give for any input: a whole picture, or NULL
// with one of the reasons the readers leave.
inline void ExpectPictureOrReason(HDIB h, DWORD reason)
{
    if (h) {
        ExpectWholePicture(h);
        return;
    }
    const DWORD reasons[] = {ERROR_BAD_FORMAT, ERROR_HANDLE_EOF, ERROR_INVALID_DATA, ERROR_NOT_SUPPORTED,
                             ERROR_NOT_ENOUGH_MEMORY};
    EXPECT_NE(std::find(std::begin(reasons), std::end(reasons), reason), std::end(reasons)) << reason;
}

// The largest request a picture reader may make for an input: its bytes many
// times over, and the rows (of the given bits a pixel) its header declares
// where the file's code can leave them blank.
inline size_t PictureRequests(size_t inputSize, int64_t width = 0, int64_t height = 0, int bits = 0)
{
    const uint64_t w = uint64_t(width < 0 ? -width : width);
    const uint64_t h = uint64_t(height < 0 ? -height : height);
    const uint64_t rows = (w * uint64_t(bits) + 31) / 32 * 4 * h;
    return (size_t(1) << 20) + 64 * inputSize + size_t(rows < SIZE_MAX / 2 ? rows : SIZE_MAX / 2);
}

// Frees a handle when the test ends.
class Owned {
public:
    explicit Owned(HDIB h = nullptr) : handle(h) {}
    ~Owned()
    {
        if (handle)
            GlobalFree(handle);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    HDIB handle;
};

} // namespace dibtest
