/*
 * Holds the groundwork the picture functions share: reading headers, checking blocks, locking,
 * making new pictures, packed pixel access and whole file transfers. An existing picture goes from
 * DibLock through HasWholeHeader, ReadLayout and LayoutFits into a CheckedDib, whose pointers hold
 * only while the lock does. New pictures come from NewDib as zeroed blocks that the caller owns,
 * and NewGreyDib adds a grey table to one. The pixel functions do no bounds checks and rely on
 * those earlier steps.
 */
#include "DibInternal.h"

#include <cstring>

namespace rastview {

bool HasWholeHeader(const BYTE* dib, SIZE_T size)
{
    if (!dib || size < kCoreHeaderSize)
        return false;
    DWORD headerSize;
    std::memcpy(&headerSize, dib, sizeof headerSize);
    // A size other than 40 needs just the 12 bytes that ReadLayout will read as a core header;
    // LayoutFits later refuses sizes that are neither 40 nor 12.
    return headerSize != kInfoHeaderSize || size >= kInfoHeaderSize;
}

DibLayout ReadLayout(const BYTE* dib)
{
    DibLayout l = {};
    DWORD size;
    std::memcpy(&size, dib, sizeof size);
    l.headerSize = size;
    l.core = size != kInfoHeaderSize;
    if (l.core) {
        BITMAPCOREHEADER bc;
        std::memcpy(&bc, dib, sizeof bc);
        l.width = bc.bcWidth;
        l.height = bc.bcHeight;
        l.bits = bc.bcBitCount;
    } else {
        BITMAPINFOHEADER bi;
        std::memcpy(&bi, dib, sizeof bi);
        l.width = bi.biWidth;
        l.height = bi.biHeight;
        l.bits = bi.biBitCount;
    }
    l.numColors = DIBNumColors(reinterpret_cast<LPSTR>(const_cast<BYTE*>(dib)));
    if (!l.core) {
        BITMAPINFOHEADER bi;
        std::memcpy(&bi, dib, sizeof bi);
        // Set when the header states a colour count, other than 0, that differs from the one
        // DIBNumColors gives. The table's length is then in doubt, and LayoutFits refuses the
        // picture.
        l.colorsCut = bi.biClrUsed != static_cast<DWORD>(l.numColors) && bi.biClrUsed != 0;
    }
    l.paletteBytes = PaletteSize(reinterpret_cast<LPSTR>(const_cast<BYTE*>(dib)));
    l.bitsOffset = size + l.paletteBytes;
    return l;
}

// The depth is passed apart from the layout because palette pictures are measured at the depth
// PaletteBits chooses. The sum is in 64 bits so large sizes can't wrap: 100 x 50 pixels of 24 bits
// without a table need 40 + 300 * 50 = 15040 bytes.
bool LayoutFits(const DibLayout& l, int bits, uint64_t blockSize)
{
    if (l.headerSize != kInfoHeaderSize && l.headerSize != kCoreHeaderSize)
        return false;
    if (l.width <= 0 || l.height <= 0 || bits <= 0 || bits > 32 || l.colorsCut)
        return false;
    uint64_t need = static_cast<uint64_t>(l.bitsOffset)
        + RowBytes64(static_cast<uint64_t>(l.width), static_cast<uint64_t>(bits))
            * static_cast<uint64_t>(l.height);
    return need <= blockSize && need <= kMaxBlock;
}

int PaletteBits(const DibLayout& layout)
{
    switch (layout.bits) {
    case 1: case 2: case 4: case 8:
        return layout.bits;
    default:
        break;
    }
    // For any other depth the colour count decides: 2 colours are read as 1 bit, 12 as 4 bits and
    // 17 as 8 bits.
    int numColors = layout.numColors;
    if (numColors <= 2)
        return 1;
    if (numColors <= 16)
        return 4;
    return 8;
}

// A null handle or a failed lock leaves Data() null and the size 0, which HasWholeHeader turns
// down, so callers that go through CheckDib need no test of their own.
DibLock::DibLock(HGLOBAL h)
    : m_handle(h), m_data(nullptr), m_size(0)
{
    if (!h)
        return;
    m_data = static_cast<BYTE*>(GlobalLock(h));
    if (m_data)
        m_size = GlobalSize(h);
}

DibLock::~DibLock()
{
    // The last unlock clears the thread's last error, which may hold a
    // reader's reason for a refusal.
    DWORD reason = GetLastError();
    Release();
    SetLastError(reason);
}

BOOL DibLock::Release()
{
    if (!m_data)
        return FALSE;
    // Clearing the pointer first lets the destructor run after an explicit Release without
    // unlocking a second time.
    m_data = nullptr;
    return GlobalUnlock(m_handle);
}

bool CheckDib(const DibLock& lock, int bits, CheckedDib* out)
{
    if (!HasWholeHeader(lock.Data(), lock.Size()))
        return false;
    DibLayout l = ReadLayout(lock.Data());
    if (bits == 0)
        bits = l.bits;
    if (!LayoutFits(l, bits, lock.Size()))
        return false;
    // The output is filled only on success. Its pointers lead into the locked block and must not
    // be used after the lock is released.
    out->layout = l;
    out->header = lock.Data();
    out->rows = lock.Data() + l.bitsOffset;
    out->rowBytes = RowBytes(static_cast<DWORD>(l.width), static_cast<DWORD>(bits));
    return true;
}

HDIB NewDib(const BITMAPINFOHEADER* base, int width, int height, int bits, int numColors)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    // Worked out in 64 bits so the limit is tested on the true size before it is narrowed for the
    // allocation.
    uint64_t size = kInfoHeaderSize + 4ull * static_cast<uint64_t>(numColors)
        + RowBytes64(static_cast<uint64_t>(width), static_cast<uint64_t>(bits))
            * static_cast<uint64_t>(height);
    if (size > kMaxBlock)
        return nullptr;
    HDIB h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size));
    if (!h)
        return nullptr;
    BITMAPINFOHEADER bi = {};
    // The base passes on its resolution and also its colour counts, so a caller whose numColors
    // differs must correct biClrUsed first, as NewGreyDib does.
    if (base)
        bi = *base;
    bi.biSize = kInfoHeaderSize;
    bi.biWidth = width;
    bi.biHeight = height;
    bi.biPlanes = 1;
    bi.biBitCount = static_cast<WORD>(bits);
    bi.biCompression = BI_RGB;
    bi.biSizeImage = 0;
    void* p = GlobalLock(h);
    std::memcpy(p, &bi, sizeof bi);
    GlobalUnlock(h);
    return h;
}

HDIB NewGreyDib(const BITMAPINFOHEADER& base, int width, int height)
{
    BITMAPINFOHEADER bi = base;
    // A source count of 16 would contradict the 256 entries written here; 0 stands for the full
    // table of an 8-bit picture.
    bi.biClrUsed = 0;
    bi.biClrImportant = 0;
    HDIB hGrey = NewDib(&bi, width, height, 8, 256);
    if (!hGrey)
        return nullptr;
    DibLock lock(hGrey);
    RGBQUAD* ramp = reinterpret_cast<RGBQUAD*>(lock.Data() + kInfoHeaderSize);
    // Entry i is grey level i, so a pixel byte can be written and read as the level itself.
    for (int i = 0; i < 256; ++i)
        ramp[i].rgbBlue = ramp[i].rgbGreen = ramp[i].rgbRed = static_cast<BYTE>(i);
    return hGrey;
}

BITMAPINFOHEADER InfoHeaderOf(const BYTE* dib)
{
    BITMAPINFOHEADER bi = {};
    DibLayout l = ReadLayout(dib);
    // A core header has no resolution or colour counts, so those fields stay 0 for it.
    if (!l.core)
        std::memcpy(&bi, dib, sizeof bi);
    bi.biSize = kInfoHeaderSize;
    bi.biWidth = l.width;
    bi.biHeight = l.height;
    bi.biPlanes = 1;
    bi.biBitCount = static_cast<WORD>(l.bits);
    return bi;
}

void PaletteEntry(const BYTE* dib, int i, BYTE* blue, BYTE* green, BYTE* red)
{
    DibLayout l = ReadLayout(dib);
    // Entry 5 lies at 40 + 4 * 5 = 60 behind an information header and at 12 + 3 * 5 = 27 behind a
    // core one. The index isn't checked and must be below the layout's numColors.
    const BYTE* e = dib + l.headerSize + (l.core ? 3 : 4) * i;
    *blue = e[0];
    *green = e[1];
    *red = e[2];
}

// The leftmost pixel sits in the highest bits of its byte. At 1 bit, x = 10 is byte 1 shifted
// right by 5; at 2 bits, x = 5 is byte 1 shifted right by 4.
int GetIndexPixel(const BYTE* row, int x, int bits)
{
    switch (bits) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 2:
        return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
    case 4:
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default:
        return row[x];
    }
}

// Only the pixel's own bits change, so its neighbours in the byte survive. Values are cut to the
// depth: 18 written at 4 bits is stored as 2.
void SetIndexPixel(BYTE* row, int x, int bits, int value)
{
    switch (bits) {
    case 1: {
        BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<BYTE>((value & 1) ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask));
        break;
    }
    case 2: {
        int shift = 6 - 2 * (x & 3);
        row[x >> 2] = static_cast<BYTE>((row[x >> 2] & ~(3 << shift)) | ((value & 3) << shift));
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = static_cast<BYTE>((row[x >> 1] & 0xF0) | (value & 0x0F));
        else
            row[x >> 1] = static_cast<BYTE>((row[x >> 1] & 0x0F) | ((value & 0x0F) << 4));
        break;
    default:
        row[x] = static_cast<BYTE>(value);
        break;
    }
}

bool ReportProgress(HWND hWnd, int bar, int percent)
{
    // Without a window there is nobody to cancel, so the work goes on.
    if (!hWnd)
        return true;
    return SendMessageA(hWnd, WM_DIBPROGRESS, static_cast<WPARAM>(bar), static_cast<LPARAM>(percent)) != 0;
}

bool FileLength(HANDLE hFile, uint64_t* length)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(hFile, &size) || size.QuadPart < 0)
        return false;
    *length = static_cast<uint64_t>(size.QuadPart);
    return true;
}

bool FilePosition(HANDLE hFile, uint64_t* position)
{
    LARGE_INTEGER zero = {};
    LARGE_INTEGER at;
    // Moving by 0 from the current position reports it without changing it.
    if (!SetFilePointerEx(hFile, zero, &at, FILE_CURRENT) || at.QuadPart < 0)
        return false;
    *position = static_cast<uint64_t>(at.QuadPart);
    return true;
}

bool SeekTo(HANDLE hFile, uint64_t position)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(position);
    return SetFilePointerEx(hFile, to, nullptr, FILE_BEGIN) != 0;
}

bool ReadExact(HANDLE hFile, void* buffer, DWORD count)
{
    DWORD got = 0;
    // ReadFile also succeeds at the end of a file with fewer bytes than asked, so the count must
    // be compared. After a short read the file position has still moved on.
    return ReadFile(hFile, buffer, count, &got, nullptr) && got == count;
}

bool WriteExact(HANDLE hFile, const void* buffer, DWORD count)
{
    DWORD put = 0;
    return WriteFile(hFile, buffer, count, &put, nullptr) && put == count;
}

} // namespace rastview
