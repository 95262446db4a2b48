#include <rastview/RunLength.h>

#include "DibInternal.h"

#include <cstring>

using namespace rastview;

namespace {

const DWORD kColourBytes = 8;
const DWORD kReaderBuffer = 8192;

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

// Longest code of a row: a colour bit and three bits for every pixel.
DWORD LongestCode(DWORD rowBytes)
{
    return (1 + 24 * rowBytes + 7) / 8;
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
    BitReader in(lpCode, nCodeBytes > 0 ? nCodeBytes : 0);
    int64_t pixels = int64_t(nRowBytes) * 8;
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
            for (int64_t i = written; i < end; ++i)
                lpRow[i >> 3] |= static_cast<BYTE>(0x80 >> (i & 7));
        written = end;
        colour ^= 1;
    }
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
    if (!ReadExact(hFile, &bi, sizeof bi))
        return nullptr;
    if (!IsTwoColourHeader(bi))
        return nullptr;
    HDIB hDIB = NewDib(&bi, bi.biWidth, bi.biHeight, 1, 2);
    if (!hDIB)
        return nullptr;
    DWORD rowBytes = RowBytes(DWORD(bi.biWidth), 1);
    DWORD bufferBytes = LongestCode(rowBytes) > kReaderBuffer ? LongestCode(rowBytes) : kReaderBuffer;
    Scratch code(bufferBytes);
    bool ok = code.Data() != nullptr;
    {
        DibLock lock(hDIB);
        std::memcpy(lock.Data(), &bi, sizeof bi);
        ok = ok && ReadExact(hFile, lock.Data() + kInfoHeaderSize, kColourBytes);
        BYTE* row = lock.Data() + kInfoHeaderSize + kColourBytes;
        for (LONG r = 0; ok && r < bi.biHeight; ++r, row += rowBytes) {
            int32_t n = 0;
            ok = ReadExact(hFile, &n, sizeof n) && n > 0 && DWORD(n) <= bufferBytes
                && ReadExact(hFile, code.Data(), DWORD(n))
                && DoUnZip(row, int(rowBytes), code.Data(), n) == int(rowBytes);
        }
    }
    if (!ok) {
        GlobalFree(hDIB);
        return nullptr;
    }
    return hDIB;
}

} // namespace rastview
