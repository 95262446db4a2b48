#include <rastview/DibRead.h>

#include "DibInternal.h"

#include <cstring>

using namespace rastview;

namespace {

const WORD kBmpSignature = 0x4D42; // "BM"
const DWORD kBmpFileHeaderSize = 14;
const DWORD kReadPiece = 32767;

// A packed bitmap from a file is trusted only when its header is one of the
// two known forms and its rows, as the header sizes them, lie in the block.
bool IsSoundFileDib(const BYTE* dib, DWORD size)
{
    if (size < kCoreHeaderSize)
        return false;
    DWORD headerSize;
    std::memcpy(&headerSize, dib, sizeof headerSize);
    if (headerSize == kInfoHeaderSize) {
        if (size < kInfoHeaderSize)
            return false;
        BITMAPINFOHEADER bi;
        std::memcpy(&bi, dib, sizeof bi);
        if (bi.biCompression != BI_RGB || bi.biPlanes != 1 || bi.biClrUsed > 256)
            return false;
        if (bi.biBitCount <= 8 && bi.biClrUsed > (1u << bi.biBitCount))
            return false;
    } else if (headerSize != kCoreHeaderSize) {
        return false;
    }
    DibLayout l = ReadLayout(dib);
    switch (l.bits) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        return false;
    }
    return LayoutFits(l, l.bits, size);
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
        return nullptr;
    WORD signature;
    std::memcpy(&signature, fileHeader, sizeof signature);
    if (signature != kBmpSignature)
        return nullptr;
    uint64_t size = length - kBmpFileHeaderSize;
    if (size < kCoreHeaderSize || size > kMaxBlock)
        return nullptr;
    HDIB hDIB = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size));
    if (!hDIB)
        return nullptr;
    bool sound;
    {
        DibLock lock(hDIB);
        sound = lock.Data() && MyRead(hFile, lock.Data(), static_cast<DWORD>(size))
            && IsSoundFileDib(lock.Data(), static_cast<DWORD>(size));
    }
    if (!sound) {
        GlobalFree(hDIB);
        return nullptr;
    }
    return hDIB;
}

} // namespace rastview
