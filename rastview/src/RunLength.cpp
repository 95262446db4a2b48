#include <rastview/RunLength.h>

#include "DibInternal.h"

#include <cstring>
#include <vector>

using namespace rastview;

namespace {

const DWORD kColourBytes = 8;

class BitWriter {
public:
    BitWriter(BYTE* out, int capacity) : m_out(out), m_capacity(capacity), m_bit(0), m_full(false) {}

    void Put(int bit)
    {
        if (m_bit >= int64_t(m_capacity) * 8) {
            m_full = true;
            return;
        }
        if (bit)
            m_out[m_bit >> 3] |= static_cast<BYTE>(0x80 >> (m_bit & 7));
        ++m_bit;
    }

    void PutBits(DWORD value, int count)
    {
        for (int k = count - 1; k >= 0; --k)
            Put((value >> k) & 1);
    }

    bool Full() const { return m_full; }
    int Bytes() const { return static_cast<int>((m_bit + 7) / 8); }

private:
    BYTE* m_out;
    int m_capacity;
    int64_t m_bit;
    bool m_full;
};

class BitReader {
public:
    BitReader(const BYTE* code, int bytes) : m_code(code), m_bits(int64_t(bytes) * 8), m_bit(0) {}

    // -1 past the end of the code.
    int Get()
    {
        if (m_bit >= m_bits)
            return -1;
        int bit = (m_code[m_bit >> 3] >> (7 - (m_bit & 7))) & 1;
        ++m_bit;
        return bit;
    }

private:
    const BYTE* m_code;
    int64_t m_bits;
    int64_t m_bit;
};

int Bit(const BYTE* row, int64_t i)
{
    return (row[i >> 3] >> (7 - (i & 7))) & 1;
}

// v = run length - 1: k one-bits, a zero, then the k + 2 low bits of v,
// k being one less than the position of v's highest bit (not below 0).
void PutRun(BitWriter* out, DWORD v)
{
    int m = 0;
    while (m < 31 && (DWORD(1) << (m + 1)) <= v)
        ++m;
    int k = m > 0 ? m - 1 : 0;
    for (int i = 0; i < k; ++i)
        out->Put(1);
    out->Put(0);
    out->PutBits(v, k + 2);
}

// The form holds 1-bit pictures with an information header and two colours.
bool IsTwoColourHeader(const BITMAPINFOHEADER& bi)
{
    return bi.biSize == kInfoHeaderSize && bi.biBitCount == 1 && bi.biCompression == BI_RGB
        && (bi.biClrUsed == 0 || bi.biClrUsed == 2) && bi.biWidth > 0 && bi.biHeight > 0;
}

// Walks the runs of a row code of the given pixels, calling paint(from, to)
// for every run of colour 1 cut to the row; returns the pixels covered.
template <class Paint>
int64_t WalkRuns(const BYTE* code, int codeBytes, int64_t pixels, Paint paint)
{
    BitReader in(code, codeBytes > 0 ? codeBytes : 0);
    int64_t written = 0;
    int colour = in.Get();
    while (colour >= 0 && written < pixels) {
        int k = 0;
        int bit;
        while ((bit = in.Get()) == 1)
            ++k;
        if (bit < 0 || k > 30)
            break;
        int64_t v = 0;
        for (int i = 0; i < k + 2 && bit >= 0; ++i) {
            bit = in.Get();
            v = (v << 1) | (bit & 1);
        }
        if (bit < 0)
            break;
        int64_t end = written + v + 1 < pixels ? written + v + 1 : pixels;
        if (colour)
            paint(written, end);
        written = end;
        colour ^= 1;
    }
    return written;
}

// Row records as the file holds them: each code's offset in one buffer.
struct RunLengthRecords {
    std::vector<BYTE> codes;
    std::vector<uint64_t> starts;
};

// Reads every row record after checking it against the bytes that are left
// and the row it must cover, so that nothing is made for rows that are not there.
bool ReadRowRecords(HANDLE hFile, LONG height, DWORD rowBytes, RunLengthRecords* records)
{
    uint64_t length;
    uint64_t at;
    if (!FileLength(hFile, &length) || !FilePosition(hFile, &at))
        return false;
    uint64_t left = length > at ? length - at : 0;
    // A record is a length and at least one byte of code.
    if (uint64_t(height) * (sizeof(int32_t) + 1) > left)
        return FailWith(ERROR_HANDLE_EOF);
    // The height is bounded by the bytes left; the codes grow with what is
    // read, never with the width the header claims.
    records->starts.reserve(size_t(height) + 1);
    int64_t pixels = int64_t(rowBytes) * 8;
    for (LONG r = 0; r < height; ++r) {
        int32_t n = 0;
        if (!ReadExact(hFile, &n, sizeof n))
            return FailWith(ERROR_HANDLE_EOF);
        left -= sizeof n;
        if (n <= 0)
            return FailWith(ERROR_INVALID_DATA);
        if (uint64_t(n) > left)
            return FailWith(ERROR_HANDLE_EOF);
        left -= uint64_t(n);
        size_t start = records->codes.size();
        records->starts.push_back(start);
        records->codes.resize(start + size_t(n));
        if (!ReadExact(hFile, records->codes.data() + start, DWORD(n)))
            return FailWith(ERROR_HANDLE_EOF);
        if (WalkRuns(records->codes.data() + start, n, pixels, [](int64_t, int64_t) {}) != pixels)
            return FailWith(ERROR_INVALID_DATA);
    }
    records->starts.push_back(records->codes.size());
    return true;
}

} // namespace

int DoZip(const BYTE* lpRow, int nRowBytes, BYTE* lpCode, int nCapacity)
{
    if (nRowBytes <= 0 || nCapacity <= 0)
        return 0;
    std::memset(lpCode, 0, static_cast<size_t>(nCapacity));
    BitWriter out(lpCode, nCapacity);
    int64_t pixels = int64_t(nRowBytes) * 8;
    int colour = Bit(lpRow, 0);
    out.Put(colour);
    for (int64_t start = 0; start < pixels;) {
        int64_t end = start + 1;
        while (end < pixels && Bit(lpRow, end) == colour)
            ++end;
        PutRun(&out, static_cast<DWORD>(end - start - 1));
        colour ^= 1;
        start = end;
    }
    return out.Full() ? 0 : out.Bytes();
}

int DoUnZip(BYTE* lpRow, int nRowBytes, const BYTE* lpCode, int nCodeBytes)
{
    if (nRowBytes <= 0)
        return 0;
    std::memset(lpRow, 0, static_cast<size_t>(nRowBytes));
    int64_t written = WalkRuns(lpCode, nCodeBytes, int64_t(nRowBytes) * 8, [lpRow](int64_t from, int64_t to) {
        for (int64_t i = from; i < to; ++i)
            lpRow[i >> 3] |= static_cast<BYTE>(0x80 >> (i & 7));
    });
    return static_cast<int>((written + 7) / 8);
}

namespace rastview {

int WriteRunLengthFile(HANDLE hFile, const BYTE* dib)
{
    BITMAPINFOHEADER bi;
    std::memcpy(&bi, dib, sizeof bi);
    if (!IsTwoColourHeader(bi))
        return 0;
    DWORD rowBytes = RowBytes(DWORD(bi.biWidth), 1);
    DWORD capacity = 8 * rowBytes;
    Scratch code(capacity);
    if (!code.Data())
        return 0;
    if (!WriteExact(hFile, &bi, sizeof bi) || !WriteExact(hFile, dib + kInfoHeaderSize, kColourBytes))
        return 0;
    int total = kInfoHeaderSize + kColourBytes;
    const BYTE* row = dib + kInfoHeaderSize + kColourBytes;
    for (LONG r = 0; r < bi.biHeight; ++r, row += rowBytes) {
        int32_t n = DoZip(row, int(rowBytes), code.Data(), int(capacity));
        if (!WriteExact(hFile, &n, sizeof n) || !WriteExact(hFile, code.Data(), DWORD(n)))
            return 0;
        total += int(sizeof n) + n;
    }
    return total;
}

HDIB ReadRunLengthFile(HANDLE hFile)
{
    BITMAPINFOHEADER bi;
    BYTE colours[kColourBytes];
    if (!ReadExact(hFile, &bi, sizeof bi) || !ReadExact(hFile, colours, sizeof colours))
        return RefuseFile(ERROR_HANDLE_EOF);
    if (bi.biSize != kInfoHeaderSize || bi.biBitCount != 1 || bi.biCompression != BI_RGB)
        return RefuseFile(ERROR_NOT_SUPPORTED);
    if (!IsTwoColourHeader(bi))
        return RefuseFile(ERROR_INVALID_DATA);
    DWORD rowBytes = RowBytes(DWORD(bi.biWidth), 1);
    if (kInfoHeaderSize + kColourBytes + uint64_t(rowBytes) * uint64_t(bi.biHeight) > kMaxBlock)
        return RefuseFile(ERROR_NOT_ENOUGH_MEMORY);
    RunLengthRecords records;
    if (!ReadRowRecords(hFile, bi.biHeight, rowBytes, &records))
        return nullptr;
    HDIB hDIB = NewDib(&bi, bi.biWidth, bi.biHeight, 1, 2);
    if (!hDIB)
        return RefuseFile(ERROR_NOT_ENOUGH_MEMORY);
    DibLock lock(hDIB);
    std::memcpy(lock.Data(), &bi, sizeof bi);
    std::memcpy(lock.Data() + kInfoHeaderSize, colours, sizeof colours);
    BYTE* row = lock.Data() + kInfoHeaderSize + kColourBytes;
    for (LONG r = 0; r < bi.biHeight; ++r, row += rowBytes) {
        uint64_t start = records.starts[size_t(r)];
        int n = int(records.starts[size_t(r) + 1] - start);
        DoUnZip(row, int(rowBytes), records.codes.data() + start, n);
    }
    return hDIB;
}

} // namespace rastview
