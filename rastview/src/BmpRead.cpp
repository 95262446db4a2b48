#include <rastview/DibRead.h>

#include "DibInternal.h"

#include <cstring>

using namespace rastview;

namespace {

const WORD kBmpSignature = 0x4D42; // "BM"
const DWORD kBmpFileHeaderSize = 14;
const DWORD kReadPiece = 32767;
// Red, green and blue masks after an information header with bit fields.
const DWORD kBmpMaskBytes = 12;
static_assert(sizeof(BITMAPINFOHEADER) == kInfoHeaderSize, "information header is 40 bytes");

// The information-header form of a file's packed bitmap and where its parts lie.
struct BmpForm {
    DWORD headerSize;
    BITMAPINFOHEADER bi;
    bool topDown;
    int height;
    DWORD maskBytes;
    int numColors;
    uint64_t rowsOffset;
};

// The information header and the later ones that begin with it: with colour
// masks (52 and 56 bytes) and of the later Windows versions (108 and 124).
bool IsInfoHeaderSize(DWORD size)
{
    switch (size) {
    case 40: case 52: case 56: case 108: case 124:
        return true;
    default:
        return false;
    }
}

bool IsBmpDepth(int bits)
{
    switch (bits) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        return true;
    default:
        return false;
    }
}

bool IsRunLength(DWORD compression)
{
    return compression == BI_RLE8 || compression == BI_RLE4;
}

DWORD CheckCompression(const BITMAPINFOHEADER& bi, bool topDown)
{
    switch (bi.biCompression) {
    case BI_RGB:
        return IsBmpDepth(bi.biBitCount) ? 0 : ERROR_INVALID_DATA;
    case BI_RLE8:
        return bi.biBitCount == 8 && !topDown ? 0 : ERROR_INVALID_DATA;
    case BI_RLE4:
        return bi.biBitCount == 4 && !topDown ? 0 : ERROR_INVALID_DATA;
    case BI_BITFIELDS:
        return bi.biBitCount == 16 || bi.biBitCount == 32 ? 0 : ERROR_INVALID_DATA;
    default:
        return ERROR_NOT_SUPPORTED;
    }
}

// The masks stand at byte 40 in either place: right after a 40-byte header,
// or as the next fields of a longer one. The toolkit's 16 and 32-bit pixels
// are five bits and eight bits per colour, red highest.
bool HasStandardMasks(const BYTE* dib, int bits)
{
    DWORD masks[3];
    std::memcpy(masks, dib + kInfoHeaderSize, sizeof masks);
    if (bits == 16)
        return masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F;
    return masks[0] == 0xFF0000 && masks[1] == 0x00FF00 && masks[2] == 0x0000FF;
}

// The rows begin where the file header says when that is past the colour
// table and inside the file; a writer may leave a gap before them.
DWORD ReadInfoForm(const BYTE* dib, uint64_t size, uint64_t rowsAt, BmpForm* f)
{
    std::memcpy(&f->headerSize, dib, sizeof f->headerSize);
    if (!IsInfoHeaderSize(f->headerSize))
        return ERROR_NOT_SUPPORTED;
    if (size < f->headerSize)
        return ERROR_HANDLE_EOF;
    BITMAPINFOHEADER& bi = f->bi;
    std::memcpy(&bi, dib, sizeof bi);
    if (bi.biWidth <= 0 || bi.biHeight == 0 || bi.biHeight == INT32_MIN || bi.biPlanes != 1)
        return ERROR_INVALID_DATA;
    f->topDown = bi.biHeight < 0;
    f->height = f->topDown ? -bi.biHeight : bi.biHeight;
    if (DWORD reason = CheckCompression(bi, f->topDown))
        return reason;
    if (bi.biClrUsed > 256 || (bi.biBitCount <= 8 && bi.biClrUsed > (1u << bi.biBitCount)))
        return ERROR_INVALID_DATA;
    f->maskBytes = bi.biCompression == BI_BITFIELDS && f->headerSize == kInfoHeaderSize ? kBmpMaskBytes : 0;
    if (bi.biCompression == BI_BITFIELDS) {
        if (size < kInfoHeaderSize + kBmpMaskBytes)
            return ERROR_HANDLE_EOF;
        if (!HasStandardMasks(dib, bi.biBitCount))
            return ERROR_NOT_SUPPORTED;
    }
    BITMAPINFOHEADER info = bi;
    info.biSize = kInfoHeaderSize;
    f->numColors = DIBNumColors(reinterpret_cast<LPSTR>(&info));
    f->rowsOffset = uint64_t(f->headerSize) + f->maskBytes + 4ull * f->numColors;
    if (f->rowsOffset > size)
        return ERROR_HANDLE_EOF;
    if (rowsAt > f->rowsOffset && rowsAt <= size)
        f->rowsOffset = rowsAt;
    return 0;
}

// The form the toolkit works on, which a file may hold as it is.
bool IsToolkitForm(const BmpForm& f)
{
    return f.headerSize == kInfoHeaderSize && f.bi.biCompression == BI_RGB && !f.topDown &&
           f.rowsOffset == kInfoHeaderSize + 4ull * f.numColors;
}

DWORD CheckToolkitForm(const BYTE* dib, uint64_t size)
{
    DibLayout l = ReadLayout(dib);
    if (l.width <= 0 || l.height <= 0 || !IsBmpDepth(l.bits))
        return ERROR_INVALID_DATA;
    return LayoutFits(l, l.bits, size) ? 0 : ERROR_HANDLE_EOF;
}

// Rows that a run-length code paints; pixels outside the picture are
// dropped, since writers run the last run of a row on into its padding.
class RunLengthCanvas {
public:
    RunLengthCanvas(BYTE* rows, DWORD rowBytes, int width, int height, int bits)
        : m_rows(rows), m_rowBytes(rowBytes), m_width(width), m_height(height), m_bits(bits), m_x(0), m_y(0)
    {
    }

    void Put(int value)
    {
        if (m_x < m_width && m_y < m_height)
            SetIndexPixel(m_rows + size_t(m_y) * m_rowBytes, int(m_x), m_bits, value);
        ++m_x;
    }

    void NextRow()
    {
        m_x = 0;
        ++m_y;
    }

    void Move(int dx, int dy)
    {
        m_x += dx;
        m_y += dy;
    }

private:
    BYTE* m_rows;
    DWORD m_rowBytes;
    int64_t m_width;
    int64_t m_height;
    int m_bits;
    int64_t m_x;
    int64_t m_y;
};

// Pixel i of packed pixels of 4 or 8 bits, the first in the high nibble.
int PackedPixel(const BYTE* from, int i, int bits)
{
    if (bits == 8)
        return from[i];
    return (i & 1) ? (from[i >> 1] & 0x0F) : (from[i >> 1] >> 4);
}

// Pixel i of a repeated run: the byte itself, or its two nibbles in turn.
int RunPixel(BYTE value, int i, int bits)
{
    return PackedPixel(&value, bits == 8 ? 0 : (i & 1), bits);
}

// Decodes the run-length rows of a 4 or 8-bit picture, bottom row first;
// false when the code ends before its end mark.
bool DecodeRunLength(const BYTE* code, uint64_t codeBytes, int bits, RunLengthCanvas* canvas)
{
    uint64_t at = 0;
    while (codeBytes - at >= 2) {
        BYTE count = code[at];
        BYTE value = code[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                canvas->Put(RunPixel(value, i, bits));
            continue;
        }
        if (value == 0) {
            canvas->NextRow();
            continue;
        }
        if (value == 1)
            return true;
        if (value == 2) {
            if (codeBytes - at < 2)
                return false;
            canvas->Move(code[at], code[at + 1]);
            at += 2;
            continue;
        }
        // An absolute run ends on a 16-bit boundary.
        uint64_t bytes = bits == 8 ? value : (value + 1u) / 2;
        bytes += bytes & 1;
        if (codeBytes - at < bytes)
            return false;
        for (int i = 0; i < value; ++i)
            canvas->Put(PackedPixel(code + at, i, bits));
        at += bytes;
    }
    return false;
}

void CopyRows(const BYTE* from, BYTE* to, DWORD rowBytes, int height, bool topDown)
{
    for (int r = 0; r < height; ++r) {
        int into = topDown ? height - 1 - r : r;
        std::memcpy(to + size_t(into) * rowBytes, from + size_t(r) * rowBytes, rowBytes);
    }
}

// A new block in the toolkit's form: a 40-byte header, the colour table and
// uncompressed rows, bottom row first.
HDIB ConvertToToolkitForm(const BYTE* dib, uint64_t size, const BmpForm& f)
{
    const BITMAPINFOHEADER& bi = f.bi;
    const BYTE* source = dib + f.rowsOffset;
    uint64_t sourceBytes = size - f.rowsOffset;
    uint64_t rowBytes = RowBytes64(uint64_t(bi.biWidth), bi.biBitCount);
    bool runLength = IsRunLength(bi.biCompression);
    if (!runLength && rowBytes * uint64_t(f.height) > sourceBytes)
        return RefuseFile(ERROR_HANDLE_EOF);
    HDIB hDIB = NewDib(&bi, bi.biWidth, f.height, bi.biBitCount, f.numColors);
    if (!hDIB)
        return RefuseFile(ERROR_NOT_ENOUGH_MEMORY);
    bool whole = true;
    {
        DibLock lock(hDIB);
        std::memcpy(lock.Data() + kInfoHeaderSize, dib + f.headerSize + f.maskBytes, 4 * size_t(f.numColors));
        BYTE* rows = lock.Data() + kInfoHeaderSize + 4 * size_t(f.numColors);
        if (runLength) {
            RunLengthCanvas canvas(rows, DWORD(rowBytes), bi.biWidth, f.height, bi.biBitCount);
            whole = DecodeRunLength(source, sourceBytes, bi.biBitCount, &canvas);
        } else {
            CopyRows(source, rows, DWORD(rowBytes), f.height, f.topDown);
        }
    }
    if (!whole) {
        SetLastError(ERROR_HANDLE_EOF);
        return DiscardRefused(hDIB);
    }
    return hDIB;
}

// The file's bitmap as the toolkit holds it: the file's own block when it is
// already in that form, else a new block; NULL with the reason when neither.
HDIB TakeFileDib(HDIB hFileDib, const BYTE* dib, uint64_t size, uint64_t rowsAt)
{
    DWORD headerSize;
    std::memcpy(&headerSize, dib, sizeof headerSize);
    if (headerSize == kCoreHeaderSize) {
        DWORD reason = CheckToolkitForm(dib, size);
        return reason ? RefuseFile(reason) : hFileDib;
    }
    BmpForm form;
    if (DWORD reason = ReadInfoForm(dib, size, rowsAt, &form))
        return RefuseFile(reason);
    if (!IsToolkitForm(form))
        return ConvertToToolkitForm(dib, size, form);
    DWORD reason = CheckToolkitForm(dib, size);
    return reason ? RefuseFile(reason) : hFileDib;
}

} // namespace

int JudgeFileType(LPCSTR lpszFileName)
{
    if (!lpszFileName)
        return 2;
    LPCSTR dot = std::strrchr(lpszFileName, '.');
    if (dot && lstrcmpiA(dot, ".BMP") == 0)
        return 1;
    return 2;
}

int MyRead(HANDLE hFile, void* lpBuffer, DWORD dwCount)
{
    BYTE* to = static_cast<BYTE*>(lpBuffer);
    while (dwCount > 0) {
        DWORD piece = dwCount < kReadPiece ? dwCount : kReadPiece;
        if (!ReadExact(hFile, to, piece))
            return 0;
        to += piece;
        dwCount -= piece;
    }
    return 1;
}

namespace rastview {

HDIB ReadBmpFile(HANDLE hFile)
{
    uint64_t length;
    if (!FileLength(hFile, &length) || !SeekTo(hFile, 0))
        return nullptr;
    BYTE fileHeader[kBmpFileHeaderSize];
    if (length < kBmpFileHeaderSize || !ReadExact(hFile, fileHeader, sizeof fileHeader))
        return RefuseFile(ERROR_HANDLE_EOF);
    WORD signature;
    std::memcpy(&signature, fileHeader, sizeof signature);
    if (signature != kBmpSignature)
        return RefuseFile(ERROR_BAD_FORMAT);
    uint64_t size = length - kBmpFileHeaderSize;
    DWORD offBits;
    std::memcpy(&offBits, fileHeader + 10, sizeof offBits);
    const uint64_t rowsAt = offBits > kBmpFileHeaderSize ? offBits - kBmpFileHeaderSize : 0;
    if (size < kCoreHeaderSize)
        return RefuseFile(ERROR_HANDLE_EOF);
    if (size > kMaxBlock)
        return RefuseFile(ERROR_NOT_ENOUGH_MEMORY);
    HDIB hFileDib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size));
    if (!hFileDib)
        return RefuseFile(ERROR_NOT_ENOUGH_MEMORY);
    HDIB hDIB;
    {
        DibLock lock(hFileDib);
        if (lock.Data() && MyRead(hFile, lock.Data(), static_cast<DWORD>(size)))
            hDIB = TakeFileDib(hFileDib, lock.Data(), size, rowsAt);
        else
            hDIB = RefuseFile(ERROR_HANDLE_EOF);
    }
    if (!hDIB)
        return DiscardRefused(hFileDib);
    if (hDIB != hFileDib)
        GlobalFree(hFileDib);
    return hDIB;
}

} // namespace rastview
