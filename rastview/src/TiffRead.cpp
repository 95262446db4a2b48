#include "DibInternal.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace rastview {

namespace {

#pragma pack(push, 1)
struct TiffHeader {
    BYTE order[2];
    WORD version;
    DWORD firstIfd;
};
struct TiffEntry {
    WORD tag;
    WORD type;
    DWORD count;
    DWORD value;
};
#pragma pack(pop)
static_assert(sizeof(TiffHeader) == 8, "TIFF header is 8 bytes");
static_assert(sizeof(TiffEntry) == 12, "TIFF directory entry is 12 bytes");

enum TiffTag : WORD {
    kImageWidth = 256,
    kImageLength = 257,
    kBitsPerSample = 258,
    kCompression = 259,
    kPhotometric = 262,
    kStripOffsets = 273,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kXResolution = 282,
    kYResolution = 283,
    kPlanarConfiguration = 284,
    kColorMap = 320,
};

const WORD kTiffVersion = 42;
// Beyond any picture the format describes; keeps the size arithmetic in range.
const DWORD kMostBitsPerSample = 32;
const DWORD kMostSamples = 16;

DWORD TypeSize(WORD type)
{
    switch (type) {
    case 1: case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 4;
    case 5:
        return 8;
    default:
        return 0;
    }
}

// The first directory of a little-endian file, checked against its length.
class TiffFile {
public:
    TiffFile(HANDLE hFile, uint64_t length) : m_file(hFile), m_length(length) {}

    bool ReadDirectory(DWORD offset)
    {
        WORD count;
        if (uint64_t(offset) + sizeof count > m_length || !SeekTo(m_file, offset)
            || !ReadExact(m_file, &count, sizeof count))
            return FailWith(ERROR_HANDLE_EOF);
        if (uint64_t(offset) + sizeof count + uint64_t(count) * sizeof(TiffEntry) > m_length)
            return FailWith(ERROR_HANDLE_EOF);
        m_entries.resize(count);
        if (count > 0 && !ReadExact(m_file, m_entries.data(), count * sizeof(TiffEntry)))
            return FailWith(ERROR_HANDLE_EOF);
        return true;
    }

    // Binary search over the entries, which the format keeps sorted by tag.
    const TiffEntry* Find(WORD tag) const
    {
        size_t lo = 0;
        size_t hi = m_entries.size();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (m_entries[mid].tag == tag)
                return &m_entries[mid];
            if (m_entries[mid].tag < tag)
                lo = mid + 1;
            else
                hi = mid;
        }
        return nullptr;
    }

    // Every value of a byte, short or long entry, widened to 32 bits;
    // values that fit in four bytes stand in the entry itself.
    bool Values(const TiffEntry& e, std::vector<DWORD>* out) const
    {
        DWORD size = TypeSize(e.type);
        if (e.type != 1 && e.type != 3 && e.type != 4)
            return FailWith(ERROR_INVALID_DATA);
        uint64_t bytes = uint64_t(e.count) * size;
        std::vector<BYTE> raw(static_cast<size_t>(bytes <= 4 ? 4 : 0));
        if (bytes <= 4) {
            std::memcpy(raw.data(), &e.value, 4);
        } else {
            if (uint64_t(e.value) + bytes > m_length)
                return FailWith(ERROR_HANDLE_EOF);
            raw.resize(static_cast<size_t>(bytes));
            if (!SeekTo(m_file, e.value) || !ReadExact(m_file, raw.data(), static_cast<DWORD>(bytes)))
                return FailWith(ERROR_HANDLE_EOF);
        }
        out->resize(e.count);
        for (DWORD i = 0; i < e.count; ++i) {
            const BYTE* p = raw.data() + size_t(i) * size;
            if (size == 1)
                (*out)[i] = p[0];
            else if (size == 2)
                (*out)[i] = DWORD(p[0]) | DWORD(p[1]) << 8;
            else
                (*out)[i] = DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
        }
        return true;
    }

    // The first value of a tag, or dflt when the tag is missing or unreadable.
    DWORD Scalar(WORD tag, DWORD dflt) const
    {
        const TiffEntry* e = Find(tag);
        std::vector<DWORD> v;
        if (!e || e->count == 0 || !Values(*e, &v))
            return dflt;
        return v[0];
    }

    // BitsPerSample: the inline value, or the last of the values at the offset.
    DWORD BitsPerSample(DWORD dflt) const
    {
        const TiffEntry* e = Find(kBitsPerSample);
        std::vector<DWORD> v;
        if (!e || e->count == 0 || !Values(*e, &v))
            return dflt;
        return uint64_t(e->count) * TypeSize(e->type) <= 4 ? v.front() : v.back();
    }

    // A rational at the entry's offset as numerator over denominator; 0 when
    // missing or undefined.
    double Rational(WORD tag) const
    {
        const TiffEntry* e = Find(tag);
        DWORD pair[2];
        if (!e || e->type != 5 || uint64_t(e->value) + sizeof pair > m_length
            || !SeekTo(m_file, e->value) || !ReadExact(m_file, pair, sizeof pair) || pair[1] == 0)
            return 0;
        return static_cast<float>(pair[0]) / static_cast<float>(pair[1]);
    }

    HANDLE File() const { return m_file; }
    uint64_t Length() const { return m_length; }

private:
    HANDLE m_file;
    uint64_t m_length;
    std::vector<TiffEntry> m_entries;
};

// Pixels per metre from a resolution, kept inside the header's field.
LONG PelsPerMetre(double resolution)
{
    const double kLargest = 2.0e7;
    if (!(resolution > 0))
        return 0;
    if (resolution > kLargest)
        resolution = kLargest;
    return static_cast<LONG>(std::floor(resolution)) * 100;
}

int BitmapBits(DWORD samples, DWORD fileBits)
{
    if (samples == 3 || fileBits > 8)
        return 24;
    if (fileBits <= 1)
        return 1;
    if (fileBits <= 4)
        return 4;
    return 8;
}

// False when the file names a colour map that is not there.
bool FillColourTable(const TiffFile& tiff, DWORD photometric, int n, BYTE* table)
{
    if (photometric == 3) {
        const TiffEntry* e = tiff.Find(kColorMap);
        std::vector<DWORD> map;
        if (!e)
            return true;
        if (!tiff.Values(*e, &map))
            return false;
        map.resize(size_t(3) * n);
        for (int i = 0; i < n; ++i) {
            table[4 * i + 2] = static_cast<BYTE>(map[i] >> 8);
            table[4 * i + 1] = static_cast<BYTE>(map[n + i] >> 8);
            table[4 * i + 0] = static_cast<BYTE>(map[2 * n + i] >> 8);
        }
        return true;
    }
    if (photometric > 1)
        return true;
    for (int i = 0; i < n; ++i) {
        int v = i * 256 / n;
        BYTE level = static_cast<BYTE>(photometric == 1 ? v : 255 - v);
        table[4 * i + 0] = table[4 * i + 1] = table[4 * i + 2] = level;
    }
    return true;
}

// Sample i of n bits, most significant bit first.
int Sample(const BYTE* row, DWORD i, int n)
{
    uint64_t bit = uint64_t(i) * n;
    int value = 0;
    for (int k = 0; k < n; ++k, ++bit)
        value = (value << 1) | ((row[bit >> 3] >> (7 - (bit & 7))) & 1);
    return value;
}

void ConvertRow(const BYTE* from, DWORD fileRowBytes, int fileBits, int bits, int width, BYTE* to)
{
    if (fileBits == bits && bits != 24) {
        std::memcpy(to, from, fileRowBytes);
        return;
    }
    for (int i = 0; i < width; ++i) {
        if (bits == 24) {
            to[3 * i + 0] = from[3 * i + 2];
            to[3 * i + 1] = from[3 * i + 1];
            to[3 * i + 2] = from[3 * i + 0];
        } else {
            SetIndexPixel(to, i, bits, Sample(from, i, fileBits));
        }
    }
}

struct RowPlan {
    int width;
    int height;
    int fileBits;
    int bits;
    DWORD fileRowBytes;
    DWORD rowsPerStrip;
    DWORD rowBytes;
    BYTE* rows;
};

bool StripFits(const TiffFile& tiff, DWORD offset, DWORD rows, DWORD rowBytes)
{
    return uint64_t(offset) + uint64_t(rows) * rowBytes <= tiff.Length();
}

// Strips of whole pixels, the first file row at the top of the picture.
bool ReadChunky(const TiffFile& tiff, const std::vector<DWORD>& strips, const RowPlan& p)
{
    std::vector<BYTE> line(p.fileRowBytes);
    DWORD done = 0;
    for (size_t s = 0; done < DWORD(p.height); ++s) {
        if (s >= strips.size())
            return FailWith(ERROR_INVALID_DATA);
        DWORD rows = p.rowsPerStrip < DWORD(p.height) - done ? p.rowsPerStrip : DWORD(p.height) - done;
        if (!StripFits(tiff, strips[s], rows, p.fileRowBytes) || !SeekTo(tiff.File(), strips[s]))
            return FailWith(ERROR_HANDLE_EOF);
        for (DWORD r = 0; r < rows; ++r, ++done) {
            if (!ReadExact(tiff.File(), line.data(), p.fileRowBytes))
                return FailWith(ERROR_HANDLE_EOF);
            BYTE* to = p.rows + size_t(p.height - 1 - done) * p.rowBytes;
            ConvertRow(line.data(), p.fileRowBytes, p.fileBits, p.bits, p.width, to);
        }
    }
    return true;
}

// Three planes of 8-bit samples, all strips of red before those of green,
// then blue; each plane's byte goes to its place in the blue-green-red pixel.
bool ReadPlanes(const TiffFile& tiff, const std::vector<DWORD>& strips, const RowPlan& p)
{
    DWORD perPlane = DWORD((uint64_t(p.height) + p.rowsPerStrip - 1) / p.rowsPerStrip);
    if (uint64_t(perPlane) * 3 > strips.size())
        return FailWith(ERROR_INVALID_DATA);
    std::vector<BYTE> line(p.width);
    for (int plane = 0; plane < 3; ++plane) {
        DWORD done = 0;
        for (DWORD s = 0; s < perPlane; ++s) {
            DWORD offset = strips[plane * perPlane + s];
            DWORD rows = p.rowsPerStrip < DWORD(p.height) - done ? p.rowsPerStrip : DWORD(p.height) - done;
            if (!StripFits(tiff, offset, rows, p.width) || !SeekTo(tiff.File(), offset))
                return FailWith(ERROR_HANDLE_EOF);
            for (DWORD r = 0; r < rows; ++r, ++done) {
                if (!ReadExact(tiff.File(), line.data(), p.width))
                    return FailWith(ERROR_HANDLE_EOF);
                BYTE* to = p.rows + size_t(p.height - 1 - done) * p.rowBytes;
                for (int x = 0; x < p.width; ++x)
                    to[3 * x + 2 - plane] = line[x];
            }
        }
    }
    return true;
}

bool ReadRows(const TiffFile& tiff, DWORD samples, DWORD fileBits, RowPlan* p)
{
    // With one sample a pixel, separate planes are the chunky rows themselves.
    DWORD planar = samples <= 1 ? 1 : tiff.Scalar(kPlanarConfiguration, 1);
    // Depths the bitmap cannot hold are left blank.
    bool chunkyKnown = (samples <= 1 && fileBits <= 8) || (samples == 3 && fileBits == 8);
    bool planesKnown = samples == 3 && fileBits == 8;
    if (!((planar == 1 && chunkyKnown) || (planar == 2 && planesKnown)))
        return true;
    const TiffEntry* e = tiff.Find(kStripOffsets);
    std::vector<DWORD> strips;
    if (!e)
        return FailWith(ERROR_INVALID_DATA);
    if (!tiff.Values(*e, &strips))
        return false;
    p->fileBits = samples == 3 ? 24 : int(fileBits);
    uint64_t fileRowBytes = (uint64_t(p->width) * p->fileBits + 7) / 8;
    if (fileRowBytes > tiff.Length())
        return FailWith(ERROR_HANDLE_EOF);
    p->fileRowBytes = static_cast<DWORD>(fileRowBytes);
    return planar == 1 ? ReadChunky(tiff, strips, *p) : ReadPlanes(tiff, strips, *p);
}

} // namespace

HDIB ReadTiffFile(HANDLE hFile)
{
    uint64_t length;
    TiffHeader th;
    if (!FileLength(hFile, &length) || !SeekTo(hFile, 0))
        return nullptr;
    if (length < sizeof th || !ReadExact(hFile, &th, sizeof th))
        return RefuseFile(ERROR_HANDLE_EOF);
    // The Motorola byte order is a TIFF all the same, but not one the toolkit reads.
    if (th.order[0] == 'M' && th.order[1] == 'M')
        return RefuseFile(ERROR_NOT_SUPPORTED);
    if (th.order[0] != 'I' || th.order[1] != 'I' || th.version != kTiffVersion)
        return RefuseFile(ERROR_BAD_FORMAT);
    TiffFile tiff(hFile, length);
    if (!tiff.ReadDirectory(th.firstIfd))
        return nullptr;
    if (tiff.Scalar(kCompression, 0) != 1)
        return RefuseFile(ERROR_NOT_SUPPORTED);
    DWORD width = tiff.Scalar(kImageWidth, 0);
    DWORD height = tiff.Scalar(kImageLength, 0);
    DWORD samples = tiff.Scalar(kSamplesPerPixel, 0);
    DWORD fileBits = tiff.BitsPerSample(1);
    // The format's default of one strip for the whole picture.
    DWORD rowsPerStrip = tiff.Scalar(kRowsPerStrip, height);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF
        || fileBits == 0 || fileBits > kMostBitsPerSample || samples > kMostSamples || rowsPerStrip == 0)
        return RefuseFile(ERROR_INVALID_DATA);
    // The pixel data must fit in the file before a block is made for it.
    uint64_t pixelBits = uint64_t(width) * (samples > 1 ? samples : 1) * fileBits;
    if (uint64_t(height) * ((pixelBits + 7) / 8) > length)
        return RefuseFile(ERROR_HANDLE_EOF);
    int bits = BitmapBits(samples, fileBits);
    int n = bits == 24 ? 0 : 1 << fileBits;

    BITMAPINFOHEADER bi = {};
    bi.biXPelsPerMeter = PelsPerMetre(tiff.Rational(kXResolution));
    bi.biYPelsPerMeter = PelsPerMetre(tiff.Rational(kYResolution));
    // A table shorter than the depth's is declared, so that readers agree with it.
    bi.biClrUsed = (n != 0 && n != 1 << bits) ? DWORD(n) : 0;
    HDIB hDIB = NewDib(&bi, int(width), int(height), bits, n);
    if (!hDIB)
        return RefuseFile(ERROR_NOT_ENOUGH_MEMORY);
    bool ok;
    {
        DibLock lock(hDIB);
        BYTE* table = lock.Data() + kInfoHeaderSize;
        ok = FillColourTable(tiff, tiff.Scalar(kPhotometric, 0), n, table);
        RowPlan plan = {};
        plan.width = int(width);
        plan.height = int(height);
        plan.bits = bits;
        plan.rowsPerStrip = rowsPerStrip;
        plan.rowBytes = RowBytes(width, DWORD(bits));
        plan.rows = table + 4 * n;
        ok = ok && ReadRows(tiff, samples, fileBits, &plan);
    }
    return ok ? hDIB : DiscardRefused(hDIB);
}

} // namespace rastview
