#pragma once
// Small bottom-up pictures for the tests, given row by row from the top.
#include <rastview/Dib.h>

#include <windows.h>

#include <string>
#include <vector>

namespace testpictures {

// A zeroed bottom-up picture of the bits per pixel with a table of the
// colours given; pRows gets its first (bottom) row, locked until the caller
// unlocks the handle.
inline HDIB NewPicture(int width, int height, int bits, int colours, int rowBytes, RGBQUAD*& pTable, BYTE*& pRows)
{
    const SIZE_T size = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD) + rowBytes * height;
    HDIB hDIB = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* p = static_cast<BYTE*>(GlobalLock(hDIB));
    BITMAPINFOHEADER* bi = reinterpret_cast<BITMAPINFOHEADER*>(p);
    bi->biSize = sizeof(BITMAPINFOHEADER);
    bi->biWidth = width;
    bi->biHeight = height;
    bi->biPlanes = 1;
    bi->biBitCount = static_cast<WORD>(bits);
    pTable = reinterpret_cast<RGBQUAD*>(p + sizeof(BITMAPINFOHEADER));
    pRows = reinterpret_cast<BYTE*>(pTable + colours);
    return hDIB;
}

// An 8-bit grey picture whose pixel (x, y) from the top has the level given.
inline HDIB GreyPicture(int width, int height, const std::vector<BYTE>& levels)
{
    const int rowBytes = (width + 3) & ~3;
    RGBQUAD* table = nullptr;
    BYTE* rows = nullptr;
    HDIB hDIB = NewPicture(width, height, 8, 256, rowBytes, table, rows);
    for (int i = 0; i < 256; ++i)
        table[i].rgbRed = table[i].rgbGreen = table[i].rgbBlue = static_cast<BYTE>(i);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[(height - 1 - y) * rowBytes + x] = levels[y * width + x];
    GlobalUnlock(hDIB);
    return hDIB;
}

// A 1-bit black-and-white picture; '#' marks a black pixel (bit 0, table entry 0).
inline HDIB MonoPicture(const std::vector<std::string>& rowsFromTop)
{
    const int width = static_cast<int>(rowsFromTop[0].size());
    const int height = static_cast<int>(rowsFromTop.size());
    const int rowBytes = ((width + 31) >> 3) & ~3;
    RGBQUAD* table = nullptr;
    BYTE* rows = nullptr;
    HDIB hDIB = NewPicture(width, height, 1, 2, rowBytes, table, rows);
    table[1].rgbRed = table[1].rgbGreen = table[1].rgbBlue = 255;
    for (int y = 0; y < height; ++y) {
        BYTE* row = rows + (height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            if (rowsFromTop[y][x] != '#')
                row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    GlobalUnlock(hDIB);
    return hDIB;
}

} // namespace testpictures
