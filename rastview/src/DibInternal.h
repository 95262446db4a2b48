#pragma once
// Private helpers shared by the bitmap functions: header layout, checked
// locking, new blocks, progress reports and raw file access.
#include <rastview/Dib.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace rastview {

const DWORD kInfoHeaderSize = 40;
const DWORD kCoreHeaderSize = 12;
// Largest block the toolkit makes or accepts; keeps every offset in 31 bits.
const uint64_t kMaxBlock = 0x7FFFFFFF;

// Bytes of one padded row, in the unsigned 32-bit arithmetic of the format.
inline DWORD RowBytes(DWORD width, DWORD bits)
{
    return ((width * bits + 31) / 32) * 4;
}

// The same without wrapping, for size checks.
inline uint64_t RowBytes64(uint64_t width, uint64_t bits)
{
    return ((width * bits + 31) / 32) * 4;
}

// Layout of a packed bitmap as its header describes it.
struct DibLayout {
    bool core;
    DWORD headerSize;
    int width;
    int height;
    int bits;
    int numColors;
    bool colorsCut;  // the header counts more colours than 16 bits hold
    DWORD paletteBytes;
    DWORD bitsOffset;
};

// True when a block of size bytes holds the whole header its first word names.
bool HasWholeHeader(const BYTE* dib, SIZE_T size);

DibLayout ReadLayout(const BYTE* dib);

// True when a header of 40 or 12 bytes describes positive sizes and its
// rows, at the given bits per pixel, lie inside a block of blockSize bytes.
bool LayoutFits(const DibLayout& layout, int bits, uint64_t blockSize);

// Bits per pixel of a palette picture: the header's own depth when it is an
// index depth, else as many bits as the colour count needs.
int PaletteBits(const DibLayout& layout);

// Lock of a bitmap handle for one call; unlocked when it goes.
class DibLock {
public:
    explicit DibLock(HGLOBAL h);
    ~DibLock();
    DibLock(const DibLock&) = delete;
    DibLock& operator=(const DibLock&) = delete;

    BYTE* Data() const { return m_data; }
    SIZE_T Size() const { return m_size; }
    // Unlocks now and gives GlobalUnlock's result.
    BOOL Release();

private:
    HGLOBAL m_handle;
    BYTE* m_data;
    SIZE_T m_size;
};

// A zeroed work buffer; Data() is NULL when memory ran out.
class Scratch {
public:
    explicit Scratch(size_t size) : m_data(new (std::nothrow) BYTE[size]), m_size(size)
    {
        if (m_data)
            std::memset(m_data, 0, size);
    }
    ~Scratch() { delete[] m_data; }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    BYTE* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    BYTE* m_data;
    size_t m_size;
};

// A locked bitmap whose layout was checked against its block.
struct CheckedDib {
    DibLayout layout;
    BYTE* header;
    BYTE* rows;
    DWORD rowBytes;
};

// Fills out when the locked block holds a whole bitmap at the given bits
// per pixel (0: the header's own).
bool CheckDib(const DibLock& lock, int bits, CheckedDib* out);

// A new zero-filled movable block of an information header, a colour table
// of numColors entries and height rows of width pixels; NULL when the size
// is out of range or memory runs out. The header is written from base (the
// first 40 bytes of another bitmap, or NULL) with the new sizes.
HDIB NewDib(const BITMAPINFOHEADER* base, int width, int height, int bits, int numColors);

// A new 8-bit picture of the grey ramp (i, i, i, 0) with the given header
// fields, its colour counts cleared; NULL as NewDib.
HDIB NewGreyDib(const BITMAPINFOHEADER& base, int width, int height);
const DWORD kGreyRowsOffset = kInfoHeaderSize + 256 * sizeof(RGBQUAD);

// An information header for any header form, with the sizes and resolution
// of the source and nothing else.
BITMAPINFOHEADER InfoHeaderOf(const BYTE* dib);

// Colour-table entry i as blue, green, red of either header form.
void PaletteEntry(const BYTE* dib, int i, BYTE* blue, BYTE* green, BYTE* red);

// Pixel x of a row of 1, 2, 4 or 8 bits per pixel.
int GetIndexPixel(const BYTE* row, int x, int bits);
void SetIndexPixel(BYTE* row, int x, int bits, int value);

// Sends the progress message; false when the window asks to stop. Without a
// window the work goes on.
bool ReportProgress(HWND hWnd, int bar, int percent);

// Grey of a colour, summed blue first as the conversions expect.
inline int GreyLevel(BYTE blue, BYTE green, BYTE red)
{
    return static_cast<int>(0.114 * blue + 0.587 * green + 0.299 * red);
}

// The readers refuse a file with NULL and leave the reason in the thread's
// last error: ERROR_BAD_FORMAT for a file of another kind, ERROR_HANDLE_EOF
// for one that ends before what it declares, ERROR_INVALID_DATA for values
// that contradict each other, ERROR_NOT_SUPPORTED for a form the toolkit
// does not take, ERROR_NOT_ENOUGH_MEMORY when the picture can't be held.
inline HDIB RefuseFile(DWORD reason)
{
    SetLastError(reason);
    return nullptr;
}

inline bool FailWith(DWORD reason)
{
    SetLastError(reason);
    return false;
}

// Frees a block on the way to a refusal, keeping the reason already left.
inline HDIB DiscardRefused(HDIB h)
{
    DWORD reason = GetLastError();
    GlobalFree(h);
    SetLastError(reason);
    return nullptr;
}

// Raw access to an open file handle.
bool FileLength(HANDLE hFile, uint64_t* length);
bool FilePosition(HANDLE hFile, uint64_t* position);
bool SeekTo(HANDLE hFile, uint64_t position);
bool ReadExact(HANDLE hFile, void* buffer, DWORD count);
bool WriteExact(HANDLE hFile, const void* buffer, DWORD count);

// Painting and palettes on plain GDI handles.
int PaintDibWithPalette(HDC hDC, const RECT* dst, HDIB hDIB, const RECT* src, HPALETTE hPal);
HPALETTE CreatePaletteOf(HDIB hDIB);

// The readers on an open file handle; the caller keeps the file.
HDIB ReadBmpFile(HANDLE hFile);
HDIB ReadTiffFile(HANDLE hFile);

// The run-length file form on an open file handle.
int WriteRunLengthFile(HANDLE hFile, const BYTE* dib);
HDIB ReadRunLengthFile(HANDLE hFile);

// The colour reductions, reporting to a plain window handle (or none).
HDIB ReduceTrueColour(HWND hWnd, HDIB hDIB, int width, int height);
int MergeIndexColours(HWND hWnd, HDIB hDIB, int target);

} // namespace rastview
